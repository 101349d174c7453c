// Cifrado de las contraseñas y la clave de la cuenta del usuario: archivo de
// clave, y qué clave se elige según conteste el almacén del escritorio (uno
// guionado que contesta cuando la prueba quiere, y el de verdad sin sesión de
// escritorio, como en la integración continua).
#include <QtTest>

#include "apoyo/Banco.h"
#include "historial/Historial.h"
#include "persist/AlmacenClave.h"
#include "persist/ArchivoConfiguracion.h"
#include "persist/LlaveroEscritorio.h"
#include "persist/Secretos.h"

namespace {
using Respuesta = LlaveroEscritorio::Respuesta;

// Lo que se le pidió al almacén guionado; la prueba contesta cuando quiere,
// como llegaría la respuesta por el bucle de eventos.
struct Peticiones {
    QList<LlaveroEscritorio::AlLeer> lecturas;
    QList<LlaveroEscritorio::AlLeer> anteriores;
    QList<QPair<QByteArray, LlaveroEscritorio::AlGuardar>> guardados;
};

class LlaveroGuionado : public LlaveroEscritorio {
public:
    explicit LlaveroGuionado(std::shared_ptr<Peticiones> p) : p_(std::move(p)) {}
    // Destruido el llavero, sus respuestas ya no llegan.
    ~LlaveroGuionado() override { *p_ = Peticiones(); }
    void Lee(AlLeer hecho) override { p_->lecturas.append(std::move(hecho)); }
    void LeeAnterior(AlLeer hecho) override { p_->anteriores.append(std::move(hecho)); }
    void Guarda(const QByteArray& clave, AlGuardar hecho) override { p_->guardados.append({clave, std::move(hecho)}); }

private:
    std::shared_ptr<Peticiones> p_;
};

QByteArray LeeBytes(const QString& ruta)
{
    QFile f(ruta);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Un almacén con el llavero guionado y el reloj de la prueba.
struct Puesto {
    explicit Puesto(const QString& carpeta, PlanificadorVirtual* reloj = nullptr, int esperaMs = 60000)
        : peticiones(std::make_shared<Peticiones>()),
          almacen(AlmacenClave::Opciones{carpeta, true, esperaMs}, reloj, std::make_unique<LlaveroGuionado>(peticiones))
    {}
    void ContestaLectura(Respuesta r, const QByteArray& clave = {})
    {
        QCOMPARE(peticiones->lecturas.size(), 1);
        peticiones->lecturas.takeFirst()(r, clave);
    }
    void ContestaAnterior(Respuesta r, const QByteArray& clave = {})
    {
        QCOMPARE(peticiones->anteriores.size(), 1);
        peticiones->anteriores.takeFirst()(r, clave);
    }
    std::shared_ptr<Peticiones> peticiones;
    AlmacenClave almacen;
};

// Clave del archivo de una carpeta, creada como lo haría una sesión sin almacén.
QByteArray CreaClaveDeArchivo(const QString& carpeta)
{
    return AlmacenClave(AlmacenClave::Opciones{carpeta, false}).ClaveEscritura();
}

// Marca si el bucle de eventos corrió: una tarea puesta en cola antes de
// llamar no debe ejecutarse dentro de la llamada.
struct TestigoDeBucle {
    TestigoDeBucle()
    {
        QTimer::singleShot(0, &contexto, [this] { corrio = true; });
    }
    QObject contexto;
    bool corrio = false;
};
}

class TstAlmacenClave : public QObject {
    Q_OBJECT
    QTemporaryDir casa_;

private slots:
    void initTestCase()
    {
        QVERIFY(casa_.isValid());
        // Ni la carpeta, ni la sesión de escritorio, ni el almacén del usuario
        // que corre las pruebas: ningún bus que encontrar.
        qputenv("HOME", casa_.path().toUtf8());
        qputenv("XDG_CONFIG_HOME", casa_.filePath(".config").toUtf8());
        qputenv("XDG_DATA_HOME", casa_.filePath(".local/share").toUtf8());
        QVERIFY(QDir().mkpath(casa_.filePath("run")));
        qputenv("XDG_RUNTIME_DIR", casa_.filePath("run").toUtf8());
        qunsetenv("DBUS_SESSION_BUS_ADDRESS");
        qunsetenv("DISPLAY");
        qunsetenv("WAYLAND_DISPLAY");
        qunsetenv("QUOREL_CARPETA_CLAVE");
    }

    void codifica_data()
    {
        QTest::addColumn<QByteArray>("valor");
        QTest::addColumn<QByteArray>("contexto");
        QTest::addColumn<QByteArray>("clave");
        QTest::addColumn<int>("forma");
        QTest::addColumn<QByteArray>("texto");
        const QByteArray k(32, 'k');
        const QByteArray otra(32, 'o');
        const int claro = int(FormaSecreto::Claro), prot = int(FormaSecreto::Protegido), ileg = int(FormaSecreto::Ilegible);
        const QByteArray bueno = CodificaSecreto("señal €", "WIFI/CONT1", k);
        QTest::newRow("ida y vuelta") << bueno << QByteArray("WIFI/CONT1") << k << prot << QByteArray("señal €");
        QTest::newRow("otra clave") << bueno << QByteArray("WIFI/CONT1") << otra << ileg << QByteArray();
        QTest::newRow("otra clave del archivo") << bueno << QByteArray("CELULAR/CONT1") << k << ileg << QByteArray();
        QTest::newRow("clave corta") << bueno << QByteArray("WIFI/CONT1") << QByteArray(31, 'k') << ileg << QByteArray();
        QTest::newRow("vacío protegido") << CodificaSecreto("", "c", k) << QByteArray("c") << k << prot << QByteArray();
        QTest::newRow("en claro") << QByteArray("846203917") << QByteArray("c") << k << claro << QByteArray("846203917");
        QTest::newRow("vacío en claro") << QByteArray() << QByteArray("c") << k << claro << QByteArray();
        QTest::newRow("la marca en minúsculas es texto")
            << QByteArray("qrl-cifrado-1:abc") << QByteArray("c") << k << claro << QByteArray("qrl-cifrado-1:abc");
        QTest::newRow("solo la marca") << QByteArray(kMarcaSecreto) << QByteArray("c") << k << ileg << QByteArray();
        QTest::newRow("Base64 inválido") << QByteArray(kMarcaSecreto) + "@@@@" << QByteArray("c") << k << ileg << QByteArray();
        QTest::newRow("más corto que nonce y etiqueta")
            << QByteArray(kMarcaSecreto) + QByteArray(39, 'x').toBase64() << QByteArray("c") << k << ileg << QByteArray();
        QTest::newRow("UTF-8 inválido dentro")
            << CodificaSecreto("\xFF\xFE", "c", k) << QByteArray("c") << k << ileg << QByteArray();
    }
    void codifica()
    {
        QFETCH(QByteArray, valor);
        QFETCH(QByteArray, contexto);
        QFETCH(QByteArray, clave);
        QFETCH(int, forma);
        QFETCH(QByteArray, texto);
        const SecretoLeido r = DecodificaSecreto(valor, contexto, clave);
        QCOMPARE(int(r.forma), forma);
        QCOMPARE(r.texto, texto);
    }

    void codificaConClaveMala()
    {
        QVERIFY(CodificaSecreto("x", "c", QByteArray(16, 'k')).isEmpty());
        const QByteArray a = CodificaSecreto("x", "c", QByteArray(32, 'k'));
        QVERIFY(a.startsWith(kMarcaSecreto));
        QVERIFY(a != CodificaSecreto("x", "c", QByteArray(32, 'k')));
    }

    void archivoDeClave()
    {
        QTemporaryDir dir;
        const QString carpeta = dir.filePath("cfg/Quorel");
        {
            AlmacenClave a(AlmacenClave::Opciones{carpeta, false});
            // Leer no crea nada.
            QVERIFY(a.ClavesLectura().isEmpty());
            QVERIFY(!QFileInfo::exists(carpeta));
        }
        AlmacenClave a(AlmacenClave::Opciones{carpeta, false});
        const QByteArray k = a.ClaveEscritura();
        QCOMPARE(k.size(), kLargoClaveSecreto);
        const QFileInfo info(a.RutaArchivo());
        QCOMPARE(info.permissions() & ~(QFile::ReadUser | QFile::WriteUser), QFile::ReadOwner | QFile::WriteOwner);
        QCOMPARE(QFileInfo(carpeta).permissions() & ~(QFile::ReadUser | QFile::WriteUser | QFile::ExeUser),
                 QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        QCOMPARE(LeeBytes(a.RutaArchivo()), k);
        // Otra instancia (otro arranque) usa la misma.
        AlmacenClave b(AlmacenClave::Opciones{carpeta, false});
        QCOMPARE(b.ClavesLectura(), QList<QByteArray>{k});
        QCOMPARE(b.ClaveEscritura(), k);
        QCOMPARE(QDir(carpeta).entryList(QDir::Files | QDir::Hidden), QStringList{AlmacenClave::NombreArchivo()});
    }

    // Las carpetas que se crean para la clave, también las de encima (como
    // ~/.config/Quorel para su historial), y la de la clave que ya existía
    // abierta, quedan solo para el usuario.
    void carpetasSoloParaElUsuario_data()
    {
        QTest::addColumn<QString>("carpeta");
        QTest::addColumn<QString>("existente");  // abierta a todos antes de guardar; vacío: ninguna
        QTest::newRow("dos niveles nuevos") << "cfg/Quorel/historial"
                                            << "";
        QTest::newRow("la de la clave, abierta") << "abierta"
                                                 << "abierta";
    }
    void carpetasSoloParaElUsuario()
    {
        QFETCH(QString, carpeta);
        QFETCH(QString, existente);
        QTemporaryDir dir;
        const QFile::Permissions soloUsuario = QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner;
        const QFile::Permissions mascara = ~(QFile::ReadUser | QFile::WriteUser | QFile::ExeUser);
        if (!existente.isEmpty()) {
            QVERIFY(QDir(dir.path()).mkpath(existente));
            QFile::setPermissions(dir.filePath(existente),
                                  soloUsuario | QFile::ReadGroup | QFile::ExeGroup | QFile::ReadOther | QFile::ExeOther);
        }
        AlmacenClave a(AlmacenClave::Opciones{dir.filePath(carpeta), false});
        QCOMPARE(a.ClaveEscritura().size(), kLargoClaveSecreto);
        for (QString c = carpeta; !c.isEmpty() && c != "."; c = QFileInfo(c).path())
            QCOMPARE(QFileInfo(dir.filePath(c)).permissions() & mascara, soloUsuario);
    }

    // El historial guarda sus secretos con la clave de los .qrl, en el mismo
    // almacén; lo protegido con su archivo de clave de antes se sigue leyendo.
    void historialUsaElMismoAlmacen()
    {
        QTemporaryDir dir;
        qputenv("QUOREL_CARPETA_CLAVE", dir.filePath("clave").toUtf8());
        const AlmacenClave::Opciones historial = Historial::OpcionesClave();
        const AlmacenClave::Opciones archivos = AlmacenClave::DelUsuario();
        qunsetenv("QUOREL_CARPETA_CLAVE");
        QCOMPARE(historial.carpeta, archivos.carpeta);
        QCOMPARE(historial.usarEscritorio, archivos.usarEscritorio);
        AlmacenClave anterior(AlmacenClave::Opciones{dir.filePath("clave/historial"), false});
        const QByteArray vieja = anterior.ClaveEscritura();
        AlmacenClave qrl(archivos);
        const QByteArray nueva = qrl.ClaveEscritura();
        AlmacenClave deHistorial(historial);
        QCOMPARE(deHistorial.ClaveEscritura(), nueva);
        QCOMPARE(deHistorial.ClavesLectura(), (QList<QByteArray>{nueva, vieja}));
    }

    void permisosAbiertosSeCierran()
    {
        QTemporaryDir dir;
        AlmacenClave a(AlmacenClave::Opciones{dir.path(), false});
        const QByteArray k = a.ClaveEscritura();
        QFile::setPermissions(a.RutaArchivo(), QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup | QFile::ReadOther);
        AlmacenClave b(AlmacenClave::Opciones{dir.path(), false});
        QCOMPARE(b.ClavesLectura(), QList<QByteArray>{k});
        QCOMPARE(QFileInfo(a.RutaArchivo()).permissions() & (QFile::ReadGroup | QFile::ReadOther), QFile::Permissions());
    }

    void claveDeLargoErroneoSeAparta()
    {
        QTemporaryDir dir;
        QFile f(QDir(dir.path()).filePath(AlmacenClave::NombreArchivo()));
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("corta");
        f.close();
        AlmacenClave a(AlmacenClave::Opciones{dir.path(), false});
        QVERIFY(a.ClavesLectura().isEmpty());
        const QByteArray k = a.ClaveEscritura();
        QCOMPARE(k.size(), kLargoClaveSecreto);
        QCOMPARE(LeeBytes(a.RutaArchivo() + ".invalida"), QByteArray("corta"));
    }

    void opcionesDelEntorno()
    {
        qunsetenv("QUOREL_CARPETA_CLAVE");
        AlmacenClave::Opciones o = AlmacenClave::DelUsuario();
        QCOMPARE(o.carpeta, casa_.filePath(".config/Quorel"));
        QVERIFY(o.usarEscritorio);
        qputenv("QUOREL_CARPETA_CLAVE", casa_.filePath("fija").toUtf8());
        o = AlmacenClave::DelUsuario();
        qunsetenv("QUOREL_CARPETA_CLAVE");
        QCOMPARE(o.carpeta, casa_.filePath("fija"));
        QVERIFY(!o.usarEscritorio);
    }

    // Qué clave cifra según lo que conteste el almacén, y qué se le guarda.
    void eligeLaClave_data()
    {
        QTest::addColumn<int>("actual");            // lo que contesta por la clave de este programa
        QTest::addColumn<QByteArray>("enAlmacen");  // la que tiene, si la tiene
        QTest::addColumn<int>("anterior");          // lo que contesta por la de la 2.10
        QTest::addColumn<bool>("hayArchivo");       // ya había archivo de clave
        QTest::addColumn<QString>("seGuarda");      // lo que se le da: "", "anterior", "archivo", "nueva"
        QTest::addColumn<bool>("guardaBien");
        QTest::addColumn<QString>("cifra");  // con qué se cifra: "almacén", "anterior", "archivo", "guardada"
        const int hallada = int(Respuesta::Hallada), noHay = int(Respuesta::NoHay), fallo = int(Respuesta::Fallo);
        const QByteArray k(32, 'k');
        QTest::newRow("el almacén la tiene") << hallada << k << noHay << false << "" << true << "almacén";
        QTest::newRow("el almacén la tiene y hay archivo") << hallada << k << noHay << true << "" << true << "almacén";
        QTest::newRow("vacío y sin otra: una nueva, solo en el almacén")
            << noHay << QByteArray() << noHay << false << "nueva" << true << "guardada";
        QTest::newRow("vacío: hereda la del archivo") << noHay << QByteArray() << noHay << true << "archivo" << true << "archivo";
        QTest::newRow("vacío: hereda la de la 2.10")
            << noHay << QByteArray() << hallada << true << "anterior" << true << "anterior";
        QTest::newRow("vacío, la 2.10 no se puede heredar: se sigue con ella")
            << noHay << QByteArray() << hallada << false << "anterior" << false << "anterior";
        QTest::newRow("vacío y no la guarda: archivo")
            << noHay << QByteArray() << noHay << false << "nueva" << false << "archivo";
        QTest::newRow("sin almacén: archivo") << fallo << QByteArray() << fallo << false << "" << true << "archivo";
        QTest::newRow("de largo erróneo: archivo, y no se reemplaza")
            << hallada << QByteArray(16, 'x') << noHay << false << "" << true << "archivo";
    }
    void eligeLaClave()
    {
        QFETCH(int, actual);
        QFETCH(QByteArray, enAlmacen);
        QFETCH(int, anterior);
        QFETCH(bool, hayArchivo);
        QFETCH(QString, seGuarda);
        QFETCH(bool, guardaBien);
        QFETCH(QString, cifra);
        QTemporaryDir dir;
        const QByteArray deArchivo = hayArchivo ? CreaClaveDeArchivo(dir.path()) : QByteArray();
        const QByteArray deLaAnterior(32, 'a');

        Puesto u(dir.path());
        bool lista = false;
        u.almacen.CuandoLista(AlmacenClave::Uso::Escribir, nullptr, [&] { lista = true; });
        QVERIFY(!lista);
        QVERIFY(!u.almacen.EstaLista(AlmacenClave::Uso::Escribir));
        u.ContestaLectura(Respuesta(actual), enAlmacen);
        // La de la 2.10 solo se busca cuando falta la de este programa.
        if (actual == int(Respuesta::NoHay))
            u.ContestaAnterior(Respuesta(anterior), anterior == int(Respuesta::Hallada) ? deLaAnterior : QByteArray());
        else
            QVERIFY(u.peticiones->anteriores.isEmpty());

        QByteArray guardada;
        if (seGuarda.isEmpty()) {
            QVERIFY(u.peticiones->guardados.isEmpty());
        } else {
            // Antes de guardar, con el cerrojo tomado, se vuelve a preguntar.
            QVERIFY(u.peticiones->guardados.isEmpty());
            u.ContestaLectura(Respuesta::NoHay);
            // Se espera a que el almacén la guarde, también la de la 2.10 que hereda.
            QVERIFY(!lista);
            QCOMPARE(u.peticiones->guardados.size(), 1);
            guardada = u.peticiones->guardados.first().first;
            QCOMPARE(guardada.size(), kLargoClaveSecreto);
            if (seGuarda == "anterior")
                QCOMPARE(guardada, deLaAnterior);
            else if (seGuarda == "archivo")
                QCOMPARE(guardada, deArchivo);
            else
                QVERIFY(guardada != deLaAnterior && guardada != enAlmacen);
            u.peticiones->guardados.takeFirst().second(guardaBien);
        }
        QVERIFY(lista);
        QVERIFY(u.almacen.EstaLista(AlmacenClave::Uso::Escribir));

        const QByteArray k = u.almacen.ClaveEscritura();
        QCOMPARE(k.size(), kLargoClaveSecreto);
        const bool archivoAntes = hayArchivo;
        if (cifra == "almacén")
            QCOMPARE(k, enAlmacen);
        else if (cifra == "anterior")
            QCOMPARE(k, deLaAnterior);
        else if (cifra == "guardada")
            QCOMPARE(k, guardada);
        else
            QCOMPARE(k, LeeBytes(u.almacen.RutaArchivo()));
        // Solo se escribe un archivo de clave cuando es con él con lo que se cifra.
        QCOMPARE(QFileInfo::exists(u.almacen.RutaArchivo()), archivoAntes || cifra == "archivo");
        // Lo cifrado antes con el archivo se sigue leyendo.
        const QList<QByteArray> lectura = u.almacen.ClavesLectura();
        QVERIFY(lectura.contains(k));
        if (hayArchivo)
            QVERIFY(lectura.contains(deArchivo));
        // Nadie vuelve a preguntar ni a guardar en la misma sesión.
        QVERIFY(u.peticiones->lecturas.isEmpty() && u.peticiones->guardados.isEmpty());
    }

    // Dos programas que estrenan el almacén a la vez: el segundo espera el
    // cerrojo del primero, vuelve a preguntar y usa la clave que el primero
    // guardó; nunca guarda otra encima.
    void primeraClaveDeDosProgramas()
    {
        QTemporaryDir dir;
        Puesto uno(dir.path());
        Puesto dos(dir.path());
        for (Puesto* u : {&uno, &dos}) {
            u->almacen.Prepara(AlmacenClave::Uso::Escribir);
            u->ContestaLectura(Respuesta::NoHay);
            u->ContestaAnterior(Respuesta::NoHay);
        }
        // El primero tiene el cerrojo y vuelve a leer; el segundo espera.
        QCOMPARE(uno.peticiones->lecturas.size(), 1);
        QVERIFY(dos.peticiones->lecturas.isEmpty());
        uno.ContestaLectura(Respuesta::NoHay);
        QCOMPARE(uno.peticiones->guardados.size(), 1);
        const QByteArray guardada = uno.peticiones->guardados.first().first;
        QTest::qWait(120);
        QVERIFY(dos.peticiones->lecturas.isEmpty());
        uno.peticiones->guardados.takeFirst().second(true);
        QCOMPARE(uno.almacen.ClaveEscritura(), guardada);
        // Suelto el cerrojo, el segundo entra y encuentra la del primero.
        QTRY_COMPARE(dos.peticiones->lecturas.size(), 1);
        dos.ContestaLectura(Respuesta::Hallada, guardada);
        QVERIFY(dos.peticiones->guardados.isEmpty());
        QVERIFY(dos.almacen.EstaLista(AlmacenClave::Uso::Escribir));
        QCOMPARE(dos.almacen.ClaveEscritura(), guardada);
    }

    // Un llavero bloqueado no es uno sin clave: no se crea ninguna (ni en el
    // almacén ni en un archivo), se sabe por qué, y cuando vuelve a hacer
    // falta se le vuelve a preguntar: desbloqueado, da la que tenía.
    void llaveroBloqueado()
    {
        QTemporaryDir dir;
        Puesto u(dir.filePath("k"));
        u.almacen.Prepara(AlmacenClave::Uso::Escribir);
        u.ContestaLectura(Respuesta::Bloqueado);
        QVERIFY(u.peticiones->anteriores.isEmpty());
        QVERIFY(u.almacen.EstaLista(AlmacenClave::Uso::Escribir));
        QVERIFY(u.almacen.EstaBloqueado());
        QVERIFY(u.almacen.ClaveEscritura().isEmpty());
        QVERIFY(!QFileInfo::exists(dir.filePath("k")));
        QVERIFY(u.peticiones->guardados.isEmpty());
        u.almacen.Prepara(AlmacenClave::Uso::Escribir);
        const QByteArray k(32, 'k');
        u.ContestaLectura(Respuesta::Hallada, k);
        QVERIFY(!u.almacen.EstaBloqueado());
        QCOMPARE(u.almacen.ClaveEscritura(), k);
        QVERIFY(u.peticiones->guardados.isEmpty());
    }

    void leerNoCreaNada()
    {
        QTemporaryDir dir;
        Puesto u(dir.filePath("k"));
        bool lista = false;
        u.almacen.CuandoLista(AlmacenClave::Uso::Leer, nullptr, [&] { lista = true; });
        u.ContestaLectura(Respuesta::NoHay);
        QVERIFY(!lista);
        u.ContestaAnterior(Respuesta::NoHay);
        QVERIFY(lista);
        QVERIFY(u.almacen.ClavesLectura().isEmpty());
        QVERIFY(u.peticiones->guardados.isEmpty());
        QVERIFY(!QFileInfo::exists(dir.filePath("k")));
    }

    // Mientras el almacén no contesta nadie se queda esperando: ni las
    // llamadas ni la ventana corren un bucle propio.
    void nadaEsperaAlAlmacen()
    {
        QTemporaryDir dir;
        Puesto u(dir.path());
        TestigoDeBucle testigo;
        bool lista = false;
        u.almacen.CuandoLista(AlmacenClave::Uso::Escribir, nullptr, [&] { lista = true; });
        QVERIFY(u.almacen.ClavesLectura().isEmpty());
        // Quien cifra sin esperar se lleva el archivo de clave...
        const QByteArray deArchivo = u.almacen.ClaveEscritura();
        QCOMPARE(deArchivo, LeeBytes(u.almacen.RutaArchivo()));
        QVERIFY(!u.almacen.EstaLista(AlmacenClave::Uso::Leer));
        QVERIFY(!testigo.corrio);
        QVERIFY(!lista);

        // ... y lo que cifró se sigue leyendo cuando el almacén contesta con la suya.
        const QByteArray k(32, 'k');
        u.ContestaLectura(Respuesta::Hallada, k);
        QVERIFY(lista);
        QCOMPARE(u.almacen.ClaveEscritura(), k);
        QCOMPARE(u.almacen.ClavesLectura(), (QList<QByteArray>{k, deArchivo}));
    }

    void ventanaGuardaYCargaCuandoContesta()
    {
        QTemporaryDir dir;
        const QString ruta = dir.filePath("w.qrl");
        const QByteArray k(32, 'k');
        Banco b;
        auto peticiones = std::make_shared<Peticiones>();
        b.p->archivo->PonAlmacenClave(std::make_unique<AlmacenClave>(AlmacenClave::Opciones{dir.filePath("clave"), true, 60000},
                                                                     nullptr, std::make_unique<LlaveroGuionado>(peticiones)));
        b.p->PonCampo("LEPSWSSID1", QStringLiteral("clave-wifi"));
        b.vista.archivos << ruta << ruta;
        TestigoDeBucle testigo;
        QVERIFY(b.p->archivo->Pulsa("Guardar1"));
        QVERIFY(!testigo.corrio);
        QVERIFY(!QFileInfo::exists(ruta));
        QVERIFY(b.vista.registro.join('\n').contains("esperando al almacén"));
        // Mientras tanto el usuario sigue usando la ventana.
        b.p->PonCampo("LEPSWSSID1", QStringLiteral("clave-wifi-2"));
        peticiones->lecturas.takeFirst()(Respuesta::Hallada, k);
        QVERIFY(QFileInfo::exists(ruta));
        QVERIFY(!LeeBytes(ruta).contains("clave-wifi"));
        QVERIFY(!QFileInfo::exists(dir.filePath("clave")));

        b.p->PonCampo("LEPSWSSID1", QString());
        QVERIFY(b.p->archivo->Pulsa("Abrir1"));
        QCOMPARE(b.p->Campo("LEPSWSSID1"), QStringLiteral("clave-wifi-2"));
        QVERIFY(b.vista.mensajes.isEmpty());
    }

    // El almacén que no contesta (el usuario no lo desbloquea) no deja nada
    // colgado: pasado el plazo se sigue con el archivo de clave.
    void plazoDelAlmacen()
    {
        QTemporaryDir dir;
        PlanificadorVirtual reloj;
        Puesto u(dir.path(), &reloj, 120000);
        bool lista = false;
        u.almacen.CuandoLista(AlmacenClave::Uso::Escribir, nullptr, [&] { lista = true; });
        reloj.Avanza(119999);
        QVERIFY(!lista);
        reloj.Avanza(1);
        QVERIFY(lista);
        const QByteArray k = u.almacen.ClaveEscritura();
        QCOMPARE(k, LeeBytes(u.almacen.RutaArchivo()));
        // Una respuesta tardía no cambia de clave a mitad de sesión.
        u.ContestaLectura(Respuesta::Hallada, QByteArray(32, 'k'));
        QCOMPARE(u.almacen.ClaveEscritura(), k);
        QVERIFY(!reloj.HayPendientes());
    }

    void plazoSeCancelaAlContestar()
    {
        QTemporaryDir dir;
        PlanificadorVirtual reloj;
        {
            Puesto u(dir.path(), &reloj);
            u.almacen.Prepara(AlmacenClave::Uso::Leer);
            QVERIFY(reloj.HayPendientes());
            u.ContestaLectura(Respuesta::NoHay);
            u.ContestaAnterior(Respuesta::Fallo);
            QVERIFY(!reloj.HayPendientes());
            u.almacen.Prepara(AlmacenClave::Uso::Escribir);
            u.ContestaLectura(Respuesta::NoHay);
            QCOMPARE(u.peticiones->guardados.size(), 1);
            QVERIFY(reloj.HayPendientes());
        }
        // Ni un almacén destruido deja su plazo puesto.
        QVERIFY(!reloj.HayPendientes());
    }

    // "Esperando al almacén..." solo cuando de verdad se espera: un almacén
    // que contesta enseguida, o que no hay, no se anuncia.
    void avisoDeEsperaSoloSiTarda_data()
    {
        QTest::addColumn<bool>("escritorio");  // false: solo el archivo de clave
        QTest::addColumn<int>("contestaMs");   // -1: no contesta
        QTest::addColumn<bool>("aviso");
        QTest::newRow("sin almacén del escritorio") << false << -1 << false;
        QTest::newRow("contesta en el acto") << true << 0 << false;
        QTest::newRow("contesta antes del aviso") << true << AlmacenClave::kAvisoEsperaMs - 1 << false;
        QTest::newRow("pide desbloquearse y tarda") << true << 5000 << true;
        QTest::newRow("no contesta") << true << -1 << true;
    }
    void avisoDeEsperaSoloSiTarda()
    {
        QFETCH(bool, escritorio);
        QFETCH(int, contestaMs);
        QFETCH(bool, aviso);
        QTemporaryDir dir;
        PlanificadorVirtual reloj;
        auto peticiones = std::make_shared<Peticiones>();
        AlmacenClave almacen(AlmacenClave::Opciones{dir.path(), escritorio, 60000}, &reloj,
                             std::make_unique<LlaveroGuionado>(peticiones));
        int avisos = 0;
        almacen.AvisaSiTarda(AlmacenClave::Uso::Leer, nullptr, [&] { ++avisos; });
        if (contestaMs >= 0) {
            reloj.Avanza(contestaMs);
            QCOMPARE(peticiones->lecturas.size(), 1);
            peticiones->lecturas.takeFirst()(Respuesta::Hallada, QByteArray(32, 'k'));
        }
        reloj.Avanza(10000);
        QCOMPARE(avisos, aviso ? 1 : 0);
    }

    void avisoConContextoDestruidoNoLlega()
    {
        QTemporaryDir dir;
        Puesto u(dir.path());
        bool llamado = false, otro = false;
        auto contexto = std::make_unique<QObject>();
        u.almacen.CuandoLista(AlmacenClave::Uso::Leer, contexto.get(), [&] { llamado = true; });
        u.almacen.CuandoLista(AlmacenClave::Uso::Leer, nullptr, [&] { otro = true; });
        contexto.reset();
        u.ContestaLectura(Respuesta::Fallo);
        QVERIFY(!llamado);
        QVERIFY(otro);
    }

    // El llavero de verdad sin sesión de escritorio (integración continua,
    // root por ssh): contesta que no hay almacén y queda el archivo 0600.
    void sinSesionDeEscritorioUsaElArchivo()
    {
        QTemporaryDir dir;
        AlmacenClave a(AlmacenClave::Opciones{dir.path(), true, 60000});
        TestigoDeBucle testigo;
        bool lista = false;
        a.CuandoLista(AlmacenClave::Uso::Escribir, nullptr, [&] { lista = true; });
        QVERIFY(!testigo.corrio);
        QTRY_VERIFY_WITH_TIMEOUT(lista, 20000);
        const QByteArray k = a.ClaveEscritura();
        QCOMPARE(k.size(), kLargoClaveSecreto);
        QCOMPARE(LeeBytes(a.RutaArchivo()), k);
        QCOMPARE(QFileInfo(a.RutaArchivo()).permissions() & ~(QFile::ReadUser | QFile::WriteUser),
                 QFile::ReadOwner | QFile::WriteOwner);
        QCOMPARE(a.ClavesLectura(), QList<QByteArray>{k});
    }
};

QTEST_GUILESS_MAIN(TstAlmacenClave)
#include "tst_almacen_clave.moc"

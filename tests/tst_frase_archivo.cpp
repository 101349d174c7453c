// Configuraciones para otro equipo: las contraseñas protegidas con una frase
// se abren en otra cuenta (otra carpeta de clave, sin almacén del escritorio),
// una frase equivocada no carga nada y un valor alterado se nombra.
//
// Salvo donde se dice, los archivos se exportan con los parámetros más ligeros
// de Argon2id (ParametrosFrase::Ligeros): derivar con los de verdad cuesta
// medio segundo y aquí se deriva muchas veces. Se leen del archivo, así que
// abrir es lo mismo con unos que con otros.
#include <QtTest>

#include "apoyo/Banco.h"
#include "apoyo/EscenaLoopback.h"
#include "link/Codigo1252.h"
#include "lote/CodigoSalida.h"
#include "lote/ConfiguracionesPlan.h"
#include "lote/PlanConFrase.h"
#include "lote/PlanLote.h"
#include "lote/SesionPlaca.h"
#include "lote/TablaPlan.h"
#include "lote/VistaSesion.h"
#include "persist/AlmacenClave.h"
#include "persist/ArchivoConfiguracion.h"
#include "persist/ArchivoIni.h"
#include "persist/DerivacionFrase.h"
#include "persist/FraseArchivo.h"
#include "persist/FrasesSesion.h"
#include "persist/Secretos.h"
#include "persist/ValoresFabrica.h"

namespace {
const QString kFrase = QStringLiteral("caballo grapa batería ñu");

const QList<QPair<QString, QString>> kSecretos = {{"LECodigoVerificacion", "123456789"},
                                                  {"LabeledEdit19", "apn-clave-ñ"},
                                                  {"LabeledEdit22", "otra €=clave; [x"},
                                                  {"LEPSWSSID1", "wifi ñ€ clave "},
                                                  {"LEPSWSSID2", "segunda-wifi"}};

std::unique_ptr<FraseSecreta> Frase(QString texto) { return FraseSecreta::DeTexto(texto); }

QByteArray LeeBytes(const QString& ruta)
{
    QFile f(ruta);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

void EscribeBytes(const QString& ruta, const QByteArray& bytes)
{
    QFile f(ruta);
    QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(bytes);
}

// Un programador con la clave de su cuenta en su propia carpeta: cada Puesto
// es otro PC.
struct Puesto {
    explicit Puesto(const QString& carpetaClave)
    {
        b.p->archivo->PonAlmacenClave(std::make_unique<AlmacenClave>(AlmacenClave::Opciones{carpetaClave, false}));
    }
    Banco b;
    Programador& p() { return *b.p; }
    ArchivoConfiguracion& archivo() { return *b.p->archivo; }
    // La frase que "teclea" el usuario cada vez que se le pide.
    void Contesta(const QString& frase)
    {
        archivo().Frases().PonPeticion([this, frase](const PeticionFrase& p) {
            peticiones.append(p);
            return Frase(frase);
        });
    }
    QList<PeticionFrase> peticiones;
};

void LlenaSecretos(Programador& p)
{
    p.PonCampo("LabeledEdit1", "servidor.ejemplo");
    p.PonCampo("LabeledEdit16", "12AB");
    p.PonCampo("LESSID1", "red-del-cliente");
    for (const auto& s : kSecretos)
        p.PonCampo(s.first, s.second);
}

QString Exporta(Puesto& origen, const QString& ruta, const QString& frase = kFrase)
{
    const std::unique_ptr<FraseSecreta> f = Frase(frase);
    const EstadoArchivo e = origen.archivo().ExportaConfiguracion(ruta, *f, ParametrosFrase::Ligeros());
    return e.ok ? QString() : e.mensaje;
}
}

class TstFraseArchivo : public QObject {
    Q_OBJECT
    QTemporaryDir casa_;

private slots:
    void initTestCase()
    {
        QVERIFY(casa_.isValid());
        qputenv("HOME", casa_.path().toUtf8());
        qputenv("XDG_CONFIG_HOME", casa_.filePath(".config").toUtf8());
        qputenv("QUOREL_CARPETA_CLAVE", casa_.filePath("clave-entorno").toUtf8());
        qunsetenv("DBUS_SESSION_BUS_ADDRESS");
    }

    // Exportado en una cuenta, abierto en otra que nunca tuvo clave: todas
    // las contraseñas llegan, y abrir no crea ninguna clave en esa cuenta.
    void abreEnOtraCuenta()
    {
        QTemporaryDir dir;
        const QString ruta = dir.filePath("plantilla.qrl");
        Puesto origen(dir.filePath("clave-a"));
        LlenaSecretos(origen.p());
        QCOMPARE(Exporta(origen, ruta), QString());

        const QByteArray bytes = LeeBytes(ruta);
        for (const auto& s : kSecretos)
            QVERIFY2(!bytes.contains(ACodigo1252(s.second)), qPrintable(s.first));
        // Lo demás se lee y se compara como siempre.
        QVERIFY(bytes.contains("Servidor1=servidor.ejemplo\r\n"));
        QVERIFY(bytes.contains("\r\n[FRASE]\r\nDERIVACION=argon2id13:t="));
        QVERIFY(!bytes.contains(kMarcaSecreto));
        const ArchivoIni ini = ArchivoIni::DesdeBytes(bytes);
        for (const char* clave : {"CONT1", "CONT2"})
            QVERIFY(ini.Lee("WIFI", clave).startsWith(QLatin1String(kMarcaFrase)));

        Puesto destino(dir.filePath("clave-b"));
        destino.Contesta(kFrase);
        const EstadoArchivo c = destino.archivo().CargaConfiguracion(ruta);
        QVERIFY2(c.ok, qPrintable(c.mensaje));
        QCOMPARE(c.secretosIlegibles, 0);
        for (const auto& s : kSecretos)
            QCOMPARE(destino.p().Campo(s.first), s.second);
        QCOMPARE(destino.p().Campo("LESSID1"), QStringLiteral("red-del-cliente"));
        QCOMPARE(destino.peticiones.size(), 1);
        QVERIFY(!QFileInfo::exists(dir.filePath("clave-b")));

        // Guardar una copia local la protege con la clave de esta cuenta, sin
        // nada de la frase.
        const QString copia = dir.filePath("copia.qrl");
        QFile::copy(ruta, copia);
        QVERIFY(destino.archivo().GuardaConfiguracion(copia).ok);
        const QByteArray local = LeeBytes(copia);
        QVERIFY(!local.contains("[FRASE]"));
        QVERIFY(!local.contains(kMarcaFrase));
        QVERIFY(local.contains(kMarcaSecreto));
        Puesto otraVez(dir.filePath("clave-b"));
        QVERIFY(otraVez.archivo().CargaConfiguracion(copia).ok);
        QCOMPARE(otraVez.p().Campo("LEPSWSSID1"), QStringLiteral("wifi ñ€ clave "));
        QVERIFY(otraVez.peticiones.isEmpty());
    }

    // Lo que no se abre no carga nada: los campos siguen como estaban.
    void noCargaNada_data()
    {
        QTest::addColumn<QString>("frase");
        QTest::addColumn<QByteArray>("cambio");  // "clave=valor" que se pone en el archivo
        QTest::addColumn<QString>("motivo");
        QTest::newRow("frase equivocada") << "caballo grapa batería ñú" << QByteArray() << "la frase no es la correcta";
        QTest::newRow("sin frase") << QString() << QByteArray() << "no se dio la frase";
        QTest::newRow("valor alterado") << kFrase << QByteArray("WIFI/CONT1=*")
                                        << "[WIFI] CONT1: el valor protegido con la frase está alterado";
        QTest::newRow("valor de otra clave") << kFrase << QByteArray("CELULAR/CONT2=WIFI/CONT2")
                                             << "[CELULAR] CONT2: el valor protegido con la frase está alterado";
        QTest::newRow("sal cambiada") << kFrase << QByteArray("FRASE/DERIVACION=sal") << "la frase no es la correcta";
        QTest::newRow("memoria excesiva") << kFrase << QByteArray("FRASE/DERIVACION=m=4194304")
                                          << "piden más de lo que se admite";
        QTest::newRow("otro algoritmo") << kFrase << QByteArray("FRASE/DERIVACION=scrypt") << "que esta versión no conoce";
        QTest::newRow("sin comprobación") << kFrase << QByteArray("FRASE/COMPROBACION=") << "falta la comprobación";
    }
    void noCargaNada()
    {
        QFETCH(QString, frase);
        QFETCH(QByteArray, cambio);
        QFETCH(QString, motivo);
        QTemporaryDir dir;
        const QString ruta = dir.filePath("plantilla.qrl");
        Puesto origen(dir.filePath("clave-a"));
        LlenaSecretos(origen.p());
        QCOMPARE(Exporta(origen, ruta), QString());
        if (!cambio.isEmpty()) {
            ArchivoIni ini = ArchivoIni::DesdeBytes(LeeBytes(ruta));
            const QString destino = QString::fromLatin1(cambio.left(cambio.indexOf('=')));
            const QString seccion = destino.section(u'/', 0, 0), clave = destino.section(u'/', 1, 1);
            const QByteArray que = cambio.mid(cambio.indexOf('=') + 1);
            QString valor = ini.Lee(seccion, clave);
            if (que == "*") {
                // Un carácter del sellado cambiado.
                const qsizetype i = valor.size() - 6;
                valor[i] = valor[i] == u'A' ? u'B' : u'A';
            } else if (que.contains('/')) {
                valor = ini.Lee(QString::fromLatin1(que).section(u'/', 0, 0), QString::fromLatin1(que).section(u'/', 1, 1));
            } else if (que == "sal") {
                const qsizetype i = valor.indexOf(QLatin1String("sal=")) + 5;
                valor[i] = valor[i] == u'A' ? u'B' : u'A';
            } else if (que.startsWith("m=")) {
                valor.replace(QRegularExpression(QStringLiteral(":m=[0-9]+")), u':' + QString::fromLatin1(que));
            } else if (!que.isEmpty()) {
                valor.replace(QLatin1String("argon2id13"), QString::fromLatin1(que));
            } else {
                valor.clear();
            }
            ini.Escribe(seccion, clave, valor);
            EscribeBytes(ruta, ini.ABytes());
        }

        Puesto destino(dir.filePath("clave-b"));
        if (!frase.isEmpty())
            destino.Contesta(frase);
        else
            destino.archivo().Frases().PonPeticion([](const PeticionFrase&) { return nullptr; });
        destino.p().PonCampo("LEPSWSSID1", "la de antes");
        destino.p().PonCampo("LabeledEdit1", "antes.ejemplo");
        const EstadoArchivo c = destino.archivo().CargaConfiguracion(ruta);
        QVERIFY(!c.ok);
        QVERIFY2(c.mensaje.contains(motivo), qPrintable(c.mensaje));
        QCOMPARE(destino.p().Campo("LEPSWSSID1"), QStringLiteral("la de antes"));
        QCOMPARE(destino.p().Campo("LabeledEdit1"), QStringLiteral("antes.ejemplo"));
        // El mensaje nunca lleva una contraseña.
        for (const auto& s : kSecretos)
            QVERIFY(!c.mensaje.contains(s.second));
    }

    // Un lote con varios archivos de la misma frase la pide una vez; uno con
    // otra frase la pide otra vez, diciendo que la de antes no sirve.
    void unaPeticionPorFrase()
    {
        QTemporaryDir dir;
        Puesto origen(dir.filePath("clave-a"));
        LlenaSecretos(origen.p());
        for (const char* nombre : {"a.qrl", "b.qrl"})
            QCOMPARE(Exporta(origen, dir.filePath(nombre)), QString());
        QCOMPARE(Exporta(origen, dir.filePath("c.qrl"), QStringLiteral("otra frase bastante larga")), QString());

        Puesto destino(dir.filePath("clave-b"));
        destino.Contesta(kFrase);
        for (const char* nombre : {"a.qrl", "b.qrl", "a.qrl"}) {
            Formulario registro;
            QVERIFY(destino.archivo().LeeConfiguracion(dir.filePath(nombre), registro).ok);
            QCOMPARE(registro.Texto("LEPSWSSID2"), QStringLiteral("segunda-wifi"));
        }
        QCOMPARE(destino.peticiones.size(), 1);
        QVERIFY(!destino.peticiones.first().otra);
        QVERIFY(destino.peticiones.first().origen.endsWith(QLatin1String("a.qrl\"")));

        destino.peticiones.clear();
        destino.Contesta(QStringLiteral("otra frase bastante larga"));
        Formulario registro;
        QVERIFY(destino.archivo().LeeConfiguracion(dir.filePath("c.qrl"), registro).ok);
        QCOMPARE(destino.peticiones.size(), 1);
        QVERIFY(destino.peticiones.first().otra);
        // Las dos frases siguen sirviendo sin preguntar.
        destino.peticiones.clear();
        for (const char* nombre : {"a.qrl", "c.qrl"})
            QVERIFY(destino.archivo().LeeConfiguracion(dir.filePath(nombre), registro).ok);
        QVERIFY(destino.peticiones.isEmpty());
    }

    void fraseDebil_data()
    {
        QTest::addColumn<QString>("frase");
        QTest::addColumn<bool>("sirve");
        QTest::newRow("vacía") << "" << false;
        QTest::newRow("11 caracteres") << "abcdefghijk" << false;
        // 12 bytes, pero 11 caracteres.
        QTest::newRow("11 caracteres con ñ") << "contraseña1" << false;
        QTest::newRow("12 caracteres") << "abcdefghijkl" << true;
        QTest::newRow("con espacios y acentos") << kFrase << true;
    }
    void fraseDebil()
    {
        QFETCH(QString, frase);
        QFETCH(bool, sirve);
        const QString motivo = MotivoFraseDebil(*Frase(frase));
        QCOMPARE(motivo.isEmpty(), sirve);
        if (!sirve && !frase.isEmpty())
            QVERIFY2(motivo.contains(QLatin1String("al menos 12")), qPrintable(motivo));
    }

    // La frase se copia a memoria de libsodium y el texto de partida se borra.
    void fraseBorraElOriginal()
    {
        QString texto = kFrase;
        texto.detach();
        const std::unique_ptr<FraseSecreta> f = FraseSecreta::DeTexto(texto);
        QVERIFY(texto.isEmpty());
        QCOMPARE(QString::fromUtf8(f->Bytes()), kFrase);
        QByteArray bytes = kFrase.toUtf8();
        const std::unique_ptr<FraseSecreta> g = FraseSecreta::DeBytes(bytes);
        QVERIFY(bytes.isEmpty());
        QVERIFY(g->EsIgual(*f));
    }

    // Quien cancela manda aunque el cálculo acabe en ese mismo instante: la
    // ventana que se destruye cancela, y su clave no debe llegar a nadie.
    void cancelarCuandoYaAcaboQuedaCancelado()
    {
        const std::unique_ptr<FraseSecreta> f = Frase(kFrase);
        const ClaveDerivada d = DerivaEnOtroHilo(*f, ParametrosFrase::Ligeros(), [](std::function<void()> cancela) {
            QThreadPool::globalInstance()->waitForDone();
            cancela();
            return std::make_unique<QObject>();
        });
        QVERIFY(d.cancelada);
        QVERIFY(!d.clave);
    }

    // Con los parámetros de verdad (medio segundo): lo que viaja a otro PC.
    void parametrosMedidos()
    {
        const ParametrosFrase p = ParametrosFrase::Medidos();
        QString motivo;
        const std::optional<ParametrosFrase> leidos = ParametrosFrase::DeTexto(p.Texto(), &motivo);
        QVERIFY2(leidos, qPrintable(motivo));
        QCOMPARE(leidos->Texto(), p.Texto());
        QVERIFY(p.memoriaKiB * 1024 < 256ull * 1024 * 1024);
        QVERIFY(ParametrosFrase::Medidos().sal != p.sal);

        QTemporaryDir dir;
        Puesto origen(dir.filePath("clave-a"));
        LlenaSecretos(origen.p());
        const QString ruta = dir.filePath("medida.qrl");
        QVERIFY(origen.archivo().ExportaConfiguracion(ruta, *Frase(kFrase)).ok);
        QVERIFY(LeeBytes(ruta).contains(p.Texto().section(QLatin1String(":sal="), 0, 0).toLatin1()));
        Puesto destino(dir.filePath("clave-b"));
        destino.archivo().Frases().Conoce(Frase(kFrase));
        QVERIFY(destino.archivo().CargaConfiguracion(ruta).ok);
        QCOMPARE(destino.p().Campo("LECodigoVerificacion"), QStringLiteral("123456789"));
    }

    // "Guardar plan para otro equipo": las celdas en claro y las de esta
    // cuenta se sellan con la frase, también las del código actual; en otra cuenta el lote las abre
    // pidiendo la frase una vez, y "Guardar plan" allí no las toca.
    void planParaOtroEquipo()
    {
        QTemporaryDir dir;
        QFile qrl(dir.filePath("a.qrl"));
        QVERIFY(qrl.open(QIODevice::WriteOnly));
        qrl.write("[COMUNICADOR]\r\nMOD=QRL-AIR2\r\n[Servidor]\r\nServidor1=central.example.com\r\n");
        qrl.close();
        Puesto origen(dir.filePath("clave-a"));
        QByteArray deCuenta = origen.archivo().Almacen().ClaveEscritura();
        const QString protegida = QString::fromLatin1(CodificaSecreto("clave-dos", "WIFI/CONT1", deCuenta));
        // El código actual se protege como el código de acceso del .qrl.
        const QString codigoProtegido = QString::fromLatin1(CodificaSecreto("734612", "CUENTA/COVE", deCuenta));
        BorraSecreto(deCuenta);
        TablaPlan t = TablaPlanNueva();
        t.cabecera << "WIFI/CONT1"
                   << "Codigo Actual";
        t.filas = {{"00:1E:C0:30:00:01", "a.qrl", "clave-uno", "918253"},
                   {"00:1E:C0:30:00:02", "a.qrl", protegida, codigoProtegido},
                   {"00:1E:C0:30:00:03", "a.qrl", "", ""}};
        const ParametrosFrase p = ParametrosFrase::Ligeros();
        const std::unique_ptr<ClaveFrase> clave = ClaveFrase::Deriva(*Frase(kFrase), p);
        QString motivo;
        QCOMPARE(SellaPlanConFrase(t, origen.archivo().Almacen().ClavesLectura(), origen.archivo().Frases(), *clave, p, &motivo),
                 4);
        for (int fila : {0, 1})
            for (int columna : {2, 3})
                QVERIFY(t.filas.at(fila).at(columna).startsWith(kMarcaFrase));
        QCOMPARE(t.filas.at(2).mid(2), QStringList({"", ""}));
        const QByteArray csv = EscribeTablaPlan(t);
        QVERIFY(!csv.contains("clave-uno") && !csv.contains("clave-dos") && !csv.contains(kMarcaSecreto));
        QVERIFY(!csv.contains("918253") && !csv.contains("734612"));

        // En la otra cuenta, "Guardar plan" deja las celdas con frase como están.
        Puesto destino(dir.filePath("clave-b"));
        TablaPlan otra = t;
        QByteArray claveB = destino.archivo().Almacen().ClaveEscritura();
        QCOMPARE(ProtegeSecretos(otra, claveB), 0);
        BorraSecreto(claveB);
        QCOMPARE(otra.filas, t.filas);

        destino.Contesta(QStringLiteral("otra frase que no es"));
        PlanLote plan;
        QString error;
        QVERIFY2(AnalizaPlanLote(csv, dir.path(), &plan, &error), qPrintable(error));
        InformePlan informe = PreparaConfiguraciones(plan, destino.archivo());
        QVERIFY(!informe.ok);
        QVERIFY2(informe.error.contains("columna CODIGO ACTUAL") && informe.error.contains("la frase no es la correcta"),
                 qPrintable(informe.error));

        destino.Contesta(kFrase);
        destino.peticiones.clear();
        PlanLote otraVez;
        QVERIFY2(AnalizaPlanLote(csv, dir.path(), &otraVez, &error), qPrintable(error));
        informe = PreparaConfiguraciones(otraVez, destino.archivo());
        QVERIFY2(informe.ok, qPrintable(informe.error));
        QCOMPARE(otraVez.filas.at(0).configuracion->Texto("LEPSWSSID1"), QStringLiteral("clave-uno"));
        QCOMPARE(otraVez.filas.at(1).configuracion->Texto("LEPSWSSID1"), QStringLiteral("clave-dos"));
        QCOMPARE(otraVez.filas.at(0).codigoAcceso, QStringLiteral("918253"));
        QCOMPARE(otraVez.filas.at(1).codigoAcceso, QStringLiteral("734612"));
        QCOMPARE(otraVez.filas.at(2).codigoAcceso, QString());
        QVERIFY(informe.secretosEnClaro.isEmpty());
        QCOMPARE(destino.peticiones.size(), 1);
        QCOMPARE(destino.peticiones.first().origen, QStringLiteral("las columnas del plan"));
    }

    // Comparar una placa con un archivo para otro equipo (quorel comparar,
    // programar): la frase y su clave sirven para esa placa y se olvidan al
    // terminar, como al abrir en la ventana; no esperan en memoria a que el
    // programa salga.
    void comparaYOlvidaLaFrase()
    {
        QTemporaryDir dir;
        const QString ruta = dir.filePath("plantilla.qrl");
        {
            Puesto origen(dir.filePath("clave-a"));
            LlenaSecretos(origen.p());
            QCOMPARE(Exporta(origen, ruta), QString());
        }
        EscenaLoopback e;
        e.p->archivo->PonAlmacenClave(std::make_unique<AlmacenClave>(AlmacenClave::Opciones{dir.filePath("clave-b"), false}));
        e.p->fabrica->datosiniciales();
        e.p->archivo->Frases().Conoce(Frase(kFrase));
        VistaSesion vista({});
        EncargoPlaca encargo;
        encargo.trabajo = Trabajo::Comparar;
        encargo.archivo = ruta;
        SesionPlaca sesion(*e.p, vista, encargo);
        QVERIFY(e.ConectaPlaca(OpcionesLoopback("QRL-AIR2")));
        QVERIFY(EsperaQue([&] { return sesion.EstaTerminada(); }, 60000));
        // Comparó (con diferencias: la placa tiene otros valores), no se quedó en el archivo.
        QVERIFY2(sesion.Datos().contains("diferencias"), qPrintable(sesion.Mensaje()));
        QVERIFY(!e.p->archivo->Frases().ConoceAlguna());
    }

    // Las celdas de un plan llevan los parámetros delante.
    void celdaDePlan()
    {
        const ParametrosFrase p = ParametrosFrase::Ligeros();
        const std::unique_ptr<ClaveFrase> clave = ClaveFrase::Deriva(*Frase(kFrase), p);
        QVERIFY(clave);
        const QByteArray celda = SellaCeldaConFrase("clave-ñ", "WIFI/CONT1", *clave, p);
        QVERIFY(celda.startsWith(kMarcaFrase));
        QString motivo;
        const std::optional<CeldaFrase> c = SeparaCeldaFrase(celda, &motivo);
        QVERIFY2(c, qPrintable(motivo));
        QCOMPARE(c->parametros.Texto(), p.Texto());
        QCOMPARE(AbreConFrase(c->sellado, "WIFI/CONT1", *clave).value_or(QByteArray()), QByteArray("clave-ñ"));
        QVERIFY(!AbreConFrase(c->sellado, "WIFI/CONT2", *clave));
        QVERIFY(!SeparaCeldaFrase(QByteArray(kMarcaFrase) + "AAAA", &motivo));
    }
};

QTEST_GUILESS_MAIN(TstFraseArchivo)
#include "tst_frase_archivo.moc"

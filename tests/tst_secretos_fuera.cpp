// Ningún secreto sale del programa: una sesión completa contra una placa
// (código equivocado y correcto, lectura y programación global con
// contraseñas, archivo guardado y cargado, desconexión) y después se busca el
// código de acceso y cada contraseña en todo lo que el programa escribió:
// registro de actividad, mensajes, preguntas, stdout, stderr, mensajes de Qt
// y archivos. El registro para soporte va encendido entero (todas las
// categorías quorel.*), porque es lo que un técnico pedirá a un instalador.
// El cable hacia la placa los lleva por fuerza: no se mira.
#include <QtTest>

#include <QDirIterator>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTcpServer>
#include <QTemporaryDir>
#include <cstdio>

#include "apoyo/ClavePrueba.h"
#include "apoyo/ConductorCadenas.h"
#include "apoyo/DesvioSalida.h"
#include "apoyo/EscenaLoopback.h"
#include "apoyo/RedPrueba.h"
#include "base/Registro.h"
#include "link/Codigo1252.h"
#include "persist/ArchivoConfiguracion.h"
#include "persist/ValoresFabrica.h"
#include "tabs/Global.h"

namespace {
// Runs complete sessions against simulated boards with every logging category on. It then searches
// everything the program produced for the access codes and passwords used. Three routes are
// covered: an in-process loopback scene, a Banco driven by a virtual clock and ConductorCadenas,
// and the command-line program run as a child of the test against a separate simulated-board
// process. CapturaSalida records stdout, stderr and each Qt message with its category, and must
// end before its output is read. The scan looks for each secret in plain, Latin-1, base64 and hex
// form.
struct Anotado {
    // Holds the category name from the message context, or "default" when the context has none.
    QString categoria;
    QString texto;
};

// Desvía stdout y stderr del proceso a un archivo y anota cada mensaje de Qt,
// con su categoría, mientras vive.
class CapturaSalida {
public:
    // Clears messages left by an earlier capture, then installs Anota and keeps the previous
    // handler. The message list and the saved handler are function-local statics, so only one
    // capture may be active at a time.
    explicit CapturaSalida(const QString& ruta) : ruta_(ruta), desvio_(ruta)
    {
        anotados_().clear();
        anterior_() = qInstallMessageHandler(&CapturaSalida::Anota);
    }
    ~CapturaSalida() { Termina(); }

    // Can be called early and then again from the destructor. terminada_ makes the second call do
    // nothing, so the handler is not restored twice.
    void Termina()
    {
        if (terminada_)
            return;
        terminada_ = true;
        // The previous handler is restored before the redirect ends, so later Qt messages take
        // their normal path.
        qInstallMessageHandler(anterior_());
        // The redirect must end first so that the copy below reaches the real stdout instead of
        // the file.
        desvio_.Termina();
        // Un fallo dentro de la captura se habría escrito en el archivo: se repite a la vista.
        if (QTest::currentTestFailed())
            std::fputs(Salida().constData(), stdout);
    }
    // Reads the whole file on each call, and returns an empty array if the file cannot be opened.
    QByteArray Salida() const
    {
        QFile f(ruta_);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    // Joins every recorded message as «category: text», one per line, so a single search covers
    // all of them.
    static QString Todo()
    {
        QStringList r;
        for (const Anotado& a : std::as_const(anotados_()))
            r.append(a.categoria + QStringLiteral(": ") + a.texto);
        return r.join(QLatin1Char('\n'));
    }
    // Returns the distinct categories in the order they were first seen.
    static QStringList Categorias()
    {
        QStringList r;
        for (const Anotado& a : std::as_const(anotados_()))
            if (!r.contains(a.categoria))
                r.append(a.categoria);
        return r;
    }

private:
    // A Qt message handler is a plain function pointer with no object, hence the static storage.
    // It records the message and still passes it on, so normal output is kept.
    static void Anota(QtMsgType tipo, const QMessageLogContext& contexto, const QString& texto)
    {
        // contexto.category can be null; it is then recorded as "default".
        anotados_().append({QString::fromLatin1(contexto.category ? contexto.category : "default"), texto});
        if (anterior_())
            anterior_()(tipo, contexto, texto);
    }
    static QList<Anotado>& anotados_()
    {
        static QList<Anotado> m;
        return m;
    }
    static QtMessageHandler& anterior_()
    {
        static QtMessageHandler h = nullptr;
        return h;
    }

    QString ruta_;
    DesvioSalida desvio_;
    bool terminada_ = false;
};

// Todo lo escrito en una carpeta, archivo por archivo.
QList<QPair<QString, QByteArray>> Archivos(const QString& carpeta)
{
    QList<QPair<QString, QByteArray>> r;
    // Walks subfolders and includes hidden files, so anything written under the folder is
    // searched. Files that cannot be opened are skipped.
    QDirIterator it(carpeta, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        QFile f(it.next());
        if (f.open(QIODevice::ReadOnly))
            r.append({f.fileName(), f.readAll()});
    }
    return r;
}

// Cada secreto, en claro y en las formas en que podría colarse.
QList<QByteArray> Formas(const QString& secreto)
{
    // Produces four encodings per secret; for "ab" these would be ab, ab, YWI= and 6162. For the
    // ASCII secrets used here the UTF-8 and Latin-1 forms are the same.
    return {secreto.toUtf8(), secreto.toLatin1(), secreto.toUtf8().toBase64(), secreto.toUtf8().toHex()};
}

// Ninguna forma de ningún secreto en esos bytes.
bool SinSecretos(const QByteArray& bytes, const QStringList& secretos, QString* hallado)
{
    // Stops at the first secret found and writes it to *hallado, which must not be null. An empty
    // byte array always passes.
    for (const QString& s : secretos)
        for (const QByteArray& forma : Formas(s))
            if (bytes.contains(forma)) {
                *hallado = s;
                return false;
            }
    return true;
}

// The do/while(false) makes the macro a single statement, even after an if. QVERIFY2 returns from
// the function it expands in, and its failure message names the secret found.
#define VERIFICA_SIN_SECRETOS(donde, bytes, secretos)                                                                            \
    do {                                                                                                                         \
        QString hallado_;                                                                                                        \
        QVERIFY2(SinSecretos((bytes), (secretos), &hallado_), qPrintable(QStringLiteral(donde ": ") + hallado_));                \
    } while (false)

// Categorías que una sesión con placa tiene que haber usado: si el registro
// callara, no encontrar secretos en él no probaría nada.
const QStringList kCategoriasSesion = {QStringLiteral("quorel.enlace"), QStringLiteral("quorel.cadena"),
                                       QStringLiteral("quorel.archivo"), QStringLiteral("quorel.secretos")};

// The failure message lists every category actually seen, which separates a silent category from
// one under another name.
void CompruebaCategorias(const QStringList& esperadas, const QStringList& vistas)
{
    for (const QString& c : esperadas)
        QVERIFY2(vistas.contains(c), qPrintable(c + QStringLiteral(" no anotó nada; se vieron: ") + vistas.join(u' ')));
}
}

class TstSecretosFuera : public QObject {
    Q_OBJECT

    ClavePrueba clave_;

private slots:
    void initTestCase()
    {
        // EnciendeTodo turns on every logging category before any test, so the searched logs are
        // as full as they can be.
        QVERIFY(clave_.EsValida());
        Registro::EnciendeTodo();
    }

    void ningunSecretoSale_data()
    {
        QTest::addColumn<QString>("modelo");
        QTest::addColumn<QStringList>("camposClave");  // campos de contraseña del modelo
        QTest::addColumn<QStringList>("indicesClave");
        // camposClave and indicesClave are parallel lists. Entry i of each names the field and the
        // board index of the same password.
        QTest::newRow("WiFi") << "QRL-AIR2-D" << QStringList{"LEPSWSSID1", "LEPSWSSID2"} << QStringList{"046", "049"};
        QTest::newRow("celular") << "QRL-GSM3-D" << QStringList{"LabeledEdit19", "LabeledEdit22"} << QStringList{"029", "032"};
    }
    void ningunSecretoSale()
    {
        QFETCH(QString, modelo);
        QFETCH(QStringList, camposClave);
        QFETCH(QStringList, indicesClave);
        // Seven distinct secrets are used. They are the board's code, the wrong code typed before
        // connecting, a second wrong code offered in the dialog, two passwords the board holds and
        // two new ones.
        const QString codigo = QStringLiteral("Qv8pZ2rW5");
        const QString tecleado = QStringLiteral("Xx9Yy8Zz7");
        const QString otroEquivocado = QStringLiteral("Mn4Bv6Cx3");
        const QStringList deLaPlaca = {QStringLiteral("PlSecreta1A"), QStringLiteral("PlSecreta2B")};
        const QStringList nuevas = {QStringLiteral("NvSecreta3C"), QStringLiteral("NvSecreta4D")};
        const QStringList secretos = QStringList{codigo, tecleado, otroEquivocado} + deLaPlaca + nuevas;

        QTemporaryDir carpeta;
        QVERIFY(carpeta.isValid());
        QStringList registroPlaca;
        {
            CapturaSalida captura(carpeta.filePath("salida.txt"));
            EscenaLoopback e;
            Programador& p = *e.p;
            // The wrong code is typed before the board exists, so identification uses it and
            // leaves the session unauthorised.
            p.PonCampo("LECodigoVerificacion", tecleado);
            e.CreaPlaca(OpcionesLoopback(modelo, codigo));
            QVERIFY(e.placa->Arranca());
            PreparaPlaca(*e.placa);
            // Preloads the board's own passwords so that reading them brings secrets into the
            // program.
            for (int i = 0; i < 2; ++i)
                e.placa->PonValor(indicesClave.at(i), deLaPlaca.at(i));

            // Código equivocado: bloqueada; luego el diálogo con uno malo y el bueno.
            QVERIFY(e.EsperaIdentificada());
            QVERIFY(!p.cadena.Autorizado);
            // The dialog is answered first with the wrong code and then with the right one, so
            // both the rejection and the successful path are logged.
            e.vista.codigos = {otroEquivocado, codigo};
            QVERIFY(e.LecturaGlobal());
            QVERIFY(p.cadena.Autorizado);
            QCOMPARE(p.Campo(camposClave.at(0)), deLaPlaca.at(0));

            // Contraseñas nuevas a la placa, archivo guardado y cargado.
            for (int i = 0; i < 2; ++i)
                p.PonCampo(camposClave.at(i), nuevas.at(i));
            QVERIFY(e.EscrituraGlobal());
            QCOMPARE(e.placa->Valor(indicesClave.at(1)), nuevas.at(1));
            // After the global write, the board's index 016 still holds the correct code.
            QCOMPARE(e.placa->Valor("016"), codigo);
            const QString ruta = carpeta.filePath("datos/sesion.qrl");
            QVERIFY(p.archivo->GuardaConfiguracion(ruta).ok);
            // Blanking the fields before loading makes the comparison below prove that the values
            // came from the file.
            for (const QString& c : camposClave)
                p.PonCampo(c, QString());
            const EstadoArchivo carga = p.archivo->CargaConfiguracion(ruta);
            QVERIFY(carga.ok);
            QCOMPARE(p.Campo(camposClave.at(1)), nuevas.at(1));
            QVERIFY(!carga.mensaje.contains(nuevas.at(1)));
            // A failed load is run too, so its error path becomes part of what gets searched.
            QVERIFY(!p.archivo->CargaConfiguracion(carpeta.filePath("no-existe.qrl")).ok);

            p.enlace->FinalizaEscuchaTarjeta();
            // Copied out because the scene and its log are destroyed at the end of this block.
            registroPlaca = e.registroPlaca;
            // Lo que ya se vio, antes de que la escena desaparezca.
            const QString todo = (e.vista.registro + e.vista.mensajes + e.vista.preguntas).join(QLatin1Char('\n'));
            // The log shows the code masked as nine X, and the wrong-code message must also have
            // appeared.
            QVERIFY(e.vista.registro.contains(QStringLiteral("Código de Verificación:  XXXXXXXXX")));
            QVERIFY(e.vista.mensajes.contains(QStringLiteral("Código de verificación incorrecto. Intente de nuevo.")));
            VERIFICA_SIN_SECRETOS("registro, mensajes o preguntas", todo.toUtf8(), secretos);
            // Ended before Salida is read, so the redirect and the handler are already finished.
            captura.Termina();

            VERIFICA_SIN_SECRETOS("stdout/stderr", captura.Salida(), secretos);
            const QString anotado = CapturaSalida::Todo();
            VERIFICA_SIN_SECRETOS("mensajes de Qt y registro para soporte", anotado.toUtf8(), secretos);
            CompruebaCategorias(kCategoriasSesion, CapturaSalida::Categorias());
            // Las tramas que llevan secretos se anotan, pero solo con su largo.
            QVERIFY2(anotado.contains(QStringLiteral("#016 (oculto, 9 caracteres)")), qPrintable(anotado));
            // Each new password has 11 characters, so each write must be logged as «oculto, 11
            // caracteres» under its index.
            for (const QString& indice : indicesClave)
                QVERIFY2(anotado.contains(QStringLiteral("escritura #%1: (oculto, 11 caracteres)").arg(indice)),
                         qPrintable(indice));
        }

        // Archivos: la configuración guardada y la clave que la protege.
        const auto archivos = Archivos(carpeta.path()) + Archivos(clave_.Carpeta());
        // At least the saved configuration and a key file must be present, or the scan below would
        // prove nothing.
        QVERIFY(archivos.size() >= 2);
        for (const auto& [nombre, contenido] : archivos) {
            QString hallado;
            QVERIFY2(SinSecretos(contenido, secretos, &hallado), qPrintable(nombre + QStringLiteral(": ") + hallado));
        }

        // El registro del simulador tampoco los cuenta, aunque los lleve el cable.
        const QString placa = registroPlaca.join(QLatin1Char('\n'));
        // The board log must record the write, so that finding no secrets in it is not just
        // silence.
        QVERIFY(placa.contains(QStringLiteral("recibe escritura ") + indicesClave.at(1)));
        VERIFICA_SIN_SECRETOS("registro de la placa simulada", placa.toUtf8(), secretos);
    }

    // Lo mismo con el reloj virtual, paso a paso: los ajustes salen de un
    // archivo con un código de fábrica propio, y la placa tiene otro código,
    // así que el programa lo pide; después lectura global, programación
    // global con contraseñas nuevas, archivo guardado y cargado.
    void registroConRelojVirtual_data() { ningunSecretoSale_data(); }
    void registroConRelojVirtual()
    {
        QFETCH(QString, modelo);
        QFETCH(QStringList, camposClave);
        QFETCH(QStringList, indicesClave);
        // Three codes are used: the factory code from the settings file, the board's real code,
        // and a wrong one offered first.
        const QString fabrica = QStringLiteral("Fb7Kq2Lw9");
        const QString codigo = QStringLiteral("Rt5Hn8Jd3");
        const QString equivocado = QStringLiteral("Zp1Xc4Vb6");
        const QStringList deLaPlaca = {QStringLiteral("PlClaveUno7"), QStringLiteral("PlClaveDos8")};
        const QStringList nuevas = {QStringLiteral("NvClaveTres9"), QStringLiteral("NvClaveCuatro0")};
        const QStringList secretos = QStringList{fabrica, codigo, equivocado} + deLaPlaca + nuevas;

        QTemporaryDir carpeta;
        QVERIFY(carpeta.isValid());
        QFile ini(carpeta.filePath("ajustes.ini"));
        QVERIFY(ini.open(QIODevice::WriteOnly));
        // The settings file sets a factory access code that differs from the board's, so the
        // program has to ask for the real one.
        ini.write(QStringLiteral("[Fabrica]\nCodigoAcceso=%1\n[Tiempos]\nAckMs=5000\n").arg(fabrica).toUtf8());
        ini.close();

        // The capture starts before the Banco is built and ends after it is destroyed, so teardown
        // output is searched as well.
        CapturaSalida captura(carpeta.filePath("salida.txt"));
        {
            InformeAjustes informe;
            Banco b(Ajustes::DesdeArchivo(ini.fileName(), &informe));
            // An empty report means the settings file was read without complaints.
            QVERIFY2(informe.Vacio(), qPrintable(informe.Texto()));
            Programador& p = *b.p;
            // Loading the factory data puts the factory code into the verification field.
            p.fabrica->datosiniciales();
            QCOMPARE(p.Campo("LECodigoVerificacion"), fabrica);
            // Una placa obediente por cadena: contesta lo que se pide desde que se crea.
            const QHash<QString, QString> valores = {{"016", codigo},
                                                     {"017", modelo},
                                                     {"018", "2.4.9"},
                                                     {"021", "QS2607001"},
                                                     {"022", "00:1E:C0:4F:21:7A"},
                                                     {"036", "KV607001"},
                                                     {indicesClave.at(0), deLaPlaca.at(0)},
                                                     {indicesClave.at(1), deLaPlaca.at(1)}};
            // Each phase gets a fresh ConductorCadenas that answers from valores. arranca starts
            // the operation and Corre drives it to the end. The lambda returns the texts of all
            // requests sent.
            auto corre = [&](const std::function<void()>& arranca) {
                ConductorCadenas c(b);
                c.valores = valores;
                arranca();
                c.Corre();
                QStringList r;
                for (const ConductorCadenas::Salida& s : std::as_const(c.salidas))
                    r.append(s.peticion.Texto());
                return r;
            };
            b.vista.codigos = {equivocado, codigo};

            // Llega la placa; pasada la espera, se identifica y se pide el código.
            b.Conecta();
            const QStringList identificacion =
                corre([&] { b.reloj.Avanza(b.p->ajustes.Entero(Clave::EsperaIdentificacionMs) + 1000); });
            // R036 among the requests shows that identification ran.
            QVERIFY2(identificacion.contains("R036"), qPrintable(identificacion.join(u' ')));
            QVERIFY(p.cadena.Autorizado);
            // After the dialog the field holds the board's code, which replaces the factory one.
            QCOMPARE(p.Campo("LECodigoVerificacion"), codigo);

            // One confirmation is needed for the read; the write below needs three.
            b.vista.respuestas = {true};
            corre([&] { p.globales->IniciaLecturaGlobal(); });
            QVERIFY(!p.cadena.global);
            QCOMPARE(p.Campo(camposClave.at(1)), deLaPlaca.at(1));

            CambiaCampos(p);
            for (int i = 0; i < 2; ++i)
                p.PonCampo(camposClave.at(i), nuevas.at(i));
            b.vista.respuestas = {true, true, true};
            const QStringList escritas = corre([&] { p.globales->IniciaEscrituraGlobal(); });
            QVERIFY(!p.cadena.global);
            // The frames carry the code and the new passwords in clear. The requests are therefore
            // checked for them rather than searched for their absence.
            QVERIFY2(escritas.contains("W016=" + codigo), qPrintable(escritas.join(u' ')));
            for (int i = 0; i < 2; ++i)
                QVERIFY2(escritas.contains("W" + indicesClave.at(i) + "=" + nuevas.at(i)), qPrintable(escritas.join(u' ')));

            const QString ruta = carpeta.filePath("sesion.qrl");
            QVERIFY(p.archivo->GuardaConfiguracion(ruta).ok);
            QVERIFY(p.archivo->CargaConfiguracion(ruta).ok);
            QCOMPARE(p.Campo(camposClave.at(0)), nuevas.at(0));
            // Disconnecting adds the end of the session to the logs.
            b.Desconecta(b.conexiones.first());

            const QString todo = (b.vista.registro + b.vista.mensajes + b.vista.preguntas).join(QLatin1Char('\n'));
            VERIFICA_SIN_SECRETOS("registro, mensajes o preguntas", todo.toUtf8(), secretos);
        }
        captura.Termina();

        VERIFICA_SIN_SECRETOS("stdout/stderr", captura.Salida(), secretos);
        const QString anotado = CapturaSalida::Todo();
        VERIFICA_SIN_SECRETOS("mensajes de Qt y registro para soporte", anotado.toUtf8(), secretos);
        // This route also reads a settings file, so that category must have logged too.
        CompruebaCategorias(kCategoriasSesion + QStringList{QStringLiteral("quorel.ajustes")}, CapturaSalida::Categorias());
        QVERIFY2(anotado.contains(QStringLiteral("Fabrica/CodigoAcceso=(oculto, 9 caracteres)")), qPrintable(anotado));
        QVERIFY2(anotado.contains(QStringLiteral("#016 (oculto, 9 caracteres)")), qPrintable(anotado));
        // Lo que no es secreto sí se ve: para eso es el registro.
        QVERIFY2(anotado.contains(QStringLiteral("#017 «%1»").arg(modelo)), qPrintable(anotado));
        QVERIFY2(anotado.contains(QStringLiteral("escritura #001: «nuevo.example.org»")), qPrintable(anotado));
    }

    // quorel --verboso contra placa-simulada: lo que un técnico recibiría
    // por correo. Las órdenes pasan por la búsqueda y la orden de conexión,
    // y el código llega por el entorno, como se recomienda.
    void quorelVerbosoSinSecretos_data()
    {
        QTest::addColumn<QString>("orden");
        QTest::addColumn<QStringList>("categorias");  // además de enlace y cadena
        // Leer guarda las contraseñas protegidas; el archivo que se programa las trae en claro.
        QTest::newRow("leer") << "leer" << QStringList{"quorel.archivo", "quorel.secretos", "quorel.busqueda", "quorel.ajustes"};
        QTest::newRow("programar") << "programar" << QStringList{"quorel.archivo", "quorel.busqueda", "quorel.ajustes"};
    }
    void quorelVerbosoSinSecretos()
    {
        QFETCH(QString, orden);
        QFETCH(QStringList, categorias);
        const QString fabrica = QStringLiteral("Fq3Wd8Mz1");
        const QString codigo = QStringLiteral("Cz6Tb2Ny4");
        const QStringList deLaPlaca = {QStringLiteral("PlacaWifi1x"), QStringLiteral("PlacaWifi2y")};
        const QStringList delArchivo = {QStringLiteral("ArchWifi3z"), QStringLiteral("ArchWifi4w")};
        const QStringList secretos = QStringList{fabrica, codigo} + deLaPlaca + delArchivo;
        const QString mac = QStringLiteral("00:1E:C0:10:00:07");

        QTemporaryDir carpeta;
        QVERIFY(carpeta.isValid());
        auto escribe = [&](const QString& nombre, const QByteArray& bytes) {
            QFile f(carpeta.filePath(nombre));
            return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
        };
        // The TCP port is found by listening on port 0. The server closes at the end of the block,
        // so the board can bind that number afterwards.
        const quint16 udp = PuertoUdpLibre();
        quint16 tcp = 0;
        {
            QTcpServer s;
            QVERIFY(s.listen(QHostAddress::LocalHost, 0));
            tcp = s.serverPort();
        }
        QVERIFY(udp != 0 && tcp != 0);
        // The settings file points the program at loopback addresses, shortens the pauses and
        // holds a factory code that is also a secret.
        QVERIFY(escribe("ajustes.ini",
                        QStringLiteral("[Red]\nDireccionEscucha=127.0.0.1\nDifusionGeneral=127.0.0.2\n"
                                       "DifusionSubred=false\n[Tiempos]\nPausaMs=10\nPausaLargaMs=10\n"
                                       "AckMs=2000\n[Fabrica]\nCodigoAcceso=%1\n")
                            .arg(fabrica)
                            .toUtf8()));
        // The simulated board starts with its own passwords stored at 046 and 049.
        QVERIFY(escribe("placa.json", QJsonDocument(QJsonObject{{"046", deLaPlaca.at(0)}, {"049", deLaPlaca.at(1)}}).toJson()));
        // The configuration to program is written in Windows-1252 with CRLF line ends. It carries
        // the access code and two Wi-Fi passwords in clear.
        QVERIFY(escribe("config.qrl",
                        ACodigo1252(QStringLiteral("[COMUNICADOR]\r\nMOD=QRL-AIR2\r\nMAC=\r\nSQRL=\r\nSNE=\r\n"
                                                   "[Servidor]\r\nServidor1=central.example.com\r\nPuerto1=7001\r\n"
                                                   "Protocolo1=SIA\r\nServidor2=\r\nPuerto2=80\r\nProtocolo2=SIA\r\n"
                                                   "Servidor3=\r\nPuerto3=80\r\nProtocolo3=TALMO\r\nKEEPALIVE=120\r\n"
                                                   "[Red]\r\nDHCP=ON\r\nIP=192.168.1.1\r\nGW=192.168.1.254\r\n"
                                                   "DNSP=8.8.8.8\r\nDNSS=4.4.4.4\r\nMSK=255.255.255.0\r\n"
                                                   "[NTP]\r\nNTPS=pool.ntp.org\r\nTZ=(UTC-06:00)\r\n"
                                                   "[CUENTA]\r\nCUENTA=5555\r\nCOVE=%1\r\nREPA1=SI\r\n"
                                                   "[ENTRADA]\r\nCORE1=130\r\nCODPA1=01\r\nCODZO1=009\r\nCORE2=130\r\n"
                                                   "CODPA2=01\r\nCODZO2=010\r\n"
                                                   "[WIFI]\r\nSSID1=Oficina\r\nCONT1=%2\r\nSSID2=Taller\r\nCONT2=%3\r\n")
                                        .arg(codigo, delArchivo.at(0), delArchivo.at(1)))));

        QProcessEnvironment entorno = QProcessEnvironment::systemEnvironment();
        entorno.insert("QUOREL_AJUSTES", carpeta.filePath("ajustes.ini"));
        entorno.insert("QUOREL_CARPETA_CLAVE", carpeta.filePath("clave"));
        // The access code reaches the program through the environment, not its command line.
        entorno.insert("QUOREL_CODIGO", codigo);
        // Removed so that logging rules from the calling environment cannot change which
        // categories log.
        entorno.remove("QT_LOGGING_RULES");

        QProcess placa;
        placa.setProcessEnvironment(entorno);
        // The board's stderr goes straight to the test's own, so its diagnostics stay visible.
        placa.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        placa.start(qEnvironmentVariable("QUOREL_PLACA_SIMULADA"),
                    {"--modelo",
                     "QRL-AIR2",
                     "--mac",
                     mac,
                     "--codigo",
                     codigo,
                     "--estado",
                     carpeta.filePath("placa.json"),
                     "--registro",
                     carpeta.filePath("placa.log"),
                     "--puerto",
                     QString::number(tcp),
                     "--escucha-udp",
                     QStringLiteral("127.0.0.2:%1").arg(udp),
                     "--retardo-respuesta-ms",
                     "0",
                     "--retardo-orden-ms",
                     "20",
                     "--reintento-ms",
                     "50",
                     "--reintento-total-ms",
                     "20000"});
        QVERIFY(placa.waitForStarted());
        // Waits up to five seconds for the board's log to report UDP listening, so the search
        // cannot start before the board can answer.
        QVERIFY(QTest::qWaitFor(
            [&] {
                QFile f(carpeta.filePath("placa.log"));
                return f.open(QIODevice::ReadOnly) && f.readAll().contains("escuchando UDP");
            },
            5000));

        QProcess quorel;
        quorel.setProcessEnvironment(entorno);
        quorel.setWorkingDirectory(carpeta.path());
        // leer writes leida.qrl, while programar sends config.qrl.
        quorel.start(qEnvironmentVariable("QUOREL_CLI"),
                     {orden,
                      orden == "leer" ? "leida.qrl" : "config.qrl",
                      "--mac",
                      mac,
                      "--verboso",
                      "--si",
                      "--red",
                      "127.0.0.1",
                      "--difusion",
                      "127.0.0.2",
                      "--puerto-tcp",
                      QString::number(tcp),
                      "--puerto-udp",
                      QString::number(udp),
                      "--segundos",
                      "0.5",
                      "--espera",
                      "8",
                      "--espera-identificacion",
                      "0.1"});
        // Waits up to 60 seconds, and kills the process on timeout so the test can end.
        const bool termino = quorel.waitForStarted() && quorel.waitForFinished(60000);
        if (!termino)
            quorel.kill();
        // Output is read before the board is stopped. The result is checked only after cleanup, so
        // a failure still leaves no board running.
        const QByteArray salida = quorel.readAllStandardOutput();
        const QByteArray errores = quorel.readAllStandardError();
        placa.terminate();
        placa.waitForFinished(3000);
        QVERIFY2(termino && quorel.exitCode() == 0, errores.constData());

        VERIFICA_SIN_SECRETOS("salida estándar", salida, secretos);
        VERIFICA_SIN_SECRETOS("salida de errores", errores, secretos);
        const QString texto = QString::fromUtf8(errores);
        // Each expected category must start a line after a newline, in the «category: text» form.
        for (const QString& c : QStringList{"quorel.enlace", "quorel.cadena"} + categorias)
            QVERIFY2(texto.contains(QLatin1Char('\n') + c + QStringLiteral(": ")), qPrintable(c + QStringLiteral(":\n") + texto));
        QVERIFY2(texto.contains(QStringLiteral("#016 (oculto, 9 caracteres)")), errores.constData());
        if (orden == "programar") {
            // The file's first password has 10 characters and must be logged by length only.
            QVERIFY2(texto.contains(QStringLiteral("escritura #046: (oculto, 10 caracteres)")), errores.constData());
            // The board's stored 049 must equal the file's second password, which shows the
            // program actually sent it.
            QCOMPARE(QJsonDocument::fromJson([&] {
                         QFile f(carpeta.filePath("placa.json"));
                         return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
                     }())
                         .object()
                         .value("049")
                         .toString(),
                     delArchivo.at(1));
        } else {
            // Reading logs the board's 11-character password by length only, and the saved
            // leida.qrl is searched as well.
            QVERIFY2(texto.contains(QStringLiteral("#046 (oculto, 11 caracteres)")), errores.constData());
            QFile leida(carpeta.filePath("leida.qrl"));
            QVERIFY(leida.open(QIODevice::ReadOnly));
            VERIFICA_SIN_SECRETOS("archivo leído", leida.readAll(), secretos);
        }
    }
};

QTEST_GUILESS_MAIN(TstSecretosFuera)
#include "tst_secretos_fuera.moc"

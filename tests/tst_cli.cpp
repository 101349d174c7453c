// quorel de punta a punta: el ejecutable contra procesos placa-simulada en
// loopback, con puertos libres elegidos por el sistema y tiempos acortados
// (ajustes de la prueba y opciones de las placas). Se mira el código de
// salida, lo que sale por la salida estándar y la de errores, el archivo
// escrito y la memoria de la placa después.
#include <QtTest>

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkDatagram>
#include <QProcess>
#include <QStandardPaths>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QUdpSocket>
#include <memory>
#include <optional>
#include <sys/stat.h>
#include <vector>

#include "apoyo/Banco.h"
#include "apoyo/CasosIdaVuelta.h"
#include "apoyo/EjecucionPrograma.h"
#include "apoyo/EscenaLoopback.h"
#include "apoyo/RedPrueba.h"
#include "base/Ajustes.h"
#include "base/Planificador.h"
#include "base/VersionPrograma.h"
#include "cli/VistaConsola.h"
#include "link/Codigo1252.h"
#include "link/PuertaCodigo.h"
#include "lote/SesionPlaca.h"
#include "motor/Programador.h"
#include "params/Catalogo.h"
#include "persist/AlmacenClave.h"
#include "persist/ArchivoConfiguracion.h"
#include "persist/ArchivoIni.h"
#include "persist/Secretos.h"

namespace {
// Ceiling in milliseconds for one whole quorel run. Llamada puts it into every Ejecucion, Recoge
// passes it to RecogePrograma, and finDeLaBusqueda uses it as its polling limit. It is far above
// the scene's shortened timings, so only a run that hangs reaches it.
constexpr int kPlazoProcesoMs = 60000;
// Four distinct board MACs. Tests give each simulated board one of them and name them in lote
// plans. Some tests also write them in lowercase, without colons or with dashes, to check that
// quorel treats those spellings as the same board.
const QString kMac1 = QStringLiteral("00:1E:C0:10:00:01");
const QString kMac2 = QStringLiteral("00:1E:C0:10:00:02");
const QString kMac3 = QStringLiteral("00:1E:C0:10:00:03");
const QString kMac4 = QStringLiteral("00:1E:C0:10:00:04");
// Las placas escuchan la búsqueda aquí; quorel, en todas las direcciones del
// mismo puerto, así que la respuesta de la placa le llega a él y no a ella.
const QString kIpPlacas = QStringLiteral("127.0.0.2");

// Un .qrl tal como lo guarda la ventana (contraseñas en claro: también se cargan).
QByteArray Qrl(const QString& modelo, const QString& servidor = QStringLiteral("central.example.com"),
               const QString& ssid1 = QStringLiteral("Oficina"))
{
    // The template fills %1 with the model, %2 with Servidor1 and %3 with SSID1, and every line
    // ends in CRLF. COVE is kCodigoArchivo, so boards programmed from this file need --codigo with
    // that value. Passing an empty server produces the empty Servidor1 that several tests expect
    // to be reported as "Revisar dirección Servidor 1". Because arg takes all three strings in one
    // call, a % inside a value is not substituted again.
    QString t = QStringLiteral("[COMUNICADOR]\r\nMOD=%1\r\nMAC=\r\nSQRL=\r\nSNE=\r\n"
                               "[Servidor]\r\nServidor1=%2\r\nPuerto1=7001\r\nProtocolo1=SIA\r\nServidor2=\r\nPuerto2=80\r\n"
                               "Protocolo2=SIA\r\nServidor3=\r\nPuerto3=80\r\nProtocolo3=TALMO\r\nKEEPALIVE=120\r\n"
                               "[Red]\r\nDHCP=ON\r\nIP=192.168.1.1\r\nGW=192.168.1.254\r\nDNSP=8.8.8.8\r\nDNSS=4.4.4.4\r\n"
                               "MSK=255.255.255.0\r\n"
                               "[NTP]\r\nNTPS=pool.ntp.org\r\nTZ=(UTC-06:00)\r\n"
                               "[CUENTA]\r\nCUENTA=5555\r\nCOVE=123123123\r\nREPA1=SI\r\n"
                               "[ENTRADA]\r\nCORE1=130\r\nCODPA1=01\r\nCODZO1=009\r\nCORE2=130\r\nCODPA2=01\r\nCODZO2=010\r\n"
                               "[WIFI]\r\nSSID1=%3\r\nCONT1=clave-oficina\r\nSSID2=Taller\r\nCONT2=clave-taller\r\n")
                    .arg(modelo, servidor, ssid1);
    // The text is turned into bytes with ACodigo1252 rather than UTF-8. Tests that put € or a
    // typographic apostrophe into a value depend on this conversion.
    return ACodigo1252(t);
}

// Un nombre interno de control (LabeledEdit14, LEPSWSSID1, Button6...), que
// ningún mensaje debe enseñar.
const QRegularExpression kNombreDeControl(QStringLiteral("\\b(LabeledEdit|LE[A-Za-z]+|Button|CheckBox)\\d+\\b"));

// El código de acceso que llevan los archivos de Qrl().
const QString kCodigoArchivo = QStringLiteral("123123123");

// La memoria de una placa de ese modelo ya programada con el archivo, con
// algunos valores cambiados después (índice -> lo que guarda la placa).
QJsonObject MemoriaProgramada(const QString& modelo, const QByteArray& qrl, const QJsonObject& cambios = {})
{
    // The temporary directory holds the file only while it is loaded, and it is removed when the
    // function returns. Any write or load failure returns an empty object. idaYVueltaDeUnaPlaca
    // checks for that case, and Placa treats an empty object as "write no state file".
    QTemporaryDir dir;
    const QString ruta = dir.filePath(QStringLiteral("archivo.qrl"));
    QFile f(ruta);
    // The write counts as good only if every byte was written. A short write returns an empty
    // object, the same result as a failed open.
    if (!f.open(QIODevice::WriteOnly) || f.write(qrl) != qrl.size())
        return {};
    f.close();
    // The file goes through the same loading path that programar uses, so the memory built below
    // is what a real programming run would leave on the board.
    Banco b;
    if (!b.p->archivo->CargaConfiguracion(ruta).ok)
        return {};
    QJsonObject m;
    // For each writable index of the model, ValorParaPlaca says whether a value would be sent.
    // Only sent values go into the memory, converted by ComoLoGuardaLaPlaca. Indices the form
    // would skip stay absent, just as they would on a board that was actually programmed.
    for (const QString& indice : IndicesEscribibles(modelo)) {
        bool envia = false;
        const QString valor = ValorParaPlaca(b.p->form, indice, &envia);
        if (envia)
            m.insert(indice, ComoLoGuardaLaPlaca(indice, valor));
    }
    // The changes are applied last and overwrite the programmed values. For example, {"001":
    // "viejo.example.com"} leaves every other index equal to the file, so comparar reports exactly
    // one difference, on Servidor1.
    for (auto it = cambios.begin(); it != cambios.end(); ++it)
        m.insert(it.key(), it.value());
    return m;
}

// Escena is one test's private world: a temporary directory, a settings file, the process
// environment shared by quorel and the boards, one free TCP port and one free UDP port, and the
// simulated boards. Every quorel run and every board in a test share these ports, so a board
// started with Placa reaches the quorel started with Quorel or Lanza.
class Escena {
public:
    // The constructor writes ajustes.ini before anything runs. It points QUOREL_AJUSTES at that
    // file and QUOREL_CARPETA_CLAVE at a folder inside the directory, so protected secrets use a
    // key that lives and dies with the scene. Tests that change entorno must do so before starting
    // a process, because each run receives the environment as it is at that moment.
    Escena()
    {
        QFile f(dir.filePath(QStringLiteral("ajustes.ini")));
        if (f.open(QIODevice::WriteOnly))
            f.write("[Red]\nDireccionEscucha=127.0.0.1\nDifusionGeneral=127.0.0.2\nDifusionSubred=false\n"
                    "[Tiempos]\nPausaMs=10\nPausaLargaMs=10\nAckMs=800\nPruebaWifiMs=3000\nEscaneoWifiMs=1000\n");
        entorno = QProcessEnvironment::systemEnvironment();
        entorno.insert(QStringLiteral("QUOREL_AJUSTES"), f.fileName());
        entorno.insert(QStringLiteral("QUOREL_CARPETA_CLAVE"), dir.filePath(QStringLiteral("clave")));
        tcp = PuertoTcpLibre();
        udp = PuertoUdpLibre();
    }
    QString Ruta(const QString& nombre) const { return dir.filePath(nombre); }
    // Because QVERIFY returns only from Escribe, a failed open records a test failure but the
    // calling test keeps running. It then fails later, when the file turns out to be missing.
    void Escribe(const QString& nombre, const QByteArray& bytes)
    {
        QFile f(Ruta(nombre));
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    }
    // A missing or unreadable file gives an empty array. Callers rely on this: Memoria then yields
    // an empty object, and comparing contents of a file that is absent fails visibly.
    QByteArray Lee(const QString& nombre) const
    {
        QFile f(Ruta(nombre));
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }

    // Una placa con sus tiempos acortados; memoria en placaN.json y registro en placaN.log.
    QProcess* Placa(const QString& modelo, const QString& mac, const QStringList& extra, const QJsonObject& memoria = {})
    {
        // Boards are numbered from 1 in the order they are launched, and that number names
        // placaN.json and placaN.log. Memoria(n) and Escrituras(n) therefore refer to launch
        // order. For example, the third PlacaDirecta call in a test writes placa3.json.
        const int n = placas.Cuantas() + 1;
        const QString estado = Ruta(QStringLiteral("placa%1.json").arg(n));
        // An empty memory writes no state file, so the board starts without a prepared memory. A
        // non-empty one is written as JSON keyed by parameter index.
        if (!memoria.isEmpty()) {
            QFile f(estado);
            if (f.open(QIODevice::WriteOnly))
                f.write(QJsonDocument(memoria).toJson());
        }
        // Every board connects to the scene's TCP port and gets short delays, so a full read or
        // program finishes in well under kPlazoProcesoMs. The rest of the options come from the
        // caller in extra.
        QStringList args{"--modelo",
                         modelo,
                         "--mac",
                         mac,
                         "--estado",
                         estado,
                         "--registro",
                         Ruta(QStringLiteral("placa%1.log").arg(n)),
                         "--puerto",
                         QString::number(tcp),
                         "--retardo-respuesta-ms",
                         "0",
                         "--retardo-escaneo-ms",
                         "50",
                         "--retardo-prueba-ms",
                         "50",
                         "--retardo-orden-ms",
                         "20",
                         "--reintento-ms",
                         "50",
                         "--reintento-total-ms",
                         "20000",
                         "--reinicio-ms",
                         "300"};
        return placas.Lanza(args + extra, entorno);
    }
    // Se conecta directa a quorel y termina al cerrarse esa conexión.
    QProcess* PlacaDirecta(const QString& modelo, const QString& mac, QStringList extra = {}, const QJsonObject& memoria = {})
    {
        // extra is taken by value, so appending --directo and --una-vez does not change the
        // caller's list. With these options the board connects to quorel itself and exits once
        // that single connection closes, which is what EsperaFin waits for.
        return Placa(modelo, mac,
                     extra << "--directo"
                           << "--una-vez",
                     memoria);
    }
    // Espera la búsqueda y las órdenes de conexión por UDP.
    QProcess* PlacaEnLaRed(const QString& modelo, const QString& mac, const QJsonObject& memoria = {})
    {
        // The board binds UDP on kIpPlacas and the scene's UDP port. quorel's --difusion defaults
        // to that same address in ConOpciones, so searches and connection orders reach it.
        QProcess* p = Placa(modelo, mac, {"--escucha-udp", kIpPlacas + u':' + QString::number(udp)}, memoria);
        // Cuantas() now counts the board just launched, so this is the same placaN.log that Placa
        // named.
        const QString registro = Ruta(QStringLiteral("placa%1.log").arg(placas.Cuantas()));
        // Waiting for "escuchando UDP" in the board's log keeps quorel from sending a search
        // before the board has bound its socket. The polling re-reads the whole log every time,
        // for at most 5 s.
        [[maybe_unused]] const bool lista = QTest::qWaitFor(
            [&] {
                QFile f(registro);
                return f.open(QIODevice::ReadOnly) && f.readAll().contains("escuchando UDP");
            },
            5000);
        return p;
    }
    // This returns true at once if the board has already exited. Otherwise it waits up to 10 s,
    // which covers a board that is still writing its state file after quorel finished.
    bool EsperaFin(QProcess* p) { return p->state() == QProcess::NotRunning || p->waitForFinished(10000); }
    // Reads placaN.json. A missing or invalid file gives an empty object, so value(...).toString()
    // is empty. programaRedConApostrofo uses that empty string to mean "never written".
    QJsonObject Memoria(int n) const { return QJsonDocument::fromJson(Lee(QStringLiteral("placa%1.json").arg(n))).object(); }
    // Las escrituras que recibió la placa n, como "001 [valor]".
    QStringList Escrituras(int n) const
    {
        QStringList r;
        const QString registro = QString::fromUtf8(Lee(QStringLiteral("placa%1.log").arg(n)));
        // Each log line containing "recibe escritura " contributes the text after it, for example
        // "001 [central.example.com]". Passwords are expected here masked, such as "046
        // [********]". Order follows the log, so tests can check which write came first.
        for (const QString& linea : registro.split(u'\n'))
            if (linea.contains(QLatin1String("recibe escritura ")))
                r.append(linea.section(QStringLiteral("recibe escritura "), 1));
        return r;
    }

    // quorel con los puertos de la escena y los tiempos cortos (si la prueba no pone otros).
    Resultado Quorel(QStringList args) { return Ejecuta(ConOpciones(std::move(args))); }
    // Lo mismo sin esperar a que termine (Recoge da el resultado).
    std::unique_ptr<QProcess> Lanza(QStringList args)
    {
        // The process starts in the background and is returned to the caller. The caller must pass
        // it to Recoge or watch its state itself.
        auto q = std::make_unique<QProcess>();
        LanzaPrograma(*q, Llamada(ConOpciones(std::move(args))));
        return q;
    }
    // Static, so busquedaQueNoSale can collect a QProcess that it started by hand under unshare.
    static Resultado Recoge(QProcess& q) { return RecogePrograma(q, kPlazoProcesoMs); }
    // Options are added only when the caller did not pass them, matched by exact string. The
    // scene's ports are always appended. A test that needs a different --espera or --segundos just
    // includes it in its own arguments.
    QStringList ConOpciones(QStringList args)
    {
        auto falta = [&args](const char* opcion) { return !args.contains(QString::fromLatin1(opcion)); };
        // buscar takes no connection waits, so the wait options are added only for other orders.
        const bool buscar = args.value(0) == QLatin1String("buscar");
        args << "--puerto-tcp" << QString::number(tcp) << "--puerto-udp" << QString::number(udp);
        if (falta("--difusion"))
            args << "--difusion" << kIpPlacas;
        if (falta("--red") && !args.contains(QStringLiteral("--directo")))
            args << "--red" << QStringLiteral("127.0.0.1");
        if (!buscar) {
            if (falta("--espera-identificacion"))
                args << "--espera-identificacion"
                     << "0.1";
            if (falta("--espera"))
                args << "--espera"
                     << "8";
            if (falta("--espera-respuesta"))
                args << "--espera-respuesta"
                     << "2";
        }
        // Half a second bounds how long a search listens, or how long a network board is given to
        // answer, unless a test sets its own value, as rechazaLaPlacaQueNoEsLaPedida does with
        // 1.5.
        if (falta("--segundos"))
            args << "--segundos"
                 << "0.5";
        return args;
    }
    Resultado Ejecuta(const QStringList& args) { return EjecutaPrograma(Llamada(args)); }
    // Every run uses the scene's environment, the scene directory as working directory (so
    // relative file names resolve there) and the shared time limit. envoltorio, which is empty by
    // default, lets leerEnUnDiscoLleno run quorel inside a private mount namespace.
    Ejecucion Llamada(const QStringList& args) const
    {
        Ejecucion e = EjecucionQuorel(args, entorno, dir.path());
        e.envoltorio = envoltorio;
        e.plazoMs = kPlazoProcesoMs;
        return e;
    }

    // Members are destroyed in reverse order, so placas is torn down before dir deletes the files
    // the boards write. dir is declared first so the constructor body can use it.
    QTemporaryDir dir;
    QProcessEnvironment entorno;
    QStringList envoltorio;
    quint16 tcp = 0;
    quint16 udp = 0;
    PlacasSimuladas placas;
};

// Invalid JSON, or JSON that is not an object, gives an empty object. Lookups such as
// value("codigo").toInt() then return 0 and the comparison fails.
QJsonObject Json(const QString& texto) { return QJsonDocument::fromJson(texto.toUtf8()).object(); }

}

// Each test builds its own Escena, so ports, files, key folder and boards never carry over from
// one test to the next. The data functions keep expected messages as substrings, so wording around
// them may change without breaking the tests.
class TstCli : public QObject {
    Q_OBJECT
private slots:
    // Both paths come from the environment. Without them no test could launch quorel or a board,
    // so the whole run fails here rather than in each test.
    void initTestCase()
    {
        QVERIFY2(QFileInfo::exists(qEnvironmentVariable("QUOREL_CLI")), "falta QUOREL_CLI");
        QVERIFY2(QFileInfo::exists(qEnvironmentVariable("QUOREL_PLACA_SIMULADA")), "falta QUOREL_PLACA_SIMULADA");
    }

    // --- Uso -------------------------------------------------------------------

    // Lo que quorel hace con una entrada que no sirve, sin pantalla (ni
    // DISPLAY ni plataforma de Qt): argumentos y archivo de ajustes. Con
    // --json, el error sale además como objeto JSON.
    void usoDeLaLineaDeOrdenes_data()
    {
        QTest::addColumn<QStringList>("args");    // "<udp>": el puerto UDP de la escena
        QTest::addColumn<QByteArray>("ajustes");  // se añade a los de la escena; "<falta>", "<carpeta>", "<binario>"
        QTest::addColumn<int>("codigo");
        QTest::addColumn<QString>("salida");   // en la salida estándar
        QTest::addColumn<QString>("errores");  // en la de errores
        // An empty array means "no extra settings": only the scene's own ajustes.ini is used.
        const QByteArray bien;
        QTest::newRow("ayuda") << QStringList{"--help"} << bien << 0 << "Códigos de salida"
                               << "";
        // QUOREL_VERSION is joined to the literal at compile time, so this row checks that the
        // executable reports the same version as the tree the test was built from.
        QTest::newRow("versión") << QStringList{"--version"} << bien << 0 << "quorel (Programador Quorel) " QUOREL_VERSION << "";
        // --help must still succeed when QUOREL_AJUSTES names a file that does not exist, so help
        // is printed without the settings file being read.
        QTest::newRow("ayuda con ajustes que no existen") << QStringList{"--help"} << QByteArray("<falta>") << 0 << "Uso: quorel"
                                                          << "";
        QTest::newRow("orden desconocida") << QStringList{"borrar"} << bien << 1 << ""
                                           << "Orden desconocida: borrar";
        QTest::newRow("opción desconocida") << QStringList{"leer", "a.qrl", "--directo", "--rapido"} << bien << 1 << ""
                                            << "Opción desconocida: --rapido";
        QTest::newRow("fábrica sin --si") << QStringList{"fabrica", "--directo"} << bien << 1 << ""
                                          << "--si";
        QTest::newRow("orden vacía") << QStringList{""} << bien << 1 << ""
                                     << "quorel: La orden está vacía: las órdenes son";
        // A value that starts with -- is taken as another option, not as the code, so --codigo is
        // left without a value and the run ends with exit code 1.
        QTest::newRow("código olvidado") << QStringList{"leer", "a.qrl", "--codigo", "--directo"} << bien << 1 << ""
                                         << "--codigo necesita un valor, y «--directo» es otra opción";
        // 100000 seconds is above the upper limit of 86400 that the message states.
        QTest::newRow("espera de más") << QStringList{"leer", "a.qrl", "--directo", "--espera", "100000"} << bien << 1 << ""
                                       << "--espera necesita un número de segundos entre 0.001 y 86400";
        QTest::newRow("red de tres números") << QStringList{"leer", "a.qrl", "--cualquiera", "--red", "1.2.3"} << bien << 1 << ""
                                             << "--red necesita la dirección IPv4 de este PC";
        QTest::newRow("error de uso en JSON")
            << QStringList{"borrar", "--json"} << bien << 1 << "\"mensaje\": \"Orden desconocida: borrar"
            << "Orden desconocida: borrar";
        QTest::newRow("ajustes nombrados que no existen")
            << QStringList{"leer", "a.qrl", "--directo"} << QByteArray("<falta>") << 1 << ""
            << "quorel: No se pudo leer el archivo de ajustes \"";
        // With --json the message is a JSON string, so the quote that ends the file name appears
        // escaped in stdout. That is why the expected text contains a backslash before the quote.
        QTest::newRow("ajustes que no existen, en JSON")
            << QStringList{"buscar", "--json"} << QByteArray("<falta>") << 1 << "no-esta.ini\\\": no existe."
            << "no existe.";
        QTest::newRow("ajustes que son una carpeta") << QStringList{"buscar"} << QByteArray("<carpeta>") << 1 << ""
                                                     << "\": es una carpeta.";
        QTest::newRow("ajustes binarios") << QStringList{"buscar"} << QByteArray("<binario>") << 1 << ""
                                          << "no es un archivo de texto (tiene datos binarios).";
        // Un valor que no sirve se dice y la orden sigue con el de siempre
        // (aquí lo tapa la opción de la línea de órdenes).
        QTest::newRow("puerto 0 en los ajustes")
            << QStringList{"buscar", "--red", "127.0.0.1", "--puerto-udp", "<udp>", "--segundos", "0.2"}
            << QByteArray("[Red]\nPuertoUdp=0\n") << 0 << ""
            << "ajustes.ini\", línea 12: Red/PuertoUdp=0 no sirve: se espera un puerto entre 1 y 65535. Se usa 5000.";
        // An invalid value is reported and then replaced by its default, 3000 ms, and the run
        // still ends with exit code 0. A wrong value in the settings file alone does not stop a
        // search.
        QTest::newRow("lógico dudoso en los ajustes")
            << QStringList{"buscar", "--red", "127.0.0.1", "--puerto-udp", "<udp>", "--segundos", "0.2"}
            << QByteArray("[Tiempos]\nAckMs=3s\n") << 0 << ""
            << "Tiempos/AckMs=3s no sirve: se espera un número entero de milisegundos entre 100 y 60000. Se usa 3000.";
    }
    void usoDeLaLineaDeOrdenes()
    {
        QFETCH(QStringList, args);
        QFETCH(QByteArray, ajustes);
        QFETCH(int, codigo);
        QFETCH(QString, salida);
        QFETCH(QString, errores);
        Escena e;
        // Removing every variable that points to a display checks that argument and settings
        // errors are reported on the console without a graphical session.
        for (const char* variable : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"})
            e.entorno.remove(QString::fromLatin1(variable));
        // The scene's UDP port is known only at run time, so the data rows carry the placeholder
        // "<udp>" and it is replaced here.
        args.replaceInStrings(QStringLiteral("<udp>"), QString::number(e.udp));
        if (ajustes == "<falta>") {
            e.entorno.insert("QUOREL_AJUSTES", e.Ruta("no-esta.ini"));
        } else if (ajustes == "<carpeta>") {
            QVERIFY(QDir(e.dir.path()).mkpath("ajustes-carpeta"));
            e.entorno.insert("QUOREL_AJUSTES", e.Ruta("ajustes-carpeta"));
        } else if (ajustes == "<binario>") {
            // The length is given explicitly because the bytes include zeros, which would end a
            // plain C string early.
            e.Escribe("ajustes.bin",
                      QByteArray("\x7f"
                                 "ELF\x02\x01\x00\x00",
                                 8));
            e.entorno.insert("QUOREL_AJUSTES", e.Ruta("ajustes.bin"));
        } else if (!ajustes.isEmpty()) {
            e.Escribe("ajustes.ini", e.Lee("ajustes.ini") + ajustes);
        }
        const Resultado r = e.Ejecuta(args);
        VERIFICA_SALIDA(r, codigo);
        QVERIFY2(r.salida.contains(salida), qPrintable(r.Todo()));
        QVERIFY2(r.errores.contains(errores), qPrintable(r.Todo()));
        // For every failing --json run, stdout must be an object whose codigo equals the exit
        // code, and whose mensaje also appears on stderr. Scripts can then rely on either stream.
        if (codigo != 0 && args.contains("--json")) {
            const QJsonObject j = Json(r.salida);
            QCOMPARE(j.value("codigo").toInt(), codigo);
            QVERIFY2(r.errores.contains(j.value("mensaje").toString()), qPrintable(r.Todo()));
        }
    }

    // --- Leer ------------------------------------------------------------------

    void leeLaPlacaYGuardaElArchivo()
    {
        Escena e;
        // The board starts with four stored values. After the read they must reappear in the file
        // under their sections: 001 as Servidor1, 015 as CUENTA, 045 as SSID1 and 046 as CONT1.
        e.PlacaDirecta("QRL-AIR2", kMac1, {},
                       {{"001", "central.example.com"}, {"015", "4321"}, {"045", "MiRed"}, {"046", "secreta-1"}});
        const Resultado r = e.Quorel({"leer", "leida.qrl", "--directo", "--json"});
        VERIFICA_SALIDA(r, 0);
        const QJsonObject j = Json(r.salida);
        QCOMPARE(j.value("mac").toString(), kMac1);
        QCOMPARE(j.value("modelo").toString(), "QRL-AIR2");
        QCOMPARE(j.value("archivo").toString(), e.Ruta("leida.qrl"));
        // Sin terminal, el avance sale en líneas sueltas.
        QVERIFY2(r.errores.contains("Avance: 32 / 32 (100 %)"), qPrintable(r.errores));

        // The saved file is read back with ArchivoIni rather than by searching text, so section
        // and key placement matter, not just the presence of a string.
        const ArchivoIni ini = ArchivoIni::DesdeBytes(e.Lee("leida.qrl"));
        QCOMPARE(ini.Lee("COMUNICADOR", "MOD"), "QRL-AIR2");
        QCOMPARE(ini.Lee("COMUNICADOR", "MAC"), kMac1);
        QCOMPARE(ini.Lee("Servidor", "Servidor1"), "central.example.com");
        QCOMPARE(ini.Lee("CUENTA", "CUENTA"), "4321");
        QCOMPARE(ini.Lee("WIFI", "SSID1"), "MiRed");
        // Las contraseñas y el código van protegidos, nunca en claro...
        for (const auto& [seccion, clave] : {std::pair{"WIFI", "CONT1"}, std::pair{"CUENTA", "COVE"}}) {
            const QString guardado = ini.Lee(seccion, clave);
            QVERIFY2(!guardado.isEmpty() && !guardado.contains("secreta-1")
                         && !guardado.contains(Ajustes().Texto(Clave::CodigoFabrica)),
                     qPrintable(guardado));
        }
        // ...y la ventana de este usuario los vuelve a leer.
        qputenv("QUOREL_CARPETA_CLAVE", e.entorno.value("QUOREL_CARPETA_CLAVE").toUtf8());
        Banco b;
        const EstadoArchivo carga = b.p->archivo->CargaConfiguracion(e.Ruta("leida.qrl"));
        qunsetenv("QUOREL_CARPETA_CLAVE");
        // The file must load as a whole, and no protected value may be left undecryptable. A key
        // mismatch would show up as a nonzero secretosIlegibles count rather than as a load
        // failure.
        QVERIFY2(carga.ok && carga.secretosIlegibles == 0, qPrintable(carga.mensaje));
        QCOMPARE(b.p->Campo("LEPSWSSID1"), "secreta-1");
        QCOMPARE(b.p->Campo("LECodigoVerificacion"), Ajustes().Texto(Clave::CodigoFabrica));
    }

    // La copia de una placa se vuelve a usar: lo que quorel leer guarda,
    // programar y comparar lo aceptan (con el valor como quedaría al salir del
    // campo); lo que no se podría volver a abrir, leer lo nombra con su clave
    // y su parámetro, termina con 5 y el archivo que deja sí se abre.
    void idaYVueltaDeUnaPlaca_data()
    {
        // Each row only carries an index into CasosIdaVuelta. The test then reads the case, so the
        // list of cases lives in one place and each case gets its own row name.
        QTest::addColumn<int>("caso");
        for (int i = 0; i < CasosIdaVuelta().size(); ++i)
            QTest::newRow(CasosIdaVuelta().at(i).nombre) << i;
    }
    void idaYVueltaDeUnaPlaca()
    {
        QFETCH(int, caso);
        const CasoIdaVuelta& c = CasosIdaVuelta().at(caso);
        Escena e;
        // The board starts as if programmed from the standard file, with the case's single index
        // overwritten by the case's value. Reading it back isolates how that one value survives
        // the round trip.
        const QJsonObject memoria = MemoriaProgramada("QRL-AIR2", Qrl("QRL-AIR2"), {{QString::fromLatin1(c.indice), c.valor}});
        QVERIFY(!memoria.isEmpty());
        // The memory holds the file's access code, so both the board and every quorel run use
        // kCodigoArchivo.
        e.PlacaDirecta("QRL-AIR2", kMac1, {"--codigo", kCodigoArchivo}, memoria);
        const QStringList codigo{"--directo", "--codigo", kCodigoArchivo};
        const Resultado leer = e.Quorel(QStringList{"leer", "copia.qrl"} + codigo);
        const QString clave = QString::fromLatin1(c.clave);
        // This converts "SECCION/CLAVE" into the form that messages show. For example,
        // "WIFI/SSID1" becomes "[WIFI] SSID1".
        const QString visible = u'[' + clave.section(u'/', 0, 0) + QStringLiteral("] ") + clave.section(u'/', 1);
        // An empty c.cargado marks a value that could not be opened again. quorel must then end
        // with exit code 5, name the key and its parameter index, and say the key was saved empty.
        if (c.cargado.isEmpty()) {
            VERIFICA_SALIDA(leer, 5);
            QVERIFY2(leer.errores.contains(visible + QStringLiteral(" (parámetro %1): ").arg(c.indice)), qPrintable(leer.Todo()));
            QVERIFY2(leer.errores.contains("se guardó vac"), qPrintable(leer.Todo()));
        } else {
            VERIFICA_SALIDA(leer, 0);
        }
        // Lo guardado se abre entero, como lo abriría programar.
        qputenv("QUOREL_CARPETA_CLAVE", e.entorno.value("QUOREL_CARPETA_CLAVE").toUtf8());
        Banco b;
        Formulario registro;
        // The file is read into a separate Formulario, not loaded into the program, so the check
        // covers exactly what programar would read from disk.
        const EstadoArchivo lectura = b.p->archivo->LeeConfiguracion(e.Ruta("copia.qrl"), registro);
        qunsetenv("QUOREL_CARPETA_CLAVE");
        QVERIFY2(lectura.ok, qPrintable(lectura.mensaje));
        // For a value that cannot survive the round trip, the test stops here. The remaining steps
        // need a value to compare and program.
        if (c.cargado.isEmpty())
            return;
        QCOMPARE(registro.Texto(QString::fromLatin1(c.campo)), c.cargado);

        // Each PlacaDirecta board serves one connection. comparar therefore gets a fresh board
        // with the same memory and must find no differences.
        e.PlacaDirecta("QRL-AIR2", kMac1, {"--codigo", kCodigoArchivo}, memoria);
        const Resultado comparar = e.Quorel(QStringList{"comparar", "copia.qrl"} + codigo);
        VERIFICA_SALIDA(comparar, 0);

        // This is the third board in this test, so its state is placa3.json, hence Memoria(3).
        // After programming from the copy it must hold the value as the file loads it.
        QProcess* placa = e.PlacaDirecta("QRL-AIR2", kMac1, {"--codigo", kCodigoArchivo}, memoria);
        const Resultado programar = e.Quorel(QStringList{"programar", "copia.qrl", "--si"} + codigo);
        VERIFICA_SALIDA(programar, 0);
        QVERIFY(e.EsperaFin(placa));
        QCOMPARE(e.Memoria(3).value(QString::fromLatin1(c.indice)).toString(), c.cargado);
    }

    // Un destino donde no se puede guardar se dice antes de leer la placa (que
    // no recibe nada), con el motivo de verdad, en español, y lo que ya estaba
    // ahí queda igual byte a byte.
    void leerAUnDestinoQueNoSirve_data()
    {
        QTest::addColumn<QString>("destino");
        QTest::addColumn<QByteArray>("antes");  // "<tubería>": una tubería con nombre; "<ajustes>": los de la escena;
                                                // vacío: no existe
        QTest::addColumn<QString>("mensaje");
        // 300 characters plus ".qrl" make 304, more than the 255 that the expected message gives
        // as the system limit.
        const QString largo = QString(300, u'n') + QStringLiteral(".qrl");
        QTest::newRow("foto")
            << "foto.jpg" << QByteArray("\xFF\xD8\xFF\xE0\x00\x10JFIF\x00\x01\x01", 13)
            << "foto.jpg\": ya existe un archivo con ese nombre que no es una configuración Quorel (tiene datos "
               "binarios); no se toca.";
        QTest::newRow("notas") << "notas.txt" << QByteArray("Llamar al cliente\nComprar cables\n")
                               << "no es una configuración Quorel (la línea 1 no es ni una sección ni «clave=valor»)";
        QTest::newRow("plan de lote") << "plan.csv" << QByteArray("MAC,ARCHIVO\n00:1E:C0:10:00:01,a.qrl\n")
                                      << "no es una configuración Quorel (la línea 1";
        QTest::newRow("claves sin sección") << "claves.ini" << QByteArray("Servidor1=a\n")
                                            << "(no tiene ninguna sección de una configuración Quorel";
        QTest::newRow("configuración con una sección repetida")
            << "doble.qrl" << QByteArray("[Red]\r\nDHCP=ON\r\n[RED]\r\nIP=10.0.0.9\r\n")
            << "no es una configuración Quorel (la sección [RED] aparece dos veces (líneas 1 y 3)); no se toca.";
        // Una sección con el nombre de una de las nuestras no hace de un INI
        // ajeno una configuración: hacen falta claves nuestras.
        QTest::newRow("INI de otro programa con [Red]")
            << "otro.ini" << QByteArray("[Red]\ncolor=azul\n")
            << "no es una configuración Quorel (no tiene ninguna clave de una configuración Quorel";
        // The destination is the scene's own settings file. The test also adds a configuration key
        // to it, so it is refused for what it is, not for its content.
        QTest::newRow("archivo de ajustes") << "ajustes.ini" << QByteArray("<ajustes>")
                                            << "ajustes.ini\": es el archivo de ajustes de este programa; no se toca.";
        // The path goes through a subdirectory and back up, so it reaches the settings file only
        // after normalization. The test creates sub so the path exists.
        QTest::newRow("archivo de ajustes por otro camino")
            << "./sub/../ajustes.ini" << QByteArray("<ajustes>") << "es el archivo de ajustes de este programa";
        QTest::newRow("carpeta nueva") << "nuevo/" << QByteArray()
                                       << "la ruta termina en una carpeta: falta el nombre del archivo.";
        QTest::newRow("carpeta que existe") << "." << QByteArray() << "es una carpeta.";
        QTest::newRow("nombre de 300") << largo << QByteArray()
                                       << "el nombre «nnnnnnnnnnnnnnnnnnnnnnnn…» es demasiado largo (304 caracteres; el sistema "
                                          "admite 255).";
        // /dev/full is a device, not a regular file, so it is refused before anything is written
        // to it.
        QTest::newRow("/dev/full") << "/dev/full" << QByteArray() << "no es un archivo normal";
        QTest::newRow("tubería") << "tuberia.qrl" << QByteArray("<tubería>") << "no es un archivo normal";
        // The test writes notas.txt as a plain file, so the parent of x.qrl exists but is not a
        // directory.
        QTest::newRow("dentro de un archivo") << "notas.txt/x.qrl" << QByteArray() << "no es una carpeta.";
    }
    void leerAUnDestinoQueNoSirve()
    {
        QFETCH(QString, destino);
        QFETCH(QByteArray, antes);
        QFETCH(QString, mensaje);
        Escena e;
        // A named pipe cannot be byte-compared later, because reading it would block. The check at
        // the end skips it.
        if (antes == "<tubería>")
            QCOMPARE(mkfifo(QFile::encodeName(e.Ruta(destino)).constData(), 0600), 0);
        else if (antes == "<ajustes>") {
            // Unos ajustes que además llevan una clave de una configuración:
            // ni así son un destino.
            e.Escribe("ajustes.ini", e.Lee("ajustes.ini") + "[Servidor]\nServidor1=x\n");
            // sub must exist for "./sub/../ajustes.ini" to resolve to the settings file.
            QVERIFY(QDir(e.dir.path()).mkdir("sub"));
            // The expected contents are re-read after the key was added, so the byte-for-byte
            // check afterwards covers the settings file as it now is.
            antes = e.Lee("ajustes.ini");
        } else if (!antes.isEmpty())
            e.Escribe(destino, antes);
        if (destino.startsWith("notas.txt/"))
            e.Escribe("notas.txt", "notas");
        // Lo que hay en la carpeta, sin lo que escribe la placa.
        auto carpeta = [&e] {
            // Hidden and System entries are included so that a named pipe, or a temporary file
            // left behind by a failed save, would also count as a change.
            QStringList r = QDir(e.dir.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::System);
            // The board writes placa1.log and may write its state file during the test. Only those
            // names are excluded.
            r.removeIf([](const QString& n) { return n.startsWith("placa"); });
            return r;
        };
        const QStringList antesEnCarpeta = carpeta();
        // This board connects on its own and exits after one attempt. A log line "no se pudo
        // conectar" later shows that quorel never opened its port, which means the destination was
        // refused before any read.
        e.PlacaDirecta("QRL-LAN1", kMac1);
        const Resultado r = e.Quorel({"leer", destino, "--directo"});
        VERIFICA_SALIDA(r, 5);
        QVERIFY2(r.errores.contains("No se puede guardar la configuración en \"") && r.errores.contains(mensaje),
                 qPrintable(r.errores));
        // System error texts in English must never reach the user. Each phrase is checked
        // separately, so a partial leak is caught too.
        for (const char* ingles : {"Permission", "denied", "No such", "too long", "space left"})
            QVERIFY2(!r.errores.contains(QLatin1String(ingles)), qPrintable(r.errores));
        if (!antes.isEmpty() && antes != "<tubería>")
            QCOMPARE(e.Lee(destino), antes);
        // La placa llamó y nadie la escuchó; en la carpeta no apareció nada.
        QTRY_VERIFY_WITH_TIMEOUT(e.Lee("placa1.log").contains("no se pudo conectar"), 5000);
        QVERIFY(!e.Lee("placa1.log").contains("recibe"));
        QCOMPARE(carpeta(), antesEnCarpeta);
    }

    // Con el disco lleno (un tmpfs lleno en un espacio de montaje propio) se
    // dice así, antes de leer la placa, y no queda nada a medias.
    void leerEnUnDiscoLleno()
    {
        Escena e;
        QVERIFY(QDir(e.dir.path()).mkdir("lleno"));
        const QString lleno = e.Ruta("lleno");
        QProcess prueba;
        // This probe checks whether a private mount namespace with a tmpfs can be created here.
        // The mount disappears with the probe, so it leaves nothing behind on the host.
        prueba.start("unshare", {"-m", "sh", "-c", "mount -t tmpfs -o size=64k none \"$0\"", lleno});
        if (!prueba.waitForFinished(5000) || prueba.exitStatus() != QProcess::NormalExit || prueba.exitCode() != 0)
            QSKIP("Sin permiso para montar un tmpfs en un espacio de montaje propio (unshare -m).");
        // In sh -c the word after the script becomes $0, so $0 is the lleno directory and "$@" is
        // the command that follows. The script mounts a 64 KiB tmpfs there, writes viejo.qrl and
        // fills the rest with zeros. It then runs quorel, prints viejo.qrl to stdout and exits
        // with quorel's status, or with 99 if the mount failed.
        e.envoltorio = {"unshare",
                        "-m",
                        "sh",
                        "-c",
                        "mount -t tmpfs -o size=64k none \"$0\" || exit 99; "
                        "printf '[Servidor]\\r\\nServidor1=anterior\\r\\n' > \"$0/viejo.qrl\"; "
                        "head -c 1000000 /dev/zero > \"$0/relleno\" 2>/dev/null; "
                        "\"$@\"; r=$?; cat \"$0/viejo.qrl\"; exit $r",
                        lleno};
        e.PlacaDirecta("QRL-LAN1", kMac1);
        // One run writes a new file and the other overwrites an existing one. Each run gets a new
        // namespace, so viejo.qrl is recreated and the disk is full again each time.
        for (const char* destino : {"lleno/nuevo.qrl", "lleno/viejo.qrl"}) {
            const Resultado r = e.Quorel({"leer", QString::fromLatin1(destino), "--directo"});
            VERIFICA_SALIDA(r, 5);
            QVERIFY2(r.errores.contains(QStringLiteral("%1\": no queda espacio en el disco.").arg(QLatin1String(destino))),
                     qPrintable(r.errores));
            // El que ya estaba, igual (lo muestra el envoltorio al terminar).
            QCOMPARE(r.salida, QStringLiteral("[Servidor]\r\nServidor1=anterior\r\n"));
        }
        QTRY_VERIFY_WITH_TIMEOUT(e.Lee("placa1.log").contains("no se pudo conectar"), 5000);
        QVERIFY(!e.Lee("placa1.log").contains("recibe"));
    }

    void sinPlacaNoQuedaArchivo_data()
    {
        QTest::addColumn<QString>("espera");
        QTest::addColumn<QString>("mensaje");
        // The plain number is repeated in the message unchanged.
        QTest::newRow("décimas") << "0.3"
                                 << "Ninguna placa se conectó en 0.3 segundos.";
        // A decimal comma is accepted and echoed with a decimal point.
        QTest::newRow("coma decimal") << "0,4"
                                      << "Ninguna placa se conectó en 0.4 segundos.";
        // One second uses the singular "segundo".
        QTest::newRow("un segundo") << "1"
                                    << "Ninguna placa se conectó en 1 segundo.";
    }
    void sinPlacaNoQuedaArchivo()
    {
        QFETCH(QString, espera);
        QFETCH(QString, mensaje);
        Escena e;
        // No board is ever started, so the connection wait runs out. Exit code 2 is the expected
        // result.
        const Resultado r = e.Quorel({"leer", "nada.qrl", "--directo", "--espera", espera});
        VERIFICA_SALIDA(r, 2);
        QCOMPARE(r.errores.count(mensaje), 1);
        QVERIFY(!QFileInfo::exists(e.Ruta("nada.qrl")));
    }

    void codigoDeVerificacion_data()
    {
        QTest::addColumn<QStringList>("codigo");
        QTest::addColumn<int>("salida");
        // Without --codigo, quorel uses the program's factory code. The board was started with
        // 111222333, so the codes differ and the run ends with exit code 3.
        QTest::newRow("el de fábrica no sirve") << QStringList{} << 3;
        QTest::newRow("el de la placa con --codigo") << QStringList{"--codigo", "111222333"} << 0;
        QTest::newRow("otro con --codigo") << QStringList{"--codigo", "999"} << 3;
        QTest::newRow("el de la placa en QUOREL_CODIGO") << QStringList{"QUOREL_CODIGO=111222333"} << 0;
    }
    void codigoDeVerificacion()
    {
        QFETCH(QStringList, codigo);
        QFETCH(int, salida);
        Escena e;
        e.PlacaDirecta("QRL-LAN1", kMac1, {"--codigo", "111222333"});
        // The environment row is encoded as a fake first argument. takeFirst removes it, so it
        // never reaches the command line, and the text after '=' becomes QUOREL_CODIGO for the
        // child.
        if (codigo.value(0).startsWith("QUOREL_CODIGO=")) {
            e.entorno.insert("QUOREL_CODIGO", codigo.takeFirst().section(u'=', 1));
        }
        const Resultado r = e.Quorel(QStringList{"leer", "leida.qrl", "--directo"} + codigo);
        VERIFICA_SALIDA(r, salida);
        // The file is written only on success. A rejected code must leave no file at all.
        QCOMPARE(QFileInfo::exists(e.Ruta("leida.qrl")), salida == 0);
        if (salida == 3) {
            QVERIFY2(r.errores.contains("El código de verificación del programa no coincide con el del comunicador."),
                     qPrintable(r.errores));
            QVERIFY2(r.errores.contains("--codigo"), qPrintable(r.errores));
        }
        // El código nunca sale por la consola.
        QVERIFY(!r.salida.contains("111222333") && !r.errores.contains("111222333"));
    }

    void fallosDeLaPlaca_data()
    {
        QTest::addColumn<QStringList>("placa");
        QTest::addColumn<QStringList>("orden");
        QTest::addColumn<QString>("mensaje");
        // The board never acknowledges the write to 005, so programming stops there with exit code
        // 4.
        QTest::newRow("escritura sin confirmar")
            << QStringList{"--sin-ack", "005"} << QStringList{"programar", "lan1.qrl", "--si"}
            << "La placa no confirmó la escritura del parámetro 005";
        // The board drops the connection partway through the read, after a count set by
        // --desconectar-tras.
        QTest::newRow("se desconecta a media lectura")
            << QStringList{"--desconectar-tras", "14"} << QStringList{"leer", "destino.qrl"} << "se desconectó";
        QTest::newRow("contesta con un CRC malo") << QStringList{"--crc-malo", "010"} << QStringList{"leer", "destino.qrl"}
                                                  << "contestó al parámetro 010 con tramas que no se entienden";
        QTest::newRow("no contesta nada") << QStringList{"--callada"} << QStringList{"leer", "destino.qrl"}
                                          << "no contestó al parámetro 016";
        // The 2 seconds in the message come from ConOpciones, which adds --espera-respuesta 2 when
        // the test passes none.
        QTest::newRow("deja de contestar una lectura")
            << QStringList{"--sin-respuesta", "013"} << QStringList{"leer", "destino.qrl"}
            << "no contestó al parámetro 013 en 2 segundos";
        // With --espera-respuesta 1 the message switches to the singular. The trailing colon
        // checks that an explanation follows.
        QTest::newRow("deja de contestar un segundo")
            << QStringList{"--sin-respuesta", "013"} << QStringList{"leer", "destino.qrl", "--espera-respuesta", "1"}
            << "no contestó al parámetro 013 en 1 segundo:";
        // Una placa antigua cuenta en el CRC el byte bajo de cada carácter:
        // el € (0x80 en el cable) no le cuadra y nunca confirma.
        QTest::newRow("€ a una placa con el CRC de cada carácter")
            << QStringList{"--regla-crc", "caracter"} << QStringList{"programar", "euro.qrl", "--si"}
            << "El valor lleva caracteres como €, ‘ ’ o “ ” (bytes 0x80 a 0x9F en Windows-1252): puede que la placa calcule "
               "su CRC de otra manera con ellos.";
    }
    // Every row ends with exit code 4. The destination file must keep its earlier contents, and
    // each message must appear exactly once on stderr.
    void fallosDeLaPlaca()
    {
        QFETCH(QStringList, placa);
        QFETCH(QStringList, orden);
        QFETCH(QString, mensaje);
        Escena e;
        e.Escribe("lan1.qrl", Qrl("QRL-LAN1"));
        // euro.qrl differs from lan1.qrl only by the € in the server name. Only the CRC-rule row
        // uses it.
        e.Escribe("euro.qrl", Qrl("QRL-LAN1", "central€.example.com"));
        // Lo que ya había en el destino queda igual si la lectura no termina.
        e.Escribe("destino.qrl", "[Servidor]\r\nServidor1=anterior\r\n");
        // The row's board options make it fail in one particular way. The same options appended to
        // an empty list give a well-behaved board.
        e.PlacaDirecta("QRL-LAN1", kMac1, placa);
        // orden is a local copy from QFETCH, so appending --directo and --json affects only this
        // run.
        const Resultado r = e.Quorel(orden << "--directo"
                                           << "--json");
        VERIFICA_SALIDA(r, 4);
        // Una vez: lo que el núcleo ya dijo no se repite al final.
        QVERIFY2(r.errores.count(mensaje) == 1, qPrintable(r.errores));
        // La pista del CRC, solo donde el valor la explica.
        QCOMPARE(r.errores.contains("calcule su CRC"), mensaje.contains("calcule su CRC"));
        QCOMPARE(Json(r.salida).value("codigo").toInt(), 4);
        // The destination keeps its old content when a read ends with exit code 4, so a read that
        // did not finish never replaces a usable file.
        QCOMPARE(e.Lee("destino.qrl"), QByteArray("[Servidor]\r\nServidor1=anterior\r\n"));
    }

    // --- Programar -------------------------------------------------------------

    void programaLaPlaca()
    {
        Escena e;
        e.Escribe("air2.qrl", Qrl("QRL-AIR2"));
        // The board starts with an old server in 001. After programming, 001 must hold the file's
        // server, which shows the write replaced it.
        QProcess* placa = e.PlacaDirecta("QRL-AIR2", kMac1, {}, {{"001", "viejo.example.com"}});
        const Resultado r = e.Quorel({"programar", "air2.qrl", "--directo"});
        VERIFICA_SALIDA(r, 0);
        QVERIFY2(r.salida.contains(kMac1) && r.salida.contains("programada"), qPrintable(r.salida));
        QVERIFY(e.EsperaFin(placa));
        const QJsonObject m = e.Memoria(1);
        // These pairs tie file keys to parameter indices: Servidor1 is 001, Puerto1 is 002, CUENTA
        // is 015, SSID1 is 045, CONT1 is 046 and CONT2 is 049. The passwords are stored on the
        // board as plain text.
        QCOMPARE(m.value("001").toString(), "central.example.com");
        QCOMPARE(m.value("002").toString(), "7001");
        QCOMPARE(m.value("015").toString(), "5555");
        QCOMPARE(m.value("045").toString(), "Oficina");
        QCOMPARE(m.value("046").toString(), "clave-oficina");
        QCOMPARE(m.value("049").toString(), "clave-taller");
        // El código del archivo pasa a ser el de la placa.
        QCOMPARE(m.value("016").toString(), "123123123");
    }

    // Un archivo que no pasa las reglas de los campos, o con el que la
    // programación no arrancaría, no llega a ninguna placa: quorel (programar
    // o comparar) termina con 5 antes de escuchar, nombra la clave, la placa
    // (lista para conectarse) no recibe nada y el archivo queda igual. Igual
    // con un lote que lo nombra en una de sus filas.
    void archivoQueNoSeProgramaNiSeAbre_data()
    {
        QTest::addColumn<QString>("orden");       // programar | comparar | lote
        QTest::addColumn<QByteArray>("archivo");  // "<tubería>": una tubería con nombre
        QTest::addColumn<QString>("mensaje");
        const QByteArray bien = Qrl("QRL-AIR2");
        // con copies the valid file and replaces every occurrence of de with a. Each row therefore
        // differs from a loadable file only where it breaks a rule.
        auto con = [&bien](const char* de, const char* a) { return QByteArray(bien).replace(de, a); };
        QTest::newRow("SSID con corchete") << "programar" << Qrl("QRL-AIR2", "central.example.com", "Mi]Red")
                                           << "[WIFI] SSID1: «Mi]Red» lleva «]»";
        QTest::newRow("código con corchete")
            << "programar" << con("COVE=123123123", "COVE=abc]defgh") << "[CUENTA] COVE: el valor lleva «]»";
        // Twenty digits exceed the 9-character limit, so the code cannot be sent to any board.
        QTest::newRow("código que ninguna placa toma") << "programar" << con("COVE=123123123", "COVE=12345678901234567890")
                                                       << "[CUENTA] COVE: el valor tiene 20 caracteres y admite como máximo 9";
        QTest::newRow("protocolo en minúsculas")
            << "programar" << con("Protocolo1=SIA", "Protocolo1=talmo") << "[Servidor] Protocolo1: «talmo» no es un protocolo";
        QTest::newRow("puerto con letras") << "programar" << con("Puerto1=7001", "Puerto1=abc")
                                           << "[Servidor] Puerto1: «abc» solo puede llevar cifras";
        QTest::newRow("zona de 4 cifras") << "programar" << con("CODZO1=009", "CODZO1=1009")
                                          << "[ENTRADA] CODZO1: «1009» tiene 4 caracteres y admite como máximo 3";
        // A second [Servidor] section is appended after [WIFI]. The file is refused for the
        // duplicate section, not for its values.
        QTest::newRow("segunda sección [Servidor]") << "programar" << bien + "[Servidor]\r\nServidor1=otro.example.com\r\n"
                                                    << "la sección [Servidor] aparece dos veces";
        QTest::newRow("clave repetida con otro valor") << "programar" << con("Puerto1=7001", "Puerto1=7001\r\npuerto1=7002")
                                                       << "la clave [Servidor] Puerto1 aparece dos veces (líneas 8 y 9)";
        // 5000 characters exceed what fits in one frame, and the limit given in the message is
        // 4089.
        QTest::newRow("valor que no cabe en una trama")
            << "programar" << QByteArray(bien).replace("NTPS=pool.ntp.org", "NTPS=" + QByteArray(5000, 'n'))
            << "[NTP] NTPS: el valor tiene 5000 caracteres y no cabe en una trama (como máximo 4089)";
        // The snowman is given as raw UTF-8 bytes with no BOM. quorel has to recognise the
        // character and report that it has no form the board can receive.
        QTest::newRow("SSID fuera de Windows-1252, en UTF-8 sin BOM")
            << "programar" << con("SSID1=Oficina", "SSID1=Oficina \xE2\x98\x83")
            << "[WIFI] SSID1: «Oficina ☃» lleva «☃», que la placa no puede recibir";
        QTest::newRow("tubería") << "programar" << QByteArray("<tubería>") << "no es un archivo normal";
        QTest::newRow("lote con un archivo malo") << "lote" << con("Puerto1=7001", "Puerto1=700010")
                                                  << "Plan, línea 3 (00:1E:C0:10:00:02): El archivo de configuración";
        // Lo que la programación comprobará al empezar también va antes de
        // escuchar: un archivo cortado, sin la red o con una sola clave no
        // programaría la placa (ni tiene con qué compararla).
        const QByteArray cortado = bien.left(bien.indexOf("\r\n", bien.size() * 4 / 10) + 2);
        // sinRed drops everything from [Red] up to [NTP], so the network section and its keys
        // disappear while the rest of the file is intact.
        QByteArray sinRed = bien;
        sinRed.remove(sinRed.indexOf("[Red]"), sinRed.indexOf("[NTP]") - sinRed.indexOf("[Red]"));
        // A file with only Servidor1 passes loading but lacks everything that programming checks
        // next.
        const QByteArray unaClave = "[Servidor]\r\nServidor1=central.example.com\r\n";
        // cortado keeps the file up to the end of the line that contains the byte at 40 % of its
        // length, so it is a shorter file made of whole lines.
        QTest::newRow("cortado al 40 %") << "programar" << cortado << "\"config.qrl\" no sirve para programar: ";
        QTest::newRow("cortado al 40 %, comparar") << "comparar" << cortado << "\"config.qrl\" no sirve para programar: ";
        QTest::newRow("sin [Red]") << "programar" << sinRed << "no sirve para programar: Revisar dirección IP.";
        QTest::newRow("una sola clave") << "programar" << unaClave << "no sirve para programar: Revisar dirección Puerto 1";
        QTest::newRow("una sola clave, comparar") << "comparar" << unaClave << "no sirve para programar: Revisar dirección";
        // An empty Servidor1 loads but fails the required-field check before programming starts.
        QTest::newRow("campo obligatorio vacío")
            << "programar" << Qrl("QRL-AIR2", "") << "no sirve para programar: Revisar dirección Servidor 1";
        // El campo se nombra por su etiqueta y su ficha, no por el control.
        QTest::newRow("servidor de hora vacío")
            << "programar" << con("NTPS=pool.ntp.org", "NTPS=")
            << "Revisar dirección servidor. Campo «servidor de hora» de la ficha NTP ([NTP] NTPS en el archivo).";
    }
    void archivoQueNoSeProgramaNiSeAbre()
    {
        QFETCH(QString, orden);
        QFETCH(QByteArray, archivo);
        QFETCH(QString, mensaje);
        Escena e;
        // For the pipe row, config.qrl is created as a named pipe instead of a file, and the
        // content comparison below is skipped.
        if (archivo == "<tubería>")
            QCOMPARE(mkfifo(QFile::encodeName(e.Ruta("config.qrl")).constData(), 0600), 0);
        else
            e.Escribe("config.qrl", archivo);
        // bien.qrl and plan.csv are used only by the lote row. The valid file comes first in the
        // plan, so the check must refuse the plan before serving kMac1.
        e.Escribe("bien.qrl", Qrl("QRL-AIR2"));
        e.Escribe("plan.csv", QStringLiteral("MAC;ARCHIVO\r\n%1;bien.qrl\r\n%2;config.qrl\r\n").arg(kMac1, kMac2).toUtf8());
        // The board is ready with a marker value. If 001 is unchanged at the end, no write reached
        // it.
        e.PlacaDirecta("QRL-AIR2", kMac1, {}, {{"001", "sin.tocar.example"}});
        const Resultado r = orden == "lote" ? e.Quorel({"lote", "plan.csv", "--directo", "--si"})
                                            : e.Quorel({orden, "config.qrl", "--directo", "--si"});
        VERIFICA_SALIDA(r, 5);
        QVERIFY2(r.errores.contains(mensaje), qPrintable(r.errores));
        // The file's access code must not appear in any error, even when the error is about the
        // file's contents.
        QVERIFY2(!r.errores.contains("123123123"), qPrintable(r.errores));
        QVERIFY2(!r.errores.contains(kNombreDeControl), qPrintable(r.errores));
        if (archivo != "<tubería>")
            QCOMPARE(e.Lee("config.qrl"), archivo);
        // La placa estaba lista y llamó a quorel, que nunca la escuchó.
        QTRY_VERIFY_WITH_TIMEOUT(e.Lee("placa1.log").contains("no se pudo conectar"), 5000);
        const QByteArray registro = e.Lee("placa1.log");
        QVERIFY2(!registro.contains("conectada a") && !registro.contains("recibe"), registro.constData());
        // The marker survives, so neither programming nor a partial lote wrote anything.
        QCOMPARE(e.Memoria(1).value("001").toString(), "sin.tocar.example");
    }

    // Sin sesión de escritorio (ni bus, ni almacén) el almacén de claves
    // contesta enseguida que no está: quorel no anuncia que lo espera.
    void sinAlmacenDelEscritorioNoSeEspera_data()
    {
        QTest::addColumn<QStringList>("orden");
        QTest::newRow("programar") << QStringList{"programar", "config.qrl", "--directo", "--si"};
        QTest::newRow("lote") << QStringList{"lote", "plan.csv", "--directo", "--si"};
    }
    void sinAlmacenDelEscritorioNoSeEspera()
    {
        QFETCH(QStringList, orden);
        Escena e;
        // Un archivo que se lee entero (con el almacén ya contestado) y que
        // después no sirve para programar: nada llega a la red.
        e.Escribe("config.qrl", Qrl("QRL-AIR2", ""));
        e.Escribe("plan.csv", QStringLiteral("MAC;ARCHIVO\r\n%1;config.qrl\r\n").arg(kMac1).toUtf8());
        // Without QUOREL_CARPETA_CLAVE quorel has to use the desktop key store. Removing the bus
        // and display variables and pointing HOME and the XDG directories at empty folders makes
        // that store unavailable.
        e.entorno.remove(QStringLiteral("QUOREL_CARPETA_CLAVE"));
        e.entorno.remove(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"));
        e.entorno.remove(QStringLiteral("DISPLAY"));
        e.entorno.remove(QStringLiteral("WAYLAND_DISPLAY"));
        e.entorno.insert(QStringLiteral("HOME"), e.Ruta("casa"));
        e.entorno.insert(QStringLiteral("XDG_CONFIG_HOME"), e.Ruta("casa/.config"));
        e.entorno.insert(QStringLiteral("XDG_DATA_HOME"), e.Ruta("casa/.local/share"));
        e.entorno.insert(QStringLiteral("XDG_RUNTIME_DIR"), e.Ruta("casa/run"));
        // The runtime directory must exist. With it present and empty, the answer "no store" comes
        // from the missing bus, not from a missing directory.
        QVERIFY(QDir().mkpath(e.Ruta("casa/run")));
        const Resultado r = e.Quorel(orden);
        VERIFICA_SALIDA(r, 5);
        // Reaching the required-field error shows that loading, including the key store query,
        // already finished.
        QVERIFY2(r.errores.contains("Revisar dirección Servidor 1"), qPrintable(r.errores));
        // The waiting message must not be shown when the store answered at once that it is absent.
        QVERIFY2(!r.errores.contains("Esperando al almacén"), qPrintable(r.errores));
    }

    void programarRechazaLoQueNoSirve_data()
    {
        QTest::addColumn<QByteArray>("archivo");   // vacío: no existe
        QTest::addColumn<QString>("modeloPlaca");  // vacío: el error sale antes de llamar a la placa
        QTest::addColumn<bool>("si");
        QTest::addColumn<int>("codigo");
        QTest::addColumn<QString>("mensaje");
        // No config.qrl is written for this row, since an empty array means "no file".
        QTest::newRow("no existe") << QByteArray() << "" << true << 5 << "No existe el archivo de configuración";
        // The length is given because the bytes include zeros. The leading bytes are not text, so
        // the file is refused as binary.
        QTest::newRow("binario") << QByteArray("\x7f"
                                               "ELF\x02\x01\x00\x00garbage",
                                               16)
                                 << "" << true << 5 << "datos binarios";
        QTest::newRow("mal formado") << QByteArray("[Servidor]\r\nServidor1=a\r\nesto no es un ini\r\n") << "" << true << 5
                                     << "la línea 3";
        // An INI file without Servidor1 is refused as not being a configuration.
        QTest::newRow("no es una configuración")
            << QByteArray("[Otra]\r\nclave=1\r\n") << "" << true << 5 << "le falta [Servidor] Servidor1";
        QTest::newRow("modelo desconocido") << Qrl("QRL-XYZ9") << "" << true << 5 << "modelo desconocido";
        // Only this row and the next start a board. A model mismatch is detected after the board
        // identifies itself, so it needs one.
        QTest::newRow("de otro modelo") << Qrl("QRL-AIR2") << "QRL-LAN1" << true << 5
                                        << "es de una placa QRL-AIR2 y la placa conectada es QRL-LAN1";
        // The file leaves SSID1 empty, which leads to a confirmation question. Without --si,
        // quorel cannot ask and ends with exit code 1.
        QTest::newRow("pregunta sin --si") << Qrl("QRL-AIR2", "central.example.com", "") << "QRL-AIR2" << false << 1
                                           << "¿No hay SSID Principal, desea borrar el parámetro?";
    }
    void programarRechazaLoQueNoSirve()
    {
        QFETCH(QByteArray, archivo);
        QFETCH(QString, modeloPlaca);
        QFETCH(bool, si);
        QFETCH(int, codigo);
        QFETCH(QString, mensaje);
        Escena e;
        if (!archivo.isEmpty())
            e.Escribe("config.qrl", archivo);
        // A null board means the error is expected before any connection, so the memory check is
        // skipped.
        QProcess* placa = nullptr;
        if (!modeloPlaca.isEmpty())
            placa = e.PlacaDirecta(modeloPlaca, kMac1, {}, {{"001", "sin.tocar.example"}});
        QStringList args{"programar", "config.qrl", "--directo"};
        if (si)
            args << "--si";
        const Resultado r = e.Quorel(args);
        VERIFICA_SALIDA(r, codigo);
        QVERIFY2(r.errores.contains(mensaje), qPrintable(r.errores));
        // When a board was started it must exit and still hold its marker, so a refused
        // programming wrote nothing.
        if (placa) {
            QVERIFY(e.EsperaFin(placa));
            QCOMPARE(e.Memoria(1).value("001").toString(), "sin.tocar.example");
        }
    }

    void preguntaNombraElCampo()
    {
        Escena e;
        // An empty SSID1 with no --si makes quorel ask. The message must name the field by its
        // label, its tab and its file key, and mention --si.
        e.Escribe("config.qrl", Qrl("QRL-AIR2", "central.example.com", ""));
        e.PlacaDirecta("QRL-AIR2", kMac1);
        const Resultado r = e.Quorel({"programar", "config.qrl", "--directo"});
        VERIFICA_SALIDA(r, 1);
        QVERIFY2(r.errores.contains("por el campo «SSID de la red Wifi principal» de la ficha Wifi ([WIFI] SSID1 en el archivo)")
                     && r.errores.contains("--si"),
                 qPrintable(r.errores));
        QVERIFY2(!r.errores.contains(kNombreDeControl), qPrintable(r.errores));
    }

    // --- Fábrica -----------------------------------------------------------------

    void vuelveAFabrica()
    {
        Escena e;
        // The board starts with non-default values. After the reset 001 must match the program's
        // configured main server and 015 must read FFFF.
        QProcess* placa = e.PlacaDirecta("QRL-LAN1", kMac1, {}, {{"001", "otro.example.com"}, {"015", "9999"}});
        const Resultado r = e.Quorel({"fabrica", "--si", "--directo"});
        VERIFICA_SALIDA(r, 0);
        QVERIFY2(r.salida.contains("devuelta a valores de fábrica"), qPrintable(r.salida));
        QVERIFY(e.EsperaFin(placa));
        const QJsonObject m = e.Memoria(1);
        QCOMPARE(m.value("001").toString(), Ajustes().Texto(Clave::ServidorPrincipal));
        QCOMPARE(m.value("015").toString(), "FFFF");
    }

    // --- Comparar y verificar -------------------------------------------------------

    // comparar solo lee: 0 cuando la placa tiene los valores del archivo, 6
    // con una línea SECCION/CLAVE por diferencia (de una contraseña, solo
    // "distinta"), y lo mismo en JSON. Un archivo de otra placa, primero.
    void comparaConElArchivo_data()
    {
        QTest::addColumn<QJsonObject>("cambios");  // en la placa, sobre lo del archivo
        QTest::addColumn<QString>("macArchivo");
        QTest::addColumn<bool>("json");
        QTest::addColumn<int>("codigo");
        QTest::addColumn<QStringList>("lineas");
        // Two expected lines. The password difference appears only as "distinta", without either
        // value.
        const QStringList dos{"Servidor/Servidor1: archivo «central.example.com», placa «viejo.example.com»",
                              "WIFI/CONT1: distinta"};
        const QJsonObject cambios{{"001", "viejo.example.com"}, {"046", "clave-de-la-placa"}};
        QTest::newRow("tiene el archivo") << QJsonObject() << "" << false << 0 << QStringList();
        QTest::newRow("tiene el archivo, JSON") << QJsonObject() << "" << true << 0 << QStringList();
        QTest::newRow("dos diferencias") << cambios << "" << false << 6 << dos;
        QTest::newRow("dos diferencias, JSON") << cambios << "" << true << 6 << dos;
        // The file names kMac2 while the connected board is kMac1. Only the MAC line is expected,
        // so the comparison stops at the board mismatch.
        QTest::newRow("de otra placa") << QJsonObject() << kMac2 << false << 6
                                       << QStringList{
                                              QStringLiteral("COMUNICADOR/MAC: archivo «%1», placa «%2»").arg(kMac2, kMac1)};
    }
    void comparaConElArchivo()
    {
        QFETCH(QJsonObject, cambios);
        QFETCH(QString, macArchivo);
        QFETCH(bool, json);
        QFETCH(int, codigo);
        QFETCH(QStringList, lineas);
        Escena e;
        QByteArray archivo = Qrl("QRL-AIR2");
        // An empty MAC leaves the file usable for any board. The "de otra placa" row puts kMac2
        // there.
        archivo.replace("MAC=\r\n", "MAC=" + macArchivo.toLatin1() + "\r\n");
        e.Escribe("air2.qrl", archivo);
        // The board memory comes from the file without a MAC, with the row's changes. The only
        // differences are those changes or the MAC.
        const QJsonObject memoria = MemoriaProgramada("QRL-AIR2", Qrl("QRL-AIR2"), cambios);
        QProcess* placa = e.PlacaDirecta("QRL-AIR2", kMac1, {}, memoria);
        // The memory holds the file's code, so quorel must send it to be let in.
        QStringList args{"comparar", "air2.qrl", "--directo", "--codigo", kCodigoArchivo};
        if (json)
            args << "--json";
        const Resultado r = e.Quorel(args);
        VERIFICA_SALIDA(r, codigo);
        if (json) {
            // In JSON, stdout is an array with one object per difference. LineaDiferencia renders
            // each object into the same line the text output would show, and the two forms are
            // compared line by line.
            const QJsonArray lista = QJsonDocument::fromJson(r.salida.toUtf8()).array();
            QCOMPARE(lista.size(), lineas.size());
            for (int i = 0; i < lista.size(); ++i)
                QCOMPARE(LineaDiferencia(lista.at(i).toObject()), lineas.at(i));
            // The first entry, for Servidor1, must carry its section, key, index, tab, a label and
            // the board's value. The last one, for the password, has only its state.
            if (!lista.isEmpty()) {
                const QJsonObject servidor = lista.first().toObject();
                QCOMPARE(servidor.value("seccion").toString(), "Servidor");
                QCOMPARE(servidor.value("clave").toString(), "Servidor1");
                QCOMPARE(servidor.value("indice").toString(), "001");
                QCOMPARE(servidor.value("ficha").toString(), "Servidor");
                QVERIFY(!servidor.value("etiqueta").toString().isEmpty());
                QCOMPARE(servidor.value("placa").toString(), "viejo.example.com");
                const QJsonObject clave = lista.last().toObject();
                QCOMPARE(clave.value("estado").toString(), "distinta");
                QVERIFY(!clave.contains("archivo") && !clave.contains("placa"));
            }
        } else {
            QCOMPARE(r.salida.split(u'\n', Qt::SkipEmptyParts), lineas);
        }
        // Whichever exit code is expected, stderr ends with the matching summary.
        QVERIFY2(r.errores.contains(codigo == 0 ? "tiene los valores de" : "no tiene los valores de"), qPrintable(r.Todo()));
        // Ni las contraseñas de la placa ni las del archivo salen por ningún lado.
        for (const char* secreto : {"clave-de-la-placa", "clave-oficina", "123123123"})
            QVERIFY2(!r.salida.contains(secreto) && !r.errores.contains(secreto), secreto);
        // Comparar no escribe nada.
        QVERIFY(e.EsperaFin(placa));
        // The board's log must show no write at all, so comparar never writes.
        QCOMPARE(e.Escrituras(1), QStringList());
    }

    // comparar muestra cada valor como lo escribe el archivo, no como viaja
    // («NO», no «OFF»; la zona entera), y un puerto que el archivo deja vacío
    // no cuenta contra el NULL de una placa de fábrica.
    void comparaComoLoEscribeElArchivo()
    {
        Escena e;
        QByteArray archivo = Qrl("QRL-AIR2");
        // The file now says NO for REPA1, has another time zone and leaves Puerto2 empty. The
        // board keeps SI, the old zone and, through the change below, NULL in 004.
        archivo.replace("REPA1=SI", "REPA1=NO").replace("TZ=(UTC-06:00)", "TZ=(UTC+05:30)").replace("Puerto2=80", "Puerto2=");
        e.Escribe("air2.qrl", archivo);
        QProcess* placa =
            e.PlacaDirecta("QRL-AIR2", kMac1, {}, MemoriaProgramada("QRL-AIR2", Qrl("QRL-AIR2"), {{"004", "NULL"}}));
        const Resultado r = e.Quorel({"comparar", "air2.qrl", "--directo", "--codigo", kCodigoArchivo});
        VERIFICA_SALIDA(r, 6);
        const QStringList lineas = r.salida.split(u'\n', Qt::SkipEmptyParts);
        // Exactly two lines: the time zone, and REPA1 shown as the file writes it, NO, not a value
        // from the wire.
        QCOMPARE(lineas.size(), 2);
        QVERIFY2(lineas.at(0).startsWith("NTP/TZ: archivo «(UTC+05:30)», placa «(UTC-06:00)"), qPrintable(r.salida));
        QCOMPARE(lineas.at(1), "CUENTA/REPA1: archivo «NO», placa «SI»");
        QVERIFY(e.EsperaFin(placa));
    }

    // --verificar: tras programar, se lee la placa; una escritura que la placa
    // confirmó sin guardar el valor da 6 y se nombra.
    void verificaLoQueSeProgramo_data()
    {
        QTest::addColumn<QStringList>("placa");
        QTest::addColumn<int>("codigo");
        QTest::addColumn<QString>("mensaje");
        QTest::addColumn<QStringList>("lineas");
        QTest::newRow("guarda todo") << QStringList{} << 0 << "verificada: guarda todos los valores" << QStringList{};
        // The board acknowledges the write to 015 but does not keep it. Verification must name 015
        // with its key and end with exit code 6.
        QTest::newRow("confirma y no guarda")
            << QStringList{"--ignora-escritura", "015"} << 6
            << QStringLiteral("La placa %1 confirmó la escritura y no guarda el valor de: 015 (CUENTA/CUENTA).").arg(kMac1)
            << QStringList{"CUENTA/CUENTA: archivo «5555», placa «1234»"};
    }
    void verificaLoQueSeProgramo()
    {
        QFETCH(QStringList, placa);
        QFETCH(int, codigo);
        QFETCH(QString, mensaje);
        QFETCH(QStringList, lineas);
        Escena e;
        e.Escribe("lan1.qrl", Qrl("QRL-LAN1"));
        e.PlacaDirecta("QRL-LAN1", kMac1, placa);
        const Resultado r = e.Quorel({"programar", "lan1.qrl", "--directo", "--verificar"});
        VERIFICA_SALIDA(r, codigo);
        // The message may appear in either stream, so both are searched.
        QVERIFY2(r.errores.contains(mensaje) || r.salida.contains(mensaje), qPrintable(r.Todo()));
        // On failure stdout lists exactly the differences found by verification.
        if (codigo != 0)
            QCOMPARE(r.salida.split(u'\n', Qt::SkipEmptyParts), lineas);
    }

    // --solo-diferencias: lee primero y escribe solo lo que difiere (nada, y
    // lo dice, si nada difiere); con --verificar, además lee después.
    void escribeSoloLasDiferencias_data()
    {
        QTest::addColumn<QJsonObject>("cambios");
        QTest::addColumn<QStringList>("placa");
        QTest::addColumn<bool>("verificar");
        QTest::addColumn<int>("codigo");
        QTest::addColumn<QStringList>("escrituras");
        QTest::addColumn<QString>("mensaje");
        const QJsonObject dos{{"001", "viejo.example.com"}, {"046", "clave-de-la-placa"}};
        // Expected log lines. The password arrives masked, so the log never holds it in plain
        // text.
        const QStringList escritas{"001 [central.example.com]", "046 [********]"};
        // The board already matches the file. Nothing is written, and quorel must say so.
        QTest::newRow("nada difiere") << QJsonObject() << QStringList() << false << 0 << QStringList()
                                      << "ya tiene los valores de";
        QTest::newRow("nada difiere, verificando")
            << QJsonObject() << QStringList() << true << 0 << QStringList() << "ya tiene los valores de";
        // Only the two changed parameters are written, and the count appears in the output.
        QTest::newRow("dos difieren") << dos << QStringList() << false << 0 << escritas << "2 parámetro(s) distintos enviados";
        QTest::newRow("dos difieren, verificando") << dos << QStringList() << true << 0 << escritas << "verificada";
        // The board acknowledges 046 without keeping it. With --verificar this gives exit code 6,
        // and stdout shows only the password line.
        QTest::newRow("una no se guarda") << dos << QStringList{"--ignora-escritura", "046"} << true << 6 << escritas
                                          << "no guarda el valor de: 046 (WIFI/CONT1)";
    }
    void escribeSoloLasDiferencias()
    {
        QFETCH(QJsonObject, cambios);
        QFETCH(QStringList, placa);
        QFETCH(bool, verificar);
        QFETCH(int, codigo);
        QFETCH(QStringList, escrituras);
        QFETCH(QString, mensaje);
        Escena e;
        e.Escribe("air2.qrl", Qrl("QRL-AIR2"));
        // The board holds the file's values plus the row's changes, so the differing parameters
        // are exactly the keys in cambios.
        QProcess* p = e.PlacaDirecta("QRL-AIR2", kMac1, placa, MemoriaProgramada("QRL-AIR2", Qrl("QRL-AIR2"), cambios));
        QStringList args{"programar", "air2.qrl", "--directo", "--solo-diferencias", "--codigo", kCodigoArchivo};
        if (verificar)
            args << "--verificar";
        const Resultado r = e.Quorel(args);
        VERIFICA_SALIDA(r, codigo);
        QVERIFY2(r.errores.contains(mensaje) || r.salida.contains(mensaje), qPrintable(r.Todo()));
        QVERIFY(e.EsperaFin(p));
        // Exactly the expected writes, in order, and none when nothing differs, including the
        // verifying rows.
        QCOMPARE(e.Escrituras(1), escrituras);
        if (codigo == 0) {
            QCOMPARE(e.Memoria(1).value("001").toString(), "central.example.com");
            QCOMPARE(e.Memoria(1).value("046").toString(), "clave-oficina");
        } else {
            QCOMPARE(r.salida.split(u'\n', Qt::SkipEmptyParts), QStringList{"WIFI/CONT1: distinta"});
        }
        // "clave-" covers both the file's and the board's passwords in one check.
        QVERIFY(!r.salida.contains("clave-") && !r.errores.contains("clave-"));
    }

    // Las dos opciones valen para todo el lote: cada placa recibe solo lo suyo
    // que difiere y se verifica; la que no guarda da 6 en su fila.
    void loteConDiferenciasYVerificacion()
    {
        Escena e;
        e.Escribe("lan1.qrl", Qrl("QRL-LAN1"));
        e.Escribe("otra.qrl", Qrl("QRL-LAN1", "otra.example.com"));
        // The plan uses LF line ends. kMac1 gets lan1.qrl and kMac2 gets otra.qrl.
        e.Escribe("plan.csv", QStringLiteral("MAC;ARCHIVO\n%1;lan1.qrl\n%2;otra.qrl\n").arg(kMac1, kMac2).toUtf8());
        // Both boards start with an old server and old account, so two parameters differ on each.
        const QJsonObject viejo{{"001", "viejo.example.com"}, {"015", "9999"}};
        // The second board ignores writes to 015, so only its row fails verification.
        QList<QProcess*> placas{e.PlacaDirecta("QRL-LAN1", kMac1, {}, MemoriaProgramada("QRL-LAN1", Qrl("QRL-LAN1"), viejo)),
                                e.PlacaDirecta("QRL-LAN1", kMac2, {"--ignora-escritura", "015"},
                                               MemoriaProgramada("QRL-LAN1", Qrl("QRL-LAN1", "otra.example.com"), viejo))};
        const Resultado r = e.Quorel(
            {"lote", "plan.csv", "--directo", "--si", "--solo-diferencias", "--verificar", "--codigo", kCodigoArchivo, "--json"});
        // One row ends with 0 and the other with 6, and the run's exit code is 6.
        VERIFICA_SALIDA(r, 6);
        const QJsonArray filas = QJsonDocument::fromJson(r.salida.toUtf8()).array();
        QCOMPARE(filas.size(), 2);
        QCOMPARE(filas.at(0).toObject().value("codigo").toInt(), 0);
        QCOMPARE(filas.at(1).toObject().value("codigo").toInt(), 6);
        QVERIFY(filas.at(1).toObject().value("resultado").toString().contains("015 (CUENTA/CUENTA)"));
        for (QProcess* p : placas)
            QVERIFY(e.EsperaFin(p));
        // Each board received exactly two writes: first 001, then 015 with 5555, so only the
        // differences were written.
        for (int n : {1, 2}) {
            const QStringList escritas = e.Escrituras(n);
            QCOMPARE(escritas.size(), 2);
            QVERIFY2(escritas.first().startsWith("001 [") && escritas.last() == "015 [5555]", qPrintable(escritas.join(", ")));
        }
        // Board 2 keeps the new server but still has 9999 in 015, because it dropped that write.
        QCOMPARE(e.Memoria(2).value("001").toString(), "otra.example.com");
        QCOMPARE(e.Memoria(2).value("015").toString(), "9999");
    }

    // --- Búsqueda y llegada de la placa ---------------------------------------------

    void buscaPlacas()
    {
        Escena e;
        // This board answers searches on UDP from kIpPlacas and does not connect by itself.
        e.PlacaEnLaRed("QRL-GSM3", kMac2);
        const Resultado j = e.Quorel({"buscar", "--red", "127.0.0.1", "--json"});
        VERIFICA_SALIDA(j, 0);
        const QJsonArray lista = QJsonDocument::fromJson(j.salida.toUtf8()).array();
        QCOMPARE(lista.size(), 1);
        const QJsonObject placa = lista.first().toObject();
        QCOMPARE(placa.value("mac").toString(), kMac2);
        QCOMPARE(placa.value("modelo").toString(), "QRL-GSM3");
        // The reported IP is the address the board listens on, taken from its answer.
        QCOMPARE(placa.value("ip").toString(), kIpPlacas);

        // Without --json the output is a table: a header line and one row per board.
        const Resultado t = e.Quorel({"buscar", "--red", "127.0.0.1"});
        VERIFICA_SALIDA(t, 0);
        const QStringList lineas = t.salida.split(u'\n', Qt::SkipEmptyParts);
        QCOMPARE(lineas.size(), 2);
        QVERIFY2(lineas.first().startsWith("MAC") && lineas.first().contains("Modelo") && lineas.first().contains("IP"),
                 qPrintable(t.salida));
        QVERIFY2(lineas.last().startsWith(kMac2) && lineas.last().contains("QRL-GSM3"), qPrintable(t.salida));
    }

    // El final de la búsqueda habla de las opciones de quorel, no de los
    // botones de la ventana. Las respuestas que se descartan por una MAC o
    // una IP que no sirven se cuentan al final; --verboso las muestra una a una.
    void finDeLaBusqueda_data()
    {
        QTest::addColumn<int>("placas");
        QTest::addColumn<QByteArray>("mala");  // respuesta de otro equipo a la búsqueda; vacía: ninguna
        QTest::addColumn<bool>("verboso");
        QTest::addColumn<QString>("texto");
        QTest::newRow("ninguna") << 0 << QByteArray() << false
                                 << "No se encontraron placas. Una placa con firmware anterior no contesta la búsqueda: "
                                    "llámela con --cualquiera";
        QTest::newRow("una") << 1 << QByteArray() << false
                             << "1 placa encontrada. Para trabajar con una, indique su MAC con --mac";
        // The answer from this extra responder has a MAC that is not valid. With no real board
        // present, this discarded answer is all the search receives.
        QTest::newRow("solo una respuesta con la MAC mala")
            << 0 << QByteArray("QUOREL_INFO:ZZ;QRL-LAN1;1.0;S1;127.0.0.3") << false
            << "(por ejemplo, quorel leer ARCHIVO.qrl --cualquiera).\n1 respuesta no válida descartada (--verboso la "
               "muestra).\n";
        QTest::newRow("solo una respuesta con otra MAC mala, --verboso")
            << 0 << QByteArray("QUOREL_INFO:00:1E:C0:10;QRL-LAN1;1.0;S1;127.0.0.3") << true
            << "1 respuesta no válida descartada.\n";
    }
    void finDeLaBusqueda()
    {
        QFETCH(int, placas);
        QFETCH(QByteArray, mala);
        QFETCH(bool, verboso);
        QFETCH(QString, texto);
        Escena e;
        if (placas > 0)
            e.PlacaEnLaRed("QRL-LAN1", kMac1);
        // Otro equipo que contesta la búsqueda con un campo que no sirve (en
        // la dirección de las placas: en esas filas no hay ninguna).
        QUdpSocket otro;
        if (!mala.isEmpty()) {
            // ShareAddress and ReuseAddressHint let this socket take the same address and port as
            // a board's. Here it is the only one listening there.
            QVERIFY(otro.bind(QHostAddress(kIpPlacas), e.udp, QUdpSocket::ShareAddress | QUdpSocket::ReuseAddressHint));
            connect(&otro, &QUdpSocket::readyRead, &otro, [&otro, &e, mala] {
                while (otro.hasPendingDatagrams())
                    if (otro.receiveDatagram().data().startsWith("QUOREL_BUSCAR:"))
                        otro.writeDatagram(mala, QHostAddress(QStringLiteral("127.0.0.1")), e.udp);
            });
        }
        QStringList args{"buscar", "--red", "127.0.0.1"};
        if (verboso)
            args << "--verboso";
        // Con el bucle de eventos en marcha, para que el otro equipo conteste.
        auto q = e.Lanza(args);
        // Polling with qWaitFor keeps this process's event loop running, so the responder's slot
        // fires while quorel waits.
        QVERIFY(QTest::qWaitFor([&q] { return q->state() == QProcess::NotRunning; }, kPlazoProcesoMs));
        Resultado r;
        // A crash is recorded as -2, which can never match an expected exit code.
        r.codigo = q->exitStatus() == QProcess::NormalExit ? q->exitCode() : -2;
        r.errores = QString::fromUtf8(q->readAllStandardError());
        VERIFICA_SALIDA(r, 0);
        QVERIFY2(r.errores.contains(texto), qPrintable(r.errores));
        // The closing advice must use quorel's options, not the window's Conectar button.
        QVERIFY2(!r.errores.contains("Conectar"), qPrintable(r.errores));
        // The discarded count appears only when a bad answer was sent.
        QCOMPARE(r.errores.contains("descartada"), !mala.isEmpty());
        // Only --verboso shows each discarded answer with its sender.
        QCOMPARE(r.errores.contains("Respuesta descartada de 127.0.0.2"), verboso);
    }

    // En un espacio de red propio sin ninguna interfaz levantada (ni loopback)
    // la búsqueda no puede salir: eso no es "no se encontraron placas".
    void busquedaQueNoSale_data()
    {
        QTest::addColumn<bool>("json");
        QTest::newRow("texto") << false;
        QTest::newRow("--json") << true;
    }
    void busquedaQueNoSale()
    {
        QFETCH(bool, json);
        // unshare -rn also creates a user namespace, so no root is needed. Running true under it
        // checks that this host allows it.
        const QString unshare = QStandardPaths::findExecutable(QStringLiteral("unshare"));
        if (unshare.isEmpty() || QProcess::execute(unshare, {"-rn", "true"}) != 0)
            QSKIP("no se puede crear un espacio de red propio (unshare -rn)");
        Escena e;
        // The process is started by hand, so ConOpciones is called directly to get the same
        // defaults that Quorel would add.
        QStringList args = e.ConOpciones({"buscar", "--red", "127.0.0.1"});
        if (json)
            args << "--json";
        QProcess q;
        q.setProcessEnvironment(e.entorno);
        q.setWorkingDirectory(e.dir.path());
        // quorel runs as unshare's child inside a network namespace where loopback is down, so
        // sending the search itself fails.
        q.start(unshare, QStringList{"-rn", qEnvironmentVariable("QUOREL_CLI")} + args);
        const Resultado r = Escena::Recoge(q);
        // A search that could not be sent must end with exit code 8, not with the "no boards
        // found" result.
        VERIFICA_SALIDA(r, 8);
        QVERIFY2(r.errores.contains("No se pudo enviar la búsqueda"), qPrintable(r.Todo()));
        QVERIFY2(!r.errores.contains("No se encontraron placas"), qPrintable(r.Todo()));
        if (json)
            QCOMPARE(r.salida.trimmed(), "[]");
    }

    void llegaPorOrdenDeConexion_data()
    {
        QTest::addColumn<QStringList>("llegada");
        QTest::addColumn<int>("codigo");
        // The MAC is given in lowercase without colons, for example "001ec0100002". It must still
        // select kMac2.
        QTest::newRow("--mac de la placa") << QStringList{"--mac", QString(kMac2).toLower().remove(u':')} << 0;
        QTest::newRow("--cualquiera") << QStringList{"--cualquiera"} << 0;
        // kMac3 is never started. After one second quorel gives up with exit code 2.
        QTest::newRow("--mac de otra placa") << QStringList{"--mac", kMac3, "--espera", "1"} << 2;
    }
    void llegaPorOrdenDeConexion()
    {
        QFETCH(QStringList, llegada);
        QFETCH(int, codigo);
        Escena e;
        e.PlacaEnLaRed("QRL-LAN1", kMac2);
        // Without --directo, quorel orders the network board to connect. The file exists only when
        // one arrived.
        const Resultado r = e.Quorel(QStringList{"leer", "leida.qrl", "--json"} + llegada);
        VERIFICA_SALIDA(r, codigo);
        QCOMPARE(QFileInfo::exists(e.Ruta("leida.qrl")), codigo == 0);
        if (codigo == 0)
            QCOMPARE(Json(r.salida).value("mac").toString(), kMac2);
    }

    void rechazaLaPlacaQueNoEsLaPedida()
    {
        Escena e;
        // Una placa de conexión directa llega sola, antes que la pedida.
        QProcess* ajena = e.PlacaDirecta("QRL-LAN1", kMac1);
        // The requested board is on the network, while the direct one connects first without being
        // asked.
        e.PlacaEnLaRed("QRL-LAN1", kMac2);
        // --segundos 1.5 gives the network board time to answer after the unwanted connection has
        // been dealt with.
        const Resultado r = e.Quorel({"leer", "leida.qrl", "--mac", kMac2, "--segundos", "1.5", "--json"});
        // The run succeeds with the requested board. The first board is only reported, by MAC.
        VERIFICA_SALIDA(r, 0);
        QVERIFY2(r.errores.contains(QStringLiteral("Se conectó la placa %1, que no es la pedida").arg(kMac1)),
                 qPrintable(r.errores));
        QCOMPARE(Json(r.salida).value("mac").toString(), kMac2);
        // Once quorel closes its connection, the first board, started with --una-vez, exits.
        QVERIFY(e.EsperaFin(ajena));
    }

    // Solo llega otra placa: no se la atiende como si fuera la elegida, y el
    // código 2 dice cuál vino.
    void soloLlegaOtraPlaca()
    {
        Escena e;
        QProcess* ajena = e.PlacaDirecta("QRL-LAN1", kMac1);
        // Only kMac1 is running, so after 2 s quorel ends with exit code 2 and names both MACs.
        const Resultado r = e.Quorel({"leer", "leida.qrl", "--mac", kMac2, "--espera", "2"});
        VERIFICA_SALIDA(r, 2);
        QVERIFY2(r.errores.contains(QStringLiteral("Solo se conectó %1, que no es la pedida (%2)").arg(kMac1, kMac2)),
                 qPrintable(r.errores));
        QVERIFY(!QFileInfo::exists(e.Ruta("leida.qrl")));
        // quorel may not have closed the board's connection, so the board is stopped here before
        // waiting for it.
        ajena->terminate();
        QVERIFY(e.EsperaFin(ajena));
    }

    // --- WiFi --------------------------------------------------------------------

    // Una placa que manda secuencias de escape en su serie, su firmware y sus
    // redes no llega a la terminal: todo sale escrito como texto, también en
    // la tabla y en el JSON (que sigue siendo válido y dice lo mismo). Un
    // salto de línea en un valor no finge otra línea del resultado: cada
    // valor sale en la suya, con el salto escrito.
    void textoDeLaPlacaSinControles_data()
    {
        QTest::addColumn<QStringList>("orden");
        QTest::addColumn<QStringList>("placa");  // vacío: serie, firmware y redes con escapes
        QTest::addColumn<QString>("memoria");    // "001=valor": la placa ya programada con Qrl(), con ese cambio
        QTest::addColumn<int>("codigo");
        QTest::addColumn<int>("lineas");  // de la salida estándar; -1: no se cuentan
        QTest::addColumn<QString>("texto");
        // ESC is shown as \e and DEL as \x7F, and the signal 5 follows in its own column.
        QTest::newRow("tabla de redes") << QStringList{"wifi", "escanear"} << QStringList() << QString() << 0 << -1
                                        << "Casa\\e[2J\\x7F  5\n";
        // An empty expected text always matches. This row relies on the JSON checks in the test
        // function.
        QTest::newRow("redes en JSON") << QStringList{"wifi", "escanear", "--json"} << QStringList() << QString() << 0 << -1
                                       << "";
        // --verboso adds a line with the serial number, which must keep ESC shown as \e. Exactly 2
        // stdout lines are expected.
        QTest::newRow("lectura") << QStringList{"leer", "leida.qrl", "--verboso"} << QStringList() << QString() << 0 << 2
                                 << "Serie S\\e[2JX";
        // The firmware text includes a newline followed by something shaped like another board
        // line. It must appear on one line with \n written out, and stdout must still have 2
        // lines.
        QTest::newRow("firmware con salto de línea")
            << QStringList{"leer", "leida.qrl"}
            << QStringList{"--firmware", "1.0\nPlaca QRL-GSM3  MAC 66:55:44:33:22:11  Firmware 9  Serie 1  IP 10.0.0.9"}
            << QString() << 0 << 2 << "Firmware 1.0\\nPlaca QRL-GSM3  MAC 66:55:44:33:22:11";
        // The test answer contains a newline and a fake "OK" line. The single result line must
        // show it escaped, and the run ends with exit code 7.
        QTest::newRow("prueba WiFi con salto de línea")
            << QStringList{"wifi", "probar", "2"} << QStringList{"--resultado-prueba", "063:ERROR\nRed Wifi 2: OK"} << QString()
            << 7 << 1 << "Red Wifi 2: Respuesta: ERROR\\nRed Wifi 2: OK\n";
        // The board's 001 contains a newline and a fake difference line. comparar must print one
        // line, with the fake part inside the value.
        QTest::newRow("comparar con salto de línea")
            << QStringList{"comparar", "air2.qrl"} << QStringList()
            << "001=otra.example.com\nServidor/Puerto1: archivo «7001», placa «80»" << 6 << 1
            << "Servidor/Servidor1: archivo «central.example.com», placa «otra.example.com\\nServidor/Puerto1: archivo "
               "«7001», placa «80»»\n";
    }
    void textoDeLaPlacaSinControles()
    {
        QFETCH(QStringList, orden);
        QFETCH(QStringList, placa);
        QFETCH(QString, memoria);
        QFETCH(int, codigo);
        QFETCH(int, lineas);
        QFETCH(QString, texto);
        // These values contain real control characters: ESC, a bell and DEL.
        const QString serie = QStringLiteral("S\x1b[2JX");
        const QString firmware = QStringLiteral("3.1\x1b[31m\x07");
        const QString ssid = QStringLiteral("Casa\x1b[2J\x7f");
        const bool escapes = placa.isEmpty();
        // Rows that list their own board options test newlines. The others get a board whose
        // serial, firmware and SSID carry escape codes.
        if (escapes)
            placa = QStringList{"--serie", serie, "--firmware", firmware, "--redes", ssid + ",5|Oficina,3"};
        Escena e;
        QJsonObject programada;
        // Only the comparar row uses memory. It writes the file, gives the board a programmed
        // memory with one changed index, and adds the file's code.
        if (!memoria.isEmpty()) {
            e.Escribe("air2.qrl", Qrl("QRL-AIR2"));
            // The memory string splits at its first '='. For "001=otra.example.com\n…",
            // section(u'=', 0, 0) gives "001" and section(u'=', 1) keeps the rest, including any
            // later '='.
            programada =
                MemoriaProgramada("QRL-AIR2", Qrl("QRL-AIR2"), {{memoria.section(u'=', 0, 0), memoria.section(u'=', 1)}});
            orden << "--codigo" << kCodigoArchivo;
        }
        e.PlacaDirecta("QRL-AIR2", kMac1, placa, programada);
        const Resultado r = e.Quorel(orden << "--directo");
        VERIFICA_SALIDA(r, codigo);
        // Every character in both streams must be a newline or printable. Tabs and all other
        // controls below 0x20 fail, and so does DEL.
        for (const QString& t : {r.salida, r.errores})
            for (const QChar c : t)
                QVERIFY2(c == u'\n' || (c.unicode() >= 0x20 && c.unicode() != 0x7f),
                         qPrintable(QStringLiteral("U+%1 en:\n").arg(c.unicode(), 4, 16, QLatin1Char('0')) + r.Todo()));
        // stderr shows the firmware's ESC as \e and its bell as \a.
        if (escapes)
            QVERIFY2(r.errores.contains("firmware 3.1\\e[31m\\a, serie S\\e[2JX"), qPrintable(r.errores));
        // JSON keeps the raw strings. Its own escaping keeps the output valid, so the parsed
        // values must equal what the board sent.
        if (orden.contains("--json")) {
            const QJsonObject j = Json(r.salida);
            QCOMPARE(j.value("serie").toString(), serie);
            QCOMPARE(j.value("redes").toArray().first().toObject().value("ssid").toString(), ssid);
        }
        QVERIFY2(r.salida.contains(texto), qPrintable(r.Todo()));
        // A fixed line count shows that a newline inside a value did not add a line to stdout.
        if (lineas >= 0)
            QCOMPARE(r.salida.count(u'\n'), lineas);
        // Los mensajes, tampoco partidos por lo que dijo la placa.
        for (const QString& linea : r.errores.split(u'\n', Qt::SkipEmptyParts))
            QVERIFY2(!linea.startsWith("Placa QRL-GSM3") && !linea.startsWith("Red Wifi 2: OK")
                         && !linea.startsWith("Servidor/Puerto1"),
                     qPrintable(r.errores));
    }

    // Una red con apóstrofo tipográfico (0x92 en el cable) entre las vistas:
    // la respuesta vale tanto con el CRC de los bytes como con el de cada carácter.
    void escaneaRedesWifi_data()
    {
        QTest::addColumn<QString>("regla");
        QTest::newRow("CRC de los bytes") << "bytes";
        QTest::newRow("CRC de cada carácter") << "caracter";
    }
    void escaneaRedesWifi()
    {
        QFETCH(QString, regla);
        Escena e;
        // The list has five entries. "mal-formada" has no signal field and must be dropped. The
        // last SSID has a non-ASCII letter and a typographic apostrophe, and the board's CRC rule
        // comes from the row.
        e.PlacaDirecta(
            "QRL-AIR2", kMac1,
            {"--redes", QString::fromUtf8("Casa,5|Oficina,3|vecino,5|mal-formada|Móvil de Ana’s,4"), "--regla-crc", regla});
        const Resultado r = e.Quorel({"wifi", "escanear", "--directo"});
        VERIFICA_SALIDA(r, 0);
        const QStringList lineas = r.salida.split(u'\n', Qt::SkipEmptyParts);
        // One header and four networks. Sorted by signal, then by name ignoring case: Casa (5),
        // vecino (5), Móvil de Ana’s (4), Oficina (3).
        QCOMPARE(lineas.size(), 5);
        QVERIFY(lineas.at(0).startsWith("SSID"));
        // Como la ventana: más señal primero; a igual señal, por nombre sin mayúsculas.
        QVERIFY2(lineas.at(1).startsWith("Casa") && lineas.at(2).startsWith("vecino")
                     && lineas.at(3).startsWith(QString::fromUtf8("Móvil de Ana’s")) && lineas.at(4).startsWith("Oficina"),
                 qPrintable(r.salida));
    }

    // Una placa que identifica pero no contesta la búsqueda de redes: la orden
    // acaba con la cuenta atrás de la búsqueda (1 s en estos ajustes), no con
    // el plazo general de respuesta (10 s), y con el código de la placa que
    // no contesta.
    void escaneoSinRespuestaAcabaEnSuPlazo()
    {
        Escena e;
        // The scan delay is far beyond any test time, so the only way out is quorel's scan
        // timeout.
        e.PlacaDirecta("QRL-AIR2", kMac1, {"--retardo-escaneo-ms", "600000"});
        QElapsedTimer reloj;
        reloj.start();
        const Resultado r = e.Quorel({"wifi", "escanear", "--directo"});
        VERIFICA_SALIDA(r, 4);
        QVERIFY2(r.errores.contains(QStringLiteral("La placa no contestó la búsqueda de redes WiFi en 1 segundo.")),
                 qPrintable(r.Todo()));
        // Nine seconds is below the general response timeout given in the comment above, so the
        // time limit shows which timeout ended the run.
        QVERIFY2(reloj.elapsed() < 9000, qPrintable(QString::number(reloj.elapsed())));
    }

    // El programa escribe una red con apóstrofo tipográfico con el CRC de los
    // bytes que viajan: la placa que comprueba esos bytes la confirma; la que
    // calcula el de cada carácter la toma por una trama dañada y no contesta.
    void programaRedConApostrofo_data()
    {
        QTest::addColumn<QString>("regla");
        QTest::addColumn<int>("codigo");
        // A board that checks the bytes as they travel accepts the SSID and the run ends with 0.
        QTest::newRow("placa que comprueba los bytes") << "bytes" << 0;
        // A board that computes the CRC per character rejects the frame, and the run ends with 4,
        // naming 045.
        QTest::newRow("placa del CRC de cada carácter") << "caracter" << 4;
    }
    void programaRedConApostrofo()
    {
        QFETCH(QString, regla);
        QFETCH(int, codigo);
        const QString ssid = QString::fromUtf8("Móvil de Ana’s");
        Escena e;
        e.Escribe("air2.qrl", Qrl("QRL-AIR2", QStringLiteral("central.example.com"), ssid));
        QProcess* placa = e.PlacaDirecta("QRL-AIR2", kMac1, {"--regla-crc", regla});
        const Resultado r = e.Quorel({"programar", "air2.qrl", "--directo"});
        VERIFICA_SALIDA(r, codigo);
        if (codigo != 0)
            QVERIFY2(r.errores.contains("045"), qPrintable(r.Todo()));
        QVERIFY(e.EsperaFin(placa));
        // 045 holds the SSID only after a successful run. Otherwise it is empty, because the board
        // never stored it.
        QCOMPARE(e.Memoria(1).value("045").toString(), codigo == 0 ? ssid : QString());
        // 001 holds the file's server in both rows.
        QCOMPARE(e.Memoria(1).value("001").toString(), "central.example.com");
    }

    void pruebaRedWifi_data()
    {
        QTest::addColumn<QString>("modelo");
        QTest::addColumn<QStringList>("placa");
        QTest::addColumn<QString>("red");
        QTest::addColumn<int>("codigo");
        QTest::addColumn<QString>("texto");
        // The board's answer for network 1 comes as index 062 and for network 2 as 063. OK means
        // connected.
        QTest::newRow("principal bien") << "QRL-AIR2" << QStringList{"--resultado-prueba", "062:OK"} << "1" << 0
                                        << "Red Wifi 1: \u2714 Conectado a la red";
        // Una prueba que no pasó no termina bien: ni con ERROR ni con otra respuesta.
        QTest::newRow("secundaria mal") << "QRL-AIR2-D" << QStringList{"--resultado-prueba", "063:ERROR"} << "2" << 7
                                        << "Red Wifi 2: \u2716 No se pudo conectar";
        // Any answer other than OK is a failed test and ends with exit code 7, showing the raw
        // answer.
        QTest::newRow("respuesta que no es OK")
            << "QRL-AIR2" << QStringList{"--resultado-prueba", "062:OCUPADA"} << "1" << 7 << "Red Wifi 1: Respuesta: OCUPADA";
        // A model without WiFi is refused before testing, with exit code 1.
        QTest::newRow("placa sin WiFi") << "QRL-LAN1" << QStringList{} << "1" << 1 << "no tiene WiFi";
    }
    void pruebaRedWifi()
    {
        QFETCH(QString, modelo);
        QFETCH(QStringList, placa);
        QFETCH(QString, red);
        QFETCH(int, codigo);
        QFETCH(QString, texto);
        Escena e;
        e.PlacaDirecta(modelo, kMac1, placa);
        const Resultado r = e.Quorel({"wifi", "probar", red, "--directo"});
        VERIFICA_SALIDA(r, codigo);
        // Test results of 0 and 7 go to stdout, and other errors to stderr.
        QVERIFY2((codigo == 0 || codigo == 7 ? r.salida : r.errores).contains(texto), qPrintable(r.Todo()));
    }

    // --- Lote --------------------------------------------------------------------

    void loteConUnaPlacaQueFalla()
    {
        Escena e;
        e.Escribe("lan1.qrl", Qrl("QRL-LAN1"));
        e.Escribe("otra.qrl", Qrl("QRL-LAN1", "otra.example.com"));
        // The second MAC is lowercase and must still match its board. kMac4 is in the plan but
        // never started.
        e.Escribe("plan.csv",
                  QStringLiteral("MAC;ARCHIVO\r\n%1;lan1.qrl\r\n%2;otra.qrl\r\n%3;lan1.qrl\r\n%4;lan1.qrl\r\n")
                      .arg(kMac1, QString(kMac2).toLower(), kMac3, kMac4)
                      .toUtf8());
        // Three boards. The third never acknowledges 007, so its row ends with exit code 4.
        QList<QProcess*> placas{e.PlacaDirecta("QRL-LAN1", kMac1), e.PlacaDirecta("QRL-LAN1", kMac2),
                                e.PlacaDirecta("QRL-LAN1", kMac3, {"--sin-ack", "007"})};
        // La cuarta nunca se conecta.
        const Resultado r = e.Quorel({"lote", "plan.csv", "--directo", "--si", "--espera", "3", "--json"});
        // The run ends with exit code 4 even though one row is 2, because the 4 comes from the
        // board that failed.
        VERIFICA_SALIDA(r, 4);
        const QJsonArray filas = QJsonDocument::fromJson(r.salida.toUtf8()).array();
        QCOMPARE(filas.size(), 4);
        // Per row: two programmed boards, one that failed a write and one that never connected.
        const QList<int> codigos{0, 0, 4, 2};
        for (int i = 0; i < 4; ++i) {
            const QJsonObject f = filas.at(i).toObject();
            QCOMPARE(f.value("codigo").toInt(), codigos.at(i));
            // A row that never connected has no model and null seconds, and the others report the
            // model.
            QCOMPARE(f.value("modelo").toString(), i < 3 ? "QRL-LAN1" : "");
            QCOMPARE(f.value("segundos").isNull(), i == 3);
        }
        QVERIFY(filas.at(2).toObject().value("resultado").toString().contains("no confirmó la escritura del parámetro 007"));
        // Cada línea de lo que dice una placa lleva su MAC, también la que
        // sigue a la primera en un mensaje de dos.
        const QStringList sinConfirmar = r.errores.split(u'\n').filter(QStringLiteral("queda marcada como no escrita"));
        QVERIFY2(!sinConfirmar.isEmpty(), qPrintable(r.errores));
        // Every line of the unconfirmed-write message, including continuation lines, must start
        // with the board's MAC in brackets.
        for (const QString& linea : sinConfirmar)
            QVERIFY2(linea.contains(QStringLiteral("[%1] ").arg(kMac3)), qPrintable(r.errores));
        for (QProcess* p : placas)
            QVERIFY(e.EsperaFin(p));
        // Cada placa con su propio archivo.
        QCOMPARE(e.Memoria(1).value("001").toString(), "central.example.com");
        // Board 2 got otra.qrl, so each row used its own file.
        QCOMPARE(e.Memoria(2).value("001").toString(), "otra.example.com");
    }

    void loteConOrdenDeConexion()
    {
        Escena e;
        e.Escribe("lan1.qrl", Qrl("QRL-LAN1"));
        // The header is in lowercase and in reverse order, and the file column holds an absolute
        // path. Neither may stop the plan from loading.
        e.Escribe("plan.csv", QStringLiteral("archivo,mac\n%1,%2\n").arg(e.Ruta("lan1.qrl"), kMac2).toUtf8());
        // No --directo here: the lote orders the network board to connect.
        e.PlacaEnLaRed("QRL-LAN1", kMac2);
        const Resultado r = e.Quorel({"lote", "plan.csv", "--si"});
        VERIFICA_SALIDA(r, 0);
        const QStringList lineas = r.salida.split(u'\n', Qt::SkipEmptyParts);
        // The text output has one header and one row.
        QCOMPARE(lineas.size(), 2);
        QVERIFY2(lineas.at(0).contains("MAC") && lineas.at(0).contains("Modelo") && lineas.at(0).contains("Resultado")
                     && lineas.at(0).contains("Segundos"),
                 qPrintable(r.salida));
        QVERIFY2(lineas.at(1).startsWith(kMac2) && lineas.at(1).contains("QRL-LAN1") && lineas.at(1).contains("Programada"),
                 qPrintable(r.salida));
    }

    void planDeLoteQueNoSirve_data()
    {
        QTest::addColumn<QByteArray>("plan");
        QTest::addColumn<QString>("mensaje");
        // Without a header the first line is taken as one, and the plan fails for lacking MAC and
        // ARCHIVO columns.
        QTest::newRow("sin cabecera") << QByteArray("00:1E:C0:10:00:01,lan1.qrl\n") << "columnas MAC y ARCHIVO";
        QTest::newRow("MAC mala") << QByteArray("MAC,ARCHIVO\n00:1E:C0,lan1.qrl\n") << "línea 2";
        QTest::newRow("archivo que no existe") << QByteArray("MAC,ARCHIVO\n00:1E:C0:10:00:01,lan1.qrl\n"
                                                             "00:1E:C0:10:00:02,falta.qrl\n")
                                               << "línea 3";
        // The same MAC written without separators and with dashes is one board, so the second row
        // is refused.
        QTest::newRow("MAC repetida") << QByteArray("MAC,ARCHIVO\n001EC0100001,lan1.qrl\n00-1E-C0-10-00-01,lan1.qrl\n")
                                      << "ya está en el plan";
        QTest::newRow("sin placas") << QByteArray("MAC,ARCHIVO\n") << "no tiene ninguna placa";
        // An empty array writes no plan.csv, so the file does not exist.
        QTest::newRow("no existe") << QByteArray() << "No existe el plan";
        // "MAC" and "Mac" are the same column name, so the header has two MAC columns.
        QTest::newRow("dos columnas MAC") << QByteArray("MAC;ARCHIVO;Mac\n001EC0100001;lan1.qrl;001EC0100002\n")
                                          << "la cabecera tiene dos columnas MAC: la 1 y la 3.";
        QTest::newRow("dos columnas ARCHIVO")
            << QByteArray("archivo,MAC,ARCHIVO\n") << "la cabecera tiene dos columnas ARCHIVO: la 1 y la 3.";
        // Antes se ignoraba: la placa quedaba con el valor del archivo.
        QTest::newRow("columna que no es una clave")
            << QByteArray("MAC,ARCHIVO,WIFI/SSID9\n001EC0100001,lan1.qrl,Casa\n")
            << "la columna 3 (WIFI/SSID9) no es MAC, ARCHIVO, CODIGO ACTUAL ni una clave";
        QTest::newRow("columna sin sección") << QByteArray("MAC,ARCHIVO,CUENTA\n") << "la columna 3 (CUENTA) no es MAC";
        // COMUNICADOR/MOD is read from the board and cannot be set from a plan.
        QTest::newRow("dato de la placa") << QByteArray("MAC,ARCHIVO,comunicador/mod\n")
                                          << "la columna 3 (comunicador/mod) es un dato de la placa";
        // Column names are compared without regard to case, so these two columns set the same key.
        QTest::newRow("misma clave dos veces")
            << QByteArray("MAC,ARCHIVO,wifi/ssid1,WIFI/SSID1\n") << "las columnas 3 y 4 cambian las dos WIFI/SSID1";
        // Row 2 has four cells but the header names only two.
        QTest::newRow("valor sin columna") << QByteArray("MAC,ARCHIVO\n001EC0100001,lan1.qrl,,Casa\n")
                                           << "línea 2: la columna 4 tiene \"Casa\" pero la cabecera no le da nombre.";
        QTest::newRow("protocolo que no es")
            << QByteArray("MAC,ARCHIVO,Servidor/Protocolo1\n001EC0100001,lan1.qrl,CID\n")
            << "Plan, línea 2 (00:1E:C0:10:00:01), columna Servidor/Protocolo1: \"CID\" no es un protocolo";
        QTest::newRow("casilla que no es") << QByteArray("MAC,ARCHIVO,Red/DHCP\n001EC0100001,lan1.qrl,SI\n")
                                           << "columna Red/DHCP: \"SI\" no vale: se espera ON o OFF.";
        QTest::newRow("corchete que corta la trama")
            << QByteArray("MAC,ARCHIVO,WIFI/SSID1\n001EC0100001,lan1.qrl,ok\n001EC0100002,lan1.qrl,Red]2\n")
            << "Plan, línea 3 (00:1E:C0:10:00:02), columna WIFI/SSID1: el valor lleva «]»";
        QTest::newRow("carácter que la placa no recibe")
            << QString::fromUtf8("MAC,ARCHIVO,WIFI/SSID1\n001EC0100001,lan1.qrl,Café \u2615\n").toUtf8()
            << QString::fromUtf8("columna WIFI/SSID1: el valor lleva «\u2615», que la placa no puede recibir");
        // Las reglas de los campos de la ventana, sobre el valor de la fila o
        // sobre el del archivo.
        QTest::newRow("cuenta que no es") << QByteArray("MAC,ARCHIVO,CUENTA/CUENTA\n001EC0100001,lan1.qrl,12G4\n")
                                          << "Plan, línea 2 (00:1E:C0:10:00:01), columna CUENTA/CUENTA: «12G4» solo puede llevar";
        // Row 3 uses puerto.qrl, whose Puerto1 is 999999, six characters. The error names the file
        // and its bad value, while the row's CUENTA 4444 is valid.
        QTest::newRow("puerto del archivo que no es")
            << QByteArray("MAC,ARCHIVO,CUENTA/CUENTA\n001EC0100001,lan1.qrl,\n001EC0100002,puerto.qrl,4444\n")
            << "puerto.qrl\" no se cargó porque estos valores no sirven:\n[Servidor] Puerto1: «999999» tiene 6 caracteres";
        // The value looks protected but cannot be decrypted with this scene's key, so the row is
        // refused.
        QTest::newRow("contraseña protegida en otra cuenta")
            << QByteArray("MAC,ARCHIVO,WIFI/CONT1\n001EC0100001,lan1.qrl,QRL-CIFRADO-1:AAAAbbbbCCCCddddEEEEffff\n")
            << "columna WIFI/CONT1: el valor protegido no se puede recuperar";
        QTest::newRow("tubería") << QByteArray("<tubería>") << "no es un archivo normal";
        // Lo que la programación global de una fila comprobaría al empezar se
        // dice antes de llamar a ninguna placa, no a mitad del lote.
        QTest::newRow("fila sin servidor")
            << QByteArray("MAC,ARCHIVO\n001EC0100001,lan1.qrl\n001EC0100002,sin-servidor.qrl\n")
            << "Plan, línea 3 (00:1E:C0:10:00:02), archivo \"<dir>/sin-servidor.qrl\": Revisar dirección Servidor 1";
        // Row 3 sets SSID1 to Taller, which equals the file's SSID2, so its check fails. Row 2's
        // Oficina matches the file.
        QTest::newRow("fila con la misma red dos veces")
            << QByteArray("MAC,ARCHIVO,WIFI/SSID1\n001EC0100001,air2.qrl,Oficina\n001EC0100002,air2.qrl,Taller\n")
            << "Plan, línea 3 (00:1E:C0:10:00:02), archivo \"<dir>/air2.qrl\": La Red Secundaria debe ser diferente";
    }
    void planDeLoteQueNoSirve()
    {
        QFETCH(QByteArray, plan);
        QFETCH(QString, mensaje);
        Escena e;
        // The plan rows refer to these four files.
        e.Escribe("lan1.qrl", Qrl("QRL-LAN1"));
        e.Escribe("puerto.qrl", Qrl("QRL-LAN1").replace("Puerto1=7001", "Puerto1=999999"));
        e.Escribe("sin-servidor.qrl", Qrl("QRL-LAN1", QString()));
        e.Escribe("air2.qrl", Qrl("QRL-AIR2"));
        // A plan that is a named pipe is refused, not read.
        if (plan == "<tubería>")
            QCOMPARE(mkfifo(QFile::encodeName(e.Ruta("plan.csv")).constData(), 0600), 0);
        else if (!plan.isEmpty())
            e.Escribe("plan.csv", plan);
        const Resultado r = e.Quorel({"lote", "plan.csv", "--directo", "--si"});
        VERIFICA_SALIDA(r, 5);
        // The expected message quotes the absolute file path, so "<dir>" is replaced with the
        // scene's directory.
        mensaje.replace("<dir>", e.dir.path());
        QVERIFY2(r.errores.contains(mensaje), qPrintable(r.errores));
    }

    // Una fila que no sirve para antes de llamar a ninguna placa, aunque la
    // primera ya esté esperando; y el valor de un secreto no sale en el mensaje.
    void unaFilaMalaNoTocaNingunaPlaca()
    {
        Escena e;
        e.Escribe("lan1.qrl", Qrl("QRL-LAN1"));
        // Row 3's password is quoted and contains ']'. The value must be refused without being
        // printed.
        e.Escribe(
            "plan.csv",
            QStringLiteral("MAC,ARCHIVO,WIFI/CONT1\n%1,lan1.qrl,bien-1\n%2,lan1.qrl,\"Zq]Zq\"\n").arg(kMac1, kMac2).toUtf8());
        // The first row's board is ready and waiting. Its marker must survive because the plan
        // fails before any board is served.
        QProcess* placa = e.PlacaDirecta("QRL-LAN1", kMac1, {}, {{"001", "sin.tocar.example"}});
        const Resultado r = e.Quorel({"lote", "plan.csv", "--directo", "--si", "--json"});
        VERIFICA_SALIDA(r, 5);
        QVERIFY2(r.errores.contains(QStringLiteral("Plan, línea 3 (%1), columna WIFI/CONT1: el valor lleva «]»").arg(kMac2)),
                 qPrintable(r.errores));
        // "Zq" appears only in the bad password, so finding it anywhere would mean the secret was
        // printed.
        QVERIFY2(!r.errores.contains("Zq") && !r.salida.contains("Zq"), qPrintable(r.Todo()));
        // Con --json, el error como el de cualquier orden.
        QCOMPARE(Json(r.salida).value("codigo").toInt(), 5);
        QVERIFY(Json(r.salida).value("mensaje").toString().startsWith(QStringLiteral("Plan, línea 3 (%1)").arg(kMac2)));
        // quorel never served this board, so it is stopped before waiting for it.
        placa->terminate();
        QVERIFY(e.EsperaFin(placa));
        QCOMPARE(e.Memoria(1).value("001").toString(), "sin.tocar.example");
    }

    // Varias placas a la vez, cada una con sus valores en el plan: cada una
    // termina con los suyos y con nada de las otras. Que un valor de una placa
    // llegue a otra es lo peor que puede hacer este programa.
    void cadaPlacaConSusValores()
    {
        Escena e;
        // The QRL-AIR2-D file gets a BUS section so its partition accounts can be programmed.
        e.Escribe("air2d.qrl", Qrl("QRL-AIR2-D") + "[BUS]\r\nTECLADO=17\r\nCTAP2=1002\r\nCTAP3=1003\r\n");
        const QStringList macs{kMac1, kMac2, kMac3, kMac4};
        struct Propios {
            QString cuenta, ssid, clave, protocolo, particion;
        };
        QList<Propios> propios;
        // The values differ per board. For example: i=0 gives account 4101 and partition 8201 with
        // SIA, and i=1 gives 4212 and 8312 with TALMO. Each SSID includes ';', the plan's
        // separator, so it must be quoted.
        for (int i = 0; i < macs.size(); ++i)
            propios.append({QStringLiteral("%1").arg(4101 + i * 111), QStringLiteral("Sitio %1; sala").arg(i + 1),
                            QStringLiteral("clave-del-sitio-%1").arg(i + 1), i % 2 ? "TALMO" : "SIA",
                            QStringLiteral("%1").arg(8201 + i * 111)});
        // La contraseña de la segunda va protegida con la clave de esta cuenta.
        AlmacenClave::Opciones opciones;
        // This uses the scene's key folder with the desktop store off, so the key matches the one
        // quorel will use to decrypt the protected password.
        opciones.carpeta = e.entorno.value("QUOREL_CARPETA_CLAVE");
        opciones.usarEscritorio = false;
        AlmacenClave almacen(opciones);
        const QByteArray clave = almacen.ClaveEscritura();
        QVERIFY(!clave.isEmpty());
        // The second board's password is protected under the key name WIFI/CONT1, the column it
        // goes in.
        const QString protegida = QString::fromLatin1(CodificaSecreto(propios.at(1).clave.toUtf8(), "WIFI/CONT1", clave));
        // Columnas en otro orden y otras mayúsculas, una fila en blanco de la
        // hoja de cálculo, un comentario y valores con el separador.
        QString plan = QStringLiteral("cuenta/cuenta;Wifi/Ssid1;MAC;wifi/cont1;ARCHIVO;SERVIDOR/PROTOCOLO1;Bus/CTAP2\r\n"
                                      "# sitios de la obra\r\n;;;;;;\r\n");
        // MACs are written without colons. Row 2 gets the protected password and the others get
        // theirs in plain text.
        for (int i = 0; i < macs.size(); ++i) {
            const Propios& p = propios.at(i);
            plan += QStringLiteral("%1;\"%2\";%3;%4;air2d.qrl;%5;%6\r\n")
                        .arg(p.cuenta, p.ssid, QString(macs.at(i)).remove(u':'), i == 1 ? protegida : p.clave, p.protocolo,
                             p.particion);
        }
        e.Escribe("plan.csv", plan.toUtf8());
        QList<QProcess*> placas;
        // Boards are started in MAC order, so placaN matches macs[N-1].
        for (const QString& mac : macs)
            placas.append(e.PlacaDirecta("QRL-AIR2-D", mac));
        const Resultado r = e.Quorel({"lote", "plan.csv", "--directo", "--si", "--json"});
        VERIFICA_SALIDA(r, 0);
        const QJsonArray filas = QJsonDocument::fromJson(r.salida.toUtf8()).array();
        QCOMPARE(filas.size(), macs.size());
        // Un aviso por las contraseñas en claro, que no las repite.
        QCOMPARE(r.errores.count("contraseñas o códigos en claro (wifi/cont1)"), 1);
        for (const Propios& p : propios)
            QVERIFY2(!r.errores.contains(p.clave) && !r.salida.contains(p.clave), qPrintable(r.Todo()));
        for (QProcess* p : placas)
            QVERIFY(e.EsperaFin(p));
        for (int i = 0; i < macs.size(); ++i) {
            const QJsonObject m = e.Memoria(i + 1);
            const Propios& p = propios.at(i);
            const QString quien = macs.at(i);
            QCOMPARE(filas.at(i).toObject().value("mac").toString(), quien);
            QCOMPARE(m.value("015").toString(), p.cuenta);
            QCOMPARE(m.value("045").toString(), p.ssid);
            QCOMPARE(m.value("046").toString(), p.clave);
            // The plan's SIA is stored as 0 and TALMO as 1 in 033.
            QCOMPARE(m.value("033").toString(), p.protocolo == "SIA" ? "0" : "1");
            // The BUS/CTAP2 column is stored in 054.
            QCOMPARE(m.value("054").toString(), p.particion);
            // Lo que no está en el plan sale del archivo, igual para todas.
            QCOMPARE(m.value("001").toString(), "central.example.com");
            // CONT2 is not in the plan, so it comes from the file for every board.
            QCOMPARE(m.value("049").toString(), "clave-taller");
            // Nada de ninguna otra placa, en ningún parámetro.
            for (int j = 0; j < macs.size(); ++j) {
                // Only other boards' values are checked. A board may match its own.
                if (j == i)
                    continue;
                const Propios& otra = propios.at(j);
                // Every stored parameter is compared with each other board's account, SSID,
                // password and partition. A leak anywhere fails, naming the board, index and
                // source.
                for (auto v = m.constBegin(); v != m.constEnd(); ++v)
                    for (const QString& ajeno : {otra.cuenta, otra.ssid, otra.clave, otra.particion})
                        QVERIFY2(v.value().toString() != ajeno,
                                 qPrintable(
                                     QStringLiteral("%1 tiene en %2 el valor de %3: %4").arg(quien, v.key(), macs.at(j), ajeno)));
            }
        }
    }

    // Una columna del plan que el modelo de la placa no tiene (cuentas de
    // partición sin bus de datos, redes WiFi sin WiFi) no se programa: su
    // fila lo dice, en el resumen, en el JSON y en lo que dice la placa.
    void columnasQueNoSeAplicanAlModelo_data()
    {
        QTest::addColumn<QString>("modelo");
        QTest::addColumn<QStringList>("sinEfecto");
        // QRL-LAN1 has neither the bus nor WiFi. QRL-AIR2 has WiFi but no bus. QRL-GSM3-D has the
        // bus but no WiFi. QRL-AIR2-D has both.
        QTest::newRow("QRL-LAN1") << "QRL-LAN1" << QStringList{"BUS/CTAP2", "wifi/ssid1"};
        QTest::newRow("QRL-AIR2") << "QRL-AIR2" << QStringList{"BUS/CTAP2"};
        QTest::newRow("QRL-GSM3-D") << "QRL-GSM3-D" << QStringList{"wifi/ssid1"};
        QTest::newRow("QRL-AIR2-D") << "QRL-AIR2-D" << QStringList{};
    }
    void columnasQueNoSeAplicanAlModelo()
    {
        QFETCH(QString, modelo);
        QFETCH(QStringList, sinEfecto);
        Escena e;
        // The file always includes a BUS section, so the only difference between rows is the
        // model.
        e.Escribe("placa.qrl", Qrl(modelo) + "[BUS]\r\nTECLADO=17\r\nCTAP2=1002\r\nCTAP3=1003\r\n");
        e.Escribe("plan.csv",
                  QStringLiteral("MAC;ARCHIVO;CUENTA/CUENTA;BUS/CTAP2;wifi/ssid1\r\n%1;placa.qrl;4321;2002;Plan\r\n")
                      .arg(kMac1)
                      .toUtf8());
        QProcess* placa = e.PlacaDirecta(modelo, kMac1);
        const Resultado r = e.Quorel({"lote", "plan.csv", "--directo", "--si", "--json"});
        VERIFICA_SALIDA(r, 0);
        QVERIFY(e.EsperaFin(placa));
        const QJsonObject fila = QJsonDocument::fromJson(r.salida.toUtf8()).array().first().toObject();
        QCOMPARE(fila.value("resultado").toString(), "Programada");
        // JSON lists the unused columns exactly as the header wrote them.
        QCOMPARE(fila.value("columnasSinEfecto").toVariant().toStringList(), sinEfecto);
        // The note joins the columns with ", ". When none apply it must not appear.
        const QString nota = QStringLiteral("Columnas que no se aplican al modelo %1: %2.").arg(modelo, sinEfecto.join(", "));
        QCOMPARE(r.errores.contains(nota), !sinEfecto.isEmpty());
        QCOMPARE(r.errores.contains("no se aplican"), !sinEfecto.isEmpty());
        QCOMPARE(e.Memoria(1).value("015").toString(), "4321");
        // 054 exists only when BUS/CTAP2 applied, so a skipped column left no trace.
        QCOMPARE(e.Memoria(1).contains("054"), !sinEfecto.contains("BUS/CTAP2"));
    }

    // Celdas de un plan como las guarda una hoja de cálculo (comillas,
    // blancos, separadores dentro, comillas sueltas) × cada codificación,
    // final de línea y separador: o llegan a la placa exactamente (su archivo
    // de estado lo dice), o el plan se rechaza con su línea y su columna sin
    // tocar ninguna placa. "<secreto>" es una contraseña protegida con blancos
    // en los extremos, "<E9>" un byte suelto de Windows-1252.
    void celdasDelPlan_data()
    {
        QTest::addColumn<QString>("forma");  // utf8 | bom | 1252
        QTest::addColumn<QString>("separador");
        QTest::addColumn<QString>("fin");
        QTest::addColumn<QString>("primera");  // una línea antes de la cabecera
        QTest::addColumn<QList<QStringList>>("filas");
        QTest::addColumn<QString>("error");  // vacío: se programa
        // Nine columns, with WIFI keys, Servidor1, CUENTA and the protocol.
        const QStringList cabecera{"MAC",
                                   "ARCHIVO",
                                   "WIFI/SSID1",
                                   "WIFI/CONT1",
                                   "WIFI/SSID2",
                                   "WIFI/CONT2",
                                   "Servidor/Servidor1",
                                   "CUENTA/CUENTA",
                                   "Servidor/Protocolo1"};
        // Row 1 keeps quoted blanks, doubled quotes and bare quotes, while unquoted blanks around
        // 4101 and talmo are dropped. Row 2 has a MAC without colons, a padded file name, a tab
        // inside quotes and an empty Servidor1, which falls back to the file.
        const QList<QStringList> bien{cabecera,
                                      {kMac1, "air2d.qrl", "\" Espacios \"", "\"  clave con espacios  \"", "Casa \"A\" club",
                                       "\"Dice \"\"hola\"\"; y, listo\"", "portería.example.com", " 4101 ", " talmo "},
                                      {QString(kMac2).remove(u':'), " air2d.qrl ", "Café «Ñandú» €", "<secreto>", "\"Sala\t2\"",
                                       "\"clave,2;\"", "", "\"4102\"", "SIA"}};
        // Adds one row. error is empty when the plan should program.
        auto fila = [](const char* nombre, const char* forma, const char* sep, const char* fin, const char* primera,
                       const QList<QStringList>& filas,
                       const QString& error) { QTest::newRow(nombre) << forma << sep << fin << primera << filas << error; };
        fila("UTF-8, coma, LF", "utf8", ",", "\n", "", bien, {});
        fila("UTF-8 con BOM", "bom", ";", "\r\n", "", bien, {});
        fila("Windows-1252", "1252", ";", "\r\n", "", bien, {});
        // CR-only line ends in Windows-1252.
        fila("solo CR (Mac antiguo)", "1252", ";", "\r", "", bien, {});
        fila("CR LF", "utf8", ",", "\r\n", "", bien, {});
        // A first line "sep=;" sets the separator and comes before the header.
        fila("sep=; de Excel", "utf8", ";", "\r\n", "sep=;", bien, {});
        fila("tabuladores", "utf8", "\t", "\r\n", "", bien, {});

        // A shorter header for the failing cases.
        const QStringList corta{"MAC", "ARCHIVO", "WIFI/SSID1", "CUENTA/CUENTA", "Servidor/Protocolo1"};
        auto mala = [&](const QString& ssid, const QString& cuenta = "4101", const QString& protocolo = "SIA") {
            return QList<QStringList>{
                corta, {kMac1, "air2d.qrl", "Portería", "4101", "SIA"}, {kMac2, "air2d.qrl", ssid, cuenta, protocolo}};
        };
        fila("UTF-8 con un byte de Windows-1252", "utf8", ";", "\r\n", "", mala("Caf<E9>"),
             "línea 3, columna 3 (WIFI/SSID1): el archivo mezcla dos codificaciones: la línea 2 está en UTF-8");
        fila("comillas sin cerrar", "utf8", ";", "\r\n", "", mala("\"Casa"),
             "línea 3, columna 3 (WIFI/SSID1): las comillas que abren la celda no se cierran.");
        fila("texto tras las comillas", "1252", ";", "\r\n", "", mala("\"Casa\" club"),
             "línea 3, columna 3 (WIFI/SSID1): hay texto después de las comillas");
        // Quotes allow a newline inside the cell, but no value may contain one.
        fila("salto de línea entre comillas", "utf8", ";", "\r\n", "", mala("\"Casa\nclub\""),
             QStringLiteral("Plan, línea 3 (%1), columna WIFI/SSID1: el valor lleva un salto de línea.").arg(kMac2));
        // A CR inside a quoted protocol must appear as \r in the message. The test also checks
        // that stderr has no raw CR.
        fila("CR suelto en un protocolo", "utf8", ";", "\n", "", mala("Casa", "4101", "\"SIA\rX\""),
             "columna Servidor/Protocolo1: \"SIA\\rX\" no es un protocolo");
        // Quoted blanks are kept, so " 4102 " fails the digits-only rule, unlike the unquoted "
        // 4101 " in the valid plan.
        fila("cuenta entre comillas, con blancos", "utf8", ";", "\r\n", "", mala("Casa", "\" 4102 \""),
             "columna CUENTA/CUENTA: « 4102 » solo puede llevar");
    }
    void celdasDelPlan()
    {
        QFETCH(QString, forma);
        QFETCH(QString, separador);
        QFETCH(QString, fin);
        QFETCH(QString, primera);
        QFETCH(QList<QStringList>, filas);
        QFETCH(QString, error);
        Escena e;
        e.Escribe("air2d.qrl", Qrl("QRL-AIR2-D") + "[BUS]\r\nTECLADO=17\r\nCTAP2=1002\r\nCTAP3=1003\r\n");
        // This uses the scene's key folder so "<secreto>" decrypts in the child.
        AlmacenClave::Opciones opciones;
        opciones.carpeta = e.entorno.value("QUOREL_CARPETA_CLAVE");
        opciones.usarEscritorio = false;
        AlmacenClave almacen(opciones);
        const QByteArray clave = almacen.ClaveEscritura();
        QVERIFY(!clave.isEmpty());
        // The blanks at both ends must survive encryption and the plan.
        const QString secreto = QStringLiteral("  clave protegida  ");
        QString texto = primera.isEmpty() ? QString() : primera + fin;
        // celdas is a per-row copy, so the substitution never changes the row data.
        for (QStringList celdas : filas) {
            celdas.replaceInStrings("<secreto>", QString::fromLatin1(CodificaSecreto(secreto.toUtf8(), "WIFI/CONT1", clave)));
            texto += celdas.join(separador) + fin;
        }
        // 1252 plans are converted with ACodigo1252, and the others as UTF-8. bom adds the UTF-8
        // BOM.
        QByteArray plan = forma == "1252" ? ACodigo1252(texto) : texto.toUtf8();
        if (forma == "bom")
            plan.prepend("\xEF\xBB\xBF");
        // The placeholder is replaced after encoding, so a raw 0xE9 byte sits among UTF-8.
        plan.replace("<E9>", "\xE9");
        e.Escribe("plan.csv", plan);

        QList<QProcess*> placas;
        // Both boards start with a marker in 001, so a rejected plan can be shown to have touched
        // neither.
        for (const QString& mac : {kMac1, kMac2})
            placas.append(e.PlacaDirecta("QRL-AIR2-D", mac, {}, {{"001", "sin.tocar.example"}}));
        const Resultado r = e.Quorel({"lote", "plan.csv", "--directo", "--si", "--json", "--espera", "4"});
        // A rejected plan ends with exit code 5. The boards were never served, so they are
        // stopped, and the markers and empty write logs show nothing reached them.
        if (!error.isEmpty()) {
            VERIFICA_SALIDA(r, 5);
            QVERIFY2(r.errores.contains(error), qPrintable(r.errores));
            QVERIFY2(!r.errores.contains(u'\r'), qPrintable(r.errores));
            QCOMPARE(Json(r.salida).value("codigo").toInt(), 5);
            for (QProcess* p : placas)
                p->terminate();
            for (QProcess* p : placas)
                QVERIFY(e.EsperaFin(p));
            for (int n : {1, 2}) {
                QCOMPARE(e.Memoria(n).value("001").toString(), "sin.tocar.example");
                QVERIFY(e.Escrituras(n).isEmpty());
            }
            return;
        }
        VERIFICA_SALIDA(r, 0);
        for (QProcess* p : placas)
            QVERIFY(e.EsperaFin(p));
        // Expected values per board. Note 049 keeps "hola" with single quotes, and board 2's 001
        // comes from the file.
        const QList<QList<std::pair<const char*, QString>>> esperado{{{"045", " Espacios "},
                                                                      {"046", "  clave con espacios  "},
                                                                      {"048", "Casa \"A\" club"},
                                                                      {"049", "Dice \"hola\"; y, listo"},
                                                                      {"001", "portería.example.com"},
                                                                      {"015", "4101"},
                                                                      {"033", "1"}},
                                                                     {{"045", "Café «Ñandú» €"},
                                                                      {"046", secreto},
                                                                      {"048", "Sala\t2"},
                                                                      {"049", "clave,2;"},
                                                                      {"001", "central.example.com"},
                                                                      {"015", "4102"},
                                                                      {"033", "0"}}};
        // The outer index n is board n+1, in the order they were started.
        for (int n = 0; n < esperado.size(); ++n)
            for (const auto& [indice, valor] : esperado.at(n))
                QCOMPARE(e.Memoria(n + 1).value(indice).toString(), valor);
    }

    // Un lote que da a cada placa su código de acceso (CUENTA/COVE) se puede
    // repetir: la columna CODIGO ACTUAL (en claro o protegida) dice con qué
    // código se entra la primera vez, y la segunda la placa ya tiene el que el
    // plan le dio. Una QRL-LAN1 compara el código antes de decir su MAC.
    void loteRepetidoConElCodigoDeCadaPlaca()
    {
        Escena e;
        e.Escribe("lan1.qrl", Qrl("QRL-LAN1"));
        e.Escribe("air2d.qrl", Qrl("QRL-AIR2-D") + "[BUS]\r\nTECLADO=17\r\nCTAP2=1002\r\nCTAP3=1003\r\n");
        AlmacenClave::Opciones opciones;
        opciones.carpeta = e.entorno.value("QUOREL_CARPETA_CLAVE");
        opciones.usarEscritorio = false;
        AlmacenClave almacen(opciones);
        const QByteArray clave = almacen.ClaveEscritura();
        QVERIFY(!clave.isEmpty());
        const QStringList macs{kMac1, kMac2, kMac3};
        const QStringList modelos{"QRL-LAN1", "QRL-AIR2-D", "QRL-AIR2-D"};
        // Old codes let quorel in the first time, and the new ones go to CUENTA/COVE.
        const QStringList viejos{"111111111", "222222222", "333333333"};
        const QStringList nuevos{"900000001", "900000002", "900000003"};
        // "Codigo Actual" in mixed case must be recognised as the CODIGO ACTUAL column.
        QString plan = QStringLiteral("MAC;ARCHIVO;Codigo Actual;CUENTA/COVE\r\n");
        // Row 2's old code is protected under the key name CUENTA/COVE, and the others are plain
        // text.
        for (int i = 0; i < macs.size(); ++i)
            plan += QStringLiteral("%1;%2;%3;%4\r\n")
                        .arg(macs.at(i), i == 0 ? "lan1.qrl" : "air2d.qrl",
                             i == 1 ? QString::fromLatin1(CodificaSecreto(viejos.at(i).toUtf8(), "CUENTA/COVE", clave))
                                    : viejos.at(i),
                             nuevos.at(i));
        e.Escribe("plan.csv", plan.toUtf8());
        // Every row must be Programada, with no rejection and no code in either stream.
        auto corre = [&](const QStringList& extra) {
            const Resultado r = e.Quorel(QStringList{"lote", "plan.csv", "--directo", "--si", "--json"} + extra);
            VERIFICA_SALIDA(r, 0);
            const QJsonArray filas = QJsonDocument::fromJson(r.salida.toUtf8()).array();
            QCOMPARE(filas.size(), macs.size());
            for (const QJsonValue& f : filas)
                QCOMPARE(f.toObject().value("resultado").toString(), "Programada");
            QVERIFY2(!r.errores.contains("rechazó"), qPrintable(r.errores));
            for (const QString& c : viejos + nuevos)
                QVERIFY2(!r.errores.contains(c) && !r.salida.contains(c), qPrintable(r.Todo()));
        };
        QList<QProcess*> placas;
        // Each board starts with its old code and no memory.
        for (int i = 0; i < macs.size(); ++i)
            placas.append(e.PlacaDirecta(modelos.at(i), macs.at(i), {"--codigo", viejos.at(i)}));
        corre({});
        for (QProcess* p : placas)
            QVERIFY(e.EsperaFin(p));
        placas.clear();
        // After the first run each board's 016 holds its new code. The boards are restarted from
        // that memory as placa4 to placa6, without --codigo.
        for (int i = 0; i < macs.size(); ++i) {
            QCOMPARE(e.Memoria(i + 1).value("016").toString(), nuevos.at(i));
            placas.append(e.PlacaDirecta(modelos.at(i), macs.at(i), {}, e.Memoria(i + 1)));
        }
        // The plan still names the old codes, yet with --solo-diferencias and --verificar all rows
        // must succeed and write nothing.
        corre({"--solo-diferencias", "--verificar"});
        for (QProcess* p : placas)
            QVERIFY(e.EsperaFin(p));
        // Nada que difiriera: la segunda vez no se escribió nada.
        for (int n = 4; n <= 6; ++n)
            QVERIFY2(e.Escrituras(n).isEmpty(), qPrintable(e.Escrituras(n).join(", ")));
    }

    // Una conexión callada (un escáner, otro equipo) llega antes que la placa:
    // se descarta cuando no contesta la identificación y se atiende a la
    // placa, que esperaba su turno. Lo mismo si solo entra y sale.
    void conexionQueNoEsUnaPlaca_data()
    {
        QTest::addColumn<QString>("orden");
        QTest::addColumn<bool>("sale");  // entra y sale enseguida
        QTest::newRow("programar, callada") << "programar" << false;
        QTest::newRow("programar, entra y sale") << "programar" << true;
        QTest::newRow("lote, callada") << "lote" << false;
        QTest::newRow("lote, entra y sale") << "lote" << true;
    }
    void conexionQueNoEsUnaPlaca()
    {
        QFETCH(QString, orden);
        QFETCH(bool, sale);
        Escena e;
        e.Escribe("lan1.qrl", Qrl("QRL-LAN1"));
        e.Escribe("plan.csv", QStringLiteral("MAC,ARCHIVO\n%1,lan1.qrl\n").arg(kMac1).toUtf8());
        // lote reads the plan, and programar reads the file directly.
        const QString archivo = orden == "lote" ? QStringLiteral("plan.csv") : QStringLiteral("lan1.qrl");
        // It runs in the background so the test can connect before the board does. --espera 20
        // leaves room for the discarded connection.
        std::unique_ptr<QProcess> q = e.Lanza({orden, archivo, "--directo", "--si", "--espera", "20"});
        // Plain TCP client with no board protocol, standing in for some other device.
        QTcpSocket intruso;
        // Retries every 200 ms for up to 10 s until quorel listens. abort resets a failed attempt
        // before the next one.
        QVERIFY(QTest::qWaitFor(
            [&] {
                if (intruso.state() == QAbstractSocket::ConnectedState)
                    return true;
                intruso.abort();
                intruso.connectToHost(QHostAddress::LocalHost, e.tcp);
                return intruso.waitForConnected(200);
            },
            10000));
        // For "entra y sale" it disconnects at once. Otherwise it stays connected and silent.
        if (sale)
            intruso.disconnectFromHost();
        // The board starts only after the intruder connected, so it arrives second.
        QProcess* placa = e.PlacaDirecta("QRL-LAN1", kMac1);
        const Resultado r = Escena::Recoge(*q);
        VERIFICA_SALIDA(r, 0);
        // Only programar's stderr is checked for the discard message and the MAC. Both orders must
        // still program the board.
        if (orden == "programar") {
            QVERIFY2(r.errores.contains("Se descarta la conexión de 127.0.0.1, que no se identificó como placa"),
                     qPrintable(r.errores));
            QVERIFY2(r.salida.contains(kMac1), qPrintable(r.salida));
        }
        QVERIFY(e.EsperaFin(placa));
        QCOMPARE(e.Memoria(1).value("001").toString(), "central.example.com");
        // quorel must close the intruder's connection, or the intruder has already left.
        QVERIFY(intruso.state() == QAbstractSocket::UnconnectedState || intruso.waitForDisconnected(1000));
    }

    // --- El código tecleado en la terminal ----------------------------------------------

    void codigoPedidoEnLaTerminal_data()
    {
        QTest::addColumn<QStringList>("tecleado");  // "<fin>": se acabó la entrada
        QTest::addColumn<bool>("autorizada");
        QTest::addColumn<int>("pedidos");
        // The second entry has blanks around the right code and is accepted, so two prompts.
        QTest::newRow("acierta a la segunda") << QStringList{"malo", " 123456789 "} << true << 2;
        // After three wrong codes quorel stops asking, and the fourth, correct code is never read.
        QTest::newRow("tres fallos y se rinde") << QStringList{"a", "b", "c", "123456789"} << false << 3;
        // End of input stops after one prompt, without authorisation.
        QTest::newRow("fin de la entrada") << QStringList{"<fin>"} << false << 1;
    }
    void codigoPedidoEnLaTerminal()
    {
        QFETCH(QStringList, tecleado);
        QFETCH(bool, autorizada);
        QFETCH(int, pedidos);
        // An in-process console view, interactive and silent, so the test controls each typed
        // code.
        VistaConsola::Config c;
        c.interactivo = true;
        c.mudo = true;
        VistaConsola vista(c);
        int veces = 0;
        // Each call takes the next entry. "<fin>" or an empty list returns nullopt, meaning the
        // input ended.
        vista.PonLectorCodigo([&](const QString&) -> std::optional<QString> {
            ++veces;
            const QString t = tecleado.isEmpty() ? QStringLiteral("<fin>") : tecleado.takeFirst();
            if (t == QLatin1String("<fin>"))
                return std::nullopt;
            return t;
        });
        // A virtual scheduler and a fake connection run the code check without network or real
        // delays.
        PlanificadorVirtual reloj;
        Programador p(vista, reloj);
        ConexionFalsa conexion;
        p.AlConectar(&conexion);
        // The board has 123456789 and the program 000000000, so the first check fails and prompts.
        p.placa.CodigoVerificacion = QStringLiteral("123456789");
        p.PonCampo(QStringLiteral("LECodigoVerificacion"), QStringLiteral("000000000"));
        p.puerta->VerificaCodigoAcceso();
        QCOMPARE(p.cadena.Autorizado, autorizada);
        QCOMPARE(veces, pedidos);
        // The field takes the typed code only when accepted. Otherwise it keeps 000000000.
        QCOMPARE(p.Campo(QStringLiteral("LECodigoVerificacion")), autorizada ? "123456789" : "000000000");
        // Disconnecting here closes the fake connection before the objects go out of scope.
        p.AlDesconectar(&conexion);
    }
};

// No GUI application is created, so the tests run without a display.
QTEST_GUILESS_MAIN(TstCli)
#include "tst_cli.moc"

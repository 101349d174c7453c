// Archivos de configuración .qrl: formato, ida y vuelta, actualización de un
// archivo existente, contraseñas protegidas y guardados que fallan.
#include <QtTest>

#include <QLibraryInfo>
#include <QTranslator>

#include <csignal>
#include <sys/resource.h>
#include <sys/stat.h>

#include "apoyo/Banco.h"
#include "apoyo/CasosIdaVuelta.h"
#include "apoyo/LimiteArchivo.h"
#include "base/TextosError.h"
#include "link/Codigo1252.h"
#include "persist/AlmacenClave.h"
#include "persist/ArchivoConfiguracion.h"
#include "persist/ArchivoIni.h"
#include "persist/Secretos.h"
#include "tabs/SecretosRetenidos.h"

namespace {
// Time-zone text for ComboBox1. It holds a tab and an accented letter, and archivoNuevoExacto
// expects it written with the accent as the single Windows-1252 byte E9 and the tab kept inside
// the value.
const QString kZona25 = QStringLiteral("(UTC-06:00)\tMéxico Zona Centro");

// Un valor de prueba de cada campo de texto que se guarda y se carga, distinto
// en cada uno y con la forma que pide su campo (DHCP queda apagado).
const QList<QPair<QString, QString>> kTextos = {{"LabeledEdit1", "v-principal.ejemplo"},
                                                {"LabeledEdit2", "7001"},
                                                {"LabeledEdit5", "v-respaldo.ejemplo"},
                                                {"LabeledEdit6", "7002"},
                                                {"LabeledEdit7", "v-alterno"},
                                                {"LabeledEdit8", "7003"},
                                                {"LEKeepAlive", "120"},
                                                {"LabeledEdit9", "10.0.0.9"},
                                                {"LabeledEdit10", "10.0.0.10"},
                                                {"LabeledEdit11", "10.0.0.11"},
                                                {"LabeledEdit12", "10.0.0.12"},
                                                {"LabeledEdit13", "255.0.0.0"},
                                                {"LabeledEdit14", "v-hora.ejemplo"},
                                                {"LabeledEdit16", "16AB"},
                                                {"LabeledEdit27", "v-LabeledEdit27"},
                                                {"LabeledEdit28", "v-LabeledEdit28"},
                                                {"LabeledEdit29", "129"},
                                                {"LabeledEdit30", "30"},
                                                {"LabeledEdit31", "031"},
                                                {"LabeledEdit32", "132"},
                                                {"LabeledEdit33", "33"},
                                                {"LabeledEdit34", "034"},
                                                {"LabeledEdit17", "v-apn1"},
                                                {"LabeledEdit18", "v-usuario1"},
                                                {"LabeledEdit20", "v-apn2"},
                                                {"LabeledEdit21", "v-usuario2"},
                                                {"LESSID1", "v-LESSID1"},
                                                {"LESSID2", "v-LESSID2 [año €"},
                                                {"LETecladoHW", "21"},
                                                {"LECuentaP2", "0002"},
                                                {"LECuentaP3", "0003"},
                                                {"LECuentaP4", "0004"},
                                                {"LECuentaP5", "0005"},
                                                {"LECuentaP6", "0006"},
                                                {"LECuentaP7", "0007"},
                                                {"LECuentaP8", "0008"}};
// Returns the field names of kTextos in table order; idaYVuelta adds ComboBox1 and compares each
// of these names between the saving form and the loading form.
QStringList CamposTexto()
{
    QStringList r;
    for (const auto& t : kTextos)
        r.append(t.first);
    return r;
}
// Las cinco contraseñas, con lo que en el archivo no es ASCII y lo que en un
// INI tiene significado.
const QList<QPair<QString, QString>> kSecretos = {{"LECodigoVerificacion", "123456789"},
                                                  {"LabeledEdit19", "apn-clave-ñ"},
                                                  {"LabeledEdit22", "otra €=clave; [x"},
                                                  {"LEPSWSSID1", "wifi ñ€ clave "},
                                                  {"LEPSWSSID2", "segunda-wifi"}};

// Builds the key store of one test "account" in the given folder. Tests that pass different
// folders get different keys, which is how secretosProtegidos and
// secretoIlegibleSeConservaAlGuardar produce files that another account cannot decrypt.
std::unique_ptr<AlmacenClave> AlmacenEn(const QString& carpeta)
{
    return std::make_unique<AlmacenClave>(AlmacenClave::Opciones{carpeta, false});
}

// Returns an empty array when the file cannot be opened, so a missing file compares equal to an
// empty expectation.
QByteArray LeeBytes(const QString& ruta)
{
    QFile f(ruta);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Replaces the whole file with the given bytes; the tests use it to write .qrl contents by hand,
// invalid ones included.
void EscribeBytes(const QString& ruta, const QByteArray& bytes)
{
    QFile f(ruta);
    QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(bytes);
}

// Un programador con su clave en una carpeta de la prueba.
struct Puesto {
    // The Banco member is fully built before this body runs, so the key store is swapped in before
    // any test saves or loads through the file object. Each Puesto owns its own Banco; two Puestos
    // share only what lives in the key folder.
    explicit Puesto(const QString& carpetaClave) { b.p->archivo->PonAlmacenClave(AlmacenEn(carpetaClave)); }
    Banco b;
    Programador& p() { return *b.p; }
    ArchivoConfiguracion& archivo() { return *b.p->archivo; }
};

// Fills every text field from kTextos, the zone and all five secrets, then a fixed pattern:
// RadioButton1 and RadioButton4 on, the other radios off, CheckBox2 (DHCP) off and CBCuenta on.
// idaYVuelta expects that pattern back as Protocolo1=SIA, Protocolo2=TALMO and no Protocolo3. The
// last loop writes "id-" plus the field name into the four identity fields so their values can be
// found in the saved file.
void LlenaTodo(Programador& p)
{
    for (const auto& t : kTextos)
        p.PonCampo(t.first, t.second);
    p.PonCampo("ComboBox1", kZona25);
    for (const auto& s : kSecretos)
        p.PonCampo(s.first, s.second);
    p.form.PonMarcado("RadioButton1", true);
    p.form.PonMarcado("RadioButton2", false);
    p.form.PonMarcado("RadioButton3", false);
    p.form.PonMarcado("RadioButton4", true);
    p.form.PonMarcado("RadioButton5", false);
    p.form.PonMarcado("RadioButton6", false);
    p.form.PonMarcado("CheckBox2", false);
    p.form.PonMarcado("CBCuenta", true);
    for (const char* c : {"LabeledEdit3", "LabeledEdit37", "LabeledEdit35", "LESerieKORVA"})
        p.PonCampo(QString::fromLatin1(c), QStringLiteral("id-") + QString::fromLatin1(c));
}

// Captura todo lo que el programa escribe en la consola mientras vive.
struct Consola {
    // Clears the shared text before installing the handler, so each Consola starts empty; only one
    // should be alive at a time because every instance writes into the same static string.
    Consola()
    {
        texto().clear();
        // The handler is a lambda without captures so that it converts to the plain function
        // pointer qInstallMessageHandler takes; that is why the text is collected through the
        // static texto() and not a member.
        anterior = qInstallMessageHandler(
            [](QtMsgType, const QMessageLogContext&, const QString& m) { texto() += m + QLatin1Char('\n'); });
    }
    // Restores the handler that was active before, so messages after the test go where they went
    // before it.
    ~Consola() { qInstallMessageHandler(anterior); }
    static QString& texto()
    {
        static QString t;
        return t;
    }
    // Previous handler returned by qInstallMessageHandler, put back by the destructor.
    QtMessageHandler anterior;
};
}

// Each slot builds its own Puesto objects and temporary folders; the only state shared between
// slots is the temporary home in casa_ and the key folder clave_, which holds the key of "this"
// account across all tests.
class TstArchivoConfiguracion : public QObject {
    Q_OBJECT
    QTemporaryDir casa_;
    QString clave_;  // carpeta de la clave de "esta" cuenta

private slots:
    // Runs once before every other slot: home, configuration folder and the key-folder variable
    // all point into casa_, so every later Puesto and every data-folder lookup stays inside the
    // temporary home.
    void initTestCase()
    {
        QVERIFY(casa_.isValid());
        // Nada de la carpeta ni del almacén de secretos del usuario real.
        qputenv("HOME", casa_.path().toUtf8());
        qputenv("XDG_CONFIG_HOME", casa_.filePath(".config").toUtf8());
        qputenv("QUOREL_CARPETA_CLAVE", casa_.filePath("clave-entorno").toUtf8());
        qunsetenv("DBUS_SESSION_BUS_ADDRESS");
        // Not created here; secretosProtegidos later checks that the key file exists in it after a
        // save.
        clave_ = casa_.filePath("clave");
    }

    // The data folder must sit under Documents in the home set by initTestCase; it is removed
    // first, so the first call has to create it itself.
    void carpetaDeDatos()
    {
        const QString esperada = QDir(casa_.path()).filePath("Documents/Quorel");
        QDir(esperada).removeRecursively();
        // The call returns the folder path and also makes sure the folder exists.
        QCOMPARE(GetQuorelDataPath(), esperada);
        QVERIFY(QFileInfo(esperada).isDir());
        // En cada llamada: si alguien la borra, vuelve.
        QVERIFY(QDir(esperada).removeRecursively());
        QCOMPARE(GetQuorelDataPath(), esperada);
        QVERIFY(QFileInfo(esperada).isDir());
    }

    // Every colon is dropped and nothing else changes: an empty string stays empty and "::a"
    // becomes "a".
    void quitaDosPuntos()
    {
        QCOMPARE(RemoveColonsFromMAC("00:1A:2B:3C:4D:5E"), QStringLiteral("001A2B3C4D5E"));
        QCOMPARE(RemoveColonsFromMAC(""), QString());
        QCOMPARE(RemoveColonsFromMAC("::a"), QStringLiteral("a"));
    }

    // Rows give the board-connected flag, the MAC, the account text and the expected name. With no
    // connection and no MAC the name is the plain default; once either exists it is account, MAC
    // without colons and a date suffix joined by underscores, with an empty middle part when
    // connected without a MAC.
    void nombrePropuesto_data()
    {
        QTest::addColumn<bool>("conectada");
        QTest::addColumn<QString>("mac");
        QTest::addColumn<QString>("cuenta");
        QTest::addColumn<QString>("nombre");
        QTest::newRow("sin placa ni MAC") << false << ""
                                          << "FFFF"
                                          << "config.qrl";
        QTest::newRow("con MAC") << true << "00:1A:2B:3C:4D:5E"
                                 << "FFFF"
                                 << "FFFF_001A2B3C4D5E_261214.qrl";
        QTest::newRow("conectada sin MAC") << true << ""
                                           << "FFFF"
                                           << "FFFF__261214.qrl";
        QTest::newRow("MAC de una placa que ya se fue") << false << "00:1A:2B:3C:4D:5E"
                                                        << "12AB"
                                                        << "12AB_001A2B3C4D5E_261214.qrl";
        // Worked example: the MAC "../../etc:x" loses its colon and slashes and becomes
        // "....etcx", and the account "..\A/B" loses both kinds of slash and becomes "..AB"; dots
        // survive, but no path separator reaches the proposed name.
        QTest::newRow("nada de rutas en el nombre") << true << "../../etc:x"
                                                    << "..\\A/B"
                                                    << "..AB_....etcx_261214.qrl";
    }
    void nombrePropuesto()
    {
        QFETCH(bool, conectada);
        QFETCH(QString, mac);
        QFETCH(QString, cuenta);
        QFETCH(QString, nombre);
        Puesto u(clave_);
        // Moves the fake clock to a fixed moment so the date part of the proposed name is the same
        // in every row.
        u.b.reloj.Avanza(u.b.reloj.FechaHora().msecsTo(QDateTime(QDate(2026, 12, 14), QTime(10, 0))));
        if (conectada)
            u.b.Conecta();
        u.p().placa.Mac_Add = mac;
        u.p().PonCampo("LabeledEdit16", cuenta);
        QCOMPARE(u.archivo().NombrePropuesto(), nombre);
        // El diálogo lo recibe en la carpeta de datos.
        u.archivo().SaveFormDataWithDialog();
        QCOMPARE(u.b.vista.propuestoGuardar, nombre);
    }

    // Un archivo nuevo con los campos vacíos y ningún radio: formato exacto.
    void archivoNuevoExacto()
    {
        QTemporaryDir dir;
        Puesto u(clave_);
        u.p().PonCampo("ComboBox1", kZona25);
        u.p().form.PonMarcado("CBCuenta", true);
        const QString ruta = dir.filePath("nuevo.qrl");
        // Only the zone and CBCuenta are set, so the save shows the bare layout of a new file.
        const EstadoArchivo e = u.archivo().GuardaConfiguracion(ruta);
        QVERIFY2(e.ok, qPrintable(e.mensaje));
        // Full expected bytes: CRLF endings, every section and key in fixed order, empty keys
        // written as "KEY=", DHCP=OFF because CheckBox2 is off, REPA1=SI from CBCuenta, no
        // Protocolo keys since no radio is on, and empty secrets written plainly empty with no
        // secret marker.
        const QByteArray esperado =
            "[COMUNICADOR]\r\nMOD=\r\nMAC=\r\nSQRL=\r\nSNE=\r\n"
            "[Servidor]\r\nServidor1=\r\nPuerto1=\r\nServidor2=\r\nPuerto2=\r\nServidor3=\r\nPuerto3=\r\nKEEPALIVE=\r\n"
            "[Red]\r\nDHCP=OFF\r\nIP=\r\nGW=\r\nDNSP=\r\nDNSS=\r\nMSK=\r\n"
            "[NTP]\r\nNTPS=\r\nTZ=(UTC-06:00)\tM\xE9xico Zona Centro\r\n"
            "[CUENTA]\r\nCUENTA=\r\nCOVE=\r\nREPA1=SI\r\n"
            "[SALIDA]\r\nCODSAL1=\r\nCODSAL2=\r\n"
            "[ENTRADA]\r\nCORE1=\r\nCODPA1=\r\nCODZO1=\r\nCORE2=\r\nCODPA2=\r\nCODZO2=\r\n"
            "[CELULAR]\r\nAPN1=\r\nUSU1=\r\nCONT1=\r\nAPN2=\r\nUSU2=\r\nCONT2=\r\n"
            "[WIFI]\r\nSSID1=\r\nCONT1=\r\nSSID2=\r\nCONT2=\r\n"
            "[BUS]\r\nTECLADO=\r\nCTAP2=\r\nCTAP3=\r\nCTAP4=\r\nCTAP5=\r\nCTAP6=\r\nCTAP7=\r\nCTAP8=\r\n";
        QCOMPARE(LeeBytes(ruta), esperado);
    }

    void idaYVuelta()
    {
        QTemporaryDir dir;
        const QString ruta = dir.filePath("sub/carpeta/ida.qrl");  // la carpeta se crea al guardar
        Puesto origen(clave_);
        LlenaTodo(origen.p());
        // The save must create the missing subfolders on its way.
        const EstadoArchivo g = origen.archivo().GuardaConfiguracion(ruta);
        QVERIFY2(g.ok, qPrintable(g.mensaje));

        Puesto destino(clave_);
        // The receiving side starts connected and with CheckBox2 and RadioButton3 on, so the
        // checks below also prove that loading turns off what the file says is off.
        destino.b.Conecta();
        destino.p().form.PonMarcado("CheckBox2", true);
        destino.p().form.PonMarcado("RadioButton3", true);
        const EstadoArchivo c = destino.archivo().CargaConfiguracion(ruta);
        QVERIFY2(c.ok, qPrintable(c.mensaje));
        // Both Puestos use clave_, the same key folder, so every encrypted secret must decrypt.
        QCOMPARE(c.secretosIlegibles, 0);
        for (const QString& campo : CamposTexto() + QStringList{"ComboBox1"})
            QCOMPARE(destino.p().Campo(campo), origen.p().Campo(campo));
        QCOMPARE(destino.p().Campo("ComboBox1"), kZona25);
        QCOMPARE(destino.p().Campo("LabeledEdit27"), QStringLiteral("v-LabeledEdit27"));
        for (const auto& s : kSecretos)
            QCOMPARE(destino.p().Campo(s.first), s.second);  // cifrado, el blanco final no se pierde
        for (const char* r : {"RadioButton1", "RadioButton4", "CBCuenta"})
            QVERIFY2(destino.p().form.Marcado(QString::fromLatin1(r)), r);
        for (const char* r : {"RadioButton2", "RadioButton3", "CheckBox2"})
            QVERIFY2(!destino.p().form.Marcado(QString::fromLatin1(r)), r);
        // La identidad se guarda pero nunca se carga.
        for (const char* c : {"LabeledEdit3", "LabeledEdit37", "LabeledEdit35", "LESerieKORVA"})
            QCOMPARE(destino.p().Campo(QString::fromLatin1(c)), QString());
        // Reads the saved bytes directly to check entries that the form comparison cannot see.
        const ArchivoIni ini = ArchivoIni::DesdeBytes(LeeBytes(ruta));
        QCOMPARE(ini.Lee("COMUNICADOR", "MOD"), QStringLiteral("id-LabeledEdit3"));
        QCOMPARE(ini.Lee("Servidor", "Protocolo1"), QStringLiteral("SIA"));
        QCOMPARE(ini.Lee("Servidor", "Protocolo2"), QStringLiteral("TALMO"));
        QVERIFY(!ini.Tiene("Servidor", "Protocolo3"));  // ningún radio: la clave no se escribe
        // Cargar no manda nada a la placa.
        QVERIFY(destino.b.Peticiones().isEmpty());
    }

    // Saves with the account key and checks the file from several sides: plaintext search, marker
    // prefix, a second save giving a different value, key-file permissions, loading with a
    // different key folder, the menu path, and finally every message and console line for the
    // secret texts.
    void secretosProtegidos()
    {
        QTemporaryDir dir;
        const QString ruta = dir.filePath("s.qrl");
        Consola consola;
        Puesto u(clave_);
        LlenaTodo(u.p());
        QVERIFY(u.archivo().GuardaConfiguracion(ruta).ok);
        const QByteArray bytes = LeeBytes(ruta);
        for (const auto& s : kSecretos) {
            // Both the UTF-8 and the Windows-1252 bytes of each secret are searched, since the
            // file may hold text in either encoding.
            QVERIFY2(!bytes.contains(s.second.toUtf8()), qPrintable(s.first));
            QVERIFY2(!bytes.contains(ACodigo1252(s.second)), qPrintable(s.first));
        }
        const ArchivoIni ini = ArchivoIni::DesdeBytes(bytes);
        for (const auto& [s, c] : QList<QPair<QString, QString>>{
                 {"CUENTA", "COVE"}, {"CELULAR", "CONT1"}, {"CELULAR", "CONT2"}, {"WIFI", "CONT1"}, {"WIFI", "CONT2"}})
            QVERIFY(ini.Lee(s, c).startsWith(QLatin1String(kMarcaSecreto)));
        // Dos guardados del mismo texto no dan el mismo valor (nonce nuevo cada vez).
        QVERIFY(u.archivo().GuardaConfiguracion(dir.filePath("t.qrl")).ok);
        QVERIFY(ArchivoIni::DesdeBytes(LeeBytes(dir.filePath("t.qrl"))).Lee("CUENTA", "COVE") != ini.Lee("CUENTA", "COVE"));
        // La clave de la cuenta vive aparte y solo la lee su dueño.
        const QFileInfo clave(QDir(clave_).filePath(AlmacenClave::NombreArchivo()));
        QVERIFY(clave.exists());
        // No read or write bit for group or others may be set on the key file; the owner bits are
        // not checked.
        QCOMPARE(clave.permissions() & (QFile::ReadGroup | QFile::ReadOther | QFile::WriteGroup | QFile::WriteOther),
                 QFile::Permissions());

        // Con otra clave (otra cuenta) los secretos cargan vacíos; lo demás carga.
        QTemporaryDir otra;
        Puesto ajeno(otra.path());
        for (const auto& s : kSecretos)
            ajeno.p().PonCampo(s.first, QStringLiteral("antes"));
        const EstadoArchivo e = ajeno.archivo().CargaConfiguracion(ruta);
        QVERIFY(e.ok);
        // All five secrets fail with the foreign key; the load still reports ok and only counts
        // them.
        QCOMPARE(e.secretosIlegibles, 5);
        for (const auto& s : kSecretos)
            QCOMPARE(ajeno.p().Campo(s.first), QString());
        QCOMPARE(ajeno.p().Campo("LESSID1"), QStringLiteral("v-LESSID1"));

        // Por el menú: un cuadro que las nombra (no solo la actividad), sin el secreto.
        Puesto menu(otra.path());
        menu.b.vista.archivos = {ruta};
        // The saved file is queued in the fake view, so the open dialog returns it at once.
        menu.archivo().LoadFormDataWithDialog();
        // Exactly one box is shown for the unreadable passwords, listing their keys in file order.
        QCOMPARE(menu.b.vista.mensajes.size(), 1);
        QVERIFY2(menu.b.vista.mensajes.first().contains("[CUENTA] COVE, [CELULAR] CONT1"),
                 qPrintable(menu.b.vista.mensajes.first()));
        QCOMPARE(menu.b.vista.registro.size(), 1);
        // The activity log gets a single line with the count of unreadable passwords, here five.
        QVERIFY(menu.b.vista.registro.first().contains(QStringLiteral("5 contraseña")));

        // Nada de los secretos en mensajes, actividad ni consola.
        const QString todo = e.mensaje + menu.b.vista.mensajes.join('\n') + menu.b.vista.registro.join('\n')
            + u.b.vista.registro.join('\n') + Consola::texto();
        for (const auto& s : kSecretos)
            QVERIFY2(!todo.contains(s.second), qPrintable(s.first));
    }

    // Four ways to break one encrypted value: change the character five from the end, cut the last
    // eight characters, insert a non-Base64 character at position 20, or replace it with the valid
    // encrypted value of another entry of the same file.
    void secretoAlteradoOMovido_data()
    {
        QTest::addColumn<QString>("cambio");
        QTest::newRow("un carácter cambiado") << "altera";
        QTest::newRow("recortado") << "recorta";
        QTest::newRow("Base64 roto") << "rompe";
        QTest::newRow("copiado de otra clave") << "mueve";
    }
    void secretoAlteradoOMovido()
    {
        QFETCH(QString, cambio);
        QTemporaryDir dir;
        const QString ruta = dir.filePath("a.qrl");
        Puesto u(clave_);
        LlenaTodo(u.p());
        QVERIFY(u.archivo().GuardaConfiguracion(ruta).ok);
        ArchivoIni ini = ArchivoIni::DesdeBytes(LeeBytes(ruta));
        QString v = ini.Lee("WIFI", "CONT1");
        if (cambio == "altera")
            v[v.size() - 5] = v[v.size() - 5] == QLatin1Char('A') ? QLatin1Char('B') : QLatin1Char('A');
        else if (cambio == "recorta")
            v.chop(8);
        else if (cambio == "rompe")
            v.insert(20, QLatin1Char('*'));
        else
            v = ini.Lee("CELULAR", "CONT1");  // válido, pero cifrado para otra clave del archivo
        ini.Escribe("WIFI", "CONT1", v);
        EscribeBytes(ruta, ini.ABytes());

        // Same key folder as the saver, so only the edited entry can fail: one unreadable secret,
        // LEPSWSSID1 emptied from "antes", and LEPSWSSID2 still decrypted.
        Puesto otro(clave_);
        otro.p().PonCampo("LEPSWSSID1", QStringLiteral("antes"));
        const EstadoArchivo e = otro.archivo().CargaConfiguracion(ruta);
        QVERIFY(e.ok);
        QCOMPARE(e.secretosIlegibles, 1);
        QCOMPARE(otro.p().Campo("LEPSWSSID1"), QString());
        QCOMPARE(otro.p().Campo("LEPSWSSID2"), QStringLiteral("segunda-wifi"));
    }

    // Values without the secret marker are read as written plaintext; the WiFi value uses the
    // single byte F1, read as a Windows-1252 letter.
    void secretosEnClaroCargan()
    {
        QTemporaryDir dir;
        const QString ruta = dir.filePath("claro.qrl");
        EscribeBytes(ruta,
                     "[CUENTA]\r\nCOVE=846203917\r\n[CELULAR]\r\nCONT1=mi apn\r\n"
                     "[WIFI]\r\nCONT1=Contrase\xF1"
                     "a\r\nCONT2=\r\n");
        // The key folder does not exist; loading plaintext secrets must not need a key, and the
        // last check proves none was created.
        Puesto u(QDir(dir.path()).filePath("sin-clave"));
        const EstadoArchivo e = u.archivo().CargaConfiguracion(ruta);
        QVERIFY(e.ok);
        QCOMPARE(e.secretosIlegibles, 0);
        QCOMPARE(u.p().Campo("LECodigoVerificacion"), QStringLiteral("846203917"));
        QCOMPARE(u.p().Campo("LabeledEdit19"), QStringLiteral("mi apn"));
        QCOMPARE(u.p().Campo("LEPSWSSID1"), QStringLiteral("Contraseña"));
        // An empty CONT2 loads as an empty field, not as an unreadable secret.
        QCOMPARE(u.p().Campo("LEPSWSSID2"), QString());
        // Leer valores en claro no crea ninguna clave.
        QVERIFY(!QFileInfo::exists(QDir(dir.path()).filePath("sin-clave")));
    }

    // Un archivo guardado por la versión 2.10 con su archivo de clave, tal cual
    // salieron: lo que ya tienen los usuarios tiene que seguir abriéndose.
    void archivoGuardadoPorLaVersionAnterior_data()
    {
        QTest::addColumn<QString>("campo");
        QTest::addColumn<QString>("valor");
        QTest::newRow("código de acceso") << "LECodigoVerificacion"
                                          << "846203917";
        QTest::newRow("APN") << "LabeledEdit19"
                             << "apn-clave-ñ";
        QTest::newRow("WiFi 1") << "LEPSWSSID1"
                                << "wifi ☃ €uro; [x]=1";
        QTest::newRow("WiFi 2") << "LEPSWSSID2"
                                << "segunda-wifi-2026";
        QTest::newRow("SSID, en claro") << "LESSID1"
                                        << "Oficina Central";
    }
    // Uses fixture files shipped with the tests: a configuration holding four encrypted secrets
    // and the key file that encrypted them.
    void archivoGuardadoPorLaVersionAnterior()
    {
        QFETCH(QString, campo);
        QFETCH(QString, valor);
        const QString qrl = QFINDTESTDATA("datos/guardado-2.10/configuracion.qrl");
        const QString clave = QFINDTESTDATA("datos/guardado-2.10/secretos.clave");
        QVERIFY(!qrl.isEmpty() && !clave.isEmpty());
        // Protegido de verdad: ninguna contraseña está en claro en el archivo.
        const QByteArray bytes = LeeBytes(qrl);
        // Four markers, one for each encrypted row of the data table; the SSID row is stored
        // plain.
        QCOMPARE(bytes.count(kMarcaSecreto), 4);
        QVERIFY(!bytes.contains("846203917") && !bytes.contains("segunda-wifi"));

        QTemporaryDir dir;
        const QString carpeta = dir.filePath("clave");
        QVERIFY(QDir().mkpath(carpeta));
        // The key file is copied under the store's own file name into a fresh folder, so the
        // Puesto below works with exactly that key.
        QVERIFY(QFile::copy(clave, QDir(carpeta).filePath(AlmacenClave::NombreArchivo())));
        Puesto u(carpeta);
        Formulario registro;
        // LeeConfiguracion fills a separate Formulario, so every decrypted value can be checked
        // even though the load as a whole is refused.
        const EstadoArchivo e = u.archivo().LeeConfiguracion(qrl, registro);
        QCOMPARE(e.secretosIlegibles, 0);
        QCOMPARE(registro.Texto(campo), valor);
        // La contraseña WiFi de ese archivo lleva "☃" y "]", que la placa no
        // puede recibir tal cual: el archivo no se carga, y el mensaje nombra
        // la clave sin decir la contraseña.
        QVERIFY(!e.ok);
        QVERIFY2(e.mensaje.contains("[WIFI] CONT1: el valor lleva un carácter que la placa no puede recibir"),
                 qPrintable(e.mensaje));
        QVERIFY(!e.mensaje.contains("€uro") && !e.mensaje.contains("☃"));
        QVERIFY(!u.archivo().CargaConfiguracion(qrl).ok);
        // La ventana sí lo abre: todo menos esa contraseña, que se corrige a mano.
        u.p().PonCampo("LEPSWSSID1", QStringLiteral("a mano"));
        // CargaLoQueSirva applies every usable value and leaves the refused field as it was, here
        // the hand-typed "a mano".
        const EstadoArchivo abierto = u.archivo().CargaLoQueSirva(qrl);
        QCOMPARE(abierto.noCargados, QStringList{"LEPSWSSID1"});
        QCOMPARE(u.p().Campo("LEPSWSSID1"), QStringLiteral("a mano"));
        if (campo != "LEPSWSSID1")
            QCOMPARE(u.p().Campo(campo), valor);
        QVERIFY2(abierto.mensaje.contains("[WIFI] CONT1"), qPrintable(abierto.mensaje));

        // Sin esa clave no sale nada: lo recuperado viene del archivo de clave.
        Puesto otro(dir.filePath("otra"));
        // A key folder that does not exist leaves all four encrypted values unreadable.
        QCOMPARE(otro.archivo().CargaConfiguracion(qrl).secretosIlegibles, 4);
    }

    // Lo que muestra la ventana tras leer una placa, guardado y vuelto a abrir:
    // el campo queda como al salir de él, o el guardado lo nombra (con su
    // parámetro) y deja la clave vacía; en los dos casos el archivo se abre
    // entero, también para quorel.
    void idaYVueltaPorLaVentana_data()
    {
        // One row per shared round-trip case; the row holds only the index, and the slot fetches
        // the case by position.
        QTest::addColumn<int>("caso");
        for (int i = 0; i < CasosIdaVuelta().size(); ++i)
            QTest::newRow(CasosIdaVuelta().at(i).nombre) << i;
    }
    void idaYVueltaPorLaVentana()
    {
        QFETCH(int, caso);
        // Each case names a form field, its "SECTION/KEY" in the file, the value to type, the
        // expected loaded text and the parameter number used in messages; an empty expected text
        // means the save must refuse that value.
        const CasoIdaVuelta& c = CasosIdaVuelta().at(caso);
        const QString campo = QString::fromLatin1(c.campo);
        const QString clave = QString::fromLatin1(c.clave);
        QTemporaryDir dir;
        const QString ruta = dir.filePath("copia.qrl");
        Puesto u(clave_);
        LlenaTodo(u.p());
        u.p().PonCampo(campo, c.valor);
        const EstadoArchivo guardado = u.archivo().GuardaConfiguracion(ruta);
        QVERIFY2(guardado.ok, qPrintable(guardado.mensaje));
        const ArchivoIni ini = ArchivoIni::DesdeBytes(LeeBytes(ruta));
        if (c.cargado.isEmpty()) {
            QCOMPARE(guardado.sinGuardar, QStringList{clave});
            QVERIFY2(guardado.mensaje.contains(QStringLiteral("(parámetro %1): ").arg(c.indice)), qPrintable(guardado.mensaje));
            // section('/', 0, 0) takes the part before the slash and section('/', 1) the rest, so
            // "WIFI/SSID1" is read as section WIFI, key SSID1; that entry must be written empty.
            QCOMPARE(ini.Lee(clave.section(u'/', 0, 0), clave.section(u'/', 1)), QString());
        } else {
            QVERIFY2(guardado.sinGuardar.isEmpty(), qPrintable(guardado.mensaje));
        }

        Formulario registro;
        // Whatever the save did with the case value, the strict reader must accept the whole file.
        const EstadoArchivo entero = u.archivo().LeeConfiguracion(ruta, registro);
        QVERIFY2(entero.ok, qPrintable(entero.mensaje));
        Puesto otro(clave_);
        // Set to "antes" so that an empty expected value proves the load replaced the field's
        // text.
        otro.p().PonCampo(campo, QStringLiteral("antes"));
        const EstadoArchivo abierto = otro.archivo().CargaLoQueSirva(ruta);
        QVERIFY2(abierto.ok && abierto.noCargados.isEmpty(), qPrintable(abierto.mensaje));
        // Identity fields are saved but never loaded, so their text is not compared.
        if (ClaveQrlDeControl(QLatin1String(c.campo))->forma != FormaClave::Identidad)
            QCOMPARE(otro.p().Campo(campo), c.cargado);
    }

    // Abrir en la ventana carga cada campo que puede; los que no, se quedan
    // como estaban y un solo mensaje los nombra a todos con su motivo.
    void abrirCargaLoQueSirve()
    {
        QTemporaryDir dir;
        const QString ruta = dir.filePath("mezcla.qrl");
        // Three keys are bad for different reasons: Puerto1 is too long, Protocolo1 is in lower
        // case and SSID1 holds ']'. CODZO1 and SSID2 are valid.
        EscribeBytes(ruta,
                     "[Servidor]\r\nServidor1=nuevo.example.com\r\nPuerto1=12345678\r\nProtocolo1=talmo\r\n"
                     "[ENTRADA]\r\nCODZO1=7\r\n[WIFI]\r\nSSID1=Mi]Red\r\nSSID2=Taller\r\n");
        Puesto u(clave_);
        u.p().PonCampo("LabeledEdit2", QStringLiteral("7001"));
        u.p().PonCampo("LESSID1", QStringLiteral("Anterior"));
        u.p().form.PonMarcado("RadioButton1", true);
        // Loads the valid values even though e.ok is false; e.motivos holds one reason per bad
        // key.
        const EstadoArchivo e = u.archivo().CargaLoQueSirva(ruta);
        QVERIFY(!e.ok);
        QCOMPARE(e.motivos.size(), 3);
        QVERIFY2(e.mensaje.startsWith("De \"" + ruta + "\" se cargó todo menos estos valores"), qPrintable(e.mensaje));
        for (const char* clave : {"[Servidor] Puerto1: «12345678» tiene 8 caracteres", "[Servidor] Protocolo1: «talmo»",
                                  "[WIFI] SSID1: «Mi]Red» lleva «]»"})
            QVERIFY2(e.mensaje.contains(QString::fromUtf8(clave)), qPrintable(e.mensaje));
        QCOMPARE(u.p().Campo("LabeledEdit1"), "nuevo.example.com");
        // Worked example: CODZO1=7 is loaded into LabeledEdit31 padded to three digits, "007".
        QCOMPARE(u.p().Campo("LabeledEdit31"), "007");
        QCOMPARE(u.p().Campo("LESSID2"), "Taller");
        // The fields of the refused keys keep their earlier state, including RadioButton1, which
        // the bad Protocolo1 would otherwise have changed.
        QCOMPARE(u.p().Campo("LabeledEdit2"), "7001");
        QCOMPARE(u.p().Campo("LESSID1"), "Anterior");
        QVERIFY(u.p().form.Marcado("RadioButton1"));
        // quorel, en cambio, no usa nada de él y nombra las tres claves.
        Formulario registro;
        // The strict reader refuses the same file with exactly the same list of reasons.
        const EstadoArchivo todo = u.archivo().LeeConfiguracion(ruta, registro);
        QVERIFY(!todo.ok);
        QVERIFY2(todo.mensaje.contains("no se cargó porque estos valores no sirven"), qPrintable(todo.mensaje));
        QCOMPARE(todo.motivos, e.motivos);
    }

    // Contraseñas que esta cuenta no puede descifrar: abrir las deja vacías,
    // lo dice en un cuadro que las nombra, no se envían a la placa y Guardar
    // encima las devuelve byte a byte; la que el usuario escribe sí cambia.
    void secretoIlegibleSeConservaAlGuardar()
    {
        QTemporaryDir dir;
        const QString ruta = dir.filePath("ajeno.qrl");
        {
            // The foreign account's Puesto lives only inside this block, so it is gone before
            // "this" account opens the file.
            Puesto otra(dir.filePath("otra-cuenta"));
            LlenaTodo(otra.p());
            QVERIFY(otra.archivo().GuardaConfiguracion(ruta).ok);
        }
        // Snapshot of the foreign entries, compared byte for byte after the save below.
        const ArchivoIni antes = ArchivoIni::DesdeBytes(LeeBytes(ruta));
        Puesto u(clave_);
        // An authorised board is connected so the send attempt below has a target.
        u.b.ConectaAutorizada("QRL-GSM3-WIFI");
        u.archivo().AbreConfiguracion(ruta);
        QCOMPARE(u.b.vista.mensajes.size(), 1);
        const QString cuadro = u.b.vista.mensajes.first();
        for (const char* clave : {"[CUENTA] COVE", "[CELULAR] CONT1", "[CELULAR] CONT2", "[WIFI] CONT1", "[WIFI] CONT2"})
            QVERIFY2(cuadro.contains(QString::fromLatin1(clave)), qPrintable(cuadro));
        QVERIFY2(cuadro.contains("se guardó en otra cuenta de usuario"), qPrintable(cuadro));
        // All five undecryptable secrets are kept in the form for the next save.
        QCOMPARE(SecretosRetenidos(u.p().form).size(), 5);
        QCOMPARE(u.p().Campo("LEPSWSSID1"), QString());

        // Nada sale hacia la placa con una contraseña vacía.
        u.b.Nuevas();
        // Queued answer for the confirmation the button asks; with it the send is attempted and
        // then refused because a password is empty.
        u.b.vista.respuestas = {true};
        u.p().Pulsa(QStringLiteral("ProgramacinGlobal1"));
        QVERIFY2(u.b.vista.mensajes.last().startsWith("No se puede enviar: el valor de"), qPrintable(u.b.vista.mensajes.last()));
        QVERIFY(u.b.Nuevas().isEmpty());

        u.p().PonCampo("LEPSWSSID2", QStringLiteral("nueva-clave"));
        // Typing a new value removes that field from the retained set, leaving four.
        QCOMPARE(SecretosRetenidos(u.p().form).size(), 4);
        // Saving over the same path writes the four retained values back unchanged and encrypts
        // the typed one with this account's key.
        const EstadoArchivo g = u.archivo().GuardaConfiguracion(ruta);
        QVERIFY2(g.ok, qPrintable(g.mensaje));
        const ArchivoIni despues = ArchivoIni::DesdeBytes(LeeBytes(ruta));
        for (const auto& [seccion, clave] : {std::pair{"CUENTA", "COVE"}, std::pair{"CELULAR", "CONT1"},
                                             std::pair{"CELULAR", "CONT2"}, std::pair{"WIFI", "CONT1"}})
            QCOMPARE(despues.Lee(seccion, clave), antes.Lee(seccion, clave));
        QVERIFY(despues.Lee("WIFI", "CONT2") != antes.Lee("WIFI", "CONT2"));
        // La cuenta que lo escribió sigue leyendo lo suyo.
        Puesto otra(dir.filePath("otra-cuenta"));
        Formulario registro;
        const EstadoArchivo l = otra.archivo().LeeConfiguracion(ruta, registro);
        // The writing account reads its own four values again; only WIFI CONT2, now under this
        // account's key, is unreadable to it.
        QCOMPARE(l.secretosIlegibles, 1);
        QCOMPARE(registro.Texto("LECodigoVerificacion"), QStringLiteral("123456789"));
        QCOMPARE(registro.Texto("LEPSWSSID1"), QStringLiteral("wifi ñ€ clave "));
    }

    void actualizaArchivoExistente()
    {
        QTemporaryDir dir;
        const QString ruta = dir.filePath("viejo.qrl");
        // The hand-made file has a comment, lower-case section names, blanks around '=', a foreign
        // key, a foreign section with LF-only endings and blank lines.
        EscribeBytes(ruta,
                     "; hecho a mano\r\n"
                     "[servidor]\r\n"
                     "servidor1 = viejo.ejemplo\r\n"
                     "Notas=no tocar\r\n"
                     "\r\n"
                     "[Extra]\n"  // solo LF: también se lee
                     "Clave=valor ajeno\n"
                     "[red]\r\n"
                     "DHCP=ON\r\n"
                     "\r\n");
        Puesto u(clave_);
        u.p().PonCampo("LabeledEdit1", QStringLiteral("nuevo.ejemplo"));
        u.p().PonCampo("LabeledEdit13", QStringLiteral("255.255.0.0"));
        u.p().PonCampo("LETecladoHW", QStringLiteral("21"));
        // The save updates this file in place instead of writing it from scratch.
        QVERIFY(u.archivo().GuardaConfiguracion(ruta).ok);
        const QByteArray bytes = LeeBytes(ruta);
        // After the save every line ends in CRLF: no doubled CR, and every LF belongs to a CRLF,
        // including the lines that had only LF.
        QVERIFY(!bytes.contains("\r\r"));
        QCOMPARE(bytes.count("\n"), bytes.count("\r\n"));
        // Decodes as Windows-1252 and splits on CRLF so line positions can be checked one by one.
        const QStringList l = DeCodigo1252(bytes).split("\r\n");
        // Las líneas ajenas siguen en su sitio; los valores se cambian donde están.
        QCOMPARE(l.at(0), QStringLiteral("; hecho a mano"));
        QCOMPARE(l.at(1), QStringLiteral("[servidor]"));
        // The existing key keeps its place and spelling but is rewritten as "key=value" without
        // the blanks.
        QCOMPARE(l.at(2), QStringLiteral("servidor1=nuevo.ejemplo"));
        QCOMPARE(l.at(3), QStringLiteral("Notas=no tocar"));
        // Las claves que faltaban, al final de su sección y antes de la línea en blanco.
        QCOMPARE(l.at(4), QStringLiteral("Puerto1="));
        const int extra = l.indexOf(QStringLiteral("[Extra]"));
        QVERIFY(extra > 4);
        // The foreign section keeps its blank line before it and its own key after it; the
        // existing DHCP value becomes OFF because CheckBox2 is off.
        QCOMPARE(l.at(extra - 1), QString());
        QCOMPARE(l.at(extra + 1), QStringLiteral("Clave=valor ajeno"));
        QCOMPARE(l.at(extra + 2), QStringLiteral("[red]"));
        QCOMPARE(l.at(extra + 3), QStringLiteral("DHCP=OFF"));
        // MSK, missing from [red], is added inside that section after DHCP.
        QVERIFY(l.indexOf(QStringLiteral("MSK=255.255.0.0")) > extra + 3);
        // Las secciones que faltaban, al final del archivo y en el orden de siempre.
        const int ntp = l.indexOf(QStringLiteral("[NTP]"));
        const int comunicador = l.indexOf(QStringLiteral("[COMUNICADOR]"));
        const int bus = l.indexOf(QStringLiteral("[BUS]"));
        // COMUNICADOR, NTP and BUS were absent; they are appended after the existing [red] content
        // in the standard order.
        QVERIFY(comunicador > l.indexOf(QStringLiteral("MSK=255.255.0.0")));
        QVERIFY(comunicador < ntp && ntp < bus);
        QCOMPARE(l.at(bus + 1), QStringLiteral("TECLADO=21"));
        // Existing sections are matched regardless of case, so no second copy is appended.
        QCOMPARE(l.count(QStringLiteral("[Servidor]")) + l.count(QStringLiteral("[servidor]")), 1);
        QCOMPARE(l.count(QStringLiteral("[Red]")) + l.count(QStringLiteral("[red]")), 1);
    }

    // Section and key names are matched regardless of case, keys and values are trimmed of outer
    // blanks, and the tab inside the TZ value is kept.
    void nombresSinMayusculasYBlancos()
    {
        QTemporaryDir dir;
        const QString ruta = dir.filePath("m.qrl");
        EscribeBytes(ruta,
                     "[ntp]\r\n  ntps =  hora.ejemplo  \r\ntz=(UTC+05:45)\tKathmandu\r\n"
                     "[Cuenta]\r\nrepa1=SI\r\n[bus]\r\nctap5=00AB\r\n");
        Puesto u(clave_);
        QVERIFY(u.archivo().CargaConfiguracion(ruta).ok);
        QCOMPARE(u.p().Campo("LabeledEdit14"), QStringLiteral("hora.ejemplo"));
        QCOMPARE(u.p().Campo("ComboBox1"), QStringLiteral("(UTC+05:45)\tKathmandu"));
        QVERIFY(u.p().form.Marcado("CBCuenta"));
        QCOMPARE(u.p().Campo("LECuentaP5"), QStringLiteral("00AB"));
    }

    // A file with no [Red] section turns DHCP off and empties the five network fields, even though
    // they held values before.
    void archivoSinRed()
    {
        QTemporaryDir dir;
        const QString ruta = dir.filePath("sinred.qrl");
        EscribeBytes(ruta, "[Servidor]\r\nServidor1=x\r\n");
        Puesto u(clave_);
        u.p().form.PonMarcado("CheckBox2", true);
        for (const char* c : {"LabeledEdit9", "LabeledEdit10", "LabeledEdit11", "LabeledEdit12", "LabeledEdit13"})
            u.p().PonCampo(QString::fromLatin1(c), QStringLiteral("1.2.3.4"));
        QStringList cambios;
        // Records each control whose checked state changes through the form's Cambiado signal.
        QObject::connect(&u.p().form, &Formulario::Cambiado, [&](const QString& c, Propiedad pr) {
            if (pr == Propiedad::Marcado)
                cambios.append(c);
        });
        QVERIFY(u.archivo().CargaConfiguracion(ruta).ok);
        // El cambio de DHCP pasa por el formulario: su manejador corre como con el usuario.
        QVERIFY(cambios.contains(QStringLiteral("CheckBox2")));
        QVERIFY(!u.p().form.Marcado("CheckBox2"));
        for (const char* c : {"LabeledEdit9", "LabeledEdit10", "LabeledEdit11", "LabeledEdit12", "LabeledEdit13"})
            QCOMPARE(u.p().Campo(QString::fromLatin1(c)), QString());
    }

    // Archivos que no se cargan: el mensaje (con lo que se espera en él, y sin
    // ningún valor secreto), ningún campo cambia y nada va a la placa. Por el
    // menú Abrir, el mismo mensaje en un cuadro.
    void archivoQueNoSeCarga_data()
    {
        QTest::addColumn<QByteArray>("bytes");  // "<tubería>", "<carpeta>": eso en lugar de un archivo
        QTest::addColumn<QStringList>("mensaje");
        // Valid server lines that most rows start with, so each failure comes from the lines added
        // after them.
        const QByteArray cabeza = "[Servidor]\r\nServidor1=central.example.com\r\nPuerto1=7001\r\n";
        QTest::newRow("SSID con corchete") << cabeza + "[WIFI]\r\nSSID1=Mi]Red\r\n"
                                           << QStringList{"[WIFI] SSID1: «Mi]Red» lleva «]», que en la trama marca el final"};
        QTest::newRow("código con corchete") << cabeza + "[CUENTA]\r\nCOVE=abc]defgh\r\n"
                                             << QStringList{"[CUENTA] COVE: el valor lleva «]»", "<sin>abc"};
        QTest::newRow("código que ninguna placa toma")
            << cabeza + "[CUENTA]\r\nCOVE=12345678901234567890\r\n"
            << QStringList{"[CUENTA] COVE: el valor tiene 20 caracteres y admite como máximo 9", "<sin>1234567890"};
        QTest::newRow("contraseña con corchete") << cabeza + "[CELULAR]\r\nCONT2=se]creta\r\n"
                                                 << QStringList{"[CELULAR] CONT2: el valor lleva «]»", "<sin>se]creta"};
        QTest::newRow("protocolo en minúsculas") << cabeza + "Protocolo1=talmo\r\n"
                                                 << QStringList{"[Servidor] Protocolo1: «talmo» no es un protocolo"};
        QTest::newRow("DHCP dudoso") << cabeza + "[Red]\r\nDHCP=maybe\r\n"
                                     << QStringList{"[Red] DHCP: «maybe» no vale: se espera ON u OFF, en mayúsculas"};
        QTest::newRow("partición 1 en minúsculas") << cabeza + "[CUENTA]\r\nREPA1=si\r\n"
                                                   << QStringList{"[CUENTA] REPA1: «si» no vale: se espera SI o NO"};
        QTest::newRow("puerto con letras") << QByteArray("[Servidor]\r\nPuerto1=abc\r\n")
                                           << QStringList{"[Servidor] Puerto1: «abc» solo puede llevar cifras"};
        QTest::newRow("zona de 4 cifras") << cabeza + "[ENTRADA]\r\nCODZO1=1234\r\n"
                                          << QStringList{"[ENTRADA] CODZO1: «1234» tiene 4 caracteres y admite como máximo 3"};
        QTest::newRow("keep alive con letras") << cabeza + "KEEPALIVE=cinco\r\n"
                                               << QStringList{"[Servidor] KEEPALIVE: «cinco» solo puede llevar cifras"};
        // Worked example: 5000 characters exceed the frame limit of 4089 that the message states.
        QTest::newRow("no cabe en una trama") << cabeza + "[NTP]\r\nNTPS=" + QByteArray(5000, 'n')
                + "\r\n" << QStringList{"[NTP] NTPS: el valor tiene 5000 caracteres y no cabe en una trama (como máximo 4089)"};
        QTest::newRow("SSID fuera de Windows-1252")
            << "\xEF\xBB\xBF" + cabeza + "[WIFI]\r\nSSID1=Casa\xE2\x98\x83\r\n"
            << QStringList{"[WIFI] SSID1: «Casa☃» lleva «☃», que la placa no puede recibir"};
        QTest::newRow("SSID fuera de Windows-1252, sin BOM")
            << cabeza + "[WIFI]\r\nSSID1=Casa\xE2\x98\x83\r\n"
            << QStringList{"[WIFI] SSID1: «Casa☃» lleva «☃», que la placa no puede recibir"};
        // The file lists Servidor, WIFI and ENTRADA, yet the expected message names ENTRADA before
        // WIFI, so the reasons follow the standard section order, not the order in the file.
        QTest::newRow("todo lo que falla, en orden")
            << QByteArray("[Servidor]\r\nPuerto1=abc\r\nProtocolo1=x\r\n[WIFI]\r\nSSID2=a]\r\n[ENTRADA]\r\n"
                          "CODZO1=1x\r\n")
            << QStringList{"no se cargó porque estos valores no sirven:\n[Servidor] Puerto1: «abc» solo puede llevar cifras (0 a "
                           "9).\n[Servidor] Protocolo1: «x» no es un protocolo: se espera SIA o TALMO, en mayúsculas.\n[ENTRADA] "
                           "CODZO1: «1x» solo puede llevar cifras (0 a 9).\n[WIFI] SSID2: «a]» lleva «]»"};
        // No es una configuración.
        QTest::newRow("foto") << QByteArray("\xFF\xD8\xFF\xE0\x00\x10JFIF\x00\x01", 12)
                              << QStringList{"no es un archivo de configuración Quorel: tiene datos binarios."};
        QTest::newRow("notas") << QByteArray("Comprar cables\r\nLlamar al cliente\r\n")
                               << QStringList{"no es un archivo de configuración Quorel: la línea 1 no es ni una sección"};
        QTest::newRow("plan de lote") << QByteArray("MAC;ARCHIVO\r\n00:1E:C0:10:00:01;a.qrl\r\n")
                                      << QStringList{"la línea 1 no es ni una sección ni «clave=valor»"};
        QTest::newRow("claves sin sección") << QByteArray("Servidor1=a\r\n")
                                            << QStringList{"no tiene ninguna sección de una configuración Quorel"};
        QTest::newRow("vacío") << QByteArray("\r\n") << QStringList{"no tiene ninguna sección de una configuración Quorel"};
        QTest::newRow("sección repetida")
            << cabeza + "[Red]\r\nDHCP=ON\r\n[servidor]\r\nServidor1=otro\r\n"
            << QStringList{"no es un archivo de configuración Quorel: la sección [servidor] aparece dos veces (líneas 1 y 6)."};
        QTest::newRow("clave repetida") << cabeza + "puerto1=7002\r\n"
                                        << QStringList{"la clave [Servidor] Puerto1 aparece dos veces (líneas 3 y 4)"};
        QTest::newRow("tubería") << QByteArray("<tubería>") << QStringList{"no es un archivo normal"};
        QTest::newRow("carpeta") << QByteArray("<carpeta>") << QStringList{"es una carpeta."};
    }
    void archivoQueNoSeCarga()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QStringList, mensaje);
        QTemporaryDir dir;
        const QString ruta = dir.filePath("malo.qrl");
        // For the last two rows a named pipe or a folder is placed at the path instead of a file.
        if (bytes == "<tubería>")
            QCOMPARE(mkfifo(QFile::encodeName(ruta).constData(), 0600), 0);
        else if (bytes == "<carpeta>")
            QVERIFY(QDir().mkpath(ruta));
        else
            EscribeBytes(ruta, bytes);
        Puesto u(clave_);
        u.b.ConectaAutorizada(QStringLiteral("QRL-AIR2"));
        LlenaTodo(u.p());
        QStringList antes;
        // Snapshot of every mapped field as "name=text" plus '+' or '-' for its checked state,
        // compared after the load to prove nothing changed.
        for (const ClaveQrl& c : ClavesQrl())
            antes << c.campo + u'=' + u.p().Campo(c.campo) + (u.p().form.Marcado(c.campo) ? u'+' : u'-');
        const EstadoArchivo e = u.archivo().CargaConfiguracion(ruta);
        QVERIFY(!e.ok);
        for (const QString& m : mensaje) {
            // Lines starting with "<sin>" list text that must be absent; the other lines list text
            // that must appear.
            if (m.startsWith("<sin>"))
                QVERIFY2(!e.mensaje.contains(m.mid(5)), qPrintable(e.mensaje));
            else
                QVERIFY2(e.mensaje.contains(m), qPrintable(e.mensaje));
        }
        // The message gives the path with native separators.
        QVERIFY2(e.mensaje.contains(QDir::toNativeSeparators(ruta)), qPrintable(e.mensaje));
        for (const auto& secreto : kSecretos)
            QVERIFY(!e.mensaje.contains(secreto.second));
        QStringList despues;
        for (const ClaveQrl& c : ClavesQrl())
            despues << c.campo + u'=' + u.p().Campo(c.campo) + (u.p().form.Marcado(c.campo) ? u'+' : u'-');
        QCOMPARE(despues, antes);
        QVERIFY(u.b.Peticiones().isEmpty());

        // El menú Abrir: un archivo que no es una configuración no carga nada y
        // lo dice igual; con valores que no sirven carga lo demás, deja esos
        // campos como estaban y nombra cada clave en un solo cuadro.
        u.b.vista.archivos = {ruta};
        // Pulsa returns true when the file object handles that action name.
        QVERIFY(u.archivo().Pulsa("Abrir1"));
        QCOMPARE(u.b.vista.mensajes.size(), 1);
        // An empty noCargados means the file was refused as a whole: the box shows the same
        // message as the direct load and no field changed. Otherwise the menu loaded the rest and
        // names each reason.
        if (e.noCargados.isEmpty()) {
            QCOMPARE(u.b.vista.mensajes, QStringList{e.mensaje});
            QCOMPARE(despues, antes);
            return;
        }
        const QString cuadro = u.b.vista.mensajes.first();
        QVERIFY2(cuadro.startsWith("De \"" + QDir::toNativeSeparators(ruta) + "\" se cargó todo menos"), qPrintable(cuadro));
        for (const QString& motivo : e.motivos)
            QVERIFY2(cuadro.contains(motivo), qPrintable(cuadro));
        // Each field that was not loaded must still match its snapshot line, text and checked
        // state.
        for (const QString& campo : e.noCargados)
            for (const QString& linea : antes)
                if (linea.startsWith(campo + u'='))
                    QCOMPARE(u.p().Campo(campo) + (u.p().form.Marcado(campo) ? u'+' : u'-'), linea.mid(campo.size() + 1));
    }

    // Solo "SIA" y "TALMO", tal cual: otra palabra no se deja de lado como si
    // no estuviera, y el archivo entero no se carga.
    void protocolos_data()
    {
        // Rows give the line added after Puerto1, whether the load succeeds, and the expected
        // states of RadioButton3 and RadioButton4, which both start on. Worked example:
        // "Protocolo2=SIA" keeps RadioButton3 on and turns RadioButton4 off; an empty value or a
        // missing key keeps both on; a refused word also keeps both on because nothing is loaded.
        QTest::addColumn<QByteArray>("linea");
        QTest::addColumn<bool>("carga");
        QTest::addColumn<bool>("rb3");
        QTest::addColumn<bool>("rb4");
        QTest::newRow("TALMO") << QByteArray("Protocolo2=TALMO") << true << false << true;
        QTest::newRow("SIA") << QByteArray("Protocolo2=SIA") << true << true << false;
        QTest::newRow("sia en minúsculas") << QByteArray("Protocolo2=sia") << false << true << true;
        QTest::newRow("otro valor") << QByteArray("Protocolo2=KORVA") << false << true << true;
        QTest::newRow("sin la clave") << QByteArray("Otra=1") << true << true << true;
        QTest::newRow("vacía, como sin la clave") << QByteArray("Protocolo2=") << true << true << true;
        // Key and value are trimmed, so blanks around TALMO still select it.
        QTest::newRow("con blancos") << QByteArray("Protocolo2 = TALMO ") << true << false << true;
    }
    void protocolos()
    {
        QFETCH(QByteArray, linea);
        QFETCH(bool, carga);
        QFETCH(bool, rb3);
        QFETCH(bool, rb4);
        QTemporaryDir dir;
        const QString ruta = dir.filePath("p.qrl");
        // Con otra clave suya: sin ninguna, el archivo no sería una configuración.
        EscribeBytes(ruta, "[Servidor]\r\nPuerto1=7001\r\n" + linea + "\r\n");
        Puesto u(clave_);
        // Ambos encendidos antes: así se ve cuál cambió y cuál quedó como estaba.
        u.p().form.PonMarcado("RadioButton3", true);
        u.p().form.PonMarcado("RadioButton4", true);
        const EstadoArchivo e = u.archivo().CargaConfiguracion(ruta);
        QCOMPARE(e.ok, carga);
        if (!carga)
            QVERIFY2(e.mensaje.contains(QString::fromUtf8("[Servidor] Protocolo2: «" + linea.mid(11)
                                                          + "» no es un protocolo: se espera SIA o TALMO")),
                     qPrintable(e.mensaje));
        QCOMPARE(u.p().form.Marcado("RadioButton3"), rb3);
        QCOMPARE(u.p().form.Marcado("RadioButton4"), rb4);
    }

    void dialogos()
    {
        QTemporaryDir dir;
        Puesto u(clave_);
        const QString datos = GetQuorelDataPath();
        // Cancelar: no se escribe nada.
        const QStringList antes = QDir(datos).entryList(QDir::Files);
        // No file is queued in the fake view, so the save dialog returns nothing and the data
        // folder's file list must stay the same.
        u.archivo().SaveFormDataWithDialog();
        QCOMPARE(QDir(datos).entryList(QDir::Files), antes);
        // Sin extensión: se añade .qrl.
        u.b.vista.archivos = {dir.filePath("sinext")};
        // The queued path has no extension; the file appears with ".qrl" added and no message is
        // shown.
        QVERIFY(u.archivo().Pulsa("Guardar1"));
        QVERIFY(QFileInfo::exists(dir.filePath("sinext.qrl")));
        QVERIFY(u.b.vista.mensajes.isEmpty());
        // Abrir un archivo que no existe: nada, ni siquiera un mensaje.
        u.p().PonCampo("LabeledEdit1", QStringLiteral("queda"));
        // A missing file picked in the open dialog is ignored silently, and the field keeps
        // "queda".
        u.b.vista.archivos = {dir.filePath("no-existe.qrl")};
        QVERIFY(u.archivo().Pulsa("Abrir1"));
        QCOMPARE(u.p().Campo("LabeledEdit1"), QStringLiteral("queda"));
        QVERIFY(u.b.vista.mensajes.isEmpty());
        // Abrir cancelado.
        u.archivo().LoadFormDataWithDialog();
        QCOMPARE(u.p().Campo("LabeledEdit1"), QStringLiteral("queda"));
        // Pulsa returns false for an action the file object does not handle.
        QVERIFY(!u.archivo().Pulsa("Reinicio"));
        // Sin diálogo, el archivo que falta se explica.
        const EstadoArchivo e = u.archivo().CargaConfiguracion(dir.filePath("no-existe.qrl"));
        QVERIFY(!e.ok);
        QVERIFY(e.mensaje.startsWith(QLatin1String("No existe el archivo")));
    }

    // Guardar no toca lo que no es una configuración ni escribe donde no se
    // guarda un archivo: el motivo de verdad, en español, y los bytes que
    // había quedan iguales. Por el menú, en un cuadro.
    void guardarDondeNoSeDebe_data()
    {
        // Rows give the target name (absolute when it starts with '/'), the earlier content and
        // the expected part of the failure text.
        QTest::addColumn<QString>("destino");
        QTest::addColumn<QByteArray>("antes");  // "<tubería>"; vacío: no existe
        QTest::addColumn<QString>("mensaje");   // vacío: se guarda
        QTest::newRow("foto")
            << "foto.jpg" << QByteArray("\xFF\xD8\xFF\xE0\x00\x10JFIF\x00\x01", 12)
            << "ya existe un archivo con ese nombre que no es una configuración Quorel (tiene datos binarios); no "
               "se toca.";
        QTest::newRow("notas") << "notas.txt" << QByteArray("Llamar al cliente\r\n")
                               << "no es una configuración Quorel (la línea 1 no es ni una sección ni «clave=valor»)";
        QTest::newRow("sección repetida") << "doble.qrl" << QByteArray("[Red]\r\nDHCP=ON\r\n[RED]\r\n")
                                          << "(la sección [RED] aparece dos veces (líneas 1 y 3))";
        QTest::newRow("INI de otro programa con [Red]")
            << "otro.ini" << QByteArray("[Red]\r\ncolor=azul\r\n")
            << "(no tiene ninguna clave de una configuración Quorel ([COMUNICADOR] MOD";
        QTest::newRow("solo secciones nuestras")
            << "vacias.qrl" << QByteArray("[COMUNICADOR]\r\n[Red]\r\n") << "(no tiene ninguna clave de una configuración Quorel";
        // Los ajustes activos, aunque lleven una clave de una configuración.
        QTest::newRow("archivo de ajustes") << "ajustes.ini" << QByteArray("[Red]\r\nPuertoTcp=9880\r\nDHCP=ON\r\n")
                                            << "es el archivo de ajustes de este programa; no se toca.";
        QTest::newRow("tubería") << "tuberia.qrl" << QByteArray("<tubería>") << "no es un archivo normal";
        QTest::newRow("dispositivo") << "/dev/full" << QByteArray() << "no es un archivo normal";
        // Worked example: 300 'n' plus ".qrl" makes 304 characters, the length the message
        // reports, with the quoted name cut short by an ellipsis.
        QTest::newRow("nombre de 300") << QString(300, u'n') + ".qrl" << QByteArray()
                                       << "el nombre «nnnnnnnnnnnnnnnnnnnnnnnn…» es demasiado largo (304 caracteres";
        QTest::newRow("carpeta nueva sin nombre") << "nueva/" << QByteArray() << "falta el nombre del archivo.";
        // Un archivo vacío no tiene nada que estropear; uno con comentarios sí es suyo.
        QTest::newRow("vacío") << "vacio.qrl" << QByteArray("") << "";
        QTest::newRow("configuración") << "bien.qrl" << QByteArray("; de otro\r\n[NTP]\r\nNTPS=x\r\n") << "";
    }
    void guardarDondeNoSeDebe()
    {
        QFETCH(QString, destino);
        QFETCH(QByteArray, antes);
        QFETCH(QString, mensaje);
        QTemporaryDir dir;
        // Sin extensión, el menú añade ".qrl".
        const QString ruta = destino.startsWith(u'/') ? destino : dir.filePath(destino);
        if (antes == "<tubería>")
            QCOMPARE(mkfifo(QFile::encodeName(ruta).constData(), 0600), 0);
        else if (!antes.isEmpty() || destino == "vacio.qrl")
            EscribeBytes(ruta, antes);
        const QByteArray ajustesAntes = qgetenv("QUOREL_AJUSTES");
        // Points the settings-file path at ajustes.ini in this folder; the scope guard restores
        // the previous value on every exit from the slot, failed checks included.
        qputenv("QUOREL_AJUSTES", QFile::encodeName(dir.filePath("ajustes.ini")));
        const auto restituye = qScopeGuard([&ajustesAntes] { qputenv("QUOREL_AJUSTES", ajustesAntes); });
        Puesto u(clave_);
        LlenaTodo(u.p());
        const EstadoArchivo e = u.archivo().GuardaConfiguracion(ruta);
        // An empty expected text in a row means the save must succeed.
        QCOMPARE(e.ok, mensaje.isEmpty());
        if (!e.ok) {
            QVERIFY2(e.mensaje.startsWith("No se pudo guardar la configuración en \"") && e.mensaje.contains(mensaje),
                     qPrintable(e.mensaje));
            if (!antes.isEmpty() && antes != "<tubería>")
                QCOMPARE(LeeBytes(ruta), antes);
            // El menú añade ".qrl" a un nombre sin extensión: se prueba con los que la tienen.
            if (!QFileInfo(ruta).suffix().isEmpty()) {
                u.b.vista.archivos = {ruta};
                QVERIFY(u.archivo().Pulsa("Guardar1"));
                // The menu path shows exactly the direct save's message in one box.
                QCOMPARE(u.b.vista.mensajes, QStringList{e.mensaje});
            }
        } else {
            // Everything before "NTPS=" must survive. For "bien.qrl" that is the first 18 bytes,
            // the comment and the [NTP] line; for the empty file indexOf gives -1, left(-1)
            // returns the whole empty array, and any content starts with it.
            QVERIFY(LeeBytes(ruta).startsWith(antes.left(antes.indexOf("NTPS="))));
            QVERIFY(LeeBytes(ruta).contains("SSID1=v-LESSID1\r\n"));
        }
        // No file with ".quorel" in its name may remain in the folder, hidden ones included,
        // whether the save succeeded or failed.
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden).filter(".quorel"), QStringList());
    }

    // Los errores del sistema llegan traducidos por Qt si su traducción está
    // cargada: se reconocen igual que en inglés.
    void errorDelSistemaTraducido()
    {
        QTranslator traduccion;
        if (!traduccion.load(QStringLiteral("qtbase_es"), QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
            QSKIP("Sin la traducción española de Qt.");
        QCoreApplication::installTranslator(&traduccion);
        const QString traducido = QCoreApplication::translate("QIODevice", "No space left on device");
        const QString texto = TextoErrorArchivo(QFileDevice::ResourceError, traducido);
        // The translator is removed before any check, so a failing check that returns early cannot
        // leave it installed for later slots.
        QCoreApplication::removeTranslator(&traduccion);
        QVERIFY(traducido != QLatin1String("No space left on device"));
        QCOMPARE(texto, QStringLiteral("no queda espacio en el disco"));
        // Untranslated English system text is mapped to the same Spanish wording.
        QCOMPARE(TextoErrorArchivo(QFileDevice::OpenError, QStringLiteral("Permission denied")),
                 QStringLiteral("no hay permiso para usar el archivo"));
    }

    void guardadoQueNoPuedeCrearLaCarpeta()
    {
        QTemporaryDir dir;
        // A regular file named "estorbo" sits where the save needs a folder, so that folder cannot
        // be created.
        EscribeBytes(dir.filePath("estorbo"), "no soy una carpeta");
        Puesto u(clave_);
        u.b.vista.archivos = {dir.filePath("estorbo/sub/x.qrl")};
        u.archivo().SaveFormDataWithDialog();
        QCOMPARE(u.b.vista.mensajes.size(), 1);
        QVERIFY(u.b.vista.mensajes.first().startsWith(QStringLiteral("No se pudo guardar la configuración")));
        // The file in the way is left with its bytes untouched.
        QCOMPARE(LeeBytes(dir.filePath("estorbo")), QByteArray("no soy una carpeta"));
    }

    // El disco se llena a medio escribir: el archivo anterior queda entero y
    // no quedan restos del intento.
    void guardadoQueFallaAMedias()
    {
        if (!LimiteArchivo::Disponible())
            QSKIP("este sistema no limita el tamaño de los archivos de un proceso");
        QTemporaryDir dir;
        const QString ruta = dir.filePath("bueno.qrl");
        const QByteArray original = "[Servidor]\r\nServidor1=original\r\nPropia=se conserva\r\n";
        EscribeBytes(ruta, original);
        Puesto u(clave_);
        LlenaTodo(u.p());
        // Asks for the write key before the limit is set, so a full-length key already exists and
        // the limited write is the configuration itself.
        QVERIFY(u.archivo().Almacen().ClaveEscritura().size() == kLargoClaveSecreto);

        EstadoArchivo e;
        {
            // The limit holds only inside this block; the save after it runs without the limit.
            const LimiteArchivo limite(200);  // bytes: el archivo nuevo ocupa varios kilobytes
            QVERIFY(limite.Activo());
            e = u.archivo().GuardaConfiguracion(ruta);
        }

        QVERIFY(!e.ok);
        QVERIFY(e.mensaje.startsWith(QStringLiteral("No se pudo guardar la configuración")));
        QCOMPARE(LeeBytes(ruta), original);
        // Only the original file remains in the folder, hidden files included.
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"bueno.qrl"});
        for (const auto& s : kSecretos)
            QVERIFY(!e.mensaje.contains(s.second));
        // Y cuando hay sitio, la actualización conserva lo ajeno.
        QVERIFY(u.archivo().GuardaConfiguracion(ruta).ok);
        QVERIFY(LeeBytes(ruta).contains("Propia=se conserva\r\n"));
    }

    void sinClaveNoSeGuardaEnClaro()
    {
        QTemporaryDir dir;
        // A regular file named "archivo" makes "archivo/clave" impossible to create as a folder,
        // so no key can exist.
        EscribeBytes(dir.filePath("archivo"), "x");
        const QString ruta = dir.filePath("c.qrl");
        EscribeBytes(ruta, "[CUENTA]\r\nCOVE=\r\n");
        // La carpeta de la clave no se puede crear: hay un archivo en su lugar.
        Puesto u(dir.filePath("archivo/clave"));
        u.p().PonCampo("LEPSWSSID2", QStringLiteral("no-en-claro"));
        const EstadoArchivo e = u.archivo().GuardaConfiguracion(ruta);
        QVERIFY(!e.ok);
        QVERIFY(!e.mensaje.contains(QLatin1String("no-en-claro")));
        // The file keeps its earlier bytes; the save fails instead of writing the new password in
        // plaintext.
        QCOMPARE(LeeBytes(ruta), QByteArray("[CUENTA]\r\nCOVE=\r\n"));
    }

    void utf8ConBom()
    {
        QTemporaryDir dir;
        const QString ruta = dir.filePath("bom.qrl");
        // The BOM is dropped and the rest is decoded as UTF-8, so the two-byte á becomes one
        // character.
        EscribeBytes(ruta, "\xEF\xBB\xBF[NTP]\r\nTZ=(UTC-05:00)\tBogot\xC3\xA1, Lima\r\n");
        Puesto u(clave_);
        QVERIFY(u.archivo().CargaConfiguracion(ruta).ok);
        QCOMPARE(u.p().Campo("ComboBox1"), QStringLiteral("(UTC-05:00)\tBogotá, Lima"));
    }

    // Cómo se leen los bytes del archivo: UTF-8 (con BOM o sin él) si lo son
    // de punta a punta; si no, todo en Windows-1252, sin mezclar.
    void textoDelArchivo_data()
    {
        // Each row holds the lines of the WIFI section and the two expected SSIDs. Worked example:
        // in the mixed row the lone F1 makes the file invalid as UTF-8, so the whole file is read
        // as Windows-1252; the first SSID becomes "AÃ±o" while the second reads "Año".
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("ssid1");
        QTest::addColumn<QString>("ssid2");
        QTest::newRow("ASCII") << QByteArray("SSID1=Casa\r\nSSID2=Taller\r\n") << "Casa"
                               << "Taller";
        QTest::newRow("UTF-8 con BOM") << QByteArray("\xEF\xBB\xBFSSID1=A\xC3\xB1o\r\nSSID2=Bogot\xC3\xA1 \xE2\x82\xAC\r\n")
                                       << "Año"
                                       << "Bogotá €";
        QTest::newRow("UTF-8 sin BOM") << QByteArray("SSID1=A\xC3\xB1o\r\nSSID2=Bogot\xC3\xA1 \xE2\x82\xAC\r\n") << "Año"
                                       << "Bogotá €";
        // A UTF-8 sequence that appears only in a comment still makes the file valid UTF-8, and
        // the ASCII values read the same either way.
        QTest::newRow("UTF-8 sin BOM, solo en un comentario")
            << QByteArray("; guardado por Mart\xC3\xADn\r\nSSID1=Casa\r\nSSID2=Taller\r\n") << "Casa"
            << "Taller";
        QTest::newRow("Windows-1252") << QByteArray("SSID1=A\xF1o\r\nSSID2=Bogot\xE1 \x80\r\n") << "Año"
                                      << "Bogotá €";
        // A lone F1 at the end, with no line ending, is not valid UTF-8, so Windows-1252 applies
        // to the whole file.
        QTest::newRow("Windows-1252 con ñ al final") << QByteArray("SSID1=Espa\xF1\r\nSSID2=Ma\xF1") << "Españ"
                                                     << "Mañ";
        QTest::newRow("UTF-8 y Windows-1252 mezclados") << QByteArray("SSID1=A\xC3\xB1o\r\nSSID2=A\xF1o\r\n") << "AÃ±o"
                                                        << "Año";
        QTest::newRow("UTF-8 cortado al final") << QByteArray("SSID1=A\xC3\xB1o\r\nSSID2=Ni\xC3") << "AÃ±o"
                                                << "NiÃ";
        // Overlong and surrogate encodings do not count as UTF-8, so these files fall back to
        // Windows-1252 byte by byte.
        QTest::newRow("forma larga de UTF-8") << QByteArray("SSID1=A\xC3\xB1o\r\nSSID2=a\xC0\xAF"
                                                            "b\r\n")
                                              << "AÃ±o"
                                              << "aÀ¯b";
        QTest::newRow("suplente de UTF-16 en UTF-8") << QByteArray("SSID1=A\xC3\xB1o\r\nSSID2=x\xED\xA0\x80y\r\n") << "AÃ±o"
                                                     << "xí\u00A0€y";
    }
    void textoDelArchivo()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, ssid1);
        QFETCH(QString, ssid2);
        // La sección va después: el BOM, si lo hay, abre el archivo.
        const qsizetype inicio = bytes.startsWith("\xEF\xBB\xBF") ? 3 : 0;
        QByteArray archivo = bytes;
        archivo.insert(inicio, "[WIFI]\r\n");
        QTemporaryDir dir;
        const QString ruta = dir.filePath("texto.qrl");
        EscribeBytes(ruta, archivo);
        Puesto u(clave_);
        const EstadoArchivo e = u.archivo().CargaConfiguracion(ruta);
        QVERIFY2(e.ok, qPrintable(e.mensaje));
        QCOMPARE(u.p().Campo("LESSID1"), ssid1);
        QCOMPARE(u.p().Campo("LESSID2"), ssid2);
    }

    // Un .qrl retocado con un editor que guarda en UTF-8 sin BOM: la "ñ" llega
    // a la placa como un byte (F1), no como los dos de UTF-8, y al guardar el
    // archivo vuelve a Windows-1252 sin perder sus otras líneas.
    void utf8SinBomViajaEnWindows1252()
    {
        QTemporaryDir dir;
        const QString ruta = dir.filePath("editado.qrl");
        EscribeBytes(ruta,
                     "; retocado a mano\r\n[WIFI]\r\nSSID1=Se\xC3\xB1"
                     "al \xE2\x82\xAC\r\nCONT1=contrase\xC3\xB1"
                     "a\r\n");
        Puesto u(clave_);
        // Keeps the fake connection so the frames sent to it can be inspected.
        ConexionFalsa* c = u.b.ConectaAutorizada(QStringLiteral("QRL-AIR2"));
        const EstadoArchivo e = u.archivo().CargaConfiguracion(ruta);
        QVERIFY2(e.ok, qPrintable(e.mensaje));
        QCOMPARE(u.p().Campo("LESSID1"), QStringLiteral("Señal €"));

        c->enviado.clear();
        // The button sends one frame holding parameter 045 (SSID1), with its value in Windows-1252
        // bytes: F1 for the ñ and 80 for the euro sign.
        QVERIFY(u.p().Pulsa("Button26"));
        QCOMPARE(c->enviado.size(), 1);
        QVERIFY2(c->enviado.first().contains("#045[Se\xF1"
                                             "al \x80]"),
                 c->enviado.first().toHex(' ').constData());
        // Confirming 045 and advancing the fake clock by 1000 ms lets the next frame, parameter
        // 046 with the WiFi password, go out.
        u.b.Confirma("045");
        u.b.reloj.Avanza(1000);
        QCOMPARE(c->enviado.size(), 2);
        QVERIFY2(c->enviado.last().contains("#046[contrase\xF1"
                                            "a]"),
                 c->enviado.last().toHex(' ').constData());
        // C3 and E2 are the lead bytes of the UTF-8 forms in the file; none of them may reach the
        // board.
        for (const QByteArray& trama : c->enviado)
            QVERIFY2(!trama.contains('\xC3') && !trama.contains('\xE2'), trama.toHex(' ').constData());

        // The save keeps the comment line and writes the values back in Windows-1252.
        QVERIFY(u.archivo().GuardaConfiguracion(ruta).ok);
        const QByteArray guardado = LeeBytes(ruta);
        QVERIFY2(guardado.startsWith("; retocado a mano\r\n[WIFI]\r\nSSID1=Se\xF1"
                                     "al \x80\r\n"),
                 guardado.constData());
        QVERIFY(!guardado.contains('\xC3') && !guardado.contains('\xE2'));
    }

    // Un salto de línea en un valor partiría su línea y colaría claves: esa
    // clave se guarda vacía (ni se quita el salto, que guardaría otro valor) y
    // el mensaje la nombra; nada se cuela en el archivo.
    void valorConSaltoNoSeGuarda()
    {
        QTemporaryDir dir;
        const QString ruta = dir.filePath("salto.qrl");
        EscribeBytes(ruta, "[WIFI]\r\nSSID1=anterior\r\n");
        Puesto u(clave_);
        // The value tries to end its own line and add a [CUENTA] section with COVE=000.
        u.p().PonCampo("LESSID1", QStringLiteral("red\r\n[CUENTA]\r\nCOVE=000"));
        const EstadoArchivo e = u.archivo().GuardaConfiguracion(ruta);
        // The save still succeeds and lists the refused key in sinGuardar.
        QVERIFY(e.ok);
        QCOMPARE(e.sinGuardar, QStringList{"WIFI/SSID1"});
        // The message quotes the value with CR and LF shown as the escapes \r and \n.
        QVERIFY2(e.mensaje.contains("[WIFI] SSID1 (parámetro 045): «red\\r\\n[CUENTA]\\r\\nCOVE=000» lleva un salto de línea; "
                                    "se guardó vacío."),
                 qPrintable(e.mensaje));
        const ArchivoIni ini = ArchivoIni::DesdeBytes(LeeBytes(ruta));
        QCOMPARE(ini.Lee("WIFI", "SSID1"), QString());
        // Whatever is written for COVE, it must not start with the injected 000.
        QVERIFY(!ini.Lee("CUENTA", "COVE").startsWith("000"));
    }
};

// Runs all slots under a QCoreApplication, without a GUI.
QTEST_GUILESS_MAIN(TstArchivoConfiguracion)
#include "tst_archivo_configuracion.moc"

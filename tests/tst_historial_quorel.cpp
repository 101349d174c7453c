// El historial de quorel de punta a punta: el ejecutable contra procesos
// placa-simulada en loopback, con el historial y la clave en una carpeta
// temporal. Cada orden que toca una placa queda anotada (también la que se
// da por perdida y cada placa del lote), «quorel historial» lo lista como
// tabla, CSV o JSON con sus filtros, ningún secreto queda en claro, y sin
// historial que se pueda escribir la placa se programa igual con un aviso.
#include <QtTest>

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTcpServer>
#include <QTemporaryDir>
#include <memory>
#include <sys/stat.h>
#include <vector>

#include "apoyo/EjecucionPrograma.h"
#include "link/Codigo1252.h"

namespace {
// Two board MAC addresses. kMac1 is used by every single-board test; kMac2 appears only as the
// second board of the batch and as a filter value that must match nothing.
const QString kMac1 = QStringLiteral("00:1E:C0:20:00:01");
const QString kMac2 = QStringLiteral("00:1E:C0:20:00:02");
// Warning prefix quorel prints on stderr when it cannot write a history entry. Tests count it:
// absent when the history works, exactly once when the history folder cannot be created.
const QString kAvisoHistorial = QStringLiteral("quorel: No se pudo anotar en el historial: ");

// Builds the body of a configuration file for the given model and primary server, passed through
// ACodigo1252. It carries the WiFi passwords "clave-oficina" and "clave-taller" and
// COVE=123123123, the value later commands pass as --codigo and the secrecy checks search for in
// the database and the CSV.
QByteArray Qrl(const QString& modelo, const QString& servidor)
{
    return ACodigo1252(QStringLiteral("[COMUNICADOR]\r\nMOD=%1\r\n"
                                      "[Servidor]\r\nServidor1=%2\r\nPuerto1=7001\r\nProtocolo1=SIA\r\nServidor2=\r\n"
                                      "Puerto2=80\r\nProtocolo2=SIA\r\nServidor3=\r\nPuerto3=80\r\nProtocolo3=TALMO\r\n"
                                      "KEEPALIVE=120\r\n[Red]\r\nDHCP=ON\r\n[NTP]\r\nNTPS=pool.ntp.org\r\nTZ=(UTC-06:00)\r\n"
                                      "[CUENTA]\r\nCUENTA=5555\r\nCOVE=123123123\r\nREPA1=SI\r\n"
                                      "[ENTRADA]\r\nCORE1=130\r\nCODPA1=01\r\nCODZO1=009\r\nCORE2=130\r\nCODPA2=01\r\n"
                                      "CODZO2=010\r\n[WIFI]\r\nSSID1=Oficina\r\nCONT1=clave-oficina\r\nSSID2=Taller\r\n"
                                      "CONT2=clave-taller\r\n")
                           .arg(modelo, servidor));
}

// Each test builds its own Escena, so its temporary directory holds separate settings, key folder
// and history, and no test sees another's entries. The environment and TCP port it stores are
// shared by the boards it launches and the quorel commands it runs.
class Escena {
public:
    // The settings file is written first because its path must go into QUOREL_AJUSTES. Its values
    // keep listen and broadcast addresses on loopback and cut the pauses to 10 ms so each run
    // stays short.
    Escena()
    {
        QFile f(dir.filePath(QStringLiteral("ajustes.ini")));
        // If the file cannot be opened nothing is written, but its path still goes into the
        // environment below.
        if (f.open(QIODevice::WriteOnly))
            f.write("[Red]\nDireccionEscucha=127.0.0.1\nDifusionGeneral=127.0.0.2\nDifusionSubred=false\n"
                    "[Tiempos]\nPausaMs=10\nPausaLargaMs=10\nAckMs=800\nPruebaWifiMs=3000\n");
        entorno = QProcessEnvironment::systemEnvironment();
        entorno.insert(QStringLiteral("QUOREL_AJUSTES"), f.fileName());
        entorno.insert(QStringLiteral("QUOREL_CARPETA_CLAVE"), dir.filePath(QStringLiteral("clave")));
        entorno.insert(QStringLiteral("QUOREL_CARPETA_HISTORIAL"), dir.filePath(QStringLiteral("historial")));
        // The port is chosen once. Every board from Placa and every command from Quorel uses this
        // same number, which is how a command finds the board.
        tcp = PuertoTcpLibre();
    }
    QString Ruta(const QString& nombre) const { return dir.filePath(nombre); }
    // The database path the history commands report. The "N operaciones en" check compares against
    // it, and BytesDeLaBase reads it.
    QString Base() const { return dir.filePath(QStringLiteral("historial/historial.sqlite")); }
    void Escribe(const QString& nombre, const QByteArray& bytes)
    {
        QFile f(Ruta(nombre));
        // A failing QVERIFY here leaves only this helper; the calling test goes on and reports the
        // recorded failure.
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    }
    // Joins the main database file with its SQLite -wal and -shm companions, skipping any that do
    // not exist. A before-and-after comparison then also catches writes that reached only the
    // write-ahead log.
    QByteArray BytesDeLaBase() const
    {
        QByteArray todo;
        for (const char* sufijo : {"", "-wal", "-shm"}) {
            QFile f(Base() + QString::fromLatin1(sufijo));
            if (f.open(QIODevice::ReadOnly))
                todo += f.readAll();
        }
        return todo;
    }

    // Una placa de conexión directa, con su memoria en el archivo que se diga
    // (la misma placa de una orden a otra), que termina al cerrarse la conexión.
    void Placa(const QString& modelo, const QString& mac, const QString& memoria, const QStringList& extra = {})
    {
        // The serial is "S-" plus the MAC's last two characters; kMac1 ends in "01" and gives
        // "S-01", which the JSON check of "serie" expects. The same memory file across calls keeps
        // the board's state between commands, and extra arguments are appended after the fixed
        // ones.
        placas.Lanza(QStringList{"--modelo",
                                 modelo,
                                 "--mac",
                                 mac,
                                 "--serie",
                                 "S-" + mac.right(2),
                                 "--estado",
                                 Ruta(memoria),
                                 "--registro",
                                 Ruta(memoria + ".log"),
                                 "--puerto",
                                 QString::number(tcp),
                                 "--directo",
                                 "--una-vez",
                                 "--retardo-respuesta-ms",
                                 "0",
                                 "--retardo-prueba-ms",
                                 "50",
                                 "--reintento-ms",
                                 "50",
                                 "--reintento-total-ms",
                                 "20000",
                                 "--redes",
                                 "Oficina,4|Taller,3"}
                         + extra,
                     entorno);
    }
    // Con envoltorio, quorel corre dentro de ese programa (unshare...).
    Resultado Quorel(QStringList args, const QStringList& envoltorio = {})
    {
        // Only history listings skip the board options; other commands get the shared port and
        // short waits. The 2-second answer wait is the one the lost-parameter message quotes ("en
        // 2 segundos"). QList::startsWith looks only at the first argument.
        if (!args.startsWith(QStringLiteral("historial")))
            args << "--puerto-tcp" << QString::number(tcp) << "--espera-identificacion"
                 << "0.1"
                 << "--espera"
                 << "8"
                 << "--espera-respuesta"
                 << "2";
        // The working directory is the temporary folder, so relative names such as "placa.qrl"
        // resolve inside it. envoltorio, when not empty, wraps the run.
        Ejecucion e = EjecucionQuorel(args, entorno, dir.path());
        e.envoltorio = envoltorio;
        return EjecutaPrograma(e);
    }
    // Waits up to 10000 ms for every launched board to exit; callers assert the result before
    // starting the next board.
    bool EsperaPlacas() { return placas.EsperaTodas(10000); }

    QTemporaryDir dir;
    QProcessEnvironment entorno;
    quint16 tcp = 0;
    PlacasSimuladas placas;
};

// Invalid or non-array output yields an empty array, so size checks fail cleanly instead of
// crashing.
QJsonArray Lista(const Resultado& r) { return QJsonDocument::fromJson(r.salida.toUtf8()).array(); }

// Returns one string per entry. Booleans become "sí"/"no" so they compare with QStringList
// literals, and a missing field becomes an empty string.
QStringList Campo(const QJsonArray& lista, const char* campo)
{
    QStringList r;
    for (const QJsonValue& v : lista) {
        const QJsonValue c = v.toObject().value(QLatin1String(campo));
        r.append(c.isBool() ? (c.toBool() ? QStringLiteral("sí") : QStringLiteral("no")) : c.toString());
    }
    return r;
}
}

// QtTest runs the private slots in declaration order, with initTestCase first.
class TstHistorialQuorel : public QObject {
    Q_OBJECT
private slots:
    // Without both executables every test would fail at launch, so the suite stops here with a
    // clear reason.
    void initTestCase()
    {
        QVERIFY2(QFileInfo::exists(qEnvironmentVariable("QUOREL_CLI")), "falta QUOREL_CLI");
        QVERIFY2(QFileInfo::exists(qEnvironmentVariable("QUOREL_PLACA_SIMULADA")), "falta QUOREL_PLACA_SIMULADA");
    }

    // Programar, probar la red, una lectura que la placa deja a medias y el
    // reinicio de fábrica: cuatro operaciones anotadas por quorel, y lo que
    // «quorel historial» dice de ellas en cada formato y con cada filtro.
    void cadaOrdenQuedaAnotada()
    {
        // All four orders use the same memory file, placa.json, so the board keeps what was
        // programmed for the read and the reset that follow.
        Escena e;
        e.Escribe("placa.qrl", Qrl("QRL-AIR2", "central.example.com"));
        e.Placa("QRL-AIR2", kMac1, "placa.json");
        Resultado r = e.Quorel({"programar", "placa.qrl", "--directo", "--si"});
        VERIFICA_SALIDA(r, 0);
        QVERIFY(e.EsperaPlacas());
        e.Placa("QRL-AIR2", kMac1, "placa.json");
        r = e.Quorel({"wifi", "probar", "1", "--directo", "--codigo", "123123123"});
        VERIFICA_SALIDA(r, 0);
        QVERIFY(e.EsperaPlacas());
        // --sin-respuesta 033 keeps the board from answering parameter 033. The read then ends
        // with exit code 4 and must still be recorded, as a failed operation.
        e.Placa("QRL-AIR2", kMac1, "placa.json", {"--sin-respuesta", "033"});
        r = e.Quorel({"leer", "leido.qrl", "--directo", "--codigo", "123123123"});
        VERIFICA_SALIDA(r, 4);
        QVERIFY(e.EsperaPlacas());
        e.Placa("QRL-AIR2", kMac1, "placa.json");
        r = e.Quorel({"fabrica", "--directo", "--si", "--codigo", "123123123"});
        VERIFICA_SALIDA(r, 0);
        QVERIFY(e.EsperaPlacas());
        // r holds only the last command here, the factory reset.
        QVERIFY2(!r.errores.contains(kAvisoHistorial), qPrintable(r.Todo()));

        r = e.Quorel({"historial", "--json"});
        VERIFICA_SALIDA(r, 0);
        const QJsonArray lista = Lista(r);
        // The listing is newest first: the reset done last is entry 0, and the programming done
        // first is entry 3.
        QCOMPARE(Campo(lista, "operacion"), (QStringList{"fabrica", "lectura_global", "prueba_wifi", "programacion_global"}));
        QCOMPARE(Campo(lista, "programa"), (QStringList{"quorel", "quorel", "quorel", "quorel"}));
        QCOMPARE(Campo(lista, "mac"), (QStringList{kMac1, kMac1, kMac1, kMac1}));
        QCOMPARE(Campo(lista, "correcta"), (QStringList{"sí", "no", "sí", "sí"}));
        // Only the read and the programming name a file, and both are stored as absolute paths
        // although they were given relative.
        QCOMPARE(Campo(lista, "archivo"),
                 (QStringList{"", QFileInfo(e.Ruta("leido.qrl")).absoluteFilePath(), "",
                              QFileInfo(e.Ruta("placa.qrl")).absoluteFilePath()}));
        QCOMPARE(lista.at(1).toObject().value("mensaje").toString(),
                 QStringLiteral("La placa no contestó al parámetro 033 en 2 segundos: se da por perdida."));
        QCOMPARE(lista.at(2).toObject().value("mensaje").toString(), QStringLiteral("✔ Conectado a la red"));
        QCOMPARE(lista.at(3).toObject().value("modelo").toString(), QStringLiteral("QRL-AIR2"));
        QCOMPARE(lista.at(3).toObject().value("serie").toString(), QStringLiteral("S-01"));
        // Lo que se programó, escrito y confirmado; de las contraseñas, solo la huella.
        QStringList escritos;
        // Every value of the programming entry must be a confirmed write, and each is collected as
        // "index=value" for the membership checks below.
        for (const QJsonValue& v : lista.at(3).toObject().value("valores").toArray()) {
            const QJsonObject o = v.toObject();
            QCOMPARE(o.value("sentido").toString(), QStringLiteral("escrito"));
            QVERIFY(o.value("confirmado").toBool());
            // A secret value has no "valor" key and a 32-character "huella"; a plain value has
            // "valor" and an empty fingerprint.
            QCOMPARE(o.contains("valor"), !o.value("secreto").toBool());
            QCOMPARE(o.value("huella").toString().size(), o.value("secreto").toBool() ? 32 : 0);
            escritos.append(o.value("indice").toString() + u'='
                            + (o.value("secreto").toBool() ? QStringLiteral("<secreto>") : o.value("valor").toString()));
        }
        // Index 001 holds the server text from Qrl. Indices 016 and 046 must appear only as
        // secrets.
        QVERIFY2(escritos.contains(QStringLiteral("001=central.example.com")), qPrintable(escritos.join(u' ')));
        QVERIFY2(escritos.contains(QStringLiteral("016=<secreto>")), qPrintable(escritos.join(u' ')));
        QVERIFY2(escritos.contains(QStringLiteral("046=<secreto>")), qPrintable(escritos.join(u' ')));
        // La misma contraseña de acceso: la que se programó y la que la lectura leyó.
        const auto huella = [&](int entrada, const char* indice) {
            for (const QJsonValue& v : lista.at(entrada).toObject().value("valores").toArray())
                if (v.toObject().value("indice").toString() == QLatin1String(indice))
                    return v.toObject().value("huella").toString();
            return QString();
        };
        QVERIFY(!huella(3, "016").isEmpty());
        // The read saw the same 016 value the programming wrote, so equal fingerprints show the
        // fingerprint is repeatable for the same value.
        QCOMPARE(huella(1, "016"), huella(3, "016"));
        // The reset entry's 016 fingerprint, empty if it records none, must not match the
        // programmed one.
        QVERIFY(huella(0, "016") != huella(3, "016"));

        // Ningún secreto en claro: ni en la base ni en lo que sale.
        const QByteArray base = e.BytesDeLaBase();
        r = e.Quorel({"historial", "--csv"});
        VERIFICA_SALIDA(r, 0);
        const QString csv = r.salida;
        // Fixed strings searched for in both the raw database files and the CSV output.
        for (const char* secreto : {"clave-oficina", "clave-taller", "123123123", "846203917"}) {
            QVERIFY2(!base.contains(secreto), secreto);
            QVERIFY2(!csv.contains(QLatin1String(secreto)), secreto);
        }
        // Five lines: the header plus one per operation.
        QCOMPARE(csv.count(u'\n'), 5);
        QVERIFY(csv.startsWith(QStringLiteral("fecha,programa,operacion,detalle,mac,")));
        // For the WiFi test, the operation's text column, the detail column and the MAC appear in
        // that order.
        QVERIFY(csv.contains(QStringLiteral(",Prueba de red Wifi,Red Wifi principal,") + kMac1));

        // La tabla y los filtros.
        r = e.Quorel({"historial"});
        VERIFICA_SALIDA(r, 0);
        QVERIFY(r.salida.startsWith(QStringLiteral("Fecha ")));
        QCOMPARE(r.salida.count(u'\n'), 5);
        QVERIFY(r.salida.contains(QStringLiteral("Reinicio a valores de fábrica")));
        // The count and the database path go to stderr, so stdout carries only the table.
        QVERIFY2(r.errores.contains(QStringLiteral("4 operaciones en \"") + e.Base() + u'"'), qPrintable(r.Todo()));
        r = e.Quorel({"historial", "--mac", kMac2});
        VERIFICA_SALIDA(r, 0);
        // A filter that matches nothing still exits 0, with empty stdout and the explanation on
        // stderr.
        QCOMPARE(r.salida, QString());
        QVERIFY(r.errores.contains(QStringLiteral("No hay operaciones anotadas que coincidan")));
        // The lowercase MAC still matches all four entries, and --desde with today's date includes
        // today.
        r = e.Quorel({"historial", "--mac", kMac1.toLower(), "--desde", QDate::currentDate().toString(Qt::ISODate), "--json"});
        QCOMPARE(Lista(r).size(), 4);
        // Tomorrow as the start date excludes everything, with exit code 0 and an empty array.
        r = e.Quorel({"historial", "--desde", QDate::currentDate().addDays(1).toString(Qt::ISODate), "--json"});
        VERIFICA_SALIDA(r, 0);
        QCOMPARE(Lista(r).size(), 0);
    }

    // La lectura de --verificar se anota como verificación, no como una
    // comparación; «comparar» anota el archivo con que comparó.
    void verificacionYComparacionAnotadas()
    {
        Escena e;
        e.Escribe("placa.qrl", Qrl("QRL-LAN1", "central.example.com"));
        e.Placa("QRL-LAN1", kMac1, "placa.json");
        // --verificar adds a read after programming, which must be recorded as its own operation.
        Resultado r = e.Quorel({"programar", "placa.qrl", "--directo", "--si", "--verificar"});
        VERIFICA_SALIDA(r, 0);
        QVERIFY(e.EsperaPlacas());
        e.Placa("QRL-LAN1", kMac1, "placa.json");
        r = e.Quorel({"comparar", "placa.qrl", "--directo", "--codigo", "123123123"});
        VERIFICA_SALIDA(r, 0);
        QVERIFY(e.EsperaPlacas());
        r = e.Quorel({"historial", "--json"});
        const QJsonArray lista = Lista(r);
        // Newest first: the comparison, then the verification from --verificar, then the
        // programming.
        QCOMPARE(Campo(lista, "operacion"), (QStringList{"comparacion", "verificacion", "programacion_global"}));
        const QString archivo = QFileInfo(e.Ruta("placa.qrl")).absoluteFilePath();
        // All three operations record the same absolute path of the compared or programmed file.
        QCOMPARE(Campo(lista, "archivo"), (QStringList{archivo, archivo, archivo}));
    }

    // El lote anota cada placa con su archivo, como «lote».
    void loteAnotaCadaPlaca()
    {
        Escena e;
        e.Escribe("a.qrl", Qrl("QRL-LAN1", "a.example.com"));
        e.Escribe("b.qrl", Qrl("QRL-LAN1", "b.example.com"));
        // The plan pairs each MAC with a relative file name, resolved in the working directory.
        e.Escribe("plan.csv", QStringLiteral("MAC,ARCHIVO\n%1,a.qrl\n%2,b.qrl\n").arg(kMac1, kMac2).toUtf8());
        e.Placa("QRL-LAN1", kMac1, "a.json");
        e.Placa("QRL-LAN1", kMac2, "b.json");
        Resultado r = e.Quorel({"lote", "plan.csv", "--directo", "--si"});
        VERIFICA_SALIDA(r, 0);
        QVERIFY(e.EsperaPlacas());
        r = e.Quorel({"historial", "--json"});
        const QJsonArray lista = Lista(r);
        // One entry per board. The batch itself adds no entry of its own.
        QCOMPARE(lista.size(), 2);
        QCOMPARE(Campo(lista, "programa"), (QStringList{"lote", "lote"}));
        QCOMPARE(Campo(lista, "operacion"), (QStringList{"programacion_global", "programacion_global"}));
        QStringList porMac;
        for (const QJsonValue& v : lista)
            porMac.append(v.toObject().value("mac").toString() + u' '
                          + QFileInfo(v.toObject().value("archivo").toString()).fileName() + u' '
                          + (v.toObject().value("correcta").toBool() ? u'✓' : u'✗'));
        // Sorted because the order of the two boards is not fixed.
        porMac.sort();
        QCOMPARE(porMac, (QStringList{kMac1 + " a.qrl ✓", kMac2 + " b.qrl ✓"}));
    }

    // «quorel historial» solo lee: la base de otro programa, un archivo vacío
    // o una tubería quedan como estaban (sin tablas nuevas, sin modo WAL,
    // sin archivos al lado), y una base en un disco de solo lectura se lista.
    void historialQueNoSeToca_data()
    {
        // Each row gives the prepared case, the expected exit code and a substring stderr must
        // contain.
        QTest::addColumn<QString>("caso");
        QTest::addColumn<int>("codigo");
        QTest::addColumn<QString>("errores");
        QTest::newRow("base de otro programa")
            << "ajena" << 5 << "no es una base del historial: tiene tablas de otro programa (clientes)";
        QTest::newRow("archivo vacío") << "vacia" << 0 << "No hay operaciones anotadas en";
        QTest::newRow("tubería") << "tuberia" << 5 << "no es un archivo normal";
        // A read-only mount must still list the single programmed operation with exit code 0.
        QTest::newRow("base en un disco de solo lectura") << "solo lectura" << 0 << "1 operación en";
    }
    void historialQueNoSeToca()
    {
        QFETCH(QString, caso);
        QFETCH(int, codigo);
        QFETCH(QString, errores);
        Escena e;
        QVERIFY(QDir(e.dir.path()).mkpath("historial"));
        QStringList envoltorio;
        if (caso == QLatin1String("ajena")) {
            {
                // A named connection so it can be removed afterwards without touching any default
                // connection.
                QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("ajena"));
                db.setDatabaseName(e.Base());
                QVERIFY(db.open());
                QSqlQuery q(db);
                QVERIFY(q.exec("CREATE TABLE clientes (nombre TEXT)"));
                QVERIFY(q.exec("INSERT INTO clientes VALUES ('Ana')"));
                // The query is released before close and the inner scope ends before
                // removeDatabase, so the connection is no longer in use when Qt removes it.
                q = QSqlQuery();
                db.close();
            }
            QSqlDatabase::removeDatabase(QStringLiteral("ajena"));
        } else if (caso == QLatin1String("vacia")) {
            // A zero-byte file where the database should be.
            e.Escribe("historial/historial.sqlite", QByteArray());
        } else if (caso == QLatin1String("tuberia")) {
            // A named pipe at the database path, mode 0600.
            QCOMPARE(mkfifo(QFile::encodeName(e.Base()).constData(), 0600), 0);
        } else {
            // Una operación anotada de verdad, y la carpeta del historial
            // montada de solo lectura en un espacio de montaje propio.
            e.Escribe("placa.qrl", Qrl("QRL-LAN1", "central.example.com"));
            e.Placa("QRL-LAN1", kMac1, "placa.json");
            const Resultado programa = e.Quorel({"programar", "placa.qrl", "--directo", "--si"});
            VERIFICA_SALIDA(programa, 0);
            QVERIFY(e.EsperaPlacas());
            // No write-ahead log is left after programming, so the read-only folder holds only the
            // main file.
            QVERIFY(!QFileInfo::exists(e.Base() + "-wal"));
            const QString carpeta = e.Ruta("historial");
            QProcess prueba;
            // A probe run first. Inside a new mount namespace, sh receives carpeta as $0,
            // bind-mounts it onto itself and remounts it read-only. If that fails, the case is
            // skipped rather than failed.
            prueba.start("unshare", {"-m", "sh", "-c", "mount --bind \"$0\" \"$0\" && mount -o remount,bind,ro \"$0\"", carpeta});
            if (!prueba.waitForFinished(5000) || prueba.exitStatus() != QProcess::NormalExit || prueba.exitCode() != 0)
                QSKIP("Sin permiso para montar de solo lectura en un espacio de montaje propio (unshare -m).");
            // The same mounts, then exit 99 on failure or exec of the arguments that follow
            // carpeta, so the command sees the read-only folder while the test process does not.
            envoltorio = {"unshare",
                          "-m",
                          "sh",
                          "-c",
                          "mount --bind \"$0\" \"$0\" && mount -o remount,bind,ro \"$0\" || exit 99; exec \"$@\"",
                          carpeta};
        }
        // QDir::System also lists the FIFO, so the listing covers every kind of entry the command
        // could add.
        const QStringList antes = QDir(e.Ruta("historial")).entryList(QDir::Files | QDir::System | QDir::Hidden);
        // The pipe is not read, since opening a FIFO for reading blocks until there is a writer.
        const QByteArray bytes = caso == QLatin1String("tuberia") ? QByteArray() : e.BytesDeLaBase();
        const Resultado r = e.Quorel({"historial"}, envoltorio);
        VERIFICA_SALIDA(r, codigo);
        QVERIFY2(r.errores.contains(errores), qPrintable(r.Todo()));
        if (caso == QLatin1String("solo lectura"))
            QVERIFY2(r.salida.contains(kMac1), qPrintable(r.Todo()));
        // No journal, -wal, -shm or other new file may appear next to the database.
        QCOMPARE(QDir(e.Ruta("historial")).entryList(QDir::Files | QDir::System | QDir::Hidden), antes);
        // The database content must be byte-for-byte unchanged, including any WAL and SHM
        // companions.
        if (caso != QLatin1String("tuberia"))
            QCOMPARE(e.BytesDeLaBase(), bytes);
    }

    // Un historial que no se puede abrir: un aviso y la placa se programa
    // igual. Uno que no es una base: «quorel historial» lo dice con el código 5.
    void sinHistorialSeProgramaIgual()
    {
        Escena e;
        // A regular file named "ocupado" makes "ocupado/historial" impossible to create as a
        // folder.
        e.Escribe("ocupado", "no es una carpeta");
        e.entorno.insert(QStringLiteral("QUOREL_CARPETA_HISTORIAL"), e.Ruta("ocupado/historial"));
        e.Escribe("placa.qrl", Qrl("QRL-LAN1", "central.example.com"));
        e.Placa("QRL-LAN1", kMac1, "placa.json");
        Resultado r = e.Quorel({"programar", "placa.qrl", "--directo", "--si"});
        VERIFICA_SALIDA(r, 0);
        // Exactly one warning, and the programming still exits 0.
        QCOMPARE(r.errores.count(kAvisoHistorial), 1);
        QVERIFY(r.salida.contains(QStringLiteral("programada con")));
        QVERIFY(e.EsperaPlacas());

        // The history now points at a folder whose database is 4096 bytes of 'x', which is not an
        // SQLite file.
        e.entorno.insert(QStringLiteral("QUOREL_CARPETA_HISTORIAL"), e.Ruta("roto"));
        QVERIFY(QDir(e.dir.path()).mkpath("roto"));
        e.Escribe("roto/historial.sqlite", QByteArray(4096, 'x'));
        r = e.Quorel({"historial", "--json"});
        // Unlike programming, listing such a history fails with code 5.
        VERIFICA_SALIDA(r, 5);
        QVERIFY2(r.errores.contains(QStringLiteral("quorel: No se pudo leer el historial: ")), qPrintable(r.Todo()));
        // In JSON mode the error is also an object on stdout, with its text under "mensaje".
        QVERIFY(QJsonDocument::fromJson(r.salida.toUtf8())
                    .object()
                    .value("mensaje")
                    .toString()
                    .startsWith(QStringLiteral("No se pudo leer el historial")));
    }
};

QTEST_GUILESS_MAIN(TstHistorialQuorel)
#include "tst_historial_quorel.moc"

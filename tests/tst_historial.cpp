// El historial sobre una base SQLite de verdad, en una carpeta temporal: lo
// anotado vuelve igual, los filtros eligen lo que dicen, una base de la
// versión anterior se pone al día sin perder nada, una base que no se puede
// usar avisa una sola vez y la programación sigue, y ningún secreto queda en
// claro en los archivos de la base ni en lo que se exporta.
#include <QtTest>

#include <QJsonDocument>
#include <QJsonObject>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QUuid>
#include <sys/stat.h>

#include "apoyo/Banco.h"
#include "apoyo/CamposFicha.h"
#include "apoyo/ClavePrueba.h"
#include "apoyo/ConductorCadenas.h"
#include "base/Controles.h"
#include "historial/CondicionesFiltro.h"
#include "historial/ConsultaHistorial.h"
#include "historial/ExportaHistorial.h"
#include "historial/Historial.h"
#include "motor/ObservadorOperaciones.h"
#include "persist/Secretos.h"

namespace {
// The two MACs differ only in their last byte, so a filter on the tail "00:01" can pick out kMac1
// alone.
const QString kMac1 = QStringLiteral("00:1E:C0:10:00:01");
const QString kMac2 = QStringLiteral("00:1E:C0:10:00:02");

// Builds a record in which only the board's identity, the start time, the outcome and the message
// vary. The duration is fixed at 12345 ms, which the CSV export shows as 12.3 seconds and the JSON
// as 12.3.
RegistroOperacion Registro(const QString& mac, const QString& serie, const QDateTime& inicio, bool correcta,
                           const QString& mensaje)
{
    RegistroOperacion r;
    r.inicio = inicio;
    r.duracionMs = 12345;
    r.programa = QStringLiteral("prueba");
    r.tipo = TipoOperacion::EnvioFicha;
    r.detalle = QStringLiteral("Servidor");
    r.mac = mac;
    r.modelo = QStringLiteral("QRL-AIR2");
    r.serie = serie;
    r.firmware = QStringLiteral("1.0.7");
    r.ip = QStringLiteral("127.0.0.1");
    r.correcta = correcta;
    r.mensaje = mensaje;
    return r;
}

// Reduces entries to their messages in the order the search returned them, so one short list
// checks both which entries were picked and that they come newest first.
QStringList Mensajes(const QList<EntradaHistorial>& entradas)
{
    QStringList r;
    for (const EntradaHistorial& e : entradas)
        r.append(e.registro.mensaje);
    return r;
}

// Todos los bytes de la base, con su registro de escritura (WAL) y su índice.
QByteArray BytesDeLaBase(const QString& ruta)
{
    // The main file, the -wal file and the -shm file are joined in that order, and a suffix that
    // cannot be opened is skipped. A base that was never written still yields something that
    // compares equal before and after, and a secret hiding only in the WAL is still found.
    QByteArray todo;
    for (const QString& sufijo : {QString(), QStringLiteral("-wal"), QStringLiteral("-shm")}) {
        QFile f(ruta + sufijo);
        if (f.open(QIODevice::ReadOnly))
            todo += f.readAll();
    }
    return todo;
}

// Una base hecha a mano, sentencia a sentencia, y cerrada del todo.
void CreaBase(const QString& ruta, const QList<const char*>& sentencias)
{
    {
        // The connection gets its own name so it cannot collide with connections opened elsewhere.
        // A failing QVERIFY returns only from this helper; the slot is marked failed and the
        // caller goes on.
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("a-mano"));
        db.setDatabaseName(ruta);
        QVERIFY(db.open());
        QSqlQuery q(db);
        for (const char* sql : sentencias)
            QVERIFY2(q.exec(QString::fromUtf8(sql)), sql);
        // The query is released and the handle is closed inside the inner block. Once the scope
        // ends, removeDatabase finds no live copy of the connection and Qt does not warn that it
        // is still in use.
        q = QSqlQuery();
        db.close();
    }
    QSqlDatabase::removeDatabase(QStringLiteral("a-mano"));
}

// Una base de la versión 1 (sin la forma protegida de los secretos), con una operación.
const QList<const char*> kBaseVersion1 = {
    "PRAGMA journal_mode=WAL",
    "CREATE TABLE esquema (version INTEGER PRIMARY KEY, aplicada_ms INTEGER NOT NULL)",
    "INSERT INTO esquema VALUES (1, 1790000000000)",
    "CREATE TABLE operaciones (id INTEGER PRIMARY KEY, inicio_ms INTEGER NOT NULL, programa TEXT NOT NULL,"
    " operacion TEXT NOT NULL, detalle TEXT NOT NULL, mac TEXT NOT NULL, modelo TEXT NOT NULL,"
    " serie TEXT NOT NULL, firmware TEXT NOT NULL, ip TEXT NOT NULL, correcta INTEGER NOT NULL,"
    " mensaje TEXT NOT NULL, archivo TEXT NOT NULL, duracion_ms INTEGER NOT NULL)",
    "CREATE INDEX operaciones_inicio ON operaciones (inicio_ms)",
    "CREATE TABLE valores (operacion INTEGER NOT NULL REFERENCES operaciones (id) ON DELETE CASCADE,"
    " orden INTEGER NOT NULL, indice TEXT NOT NULL, ficha TEXT NOT NULL, campo TEXT NOT NULL,"
    " significado TEXT NOT NULL, sentido TEXT NOT NULL, valor TEXT, confirmado INTEGER NOT NULL,"
    " secreto INTEGER NOT NULL, huella TEXT, PRIMARY KEY (operacion, orden))",
    "INSERT INTO operaciones VALUES (7, 1790000000000, 'ventana', 'programacion_global', '', "
    "'00:1E:C0:10:00:01', 'QRL-LAN1', '000777', '1.0', '10.0.0.9', 1, 'de antes', '', 4000)",
    "INSERT INTO valores VALUES (7, 0, '001', 'Servidor', 'LabeledEdit1', 'servidor', 'escrito', "
    "'viejo.example.com', 1, 0, NULL)",
    "INSERT INTO valores VALUES (7, 1, '016', 'Cuenta', 'LECodigoVerificacion', 'código', 'escrito', "
    "NULL, 1, 1, 'ffeeddccbbaa99887766554433221100')"};

// La base de otro programa, sin modo WAL.
const QList<const char*> kBaseAjena = {"CREATE TABLE clientes (nombre TEXT, telefono TEXT)",
                                       "INSERT INTO clientes VALUES ('Ana', '555-0101')"};

// Una placa obediente con el historial del programa a su lado.
struct Escena {
    // The bank is declared before the conductor. Members are built in declaration order, so the
    // conductor is handed a bank that is already constructed.
    Banco b;
    ConductorCadenas conductor{b};

    // Vigila is called before the board connects, so the history sees every operation of this
    // scene. The outputs are cleared at the end so that the connection's own traffic does not
    // count against later checks.
    explicit Escena(Historial& h, const QString& modelo = QStringLiteral("QRL-AIR2"))
    {
        h.Vigila(*b.p, QStringLiteral("prueba"));
        b.ConectaAutorizada(modelo);
        b.p->placa.Mac_Add = kMac1;
        b.p->placa.Serie = QStringLiteral("000777");
        conductor.salidas.clear();
    }
    // Each action starts from empty outputs and three true answers, so ConductorCadenas::Texto()
    // afterwards holds only what this button sent. The pending clock tasks run last, which lets
    // the operation finish before the test looks at the history.
    void Haz(const QString& control, const QStringList& campos = {})
    {
        Rellena(*b.p, campos);
        conductor.salidas.clear();
        b.vista.respuestas = {true, true, true};
        QVERIFY(b.p->Pulsa(control));
        conductor.Corre();
        b.reloj.EjecutaPendientes();
    }
};

// Computes the expected fingerprint from a known plaintext, using the same per-field context and
// the same Historial key, so the test can compare it with a stored huella without ever storing the
// plaintext.
QString HuellaDe(Historial& h, const char* texto, QLatin1String campo)
{
    return HuellaSecreto(QByteArray(texto), ContextoSecretoHistorial(campo), h.Clave());
}

// Full set of fields for a global programming run. The code (417298530) and both Wi-Fi passwords
// appear again in the list of secrets that ningunSecretoEnClaro searches for in the raw bytes.
const QStringList kCamposProgramacion = {"LabeledEdit1=central.example.com",
                                         "LabeledEdit2=7001",
                                         "LabeledEdit14=pool.ntp.org",
                                         "ComboBox1=(UTC-06:00)\tMéxico Zona Centro",
                                         "LabeledEdit16=1A2B",
                                         "LECodigoVerificacion=417298530",
                                         "LESSID1=Casa",
                                         "LEPSWSSID1=Wifi-Secreta-Uno",
                                         "LESSID2=Taller",
                                         "LEPSWSSID2=Wifi-Secreta-Dos",
                                         "CheckBox2:1",
                                         "RadioButton1:1",
                                         "RadioButton3:1",
                                         "RadioButton5:1",
                                         "LEKeepAlive=60"};
}

// Each slot works in its own QTemporaryDir. Every path and file it creates is deleted when the
// slot returns, so no slot depends on another.
class TstHistorial : public QObject {
    Q_OBJECT
private slots:
    // Lo anotado vuelve campo a campo, en su orden, la más nueva primero; la
    // base nace en modo WAL, en la versión actual y solo para el usuario.
    void loAnotadoVuelveIgual()
    {
        // The temporary directory and everything inside it are deleted when this slot returns.
        QTemporaryDir dir_;
        QVERIFY(dir_.isValid());
        // The "datos" subfolder does not exist yet, so Historial has to create it before it can
        // create the base.
        const QString ruta = dir_.filePath(QStringLiteral("datos/historial.sqlite"));
        // The 250 ms part checks that start times survive to the millisecond, because na.inicio is
        // compared with t0 exactly.
        const QDateTime t0(QDate(2026, 10, 6), QTime(9, 30, 0, 250));
        RegistroOperacion a = Registro(kMac1, "000777", t0, true, "La placa confirmó 3 parámetros.");
        // A comma and a space in the path check that the text comes back unchanged.
        a.archivo = QStringLiteral("/ruta/con, coma/placa.qrl");
        // There are three kinds of value: a confirmed write, an unconfirmed write, and a secret
        // read that carries only a fingerprint and a protected form with no plaintext.
        ValorOperacion v1 = ValorDeCatalogo("001", SentidoValor::Escrito, "central.example.com");
        v1.confirmado = true;
        ValorOperacion v2 = ValorDeCatalogo("004", SentidoValor::Escrito, "0000");
        ValorOperacion v3 = ValorDeCatalogo("046", SentidoValor::Leido, QString());
        v3.huella = QStringLiteral("00112233445566778899aabbccddeeff");
        v3.protegido = QStringLiteral("QRL-CIFRADO-1:abc");
        a.valores = {v1, v2, v3};
        // The second record is 60 s later, with an empty serie, an empty message and an empty
        // programa. Empty strings must come back as empty, and this newer record must be listed
        // first.
        RegistroOperacion b = Registro(kMac2, "", t0.addSecs(60), false, "");
        b.tipo = TipoOperacion::PruebaWifi;
        b.programa.clear();
        {
            // Historial lives only inside this block, so its destructor runs and closes the base
            // before the search opens it.
            Historial h(ruta);
            QSignalSpy anotadas(&h, &Historial::Anotada);
            QSignalSpy avisos(&h, &Historial::Aviso);
            h.Anota(a);
            h.Anota(b);
            // The spies are checked only after EsperaEscrituras returns: two Anotada signals are
            // expected and no Aviso.
            h.EsperaEscrituras();
            QCOMPARE(anotadas.size(), 2);
            QCOMPARE(avisos.size(), 0);
            // Group read, other read and other write must all be off on the new file.
            QCOMPARE(QFileInfo(ruta).permissions() & (QFile::ReadGroup | QFile::ReadOther | QFile::WriteOther),
                     QFile::Permissions());
        }
        // The true argument is passed wherever the test then reads the values of each operation.
        const ResultadoHistorial r = BuscaEnHistorial(ruta, {}, true);
        QVERIFY2(r.ok, qPrintable(r.error));
        QCOMPARE(r.entradas.size(), 2);
        // Entry 0 is record b because its start is 60 s after t0, and the newest comes first.
        const RegistroOperacion& nb = r.entradas.at(0).registro;
        const RegistroOperacion& na = r.entradas.at(1).registro;
        QCOMPARE(nb.tipo, TipoOperacion::PruebaWifi);
        QCOMPARE(nb.programa, QString());
        QVERIFY(!nb.correcta);
        QCOMPARE(na.inicio, t0);
        QCOMPARE(na.duracionMs, 12345);
        // A pointer-to-member loop compares every string field of the record in one place.
        for (auto campo : {&RegistroOperacion::programa, &RegistroOperacion::detalle, &RegistroOperacion::mac,
                           &RegistroOperacion::modelo, &RegistroOperacion::serie, &RegistroOperacion::firmware,
                           &RegistroOperacion::ip, &RegistroOperacion::mensaje, &RegistroOperacion::archivo})
            QCOMPARE(na.*campo, a.*campo);
        QCOMPARE(na.tipo, a.tipo);
        QVERIFY(na.correcta);
        QCOMPARE(na.valores.size(), 3);
        // Values must come back in the order they were written, not sorted.
        for (int i = 0; i < 3; ++i) {
            const ValorOperacion& x = na.valores.at(i);
            const ValorOperacion& y = a.valores.at(i);
            QCOMPARE(x.indice, y.indice);
            QCOMPARE(x.ficha, y.ficha);
            QCOMPARE(x.campo, y.campo);
            QCOMPARE(x.significado, y.significado);
            QCOMPARE(x.sentido, y.sentido);
            QCOMPARE(x.valor, y.valor);
            QCOMPARE(x.confirmado, y.confirmado);
            QCOMPARE(x.secreto, y.secreto);
            QCOMPARE(x.huella, y.huella);
            QCOMPARE(x.protegido, y.protegido);
        }
        // The test never set secreto on v3. The flag comes from ValorDeCatalogo for index 046 and
        // has to survive the round trip.
        QVERIFY(na.valores.at(2).secreto);

        // A separate connection opened after Historial has closed inspects the raw schema.
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("mirada"));
        db.setDatabaseName(ruta);
        QVERIFY(db.open());
        QSqlQuery q(db);
        QVERIFY(q.exec("PRAGMA journal_mode") && q.next());
        QCOMPARE(q.value(0).toString(), QStringLiteral("wal"));
        QVERIFY(q.exec("SELECT group_concat(version) FROM esquema") && q.next());
        // The esquema table holds one row per version applied, so a new base must list every
        // version from 1 to 4.
        QCOMPARE(q.value(0).toString(), QStringLiteral("1,2,3,4"));
        // The query is released, the base closed and the handle dropped before removeDatabase, or
        // Qt warns that the connection is still in use.
        q = QSqlQuery();
        db.close();
        db = QSqlDatabase();
        QSqlDatabase::removeDatabase(QStringLiteral("mirada"));
    }

    // Cada filtro elige lo que dice; la MAC se busca por cualquier parte, con
    // o sin separadores ni mayúsculas.
    void filtros_data()
    {
        QTest::addColumn<QString>("mac");
        QTest::addColumn<QString>("serie");
        QTest::addColumn<QDate>("desde");
        QTest::addColumn<QDate>("hasta");
        QTest::addColumn<int>("resultado");
        QTest::addColumn<QStringList>("esperadas");  // mensajes, la más nueva primero
        // A null QDate means no bound on that side.
        const QDate nada;
        const int todas = int(FiltroHistorial::Resultado::Todas);
        // Five records, a to e, lie in start order, so an unfiltered search returns e first and a
        // last.
        QTest::newRow("sin filtro") << ""
                                    << "" << nada << nada << todas << QStringList{"e", "d", "c", "b", "a"};
        QTest::newRow("MAC entera") << kMac2 << "" << nada << nada << todas << QStringList{"d", "b"};
        // Lowercase text with no colons still finds kMac2, so the comparison ignores case and
        // separators.
        QTest::newRow("MAC en minúsculas y sin dos puntos") << "001ec0100002"
                                                            << "" << nada << nada << todas << QStringList{"d", "b"};
        // "00:01" matches the tail of kMac1 but not kMac2, which ends in "00:02".
        QTest::newRow("final de MAC") << "00:01"
                                      << "" << nada << nada << todas << QStringList{"e", "c", "a"};
        // "778" is found inside "000778" and "100778" (records b and d) but not inside "000777".
        QTest::newRow("serie") << ""
                               << "778" << nada << nada << todas << QStringList{"d", "b"};
        // The desde bound starts at midnight of day 7, which brings in c at 00:00:00.
        QTest::newRow("desde, el día entero") << ""
                                              << "" << QDate(2026, 10, 7) << nada << todas << QStringList{"e", "d", "c"};
        // The hasta bound covers all of day 7 up to d at 23:59:59 and leaves out e at 00:00:00 of
        // day 8.
        QTest::newRow("hasta, el día entero") << ""
                                              << "" << nada << QDate(2026, 10, 7) << todas << QStringList{"d", "c", "b", "a"};
        // Equal bounds keep exactly one calendar day: records c and d.
        QTest::newRow("un solo día") << ""
                                     << "" << QDate(2026, 10, 7) << QDate(2026, 10, 7) << todas << QStringList{"d", "c"};
        // Records a, c and e were anotated as correct.
        QTest::newRow("correctas") << ""
                                   << "" << nada << nada << int(FiltroHistorial::Resultado::Correctas)
                                   << QStringList{"e", "c", "a"};
        // Filters combine: only failed records of kMac2 remain, which here are b and d.
        QTest::newRow("fallidas de una placa")
            << kMac2 << "" << nada << nada << int(FiltroHistorial::Resultado::Fallidas) << QStringList{"d", "b"};
        QTest::newRow("nada coincide") << "FF:FF"
                                       << "" << nada << nada << todas << QStringList{};
        // As raw LIKE patterns, "%" and "_" would match every row. The empty result shows they are
        // matched as literal characters.
        QTest::newRow("comodines de SQL no cuentan") << "%"
                                                     << "_" << nada << nada << todas << QStringList{};
    }
    void filtros()
    {
        QTemporaryDir dir_;
        QVERIFY(dir_.isValid());
        QFETCH(QString, mac);
        QFETCH(QString, serie);
        QFETCH(QDate, desde);
        QFETCH(QDate, hasta);
        QFETCH(int, resultado);
        QFETCH(QStringList, esperadas);
        const QString ruta = dir_.filePath(QStringLiteral("filtros.sqlite"));
        {
            Historial h(ruta);
            // One second before midnight, so the offsets of +1 s and +86400 s fall exactly on the
            // day boundaries named in the trailing comments.
            const QDateTime dia6(QDate(2026, 10, 6), QTime(23, 59, 59));
            // Record a falls one hour earlier on day 6.
            h.Anota(Registro(kMac1, "000777", dia6.addSecs(-3600), true, "a"));
            h.Anota(Registro(kMac2, "000778", dia6, false, "b"));
            h.Anota(Registro(kMac1, "000777", dia6.addSecs(1), true, "c"));       // 7 a las 00:00:00
            h.Anota(Registro(kMac2, "100778", dia6.addSecs(86400), false, "d"));  // 7 a las 23:59:59
            h.Anota(Registro(kMac1, "000777", dia6.addSecs(86401), true, "e"));   // 8 a las 00:00:00
            h.EsperaEscrituras();
        }
        FiltroHistorial f;
        f.mac = mac;
        f.serie = serie;
        f.desde = desde;
        f.hasta = hasta;
        // The data column holds an int, so it is cast back to the enum here.
        f.resultado = FiltroHistorial::Resultado(resultado);
        const ResultadoHistorial r = BuscaEnHistorial(ruta, f, false);
        QVERIFY2(r.ok, qPrintable(r.error));
        QCOMPARE(Mensajes(r.entradas), esperadas);
    }

    // Buscar una placa por su MAC entera, escrita como sea, va por un índice:
    // con un millón de operaciones, recorrerlas todas tarda más de un segundo.
    void laMacEnteraVaPorSuIndice()
    {
        QTemporaryDir dir_;
        QVERIFY(dir_.isValid());
        const QString ruta = dir_.filePath(QStringLiteral("indice.sqlite"));
        {
            Historial h(ruta);
            h.Anota(Registro(kMac1, "000777", QDateTime::currentDateTime(), true, "a"));
            h.EsperaEscrituras();
        }
        FiltroHistorial f;
        // The compact form, lowercase with no separators, must still use the index.
        f.mac = QStringLiteral("001ec0100001");
        // The WHERE text and bind values are built for the SQLite dialect and then run under
        // EXPLAIN QUERY PLAN with the same ORDER BY, so the test checks the plan of that exact
        // query.
        const CondicionesFiltro c = ConstruyeCondiciones(f, DialectoSqlite());
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("plan"));
        db.setDatabaseName(ruta);
        QVERIFY(db.open());
        QString plan;
        {
            QSqlQuery q(db);
            // In SQLite's EXPLAIN QUERY PLAN output, column 3 is the readable detail line of each
            // step.
            QVERIFY(q.prepare(QStringLiteral("EXPLAIN QUERY PLAN SELECT id FROM operaciones") + c.donde
                              + QStringLiteral(" ORDER BY inicio_ms DESC, id DESC")));
            for (const QVariant& v : c.valores)
                q.addBindValue(v);
            QVERIFY(q.exec());
            while (q.next())
                plan += q.value(3).toString() + u'\n';
        }
        db.close();
        db = QSqlDatabase();
        QSqlDatabase::removeDatabase(QStringLiteral("plan"));
        // The index is created by Historial itself, not by this test. A plan that lacks it means a
        // full table scan.
        QVERIFY2(plan.contains(QStringLiteral("USING INDEX operaciones_mac_compacta")), qPrintable(plan));
        // The same filter through the normal search still finds the single record.
        const ResultadoHistorial r = BuscaEnHistorial(ruta, f, false);
        QVERIFY2(r.ok, qPrintable(r.error));
        QCOMPARE(Mensajes(r.entradas), QStringList{"a"});
    }

    // Una base de la versión 1 (sin la forma protegida de los secretos) se
    // pone al día al abrirla: lo que tenía sigue, y lo nuevo se anota entero.
    void migraDesdeLaVersion1()
    {
        QTemporaryDir dir_;
        QVERIFY(dir_.isValid());
        const QString ruta = dir_.filePath(QStringLiteral("v1.sqlite"));
        // The version 1 base is built and closed before Historial opens it, so the upgrade runs on
        // a file it did not create.
        CreaBase(ruta, kBaseVersion1);

        RegistroOperacion nueva = Registro(kMac1, "000777", QDateTime::currentDateTime(), true, "de ahora");
        // A secret with only a protected form. Storing it needs what the upgrade adds, and no
        // Aviso may be emitted.
        ValorOperacion secreto = ValorDeCatalogo("046", SentidoValor::Escrito, QString());
        secreto.protegido = QStringLiteral("QRL-CIFRADO-1:xyz");
        nueva.valores = {secreto};
        {
            Historial h(ruta);
            QSignalSpy avisos(&h, &Historial::Aviso);
            h.Anota(nueva);
            h.EsperaEscrituras();
            // The ternary avoids indexing an empty spy and prints the first warning if there was
            // one.
            QVERIFY2(avisos.isEmpty(), avisos.isEmpty() ? "" : qPrintable(avisos.first().first().toString()));
        }
        const ResultadoHistorial r = BuscaEnHistorial(ruta, {}, true);
        QVERIFY2(r.ok, qPrintable(r.error));
        QCOMPARE(Mensajes(r.entradas), (QStringList{"de ahora", "de antes"}));
        const RegistroOperacion& vieja = r.entradas.at(1).registro;
        QCOMPARE(vieja.tipo, TipoOperacion::ProgramacionGlobal);
        // The millisecond value stored by hand comes back as the same instant.
        QCOMPARE(vieja.inicio, QDateTime::fromMSecsSinceEpoch(1790000000000));
        QCOMPARE(vieja.valores.size(), 2);
        QCOMPARE(vieja.valores.at(0).valor, QStringLiteral("viejo.example.com"));
        QCOMPARE(vieja.valores.at(1).huella, QStringLiteral("ffeeddccbbaa99887766554433221100"));
        // The old secret keeps its fingerprint, and its protected form stays empty after the
        // upgrade.
        QCOMPARE(vieja.valores.at(1).protegido, QString());
        QCOMPARE(r.entradas.at(0).registro.valores.at(0).protegido, QStringLiteral("QRL-CIFRADO-1:xyz"));

        // Las dos, la de antes también, esperan para el historial de la
        // empresa, cada una con su UUID.
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("envio"));
        db.setDatabaseName(ruta);
        QVERIFY(db.open());
        QList<EntradaHistorial> porEnviar;
        QString error;
        // Up to 10 pending entries are read. Here the oldest comes first, unlike in the search.
        QVERIFY2(LeePorEnviar(db, 10, &porEnviar, &error), qPrintable(error));
        QCOMPARE(porEnviar.size(), 2);
        QCOMPARE(porEnviar.at(0).registro.mensaje, QStringLiteral("de antes"));
        QCOMPARE(porEnviar.at(0).registro.valores.size(), 2);
        QSet<QString> uuids;
        for (const EntradaHistorial& e : porEnviar) {
            // Every entry, the migrated one included, must carry a valid UUID. The set of size 2
            // shows the two UUIDs differ.
            QVERIFY2(!QUuid::fromString(e.uuid).isNull(), qPrintable(e.uuid));
            uuids.insert(e.uuid);
        }
        QCOMPARE(uuids.size(), 2);
        // Author data is checked only for the new entry, at index 1.
        QVERIFY(!porEnviar.at(1).autor.tecnico.isEmpty());
        QVERIFY(!porEnviar.at(1).autor.equipo.isEmpty());
        // Only the old entry is marked as sent, so exactly one stays pending.
        QVERIFY2(MarcaEnviadas(db, porEnviar.mid(0, 1), &error), qPrintable(error));
        EstadoEnvio estado;
        QVERIFY2(LeeEstadoEnvio(db, &estado, &error), qPrintable(error));
        QCOMPARE(estado.pendientes, 1);
        db.close();
        db = QSqlDatabase();
        QSqlDatabase::removeDatabase(QStringLiteral("envio"));
    }

    // Una base que no se puede abrir o escribir: un aviso, uno solo, con el
    // motivo; la placa se programa igual y nada queda a medias en la base.
    void falloAvisaUnaVezYSeSigue_data()
    {
        QTest::addColumn<QString>("caso");
        QTest::addColumn<QString>("motivo");
        QTest::newRow("la carpeta es un archivo") << "carpeta"
                                                  << "no se pudo crear la carpeta";
        QTest::newRow("la base no es una base") << "basura"
                                                << "no es una base del historial";
        QTest::newRow("la base es una carpeta") << "es carpeta"
                                                << "es una carpeta";
        // Version 9 is above the versions 1 to 4 that a new base records, so the base must be
        // refused as newer.
        QTest::newRow("base de una versión más nueva") << "nueva"
                                                       << "es de una versión más nueva del programa (esquema 9";
        // La base SQLite de otro programa: ni tablas nuevas ni modo WAL.
        QTest::newRow("base de otro programa") << "ajena"
                                               << "no es una base del historial: tiene tablas de otro programa (clientes)";
    }
    void falloAvisaUnaVezYSeSigue()
    {
        ClavePrueba clave;
        QTemporaryDir dir_;
        QVERIFY(dir_.isValid());
        QFETCH(QString, caso);
        QFETCH(QString, motivo);
        QString ruta = dir_.filePath(QStringLiteral("historial.sqlite"));
        // A regular file named "ocupado" blocks creating "ocupado/sub", so the folder for the base
        // cannot be made.
        if (caso == QLatin1String("carpeta")) {
            QFile f(dir_.filePath(QStringLiteral("ocupado")));
            QVERIFY(f.open(QIODevice::WriteOnly));
            ruta = dir_.filePath(QStringLiteral("ocupado/sub/historial.sqlite"));
        } else if (caso == QLatin1String("basura")) {
            QFile f(ruta);
            QVERIFY(f.open(QIODevice::WriteOnly));
            // 8192 bytes of a single repeated byte, which SQLite will not accept as a database.
            f.write(QByteArray(8192, '\x5a'));
        } else if (caso == QLatin1String("es carpeta")) {
            // The base path itself is made a directory.
            QVERIFY(QDir(dir_.path()).mkpath(QStringLiteral("historial.sqlite")));
        } else if (caso == QLatin1String("ajena")) {
            CreaBase(ruta, kBaseAjena);
        } else {
            // Any other case builds an esquema table whose only row is version 9.
            QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("nueva"));
            db.setDatabaseName(ruta);
            QVERIFY(db.open());
            QSqlQuery q(db);
            QVERIFY(q.exec("CREATE TABLE esquema (version INTEGER PRIMARY KEY, aplicada_ms INTEGER NOT NULL)"));
            QVERIFY(q.exec("INSERT INTO esquema VALUES (9, 0)"));
            q = QSqlQuery();
            db.close();
            db = QSqlDatabase();
            QSqlDatabase::removeDatabase(QStringLiteral("nueva"));
        }
        // Snapshot of every file of the base, compared afterwards to show that nothing was written
        // to it.
        const QByteArray antes = BytesDeLaBase(ruta);

        Historial h(ruta);
        QSignalSpy avisos(&h, &Historial::Aviso);
        Escena e(h, QStringLiteral("QRL-LAN1"));
        // Three operations each still send W061 with their own value and end idle. Recording
        // fails, programming carries on, and only one Aviso is emitted for all three.
        for (int i = 0; i < 3; ++i) {
            e.Haz(Control::BotonEnviarKeepAlive, {QStringLiteral("LEKeepAlive=%1").arg(30 + i)});
            QCOMPARE(e.b.p->form.Estado(1), QStringLiteral("Acción: Ninguna "));
            QCOMPARE(e.conductor.Texto(), QStringList{QStringLiteral("W061=%1").arg(30 + i)});
        }
        h.EsperaEscrituras();
        QCOMPARE(avisos.size(), 1);
        const QString aviso = avisos.first().first().toString();
        QVERIFY2(aviso.startsWith(QStringLiteral("No se pudo anotar en el historial: ")) && aviso.contains(motivo),
                 qPrintable(aviso));
        QVERIFY2(aviso.endsWith(QStringLiteral("La programación sigue sin anotar; no se vuelve a avisar.")), qPrintable(aviso));
        // The byte comparison is not made when the path is a directory.
        if (caso != QLatin1String("es carpeta"))
            QCOMPARE(BytesDeLaBase(ruta), antes);
        const ResultadoHistorial r = BuscaEnHistorial(ruta, {}, false);
        // Either the search cannot read the base, or it reads it and finds nothing.
        QVERIFY(!r.ok || r.entradas.isEmpty());
    }

    // Otro programa tiene la base tomada más de lo que se espera: la
    // operación no se pierde, se escribe con la siguiente, en su orden.
    void baseOcupadaSeReintenta()
    {
        ClavePrueba clave;
        QTemporaryDir dir_;
        const QString ruta = dir_.filePath(QStringLiteral("historial.sqlite"));
        Historial h(ruta, 50);
        QSignalSpy avisos(&h, &Historial::Aviso);
        Escena e(h, QStringLiteral("QRL-LAN1"));
        // Lets Historial finish with the base before the other connection locks it.
        h.EsperaEscrituras();
        {
            QSqlDatabase otro = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("otro"));
            otro.setDatabaseName(ruta);
            QVERIFY(otro.open());
            QSqlQuery q(otro);
            // The exclusive transaction keeps Historial from writing the next operation.
            QVERIFY(q.exec("BEGIN EXCLUSIVE"));
            e.Haz(Control::BotonEnviarKeepAlive, {QStringLiteral("LEKeepAlive=30")});
            h.EsperaEscrituras();
            // The blocked write yields exactly one warning.
            QCOMPARE(avisos.size(), 1);
            QVERIFY(q.exec("COMMIT"));
            q = QSqlQuery();
            otro.close();
        }
        QSqlDatabase::removeDatabase(QStringLiteral("otro"));
        // After the commit, the next operation writes both records. Stored newest first, they give
        // "31" then "30", so the held operation was neither lost nor reordered.
        e.Haz(Control::BotonEnviarKeepAlive, {QStringLiteral("LEKeepAlive=31")});
        h.EsperaEscrituras();
        const ResultadoHistorial r = BuscaEnHistorial(ruta, {}, true);
        QVERIFY2(r.ok, qPrintable(r.error));
        QCOMPARE(r.entradas.size(), 2);
        QStringList escritos;
        for (const EntradaHistorial& entrada : r.entradas)
            escritos.append(entrada.registro.valores.value(0).valor);
        QCOMPARE(escritos, QStringList({"31", "30"}));
    }

    // Listar abre la base solo para leer: no crea, no pone al día ni cambia
    // el modo de ningún archivo (lo que había queda igual byte a byte, sin
    // archivos nuevos al lado si no era una base en modo WAL). Lo que no es
    // un historial se dice; uno que otro programa tiene tomado, que está
    // bloqueado, tras una espera corta.
    void listarNoCambiaLaBase_data()
    {
        QTest::addColumn<QString>("caso");
        QTest::addColumn<int>("entradas");  // -1: no se puede listar
        QTest::addColumn<QString>("error");
        QTest::newRow("base de otro programa")
            << "ajena" << -1 << "no es una base del historial: tiene tablas de otro programa (clientes)";
        QTest::newRow("archivo vacío") << "vacia" << 0 << "";
        QTest::newRow("basura") << "basura" << -1 << "no es una base del historial";
        QTest::newRow("versión 1, sin ponerla al día") << "v1" << 1 << "";
        QTest::newRow("versión más nueva") << "nueva" << -1 << "es de una versión más nueva del programa (esquema 9";
        QTest::newRow("bloqueada por otro programa") << "bloqueada" << -1 << "está bloqueada por otro programa";
        QTest::newRow("tubería") << "tuberia" << -1 << "no es un archivo normal";
    }
    void listarNoCambiaLaBase()
    {
        QFETCH(QString, caso);
        QFETCH(int, entradas);
        QFETCH(QString, error);
        QTemporaryDir dir_;
        QVERIFY(dir_.isValid());
        const QString ruta = dir_.filePath(QStringLiteral("historial.sqlite"));
        if (caso == QLatin1String("ajena")) {
            CreaBase(ruta, kBaseAjena);
        } else if (caso == QLatin1String("vacia")) {
            // A zero-length file lists as zero entries and is not an error.
            QFile f(ruta);
            QVERIFY(f.open(QIODevice::WriteOnly));
        } else if (caso == QLatin1String("basura")) {
            QFile f(ruta);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write(QByteArray(8192, '\x5a'));
        } else if (caso == QLatin1String("v1")) {
            CreaBase(ruta, kBaseVersion1);
        } else if (caso == QLatin1String("nueva")) {
            // A version 9 base with a minimal operaciones table, so the refusal comes from the
            // version and not from missing tables.
            CreaBase(ruta,
                     {"CREATE TABLE esquema (version INTEGER PRIMARY KEY, aplicada_ms INTEGER NOT NULL)",
                      "CREATE TABLE operaciones (id INTEGER PRIMARY KEY)", "INSERT INTO esquema VALUES (9, 0)"});
        } else if (caso == QLatin1String("bloqueada")) {
            // The locked case reuses the version 1 base, which is in WAL mode.
            CreaBase(ruta, kBaseVersion1);
        } else {
            // A named pipe at the base path, mode 0600. Reading it would block, so it is never
            // read.
            QCOMPARE(mkfifo(QFile::encodeName(ruta).constData(), 0600), 0);
        }
        const bool tuberia = caso == QLatin1String("tuberia");
        // Reads only the main file, since the WAL and SHM files are handled by the directory check
        // below.
        const auto principal = [&ruta] {
            QFile f(ruta);
            return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
        };
        const QByteArray antes = tuberia ? QByteArray() : principal();
        // Hidden and system entries are included, so any file that appears next to the base is
        // detected.
        const QStringList archivos = QDir(dir_.path()).entryList(QDir::Files | QDir::System | QDir::Hidden);

        // Otro programa con la base tomada para él solo, mientras se lista.
        QSqlDatabase otro;
        if (caso == QLatin1String("bloqueada")) {
            otro = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("otro"));
            otro.setDatabaseName(ruta);
            QVERIFY(otro.open());
            QSqlQuery q(otro);
            // In WAL mode a writer alone does not stop readers. EXCLUSIVE locking mode plus a real
            // write inside the transaction keeps the whole file locked against reading too.
            QVERIFY(q.exec("PRAGMA locking_mode=EXCLUSIVE"));
            QVERIFY(q.exec("BEGIN EXCLUSIVE"));
            QVERIFY(q.exec("UPDATE operaciones SET mensaje = mensaje"));
        }
        QElapsedTimer reloj;
        reloj.start();
        // The fourth argument is 50, and the elapsed time is checked below: at least 40 ms and
        // under 3000 ms.
        const ResultadoHistorial r = BuscaEnHistorial(ruta, {}, true, 50);
        const qint64 tardo = reloj.elapsed();
        if (otro.isValid()) {
            // Rolling back undoes the no-op update, so the main file stays byte for byte as it
            // was.
            otro.rollback();
            otro.close();
            otro = QSqlDatabase();
            QSqlDatabase::removeDatabase(QStringLiteral("otro"));
            // Esperó lo que se le dijo, y no más de lo razonable.
            QVERIFY2(tardo >= 40 && tardo < 3000, qPrintable(QString::number(tardo)));
        }
        // A negative count in the data row means the listing must fail.
        QCOMPARE(r.ok, entradas >= 0);
        if (entradas >= 0) {
            QCOMPARE(r.entradas.size(), entradas);
            if (caso == QLatin1String("v1"))
                QCOMPARE(r.entradas.first().registro.valores.size(), 2);
        } else {
            QVERIFY2(r.error.startsWith(QStringLiteral("No se pudo leer el historial: ")) && r.error.contains(error),
                     qPrintable(r.error));
        }
        // The pipe has no contents to compare and was not read before.
        if (tuberia)
            return;
        // La base principal, igual; a una en modo WAL la lectura le puede
        // dejar al lado su registro y su índice, a las demás nada.
        QCOMPARE(principal(), antes);
        QStringList despues = QDir(dir_.path()).entryList(QDir::Files | QDir::System | QDir::Hidden);
        // Only the WAL-mode bases (the v1 case and the locked case) may leave -wal and -shm files
        // behind.
        if (caso == QLatin1String("v1") || caso == QLatin1String("bloqueada"))
            despues.removeIf([](const QString& n) { return n.endsWith("-wal") || n.endsWith("-shm"); });
        QCOMPARE(despues, archivos);
    }

    // Ni en la base, ni en su registro WAL, ni en lo que se exporta aparece
    // una contraseña o el código de acceso en claro. La huella dice si es la
    // misma de otra vez; la forma protegida devuelve el texto con la clave
    // del historial, que vive aparte de la base y solo para el usuario.
    void ningunSecretoEnClaro()
    {
        QTemporaryDir dir_;
        QVERIFY(dir_.isValid());
        ClavePrueba clave;
        const QString ruta = dir_.filePath(QStringLiteral("secretos/historial.sqlite"));
        // The secrets are: the code and both Wi-Fi passwords from kCamposProgramacion, two
        // cellular passwords, and the two values the board returns during the global reading.
        const QStringList secretos = {"417298530",     "Wifi-Secreta-Uno", "Wifi-Secreta-Dos", "Apn-Secreta-1",
                                      "Apn-Secreta-2", "Leida-Wifi-Uno",   "987650123"};
        Historial h(ruta);
        QSignalSpy avisos(&h, &Historial::Aviso);
        {
            // The scenes live only in this block, so their operations are all issued before the
            // wait.
            Escena wifi(h);
            wifi.Haz(Control::MenuProgramacionGlobal, kCamposProgramacion);
            // Resending Wi-Fi 1 with the same fields repeats the earlier password.
            wifi.Haz(Control::BotonEnviarWifi1);  // la misma contraseña otra vez
            // Wi-Fi 1 now gets the password that Wi-Fi 2 had in the global programming.
            wifi.Haz(Control::BotonEnviarWifi1, {"LEPSWSSID1=Wifi-Secreta-Dos", "LESSID2=Otra"});
            // During the reading, the board answers with these two secret values.
            wifi.conductor.valores = {{"046", "Leida-Wifi-Uno"}, {"016", "987650123"}};
            wifi.Haz(Control::MenuLecturaGlobal);
            // A second board with another model shares the same history.
            Escena celular(h, QStringLiteral("QRL-GSM3"));
            celular.Haz(Control::BotonEnviarFichaCelular,
                        {"LabeledEdit17=apn.example", "LabeledEdit19=Apn-Secreta-1", "LabeledEdit22=Apn-Secreta-2"});
        }
        h.EsperaEscrituras();
        QVERIFY(avisos.isEmpty());
        // Mientras el programa sigue abierto, lo último está en el WAL.
        QVERIFY(QFileInfo::exists(ruta + QStringLiteral("-wal")));
        const auto sinSecretos = [&](const QByteArray& bytes, const char* donde) {
            for (const QString& s : secretos) {
                QVERIFY2(!bytes.contains(s.toUtf8()), qPrintable(QStringLiteral("%1 en %2").arg(s, donde)));
                // The raw UTF-16 bytes of a QString are searched too, in case the text was stored
                // as UTF-16 rather than UTF-8.
                QVERIFY2(!bytes.contains(QByteArray(reinterpret_cast<const char*>(s.utf16()), s.size() * 2)),
                         qPrintable(QStringLiteral("%1 (UTF-16) en %2").arg(s, donde)));
            }
        };
        sinSecretos(BytesDeLaBase(ruta), "la base");

        ResultadoHistorial r = BuscaEnHistorial(ruta, {}, true);
        QVERIFY2(r.ok, qPrintable(r.error));
        // The five operations are: global programming, two Wi-Fi 1 sends, global reading and the
        // cellular send.
        QCOMPARE(r.entradas.size(), 5);
        // En el orden en que se anotaron (cada banco tiene su reloj).
        std::sort(r.entradas.begin(), r.entradas.end(),
                  [](const EntradaHistorial& a, const EntradaHistorial& b) { return a.id < b.id; });
        sinSecretos(CsvHistorial(r.entradas).toUtf8(), "el CSV");
        sinSecretos(QJsonDocument(JsonHistorial(r.entradas)).toJson(), "el JSON");

        // ¿La misma contraseña que antes? La huella lo dice.
        const auto huella = [&](int entrada, const QString& indice) {
            for (const ValorOperacion& v : r.entradas.at(entrada).registro.valores)
                if (v.indice == indice)
                    return v.huella;
            return QString();
        };
        // Entry 0 is the global programming, and 046 holds its Wi-Fi 1 password.
        const QString globalWifi1 = huella(0, "046");
        QVERIFY(!globalWifi1.isEmpty());
        // Entry 1 resent the same password, so its fingerprint must be identical.
        QCOMPARE(huella(1, "046"), globalWifi1);
        // Entry 2 changed the password, so its fingerprint must differ.
        QVERIFY(huella(2, "046") != globalWifi1);
        // La misma contraseña en la otra red no se delata: el campo entra en la huella.
        QVERIFY(huella(2, "046") != huella(0, "049"));
        QVERIFY(huella(3, "046") != globalWifi1);  // leída, y distinta
        // The stored fingerprint matches one computed from the known plaintext, with the same
        // context and key.
        QCOMPARE(huella(3, "016"), HuellaDe(h, "987650123", Control::CodigoVerificacion));
        QCOMPARE(huella(0, "016"), HuellaDe(h, "417298530", Control::CodigoVerificacion));

        // La clave del historial es la de los .qrl, en su mismo sitio: aparte
        // de la base, solo para el usuario.
        const QString archivoClave = QDir(clave.Carpeta()).filePath(QStringLiteral("secretos.clave"));
        QVERIFY(QFileInfo::exists(archivoClave));
        QCOMPARE(QFileInfo(archivoClave).permissions() & (QFile::ReadGroup | QFile::ReadOther), QFile::Permissions());
        // The key must not lie under the base's folder.
        QVERIFY(!archivoClave.startsWith(QFileInfo(ruta).absolutePath()));
        for (const ValorOperacion& v : r.entradas.at(0).registro.valores) {
            if (v.indice != QLatin1String("016"))
                continue;
            // Decoding with the per-field context and the first read key gives back the code that
            // was programmed.
            const SecretoLeido s =
                DecodificaSecreto(v.protegido.toLatin1(), ContextoSecretoHistorial(v.campo), h.ClavesLectura().value(0));
            QCOMPARE(QString::fromUtf8(s.texto), QStringLiteral("417298530"));
        }
    }

    // CSV para una hoja de cálculo: comillas donde hacen falta, nada que se
    // tome por fórmula, una fila por operación. JSON con tipos, sin secretos.
    void csvYJson()
    {
        // The serie starts with "=" and the model with "-". The message holds quotes, a comma and
        // a bare newline.
        RegistroOperacion r =
            Registro(kMac1, "=1+1", QDateTime(QDate(2026, 10, 6), QTime(9, 30, 0)), false, "Dijo \"no\", y\nse cortó");
        r.modelo = QStringLiteral("-QRL");
        ValorOperacion escrito = ValorDeCatalogo("014", SentidoValor::Escrito, "-06:00");
        ValorOperacion secreto = ValorDeCatalogo("016", SentidoValor::Escrito, QString());
        secreto.huella = QStringLiteral("0123456789abcdef0123456789abcdef");
        secreto.confirmado = true;
        r.valores = {escrito, secreto};
        // An entry with id 1 and this record, with the other two members left empty.
        const QList<EntradaHistorial> entradas = {EntradaHistorial{1, r, {}, {}}};
        const QString csv = CsvHistorial(entradas);
        // The message's bare "\n" sits inside a quoted field and does not split. The parts are the
        // header, the row, and the empty part after the final CRLF, which is why the count below
        // is 3.
        const QStringList lineas = csv.split(QStringLiteral("\r\n"));
        QCOMPARE(lineas.first(),
                 QStringLiteral("fecha,programa,operacion,detalle,mac,modelo,serie,firmware,ip,resultado,mensaje,"
                                "archivo,segundos,valores"));
        // Values starting with "=" or "-" get a leading apostrophe. Quotes inside the message are
        // doubled. The empty archivo gives ",,". 12345 ms becomes 12.3. The secret shows only the
        // first 8 characters of its fingerprint.
        QCOMPARE(lineas.at(1),
                 QStringLiteral("2026-10-06 09:30:00,prueba,Envío de ficha,Servidor,00:1E:C0:10:00:01,'-QRL,'=1+1,"
                                "1.0.7,127.0.0.1,Fallida,\"Dijo \"\"no\"\", y\nse cortó\",,12.3,"
                                "\"014=-06:00 (sin confirmar); 016=(secreto, huella 01234567)\""));
        QCOMPARE(lineas.size(), 3);
        // With "\n" as the line ending, no carriage return appears anywhere.
        QCOMPARE(CsvHistorial(entradas, QStringLiteral("\n")).count(u'\r'), 0);

        const QJsonObject o = JsonHistorial(entradas).first().toObject();
        QCOMPARE(o.value("operacion").toString(), QStringLiteral("envio_ficha"));
        QCOMPARE(o.value("correcta").toBool(), false);
        // The JSON carries seconds as a number.
        QCOMPARE(o.value("segundos").toDouble(), 12.3);
        // The ISO date parses back to the exact start time.
        QVERIFY(QDateTime::fromString(o.value("fecha").toString(), Qt::ISODate) == r.inicio);
        const QJsonObject v0 = o.value("valores").toArray().at(0).toObject();
        const QJsonObject v1 = o.value("valores").toArray().at(1).toObject();
        QCOMPARE(v0.value("valor").toString(), QStringLiteral("-06:00"));
        // The default of true means a missing key would fail the test, so the key is present and
        // false.
        QCOMPARE(v0.value("confirmado").toBool(true), false);
        // A secret has no "valor" key, only its flag and its fingerprint.
        QVERIFY(!v1.contains("valor"));
        QCOMPARE(v1.value("secreto").toBool(), true);
        QCOMPARE(v1.value("huella").toString(), secreto.huella);
    }
};

// Runs the tests under a QCoreApplication. The moc include is needed because the Q_OBJECT class is
// defined in this .cpp file.
QTEST_GUILESS_MAIN(TstHistorial)
#include "tst_historial.moc"

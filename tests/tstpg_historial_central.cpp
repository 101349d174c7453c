// El historial de la empresa contra un PostgreSQL de verdad. La prueba corre
// dentro de pg_virtualenv (ver tests/con-postgres.sh), que arranca un clúster
// de usar y tirar que escucha solo en loopback y deja en PGHOST, PGPORT,
// PGUSER y PGPASSWORD cómo llegar a él. Cada caso usa su propia base.
//
// Con --anota-y-envia, el programa hace de un PC más: anota en su base local
// (la de QUOREL_CARPETA_HISTORIAL, con el técnico y el PC de QUOREL_AJUSTES)
// y envía lo pendiente, como quorel.
#include <QtTest>

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QSqlDatabase>
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlField>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QUuid>

#include "base/Ajustes.h"
#include "base/Planificador.h"
#include "historial/AutorHistorial.h"
#include "historial/BaseCentral.h"
#include "historial/BaseHistorial.h"
#include "historial/CondicionesFiltro.h"
#include "historial/ConsultaHistorial.h"
#include "historial/EnvioCentral.h"
#include "historial/Historial.h"

namespace {
constexpr int kEsperaProcesoMs = 120000;

RegistroOperacion Operacion(const QString& serie)
{
    RegistroOperacion r;
    r.inicio = QDateTime::currentDateTime();
    r.programa = QStringLiteral("quorel");
    r.tipo = TipoOperacion::ProgramacionGlobal;
    r.mac = QStringLiteral("00:1E:C0:10:00:01");
    r.modelo = QStringLiteral("QRL-LAN1");
    r.serie = serie;
    r.correcta = true;
    ValorOperacion servidor;
    servidor.indice = QStringLiteral("001");
    servidor.valor = QStringLiteral("central.example.com");
    ValorOperacion clave;
    clave.indice = QStringLiteral("016");
    clave.secreto = true;
    clave.huella = QStringLiteral("ffeeddccbbaa99887766554433221100");
    clave.protegido = QStringLiteral("QRL-CIFRADO-1:xyz");
    r.valores = {servidor, clave};
    return r;
}

// Anota n operaciones, con series prefijo-0, prefijo-1... en la base local.
bool Anota(const QString& ruta, int n, const QString& prefijo, const AutorOperacion& autor, QString* error)
{
    const QString nombre = QStringLiteral("anota-") + prefijo;
    bool ok = AbreBaseHistorial(nombre, ruta, true, error);
    if (ok) {
        QSqlDatabase db = QSqlDatabase::database(nombre, false);
        for (int i = 0; i < n && ok; ++i)
            ok = GuardaOperacion(db, Operacion(QStringLiteral("%1-%2").arg(prefijo).arg(i)), error, autor) >= 0;
    }
    CierraBaseHistorial(nombre);
    return ok;
}

// Un PC más: anota y envía, como lo haría quorel.
int HazDePc(const QStringList& args)
{
    const Ajustes ajustes = Ajustes::DelUsuario();
    QString error;
    if (!Anota(Historial::RutaDelUsuario(), args.value(3).toInt(), args.value(4), AutorDeAjustes(ajustes), &error)) {
        qWarning("%s", qPrintable(error));
        return 2;
    }
    PlanificadorReal planificador;
    EnvioCentral envio(Historial::RutaDelUsuario(), ajustes.Texto(Clave::HistorialConexion), planificador);
    if (!envio.EnviaYEspera(kEsperaProcesoMs))
        return 3;
    if (!envio.Ultimo().ok)
        qWarning("%s", qPrintable(envio.Ultimo().fallo));
    return envio.Ultimo().ok ? 0 : 1;
}

// Una conexión al servidor para mirar y preparar, aparte de la del programa.
class Mirada {
public:
    explicit Mirada(const QString& base, const QString& etiqueta = {}) : nombre_(QStringLiteral("mirada-") + base + etiqueta)
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QPSQL"), nombre_);
        db.setConnectOptions(QStringLiteral("dbname=") + base);
        if (!db.open())
            qWarning("%s", qPrintable(db.lastError().text()));
    }
    ~Mirada()
    {
        QSqlDatabase::database(nombre_, false).close();
        QSqlDatabase::removeDatabase(nombre_);
    }
    bool Ejecuta(const QString& sql)
    {
        QSqlQuery q(QSqlDatabase::database(nombre_, false));
        if (q.exec(sql))
            return true;
        qWarning("%s: %s", qPrintable(sql), qPrintable(q.lastError().text()));
        return false;
    }
    QVariant Valor(const QString& sql)
    {
        QSqlQuery q(QSqlDatabase::database(nombre_, false));
        if (q.exec(sql) && q.next())
            return q.value(0);
        qWarning("%s: %s", qPrintable(sql), qPrintable(q.lastError().text()));
        return {};
    }

private:
    QString nombre_;
};

// Una base nueva en el servidor; su cadena de conexión.
QString BaseNueva(const QString& base)
{
    Mirada m(QStringLiteral("postgres"));
    m.Ejecuta(QStringLiteral("DROP DATABASE IF EXISTS ") + base);
    m.Ejecuta(QStringLiteral("CREATE DATABASE ") + base);
    return QStringLiteral("dbname=") + base;
}

bool Servidor(const char* accion)
{
    QProcess p;
    p.start(QStringLiteral("pg_ctlcluster"),
            {qEnvironmentVariable("PGVERSION"), QStringLiteral("regress"), QString::fromLatin1(accion)});
    return p.waitForFinished(kEsperaProcesoMs) && p.exitCode() == 0;
}

int Pendientes(const QString& ruta)
{
    const QString nombre = QStringLiteral("pendientes");
    QString error;
    EstadoEnvio estado;
    bool vacia = false;
    if (AbreBaseHistorialLectura(nombre, ruta, 1000, &error, &vacia)) {
        QSqlDatabase db = QSqlDatabase::database(nombre, false);
        LeeEstadoEnvio(db, &estado, &error);
    }
    CierraBaseHistorial(nombre);
    return estado.pendientes;
}
}

class PruebaHistorialCentral : public QObject {
    Q_OBJECT

    QTemporaryDir dir_;

    QString Local(const QString& nombre) const { return dir_.filePath(nombre + QStringLiteral(".sqlite")); }

    // Un intento de envío con el planificador de la prueba, hasta que termina.
    static ResultadoEnvio Intento(EnvioCentral& e)
    {
        QSignalSpy terminado(&e, &EnvioCentral::Terminado);
        if (!e.EnMarcha())
            e.Envia();
        if (!e.EnMarcha())
            return {};
        if (!terminado.wait(kEsperaProcesoMs))
            qWarning("el envío no terminó");
        return e.Ultimo();
    }

    // Un PC: su carpeta de historial y sus ajustes.
    QProcessEnvironment Casa(const QString& nombre, const QString& conexion, const QString& tecnico)
    {
        const QString casa = dir_.filePath(nombre);
        QDir().mkpath(casa);
        QFile ajustes(casa + QStringLiteral("/ajustes.ini"));
        if (ajustes.open(QIODevice::WriteOnly))
            ajustes.write(QStringLiteral("[HistorialCentral]\nConexion=%1\nTecnico=%2\nEquipo=pc-%3\n")
                              .arg(conexion, tecnico, nombre)
                              .toUtf8());
        QProcessEnvironment entorno = QProcessEnvironment::systemEnvironment();
        entorno.insert(QStringLiteral("HOME"), casa);
        entorno.insert(QStringLiteral("QUOREL_AJUSTES"), ajustes.fileName());
        entorno.insert(QStringLiteral("QUOREL_CARPETA_HISTORIAL"), casa);
        return entorno;
    }

    static QProcess* ArrancaPc(const QProcessEnvironment& entorno, int n, const QString& prefijo)
    {
        auto* p = new QProcess;
        p->setProcessEnvironment(entorno);
        p->setProcessChannelMode(QProcess::ForwardedErrorChannel);
        p->start(QCoreApplication::applicationFilePath(),
                 {QStringLiteral("--anota-y-envia"), QStringLiteral("-"), QString::number(n), prefijo});
        return p;
    }

private slots:
    void initTestCase()
    {
        QVERIFY(dir_.isValid());
        QVERIFY2(!qEnvironmentVariable("PGPORT").isEmpty(), "corre dentro de pg_virtualenv (tests/con-postgres.sh)");
        QVERIFY(QSqlDatabase::isDriverAvailable(QStringLiteral("QPSQL")));
    }

    // Diez procesos a la vez, de dos en dos con la misma base local (dos
    // quorel en un PC): cada operación llega una vez, y ninguna queda por enviar.
    void diezProcesosCadaOperacionUnaVez()
    {
        const QString conexion = BaseNueva(QStringLiteral("diez"));
        QList<QProcess*> procesos;
        for (int i = 0; i < 10; ++i)
            procesos.append(ArrancaPc(Casa(QStringLiteral("pc%1").arg(i % 5), conexion, QStringLiteral("tec")), 20,
                                      QStringLiteral("p%1").arg(i)));
        for (QProcess* p : std::as_const(procesos)) {
            QVERIFY(p->waitForFinished(kEsperaProcesoMs));
            QCOMPARE(p->exitCode(), 0);
            delete p;
        }
        Mirada m(QStringLiteral("diez"));
        QCOMPARE(m.Valor(QStringLiteral("SELECT count(*) FROM operaciones")).toInt(), 200);
        QCOMPARE(m.Valor(QStringLiteral("SELECT count(DISTINCT serie) FROM operaciones")).toInt(), 200);
        QCOMPARE(m.Valor(QStringLiteral("SELECT count(*) FROM valores")).toInt(), 400);
        for (int i = 0; i < 5; ++i)
            QCOMPARE(Pendientes(dir_.filePath(QStringLiteral("pc%1/historial.sqlite").arg(i))), 0);
    }

    // Un corte en medio de un lote (el servidor cierra la conexión al llegar
    // la operación 30) y un servidor parado con mil operaciones esperando:
    // nada se pierde, nada se duplica, y cada reintento espera lo suyo.
    void corteYServidorParado()
    {
        const QString conexion = BaseNueva(QStringLiteral("corte"));
        const QString ruta = Local(QStringLiteral("corte"));
        QString error;
        QVERIFY2(Anota(ruta, 50, QStringLiteral("corte"), {QStringLiteral("ana"), QStringLiteral("pc1")}, &error),
                 qPrintable(error));
        {
            FalloCentral fallo;
            QVERIFY2(AbreBaseCentral(QStringLiteral("esquema"), conexion, &fallo), qPrintable(fallo.motivo));
            CierraBaseCentral(QStringLiteral("esquema"));
        }
        Mirada m(QStringLiteral("corte"));
        QVERIFY(m.Ejecuta(QStringLiteral("CREATE FUNCTION corta() RETURNS trigger AS $$ BEGIN IF NEW.serie = 'corte-30' "
                                         "THEN PERFORM pg_terminate_backend(pg_backend_pid()); END IF; RETURN NEW; END "
                                         "$$ LANGUAGE plpgsql")));
        QVERIFY(m.Ejecuta(QStringLiteral("CREATE TRIGGER corta BEFORE INSERT ON operaciones FOR EACH ROW EXECUTE "
                                         "FUNCTION corta()")));
        PlanificadorVirtual reloj;
        EnvioCentral envio(ruta, conexion, reloj);
        QSignalSpy avisos(&envio, &EnvioCentral::Aviso);
        ResultadoEnvio r = Intento(envio);
        QVERIFY(!r.ok);
        QCOMPARE(r.pendientes, 50);
        QCOMPARE(m.Valor(QStringLiteral("SELECT count(*) FROM operaciones")).toInt(), 0);
        QCOMPARE(avisos.size(), 1);
        QVERIFY(m.Ejecuta(QStringLiteral("DROP TRIGGER corta ON operaciones")));

        // La espera tras el primer fallo se respeta, y después se reintenta solo.
        envio.Envia();
        QVERIFY(!envio.EnMarcha());
        reloj.Avanza(EsperaTrasFallosMs(1) - 1);
        QVERIFY(!envio.EnMarcha());
        reloj.Avanza(1);
        QVERIFY(envio.EnMarcha());
        r = Intento(envio);
        QVERIFY2(r.ok, qPrintable(r.fallo));
        QCOMPARE(r.enviadas, 50);
        QCOMPARE(m.Valor(QStringLiteral("SELECT count(DISTINCT serie) FROM operaciones")).toInt(), 50);

        // Un día sin servidor: mil operaciones esperan, con el motivo a la vista.
        QVERIFY(Servidor("stop"));
        QVERIFY2(Anota(ruta, 1000, QStringLiteral("offline"), {QStringLiteral("ana"), QStringLiteral("pc1")}, &error),
                 qPrintable(error));
        r = Intento(envio);
        const bool arranca = Servidor("start");
        QVERIFY(arranca);
        QVERIFY(!r.ok);
        // La conexión que quedó abierta se entera del corte; una nueva, de que no hay servidor.
        QVERIFY2(r.fallo.contains(QStringLiteral("el servidor cortó la conexión"))
                     || r.fallo.contains(QStringLiteral("no se llega al servidor")),
                 qPrintable(r.fallo));
        QCOMPARE(Pendientes(ruta), 1000);
        reloj.Avanza(EsperaTrasFallosMs(1));
        QVERIFY(envio.EnMarcha());
        r = Intento(envio);
        QVERIFY2(r.ok, qPrintable(r.fallo));
        QCOMPARE(r.enviadas, 1000);
        QCOMPARE(Pendientes(ruta), 0);
        Mirada despues(QStringLiteral("corte"), QStringLiteral("-despues"));
        QCOMPARE(despues.Valor(QStringLiteral("SELECT count(*) FROM operaciones")).toInt(), 1050);
        QCOMPARE(despues.Valor(QStringLiteral("SELECT count(DISTINCT serie) FROM operaciones")).toInt(), 1050);
        // De un secreto, solo que estaba.
        QCOMPARE(despues.Valor(QStringLiteral("SELECT count(*) FROM valores WHERE secreto AND valor IS NOT NULL")).toInt(), 0);
    }

    // Contraseña mala: todo sigue por enviar, el motivo lo dice claro, y
    // un esquema de un programa más nuevo no se toca (un aviso, y no se insiste).
    void rechazos_data()
    {
        QTest::addColumn<QString>("caso");
        QTest::addColumn<QString>("motivo");
        QTest::newRow("contraseña mala") << "contraseña"
                                         << "el servidor no acepta la contraseña";
        QTest::newRow("esquema más nuevo") << "nuevo"
                                           << "versión más nueva del programa (esquema 2";
    }
    void rechazos()
    {
        QFETCH(QString, caso);
        QFETCH(QString, motivo);
        const QString base = caso == QLatin1String("nuevo") ? QStringLiteral("nuevo") : QStringLiteral("clave");
        const QString conexion = BaseNueva(base);
        const QString ruta = Local(base);
        QString error;
        QVERIFY2(Anota(ruta, 5, base, {QStringLiteral("ana"), QStringLiteral("pc1")}, &error), qPrintable(error));
        const QByteArray contrasena = qgetenv("PGPASSWORD");
        if (caso == QLatin1String("nuevo")) {
            Mirada m(base);
            QVERIFY(m.Ejecuta(QStringLiteral("CREATE TABLE esquema (version integer PRIMARY KEY, aplicada timestamptz)")));
            QVERIFY(m.Ejecuta(QStringLiteral("INSERT INTO esquema VALUES (2, now())")));
        } else {
            qputenv("PGPASSWORD", "no-es-esta");
        }
        PlanificadorVirtual reloj;
        EnvioCentral envio(ruta, conexion, reloj);
        QSignalSpy avisos(&envio, &EnvioCentral::Aviso);
        const ResultadoEnvio r = Intento(envio);
        qputenv("PGPASSWORD", contrasena);
        QVERIFY(!r.ok);
        QVERIFY2(r.fallo.contains(motivo), qPrintable(r.fallo));
        QVERIFY2(!r.fallo.contains(QLatin1String("no-es-esta")), qPrintable(r.fallo));
        QCOMPARE(r.pendientes, 5);
        QCOMPARE(avisos.size(), 1);
        QCOMPARE(Pendientes(ruta), 5);
        Mirada m(base);
        QVERIFY(m.Valor(QStringLiteral("SELECT to_regclass('operaciones') IS NULL")).toBool());
        if (caso == QLatin1String("nuevo")) {
            reloj.Avanza(EsperaTrasFallosMs(5));
            QVERIFY(!envio.EnMarcha());
            envio.Envia();
            QVERIFY(!envio.EnMarcha());
        }
    }

    // Dos PC con su propia casa y un solo servidor; uno programa mientras el
    // servidor está parado. Cuando vuelve, quorel historial --central, desde
    // cualquiera de los dos, muestra todo una sola vez.
    void dosCasasUnServidor()
    {
        const QString cli = qEnvironmentVariable("QUOREL_CLI");
        QVERIFY(!cli.isEmpty());
        const QString conexion = BaseNueva(QStringLiteral("empresa"));
        const QProcessEnvironment ana = Casa(QStringLiteral("casa-ana"), conexion, QStringLiteral("Ana"));
        const QProcessEnvironment luis = Casa(QStringLiteral("casa-luis"), conexion, QStringLiteral("Luis"));
        std::unique_ptr<QProcess> p(ArrancaPc(ana, 3, QStringLiteral("ana")));
        QVERIFY(p->waitForFinished(kEsperaProcesoMs));
        QCOMPARE(p->exitCode(), 0);
        QVERIFY(Servidor("stop"));
        p.reset(ArrancaPc(luis, 4, QStringLiteral("luis")));
        QVERIFY(p->waitForFinished(kEsperaProcesoMs));
        QCOMPARE(p->exitCode(), 1);
        QVERIFY(Servidor("start"));
        for (const QProcessEnvironment& casa : {luis, ana}) {
            QProcess q;
            q.setProcessEnvironment(casa);
            q.start(cli, {QStringLiteral("historial"), QStringLiteral("--central"), QStringLiteral("--json")});
            QVERIFY(q.waitForFinished(kEsperaProcesoMs));
            QCOMPARE(q.exitCode(), 0);
            const QJsonArray lista = QJsonDocument::fromJson(q.readAllStandardOutput()).array();
            QCOMPARE(lista.size(), 7);
            QSet<QString> ids;
            QMap<QString, int> porTecnico;
            for (const QJsonValue& v : lista) {
                ids.insert(v.toObject().value(QStringLiteral("id")).toString());
                ++porTecnico[v.toObject().value(QStringLiteral("tecnico")).toString()];
            }
            QCOMPARE(ids.size(), 7);
            QCOMPARE(porTecnico, (QMap<QString, int>{{QStringLiteral("Ana"), 3}, {QStringLiteral("Luis"), 4}}));
        }
        QProcess q;
        q.setProcessEnvironment(luis);
        q.start(cli, {QStringLiteral("historial"), QStringLiteral("--pendientes")});
        QVERIFY(q.waitForFinished(kEsperaProcesoMs));
        QVERIFY2(q.readAllStandardOutput().contains("Ninguna operación espera"), "");
    }

    // Los filtros de la MAC en el servidor eligen lo mismo que en la base
    // local, y una parte de la MAC (al principio, en medio, al final) no
    // recorre la tabla de operaciones: va por el índice de mac_compacta.
    void macParcialPorElIndice_data()
    {
        QTest::addColumn<QString>("mac");
        QTest::addColumn<int>("esperadas");
        QTest::newRow("MAC entera, en minúsculas y con guiones") << "00-1e-c0-00-07-00" << 100;
        QTest::newRow("principio") << "00:1E:C0:00:1" << 16 * 100;
        QTest::newRow("en medio") << "C0:00:A" << 16 * 100;
        QTest::newRow("final") << "C7:00" << 100;
        QTest::newRow("ninguna") << "AB:CD" << 0;
        QTest::newRow("comodines de SQL no cuentan") << "%" << 0;
    }
    void macParcialPorElIndice()
    {
        QFETCH(QString, mac);
        QFETCH(int, esperadas);
        static QString conexion;
        if (conexion.isEmpty()) {
            conexion = BaseNueva(QStringLiteral("macs"));
            FalloCentral fallo;
            QVERIFY2(AbreBaseCentral(QStringLiteral("crea-macs"), conexion, &fallo), qPrintable(fallo.motivo));
            CierraBaseCentral(QStringLiteral("crea-macs"));
            // 200 placas con cien operaciones cada una, como en una empresa:
            // recorrer la tabla es la opción cara.
            Mirada m(QStringLiteral("macs"));
            QVERIFY(m.Ejecuta(QStringLiteral(
                "INSERT INTO operaciones (id, inicio_ms, tecnico, equipo, programa, operacion, detalle, mac, modelo, serie, "
                "firmware, ip, correcta, mensaje, archivo, duracion_ms) SELECT gen_random_uuid(), 1790000000000 + i, 'tec', "
                "'pc', 'quorel', 'programacion_global', '', '00:1E:C0:' || lpad(upper(to_hex(i % 200 / 256)), 2, '0') || "
                "':' || lpad(upper(to_hex(i % 200)), 2, '0') || ':00', 'QRL-LAN1', '', '', '', true, '', '', 1 "
                "FROM generate_series(0, 19999) AS i")));
            QVERIFY(m.Ejecuta(QStringLiteral("ANALYZE operaciones")));
        }
        FiltroHistorial filtro;
        filtro.mac = mac;
        const ResultadoHistorial r = BuscaEnHistorialCentral(conexion, filtro, false);
        QVERIFY2(r.ok, qPrintable(r.error));
        QCOMPARE(int(r.entradas.size()), esperadas);
        for (const EntradaHistorial& e : r.entradas)
            QVERIFY2(MacCompacta(e.registro.mac).contains(MacCompacta(mac)), qPrintable(e.registro.mac));

        const CondicionesFiltro c = ConstruyeCondiciones(filtro, DialectoPostgres());
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QPSQL"), QStringLiteral("plan"));
        db.setConnectOptions(conexion);
        QVERIFY(db.open());
        {
            // EXPLAIN no se puede preparar: los valores van escritos por el
            // controlador, con sus comillas.
            QString donde = c.donde;
            for (const QVariant& v : c.valores) {
                QSqlField campo(QString(), v.metaType());
                campo.setValue(v);
                donde.replace(donde.indexOf(u'?'), 1, db.driver()->formatValue(campo));
            }
            QSqlQuery q(db);
            QVERIFY2(q.exec(QStringLiteral("EXPLAIN SELECT id FROM operaciones") + donde), qPrintable(q.lastError().text()));
            QString plan;
            while (q.next())
                plan += q.value(0).toString() + u'\n';
            QVERIFY2(!plan.contains(QLatin1String("Seq Scan")), qPrintable(plan));
        }
        db.close();
        db = QSqlDatabase();
        QSqlDatabase::removeDatabase(QStringLiteral("plan"));
    }
};

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    if (argc > 1 && qstrcmp(argv[1], "--anota-y-envia") == 0)
        return HazDePc(app.arguments());
    PruebaHistorialCentral prueba;
    return QTest::qExec(&prueba, argc, argv);
}

#include "tstpg_historial_central.moc"

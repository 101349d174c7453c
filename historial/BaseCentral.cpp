/*
 * Connects to the shared PostgreSQL history through QPSQL, brings its schema up to
 * kVersionCentral, takes batches of operations and reads them back with their values.
 * AbreBaseCentral or AbreBaseCentralLectura must run first, because they register the named
 * connection. The other calls take that QSqlDatabase, and CierraBaseCentral closes and unregisters
 * it. Motivo turns every failure into a Spanish reason: first what the technician can do, then the
 * server's own text. Writes run inside transactions that roll back on the first failed statement,
 * so a schema update or a batch lands whole or not at all.
 */
#include "historial/BaseCentral.h"

#include <QRegularExpression>
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlQuery>
#include <QVariant>

#include "historial/CondicionesFiltro.h"

namespace {
// Cualquier número fijo: quien crea o pone al día el esquema lo toma, y los
// demás PC que arrancan a la vez esperan a que termine.
constexpr qint64 kCerrojoEsquema = 0x51554F52454C;

// Entry v-1 holds the statements that take the schema from version v-1 to v. PonEsquemaAlDia reads
// it with at(v - 1) for every v up to kVersionCentral, so the list needs at least kVersionCentral
// entries.
const QList<QStringList>& PasosCentral()
{
    // mac_compacta is computed by the server on every insert, uppercased and without colons:
    // "aa:bb:cc:dd:ee:ff" is stored as "AABBCCDDEEFF". That lets operaciones_mac match a MAC
    // written either way, and inserts must never name this column.
    static const QList<QStringList> pasos = {
        {QStringLiteral("CREATE TABLE operaciones ("
                        " id uuid PRIMARY KEY,"
                        " inicio_ms bigint NOT NULL,"
                        " tecnico text NOT NULL,"
                        " equipo text NOT NULL,"
                        " programa text NOT NULL,"
                        " operacion text NOT NULL,"
                        " detalle text NOT NULL,"
                        " mac text NOT NULL,"
                        " mac_compacta text GENERATED ALWAYS AS (replace(upper(mac), ':', '')) STORED,"
                        " modelo text NOT NULL,"
                        " serie text NOT NULL,"
                        " firmware text NOT NULL,"
                        " ip text NOT NULL,"
                        " correcta boolean NOT NULL,"
                        " mensaje text NOT NULL,"
                        " archivo text NOT NULL,"
                        " duracion_ms bigint NOT NULL,"
                        " recibida timestamptz NOT NULL DEFAULT now())"),
         QStringLiteral("CREATE INDEX operaciones_inicio ON operaciones (inicio_ms)"),
         QStringLiteral("CREATE INDEX operaciones_mac ON operaciones (mac_compacta, inicio_ms)"),
         QStringLiteral("CREATE TABLE valores ("
                        " operacion uuid NOT NULL REFERENCES operaciones (id) ON DELETE CASCADE,"
                        " orden integer NOT NULL,"
                        " indice text NOT NULL,"
                        " ficha text NOT NULL,"
                        " campo text NOT NULL,"
                        " significado text NOT NULL,"
                        " sentido text NOT NULL,"
                        " valor text,"
                        " confirmado boolean NOT NULL,"
                        " secreto boolean NOT NULL,"
                        " PRIMARY KEY (operacion, orden))")},
    };
    return pasos;
}

// Takes the server's text and falls back to the driver's. Every run of whitespace becomes a single
// space, so a multi-line libpq message fits on one line.
QString DelServidor(const QSqlError& e)
{
    QString t = e.databaseText().trimmed();
    if (t.isEmpty())
        t = e.driverText().trimmed();
    t.replace(QRegularExpression(QStringLiteral("\\s+")), QStringLiteral(" "));
    return t;
}

// Lo que dijo libpq, con delante lo que el técnico puede hacer.
QString Motivo(const QSqlError& e)
{
    // The checks run in this order and the first match wins; text that matches none still gets the
    // generic reason. Example: "could not connect ... Connection refused" becomes "no se llega al
    // servidor: could not connect ... Connection refused".
    const QString dicho = DelServidor(e);
    QString que;
    if (dicho.contains(QLatin1String("password authentication failed")))
        que = QStringLiteral("el servidor no acepta la contraseña (revise ~/.pgpass o el archivo de PGPASSFILE)");
    else if (dicho.contains(QLatin1String("no password supplied")))
        que = QStringLiteral("el servidor pide una contraseña y no hay ninguna para él en ~/.pgpass (o el archivo de "
                             "PGPASSFILE)");
    else if (dicho.contains(QLatin1String("Connection refused")) || dicho.contains(QLatin1String("No such file"))
             || dicho.contains(QLatin1String("timeout expired")) || dicho.contains(QLatin1String("could not translate")))
        que = QStringLiteral("no se llega al servidor");
    else if (dicho.contains(QLatin1String("terminating connection")) || dicho.contains(QLatin1String("server closed")))
        que = QStringLiteral("el servidor cortó la conexión");
    else
        que = QStringLiteral("el servidor contestó con un error");
    // When the server gave no text, only the advice is returned, without a trailing colon.
    return dicho.isEmpty() ? que : que + QStringLiteral(": ") + dicho;
}

// Runs sql on q and, on failure, leaves the reason in fallo; rolling back is up to the caller.
bool Ejecuta(QSqlQuery& q, const QString& sql, FalloCentral* fallo)
{
    if (q.exec(sql))
        return true;
    fallo->motivo = Motivo(q.lastError());
    return false;
}

// Gives 0 when the query fails or returns no row. max() over an empty esquema table returns NULL,
// and toInt turns that into 0, so a freshly created table reads as version 0.
int VersionCentral(QSqlDatabase& db)
{
    QSqlQuery q(db);
    if (!q.exec(QStringLiteral("SELECT max(version) FROM esquema")) || !q.next())
        return 0;
    return q.value(0).toInt();
}

// to_regclass returns NULL for a table that does not exist instead of raising an error. A failed
// query also counts as no schema.
bool TieneEsquema(QSqlDatabase& db)
{
    QSqlQuery q(db);
    return q.exec(QStringLiteral("SELECT to_regclass('esquema') IS NOT NULL")) && q.next() && q.value(0).toBool();
}

QString MasNueva(int version)
{
    return QStringLiteral("el historial de la empresa es de una versión más nueva del programa (esquema %1; este conoce "
                          "hasta el %2): no se escribe en él")
        .arg(version)
        .arg(kVersionCentral);
}

// The steps run in this order inside one transaction: take the advisory lock, make sure esquema
// exists, read the version, apply each missing step. pg_advisory_xact_lock is held until commit or
// rollback. A second PC starting at the same time waits on it, then sees the version the first one
// recorded, so it applies nothing twice.
bool PonEsquemaAlDia(QSqlDatabase& db, FalloCentral* fallo)
{
    if (!db.transaction()) {
        fallo->motivo = Motivo(db.lastError());
        return false;
    }
    // Rolls back and returns false, so each failure path can end with return deshace() once
    // fallo->motivo is set.
    const auto deshace = [&db] {
        db.rollback();
        return false;
    };
    QSqlQuery q(db);
    q.prepare(QStringLiteral("SELECT pg_advisory_xact_lock(?)"));
    q.addBindValue(kCerrojoEsquema);
    if (!q.exec()) {
        fallo->motivo = Motivo(q.lastError());
        return deshace();
    }
    if (!Ejecuta(q,
                 QStringLiteral("CREATE TABLE IF NOT EXISTS esquema (version integer PRIMARY KEY, aplicada timestamptz "
                                "NOT NULL DEFAULT now())"),
                 fallo))
        return deshace();
    const int version = VersionCentral(db);
    // A newer schema is left untouched, and masNueva tells the caller not to write to it.
    if (version > kVersionCentral) {
        fallo->motivo = MasNueva(version);
        fallo->masNueva = true;
        return deshace();
    }
    // Example: at version 0 with kVersionCentral 1, this applies PasosCentral().at(0) and records
    // version 1; at version 1 the loop does nothing and only the commit runs.
    for (int v = version + 1; v <= kVersionCentral; ++v) {
        for (const QString& sentencia : PasosCentral().at(v - 1))
            if (!Ejecuta(q, sentencia, fallo))
                return deshace();
        // Each version is recorded in the same transaction as its statements, so a recorded
        // version always means its tables exist.
        q.prepare(QStringLiteral("INSERT INTO esquema (version) VALUES (?)"));
        q.addBindValue(v);
        if (!q.exec()) {
            fallo->motivo = Motivo(q.lastError());
            return deshace();
        }
    }
    if (db.commit())
        return true;
    fallo->motivo = Motivo(db.lastError());
    return deshace();
}

// addDatabase registers the name even when the driver is missing or the open fails. It stays
// registered until CierraBaseCentral removes it.
bool Conecta(const QString& nombre, const QString& conexion, FalloCentral* fallo)
{
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QPSQL"), nombre);
    if (!db.isValid()) {
        fallo->motivo = QStringLiteral("falta el controlador PostgreSQL de Qt (paquete libqt6sql6-psql)");
        return false;
    }
    // Todo va en las opciones: Qt las pasa a libpq tal cual, y lo que la
    // cadena no diga lo ponen las variables PG* y ~/.pgpass.
    QString opciones = conexion;
    // A default is only appended when the string does not already name the key. Example: "host=db
    // dbname=h" becomes "host=db dbname=h connect_timeout=5 application_name=quorel".
    if (!opciones.contains(QLatin1String("connect_timeout")))
        opciones += QStringLiteral(" connect_timeout=%1").arg(kEsperaConexionCentralS);
    if (!opciones.contains(QLatin1String("application_name")))
        opciones += QStringLiteral(" application_name=quorel");
    db.setConnectOptions(opciones);
    if (db.open())
        return true;
    fallo->motivo = Motivo(db.lastError());
    return false;
}
}

// The write path. It fails when connecting fails or the schema cannot be brought up to date; a
// newer schema also sets fallo->masNueva.
bool AbreBaseCentral(const QString& nombre, const QString& conexion, FalloCentral* fallo)
{
    if (!Conecta(nombre, conexion, fallo))
        return false;
    // database(nombre, false) returns the connection Conecta already opened, without trying to
    // open it again.
    QSqlDatabase db = QSqlDatabase::database(nombre, false);
    return PonEsquemaAlDia(db, fallo);
}

// The read path never creates or alters anything; *vacia is true when no PC has created the
// esquema table yet.
bool AbreBaseCentralLectura(const QString& nombre, const QString& conexion, FalloCentral* fallo, bool* vacia)
{
    if (!Conecta(nombre, conexion, fallo))
        return false;
    QSqlDatabase db = QSqlDatabase::database(nombre, false);
    *vacia = !TieneEsquema(db);
    return true;
}

// The inner block destroys the local QSqlDatabase handle before removeDatabase, which Qt warns
// about while a handle is still alive.
void CierraBaseCentral(const QString& nombre)
{
    {
        QSqlDatabase db = QSqlDatabase::database(nombre, false);
        if (db.isValid())
            db.close();
    }
    QSqlDatabase::removeDatabase(nombre);
}

// Both statements are prepared once and bound again for each row. The addBindValue calls are
// positional, so their order must follow each column list.
bool RecibeLote(QSqlDatabase& db, const QList<EntradaHistorial>& lote, FalloCentral* fallo)
{
    if (!db.transaction()) {
        fallo->motivo = Motivo(db.lastError());
        return false;
    }
    // Reads the error from the query that failed before rolling back, so the reason names that
    // statement.
    const auto deshace = [&](const QSqlQuery& q) {
        fallo->motivo = Motivo(q.lastError());
        db.rollback();
        return false;
    };
    QSqlQuery q(db);
    q.prepare(QStringLiteral("INSERT INTO operaciones (id, inicio_ms, tecnico, equipo, programa, operacion, detalle, mac, "
                             "modelo, serie, firmware, ip, correcta, mensaje, archivo, duracion_ms) VALUES (?, ?, ?, ?, "
                             "?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?) ON CONFLICT (id) DO NOTHING"));
    QSqlQuery v(db);
    v.prepare(QStringLiteral("INSERT INTO valores (operacion, orden, indice, ficha, campo, significado, sentido, valor, "
                             "confirmado, secreto) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?) ON CONFLICT DO NOTHING"));
    // A null QString would bind as SQL NULL, which the NOT NULL text columns reject; it is bound
    // as an empty string instead.
    const auto texto = [](const QString& t) { return t.isNull() ? QString::fromLatin1("") : t; };
    for (const EntradaHistorial& e : lote) {
        const RegistroOperacion& r = e.registro;
        q.addBindValue(e.uuid);
        q.addBindValue(r.inicio.toMSecsSinceEpoch());
        // This list follows the columns tecnico through ip of the INSERT; change both together.
        for (const QString& t : {e.autor.tecnico, e.autor.equipo, r.programa, ClaveTipoOperacion(r.tipo), r.detalle, r.mac,
                                 r.modelo, r.serie, r.firmware, r.ip})
            q.addBindValue(texto(t));
        q.addBindValue(r.correcta);
        q.addBindValue(texto(r.mensaje));
        q.addBindValue(texto(r.archivo));
        q.addBindValue(r.duracionMs);
        if (!q.exec())
            return deshace(q);
        // Ya estaba: sus valores llegaron con ella.
        if (q.numRowsAffected() == 0)
            continue;
        // orden restarts at 0 for each operation, and LeeValoresCentral sorts by it, so values
        // come back in the order they were sent.
        int orden = 0;
        for (const ValorOperacion& valor : r.valores) {
            v.addBindValue(e.uuid);
            v.addBindValue(orden++);
            for (const QString& t : {valor.indice, valor.ficha, valor.campo, valor.significado})
                v.addBindValue(texto(t));
            v.addBindValue(ClaveSentidoValor(valor.sentido));
            // De un secreto, solo que estaba: ni valor, ni resumen, ni forma protegida.
            v.addBindValue(valor.secreto ? QVariant(QMetaType::fromType<QString>()) : QVariant(texto(valor.valor)));
            v.addBindValue(valor.confirmado);
            v.addBindValue(valor.secreto);
            if (!v.exec())
                return deshace(v);
        }
    }
    // A failed commit is followed by rollback, which ends the failed transaction before false is
    // returned.
    if (db.commit())
        return true;
    fallo->motivo = Motivo(db.lastError());
    db.rollback();
    return false;
}

// The filter becomes a WHERE clause and its bound values in the PostgreSQL dialect. Rows sort
// newest first, and the operation id settles ties between operations with the same start.
bool BuscaOperacionesCentral(QSqlDatabase& db, const FiltroHistorial& filtro, bool conValores, QList<EntradaHistorial>* salida,
                             QString* error)
{
    const CondicionesFiltro condiciones = ConstruyeCondiciones(filtro, DialectoPostgres());
    const QString sql = QStringLiteral("SELECT id::text, inicio_ms, programa, operacion, detalle, mac, modelo, serie, "
                                       "firmware, ip, correcta, mensaje, archivo, duracion_ms, tecnico, equipo FROM operaciones")
        + condiciones.donde + QStringLiteral(" ORDER BY inicio_ms DESC, id DESC");
    QSqlQuery q(db);
    // Rows are read once in order, so the driver need not keep earlier rows for scrolling back.
    q.setForwardOnly(true);
    q.prepare(sql);
    for (const QVariant& v : condiciones.valores)
        q.addBindValue(v);
    if (!q.exec()) {
        *error = Motivo(q.lastError());
        return false;
    }
    // salida is only cleared after the query succeeds, so a failed search leaves the caller's
    // previous list as it was.
    salida->clear();
    while (q.next()) {
        EntradaHistorial e;
        // The SELECT casts id to text, so the UUID arrives as a plain string.
        e.uuid = q.value(0).toString();
        RegistroOperacion& r = e.registro;
        r.inicio = QDateTime::fromMSecsSinceEpoch(q.value(1).toLongLong());
        r.programa = q.value(2).toString();
        TipoOperacionDeClave(q.value(3).toString(), &r.tipo);
        r.detalle = q.value(4).toString();
        r.mac = q.value(5).toString();
        r.modelo = q.value(6).toString();
        r.serie = q.value(7).toString();
        r.firmware = q.value(8).toString();
        r.ip = q.value(9).toString();
        r.correcta = q.value(10).toBool();
        r.mensaje = q.value(11).toString();
        r.archivo = q.value(12).toString();
        r.duracionMs = q.value(13).toLongLong();
        e.autor.tecnico = q.value(14).toString();
        e.autor.equipo = q.value(15).toString();
        salida->append(e);
    }
    // Values are read with one query per operation. The first failure stops the loop and leaves
    // the later entries without values.
    if (!conValores)
        return true;
    for (EntradaHistorial& e : *salida)
        if (!LeeValoresCentral(db, e.uuid, &e.registro.valores, error))
            return false;
    return true;
}

// The uuid parameter arrives as text and ?::uuid casts it for the comparison.
bool LeeValoresCentral(QSqlDatabase& db, const QString& uuid, QList<ValorOperacion>* salida, QString* error)
{
    QSqlQuery v(db);
    v.setForwardOnly(true);
    v.prepare(QStringLiteral("SELECT indice, ficha, campo, significado, sentido, valor, confirmado, secreto FROM valores "
                             "WHERE operacion = ?::uuid ORDER BY orden"));
    v.addBindValue(uuid);
    if (!v.exec()) {
        *error = Motivo(v.lastError());
        return false;
    }
    salida->clear();
    while (v.next()) {
        ValorOperacion valor;
        valor.indice = v.value(0).toString();
        valor.ficha = v.value(1).toString();
        valor.campo = v.value(2).toString();
        valor.significado = v.value(3).toString();
        SentidoValorDeClave(v.value(4).toString(), &valor.sentido);
        // A secret's valor was stored as NULL, so it reads back as an empty string.
        valor.valor = v.value(5).toString();
        valor.confirmado = v.value(6).toBool();
        valor.secreto = v.value(7).toBool();
        salida->append(valor);
    }
    return true;
}

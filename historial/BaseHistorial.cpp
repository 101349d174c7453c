/*
 * Keeps each PC's local history in an SQLite file. It opens the file for writing or read-only,
 * brings its schema up through PasosEsquema, stores one operation with its values and searches
 * stored operations. It also tracks which operations still have to be sent to the central base.
 * AbreBaseHistorial or AbreBaseHistorialLectura register a named QSQLITE connection, which
 * CierraBaseHistorial closes and removes; the other functions take that QSqlDatabase. Before
 * anything is written, MiraContenido checks that the file is empty or holds only history tables,
 * and a schema newer than kVersionHistorial is refused. Sending runs as LeePorEnviar, the caller's
 * upload, then MarcaEnviadas, and AnotaResultadoEnvio keeps the one row that LeeEstadoEnvio
 * reports.
 */
#include "historial/BaseHistorial.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSqlError>
#include <QSqlQuery>
#include <QUrl>
#include <QUuid>
#include <QVariant>

#include "historial/CondicionesFiltro.h"

namespace {
// Cada versión, lo que la trae desde la anterior. Una base nueva pasa por todas.
struct PasoEsquema {
    // The version the base reaches after this step. PonEnVersionActual applies in list order every
    // step above the current version, so steps must stay in ascending order.
    int version;
    // All statements of one step run in the transaction that records its version.
    QStringList sentencias;
};

const QList<PasoEsquema>& PasosEsquema()
{
    // Step 3 adds tecnico and equipo as NOT NULL DEFAULT '', so operations stored earlier keep
    // empty authors. It adds enviada with default 0, so every earlier operation is queued for
    // sending. Its envio table only allows id 1, so it holds at most one row. Step 4 indexes the
    // MAC uppercased and without colons, the same form the central base computes.
    static const QList<PasoEsquema> pasos = {
        {1,
         {QStringLiteral("CREATE TABLE operaciones ("
                         " id INTEGER PRIMARY KEY,"
                         " inicio_ms INTEGER NOT NULL,"
                         " programa TEXT NOT NULL,"
                         " operacion TEXT NOT NULL,"
                         " detalle TEXT NOT NULL,"
                         " mac TEXT NOT NULL,"
                         " modelo TEXT NOT NULL,"
                         " serie TEXT NOT NULL,"
                         " firmware TEXT NOT NULL,"
                         " ip TEXT NOT NULL,"
                         " correcta INTEGER NOT NULL,"
                         " mensaje TEXT NOT NULL,"
                         " archivo TEXT NOT NULL,"
                         " duracion_ms INTEGER NOT NULL)"),
          QStringLiteral("CREATE INDEX operaciones_inicio ON operaciones (inicio_ms)"),
          QStringLiteral("CREATE TABLE valores ("
                         " operacion INTEGER NOT NULL REFERENCES operaciones (id) ON DELETE CASCADE,"
                         " orden INTEGER NOT NULL,"
                         " indice TEXT NOT NULL,"
                         " ficha TEXT NOT NULL,"
                         " campo TEXT NOT NULL,"
                         " significado TEXT NOT NULL,"
                         " sentido TEXT NOT NULL,"
                         " valor TEXT,"
                         " confirmado INTEGER NOT NULL,"
                         " secreto INTEGER NOT NULL,"
                         " huella TEXT,"
                         " PRIMARY KEY (operacion, orden))")}},
        {2,
         {QStringLiteral("ALTER TABLE valores ADD COLUMN protegido TEXT"),
          QStringLiteral("CREATE INDEX operaciones_mac ON operaciones (mac, inicio_ms)")}},
        {3,
         {QStringLiteral("ALTER TABLE operaciones ADD COLUMN uuid TEXT"),
          // Lo anotado antes también se envía: cada operación, su UUID (versión 4, al azar).
          QStringLiteral("UPDATE operaciones SET uuid = lower(hex(randomblob(4)) || '-' || hex(randomblob(2)) || '-4' || "
                         "substr(hex(randomblob(2)), 2) || '-' || substr('89ab', 1 + (abs(random()) % 4), 1) || "
                         "substr(hex(randomblob(2)), 2) || '-' || hex(randomblob(6))) WHERE uuid IS NULL"),
          QStringLiteral("CREATE UNIQUE INDEX operaciones_uuid ON operaciones (uuid)"),
          QStringLiteral("ALTER TABLE operaciones ADD COLUMN tecnico TEXT NOT NULL DEFAULT ''"),
          QStringLiteral("ALTER TABLE operaciones ADD COLUMN equipo TEXT NOT NULL DEFAULT ''"),
          QStringLiteral("ALTER TABLE operaciones ADD COLUMN enviada INTEGER NOT NULL DEFAULT 0"),
          QStringLiteral("CREATE INDEX operaciones_por_enviar ON operaciones (id) WHERE enviada = 0"),
          QStringLiteral("CREATE TABLE envio (id INTEGER PRIMARY KEY CHECK (id = 1), intento_ms INTEGER NOT NULL,"
                         " fallo TEXT NOT NULL)")}},
        {4, {QStringLiteral("CREATE INDEX operaciones_mac_compacta ON operaciones (replace(upper(mac), ':', ''), inicio_ms)")}},
    };
    return pasos;
}

// Uses the driver's text, or the generic error text when the driver gave none, and appends the
// database text in parentheses. Example: driver text A and database text B give "A (B)".
QString Motivo(const QSqlError& e)
{
    const QString texto = e.driverText().isEmpty() ? e.text() : e.driverText();
    return e.databaseText().isEmpty() ? texto : texto + QStringLiteral(" (") + e.databaseText() + u')';
}

// Runs sql on q and leaves the reason in *error on failure; rolling back is up to the caller.
bool Ejecuta(QSqlQuery& q, const QString& sql, QString* error)
{
    if (q.exec(sql))
        return true;
    *error = Motivo(q.lastError());
    return false;
}

QString MasNueva(const QString& ruta, int version)
{
    return QStringLiteral("la base \"%1\" es de una versión más nueva del programa (esquema %2; este conoce hasta el %3)")
        .arg(QDir::toNativeSeparators(ruta))
        .arg(version)
        .arg(kVersionHistorial);
}

// The esquema table, every missing step and its version row all commit together. A failure at any
// point rolls back, leaving the base at the version it had.
bool PonEnVersionActual(QSqlDatabase& db, const QString& ruta, QString* error)
{
    QSqlQuery q(db);
    // Con la base tomada para escribir: dos programas que la abren a la vez
    // no aplican dos veces el mismo paso.
    if (!Ejecuta(q, QStringLiteral("BEGIN IMMEDIATE"), error))
        return false;
    // Runs ROLLBACK on its own query and returns false, so each failure path can end with return
    // deshace() once *error is set.
    const auto deshace = [&] {
        QSqlQuery r(db);
        r.exec(QStringLiteral("ROLLBACK"));
        return false;
    };
    if (!Ejecuta(q,
                 QStringLiteral("CREATE TABLE IF NOT EXISTS esquema (version INTEGER PRIMARY KEY, aplicada_ms INTEGER NOT NULL)"),
                 error))
        return deshace();
    // A base that had no esquema until the line above reads as version 0, so every step runs.
    const int version = VersionBaseHistorial(db);
    if (version > kVersionHistorial) {
        *error = MasNueva(ruta, version);
        return deshace();
    }
    // Example: at version 2 this skips steps 1 and 2, then applies 3 and 4 and records a row for
    // each.
    for (const PasoEsquema& paso : PasosEsquema()) {
        if (paso.version <= version)
            continue;
        for (const QString& sentencia : paso.sentencias)
            if (!Ejecuta(q, sentencia, error))
                return deshace();
        q.prepare(QStringLiteral("INSERT INTO esquema (version, aplicada_ms) VALUES (?, ?)"));
        q.addBindValue(paso.version);
        q.addBindValue(QDateTime::currentMSecsSinceEpoch());
        if (!q.exec()) {
            *error = Motivo(q.lastError());
            return deshace();
        }
    }
    // When COMMIT fails, the error is kept, deshace rolls back, and the result is false.
    return Ejecuta(q, QStringLiteral("COMMIT"), error) || deshace();
}

// Otro programa tiene la base tomada (una escritura larga, un bloqueo
// exclusivo): no es que no sea una base del historial.
bool EsBloqueo(const QSqlError& e)
{
    // nativeErrorCode holds the SQLite result code as text.
    const QString codigo = e.nativeErrorCode();
    return codigo == QLatin1String("5") || codigo == QLatin1String("6");  // SQLITE_BUSY, SQLITE_LOCKED
}

QString Bloqueada(const QString& ruta)
{
    return QStringLiteral("la base \"%1\" está bloqueada por otro programa; pruebe de nuevo en un momento")
        .arg(QDir::toNativeSeparators(ruta));
}

// Vacia: no tables at all. Nuestra: history tables. Ajena: another program's tables. Error:
// sqlite_master could not be read.
enum class Contenido { Vacia, Nuestra, Ajena, Error };

// Qué hay en una base abierta, sin cambiar nada: ninguna tabla (un archivo
// recién creado o vacío), las del historial, o tablas de otro programa.
Contenido MiraContenido(QSqlDatabase& db, const QString& ruta, QString* error)
{
    QSqlQuery q(db);
    q.setForwardOnly(true);
    // Reading sqlite_master also fails on a file that is not an SQLite database. A lock is told
    // apart so the message asks to retry instead of rejecting the file.
    if (!q.exec(QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'table'"))) {
        *error = EsBloqueo(q.lastError()) ? Bloqueada(ruta)
                                          : QStringLiteral("\"%1\" no es una base del historial: %2")
                                                .arg(QDir::toNativeSeparators(ruta), Motivo(q.lastError()));
        return Contenido::Error;
    }
    QStringList tablas;
    while (q.next())
        tablas.append(q.value(0).toString());
    if (tablas.isEmpty())
        return Contenido::Vacia;
    // Both tables present counts as ours, whatever other tables sit beside them.
    if (tablas.contains(QLatin1String("esquema")) && tablas.contains(QLatin1String("operaciones")))
        return Contenido::Nuestra;
    // Una que solo tiene el esquema quedó así por un primer arranque cortado.
    if (tablas == QStringList{QStringLiteral("esquema")})
        return Contenido::Nuestra;
    *error = QStringLiteral("\"%1\" no es una base del historial: tiene tablas de otro programa (%2)")
                 .arg(QDir::toNativeSeparators(ruta), tablas.mid(0, 3).join(QStringLiteral(", ")));
    return Contenido::Ajena;
}

// Reads a column of the current row as text.
QString Texto(const QSqlQuery& q, int columna) { return q.value(columna).toString(); }

// Un texto nulo se ataría como NULL, y las columnas de texto no lo admiten.
QString NoNulo(const QString& t) { return t.isNull() ? QString::fromLatin1("") : t; }
// An empty huella or protegido is stored as NULL rather than as an empty string.
QVariant NuloSiVacio(const QString& t) { return t.isEmpty() ? QVariant() : QVariant(t); }

// Las catorce primeras columnas de una operación, en el orden de la tabla.
void LeeFila(const QSqlQuery& q, EntradaHistorial* e)
{
    // The column order must match the SELECT lists of BuscaOperaciones and LeePorEnviar: id at 0,
    // duracion_ms at 13.
    e->id = q.value(0).toLongLong();
    RegistroOperacion& r = e->registro;
    r.inicio = QDateTime::fromMSecsSinceEpoch(q.value(1).toLongLong());
    r.programa = Texto(q, 2);
    TipoOperacionDeClave(Texto(q, 3), &r.tipo);
    r.detalle = Texto(q, 4);
    r.mac = Texto(q, 5);
    r.modelo = Texto(q, 6);
    r.serie = Texto(q, 7);
    r.firmware = Texto(q, 8);
    r.ip = Texto(q, 9);
    // SQLite keeps booleans as INTEGER; any nonzero value reads as true.
    r.correcta = q.value(10).toInt() != 0;
    r.mensaje = Texto(q, 11);
    r.archivo = Texto(q, 12);
    r.duracionMs = q.value(13).toLongLong();
}
}

// Gives 0 when esquema is missing (the query fails) or empty, so it can be called on a base before
// any schema exists.
int VersionBaseHistorial(QSqlDatabase& db)
{
    QSqlQuery q(db);
    if (!q.exec(QStringLiteral("SELECT MAX(version) FROM esquema")) || !q.next())
        return 0;
    return q.value(0).toInt();
}

bool AbreBaseHistorial(const QString& conexion, const QString& ruta, bool crear, QString* error, int esperaMs)
{
    const QString nativa = QDir::toNativeSeparators(ruta);
    if (!crear && !QFileInfo::exists(ruta)) {
        *error = QStringLiteral("no existe \"%1\"").arg(nativa);
        return false;
    }
    if (QFileInfo(ruta).isDir()) {
        *error = QStringLiteral("\"%1\" es una carpeta").arg(nativa);
        return false;
    }
    const QString carpeta = QFileInfo(ruta).absolutePath();
    // The folder is only created when crear allows creating the base.
    if (crear && !QDir().mkpath(carpeta)) {
        *error = QStringLiteral("no se pudo crear la carpeta \"%1\"").arg(QDir::toNativeSeparators(carpeta));
        return false;
    }
    // Lleva placas de clientes y servidores de monitoreo: solo para el usuario.
    // Se crea vacía antes de abrirla; SQLite da a los archivos que crea a su
    // lado los permisos de la base.
    if (!QFileInfo::exists(ruta)) {
        // NewOnly fails if another process created the file in the meantime, and that file's
        // permissions are left alone.
        QFile vacia(ruta);
        if (vacia.open(QIODevice::WriteOnly | QIODevice::NewOnly))
            vacia.setPermissions(QFile::ReadOwner | QFile::WriteOwner);
    }
    // The connection is registered under this name even when a later step fails;
    // CierraBaseHistorial removes it.
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), conexion);
    if (!db.isValid()) {
        *error = QStringLiteral("falta el controlador SQLite de Qt (paquete libqt6sql6-sqlite)");
        return false;
    }
    db.setDatabaseName(ruta);
    // La espera corre en el hilo que escribe, nunca en el de la ventana.
    db.setConnectOptions(QStringLiteral("QSQLITE_BUSY_TIMEOUT=%1").arg(esperaMs));
    if (!db.open()) {
        *error = QStringLiteral("no se pudo abrir \"%1\": %2").arg(nativa, Motivo(db.lastError()));
        return false;
    }
    // Solo se escribe en una base vacía o en una del historial: las tablas
    // de otro programa, ni para cambiarle el modo.
    if (const Contenido c = MiraContenido(db, ruta, error); c == Contenido::Ajena || c == Contenido::Error)
        return false;
    // Una base de un programa más nuevo no se toca, ni para cambiarle el modo.
    if (const int version = VersionBaseHistorial(db); version > kVersionHistorial) {
        *error = MasNueva(ruta, version);
        return false;
    }
    QSqlQuery q(db);
    // WAL: leer (la ventana del historial, quorel historial) no espera a quien
    // escribe, y cada operación es una transacción corta al final del archivo.
    if (!q.exec(QStringLiteral("PRAGMA journal_mode=WAL")) || !q.exec(QStringLiteral("PRAGMA synchronous=NORMAL"))
        || !q.exec(QStringLiteral("PRAGMA foreign_keys=ON"))) {
        *error = QStringLiteral("\"%1\" no es una base del historial: %2").arg(nativa, Motivo(q.lastError()));
        return false;
    }
    QString motivo;
    // Errors from PonEnVersionActual that already name the base, those from MasNueva that begin
    // with "la base", pass unchanged; any other gets the path in front, as
    // "\"/ruta/historial.db\": motivo".
    if (!PonEnVersionActual(db, ruta, &motivo)) {
        *error = motivo.startsWith(QLatin1String("la base")) ? motivo : QStringLiteral("\"%1\": %2").arg(nativa, motivo);
        return false;
    }
    return true;
}

// Never writes to the file. *vacia starts false and only becomes true for an empty file or a base
// without tables.
bool AbreBaseHistorialLectura(const QString& conexion, const QString& ruta, int esperaMs, QString* error, bool* vacia)
{
    const QString nativa = QDir::toNativeSeparators(ruta);
    *vacia = false;
    const QFileInfo info(ruta);
    if (!info.exists()) {
        *error = QStringLiteral("no existe \"%1\"").arg(nativa);
        return false;
    }
    if (info.isDir()) {
        *error = QStringLiteral("\"%1\" es una carpeta").arg(nativa);
        return false;
    }
    // Abrir una tubería o un dispositivo puede no terminar nunca.
    if (!info.isFile()) {
        *error = QStringLiteral("\"%1\" no es un archivo normal (es una tubería, un dispositivo o algo parecido)").arg(nativa);
        return false;
    }
    // Un archivo vacío es una base recién creada: nada anotado todavía.
    if (info.size() == 0) {
        *vacia = true;
        return true;
    }
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), conexion);
    if (!db.isValid()) {
        *error = QStringLiteral("falta el controlador SQLite de Qt (paquete libqt6sql6-sqlite)");
        return false;
    }
    // Solo lectura: listar nunca crea, pone al día ni cambia el modo de un
    // archivo; así también se lista una base en un disco de solo lectura.
    const QString opciones = QStringLiteral("QSQLITE_OPEN_READONLY;QSQLITE_BUSY_TIMEOUT=%1").arg(esperaMs);
    db.setDatabaseName(ruta);
    db.setConnectOptions(opciones);
    Contenido contenido = Contenido::Error;
    if (db.open())
        contenido = MiraContenido(db, ruta, error);
    else
        *error = QStringLiteral("no se pudo abrir \"%1\": %2").arg(nativa, Motivo(db.lastError()));
    // Una base en modo WAL cerrada del todo, en un disco de solo lectura, no
    // tiene a su lado el índice compartido que la lectura querría crear: sin
    // registro pendiente, el archivo tiene todo y se lee tal cual está.
    if (contenido == Contenido::Error && !error->contains(QLatin1String("bloqueada"))
        && !QFileInfo::exists(ruta + QStringLiteral("-wal"))) {
        // A second try with SQLite's immutable=1 URI parameter opens the file without locking or
        // creating anything beside it. It runs only when the first read failed for a reason other
        // than a lock and there is no -wal file.
        db.close();
        db.setDatabaseName(QUrl::fromLocalFile(info.absoluteFilePath()).toString(QUrl::FullyEncoded)
                           + QStringLiteral("?immutable=1"));
        db.setConnectOptions(opciones + QStringLiteral(";QSQLITE_OPEN_URI"));
        QString motivo;
        // When the second try reads the tables, its message (empty unless the tables are foreign)
        // replaces the first failure's. When it fails too, the first error stays.
        if (db.open() && (contenido = MiraContenido(db, ruta, &motivo)) != Contenido::Error)
            *error = motivo;
    }
    switch (contenido) {
    case Contenido::Error:
    case Contenido::Ajena:
        return false;
    case Contenido::Vacia:
        *vacia = true;
        return true;
    case Contenido::Nuestra:
        break;
    }
    // A base written by a newer program is refused rather than read with columns this code may not
    // know.
    if (const int version = VersionBaseHistorial(db); version > kVersionHistorial) {
        *error = MasNueva(ruta, version);
        return false;
    }
    return true;
}

void CierraBaseHistorial(const QString& conexion)
{
    {
        QSqlDatabase db = QSqlDatabase::database(conexion, false);
        if (db.isValid())
            db.close();
    }
    QSqlDatabase::removeDatabase(conexion);
}

// Returns the new row's id, or -1 with the reason in *error. The operation and all its values go
// in one transaction, so a failure leaves nothing behind. Each operation gets a fresh random UUID,
// which the central base uses to drop repeated sends. enviada keeps its default 0, so the
// operation is queued for sending.
qint64 GuardaOperacion(QSqlDatabase& db, const RegistroOperacion& r, QString* error, const AutorOperacion& autor)
{
    if (!db.transaction()) {
        *error = Motivo(db.lastError());
        return -1;
    }
    const auto deshace = [&](const QSqlQuery& q) {
        *error = Motivo(q.lastError());
        db.rollback();
        return qint64(-1);
    };
    QSqlQuery q(db);
    q.prepare(QStringLiteral("INSERT INTO operaciones (inicio_ms, programa, operacion, detalle, mac, modelo, serie, firmware, "
                             "ip, correcta, mensaje, archivo, duracion_ms, uuid, tecnico, equipo) "
                             "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"));
    q.addBindValue(r.inicio.toMSecsSinceEpoch());
    // This list follows the columns programa through ip of the INSERT; change both together.
    for (const QString& t : {r.programa, ClaveTipoOperacion(r.tipo), r.detalle, r.mac, r.modelo, r.serie, r.firmware, r.ip})
        q.addBindValue(NoNulo(t));
    q.addBindValue(r.correcta ? 1 : 0);
    q.addBindValue(NoNulo(r.mensaje));
    q.addBindValue(NoNulo(r.archivo));
    q.addBindValue(r.duracionMs);
    // The UUID is written without braces, the same text form the central base reads back.
    q.addBindValue(QUuid::createUuid().toString(QUuid::WithoutBraces));
    q.addBindValue(NoNulo(autor.tecnico));
    q.addBindValue(NoNulo(autor.equipo));
    if (!q.exec())
        return deshace(q);
    // The id SQLite assigned to the new INTEGER PRIMARY KEY row becomes the operacion column of
    // each value.
    const qint64 id = q.lastInsertId().toLongLong();

    QSqlQuery v(db);
    v.prepare(QStringLiteral("INSERT INTO valores (operacion, orden, indice, ficha, campo, significado, sentido, valor, "
                             "confirmado, secreto, huella, protegido) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"));
    // orden restarts at 0 for each operation, and LeeValores sorts by it, so values come back in
    // the order they were given.
    int orden = 0;
    for (const ValorOperacion& valor : r.valores) {
        v.addBindValue(id);
        v.addBindValue(orden++);
        v.addBindValue(NoNulo(valor.indice));
        v.addBindValue(NoNulo(valor.ficha));
        v.addBindValue(NoNulo(valor.campo));
        v.addBindValue(NoNulo(valor.significado));
        v.addBindValue(ClaveSentidoValor(valor.sentido));
        // De un secreto nunca se guarda el valor.
        v.addBindValue(valor.secreto ? QVariant() : QVariant(NoNulo(valor.valor)));
        v.addBindValue(valor.confirmado ? 1 : 0);
        v.addBindValue(valor.secreto ? 1 : 0);
        // These two columns are bound last, after confirmado and secreto, following the INSERT's
        // column list.
        v.addBindValue(NuloSiVacio(valor.huella));
        v.addBindValue(NuloSiVacio(valor.protegido));
        if (!v.exec())
            return deshace(v);
    }
    // A failed commit is followed by rollback, which ends the failed transaction before -1 is
    // returned.
    if (!db.commit()) {
        *error = Motivo(db.lastError());
        db.rollback();
        return -1;
    }
    return id;
}

bool BuscaOperaciones(QSqlDatabase& db, const FiltroHistorial& filtro, bool conValores, QList<EntradaHistorial>* salida,
                      QString* error)
{
    // The same filter as the central search, written in the SQLite dialect.
    const CondicionesFiltro condiciones = ConstruyeCondiciones(filtro, DialectoSqlite());
    const QString sql = QStringLiteral("SELECT id, inicio_ms, programa, operacion, detalle, mac, modelo, serie, firmware, ip, "
                                       "correcta, mensaje, archivo, duracion_ms FROM operaciones")
        + condiciones.donde + QStringLiteral(" ORDER BY inicio_ms DESC, id DESC");

    QSqlQuery q(db);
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
        LeeFila(q, &e);
        salida->append(e);
    }
    // One extra query per operation. The first failure stops the loop and leaves the later entries
    // without values.
    if (conValores)
        for (EntradaHistorial& e : *salida)
            if (!LeeValores(db, e.id, &e.registro.valores, error))
                return false;
    return true;
}

bool LeeValores(QSqlDatabase& db, qint64 id, QList<ValorOperacion>* salida, QString* error)
{
    QSqlQuery q(db);
    q.setForwardOnly(true);
    // Por nombre: listar no pone al día la base, y una de la versión 1 no
    // tiene la forma protegida de los secretos.
    q.prepare(QStringLiteral("SELECT * FROM valores WHERE operacion = ? ORDER BY orden"));
    q.addBindValue(id);
    if (!q.exec()) {
        *error = Motivo(q.lastError());
        return false;
    }
    salida->clear();
    // Reading by name returns an invalid QVariant for a column this base lacks, such as protegido
    // in version 1, and its toString is empty.
    const auto columna = [&q](const char* nombre) { return q.value(QLatin1String(nombre)); };
    while (q.next()) {
        ValorOperacion v;
        v.indice = columna("indice").toString();
        v.ficha = columna("ficha").toString();
        v.campo = columna("campo").toString();
        v.significado = columna("significado").toString();
        SentidoValorDeClave(columna("sentido").toString(), &v.sentido);
        v.valor = columna("valor").toString();
        v.confirmado = columna("confirmado").toInt() != 0;
        v.secreto = columna("secreto").toInt() != 0;
        v.huella = columna("huella").toString();
        v.protegido = columna("protegido").toString();
        salida->append(v);
    }
    return true;
}

// Picks the oldest unsent operations by id, at most maximo, and always with their values, since a
// batch travels whole. It needs the uuid, tecnico, equipo and enviada columns that step 3 adds.
bool LeePorEnviar(QSqlDatabase& db, int maximo, QList<EntradaHistorial>* salida, QString* error)
{
    QSqlQuery q(db);
    q.setForwardOnly(true);
    q.prepare(QStringLiteral("SELECT id, inicio_ms, programa, operacion, detalle, mac, modelo, serie, firmware, ip, "
                             "correcta, mensaje, archivo, duracion_ms, uuid, tecnico, equipo FROM operaciones "
                             "WHERE enviada = 0 ORDER BY id LIMIT ?"));
    q.addBindValue(maximo);
    if (!q.exec()) {
        *error = Motivo(q.lastError());
        return false;
    }
    salida->clear();
    while (q.next()) {
        EntradaHistorial e;
        LeeFila(q, &e);
        // Columns 14 to 16 follow the fourteen that LeeFila reads.
        e.uuid = Texto(q, 14);
        e.autor.tecnico = Texto(q, 15);
        e.autor.equipo = Texto(q, 16);
        salida->append(e);
    }
    for (EntradaHistorial& e : *salida)
        if (!LeeValores(db, e.id, &e.registro.valores, error))
            return false;
    return true;
}

// Every entry is marked in one transaction. If any update fails, none are marked and the whole
// batch is sent again, and the central base drops the repeats by UUID.
bool MarcaEnviadas(QSqlDatabase& db, const QList<EntradaHistorial>& enviadas, QString* error)
{
    if (!db.transaction()) {
        *error = Motivo(db.lastError());
        return false;
    }
    QSqlQuery q(db);
    q.prepare(QStringLiteral("UPDATE operaciones SET enviada = 1 WHERE id = ?"));
    for (const EntradaHistorial& e : enviadas) {
        q.addBindValue(e.id);
        if (!q.exec()) {
            *error = Motivo(q.lastError());
            db.rollback();
            return false;
        }
    }
    if (db.commit())
        return true;
    *error = Motivo(db.lastError());
    db.rollback();
    return false;
}

// The envio table only allows id 1, so each call replaces the previous row, and only the latest
// attempt's time and failure text are kept.
bool AnotaResultadoEnvio(QSqlDatabase& db, qint64 cuandoMs, const QString& fallo, QString* error)
{
    QSqlQuery q(db);
    q.prepare(QStringLiteral("INSERT OR REPLACE INTO envio (id, intento_ms, fallo) VALUES (1, ?, ?)"));
    q.addBindValue(cuandoMs);
    q.addBindValue(NoNulo(fallo));
    if (q.exec())
        return true;
    *error = Motivo(q.lastError());
    return false;
}

// Before version 3 there is no enviada column or envio table: every operation counts as pending,
// and the last attempt keeps EstadoEnvio's defaults.
bool LeeEstadoEnvio(QSqlDatabase& db, EstadoEnvio* estado, QString* error)
{
    *estado = EstadoEnvio();
    QSqlQuery q(db);
    q.setForwardOnly(true);
    const bool conEnvio = VersionBaseHistorial(db) >= 3;
    if (!q.exec(conEnvio ? QStringLiteral("SELECT count(*) FROM operaciones WHERE enviada = 0")
                         : QStringLiteral("SELECT count(*) FROM operaciones"))
        || !q.next()) {
        *error = Motivo(q.lastError());
        return false;
    }
    // The count of unsent operations, or of all operations on a base before version 3.
    estado->pendientes = q.value(0).toInt();
    if (!conEnvio)
        return true;
    QSqlQuery u(db);
    u.setForwardOnly(true);
    if (!u.exec(QStringLiteral("SELECT intento_ms, fallo FROM envio WHERE id = 1"))) {
        *error = Motivo(u.lastError());
        return false;
    }
    // No row means no attempt has been recorded yet, and the fields keep their defaults.
    if (u.next()) {
        estado->ultimoIntentoMs = u.value(0).toLongLong();
        estado->ultimoFallo = u.value(1).toString();
    }
    return true;
}

/*
 * Runs each read on a short-lived connection. ConBase does this for the local SQLite file and
 * ConCentral for the server: each opens read-only under a fresh name, runs the given lambda,
 * closes, and prefixes any error. The public functions only choose the query: a filtered search,
 * one operation's values by id or UUID, or the send state. A missing local file or an empty
 * database gives ok with no entries.
 */
#include "historial/ConsultaHistorial.h"

#include <QFileInfo>
#include <QSqlDatabase>
#include <atomic>

#include "historial/BaseCentral.h"

namespace {
QString ConexionNueva()
{
    // An atomic counter gives reads running at the same time on different threads distinct
    // connection names, such as historial-lectura-1 and historial-lectura-2.
    static std::atomic<int> cuenta{0};
    return QStringLiteral("historial-lectura-%1").arg(++cuenta);
}

// Abre, hace lo pedido con la conexión y la cierra, pase lo que pase.
template <class Trabajo>
ResultadoHistorial ConBase(const QString& ruta, int esperaMs, Trabajo trabajo)
{
    ResultadoHistorial r;
    // No file means nothing is logged yet, so r stays ok with no entries and nothing is created.
    if (!QFileInfo::exists(ruta))
        return r;
    const QString conexion = ConexionNueva();
    bool vacia = false;
    if (!AbreBaseHistorialLectura(conexion, ruta, esperaMs, &r.error, &vacia)) {
        r.ok = false;
    } else if (!vacia) {
        QSqlDatabase db = QSqlDatabase::database(conexion, false);
        r.ok = trabajo(db, r);
    }
    // The connection is closed whether or not opening succeeded.
    CierraBaseHistorial(conexion);
    if (!r.ok)
        r.error = QStringLiteral("No se pudo leer el historial: ") + r.error + u'.';
    return r;
}
}

ResultadoHistorial BuscaEnHistorial(const QString& ruta, const FiltroHistorial& filtro, bool conValores, int esperaMs)
{
    return ConBase(ruta, esperaMs, [&](QSqlDatabase& db, ResultadoHistorial& r) {
        return BuscaOperaciones(db, filtro, conValores, &r.entradas, &r.error);
    });
}

ResultadoHistorial ValoresEnHistorial(const QString& ruta, qint64 id)
{
    return ConBase(ruta, kEsperaBaseBloqueadaMs, [&](QSqlDatabase& db, ResultadoHistorial& r) {
        EntradaHistorial e;
        // The entry carries only the id and its values; the other fields keep their defaults.
        e.id = id;
        if (!LeeValores(db, id, &e.registro.valores, &r.error))
            return false;
        r.entradas.append(e);
        return true;
    });
}

bool LeeEstadoEnvioHistorial(const QString& ruta, EstadoEnvio* estado, QString* error)
{
    *estado = EstadoEnvio();
    const ResultadoHistorial r = ConBase(ruta, kEsperaBaseBloqueadaMs, [&](QSqlDatabase& db, ResultadoHistorial& r) {
        return LeeEstadoEnvio(db, estado, &r.error);
    });
    if (!r.ok)
        *error = r.error;
    return r.ok;
}

namespace {
// Como ConBase, con el servidor: abre para leer, pregunta y cierra.
template <class Trabajo>
ResultadoHistorial ConCentral(const QString& conexion, Trabajo trabajo)
{
    ResultadoHistorial r;
    const QString nombre = ConexionNueva();
    FalloCentral fallo;
    bool vacia = false;
    if (!AbreBaseCentralLectura(nombre, conexion, &fallo, &vacia)) {
        r.ok = false;
        r.error = fallo.motivo;
    } else if (!vacia) {
        QSqlDatabase db = QSqlDatabase::database(nombre, false);
        r.ok = trabajo(db, r);
    }
    // The named connection is closed even when opening failed, so the name is not left registered.
    CierraBaseCentral(nombre);
    if (!r.ok)
        r.error = QStringLiteral("No se pudo leer el historial de la empresa: ") + r.error + u'.';
    return r;
}
}

ResultadoHistorial BuscaEnHistorialCentral(const QString& conexion, const FiltroHistorial& filtro, bool conValores)
{
    return ConCentral(conexion, [&](QSqlDatabase& db, ResultadoHistorial& r) {
        return BuscaOperacionesCentral(db, filtro, conValores, &r.entradas, &r.error);
    });
}

ResultadoHistorial ValoresEnHistorialCentral(const QString& conexion, const QString& uuid)
{
    return ConCentral(conexion, [&](QSqlDatabase& db, ResultadoHistorial& r) {
        EntradaHistorial e;
        e.uuid = uuid;
        if (!LeeValoresCentral(db, uuid, &e.registro.valores, &r.error))
            return false;
        r.entradas.append(e);
        return true;
    });
}

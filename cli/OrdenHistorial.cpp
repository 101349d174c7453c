/*
 * Implements the history command in one of three ways. With --pendientes it reports this PC's
 * upload queue. Otherwise it queries recorded operations, filtered by MAC and start date, from
 * either the local history file or the company database (--central). Before a central query it
 * first pushes this PC's pending operations, waiting at most kEsperaEnvioPrevioMs, so the listing
 * can include them. Data goes to Consola::Salida as JSON, CSV or a text table, while the count
 * summary and errors go through Consola::Error. Reading failures return SalidaArchivo, a missing
 * central connection returns SalidaUso, and everything else returns SalidaHecho.
 */
#include "cli/OrdenHistorial.h"

#include <QDir>
#include <QJsonDocument>
#include <QJsonObject>

#include "base/Ajustes.h"
#include "base/Planificador.h"
#include "cli/Consola.h"
#include "cli/Opciones.h"
#include "cli/TablaTexto.h"
#include "historial/ConsultaHistorial.h"
#include "historial/EnvioCentral.h"
#include "historial/ExportaHistorial.h"
#include "historial/Historial.h"

namespace {
// Antes de leer el de la empresa, lo de este PC que aún no llegó: así la
// lista también lo tiene. Nunca más de unos segundos.
constexpr int kEsperaEnvioPrevioMs = 4000;

// Picks the singular only for exactly one: 1 gives "1 operación", while 0 and 5 give "0
// operaciones" and "5 operaciones".
QString Operaciones(qsizetype n) { return n == 1 ? QStringLiteral("1 operación") : QStringLiteral("%1 operaciones").arg(n); }

// Built once on the first call as a function-local static and then reused, so it keeps the
// settings path that was current at that first call.
const QString& SinCentral()
{
    static const QString t = QStringLiteral("No hay historial de la empresa: falta [HistorialCentral] Conexion=... en "
                                            "los ajustes (%1).")
                                 .arg(QDir::toNativeSeparators(Ajustes::RutaDelUsuario()));
    return t;
}

// Reports the upload queue without contacting the company database. "Configured" only means the
// connection setting is non-empty.
int MuestraPendientes(const Opciones& o, const Ajustes& ajustes)
{
    const QString ruta = Historial::RutaDelUsuario();
    EstadoEnvio estado;
    QString error;
    if (!LeeEstadoEnvioHistorial(ruta, &estado, &error)) {
        Consola::ErrorDeOrden(SalidaArchivo, error, o.json);
        return SalidaArchivo;
    }
    const bool configurado = !ajustes.Texto(Clave::HistorialConexion).isEmpty();
    // A zero ultimoIntentoMs means no attempt is recorded, and it yields an empty string, which
    // the JSON still carries under ultimoIntento.
    const QString intento =
        estado.ultimoIntentoMs ? TextoFecha(QDateTime::fromMSecsSinceEpoch(estado.ultimoIntentoMs)) : QString();
    if (o.json) {
        QJsonObject j{{QStringLiteral("pendientes"), estado.pendientes},
                      {QStringLiteral("configurado"), configurado},
                      {QStringLiteral("ultimoIntento"), intento},
                      {QStringLiteral("ultimoFallo"), estado.ultimoFallo}};
        Consola::SalidaJson(QJsonDocument(j));
        return SalidaHecho;
    }
    QString t = estado.pendientes == 0
        ? QStringLiteral("Ninguna operación espera para enviarse al historial de la empresa.\n")
        : QStringLiteral("%1 esperan para enviarse al historial de la empresa.\n").arg(Operaciones(estado.pendientes));
    // A missing connection outranks any attempt information. An attempt with failure text reports
    // the failure, and an attempt with empty failure text counts as success. With no attempt,
    // nothing more is added.
    if (!configurado)
        t += SinCentral() + u'\n';
    else if (!intento.isEmpty() && !estado.ultimoFallo.isEmpty())
        t += QStringLiteral("El último envío (%1) falló: %2.\n").arg(intento, estado.ultimoFallo);
    else if (!intento.isEmpty())
        t += QStringLiteral("El último envío (%1) salió bien.\n").arg(intento);
    Consola::Salida(t);
    return SalidaHecho;
}
}

int EjecutaHistorial(const Opciones& o, const Ajustes& ajustes)
{
    if (o.pendientes)
        return MuestraPendientes(o, ajustes);
    FiltroHistorial filtro;
    filtro.mac = o.mac;
    filtro.desde = o.desde;
    const QString ruta = Historial::RutaDelUsuario();
    const QString conexion = ajustes.Texto(Clave::HistorialConexion);
    // Rejected as a usage error before any network work, so --central without a connection never
    // waits on EnvioCentral.
    if (o.central && conexion.isEmpty()) {
        Consola::ErrorDeOrden(SalidaUso, SinCentral(), o.json);
        return SalidaUso;
    }
    ResultadoHistorial r;
    if (o.central) {
        PlanificadorReal planificador;
        EnvioCentral envio(ruta, conexion, planificador);
        // Bounded by kEsperaEnvioPrevioMs. Its outcome stays in envio.Ultimo() and is only
        // reported after the query, as a warning that does not change the exit code.
        envio.EnviaYEspera(kEsperaEnvioPrevioMs);
        r = BuscaEnHistorialCentral(conexion, filtro, o.json || o.csv);
        if (r.ok && !envio.Ultimo().ok && envio.Ultimo().pendientes > 0)
            Consola::Error(QStringLiteral("%1 de este PC todavía no llegaron: %2.")
                               .arg(Operaciones(envio.Ultimo().pendientes), envio.Ultimo().fallo));
    } else {
        r = BuscaEnHistorial(ruta, filtro, o.json || o.csv);
    }
    if (!r.ok) {
        Consola::ErrorDeOrden(SalidaArchivo, r.error, o.json);
        return SalidaArchivo;
    }
    // JSON takes precedence over CSV, which takes precedence over the table. JSON and CSV are
    // written even with no entries, but an empty table prints nothing.
    if (o.json) {
        Consola::SalidaJson(QJsonDocument(JsonHistorial(r.entradas, o.central)));
    } else if (o.csv) {
        // Por la terminal sale con saltos de línea simples: un CR se escribiría "\r".
        Consola::Salida(CsvHistorial(r.entradas, QStringLiteral("\n"), o.central));
    } else if (!r.entradas.isEmpty()) {
        Consola::Salida(TablaTexto(CabeceraTablaHistorial(o.central), FilasTablaHistorial(r.entradas, o.central)));
    }
    // Adds "que coincidan" to the empty message only when a MAC or a valid start date narrowed the
    // search.
    const bool filtrado = !o.mac.isEmpty() || o.desde.isValid();
    const QString donde =
        o.central ? QStringLiteral("el historial de la empresa") : QStringLiteral("\"%1\"").arg(QDir::toNativeSeparators(ruta));
    // The summary goes to the error stream even on success, so standard output holds only the
    // listing.
    if (r.entradas.isEmpty())
        Consola::Error(QStringLiteral("No hay operaciones anotadas%1 en %2.")
                           .arg(filtrado ? QStringLiteral(" que coincidan") : QString(), donde));
    else
        Consola::Error(QStringLiteral("%1 en %2.").arg(Operaciones(r.entradas.size()), donde));
    return SalidaHecho;
}

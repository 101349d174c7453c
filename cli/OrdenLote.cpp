/*
 * Runs a batch plan read from a CSV file. First a throwaway Programador is used to obtain
 * passphrases, wait for the desktop keyring and prepare and check every configuration file the
 * plan names, all before any board is contacted. Next the plan is checked to confirm programming
 * would start. Only then is a Lote built with the command's settings and console callbacks, and it
 * runs inside a nested event loop until it signals Terminado. History writes are awaited before
 * the per-board summary is printed, and the exit code comes from the Lote itself.
 */
#include "cli/OrdenLote.h"

#include <QEventLoop>
#include <QJsonDocument>
#include <QJsonObject>
#include <cmath>

#include "base/Planificador.h"
#include "cli/AjustesOrden.h"
#include "cli/Consola.h"
#include "cli/EsperaAlmacen.h"
#include "cli/FraseConsola.h"
#include "cli/TablaTexto.h"
#include "historial/Historial.h"
#include "lote/ConfiguracionesPlan.h"
#include "lote/Lote.h"
#include "lote/RevisionProgramacion.h"
#include "motor/Programador.h"
#include "persist/AlmacenClave.h"
#include "persist/ArchivoConfiguracion.h"

namespace {
// Los mensajes de la ventana traen saltos de línea; en una tabla, no.
QString EnUnaLinea(const QString& texto) { return texto.simplified(); }
}

// Produces one row per result. Model shows "-" when empty, and the result column shows the
// programmed text on SalidaHecho and otherwise the message collapsed to one line. Seconds have one
// decimal, so 12345 ms gives "12.3", and a negative ms gives "-".
QString ResumenLote(const Lote& lote)
{
    QList<QStringList> filas;
    for (const ResultadoLote& r : lote.Resultados())
        filas.append({r.mac, r.modelo.isEmpty() ? QStringLiteral("-") : r.modelo,
                      r.codigo == SalidaHecho ? r.TextoProgramada() : EnUnaLinea(r.mensaje),
                      r.ms < 0 ? QStringLiteral("-") : QString::number(r.ms / 1000.0, 'f', 1)});
    return TablaTexto({QStringLiteral("MAC"), QStringLiteral("Modelo"), QStringLiteral("Resultado"), QStringLiteral("Segundos")},
                      filas);
}

// Unlike the table, the message is kept as is, and success is always the fixed word "Programada".
QJsonArray ResumenLoteJson(const Lote& lote)
{
    QJsonArray lista;
    for (const ResultadoLote& r : lote.Resultados()) {
        QJsonObject o{{QStringLiteral("mac"), r.mac},
                      {QStringLiteral("modelo"), r.modelo},
                      {QStringLiteral("archivo"), r.archivo},
                      {QStringLiteral("codigo"), r.codigo},
                      {QStringLiteral("resultado"), r.codigo == SalidaHecho ? QStringLiteral("Programada") : r.mensaje}};
        // Rounded to tenths: 12345 ms becomes round(123.45) = 123, then 12.3. A negative ms
        // becomes JSON null.
        o.insert(QStringLiteral("segundos"), r.ms < 0 ? QJsonValue() : QJsonValue(std::round(r.ms / 100.0) / 10.0));
        o.insert(QStringLiteral("columnasSinEfecto"), QJsonArray::fromStringList(r.sinEfecto));
        lista.append(o);
    }
    return lista;
}

int EjecutaLote(const Opciones& o, const Ajustes& ajustes)
{
    // Antes de llamar a ninguna placa: el error, como el de cualquier orden.
    auto falla = [&o](int codigo, const QString& mensaje) {
        Consola::ErrorDeOrden(codigo, mensaje, o.json);
        return codigo;
    };
    PlanLote plan;
    QString error;
    if (!LeePlanLote(o.archivo, &plan, &error))
        return falla(SalidaArchivo, error);
    PlanificadorReal reloj;
    const Ajustes ajustesOrden = AjustesDeOrden(o, ajustes);
    // Lo de cada placa se arma y se revisa antes de llamar a ninguna.
    {
        VistaSesion callada({});
        Programador archivero(callada, reloj, ajustesOrden);
        // A non-empty return means no passphrase could be obtained, which is treated as a usage
        // error.
        const QString sinFrase = PreparaFrases(o, archivero.archivo->Frases());
        if (!sinFrase.isEmpty())
            return falla(SalidaUso, sinFrase);
        if (!EsperaClavesDeLectura(archivero.archivo->Almacen()))
            return falla(SalidaArchivo, QStringLiteral("El almacén de claves del escritorio no contestó."));
        const InformePlan informe = PreparaConfiguraciones(plan, *archivero.archivo);
        if (!informe.ok)
            return falla(SalidaArchivo, informe.error);
        // Unreadable secrets only produce a warning here; the batch still runs.
        if (!informe.AvisoSecretos().isEmpty())
            Consola::Error(QStringLiteral("quorel: ") + informe.AvisoSecretos());
    }
    // A non-empty reason aborts the whole batch before any board is called.
    const QString noArrancaria = RevisaProgramacionPlan(plan, ajustesOrden, o.codigo, o.si);
    if (!noArrancaria.isEmpty())
        return falla(SalidaArchivo, noArrancaria);
    Lote::Config config;
    config.llegada = o.llegada;
    config.codigo = o.codigo;
    config.si = o.si;
    config.verboso = o.verboso;
    // Converts seconds to milliseconds with rounding: 2.5 becomes 2500, and 0.0015 becomes 2.
    config.esperaRespuestaMs = int(std::lround(o.esperaRespuesta * 1000.0));
    config.verificar = o.verificar;
    config.soloDiferencias = o.soloDiferencias;
    config.aviso = [](const QString& texto) { Consola::Error(texto); };
    config.salidaPlacas.mensaje = [](const QString& texto) { Consola::Error(QStringLiteral("quorel: ") + texto); };
    config.salidaPlacas.registro = [](const QString& linea) {
        Consola::Error(QStringLiteral("  ") + Consola::Imprimible(linea, false));
    };
    // Any arrival other than Directo needs this PC's IPv4 network to address the connection order.
    if (o.llegada != Llegada::Directo) {
        config.red = RedDelPc(o);
        if (config.red.isEmpty())
            return falla(SalidaUso, QStringLiteral("Este PC no tiene ninguna red IPv4 activa: indique su dirección con --red."));
    }
    Historial historial;
    QObject::connect(&historial, &Historial::Aviso,
                     [](const QString& aviso) { Consola::Error(QStringLiteral("quorel: ") + aviso); });
    config.historial = &historial;
    Lote lote(plan, ajustesOrden, reloj, config);
    if (!lote.Escucha(&error))
        return falla(SalidaSinPlaca, error);
    if (!lote.Inicia(&error))
        return falla(SalidaSinPlaca, error);
    QEventLoop bucle;
    // Checking EstaTerminado first avoids waiting forever on a batch that already finished during
    // Inicia. The queued connection delivers quit through the running loop.
    QObject::connect(&lote, &Lote::Terminado, &bucle, &QEventLoop::quit, Qt::QueuedConnection);
    if (!lote.EstaTerminado())
        bucle.exec();
    // Pending history writes finish before the summary is printed and the process exits.
    historial.EsperaEscrituras();
    if (o.json)
        Consola::SalidaJson(QJsonDocument(ResumenLoteJson(lote)));
    else
        Consola::Salida(ResumenLote(lote));
    return lote.Codigo();
}

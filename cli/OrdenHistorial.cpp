#include "cli/OrdenHistorial.h"

#include <QDir>
#include <QJsonDocument>

#include "cli/Consola.h"
#include "cli/Opciones.h"
#include "cli/TablaTexto.h"
#include "historial/ConsultaHistorial.h"
#include "historial/ExportaHistorial.h"
#include "historial/Historial.h"

int EjecutaHistorial(const Opciones& o)
{
    FiltroHistorial filtro;
    filtro.mac = o.mac;
    filtro.desde = o.desde;
    const QString ruta = Historial::RutaDelUsuario();
    const ResultadoHistorial r = BuscaEnHistorial(ruta, filtro, o.json || o.csv);
    if (!r.ok) {
        Consola::ErrorDeOrden(SalidaArchivo, r.error, o.json);
        return SalidaArchivo;
    }
    if (o.json) {
        Consola::SalidaJson(QJsonDocument(JsonHistorial(r.entradas)));
    } else if (o.csv) {
        // Por la terminal sale con saltos de línea simples: un CR se escribiría "\r".
        Consola::Salida(CsvHistorial(r.entradas, QStringLiteral("\n")));
    } else if (!r.entradas.isEmpty()) {
        Consola::Salida(TablaTexto(CabeceraTablaHistorial(), FilasTablaHistorial(r.entradas)));
    }
    const bool filtrado = !o.mac.isEmpty() || o.desde.isValid();
    const QString donde = QDir::toNativeSeparators(ruta);
    if (r.entradas.isEmpty())
        Consola::Error(QStringLiteral("No hay operaciones anotadas%1 en \"%2\".")
                           .arg(filtrado ? QStringLiteral(" que coincidan") : QString(), donde));
    else
        Consola::Error(QStringLiteral("%1 en \"%2\".")
                           .arg(r.entradas.size() == 1 ? QStringLiteral("1 operación")
                                                       : QStringLiteral("%1 operaciones").arg(r.entradas.size()),
                                donde));
    return SalidaHecho;
}

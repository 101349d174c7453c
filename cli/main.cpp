// quorel: el Programador Quorel sin ventana. --help lista las órdenes.
#include <QCoreApplication>

#include "base/Ajustes.h"
#include "base/Registro.h"
#include "base/TraduccionQt.h"
#include "cli/Consola.h"
#include "cli/EnvioAlTerminar.h"
#include "cli/Opciones.h"
#include "cli/OrdenBuscar.h"
#include "cli/OrdenExportar.h"
#include "cli/OrdenHistorial.h"
#include "cli/OrdenLote.h"
#include "cli/OrdenPlaca.h"

namespace {
int EjecutaOrden(const Opciones& o, const Ajustes& ajustes)
{
    switch (o.orden) {
    case Orden::Buscar:
        return EjecutaBuscar(o, ajustes);
    case Orden::Lote:
        return EjecutaLote(o, ajustes);
    case Orden::Exportar:
        return EjecutaExportar(o, ajustes);
    default:
        return EjecutaOrdenPlaca(o, ajustes);
    }
}
}

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("quorel"));
    Consola::RecogeAvisosQt();
    CargaTraduccionQt(app);
    QStringList args = app.arguments();
    args.removeFirst();
    const AnalisisOpciones r = AnalizaOpciones(args);
    if (r.opciones.orden == Orden::Ayuda) {
        Consola::Salida(TextoAyuda(r.opciones.ordenAyuda));
        return SalidaHecho;
    }
    if (r.opciones.orden == Orden::Version) {
        Consola::Salida(TextoVersion());
        return SalidaHecho;
    }
    if (!r.error.isEmpty()) {
        Consola::ErrorDeOrden(SalidaUso, r.error, r.opciones.json);
        return SalidaUso;
    }
    // Antes de leer los ajustes, para que también eso quede en el registro.
    if (r.opciones.verboso)
        Registro::EnciendeTodo();

    // Leer el historial de este PC no usa la red ni los ajustes.
    if (r.opciones.orden == Orden::Historial && !r.opciones.central && !r.opciones.pendientes)
        return EjecutaHistorial(r.opciones, Ajustes());

    InformeAjustes informe;
    const Ajustes ajustes = Ajustes::DelUsuario(&informe);
    if (informe.ilegible) {
        // Seguir con los valores por omisión sería difundir a toda la red con
        // los puertos de fábrica, justo lo que el archivo quería cambiar.
        Consola::ErrorDeOrden(SalidaUso, informe.problemas.join(u'\n'), r.opciones.json);
        return SalidaUso;
    }
    for (const QString& problema : std::as_const(informe.problemas))
        Consola::Error(QStringLiteral("quorel: ") + problema);

    if (r.opciones.orden == Orden::Historial)
        return EjecutaHistorial(r.opciones, ajustes);
    EnvioAlTerminar envio(ajustes);
    return EjecutaOrden(r.opciones, ajustes);
}

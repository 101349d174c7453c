// quorel: el Programador Quorel sin ventana. --help lista las órdenes.
#include <QCoreApplication>

#include "cli/Consola.h"
#include "cli/Lote.h"
#include "cli/Opciones.h"
#include "cli/OrdenBuscar.h"
#include "cli/OrdenPlaca.h"

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("quorel"));
    QStringList args = app.arguments();
    args.removeFirst();
    const AnalisisOpciones r = AnalizaOpciones(args);
    if (r.opciones.orden == Orden::Ayuda) {
        Consola::Salida(TextoAyuda());
        return SalidaHecho;
    }
    if (!r.error.isEmpty()) {
        Consola::Error(QStringLiteral("quorel: ") + r.error);
        return SalidaUso;
    }
    switch (r.opciones.orden) {
    case Orden::Buscar:
        return EjecutaBuscar(r.opciones);
    case Orden::Lote:
        return EjecutaLote(r.opciones);
    default:
        return EjecutaOrdenPlaca(r.opciones);
    }
}

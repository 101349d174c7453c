#include <QCoreApplication>
#include <QTextStream>

#include "cli/Opciones.h"

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    QStringList args = app.arguments();
    args.removeFirst();
    const ResultadoOpciones r = AnalizaOpciones(args);
    QTextStream err(stderr);
    if (r.opciones.orden == Orden::Ayuda) {
        QTextStream(stdout) << TextoAyuda();
        return SalidaHecho;
    }
    if (!r.error.isEmpty()) {
        err << "quorel: " << r.error << "\n";
        return SalidaUso;
    }
    err << "quorel: orden aún no disponible\n";
    return SalidaUso;
}

// Escribe, al compilar, lo que sale de la tabla de órdenes de quorel: la
// página de manual (sinopsis y opciones) y el completado de bash, a partir de
// sus plantillas.
//
//   genera-documentos-quorel manual|completado PLANTILLA SALIDA
#include <QCoreApplication>
#include <QFile>
#include <QSaveFile>
#include <cstdio>

#include "cli/TextosOrdenes.h"

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments().mid(1);
    if (args.size() != 3 || (args.at(0) != QLatin1String("manual") && args.at(0) != QLatin1String("completado"))) {
        std::fputs("Uso: genera-documentos-quorel manual|completado PLANTILLA SALIDA\n", stderr);
        return 1;
    }
    QFile entrada(args.at(1));
    if (!entrada.open(QIODevice::ReadOnly)) {
        std::fprintf(stderr, "genera-documentos-quorel: no se pudo leer %s\n", qPrintable(args.at(1)));
        return 1;
    }
    const QString plantilla = QString::fromUtf8(entrada.readAll());
    const QString texto = args.at(0) == QLatin1String("manual") ? GeneraManual(plantilla) : GeneraCompletado(plantilla);
    QSaveFile salida(args.at(2));
    if (!salida.open(QIODevice::WriteOnly) || salida.write(texto.toUtf8()) < 0 || !salida.commit()) {
        std::fprintf(stderr, "genera-documentos-quorel: no se pudo escribir %s\n", qPrintable(args.at(2)));
        return 1;
    }
    return 0;
}

#include "base/AjusteColumnas.h"

#include <QRegularExpression>
#include <QStringList>

namespace {
// Donde empieza la descripción de una línea de opción, o su sangría.
int ColumnaContinuacion(const QString& linea, int ancho)
{
    static const QRegularExpression kDescripcion(QStringLiteral("^ +\\S.*?\\S {2,}(?=\\S)"));
    const QRegularExpressionMatch m = kDescripcion.match(linea);
    if (m.hasMatch() && m.capturedLength() < ancho / 2)
        return int(m.capturedLength());
    int sangria = 0;
    while (sangria < linea.size() && linea.at(sangria) == u' ')
        ++sangria;
    return sangria < ancho / 2 ? sangria : 0;
}

void AjustaLinea(QString linea, int ancho, QStringList& salida)
{
    const QString continuacion(ColumnaContinuacion(linea, ancho), u' ');
    while (linea.size() > ancho) {
        int corte = int(linea.lastIndexOf(u' ', ancho));
        // Sin blanco que sirva (una palabra más larga que la línea): se deja entera.
        if (corte <= continuacion.size())
            break;
        salida << linea.left(corte);
        linea = continuacion + linea.mid(corte + 1).trimmed();
    }
    salida << linea;
}
}

QString AjustaColumnas(const QString& texto, int ancho)
{
    QStringList salida;
    for (const QString& linea : texto.split(u'\n'))
        AjustaLinea(linea, ancho, salida);
    return salida.join(u'\n');
}

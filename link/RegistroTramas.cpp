/*
 * Turns requests and received lines into log text. A value is shown only when the caller's rule
 * exists and returns true for its index; otherwise Registro::Oculto is logged in its place.
 */
#include "link/RegistroTramas.h"

#include "base/Registro.h"
#include "link/Trama.h"

namespace {
QString ValorDe(const QString& indice, const QString& valor, const ValorVisible& visible)
{
    return visible && visible(indice) ? Registro::Valor(valor) : Registro::Oculto(valor);
}
}

QString DescribePeticion(const QString& indice, const QString& datos, bool escritura, const ValorVisible& visible)
{
    if (!escritura)
        return QStringLiteral("lectura #") + indice;
    return QStringLiteral("escritura #%1: %2").arg(indice, ValorDe(indice, datos, visible));
}

QString DescribeLinea(const QString& linea, const ValorVisible& visible)
{
    // Checked with either CRC rule, so a line counts as a frame here whenever RevisaTrama would
    // accept it; confirmations carry no value to hide.
    const ResultadoTrama r = RevisaTrama(linea);
    switch (r.tipo) {
    case TipoTrama::Datos:
        return QStringLiteral("#%1 %2").arg(r.Variable_Recibida, ValorDe(r.Variable_Recibida, r.datos, visible));
    case TipoTrama::Confirmacion:
        return QStringLiteral("confirmación #") + r.Variable_Recibida;
    case TipoTrama::Nada:
        break;
    }
    return QStringLiteral("línea de %1 caracteres que no es una trama válida (mal formada o con el CRC mal)").arg(linea.size());
}

#pragma once
// Una cantidad de segundos para un mensaje: "1 segundo", "0.5 segundos",
// "30 segundos". Los plazos salen de los ajustes y de las opciones, así que
// el 1 aparece.
#include <QString>

inline QString TextoSegundos(double segundos)
{
    return QString::number(segundos) + (segundos == 1.0 ? QStringLiteral(" segundo") : QStringLiteral(" segundos"));
}

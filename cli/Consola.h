#pragma once
// La salida de quorel: el resultado va a la salida estándar; mensajes, avance
// y registro a la de errores. En una terminal el avance es una línea viva que
// se redibuja; cada mensaje la borra, sale en su propia línea y la repone.
#include <QString>

namespace Consola {
bool EsTerminal(int descriptor);
bool ErroresEnTerminal();
// Texto tal cual a la salida estándar.
void Salida(const QString& texto);
// Una o varias líneas completas a la salida de errores.
void Error(const QString& lineas);
// Texto sin fin de línea a la salida de errores (el aviso de una pregunta).
void ErrorSinFin(const QString& texto);
// La línea viva (solo en una terminal); vacía la borra.
void LineaViva(const QString& texto);
}

#pragma once
// La terminal del proceso: si un flujo estándar es una terminal, y leer una
// línea sin que se vea lo que se teclea. Solo existe en POSIX: en otros
// sistemas ningún flujo es una terminal y no se lee nada, así que quorel no
// dibuja la barra de avance ni pide el código por teclado (falta allí la
// consola de Windows).
#include <QByteArray>
#include <optional>

namespace Terminal {
enum class Flujo { Entrada, Salida, Errores };

bool EsTerminal(Flujo flujo);

// Una línea de la entrada estándar, sin su fin de línea. Si la entrada es
// una terminal, lo tecleado no se ve (el salto de línea sí) y, si el proceso
// se interrumpe mientras tanto, la terminal vuelve a mostrar lo que se
// escribe. nullopt al final de la entrada, o si el sistema no sabe leer así.
// Quien la recibe la borra de la memoria al terminar con ella.
std::optional<QByteArray> LeeLineaSinEco();
}

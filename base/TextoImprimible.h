#pragma once
// Texto que se puede mostrar en una terminal tal cual. Lo que dicen las placas
// (serie, modelo, SSID, respuestas) y cualquier equipo que conteste una
// búsqueda llega sin filtrar, y una secuencia de escape no debe borrar la
// pantalla ni cambiar el título de la terminal de quien lo lee.
#include <QString>

// Lo que una terminal interpreta en vez de mostrar: C0, DEL, C1, los
// separadores de línea de Unicode y las marcas de sentido del texto (con
// ellas una línea se lee distinta de lo que es).
bool EsCaracterControl(char16_t c);

// Los caracteres de control escritos como \e, \r, \x7F, \u202E...; el salto
// de línea se queda si conservaSaltos.
QString TextoImprimible(const QString& texto, bool conservaSaltos = true);

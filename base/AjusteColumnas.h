#pragma once
// La ayuda de los programas cabe en una terminal de 80 columnas, como la de
// los programas GNU, sin repartir a mano cada línea de su texto.
#include <QString>

// Parte cada línea más ancha que `ancho` caracteres por el último blanco que
// cabe. La continuación se alinea con la columna de la descripción (lo que
// sigue a dos o más blancos, como en "  --opcion VALOR   Descripción") o, si
// no la hay, con la sangría de la línea.
QString AjustaColumnas(const QString& texto, int ancho = 80);

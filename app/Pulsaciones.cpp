// Cada botón, opción de menú y botón de la barra llega aquí por su nombre de
// control; la ventana y la línea de órdenes no saben qué hace cada uno.
#include "app/Programador.h"

bool Programador::Pulsa(const QString& control)
{
    Q_UNUSED(control);
    return false;
}

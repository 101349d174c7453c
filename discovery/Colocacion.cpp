/*
 * Places an auxiliary window's outer corner: centred on the main window, pulled back inside its
 * right or bottom edge when larger, or centred on the screen while the main window is hidden.
 */
#include "discovery/Colocacion.h"

QPoint PosicionSobrePrincipal(const QRect& principal, bool principalALaVista, const QSize& ventana, const QRect& pantalla)
{
    if (!principalALaVista)
        return {pantalla.x() + (pantalla.width() - ventana.width()) / 2,
                pantalla.y() + (pantalla.height() - ventana.height()) / 2};

    const int izq = principal.x(), arriba = principal.y();
    const int ancho = principal.width(), alto = principal.height();
    // La división de C++ trunca hacia cero, igual que la regla de siempre.
    int x = izq + (ancho - ventana.width()) / 2;
    if (x < izq)
        x = izq + MARGEN_COLOCACION;
    int y = arriba + (alto - ventana.height()) / 2;
    if (y < arriba)
        y = arriba + MARGEN_COLOCACION;
    // Main window at x 0, width 400, window 500: x becomes -50, then 10, then 400-500-10 = -110.
    if (izq + ancho < x + ventana.width())
        x = izq + ancho - ventana.width() - MARGEN_COLOCACION;
    if (arriba + alto < y + ventana.height())
        y = arriba + alto - ventana.height() - MARGEN_COLOCACION;
    return {x, y};
}

/*
 * Reads the screen and frame geometry from the real widgets, passes them to PosicionSobrePrincipal
 * and moves the window to the point it returns.
 */
#include "app/Colocador.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

#include "discovery/Colocacion.h"

void ColocaSobrePrincipal(QWidget* ventana, QWidget* principal)
{
    if (!ventana)
        return;
    // Uses the main window's screen when there is a main window, otherwise the window's own
    // screen, and then the primary screen. With no screen at all, an empty rectangle is passed on.
    QScreen* pantalla = principal ? principal->screen() : ventana->screen();
    if (!pantalla)
        pantalla = QGuiApplication::primaryScreen();
    const QRect areaPantalla = pantalla ? pantalla->geometry() : QRect();
    // A null, hidden or minimized main window all count as not in view.
    const bool aLaVista = principal && principal->isVisible() && !principal->isMinimized();
    const QRect marcoPrincipal = principal ? principal->frameGeometry() : QRect();
    // Bordes exteriores: con el marco si ya lo tiene, si no el tamaño interior.
    const QSize tamano = ventana->frameGeometry().size().expandedTo(ventana->size());
    ventana->move(PosicionSobrePrincipal(marcoPrincipal, aLaVista, tamano, areaPantalla));
}

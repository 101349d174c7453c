#pragma once
// Coloca una ventana en el centro de la pantalla en que está (o la principal).
#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

inline void CentraEnPantalla(QWidget& ventana)
{
    QScreen* pantalla = ventana.screen() ? ventana.screen() : QGuiApplication::primaryScreen();
    if (!pantalla)
        return;
    const QRect area = pantalla->availableGeometry();
    ventana.move(area.left() + (area.width() - ventana.width()) / 2, area.top() + (area.height() - ventana.height()) / 2);
}

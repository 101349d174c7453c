#pragma once
// Dónde va una ventana auxiliar (búsqueda, espera) sobre la ventana principal.
#include <QPoint>
#include <QRect>
#include <QSize>

// Margen que se deja dentro del borde de la principal cuando la ventana no cabe.
inline constexpr int MARGEN_COLOCACION = 10;

// principal: bordes exteriores de la ventana principal; principalALaVista:
// visible y no minimizada; ventana: tamaño exterior de la que se coloca;
// pantalla: la pantalla de la principal. Devuelve la esquina exterior.
// Centrada sobre la principal si cabe; si es más ancha o alta, termina a
// MARGEN_COLOCACION del borde derecho o inferior de la principal y sobresale
// por la izquierda o por arriba. Con la principal oculta, centrada en la pantalla.
QPoint PosicionSobrePrincipal(const QRect& principal, bool principalALaVista, const QSize& ventana, const QRect& pantalla);

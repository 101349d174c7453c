#pragma once
// Las teclas de la ventana principal: un solo cuadro que usan el menú (que
// las muestra junto a cada opción) y la ayuda (que las enumera), para que lo
// que dice la ayuda sea siempre lo que hace el teclado.
#include <QKeySequence>
#include <QLatin1String>
#include <QList>
#include <QString>

struct Atajo {
    QLatin1String accion;  // la opción del menú
    QKeySequence tecla;
    const char* que;  // lo que hace, para la ayuda
};

const QList<Atajo>& AtajosVentana();
// La tecla como la escribe el menú ("Ctrl+O", "F1", "Esc").
QString TextoTecla(const QKeySequence& tecla);
// La lista de las teclas para la ayuda, en HTML.
QString AyudaTeclado();

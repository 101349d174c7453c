#pragma once
// Botones de ojo que muestran u ocultan las contraseñas WiFi y el código.
#include <QObject>

class QWidget;

class OjosContrasena : public QObject {
    Q_OBJECT
public:
    // Busca por nombre en la ventana principal SpeedButton1..3 y sus campos.
    explicit OjosContrasena(QWidget* principal);
};

#pragma once
// Ventana de ayuda de conexión (TFConexion).
#include <QWidget>

class TFConexion : public QWidget {
    Q_OBJECT
public:
    explicit TFConexion(QWidget* padre = nullptr);
};

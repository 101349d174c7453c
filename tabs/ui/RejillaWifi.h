#pragma once
// Rejilla de redes WiFi (StringGrid1) con sus iconos de señal.
#include <QTableWidget>

class Programador;

class RejillaWifi : public QTableWidget {
    Q_OBJECT
public:
    RejillaWifi(Programador& p, QWidget* padre = nullptr);
};

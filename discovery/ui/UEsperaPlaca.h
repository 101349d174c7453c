#pragma once
// Ventana sin marco de espera de la placa (TFEsperaPlaca).
#include <QWidget>

class Programador;

class TFEsperaPlaca : public QWidget {
    Q_OBJECT
public:
    TFEsperaPlaca(Programador& p, QWidget* principal);
};

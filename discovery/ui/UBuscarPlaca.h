#pragma once
// Ventana "Buscar Placa" (TFBuscarPlaca).
#include <QDialog>

class Programador;

class TFBuscarPlaca : public QDialog {
    Q_OBJECT
public:
    // principal: la ventana principal, para colocarse sobre ella.
    TFBuscarPlaca(Programador& p, QWidget* principal);
};

#pragma once
// En la barra de estado de la ventana: cuántas operaciones de este PC
// esperan para enviarse al historial de la empresa, con el motivo del último
// intento fallido en la ayuda emergente. Tras cada intento de envío se pone
// al día; cuando todo llegó, desaparece.
#include <QLabel>

#include "historial/EnvioCentral.h"

class QMainWindow;

class AvisoEnvioCentral : public QLabel {
    Q_OBJECT
public:
    explicit AvisoEnvioCentral(QWidget* padre = nullptr);
    void Pon(const ResultadoEnvio& r);
};

// Lo pone en la barra de estado de la ventana, atento a cada envío.
AvisoEnvioCentral* PonAvisoEnvioCentral(QMainWindow& ventana, EnvioCentral& envio);

#pragma once
// Ventana sin marco de espera de la placa (TFEsperaPlaca). Se muestra y se
// oculta con el Visible de "FEsperaPlaca" del Formulario, se coloca sobre la
// ventana principal y la sigue cuando ésta se mueve o cambia de tamaño.
#include <QWidget>

class Programador;
class QLabel;
class QProgressBar;

class TFEsperaPlaca : public QWidget {
    Q_OBJECT
public:
    TFEsperaPlaca(Programador& p, QWidget* principal);

    // Coloca la ventana sobre la principal (o centrada en la pantalla si la
    // principal está oculta o minimizada).
    void PosicionaFEsperaPlaca();

protected:
    bool eventFilter(QObject* objeto, QEvent* evento) override;

private:
    void Refleja();
    Programador& p_;
    QWidget* principal_;
    QLabel* lblMensaje;
    QProgressBar* ProgressBar1;
};

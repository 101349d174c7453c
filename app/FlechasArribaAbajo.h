#pragma once
// Flechas arriba/abajo unidas a un campo de texto numérico (UDKeepAlive):
// cada clic, o las teclas de flecha dentro del campo, suben o bajan el número
// del campo en uno sin salir de [mínimo, máximo] y lo escriben sin separador
// de miles. El campo sigue siendo un campo de texto normal.
#include <QWidget>

class QLineEdit;
class QToolButton;

class FlechasArribaAbajo : public QWidget {
    Q_OBJECT
public:
    FlechasArribaAbajo(QLineEdit* asociado, int minimo, int maximo, QWidget* padre = nullptr);

    int Minimo() const { return minimo_; }
    int Maximo() const { return maximo_; }
    int Posicion() const { return posicion_; }

    void Sube() { Mueve(+1); }
    void Baja() { Mueve(-1); }

protected:
    bool eventFilter(QObject* objeto, QEvent* evento) override;

private:
    void Mueve(int paso);

    QLineEdit* asociado_;
    QToolButton* arriba_;
    QToolButton* abajo_;
    int minimo_;
    int maximo_;
    int posicion_;
};

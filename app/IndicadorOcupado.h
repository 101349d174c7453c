#pragma once
// Indicador animado de ocupado (LoadingIndicator) del panel del encabezado:
// un anillo de puntos que gira mientras está visible.
#include <QMetaObject>
#include <QWidget>

class Formulario;
class QTimer;

class IndicadorOcupado : public QWidget {
    Q_OBJECT
public:
    explicit IndicadorOcupado(QWidget* padre = nullptr);
    ~IndicadorOcupado() override;
    void Inicia();
    void Detiene();
    bool Animando() const;
    // Se muestra y se oculta con el Visible de "LoadingIndicator" del Formulario.
    void Sigue(Formulario& form);

    QSize sizeHint() const override { return {28, 28}; }

protected:
    void paintEvent(QPaintEvent* evento) override;
    void showEvent(QShowEvent* evento) override;
    void hideEvent(QHideEvent* evento) override;

private:
    QTimer* tic_;
    int paso_ = 0;
    QMetaObject::Connection enlace_;
};

#pragma once
// Indicador animado de ocupado (LoadingIndicator) del panel del encabezado.
#include <QWidget>

class IndicadorOcupado : public QWidget {
    Q_OBJECT
public:
    explicit IndicadorOcupado(QWidget* padre = nullptr);
    void Inicia();
    void Detiene();
};

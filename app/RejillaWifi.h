#pragma once
// Rejilla de redes WiFi (StringGrid1) con sus iconos de señal. Muestra la
// lista del núcleo (RedesWifi::Redes) y, con un clic o Intro, elige la red de
// la fila actual para el SSID principal o secundario.
#include <QList>
#include <QTableWidget>

#include "app/IconosWifi.h"

class Programador;
struct RedWifi;

// Colores de la rejilla.
namespace ColorRejillaWifi {
const QColor Resaltado(255, 245, 232);
const QColor Linea(240, 240, 240);
}

class RejillaWifi : public QTableWidget {
    Q_OBJECT
public:
    // carpetaIconos: dónde buscar wifi0.png..wifi5.png; vacío = la del programa.
    RejillaWifi(Programador& p, QWidget* padre = nullptr, const QString& carpetaIconos = QString());

    void DisplayNetworksInGrid(const QList<RedWifi>& redes);
    const IconosWifi& Iconos() const { return iconos_; }

protected:
    void keyPressEvent(QKeyEvent* evento) override;

private:
    void ConfigurarStringGrid();
    Programador& p_;
    IconosWifi iconos_;
};

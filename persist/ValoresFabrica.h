#pragma once
// Valores de fábrica de los campos, zonas horarias y el reinicio a fábrica.
#include <QString>
#include <QStringList>

#include "base/Entorno.h"

class Avance;
class EnlacePlaca;
class PuertaCodigo;

// Las 63 zonas horarias, en orden: "(UTC±hh:mm)" + TAB + lugares.
const QStringList& ZonasHorarias();
// Entrada que queda elegida al arrancar y tras el reinicio ("México Zona Centro").
constexpr int kZonaPorOmision = 25;

class ValoresFabrica {
public:
    ValoresFabrica(Entorno& e, EnlacePlaca& enlace, PuertaCodigo& puerta, Avance& avance);

    // Valores del arranque; no envía, muestra ni registra nada.
    void datosiniciales();
    // Vuelta a fábrica de la placa conectada: pone los valores en los campos y
    // arranca la programación global con ellos.
    void ReinicioFabrica();
    // Rehace la lista de ComboBox1; no elige ninguna entrada.
    void InsertaUTC();

    // ToolButton7 y la opción de menú Reinicio; false si el control no es suyo.
    bool Pulsa(const QString& control);

private:
    enum class Momento { Arranque, Reinicio };
    void PonValores(Momento momento);
    void EligeZonaPorOmision();
    Entorno& e_;
    EnlacePlaca& enlace_;
    PuertaCodigo& puerta_;
    Avance& avance_;
};

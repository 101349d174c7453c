#pragma once
// Valores de fábrica de los campos, zonas horarias y el reinicio a fábrica.
#include <QStringList>

class Programador;

// Las 63 zonas horarias, en orden.
const QStringList& ZonasHorarias();

class ValoresFabrica {
public:
    explicit ValoresFabrica(Programador& p);

    void datosiniciales();
    void ReinicioFabrica();
    void InsertaUTC();

private:
    Programador& p_;
};

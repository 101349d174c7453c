#include "persist/ValoresFabrica.h"

#include "app/Programador.h"

// Provisional: pendiente de implementar.
const QStringList& ZonasHorarias() { static const QStringList z; return z; }
ValoresFabrica::ValoresFabrica(Programador& p) : p_(p) {}
void ValoresFabrica::datosiniciales() {}
void ValoresFabrica::ReinicioFabrica() {}
void ValoresFabrica::InsertaUTC() {}

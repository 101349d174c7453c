#include "discovery/BuscarPlaca.h"

#include "app/Programador.h"

// Provisional: pendiente de implementar.
QString SiguienteCampo(QString& Resto) { Q_UNUSED(Resto); return {}; }
QString BroadcastSubred(const QString&) { return {}; }
bool MismaSubred(const QString&, const QString&) { return false; }
BuscarPlaca::BuscarPlaca(Programador& p) : p_(p) {}
BuscarPlaca::~BuscarPlaca() = default;

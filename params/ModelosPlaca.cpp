#include "params/ModelosPlaca.h"

#include "app/Programador.h"

// Provisional: pendiente de implementar.
bool EsModeloSoloEthernet(const QString&) { return false; }
bool EsModeloWifi(const QString&) { return false; }
bool EsModeloCelular(const QString&) { return false; }
bool EsModeloBus(const QString&) { return false; }
QString DescripcionModelo(const QString&) { return {}; }

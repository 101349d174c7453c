#include "tabs/BusDatos.h"

#include "app/Programador.h"

// Provisional: pendiente de implementar.
BusDatos::BusDatos(Programador& p) : p_(p) {}
QString BusDatos::CampoBus(int) const { return {}; }
QString BusDatos::ValorBus(int) const { return QStringLiteral("NULL"); }
void BusDatos::LeeParametroBus(int) {}
void BusDatos::ProgramaParametroBus(int) {}
bool BusDatos::ValidaFichaBus() { return true; }
void BusDatos::BLeerBusClick() {}
void BusDatos::BEnviarBusClick() {}
void BusDatos::ManejaRespuesta(int, const QString&) {}
void BusDatos::ManejaConfirmacion(int) {}

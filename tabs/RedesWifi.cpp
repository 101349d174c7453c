#include "tabs/RedesWifi.h"

#include "app/Programador.h"

// Provisional: pendiente de implementar.
RedesWifi::RedesWifi(Programador& p) : p_(p) {}
void RedesWifi::ParseWiFiData(const QString&) {}
void RedesWifi::MuestraResultadoTestWifi(const QString&, const QString&) {}
void RedesWifi::EnviaRedWifi(int) {}
void RedesWifi::ContinuaEnvioRedWifi(const QString&) {}
void RedesWifi::ProbarRedWifi(const QString&) {}

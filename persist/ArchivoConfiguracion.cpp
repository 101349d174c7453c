#include "persist/ArchivoConfiguracion.h"

#include "app/Programador.h"

// Provisional: pendiente de implementar.
QString GetQuorelDataPath() { return {}; }
QString RemoveColonsFromMAC(const QString& mac) { return QString(mac).remove(QLatin1Char(':')); }
ArchivoConfiguracion::ArchivoConfiguracion(Programador& p) : p_(p) {}
void ArchivoConfiguracion::SaveFormDataWithDialog() {}
void ArchivoConfiguracion::LoadFormDataWithDialog() {}

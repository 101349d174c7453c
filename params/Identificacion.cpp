#include "params/Identificacion.h"

#include "app/Programador.h"

// Provisional: pendiente de implementar.
Identificacion::Identificacion(Programador& p) : p_(p) {}
void Identificacion::LeeModeloTarjeta() {}
bool Identificacion::ManejaRespuesta(const QString&, const QString&) { return false; }
void Identificacion::CambioModelo() {}

#include "params/Despachador.h"

#include "app/Programador.h"

// Provisional: pendiente de implementar.
Despachador::Despachador(Programador& p) : p_(p) {}
void Despachador::AtiendeLinea(const QString&) {}
void Despachador::ManejaRespuesta(const QString&, const QString&) {}
void Despachador::ManejaConfirmacion(const QString&) {}

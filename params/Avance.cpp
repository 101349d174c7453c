#include "params/Avance.h"

#include "app/Programador.h"

// Provisional: pendiente de implementar.
Avance::Avance(Programador& p) : p_(p) {}
void Avance::PonAvance(int) {}
void Avance::AjustaAvance(int, int) {}
int Avance::PasosGlobales(bool) const { return 0; }
void Avance::IniciaAvanceGlobal(bool) {}
void Avance::AvanceGlobal() {}
void Avance::FinalizaProcesoGlobal() {}

#include "params/Global.h"

#include "app/Programador.h"

// Provisional: pendiente de implementar.
Global::Global(Programador& p) : p_(p) {}
void Global::IniciaLecturaGlobal() {}
void Global::IniciaEscrituraGlobal() {}

#include "tabs/ReglasCampos.h"

#include "app/Programador.h"

// Provisional: pendiente de implementar.
ReglasCampos::ReglasCampos(Programador& p) : p_(p) {}
bool ReglasCampos::AlSalir(const QString&) { return true; }
void ReglasCampos::AlCambiar(const QString&) {}

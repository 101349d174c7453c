#include "link/PuertaCodigo.h"

#include "app/Programador.h"

// Provisional: pendiente de implementar.
PuertaCodigo::PuertaCodigo(Programador& p) : p_(p) {}
void PuertaCodigo::VerificaCodigoAcceso() {}
bool PuertaCodigo::SolicitaCodigoVerificacion() { return p_.Autorizado; }
bool PuertaCodigo::PideCodigoVerificacion(QString&) { return false; }
void PuertaCodigo::AutorizaComunicador() {}
void PuertaCodigo::BloqueaComunicador() {}

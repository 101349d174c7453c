#include "link/ConfirmacionEscritura.h"

#include "app/Programador.h"

// Provisional: pendiente de implementar.
ConfirmacionEscritura::ConfirmacionEscritura(Programador& p)
    : FTimerAck(p.reloj, p.ajustes.Entero(Clave::AckMs), [this] { TimerAckTimer(); }), p_(p) {}
void ConfirmacionEscritura::MarcaEscritura(bool) {}
bool ConfirmacionEscritura::MacEscritaEnSesion(const QString&) const { return false; }
void ConfirmacionEscritura::TimerAckTimer() { FTimerAck.Detiene(); }

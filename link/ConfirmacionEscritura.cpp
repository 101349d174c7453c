#include "link/ConfirmacionEscritura.h"

#include "base/TextoSegundos.h"
#include "base/Vista.h"
#include "motor/Programador.h"

namespace {
QString NormalizaMac(const QString& mac) { return mac.trimmed().toUpper(); }
}

ConfirmacionEscritura::ConfirmacionEscritura(Programador& p)
    : FTimerAck(p.reloj, p.ajustes.Entero(Clave::AckMs), [this] { TimerAckTimer(); }), p_(p)
{}

void ConfirmacionEscritura::MarcaEscritura(bool Correcta)
{
    const QString m = NormalizaMac(p_.Mac_Add);
    if (m.isEmpty())
        return;
    const bool esta = FMacsEscritas.contains(m, Qt::CaseInsensitive);
    if (Correcta && !esta)
        FMacsEscritas.append(m);
    else if (!Correcta && esta)
        FMacsEscritas.removeAll(m);
}

bool ConfirmacionEscritura::MacEscritaEnSesion(const QString& MAC) const
{
    return FMacsEscritas.contains(NormalizaMac(MAC), Qt::CaseInsensitive);
}

void ConfirmacionEscritura::TimerAckTimer()
{
    // Se detiene antes del mensaje modal: el mismo vencimiento no avisa dos veces.
    FTimerAck.Detiene();
    if (!p_.cliente_tarjeta)
        return;
    MarcaEscritura(false);
    p_.Registra(QStringLiteral("Sin confirmación de escritura del parámetro ") + FParamEsperandoAck
                + QStringLiteral(". Placa marcada como no escrita."));
    p_.EnviandoRedWifi = 0;
    p_.global = false;
    p_.ProgramaSoloFicha = false;
    p_.Boton_Individual = false;
    p_.Contador_Variable = 0;
    // Ningún ACK trae este índice: uno tardío ya no se acepta.
    p_.Variable_actual = QStringLiteral("000");
    p_.PonEstado(1, QStringLiteral("Accción: Escritura no confirmada "));
    p_.vista.Mensaje(QStringLiteral("La placa no confirmó la escritura del parámetro ") + FParamEsperandoAck
                     + QStringLiteral(" en %1.").arg(TextoSegundos(FTimerAck.Intervalo() / 1000.0)) + QStringLiteral("\r\n")
                     + QStringLiteral("La tarjeta queda marcada como no escrita."));
}

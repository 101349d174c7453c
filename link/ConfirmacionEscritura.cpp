#include "link/ConfirmacionEscritura.h"

#include "base/Registro.h"
#include "base/TextoSegundos.h"
#include "base/Vista.h"

namespace {
QString NormalizaMac(const QString& mac) { return mac.trimmed().toUpper(); }
}

ConfirmacionEscritura::ConfirmacionEscritura(Entorno& e)
    : FTimerAck(e.reloj, e.ajustes.Entero(Clave::AckMs), [this] { TimerAckTimer(); }), e_(e)
{}

void ConfirmacionEscritura::MarcaEscritura(bool Correcta)
{
    const QString m = NormalizaMac(e_.placa.Mac_Add);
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
    // Solo corta la escritura que él vigilaba: si ya se espera otra cosa, no
    // es la suya.
    if (!e_.cadena.cliente_tarjeta || e_.cadena.Variable_actual != FParamEsperandoAck)
        return;
    ANOTA_DETALLE(RegistroEnlace,
                  QStringLiteral("la placa no confirmó la escritura #%1 en %2 ms")
                      .arg(FParamEsperandoAck, QString::number(FTimerAck.Intervalo())));
    MarcaEscritura(false);
    e_.Registra(QStringLiteral("Sin confirmación de escritura del parámetro ") + FParamEsperandoAck
                + QStringLiteral(". Placa marcada como no escrita."));
    e_.cadena.TerminaEscrituraSinConfirmar();
    e_.PonEstado(1, QStringLiteral("Acción: Escritura no confirmada "));
    e_.vista.Mensaje(QStringLiteral("La placa no confirmó la escritura del parámetro ") + FParamEsperandoAck
                     + QStringLiteral(" en %1.").arg(TextoSegundos(FTimerAck.Intervalo() / 1000.0)) + QStringLiteral("\r\n")
                     + QStringLiteral("La tarjeta queda marcada como no escrita."));
    if (alNoConfirmar_)
        alNoConfirmar_();
}

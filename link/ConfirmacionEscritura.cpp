/*
 * Tracks write acknowledgements: a timer armed for each write sent, and a session list of board
 * MACs marked as written. The sender sets FParamEsperandoAck and FValorConBytesC1 before it
 * restarts FTimerAck. When the timer fires, TimerAckTimer checks that the chain still waits for
 * that parameter. It then marks the current board as not written, ends the chain's write and shows
 * a modal message, adding the CRC hint when the value had C1 bytes. Last, it calls the optional
 * upstream callback.
 */
#include "link/ConfirmacionEscritura.h"

#include <algorithm>

#include "base/Registro.h"
#include "base/TextoSegundos.h"
#include "base/Vista.h"
#include "link/Codigo1252.h"

namespace {
QString NormalizaMac(const QString& mac) { return mac.trimmed().toUpper(); }

// Sin repetir el valor: puede ser una contraseña.
const QString kPistaCrc =
    QStringLiteral("El valor lleva caracteres como €, ‘ ’ o “ ” (bytes 0x80 a 0x9F en Windows-1252): puede que la placa "
                   "calcule su CRC de otra manera con ellos. Pruebe a enviarlo sin esos caracteres.");
}

bool TieneBytesC1(const QString& texto)
{
    // The check runs on the encoded bytes, not the QString, because the hint is about what the
    // board receives; for example "€" encodes to 0x80 and counts.
    const QByteArray bytes = ACodigo1252(texto);
    return std::any_of(bytes.begin(), bytes.end(), [](char c) {
        const auto b = static_cast<unsigned char>(c);
        return b >= 0x80 && b <= 0x9F;
    });
}

ConfirmacionEscritura::ConfirmacionEscritura(Entorno& e)
    : FTimerAck(e.reloj, e.ajustes.Entero(Clave::AckMs), [this] { TimerAckTimer(); }), e_(e)
{}

// Works on the MAC of the board now connected. A blank MAC, after trimming, changes nothing.
// Stored MACs are trimmed and uppercased, so the case-insensitive lookup and the exact removeAll
// agree; for example " aa:bb " is stored as "AA:BB".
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

// The argument is normalized the same way, so " ab:cd" matches a stored "AB:CD".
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
    // The interval is in ms; 3000 ms becomes 3.0 before TextoSegundos formats it.
    QString texto = QStringLiteral("La placa no confirmó la escritura del parámetro ") + FParamEsperandoAck
        + QStringLiteral(" en %1.").arg(TextoSegundos(FTimerAck.Intervalo() / 1000.0)) + QStringLiteral("\r\n")
        + QStringLiteral("La tarjeta queda marcada como no escrita.");
    if (FValorConBytesC1)
        texto += QStringLiteral("\r\n") + kPistaCrc;
    e_.vista.Mensaje(texto);
    // The upstream callback runs only after the modal message has been shown.
    if (alNoConfirmar_)
        alNoConfirmar_();
}

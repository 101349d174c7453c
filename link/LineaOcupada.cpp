/*
 * Tracks which request the board still owes an answer for. sinContestar_ holds the last request
 * sent, and TomaLinea clears it when a received line answers it. After a stop,
 * OcupaConLaSinContestar moves it into detenida_ and starts a deadline. While detenida_ is set,
 * every received line is swallowed, and the answer or the deadline calls Libera. Libera fires
 * alLiberarse_ with whether the request was answered and whether it was a separator read.
 * ultimaContestada_ and ultimaLinea_ feed EsAmbigua, and retenida_ holds a single queued request.
 */
#include "link/LineaOcupada.h"

#include "base/Registro.h"
#include "link/Trama.h"

namespace {
QString Describe(const LineaOcupada::Peticion& p)
{
    return (p.escritura ? QStringLiteral("escritura #") : QStringLiteral("lectura #")) + p.indice;
}

// Una lectura se contesta con sus datos, una escritura con su ACK: un ACK no
// contesta una lectura ni unos datos una escritura.
bool Contesta(const ResultadoTrama& t, const LineaOcupada::Peticion& p)
{
    // Example: a write #030[abc] is answered by an ACK of #030, and a read #030 by a data frame of
    // #030; a frame of another index answers neither.
    if (t.Variable_Recibida != p.indice)
        return false;
    // Una escritura vacía viaja como una lectura: la placa puede contestarla con datos.
    if (p.escritura && p.datos.isEmpty())
        return t.tipo != TipoTrama::Nada;
    return p.escritura ? t.tipo == TipoTrama::Confirmacion : t.tipo == TipoTrama::Datos;
}

bool Igual(const std::optional<LineaOcupada::Peticion>& a, const QString& indice, bool escritura)
{
    return a && a->indice == indice && a->escritura == escritura;
}
}  // namespace

LineaOcupada::LineaOcupada(Planificador& reloj, std::function<void(bool, bool)> alLiberarse)
    : plazo_(reloj, 0, {}), alLiberarse_(std::move(alLiberarse))
{
    // The timer is stopped first, so one expiry releases the line once, with contestada false.
    plazo_.PonManejador([this] {
        plazo_.Detiene();
        Libera(QStringLiteral("la placa no la contestó en %1 ms").arg(plazo_.Intervalo()), false);
    });
}

void LineaOcupada::AlEnviar(const QString& indice, const QString& datos, bool escritura)
{
    sinContestar_ = Peticion{indice, datos, escritura};
}

bool LineaOcupada::TomaLinea(const QString& linea)
{
    const ResultadoTrama t = RevisaTrama(linea);
    // Every recognized line is remembered; a Confirmacion is recorded as a write and any other
    // type as a read.
    if (t.tipo != TipoTrama::Nada)
        ultimaLinea_ = Peticion{t.Variable_Recibida, QString(), t.tipo == TipoTrama::Confirmacion};
    // This runs before the detenida_ check, so ordinary traffic also clears the unanswered
    // request.
    if (sinContestar_ && Contesta(t, *sinContestar_)) {
        ultimaContestada_ = sinContestar_;
        sinContestar_.reset();
    }
    if (!detenida_)
        return false;
    // Both branches return true, so no line reaches the regular handlers while a stopped request
    // is awaited.
    if (Contesta(t, *detenida_)) {
        ANOTA_DETALLE(
            RegistroEnlace,
            separadora_ ? QStringLiteral("la placa contestó la lectura separadora #%1").arg(detenida_->indice)
                        : QStringLiteral("se descarta la respuesta de la %1: su secuencia se detuvo").arg(Describe(*detenida_)));
        ultimaContestada_ = detenida_;
        plazo_.Detiene();
        Libera(QStringLiteral("la placa la contestó"), true);
    } else {
        ANOTA_DETALLE(
            RegistroEnlace,
            QStringLiteral("se descarta una línea que llegó mientras se espera la respuesta de la %1").arg(Describe(*detenida_)));
    }
    return true;
}

bool LineaOcupada::OcupaConLaSinContestar(int plazoMs)
{
    // Returns false when the line is already occupied or nothing is unanswered; the caller then
    // announces nothing.
    if (detenida_ || !sinContestar_)
        return false;
    Ocupa(*sinContestar_, plazoMs, false);
    sinContestar_.reset();
    ANOTA_DETALLE(RegistroEnlace,
                  QStringLiteral("la %1 de la secuencia detenida sigue sin respuesta: se espera hasta %2 ms")
                      .arg(Describe(*detenida_))
                      .arg(plazoMs));
    return true;
}

void LineaOcupada::Ocupa(const Peticion& p, int plazoMs, bool separadora)
{
    detenida_ = p;
    separadora_ = separadora;
    plazo_.PonIntervalo(plazoMs);
    // Detiene before Inicia restarts the countdown with the new interval.
    plazo_.Detiene();
    plazo_.Inicia();
}

bool LineaOcupada::EsAmbigua(const QString& indice, bool escritura) const
{
    // Example: if a read of #016 was the last answered, a new read of #016 is ambiguous but a
    // write of #016 is not.
    return Igual(ultimaContestada_, indice, escritura) || Igual(ultimaLinea_, indice, escritura);
}

void LineaOcupada::OcupaConSeparadora(const QString& indice, int plazoMs)
{
    // The separator takes over the line; the earlier unanswered request is no longer tracked.
    sinContestar_.reset();
    Ocupa(Peticion{indice, QString(), false}, plazoMs, true);
}

QString LineaOcupada::IndiceSeparador(const QString& indice)
{
    // Lecturas de la identificación: toda placa las tiene y no cambian nada.
    return indice == QLatin1String("016") ? QStringLiteral("017") : QStringLiteral("016");
}

const QString& LineaOcupada::IndiceDetenido() const
{
    static const QString ninguno;
    return detenida_ ? detenida_->indice : ninguno;
}

const QString& LineaOcupada::IndiceRetenido() const
{
    static const QString ninguno;
    return retenida_ ? retenida_->indice : ninguno;
}

void LineaOcupada::Retiene(Peticion peticion)
{
    // There is a single slot: a second hold replaces the first and logs a warning.
    if (retenida_)
        ANOTA_AVISO(RegistroEnlace,
                    QStringLiteral("la %1 reemplaza a la %2 retenida").arg(Describe(peticion), Describe(*retenida_)));
    ANOTA_DETALLE(RegistroEnlace,
                  QStringLiteral("la %1 espera a que la placa conteste la %2 de la secuencia detenida")
                      .arg(Describe(peticion), Describe(*detenida_)));
    retenida_ = std::move(peticion);
}

std::optional<LineaOcupada::Peticion> LineaOcupada::TomaRetenida()
{
    std::optional<Peticion> r = std::move(retenida_);
    retenida_.reset();
    return r;
}

void LineaOcupada::Olvida()
{
    // Resets all state without calling alLiberarse_.
    plazo_.Detiene();
    sinContestar_.reset();
    ultimaContestada_.reset();
    ultimaLinea_.reset();
    detenida_.reset();
    retenida_.reset();
}

void LineaOcupada::Libera(const QString& motivo, bool contestada)
{
    ANOTA_DETALLE(RegistroEnlace,
                  QStringLiteral("la línea queda libre: la %1 ya no se espera (%2)").arg(Describe(*detenida_), motivo));
    // The flag is copied and the state cleared before the callback, so the callback can occupy the
    // line again, for example by sending the held request behind a new separator.
    const bool separadora = separadora_;
    detenida_.reset();
    separadora_ = false;
    if (alLiberarse_)
        alLiberarse_(contestada, separadora);
}

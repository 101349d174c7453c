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
    if (t.Variable_Recibida != p.indice)
        return false;
    return p.escritura ? t.tipo == TipoTrama::Confirmacion : t.tipo == TipoTrama::Datos;
}
}  // namespace

LineaOcupada::LineaOcupada(Planificador& reloj, std::function<void()> alLiberarse)
    : plazo_(reloj, 0, {}), alLiberarse_(std::move(alLiberarse))
{
    plazo_.PonManejador([this] {
        plazo_.Detiene();
        Libera(QStringLiteral("la placa no la contestó en %1 ms").arg(plazo_.Intervalo()));
    });
}

void LineaOcupada::AlEnviar(const QString& indice, bool escritura) { sinContestar_ = Peticion{indice, QString(), escritura}; }

bool LineaOcupada::TomaLinea(const QString& linea)
{
    const ResultadoTrama t = RevisaTrama(linea);
    if (sinContestar_ && Contesta(t, *sinContestar_))
        sinContestar_.reset();
    if (!detenida_)
        return false;
    if (Contesta(t, *detenida_)) {
        ANOTA_DETALLE(RegistroEnlace,
                      QStringLiteral("se descarta la respuesta de la %1: su secuencia se detuvo").arg(Describe(*detenida_)));
        plazo_.Detiene();
        Libera(QStringLiteral("la placa la contestó"));
    } else {
        ANOTA_DETALLE(
            RegistroEnlace,
            QStringLiteral("se descarta una línea que llegó mientras se espera la respuesta de la %1").arg(Describe(*detenida_)));
    }
    return true;
}

bool LineaOcupada::OcupaConLaSinContestar(int plazoMs)
{
    if (detenida_ || !sinContestar_)
        return false;
    detenida_ = sinContestar_;
    sinContestar_.reset();
    plazo_.PonIntervalo(plazoMs);
    plazo_.Detiene();
    plazo_.Inicia();
    ANOTA_DETALLE(RegistroEnlace,
                  QStringLiteral("la %1 de la secuencia detenida sigue sin respuesta: se espera hasta %2 ms")
                      .arg(Describe(*detenida_))
                      .arg(plazoMs));
    return true;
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
    plazo_.Detiene();
    sinContestar_.reset();
    detenida_.reset();
    retenida_.reset();
}

void LineaOcupada::Libera(const QString& motivo)
{
    ANOTA_DETALLE(RegistroEnlace,
                  QStringLiteral("la línea queda libre: la %1 de la secuencia detenida ya no se espera (%2)")
                      .arg(Describe(*detenida_), motivo));
    detenida_.reset();
    if (alLiberarse_)
        alLiberarse_();
}

#include "cli/VistaConsola.h"

#include "base/Terminal.h"
#include "cli/Consola.h"

VistaConsola::VistaConsola(Config config) : config_(config), lector_(&VistaConsola::LeeSinEco)
{
    // La espera de conexión la manda --espera: vencida, no se vuelve a buscar.
    Contesta(QStringLiteral("¿Sin respuesta de placa, desea intentar nuevamente?"), false);
}

void VistaConsola::Escribe(const QString& texto)
{
    if (config_.mudo || silencio_)
        return;
    Consola::Error(QStringLiteral("quorel: ") + prefijo_ + texto);
}

void VistaConsola::Mensaje(const QString& texto)
{
    ultimoMensaje_ = texto;
    if (config_.mudo || silencio_)
        return;
    ultimoDicho_ = texto;
    Escribe(texto);
}

bool VistaConsola::Pregunta(const QString& texto, const QString& titulo)
{
    Q_UNUSED(titulo);
    const auto fija = fijas_.constFind(texto);
    if (fija != fijas_.constEnd())
        return fija.value();
    if (config_.si) {
        if (config_.verboso)
            Escribe(texto + QStringLiteral(" Sí (--si)"));
        return true;
    }
    sinContestar_ = texto;
    return false;
}

void VistaConsola::Registra(const QString& linea)
{
    if (config_.verboso && !config_.mudo && !silencio_)
        Consola::Error(QStringLiteral("  ") + prefijo_ + linea);
}

bool VistaConsola::PideCodigoVerificacion(QString& codigo)
{
    if (!config_.interactivo || silencio_ || intentos_ >= kIntentosCodigo)
        return false;
    ++intentos_;
    const std::optional<QString> tecleado = lector_(QStringLiteral("Código de verificación de la placa: "));
    if (!tecleado)
        return false;
    codigo = *tecleado;
    return true;
}

void VistaConsola::OlvidaIncidencias()
{
    ultimoMensaje_.clear();
    sinContestar_.clear();
    foco_.clear();
}

std::optional<QString> VistaConsola::LeeSinEco(const QString& aviso)
{
    Consola::ErrorSinFin(aviso);
    std::optional<QByteArray> bytes = Terminal::LeeLineaSinEco();
    if (!bytes) {
        // El aviso quedó sin fin de línea.
        Consola::Error(QString());
        return std::nullopt;
    }
    const QString r = QString::fromLocal8Bit(*bytes);
    bytes->fill('\0');
    return r;
}

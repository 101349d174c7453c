/*
 * The Vista for a board attended without a window. Each message goes to the Salida callbacks with
 * the prefix on every line, unless mudo or Silencia holds it back. A question is answered first by
 * a fixed answer, then by "si", and otherwise is kept as unanswered. The verification code comes
 * first from the known code and then from the reader, which is asked at most kIntentosCodigo
 * times.
 */
#include "lote/VistaSesion.h"

#include <QStringList>
#include <utility>

VistaSesion::VistaSesion(Config config, Salida salida) : config_(config), salida_(std::move(salida))
{
    // La espera de conexión la manda quien espera: vencida, no se vuelve a buscar.
    Contesta(QStringLiteral("¿Sin respuesta de placa, desea intentar nuevamente?"), false);
}

void VistaSesion::Mensaje(const QString& texto)
{
    // Set before the mute check, so UltimoMensaje also sees what was held back. ultimoDicho_ only
    // records what really went out, which is what AcabaDeDecir compares against.
    ultimoMensaje_ = texto;
    if (Calla())
        return;
    ultimoDicho_ = texto;
    if (salida_.mensaje)
        salida_.mensaje(ConPrefijo(prefijo_, texto));
}

QString VistaSesion::ConPrefijo(const QString& prefijo, const QString& texto)
{
    // An empty prefix returns the text untouched. Otherwise "\r\n" is folded into "\n" first, so
    // "a\r\nb" with prefix "P " becomes "P a\nP b".
    if (prefijo.isEmpty())
        return texto;
    QString t = texto;
    t.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    QStringList lineas = t.split(u'\n');
    for (QString& l : lineas)
        l.prepend(prefijo);
    return lineas.join(u'\n');
}

bool VistaSesion::Pregunta(const QString& texto, const QString& titulo)
{
    Q_UNUSED(titulo);
    // A fixed answer wins over "si", so the constructor's "false" holds even with --si.
    const auto fija = fijas_.constFind(texto);
    if (fija != fijas_.constEnd())
        return fija.value();
    if (config_.si) {
        if (config_.verboso && !Calla() && salida_.mensaje)
            salida_.mensaje(ConPrefijo(prefijo_, texto + QStringLiteral(" Sí (--si)")));
        return true;
    }
    // Kept so the caller can explain why the sequence stopped; the question counts as refused.
    sinContestar_ = texto;
    return false;
}

void VistaSesion::Registra(const QString& linea)
{
    if (config_.verboso && !Calla() && salida_.registro)
        salida_.registro(ConPrefijo(prefijo_, linea));
}

bool VistaSesion::PideCodigoVerificacion(QString& codigo)
{
    if (!codigoConocido_.isEmpty()) {
        // exchange empties the known code, so it is handed out once and a second request goes to
        // the reader.
        codigo = std::exchange(codigoConocido_, QString());
        return true;
    }
    // Each call to the reader uses one of three tries, even when the code it returns is then
    // rejected.
    if (!config_.interactivo || !lector_ || silencio_ || intentos_ >= kIntentosCodigo)
        return false;
    ++intentos_;
    const std::optional<QString> tecleado = lector_(QStringLiteral("Código de verificación de la placa: "));
    if (!tecleado)
        return false;
    codigo = *tecleado;
    return true;
}

void VistaSesion::OlvidaIncidencias()
{
    ultimoMensaje_.clear();
    sinContestar_.clear();
    foco_.clear();
}

/*
 * Converts operation types and value directions in both directions between their enum values, the
 * stable keys kept in the history and the Spanish texts shown to the user. Each conversion is a
 * linear search of one of two constant tables. ResultadoDe classifies a finished record from its
 * success flag, type and message prefix.
 */
#include "motor/RegistroOperacion.h"

#include <array>

namespace {
struct NombreTipo {
    TipoOperacion tipo;
    const char* clave;
    const char* texto;
};

// The size 10 must match the number of rows, and each TipoOperacion should appear once. A type
// with no row gets an empty key and an empty text.
constexpr std::array<NombreTipo, 10> kTipos{{
    {TipoOperacion::LecturaGlobal, "lectura_global", "Lectura global"},
    {TipoOperacion::ProgramacionGlobal, "programacion_global", "Programación global"},
    {TipoOperacion::Fabrica, "fabrica", "Reinicio a valores de fábrica"},
    {TipoOperacion::LecturaFicha, "lectura_ficha", "Lectura de ficha"},
    {TipoOperacion::EnvioFicha, "envio_ficha", "Envío de ficha"},
    {TipoOperacion::EnvioGrupo, "envio_grupo", "Envío de un grupo"},
    {TipoOperacion::PruebaWifi, "prueba_wifi", "Prueba de red Wifi"},
    {TipoOperacion::Comparacion, "comparacion", "Comparación con un archivo"},
    {TipoOperacion::EnvioDiferencias, "envio_diferencias", "Envío de las diferencias"},
    {TipoOperacion::Verificacion, "verificacion", "Verificación de lo programado"},
}};

struct NombreSentido {
    SentidoValor sentido;
    const char* clave;
    const char* texto;
};

constexpr std::array<NombreSentido, 3> kSentidos{{
    {SentidoValor::Leido, "leido", "Leído"},
    {SentidoValor::Escrito, "escrito", "Escrito"},
    {SentidoValor::Esperado, "esperado", "Esperado"},
}};
}

QString ClaveTipoOperacion(TipoOperacion tipo)
{
    for (const NombreTipo& n : kTipos)
        if (n.tipo == tipo)
            return QString::fromLatin1(n.clave);
    // Empty when the type has no row in the table.
    return {};
}

// The match is exact and case-sensitive. On no match it returns false and leaves *tipo untouched,
// so the caller keeps whatever default it set.
bool TipoOperacionDeClave(const QString& clave, TipoOperacion* tipo)
{
    for (const NombreTipo& n : kTipos) {
        if (clave == QLatin1String(n.clave)) {
            *tipo = n.tipo;
            return true;
        }
    }
    return false;
}

QString TextoTipoOperacion(TipoOperacion tipo)
{
    // The texts carry accents ("Programación"), hence fromUtf8 here while the ASCII keys use
    // fromLatin1.
    for (const NombreTipo& n : kTipos)
        if (n.tipo == tipo)
            return QString::fromUtf8(n.texto);
    return {};
}

QString ClaveSentidoValor(SentidoValor sentido)
{
    for (const NombreSentido& n : kSentidos)
        if (n.sentido == sentido)
            return QString::fromLatin1(n.clave);
    return {};
}

// Like TipoOperacionDeClave: false with *sentido unchanged when the key is unknown.
bool SentidoValorDeClave(const QString& clave, SentidoValor* sentido)
{
    for (const NombreSentido& n : kSentidos) {
        if (clave == QLatin1String(n.clave)) {
            *sentido = n.sentido;
            return true;
        }
    }
    return false;
}

QString TextoSentidoValor(SentidoValor sentido)
{
    for (const NombreSentido& n : kSentidos)
        if (n.sentido == sentido)
            return QString::fromUtf8(n.texto);
    return {};
}

// Failure is checked first. A failed record whose message begins with kMensajeDetenida (for
// example "Detenida por el usuario. …") is Detenida, and any other failure is Fallida. Only a
// successful comparison can be ConDiferencias: its message does not begin with "Sin diferencias.".
ResultadoOperacion ResultadoDe(const RegistroOperacion& r)
{
    if (!r.correcta)
        return r.mensaje.startsWith(kMensajeDetenida) ? ResultadoOperacion::Detenida : ResultadoOperacion::Fallida;
    if (r.tipo == TipoOperacion::Comparacion && !r.mensaje.startsWith(kMensajeSinDiferencias))
        return ResultadoOperacion::ConDiferencias;
    return ResultadoOperacion::Correcta;
}

QString TextoResultadoOperacion(ResultadoOperacion resultado)
{
    switch (resultado) {
    case ResultadoOperacion::Correcta:
        return QStringLiteral("Correcta");
    case ResultadoOperacion::Fallida:
        // Fallida falls through to the final return, which also covers any value outside the enum.
        break;
    case ResultadoOperacion::Detenida:
        return QStringLiteral("Detenida");
    case ResultadoOperacion::ConDiferencias:
        return QStringLiteral("Con diferencias");
    }
    return QStringLiteral("Fallida");
}

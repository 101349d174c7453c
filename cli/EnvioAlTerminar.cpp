/*
 * Sends what is waiting for the company history twice: once when the command starts, and again
 * from the destructor, which waits up to 4000 ms. Without a HistorialConexion value nothing is
 * created and the destructor does nothing. The outcome is only reported on the error stream.
 */
#include "cli/EnvioAlTerminar.h"

#include "base/Ajustes.h"
#include "cli/Consola.h"
#include "historial/EnvioCentral.h"
#include "historial/Historial.h"

namespace {
constexpr int kEsperaAlTerminarMs = 4000;
}

EnvioAlTerminar::EnvioAlTerminar(const Ajustes& ajustes)
{
    const QString conexion = ajustes.Texto(Clave::HistorialConexion);
    if (conexion.isEmpty())
        return;
    envio_ = std::make_unique<EnvioCentral>(Historial::RutaDelUsuario(), conexion, planificador_);
    envio_->Envia();
}

EnvioAlTerminar::~EnvioAlTerminar()
{
    if (!envio_)
        return;
    const bool terminado = envio_->EnviaYEspera(kEsperaAlTerminarMs);
    const ResultadoEnvio& r = envio_->Ultimo();
    // A timeout is reported before any failure result, since the last result may be incomplete
    // then.
    if (!terminado)
        Consola::Error(QStringLiteral("quorel: el envío al historial de la empresa no terminó a tiempo; lo que falte se "
                                      "envía la próxima vez."));
    else if (!r.ok)
        Consola::Error(
            QStringLiteral("quorel: %1 esperan para el historial de la empresa: %2.")
                .arg(r.pendientes == 1 ? QStringLiteral("1 operación") : QStringLiteral("%1 operaciones").arg(r.pendientes),
                     r.fallo));
}

#include "link/PuertaCodigo.h"

#include "base/RecorteBlancos.h"
#include "base/Vista.h"
#include "motor/Programador.h"

namespace {
const QString kCampoCodigo = QStringLiteral("LECodigoVerificacion");
}

PuertaCodigo::PuertaCodigo(Programador& p) : p_(p) {}

void PuertaCodigo::VerificaCodigoAcceso()
{
    if (p_.VerificacionHecha)
        return;
    p_.VerificacionHecha = true;
    if (RecortaBlancos(p_.Campo(kCampoCodigo)) == RecortaBlancos(p_.CodigoVerificacion)) {
        AutorizaComunicador();
        return;
    }
    BloqueaComunicador();
    p_.vista.Mensaje(QStringLiteral("El código de verificación del programa no coincide con el del comunicador.\r\n"
                                    "No se puede leer ni programar el comunicador hasta ingresar el código correcto."));
    SolicitaCodigoVerificacion();
}

bool PuertaCodigo::SolicitaCodigoVerificacion()
{
    if (p_.Autorizado)
        return true;
    if (!p_.cliente_tarjeta)
        return false;
    if (!p_.VerificacionHecha) {
        p_.vista.Mensaje(QStringLiteral("Espere a que termine la identificación de la placa."));
        return false;
    }
    QString entrada;
    for (;;) {
        if (!PideCodigoVerificacion(entrada)) {
            BloqueaComunicador();
            return false;
        }
        const QString tecleado = RecortaBlancos(entrada);
        if (tecleado == RecortaBlancos(p_.CodigoVerificacion)) {
            p_.PonCampo(kCampoCodigo, tecleado);
            AutorizaComunicador();
            return true;
        }
        p_.vista.Mensaje(QStringLiteral("Código de verificación incorrecto. Intente de nuevo."));
    }
}

bool PuertaCodigo::PideCodigoVerificacion(QString& Codigo)
{
    // Lo rechazado vuelve al diálogo solo si el usuario acepta de nuevo:
    // cancelar no debe tocar la entrada de quien llama.
    QString editado = Codigo;
    if (!p_.vista.PideCodigoVerificacion(editado))
        return false;
    Codigo = editado;
    return true;
}

void PuertaCodigo::AutorizaComunicador()
{
    p_.Autorizado = true;
    p_.form.PonHabilitado(QStringLiteral("PageControl1"), true);
    p_.PonEstado(0, QStringLiteral("Placa Conectada"));
    p_.PonEstado(1, QStringLiteral("Accción: Ninguna "));
    p_.Registra(QStringLiteral("Código de verificación correcto"));
}

void PuertaCodigo::BloqueaComunicador()
{
    p_.Autorizado = false;
    p_.form.PonHabilitado(QStringLiteral("PageControl1"), false);
    p_.PonEstado(0, QStringLiteral("Placa Conectada - Bloqueada"));
    p_.PonEstado(1, QStringLiteral("Accción: Código de verificación incorrecto "));
    p_.Registra(QStringLiteral("Código de verificación incorrecto: comunicador bloqueado"));
}

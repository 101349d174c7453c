/*
 * Gates the board behind its access code: a single automatic comparison once the board is
 * identified, then a dialog loop until the user types the matching code or cancels. Both
 * comparisons trim blanks on each side. Either outcome goes through AutorizaComunicador or
 * BloqueaComunicador, which flip the authorization in e_.cadena, enable or disable the Fichas
 * control and rewrite both status fields. The log records only whether the codes matched.
 */
#include "link/PuertaCodigo.h"

#include "base/Controles.h"
#include "base/RecorteBlancos.h"
#include "base/Registro.h"
#include "base/Vista.h"

namespace {
const QString kCampoCodigo = Control::CodigoVerificacion;
}

PuertaCodigo::PuertaCodigo(Entorno& e) : e_(e) {}

void PuertaCodigo::VerificaCodigoAcceso()
{
    if (e_.cadena.VerificacionHecha)
        return;
    // Marked before comparing, so a repeated call does nothing even when this one ends blocked;
    // the retry path is SolicitaCodigoVerificacion.
    e_.cadena.MarcaVerificacionHecha();
    if (RecortaBlancos(e_.Campo(kCampoCodigo)) == RecortaBlancos(e_.placa.CodigoVerificacion)) {
        ANOTA_DETALLE(RegistroEnlace, QStringLiteral("el código de verificación del programa coincide con el de la placa"));
        AutorizaComunicador();
        return;
    }
    ANOTA_DETALLE(RegistroEnlace, QStringLiteral("el código de verificación del programa no coincide con el de la placa"));
    BloqueaComunicador();
    e_.vista.Mensaje(QStringLiteral("El código de verificación del programa no coincide con el del comunicador.\r\n"
                                    "No se puede leer ni programar el comunicador hasta ingresar el código correcto."));
    // The dialog opens only after the block, so the tabs stay disabled while it is on screen.
    SolicitaCodigoVerificacion();
}

bool PuertaCodigo::SolicitaCodigoVerificacion()
{
    if (e_.cadena.Autorizado)
        return true;
    if (!e_.cadena.cliente_tarjeta)
        return false;
    // Asking before the automatic comparison is refused; that comparison is what sets
    // VerificacionHecha.
    if (!e_.cadena.VerificacionHecha) {
        e_.vista.Mensaje(QStringLiteral("Espere a que termine la identificación de la placa."));
        return false;
    }
    QString entrada;
    // Repeats on each wrong code. It leaves only on a match, which is stored trimmed in the code
    // field before authorizing, or on cancel, which blocks.
    for (;;) {
        if (!PideCodigoVerificacion(entrada)) {
            ANOTA_DETALLE(RegistroEnlace, QStringLiteral("el usuario no dio otro código de verificación"));
            BloqueaComunicador();
            return false;
        }
        const QString tecleado = RecortaBlancos(entrada);
        if (tecleado == RecortaBlancos(e_.placa.CodigoVerificacion)) {
            ANOTA_DETALLE(RegistroEnlace, QStringLiteral("el código de verificación tecleado coincide con el de la placa"));
            e_.PonCampo(kCampoCodigo, tecleado);
            AutorizaComunicador();
            return true;
        }
        ANOTA_DETALLE(RegistroEnlace, QStringLiteral("el código de verificación tecleado no coincide con el de la placa"));
        e_.vista.Mensaje(QStringLiteral("Código de verificación incorrecto. Intente de nuevo."));
    }
}

bool PuertaCodigo::PideCodigoVerificacion(QString& Codigo)
{
    // Lo rechazado vuelve al diálogo solo si el usuario acepta de nuevo:
    // cancelar no debe tocar la entrada de quien llama.
    QString editado = Codigo;
    if (!e_.vista.PideCodigoVerificacion(editado))
        return false;
    Codigo = editado;
    return true;
}

void PuertaCodigo::AutorizaComunicador()
{
    e_.cadena.Autoriza();
    e_.form.PonHabilitado(Control::Fichas, true);
    e_.PonEstado(0, QStringLiteral("Placa Conectada"));
    e_.PonEstado(1, QStringLiteral("Acción: Ninguna "));
    e_.Registra(QStringLiteral("Código de verificación correcto"));
}

void PuertaCodigo::BloqueaComunicador()
{
    e_.cadena.Desautoriza();
    e_.form.PonHabilitado(Control::Fichas, false);
    e_.PonEstado(0, QStringLiteral("Placa Conectada - Bloqueada"));
    e_.PonEstado(1, QStringLiteral("Acción: Código de verificación incorrecto "));
    e_.Registra(QStringLiteral("Código de verificación incorrecto: comunicador bloqueado"));
}

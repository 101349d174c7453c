/*
 * Decides whether a user-started sequence with the board is running. AlArrancar switches it on,
 * and Revisa switches it off once nothing is pending: a pause, the ACK timer, an awaited read, a
 * held request or the optional external wait. Termina switches it off regardless. Every change of
 * state updates the Detener controls and emits Cambiada. While running, it counts the reads
 * answered so the stop text can say how far the sequence got, and it supplies the reason for
 * rejecting another starting control.
 */
#include "motor/SecuenciaEnMarcha.h"

#include "base/Controles.h"
#include "base/Registro.h"
#include "link/ConfirmacionEscritura.h"
#include "link/EnlacePlaca.h"
#include "link/Trama.h"
#include "params/Avance.h"
#include "tabs/ComandosFicha.h"
#include "tabs/RedesWifi.h"

namespace {
struct Descripcion {
    const char* enMarcha;  // lo que corre, para el motivo de un rechazo
    const char* detenida;  // el comienzo del texto de "Detener"
};

// EscrituraGlobal covers both a global write and a factory reset, so fabrica picks between the two
// texts. The final return is for values outside the switch.
Descripcion Describe(ArranqueCadena a, bool fabrica)
{
    switch (a) {
    case ArranqueCadena::Identificacion:
        return {"la identificación de la placa", "Identificación detenida"};
    case ArranqueCadena::LecturaGlobal:
        return {"la lectura global", "Lectura global detenida"};
    case ArranqueCadena::EscrituraGlobal:
        return fabrica ? Descripcion{"el reinicio a valores de fábrica", "Reinicio a valores de fábrica detenido"}
                       : Descripcion{"la programación global", "Programación detenida"};
    case ArranqueCadena::LecturaFicha:
    case ArranqueCadena::LecturaBus:
        return {"la lectura de una ficha", "Lectura de la ficha detenida"};
    case ArranqueCadena::EscrituraFicha:
    case ArranqueCadena::EscrituraCelular:
        return {"el envío de una ficha", "Envío de la ficha detenido"};
    case ArranqueCadena::EnvioIndividual:
    case ArranqueCadena::EnvioKeepAlive:
    case ArranqueCadena::EnvioRedWifi:
        return {"el envío de un grupo de campos", "Envío detenido"};
    case ArranqueCadena::EscaneoWifi:
        return {"la búsqueda de redes WiFi", "Búsqueda de redes WiFi detenida"};
    case ArranqueCadena::PruebaWifi:
        return {"la prueba de una red WiFi", "Prueba de la red WiFi detenida"};
    case ArranqueCadena::LecturaAparte:
        return {"la lectura para comparar", "Comparación detenida"};
    case ArranqueCadena::EnvioLista:
        return {"el envío de las diferencias", "Envío de las diferencias detenido"};
    }
    return {"una secuencia", "Secuencia detenida"};
}

// Built once and cached by the static in ControlesQueArrancan. Disconnect and search count as
// starting controls, so they are refused while a sequence runs.
QStringList ListaControlesQueArrancan()
{
    QStringList r = {Control::BarraLeerTarjeta,       Control::MenuLecturaGlobal,     Control::BarraProgramarTarjeta,
                     Control::MenuProgramacionGlobal, Control::BarraValoresFabrica,   Control::MenuValoresFabrica,
                     Control::BotonLeerFichaBus,      Control::BotonEnviarFichaBus,   Control::BarraDesconectarPlaca,
                     Control::MenuDesconectarPlaca,   Control::BarraBuscarPlaca,      Control::MenuBuscarPlaca,
                     Control::MenuCompararPlaca,      Control::BotonEnviarDiferencias};
    r += ComandosFicha::Botones();
    for (const QString& b : RedesWifi::Botones()) {
        // Vaciar la rejilla no habla con la placa.
        if (b != Control::BotonBorrarRedes)
            r.append(b);
    }
    return r;
}
}  // namespace

SecuenciaEnMarcha::SecuenciaEnMarcha(Entorno& e, EnlacePlaca& enlace, ConfirmacionEscritura& confirmacion, const Avance& avance,
                                     QObject* padre)
    : QObject(padre), e_(e), enlace_(enlace), confirmacion_(confirmacion), avance_(avance)
{
    // Each request sent overwrites lectura_. A read stores its index and a write clears it, so
    // only the latest read is ever awaited.
    connect(&enlace, &EnlacePlaca::PeticionEnviada, this,
            [this](const QString& indice, const QString&, bool escritura) { lectura_ = escritura ? QString() : indice; });
    // Detener starts out enabled or disabled to match enMarcha_.
    PonDetenerHabilitado();
}

void SecuenciaEnMarcha::PonDetenerHabilitado()
{
    e_.form.PonHabilitado(Control::BarraDetener, enMarcha_);
    e_.form.PonHabilitado(Control::MenuDetener, enMarcha_);
}

const QStringList& SecuenciaEnMarcha::ControlesQueArrancan()
{
    static const QStringList controles = ListaControlesQueArrancan();
    return controles;
}

bool SecuenciaEnMarcha::EsControlDetener(const QString& control)
{
    return control == Control::BarraDetener || control == Control::MenuDetener;
}

bool SecuenciaEnMarcha::EsControlApagado(const QString& control) const { return enMarcha_ && EsControlQueArranca(control); }

QString SecuenciaEnMarcha::MotivoRechazo() const
{
    return QStringLiteral("Hay una secuencia en marcha (%1): espere a que termine o pulse \"Detener\".")
        .arg(QString::fromUtf8(Describe(arranque_, fabrica_).enMarcha));
}

// Returning early keeps identification from ever marking a sequence as running or replacing the
// description of the current one.
void SecuenciaEnMarcha::AlArrancar(ArranqueCadena arranque)
{
    // La identificación la gobierna la conexión, no quien pulsa.
    if (arranque == ArranqueCadena::Identificacion)
        return;
    arranque_ = arranque;
    // Reads status panel 1 as it stands when the chain starts. A reset is told apart from a global
    // write only by that "Acción: Reiniciando" prefix.
    fabrica_ = arranque == ArranqueCadena::EscrituraGlobal && e_.form.Estado(1).startsWith(QStringLiteral("Acción: Reiniciando"));
    leidos_ = 0;
    lectura_.clear();
    Pon(true);
}

void SecuenciaEnMarcha::AlRecibirLinea(const QString& linea)
{
    if (lectura_.isEmpty())
        return;
    const ResultadoTrama t = RevisaTrama(linea);
    // Counts only a data frame for the awaited index while the chain is still on that variable. A
    // late reply for an earlier index is ignored and leaves lectura_ set.
    if (t.tipo == TipoTrama::Datos && t.Variable_Recibida == lectura_ && e_.cadena.Variable_actual == lectura_) {
        lectura_.clear();
        if (enMarcha_)
            ++leidos_;
    }
}

bool SecuenciaEnMarcha::EsperaLectura() const { return !lectura_.isEmpty() && e_.cadena.Variable_actual == lectura_; }

// Any one of these keeps the sequence running. An unset esperaAparte_ counts as no wait.
bool SecuenciaEnMarcha::TienePendiente() const
{
    return e_.pausa.EnPausa() || confirmacion_.FTimerAck.Activo() || EsperaLectura() || enlace_.HayPeticionRetenida()
        || (esperaAparte_ && esperaAparte_());
}

// Only ever switches off, never on, so calling it after every press is harmless when nothing runs.
void SecuenciaEnMarcha::Revisa()
{
    if (enMarcha_ && !TienePendiente())
        Pon(false);
}

void SecuenciaEnMarcha::Termina()
{
    // Clearing the awaited read means a reply that arrives after Detener is not counted.
    lectura_.clear();
    Pon(false);
}

void SecuenciaEnMarcha::Pon(bool enMarcha)
{
    // Repeating the current state writes no log line and emits no signal.
    if (enMarcha_ == enMarcha)
        return;
    enMarcha_ = enMarcha;
    ANOTA_DETALLE(RegistroCadena,
                  enMarcha ? QStringLiteral("una secuencia en marcha: las demás órdenes esperan a que termine")
                           : QStringLiteral("ninguna secuencia en marcha"));
    PonDetenerHabilitado();
    emit Cambiada(enMarcha);
}

bool SecuenciaEnMarcha::EsEscritura() const
{
    switch (arranque_) {
    case ArranqueCadena::EscrituraGlobal:
    case ArranqueCadena::EscrituraFicha:
    case ArranqueCadena::EscrituraCelular:
    case ArranqueCadena::EnvioIndividual:
    case ArranqueCadena::EnvioKeepAlive:
    case ArranqueCadena::EnvioRedWifi:
    case ArranqueCadena::EnvioLista:
        return true;
    // Reads, WiFi scan and test, comparison reads and identification.
    default:
        return false;
    }
}

QString SecuenciaEnMarcha::TextoDetenida() const
{
    const QString inicio = QString::fromUtf8(Describe(arranque_, fabrica_).detenida);
    if (arranque_ == ArranqueCadena::EscaneoWifi || arranque_ == ArranqueCadena::PruebaWifi)
        return inicio;
    // Writes report what the board confirmed, reads what was answered. For example, a write with
    // 20 in progress and 7 confirmed gives "Programación detenida: la placa confirmó 7 de 20
    // parámetros". With no total it gives just the count, as in "se leyeron 3 parámetros".
    const int total = avance_.TotalEnCurso();
    const int hechos = EsEscritura() ? e_.cadena.ParametrosConfirmados : leidos_;
    const QString cuantos = total > 0 ? QStringLiteral("%1 de %2").arg(hechos).arg(total) : QString::number(hechos);
    // The plural follows the total when it is known, so "0 de 1" still takes "parámetro".
    // Otherwise it follows the count done.
    const QString parametros = (total > 0 ? total : hechos) == 1 ? QStringLiteral("parámetro") : QStringLiteral("parámetros");
    return EsEscritura() ? QStringLiteral("%1: la placa confirmó %2 %3").arg(inicio, cuantos, parametros)
                         : QStringLiteral("%1: se leyeron %2 %3").arg(inicio, cuantos, parametros);
}

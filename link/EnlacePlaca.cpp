/*
 * Sends read and write requests to the first connected board through the TCP server. Each request
 * is gated by authorization (PermiteComunicacion) and by the busy-line state kept in LineaOcupada.
 * A request that finds the line busy, or that a repeated last answer could seem to answer, is
 * held. It goes out later from AlLiberarseLinea/EnviaRetenida, unless the chain no longer waits
 * for that index. Writes also arm ConfirmacionEscritura's ACK timer. CortaCadena is the shared
 * path that ends a chain when a value can't be sent or a separator read goes unanswered.
 */
#include "link/EnlacePlaca.h"

#include "base/Controles.h"
#include "base/Registro.h"
#include "link/Codigo1252.h"
#include "link/ConfirmacionEscritura.h"
#include "link/Trama.h"

#include <QHostAddress>

namespace {
const QString kNoHayPlaca = QStringLiteral("No hay placa conectada para el envío de datos, ¡Verifique!");
const QString kEsperandoLinea = QStringLiteral("Acción: Esperando la respuesta de la placa a la petición detenida ... ");
}

EnlacePlaca::EnlacePlaca(Entorno& e, ConfirmacionEscritura& confirmacion, OyenteEnlace& oyente)
    : e_(e), confirmacion_(confirmacion), servidor_(std::make_unique<ServidorEnlace>(oyente)),
      linea_(e.reloj, [this](bool contestada, bool separadora) { AlLiberarseLinea(contestada, separadora); })
{}

EnlacePlaca::~EnlacePlaca() = default;

// The disconnect controls are enabled exactly when a board is connected, and the search controls
// exactly when none is.
void EnlacePlaca::PonBotonesConectada(bool conectada)
{
    e_.form.PonHabilitado(Control::BarraDesconectarPlaca, conectada);
    e_.form.PonHabilitado(Control::MenuDesconectarPlaca, conectada);
    e_.form.PonHabilitado(Control::BarraBuscarPlaca, !conectada);
    e_.form.PonHabilitado(Control::MenuBuscarPlaca, !conectada);
}

void EnlacePlaca::IniciaEscuchaTarjeta()
{
    // Si el puerto está ocupado no se avisa: simplemente no se escucha.
    const QHostAddress direccion(e_.ajustes.Texto(Clave::DireccionEscucha));
    const int puerto = e_.ajustes.Entero(Clave::PuertoTcp);
    // If Escucha fails, escucha is left unchanged and the failure goes only to the support log.
    if (servidor_->Escucha(direccion, quint16(puerto), 15)) {
        escucha = true;
        return;
    }
    // La ventana no lo dice; quien da soporte, sí necesita saberlo.
    ANOTA_AVISO(RegistroEnlace,
                QStringLiteral("no se pudo escuchar a las placas en %1, puerto TCP %2: %3")
                    .arg(direccion.toString())
                    .arg(puerto)
                    .arg(servidor_->ErrorEscucha()));
}

void EnlacePlaca::FinalizaEscuchaTarjeta()
{
    ANOTA_DETALLE(RegistroEnlace, QStringLiteral("cierra la escucha de placas"));
    servidor_->Cierra();
    escucha = false;
    PonBotonesConectada(false);
}

// An authorized chain may send anything. Otherwise only reads of the listed indices pass, and only
// while Leyendo_Tarjeta is set. Any other request ends the chain as blocked and returns false, so
// the caller sends nothing.
bool EnlacePlaca::PermiteComunicacion(const QString& Indice, bool Escritura)
{
    if (e_.cadena.Autorizado)
        return true;
    static const QStringList identificacion = {QStringLiteral("016"), QStringLiteral("017"), QStringLiteral("018"),
                                               QStringLiteral("019"), QStringLiteral("020"), QStringLiteral("021"),
                                               QStringLiteral("022"), QStringLiteral("036")};
    if (!Escritura && e_.cadena.Leyendo_Tarjeta && identificacion.contains(Indice))
        return true;
    ANOTA_DETALLE(RegistroEnlace,
                  QStringLiteral("bloquea la %1 #%2: código de verificación sin comprobar o incorrecto")
                      .arg(Escritura ? QStringLiteral("escritura") : QStringLiteral("lectura"), Indice));
    e_.cadena.TerminaPorBloqueo();
    e_.PonEstado(1, QStringLiteral("Acción: Bloqueada, código de verificación incorrecto "));
    e_.Registra(QStringLiteral("Bloqueado #") + Indice + QStringLiteral(": código de verificación incorrecto"));
    return false;
}

// Lines from any connection other than the first are never taken here. false leaves the line to
// normal handling.
bool EnlacePlaca::TomaLineaDetenida(const ConexionPlaca* conexion, const QString& linea)
{
    // Solo la placa atendida contesta las peticiones.
    if (ClientList.isEmpty() || ClientList.first() != conexion)
        return false;
    return linea_.TomaLinea(linea);
}

// The wait shown is plazoMs rounded up to whole seconds: 2500 ms gives (2500+999)/1000 = 3 s, and
// 3000 ms also gives 3 s.
void EnlacePlaca::DejaEsperandoLaSinContestar(int plazoMs)
{
    if (linea_.OcupaConLaSinContestar(plazoMs))
        e_.Registra(QStringLiteral("La placa aún no contestó la petición #%1: la siguiente orden esperará su respuesta "
                                   "(hasta %2 s)")
                        .arg(linea_.IndiceDetenido())
                        .arg((plazoMs + 999) / 1000));
}

// The request is held in two cases. One is a line already occupied. The other is a request of the
// same index and kind as the last answered request or last received line, which first gets a
// separator read. The status text is saved only on the first announced hold, so EnviaRetenida can
// restore it. If no separator can be sent, the request goes out as if the line were free.
bool EnlacePlaca::EsLineaLibre(const QString& indice, const QString& datos, bool escritura)
{
    if (linea_.EstaOcupada()) {
        // La separadora no se anuncia: es parte de la petición que retiene.
        if (!linea_.HayRetenida() && !linea_.EsSeparadora()) {
            estadoAntesDeRetener_ = e_.form.Estado(1);
            e_.PonEstado(1, kEsperandoLinea);
        }
        linea_.Retiene({indice, datos, escritura});
        return false;
    }
    // Example: after a read of #016 was answered, a new read of #016 is ambiguous, so a read of
    // #017 is sent first and #016 waits.
    if (linea_.EsAmbigua(indice, escritura) && EnviaSeparadora(indice)) {
        linea_.Retiene({indice, datos, escritura});
        return false;
    }
    return true;
}

// Returns false when the first board is missing or disconnected, and the caller then sends the
// request directly. The separator counts in enviadas_ like any request, and its deadline is the
// AckMs setting.
bool EnlacePlaca::EnviaSeparadora(const QString& indice)
{
    if (ClientList.isEmpty() || !ClientList.first()->EstaConectada())
        return false;
    ConexionPlaca* c = ClientList.first();
    const QString separador = LineaOcupada::IndiceSeparador(indice);
    c->Envia(ACodigo1252(ArmaTrama(QLatin1Char('#') + separador + QStringLiteral("[]"))));
    ++enviadas_;
    ANOTA_DETALLE(RegistroEnlace,
                  QStringLiteral("envía a %1 la lectura separadora #%2: la repetición de la última respuesta "
                                 "de la placa pasaría por la respuesta de #%3")
                      .arg(c->Ip(), separador, indice));
    linea_.OcupaConSeparadora(separador, e_.ajustes.Entero(Clave::AckMs));
    return true;
}

void EnlacePlaca::AlLiberarseLinea(bool contestada, bool separadora)
{
    // An answered release, or the timeout of a request left by a stop, sends the retained request;
    // EnviaRetenida emits LineaLibre itself, hence the return.
    if (contestada || !separadora) {
        EnviaRetenida();
        return;
    }
    // La placa no contestó ni una lectura de comprobación: lo que espera
    // la cadena no sale a una línea muda.
    const bool vigente = HayPeticionRetenida();
    if (const std::optional<LineaOcupada::Peticion> p = linea_.TomaRetenida(); p && vigente)
        CortaCadena(
            p->indice,
            QStringLiteral("la placa no contestó una lectura de comprobación en %1 ms").arg(e_.ajustes.Entero(Clave::AckMs)),
            QStringLiteral(" Compruebe la conexión y vuelva a intentarlo."), QStringLiteral("Acción: Ninguna "));
    emit LineaLibre();
}

// True only while a request is held and its index equals the chain's Variable_actual.
bool EnlacePlaca::HayPeticionRetenida() const
{
    return linea_.HayRetenida() && linea_.IndiceRetenido() == e_.cadena.Variable_actual;
}

void EnlacePlaca::EnviaRetenida()
{
    // Must be read before TomaRetenida; once the slot is emptied this would be false.
    const bool vigente = HayPeticionRetenida();
    if (const std::optional<LineaOcupada::Peticion> p = linea_.TomaRetenida(); p && !vigente) {
        ANOTA_DETALLE(RegistroEnlace,
                      QStringLiteral("se descarta la petición retenida #%1: su cadena ya no la espera").arg(p->indice));
    } else if (p) {
        // The saved status is restored only if the bar still shows the waiting text, so a status
        // set in between is kept.
        if (e_.form.Estado(1) == kEsperandoLinea)
            e_.PonEstado(1, estadoAntesDeRetener_);
        // The held request re-enters through the public send paths, so authorization and the line
        // checks run again.
        if (p->escritura)
            programa_QRL(p->indice, p->datos);
        else
            Lee_QRL(p->indice);
    }
    emit LineaLibre();
}

void EnlacePlaca::DescartaPeticionRetenida()
{
    if (linea_.HayRetenida())
        ANOTA_DETALLE(RegistroEnlace, QStringLiteral("se descarta la petición retenida: su secuencia se detuvo"));
    linea_.DescartaRetenida();
}

void EnlacePlaca::OlvidaPeticiones() { linea_.Olvida(); }

void EnlacePlaca::Lee(const QString& indice)
{
    // The chain's expected index is set before the request is checked or sent.
    e_.cadena.Espera(indice);
    Lee_QRL(indice);
}

void EnlacePlaca::Lee_QRL(const QString& indice)
{
    // Authorization is checked first, then the line. A blocked or held request returns here
    // without sending. A read goes only to the first board.
    if (!PermiteComunicacion(indice, false) || !EsLineaLibre(indice, QString(), false))
        return;
    const QString trama = ArmaTrama(QLatin1Char('#') + indice + QStringLiteral("[]"));
    if (ClientList.isEmpty())
        return;
    ConexionPlaca* c = ClientList.first();
    if (!c->EstaConectada()) {
        e_.vista.Mensaje(kNoHayPlaca);
        return;
    }
    c->Envia(ACodigo1252(trama));
    ANOTA_DETALLE(RegistroEnlace,
                  QStringLiteral("envía a %1: %2").arg(c->Ip(), DescribePeticion(indice, QString(), false, visible_)));
    ++enviadas_;
    // Recorded as unanswered, so a later stop can keep the line waiting for this reply.
    linea_.AlEnviar(indice, QString(), false);
    emit PeticionEnviada(indice, QString(), false);
    e_.Registra(QStringLiteral("Mensaje enviado a: ") + c->Ip());
}

void EnlacePlaca::RechazaIntransmisible(const QString& indice, const QString& motivo)
{
    CortaCadena(indice, QStringLiteral("su valor ") + motivo, QStringLiteral(" Corríjalo y vuelva a enviar."),
                QStringLiteral("Acción: Envío detenido, valor que no se puede enviar "));
}

void EnlacePlaca::CortaSinValor(const QString& indice, const QString& motivo)
{
    CortaCadena(indice, motivo, QString(), QStringLiteral("Acción: Ninguna "));
}

void EnlacePlaca::CortaCadena(const QString& indice, const QString& motivo, const QString& consejo, const QString& estado)
{
    // Lo que ya confirmó la placa en esta cadena queda escrito: se dice.
    const int confirmados = e_.cadena.ParametrosConfirmados;
    const bool escribiendo = e_.cadena.Escribiendo;
    e_.cadena.TerminaPorValorIntransmisible();
    // Stops the ACK timer, so a cut write does not later raise a missing-confirmation message.
    confirmacion_.FTimerAck.Detiene();
    QString mensaje = QStringLiteral("No se envió el parámetro %1: %2.").arg(indice, motivo) + consejo;
    if (escribiendo && confirmados > 0) {
        confirmacion_.MarcaEscritura(false);
        mensaje +=
            QStringLiteral("\r\nLa placa quedó programada en parte: confirmó %1 parámetro(s) antes de este.").arg(confirmados);
    }
    // Antes de la barra: el historial cierra la operación como cortada, no
    // como terminada.
    emit CadenaCortada(QString(mensaje).replace(QStringLiteral("\r\n"), QStringLiteral(" ")));
    e_.PonEstado(1, estado);
    e_.Registra(QStringLiteral("No enviado #") + indice + QStringLiteral(": ") + motivo);
    e_.vista.Mensaje(mensaje);
}

void EnlacePlaca::programa_QRL(const QString& indice, const QString& datos)
{
    // Checks run in order: authorization, then whether the value can travel in a frame (an empty
    // motivo means yes), then the line. The value itself is never shown.
    if (!PermiteComunicacion(indice, true))
        return;
    // Sin mostrar el carácter: el valor puede ser una contraseña.
    const QString motivo = MotivoDatosIntransmisibles(datos, false);
    if (!motivo.isEmpty()) {
        RechazaIntransmisible(indice, motivo);
        return;
    }
    if (!EsLineaLibre(indice, datos, true))
        return;
    const QString trama = ArmaTrama(QLatin1Char('#') + indice + QLatin1Char('[') + datos + QLatin1Char(']'));
    // The loop sends to the first connected client and returns; each disconnected client before it
    // shows the no-board message.
    for (ConexionPlaca* c : std::as_const(ClientList)) {
        if (!c->EstaConectada()) {
            e_.vista.Mensaje(kNoHayPlaca);
            continue;
        }
        c->Envia(ACodigo1252(trama));
        ultima_ = {indice, datos};
        ANOTA_DETALLE(RegistroEnlace,
                      QStringLiteral("envía a %1: %2").arg(c->Ip(), DescribePeticion(indice, datos, true, visible_)));
        ++enviadas_;
        linea_.AlEnviar(indice, datos, true);
        emit PeticionEnviada(indice, datos, true);
        // Arms the ACK watch for this write. Detiene before Inicia restarts the countdown, so time
        // left over from an earlier write does not carry over.
        confirmacion_.FParamEsperandoAck = indice;
        confirmacion_.FValorConBytesC1 = TieneBytesC1(datos);
        confirmacion_.FTimerAck.Detiene();
        confirmacion_.FTimerAck.Inicia();
        e_.Registra(QStringLiteral("Mensaje enviado a: ") + c->Ip());
        return;
    }
}

// Escucha, conexión y desconexión de placas, el control de envío y las dos
// operaciones de envío que usan todas las cadenas.
#include "base/Vista.h"
#include "discovery/EsperaPlaca.h"
#include "link/Codigo1252.h"
#include "link/ConfirmacionEscritura.h"
#include "link/Trama.h"
#include "motor/Programador.h"

#include <QHostAddress>

namespace {
// Shown when a send finds its target board disconnected.
const QString kNoHayPlaca = QStringLiteral("No hay placa conectada para el envìo de datos, ¡Verifìque!");

// Connected: only the disconnect controls are on. Disconnected: only the search controls are on.
void PonBotonesConectada(Formulario& f, bool conectada)
{
    f.PonHabilitado(QStringLiteral("ToolButton10"), conectada);
    f.PonHabilitado(QStringLiteral("DesconectarPlaca1"), conectada);
    f.PonHabilitado(QStringLiteral("ToolButton8"), !conectada);
    f.PonHabilitado(QStringLiteral("BuscarPlaca1"), !conectada);
}
}

void Programador::IniciaEscuchaTarjeta()
{
    // Si el puerto está ocupado no se avisa: simplemente no se escucha.
    const QHostAddress direccion(ajustes.Texto(Clave::DireccionEscucha));
    // On failure escucha keeps its previous value.
    if (WSocketServer2->Escucha(direccion, quint16(ajustes.Entero(Clave::PuertoTcp)), 15))
        escucha = true;
}

void Programador::FinalizaEscuchaTarjeta()
{
    WSocketServer2->Cierra();
    // The controls return to the disconnected state whether or not boards remain in ClientList.
    escucha = false;
    PonBotonesConectada(form, false);
}

// The new connection is appended; requests go to the first entry, so a board already first stays
// first. Authorization, verification and the identity fields are cleared, so the board must pass
// identification again. The search wait is stopped, PageControl1 is disabled and the waiting
// screen is shown.
void Programador::WSocketServer2ClientConnect(ConexionPlaca* conexion)
{
    form.PonVisible(QStringLiteral("FBuscarPlaca"), false);
    ClientList.append(conexion);
    form.PonEstado(0, QStringLiteral("Placa Conectada"));
    Registra(QStringLiteral("Placa Conectada"));
    form.PonTexto(QStringLiteral("Form1"), TituloBase());
    cliente_tarjeta = true;
    Autorizado = false;
    VerificacionHecha = false;
    CodigoVerificacion.clear();
    ModeloTarjeta.clear();
    Serie.clear();
    Mac_Add.clear();
    for (const char* c : {"LabeledEdit3", "LabeledEdit4", "LabeledEdit35", "LESerieKORVA", "LabeledEdit37"})
        PonCampo(QString::fromLatin1(c), QString());
    espera->StopProcess();
    form.PonHabilitado(QStringLiteral("ToolButton10"), true);
    form.PonHabilitado(QStringLiteral("DesconectarPlaca1"), true);
    form.PonHabilitado(QStringLiteral("ToolButton8"), false);
    form.PonHabilitado(QStringLiteral("BuscarPlaca1"), false);
    form.PonHabilitado(QStringLiteral("PageControl1"), false);
    espera->MuestraEsperaPlaca();
    emit PlacaConectada();
}

void Programador::WSocketServer2ClientDisconnect(ConexionPlaca* conexion)
{
    const QString ip = conexion->Ip();
    // Whether the leaving connection was the first is decided before it is removed from the list.
    const bool eraLaActiva = !ClientList.isEmpty() && ClientList.first() == conexion;
    ClientList.removeAll(conexion);
    EnviandoRedWifi = 0;
    if (eraLaActiva) {
        // La cadena que corría era de esa conexión y no va a seguir. Si la
        // lectura quedara en marcha, una placa que vuelve a llamar enseguida se
        // identificaría por el camino de la lectura global y nunca terminaría;
        // y el plazo del ACK de una escritura perdida vencería sobre la
        // conexión nueva con un aviso falso.
        IniciaSecuencia();
        confirmacion->FTimerAck.Detiene();
        global = false;
        LeerSoloFicha = false;
        Variable_actual = QStringLiteral("000");
    }
    // From here on the effects apply whichever connection left: authorization and verification are
    // cleared and the controls show no board.
    PonBotonesConectada(form, false);
    Registra(QStringLiteral("Placa Desconectada ") + ip);
    form.PonEstado(0, QStringLiteral("Esperado Tarjeta "));
    cliente_tarjeta = false;
    Autorizado = false;
    VerificacionHecha = false;
    form.PonTexto(QStringLiteral("Form1"), TituloBase());
    emit PlacaDesconectada(ip);
    vista.Mensaje(QStringLiteral("Placa desconectada: ") + ip);
}

// A blocked request clears global, LeerSoloFicha, ProgramaSoloFicha, Boton_Individual and
// EnviandoRedWifi, which stops the chain that was running, and returns false.
bool Programador::PermiteComunicacion(const QString& Indice, bool Escritura)
{
    if (Autorizado)
        return true;
    static const QStringList identificacion = {QStringLiteral("016"), QStringLiteral("017"), QStringLiteral("018"),
                                               QStringLiteral("019"), QStringLiteral("020"), QStringLiteral("021"),
                                               QStringLiteral("022"), QStringLiteral("036")};
    if (!Escritura && Leyendo_Tarjeta && identificacion.contains(Indice))
        return true;
    global = false;
    LeerSoloFicha = false;
    ProgramaSoloFicha = false;
    Boton_Individual = false;
    EnviandoRedWifi = 0;
    form.PonEstado(1, QStringLiteral("Accción: Bloqueada, código de verificación incorrecto "));
    Registra(QStringLiteral("Bloqueado #") + Indice + QStringLiteral(": código de verificación incorrecto"));
    return false;
}

void Programador::Lee_QRL(const QString& indice)
{
    if (!PermiteComunicacion(indice, false))
        return;
    const QString trama = ArmaTrama(QLatin1Char('#') + indice + QStringLiteral("[]"));
    // With no clients the call returns silently. With a disconnected first client it shows a
    // message instead.
    if (ClientList.isEmpty())
        return;
    ConexionPlaca* c = ClientList.first();
    if (!c->EstaConectada()) {
        vista.Mensaje(kNoHayPlaca);
        return;
    }
    c->Envia(ACodigo1252(trama));
    emit PeticionEnviada(indice, QString(), false);
    Registra(QStringLiteral("Mensaje enviado a: ") + c->Ip());
}

void Programador::programa_QRL(const QString& indice, const QString& datos)
{
    if (!PermiteComunicacion(indice, true))
        return;
    const QString trama = ArmaTrama(QLatin1Char('#') + indice + QLatin1Char('[') + datos + QLatin1Char(']'));
    // Sends to the first connected client and stops there. The ACK timer is stopped and restarted
    // for this write's index.
    for (ConexionPlaca* c : std::as_const(ClientList)) {
        if (!c->EstaConectada()) {
            vista.Mensaje(kNoHayPlaca);
            continue;
        }
        c->Envia(ACodigo1252(trama));
        emit PeticionEnviada(indice, datos, true);
        confirmacion->FParamEsperandoAck = indice;
        confirmacion->FTimerAck.Detiene();
        confirmacion->FTimerAck.Inicia();
        Registra(QStringLiteral("Mensaje enviado a: ") + c->Ip());
        return;
    }
}

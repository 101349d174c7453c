#include "discovery/EsperaPlaca.h"

#include "base/Vista.h"
#include "discovery/BuscarPlaca.h"
#include "motor/Programador.h"
#include "params/Identificacion.h"

EsperaPlaca::EsperaPlaca(Programador& p)
    : TimeoutTimer(p.reloj, p.ajustes.Entero(Clave::EsperaConexionMs), [this] { TimeoutTimerTimer(); }),
      Timer1(
          p.reloj, INTERVALO_ESPERA_MS, [this] { Timer1Timer(); }, true),
      p_(p)
{
    p_.form.PonTexto(ControlEspera::Ventana, QStringLiteral("Buscando..."));
    p_.PonCampo(ControlEspera::Mensaje, QStringLiteral("Buscando placa..."));
    cambios_ = QObject::connect(&p_.form, &Formulario::Cambiado, &p_.form,
                                [this](const QString& control, Propiedad propiedad) { AlCambiar(control, propiedad); });
    // Una placa que se conecta termina la espera: la pregunta de reintento ya no toca.
    conectada_ = QObject::connect(&p_, &Programador::PlacaConectada, &p_, [this] { TimeoutTimer.Detiene(); });
}

EsperaPlaca::~EsperaPlaca()
{
    QObject::disconnect(cambios_);
    QObject::disconnect(conectada_);
}

void EsperaPlaca::BuscarTarjeta()
{
    p_.IniciaEscuchaTarjeta();
    if (p_.form.Elementos(ControlBuscar::Red).isEmpty()) {
        // Sin red IPv4 no hay a quién buscar: se ordena conectar a cualquier
        // placa con lo que haya en la lista y se espera.
        if (!p_.buscador->DifundeOrden(MensajeConexion(p_.Campo(ControlBuscar::Red))))
            return;
        p_.Registra(QStringLiteral("QLR_Prog is waiting for client connection"));
        StartProcess(p_.ajustes.Entero(Clave::EsperaConexionMs) / 1000);
        return;
    }
    // La ventana se coloca sobre la principal al mostrarse y la búsqueda
    // arranca sola al abrirla.
    p_.form.PonVisible(ControlBuscar::Ventana, true);
}

void EsperaPlaca::StartProcess(int segundos)
{
    p_.form.PonVisible(ControlEspera::Indicador, true);
    TimeoutTimer.PonIntervalo(segundos * 1000);
    TimeoutTimer.Inicia();
}

void EsperaPlaca::StopProcess() { p_.form.PonVisible(ControlEspera::Indicador, false); }

void EsperaPlaca::TimeoutTimerTimer()
{
    TimeoutTimer.Detiene();
    StopProcess();
    if (p_.vista.Pregunta(QStringLiteral("¿Sin respuesta de placa, desea intentar nuevamente?"), QStringLiteral("Confirmación")))
        BuscarTarjeta();
}

void EsperaPlaca::MuestraEsperaPlaca() { p_.form.PonVisible(ControlEspera::Ventana, true); }

void EsperaPlaca::CierraEsperaPlaca() { p_.form.PonVisible(ControlEspera::Ventana, false); }

bool EsperaPlaca::Pulsa(const QString& boton)
{
    if (boton != QLatin1String("ToolButton8") && boton != QLatin1String("BuscarPlaca1"))
        return false;
    // Con una placa conectada ambos están deshabilitados.
    if (p_.form.Habilitado(boton))
        BuscarTarjeta();
    return true;
}

void EsperaPlaca::FormShow()
{
    FInicio = p_.reloj.AhoraMs();
    LeyendoEnviado_ = false;
    Timer1.Inicia();
}

void EsperaPlaca::Timer1Timer()
{
    const qint64 ms = p_.reloj.AhoraMs() - FInicio;
    const qint64 transcurrido = ms / 1000;
    if (ms >= p_.ajustes.Entero(Clave::EsperaIdentificacionMs) && !LeyendoEnviado_) {
        // Se marca antes de llamar: la identificación puede cerrar la ventana al momento.
        LeyendoEnviado_ = true;
        p_.identificacion->LeeModeloTarjeta();
    }
    p_.PonCampo(ControlEspera::Mensaje, QStringLiteral("Identificando placa... (%1)").arg(transcurrido));
    if (ms >= p_.ajustes.Entero(Clave::EsperaLimiteMs))
        CierraEsperaPlaca();
}

void EsperaPlaca::FormClose() { Timer1.Detiene(); }

void EsperaPlaca::AlCambiar(const QString& control, Propiedad propiedad)
{
    // Mostrarla estando ya visible no cambia nada en el Formulario y por eso
    // no cuenta como una nueva apertura: la cuenta sigue donde iba.
    if (propiedad != Propiedad::Visible || control != ControlEspera::Ventana)
        return;
    if (p_.form.Visible(ControlEspera::Ventana))
        FormShow();
    else
        FormClose();
}

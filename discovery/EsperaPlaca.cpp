#include "discovery/EsperaPlaca.h"

#include "base/Controles.h"
#include "base/Registro.h"
#include "base/Vista.h"
#include "discovery/BuscarPlaca.h"
#include "link/EnlacePlaca.h"
#include "params/Identificacion.h"

EsperaPlaca::EsperaPlaca(Entorno& e, EnlacePlaca& enlace, Identificacion& identificacion)
    : TimeoutTimer(e.reloj, e.ajustes.Entero(Clave::EsperaConexionMs), [this] { TimeoutTimerTimer(); }),
      Timer1(
          e.reloj, INTERVALO_ESPERA_MS, [this] { Timer1Timer(); }, true),
      e_(e), enlace_(enlace), identificacion_(identificacion)
{
    e_.form.PonTexto(ControlEspera::Ventana, QStringLiteral("Buscando..."));
    e_.PonCampo(ControlEspera::Mensaje, QStringLiteral("Buscando placa..."));
    cambios_ = QObject::connect(&e_.form, &Formulario::Cambiado, &e_.form,
                                [this](const QString& control, Propiedad propiedad) { AlCambiar(control, propiedad); });
}

EsperaPlaca::~EsperaPlaca() { QObject::disconnect(cambios_); }

void EsperaPlaca::BuscarTarjeta()
{
    enlace_.IniciaEscuchaTarjeta();
    if (e_.form.Elementos(ControlBuscar::Red).isEmpty()) {
        // Sin red IPv4 no hay a quién buscar: se ordena conectar a cualquier
        // placa con lo que haya en la lista y se espera.
        if (!buscador_->DifundeOrden(MensajeConexion(e_.Campo(ControlBuscar::Red))))
            return;
        e_.Registra(QStringLiteral("QLR_Prog is waiting for client connection"));
        StartProcess(e_.ajustes.Entero(Clave::EsperaConexionMs) / 1000);
        return;
    }
    // La ventana se coloca sobre la principal al mostrarse y la búsqueda
    // arranca sola al abrirla.
    e_.form.PonVisible(ControlBuscar::Ventana, true);
}

void EsperaPlaca::StartProcess(int segundos)
{
    ANOTA_DETALLE(RegistroBusqueda, QStringLiteral("espera la conexión de la placa durante %1 s").arg(segundos));
    e_.form.PonVisible(ControlEspera::Indicador, true);
    TimeoutTimer.PonIntervalo(segundos * 1000);
    TimeoutTimer.Inicia();
}

void EsperaPlaca::StopProcess() { e_.form.PonVisible(ControlEspera::Indicador, false); }

void EsperaPlaca::TimeoutTimerTimer()
{
    TimeoutTimer.Detiene();
    ANOTA_DETALLE(RegistroBusqueda, QStringLiteral("ninguna placa se conectó a tiempo"));
    StopProcess();
    if (e_.vista.Pregunta(QStringLiteral("¿Sin respuesta de placa, desea intentar nuevamente?"), QStringLiteral("Confirmación")))
        BuscarTarjeta();
}

void EsperaPlaca::MuestraEsperaPlaca() { e_.form.PonVisible(ControlEspera::Ventana, true); }

void EsperaPlaca::CierraEsperaPlaca() { e_.form.PonVisible(ControlEspera::Ventana, false); }

bool EsperaPlaca::Pulsa(const QString& boton)
{
    if (boton != Control::BarraBuscarPlaca && boton != Control::MenuBuscarPlaca)
        return false;
    // Con una placa conectada ambos están deshabilitados.
    if (e_.form.Habilitado(boton))
        BuscarTarjeta();
    return true;
}

void EsperaPlaca::FormShow()
{
    FInicio = e_.reloj.AhoraMs();
    LeyendoEnviado_ = false;
    Timer1.Inicia();
}

void EsperaPlaca::AlConectarPlaca()
{
    TimeoutTimer.Detiene();
    // Mostrar una ventana ya visible no vuelve a pasar por FormShow.
    FormShow();
}

void EsperaPlaca::Timer1Timer()
{
    const qint64 ms = e_.reloj.AhoraMs() - FInicio;
    const qint64 transcurrido = ms / 1000;
    if (ms >= e_.ajustes.Entero(Clave::EsperaIdentificacionMs) && !LeyendoEnviado_) {
        // Se marca antes de llamar: la identificación puede cerrar la ventana al momento.
        LeyendoEnviado_ = true;
        ANOTA_DETALLE(RegistroBusqueda, QStringLiteral("la placa lleva %1 ms conectada: se pide la identificación").arg(ms));
        // Como un clic: si una cadena está en pausa, después de su paso.
        e_.pausa.CuandoLibre([this] { identificacion_.LeeModeloTarjeta(); });
    }
    e_.PonCampo(ControlEspera::Mensaje, QStringLiteral("Identificando placa... (%1)").arg(transcurrido));
    if (ms >= e_.ajustes.Entero(Clave::EsperaLimiteMs))
        CierraEsperaPlaca();
}

void EsperaPlaca::FormClose() { Timer1.Detiene(); }

void EsperaPlaca::AlCambiar(const QString& control, Propiedad propiedad)
{
    // Mostrarla estando ya visible no cambia nada en el Formulario y por eso
    // no cuenta como una nueva apertura: la cuenta sigue donde iba.
    if (propiedad != Propiedad::Visible || control != ControlEspera::Ventana)
        return;
    if (e_.form.Visible(ControlEspera::Ventana))
        FormShow();
    else
        FormClose();
}

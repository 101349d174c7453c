#pragma once
// Espera de conexión tras una orden, ventana de espera e inicio de la identificación.
//
// Espera de conexión: StartProcess muestra LoadingIndicator y arranca
// TimeoutTimer; si ninguna placa se conecta antes de que venza, se pregunta si
// se busca otra vez. Ventana de espera (FEsperaPlaca): se muestra al conectar
// una placa, cuenta los segundos, arranca la identificación pasado el ajuste
// EsperaIdentificacionMs y se cierra sola pasado EsperaLimiteMs.
#include <QMetaObject>
#include <QString>

#include "base/Controles.h"
#include "base/Formulario.h"
#include "base/Planificador.h"

#include "base/Entorno.h"

class BuscarPlaca;
class EnlacePlaca;
class Identificacion;

inline constexpr int INTERVALO_ESPERA_MS = 100;  // tic de la ventana de espera

namespace ControlEspera {
inline const QString Ventana = Control::VentanaEsperaPlaca;
inline const QString Mensaje = Control::EtiquetaMensajeEspera;
inline const QString Indicador = Control::IndicadorEspera;
}

class EsperaPlaca {
public:
    EsperaPlaca(Entorno& e, EnlacePlaca& enlace, Identificacion& identificacion);
    // La búsqueda y la espera se usan una a la otra: se presentan después de crearse.
    void PonBuscador(BuscarPlaca& buscador) { buscador_ = &buscador; }
    ~EsperaPlaca();
    EsperaPlaca(const EsperaPlaca&) = delete;
    EsperaPlaca& operator=(const EsperaPlaca&) = delete;

    void BuscarTarjeta();
    void StartProcess(int segundos);
    void StopProcess();
    void TimeoutTimerTimer();
    // Muestra FEsperaPlaca (al conectar una placa) y la cierra.
    void MuestraEsperaPlaca();
    // Una placa que se conecta termina la espera (la pregunta de reintento ya
    // no toca) y se identifica desde el principio, aunque la ventana de espera
    // siguiera abierta por una conexión anterior.
    void AlConectarPlaca();
    void CierraEsperaPlaca();
    // ToolButton8 y BuscarPlaca1; false si el control no es suyo.
    bool Pulsa(const QString& boton);

    // Ventana de espera (TFEsperaPlaca); corren al cambiar su Visible.
    void FormShow();
    void Timer1Timer();
    void FormClose();

    bool EsperandoConexion() const { return TimeoutTimer.Activo(); }
    bool LeyendoEnviado() const { return LeyendoEnviado_; }

    Temporizador TimeoutTimer;  // espera de conexión; una vez por arranque
    Temporizador Timer1;        // tic de la ventana de espera

private:
    void AlCambiar(const QString& control, Propiedad propiedad);

    Entorno& e_;
    EnlacePlaca& enlace_;
    Identificacion& identificacion_;
    BuscarPlaca* buscador_ = nullptr;
    qint64 FInicio = 0;  // ms del planificador al mostrarse
    bool LeyendoEnviado_ = false;
    QMetaObject::Connection cambios_;
};

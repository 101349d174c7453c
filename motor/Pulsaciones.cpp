// Cada botón, opción de menú y botón de la barra llega aquí por su nombre de
// control; la ventana y la línea de órdenes no saben qué hace cada uno.
// Cada componente atiende los suyos y devuelve false para los ajenos.
//
// Una secuencia a la vez: mientras corre una, lo que arrancaría otra no se
// atiende (la ventana ya lo tiene apagado; por otro camino se dice por qué),
// y "Detener" la corta en el acto, también en plena pausa.
//
// Durante la pausa de una cadena, lo demás espera su turno: se atiende una
// sola vez, después de la continuación del paso y en el orden en que llegó.
// Mientras tanto se da por atendido.
#include "base/Controles.h"
#include "base/Registro.h"
#include "base/Vista.h"
#include "discovery/BuscarPlaca.h"
#include "discovery/EsperaPlaca.h"
#include "link/ConfirmacionEscritura.h"
#include "link/EnlacePlaca.h"
#include "motor/ObservadorOperaciones.h"
#include "motor/Programador.h"
#include "motor/SecuenciaEnMarcha.h"
#include "persist/ArchivoConfiguracion.h"
#include "persist/ValoresFabrica.h"
#include "tabs/BusDatos.h"
#include "tabs/ComandosFicha.h"
#include "tabs/Global.h"
#include "tabs/RedesWifi.h"
#include "verify/Comparador.h"
#include "verify/EnvioDiferencias.h"

bool Programador::EsSecuenciaEnMarcha() const { return secuencia->EsEnMarcha(); }

bool Programador::EsControlApagado(const QString& control) const { return secuencia->EsControlApagado(control); }

bool Programador::Pulsa(const QString& control)
{
    if (SecuenciaEnMarcha::EsControlDetener(control)) {
        Detiene();
        return true;
    }
    if (RechazaSiHaySecuencia(control))
        return true;
    if (pausa.HayQueEsperar()) {
        // Una orden que arranca y espera su turno ya cuenta como la siguiente
        // secuencia: nada que llegue por otro camino se le adelanta.
        const bool arranca = SecuenciaEnMarcha::EsControlQueArranca(control);
        arranquesEnEspera_ += arranca ? 1 : 0;
        pausa.CuandoLibre([this, control, arranca, placa = placasIdas_] {
            arranquesEnEspera_ -= arranca ? 1 : 0;
            // Lo que se pulsó para una placa no arranca con la que llegó después.
            if (arranca && placa != placasIdas_) {
                Registra(QStringLiteral("No se atendió una orden que esperaba su turno: la placa para la que se "
                                        "pulsó se desconectó"));
                return;
            }
            Atiende(control);
        });
        return true;
    }
    return Atiende(control);
}

bool Programador::Compara(const Formulario& configuracion)
{
    return ArrancaComoPulsacion(Control::MenuCompararPlaca, [this, &configuracion] { comparador->Compara(configuracion); });
}

bool Programador::EnviaDiferencias(const QStringList& indices)
{
    return ArrancaComoPulsacion(Control::BotonEnviarDiferencias, [this, indices] { diferencias->Envia(indices); });
}

bool Programador::ArrancaComoPulsacion(const QString& control, const std::function<void()>& arranca)
{
    if (RechazaSiHaySecuencia(control))
        return false;
    // Como en Atiende: la secuencia no se da por terminada antes de que
    // salga su primera petición.
    ++atendiendo_;
    arranca();
    --atendiendo_;
    secuencia->Revisa();
    return true;
}

bool Programador::RechazaSiHaySecuencia(const QString& control)
{
    // Una pulsación que llega dentro de otra (mientras esta procesa eventos)
    // tampoco arranca nada: la primera todavía no terminó de arrancar.
    if (!SecuenciaEnMarcha::EsControlQueArranca(control))
        return false;
    QString motivo;
    if (secuencia->EsEnMarcha() || atendiendo_ > 0)
        motivo = secuencia->MotivoRechazo();
    else if (arranquesEnEspera_ > 0)
        motivo = QStringLiteral("Otra orden está a punto de empezar: espere a que termine.");
    else
        return false;
    ANOTA_DETALLE(RegistroCadena, QStringLiteral("no se atiende %1: %2").arg(control, motivo));
    vista.Mensaje(motivo);
    return true;
}

bool Programador::Atiende(const QString& control)
{
    // Lo que estaba en cola puede encontrarse ya otra secuencia en marcha.
    if (RechazaSiHaySecuencia(control))
        return true;
    ++atendiendo_;
    bool atendida = true;
    if (control == Control::BarraDesconectarPlaca || control == Control::MenuDesconectarPlaca)
        DesconectaPlacas();
    else
        atendida = fichas->Pulsa(control) || wifi->Pulsa(control) || globales->Pulsa(control) || bus->Pulsa(control)
            || fabrica->Pulsa(control) || archivo->Pulsa(control) || espera->Pulsa(control) || buscador->Pulsa(control);
    --atendiendo_;
    secuencia->Revisa();
    return atendida;
}

void Programador::DesconectaPlacas()
{
    enlace->FinalizaEscuchaTarjeta();
    // Se sigue escuchando: "Esperando Tarjeta" tiene que ser verdad, y una
    // placa que llama por su cuenta no debe encontrar la puerta cerrada.
    enlace->IniciaEscuchaTarjeta();
    Registra(enlace->escucha ? QStringLiteral("Placa desconectada: se sigue esperando la conexión de una placa")
                             : QStringLiteral("Placa desconectada. No se pudo volver a escuchar a las placas: use \"Buscar "
                                              "Placa\" para conectar otra."));
}

int Programador::PlazoSinContestar() const
{
    // Lo que la placa tarda en contestar una búsqueda o una prueba de red es
    // su propio plazo; lo demás, el de un ACK.
    if (wifi->FTimerTestWifi.Activo())
        return wifi->FTimerTestWifi.Intervalo();
    if (wifi->TWifi.Activo())
        return ajustes.Entero(Clave::EscaneoWifiMs);
    return ajustes.Entero(Clave::AckMs);
}

bool Programador::Detiene()
{
    if (!secuencia->EsEnMarcha())
        return false;
    const QString texto = secuencia->TextoDetenida();
    const bool escribia = secuencia->EsEscritura();
    // Antes de que la acción vuelva a reposo: en el historial consta como detenida.
    operaciones->DetieneEnCurso(texto + u'.');
    // La petición que quedó sin contestar sigue en el cable: la siguiente
    // secuencia no envía hasta su respuesta o su plazo.
    enlace->DejaEsperandoLaSinContestar(PlazoSinContestar());
    enlace->DescartaPeticionRetenida();
    pausa.Anula();
    confirmacion->FTimerAck.Detiene();
    wifi->Detiene();
    if (comparador->EstaLeyendo())
        comparador->Cancela();
    diferencias->Detiene(texto + u'.');
    cadena.TerminaPorUsuario();
    if (escribia) {
        // Lo que la placa tiene ahora no es lo que se quería escribir.
        confirmacion->MarcaEscritura(false);
    }
    secuencia->Termina();
    Registra(texto + (escribia ? QStringLiteral(". Placa marcada como no escrita.") : QStringLiteral(".")));
    form.PonEstado(1, texto);
    return true;
}

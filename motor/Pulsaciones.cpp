// Cada botón, opción de menú y botón de la barra llega aquí por su nombre de
// control; la ventana y la línea de órdenes no saben qué hace cada uno.
// Cada componente atiende los suyos y devuelve false para los ajenos.
//
// Durante la pausa de una cadena la pulsación espera su turno: se atiende
// después de la continuación del paso, como en una interfaz que la pausa
// hubiera bloqueado. Mientras tanto se da por atendida.
#include "base/Controles.h"
#include "discovery/BuscarPlaca.h"
#include "discovery/EsperaPlaca.h"
#include "link/EnlacePlaca.h"
#include "motor/Programador.h"
#include "persist/ArchivoConfiguracion.h"
#include "persist/ValoresFabrica.h"
#include "tabs/BusDatos.h"
#include "tabs/ComandosFicha.h"
#include "tabs/Global.h"
#include "tabs/RedesWifi.h"

bool Programador::Pulsa(const QString& control)
{
    if (pausa.HayQueEsperar()) {
        pausa.CuandoLibre([this, control] { Pulsa(control); });
        return true;
    }
    if (control == Control::BarraDesconectarPlaca || control == Control::MenuDesconectarPlaca) {
        enlace->FinalizaEscuchaTarjeta();
        return true;
    }
    return fichas->Pulsa(control) || wifi->Pulsa(control) || globales->Pulsa(control) || bus->Pulsa(control)
        || fabrica->Pulsa(control) || archivo->Pulsa(control) || espera->Pulsa(control) || buscador->Pulsa(control);
}

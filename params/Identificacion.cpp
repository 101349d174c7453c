/*
 * Drives the identification of a newly connected board. LeeModeloTarjeta clears the pause, starts
 * the identification state and reads 016. ManejaRespuesta then sends each reply for 017 to 022 and
 * 036 to a Recibe method, which stores the value in e_.placa or a form field and reads the next
 * index. During a full board read (Leyendo_Tarjeta) the order is 017, 018, 019, 020, 021, 022,
 * 036; otherwise 018 jumps to 021 and the chain stops there. A form connection also reruns
 * CambioModelo whenever the model field's text changes.
 */
#include "params/Identificacion.h"

#include "base/Controles.h"
#include "base/Registro.h"
#include "link/EnlacePlaca.h"
#include "link/PuertaCodigo.h"
#include "params/ModelosPlaca.h"

#include <array>

namespace {
const QString kModelo = Control::ModeloPlaca;
const QString kSerieKorva = Control::SerieKorva;

struct Paso {
    const char* indice;
    void (Identificacion::*atiende)(const QString&);
};
}

Identificacion::Identificacion(Entorno& e, EnlacePlaca& enlace, PuertaCodigo& puerta) : e_(e), enlace_(enlace), puerta_(puerta)
{
    // The lambda captures this, so the destructor disconnects it; otherwise a later form change
    // would reach a destroyed object.
    alCambiar_ = QObject::connect(&e_.form, &Formulario::Cambiado, &e_.form, [this](const QString& control, Propiedad propiedad) {
        if (propiedad == Propiedad::Texto && control == kModelo)
            CambioModelo();
    });
}

Identificacion::~Identificacion() { QObject::disconnect(alCambiar_); }

void Identificacion::LeeModeloTarjeta()
{
    e_.pausa.Anula();
    e_.cadena.IniciaIdentificacion();
    enlace_.Lee_QRL(QStringLiteral("016"));
}

bool Identificacion::ManejaRespuesta(const QString& indice, const QString& valor)
{
    static const std::array<Paso, 7> pasos{{
        {"017", &Identificacion::RecibeModelo},
        {"018", &Identificacion::RecibeFirmware},
        {"019", &Identificacion::RecibeServidorVigia},
        {"020", &Identificacion::RecibePuertoVigia},
        {"021", &Identificacion::RecibeSerie},
        {"022", &Identificacion::RecibeMac},
        {"036", &Identificacion::RecibeSerieKorva},
    }};
    // Only the index the chain is waiting for, with its counter at zero, is accepted. Returning
    // false tells the caller the reply was not handled here.
    if (indice != e_.cadena.Variable_actual || e_.cadena.Contador_Variable != 0)
        return false;
    // 036 es también un paso de la lectura global; aquí solo el de la identificación.
    if (indice == QLatin1String("036") && (!e_.cadena.Leyendo_Tarjeta || e_.cadena.global))
        return false;
    // A linear search over seven entries; the match calls the Recibe method through its member
    // pointer.
    for (const Paso& paso : pasos) {
        if (indice == QLatin1String(paso.indice)) {
            (this->*paso.atiende)(valor);
            return true;
        }
    }
    return false;
}

void Identificacion::CierraEspera()
{
    // Sin nadie que la cierre, la ventana de espera quedaría abierta sin decir por qué.
    if (!alCerrarEspera_) {
        ANOTA_AVISO(RegistroCadena, QStringLiteral("identificación sin ventana de espera que cerrar: falta registrarla"));
        return;
    }
    alCerrarEspera_();
}

void Identificacion::RecibeModelo(const QString& valor)
{
    e_.placa.ModeloTarjeta = valor;
    e_.PonCampo(kModelo, valor);
    e_.Registra(QStringLiteral("Modelo placa: ") + valor);
    // El código se comprueba al final, con todos los modelos: autorizada a
    // media identificación, una orden saldría con 018 sin contestar.
    enlace_.Lee(QStringLiteral("018"));
}

void Identificacion::RecibeFirmware(const QString& valor)
{
    e_.placa.VersionFirmware = valor;
    AgregaAlTitulo(QStringLiteral(" Placa: ") + e_.placa.ModeloTarjeta + QStringLiteral(" Firmware: ") + valor);
    e_.Registra(QStringLiteral("Versión Firmware: ") + valor);
    // Outside a full board read, the Vigia server and port (019, 020) are skipped and the chain
    // goes straight to the serial, 021.
    enlace_.Lee(e_.cadena.Leyendo_Tarjeta ? QStringLiteral("019") : QStringLiteral("021"));
}

void Identificacion::RecibeServidorVigia(const QString& valor)
{
    e_.placa.ServidorVigia = valor;
    enlace_.Lee(QStringLiteral("020"));
}

void Identificacion::RecibePuertoVigia(const QString& valor)
{
    e_.placa.PuertoVigia = valor;
    enlace_.Lee(QStringLiteral("021"));
}

void Identificacion::RecibeSerie(const QString& valor)
{
    e_.placa.Serie = valor;
    e_.PonCampo(Control::SerieQuorel, valor);
    e_.Registra(QStringLiteral("Serie: ") + valor);
    // Outside a full board read the chain ends here: no 022 or 036 is requested.
    if (e_.cadena.Leyendo_Tarjeta)
        enlace_.Lee(QStringLiteral("022"));
}

void Identificacion::RecibeMac(const QString& valor)
{
    e_.placa.Mac_Add = valor;
    AgregaAlTitulo(QStringLiteral(" Mac: ") + valor);
    e_.PonCampo(Control::MacPlaca, valor);
    e_.Registra(QStringLiteral("Mac Address: ") + valor);
    if (e_.cadena.Leyendo_Tarjeta) {
        // The counter goes back to zero before asking for 036, because ManejaRespuesta rejects any
        // reply while Contador_Variable is not zero.
        e_.cadena.PonContador(0);
        enlace_.Lee(QStringLiteral("036"));
    }
}

void Identificacion::RecibeSerieKorva(const QString& valor)
{
    e_.PonCampo(kSerieKorva, valor);
    e_.Registra(QStringLiteral("Recibido: Serie Protocolo KORVA: ") + e_.Campo(kSerieKorva));
    e_.cadena.AvanzaContador();
    if (!e_.cadena.Leyendo_Tarjeta)
        return;
    // The order matters: close the waiting window, end identification, record the board, and only
    // then check the access code with every model datum already known.
    CierraEspera();
    e_.cadena.TerminaIdentificacion();
    AnotaEnMemoPlaca(QStringLiteral("Modelo placa: ") + e_.placa.ModeloTarjeta + QStringLiteral("   Serie KORVA: ")
                     + e_.Campo(kSerieKorva) + QStringLiteral("   Mac Address: ") + e_.placa.Mac_Add);
    puerta_.VerificaCodigoAcceso();
}

void Identificacion::AnotaEnMemoPlaca(const QString& linea)
{
    // An empty history gets the line alone; otherwise the line follows a newline, so the memo
    // never starts with a blank line.
    const QString memo = e_.Campo(Control::HistorialPlacas);
    e_.PonCampo(Control::HistorialPlacas, memo.isEmpty() ? linea : memo + QLatin1Char('\n') + linea);
}

void Identificacion::AgregaAlTitulo(const QString& texto)
{
    e_.form.PonTexto(Control::VentanaPrincipal, e_.form.Texto(Control::VentanaPrincipal) + texto);
}

void Identificacion::CambioModelo()
{
    const QString modelo = e_.Campo(kModelo);
    // A code outside the six known models leaves every tab as it was.
    if (!EsModeloSoloEthernet(modelo) && !EsModeloWifi(modelo) && !EsModeloCelular(modelo))
        return;
    // For any known model, these five tabs are shown and Salidas is hidden. The rest depend on the
    // code: "QRL-AIR2-D" shows Wifi and the data bus and hides Celular.
    for (QLatin1String ficha :
         {Control::FichaServidor, Control::FichaEthernet, Control::FichaNtp, Control::FichaCuenta, Control::FichaEntradas})
        e_.form.PonVisible(ficha, true);
    e_.form.PonVisible(Control::FichaSalidas, false);
    e_.form.PonVisible(Control::FichaWifi, EsModeloWifi(modelo));
    e_.form.PonVisible(Control::FichaCelular, EsModeloCelular(modelo));
    e_.form.PonVisible(Control::FichaBusDatos, EsModeloBus(modelo));
    e_.PonCampo(Control::TipoPlaca, DescripcionModelo(modelo));
    // The KORVA serial is cleared so a value read for the previous model does not stay on screen.
    e_.PonCampo(kSerieKorva, QString());
}

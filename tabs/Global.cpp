#include "tabs/Global.h"

#include "base/Vista.h"
#include "link/EnlacePlaca.h"
#include "link/PuertaCodigo.h"
#include "params/Avance.h"
#include "params/Catalogo.h"
#include "params/ModelosPlaca.h"
#include "tabs/BusDatos.h"

#include <array>

namespace {

const QString kTituloPregunta = QStringLiteral("Confirmacion");

// Campos que la lectura global vacía antes de empezar; casillas, radios, zona
// horaria y código de verificación conservan lo que tenían.
constexpr std::array kVaciadosAlLeer{
    "LabeledEdit1",  "LabeledEdit2",  "LabeledEdit5",  "LabeledEdit6",  "LabeledEdit7",  "LabeledEdit8",  "LabeledEdit14",
    "LabeledEdit9",  "LabeledEdit10", "LabeledEdit11", "LabeledEdit12", "LabeledEdit13", "LabeledEdit15", "LabeledEdit16",
    "LabeledEdit17", "LabeledEdit18", "LabeledEdit19", "LabeledEdit20", "LabeledEdit21", "LabeledEdit22", "LESSID1",
    "LEPSWSSID1",    "LESSID2",       "LEPSWSSID2",    "LabeledEdit27", "LabeledEdit28", "LabeledEdit29", "LabeledEdit30",
    "LabeledEdit31", "LabeledEdit32", "LabeledEdit33", "LabeledEdit34", "LETecladoHW",   "LECuentaP2",    "LECuentaP3",
    "LECuentaP4",    "LECuentaP5",    "LECuentaP6",    "LECuentaP7",    "LECuentaP8",    "LEKeepAlive",   "RedIPBuscar",
};

// Campos obligatorios de la programación global, en el orden en que se revisan.
struct Requisito {
    const char* campo;
    const char* mensaje;
    const char* ficha;
    bool soloSinDhcp;  // con DHCP las direcciones fijas no se envían
};

constexpr std::array<Requisito, 11> kRequisitos{{
    {"LabeledEdit1", "Revisar dirección Servidor 1", "Servidor", false},
    {"LabeledEdit2", "Revisar dirección Puerto 1", "Servidor", false},
    {"LabeledEdit9", "Revisar dirección IP.", "Ethernet", true},
    {"LabeledEdit10", "Revisar dirección Puerta de Enlace.", "Ethernet", true},
    {"LabeledEdit11", "Revisar dirección DNS 1", "Ethernet", true},
    {"LabeledEdit12", "Revisar dirección DNS 2", "Ethernet", true},
    {"LabeledEdit13", "Revisar dirección Mascara de Sub Red", "Ethernet", true},
    {"LabeledEdit14", "Revisar dirección servidor.", "NTP", false},
    {"ComboBox1", "Revisar zona hoaria.", "NTP", false},
    {"LabeledEdit16", "Revisar numero de cuenta.", "Cuenta", false},
    {"LECodigoVerificacion", "Revisar código de verificación de cuenta.", "Cuenta", false},
}};

struct Boton {
    const char* nombre;
    void (Global::*accion)();
};

QString Texto(const char* utf8) { return QString::fromUtf8(utf8); }

}  // namespace

Global::Global(Entorno& e, EnlacePlaca& enlace, PuertaCodigo& puerta, Avance& avance, BusDatos& bus)
    : e_(e), enlace_(enlace), puerta_(puerta), avance_(avance), bus_(bus)
{}

bool Global::Pulsa(const QString& boton)
{
    static const std::array<Boton, 4> botones{{
        {"ToolButton3", &Global::IniciaLecturaGlobal},
        {"LecturaGlobal1", &Global::IniciaLecturaGlobal},
        {"ToolButton4", &Global::IniciaEscrituraGlobal},
        {"ProgramacinGlobal1", &Global::IniciaEscrituraGlobal},
    }};
    for (const Boton& b : botones) {
        if (boton == QLatin1String(b.nombre)) {
            (this->*b.accion)();
            return true;
        }
    }
    return false;
}

bool Global::ConfirmaInicio(const QString& pregunta)
{
    // Con la placa bloqueada se pide el código antes de preguntar nada.
    if (e_.cadena.cliente_tarjeta && !puerta_.SolicitaCodigoVerificacion())
        return false;
    if (!e_.vista.Pregunta(pregunta, kTituloPregunta))
        return false;
    if (!e_.cadena.cliente_tarjeta) {
        e_.vista.Mensaje(QStringLiteral("No hay placa conectada. ¡Verifique!"));
        return false;
    }
    return true;
}

void Global::IniciaLecturaGlobal()
{
    if (!ConfirmaInicio(QStringLiteral("¿Desea Leer todo el equipo?")))
        return;
    e_.pausa.Anula();
    e_.cadena.IniciaLecturaGlobal();
    avance_.IniciaAvanceGlobal(false);
    for (const char* campo : kVaciadosAlLeer)
        e_.PonCampo(QString::fromLatin1(campo), QString());
    avance_.PonAvance(0);
    e_.PonEstado(1, QStringLiteral("Accción: Leyendo ... "));
    e_.Registra(QStringLiteral("Lectura global"));
    // Que los campos vaciados se vean vacíos antes de que lleguen los valores.
    e_.vista.ProcesaEventos();
    avance_.PonAvance(0);
    e_.cadena.PonContador(0);
    enlace_.Lee(QStringLiteral("001"));
}

void Global::IniciaEscrituraGlobal()
{
    if (!ConfirmaInicio(QStringLiteral("¿Desea Programar todo el equipo?")))
        return;
    if (!CamposCompletos())
        return;
    if (EsModeloWifi(e_.Campo(QStringLiteral("LabeledEdit3"))) && !RedesWifiCorrectas())
        return;
    // ValidaFichaBus muestra su propio mensaje.
    if (EsModeloBus(e_.Campo(QStringLiteral("LabeledEdit3"))) && !bus_.ValidaFichaBus())
        return;

    e_.pausa.Anula();
    avance_.PonAvance(0);
    e_.PonEstado(1, QStringLiteral("Accción: Programando ... "));
    e_.Registra(QStringLiteral("Escritura global"));
    e_.cadena.IniciaEscrituraGlobal();
    avance_.IniciaAvanceGlobal(true);
    avance_.PonAvance(0);
    EnviaParametro(e_, enlace_, QStringLiteral("001"));
}

bool Global::CamposCompletos()
{
    const bool dhcp = e_.form.Marcado(QStringLiteral("CheckBox2"));
    bool estadoPuesto = false;
    for (const Requisito& r : kRequisitos) {
        if (r.soloSinDhcp && dhcp) {
            // Con DHCP el estado pasa a "Programando" ya aquí, aunque después
            // falle otra comprobación.
            if (!estadoPuesto) {
                e_.PonEstado(1, QStringLiteral("Accción: Programando ... "));
                estadoPuesto = true;
            }
            continue;
        }
        const QString campo = QString::fromLatin1(r.campo);
        if (e_.Campo(campo).isEmpty()) {
            Rechaza(Texto(r.mensaje), QString::fromLatin1(r.ficha), campo);
            return false;
        }
    }
    return true;
}

bool Global::RedesWifiCorrectas()
{
    const QString ssid1 = e_.Campo(QStringLiteral("LESSID1"));
    const QString clave1 = e_.Campo(QStringLiteral("LEPSWSSID1"));
    const QString ssid2 = e_.Campo(QStringLiteral("LESSID2"));
    const QString clave2 = e_.Campo(QStringLiteral("LEPSWSSID2"));

    // El usuario acepta dejar la red principal vacía: su contraseña no hace falta.
    bool boora_SSID1 = false;
    if (ssid1.isEmpty()) {
        if (!e_.vista.Pregunta(QStringLiteral("¿No hay SSID Principal, desea borrar el parámetro?"), kTituloPregunta)) {
            MuestraFicha(QStringLiteral("Wifi"));
            e_.vista.EnfocaCampo(QStringLiteral("LESSID1"));
            return false;
        }
        boora_SSID1 = true;
    }
    if (clave1.isEmpty() && !boora_SSID1) {
        Rechaza(QStringLiteral("Revisar Contraseña del Wifi principal."), QStringLiteral("Wifi"), QStringLiteral("LEPSWSSID1"));
        return false;
    }
    if (ssid2.isEmpty()
        && !e_.vista.Pregunta(QStringLiteral("¿No hay SSID Secundario, desea borrar el parámetro?"), kTituloPregunta)) {
        MuestraFicha(QStringLiteral("Wifi"));
        e_.vista.EnfocaCampo(QStringLiteral("LESSID2"));
        return false;
    }
    if (!ssid2.isEmpty() && clave2.isEmpty()) {
        Rechaza(QStringLiteral("Revisar Contraseña del Wifi secundaria."), QStringLiteral("Wifi"), QStringLiteral("LEPSWSSID2"));
        return false;
    }
    if (!ssid1.isEmpty() && !clave1.isEmpty() && ssid1 == ssid2) {
        MuestraFicha(QStringLiteral("Wifi"));
        e_.vista.Mensaje(QStringLiteral("La Red Secundaria debe ser difernte a la Red Principal. ¡Verifique!"));
        e_.vista.EnfocaCampo(QStringLiteral("LESSID2"));
        return false;
    }
    return true;
}

void Global::Rechaza(const QString& mensaje, const QString& ficha, const QString& campo)
{
    e_.vista.Mensaje(mensaje);
    MuestraFicha(ficha);
    e_.vista.EnfocaCampo(campo);
}

void Global::MuestraFicha(const QString& ficha) { e_.form.PonTexto(QStringLiteral("PageControl1"), ficha); }

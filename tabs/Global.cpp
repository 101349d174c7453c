#include "tabs/Global.h"

#include "base/Controles.h"
#include "base/Vista.h"
#include "link/EnlacePlaca.h"
#include "link/PuertaCodigo.h"
#include "link/Trama.h"
#include "params/Avance.h"
#include "params/Catalogo.h"
#include "params/ModelosPlaca.h"
#include "tabs/BusDatos.h"
#include "tabs/RespaldoLectura.h"
#include "tabs/SecretosRetenidos.h"

#include <algorithm>
#include <array>

namespace {

const QString kTituloPregunta = QStringLiteral("Confirmación");

// Campos que la lectura global vacía antes de empezar; casillas, radios, zona
// horaria y código de verificación conservan lo que tenían.
constexpr QLatin1String kVaciadosAlLeer[] = {
    Control::Servidor1,
    Control::Puerto1,
    Control::Servidor2,
    Control::Puerto2,
    Control::Servidor3,
    Control::Puerto3,
    Control::ServidorTiempo,
    Control::DireccionIp,
    Control::PuertaEnlace,
    Control::DnsPrincipal,
    Control::DnsSecundario,
    Control::MascaraSubred,
    Control::PuertoTiempo,
    Control::Cuenta,
    Control::Apn1,
    Control::UsuarioApn1,
    Control::ClaveApn1,
    Control::Apn2,
    Control::UsuarioApn2,
    Control::ClaveApn2,
    Control::Ssid1,
    Control::ClaveWifi1,
    Control::Ssid2,
    Control::ClaveWifi2,
    Control::CodigoSalida1,
    Control::CodigoSalida2,
    Control::CodigoReporteEntrada1,
    Control::ParticionEntrada1,
    Control::ZonaEntrada1,
    Control::CodigoReporteEntrada2,
    Control::ParticionEntrada2,
    Control::ZonaEntrada2,
    Control::DireccionTeclado,
    Control::CuentaParticion2,
    Control::CuentaParticion3,
    Control::CuentaParticion4,
    Control::CuentaParticion5,
    Control::CuentaParticion6,
    Control::CuentaParticion7,
    Control::CuentaParticion8,
    Control::KeepAlive,
    Control::RedBuscar,
};

// Campos obligatorios de la programación global, en el orden en que se revisan.
struct Requisito {
    QLatin1String campo;
    const char* mensaje;
    QLatin1String ficha;
    bool soloSinDhcp;  // con DHCP las direcciones fijas no se envían
};

constexpr std::array<Requisito, 11> kRequisitos{{
    {Control::Servidor1, "Revisar dirección Servidor 1", Control::FichaServidor, false},
    {Control::Puerto1, "Revisar dirección Puerto 1", Control::FichaServidor, false},
    {Control::DireccionIp, "Revisar dirección IP.", Control::FichaEthernet, true},
    {Control::PuertaEnlace, "Revisar dirección Puerta de Enlace.", Control::FichaEthernet, true},
    {Control::DnsPrincipal, "Revisar dirección DNS 1", Control::FichaEthernet, true},
    {Control::DnsSecundario, "Revisar dirección DNS 2", Control::FichaEthernet, true},
    {Control::MascaraSubred, "Revisar dirección Máscara de Sub Red", Control::FichaEthernet, true},
    {Control::ServidorTiempo, "Revisar dirección servidor.", Control::FichaNtp, false},
    {Control::ZonaHoraria, "Revisar zona horaria.", Control::FichaNtp, false},
    {Control::Cuenta, "Revisar número de cuenta.", Control::FichaCuenta, false},
    {Control::CodigoVerificacion, "Revisar código de verificación de cuenta.", Control::FichaCuenta, false},
}};

struct Boton {
    QLatin1String nombre;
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
        {Control::BarraLeerTarjeta, &Global::IniciaLecturaGlobal},
        {Control::MenuLecturaGlobal, &Global::IniciaLecturaGlobal},
        {Control::BarraProgramarTarjeta, &Global::IniciaEscrituraGlobal},
        {Control::MenuProgramacionGlobal, &Global::IniciaEscrituraGlobal},
    }};
    for (const Boton& b : botones) {
        if (boton == b.nombre) {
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
    QStringList vaciados;
    for (QLatin1String campo : kVaciadosAlLeer)
        vaciados.append(campo);
    RespaldoLectura::De(e_.form).Guarda(vaciados);
    for (const QString& campo : vaciados)
        e_.PonCampo(campo, QString());
    e_.cadena.IniciaLecturaGlobal();
    avance_.IniciaAvanceGlobal(false);
    avance_.PonAvance(0);
    e_.PonEstado(1, QStringLiteral("Acción: Leyendo ... "));
    e_.Registra(QStringLiteral("Lectura global"));
    // Que los campos vaciados se vean vacíos antes de que lleguen los valores.
    e_.vista.ProcesaEventos();
    // Después de procesar eventos: una respuesta tardía de una cadena anterior
    // espera en la cola de su pausa y se descarta aquí, en vez de correr ya
    // con las marcas de esta.
    e_.pausa.Anula();
    avance_.PonAvance(0);
    e_.cadena.PonContador(0);
    enlace_.Lee(QStringLiteral("001"));
}

bool Global::IniciaLecturaAparte(Formulario& registro)
{
    // Con la placa bloqueada se pide el código, como en la lectura global.
    if (e_.cadena.cliente_tarjeta && !puerta_.SolicitaCodigoVerificacion())
        return false;
    if (!e_.cadena.cliente_tarjeta) {
        e_.vista.Mensaje(QStringLiteral("No hay placa conectada. ¡Verifique!"));
        return false;
    }
    e_.pausa.Anula();
    e_.registroAparte = &registro;
    e_.cadena.IniciaLecturaGlobalAparte();
    avance_.IniciaAvanceGlobal(false);
    avance_.PonAvance(0);
    e_.PonEstado(1, QStringLiteral("Acción: Leyendo ... "));
    e_.Registra(QStringLiteral("Lectura global para comparar"));
    e_.cadena.PonContador(0);
    enlace_.Lee(QStringLiteral("001"));
    // El control de envío pudo rechazar la primera petición.
    return e_.cadena.LecturaAparte;
}

bool Global::CompruebaCampos()
{
    // Una contraseña que no se pudo descifrar no se envía vacía: se dice antes
    // que el "Revisar..." del campo vacío.
    const QString retenido = MotivoSecretoRetenido(e_.form);
    if (!retenido.isEmpty()) {
        e_.vista.Mensaje(retenido);
        return false;
    }
    if (!CamposCompletos())
        return false;
    if (EsModeloWifi(e_.Campo(Control::ModeloPlaca)) && !RedesWifiCorrectas())
        return false;
    // ValidaFichaBus muestra su propio mensaje.
    return !EsModeloBus(e_.Campo(Control::ModeloPlaca)) || bus_.ValidaFichaBus();
}

void Global::IniciaEscrituraGlobal()
{
    if (!ConfirmaInicio(QStringLiteral("¿Desea Programar todo el equipo?")))
        return;
    if (!CompruebaCampos())
        return;
    if (!ValoresTransmisibles())
        return;

    e_.pausa.Anula();
    avance_.PonAvance(0);
    e_.PonEstado(1, QStringLiteral("Acción: Programando ... "));
    e_.Registra(QStringLiteral("Escritura global"));
    e_.cadena.IniciaEscrituraGlobal();
    avance_.IniciaAvanceGlobal(true);
    avance_.PonAvance(0);
    EnviaParametro(e_, enlace_, QStringLiteral("001"));
}

bool Global::CamposCompletos()
{
    // El estado dice "Programando" solo cuando la secuencia arranca: una
    // comprobación o una pregunta que la para no deja nada en marcha.
    const bool dhcp = e_.form.Marcado(Control::MarcaDhcp);
    for (const Requisito& r : kRequisitos) {
        // Con DHCP las direcciones fijas no hacen falta.
        if (r.soloSinDhcp && dhcp)
            continue;
        const QString campo = r.campo;
        if (e_.Campo(campo).isEmpty()) {
            Rechaza(Texto(r.mensaje), r.ficha, campo);
            return false;
        }
    }
    return true;
}

bool Global::RedesWifiCorrectas()
{
    const QString ssid1 = e_.Campo(Control::Ssid1);
    const QString clave1 = e_.Campo(Control::ClaveWifi1);
    const QString ssid2 = e_.Campo(Control::Ssid2);
    const QString clave2 = e_.Campo(Control::ClaveWifi2);

    // El usuario acepta dejar la red principal vacía: su contraseña no hace falta.
    bool boora_SSID1 = false;
    if (ssid1.isEmpty()) {
        if (!e_.vista.Pregunta(QStringLiteral("¿No hay SSID Principal, desea borrar el parámetro?"), kTituloPregunta)) {
            MuestraFicha(Control::FichaWifi);
            e_.vista.EnfocaCampo(Control::Ssid1);
            return false;
        }
        boora_SSID1 = true;
    }
    if (clave1.isEmpty() && !boora_SSID1) {
        Rechaza(QStringLiteral("Revisar Contraseña del Wifi principal."), Control::FichaWifi, Control::ClaveWifi1);
        return false;
    }
    if (ssid2.isEmpty()
        && !e_.vista.Pregunta(QStringLiteral("¿No hay SSID Secundario, desea borrar el parámetro?"), kTituloPregunta)) {
        MuestraFicha(Control::FichaWifi);
        e_.vista.EnfocaCampo(Control::Ssid2);
        return false;
    }
    if (!ssid2.isEmpty() && clave2.isEmpty()) {
        Rechaza(QStringLiteral("Revisar Contraseña del Wifi secundaria."), Control::FichaWifi, Control::ClaveWifi2);
        return false;
    }
    if (!ssid1.isEmpty() && !clave1.isEmpty() && ssid1 == ssid2) {
        MuestraFicha(Control::FichaWifi);
        e_.vista.Mensaje(QStringLiteral("La Red Secundaria debe ser diferente a la Red Principal. ¡Verifique!"));
        e_.vista.EnfocaCampo(Control::Ssid2);
        return false;
    }
    return true;
}

bool Global::ValoresTransmisibles()
{
    const QString modelo = e_.Campo(Control::ModeloPlaca);
    const bool dhcp = e_.form.Marcado(Control::MarcaDhcp);
    for (const Parametro& par : CatalogoParametros()) {
        // El keep alive que no es un número se vuelve 5 al enviarlo.
        if (par.soloLectura || par.conversion == Conversion::KeepAlive || !ExisteEnModelo(par, modelo))
            continue;
        if (dhcp
            && std::find(std::begin(Control::CamposDireccionFija), std::end(Control::CamposDireccionFija), par.campo)
                != std::end(Control::CamposDireccionFija))
            continue;
        bool enviar = false;
        const QString valor = ValorParaPlaca(e_.form, par.indice, &enviar);
        if (!enviar)
            continue;
        const QString motivo = MotivoDatosIntransmisibles(valor, !Control::EsCampoSecreto(par.campo));
        if (!motivo.isEmpty()) {
            Rechaza(QStringLiteral("No se puede programar: el valor de %1 (parámetro %2) %3.")
                        .arg(par.significado, par.indice, motivo),
                    par.ficha, par.campo);
            return false;
        }
    }
    return true;
}

void Global::Rechaza(const QString& mensaje, const QString& ficha, const QString& campo)
{
    e_.vista.Mensaje(mensaje);
    MuestraFicha(ficha);
    e_.vista.EnfocaCampo(campo);
}

void Global::MuestraFicha(const QString& ficha) { e_.form.PonTexto(Control::Fichas, ficha); }

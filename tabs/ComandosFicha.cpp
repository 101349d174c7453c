/*
 * Runs the tab buttons from three static tables, one row per button: tab reads, tab sends and
 * single-server sends, plus a separate keep-alive button. Manejadores maps every button name to a
 * handler. Each handler looks its row up again by name, checks the board and the fields, cancels
 * any pending pause, resets progress and status, and tells the chain which kind of read or write
 * begins. It then sends the first index.
 */
#include "tabs/ComandosFicha.h"

#include "base/Controles.h"
#include "base/Vista.h"
#include "link/EnlacePlaca.h"
#include "params/Avance.h"
#include "params/Catalogo.h"
#include "tabs/ArranqueFicha.h"
#include "tabs/SecretosRetenidos.h"

#include <QHash>
#include <functional>

namespace {

const QList<LecturaFicha>& Lecturas()
{
    // Rows follow LecturaFicha's order: button, fields cleared, radio groups unchecked, log line,
    // leerSoloFicha and first index. For example, the server row clears seven fields and unchecks
    // three Sia/Korva pairs before reading from 001.
    static const QList<LecturaFicha> tabla = {
        {Control::BotonLeerFichaServidor,
         {Control::Servidor1, Control::Puerto1, Control::Servidor2, Control::Puerto2, Control::Servidor3, Control::Puerto3,
          Control::KeepAlive},
         {{Control::RadioSia1, Control::RadioKorva1},
          {Control::RadioSia2, Control::RadioKorva2},
          {Control::RadioSia3, Control::RadioKorva3}},
         QStringLiteral("Leyendo Ficha Servidor"),
         false,
         QStringLiteral("001")},
        {Control::BotonLeerFichaEthernet,
         {Control::DireccionIp, Control::PuertaEnlace, Control::DnsPrincipal, Control::DnsSecundario, Control::MascaraSubred},
         {},
         QStringLiteral("Leyendo Ficha Red"),
         false,
         QStringLiteral("007")},
        {Control::BotonLeerFichaNtp,
         {Control::ServidorTiempo, Control::PuertoTiempo},
         {},
         QStringLiteral("Leyendo Ficha NTP"),
         false,
         QStringLiteral("013")},
        {Control::BotonLeerFichaCuenta,
         {Control::Cuenta, Control::CodigoVerificacion},
         {},
         QStringLiteral("Leyendo Ficha Cuenta"),
         true,
         QStringLiteral("015")},
        {Control::BotonLeerFichaCelular,
         {Control::Apn1, Control::UsuarioApn1, Control::ClaveApn1, Control::Apn2, Control::UsuarioApn2, Control::ClaveApn2},
         {},
         QStringLiteral("Leyendo Ficha Celular"),
         true,
         QStringLiteral("027")},
        {Control::BotonLeerFichaEntradas,
         {Control::CodigoReporteEntrada1, Control::ParticionEntrada1, Control::ZonaEntrada1, Control::CodigoReporteEntrada2,
          Control::ParticionEntrada2, Control::ZonaEntrada2},
         {},
         QStringLiteral("Leyendo Ficha Entradas"),
         true,
         QStringLiteral("037")},
    };
    return tabla;
}

// Cómo quedan los campos de gobierno al arrancar un envío.
enum class Gobierno {
    FichaCompleta,  // Boton_Individual false, ProgramaSoloFicha true, global false
    SoloPrograma,   // solo ProgramaSoloFicha true (Celular deja los demás como estén)
};

struct EnvioFicha {
    QString boton;
    QList<Comprobacion> comprobaciones;
    bool comprobacionesSoloSinDhcp;  // Ethernet: con DHCP no se revisan las direcciones
    QString registro;
    Gobierno gobierno;
    QString indice;
    int avanceSinDhcp;  // avance antes de la petición cuando DHCP está apagado
};

const QList<EnvioFicha>& Envios()
{
    // Each row's checks run in order and stop at the first field shorter than its minimum; Cuenta,
    // for instance, needs a verification code of 9 characters. Only Ethernet skips its checks
    // under DHCP, and only Ethernet starts progress at 16 when DHCP is off.
    static const QList<EnvioFicha> tabla = {
        {Control::BotonEnviarFichaServidor,
         {{Control::Servidor1, 1, QStringLiteral("Revisar dirección Servidor 1")},
          {Control::Puerto1, 1, QStringLiteral("Revisar dirección Puerto 1")}},
         false,
         QStringLiteral("Enviando Ficha Servidor"),
         Gobierno::FichaCompleta,
         QStringLiteral("001"),
         0},
        {Control::BotonEnviarFichaEthernet,
         {{Control::DireccionIp, 1, QStringLiteral("Revisar dirección IP.")},
          {Control::PuertaEnlace, 1, QStringLiteral("Revisar dirección Puerta de Enlace.")},
          {Control::DnsPrincipal, 1, QStringLiteral("Revisar dirección DNS 1")},
          {Control::DnsSecundario, 1, QStringLiteral("Revisar dirección DNS 2")},
          {Control::MascaraSubred, 1, QStringLiteral("Revisar dirección Máscara de Sub Red")}},
         true,
         QStringLiteral("Enviando Ficha Red"),
         Gobierno::FichaCompleta,
         QStringLiteral("007"),
         16},
        {Control::BotonEnviarFichaNtp,
         {{Control::ServidorTiempo, 1, QStringLiteral("Revisar dirección servidor.")},
          {Control::ZonaHoraria, 1, QStringLiteral("Revisar zona horaria.")}},
         false,
         QStringLiteral("Enviando Ficha NTP"),
         Gobierno::FichaCompleta,
         QStringLiteral("013"),
         0},
        {Control::BotonEnviarFichaCuenta,
         {{Control::Cuenta, 1, QStringLiteral("Revisar número de cuenta.")},
          {Control::CodigoVerificacion, 9, QStringLiteral("Revisar Código de verificación, debe tener 9 caracteres.")}},
         false,
         QStringLiteral("Enviando Ficha Cuenta"),
         Gobierno::FichaCompleta,
         QStringLiteral("015"),
         0},
        // Solo la primera entrada revisa el largo; la segunda, que no esté vacía.
        {Control::BotonEnviarFichaEntradas,
         {{Control::CodigoReporteEntrada1, 3, QStringLiteral("Revisar código de reporte entrada 1.")},
          {Control::ParticionEntrada1, 2, QStringLiteral("Revisar partición entrada 1.")},
          {Control::ZonaEntrada1, 3, QStringLiteral("Revisar zona entrada 1.")},
          {Control::CodigoReporteEntrada2, 1, QStringLiteral("Revisar código de reporte entrada 2.")},
          {Control::ParticionEntrada2, 1, QStringLiteral("Revisar partición entrada 2.")},
          {Control::ZonaEntrada2, 1, QStringLiteral("Revisar zona entrada 2.")}},
         false,
         QStringLiteral("Enviando Ficha Entradas"),
         Gobierno::FichaCompleta,
         QStringLiteral("037"),
         0},
        {Control::BotonEnviarFichaCelular,
         {{Control::Apn1, 1, QStringLiteral("Revisar APN 1.")}},
         false,
         QStringLiteral("Enviando Ficha Celular"),
         Gobierno::SoloPrograma,
         QStringLiteral("027"),
         0},
    };
    return tabla;
}

// A single server's address and port. contador is passed to IniciaEnvioIndividual: 0, 2 and 4 for
// indices 001, 003 and 005.
struct EnvioServidor {
    QString boton;
    QString mensajeSinPlaca;
    Comprobacion servidor;
    Comprobacion puerto;
    QString indice;
    int contador;
};

const QList<EnvioServidor>& EnviosServidor()
{
    // Server 1 has its own no-board message; the other two use the common one.
    static const QList<EnvioServidor> tabla = {
        {Control::BotonEnviarServidor1,
         QStringLiteral("No hay tarjeta conectada. ¡Verifique!"),
         {Control::Servidor1, 1, QStringLiteral("Revisar dirección Servidor 1")},
         {Control::Puerto1, 1, QStringLiteral("Revisar dirección Puerto 1")},
         QStringLiteral("001"),
         0},
        {Control::BotonEnviarServidor2,
         kNoHayPlacaConectada,
         {Control::Servidor2, 1, QStringLiteral("Revisar dirección Servidor 2")},
         {Control::Puerto2, 1, QStringLiteral("Revisar dirección Puerto 2")},
         QStringLiteral("003"),
         2},
        {Control::BotonEnviarServidor3,
         kNoHayPlacaConectada,
         {Control::Servidor3, 1, QStringLiteral("Revisar dirección Servidor Alternativo")},
         {Control::Puerto3, 1, QStringLiteral("Revisar dirección Puerto Alternativo")},
         QStringLiteral("005"),
         4},
    };
    return tabla;
}

// Linear search, first match wins, returning null when no row has the button. The tables are
// function-local statics, so the returned pointer stays valid for the whole run.
template <typename T>
const T* BuscaBoton(const QList<T>& tabla, const QString& boton)
{
    for (const T& fila : tabla)
        if (fila.boton == boton)
            return &fila;
    return nullptr;
}

using Manejador = std::function<void(ComandosFicha&, const QString&)>;

const QHash<QString, Manejador>& Manejadores()
{
    // Built once, on first use. QHash::insert replaces an existing key, so a button listed in two
    // tables would go to the handler inserted last.
    static const QHash<QString, Manejador> tabla = [] {
        QHash<QString, Manejador> t;
        for (const LecturaFicha& l : Lecturas())
            t.insert(l.boton, [](ComandosFicha& c, const QString& b) { c.LeeFicha(b); });
        for (const EnvioFicha& e : Envios())
            t.insert(e.boton, [](ComandosFicha& c, const QString& b) { c.EnviaFicha(b); });
        for (const EnvioServidor& s : EnviosServidor())
            t.insert(s.boton, [](ComandosFicha& c, const QString& b) { c.EnviaServidor(b); });
        t.insert(Control::BotonEnviarKeepAlive, [](ComandosFicha& c, const QString&) { c.BEnviarKeepAliveClick(); });
        return t;
    }();
    return tabla;
}

}  // namespace

ComandosFicha::ComandosFicha(const ContextoFicha& f) : e_(f.e), enlace_(f.enlace), avance_(f.avance) {}

QStringList ComandosFicha::Botones()
{
    // The keys are sorted because QHash returns them in no fixed order.
    QStringList r = Manejadores().keys();
    r.sort();
    return r;
}

bool ComandosFicha::Pulsa(const QString& boton)
{
    const auto it = Manejadores().constFind(boton);
    if (it == Manejadores().constEnd())
        return false;
    // A disabled button still returns true, so the caller stops looking for another owner.
    if (e_.form.Habilitado(boton))
        (*it)(*this, boton);
    return true;
}

void ComandosFicha::LeeFicha(const QString& boton)
{
    if (const LecturaFicha* ficha = BuscaBoton(Lecturas(), boton))
        LeeFichaComun({e_, enlace_, avance_}, *ficha);
}

void ComandosFicha::EnviaFicha(const QString& boton)
{
    const EnvioFicha* envio = BuscaBoton(Envios(), boton);
    if (!envio || !HayPlacaConectada(e_))
        return;
    // conDhcp can be true only for Ethernet. With DHCP checked, all five address checks are
    // skipped and progress stays at 0. With DHCP off, each address must be non-empty and progress
    // starts at 16.
    const bool conDhcp = envio->comprobacionesSoloSinDhcp && e_.form.Marcado(Control::MarcaDhcp);
    if (!conDhcp && !PasaComprobaciones(e_, envio->comprobaciones))
        return;
    // Una contraseña que no se pudo descifrar no se envía vacía.
    if (const Parametro* primero = BuscaParametro(envio->indice)) {
        // The secret check covers the tab of the first parameter sent, and is skipped if that
        // index is not in the catalogue. It runs after the field checks, so an empty field is
        // reported first.
        const QString retenido = MotivoSecretoRetenido(e_.form, primero->ficha);
        if (!retenido.isEmpty()) {
            e_.vista.Mensaje(retenido);
            return;
        }
    }

    // The pause is cancelled only once every check has passed, so a rejected click leaves a
    // running chain alone.
    e_.pausa.Anula();
    avance_.PonAvance(0);
    e_.PonEstado(1, kAccionProgramando);
    e_.Registra(envio->registro);
    if (envio->gobierno == Gobierno::FichaCompleta)
        e_.cadena.IniciaEscrituraFicha();
    else
        e_.cadena.IniciaEscrituraCelular();
    // Progress is set after the chain starts and just before the first parameter goes out.
    avance_.PonAvance(conDhcp ? 0 : envio->avanceSinDhcp);
    EnviaParametro(e_, enlace_, envio->indice);
}

void ComandosFicha::EnviaServidor(const QString& boton)
{
    const EnvioServidor* envio = BuscaBoton(EnviosServidor(), boton);
    if (!envio || !HayPlacaConectada(e_, envio->mensajeSinPlaca))
        return;
    if (!PasaComprobaciones(e_, {envio->servidor, envio->puerto}))
        return;

    e_.pausa.Anula();
    avance_.PonAvance(0);
    e_.PonEstado(1, kAccionProgramando);
    // The row's contador reaches the chain before the first index is sent.
    e_.cadena.IniciaEnvioIndividual(envio->contador);
    avance_.PonAvance(0);
    EnviaParametro(e_, enlace_, envio->indice);
}

void ComandosFicha::BEnviarKeepAliveClick()
{
    if (!HayPlacaConectada(e_))
        return;
    e_.pausa.Anula();
    avance_.PonAvance(0);
    e_.PonEstado(1, kAccionProgramando);
    e_.Registra(QStringLiteral("Enviando Tiempo Keep Alive"));
    e_.cadena.IniciaEnvioKeepAlive();
    // Variable_actual is read after IniciaEnvioKeepAlive, so the index written is whatever that
    // call leaves there. The value comes straight from ValorKeepAlive instead of going through
    // EnviaParametro.
    enlace_.programa_QRL(e_.cadena.Variable_actual, ValorKeepAlive(e_.form));
}

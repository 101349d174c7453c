/*
 * Runs the Wifi tab: each button name maps through a static table to a method, and board replies
 * come back through AtiendeRespuesta and AtiendeConfirmacion. A scan reads index 047 and starts a
 * one-second countdown on the search button, which is also the scan's deadline; the reply is
 * parsed into a sorted list and announced with RedesCambiadas. A network test reads 062 or 063
 * under its own timer and shows the outcome as a coloured label. The state shared with the
 * dispatcher in e_.cadena (Variable_actual, EnviandoRedWifi) decides whether a late reply or an
 * expired deadline still belongs to the running sequence.
 */
#include "tabs/RedesWifi.h"

#include "base/Controles.h"
#include "base/Vista.h"
#include "link/EnlacePlaca.h"
#include "params/Avance.h"
#include "params/Catalogo.h"
#include "tabs/ArranqueFicha.h"
#include "tabs/SecretosRetenidos.h"

#include <algorithm>
#include <functional>

namespace {

const QString kSsid1 = Control::Ssid1;
const QString kClave1 = Control::ClaveWifi1;
const QString kSsid2 = Control::Ssid2;
const QString kClave2 = Control::ClaveWifi2;
const QString kEtiqueta1 = Control::EtiquetaPruebaWifi1;
const QString kEtiqueta2 = Control::EtiquetaPruebaWifi2;
const QString kBuscar = Control::BotonBuscarRedes;
const QString kProbar1 = Control::BotonProbarWifi1;
const QString kProbar2 = Control::BotonProbarWifi2;
const QString kCaptionBuscar = QStringLiteral("Buscar Redes");
const QString kTituloConfirmacion = QStringLiteral("Confirmación");
// Scan replies and "request sent" notices are recognised by this index. Any test index other than
// kPruebaPrincipal is shown on the second label.
const QString kIndiceEscaneo = QStringLiteral("047");
const QString kPruebaPrincipal = QStringLiteral("062");

// Los campos de una red y los de la otra.
struct RedConfigurada {
    QString ssid;
    QString clave;
    QString otroSsid;
    QString indiceSsid;
    QString indiceClave;
    QString etiqueta;
};

// Any value other than 2 returns the primary network, including 0 or 3, so callers must check the
// range first, as EnviaRedWifi does. otroSsid lets a send reject an SSID that matches the other
// network's.
const RedConfigurada& Red(int red)
{
    static const RedConfigurada principal = {kSsid1, kClave1, kSsid2, QStringLiteral("045"), QStringLiteral("046"), kEtiqueta1};
    static const RedConfigurada secundaria = {kSsid2, kClave2, kSsid1, QStringLiteral("048"), QStringLiteral("049"), kEtiqueta2};
    return red == 2 ? secundaria : principal;
}

// For example, "063" and any other index except "062" map to kEtiqueta2.
QString EtiquetaDePrueba(const QString& indice) { return indice == kPruebaPrincipal ? kEtiqueta1 : kEtiqueta2; }

// Comparación sin distinguir mayúsculas de minúsculas en a-z; el resto por
// su código, como lo ordena la placa en sus propias listas.
int ComparaSinCaso(const QString& a, const QString& b)
{
    // Only ASCII a–z is folded, so "abc" and "ABC" compare equal. 'ñ' keeps its own code and is
    // not matched to 'Ñ'.
    const auto mayuscula = [](QChar c) {
        const char16_t u = c.unicode();
        return (u >= u'a' && u <= u'z') ? char16_t(u - u'a' + u'A') : u;
    };
    const qsizetype n = std::min(a.size(), b.size());
    for (qsizetype i = 0; i < n; ++i) {
        const char16_t x = mayuscula(a.at(i));
        const char16_t y = mayuscula(b.at(i));
        if (x != y)
            return x < y ? -1 : 1;
    }
    // When one name is a prefix of the other, the shorter one sorts first: "Red" comes before
    // "Redes".
    return a.size() == b.size() ? 0 : (a.size() < b.size() ? -1 : 1);
}

using Manejador = std::function<void(RedesWifi&)>;

// The table is built once. Botones and Pulsa both read it, so any button added here is both listed
// and handled.
const QHash<QString, Manejador>& Manejadores()
{
    static const QHash<QString, Manejador> tabla = {
        {Control::BotonBuscarRedes, [](RedesWifi& w) { w.BuscaRedes(); }},
        {Control::BotonBorrarRedes, [](RedesWifi& w) { w.BorraRedes(); }},
        {Control::BotonLeerFichaWifi, [](RedesWifi& w) { w.LeeFichaWifi(); }},
        {Control::BotonEnviarFichaWifi, [](RedesWifi& w) { w.EnviaFichaWifi(); }},
        {Control::BotonProbarWifi1, [](RedesWifi& w) { w.ProbarRedWifi(QStringLiteral("062")); }},
        {Control::BotonProbarWifi2, [](RedesWifi& w) { w.ProbarRedWifi(QStringLiteral("063")); }},
        {Control::BotonEnviarWifi1, [](RedesWifi& w) { w.EnviaRedWifi(1); }},
        {Control::BotonEnviarWifi2, [](RedesWifi& w) { w.EnviaRedWifi(2); }},
    };
    return tabla;
}

}  // namespace

RedesWifi::RedesWifi(const ContextoFicha& f)
    : ContWifi(0), TWifi(f.e.reloj, 1000, {}, true), FTimerTestWifi(f.e.reloj, f.e.ajustes.Entero(Clave::PruebaWifiMs), {}),
      e_(f.e), enlace_(f.enlace), avance_(f.avance)
{
    // This is set here and not in the initializer list because ContWifi is declared before e_, so
    // e_.ajustes is not yet bound while members are being initialized.
    ContWifi = SegundosEscaneo();
    TWifi.PonManejador([this] { TWifiTimer(); });
    FTimerTestWifi.PonManejador([this] { TimerTestWifiTimer(); });
    connect(&e_.form, &Formulario::Cambiado, this, &RedesWifi::AlCambiar);
    // La petición pudo esperar su turno tras "Detener" (link/LineaOcupada.h):
    // el plazo de la placa cuenta desde que sale.
    connect(&enlace_, &EnlacePlaca::PeticionEnviada, this, [this](const QString& indice, const QString&, bool escritura) {
        // Writes are ignored. A read restarts its timer only if that timer is still active, so the
        // deadline runs from the moment the request actually leaves, and a timer that has already
        // been stopped is not revived.
        if (escritura)
            return;
        if (indice == kIndiceEscaneo && TWifi.Activo()) {
            ContWifi = SegundosEscaneo();
            e_.form.PonTexto(kBuscar, QString::number(ContWifi));
            TWifi.Inicia();
        } else if (indice == FIndiceTestWifi && FTimerTestWifi.Activo()) {
            FTimerTestWifi.Inicia();
        }
    });
    e_.form.PonTexto(kBuscar, kCaptionBuscar);
    ActualizaBotonesProbarWifi();
}

RedesWifi::~RedesWifi() = default;

QStringList RedesWifi::Botones()
{
    // QHash order is unspecified, so the keys are sorted to give a stable list.
    QStringList r = Manejadores().keys();
    r.sort();
    return r;
}

bool RedesWifi::Pulsa(const QString& boton)
{
    const auto it = Manejadores().constFind(boton);
    if (it == Manejadores().constEnd())
        return false;
    // A disabled button still returns true, so the caller treats it as belonging to this tab and
    // does not look for another owner.
    if (e_.form.Habilitado(boton))
        (*it)(*this);
    return true;
}

int RedesWifi::SegundosEscaneo() const
{
    const int ms = e_.ajustes.Entero(Clave::EscaneoWifiMs);
    // Rounds milliseconds up to whole seconds, with a minimum of 1. For example, 4500 gives
    // 5499/1000 = 5, and 0 or any negative setting gives 1.
    return std::max(1, (ms + 999) / 1000);
}

// --- Escaneo y lista de redes ---

QList<RedWifi> RedesWifi::LeeRedesWifi(const QString& datos)
{
    QList<RedWifi> redes;
    // Entries are separated by '|' and each entry has the form "ssid,level". Empty data splits
    // into one empty element with a single part, which is dropped, so the result is an empty list.
    for (const QStringView elemento : QStringView(datos).split(QLatin1Char('|'))) {
        const QList<QStringView> partes = elemento.split(QLatin1Char(','));
        // Un nombre con "," o "|" no se puede representar: el elemento se descarta.
        if (partes.size() != 2)
            continue;
        bool esNumero = false;
        // A non-numeric level does not drop the network; it is kept with level 0.
        int nivel = partes.at(1).toInt(&esNumero, 10);
        if (!esNumero)
            nivel = 0;
        redes.append(RedWifi{partes.at(0).toString(), nivel});
    }
    // Sorts by level, highest first, then by name ignoring case. For example, "casa,3|Bar,x|Ofi,3"
    // becomes casa(3), Ofi(3), Bar(0). stable_sort keeps arrival order for names that are equal
    // ignoring case.
    std::stable_sort(redes.begin(), redes.end(), [](const RedWifi& a, const RedWifi& b) {
        if (a.nivel != b.nivel)
            return a.nivel > b.nivel;
        return ComparaSinCaso(a.ssid, b.ssid) < 0;
    });
    return redes;
}

void RedesWifi::ParseWiFiData(const QString& datos)
{
    redes_ = LeeRedesWifi(datos);
    emit RedesCambiadas();
}

bool RedesWifi::AtiendeRespuesta(const QString& indice, const QString& valor)
{
    if (indice == kIndiceEscaneo) {
        // A 047 line is always claimed. While Contador_Variable is non-zero it is neither logged
        // nor parsed, and the scan is not ended.
        if (e_.cadena.Contador_Variable == 0) {
            e_.Registra(valor);
            ParseWiFiData(valor);
            TerminaEscaneo();
        }
        return true;
    }
    if (indice == QLatin1String("062") || indice == QLatin1String("063")) {
        // Both test indices are routed here whatever the chain is waiting for;
        // MuestraResultadoTestWifi itself decides whether the wait ends.
        MuestraResultadoTestWifi(indice, valor);
        return true;
    }
    return false;
}

bool RedesWifi::AtiendeConfirmacion(const QString& indice)
{
    const bool deUnaRed = indice == Red(1).indiceSsid || indice == Red(1).indiceClave || indice == Red(2).indiceSsid
        || indice == Red(2).indiceClave;
    // Claims only confirmations for 045, 046, 048 or 049, and only while a single-network send is
    // running. The next step runs after the normal pause, so ContinuaEnvioRedWifi checks again
    // that the sequence is still alive.
    if (e_.cadena.EnviandoRedWifi == 0 || !deUnaRed)
        return false;
    e_.pausa.Pausa(e_.PausaNormal(), [this, indice] { ContinuaEnvioRedWifi(indice); });
    return true;
}

void RedesWifi::LimpiaRedesWifi()
{
    redes_.clear();
    emit RedesCambiadas();
}

void RedesWifi::BuscaRedes()
{
    // Sin comprobar la conexión: el enlace decide qué pasa si no hay placa.
    e_.pausa.Anula();
    LimpiaRedesWifi();
    // Mientras la placa busca, la barra lo dice: hasta su respuesta o el fin
    // de la cuenta atrás no arranca otra secuencia.
    e_.PonEstado(1, QStringLiteral("Acción: Buscando redes WiFi ... "));
    e_.Registra(QStringLiteral("Buscando redes WiFi"));
    // The chain is told to expect the scan before the read goes out, so the 047 reply finds it
    // waiting. The button stays disabled until the countdown ends.
    e_.cadena.IniciaEscaneoWifi();
    enlace_.Lee(kIndiceEscaneo);
    ContWifi = SegundosEscaneo();
    e_.form.PonTexto(kBuscar, QString::number(ContWifi));
    TWifi.Inicia();
    e_.form.PonHabilitado(kBuscar, false);
}

void RedesWifi::TWifiTimer()
{
    // Counts down one second per tick. For example, with a 3000 ms setting the button shows 3,
    // then 2, then 1, and on the third tick it gets its caption back.
    --ContWifi;
    if (ContWifi > 0) {
        e_.form.PonTexto(kBuscar, QString::number(ContWifi));
        return;
    }
    e_.form.PonTexto(kBuscar, kCaptionBuscar);
    ContWifi = SegundosEscaneo();
    TWifi.Detiene();
    e_.form.PonHabilitado(kBuscar, true);
    // La cuenta atrás es el plazo de la búsqueda: si la placa no contestó,
    // se deja de esperar (solo si la búsqueda es lo que se espera).
    if (e_.cadena.Variable_actual == kIndiceEscaneo) {
        e_.Registra(QStringLiteral("La placa no contestó la búsqueda de redes WiFi"));
        TerminaEscaneo();
    }
}

void RedesWifi::TerminaEscaneo()
{
    e_.cadena.NoEsperaNada();
    e_.PonEstado(1, kAccionNinguna);
}

void RedesWifi::Detiene() { TerminaEsperas(QStringLiteral("Prueba detenida")); }

void RedesWifi::AlCortarseCadena() { TerminaEsperas(QStringLiteral("Prueba no enviada")); }

void RedesWifi::AlPerderPlaca() { TerminaEsperas(QStringLiteral("Placa desconectada")); }

void RedesWifi::TerminaEsperas(const QString& textoPrueba)
{
    // The two waits are checked independently, so a scan and a test that are both pending are each
    // closed. The test label turns grey and shows the reason.
    if (TWifi.Activo()) {
        TWifi.Detiene();
        ContWifi = SegundosEscaneo();
        e_.form.PonTexto(kBuscar, kCaptionBuscar);
        e_.form.PonHabilitado(kBuscar, true);
    }
    if (FTimerTestWifi.Activo()) {
        FTimerTestWifi.Detiene();
        PonEtiqueta(EtiquetaDePrueba(FIndiceTestWifi), ColorWifi::Gris, textoPrueba);
        ActualizaBotonesProbarWifi();
    }
}

void RedesWifi::BorraRedes()
{
    LimpiaRedesWifi();
    for (const QString& campo : {kSsid1, kClave1, kSsid2, kClave2})
        e_.PonCampo(campo, QString());
}

void RedesWifi::UpdateSSIDFromSelectedRow(int fila)
{
    if (fila < 0) {
        e_.PonCampo(kSsid1, QString());
        e_.PonCampo(kSsid2, QString());
        return;
    }
    // La fila vacía de una lista sin redes también se puede elegir.
    const QString ssid = fila < redes_.size() ? redes_.at(fila).ssid : QString();
    if (e_.form.Marcado(Control::RadioEligeWifi1))
        e_.PonCampo(kSsid1, ssid);
    else if (e_.form.Marcado(Control::RadioEligeWifi2))
        e_.PonCampo(kSsid2, ssid);
}

// --- Prueba de red ---

void RedesWifi::AlCambiar(const QString& control, Propiedad propiedad)
{
    // WifiDatosChange
    if (propiedad == Propiedad::Texto && (control == kSsid1 || control == kClave1 || control == kSsid2 || control == kClave2))
        ActualizaBotonesProbarWifi();
}

void RedesWifi::ActualizaBotonesProbarWifi()
{
    if (FTimerTestWifi.Activo()) {
        e_.form.PonHabilitado(kProbar1, false);
        e_.form.PonHabilitado(kProbar2, false);
        return;
    }
    // The SSID counts only if it has non-blank characters, while the key is not trimmed, so a key
    // made only of spaces still enables the button.
    e_.form.PonHabilitado(kProbar1, !e_.Campo(kSsid1).trimmed().isEmpty() && !e_.Campo(kClave1).isEmpty());
    e_.form.PonHabilitado(kProbar2, !e_.Campo(kSsid2).trimmed().isEmpty() && !e_.Campo(kClave2).isEmpty());
}

void RedesWifi::PonEtiqueta(const QString& etiqueta, unsigned rgb, const QString& texto)
{
    // Colours default to Marino, so setting Marino on a label that has never been coloured emits
    // nothing. The signal fires only on an actual change.
    if (colores_.value(etiqueta, ColorWifi::Marino) != rgb) {
        colores_.insert(etiqueta, rgb);
        emit ColorEtiquetaCambiado(etiqueta, rgb);
    }
    e_.PonCampo(etiqueta, texto);
}

void RedesWifi::ProbarRedWifi(const QString& indice)
{
    if (!HayPlacaConectada(e_))
        return;
    e_.pausa.Anula();
    PonEtiqueta(EtiquetaDePrueba(indice), ColorWifi::Marino, QStringLiteral("Probando conexión..."));
    e_.form.PonHabilitado(kProbar1, false);
    e_.form.PonHabilitado(kProbar2, false);
    e_.PonEstado(1, QStringLiteral("Acción: Probando red Wifi ... "));
    e_.Registra(QStringLiteral("Probando red Wifi (") + indice + QLatin1Char(')'));
    // The index is stored before the read goes out so that the "request sent" handler in the
    // constructor can match it. The interval is read again for each test, and Detiene followed by
    // Inicia restarts the deadline from full.
    FIndiceTestWifi = indice;
    e_.cadena.IniciaPruebaWifi();
    enlace_.Lee(indice);
    FTimerTestWifi.PonIntervalo(e_.ajustes.Entero(Clave::PruebaWifiMs));
    FTimerTestWifi.Detiene();
    FTimerTestWifi.Inicia();
}

void RedesWifi::TimerTestWifiTimer()
{
    // The expired deadline is reported as an empty result, which shows "Sin respuesta de la
    // placa", but only once e_.pausa reports it is free.
    e_.pausa.CuandoLibre([this] { MuestraResultadoTestWifi(FIndiceTestWifi, QString()); });
}

void RedesWifi::MuestraResultadoTestWifi(const QString& indice, const QString& resultado)
{
    // Un plazo solo acaba lo que él empezó: si ya se espera otra cosa (otra
    // cadena arrancó, o se detuvo), la etiqueta dice el resultado y nada más.
    const bool esLaEspera = e_.cadena.Variable_actual == indice;
    FTimerTestWifi.Detiene();
    const QString etiqueta = EtiquetaDePrueba(indice);
    // Matching is trimmed and ignores case, so " ok " counts as OK. Any other non-empty reply is
    // shown exactly as received, without trimming.
    const QString r = resultado.trimmed().toUpper();
    if (r == QStringLiteral("OK"))
        PonEtiqueta(etiqueta, ColorWifi::Verde, QStringLiteral("✔ Conectado a la red"));
    else if (r == QStringLiteral("ERROR"))
        PonEtiqueta(etiqueta, ColorWifi::Rojo, QStringLiteral("✖ No se pudo conectar"));
    else if (!r.isEmpty())
        PonEtiqueta(etiqueta, ColorWifi::Gris, QStringLiteral("Respuesta: ") + resultado);
    else
        PonEtiqueta(etiqueta, ColorWifi::Gris, QStringLiteral("Sin respuesta de la placa"));
    // The log records the text that was just placed on the label.
    e_.Registra(QStringLiteral("Prueba red Wifi (") + indice + QStringLiteral("): ") + e_.Campo(etiqueta));
    ActualizaBotonesProbarWifi();
    if (!esLaEspera)
        return;
    // Una respuesta que llegue tarde ya no se acepta.
    e_.cadena.NoEsperaNada();
    e_.PonEstado(1, kAccionNinguna);
}

// --- Envío de una sola red ---

void RedesWifi::EnviaRedWifi(int red)
{
    // Only 1 and 2 are accepted, because Red() would map any other value to the primary network.
    if (red != 1 && red != 2)
        return;
    if (!HayPlacaConectada(e_) || RechazaSecretoRetenido())
        return;
    const RedConfigurada& r = Red(red);
    const QString ssid = e_.Campo(r.ssid);
    // A non-empty SSID needs a key and must not equal the other network's SSID; the comparison is
    // exact and case-sensitive. An empty SSID is sent as-is only if the user confirms deleting the
    // network.
    if (!ssid.isEmpty()) {
        if (e_.Campo(r.clave).isEmpty()) {
            e_.vista.Mensaje(QStringLiteral("Revisar Contraseña del Wifi."));
            e_.vista.EnfocaCampo(r.clave);
            return;
        }
        if (ssid == e_.Campo(r.otroSsid)) {
            e_.vista.Mensaje(QStringLiteral("La Red Secundaria debe ser diferente a la Red Principal. ¡Verifique!"));
            e_.vista.EnfocaCampo(r.ssid);
            return;
        }
    } else if (!e_.vista.Pregunta(QStringLiteral("¿No hay SSID, desea borrar esta red de la placa?"), kTituloConfirmacion)) {
        e_.vista.EnfocaCampo(r.ssid);
        return;
    }

    e_.pausa.Anula();
    avance_.PonAvance(0);
    e_.PonEstado(1, kAccionProgramando);
    e_.Registra(QStringLiteral("Enviando red Wifi ") + QString::number(red));
    e_.cadena.IniciaEnvioRedWifi(red);
    // Only the SSID is written here. Its key follows from ContinuaEnvioRedWifi once the SSID is
    // confirmed.
    EnviaParametro(e_, enlace_, r.indiceSsid);
}

bool RedesWifi::ContinuaEnvioRedWifi(const QString& indice)
{
    // Si algo terminó la secuencia durante la pausa (desconexión, rechazo
    // del envío, plazo vencido), no se sigue escribiendo.
    if (e_.cadena.EnviandoRedWifi == 0)
        return false;
    // An SSID confirmation sends the matching key: 045 is followed by 046, and 048 by 049.
    if (indice == Red(1).indiceSsid || indice == Red(2).indiceSsid) {
        avance_.AjustaAvance(2, 1);
        EnviaParametro(e_, enlace_, indice == Red(1).indiceSsid ? Red(1).indiceClave : Red(2).indiceClave);
        return true;
    }
    // A key confirmation completes the two-step send.
    if (indice == Red(1).indiceClave || indice == Red(2).indiceClave) {
        TerminaEnvioRedWifi();
        return true;
    }
    return false;
}

void RedesWifi::TerminaEnvioRedWifi()
{
    // The network number is read before the chain's TerminaEnvioRedWifi runs, so the log entry and
    // the cleared label are those of the send being finished.
    const int red = e_.cadena.EnviandoRedWifi;
    avance_.AjustaAvance(2, 2);
    e_.Registra(QStringLiteral("Programada red Wifi ") + QString::number(red));
    // La red guardada cambió: el resultado de la prueba anterior ya no vale.
    e_.PonCampo(Red(red).etiqueta, QString());
    e_.cadena.TerminaEnvioRedWifi();
    avance_.PonAvance(100);
    e_.PonEstado(1, kAccionNinguna);
}

// --- Ficha completa ---

void RedesWifi::LeeFichaWifi()
{
    // Built once: the four fields, the log text and the first index read, 045, for the shared tab
    // read routine.
    static const LecturaFicha ficha = {
        Control::BotonLeerFichaWifi, {kSsid1, kClave1, kSsid2, kClave2}, {}, QStringLiteral("Leyendo Ficha Wifi"), true,
        QStringLiteral("045")};
    LeeFichaComun({e_, enlace_, avance_}, ficha);
}

// Una contraseña que no se pudo descifrar de un archivo no se envía vacía.
bool RedesWifi::RechazaSecretoRetenido()
{
    const QString motivo = MotivoSecretoRetenido(e_.form, Control::FichaWifi);
    // An empty reason means nothing is withheld. Any other reason is shown and blocks the send.
    if (!motivo.isEmpty())
        e_.vista.Mensaje(motivo);
    return !motivo.isEmpty();
}

void RedesWifi::EnviaFichaWifi()
{
    if (!HayPlacaConectada(e_) || RechazaSecretoRetenido())
        return;
    const auto rechaza = [this](const QString& mensaje, const QString& campo) {
        e_.vista.Mensaje(mensaje);
        e_.vista.EnfocaCampo(campo);
    };
    // If the primary SSID is empty and deletion is confirmed, its key is cleared and the key check
    // is skipped. For the secondary network, the key check applies only when its SSID is
    // non-empty.
    bool borraPrincipal = false;
    if (e_.Campo(kSsid1).isEmpty()) {
        if (!e_.vista.Pregunta(QStringLiteral("¿No hay SSID Principal, desea borrar el parámetro?"), kTituloConfirmacion)) {
            e_.vista.EnfocaCampo(kSsid1);
            return;
        }
        e_.PonCampo(kClave1, QString());
        borraPrincipal = true;
    }
    if (!borraPrincipal && e_.Campo(kClave1).isEmpty())
        return rechaza(QStringLiteral("Revisar Contraseña principal."), kClave1);
    if (e_.Campo(kSsid2).isEmpty()) {
        if (!e_.vista.Pregunta(QStringLiteral("¿No hay SSID Secundario, desea borrar el parámetro?"), kTituloConfirmacion)) {
            e_.vista.EnfocaCampo(kSsid2);
            return;
        }
        e_.PonCampo(kClave2, QString());
    }
    if (!e_.Campo(kSsid2).isEmpty() && e_.Campo(kClave2).isEmpty())
        return rechaza(QStringLiteral("Revisar Contraseña secundaria."), kClave2);
    // Identical SSIDs are rejected only when the primary network has both SSID and key; two empty
    // SSIDs pass. For example, "Casa" in both fields with keys set moves focus to the secondary
    // SSID.
    if (!e_.Campo(kSsid1).isEmpty() && !e_.Campo(kClave1).isEmpty() && e_.Campo(kSsid1) == e_.Campo(kSsid2))
        return rechaza(QStringLiteral("La Red Secundaria debe ser diferente a la Red Principal. ¡Verifique!"), kSsid2);

    e_.pausa.Anula();
    avance_.PonAvance(0);
    e_.PonEstado(1, kAccionProgramando);
    e_.Registra(QStringLiteral("Enviando Ficha Wifi"));
    e_.cadena.IniciaEscrituraFicha();
    avance_.PonAvance(0);
    // Only the first write, 045, goes out from here; the chain started by IniciaEscrituraFicha
    // carries the rest.
    EnviaParametro(e_, enlace_, QStringLiteral("045"));
}

#include "tabs/RedesWifi.h"

#include "base/Vista.h"
#include "motor/Programador.h"
#include "params/Avance.h"
#include "params/Catalogo.h"
#include "tabs/ArranqueFicha.h"

#include <algorithm>
#include <functional>

namespace {

const QString kSsid1 = QStringLiteral("LESSID1");
const QString kClave1 = QStringLiteral("LEPSWSSID1");
const QString kSsid2 = QStringLiteral("LESSID2");
const QString kClave2 = QStringLiteral("LEPSWSSID2");
const QString kEtiqueta1 = QStringLiteral("LblTestWifi1");
const QString kEtiqueta2 = QStringLiteral("LblTestWifi2");
const QString kBuscar = QStringLiteral("Button14");
const QString kProbar1 = QStringLiteral("Button25");
const QString kProbar2 = QStringLiteral("Button27");
const QString kCaptionBuscar = QStringLiteral("Buscar Redes");
const QString kTituloConfirmacion = QStringLiteral("Confirmacion");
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

const RedConfigurada& Red(int red)
{
    static const RedConfigurada principal = {kSsid1, kClave1, kSsid2, QStringLiteral("045"), QStringLiteral("046"), kEtiqueta1};
    static const RedConfigurada secundaria = {kSsid2, kClave2, kSsid1, QStringLiteral("048"), QStringLiteral("049"), kEtiqueta2};
    return red == 2 ? secundaria : principal;
}

QString EtiquetaDePrueba(const QString& indice) { return indice == kPruebaPrincipal ? kEtiqueta1 : kEtiqueta2; }

// Comparación sin distinguir mayúsculas de minúsculas en a-z; el resto por
// su código, como lo ordena la placa en sus propias listas.
int ComparaSinCaso(const QString& a, const QString& b)
{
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
    return a.size() == b.size() ? 0 : (a.size() < b.size() ? -1 : 1);
}

using Manejador = std::function<void(RedesWifi&)>;

const QHash<QString, Manejador>& Manejadores()
{
    static const QHash<QString, Manejador> tabla = {
        {QStringLiteral("Button14"), [](RedesWifi& w) { w.BuscaRedes(); }},
        {QStringLiteral("Button21"), [](RedesWifi& w) { w.BorraRedes(); }},
        {QStringLiteral("Button15"), [](RedesWifi& w) { w.LeeFichaWifi(); }},
        {QStringLiteral("Button16"), [](RedesWifi& w) { w.EnviaFichaWifi(); }},
        {QStringLiteral("Button25"), [](RedesWifi& w) { w.ProbarRedWifi(QStringLiteral("062")); }},
        {QStringLiteral("Button27"), [](RedesWifi& w) { w.ProbarRedWifi(QStringLiteral("063")); }},
        {QStringLiteral("Button26"), [](RedesWifi& w) { w.EnviaRedWifi(1); }},
        {QStringLiteral("Button28"), [](RedesWifi& w) { w.EnviaRedWifi(2); }},
    };
    return tabla;
}

}  // namespace

RedesWifi::RedesWifi(Programador& p)
    : ContWifi(0), TWifi(p.reloj, 1000, {}, true), FTimerTestWifi(p.reloj, p.ajustes.Entero(Clave::PruebaWifiMs), {}), p_(p)
{
    ContWifi = SegundosEscaneo();
    TWifi.PonManejador([this] { TWifiTimer(); });
    FTimerTestWifi.PonManejador([this] { TimerTestWifiTimer(); });
    connect(&p_.form, &Formulario::Cambiado, this, &RedesWifi::AlCambiar);
    p_.form.PonTexto(kBuscar, kCaptionBuscar);
    ActualizaBotonesProbarWifi();
}

RedesWifi::~RedesWifi() = default;

QStringList RedesWifi::Botones()
{
    QStringList r = Manejadores().keys();
    r.sort();
    return r;
}

bool RedesWifi::Pulsa(const QString& boton)
{
    const auto it = Manejadores().constFind(boton);
    if (it == Manejadores().constEnd())
        return false;
    if (p_.form.Habilitado(boton))
        (*it)(*this);
    return true;
}

int RedesWifi::SegundosEscaneo() const
{
    const int ms = p_.ajustes.Entero(Clave::EscaneoWifiMs);
    return std::max(1, (ms + 999) / 1000);
}

// --- Escaneo y lista de redes ---

QList<RedWifi> RedesWifi::LeeRedesWifi(const QString& datos)
{
    QList<RedWifi> redes;
    for (const QStringView elemento : QStringView(datos).split(QLatin1Char('|'))) {
        const QList<QStringView> partes = elemento.split(QLatin1Char(','));
        // Un nombre con "," o "|" no se puede representar: el elemento se descarta.
        if (partes.size() != 2)
            continue;
        bool esNumero = false;
        int nivel = partes.at(1).toInt(&esNumero, 10);
        if (!esNumero)
            nivel = 0;
        redes.append(RedWifi{partes.at(0).toString(), nivel});
    }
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

void RedesWifi::LimpiaRedesWifi()
{
    redes_.clear();
    emit RedesCambiadas();
}

void RedesWifi::BuscaRedes()
{
    // Sin comprobar la conexión: el enlace decide qué pasa si no hay placa.
    p_.IniciaSecuencia();
    LimpiaRedesWifi();
    p_.Contador_Variable = 0;
    p_.Lee(kIndiceEscaneo);
    ContWifi = SegundosEscaneo();
    p_.form.PonTexto(kBuscar, QString::number(ContWifi));
    TWifi.Inicia();
    p_.form.PonHabilitado(kBuscar, false);
}

void RedesWifi::TWifiTimer()
{
    --ContWifi;
    if (ContWifi > 0) {
        p_.form.PonTexto(kBuscar, QString::number(ContWifi));
        return;
    }
    p_.form.PonTexto(kBuscar, kCaptionBuscar);
    ContWifi = SegundosEscaneo();
    TWifi.Detiene();
    p_.form.PonHabilitado(kBuscar, true);
}

void RedesWifi::BorraRedes()
{
    LimpiaRedesWifi();
    for (const QString& campo : {kSsid1, kClave1, kSsid2, kClave2})
        p_.PonCampo(campo, QString());
}

void RedesWifi::UpdateSSIDFromSelectedRow(int fila)
{
    if (fila < 0) {
        p_.PonCampo(kSsid1, QString());
        p_.PonCampo(kSsid2, QString());
        return;
    }
    // La fila vacía de una lista sin redes también se puede elegir.
    const QString ssid = fila < redes_.size() ? redes_.at(fila).ssid : QString();
    if (p_.form.Marcado(QStringLiteral("RadioButton7")))
        p_.PonCampo(kSsid1, ssid);
    else if (p_.form.Marcado(QStringLiteral("RadioButton8")))
        p_.PonCampo(kSsid2, ssid);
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
        p_.form.PonHabilitado(kProbar1, false);
        p_.form.PonHabilitado(kProbar2, false);
        return;
    }
    p_.form.PonHabilitado(kProbar1, !p_.Campo(kSsid1).trimmed().isEmpty() && !p_.Campo(kClave1).isEmpty());
    p_.form.PonHabilitado(kProbar2, !p_.Campo(kSsid2).trimmed().isEmpty() && !p_.Campo(kClave2).isEmpty());
}

void RedesWifi::PonEtiqueta(const QString& etiqueta, unsigned rgb, const QString& texto)
{
    if (colores_.value(etiqueta, ColorWifi::Marino) != rgb) {
        colores_.insert(etiqueta, rgb);
        emit ColorEtiquetaCambiado(etiqueta, rgb);
    }
    p_.PonCampo(etiqueta, texto);
}

void RedesWifi::ProbarRedWifi(const QString& indice)
{
    if (!HayPlacaConectada(p_))
        return;
    p_.IniciaSecuencia();
    PonEtiqueta(EtiquetaDePrueba(indice), ColorWifi::Marino, QStringLiteral("Probando conexión..."));
    p_.form.PonHabilitado(kProbar1, false);
    p_.form.PonHabilitado(kProbar2, false);
    p_.PonEstado(1, QStringLiteral("Accción: Probando red Wifi ... "));
    p_.Registra(QStringLiteral("Probando red Wifi (") + indice + QLatin1Char(')'));
    FIndiceTestWifi = indice;
    p_.global = false;
    p_.LeerSoloFicha = false;
    p_.Contador_Variable = 0;
    p_.Lee(indice);
    FTimerTestWifi.PonIntervalo(p_.ajustes.Entero(Clave::PruebaWifiMs));
    FTimerTestWifi.Detiene();
    FTimerTestWifi.Inicia();
}

void RedesWifi::TimerTestWifiTimer() { MuestraResultadoTestWifi(FIndiceTestWifi, QString()); }

void RedesWifi::MuestraResultadoTestWifi(const QString& indice, const QString& resultado)
{
    FTimerTestWifi.Detiene();
    const QString etiqueta = EtiquetaDePrueba(indice);
    const QString r = resultado.trimmed().toUpper();
    if (r == QStringLiteral("OK"))
        PonEtiqueta(etiqueta, ColorWifi::Verde, QStringLiteral("✔ Conectado a la red"));
    else if (r == QStringLiteral("ERROR"))
        PonEtiqueta(etiqueta, ColorWifi::Rojo, QStringLiteral("✖ No se pudo conectar"));
    else if (!r.isEmpty())
        PonEtiqueta(etiqueta, ColorWifi::Gris, QStringLiteral("Respuesta: ") + resultado);
    else
        PonEtiqueta(etiqueta, ColorWifi::Gris, QStringLiteral("Sin respuesta de la placa"));
    p_.Registra(QStringLiteral("Prueba red Wifi (") + indice + QStringLiteral("): ") + p_.Campo(etiqueta));
    // Una respuesta que llegue tarde ya no se acepta.
    p_.Variable_actual = QStringLiteral("000");
    ActualizaBotonesProbarWifi();
    p_.PonEstado(1, kAccionNinguna);
}

// --- Envío de una sola red ---

void RedesWifi::EnviaRedWifi(int red)
{
    if (red != 1 && red != 2)
        return;
    if (!HayPlacaConectada(p_))
        return;
    const RedConfigurada& r = Red(red);
    const QString ssid = p_.Campo(r.ssid);
    if (!ssid.isEmpty()) {
        if (p_.Campo(r.clave).isEmpty()) {
            p_.vista.Mensaje(QStringLiteral("Revisar Contraseña del Wifi."));
            p_.vista.EnfocaCampo(r.clave);
            return;
        }
        if (ssid == p_.Campo(r.otroSsid)) {
            p_.vista.Mensaje(QStringLiteral("La Red Secundaria debe ser diferente a la Red Principal. ¡Verifique!"));
            p_.vista.EnfocaCampo(r.ssid);
            return;
        }
    } else if (!p_.vista.Pregunta(QStringLiteral("¿No hay SSID, desea borrar esta red de la placa?"), kTituloConfirmacion)) {
        p_.vista.EnfocaCampo(r.ssid);
        return;
    }

    p_.IniciaSecuencia();
    p_.avance->PonAvance(0);
    p_.PonEstado(1, kAccionProgramando);
    p_.Registra(QStringLiteral("Enviando red Wifi ") + QString::number(red));
    p_.Boton_Individual = false;
    p_.ProgramaSoloFicha = false;
    p_.global = false;
    p_.Contador_Variable = 0;
    p_.EnviandoRedWifi = red;
    EnviaParametro(p_, r.indiceSsid);
}

bool RedesWifi::ContinuaEnvioRedWifi(const QString& indice)
{
    // Si algo terminó la secuencia durante la pausa (desconexión, rechazo
    // del envío, plazo vencido), no se sigue escribiendo.
    if (p_.EnviandoRedWifi == 0)
        return false;
    if (indice == Red(1).indiceSsid || indice == Red(2).indiceSsid) {
        p_.avance->AjustaAvance(2, 1);
        EnviaParametro(p_, indice == Red(1).indiceSsid ? Red(1).indiceClave : Red(2).indiceClave);
        return true;
    }
    if (indice == Red(1).indiceClave || indice == Red(2).indiceClave) {
        TerminaEnvioRedWifi();
        return true;
    }
    return false;
}

void RedesWifi::TerminaEnvioRedWifi()
{
    const int red = p_.EnviandoRedWifi;
    p_.avance->AjustaAvance(2, 2);
    p_.Registra(QStringLiteral("Programada red Wifi ") + QString::number(red));
    // La red guardada cambió: el resultado de la prueba anterior ya no vale.
    p_.PonCampo(Red(red).etiqueta, QString());
    p_.EnviandoRedWifi = 0;
    p_.Contador_Variable = 0;
    p_.avance->PonAvance(100);
    p_.PonEstado(1, kAccionNinguna);
}

// --- Ficha completa ---

void RedesWifi::LeeFichaWifi()
{
    static const LecturaFicha ficha = {
        QStringLiteral("Button15"), {kSsid1, kClave1, kSsid2, kClave2}, {}, QStringLiteral("Leyendo Ficha Wifi"), true,
        QStringLiteral("045")};
    LeeFichaComun(p_, ficha);
}

void RedesWifi::EnviaFichaWifi()
{
    if (!HayPlacaConectada(p_))
        return;
    const auto rechaza = [this](const QString& mensaje, const QString& campo) {
        p_.vista.Mensaje(mensaje);
        p_.vista.EnfocaCampo(campo);
    };
    bool borraPrincipal = false;
    if (p_.Campo(kSsid1).isEmpty()) {
        if (!p_.vista.Pregunta(QStringLiteral("¿No hay SSID Principal, desea borrar el parámetro?"), kTituloConfirmacion)) {
            p_.vista.EnfocaCampo(kSsid1);
            return;
        }
        p_.PonCampo(kClave1, QString());
        borraPrincipal = true;
    }
    if (!borraPrincipal && p_.Campo(kClave1).isEmpty())
        return rechaza(QStringLiteral("Revisar Contraseña principal."), kClave1);
    if (p_.Campo(kSsid2).isEmpty()) {
        if (!p_.vista.Pregunta(QStringLiteral("¿No hay SSID Secundario, desea borrar el parámetro?"), kTituloConfirmacion)) {
            p_.vista.EnfocaCampo(kSsid2);
            return;
        }
        p_.PonCampo(kClave2, QString());
    }
    if (!p_.Campo(kSsid2).isEmpty() && p_.Campo(kClave2).isEmpty())
        return rechaza(QStringLiteral("Revisar Contraseña secundaria."), kClave2);
    if (!p_.Campo(kSsid1).isEmpty() && !p_.Campo(kClave1).isEmpty() && p_.Campo(kSsid1) == p_.Campo(kSsid2))
        return rechaza(QStringLiteral("La Red Secundaria debe ser difernte a la Red Principal. ¡Verifique!"), kSsid2);

    p_.IniciaSecuencia();
    p_.avance->PonAvance(0);
    p_.PonEstado(1, kAccionProgramando);
    p_.Registra(QStringLiteral("Enviando Ficha Wifi"));
    p_.Boton_Individual = false;
    p_.ProgramaSoloFicha = true;
    p_.global = false;
    p_.Contador_Variable = 0;
    p_.avance->PonAvance(0);
    EnviaParametro(p_, QStringLiteral("045"));
}

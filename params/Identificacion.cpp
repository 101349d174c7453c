#include "params/Identificacion.h"

#include "discovery/EsperaPlaca.h"
#include "link/PuertaCodigo.h"
#include "motor/Programador.h"
#include "params/ModelosPlaca.h"

#include <array>

namespace {
const QString kModelo = QStringLiteral("LabeledEdit3");
const QString kSerieKorva = QStringLiteral("LESerieKORVA");

// Con este modelo la espera se cierra y el código se comprueba ya al leer el
// modelo; la cadena sigue igualmente hasta 036.
const QString kModeloVerificaPronto = QStringLiteral("QRL-LAN1");

struct Paso {
    const char* indice;
    void (Identificacion::*atiende)(const QString&);
};
}

Identificacion::Identificacion(Programador& p) : p_(p)
{
    alCambiar_ = QObject::connect(&p_.form, &Formulario::Cambiado, &p_.form, [this](const QString& control, Propiedad propiedad) {
        if (propiedad == Propiedad::Texto && control == kModelo)
            CambioModelo();
    });
}

Identificacion::~Identificacion() { QObject::disconnect(alCambiar_); }

void Identificacion::LeeModeloTarjeta()
{
    p_.IniciaSecuencia();
    p_.Variable_actual = QStringLiteral("016");
    p_.Contador_Variable = 0;
    // Antes de pedir: el control de envío solo deja pasar 016 si ya se está identificando.
    p_.Leyendo_Tarjeta = true;
    p_.Lee_QRL(QStringLiteral("016"));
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
    if (indice != p_.Variable_actual || p_.Contador_Variable != 0)
        return false;
    // 036 es también un paso de la lectura global; aquí solo el de la identificación.
    if (indice == QLatin1String("036") && (!p_.Leyendo_Tarjeta || p_.global))
        return false;
    for (const Paso& paso : pasos) {
        if (indice == QLatin1String(paso.indice)) {
            (this->*paso.atiende)(valor);
            return true;
        }
    }
    return false;
}

void Identificacion::RecibeModelo(const QString& valor)
{
    p_.ModeloTarjeta = valor;
    p_.PonCampo(kModelo, valor);
    p_.Registra(QStringLiteral("Modelo placa: ") + valor);
    if (p_.Campo(kModelo) == kModeloVerificaPronto) {
        p_.espera->CierraEsperaPlaca();
        p_.puerta->VerificaCodigoAcceso();
    }
    p_.Lee(QStringLiteral("018"));
}

void Identificacion::RecibeFirmware(const QString& valor)
{
    p_.VersionFirmware = valor;
    AgregaAlTitulo(QStringLiteral(" Placa: ") + p_.ModeloTarjeta + QStringLiteral(" Firmware: ") + valor);
    p_.Registra(QStringLiteral("Versión Firmware: ") + valor);
    p_.Lee(p_.Leyendo_Tarjeta ? QStringLiteral("019") : QStringLiteral("021"));
}

void Identificacion::RecibeServidorVigia(const QString& valor)
{
    p_.ServidorVigia = valor;
    p_.Lee(QStringLiteral("020"));
}

void Identificacion::RecibePuertoVigia(const QString& valor)
{
    p_.PuertoVigia = valor;
    p_.Lee(QStringLiteral("021"));
}

void Identificacion::RecibeSerie(const QString& valor)
{
    p_.Serie = valor;
    p_.PonCampo(QStringLiteral("LabeledEdit35"), valor);
    p_.Registra(QStringLiteral("Serie: ") + valor);
    if (p_.Leyendo_Tarjeta)
        p_.Lee(QStringLiteral("022"));
}

void Identificacion::RecibeMac(const QString& valor)
{
    p_.Mac_Add = valor;
    AgregaAlTitulo(QStringLiteral(" Mac: ") + valor);
    p_.PonCampo(QStringLiteral("LabeledEdit37"), valor);
    p_.Registra(QStringLiteral("Mac Address: ") + valor);
    if (p_.Leyendo_Tarjeta) {
        p_.Contador_Variable = 0;
        p_.Lee(QStringLiteral("036"));
    }
}

void Identificacion::RecibeSerieKorva(const QString& valor)
{
    p_.PonCampo(kSerieKorva, valor);
    p_.Registra(QStringLiteral("Recibido: Serie Protocolo KORVA: ") + p_.Campo(kSerieKorva));
    p_.Contador_Variable += 1;
    if (!p_.Leyendo_Tarjeta)
        return;
    p_.espera->CierraEsperaPlaca();
    p_.Leyendo_Tarjeta = false;
    AnotaEnMemoPlaca(QStringLiteral("Modelo placa: ") + p_.ModeloTarjeta + QStringLiteral("   Serie KORVA: ")
                     + p_.Campo(kSerieKorva) + QStringLiteral("   Mac Address: ") + p_.Mac_Add);
    p_.puerta->VerificaCodigoAcceso();
}

void Identificacion::AnotaEnMemoPlaca(const QString& linea)
{
    const QString memo = p_.Campo(QStringLiteral("MemoPlaca"));
    p_.PonCampo(QStringLiteral("MemoPlaca"), memo.isEmpty() ? linea : memo + QLatin1Char('\n') + linea);
}

void Identificacion::AgregaAlTitulo(const QString& texto)
{
    p_.form.PonTexto(QStringLiteral("Form1"), p_.form.Texto(QStringLiteral("Form1")) + texto);
}

void Identificacion::CambioModelo()
{
    const QString modelo = p_.Campo(kModelo);
    if (!EsModeloSoloEthernet(modelo) && !EsModeloWifi(modelo) && !EsModeloCelular(modelo))
        return;
    for (const char* ficha : {"Servidor", "Ethernet", "NTP", "Cuenta", "Entradas"})
        p_.form.PonVisible(QString::fromLatin1(ficha), true);
    p_.form.PonVisible(QStringLiteral("Salidas"), false);
    p_.form.PonVisible(QStringLiteral("Wifi"), EsModeloWifi(modelo));
    p_.form.PonVisible(QStringLiteral("Celular"), EsModeloCelular(modelo));
    p_.form.PonVisible(QStringLiteral("BusDatos"), EsModeloBus(modelo));
    p_.PonCampo(QStringLiteral("LabeledEdit4"), DescripcionModelo(modelo));
    p_.PonCampo(kSerieKorva, QString());
}

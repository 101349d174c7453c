#include "params/Despachador.h"

#include "link/ConfirmacionEscritura.h"
#include "link/Trama.h"
#include "motor/Programador.h"
#include "params/Avance.h"
#include "params/Identificacion.h"
#include "params/PasosCadena.h"
#include "tabs/BusDatos.h"
#include "tabs/RedesWifi.h"

namespace {
bool EsDeBus(const QString& indice, int* numero)
{
    bool ok = false;
    const int n = indice.toInt(&ok);
    if (!ok || n < PRIMER_PARAM_BUS || n > ULTIMO_PARAM_BUS)
        return false;
    *numero = n;
    return true;
}

bool EsRedWifiSola(const QString& indice)
{
    return indice == QLatin1String("045") || indice == QLatin1String("046") || indice == QLatin1String("048")
        || indice == QLatin1String("049");
}
}

Despachador::Despachador(Programador& p) : p_(p) {}

void Despachador::AtiendeLinea(const QString& linea)
{
    const ResultadoTrama r = RevisaTrama(linea, &p_.dato);
    switch (r.tipo) {
    case TipoTrama::Nada:
        // Forma o CRC mal: se descarta sin rastro y se sigue esperando.
        break;
    case TipoTrama::Datos:
        ManejaRespuesta(r.Variable_Recibida, r.datos);
        break;
    case TipoTrama::Confirmacion:
        ManejaConfirmacion(r.Variable_Recibida);
        break;
    }
}

void Despachador::CuentaPasoGlobal()
{
    if (!p_.global)
        return;
    ++p_.PasoGlobal;
    p_.avance->AvanceGlobal();
}

bool Despachador::EsDeIdentificacion(const QString& indice) const
{
    const int n = indice.toInt();
    if (n >= 17 && n <= 22 && indice.size() == 3)
        return true;
    return indice == QLatin1String("036") && p_.Leyendo_Tarjeta && !p_.global;
}

void Despachador::ManejaRespuesta(const QString& indice, const QString& valor)
{
    if (indice != p_.Variable_actual)
        return;
    CuentaPasoGlobal();

    if (EsDeIdentificacion(indice)) {
        p_.identificacion->ManejaRespuesta(indice, valor);
        return;
    }
    if (indice == QLatin1String("047")) {
        if (p_.Contador_Variable == 0) {
            p_.Registra(valor);
            p_.wifi->ParseWiFiData(valor);
        }
        return;
    }
    if (indice == QLatin1String("062") || indice == QLatin1String("063")) {
        p_.wifi->MuestraResultadoTestWifi(indice, valor);
        return;
    }
    int numero = 0;
    if (EsDeBus(indice, &numero)) {
        p_.bus->ManejaRespuesta(numero, valor);
        return;
    }
    EjecutaPaso(p_, PasosLectura(), indice, valor);
}

void Despachador::ManejaConfirmacion(const QString& indice)
{
    // Un ACK de otro índice no detiene el temporizador: esa escritura sigue
    // sin confirmar y vencerá.
    if (indice != p_.Variable_actual)
        return;
    p_.confirmacion->FTimerAck.Detiene();
    p_.confirmacion->MarcaEscritura(true);
    CuentaPasoGlobal();

    if (p_.EnviandoRedWifi != 0 && EsRedWifiSola(indice)) {
        RedesWifi* wifi = p_.wifi.get();
        p_.Pausa(p_.PausaNormal(), [wifi, indice] { wifi->ContinuaEnvioRedWifi(indice); });
        return;
    }
    int numero = 0;
    if (EsDeBus(indice, &numero)) {
        p_.bus->ManejaConfirmacion(numero);
        return;
    }
    EjecutaPaso(p_, PasosEscritura(), indice, QString());
}

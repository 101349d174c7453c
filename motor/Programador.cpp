#include "motor/Programador.h"

#include "base/Vista.h"
#include "discovery/BuscarPlaca.h"
#include "discovery/EsperaPlaca.h"
#include "link/ConfirmacionEscritura.h"
#include "link/PuertaCodigo.h"
#include "link/Unit_CRC.h"
#include "params/Avance.h"
#include "params/Despachador.h"
#include "params/Global.h"
#include "params/Identificacion.h"
#include "persist/ArchivoConfiguracion.h"
#include "persist/ValoresFabrica.h"
#include "tabs/BusDatos.h"
#include "tabs/ComandosFicha.h"
#include "tabs/RedesWifi.h"
#include "tabs/ReglasCampos.h"

Programador::Programador(Vista& vista_, Planificador& reloj_, Ajustes ajustes_, QObject* padre)
    : QObject(padre), vista(vista_), reloj(reloj_), ajustes(std::move(ajustes_))
{
    init_crc16_tab();
    form.PonTexto(QStringLiteral("Form1"), TituloBase());
    form.PonEstado(0, QStringLiteral("Esperado Tarjeta "));
    form.PonEstado(1, QStringLiteral("Accción: Ninguna "));
    form.PonHabilitado(QStringLiteral("ToolButton10"), false);
    form.PonHabilitado(QStringLiteral("DesconectarPlaca1"), false);
    form.PonVisible(QStringLiteral("FEsperaPlaca"), false);
    form.PonVisible(QStringLiteral("FBuscarPlaca"), false);
    form.PonVisible(QStringLiteral("LoadingIndicator"), false);

    WSocketServer2 = std::make_unique<ServidorEnlace>(*this);
    confirmacion = std::make_unique<ConfirmacionEscritura>(*this);
    puerta = std::make_unique<PuertaCodigo>(*this);
    avance = std::make_unique<Avance>(*this);
    despachador = std::make_unique<Despachador>(*this);
    identificacion = std::make_unique<Identificacion>(*this);
    globales = std::make_unique<Global>(*this);
    fichas = std::make_unique<ComandosFicha>(*this);
    reglas = std::make_unique<ReglasCampos>(*this);
    bus = std::make_unique<BusDatos>(*this);
    wifi = std::make_unique<RedesWifi>(*this);
    buscador = std::make_unique<BuscarPlaca>(*this);
    espera = std::make_unique<EsperaPlaca>(*this);
    archivo = std::make_unique<ArchivoConfiguracion>(*this);
    fabrica = std::make_unique<ValoresFabrica>(*this);
}

Programador::~Programador()
{
    if (pausa_ != 0)
        reloj.Cancela(pausa_);
    // El servidor avisa bajas mientras se destruye: que no encuentre componentes a medias.
    WSocketServer2.reset();
}

void Programador::Registra(const QString& linea) { vista.Registra(linea); }

void Programador::Pausa(int ms, std::function<void()> luego)
{
    if (pausa_ != 0)
        reloj.Cancela(pausa_);
    pausa_ = reloj.Programa(ms, [this, luego = std::move(luego)] {
        pausa_ = 0;
        luego();
        AtiendeCola();
    });
}

void Programador::IniciaSecuencia()
{
    if (pausa_ != 0) {
        reloj.Cancela(pausa_);
        pausa_ = 0;
    }
    cola_.clear();
}

void Programador::AtiendeCola()
{
    while (pausa_ == 0 && !cola_.isEmpty())
        despachador->AtiendeLinea(cola_.takeFirst());
}

void Programador::WSocketServer2DataAvailable(ConexionPlaca* conexion, const QString& linea)
{
    Q_UNUSED(conexion);
    emit LineaRecibida(linea);
    if (pausa_ != 0) {
        // Acotada: una placa que inunda durante una pausa no hace crecer la memoria.
        if (cola_.size() < 256)
            cola_.append(linea);
        return;
    }
    despachador->AtiendeLinea(linea);
}

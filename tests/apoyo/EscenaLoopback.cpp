#include "apoyo/EscenaLoopback.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QRandomGenerator>
#include <QTimer>
#include <QUdpSocket>

#include "params/Catalogo.h"
#include "params/Global.h"
#include "persist/ValoresFabrica.h"

Ajustes AjustesLoopback()
{
    Ajustes a;
    a.Pon(Clave::DireccionEscucha, QStringLiteral("127.0.0.1"));
    a.Pon(Clave::PuertoTcp, 0);
    a.Pon(Clave::DifusionGeneral, kIpPlacaUdp);
    a.Pon(Clave::DifusionSubred, false);
    a.Pon(Clave::PausaMs, 5);
    a.Pon(Clave::PausaLargaMs, 10);
    a.Pon(Clave::AckMs, 1000);
    a.Pon(Clave::EsperaIdentificacionMs, 50);
    a.Pon(Clave::EsperaLimiteMs, 8000);
    a.Pon(Clave::EsperaConexionMs, 8000);
    a.Pon(Clave::BusquedaMs, 400);
    return a;
}

OpcionesPlaca OpcionesLoopback(const QString& modelo, const QString& codigo)
{
    OpcionesPlaca o;
    o.directo = true;
    o.identidad.modelo = modelo;
    o.identidad.mac = QStringLiteral("00:1E:C0:4F:21:7A");
    o.identidad.serie = QStringLiteral("QS2607001");
    o.identidad.firmware = QStringLiteral("2.4.9");
    o.identidad.codigo = codigo;
    o.identidad.serieKorva = QStringLiteral("KV607001");
    o.tiempos.retardoRespuestaMs = 0;
    o.tiempos.retardoEscaneoMs = 0;
    o.tiempos.retardoPruebaMs = 0;
    o.tiempos.retardoOrdenMs = 20;
    o.tiempos.reintentoMs = 50;
    o.tiempos.reintentoTotalMs = 15000;
    o.tiempos.plazoConexionMs = 2000;
    o.tiempos.reinicioMs = 100;
    return o;
}

bool EsperaQue(const std::function<bool()>& cumple, int ms)
{
    QElapsedTimer transcurrido;
    transcurrido.start();
    // Despierta al bucle aunque no llegue nada, para poder rendirse a tiempo.
    QTimer despertador;
    despertador.start(20);
    while (!cumple()) {
        if (transcurrido.elapsed() >= ms)
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    return true;
}

quint16 PuertoUdpLibre()
{
    for (int intento = 0; intento < 100; ++intento) {
        const quint16 puerto = quint16(QRandomGenerator::global()->bounded(30000, 60000));
        QUdpSocket prueba;
        if (prueba.bind(QHostAddress::AnyIPv4, puerto))
            return puerto;
    }
    return 0;
}

EscenaLoopback::EscenaLoopback(Ajustes ajustes)
{
    p = std::make_unique<Programador>(vista, reloj, std::move(ajustes));
    // Como el primer mostrado de la ventana: valores de arranque y escucha.
    p->fabrica->datosiniciales();
    p->IniciaEscuchaTarjeta();
    // Reabrir la escucha (búsqueda, desconexión) vuelve al mismo puerto: la
    // placa directa sigue sabiendo adónde llamar.
    if (p->escucha)
        p->ajustes.Pon(Clave::PuertoTcp, PuertoTcp());
}

EscenaLoopback::~EscenaLoopback()
{
    if (placa)
        placa->Detiene();
    placa.reset();
    p.reset();
}

quint16 EscenaLoopback::PuertoTcp() const { return p->WSocketServer2->Puerto(); }

PlacaSimulada& EscenaLoopback::CreaPlaca(OpcionesPlaca opciones)
{
    if (placa)
        placa->Detiene();
    opciones.host = QStringLiteral("127.0.0.1");
    opciones.puerto = PuertoTcp();
    placa = std::make_unique<PlacaSimulada>(opciones, Ajustes());
    QObject::connect(placa.get(), &PlacaSimulada::registro, placa.get(),
                     [this](const QString& linea) { registroPlaca.append(linea); });
    return *placa;
}

bool EscenaLoopback::ConectaPlaca(const OpcionesPlaca& opciones)
{
    CreaPlaca(opciones);
    return placa->Arranca() && EsperaConectada();
}

bool EscenaLoopback::EsperaConectada(int ms)
{
    return EsperaQue([this] { return p->cliente_tarjeta && placa && placa->EstaConectada(); }, ms);
}

bool EscenaLoopback::EsperaIdentificada(int ms)
{
    return EsperaQue([this] { return p->cliente_tarjeta && p->VerificacionHecha && !p->Leyendo_Tarjeta; }, ms);
}

bool EscenaLoopback::EsperaFinGlobal(int ms)
{
    return EsperaQue([this] { return !p->global && !p->EnPausa(); }, ms);
}

bool EscenaLoopback::LecturaGlobal(int ms)
{
    vista.respuestas.append(true);
    p->globales->IniciaLecturaGlobal();
    return p->global && EsperaFinGlobal(ms);
}

bool EscenaLoopback::EscrituraGlobal(int ms)
{
    vista.respuestas.append(true);
    p->globales->IniciaEscrituraGlobal();
    return p->global && EsperaFinGlobal(ms);
}

QString ComoLoGuardaLaPlaca(const QString& indice, const QString& valorEnviado)
{
    const Parametro* par = BuscaParametro(indice);
    if (!par)
        return valorEnviado;
    switch (par->conversion) {
    case Conversion::Dhcp:
    case Conversion::Interruptor:
        return valorEnviado == QLatin1String("ON") ? QStringLiteral("1") : QStringLiteral("0");
    case Conversion::Protocolo:
        return valorEnviado == QLatin1String("TALMO") ? QStringLiteral("1") : QStringLiteral("0");
    default:
        return valorEnviado == QLatin1String("NULL") ? QString() : valorEnviado;
    }
}

QStringList IndicesEscribibles(const QString& modelo)
{
    QStringList r;
    for (const Parametro& par : CatalogoParametros())
        if (!par.soloLectura && par.conversion != Conversion::Especial && ExisteEnModelo(par, modelo))
            r.append(par.indice);
    return r;
}

QStringList DiferenciasConPlaca(Programador& p, const PlacaSimulada& placa, const QStringList& excluir)
{
    QStringList diferencias;
    for (const QString& indice : IndicesEscribibles(placa.Almacen().Modelo())) {
        if (excluir.contains(indice))
            continue;
        bool enviar = false;
        const QString enviado = ValorParaPlaca(p, indice, &enviar);
        const QString esperado = enviar ? ComoLoGuardaLaPlaca(indice, enviado) : QStringLiteral("<nada>");
        if (esperado != placa.Valor(indice))
            diferencias.append(QStringLiteral("%1: campos=\"%2\" placa=\"%3\"").arg(indice, esperado, placa.Valor(indice)));
    }
    return diferencias;
}

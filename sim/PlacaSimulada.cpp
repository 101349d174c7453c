/*
 * Runs a simulated board: it loads the parameter store, optionally listens for UDP searches and
 * connection orders, and opens TCP connections to the program, retrying within a time window.
 * Incoming bytes are split into lines, each one parsed and answered through the responder, and the
 * replies go into a queue that sends them one at a time, each after its own delay on the
 * scheduler. A generation counter, bumped on every connect and close, lets callbacks and queued
 * replies from an earlier connection see that they are stale. Scheduled tasks are tracked by id,
 * zero meaning none, so that closing or stopping can cancel them.
 */
#include "sim/PlacaSimulada.h"

#include <QHostAddress>
#include <QNetworkDatagram>
#include <QNetworkInterface>
#include <QPointer>
#include <QTcpSocket>
#include <QUdpSocket>

#include "base/Planificador.h"
#include "base/TextoImprimible.h"
#include "link/Codigo1252.h"
#include "link/Trama.h"
#include "link/Unit_CRC.h"
#include "sim/MensajesDescubrimiento.h"
#include "sim/ParametrosPlaca.h"

namespace {
// Mask shown in the log in place of secret values; lines longer than kLargoVisible characters are
// cut.
const QString kOculto = QStringLiteral("********");
constexpr int kLargoVisible = 200;

// Una trama para el registro: si nombra un parámetro secreto, su valor
// tapado; si es muy larga, el principio (los controles los escribe Registra).
QString Visible(const QString& linea)
{
    QString t = linea;
    // The index is the three characters before the first '[': for "#046[abc]" abre is 4 and the
    // index is "046"; an empty value "[]" is left as it is.
    const qsizetype abre = t.indexOf(u'[');
    const qsizetype cierra = t.indexOf(u']', abre + 1);
    const bool vacio = abre >= 0 && cierra == abre + 1;
    if (abre >= 3 && !vacio && EsSecretoPlaca(t.mid(abre - 3, 3)))
        t = t.left(abre + 1) + kOculto + (cierra < 0 ? QString() : t.mid(cierra));
    // A 250-character line becomes its first 200 characters plus "...", 203 characters in all.
    return t.size() > kLargoVisible ? t.left(kLargoVisible) + QStringLiteral("...") : t;
}

QString ValorVisible(const QString& indice, const QString& valor) { return EsSecretoPlaca(indice) ? kOculto : valor; }

QString HostPuerto(const QString& host, quint16 puerto) { return host + u':' + QString::number(puerto); }
}

// relojPropio_ is declared before reloj_, so it already exists when reloj_ takes its pointer;
// respondedor_ receives almacen_ and opciones_, which are declared, and therefore built, before
// it.
PlacaSimulada::PlacaSimulada(const OpcionesPlaca& opciones, const Ajustes& ajustes, Planificador* reloj, QObject* padre)
    : QObject(padre), opciones_(opciones), ajustes_(ajustes),
      relojPropio_(reloj ? nullptr : std::make_unique<PlanificadorReal>()), reloj_(reloj ? reloj : relojPropio_.get()),
      respondedor_(almacen_, opciones_)
{
    // Registering the type lets PeticionPlaca travel through queued signal connections; the CRC
    // table is set up here, before any frame is handled.
    qRegisterMetaType<PeticionPlaca>();
    init_crc16_tab();
}

PlacaSimulada::~PlacaSimulada()
{
    // Pending tasks are cancelled so that no scheduled lambda, each of which captures this, runs
    // after destruction; the socket signals are cut so that their teardown does not call back into
    // this object.
    CancelaTareas();
    if (socket_)
        socket_->disconnect(this);
    if (udp_)
        udp_->disconnect(this);
}

// Lo que llega del programa o de la red, y lo que se dio en las opciones,
// escrito como quorel: una línea por suceso y ningún control que la terminal
// interprete (un ESC, un C1, una marca de sentido del texto).
void PlacaSimulada::Registra(const QString& linea) { emit registro(TextoImprimible(linea, false)); }

bool PlacaSimulada::Arranca()
{
    // Calling Arranca on a board that is already running stops it first.
    if (udp_ || socket_ || conectada_)
        Detiene();
    detenida_ = false;
    if (!AlmacenParametros::Prepara(opciones_.identidad, opciones_.estado, ajustes_, &almacen_, &error_))
        return false;
    // The networks given in the options replace the scan list before the state is saved, so they
    // are persisted as well.
    if (!opciones_.redes.isEmpty())
        almacen_.Pon(IndicePlaca::Escaneo, opciones_.redes);
    if (!GuardaEstado())
        return false;

    const QString modelo = almacen_.Modelo();
    Registra(QStringLiteral("placa %1, MAC %2, serie %3, firmware %4")
                 .arg(modelo, almacen_.Valor(IndicePlaca::Mac), almacen_.Valor(IndicePlaca::Serie),
                      almacen_.Valor(IndicePlaca::Firmware)));
    if (!EsModeloConocido(modelo))
        Registra(QStringLiteral("aviso: modelo desconocido \"%1\": solo tiene los parámetros comunes").arg(modelo));

    // A UDP bind failure aborts the start with error_ set; a direct connection is only started
    // after listening has succeeded.
    if (opciones_.escuchaUdp && !AbreUdp())
        return false;
    if (opciones_.directo)
        IniciaConexion(opciones_.host, opciones_.puerto, true);
    return true;
}

void PlacaSimulada::Detiene()
{
    // detenida_ is set first so that CierraConexion and any pending attempt do not schedule a
    // reconnection.
    detenida_ = true;
    CancelaTareas();
    CierraConexion(QStringLiteral("la placa se apaga"), false);
    if (udp_) {
        udp_->close();
        udp_->deleteLater();
        udp_ = nullptr;
    }
    GuardaEstado();
}

void PlacaSimulada::PonValor(const QString& indice, const QString& valor)
{
    almacen_.Pon(indice, valor);
    GuardaEstado();
}

bool PlacaSimulada::GuardaEstado()
{
    // Without a state file there is nothing to save, and that counts as success; on failure the
    // message stays in error_ and also goes to the log.
    if (opciones_.estado.isEmpty())
        return true;
    QString e;
    if (almacen_.Guarda(opciones_.estado, &e))
        return true;
    error_ = opciones_.estado + QStringLiteral(": no se pudo guardar: ") + e;
    Registra(error_);
    return false;
}

void PlacaSimulada::CancelaTareas()
{
    // Each of the four task ids is cancelled if it is set and then reset to zero.
    for (int* tarea : {&tareaIntento_, &tareaPlazo_, &tareaOrden_, &tareaCola_}) {
        if (*tarea)
            reloj_->Cancela(*tarea);
        *tarea = 0;
    }
}

// --- Conexión TCP ---------------------------------------------------------

void PlacaSimulada::IniciaConexion(const QString& host, quint16 puerto, bool directa)
{
    // After Detiene no new connection starts, whether it comes from a UDP order or from a restart
    // task that was still queued.
    if (detenida_)
        return;
    // Any current connection is closed without reiniciar, so it triggers neither a restart nor
    // terminada.
    CierraConexion(QStringLiteral("nueva conexión a ") + HostPuerto(host, puerto), false);
    host_ = host;
    puerto_ = puerto;
    directa_ = directa;
    // Start of the retry window that FallaIntento measures against reintentoTotalMs.
    inicioIntentos_ = reloj_->AhoraMs();
    Intenta();
}

void PlacaSimulada::Intenta()
{
    // Cleared first, because this call may be that very retry task firing.
    tareaIntento_ = 0;
    if (detenida_)
        return;
    Registra(QStringLiteral("conectando a ") + HostPuerto(host_, puerto_));
    auto* s = new QTcpSocket(this);
    socket_ = s;
    connect(s, &QTcpSocket::connected, this, &PlacaSimulada::AlConectarse);
    connect(s, &QTcpSocket::readyRead, this, &PlacaSimulada::AlLeer);
    // A close by the peer counts as a restart: a direct connection reconnects, and with unaVez the
    // board ends.
    connect(s, &QTcpSocket::disconnected, this,
            [this] { CierraConexion(QStringLiteral("el programa cerró la conexión"), true); });
    connect(s, &QTcpSocket::errorOccurred, this, [this, s](QAbstractSocket::SocketError) {
        // Errors from a socket that is no longer the current one, or that arrive after connecting,
        // are ignored here.
        if (s == socket_ && !conectada_)
            FallaIntento(s->errorString());
    });
    // Timeout for this attempt: if the socket has not connected within plazoConexionMs, the
    // attempt fails with a timeout message.
    tareaPlazo_ = reloj_->Programa(opciones_.tiempos.plazoConexionMs, [this, s] {
        tareaPlazo_ = 0;
        if (s == socket_ && !conectada_)
            FallaIntento(QStringLiteral("nadie contestó a tiempo"));
    });
    s->connectToHost(host_, puerto_);
}

void PlacaSimulada::FallaIntento(const QString& motivo)
{
    if (tareaPlazo_)
        reloj_->Cancela(tareaPlazo_);
    tareaPlazo_ = 0;
    // The failed socket is detached before it is aborted, so that its later signals reach nothing;
    // then it is discarded.
    if (socket_) {
        QTcpSocket* s = socket_;
        socket_ = nullptr;
        s->disconnect(this);
        s->abort();
        s->deleteLater();
    }
    // This guards against scheduling a second retry, and against retrying at all once the board is
    // stopped.
    if (tareaIntento_ || detenida_)
        return;
    const qint64 transcurrido = reloj_->AhoraMs() - inicioIntentos_;
    // It retries only while the next attempt still starts inside the window: with reintentoMs 2000
    // and reintentoTotalMs 10000, a failure at 8000 ms retries (10000 <= 10000), but a failure at
    // 8500 ms gives up and emits rendida.
    if (transcurrido + opciones_.tiempos.reintentoMs <= opciones_.tiempos.reintentoTotalMs) {
        Registra(QStringLiteral("no se pudo conectar a %1 (%2); reintento en %3 ms")
                     .arg(HostPuerto(host_, puerto_), motivo)
                     .arg(opciones_.tiempos.reintentoMs));
        tareaIntento_ = reloj_->Programa(opciones_.tiempos.reintentoMs, [this] { Intenta(); });
        return;
    }
    Registra(QStringLiteral("no se pudo conectar a %1 (%2); se rinde tras %3 ms")
                 .arg(HostPuerto(host_, puerto_), motivo)
                 .arg(transcurrido));
    emit rendida();
}

void PlacaSimulada::AlConectarse()
{
    if (tareaPlazo_)
        reloj_->Cancela(tareaPlazo_);
    tareaPlazo_ = 0;
    conectada_ = true;
    // The new generation makes replies and reads left over from a previous connection stale; the
    // line reader, the queue and the per-connection request count all start fresh.
    ++generacion_;
    lector_ = LectorLineas();
    cola_.clear();
    sirviendo_ = false;
    peticionesConexion_ = 0;
    Registra(QStringLiteral("conectada a ") + HostPuerto(host_, puerto_));
    emit conectada();
}

void PlacaSimulada::CierraConexion(const QString& motivo, bool reiniciar)
{
    // Pending replies are dropped and the generation is bumped before the socket goes, so that a
    // reply timer or a read loop in progress sees the change and stops.
    if (tareaCola_)
        reloj_->Cancela(tareaCola_);
    tareaCola_ = 0;
    cola_.clear();
    sirviendo_ = false;
    ++generacion_;
    if (tareaPlazo_)
        reloj_->Cancela(tareaPlazo_);
    tareaPlazo_ = 0;
    if (tareaIntento_)
        reloj_->Cancela(tareaIntento_);
    tareaIntento_ = 0;

    if (QTcpSocket* s = socket_) {
        socket_ = nullptr;
        // Signals are cut before disconnecting so that the socket's own disconnected signal cannot
        // re-enter CierraConexion; a socket that is still closing is deleted once it reports
        // disconnected.
        s->disconnect(this);
        s->disconnectFromHost();
        if (s->state() == QAbstractSocket::UnconnectedState)
            s->deleteLater();
        else
            connect(s, &QTcpSocket::disconnected, s, &QObject::deleteLater);
    }
    // Closing while not connected, for example during an attempt, logs nothing and emits nothing.
    if (!conectada_)
        return;
    conectada_ = false;
    Registra(QStringLiteral("desconectada: ") + motivo);
    emit desconectada();
    // Without reiniciar, or after Detiene, the board stays idle; only direct connections
    // reconnect, after reinicioMs, while connections opened by a UDP order wait for another order.
    if (!reiniciar || detenida_)
        return;
    if (opciones_.unaVez) {
        emit terminada();
        return;
    }
    if (directa_) {
        Registra(QStringLiteral("reinicio; vuelve a conectarse en %1 ms").arg(opciones_.tiempos.reinicioMs));
        tareaIntento_ = reloj_->Programa(opciones_.tiempos.reinicioMs, [this] {
            tareaIntento_ = 0;
            IniciaConexion(host_, puerto_, true);
        });
    }
}

void PlacaSimulada::AlLeer()
{
    if (!socket_)
        return;
    // The generation and a guarded pointer are taken first, because handling a line emits signals
    // whose receivers may close the connection or destroy the board; in that case the remaining
    // lines are dropped.
    const int generacion = generacion_;
    const QByteArray bytes = socket_->readAll();
    QPointer<PlacaSimulada> viva(this);
    // Each line that lector_ returns is decoded with DeCodigo1252 before it is handled.
    for (const QByteArray& linea : lector_.Agrega(bytes)) {
        if (!viva || generacion != generacion_)
            return;  // la conexión se cerró mientras atendía
        AtiendeLinea(DeCodigo1252(linea));
    }
}

QString PlacaSimulada::Describe(const PeticionPlaca& p) const
{
    // For a write the value is shown masked when the index is secret, so that the log never
    // carries it in clear.
    if (!p.escritura)
        return QStringLiteral("lectura ") + p.indice;
    return QStringLiteral("escritura %1 [%2]").arg(p.indice, ValorVisible(p.indice, p.datos));
}

void PlacaSimulada::AtiendeLinea(const QString& linea)
{
    PeticionPlaca peticion;
    if (!respondedor_.Interpreta(linea, &peticion)) {
        // An invalid line is counted and logged; the line is then checked again with the other CRC
        // rule, and if it passes, the log says so.
        ++invalidas_;
        // Para quien practica: la trama estaba bien, salvo por la regla de su CRC.
        const ReglaCrc otra = opciones_.reglaCrc == ReglaCrc::Bytes ? ReglaCrc::Caracter : ReglaCrc::Bytes;
        const bool deOtraRegla = RevisaTrama(linea, otra).tipo != TipoTrama::Nada;
        Registra(QStringLiteral("recibe trama inválida")
                 + (deOtraRegla ? QStringLiteral(" (CRC calculado con la otra regla)") : QString()) + QStringLiteral(": ")
                 + Visible(linea));
        return;
    }
    // Valid requests are recorded for Peticiones before any fault applies, so a request the board
    // will not answer is still listed.
    peticiones_.append(peticion);
    ++peticionesConexion_;
    Registra(QStringLiteral("recibe ") + Describe(peticion));
    const int generacion = generacion_;
    QPointer<PlacaSimulada> viva(this);
    // A receiver of peticionRecibida may close the connection or delete the board; either one ends
    // the handling here.
    emit peticionRecibida(peticion);
    if (!viva || generacion != generacion_)
        return;

    // With desconectarTras 3, the third request on a connection is recorded, and then the
    // connection closes with a restart and no answer.
    if (opciones_.fallos.desconectarTras > 0 && peticionesConexion_ >= opciones_.fallos.desconectarTras) {
        CierraConexion(QStringLiteral("a propósito, tras %1 peticiones").arg(peticionesConexion_), true);
        return;
    }
    if (opciones_.fallos.callada) {
        Registra(QStringLiteral("  callada: no contesta"));
        return;
    }
    // A reply that changed the store is persisted before it is queued; a reply with no body, such
    // as one withheld on purpose, only leaves its note.
    const RespuestaPlaca r = respondedor_.Atiende(peticion);
    if (r.guardado)
        GuardaEstado();
    if (!r.nota.isEmpty())
        Registra(QStringLiteral("  ") + r.nota);
    if (r.cuerpo.isEmpty())
        return;
    cola_.append(r);
    SirveCola();
}

void PlacaSimulada::SirveCola()
{
    // Only one reply waits at a time: sirviendo_ stays true until that reply's delay ends and the
    // reply is sent.
    if (sirviendo_ || cola_.isEmpty() || !conectada_)
        return;
    sirviendo_ = true;
    const int generacion = generacion_;
    // The captured generation drops a reply whose connection closed while it waited; after each
    // send the next reply is started, so the delays add up in order.
    auto sale = [this, generacion] {
        tareaCola_ = 0;
        if (generacion != generacion_ || cola_.isEmpty())
            return;
        sirviendo_ = false;
        Envia(cola_.takeFirst());
        SirveCola();
    };
    const int retardo = cola_.first().retardoMs;
    // A zero or negative delay sends at once, and the following reply is handled within the same
    // call.
    if (retardo <= 0)
        sale();
    else
        tareaCola_ = reloj_->Programa(retardo, sale);
}

void PlacaSimulada::Envia(const RespuestaPlaca& r)
{
    if (!socket_ || !conectada_)
        return;
    // The body is framed with the configured CRC rule, with a deliberately wrong CRC when
    // requested, and converted with ACodigo1252 before it is written.
    socket_->write(ACodigo1252(TramaDePlaca(r.cuerpo, r.crcMalo, opciones_.reglaCrc)));
    Registra(QStringLiteral("envía ") + Visible(r.cuerpo) + (r.crcMalo ? QStringLiteral(" con CRC malo") : QString()));
}

// --- Búsqueda y orden de conexión por UDP ---------------------------------

bool PlacaSimulada::AbreUdp()
{
    udp_ = new QUdpSocket(this);
    // ShareAddress and ReuseAddressHint let other sockets bind the same address and port; a port
    // of 0 picks a free port, which the log then shows through localPort.
    if (!udp_->bind(QHostAddress(opciones_.hostUdp), opciones_.puertoUdp,
                    QAbstractSocket::ShareAddress | QAbstractSocket::ReuseAddressHint)) {
        error_ = QStringLiteral("no se pudo escuchar UDP en %1: %2")
                     .arg(HostPuerto(opciones_.hostUdp, opciones_.puertoUdp), udp_->errorString());
        // On failure the socket is deleted at once and udp_ is cleared, so PuertoUdp reports 0.
        delete udp_;
        udp_ = nullptr;
        return false;
    }
    connect(udp_, &QUdpSocket::readyRead, this, &PlacaSimulada::AlLeerUdp);
    Registra(QStringLiteral("escuchando UDP en ") + HostPuerto(opciones_.hostUdp, udp_->localPort()));
    return true;
}

quint16 PlacaSimulada::PuertoUdp() const { return udp_ ? udp_->localPort() : 0; }

quint16 PlacaSimulada::PuertoPc() const
{
    // The search reply port is puertoPcUdp if set, otherwise the listening port from the options,
    // and when both are 0 the PuertoUdp setting decides.
    if (opciones_.puertoPcUdp != 0)
        return opciones_.puertoPcUdp;
    if (opciones_.puertoUdp != 0)
        return opciones_.puertoUdp;
    return quint16(ajustes_.Entero(Clave::PuertoUdp));
}

QString PlacaSimulada::IpAnunciada() const
{
    // The announced IP is the explicit option; otherwise the listening address unless it is a
    // wildcard; otherwise the first IPv4 address of the first interface that is up and not
    // loopback.
    if (!opciones_.ipAnunciada.isEmpty())
        return opciones_.ipAnunciada;
    const QHostAddress escucha(opciones_.hostUdp);
    if (!escucha.isNull() && escucha != QHostAddress::AnyIPv4 && escucha != QHostAddress::Any)
        return escucha.toString();
    for (const QNetworkInterface& i : QNetworkInterface::allInterfaces()) {
        if (!i.flags().testFlag(QNetworkInterface::IsUp) || i.flags().testFlag(QNetworkInterface::IsLoopBack))
            continue;
        for (const QNetworkAddressEntry& e : i.addressEntries())
            if (e.ip().protocol() == QAbstractSocket::IPv4Protocol)
                return e.ip().toString();
    }
    return {};  // el programa toma entonces la dirección de origen del datagrama
}

void PlacaSimulada::AlLeerUdp()
{
    while (udp_ && udp_->hasPendingDatagrams()) {
        const QNetworkDatagram d = udp_->receiveDatagram();
        // Datagrams are read as UTF-8 text; a message that is neither a search nor an order is
        // only logged.
        const QString texto = QString::fromUtf8(d.data());
        const QString origen = HostPuerto(d.senderAddress().toString(), quint16(d.senderPort()));
        const MensajeUdp m = LeeMensajeUdp(texto);
        Registra(QStringLiteral("recibe UDP de %1: %2").arg(origen, Visible(texto)));

        if (m.tipo == TipoMensajeUdp::Busqueda) {
            // With respondeAlOrigen the reply goes to the sender's port; otherwise it goes to
            // PuertoPc, and a port of 0 means no reply.
            const int puerto = opciones_.respondeAlOrigen ? d.senderPort() : PuertoPc();
            if (puerto <= 0)
                continue;
            const QString respuesta =
                RespuestaBusqueda(almacen_.Valor(IndicePlaca::Mac), almacen_.Modelo(), almacen_.Valor(IndicePlaca::Firmware),
                                  almacen_.Valor(IndicePlaca::Serie), IpAnunciada());
            udp_->writeDatagram(respuesta.toUtf8(), d.senderAddress(), quint16(puerto));
            Registra(
                QStringLiteral("envía UDP a %1: %2").arg(HostPuerto(d.senderAddress().toString(), quint16(puerto)), respuesta));
            emit busquedaRespondida();
        } else if (m.tipo == TipoMensajeUdp::OrdenConexion) {
            if (!OrdenParaMac(m, almacen_.Valor(IndicePlaca::Mac))) {
                Registra(QStringLiteral("  orden para otra placa (%1)").arg(m.mac));
                continue;
            }
            const QHostAddress pc(m.direccionPc);
            if (pc.protocol() != QAbstractSocket::IPv4Protocol) {
                Registra(QStringLiteral("  orden sin una dirección IPv4 válida: se ignora"));
                continue;
            }
            const QString host = pc.toString();
            // An order that repeats the host and port of a connection made by an earlier order is
            // ignored, whether that connection is up, connecting or waiting to retry; a direct
            // connection is replaced.
            if ((conectada_ || socket_ || tareaIntento_) && host == host_ && opciones_.puerto == puerto_ && !directa_) {
                Registra(QStringLiteral("  ya conectada o conectándose a ") + HostPuerto(host, puerto_));
                continue;
            }
            // A newer order replaces one that is still waiting, so only the last order within
            // retardoOrdenMs connects.
            if (tareaOrden_)
                reloj_->Cancela(tareaOrden_);
            tareaOrden_ = reloj_->Programa(opciones_.tiempos.retardoOrdenMs, [this, host] {
                tareaOrden_ = 0;
                IniciaConexion(host, opciones_.puerto, false);
            });
        }
    }
}

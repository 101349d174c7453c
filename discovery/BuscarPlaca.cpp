/*
 * Finds boards on the network by UDP broadcast and orders the chosen one to connect. When the
 * window is shown, AlCambiar calls FormShow, which chooses a network and starts BBuscarClick: it
 * binds the listening socket on the configured port, sends the search and starts the timer.
 * LeeDatagramas reads replies in batches, parses them with AnalizaRespuestaUDP and adds them to
 * the list. The timer reports progress and, when the time is up, stretches the search to at most
 * twice its length while replies are still queued, then calls TerminaBusqueda. The connect buttons
 * broadcast the order and hand over to EsperaPlaca; RevisaMacLlegada later checks which board
 * actually arrived. FBuscando gates the reading of replies, and prorrogada_ marks the extension.
 */
#include "discovery/BuscarPlaca.h"

#include <QHostAddress>
#include <QNetworkDatagram>
#include <QNetworkInterface>
#include <QUdpSocket>
#include <utility>

#include "base/DireccionIpv4.h"
#include "base/DireccionMac.h"
#include "base/Registro.h"
#include "base/TextoImprimible.h"
#include "base/TextosError.h"
#include "base/Vista.h"
#include "discovery/BufferRecepcion.h"
#include "discovery/EsperaPlaca.h"
#include "link/ConfirmacionEscritura.h"

namespace {
const QString kPrefijoRespuesta = QStringLiteral("QUOREL_INFO:");
const QString kEspera = QStringLiteral("QLR_Prog is waiting for client connection");

// Cuánto puede alargarse una búsqueda, en veces su duración, para leer las
// respuestas que llegaron a tiempo y esperan en el búfer; quien inunda el
// puerto sin parar no la alarga para siempre.
constexpr int kProrrogaMaxima = 2;

// Respuestas que se anotan una a una en el registro en cada búsqueda. Con
// miles, anotarlas todas no dice nada que la lista no diga y es lo que más
// cuesta a la ventana (componer cada línea del registro); las demás se
// cuentan al final.
constexpr int kRespuestasAnotadas = 200;

// Only ASCII a–z are folded to uppercase before comparing; any other character must match exactly.
// A text shorter than the prefix never matches.
bool EmpiezaSinMayusculas(const QString& texto, const QString& prefijo)
{
    if (texto.size() < prefijo.size())
        return false;
    for (qsizetype i = 0; i < prefijo.size(); ++i) {
        char16_t a = texto.at(i).unicode(), b = prefijo.at(i).unicode();
        if (a >= u'a' && a <= u'z')
            a = char16_t(a - u'a' + u'A');
        if (b >= u'a' && b <= u'z')
            b = char16_t(b - u'a' + u'A');
        if (a != b)
            return false;
    }
    return true;
}

// Only ASCII letters are changed, so "aa:bb:…" becomes "AA:BB:…" and any other character is kept
// as it is.
QString MayusculasAscii(QString texto)
{
    for (QChar& c : texto)
        if (c.unicode() >= u'a' && c.unicode() <= u'z')
            c = QChar(char16_t(c.unicode() - u'a' + u'A'));
    return texto;
}

// Una IPv4 de un solo equipo escrita como cuatro números.
bool EsIpDeUnEquipo(const QString& ip)
{
    const std::optional<quint32> v = LeeIpv4(ip);
    return v && EsIpv4Unicast(*v);
}

// La red hasta el último "." incluido; vacía si no hay ninguno.
QString PrefijoRed(const QString& IP) { return IP.left(IP.lastIndexOf(QLatin1Char('.')) + 1); }
}

// --- Funciones de la unidad ---

QString SiguienteCampo(QString& Resto)
{
    // Takes the text up to the next ';', trims it and removes it from Resto together with the
    // separator. If Resto is "AA;B;", the call returns "AA" and leaves "B;". Once Resto is empty,
    // each call returns an empty field, so missing trailing fields come out empty.
    const qsizetype p = Resto.indexOf(QLatin1Char(';'));
    if (p < 0) {
        const QString campo = RecortaBlancos(Resto);
        Resto.clear();
        return campo;
    }
    const QString campo = RecortaBlancos(Resto.left(p));
    Resto.remove(0, p + 1);
    return campo;
}

QString BroadcastSubred(const QString& IP)
{
    const QString red = PrefijoRed(IP);
    return red.isEmpty() ? QString() : red + QStringLiteral("255");
}

bool MismaSubred(const QString& IP1, const QString& IP2)
{
    // Two empty texts would otherwise share an empty prefix and count as the same network.
    if (IP1.isEmpty() || IP2.isEmpty())
        return false;
    return PrefijoRed(IP1) == PrefijoRed(IP2);
}

// Lists the IPv4 addresses of interfaces that are up, running and not loopback. An interface with
// several IPv4 addresses adds each of them.
void LocalIPList(QStringList& AList)
{
    AList.clear();
    const auto interfaces = QNetworkInterface::allInterfaces();
    for (const QNetworkInterface& i : interfaces) {
        const auto f = i.flags();
        if (!f.testFlag(QNetworkInterface::IsUp) || !f.testFlag(QNetworkInterface::IsRunning))
            continue;
        if (f.testFlag(QNetworkInterface::IsLoopBack) || i.type() == QNetworkInterface::Loopback)
            continue;
        const auto entradas = i.addressEntries();
        for (const QNetworkAddressEntry& e : entradas)
            if (e.ip().protocol() == QAbstractSocket::IPv4Protocol)
                AList.append(e.ip().toString());
    }
}

QString MensajeBusqueda(const QString& IPPC) { return QStringLiteral("QUOREL_BUSCAR:") + IPPC + QLatin1Char(';'); }

// Without a MAC the order names no board, so any board that hears it may connect; this is the form
// Button1Click uses.
QString MensajeConexion(const QString& IPPC, const QString& MAC)
{
    QString m = QStringLiteral("QUOREL:") + IPPC + QLatin1Char(';');
    if (!MAC.isEmpty())
        m += MAC + QLatin1Char(';');
    return m;
}

// The fields come in the order MAC;Modelo;Firmware;Serie;IP. A missing IP field is replaced by the
// sender's address. The prefix check ignores ASCII case, and the MAC is uppercased so that later
// comparisons and the list use one spelling.
RespuestaUDP AnalizaRespuestaUDP(const QByteArray& datagrama, const QString& remitente)
{
    RespuestaUDP r;
    const QString texto = RecortaBlancos(QString::fromUtf8(datagrama));
    if (!EmpiezaSinMayusculas(texto, kPrefijoRespuesta)) {
        r.estado = EstadoRespuesta::SinPrefijo;
        return r;
    }
    QString resto = texto.mid(kPrefijoRespuesta.size());
    TarjetaEncontrada& t = r.tarjeta;
    t.MAC = MayusculasAscii(SiguienteCampo(resto));
    t.Modelo = SiguienteCampo(resto);
    t.Firmware = SiguienteCampo(resto);
    t.Serie = SiguienteCampo(resto);
    t.IP = SiguienteCampo(resto);
    if (t.IP.isEmpty())
        t.IP = remitente;
    if (t.MAC.isEmpty()) {
        r.estado = EstadoRespuesta::SinMac;
        return r;
    }
    // Con la MAC se le ordena conectarse, y la IP se muestra para llegar a
    // ella: si no tienen forma, no es una placa que se pueda usar.
    if (!EsMac(t.MAC)) {
        r.estado = EstadoRespuesta::MacInvalida;
        return r;
    }
    if (!EsIpDeUnEquipo(t.IP)) {
        // Una IP mal escrita no esconde una placa que sí contestó: se llega a
        // ella por la dirección desde la que contestó, como sin IP.
        if (t.IP == remitente || !EsIpDeUnEquipo(remitente)) {
            r.estado = EstadoRespuesta::IpInvalida;
            return r;
        }
        r.ipSinForma = t.IP;
        t.IP = remitente;
    }
    // Only the free-text fields are cut to LARGO_MAX_CAMPO. Their names are collected so that
    // UDPRead can log each cut.
    const std::pair<QString*, const char*> libres[] = {{&t.Modelo, "Modelo"}, {&t.Firmware, "Firmware"}, {&t.Serie, "Serie"}};
    for (const auto& [campo, nombre] : libres) {
        if (campo->size() > LARGO_MAX_CAMPO) {
            campo->truncate(LARGO_MAX_CAMPO);
            r.recortados.append(QString::fromLatin1(nombre));
        }
    }
    r.estado = EstadoRespuesta::Aceptada;
    return r;
}

// --- BuscarPlaca ---

BuscarPlaca::BuscarPlaca(Entorno& e, ConfirmacionEscritura& confirmacion, EsperaPlaca& espera)
    : e_(e), confirmacion_(confirmacion), espera_(espera),
      TimerBusqueda(
          e.reloj, INTERVALO_AVANCE_MS, [this] { TimerBusquedaTimer(); }, true)
{
    // The socket is created here but bound only in AbreEscuchaUDP. readyRead drives LeeDatagramas.
    FUDPServer = std::make_unique<QUdpSocket>();
    connect(FUDPServer.get(), &QUdpSocket::readyRead, this, &BuscarPlaca::LeeDatagramas);
    // Form changes are the only way FormShow, FormClose and RevisaMacLlegada get triggered.
    connect(&e_.form, &Formulario::Cambiado, this, &BuscarPlaca::AlCambiar);
    e_.form.PonTexto(ControlBuscar::Ventana, QStringLiteral("Buscar Placa"));
    e_.form.PonPosicion(ControlBuscar::Avance, 0);
}

BuscarPlaca::~BuscarPlaca()
{
    // The timer is stopped before the listener is closed, so no late tick works on a socket that
    // is being released.
    TimerBusqueda.Detiene();
    CierraEscuchaUDP();
}

quint16 BuscarPlaca::Puerto() const { return quint16(e_.ajustes.Entero(Clave::PuertoUdp)); }

// Uses the general broadcast address from the settings. An address that does not parse, or a short
// write, returns false, and the error text is filled in only when a pointer is given.
bool BuscarPlaca::EnviarBroadcastUDP(const QString& Mensaje, int Puerto, QString* error)
{
    // Un socket nuevo por envío: el datagrama queda en manos del sistema al
    // volver writeDatagram, así que no hace falta esperar antes de soltarlo.
    const QHostAddress destino(e_.ajustes.Texto(Clave::DifusionGeneral));
    QUdpSocket cliente;
    const QByteArray datos = Mensaje.toUtf8();
    if (destino.isNull()) {
        if (error)
            *error = QStringLiteral("destino de difusión inválido: ") + e_.ajustes.Texto(Clave::DifusionGeneral);
        return false;
    }
    if (cliente.writeDatagram(datos, destino, quint16(Puerto)) != datos.size()) {
        if (error)
            *error = TextoErrorSocket(cliente.error());
        e_.Registra(QStringLiteral("Error UDP: ") + cliente.errorString());
        ANOTA_DETALLE(RegistroBusqueda,
                      QStringLiteral("no se pudo enviar %1 a %2:%3: %4")
                          .arg(Registro::Valor(Mensaje), destino.toString(), QString::number(Puerto), cliente.errorString()));
        return false;
    }
    ANOTA_DETALLE(RegistroBusqueda,
                  QStringLiteral("envía %1 a %2:%3").arg(Registro::Valor(Mensaje), destino.toString(), QString::number(Puerto)));
    return true;
}

// A failed order is both logged and shown in the view. The caller then keeps the window open and
// does not start waiting.
bool BuscarPlaca::DifundeOrden(const QString& Mensaje)
{
    QString error;
    if (EnviarBroadcastUDP(Mensaje, Puerto(), &error))
        return true;
    const QString texto = QStringLiteral("No se pudo enviar la orden de conexión por UDP: ") + error;
    e_.Registra(texto);
    e_.vista.Mensaje(texto);
    return false;
}

// Port 0 lets the system choose the port. A socket that is already bound is left as it is.
void BuscarPlaca::ConfiguraUDPyAbre()
{
    // Nunca envía ni recibe nada: solo ocupa un puerto efímero mientras la
    // ventana de búsqueda está abierta, como el cliente de siempre.
    if (!IdUDPClient1)
        IdUDPClient1 = std::make_unique<QUdpSocket>();
    if (IdUDPClient1->state() != QAbstractSocket::BoundState)
        IdUDPClient1->bind(QHostAddress::AnyIPv4, 0);
}

void BuscarPlaca::CierraUDP()
{
    if (IdUDPClient1)
        IdUDPClient1->close();
}

bool BuscarPlaca::UDPAbierto() const { return IdUDPClient1 && IdUDPClient1->state() == QAbstractSocket::BoundState; }

void BuscarPlaca::AgregaRedesLocales()
{
    QStringList redes;
    LocalIPList(redes);
    // The local addresses are appended to the entries already listed; nothing is removed or
    // deduplicated.
    e_.form.PonElementos(ControlBuscar::Red, e_.form.Elementos(ControlBuscar::Red) + redes);
}

void BuscarPlaca::AbreEscuchaUDP()
{
    if (EscuchaActiva())
        return;
    // Closing first clears a socket left unbound by an earlier failed attempt before binding
    // again.
    FUDPServer->close();
    // Se comparte el puerto: otro programa del instalador puede estar escuchando en él.
    if (FUDPServer->bind(QHostAddress::AnyIPv4, Puerto(), QUdpSocket::ShareAddress | QUdpSocket::ReuseAddressHint)) {
        ANOTA_DETALLE(RegistroBusqueda, QStringLiteral("escucha respuestas en el puerto UDP %1").arg(Puerto()));
        AgrandaBuffer();
        return;
    }
    ANOTA_DETALLE(
        RegistroBusqueda,
        QStringLiteral("no se pudo abrir el puerto UDP %1: %2").arg(QString::number(Puerto()), FUDPServer->errorString()));
    const QString texto = QStringLiteral("No se pudo abrir el puerto UDP ") + QString::number(Puerto()) + QStringLiteral(": ");
    // If binding fails, the status field says why and the socket is closed. EscuchaActiva then
    // stays false, and EnviaBusqueda falls back to a fresh socket.
    e_.form.PonTexto(ControlBuscar::Estado, texto + TextoErrorSocket(FUDPServer->error()));
    e_.Registra(texto + FUDPServer->errorString());
    FUDPServer->close();
}

void BuscarPlaca::AgrandaBuffer()
{
    // The grant is stored even when it cannot be measured (-1).
    const int concedido = AgrandaBufferRecepcion(FUDPServer->socketDescriptor(), BUFFER_RECEPCION_PEDIDO);
    bufferConcedido_ = concedido;
    const auto kib = [](int bytes) { return QString::number(bytes / 1024); };
    ANOTA_DETALLE(RegistroBusqueda,
                  QStringLiteral("búfer de recepción UDP: pedidos %1 KiB, concedidos %2 KiB")
                      .arg(kib(BUFFER_RECEPCION_PEDIDO), concedido < 0 ? QStringLiteral("?") : kib(concedido)));
    // The warning is logged once per object, and only when the grant is known and below the
    // request. A grant of 212 992 bytes is reported as 208 KiB.
    if (concedido < 0 || concedido >= BUFFER_RECEPCION_PEDIDO || avisoBuffer_)
        return;
    avisoBuffer_ = true;
    e_.Registra(QStringLiteral("El sistema solo concede %1 KiB para guardar respuestas de placas: si cientos contestan a "
                               "la vez, algunas pueden perderse (repita la búsqueda, o suba net.core.rmem_max).")
                    .arg(kib(concedido)));
}

void BuscarPlaca::CierraEscuchaUDP()
{
    if (FUDPServer)
        FUDPServer->close();
}

bool BuscarPlaca::EscuchaActiva() const { return FUDPServer && FUDPServer->state() == QAbstractSocket::BoundState; }

// Sends from the listening socket when it is bound. The destination is the subnet broadcast of
// IPPC when DifusionSubred is set and IPPC contains a dot; otherwise it is the general address. If
// that send fails or there is no listener, a fresh socket tries the general address and records
// its error in errorEnvio_.
bool BuscarPlaca::EnviaBusqueda(const QString& IPPC)
{
    const QString texto = MensajeBusqueda(IPPC);
    const QByteArray datos = texto.toUtf8();
    bool enviada = false;
    errorEnvio_.clear();
    if (EscuchaActiva()) {
        // Desde la escucha, para que la placa vea el puerto de búsqueda como origen.
        QString destino = e_.ajustes.Logico(Clave::DifusionSubred) ? BroadcastSubred(IPPC) : QString();
        if (destino.isEmpty())
            destino = e_.ajustes.Texto(Clave::DifusionGeneral);
        const QHostAddress direccion(destino);
        // Only an IPv4 destination is accepted; a short write also counts as not sent.
        enviada = !direccion.isNull() && direccion.protocol() == QAbstractSocket::IPv4Protocol
            && FUDPServer->writeDatagram(datos, direccion, Puerto()) == datos.size();
        ANOTA_DETALLE(RegistroBusqueda,
                      QStringLiteral("%1 %2 a %3:%4 desde la escucha")
                          .arg(enviada ? QStringLiteral("envía") : QStringLiteral("no se pudo enviar"), Registro::Valor(texto),
                               destino, QString::number(Puerto())));
    }
    if (!enviada)
        enviada = EnviarBroadcastUDP(texto, Puerto(), &errorEnvio_);
    e_.Registra(QStringLiteral("Buscando tarjetas: ") + IPPC + QLatin1Char(';'));
    return enviada;
}

// Reads at most DATAGRAMAS_POR_VUELTA datagrams per call. If more remain, the method queues itself
// on the event loop so the timer and the view keep running in between. lecturaEnCola_ allows at
// most one queued call at a time.
void BuscarPlaca::LeeDatagramas()
{
    lecturaEnCola_ = false;
    tarjetas_.AbreTanda();
    for (int n = 0; n < DATAGRAMAS_POR_VUELTA && FUDPServer->hasPendingDatagrams(); ++n) {
        const QNetworkDatagram d = FUDPServer->receiveDatagram();
        QHostAddress origen = d.senderAddress();
        bool ok = false;
        const quint32 v4 = origen.toIPv4Address(&ok);
        // An IPv4-mapped sender address is turned into plain IPv4, so that the sender reads as
        // dotted text and compares with the IP in the reply.
        if (ok)
            origen = QHostAddress(v4);
        // Lets AgregaTarjeta see which interface the reply came in on. It is reset to 0 once the
        // batch is done.
        interfazActual_ = int(d.interfaceIndex());
        UDPRead(d.data(), origen.isNull() ? QString() : origen.toString());
    }
    interfazActual_ = 0;
    // Rows added in a batch reach the view when the batch closes. Only then can the first row be
    // selected.
    tarjetas_.CierraTanda();
    if (tarjetas_.Seleccion() < 0 && tarjetas_.Cuenta() > 0)
        tarjetas_.PonSeleccion(0);
    // During the extension, emptying the buffer is what ends the search, without waiting for the
    // next tick.
    if (prorrogada_ && FBuscando && !FUDPServer->hasPendingDatagrams()) {
        TerminaBusqueda();
        return;
    }
    if (FUDPServer->hasPendingDatagrams() && !lecturaEnCola_) {
        lecturaEnCola_ = true;
        QMetaObject::invokeMethod(this, &BuscarPlaca::LeeDatagramas, Qt::QueuedConnection);
    }
}

void BuscarPlaca::UDPRead(const QByteArray& datagrama, const QString& remitente)
{
    // Replies that arrive between searches, for example after TerminaBusqueda, are ignored.
    if (!FBuscando) {
        ANOTA_DETALLE(
            RegistroBusqueda,
            QStringLiteral("datagrama de %1 fuera de una búsqueda (%2 bytes): se ignora").arg(remitente).arg(datagrama.size()));
        return;
    }
    const RespuestaUDP r = AnalizaRespuestaUDP(datagrama, remitente);
    // Lo que ni siquiera dice ser una respuesta (la propia difusión, otras
    // órdenes) no se anota; una respuesta que no sirve, sí.
    const auto muestra = [](const QString& texto) { return texto.left(32); };
    // Only datagrams without the prefix go unreported. Each other rejection goes through Descarta,
    // so it is counted and logged.
    switch (r.estado) {
    case EstadoRespuesta::Aceptada:
        break;
    case EstadoRespuesta::SinPrefijo:
        ANOTA_DETALLE(RegistroBusqueda,
                      QStringLiteral("datagrama de %1 que no es una respuesta (%2 bytes)").arg(remitente).arg(datagrama.size()));
        return;
    case EstadoRespuesta::SinMac:
        Descarta(QStringLiteral("Respuesta descartada de %1: sin MAC").arg(remitente));
        return;
    case EstadoRespuesta::MacInvalida:
        Descarta(QStringLiteral("Respuesta descartada de %1: MAC no válida «%2»").arg(remitente, muestra(r.tarjeta.MAC)));
        return;
    case EstadoRespuesta::IpInvalida:
        Descarta(QStringLiteral("Respuesta descartada de %1: IP no válida «%2»").arg(remitente, muestra(r.tarjeta.IP)));
        return;
    }
    const TarjetaEncontrada& t = r.tarjeta;
    ANOTA_DETALLE(
        RegistroBusqueda,
        QStringLiteral("respuesta de %1: MAC %2, modelo %3, firmware %4, serie %5, IP %6")
            .arg(remitente, t.MAC, Registro::Valor(t.Modelo), Registro::Valor(t.Firmware), Registro::Valor(t.Serie), t.IP));
    // Each reply is still counted beyond the first kRespuestasAnotadas, but only those first ones
    // are logged one by one; TerminaBusqueda reports how many more there were.
    if (++respuestasAtendidas_ <= kRespuestasAnotadas)
        e_.Registra(QStringLiteral("Respuesta: ") + t.MAC);
    if (!r.ipSinForma.isNull())
        e_.Registra(QStringLiteral("Respuesta de %1: IP no válida «%2»; se usa la de su remitente, %3")
                        .arg(t.MAC, muestra(r.ipSinForma), t.IP));
    for (const QString& campo : r.recortados)
        e_.Registra(QStringLiteral("Respuesta de %1: %2 recortado a %3 caracteres").arg(t.MAC, campo).arg(LARGO_MAX_CAMPO));
    AgregaTarjeta(t.MAC, t.Modelo, t.Firmware, t.Serie, t.IP);
    // Moves the network selector to the reply's network, so that the connection order goes out on
    // the interface where that board is.
    SeleccionaRedDeTarjeta(t.IP);
}

void BuscarPlaca::Descarta(const QString& aviso)
{
    // Una placa que contesta mal no debe pasar por ausente: al final de la
    // búsqueda se dice cuántas se descartaron.
    ++descartadas_;
    e_.Registra(aviso);
}

void BuscarPlaca::AgregaTarjeta(const QString& MAC, const QString& Modelo, const QString& Firmware, const QString& Serie,
                                const QString& IP)
{
    TarjetaEncontrada t;
    t.MAC = MAC;
    // The mark shows that this MAC was written to earlier in the same session.
    t.Marca = confirmacion_.MacEscritaEnSesion(MAC) ? MARCA_ESCRITA : QString();
    t.Modelo = Modelo;
    t.Firmware = Firmware;
    t.Serie = Serie;
    t.IP = IP;
    // Combines the interface the reply came in on with the board's IP to show which of the PC's
    // networks reached it.
    t.RedPC = redesPc_.Texto(interfazActual_, IP);
    tarjetas_.Actualiza(t);
    // En una tanda, la vista aún no tiene la fila: se elige al cerrarla.
    if (!tarjetas_.EnTanda() && tarjetas_.Seleccion() < 0 && tarjetas_.Cuenta() > 0)
        tarjetas_.PonSeleccion(0);
}

void BuscarPlaca::SeleccionaRedDeTarjeta(const QString& IPTarjeta)
{
    // Keeps the current network if it already shares the board's prefix. Otherwise the first
    // listed network that matches is chosen; if none matches, the selection is left unchanged.
    if (MismaSubred(e_.Campo(ControlBuscar::Red), IPTarjeta))
        return;
    const QStringList redes = e_.form.Elementos(ControlBuscar::Red);
    for (const QString& red : redes) {
        if (MismaSubred(red, IPTarjeta)) {
            e_.PonCampo(ControlBuscar::Red, red);
            return;
        }
    }
}

void BuscarPlaca::PonAvanceBusqueda(int Porcentaje) { e_.form.PonPosicion(ControlBuscar::Avance, qBound(0, Porcentaje, 100)); }

// Restores the network used for the last connection if it is still listed, else the first entry.
// The list and the last searched network are cleared, so the search that starts right away begins
// from scratch.
void BuscarPlaca::FormShow()
{
    const QStringList redes = e_.form.Elementos(ControlBuscar::Red);
    if (!UltimaRedUsada_.isEmpty() && redes.contains(UltimaRedUsada_))
        e_.PonCampo(ControlBuscar::Red, UltimaRedUsada_);
    else if (!redes.isEmpty())
        e_.PonCampo(ControlBuscar::Red, redes.first());
    ConfiguraUDPyAbre();
    tarjetas_.Vacia();
    redUltimaBusqueda_.clear();
    e_.form.PonHabilitado(ControlBuscar::Conectar, false);
    e_.PonCampo(ControlBuscar::Estado, QString());
    BBuscarClick();
}

// Stops the search without calling TerminaBusqueda, so no final status is written. It re-enables
// the controls so they are usable the next time the window is shown.
void BuscarPlaca::FormClose()
{
    FBuscando = false;
    prorrogada_ = false;
    TimerBusqueda.Detiene();
    e_.form.PonHabilitado(ControlBuscar::Buscar, true);
    e_.form.PonHabilitado(ControlBuscar::Lista, true);
    e_.form.PonHabilitado(ControlBuscar::ConectarCualquiera, true);
    CierraEscuchaUDP();
    CierraUDP();
}

void BuscarPlaca::BBuscarClick()
{
    // Repetir la búsqueda en la misma red completa la lista con las placas
    // cuya respuesta se perdió la primera vez, sin repetir las ya listadas;
    // otra red empieza de cero.
    const QString red = e_.Campo(ControlBuscar::Red);
    // Searching again on the same network keeps the list and adds to it; a different network
    // empties it.
    if (red != redUltimaBusqueda_)
        tarjetas_.Vacia();
    redUltimaBusqueda_ = red;
    redesPc_.Actualiza();
    descartadas_ = 0;
    macElegida_.clear();
    // The listener is bound and FBuscando set before the search is sent, so early replies are not
    // dropped.
    AbreEscuchaUDP();
    FBuscando = true;
    const bool enviada = EnviaBusqueda(e_.Campo(ControlBuscar::Red));
    busquedaEnviada_ = enviada;
    QString estado;
    if (!enviada) {
        estado = QStringLiteral("No se pudo enviar la búsqueda: ") + errorEnvio_;
        e_.Registra(estado);
    } else if (EscuchaActiva()) {
        estado = QStringLiteral("Buscando tarjetas...");
    } else {
        estado = QStringLiteral("Búsqueda enviada, pero el puerto UDP ") + QString::number(Puerto())
            + QStringLiteral(" está ocupado por otro programa: no se pueden recibir respuestas.");
    }
    e_.PonCampo(ControlBuscar::Estado, estado);
    // The buttons stay disabled until TerminaBusqueda, which also makes Pulsa ignore them during a
    // search.
    for (const QString& c :
         {ControlBuscar::Buscar, ControlBuscar::Conectar, ControlBuscar::Lista, ControlBuscar::ConectarCualquiera})
        e_.form.PonHabilitado(c, false);
    PonAvanceBusqueda(0);
    FInicioBusqueda = quint32(e_.reloj.AhoraMs());
    prorrogada_ = false;
    respuestasAtendidas_ = 0;
    TimerBusqueda.Detiene();
    TimerBusqueda.Inicia();
}

void BuscarPlaca::RedIPBuscarSelect()
{
    // A change of network starts a new search only while no search is running.
    if (e_.form.Habilitado(ControlBuscar::Buscar))
        BBuscarClick();
}

// With BusquedaMs at 3000 and 1500 ms elapsed, the progress shows 50%. From 3000 ms on, if
// datagrams are still waiting, one batch is read on the first tick. If some remain and less than
// 6000 ms have passed, prorrogada_ keeps the timer going; the search ends when the buffer empties
// or at 6000 ms. qMax guards against a setting of zero, which would divide by zero.
void BuscarPlaca::TimerBusquedaTimer()
{
    // Diferencia sin signo de 32 bits: la vuelta del contador no hace daño.
    const quint32 transcurrido = quint32(e_.reloj.AhoraMs()) - FInicioBusqueda;
    const quint32 total = quint32(qMax(1, e_.ajustes.Entero(Clave::BusquedaMs)));
    if (transcurrido < total) {
        PonAvanceBusqueda(int(quint64(transcurrido) * 100 / total));
        return;
    }
    // Lo que llegó a tiempo cuenta aunque aún espere en el búfer: se lee una
    // tanda ahora y, si aún queda, la lectura termina la búsqueda al vaciarlo.
    if (QuedanPorLeer() && !prorrogada_) {
        LeeDatagramas();
        if (!FBuscando)
            return;
    }
    prorrogada_ = QuedanPorLeer() && quint64(transcurrido) < quint64(total) * kProrrogaMaxima;
    if (!prorrogada_)
        TerminaBusqueda();
}

// Clears the extension flag and stops the timer before dropping FBuscando, so neither the timer
// nor LeeDatagramas ends the search a second time.
void BuscarPlaca::TerminaBusqueda()
{
    prorrogada_ = false;
    PonAvanceBusqueda(100);
    TimerBusqueda.Detiene();
    FBuscando = false;
    if (respuestasAtendidas_ > kRespuestasAnotadas)
        e_.Registra(
            QStringLiteral("... y %1 respuestas más (la lista las muestra)").arg(respuestasAtendidas_ - kRespuestasAnotadas));
    const int n = tarjetas_.Cuenta();
    ANOTA_DETALLE(RegistroBusqueda, QStringLiteral("termina la búsqueda: %1 tarjeta(s)").arg(n));
    e_.form.PonHabilitado(ControlBuscar::Buscar, true);
    // Conectar is enabled only when at least one board was found.
    e_.form.PonHabilitado(ControlBuscar::Conectar, n > 0);
    e_.form.PonHabilitado(ControlBuscar::Lista, true);
    e_.form.PonHabilitado(ControlBuscar::ConectarCualquiera, true);
    // Sin búsqueda enviada no hay nada que contar: el estado sigue diciendo por qué.
    if (!EscuchaActiva() || !busquedaEnviada_)
        return;
    QString estado = n > 0 ? QString::number(n) + QStringLiteral(" tarjeta(s) encontrada(s). Seleccione una y presione Conectar.")
                           : QStringLiteral("No se encontraron tarjetas. Para firmware anterior use \"Conectar cualquiera\".");
    if (descartadas_ > 0)
        estado += QStringLiteral(" %1 respuesta(s) no válida(s) descartada(s): el registro dice de quién.").arg(descartadas_);
    e_.PonCampo(ControlBuscar::Estado, estado);
}

bool BuscarPlaca::QuedanPorLeer() const { return EscuchaActiva() && FUDPServer->hasPendingDatagrams(); }

// Reads the MAC from the selected row. macElegida_ is set only after the order has actually gone
// out, so a failed send leaves nothing for RevisaMacLlegada to check. The wait time is passed in
// whole seconds: 30000 ms becomes 30.
void BuscarPlaca::BConectarClick()
{
    const int fila = tarjetas_.Seleccion();
    if (fila < 0) {
        e_.vista.Mensaje(QStringLiteral("Seleccione una tarjeta de la lista."));
        return;
    }
    const QString MAC = tarjetas_.Fila(fila).MAC;
    const QString red = e_.Campo(ControlBuscar::Red);
    ANOTA_DETALLE(RegistroBusqueda, QStringLiteral("orden de conexión para la placa %1 (PC %2)").arg(MAC, red));
    UltimaRedUsada_ = red;
    if (!DifundeOrden(MensajeConexion(red, MAC)))
        return;
    macElegida_ = MAC;
    e_.Registra(QStringLiteral("Conectando tarjeta ") + MAC);
    e_.Registra(kEspera);
    e_.form.PonVisible(ControlBuscar::Ventana, false);
    espera_.StartProcess(e_.ajustes.Entero(Clave::EsperaConexionMs) / 1000);
}

void BuscarPlaca::LVTarjetasDblClick()
{
    // Double-clicking empty space has no selected row, so it does nothing.
    if (tarjetas_.Seleccion() >= 0)
        BConectarClick();
}

// The order names no MAC, so any board may answer. Clearing macElegida_ keeps RevisaMacLlegada
// from comparing against an earlier choice.
void BuscarPlaca::Button1Click()
{
    const QString red = e_.Campo(ControlBuscar::Red);
    ANOTA_DETALLE(RegistroBusqueda, QStringLiteral("orden de conexión para cualquier placa (PC %1)").arg(red));
    UltimaRedUsada_ = red;
    if (!DifundeOrden(MensajeConexion(red)))
        return;
    macElegida_.clear();
    e_.Registra(kEspera);
    e_.form.PonVisible(ControlBuscar::Ventana, false);
    espera_.StartProcess(e_.ajustes.Entero(Clave::EsperaConexionMs) / 1000);
}

void BuscarPlaca::RevisaMacLlegada()
{
    // Lo dice la placa: se muestra como texto, sin controles.
    const QString llegada = TextoImprimible(e_.Campo(Control::MacPlaca).trimmed(), false);
    // The check runs only after an order for a specific board and once the board's MAC is known.
    if (macElegida_.isEmpty() || llegada.isEmpty())
        return;
    // std::exchange clears the choice, so the comparison happens once per order.
    const QString elegida = std::exchange(macElegida_, QString());
    // Otra placa (una de conexión directa, o una que también oyó la orden)
    // llegó antes que la elegida: el instalador debe saber con cuál trabaja.
    if (MismaMac(llegada, elegida))
        return;
    e_.Registra(QStringLiteral("Se conectó la placa %1, que no es la elegida (%2)").arg(llegada, elegida));
    e_.vista.Mensaje(QStringLiteral("Se conectó la placa %1, que no es la elegida (%2).\r\n"
                                    "Lo que lea o programe ahora es de la placa %1. Desconéctela y vuelva a "
                                    "buscar si quería trabajar con la otra.")
                         .arg(llegada, elegida));
}

void BuscarPlaca::Button2Click()
{
    // Only the ephemeral socket is closed here. Hiding the window makes AlCambiar call FormClose,
    // which also closes the listener and stops the timer.
    CierraUDP();
    e_.form.PonVisible(ControlBuscar::Ventana, false);
}

// Returns true whenever the name belongs to one of this window's buttons, even if the press is
// ignored. false tells the caller the name belongs elsewhere.
bool BuscarPlaca::Pulsa(const QString& boton)
{
    using Manejador = void (BuscarPlaca::*)();
    static const QList<QPair<QString, Manejador>> tabla = {
        {ControlBuscar::Buscar, &BuscarPlaca::BBuscarClick},      {ControlBuscar::Conectar, &BuscarPlaca::BConectarClick},
        {ControlBuscar::Lista, &BuscarPlaca::LVTarjetasDblClick}, {ControlBuscar::ConectarCualquiera, &BuscarPlaca::Button1Click},
        {ControlBuscar::Cancelar, &BuscarPlaca::Button2Click},
    };
    for (const auto& [nombre, manejador] : tabla) {
        if (nombre != boton)
            continue;
        // Con la ventana cerrada o el control deshabilitado no hay a quién pulsar.
        if (e_.form.Visible(ControlBuscar::Ventana) && e_.form.Habilitado(boton))
            (this->*manejador)();
        return true;
    }
    return false;
}

void BuscarPlaca::AlCambiar(const QString& control, Propiedad propiedad)
{
    // A new MAC in the main form's field means a board has connected, so it is checked against the
    // chosen one.
    if (propiedad == Propiedad::Texto && control == Control::MacPlaca) {
        RevisaMacLlegada();
        return;
    }
    // Apart from the MAC field, only the visibility of this window matters: showing it starts a
    // search, and hiding it stops everything.
    if (propiedad != Propiedad::Visible || control != ControlBuscar::Ventana)
        return;
    if (e_.form.Visible(ControlBuscar::Ventana))
        FormShow();
    else
        FormClose();
}

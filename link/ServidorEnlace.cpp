/*
 * Accepts board connections over TCP and wraps each socket in a ConexionTcp, which the listener
 * sees through AlConectar, AlRecibirLinea and AlDesconectar. Each connection's LectorLineas splits
 * incoming bytes into lines, which are converted from Windows-1252 before delivery. Baja is the
 * one place a connection leaves the list and is deleted. A shared flag lets a line loop notice
 * that its connection went away during a callback.
 */
#include "link/ServidorEnlace.h"

#include <memory>

#include <QPointer>
#include <QTcpServer>
#include <QTcpSocket>

#include "base/Registro.h"
#include "base/TextosError.h"
#include "link/Codigo1252.h"
#include "link/LectorLineas.h"

class ServidorEnlace::ConexionTcp final : public ConexionPlaca {
public:
    // The socket is held through QPointer, so once Qt deletes it the pointer reads null and the
    // guards below skip it.
    explicit ConexionTcp(QTcpSocket* s) : socket(s), ip(s->peerAddress()) {}
    bool EstaConectada() const override { return socket && socket->state() == QAbstractSocket::ConnectedState; }
    void Envia(const QByteArray& bytes) override
    {
        if (EstaConectada())
            socket->write(bytes);
    }
    QString Ip() const override
    {
        bool v4 = false;
        const quint32 a = ip.toIPv4Address(&v4);
        // An IPv4 peer on a dual-stack socket arrives as an IPv4-mapped IPv6 address; it is shown
        // in dotted form.
        return v4 ? QHostAddress(a).toString() : ip.toString();
    }
    void Desconecta() override
    {
        if (socket)
            socket->disconnectFromHost();
    }

    bool DadaDeBaja() const { return *dadaDeBaja; }

    QPointer<QTcpSocket> socket;
    QHostAddress ip;
    LectorLineas lector;
    // Compartida: quien recorre las líneas de la conexión la sigue mirando
    // aunque la baja (en un bucle de eventos anidado) ya haya borrado la conexión.
    std::shared_ptr<bool> dadaDeBaja = std::make_shared<bool>(false);
};

ServidorEnlace::ServidorEnlace(OyenteEnlace& oyente, QObject* padre) : QObject(padre), oyente_(oyente) {}

ServidorEnlace::~ServidorEnlace()
{
    for (ConexionTcp* c : std::as_const(conexiones_)) {
        if (c->socket) {
            // Signals are cut first so abort cannot trigger Baja; the listener gets no
            // AlDesconectar here.
            c->socket->disconnect(this);
            c->socket->abort();
            delete c->socket;
        }
        delete c;
    }
}

bool ServidorEnlace::Escucha(const QHostAddress& direccion, quint16 puerto, int cola)
{
    if (servidor_)
        servidor_->close();
    auto nuevo = std::make_unique<QTcpServer>();
    nuevo->setMaxPendingConnections(qMax(cola, 1));
    // También la cola del sistema: lo que no cabe en ella vuelve a llamar
    // pasado un segundo (un lote de cien placas que llaman a la vez).
    nuevo->setListenBacklogSize(qMax(cola, nuevo->listenBacklogSize()));
    connect(nuevo.get(), &QTcpServer::newConnection, this, &ServidorEnlace::Acepta);
    if (!nuevo->listen(direccion, puerto)) {
        errorEscucha_ = TextoErrorSocket(nuevo->serverError());
        return false;
    }
    errorEscucha_.clear();
    servidor_ = std::move(nuevo);
    ANOTA_DETALLE(
        RegistroEnlace,
        QStringLiteral("escucha a las placas en %1, puerto TCP %2").arg(direccion.toString()).arg(servidor_->serverPort()));
    return true;
}

bool ServidorEnlace::Escuchando() const { return servidor_ && servidor_->isListening(); }

quint16 ServidorEnlace::Puerto() const { return servidor_ ? servidor_->serverPort() : 0; }

void ServidorEnlace::Acepta()
{
    while (servidor_ && servidor_->hasPendingConnections()) {
        QTcpSocket* s = servidor_->nextPendingConnection();
        // A pending socket is a child of the QTcpServer; detaching it keeps it alive when Escucha
        // or Cierra drops that server.
        s->setParent(nullptr);
        auto* c = new ConexionTcp(s);
        conexiones_.append(c);
        ANOTA_DETALLE(RegistroEnlace,
                      QStringLiteral("se conecta una placa desde %1, puerto %2 (%3 conectada(s))")
                          .arg(c->Ip())
                          .arg(s->peerPort())
                          .arg(conexiones_.size()));
        // Las señales se conectan antes de avisar: ninguna línea se pierde.
        connect(s, &QTcpSocket::readyRead, this, [this, c] {
            if (c->DadaDeBaja() || !c->socket)
                return;
            // A copy of the flag: if a callback ends in Baja, c is deleted but this pointer still
            // shows it, and the remaining lines are dropped.
            const std::shared_ptr<bool> baja = c->dadaDeBaja;
            const QList<QByteArray> lineas = c->lector.Agrega(c->socket->readAll());
            for (const QByteArray& l : lineas) {
                if (*baja)
                    break;
                oyente_.AlRecibirLinea(c, DeCodigo1252(l));
            }
        });
        connect(s, &QTcpSocket::disconnected, this, [this, c] { Baja(c); });
        connect(s, &QAbstractSocket::errorOccurred, this, [this, c](QAbstractSocket::SocketError) {
            // Only errors that leave the socket disconnected end the connection.
            if (c->socket && c->socket->state() != QAbstractSocket::ConnectedState)
                Baja(c);
        });
        oyente_.AlConectar(c);
        // Lo que llegó junto con la conexión se atiende ya.
        if (s->bytesAvailable() > 0)
            QMetaObject::invokeMethod(s, "readyRead", Qt::QueuedConnection);
    }
}

void ServidorEnlace::Baja(ConexionTcp* c)
{
    // Baja can be reached from disconnected, errorOccurred and Cierra; the flag makes every later
    // arrival a no-op.
    if (c->DadaDeBaja())
        return;
    *c->dadaDeBaja = true;
    conexiones_.removeOne(c);
    ANOTA_DETALLE(RegistroEnlace, QStringLiteral("se desconecta la placa de %1").arg(c->Ip()));
    // The listener is told while c is still valid. The socket is freed later because Baja may be
    // running inside one of that socket's own signals.
    oyente_.AlDesconectar(c);
    if (c->socket) {
        c->socket->disconnect(this);
        c->socket->deleteLater();
    }
    delete c;
}

void ServidorEnlace::Cierra()
{
    // A copy, because each Baja removes its connection from conexiones_.
    const QList<ConexionTcp*> copia = conexiones_;
    for (ConexionTcp* c : copia) {
        if (c->socket) {
            c->socket->disconnect(this);  // la baja la damos aquí, una sola vez
            c->socket->abort();
        }
        Baja(c);
    }
    if (servidor_) {
        servidor_->close();
        servidor_.reset();
    }
}

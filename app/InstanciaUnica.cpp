#include "app/InstanciaUnica.h"

#include <QDir>
#include <QLocalServer>
#include <QLocalSocket>
#include <QLockFile>
#include <QStandardPaths>

namespace {
const QByteArray kRecibido = "ok\n";

QString CarpetaEjecucion(const QString& pedida)
{
    if (!pedida.isEmpty())
        return pedida;
    const QString ejecucion = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    return ejecucion.isEmpty() ? QDir::tempPath() : ejecucion;
}
}

InstanciaUnica::InstanciaUnica(const QString& carpeta, QObject* padre)
    : QObject(padre), carpeta_(CarpetaEjecucion(carpeta)), ruta_(carpeta_ + QStringLiteral("/programador-quorel.socket"))
{}

InstanciaUnica::~InstanciaUnica() = default;

InstanciaUnica::Papel InstanciaUnica::Decide(const QString& archivo, int plazoMs)
{
    // Sin candado, el segundo de dos arranques simultáneos podría ver el
    // socket del primero antes de que escuche, tomarlo por abandonado y
    // quitarlo: dos ventanas.
    QLockFile candado(carpeta_ + QStringLiteral("/programador-quorel.lock"));
    candado.setStaleLockTime(0);
    candado.tryLock(plazoMs);
    QLocalSocket prueba;
    prueba.connectToServer(ruta_);
    const bool hayOtra = prueba.waitForConnected(1000);
    prueba.abort();
    if (hayOtra)
        return Entrega(archivo, plazoMs) ? Papel::Entregado : Papel::Fallo;
    // Nadie contesta: lo que quede es de un programa que terminó mal.
    // Si ni así se puede escuchar, la ventana sirve igual: solo no recibirá
    // los archivos de otros arranques.
    QLocalServer::removeServer(ruta_);
    Escucha();
    return Papel::Primera;
}

bool InstanciaUnica::Entrega(const QString& archivo, int plazoMs)
{
    QLocalSocket s;
    s.connectToServer(ruta_);
    if (!s.waitForConnected(plazoMs))
        return false;
    s.write(archivo.toUtf8() + '\n');
    if (!s.waitForBytesWritten(plazoMs))
        return false;
    // La ventana contesta cuando vuelve a su bucle de eventos; si aún está
    // arrancando, espera.
    while (s.bytesAvailable() < kRecibido.size())
        if (!s.waitForReadyRead(plazoMs))
            return false;
    return s.readAll().startsWith(kRecibido);
}

bool InstanciaUnica::Escucha()
{
    servidor_ = new QLocalServer(this);
    servidor_->setSocketOptions(QLocalServer::UserAccessOption);
    if (!servidor_->listen(ruta_)) {
        delete servidor_;
        servidor_ = nullptr;
        return false;
    }
    connect(servidor_, &QLocalServer::newConnection, this, &InstanciaUnica::Atiende);
    return true;
}

void InstanciaUnica::Atiende()
{
    while (QLocalSocket* s = servidor_->nextPendingConnection()) {
        connect(s, &QLocalSocket::disconnected, s, &QObject::deleteLater);
        connect(s, &QLocalSocket::readyRead, this, [this, s] {
            if (!s->canReadLine()) {
                // Quien mande de más sin terminar la línea no llena la memoria.
                if (s->bytesAvailable() > kLineaMaxima)
                    s->abort();
                return;
            }
            const QByteArray linea = s->readLine(kLineaMaxima);
            if (!linea.endsWith('\n')) {
                s->abort();
                return;
            }
            const QString archivo = QString::fromUtf8(linea.chopped(1));
            s->write(kRecibido);
            s->disconnectFromServer();
            emit Pedida(archivo);
        });
    }
}

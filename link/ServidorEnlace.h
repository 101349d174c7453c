#pragma once
// Servidor TCP al que se conectan las placas (WSocketServer2): modo línea con
// CR, lista de conexiones en orden de llegada, avisos de alta, línea y baja en
// el hilo de la interfaz.
#include <QHostAddress>
#include <QList>
#include <QObject>
#include <memory>

#include "link/ConexionPlaca.h"

class QTcpServer;
class QTcpSocket;

class OyenteEnlace {
public:
    virtual ~OyenteEnlace() = default;
    virtual void AlConectar(ConexionPlaca* conexion) = 0;
    virtual void AlRecibirLinea(ConexionPlaca* conexion, const QString& linea) = 0;
    virtual void AlDesconectar(ConexionPlaca* conexion) = 0;
};

class ServidorEnlace : public QObject {
    Q_OBJECT
public:
    explicit ServidorEnlace(OyenteEnlace& oyente, QObject* padre = nullptr);
    ~ServidorEnlace() override;

    // Abre la escucha; false si no se pudo (puerto ocupado, dirección inválida).
    bool Escucha(const QHostAddress& direccion, quint16 puerto, int cola = 15);
    // Desconecta cada placa (cada una pasa por AlDesconectar) y cierra la escucha.
    void Cierra();
    bool Escuchando() const;
    // Por qué falló la última Escucha, en español.
    QString ErrorEscucha() const { return errorEscucha_; }
    quint16 Puerto() const;
    int Conexiones() const { return int(conexiones_.size()); }

private:
    class ConexionTcp;
    void Acepta();
    void Baja(ConexionTcp* c);

    OyenteEnlace& oyente_;
    std::unique_ptr<QTcpServer> servidor_;
    QList<ConexionTcp*> conexiones_;
    QString errorEscucha_;
};

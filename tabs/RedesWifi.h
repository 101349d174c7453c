#pragma once
// Ficha "Wifi": escaneo de redes, elección, prueba y envío de una red.
#include <QList>
#include <QObject>
#include <QString>

class Programador;

struct RedWifi {
    QString ssid;
    int nivel = 0;
};

class RedesWifi : public QObject {
    Q_OBJECT
public:
    explicit RedesWifi(Programador& p);

    void ParseWiFiData(const QString& datos);
    void MuestraResultadoTestWifi(const QString& indice, const QString& resultado);
    // Envío de una sola red (1 o 2) y su continuación tras cada ACK.
    void EnviaRedWifi(int red);
    void ContinuaEnvioRedWifi(const QString& indice);
    void ProbarRedWifi(const QString& indice);
    const QList<RedWifi>& Redes() const { return redes_; }

signals:
    void RedesCambiadas();

protected:
    Programador& p_;
    QList<RedWifi> redes_;
};

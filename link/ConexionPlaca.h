#pragma once
// Una conexión con una placa, vista desde el núcleo. El servidor TCP crea una
// por cada placa aceptada; las pruebas y el modo por lotes pueden dar otras.
#include <QByteArray>
#include <QString>

class ConexionPlaca {
public:
    virtual ~ConexionPlaca() = default;
    virtual bool EstaConectada() const = 0;
    virtual void Envia(const QByteArray& bytes) = 0;  // asíncrono, nunca bloquea
    virtual QString Ip() const = 0;
    virtual void Desconecta() = 0;  // el aviso de desconexión llega después
};

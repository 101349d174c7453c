#pragma once
// Búsqueda de placas por difusión UDP y orden de conexión.
#include <QObject>
#include <QString>

class Programador;

// Toma el siguiente campo separado por ";" del frente de Resto.
QString SiguienteCampo(QString& Resto);
QString BroadcastSubred(const QString& IP);
bool MismaSubred(const QString& IP1, const QString& IP2);

class BuscarPlaca : public QObject {
    Q_OBJECT
public:
    explicit BuscarPlaca(Programador& p);
    ~BuscarPlaca() override;

protected:
    Programador& p_;
};

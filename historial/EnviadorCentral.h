#pragma once
// El que envía, en el hilo de EnvioCentral: su propia conexión a la base
// local y otra al servidor, que conserva entre envíos mientras sirva.
#include <QObject>
#include <QString>

#include "historial/EnvioCentral.h"

class EnviadorCentral : public QObject {
    Q_OBJECT
public:
    EnviadorCentral(QString rutaLocal, QString conexion);
    ~EnviadorCentral() override;

    // Corren en el hilo del enviador.
    void Envia();
    void Cierra();

signals:
    void Terminado(const ResultadoEnvio& r);

private:
    bool AbreLocal(QString* error);
    bool AbreServidor(ResultadoEnvio* r);
    void Termina(ResultadoEnvio r);

    QString rutaLocal_;
    QString conexion_;
    QString nombreLocal_;
    QString nombreServidor_;
    bool localAbierta_ = false;
    bool servidorAbierto_ = false;
};

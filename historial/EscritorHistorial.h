#pragma once
// El que escribe en la base del historial, en un hilo propio: la ventana y
// las cadenas nunca esperan al disco ni a otro programa que tenga la base
// tomada. Abre la base al empezar, anota cada operación en su transacción y
// avisa de cada fallo (quien lo crea decide cuántas veces decirlo). Una
// operación que no se pudo escribir (otro programa tenía la base tomada más
// de lo que se espera) no se pierde: se vuelve a intentar, en su orden, con
// la siguiente y al cerrar.
#include <QObject>
#include <QString>

#include <QList>

#include "historial/BaseHistorial.h"
#include "motor/RegistroOperacion.h"

class EscritorHistorial : public QObject {
    Q_OBJECT
public:
    EscritorHistorial(QString ruta, AutorOperacion autor, int esperaMs = kEsperaBaseOcupadaMs);
    ~EscritorHistorial() override;

    // Todo esto corre en el hilo del escritor.
    void Abre();
    void Guarda(const RegistroOperacion& r);
    void Cierra();

signals:
    void Fallo(const QString& motivo);
    void Guardada(qint64 id);

private:
    void EscribePendientes();

    QString ruta_;
    AutorOperacion autor_;
    int esperaMs_;
    QString conexion_;
    bool abierta_ = false;
    QList<RegistroOperacion> pendientes_;
};

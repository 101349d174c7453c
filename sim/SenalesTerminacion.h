#pragma once
// SIGINT y SIGTERM llegan como una señal de Qt en el bucle de eventos, para
// cerrar la placa con calma (guardar la memoria) en vez de morir a medias.
#include <QObject>

class QSocketNotifier;

class SenalesTerminacion : public QObject {
    Q_OBJECT
public:
    explicit SenalesTerminacion(QObject* padre = nullptr);
    ~SenalesTerminacion() override;
    // Instala los manejadores; una sola instancia por proceso.
    bool Instala();

signals:
    void recibida(int senal);

private:
    void Lee();
    QSocketNotifier* notificador_ = nullptr;
};

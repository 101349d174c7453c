#pragma once
// Las señales del sistema, en un solo sitio. SIGINT y SIGTERM solo existen así
// en POSIX: en otros sistemas Instala() contesta false, AlInterrumpir no hace
// nada y el proceso termina como cualquier otro (falta allí un manejador de
// Ctrl+C de la consola).
#include <QObject>

class QSocketNotifier;

// SIGINT y SIGTERM llegan como una señal de Qt en el bucle de eventos, para
// cerrar con calma (la placa simulada guarda su memoria) en vez de morir a
// medias.
class SenalesTerminacion : public QObject {
    Q_OBJECT
public:
    explicit SenalesTerminacion(QObject* padre = nullptr);
    ~SenalesTerminacion() override;
    // Instala los manejadores; una sola instancia por proceso. false si no
    // se pudo o si el sistema no tiene estas señales.
    bool Instala();

signals:
    void recibida(int senal);

private:
    void Lee();
    QSocketNotifier* notificador_ = nullptr;
};

namespace Senales {
// Hasta QuitaAlInterrumpir, SIGINT o SIGTERM llaman antes a restaura y luego
// siguen su curso con el manejador que hubiera (el proceso termina como lo
// habría hecho). restaura corre dentro del manejador de la señal: solo puede
// hacer lo que es seguro allí (tcsetattr lo es). Una sola a la vez.
void AlInterrumpir(void (*restaura)());
void QuitaAlInterrumpir();
}

#pragma once
// El envío al historial de la empresa. La base local se escribe siempre
// primero (Historial); esto manda después lo que aún no llegó, en lotes de
// una transacción cada uno, en un hilo propio: programar nunca espera a la
// red. Un envío que falla (servidor caído, contraseña mala, un corte en
// medio del lote) deja las operaciones por enviar y se reintenta con esperas
// que crecen, medidas con el planificador. Un esquema central más nuevo que
// este programa no se toca: se avisa una vez y no se vuelve a intentar.
#include <QObject>
#include <QString>
#include <QThread>

#include "base/Planificador.h"

class EnviadorCentral;

struct ResultadoEnvio {
    bool ok = true;
    int enviadas = 0;
    int pendientes = 0;  // las que siguen esperando
    QString fallo;       // en español, si no ok
    bool masNueva = false;
};
Q_DECLARE_METATYPE(ResultadoEnvio)

// La espera antes del intento siguiente tras tantos fallos seguidos.
int EsperaTrasFallosMs(int fallos);

class EnvioCentral : public QObject {
    Q_OBJECT
public:
    // rutaLocal: la base SQLite del PC; conexion: la cadena libpq de los ajustes.
    EnvioCentral(QString rutaLocal, QString conexion, Planificador& planificador, QObject* padre = nullptr);
    // Espera, como mucho unos segundos, al envío que esté en marcha.
    ~EnvioCentral() override;
    EnvioCentral(const EnvioCentral&) = delete;
    EnvioCentral& operator=(const EnvioCentral&) = delete;

    // Envía lo pendiente ahora, salvo que se esté esperando tras un fallo
    // (entonces va cuando toque). Vuelve enseguida.
    void Envia();
    // Envía y espera a que termine como mucho maximoMs (con su propio bucle
    // de eventos). true si terminó a tiempo.
    bool EnviaYEspera(int maximoMs);
    const ResultadoEnvio& Ultimo() const { return ultimo_; }
    bool EnMarcha() const { return enMarcha_; }

signals:
    // Cada intento terminado.
    void Terminado(const ResultadoEnvio& r);
    // Una sola vez: el primer fallo, o el esquema más nuevo.
    void Aviso(const QString& texto);

private:
    void AlTerminar(const ResultadoEnvio& r);
    void Lanza();

    Planificador& planificador_;
    QThread* hilo_;  // propio; suelto si al cerrar no termina a tiempo
    EnviadorCentral* enviador_ = nullptr;
    ResultadoEnvio ultimo_;
    bool enMarcha_ = false;
    bool otraVez_ = false;
    bool detenido_ = false;
    bool avisado_ = false;
    int fallos_ = 0;
    int reintento_ = 0;
};

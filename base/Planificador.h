#pragma once
// Todo lo que depende del tiempo pasa por aquí: las pausas de las cadenas,
// la espera de confirmación, las esperas de conexión y el reloj de la barra de
// estado. Las pruebas usan PlanificadorVirtual y avanzan el tiempo a mano.
#include <QDateTime>
#include <QHash>
#include <QObject>
#include <functional>
#include <map>

class Planificador {
public:
    using Tarea = std::function<void()>;
    virtual ~Planificador() = default;
    // Milisegundos monótonos desde un origen arbitrario.
    virtual qint64 AhoraMs() const = 0;
    // Fecha y hora local para mostrar.
    virtual QDateTime FechaHora() const = 0;
    // Ejecuta la tarea una vez, pasados ms milisegundos, en el hilo de la interfaz.
    virtual int Programa(int ms, Tarea tarea) = 0;
    virtual void Cancela(int id) = 0;
};

// Planificador del programa real: QTimer sobre el bucle de eventos.
class PlanificadorReal final : public QObject, public Planificador {
public:
    PlanificadorReal();
    ~PlanificadorReal() override;
    qint64 AhoraMs() const override;
    QDateTime FechaHora() const override;
    int Programa(int ms, Tarea tarea) override;
    void Cancela(int id) override;

private:
    int siguiente_ = 1;
    QHash<int, QObject*> pendientes_;
};

// Planificador de pruebas: el tiempo solo avanza con Avanza().
class PlanificadorVirtual final : public Planificador {
public:
    explicit PlanificadorVirtual(QDateTime inicio = QDateTime(QDate(2026, 10, 6), QTime(9, 30, 0)));
    qint64 AhoraMs() const override { return ahora_; }
    QDateTime FechaHora() const override { return inicio_.addMSecs(ahora_); }
    int Programa(int ms, Tarea tarea) override;
    void Cancela(int id) override;
    // Avanza el reloj ms milisegundos ejecutando en orden las tareas que vencen.
    void Avanza(qint64 ms);
    // Ejecuta lo que vence ya, sin mover el reloj.
    void EjecutaPendientes() { Avanza(0); }
    // Avanza hasta que no quede nada programado, como mucho limiteMs.
    void AvanzaHastaVaciar(qint64 limiteMs = 3600000);
    bool HayPendientes() const { return !tareas_.empty(); }
    qint64 ProximoVencimiento() const;

private:
    struct Clave {
        qint64 vence;
        int id;
        bool operator<(const Clave& o) const { return vence != o.vence ? vence < o.vence : id < o.id; }
    };
    QDateTime inicio_;
    qint64 ahora_ = 0;
    int siguiente_ = 1;
    std::map<Clave, Tarea> tareas_;
    QHash<int, qint64> vencimientos_;
};

// Temporizador al estilo de los de la ventana: intervalo, activo, un manejador.
// Se dispara en el hilo de la interfaz a través del planificador inyectado.
class Temporizador {
public:
    Temporizador(Planificador& planificador, int intervaloMs, std::function<void()> alVencer, bool repetir = false);
    ~Temporizador();
    Temporizador(const Temporizador&) = delete;
    Temporizador& operator=(const Temporizador&) = delete;

    void Inicia();  // reinicia la cuenta desde ahora
    void Detiene();
    bool Activo() const { return id_ != 0; }
    void PonIntervalo(int ms) { intervalo_ = ms; }
    int Intervalo() const { return intervalo_; }
    void PonManejador(std::function<void()> f) { alVencer_ = std::move(f); }

private:
    void Vence();
    Planificador& planificador_;
    int intervalo_;
    std::function<void()> alVencer_;
    bool repetir_;
    int id_ = 0;
};

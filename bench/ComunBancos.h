#pragma once
// Piezas que comparten los bancos: una Vista que contesta Sí y anota, un
// planificador real que cuenta las pausas de las cadenas, el medidor de
// atascos del bucle de eventos, la memoria residente y los ajustes de red
// en loopback (un banco nunca difunde fuera de 127.0.0.0/8).
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QHash>
#include <QStringList>
#include <QTimer>
#include <functional>

#include "MedidasProceso.h"
#include "base/Ajustes.h"
#include "base/Planificador.h"
#include "base/Vista.h"

// Contesta Sí a toda pregunta y deja constancia de lo demás.
class VistaBanco : public Vista {
public:
    void Mensaje(const QString& texto) override { mensajes.append(texto); }
    bool Pregunta(const QString&, const QString&) override { return true; }
    void Registra(const QString&) override { ++lineasRegistro; }
    void EnfocaCampo(const QString&) override {}
    bool PideCodigoVerificacion(QString&) override { return false; }
    QStringList mensajes;
    int lineasRegistro = 0;
};

// Planificador real que suma lo que duran las pausas de las cadenas que
// llegan a vencer: el suelo de lo que puede tardar una secuencia.
class PlanificadorContado final : public Planificador {
public:
    explicit PlanificadorContado(QList<int> duracionesPausa) : pausas_(std::move(duracionesPausa)) {}
    qint64 AhoraMs() const override { return real_.AhoraMs(); }
    QDateTime FechaHora() const override { return real_.FechaHora(); }
    int Programa(int ms, Tarea tarea) override
    {
        const bool esPausa = pausas_.contains(ms);
        return real_.Programa(ms, [this, ms, esPausa, tarea = std::move(tarea)] {
            if (esPausa && contando) {
                ++pausasVencidas;
                sumaPausasMs += ms;
            }
            tarea();
        });
    }
    void Cancela(int id) override { real_.Cancela(id); }

    bool contando = false;
    int pausasVencidas = 0;
    qint64 sumaPausasMs = 0;
    void Reinicia()
    {
        pausasVencidas = 0;
        sumaPausasMs = 0;
    }

private:
    PlanificadorReal real_;
    QList<int> pausas_;
};

// Temporizador que debería sonar cada periodoMs; el mayor retraso entre dos
// tics es cuánto tiempo seguido estuvo atascado el bucle de eventos. Mide
// también el tiempo de CPU del hilo en cada hueco: si el hueco es largo y la
// CPU poca, el hilo no estaba trabajando sino esperando a que el sistema le
// diera turno (máquina cargada); si la CPU llena el hueco, lo atascó el programa.
class MedidorBucle {
public:
    explicit MedidorBucle(int periodoMs = 1) : periodo_(periodoMs)
    {
        t_.setTimerType(Qt::PreciseTimer);
        QObject::connect(&t_, &QTimer::timeout, [this] {
            const qint64 ahora = reloj_.nsecsElapsed();
            const qint64 cpu = CpuDelHiloNs();
            if (ultimo_ >= 0) {
                const qint64 hueco = ahora - ultimo_ - qint64(periodo_) * 1000000;
                const qint64 trabajo = cpu - ultimoCpu_;
                if (hueco > mayorNs_) {
                    mayorNs_ = hueco;
                    cpuEnMayorNs_ = trabajo;
                }
                mayorCpuNs_ = qMax(mayorCpuNs_, trabajo);
            }
            ultimo_ = ahora;
            ultimoCpu_ = cpu;
        });
    }
    void Inicia()
    {
        mayorNs_ = mayorCpuNs_ = cpuEnMayorNs_ = 0;
        ultimo_ = -1;
        reloj_.start();
        t_.start(periodo_);
    }
    void Detiene() { t_.stop(); }
    // Mayor hueco entre tics, de reloj.
    double MayorRetrasoMs() const { return double(mayorNs_) / 1e6; }
    // CPU del hilo durante ese mismo hueco (-1 si el sistema no la mide).
    double CpuEnMayorRetrasoMs() const { return cpuMedible_ ? double(cpuEnMayorNs_) / 1e6 : -1; }
    // Mayor CPU gastada entre dos tics: lo más que el programa trabajó sin volver al bucle.
    double MayorTrabajoSeguidoMs() const { return cpuMedible_ ? double(mayorCpuNs_) / 1e6 : -1; }

private:
    QTimer t_;
    QElapsedTimer reloj_;
    int periodo_;
    qint64 ultimo_ = -1;
    qint64 ultimoCpu_ = 0;
    bool cpuMedible_ = CpuDelHiloNs() >= 0;
    qint64 mayorNs_ = 0;
    qint64 mayorCpuNs_ = 0;
    qint64 cpuEnMayorNs_ = 0;
};

// Red del programa en loopback: escucha en 127.0.0.1 y difusiones a la placa simulada.
inline void PonRedLoopback(Ajustes& a, const QString& destinoUdp = QStringLiteral("127.0.0.2"))
{
    a.Pon(Clave::DireccionEscucha, QStringLiteral("127.0.0.1"));
    a.Pon(Clave::PuertoTcp, 0);
    a.Pon(Clave::DifusionGeneral, destinoUdp);
    a.Pon(Clave::DifusionSubred, false);
}

// Deja correr el bucle de eventos hasta que se cumpla la condición o pase el plazo.
inline bool EsperaQue(const std::function<bool()>& cumple, int ms)
{
    QElapsedTimer t;
    t.start();
    QTimer despertador;
    despertador.start(20);
    while (!cumple()) {
        if (t.elapsed() >= ms)
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    return true;
}

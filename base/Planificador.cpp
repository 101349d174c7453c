/*
 * Two schedulers and a timer built on them. PlanificadorReal runs each task from a single-shot
 * QTimer, kept in pendientes_ by id until it fires or is cancelled. PlanificadorVirtual keeps
 * tasks ordered by due time and then id, and runs them only when Avanza moves its clock.
 */
#include "base/Planificador.h"

#include <QElapsedTimer>
#include <QTimer>

namespace {
QElapsedTimer& RelojMonotono()
{
    static QElapsedTimer reloj = [] {
        QElapsedTimer r;
        r.start();
        return r;
    }();
    return reloj;
}
}

PlanificadorReal::PlanificadorReal() { RelojMonotono(); }

PlanificadorReal::~PlanificadorReal()
{
    for (QObject* t : std::as_const(pendientes_))
        delete t;
}

qint64 PlanificadorReal::AhoraMs() const { return RelojMonotono().elapsed(); }

QDateTime PlanificadorReal::FechaHora() const { return QDateTime::currentDateTime(); }

int PlanificadorReal::Programa(int ms, Tarea tarea)
{
    const int id = siguiente_++;
    // Ids stay positive, so 0 stays free to mean that nothing is scheduled, as Temporizador uses
    // it.
    if (siguiente_ <= 0)
        siguiente_ = 1;
    auto* t = new QTimer(this);
    t->setSingleShot(true);
    t->setTimerType(Qt::PreciseTimer);
    QObject::connect(t, &QTimer::timeout, this, [this, id, t, tarea = std::move(tarea)]() mutable {
        // The id leaves pendientes_ and the task moves to a local before it runs, so a Cancela of
        // this id from inside the task does nothing.
        pendientes_.remove(id);
        Tarea copia = std::move(tarea);
        t->deleteLater();
        copia();
    });
    pendientes_.insert(id, t);
    t->start(qMax(0, ms));
    return id;
}

void PlanificadorReal::Cancela(int id)
{
    if (QObject* t = pendientes_.take(id)) {
        static_cast<QTimer*>(t)->stop();
        t->deleteLater();
    }
}

PlanificadorVirtual::PlanificadorVirtual(QDateTime inicio) : inicio_(std::move(inicio)) {}

int PlanificadorVirtual::Programa(int ms, Tarea tarea)
{
    const int id = siguiente_++;
    const qint64 vence = ahora_ + qMax(0, ms);
    // Equal due times run in call order. Programa(0,a) followed by Programa(0,b) gives the keys
    // {0,1} and {0,2}. vencimientos_ lets Cancela rebuild the key from the id alone.
    tareas_.emplace(Clave{vence, id}, std::move(tarea));
    vencimientos_.insert(id, vence);
    return id;
}

void PlanificadorVirtual::Cancela(int id)
{
    auto it = vencimientos_.find(id);
    if (it == vencimientos_.end())
        return;
    tareas_.erase(Clave{it.value(), id});
    vencimientos_.erase(it);
}

void PlanificadorVirtual::Avanza(qint64 ms)
{
    const qint64 destino = ahora_ + qMax<qint64>(0, ms);
    while (!tareas_.empty() && tareas_.begin()->first.vence <= destino) {
        // The node is extracted before it runs, so a task may call Programa or Cancela. At ahora_
        // 0, Avanza(1000) runs a task due at 300 that programs 500 more, and then runs that new
        // task at 800.
        auto nodo = tareas_.extract(tareas_.begin());
        vencimientos_.remove(nodo.key().id);
        ahora_ = qMax(ahora_, nodo.key().vence);
        nodo.mapped()();
    }
    ahora_ = destino;
}

void PlanificadorVirtual::AvanzaHastaVaciar(qint64 limiteMs)
{
    const qint64 fin = ahora_ + limiteMs;
    while (!tareas_.empty() && tareas_.begin()->first.vence <= fin)
        Avanza(tareas_.begin()->first.vence - ahora_);
}

qint64 PlanificadorVirtual::ProximoVencimiento() const { return tareas_.empty() ? -1 : tareas_.begin()->first.vence; }

Temporizador::Temporizador(Planificador& planificador, int intervaloMs, std::function<void()> alVencer, bool repetir)
    : planificador_(planificador), intervalo_(intervaloMs), alVencer_(std::move(alVencer)), repetir_(repetir)
{}

Temporizador::~Temporizador() { Detiene(); }

void Temporizador::Inicia()
{
    Detiene();
    id_ = planificador_.Programa(intervalo_, [this] { Vence(); });
}

void Temporizador::Detiene()
{
    if (id_ != 0) {
        planificador_.Cancela(id_);
        id_ = 0;
    }
}

void Temporizador::Vence()
{
    // Clearing id_ first makes Activo false for a single shot while its handler runs. A repeating
    // timer is programmed again before the handler, so a Detiene inside the handler stops it.
    id_ = 0;
    if (repetir_)
        id_ = planificador_.Programa(intervalo_, [this] { Vence(); });
    if (alVencer_)
        alVencer_();
}

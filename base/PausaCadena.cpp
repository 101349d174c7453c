#include "base/PausaCadena.h"

PausaCadena::~PausaCadena()
{
    if (id_ != 0)
        reloj_.Cancela(id_);
}

void PausaCadena::Pausa(int ms, Tarea luego)
{
    if (id_ != 0)
        reloj_.Cancela(id_);
    id_ = reloj_.Programa(ms, [this, luego = std::move(luego)] {
        id_ = 0;
        luego();
        AtiendeCola();
    });
}

void PausaCadena::Retiene(Tarea tarea, bool esLinea)
{
    // Lo que llega mientras se vacía la cola (por ejemplo, durante un cuadro
    // modal de una orden retenida) va detrás de lo que ya esperaba.
    if (!HayQueEsperar()) {
        tarea();
        return;
    }
    if (esLinea) {
        if (lineas_ >= kMaxLineas)
            return;
        ++lineas_;
    }
    cola_.append({std::move(tarea), esLinea});
}

void PausaCadena::AtiendeLinea(Tarea atiende) { Retiene(std::move(atiende), true); }

void PausaCadena::CuandoLibre(Tarea orden) { Retiene(std::move(orden), false); }

void PausaCadena::Anula()
{
    // Sin pausa pendiente no hay cadena que anular; la cola, si la hay, se
    // está vaciando en orden y sigue su curso.
    if (id_ == 0)
        return;
    reloj_.Cancela(id_);
    id_ = 0;
    cola_.removeIf([](const Retenido& r) { return r.esLinea; });
    lineas_ = 0;
    if (!cola_.isEmpty())
        id_ = reloj_.Programa(0, [this] {
            id_ = 0;
            AtiendeCola();
        });
}

void PausaCadena::AtiendeCola()
{
    while (id_ == 0 && !cola_.isEmpty()) {
        Retenido r = cola_.takeFirst();
        if (r.esLinea)
            --lineas_;
        r.tarea();
    }
}

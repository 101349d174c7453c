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

void PausaCadena::AtiendeLinea(Tarea atiende)
{
    if (id_ == 0) {
        atiende();
        return;
    }
    if (cola_.size() < kMaxCola)
        cola_.append(std::move(atiende));
}

void PausaCadena::Anula()
{
    if (id_ != 0) {
        reloj_.Cancela(id_);
        id_ = 0;
    }
    cola_.clear();
}

void PausaCadena::AtiendeCola()
{
    while (id_ == 0 && !cola_.isEmpty())
        cola_.takeFirst()();
}

#include "base/PausaCadena.h"

#include "base/Registro.h"

PausaCadena::~PausaCadena()
{
    if (id_ != 0)
        reloj_.Cancela(id_);
}

void PausaCadena::Pausa(int ms, Tarea luego)
{
    if (id_ != 0)
        reloj_.Cancela(id_);
    ANOTA_DETALLE(RegistroCadena, QStringLiteral("pausa de %1 ms").arg(ms));
    id_ = reloj_.Programa(ms, [this, luego = std::move(luego)] {
        id_ = 0;
        luego();
        AtiendeCola();
        if (alTerminarTurno_)
            alTerminarTurno_();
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
        if (lineas_ >= kMaxLineas) {
            // Una vez por inundación: el aviso no debe inundar a su vez.
            if (descartadas_++ == 0)
                ANOTA_AVISO(RegistroCadena,
                            QStringLiteral("la placa mandó más de %1 líneas durante una pausa: se descartan las "
                                           "que siguen hasta que se atiendan")
                                .arg(kMaxLineas));
            return;
        }
        ++lineas_;
    }
    cola_.append({std::move(tarea), esLinea});
    ANOTA_DETALLE(RegistroCadena,
                  QStringLiteral("%1 espera su turno detrás de la pausa (%2 en cola)")
                      .arg(esLinea ? QStringLiteral("una línea de la placa") : QStringLiteral("una orden"))
                      .arg(cola_.size()));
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
    ANOTA_DETALLE(RegistroCadena, QStringLiteral("se anula la pausa; se descartan %1 línea(s) de la placa en cola").arg(lineas_));
    cola_.removeIf([](const Retenido& r) { return r.esLinea; });
    lineas_ = 0;
    descartadas_ = 0;
    if (!cola_.isEmpty())
        id_ = reloj_.Programa(0, [this] {
            id_ = 0;
            AtiendeCola();
            if (alTerminarTurno_)
                alTerminarTurno_();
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
    if (cola_.isEmpty())
        descartadas_ = 0;
}

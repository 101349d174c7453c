#pragma once
// La pausa de 500 ms entre una respuesta y la petición siguiente de una
// cadena. No bloquea la interfaz: lo que llega mientras tanto (líneas de la
// placa) espera en cola y se atiende después, en orden, como si la pausa
// hubiera bloqueado el hilo de la interfaz.
#include <QList>
#include <functional>

#include "base/Planificador.h"

class PausaCadena {
public:
    using Tarea = std::function<void()>;
    explicit PausaCadena(Planificador& reloj) : reloj_(reloj) {}
    ~PausaCadena();
    PausaCadena(const PausaCadena&) = delete;
    PausaCadena& operator=(const PausaCadena&) = delete;

    // Pasados ms, corre luego y después lo que esperaba en cola.
    void Pausa(int ms, Tarea luego);
    bool EnPausa() const { return id_ != 0; }
    // Una línea recibida: se atiende ya, o tras la pausa en curso. La cola está
    // acotada: una placa que inunda durante una pausa no hace crecer la memoria.
    void AtiendeLinea(Tarea atiende);
    // Arranca otra cadena: la pausa en curso y lo que esperaba tras ella se anulan.
    void Anula();

private:
    void AtiendeCola();
    static constexpr int kMaxCola = 256;
    Planificador& reloj_;
    int id_ = 0;
    QList<Tarea> cola_;
};

#pragma once
// La pausa de 500 ms entre una respuesta y la petición siguiente de una
// cadena. No bloquea la interfaz, pero guarda el orden de una que bloqueara:
// lo que llega mientras tanto (líneas de la placa, botones, menús, el cierre,
// la identificación que vence) espera en cola y se atiende después de la
// continuación del paso, en el orden en que llegó.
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
    // true si algo espera todavía su turno (una pausa o una cola sin vaciar).
    bool HayQueEsperar() const { return id_ != 0 || !cola_.isEmpty(); }
    // Una línea recibida: se atiende ya, o cuando le toque. Las líneas en cola
    // están acotadas: una placa que inunda durante una pausa no hace crecer la
    // memoria.
    void AtiendeLinea(Tarea atiende);
    // Una orden del usuario (o un plazo que arranca una cadena): ya, o cuando
    // le toque, detrás de la continuación del paso en curso.
    void CuandoLibre(Tarea orden);
    // La cadena en curso se acabó por fuera (la placa se fue): la pausa y las
    // líneas que esperaban se descartan; las órdenes que esperaban se atienden
    // en cuanto vuelva el bucle de eventos, como habrían llegado.
    void Anula();
    // Quien tiene que enterarse de que terminó un turno del reloj (la
    // continuación y lo que esperaba en cola): por ejemplo, de que una cadena
    // ya no tiene nada pendiente. Uno solo.
    void PonAlTerminarTurno(Tarea aviso) { alTerminarTurno_ = std::move(aviso); }

private:
    struct Retenido {
        Tarea tarea;
        bool esLinea;
    };
    void Retiene(Tarea tarea, bool esLinea);
    void AtiendeCola();
    static constexpr int kMaxLineas = 256;
    Planificador& reloj_;
    int id_ = 0;
    int lineas_ = 0;
    int descartadas_ = 0;  // líneas que no cupieron desde que la cola se vació
    QList<Retenido> cola_;
    Tarea alTerminarTurno_;
};

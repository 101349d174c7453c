#pragma once
// Una sola petición en el cable a la vez, también después de "Detener". La
// petición que la secuencia detenida dejó sin contestar sigue ocupando la
// línea hasta su respuesta o su plazo: lo que llegue mientras tanto es de
// ella (o de nadie) y se descarta, y lo primero que quiera enviar la
// secuencia siguiente espera su turno. Sin esto la placa tendría dos
// peticiones que contestar, y la respuesta tardía de la detenida pasaría por
// la de la nueva.
#include <QString>
#include <functional>
#include <optional>

#include "base/Planificador.h"

class LineaOcupada {
public:
    struct Peticion {
        QString indice;
        QString datos;  // vacío en una lectura
        bool escritura = false;
    };

    // alLiberarse corre cuando la petición detenida quedó contestada o venció
    // su plazo.
    LineaOcupada(Planificador& reloj, std::function<void()> alLiberarse);

    // Cada petición que salió hacia la placa atendida.
    void AlEnviar(const QString& indice, bool escritura);
    // Cada línea de la placa atendida. true si la línea es de la petición
    // detenida o llegó mientras se la espera: no contesta a nadie más.
    bool TomaLinea(const QString& linea);
    // "Detener": si la última petición sigue sin respuesta, ocupa la línea
    // hasta que llegue o pasen plazoMs. true si la ocupa ahora.
    bool OcupaConLaSinContestar(int plazoMs);
    bool EstaOcupada() const { return detenida_.has_value(); }
    const QString& IndiceDetenido() const;

    // Lo que quiso salir mientras la línea estaba ocupada: una sola petición,
    // la primera de la secuencia siguiente (que espera su respuesta y no
    // pide nada más).
    void Retiene(Peticion peticion);
    bool HayRetenida() const { return retenida_.has_value(); }
    const QString& IndiceRetenido() const;
    std::optional<Peticion> TomaRetenida();
    void DescartaRetenida() { retenida_.reset(); }

    // La placa se fue: ni la detenida ni la retenida siguen.
    void Olvida();

private:
    void Libera(const QString& motivo);
    std::optional<Peticion> sinContestar_;
    std::optional<Peticion> detenida_;
    std::optional<Peticion> retenida_;
    Temporizador plazo_;
    std::function<void()> alLiberarse_;
};

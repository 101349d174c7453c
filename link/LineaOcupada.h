#pragma once
// Una sola petición en el cable a la vez, también después de "Detener". La
// petición que la secuencia detenida dejó sin contestar sigue ocupando la
// línea hasta su respuesta o su plazo: lo que llegue mientras tanto es de
// ella (o de nadie) y se descarta, y lo primero que quiera enviar la
// secuencia siguiente espera su turno. Sin esto la placa tendría dos
// peticiones que contestar, y la respuesta tardía de la detenida pasaría por
// la de la nueva.
//
// Lo mismo con una respuesta repetida: la placa que repite su última
// respuesta manda una línea idéntica a la que contestaría una petición igual
// a la que la provocó (un ACK de 001 tras escribir 001 otra vez). Antes de una
// petición así sale una lectura separadora, de otro índice: hasta su
// respuesta, lo que llegue es de antes y se descarta.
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

    // alLiberarse corre cuando la petición que ocupaba la línea quedó
    // contestada o venció su plazo (contestada en false); separadora dice si
    // era la separadora.
    LineaOcupada(Planificador& reloj, std::function<void(bool contestada, bool separadora)> alLiberarse);

    // Cada petición que salió hacia la placa atendida.
    void AlEnviar(const QString& indice, const QString& datos, bool escritura);
    // Cada línea de la placa atendida. true si la línea es de la petición
    // detenida o llegó mientras se la espera: no contesta a nadie más.
    bool TomaLinea(const QString& linea);
    // "Detener": si la última petición sigue sin respuesta, ocupa la línea
    // hasta que llegue o pasen plazoMs. true si la ocupa ahora.
    bool OcupaConLaSinContestar(int plazoMs);
    bool EstaOcupada() const { return detenida_.has_value(); }
    bool EsSeparadora() const { return detenida_ && separadora_; }
    const QString& IndiceDetenido() const;

    // Una respuesta a esta petición sería idéntica a la última línea que
    // mandó la placa: una repetición de esa pasaría por su respuesta.
    bool EsAmbigua(const QString& indice, bool escritura) const;
    // La lectura separadora salió: ocupa la línea hasta su respuesta o plazoMs.
    void OcupaConSeparadora(const QString& indice, int plazoMs);
    // Un índice para la separadora que no es el de la petición.
    static QString IndiceSeparador(const QString& indice);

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
    void Libera(const QString& motivo, bool contestada);
    void Ocupa(const Peticion& p, int plazoMs, bool separadora);
    std::optional<Peticion> sinContestar_;
    // Lo último que contestó la placa y la última línea válida que mandó
    // (puede ser un ACK suelto): lo que repetiría.
    std::optional<Peticion> ultimaContestada_;
    std::optional<Peticion> ultimaLinea_;
    bool separadora_ = false;
    std::optional<Peticion> detenida_;
    std::optional<Peticion> retenida_;
    Temporizador plazo_;
    std::function<void(bool, bool)> alLiberarse_;
};

#pragma once
// quorel vive segundos: lo que espera para el historial de la empresa se
// envía al empezar cada orden y otra vez al terminar, con una espera corta
// que nunca cambia el código de salida. Sin [HistorialCentral], nada.
#include <memory>

#include "base/Planificador.h"

class Ajustes;
class EnvioCentral;

class EnvioAlTerminar {
public:
    explicit EnvioAlTerminar(const Ajustes& ajustes);
    // Envía otra vez y espera como mucho unos segundos; si algo queda por
    // enviar, lo dice en una línea por la salida de errores.
    ~EnvioAlTerminar();
    EnvioAlTerminar(const EnvioAlTerminar&) = delete;
    EnvioAlTerminar& operator=(const EnvioAlTerminar&) = delete;

private:
    PlanificadorReal planificador_;
    std::unique_ptr<EnvioCentral> envio_;
};

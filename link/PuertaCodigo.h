#pragma once
// Código de acceso de la placa: la comparación única tras identificarla,
// el diálogo que lo pide y los estados autorizado y bloqueado. Ni el código
// de la placa ni lo tecleado salen nunca al registro de actividad.
#include <QString>

#include "base/Entorno.h"

class PuertaCodigo {
public:
    explicit PuertaCodigo(Entorno& e);

    // Comparación automática, una sola vez por conexión.
    void VerificaCodigoAcceso();
    // true si al final la placa queda autorizada; pide el código si hace falta.
    bool SolicitaCodigoVerificacion();
    // Muestra el diálogo una vez; true si el usuario aceptó (Codigo = lo tecleado).
    bool PideCodigoVerificacion(QString& Codigo);
    void AutorizaComunicador();
    void BloqueaComunicador();

private:
    Entorno& e_;
};

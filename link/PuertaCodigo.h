#pragma once
// Código de acceso: comparación tras identificar, autorización y bloqueo.
#include <QString>

class Programador;

class PuertaCodigo {
public:
    explicit PuertaCodigo(Programador& p);

    void VerificaCodigoAcceso();
    bool SolicitaCodigoVerificacion();
    bool PideCodigoVerificacion(QString& Codigo);
    void AutorizaComunicador();
    void BloqueaComunicador();

private:
    Programador& p_;
};

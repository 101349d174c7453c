#pragma once
// Barra de avance (ProgressBar1) y contador de pasos (Label3).
#include "base/Entorno.h"

class Avance {
public:
    explicit Avance(Entorno& e);

    void PonAvance(int Porcentaje);
    void AjustaAvance(int Total, int Actual);
    int PasosGlobales(bool Escritura) const;
    void IniciaAvanceGlobal(bool Escritura);
    void AvanceGlobal();
    void FinalizaProcesoGlobal();

private:
    Entorno& e_;
};

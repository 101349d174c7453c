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
    // Pasos de la secuencia que se está mostrando (0 si no se sabe): los de la
    // global, o el total del último avance de una ficha.
    int TotalEnCurso() const;

private:
    Entorno& e_;
    int ultimoTotal_ = 0;
};

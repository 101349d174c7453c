#pragma once
// Barra de avance (ProgressBar1) y contador de pasos (Label3).
#include <functional>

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
    // Quien arranca una lectura aparte se entera aquí de que terminó entera:
    // la lleva la misma cadena que la lectura global.
    void PonAlTerminarLecturaAparte(std::function<void()> aviso) { alTerminarAparte_ = std::move(aviso); }

private:
    Entorno& e_;
    int ultimoTotal_ = 0;
    std::function<void()> alTerminarAparte_;
};

#pragma once
// Barra de avance (ProgressBar1) y contador de pasos (Label3).
class Programador;

class Avance {
public:
    explicit Avance(Programador& p);

    void PonAvance(int Porcentaje);
    void AjustaAvance(int Total, int Actual);
    int PasosGlobales(bool Escritura) const;
    void IniciaAvanceGlobal(bool Escritura);
    void AvanceGlobal();
    void FinalizaProcesoGlobal();

private:
    Programador& p_;
};

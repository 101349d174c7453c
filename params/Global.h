#pragma once
// Lectura global y programación global: las comprobaciones previas y la
// primera petición; el resto de la cadena lo lleva el despachador.
#include <QString>

class Programador;

// Los campos de gobierno con los que arranca la cadena de la programación
// global, empezando por 001. El reinicio de fábrica arranca la misma cadena.
void PreparaEscrituraGlobal(Programador& p);

class Global {
public:
    explicit Global(Programador& p);

    void IniciaLecturaGlobal();
    void IniciaEscrituraGlobal();
    // ToolButton3 / LecturaGlobal1 y ToolButton4 / ProgramacinGlobal1;
    // false si el botón no es de aquí.
    bool Pulsa(const QString& boton);

private:
    // Comprobación de acceso, pregunta y placa conectada; true si se sigue.
    bool ConfirmaInicio(const QString& pregunta);
    bool CamposCompletos();
    bool RedesWifiCorrectas();
    void Rechaza(const QString& mensaje, const QString& ficha, const QString& campo);
    void MuestraFicha(const QString& ficha);

    Programador& p_;
};

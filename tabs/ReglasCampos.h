#pragma once
// Reglas de los campos que dependen del estado (cambio y salida de foco).
// Los filtros de tecla y los largos máximos viven en los widgets.
#include <QString>

class Programador;

class ReglasCampos {
public:
    explicit ReglasCampos(Programador& p);

    // El foco deja un campo; false si la regla devolvió el foco al campo.
    bool AlSalir(const QString& control);

private:
    void AlCambiar(const QString& control);
    Programador& p_;
};

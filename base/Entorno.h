#pragma once
// Lo que todo componente del programador comparte, y nada más: el estado de
// los controles, la vista, el reloj, los ajustes, el estado de la cadena, la
// identidad de la placa y la pausa. Cada componente recibe además, por
// separado, los otros componentes que usa; ninguno recibe el programador.
#include "base/Ajustes.h"
#include "base/DatosPlaca.h"
#include "base/EstadoCadena.h"
#include "base/Formulario.h"
#include "base/PausaCadena.h"
#include "base/Planificador.h"
#include "base/Vista.h"

struct Entorno {
    Formulario& form;
    Vista& vista;
    Planificador& reloj;
    const Ajustes& ajustes;
    EstadoCadena& cadena;
    DatosPlaca& placa;
    PausaCadena& pausa;

    QString Campo(const QString& control) const { return form.Texto(control); }
    void PonCampo(const QString& control, const QString& valor) { form.PonTexto(control, valor); }
    void Registra(const QString& linea) { vista.Registra(linea); }
    void PonEstado(int panel, const QString& texto) { form.PonEstado(panel, texto); }
    int PausaNormal() const { return ajustes.Entero(Clave::PausaMs); }
};

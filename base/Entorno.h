#pragma once
// Lo que todo componente del programador comparte, y nada más: el estado de
// los controles, la vista, el reloj, los ajustes, el estado de la cadena, la
// identidad de la placa, la pausa y el registro al que va una lectura que
// no toca el formulario. Cada componente recibe además, por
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
    // Registro aparte al que va una lectura global que no debe tocar el
    // formulario (comparar con la placa); lo pone quien arranca esa lectura.
    Formulario* registroAparte = nullptr;

    QString Campo(const QString& control) const { return form.Texto(control); }
    void PonCampo(const QString& control, const QString& valor) { form.PonTexto(control, valor); }
    void Registra(const QString& linea) { vista.Registra(linea); }
    void PonEstado(int panel, const QString& texto) { form.PonEstado(panel, texto); }
    int PausaNormal() const { return ajustes.Entero(Clave::PausaMs); }
    // Dónde queda lo que llega de la placa: el formulario, salvo mientras
    // corre una lectura aparte. Cualquier otra cadena que arranque lo devuelve
    // al formulario, así que una lectura aparte abandonada no se lleva nada.
    Formulario& DestinoLecturas() const { return cadena.LecturaAparte && registroAparte != nullptr ? *registroAparte : form; }
};

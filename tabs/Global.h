#pragma once
// Lectura global y programación global: las comprobaciones previas y la
// primera petición; el resto de la cadena lo lleva el despachador.
#include <QString>

#include "base/Entorno.h"

class Avance;
class BusDatos;
class EnlacePlaca;
class Formulario;
class PuertaCodigo;

class Global {
public:
    Global(Entorno& e, EnlacePlaca& enlace, PuertaCodigo& puerta, Avance& avance, BusDatos& bus);

    void IniciaLecturaGlobal();
    void IniciaEscrituraGlobal();
    // La lectura global con sus pasos, su avance y su código de acceso, pero
    // sin pregunta y sin tocar el formulario: cada valor va a registro. false
    // si no arrancó (lo que lo impidió ya se mostró).
    bool IniciaLecturaAparte(Formulario& registro);
    // Lo que la programación global revisa de los campos antes de enviar,
    // con sus mensajes y preguntas; false si algo falta.
    bool CompruebaCampos();
    // ToolButton3 / LecturaGlobal1 y ToolButton4 / ProgramacinGlobal1;
    // false si el botón no es de aquí.
    bool Pulsa(const QString& boton);

private:
    // Comprobación de acceso, pregunta y placa conectada; true si se sigue.
    bool ConfirmaInicio(const QString& pregunta);
    bool CamposCompletos();
    bool RedesWifiCorrectas();
    // Cada valor que la programación va a escribir viaja tal cual: si no,
    // no se empieza (antes que quedar programada a medias).
    bool ValoresTransmisibles();
    void Rechaza(const QString& mensaje, const QString& ficha, const QString& campo);
    void MuestraFicha(const QString& ficha);

    Entorno& e_;
    EnlacePlaca& enlace_;
    PuertaCodigo& puerta_;
    Avance& avance_;
    BusDatos& bus_;
};

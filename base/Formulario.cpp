/*
 * Setters for each control's state. Each one finds or creates the control's entry, stores the
 * value and emits Cambiado only when the value really differs, so the window redraws only on real
 * changes and repeated calls are cheap.
 */
#include "base/Formulario.h"

void Formulario::PonTexto(const QString& control, const QString& valor)
{
    // operator[] inserts a default entry for an unknown control, so Conoce becomes true even when
    // nothing changes. For example, PonHabilitado("x", true) on a new control finds the default
    // true, returns early and emits nothing.
    auto& e = estado_[control];
    if (e.texto == valor)
        return;
    e.texto = valor;
    emit Cambiado(control, Propiedad::Texto);
}

void Formulario::PonMarcado(const QString& control, bool valor)
{
    auto& e = estado_[control];
    if (e.marcado == valor)
        return;
    e.marcado = valor;
    emit Cambiado(control, Propiedad::Marcado);
}

void Formulario::PonHabilitado(const QString& control, bool valor)
{
    auto& e = estado_[control];
    if (e.habilitado == valor)
        return;
    e.habilitado = valor;
    emit Cambiado(control, Propiedad::Habilitado);
}

void Formulario::PonVisible(const QString& control, bool valor)
{
    auto& e = estado_[control];
    if (e.visible == valor)
        return;
    e.visible = valor;
    emit Cambiado(control, Propiedad::Visible);
}

void Formulario::PonPosicion(const QString& control, int valor)
{
    auto& e = estado_[control];
    if (e.posicion == valor)
        return;
    e.posicion = valor;
    emit Cambiado(control, Propiedad::Posicion);
}

void Formulario::PonElementos(const QString& control, const QStringList& valor)
{
    auto& e = estado_[control];
    if (e.elementos == valor)
        return;
    e.elementos = valor;
    emit Cambiado(control, Propiedad::Elementos);
}

#pragma once
// Los ajustes de una orden: los del usuario (QUOREL_AJUSTES o su archivo, ya
// leídos y revisados), con lo que cambian las opciones de la línea de órdenes
// encima.
#include <QString>

#include "base/Ajustes.h"

struct Opciones;

Ajustes AjustesDeOrden(const Opciones& o, Ajustes delUsuario);
// La dirección de este PC que va en la búsqueda y en las órdenes de
// conexión: --red, o la primera red local; vacía si no hay ninguna.
QString RedDelPc(const Opciones& o);

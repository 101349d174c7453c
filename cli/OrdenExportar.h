#pragma once
// quorel exportar ARCHIVO.qrl DESTINO.qrl: la configuración de esta cuenta
// para otro equipo, con las contraseñas protegidas con una frase.
#include "base/Ajustes.h"

struct Opciones;

int EjecutaExportar(const Opciones& o, const Ajustes& ajustes);

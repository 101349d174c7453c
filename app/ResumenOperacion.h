#pragma once
// Una línea que dice cómo acabó una operación con la placa, para la barra de
// estado y el registro: qué terminó y con cuántos parámetros.
#include <QString>

#include "motor/RegistroOperacion.h"

QString ResumenOperacion(const RegistroOperacion& r);

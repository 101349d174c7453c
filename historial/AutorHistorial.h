#pragma once
// Quién programa y desde qué PC, para cada operación anotada: lo que digan
// los ajustes ([HistorialCentral] Tecnico y Equipo) o, si no lo dicen, el
// usuario del sistema y el nombre del PC.
#include "historial/BaseHistorial.h"

class Ajustes;

AutorOperacion AutorDeAjustes(const Ajustes& ajustes);

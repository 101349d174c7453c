#pragma once
// quorel historial: lo hecho con las placas, como tabla, CSV o JSON.
struct Opciones;

int EjecutaHistorial(const Opciones& o);

#pragma once
// quorel historial: lo hecho con las placas, como tabla, CSV o JSON; el de
// este PC, el de toda la empresa (--central) o lo que espera para enviarse
// (--pendientes).
class Ajustes;
struct Opciones;

int EjecutaHistorial(const Opciones& o, const Ajustes& ajustes);

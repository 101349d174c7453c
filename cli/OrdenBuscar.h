#pragma once
// quorel buscar: la búsqueda de placas de la ventana, sin ventana.
struct Opciones;
class Ajustes;

int EjecutaBuscar(const Opciones& o, const Ajustes& ajustes);

#pragma once
// quorel buscar: la búsqueda de placas de la ventana, sin ventana.
struct Opciones;

int EjecutaBuscar(const Opciones& o);

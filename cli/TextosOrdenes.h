#pragma once
// Lo que se escribe a partir de la tabla de órdenes: la ayuda (en
// cli/Opciones.h), la parte de la página de manual que nombra órdenes y
// opciones, y el completado de bash.
#include <QString>

// La plantilla de la página de manual con sus marcas rellenas: ".\\" [sinopsis]",
// ".\\" [llegada]" y ".\\" [opciones]".
QString GeneraManual(const QString& plantilla);
// La plantilla del completado con su marca "# [tabla]" rellena.
QString GeneraCompletado(const QString& plantilla);

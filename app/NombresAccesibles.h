#pragma once
// Nombre accesible de cada control (lo que un lector de pantalla dice y con
// lo que una herramienta de automatización lo encuentra): el de su etiqueta.
// Qt ya toma el texto de un botón y la etiqueta hermana de un campo; aquí se
// completan los demás con su etiqueta aunque esté en otra rejilla, con la
// pista del botón de solo icono, con el texto de muestra o con el título de
// su grupo.
#include <QStringList>

class QWidget;

// Los controles bajo raiz que el usuario maneja (campos, listas, botones,
// tablas) sin nombre accesible, por su objectName o su clase.
QStringList ControlesSinNombreAccesible(QWidget* raiz);
// Pone nombre a los que no lo tienen; devuelve cuántos.
int CompletaNombresAccesibles(QWidget* raiz);

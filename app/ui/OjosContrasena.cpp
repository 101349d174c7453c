/*
 * Creates the eye-button helper as a QObject child of the main window.
 */
#include "app/ui/OjosContrasena.h"

#include <QWidget>

OjosContrasena::OjosContrasena(QWidget* principal) : QObject(principal) {}

#pragma once
// Diálogo "Código de verificación" que se arma al pedir el código.
#include <QString>

class QWidget;

// true si el usuario aceptó; Codigo queda con lo tecleado.
bool MuestraDialogoCodigo(QWidget* principal, QString& Codigo);

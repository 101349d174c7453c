#pragma once
// Diálogo "Código de verificación" que se arma al pedir el código.
#include <QString>

class QWidget;

// Muestra el diálogo modal una vez, centrado en la ventana principal, y lo
// destruye al cerrarse. true si el usuario aceptó; Codigo queda con lo
// tecleado. Si cancela (botón, Esc o el marco), Codigo no cambia.
bool MuestraDialogoCodigo(QWidget* principal, QString& Codigo);

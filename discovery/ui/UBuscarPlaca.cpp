/*
 * Dialog parented to the main window and given its object name.
 */
#include "discovery/ui/UBuscarPlaca.h"

TFBuscarPlaca::TFBuscarPlaca(Programador&, QWidget* principal) : QDialog(principal) { setObjectName("FBuscarPlaca"); }

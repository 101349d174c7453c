/*
 * Returns false without showing anything, so Codigo is never changed.
 */
#include "link/ui/DialogoCodigo.h"

bool MuestraDialogoCodigo(QWidget*, QString&) { return false; }

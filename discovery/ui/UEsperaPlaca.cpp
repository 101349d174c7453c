/*
 * Frameless tool window over the main window, given its object name.
 */
#include "discovery/ui/UEsperaPlaca.h"

TFEsperaPlaca::TFEsperaPlaca(Programador&, QWidget* principal) : QWidget(principal, Qt::Tool | Qt::FramelessWindowHint) { setObjectName("FEsperaPlaca"); }

/*
 * Builds a separate top-level window named FAcercade, matching Control::VentanaAcercaDe.
 */
#include "app/ui/UAcercade.h"

TFAcercade::TFAcercade(QWidget* padre) : QWidget(padre, Qt::Window) { setObjectName("FAcercade"); }

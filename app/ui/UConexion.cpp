/*
 * Builds a separate top-level window named FConexion, matching Control::VentanaConexion.
 */
#include "app/ui/UConexion.h"

TFConexion::TFConexion(QWidget* padre) : QWidget(padre, Qt::Window) { setObjectName("FConexion"); }

#pragma once
// Aplica la regla de colocación sobre la principal a una ventana de verdad.
class QWidget;

void ColocaSobrePrincipal(QWidget* ventana, QWidget* principal);

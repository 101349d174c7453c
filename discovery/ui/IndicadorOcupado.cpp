/*
 * Busy indicator: Inicia shows it and Detiene hides it.
 */
#include "discovery/ui/IndicadorOcupado.h"

IndicadorOcupado::IndicadorOcupado(QWidget* padre) : QWidget(padre) { setObjectName("LoadingIndicator"); }
void IndicadorOcupado::Inicia() { show(); }
void IndicadorOcupado::Detiene() { hide(); }

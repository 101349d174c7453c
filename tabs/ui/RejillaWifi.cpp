/*
 * Creates the WiFi network table and sets only its object name.
 */
#include "tabs/ui/RejillaWifi.h"

RejillaWifi::RejillaWifi(Programador&, QWidget* padre) : QTableWidget(padre) { setObjectName("StringGrid1"); }

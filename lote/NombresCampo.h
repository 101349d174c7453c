#pragma once
// Cómo se le nombra un campo a quien usa la línea de órdenes: lo que dice su
// etiqueta en la ventana, su ficha y la clave del .qrl donde se corrige.
#include <QString>

// "«SSID de la red Wifi principal» de la ficha Wifi ([WIFI] SSID1 en el
// archivo)"; nunca el nombre interno del control. Vacío si no hay con qué
// nombrarlo.
QString DescribeCampo(const QString& control);

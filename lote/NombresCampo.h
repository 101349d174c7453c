#pragma once
// Cómo se le nombra un campo a quien usa la línea de órdenes: el control, lo
// que dice su etiqueta en la ventana y la clave del .qrl donde se corrige.
#include <QString>

// "LESSID1 (SSID de la red Wifi principal; [WIFI] SSID1 en el archivo)";
// solo el nombre del control si no se conoce.
QString DescribeCampo(const QString& control);

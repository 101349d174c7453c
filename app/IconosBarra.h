#pragma once
// Iconos de la barra de herramientas (48 × 48), del registro de actividad,
// de la aplicación y la imagen del encabezado, dibujados con QPainter: el
// programa no depende de archivos de imagen.
#include <QIcon>
#include <QPixmap>

namespace IconosBarra {
QIcon Salir();
QIcon BuscarPlaca();
QIcon DesconectarPlaca();
QIcon LeerTarjeta();
QIcon ProgramarTarjeta();
QIcon ValoresFabrica();
QIcon VerActividad();
QIcon LimpiarConsola();
QIcon Aplicacion();

// Imagen del encabezado (Image1), 734 × 33.
QPixmap Banner();
}

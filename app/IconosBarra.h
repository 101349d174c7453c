#pragma once
// Iconos de la barra de herramientas (48 × 48), del registro de actividad,
// de la aplicación y la imagen del encabezado, dibujados con QPainter: el
// programa no depende de archivos de imagen.
#include <QIcon>
#include <QPixmap>

class QPainter;

namespace IconosBarra {
QIcon Salir();
QIcon BuscarPlaca();
QIcon DesconectarPlaca();
QIcon LeerTarjeta();
QIcon ProgramarTarjeta();
QIcon ValoresFabrica();
QIcon Detener();
QIcon VerActividad();
QIcon LimpiarConsola();
QIcon Aplicacion();

// El logotipo del programa (la placa con la Q) en su rejilla de 48 × 48. El
// icono de la ventana y los iconos que se instalan salen de este dibujo;
// quien lo llama escala el pintor al tamaño que necesita.
constexpr int kLadoAplicacion = 48;
void DibujaAplicacion(QPainter& p);

// Imagen del encabezado (Image1), 734 × 33.
QPixmap Banner();
}

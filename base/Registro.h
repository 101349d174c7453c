#pragma once
// Registro para soporte: una categoría de QLoggingCategory por área del
// núcleo. Por omisión solo salen los avisos; el detalle se enciende con
// QT_LOGGING_RULES="quorel.*=true" (ventana y quorel) o con quorel --verboso.
//
// Nada de lo que se anota lleva un secreto: ni el código de acceso, ni una
// contraseña, ni la clave que las protege. Lo que viaja en una trama se anota
// por su índice y su largo, y el valor solo cuando el parámetro no es secreto.
// Lo que llega de fuera (placas, red, archivos) se anota con sus caracteres de
// control escritos, para que no actúe sobre la terminal de quien lo lee.
#include <QLoggingCategory>
#include <QString>

#include "base/TextoImprimible.h"

Q_DECLARE_LOGGING_CATEGORY(RegistroEnlace)    // quorel.enlace
Q_DECLARE_LOGGING_CATEGORY(RegistroCadena)    // quorel.cadena
Q_DECLARE_LOGGING_CATEGORY(RegistroBusqueda)  // quorel.busqueda
Q_DECLARE_LOGGING_CATEGORY(RegistroArchivo)   // quorel.archivo
Q_DECLARE_LOGGING_CATEGORY(RegistroAjustes)   // quorel.ajustes
Q_DECLARE_LOGGING_CATEGORY(RegistroSecretos)  // quorel.secretos

// El texto solo se arma si la categoría está encendida: con el registro
// apagado, una cadena no paga por él.
#define ANOTA_DETALLE(categoria, texto) qCDebug(categoria).noquote() << TextoImprimible(texto)
#define ANOTA_AVISO(categoria, texto) qCWarning(categoria).noquote() << TextoImprimible(texto)

namespace Registro {
// Enciende el detalle de todas las categorías (quorel --verboso). Lo que
// diga QT_LOGGING_RULES sigue mandando sobre esto.
void EnciendeTodo();

// Un valor de fuera entre comillas, como se ve.
QString Valor(const QString& texto);
// Un secreto, sin él: solo su largo.
QString Oculto(const QString& valor);
}

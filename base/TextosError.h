#pragma once
// Los errores del sistema y de Qt en castellano, para ponerlos dentro de los
// mensajes del programa. El texto original (en el idioma del sistema, a menudo
// inglés) se guarda aparte en el registro de actividad: es el que sirve para
// buscar la causa.
#include <QAbstractSocket>
#include <QFileDevice>
#include <QString>

// "la dirección ya está en uso por otro programa"; en minúscula y sin punto,
// para ir detrás de "No se pudo ...: ".
QString TextoErrorSocket(QAbstractSocket::SocketError error);

// Igual para archivos. QFileDevice::FileError no distingue "no existe" de
// "sin permiso": si el texto original es uno de los errores habituales del
// sistema, se traduce ese, que es más preciso.
QString TextoErrorArchivo(QFileDevice::FileError error, const QString& original = QString());

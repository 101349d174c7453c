#pragma once
// La salida de quorel: el resultado va a la salida estándar; mensajes, avance
// y registro a la de errores. En una terminal el avance es una línea viva que
// se redibuja; cada mensaje la borra, sale en su propia línea y la repone.
//
// Todo pasa por aquí, y por aquí sale solo texto imprimible: lo que dicen las
// placas (serie, modelo, SSID, respuestas) y cualquier equipo que conteste una
// búsqueda llega tal cual, y una secuencia de escape no debe borrar la
// pantalla ni cambiar el título de la terminal de quien lo lee.
#include <QJsonDocument>
#include <QString>

namespace Consola {
// Los caracteres de control (C0, DEL, C1 y los que invierten el sentido del
// texto) escritos como \e, \r, \x7f, \u202E...; el salto de línea se queda si
// conservaSaltos.
QString Imprimible(const QString& texto, bool conservaSaltos = true);
// El documento en JSON válido y solo imprimible: lo que Qt deja sin escapar
// dentro de las cadenas sale como \u007f, \u009b...
QString JsonImprimible(const QJsonDocument& documento);

bool ErroresEnTerminal();
// Texto a la salida estándar.
void Salida(const QString& texto);
// Un documento JSON a la salida estándar.
void SalidaJson(const QJsonDocument& documento);
// Una o varias líneas completas a la salida de errores.
void Error(const QString& lineas);
// Una orden que termina con error: el mensaje a la salida de errores y, con
// --json, también {"codigo": ..., "mensaje": ...} a la salida estándar.
void ErrorDeOrden(int codigo, const QString& mensaje, bool json);
// Texto sin fin de línea a la salida de errores (el aviso de una pregunta).
void ErrorSinFin(const QString& texto);
// La línea viva (solo en una terminal); vacía la borra.
void LineaViva(const QString& texto);
// Los avisos de Qt y el registro para soporte (categorías quorel.*) salen
// también por Error, con el mismo filtro.
void RecogeAvisosQt();
}

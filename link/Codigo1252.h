#pragma once
// Texto <-> bytes con la página de códigos Windows-1252, un byte por carácter.
// Los cinco bytes que 1252 no define (81, 8D, 8F, 90, 9D) van y vuelven como
// los controles C1 del mismo código, así que los 256 valores hacen el viaje.
#include <QByteArray>
#include <QString>

QByteArray ACodigo1252(const QString& texto);  // un carácter ajeno a 1252 sale como '?'
QString DeCodigo1252(const QByteArray& bytes);
// ¿Hace el carácter el viaje a un byte y vuelta sin cambiar?
bool EsCaracter1252(QChar c);

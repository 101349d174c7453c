#pragma once
// Direcciones MAC tal como las teclea un instalador: con ":" o "-", sin
// separadores, en mayúsculas o minúsculas. Las placas la cuentan a su manera
// (022 y la respuesta a la búsqueda), así que se comparan por sus doce cifras.
#include <QString>

// "00:1A:2B:3C:4D:5E"; vacía si el texto no es una MAC.
QString NormalizaMac(const QString& texto);
bool EsMac(const QString& texto);
// Misma placa aunque cada texto use otros separadores o mayúsculas.
bool MismaMac(const QString& a, const QString& b);

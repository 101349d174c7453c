#pragma once
// El recorte de siempre del programa: fuera de ambos extremos todo carácter
// hasta U+0020 (espacio y controles). El espacio de no separación se queda:
// puede ser parte de un valor.
#include <QString>
#include <QStringView>

// La vista sale del mismo texto que entra: vive lo que viva ese texto.
inline QStringView RecortaBlancosVista(QStringView texto)
{
    qsizetype inicio = 0, fin = texto.size();
    while (inicio < fin && texto[inicio].unicode() <= 0x20)
        ++inicio;
    while (fin > inicio && texto[fin - 1].unicode() <= 0x20)
        --fin;
    return texto.mid(inicio, fin - inicio);
}

inline QString RecortaBlancos(const QString& texto) { return RecortaBlancosVista(texto).toString(); }

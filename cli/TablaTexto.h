#pragma once
// Una tabla de texto con las columnas alineadas y su cabecera, para la salida
// estándar (placas encontradas, redes, resumen del lote). Cada celda va en una
// línea y con sus controles ya escritos como texto, así que el ancho que se
// mide es el que se ve.
#include <QList>
#include <QString>
#include <QStringList>

QString TablaTexto(const QStringList& cabecera, const QList<QStringList>& filas);

#pragma once
// Una tabla de texto con las columnas alineadas y su cabecera, para la salida
// estándar (placas encontradas, redes, resumen del lote).
#include <QList>
#include <QString>
#include <QStringList>

QString TablaTexto(const QStringList& cabecera, const QList<QStringList>& filas);

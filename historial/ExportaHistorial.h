#pragma once
// El historial hacia fuera: como tabla de texto (quorel), CSV (la ventana y
// quorel) y JSON (quorel). Ningún formato lleva un secreto: de cada uno sale
// solo el principio de su huella, que basta para ver si es el mismo que otra vez.
#include <QJsonArray>
#include <QList>
#include <QString>
#include <QStringList>

#include "historial/BaseHistorial.h"

// "Lectura de ficha (Servidor)".
QString TextoOperacion(const RegistroOperacion& r);
QString TextoResultado(const RegistroOperacion& r);  // "Correcta", "Fallida", "Detenida", "Con diferencias"
QString TextoFecha(const QDateTime& fecha);          // "2026-10-06 09:30:00", hora local
QString SegundosHistorial(qint64 ms);                // "12.3"
// El valor como se muestra: el de un secreto, "(secreto, huella 1a2b3c4d)".
QString TextoValor(const ValorOperacion& v);
// "001=central.example.com; 046=(secreto...); 007=ON (sin confirmar)".
QString TextoValores(const QList<ValorOperacion>& valores);

// Cabecera y filas de la tabla de quorel historial. conAutor: con técnico y
// PC, para el historial de la empresa.
QStringList CabeceraTablaHistorial(bool conAutor = false);
QList<QStringList> FilasTablaHistorial(const QList<EntradaHistorial>& entradas, bool conAutor = false);

// Las filas del CSV, con la cabecera primero: una por operación y sus
// valores en la última columna.
QList<QStringList> FilasCsvHistorial(const QList<EntradaHistorial>& entradas, bool conAutor = false);
// Para la salida de quorel (RFC 4180, coma; fin de línea CR LF salvo que se
// pida otro), sin BOM: lo lee otro programa. El archivo que exporta la
// ventana es ArchivoCsv(FilasCsvHistorial). Una celda que una hoja de
// cálculo tomaría por fórmula (=, +, -, @) va precedida de un apóstrofo.
QString CsvHistorial(const QList<EntradaHistorial>& entradas, const QString& finDeLinea = QStringLiteral("\r\n"),
                     bool conAutor = false);
// conAutor: también el UUID de cada operación, el técnico y el PC.
QJsonArray JsonHistorial(const QList<EntradaHistorial>& entradas, bool conAutor = false);

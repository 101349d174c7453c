#pragma once
// Un plan para otro equipo: las celdas de las columnas secretas, en claro o
// protegidas con la clave de esta cuenta, se sellan con una frase (con sus
// parámetros delante, ver FraseArchivo.h). Los .qrl que nombra el plan se
// exportan aparte, cada uno con su frase.
#include <QByteArray>
#include <QList>
#include <QString>

class ClaveFrase;
class FrasesSesion;
struct ParametrosFrase;
struct TablaPlan;

// Cuántas celdas se sellaron; -1 y el motivo (la fila y la columna) si una
// no se pudo abrir antes de sellarla.
int SellaPlanConFrase(TablaPlan& tabla, const QList<QByteArray>& clavesCuenta, FrasesSesion& frases, const ClaveFrase& clave,
                      const ParametrosFrase& parametros, QString* motivo);

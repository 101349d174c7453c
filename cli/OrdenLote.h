#pragma once
// "quorel lote PLAN.csv": revisa el plan y sus archivos, corre el lote y da la
// tabla (o el JSON) de resultados.
#include <QJsonArray>
#include <QString>

#include "base/Ajustes.h"
#include "cli/Opciones.h"

class Lote;

int EjecutaLote(const Opciones& o, const Ajustes& ajustes);
// Una fila por placa del plan: MAC, modelo, resultado y segundos.
QString ResumenLote(const Lote& lote);
QJsonArray ResumenLoteJson(const Lote& lote);

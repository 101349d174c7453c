#pragma once
// Familias de modelos de placa, por su código.
#include <QString>

bool EsModeloSoloEthernet(const QString& Modelo);
bool EsModeloWifi(const QString& Modelo);
bool EsModeloCelular(const QString& Modelo);
bool EsModeloBus(const QString& Modelo);
// Descripción del modelo para "Tipo  Placa:".
QString DescripcionModelo(const QString& Modelo);

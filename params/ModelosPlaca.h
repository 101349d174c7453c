#pragma once
// Familias de modelos de placa, por su código. Los códigos se comparan
// enteros y distinguiendo mayúsculas: "qrl-air2" no es ningún modelo.
#include <QString>
#include <QStringList>

bool EsModeloSoloEthernet(const QString& Modelo);
bool EsModeloWifi(const QString& Modelo);
bool EsModeloCelular(const QString& Modelo);
bool EsModeloBus(const QString& Modelo);
// Descripción del modelo para "Tipo  Placa:"; vacía para un código desconocido.
QString DescripcionModelo(const QString& Modelo);
// Los códigos de los seis modelos.
QStringList CodigosModelos();

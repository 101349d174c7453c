#pragma once
// Una celda de una columna secreta del plan (WIFI/CONT1, CUENTA/COVE, CODIGO
// ACTUAL...): en claro o protegida con la clave de esta cuenta de usuario
// ("QRL-CIFRADO-1:...", como en el .qrl). Toda celda secreta del plan se lee
// aquí, y solo aquí: una forma nueva de proteger una celda se añade en este
// único sitio.
#include <QByteArray>
#include <QList>
#include <QString>

struct SecretoDePlan {
    bool ok = false;
    bool enClaro = false;  // la celda no estaba protegida
    QString texto;         // el secreto en claro
    QString motivo;        // si no ok: por qué, sin citar la celda
};

// contexto: el nombre de siempre de la clave ("WIFI/CONT1"), el dato asociado
// con el que se protegió; claves: las que esta cuenta puede usar para leer.
SecretoDePlan LeeSecretoDePlan(const QString& celda, const QByteArray& contexto, const QList<QByteArray>& claves);
// ¿Está la celda protegida (no en claro)?
bool EsCeldaProtegida(const QString& celda);
// La celda protegida con la clave dada; vacío si no se pudo.
QString ProtegeCelda(const QString& claro, const QByteArray& contexto, const QByteArray& clave);

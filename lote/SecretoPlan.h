#pragma once
// Una celda de una columna secreta del plan (WIFI/CONT1, CUENTA/COVE, CODIGO
// ACTUAL...): en claro, protegida con la clave de esta cuenta de usuario
// ("QRL-CIFRADO-1:...", como en el .qrl) o, en un plan para otro equipo, con
// una frase. Toda celda secreta del plan se lee aquí, y solo aquí: una forma
// nueva de proteger una celda se añade en este único sitio.
#include <QByteArray>
#include <QList>
#include <QString>

class FrasesSesion;

struct SecretoDePlan {
    bool ok = false;
    bool enClaro = false;  // la celda no estaba protegida
    QString texto;         // el secreto en claro
    QString motivo;        // si no ok: por qué, sin citar la celda
};

// contexto: el nombre de siempre de la clave ("WIFI/CONT1"), el dato asociado
// con el que se protegió; claves: las que esta cuenta puede usar para leer;
// frases: las de esta sesión, que piden la que falte.
SecretoDePlan LeeSecretoDePlan(const QString& celda, const QByteArray& contexto, const QList<QByteArray>& claves,
                               FrasesSesion& frases);
// El contexto con que se protegen las celdas de esa columna (el código actual,
// como el código de acceso); vacío si la columna no es secreta.
QByteArray ContextoDeColumna(const QString& nombre);
// ¿Está la celda protegida (no en claro)?
bool EsCeldaProtegida(const QString& celda);
// La celda protegida con la clave dada; vacío si no se pudo.
QString ProtegeCelda(const QString& claro, const QByteArray& contexto, const QByteArray& clave);

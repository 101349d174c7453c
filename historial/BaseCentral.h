#pragma once
// El historial de toda la empresa: una base PostgreSQL que comparten todos
// los PC, a través del controlador QPSQL de Qt (paquete libqt6sql6-psql).
// Cada PC anota primero en su base SQLite y envía después; aquí, abrir la
// conexión, crear o poner al día el esquema, recibir un lote y leer.
//
// Cada operación se nombra por su UUID: recibir la misma dos veces (un lote
// que se repite porque la confirmación no llegó) no la duplica. De los
// secretos solo llega que se escribieron o leyeron: ni su valor, ni su
// resumen, ni su forma protegida.
//
// Versiones del esquema (la tabla "esquema" guarda cada una al aplicarse):
//   1  operaciones, con técnico y PC, y sus valores.
#include <QList>
#include <QSqlDatabase>
#include <QString>

#include "historial/BaseHistorial.h"

inline constexpr int kVersionCentral = 1;
// Lo que espera la conexión a un servidor que no contesta, si la cadena de
// conexión no dice otra cosa.
inline constexpr int kEsperaConexionCentralS = 5;

struct FalloCentral {
    QString motivo;         // en español, con lo que dijo el servidor
    bool masNueva = false;  // el esquema es de un programa más nuevo: no se escribe
};

// Abre la conexión con ese nombre (en el hilo que la va a usar) y deja el
// esquema en la versión actual. false y el motivo si no se pudo.
bool AbreBaseCentral(const QString& nombre, const QString& conexion, FalloCentral* fallo);
// Solo para leer: no crea ni pone al día nada. Un esquema más nuevo se lee
// igual si tiene lo que se busca. Sin esquema todavía (ningún PC envió
// nada), vacia.
bool AbreBaseCentralLectura(const QString& nombre, const QString& conexion, FalloCentral* fallo, bool* vacia);
void CierraBaseCentral(const QString& nombre);

// Un lote de operaciones (con sus valores) en una transacción. Las que el
// servidor ya tenía se dejan como estaban.
bool RecibeLote(QSqlDatabase& db, const QList<EntradaHistorial>& lote, FalloCentral* fallo);
// Las operaciones de la empresa que pasan el filtro, de la más nueva a la
// más vieja (con sus valores si se piden).
bool BuscaOperacionesCentral(QSqlDatabase& db, const FiltroHistorial& filtro, bool conValores, QList<EntradaHistorial>* salida,
                             QString* error);
// Los valores de una operación de la empresa, en el orden en que viajaron.
bool LeeValoresCentral(QSqlDatabase& db, const QString& uuid, QList<ValorOperacion>* salida, QString* error);

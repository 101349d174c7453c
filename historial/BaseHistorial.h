#pragma once
// La base SQLite del historial: abrirla (modo WAL), crear o poner al día su
// esquema, anotar una operación (una transacción) y leer lo anotado.
//
// Cada hilo abre su propia conexión con un nombre propio; estas funciones
// trabajan sobre la conexión que se les da.
//
// Versiones del esquema (la tabla "esquema" guarda cada una al aplicarse):
//   1  operaciones y sus valores; de cada secreto, su resumen con clave.
//   2  la forma protegida de cada secreto, para abrir una operación como
//      configuración con sus contraseñas, y el índice por MAC.
//   3  de cada operación, un identificador único (UUID) que la nombra en el
//      historial de la empresa, quién la hizo y desde qué PC, y si ya se
//      envió; y el motivo del último envío fallido.
//   4  el índice por MAC sin separadores ni minúsculas, la forma en que se
//      busca una placa: el de la versión 2 no sirve para esa búsqueda.
#include <QDateTime>
#include <QList>
#include <QSqlDatabase>
#include <QString>

#include "motor/RegistroOperacion.h"

inline constexpr int kVersionHistorial = 4;

// Abre (y con crear, crea con su carpeta) la base de la ruta en una conexión
// con ese nombre para anotar, y la deja en la versión actual. Solo una base
// vacía o del historial: la de otro programa o de una versión más nueva no se
// toca. false y el motivo, en español, si no se pudo.
// esperaMs: cuánto se espera a otro programa que tiene la base tomada.
inline constexpr int kEsperaBaseOcupadaMs = 5000;
bool AbreBaseHistorial(const QString& conexion, const QString& ruta, bool crear, QString* error,
                       int esperaMs = kEsperaBaseOcupadaMs);
// Abre la base de la ruta solo para leerla: nunca la crea, la pone al día ni
// le cambia el modo. Una base de la versión 1 se lee como está; un archivo
// vacío o sin tablas es un historial sin nada anotado (vacia, y sin conexión
// que usar). Si otro programa la tiene tomada, espera esperaMs y dice que
// está bloqueada. false y el motivo, en español, si no se pudo.
bool AbreBaseHistorialLectura(const QString& conexion, const QString& ruta, int esperaMs, QString* error, bool* vacia);
// Cierra la conexión y la olvida.
void CierraBaseHistorial(const QString& conexion);
// Versión del esquema de una conexión abierta; 0 si no tiene.
int VersionBaseHistorial(QSqlDatabase& db);

// Quién hizo la operación y desde qué PC.
struct AutorOperacion {
    QString tecnico;
    QString equipo;
};

// Una operación con sus valores, en una sola transacción, con un UUID nuevo y
// por enviar. El id nuevo, o -1.
qint64 GuardaOperacion(QSqlDatabase& db, const RegistroOperacion& r, QString* error, const AutorOperacion& autor = {});

// Qué operaciones se buscan. Lo vacío no filtra.
struct FiltroHistorial {
    enum class Resultado { Todas, Correctas, Fallidas };
    QString mac;    // parte de la MAC, sin distinguir mayúsculas
    QString serie;  // parte del número de serie
    QDate desde;    // días completos, en hora local
    QDate hasta;
    Resultado resultado = Resultado::Todas;
};

struct EntradaHistorial {
    qint64 id = -1;
    RegistroOperacion registro;  // valores solo si se pidieron
    // Vacíos en una base anterior a la versión 3.
    QString uuid;
    AutorOperacion autor;
};

// Las operaciones que pasan el filtro, de la más nueva a la más vieja.
bool BuscaOperaciones(QSqlDatabase& db, const FiltroHistorial& filtro, bool conValores, QList<EntradaHistorial>* salida,
                      QString* error);
// Los valores de una operación, en el orden en que viajaron.
bool LeeValores(QSqlDatabase& db, qint64 id, QList<ValorOperacion>* salida, QString* error);

// Las operaciones aún no enviadas al historial de la empresa, las más viejas
// primero, como mucho maximo, con sus valores.
bool LeePorEnviar(QSqlDatabase& db, int maximo, QList<EntradaHistorial>* salida, QString* error);
// Las marca como enviadas: solo después de que el servidor las confirmó.
bool MarcaEnviadas(QSqlDatabase& db, const QList<EntradaHistorial>& enviadas, QString* error);
// Recuerda por qué falló el último envío (vacío: el último salió bien).
bool AnotaResultadoEnvio(QSqlDatabase& db, qint64 cuandoMs, const QString& fallo, QString* error);

struct EstadoEnvio {
    int pendientes = 0;
    qint64 ultimoIntentoMs = 0;  // 0: nunca se intentó
    QString ultimoFallo;         // vacío si el último intento salió bien
};
// Cuántas esperan y cómo fue el último intento. Una base anterior a la
// versión 3 tiene todas por enviar.
bool LeeEstadoEnvio(QSqlDatabase& db, EstadoEnvio* estado, QString* error);

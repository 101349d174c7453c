#pragma once
// Leer el historial desde el hilo de la ventana o de quorel: abre su propia
// conexión, solo para leer, pregunta y la cierra; el archivo queda como
// estaba. En modo WAL leer no espera a quien escribe. Una base que aún no
// existe, o vacía, no es un error: no hay nada anotado.
#include <QList>
#include <QString>

#include "historial/BaseHistorial.h"

struct ResultadoHistorial {
    bool ok = true;
    QString error;  // en español, si no ok
    QList<EntradaHistorial> entradas;
};

// Lo que se espera a una base que otro programa tiene tomada antes de decir
// que está bloqueada: poco, porque quien espera es la ventana o quien teclea.
inline constexpr int kEsperaBaseBloqueadaMs = 1000;

ResultadoHistorial BuscaEnHistorial(const QString& ruta, const FiltroHistorial& filtro, bool conValores,
                                    int esperaMs = kEsperaBaseBloqueadaMs);
// Los valores de una operación anotada.
ResultadoHistorial ValoresEnHistorial(const QString& ruta, qint64 id);

// Lo que espera para enviarse al historial de la empresa y cómo fue el
// último intento. Sin base, nada espera.
bool LeeEstadoEnvioHistorial(const QString& ruta, EstadoEnvio* estado, QString* error);
// El historial de toda la empresa, del servidor de la cadena de conexión.
ResultadoHistorial BuscaEnHistorialCentral(const QString& conexion, const FiltroHistorial& filtro, bool conValores);
// Los valores de una operación del historial de la empresa.
ResultadoHistorial ValoresEnHistorialCentral(const QString& conexion, const QString& uuid);

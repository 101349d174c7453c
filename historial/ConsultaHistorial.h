#pragma once
// Leer el historial desde el hilo de la ventana o de quorel: abre su propia
// conexión, pregunta y la cierra. En modo WAL leer no espera a quien escribe.
// Una base que aún no existe no es un error: no hay nada anotado.
#include <QList>
#include <QString>

#include "historial/BaseHistorial.h"

struct ResultadoHistorial {
    bool ok = true;
    QString error;  // en español, si no ok
    QList<EntradaHistorial> entradas;
};

ResultadoHistorial BuscaEnHistorial(const QString& ruta, const FiltroHistorial& filtro, bool conValores);
// Los valores de una operación anotada.
ResultadoHistorial ValoresEnHistorial(const QString& ruta, qint64 id);

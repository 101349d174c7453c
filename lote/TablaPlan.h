#pragma once
// Un plan como lo edita la ventana del lote: la cabecera y las celdas, tal
// cual, sin revisar (la revisión es la de AnalizaPlanLote al empezar). Se lee
// de un CSV y se vuelve a escribir; las contraseñas en claro se pueden
// proteger con la clave de la cuenta antes de guardarlo.
#include <QByteArray>
#include <QByteArrayView>
#include <QList>
#include <QString>
#include <QStringList>

struct TablaPlan {
    QStringList cabecera;
    QList<QStringList> filas;  // cada una con tantas celdas como la cabecera

    // Columna de ese nombre (sin distinguir mayúsculas); -1 si no está.
    int Columna(const QString& nombre) const;
    // ¿Es una columna de contraseña o código (WIFI/CONT1, CUENTA/COVE,
    // CODIGO ACTUAL...)?
    bool EsColumnaSecreta(int columna) const;
};

// Una tabla vacía con las columnas MAC y ARCHIVO.
TablaPlan TablaPlanNueva();
// Las filas del CSV (persist/Csv.h), cada celda con el valor que le daría el
// lote (ValorDeCelda); los comentarios "#" no se guardan. false y el motivo,
// con su línea y columna, si no se puede leer.
bool LeeTablaPlan(const QByteArray& bytes, TablaPlan* tabla, QString* error);
// Cabecera y una línea por fila, como todo CSV del programa (ArchivoCsv).
QByteArray EscribeTablaPlan(const TablaPlan& tabla);
// Protege las celdas en claro de las columnas secretas con la clave dada
// (32 bytes); devuelve cuántas. Las ya protegidas quedan igual.
int ProtegeSecretos(TablaPlan& tabla, QByteArrayView clave);

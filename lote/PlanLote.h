#pragma once
// El plan de un lote: un CSV con una fila por placa, columnas MAC y ARCHIVO
// (en cualquier orden, con "," o ";", otras columnas se ignoran). Las rutas
// relativas lo son a la carpeta del plan.
#include <QByteArray>
#include <QList>
#include <QString>

struct FilaPlan {
    QString mac;      // normalizada: "00:1A:2B:3C:4D:5E"
    QString archivo;  // ruta absoluta del .qrl
    int linea = 0;    // del CSV, para los mensajes
};

struct PlanLote {
    QList<FilaPlan> filas;
    // La fila de esa MAC (se escriba como se escriba); -1 si no está.
    int Busca(const QString& mac) const;
};

// false y el motivo (con la línea) si el plan no se puede usar.
bool LeePlanLote(const QString& ruta, PlanLote* plan, QString* error);
bool AnalizaPlanLote(const QByteArray& bytes, const QString& carpeta, PlanLote* plan, QString* error);

#pragma once
// De un filtro del historial a la cláusula WHERE, igual para la base de
// cada PC (SQLite) y la de la empresa (PostgreSQL): solo cambia cómo se
// dice lo mismo en cada una. Lo que escribe el técnico va siempre atado
// como valor, nunca pegado al texto de la consulta.
#include <QString>
#include <QVariantList>

#include "historial/BaseHistorial.h"

// Cómo dice cada base lo que el filtro necesita.
struct DialectoSql {
    // "Contiene": %1 es la columna, y el texto buscado va en el único "?".
    QString contiene;
    // La MAC en mayúsculas y sin separadores, como se compara.
    QString macCompacta;
    // Con una MAC entera, una igualdad sobre macCompacta que va por su índice.
    bool macEnteraPorIndice = false;
    // Una parte de la MAC (compacta, en el único "?").
    QString macParcial;
    // Cómo guarda la base un resultado correcto y uno fallido.
    QVariant verdadero;
    QVariant falso;
};

const DialectoSql& DialectoSqlite();
const DialectoSql& DialectoPostgres();

struct CondicionesFiltro {
    QString donde;         // vacío, o " WHERE ..." listo para añadir
    QVariantList valores;  // en el orden de los "?"
};

// La MAC como se compara: mayúsculas y sin ':', '-' ni espacios.
QString MacCompacta(const QString& mac);
CondicionesFiltro ConstruyeCondiciones(const FiltroHistorial& filtro, const DialectoSql& dialecto);

/*
 * Reads, writes and protects the lot plan table, which is a header row followed by rows of cell
 * text. LeeTablaPlan parses CSV bytes and takes the first non-blank row as the header. It turns
 * every other cell into the value the lot would use, then pads header and rows to one common
 * width. EscribeTablaPlan writes the table back unchanged, and ProtegeSecretos replaces plain
 * cells in columns whose header has a secret context.
 */
#include "lote/TablaPlan.h"

#include "base/RecorteBlancos.h"
#include "lote/PlanLote.h"
#include "lote/SecretoPlan.h"
#include "persist/ArchivoConfiguracion.h"
#include "persist/Csv.h"
#include "persist/FraseArchivo.h"
#include "persist/Secretos.h"

int TablaPlan::Columna(const QString& nombre) const
{
    // Names are matched case-insensitively and the first match wins; -1 means no such column.
    for (int i = 0; i < cabecera.size(); ++i)
        if (cabecera.at(i).compare(nombre, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

// A column index outside the header reads as an empty name.
bool TablaPlan::EsColumnaSecreta(int columna) const { return !ContextoDeColumna(cabecera.value(columna)).isEmpty(); }

TablaPlan TablaPlanNueva()
{
    TablaPlan t;
    t.cabecera = QStringList{QStringLiteral("MAC"), QStringLiteral("ARCHIVO")};
    return t;
}

bool LeeTablaPlan(const QByteArray& bytes, TablaPlan* tabla, QString* error)
{
    *tabla = TablaPlan();
    LecturaCsv csv;
    FalloCsv fallo;
    if (!LeeCsv(bytes, &csv, &fallo)) {
        *error = fallo.Texto();
        return false;
    }
    // Las filas en blanco antes de la cabecera no son nada.
    while (!csv.filas.isEmpty() && csv.filas.first().EsEnBlanco())
        csv.filas.removeFirst();
    // Empty or all-blank input is not an error: it yields the new table with MAC and ARCHIVO
    // headers.
    if (csv.filas.isEmpty()) {
        *tabla = TablaPlanNueva();
        return true;
    }
    for (const CeldaCsv& c : csv.filas.first().celdas)
        tabla->cabecera.append(RecortaBlancos(c.texto));
    for (qsizetype n = 1; n < csv.filas.size(); ++n) {
        // Cada celda con el valor que le daría el lote: la tabla se vuelve a
        // escribir con comillas donde hacen falta para decir lo mismo.
        QStringList campos;
        for (const CeldaCsv& c : csv.filas.at(n).celdas)
            campos.append(ValorDeCelda(tabla->cabecera.value(c.columna - 1), c));
        // With a 2-column header, row "a,b,," drops its trailing empties to 2 cells, while "a,b,c"
        // adds an unnamed header column.
        while (campos.size() > tabla->cabecera.size() && campos.constLast().isEmpty())
            campos.removeLast();
        while (campos.size() > tabla->cabecera.size())
            tabla->cabecera.append(QString());
        tabla->filas.append(campos);
    }
    for (QStringList& f : tabla->filas)
        while (f.size() < tabla->cabecera.size())
            f.append(QString());
    return true;
}

QByteArray EscribeTablaPlan(const TablaPlan& tabla)
{
    // Tal cual: las celdas son valores que van a las placas.
    return ArchivoCsv(QList<QStringList>{tabla.cabecera} + tabla.filas, FormulasCsv::TalCual);
}

int ProtegeSecretos(TablaPlan& tabla, QByteArrayView clave)
{
    int protegidas = 0;
    for (int c = 0; c < tabla.cabecera.size(); ++c) {
        const QByteArray contexto = ContextoDeColumna(tabla.cabecera.at(c));
        if (contexto.isEmpty())
            continue;
        for (QStringList& f : tabla.filas) {
            QString& celda = f[c];
            // Skipping cells that are already protected keeps a second run from protecting them
            // twice.
            if (celda.isEmpty() || EsCeldaProtegida(celda))
                continue;
            const QString protegida = ProtegeCelda(celda, contexto, clave.toByteArray());
            // The -1 return leaves the cells protected so far already changed in the table.
            if (protegida.isEmpty())
                return -1;
            celda = protegida;
            ++protegidas;
        }
    }
    return protegidas;
}

/*
 * Turns history entries into display text, table rows, CSV text and JSON for output. The small
 * text helpers feed FilasTablaHistorial and FilasCsvHistorial; CsvHistorial only encodes each cell
 * from FilasCsvHistorial, while JsonHistorial builds its own objects. With conAutor, the
 * technician and PC columns are put right after the date in both the header and every row, so the
 * two stay aligned. In the text outputs a secret shows only a marker and at most the first
 * kHuellaVisible characters of its fingerprint.
 */
#include "historial/ExportaHistorial.h"

#include <QJsonObject>
#include <cmath>

#include "persist/Csv.h"

namespace {
// Lo que basta ver de una huella para compararla a ojo.
constexpr qsizetype kHuellaVisible = 8;

}

QString TextoOperacion(const RegistroOperacion& r)
{
    const QString tipo = TextoTipoOperacion(r.tipo);
    // With an empty detail only the type text is returned; otherwise it becomes "type (detail)".
    return r.detalle.isEmpty() ? tipo : tipo + QStringLiteral(" (") + r.detalle + u')';
}

QString TextoResultado(const RegistroOperacion& r) { return TextoResultadoOperacion(ResultadoDe(r)); }

QString TextoFecha(const QDateTime& fecha) { return fecha.toLocalTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")); }

QString SegundosHistorial(qint64 ms) { return QString::number(double(ms) / 1000.0, 'f', 1); }

QString TextoValor(const ValorOperacion& v)
{
    if (!v.secreto)
        return v.valor;
    if (v.huella.isEmpty())
        return QStringLiteral("(secreto)");
    // left() returns the whole string when the fingerprint is shorter than kHuellaVisible, so
    // short fingerprints are shown complete.
    return QStringLiteral("(secreto, huella %1)").arg(v.huella.left(kHuellaVisible));
}

QString TextoValores(const QList<ValorOperacion>& valores)
{
    QStringList partes;
    for (const ValorOperacion& v : valores) {
        QString t = v.indice + u'=' + TextoValor(v);
        // The "unconfirmed" marker applies only to written values, and expected values always get
        // their own marker; for example, index "007", value "ON", written but unconfirmed, gives
        // "007=ON (sin confirmar)". Any other direction gets no suffix.
        if (v.sentido == SentidoValor::Escrito && !v.confirmado)
            t += QStringLiteral(" (sin confirmar)");
        else if (v.sentido == SentidoValor::Esperado)
            t += QStringLiteral(" (esperado)");
        partes.append(t);
    }
    // An empty list gives an empty string.
    return partes.join(QStringLiteral("; "));
}

QStringList CabeceraTablaHistorial(bool conAutor)
{
    // The order here must match the row built in FilasTablaHistorial: Técnico and PC come second
    // and third, after Fecha.
    if (conAutor)
        return {QStringLiteral("Fecha"),     QStringLiteral("Técnico"),  QStringLiteral("PC"),     QStringLiteral("Programa"),
                QStringLiteral("Operación"), QStringLiteral("MAC"),      QStringLiteral("Modelo"), QStringLiteral("Serie"),
                QStringLiteral("Resultado"), QStringLiteral("Segundos"), QStringLiteral("Mensaje")};
    return {QStringLiteral("Fecha"),     QStringLiteral("Programa"), QStringLiteral("Operación"),
            QStringLiteral("MAC"),       QStringLiteral("Modelo"),   QStringLiteral("Serie"),
            QStringLiteral("Resultado"), QStringLiteral("Segundos"), QStringLiteral("Mensaje")};
}

QList<QStringList> FilasTablaHistorial(const QList<EntradaHistorial>& entradas, bool conAutor)
{
    QList<QStringList> filas;
    for (const EntradaHistorial& e : entradas) {
        const RegistroOperacion& r = e.registro;
        // simplified() folds line breaks and repeated spaces in the message, so each operation
        // stays on one table line.
        QStringList fila = {TextoFecha(r.inicio),
                            r.programa,
                            TextoOperacion(r),
                            r.mac,
                            r.modelo,
                            r.serie,
                            TextoResultado(r),
                            SegundosHistorial(r.duracionMs),
                            r.mensaje.simplified()};
        // Inserts technician and PC at position 1, right after the date; a 9-cell row becomes 11,
        // matching the header.
        if (conAutor)
            fila = fila.mid(0, 1) + QStringList{e.autor.tecnico, e.autor.equipo} + fila.mid(1);
        filas.append(fila);
    }
    return filas;
}

QList<QStringList> FilasCsvHistorial(const QList<EntradaHistorial>& entradas, bool conAutor)
{
    // Unlike the table, the CSV keeps the raw type, the detail, the message and the values in
    // separate columns, and adds firmware, IP and file.
    QStringList cabecera = {QStringLiteral("fecha"),     QStringLiteral("programa"), QStringLiteral("operacion"),
                            QStringLiteral("detalle"),   QStringLiteral("mac"),      QStringLiteral("modelo"),
                            QStringLiteral("serie"),     QStringLiteral("firmware"), QStringLiteral("ip"),
                            QStringLiteral("resultado"), QStringLiteral("mensaje"),  QStringLiteral("archivo"),
                            QStringLiteral("segundos"),  QStringLiteral("valores")};
    // Same insertion at position 1 as the rows below, so the header names stay over their cells.
    if (conAutor)
        cabecera = cabecera.mid(0, 1) + QStringList{QStringLiteral("tecnico"), QStringLiteral("equipo")} + cabecera.mid(1);
    // The header is always the first row, even when there are no entries.
    QList<QStringList> filas = {cabecera};
    for (const EntradaHistorial& e : entradas) {
        const RegistroOperacion& r = e.registro;
        QStringList celdas = {TextoFecha(r.inicio),
                              r.programa,
                              TextoTipoOperacion(r.tipo),
                              r.detalle,
                              r.mac,
                              r.modelo,
                              r.serie,
                              r.firmware,
                              r.ip,
                              TextoResultado(r),
                              r.mensaje,
                              r.archivo,
                              SegundosHistorial(r.duracionMs),
                              TextoValores(r.valores)};
        if (conAutor)
            celdas = celdas.mid(0, 1) + QStringList{e.autor.tecnico, e.autor.equipo} + celdas.mid(1);
        filas.append(celdas);
    }
    return filas;
}

QString CsvHistorial(const QList<EntradaHistorial>& entradas, const QString& finDeLinea, bool conAutor)
{
    QString t;
    // Each cell is encoded with a comma separator and formula protection. finDeLinea is added
    // after every row, including the last.
    for (const QStringList& celdas : FilasCsvHistorial(entradas, conAutor)) {
        QStringList fila;
        for (const QString& c : celdas)
            fila.append(CampoCsv(c, u',', FormulasCsv::Protegidas));
        t += fila.join(u',') + finDeLinea;
    }
    return t;
}

QJsonArray JsonHistorial(const QList<EntradaHistorial>& entradas, bool conAutor)
{
    QJsonArray lista;
    for (const EntradaHistorial& e : entradas) {
        const RegistroOperacion& r = e.registro;
        QJsonArray valores;
        for (const ValorOperacion& v : r.valores) {
            QJsonObject o{{QStringLiteral("indice"), v.indice},
                          {QStringLiteral("ficha"), v.ficha},
                          {QStringLiteral("significado"), v.significado},
                          {QStringLiteral("sentido"), ClaveSentidoValor(v.sentido)}};
            // For a secret the value text is left out entirely; only the flag and, when present,
            // the fingerprint as stored are written.
            if (v.secreto) {
                o.insert(QStringLiteral("secreto"), true);
                if (!v.huella.isEmpty())
                    o.insert(QStringLiteral("huella"), v.huella);
            } else {
                o.insert(QStringLiteral("valor"), v.valor);
            }
            // confirmado exists only for written values; read or expected values leave the key
            // out.
            if (v.sentido == SentidoValor::Escrito)
                o.insert(QStringLiteral("confirmado"), v.confirmado);
            valores.append(o);
        }
        // Converting to the time's own UTC offset makes ISODate write that offset, so the instant
        // cannot be misread in another zone.
        QJsonObject operacion{{QStringLiteral("fecha"), r.inicio.toOffsetFromUtc(r.inicio.offsetFromUtc()).toString(Qt::ISODate)},
                              {QStringLiteral("programa"), r.programa},
                              {QStringLiteral("operacion"), ClaveTipoOperacion(r.tipo)},
                              {QStringLiteral("detalle"), r.detalle},
                              {QStringLiteral("mac"), r.mac},
                              {QStringLiteral("modelo"), r.modelo},
                              {QStringLiteral("serie"), r.serie},
                              {QStringLiteral("firmware"), r.firmware},
                              {QStringLiteral("ip"), r.ip},
                              {QStringLiteral("correcta"), r.correcta},
                              {QStringLiteral("mensaje"), r.mensaje},
                              {QStringLiteral("archivo"), r.archivo},
                              {QStringLiteral("segundos"), std::round(double(r.duracionMs) / 100.0) / 10.0},
                              {QStringLiteral("valores"), valores}};
        // The author keys are added at the end, so they are named fields rather than positions.
        if (conAutor) {
            operacion.insert(QStringLiteral("id"), e.uuid);
            operacion.insert(QStringLiteral("tecnico"), e.autor.tecnico);
            operacion.insert(QStringLiteral("equipo"), e.autor.equipo);
        }
        lista.append(operacion);
    }
    return lista;
}

/*
 * Lays out rows as plain-text columns. Each data cell goes through Consola::Imprimible, and each
 * column is padded to its widest cell plus two spaces. The final printed cell of a row gets no
 * padding; header cells are used as given.
 */
#include "cli/TablaTexto.h"

#include "cli/Consola.h"

QString TablaTexto(const QStringList& cabecera, const QList<QStringList>& filasDadas)
{
    QList<QStringList> filas;
    for (const QStringList& f : filasDadas) {
        QStringList limpia;
        for (const QString& celda : f)
            limpia.append(Consola::Imprimible(celda, false));
        filas.append(limpia);
    }
    QList<qsizetype> anchos;
    for (const QString& c : cabecera)
        anchos.append(c.size());
    // Only columns that the header has get a width; extra cells in a row do not widen anything.
    for (const QStringList& f : filas)
        for (qsizetype i = 0; i < f.size() && i < anchos.size(); ++i)
            anchos[i] = qMax(anchos[i], f.at(i).size());
    auto linea = [&](const QStringList& f) {
        QString l;
        for (qsizetype i = 0; i < f.size(); ++i) {
            // A row with more cells than the header stops at the header's last column, and the
            // rest are dropped.
            const bool ultima = i + 1 == f.size() || i + 1 >= anchos.size();
            l += ultima ? f.at(i) : f.at(i).leftJustified(anchos.at(i) + 2);
            if (ultima)
                break;
        }
        return l + QLatin1Char('\n');
    };
    QString t = linea(cabecera);
    for (const QStringList& f : filas)
        t += linea(f);
    return t;
}

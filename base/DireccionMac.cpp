/*
 * One helper, Cifras, reduces MAC text to twelve uppercase hex digits, or to an empty string when
 * the text is not a MAC. Normalising, checking and comparing all work from that result.
 */
#include "base/DireccionMac.h"

#include <QRegularExpression>

namespace {
QString Cifras(const QString& texto)
{
    static const QRegularExpression forma(QStringLiteral("^[0-9A-Fa-f]{2}([:-]?[0-9A-Fa-f]{2}){5}$"));
    const QString t = texto.trimmed();
    if (!forma.match(t).hasMatch())
        return {};
    QString cifras;
    for (const QChar c : t)
        if (c != u':' && c != u'-')
            cifras.append(c.toUpper());
    // Los separadores tienen que ir todos o ninguno, y siempre el mismo.
    const qsizetype separadores = t.size() - cifras.size();
    // The pattern allows a separator after any pair, so a count from 1 to 4 means some pairs were
    // joined. "001A:2B:3C:4D:5E" has four and is refused.
    if (separadores != 0 && separadores != 5)
        return {};
    if (separadores == 5 && (t.count(u':') != 5 && t.count(u'-') != 5))
        return {};
    return cifras;
}
}

QString NormalizaMac(const QString& texto)
{
    const QString cifras = Cifras(texto);
    if (cifras.isEmpty())
        return {};
    QString r;
    for (int i = 0; i < 12; i += 2) {
        if (i > 0)
            r.append(u':');
        r.append(cifras.mid(i, 2));
    }
    return r;
}

bool EsMac(const QString& texto) { return !Cifras(texto).isEmpty(); }

bool MismaMac(const QString& a, const QString& b)
{
    const QString x = Cifras(a);
    // An invalid a gives false even when b is also invalid, because two empty results would
    // otherwise compare equal.
    return !x.isEmpty() && x == Cifras(b);
}

#include "base/TextoImprimible.h"

namespace {
QString Hex(char16_t c, int cifras) { return QString::number(uint(c), 16).toUpper().rightJustified(cifras, u'0'); }
}

bool EsCaracterControl(char16_t c)
{
    return c < 0x20 || (c >= 0x7F && c <= 0x9F) || c == 0x061C || c == 0x200E || c == 0x200F || (c >= 0x2028 && c <= 0x202E)
        || (c >= 0x2066 && c <= 0x2069);
}

QString TextoImprimible(const QString& texto, bool conservaSaltos)
{
    QString r;
    r.reserve(texto.size());
    for (const QChar qc : texto) {
        const char16_t c = qc.unicode();
        // A \n when conservaSaltos is false falls through to the switch and becomes the two
        // characters \n.
        if (!EsCaracterControl(c) || (c == u'\n' && conservaSaltos)) {
            r.append(qc);
            continue;
        }
        switch (c) {
        case 0x07:
            r.append(QLatin1String("\\a"));
            break;
        case 0x08:
            r.append(QLatin1String("\\b"));
            break;
        case 0x09:
            r.append(QLatin1String("\\t"));
            break;
        case 0x0A:
            r.append(QLatin1String("\\n"));
            break;
        case 0x0D:
            r.append(QLatin1String("\\r"));
            break;
        case 0x1B:
            r.append(QLatin1String("\\e"));
            break;
        default:
            r.append(c < 0x100 ? QStringLiteral("\\x") + Hex(c, 2) : QStringLiteral("\\u") + Hex(c, 4));
            break;
        }
    }
    return r;
}

/*
 * Converts between QString and Windows-1252 bytes, one byte per character. kAltos gives the code
 * points for bytes 0x80–0x9F, and Inverso builds the reverse map once so that encoding can find
 * them.
 */
#include "link/Codigo1252.h"

#include <QHash>

namespace {
// 0x80..0x9F de Windows-1252.
constexpr char16_t kAltos[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
};

const QHash<char16_t, char>& Inverso()
{
    // Built on first use; the static initialisation runs only once, even across threads.
    static const QHash<char16_t, char> inv = [] {
        QHash<char16_t, char> h;
        for (int i = 0; i < 32; ++i)
            h.insert(kAltos[i], char(0x80 + i));
        return h;
    }();
    return inv;
}
}

bool EsCaracter1252(QChar c)
{
    const char16_t u = c.unicode();
    // True for code points that match their byte value directly, or for one of the 32 code points
    // in kAltos.
    return u < 0x80 || (u >= 0xA0 && u <= 0xFF) || Inverso().contains(u);
}

QByteArray ACodigo1252(const QString& texto)
{
    QByteArray bytes;
    bytes.reserve(texto.size());
    for (const QChar ch : texto) {
        const char16_t u = ch.unicode();
        // In these ranges the byte equals the code point, so no lookup is needed.
        if (u < 0x80 || (u >= 0xA0 && u <= 0xFF)) {
            bytes.append(char(u));
            continue;
        }
        const auto it = Inverso().constFind(u);
        // A character with no byte becomes '?', so the output always has exactly one byte per
        // input character.
        bytes.append(it != Inverso().constEnd() ? it.value() : '?');
    }
    return bytes;
}

QString DeCodigo1252(const QByteArray& bytes)
{
    QString texto;
    texto.reserve(bytes.size());
    for (const char c : bytes) {
        const auto b = static_cast<unsigned char>(c);
        // Only bytes 0x80–0x9F go through kAltos, at index b - 0x80; every other byte becomes the
        // code point with the same value.
        texto.append(QChar(b >= 0x80 && b < 0xA0 ? kAltos[b - 0x80] : char16_t(b)));
    }
    return texto;
}

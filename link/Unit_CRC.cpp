/*
 * Table-driven CRC-16 with the reflected polynomial. The table is filled on first use if
 * init_crc16_tab has not run, and two entry points feed it either code-unit low bytes or raw
 * bytes.
 */
#include "link/Unit_CRC.h"

uint16_t crc_tab16[256];

namespace {
bool tablaLista = false;

// One reflected step: the register's low byte XOR the input selects the table entry, which is
// XORed with the register shifted right by 8.
uint16_t Paso(uint16_t crc, uint8_t b) { return uint16_t((crc >> 8) ^ crc_tab16[(crc ^ b) & 0xFF]); }
}

void init_crc16_tab()
{
    for (uint16_t i = 0; i < 256; ++i) {
        uint16_t a = i;
        uint16_t c = 0;
        for (int j = 0; j < 8; ++j) {
            if ((a ^ c) & 0x0001)
                c = uint16_t((c >> 1) ^ P_16);
            else
                c = uint16_t(c >> 1);
            a = uint16_t(a >> 1);
        }
        crc_tab16[i] = c;
    }
    tablaLista = true;
}

uint16_t Calcu_crc_16(uint16_t initialCRC, const QString& DataStr)
{
    if (!tablaLista)
        init_crc16_tab();
    uint16_t crc = initialCRC;
    for (const QChar ch : DataStr)
        crc = Paso(crc, uint8_t(ch.unicode() & 0xFF));
    return crc;
}

uint16_t CalculaCrcBytes(uint16_t inicial, QByteArrayView bytes)
{
    if (!tablaLista)
        init_crc16_tab();
    uint16_t crc = inicial;
    for (const char b : bytes)
        crc = Paso(crc, uint8_t(b));
    return crc;
}

QString CRC16(const QString& str) { return TextoCrc(Calcu_crc_16(0, str)); }

QString TextoCrc(uint16_t crc) { return QStringLiteral("%1").arg(crc, 4, 16, QLatin1Char('0')).toUpper(); }

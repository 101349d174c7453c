#pragma once
// CRC-16/ARC de las tramas con la placa (polinomio 0x8005 reflejado, 0xA001).
#include <QByteArrayView>
#include <QString>
#include <cstdint>

constexpr uint16_t P_16 = 0xA001;

extern uint16_t crc_tab16[256];

// Llena crc_tab16; se llama una vez al arrancar (y es inofensivo repetirlo).
void init_crc16_tab();

// Corre el registro desde initialCRC sobre cada carácter; cada carácter entra
// por los 8 bits bajos de su unidad UTF-16.
uint16_t Calcu_crc_16(uint16_t initialCRC, const QString& DataStr);

// Corre el registro desde inicial sobre bytes tal como viajan por el cable.
uint16_t CalculaCrcBytes(uint16_t inicial, QByteArrayView bytes);

// Calcu_crc_16 desde 0, como cuatro dígitos hexadecimales en mayúsculas.
QString CRC16(const QString& str);

// Un CRC escrito como en la trama: cuatro dígitos hexadecimales en mayúsculas.
QString TextoCrc(uint16_t crc);

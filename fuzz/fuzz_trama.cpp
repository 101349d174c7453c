// Cualquier línea que llegue de una placa pasa por RevisaTrama.
#include <cstddef>
#include <cstdint>

#include "link/Codigo1252.h"
#include "link/Trama.h"
#include "link/Unit_CRC.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // The CRC table is filled once per process, on the first input, before any frame is checked.
    static const bool listo = (init_crc16_tab(), true);
    (void)listo;
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    QString dato;
    const ResultadoTrama r = RevisaTrama(DeCodigo1252(bytes), &dato);
    // A frame recognised as anything but Nada whose Variable_Recibida holds more than three items
    // is reported as a crash.
    if (r.tipo != TipoTrama::Nada && r.Variable_Recibida.size() > 3)
        __builtin_trap();
    return 0;
}

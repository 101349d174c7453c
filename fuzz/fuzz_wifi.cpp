// La lista de redes llega de la placa tal cual: cualquier largo, cualquier
// carácter, niveles que no son números.
#include <cstddef>
#include <cstdint>

#include "link/Codigo1252.h"
#include "tabs/RedesWifi.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    const QList<RedWifi> redes = RedesWifi::LeeRedesWifi(DeCodigo1252(bytes));
    for (const RedWifi& r : redes)
        (void)r.ssid.size();
    return 0;
}

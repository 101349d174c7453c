// Los datagramas de la búsqueda llegan de cualquiera en la red.
#include <cstddef>
#include <cstdint>

#include "discovery/BuscarPlaca.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray datagrama(reinterpret_cast<const char*>(data), qsizetype(size));
    const RespuestaUDP r = AnalizaRespuestaUDP(datagrama, QStringLiteral("192.0.2.1"));
    (void)r;
    // Los campos separados también deben sobrevivir a cualquier texto.
    QString resto = QString::fromUtf8(datagrama);
    for (int i = 0; i < 8 && !resto.isEmpty(); ++i)
        (void)SiguienteCampo(resto);
    (void)BroadcastSubred(QString::fromUtf8(datagrama));
    (void)MismaSubred(QString::fromUtf8(datagrama), QStringLiteral("192.0.2.1"));
    return 0;
}

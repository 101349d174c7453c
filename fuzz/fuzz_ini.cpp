// Un archivo .qrl puede venir de cualquier sitio: leerlo y reescribirlo nunca falla.
#include <cstddef>
#include <cstdint>

#include "persist/ArchivoIni.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    ArchivoIni ini = ArchivoIni::DesdeBytes(bytes);
    (void)ini.Lee(QStringLiteral("Red"), QStringLiteral("DHCP"));
    // Red/DHCP is set after reading it, so the check below expects "1" whatever value the input
    // held.
    ini.Escribe(QStringLiteral("Red"), QStringLiteral("DHCP"), QStringLiteral("1"));
    // fromLatin1 turns each byte into one character, so any bytes give a value, possibly with line
    // breaks or brackets.
    ini.Escribe(QStringLiteral("Nueva"), QStringLiteral("Clave"), QString::fromLatin1(bytes.left(64)));
    const QByteArray otra = ini.ABytes();
    const ArchivoIni releido = ArchivoIni::DesdeBytes(otra);
    // The trap reports a failed write-and-reread round trip to the fuzzer.
    if (releido.Lee(QStringLiteral("Red"), QStringLiteral("DHCP")) != QLatin1String("1"))
        __builtin_trap();
    return 0;
}

// El valor protegido de un archivo puede estar alterado: el decodificador
// nunca falla y nunca da por bueno algo que no cifró esta clave.
#include <cstddef>
#include <cstdint>

#include <sodium.h>

#include "persist/Secretos.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const bool listo = sodium_init() >= 0;
    (void)listo;
    static const QByteArray clave(kLargoClaveSecreto, '\x5a');
    const QByteArray valor(reinterpret_cast<const char*>(data), qsizetype(size));
    const SecretoLeido r = DecodificaSecreto(valor, "CUENTA/COVE", clave);
    if (r.forma == FormaSecreto::Protegido && !EsSecretoProtegido(valor))
        __builtin_trap();
    // Con la marca delante también se intenta descifrar.
    const QByteArray marcado = QByteArray(kMarcaSecreto) + valor;
    (void)DecodificaSecreto(marcado, "CUENTA/COVE", clave);
    return 0;
}

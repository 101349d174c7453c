#include "cli/EsperaAlmacen.h"

#include <QEventLoop>

#include "cli/Consola.h"
#include "persist/AlmacenClave.h"

bool EsperaClavesDeLectura(AlmacenClave& almacen)
{
    almacen.Prepara(AlmacenClave::Uso::Leer);
    if (almacen.EstaLista(AlmacenClave::Uso::Leer))
        return true;
    QEventLoop espera;
    // Solo si de verdad hace esperar: un almacén que contesta enseguida, o
    // que no existe, no merece el aviso.
    almacen.AvisaSiTarda(AlmacenClave::Uso::Leer, &espera, [] {
        Consola::Error(QStringLiteral("quorel: Esperando al almacén de claves del escritorio (desbloquéelo si lo pide)..."));
    });
    bool lista = false;
    almacen.CuandoLista(AlmacenClave::Uso::Leer, &espera, [&] {
        lista = true;
        espera.quit();
    });
    if (!lista)
        espera.exec();
    return lista;
}

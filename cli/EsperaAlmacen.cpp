#include "cli/EsperaAlmacen.h"

#include <QEventLoop>

#include "cli/Consola.h"
#include "persist/AlmacenClave.h"

bool EsperaClavesDeLectura(AlmacenClave& almacen)
{
    almacen.Prepara(AlmacenClave::Uso::Leer);
    if (almacen.EstaLista(AlmacenClave::Uso::Leer))
        return true;
    Consola::Error(QStringLiteral("quorel: Esperando al almacén de claves del escritorio (desbloquéelo si lo pide)..."));
    QEventLoop espera;
    bool lista = false;
    almacen.CuandoLista(AlmacenClave::Uso::Leer, &espera, [&] {
        lista = true;
        espera.quit();
    });
    if (!lista)
        espera.exec();
    return lista;
}

#pragma once
// Puertos y bancos para las pruebas de red; todo en loopback.
#include <QStringList>
#include <memory>

#include "apoyo/Banco.h"

// Un puerto UDP que el sistema da por libre en este momento.
quint16 PuertoUdpLibre();

// Banco con la búsqueda en ese puerto, la escucha TCP en un puerto efímero y
// las redes dadas en la lista de la ventana de búsqueda. Las redes solo van
// dentro de los mensajes: el destino es siempre la difusión de loopback del Banco.
std::unique_ptr<Banco> BancoBusqueda(quint16 puertoUdp, const QStringList& redes = {QStringLiteral("127.0.0.1")});

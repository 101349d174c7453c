/*
 * Network test helpers: a free UDP port, and a Banco set up to search on it.
 */
#include "apoyo/RedPrueba.h"

#include <QUdpSocket>

#include "discovery/BuscarPlaca.h"

quint16 PuertoUdpLibre()
{
    QUdpSocket s;
    // Binding to port 0 lets the system pick a port; this returns 0 if the bind fails, and the
    // socket releases the port on return.
    return s.bind(QHostAddress::AnyIPv4, 0) ? s.localPort() : 0;
}

std::unique_ptr<Banco> BancoBusqueda(quint16 puertoUdp, const QStringList& redes)
{
    Ajustes a;
    a.Pon(Clave::PuertoUdp, puertoUdp);
    a.Pon(Clave::PuertoTcp, 0);
    auto b = std::make_unique<Banco>(a);
    b->p->form.PonElementos(ControlBuscar::Red, redes);
    return b;
}

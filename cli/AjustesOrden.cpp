#include "cli/AjustesOrden.h"

#include <QStringList>
#include <cmath>

#include "cli/Opciones.h"
#include "discovery/BuscarPlaca.h"

namespace {
int Milisegundos(double segundos) { return int(std::lround(segundos * 1000.0)); }
}

Ajustes AjustesDeOrden(const Opciones& o, Ajustes delUsuario)
{
    Ajustes a = std::move(delUsuario);
    if (o.puertoTcp)
        a.Pon(Clave::PuertoTcp, *o.puertoTcp);
    if (o.puertoUdp)
        a.Pon(Clave::PuertoUdp, *o.puertoUdp);
    if (!o.difusion.isEmpty()) {
        // Quien da el destino lo da entero: nada a la difusión de la subred.
        a.Pon(Clave::DifusionGeneral, o.difusion);
        a.Pon(Clave::DifusionSubred, false);
    }
    a.Pon(Clave::BusquedaMs, Milisegundos(o.segundos));
    a.Pon(Clave::EsperaConexionMs, Milisegundos(o.espera));
    const int identificacion = Milisegundos(o.esperaIdentificacion);
    a.Pon(Clave::EsperaIdentificacionMs, identificacion);
    // La ventana de espera se cierra sola y con ella el arranque de la
    // identificación: que nunca se cierre antes de dar tiempo a identificar.
    const int limite = qMax(a.Entero(Clave::EsperaLimiteMs),
                            identificacion + Ajustes::PorOmision(Clave::EsperaLimiteMs).toInt()
                                - Ajustes::PorOmision(Clave::EsperaIdentificacionMs).toInt());
    a.Pon(Clave::EsperaLimiteMs, limite);
    return a;
}

QString RedDelPc(const Opciones& o)
{
    if (!o.red.isEmpty())
        return o.red;
    QStringList redes;
    LocalIPList(redes);
    return redes.value(0);
}

/*
 * Recognises and builds the plain-text discovery datagrams. LeeMensajeUdp trims the text, tests
 * the three prefixes case-insensitively and pulls the ';'-separated fields that follow;
 * RespuestaBusqueda joins the board's five reply fields; OrdenParaMac decides whether a parsed
 * connection order is meant for this board.
 */
#include "sim/MensajesDescubrimiento.h"

#include <QStringList>

#include "base/RecorteBlancos.h"

namespace {
const QString kBuscar = QStringLiteral("QUOREL_BUSCAR:");
const QString kInfo = QStringLiteral("QUOREL_INFO:");
const QString kOrden = QStringLiteral("QUOREL:");

// Campo n (desde 0) de un resto separado por ";"; vacío si no lo hay.
QString Campo(const QString& resto, int n)
{
    // Empty fields are kept, so in the rest "a;;b" field 1 is empty, not "b"; any n past the end
    // also yields an empty string.
    const QStringList campos = resto.split(u';');
    return n < campos.size() ? RecortaBlancos(campos.at(n)) : QString();
}
}

MensajeUdp LeeMensajeUdp(const QString& texto)
{
    const QString t = RecortaBlancos(texto);
    MensajeUdp m;
    if (t.startsWith(kBuscar, Qt::CaseInsensitive)) {
        m.tipo = TipoMensajeUdp::Busqueda;
        m.direccionPc = Campo(t.mid(kBuscar.size()), 0);
    } else if (t.startsWith(kInfo, Qt::CaseInsensitive)) {
        m.tipo = TipoMensajeUdp::RespuestaPlaca;
    } else if (t.startsWith(kOrden, Qt::CaseInsensitive)) {
        m.tipo = TipoMensajeUdp::OrdenConexion;
        const QString resto = t.mid(kOrden.size());
        m.direccionPc = Campo(resto, 0);
        m.mac = Campo(resto, 1);
    }
    return m;
}

QString RespuestaBusqueda(const QString& mac, const QString& modelo, const QString& firmware, const QString& serie,
                          const QString& ip)
{
    return kInfo + QStringList{mac, modelo, firmware, serie, ip}.join(u';');
}

bool OrdenParaMac(const MensajeUdp& orden, const QString& macPropia)
{
    // An order that carries only the PC address leaves mac empty and so matches any board.
    return orden.tipo == TipoMensajeUdp::OrdenConexion
        && (orden.mac.isEmpty() || orden.mac.compare(RecortaBlancos(macPropia), Qt::CaseInsensitive) == 0);
}

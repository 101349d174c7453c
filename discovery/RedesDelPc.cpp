/*
 * Caches the PC's IPv4 interfaces by index and labels an index plus a board IP as "ip (name)". An
 * unknown index triggers one rescan, and one still missing is remembered so it never rescans
 * again.
 */
#include "discovery/RedesDelPc.h"

#include <QNetworkInterface>

#include "base/DireccionIpv4.h"

void RedesDelPc::Actualiza()
{
    interfaces_.clear();
    desconocidas_.clear();
    const auto todas = QNetworkInterface::allInterfaces();
    for (const QNetworkInterface& i : todas) {
        Interfaz interfaz;
        interfaz.nombre = i.humanReadableName();
        for (const QNetworkAddressEntry& e : i.addressEntries()) {
            bool ok = false;
            const quint32 ip = e.ip().toIPv4Address(&ok);
            if (!ok)
                continue;
            const quint32 mascara = e.netmask().toIPv4Address();
            interfaz.direcciones.append({e.ip().toString(), ip & mascara, mascara});
        }
        if (!interfaz.direcciones.isEmpty())
            interfaces_.insert(i.index(), interfaz);
    }
}

QString RedesDelPc::Texto(int indiceInterfaz, const QString& ipPlaca)
{
    if (indiceInterfaz <= 0)
        return {};
    if (!interfaces_.contains(indiceInterfaz) && !desconocidas_.contains(indiceInterfaz)) {
        Actualiza();
        if (!interfaces_.contains(indiceInterfaz))
            desconocidas_.insert(indiceInterfaz);
    }
    const auto i = interfaces_.constFind(indiceInterfaz);
    if (i == interfaces_.constEnd())
        return {};
    const std::optional<quint32> placa = LeeIpv4(ipPlaca);
    // The first address is the fallback when the board IP doesn't parse or fits no subnet here; it
    // always exists because only interfaces with addresses are stored.
    const Direccion* elegida = &i->direcciones.constFirst();
    if (placa) {
        for (const Direccion& d : i->direcciones)
            if ((*placa & d.mascara) == d.red) {
                elegida = &d;
                break;
            }
    }
    return QStringLiteral("%1 (%2)").arg(elegida->ip, i->nombre);
}

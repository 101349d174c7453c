/*
 * Parses four-part dotted IPv4 text strictly into a host-order integer, then classifies that
 * integer by its top bits.
 */
#include "base/DireccionIpv4.h"

#include <QList>

#include "base/RecorteBlancos.h"

std::optional<quint32> LeeIpv4(QStringView texto)
{
    const QList<QStringView> partes = RecortaBlancosVista(texto).split(u'.');
    if (partes.size() != 4)
        return std::nullopt;
    quint32 direccion = 0;
    for (QStringView parte : partes) {
        // Rejects "01" and "010" but accepts a lone "0". Three digits still pass here, so "256" is
        // caught by the range check below.
        if (parte.isEmpty() || parte.size() > 3 || (parte.size() > 1 && parte.front() == u'0'))
            return std::nullopt;
        uint valor = 0;
        for (QChar c : parte) {
            if (c < u'0' || c > u'9')
                return std::nullopt;
            valor = valor * 10 + uint(c.unicode() - u'0');
        }
        if (valor > 255)
            return std::nullopt;
        direccion = (direccion << 8) | valor;
    }
    return direccion;
}

bool EsIpv4Multidifusion(quint32 direccion) { return (direccion >> 28) == 0xE; }

bool EsIpv4Unicast(quint32 direccion)
{
    const quint32 primero = direccion >> 24;
    return primero != 0 && primero < 224;
}

#pragma once
// Interruptores de fallo: la placa simulada se porta mal a propósito para que
// el instalador en formación, y las pruebas, vean cómo reacciona el programa.
// En los conjuntos, "*" vale por cualquier índice.
#include <QHash>
#include <QSet>
#include <QString>

struct FallosPlaca {
    QSet<QString> sinAck;             // escrituras que nunca se confirman
    QSet<QString> ignoraEscritura;    // escrituras confirmadas que no cambian nada
    QSet<QString> sinRespuesta;       // lecturas que nunca se contestan
    QHash<QString, int> ackTardioMs;  // confirmación retrasada, en ms
    QSet<QString> crcMalo;            // la primera respuesta de cada uno lleva un CRC malo
    int desconectarTras = 0;          // cierra al recibir la petición N de la conexión (0: nunca)
    bool callada = false;             // acepta y registra, no contesta nada

    static constexpr auto kCualquiera = u"*";

    bool SinAck(const QString& indice) const { return En(sinAck, indice); }
    bool IgnoraEscritura(const QString& indice) const { return En(ignoraEscritura, indice); }
    bool SinRespuesta(const QString& indice) const { return En(sinRespuesta, indice); }
    int AckTardioMs(const QString& indice) const
    {
        return ackTardioMs.value(indice, ackTardioMs.value(QString::fromUtf16(kCualquiera), 0));
    }
    bool CrcMalo(const QString& indice) const { return En(crcMalo, indice); }

private:
    static bool En(const QSet<QString>& conjunto, const QString& indice)
    {
        return conjunto.contains(indice) || conjunto.contains(QString::fromUtf16(kCualquiera));
    }
};

// Lista de placas encontradas con miles de respuestas: altas, respuestas
// repetidas (sin cambios) y respuestas que cambian un campo.
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTextStream>

#include "discovery/BuscarPlaca.h"
#include "discovery/TarjetasEncontradas.h"

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    QTextStream out(stdout);
    const int placas = TarjetasEncontradas::MAX_TARJETAS;
    const int vueltas = 20;

    QList<QByteArray> datagramas;
    // The MAC's last four bytes are i, so each datagram has its own MAC; the address puts 250
    // placas per third octet, e.g. i = 501 gives 02:00:00:00:01:F5 and 10.0.2.1.
    for (int i = 0; i < placas; ++i)
        datagramas.append(
            "QUOREL_INFO:02:00:"
            + QString::asprintf("%02X:%02X:%02X:%02X", (i >> 24) & 0xFF, (i >> 16) & 0xFF, (i >> 8) & 0xFF, i & 0xFF).toLatin1()
            + ";QRL-AIR2;2.10;Q" + QByteArray::number(i) + ";10.0." + QByteArray::number(i / 250) + "."
            + QByteArray::number(i % 250));

    TarjetasEncontradas lista;
    QElapsedTimer t;
    t.start();
    for (const QByteArray& d : datagramas) {
        const RespuestaUDP r = AnalizaRespuestaUDP(d, QStringLiteral("10.0.0.1"));
        lista.Actualiza(r.tarjeta);
    }
    // This time covers parsing plus the first insertion of every reply.
    const qint64 altas = t.nsecsElapsed();

    t.restart();
    // Replays the same replies vueltas times, parsing each one again.
    for (int v = 0; v < vueltas; ++v)
        for (const QByteArray& d : datagramas)
            lista.Actualiza(AnalizaRespuestaUDP(d, QStringLiteral("10.0.0.1")).tarjeta);
    const qint64 repetidas = t.nsecsElapsed();

    t.restart();
    TarjetaEncontrada cambio;
    // No parsing here: each row is copied back, and its Firmware is set to the pass number, which
    // differs from the previous pass ("2.10" before pass 0).
    for (int v = 0; v < vueltas; ++v)
        for (int i = 0; i < placas; ++i) {
            cambio = lista.Fila(i);
            cambio.Firmware = QString::number(v);
            lista.Actualiza(cambio);
        }
    const qint64 cambios = t.nsecsElapsed();

    // Averages divide by placas × vueltas, computed in 64 bits.
    out << "placas: " << lista.Cuenta() << "\n"
        << "alta (análisis + lista): " << altas / placas << " ns/respuesta\n"
        << "respuesta repetida: " << repetidas / (qint64(placas) * vueltas) << " ns/respuesta\n"
        << "respuesta con un campo cambiado: " << cambios / (qint64(placas) * vueltas) << " ns/respuesta\n";
    return 0;
}

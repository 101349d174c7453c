// Tramas revisadas por segundo: RevisaTrama sobre una mezcla como la de una
// sesión real (respuestas con valor, confirmaciones) con algo de basura y
// tramas con el CRC cambiado, que también hay que revisar para descartarlas.
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTextStream>

#include "link/Trama.h"
#include "link/Unit_CRC.h"
#include "sim/RespondedorPlaca.h"

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    QTextStream out(stdout);
    init_crc16_tab();

    QStringList lineas;
    for (int n = 1; n <= 63; ++n) {
        const QString indice = QStringLiteral("%1").arg(n, 3, 10, QLatin1Char('0'));
        lineas << TramaDePlaca(QLatin1Char('#') + indice + QStringLiteral("[monitoreo%1.example.com]").arg(n));
        lineas << TramaDePlaca(QStringLiteral("\"ACK\"#") + indice + QStringLiteral("[]"));
        if (n % 6 == 0)
            lineas << TramaDePlaca(QLatin1Char('#') + indice + QStringLiteral("[valor]"), true);
        if (n % 9 == 0)
            lineas << QStringLiteral("basura sin forma de trama %1\r").arg(n);
    }
    // Que el compilador no se salte nada: se cuenta lo que se reconoce.
    qint64 revisadas = 0, validas = 0;
    QElapsedTimer t;
    t.start();
    while (t.elapsed() < 2000) {
        for (const QString& l : std::as_const(lineas))
            validas += RevisaTrama(l).tipo != TipoTrama::Nada ? 1 : 0;
        revisadas += lineas.size();
    }
    const double segundos = double(t.nsecsElapsed()) / 1e9;
    out << "# " << revisadas << " tramas en " << QString::number(segundos, 'f', 2) << " s, " << validas << " válidas\n";
    out << "tramas_por_segundo " << qint64(double(revisadas) / segundos) << "\n";
    return 0;
}

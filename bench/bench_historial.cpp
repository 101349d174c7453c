// Lo que cuesta anotar en el historial, con una base SQLite de verdad en una
// carpeta temporal: cuánto tarda el hilo de la interfaz en cerrar y entregar
// una operación grande (una programación global de una QRL-AIR2-D, con sus
// contraseñas resumidas y protegidas), cuánto tarda el hilo del historial en
// escribirla, y la mayor demora del bucle de eventos mientras se anotan
// muchas seguidas, mucho más deprisa que cualquier instalador.
//
// Imprime historial_entrega_us (mediana y máximo), bloqueo_historial_ms y
// trabajo_seguido_historial_ms (el bucle mientras se anota una cada 2 ms) e
// historial_escritura_ms (lo que tarda el hilo del historial por operación).
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>

#include "ComunBancos.h"
#include "historial/Historial.h"
#include "motor/ObservadorOperaciones.h"
#include "motor/Programador.h"
#include "params/Catalogo.h"
#include "params/ModelosPlaca.h"

namespace {
constexpr int kOperaciones = 400;
constexpr int kCadaMs = 2;

// Lo que escribe una programación global de ese modelo, en claro (como lo ve el observador).
QList<ValorOperacion> ValoresDeProgramacion(const QString& modelo)
{
    QList<ValorOperacion> valores;
    for (const Parametro& par : CatalogoParametros()) {
        if (par.soloLectura || !ExisteEnModelo(par, modelo))
            continue;
        ValorOperacion v =
            ValorDeCatalogo(par.indice, SentidoValor::Escrito, QStringLiteral("valor-%1-de-prueba").arg(par.indice));
        v.confirmado = true;
        valores.append(v);
    }
    return valores;
}
}

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    QTemporaryDir dir;
    if (!dir.isValid())
        return 1;
    qputenv("QUOREL_CARPETA_CLAVE", dir.filePath(QStringLiteral("clave")).toUtf8());

    VistaBanco vista;
    PlanificadorReal reloj;
    Ajustes ajustes;
    PonRedLoopback(ajustes);
    Programador p(vista, reloj, ajustes);
    Historial historial(dir.filePath(QStringLiteral("historial.sqlite")));
    historial.Vigila(p, QStringLiteral("banco"));
    const QList<ValorOperacion> valores = ValoresDeProgramacion(QStringLiteral("QRL-AIR2-D"));
    historial.EsperaEscrituras();

    QList<qint64> entregasNs;
    MedidorBucle medidor;
    medidor.Inicia();
    int hechas = 0;
    QTimer tic;
    tic.setTimerType(Qt::PreciseTimer);
    QObject::connect(&tic, &QTimer::timeout, [&] {
        QElapsedTimer t;
        t.start();
        p.operaciones->RegistraComparacion(QStringLiteral("/tmp/placa.qrl"), true, QStringLiteral("banco"), valores, 1000);
        entregasNs.append(t.nsecsElapsed());
        if (++hechas == kOperaciones)
            tic.stop();
    });
    tic.start(kCadaMs);
    int anotadas = 0;
    QObject::connect(&historial, &Historial::Anotada, [&] { ++anotadas; });
    EsperaQue([&] { return anotadas >= kOperaciones; }, 120000);
    medidor.Detiene();

    // De una vez, sin esperar a nadie: lo que tarda el hilo del historial por operación.
    const int antes = anotadas;
    QElapsedTimer escritura;
    escritura.start();
    for (int i = 0; i < kOperaciones; ++i)
        p.operaciones->RegistraComparacion(QStringLiteral("/tmp/placa.qrl"), true, QStringLiteral("banco"), valores, 1000);
    historial.EsperaEscrituras();
    const double escrituraMs = double(escritura.elapsed()) / kOperaciones;

    std::sort(entregasNs.begin(), entregasNs.end());
    const double medianaUs = entregasNs.isEmpty() ? -1 : double(entregasNs.at(entregasNs.size() / 2)) / 1000.0;
    const double maximoUs = entregasNs.isEmpty() ? -1 : double(entregasNs.last()) / 1000.0;
    std::printf("# historial: %d operaciones de %lld valores, una cada %d ms, y otras %d de una vez\n", kOperaciones,
                static_cast<long long>(valores.size()), kCadaMs, kOperaciones);
    std::printf("historial_entrega_us %.1f\n", medianaUs);
    std::printf("historial_entrega_max_us %.1f\n", maximoUs);
    std::printf("historial_escritura_ms %.2f\n", escrituraMs);
    std::printf("bloqueo_historial_ms %.2f\n", medidor.MayorRetrasoMs());
    std::printf("trabajo_seguido_historial_ms %.2f\n", medidor.MayorTrabajoSeguidoMs());
    return anotadas >= antes + kOperaciones ? 0 : 1;
}

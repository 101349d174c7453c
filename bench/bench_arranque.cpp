// Arranque y memoria del programa con su ventana (offscreen): tiempo hasta
// escuchar en el puerto de placas, memoria residente en reposo y con 10 000
// placas en la lista de búsqueda, y el mayor atasco del bucle de eventos
// mientras llegan esas 10 000 respuestas por UDP (loopback), todas de golpe
// como contestan las placas de una red muy poblada a una misma búsqueda.
//
//   BENCH_T0_NS=$(date +%s%N) bench-arranque
//
// Con BENCH_T0_NS (el instante del exec) cuenta también la carga del proceso.
#include <QApplication>
#include <QHostAddress>
#include <QTextStream>
#include <QUdpSocket>
#include <atomic>
#include <chrono>
#include <thread>

#include "ComunBancos.h"
#include "app/UPrincipal.h"
#include "app/VistaVentana.h"
#include "discovery/BuscarPlaca.h"
#include "link/EnlacePlaca.h"
#include "motor/Programador.h"

namespace {
constexpr int kPlacas = 10000;

quint16 PuertoUdpLibre()
{
    QUdpSocket s;
    if (!s.bind(QHostAddress::AnyIPv4, 0))
        return 0;
    return s.localPort();
}
}

int main(int argc, char* argv[])
{
    QElapsedTimer desdeMain;
    desdeMain.start();
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QApplication::setQuitOnLastWindowClosed(false);
    QTextStream out(stdout);

    PlanificadorReal reloj;
    VistaVentana vista;
    Ajustes a;
    PonRedLoopback(a);
    const quint16 puertoUdp = PuertoUdpLibre();
    a.Pon(Clave::PuertoUdp, puertoUdp);
    Programador p(vista, reloj, a);
    p.form.PonElementos(ControlBuscar::Red, {QStringLiteral("127.0.0.1")});

    TForm1 Form1(p);
    Form1.CreaVentanas(&vista);
    Form1.show();
    // El primer mostrado abre la escucha; se espera por si llegara con el bucle.
    EsperaQue([&] { return p.enlace->escucha; }, 5000);
    const double arranqueMs = double(desdeMain.nsecsElapsed()) / 1e6;
    const qint64 listoNs =
        std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::system_clock::now().time_since_epoch()).count();
    if (!p.enlace->escucha) {
        out << "# no se pudo escuchar en el puerto de placas\n";
        return 1;
    }

    // Reposo: la ventana pintada y el reloj de la barra corriendo.
    EsperaQue([] { return false; }, 1500);
    const double reposoMb = MemoriaResidenteMb();

    // Búsqueda con 10 000 respuestas seguidas, sin pausas entre ellas. La
    // ventana de búsqueda se abre y se pinta antes de empezar a medir.
    p.form.PonVisible(ControlBuscar::Ventana, true);
    EsperaQue([] { return false; }, 300);
    MedidorBucle bucle(1);
    bucle.Inicia();
    std::atomic<int> enviadas{0};
    std::thread placas([&] {
        QUdpSocket s;
        for (int i = 0; i < kPlacas; ++i) {
            const QByteArray d = "QUOREL_INFO:02:00:"
                + QString::asprintf("%02X:%02X:%02X:%02X", (i >> 24) & 0xFF, (i >> 16) & 0xFF, (i >> 8) & 0xFF, i & 0xFF)
                      .toLatin1()
                + ";QRL-AIR2;2.10;Q" + QByteArray::number(i) + ";127.0.0.3";
            if (s.writeDatagram(d, QHostAddress::LocalHost, puertoUdp) == d.size())
                ++enviadas;
        }
    });
    EsperaQue([&] { return p.buscador->Tarjetas().Cuenta() >= kPlacas; }, 9000);
    placas.join();
    EsperaQue([] { return false; }, 300);  // que la lista se pinte
    bucle.Detiene();
    const int listadas = p.buscador->Tarjetas().Cuenta();
    const double conPlacasMb = MemoriaResidenteMb();
    p.buscador->Button2Click();

    out << "arranque_ms " << QString::number(arranqueMs, 'f', 1) << "\n";
    if (const qint64 t0 = qEnvironmentVariable("BENCH_T0_NS").toLongLong(); t0 > 0)
        out << "arranque_proceso_ms " << QString::number(double(listoNs - t0) / 1e6, 'f', 1) << "\n";
    out << "rss_reposo_mb " << QString::number(reposoMb, 'f', 1) << "\n"
        << "descubrimiento_enviadas " << enviadas.load() << "\n"
        << "descubrimiento_listadas " << listadas << "\n"
        << "descubrimiento_rss_mb " << QString::number(conPlacasMb, 'f', 1) << "\n"
        << "descubrimiento_demora_max_ms " << QString::number(bucle.MayorRetrasoMs(), 'f', 2) << "\n"
        << "descubrimiento_demora_cpu_ms " << QString::number(bucle.CpuEnMayorRetrasoMs(), 'f', 2) << "\n"
        << "descubrimiento_trabajo_seguido_ms " << QString::number(bucle.MayorTrabajoSeguidoMs(), 'f', 2) << "\n";
    vista.PonCerrando(true);
    return 0;
}

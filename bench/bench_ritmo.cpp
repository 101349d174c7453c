// Ritmo de las cadenas en tiempo real: una placa simulada por loopback, con
// las pausas de verdad (500 ms), se identifica, se lee entera y se programa
// entera. La razón duración / suelo de las pausas dice cuánto se pierde
// fuera de ellas (meta: ≤ 1.02); el mayor hueco entre tics de un temporizador
// de 1 ms dice cuánto llega a atascarse el bucle de eventos (meta: < 20 ms).
//
//   bench-ritmo [--modelo QRL-GSM3-D]
//
// Termina con tres líneas: ritmo_lectura, ritmo_escritura y bloqueo_max_ms
// (el mayor hueco de reloj). Antes va trabajo_seguido_max_ms, la mayor CPU
// gastada entre dos tics: separa lo que atasca el programa de lo que es
// esperar turno en una máquina cargada.
#include <QCoreApplication>
#include <QTextStream>

#include "ComunBancos.h"
#include "link/EnlacePlaca.h"
#include "motor/Programador.h"
#include "persist/ValoresFabrica.h"
#include "sim/PlacaSimulada.h"
#include "tabs/Global.h"

namespace {
struct Medida {
    bool ok = false;
    double segundos = 0;
    int pausas = 0;
    double sueloSegundos = 0;
    double bloqueoMs = 0;
    double cpuEnBloqueoMs = 0;
    double trabajoSeguidoMs = 0;
    double Razon() const { return sueloSegundos > 0 ? segundos / sueloSegundos : 0; }
};

// Corre una secuencia global desde que se pulsa hasta que termina.
Medida MideGlobal(Programador& p, PlanificadorContado& reloj, void (Global::*comando)())
{
    Medida m;
    MedidorBucle bucle(1);
    reloj.Reinicia();
    reloj.contando = true;
    QElapsedTimer t;
    bucle.Inicia();
    t.start();
    (p.globales.get()->*comando)();
    m.ok = p.cadena.global && EsperaQue([&] { return !p.cadena.global; }, 300000);
    m.segundos = double(t.nsecsElapsed()) / 1e9;
    bucle.Detiene();
    reloj.contando = false;
    m.pausas = reloj.pausasVencidas;
    m.sueloSegundos = double(reloj.sumaPausasMs) / 1000.0;
    m.bloqueoMs = bucle.MayorRetrasoMs();
    m.cpuEnBloqueoMs = bucle.CpuEnMayorRetrasoMs();
    m.trabajoSeguidoMs = bucle.MayorTrabajoSeguidoMs();
    m.ok = m.ok && p.form.Estado(1) == QStringLiteral("Acción: Ninguna ");
    return m;
}
}

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    QTextStream out(stdout);
    QString modelo = QStringLiteral("QRL-GSM3-D");
    const QStringList args = QCoreApplication::arguments();
    if (const qsizetype i = args.indexOf(QStringLiteral("--modelo")); i >= 0 && i + 1 < args.size())
        modelo = args.at(i + 1);

    Ajustes a;
    PonRedLoopback(a);
    a.Pon(Clave::EsperaIdentificacionMs, 100);
    const int pausa = a.Entero(Clave::PausaMs);
    PlanificadorContado reloj({pausa, a.Entero(Clave::PausaLargaMs) - pausa});
    VistaBanco vista;
    Programador p(vista, reloj, a);
    p.fabrica->datosiniciales();
    p.enlace->IniciaEscuchaTarjeta();
    if (!p.enlace->escucha) {
        out << "# no se pudo escuchar en 127.0.0.1\n";
        return 1;
    }

    OpcionesPlaca o;
    o.identidad.modelo = modelo;
    o.directo = true;
    o.host = QStringLiteral("127.0.0.1");
    o.puerto = p.enlace->WSocketServer2().Puerto();
    // La placa contesta en cuanto recibe: todo lo que pase de las pausas es del programa.
    o.tiempos.retardoRespuestaMs = 0;
    o.tiempos.reintentoMs = 100;
    PlacaSimulada placa(o, Ajustes());
    if (!placa.Arranca()) {
        out << "# la placa simulada no arrancó: " << placa.Error() << "\n";
        return 1;
    }
    if (!EsperaQue([&] { return p.cadena.Autorizado && !p.cadena.Leyendo_Tarjeta; }, 30000)) {
        out << "# la placa no quedó identificada y autorizada\n";
        return 1;
    }

    const Medida lectura = MideGlobal(p, reloj, &Global::IniciaLecturaGlobal);
    const Medida escritura = MideGlobal(p, reloj, &Global::IniciaEscrituraGlobal);
    placa.Detiene();

    auto linea = [&](const char* nombre, const Medida& m) {
        out << "# " << nombre << " de " << modelo << ": " << m.pausas << " pausas de " << pausa << " ms, "
            << QString::number(m.segundos, 'f', 3) << " s (suelo " << QString::number(m.sueloSegundos, 'f', 3)
            << " s), bucle atascado como mucho " << QString::number(m.bloqueoMs, 'f', 2) << " ms (CPU del programa en ese hueco "
            << QString::number(m.cpuEnBloqueoMs, 'f', 2) << " ms; mayor trabajo seguido "
            << QString::number(m.trabajoSeguidoMs, 'f', 2) << " ms)" << (m.ok ? "" : ", NO TERMINÓ") << "\n";
    };
    linea("lectura", lectura);
    linea("escritura", escritura);
    for (const QString& m : std::as_const(vista.mensajes))
        out << "# mensaje: " << QString(m).replace(QStringLiteral("\r\n"), QStringLiteral(" / ")) << "\n";
    out << "trabajo_seguido_max_ms " << QString::number(qMax(lectura.trabajoSeguidoMs, escritura.trabajoSeguidoMs), 'f', 2)
        << "\n";
    out << "ritmo_lectura " << QString::number(lectura.Razon(), 'f', 4) << "\n"
        << "ritmo_escritura " << QString::number(escritura.Razon(), 'f', 4) << "\n"
        << "bloqueo_max_ms " << QString::number(qMax(lectura.bloqueoMs, escritura.bloqueoMs), 'f', 2) << "\n";
    return lectura.ok && escritura.ok ? 0 : 1;
}

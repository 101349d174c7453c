// Lo que cuesta una configuración para otro equipo: derivar la clave de la
// frase (Argon2id con los parámetros que se escriben en los archivos) y abrir
// un archivo exportado de cada modelo, con su tiempo y la memoria máxima que
// el proceso llega a ocupar mientras tanto (VmHWM, que se vuelve a cero antes
// de cada medida).
//
//   bench-frase [--veces N]
//
// Salida "clave valor": derivar_ms, derivar_cpu_ms, derivar_pico_mb y, por
// modelo, abrir_<MODELO>_ms, abrir_<MODELO>_cpu_ms y abrir_<MODELO>_pico_mb
// (la mediana de N veces). Con la máquina cargada el reloj espera turno de
// CPU; la CPU del hilo es lo que cuesta de verdad (Argon2id corre en él).
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QTextStream>
#include <algorithm>

#include "ComunBancos.h"
#include "base/Controles.h"
#include "motor/Programador.h"
#include "persist/ArchivoConfiguracion.h"
#include "persist/FraseArchivo.h"
#include "persist/FrasesSesion.h"

namespace {
const char* const kModelos[] = {"QRL-LAN1", "QRL-LAN1-D", "QRL-AIR2", "QRL-AIR2-D", "QRL-GSM3", "QRL-GSM3-D"};

// Vuelve a cero el pico de memoria del proceso (Linux 4.0 en adelante).
void ReiniciaPico()
{
    QFile f(QStringLiteral("/proc/self/clear_refs"));
    if (f.open(QIODevice::WriteOnly))
        f.write("5");
}

double PicoMb()
{
    QFile f(QStringLiteral("/proc/self/status"));
    if (!f.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray& linea : f.readAll().split('\n'))
        if (linea.startsWith("VmHWM:"))
            return linea.mid(6).trimmed().split(' ').first().toDouble() / 1024.0;
    return -1;
}

struct Medida {
    double ms = 0;     // reloj
    double cpuMs = 0;  // CPU del hilo: lo que cuesta sin esperar turno
    double picoMb = 0;
};

template <class Trabajo>
Medida Mide(int veces, Trabajo trabajo)
{
    QList<double> ms, cpu, pico;
    for (int i = 0; i < veces; ++i) {
        ReiniciaPico();
        QElapsedTimer t;
        t.start();
        const qint64 cpu0 = CpuDelHiloNs();
        trabajo();
        cpu.append((CpuDelHiloNs() - cpu0) / 1e6);
        ms.append(t.nsecsElapsed() / 1e6);
        pico.append(PicoMb());
    }
    for (QList<double>* l : {&ms, &cpu, &pico})
        std::sort(l->begin(), l->end());
    return {ms.at(ms.size() / 2), cpu.at(cpu.size() / 2), pico.at(pico.size() / 2)};
}

std::unique_ptr<FraseSecreta> Frase()
{
    QString texto = QStringLiteral("caballo grapa batería ñu");
    return FraseSecreta::DeTexto(texto);
}
}

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    QTextStream out(stdout);
    int veces = 3;
    const QStringList args = app.arguments();
    if (const qsizetype i = args.indexOf(QStringLiteral("--veces")); i > 0 && i + 1 < args.size())
        veces = std::max(1, args.at(i + 1).toInt());

    QTemporaryDir dir;
    qputenv("QUOREL_CARPETA_CLAVE", dir.filePath(QStringLiteral("clave")).toUtf8());
    const std::unique_ptr<FraseSecreta> frase = Frase();

    const ParametrosFrase p = ParametrosFrase::Medidos();
    out << "# parametros " << p.Texto().section(QStringLiteral(":sal="), 0, 0) << '\n';
    out << "# reposo_mb " << MemoriaResidenteMb() << '\n';
    const Medida d = Mide(veces, [&] { ClaveFrase::Deriva(*frase, p); });
    out << "derivar_ms " << d.ms << "\nderivar_cpu_ms " << d.cpuMs << "\nderivar_pico_mb " << d.picoMb << '\n';

    PlanificadorReal reloj;
    VistaBanco vista;
    Ajustes ajustes;
    for (const char* modelo : kModelos) {
        const QString ruta = dir.filePath(QString::fromLatin1(modelo) + QStringLiteral(".qrl"));
        {
            Programador origen(vista, reloj, ajustes);
            origen.PonCampo(Control::ModeloPlaca, QString::fromLatin1(modelo));
            origen.PonCampo(Control::Cuenta, QStringLiteral("12AB"));
            origen.PonCampo(Control::ClaveWifi1, QStringLiteral("wifi de la obra"));
            origen.PonCampo(Control::ClaveApn1, QStringLiteral("apn de la obra"));
            origen.PonCampo(Control::CodigoVerificacion, QStringLiteral("123456"));
            const EstadoArchivo e = origen.archivo->ExportaConfiguracion(ruta, *frase);
            if (!e.ok) {
                QTextStream(stderr) << e.mensaje << '\n';
                return 1;
            }
        }
        // Cada vez un programa que no conoce la frase: deriva de nuevo.
        const Medida a = Mide(veces, [&] {
            Programador destino(vista, reloj, ajustes);
            destino.archivo->Frases().Conoce(frase->Copia());
            Formulario registro;
            if (!destino.archivo->LeeConfiguracion(ruta, registro).ok)
                QTextStream(stderr) << "no se abrió " << ruta << '\n';
        });
        out << "abrir_" << modelo << "_ms " << a.ms << "\nabrir_" << modelo << "_cpu_ms " << a.cpuMs << "\nabrir_" << modelo
            << "_pico_mb " << a.picoMb << '\n';
    }
    return 0;
}

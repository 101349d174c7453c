// Lote de placas: una placa sola, luego diez y luego cien a la vez,
// programadas con el mismo lote que usan quorel y la ventana (un servidor, un
// motor por conexión), contra placas simuladas en este mismo proceso que se
// conectan directas. Cada placa lleva su propio número de cuenta en el plan,
// y al final se mira que cada una tenga el suyo. Con el ritmo real de las
// cadenas (pausa de 500 ms), diez o cien placas deben tardar casi lo mismo
// que una. Imprime "lote_10_vs_1", "lote_100_vs_1" y la memoria residente
// máxima del proceso ("lote_rss_max_mb").
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QTemporaryDir>
#include <QTextStream>
#include <memory>
#include <sys/resource.h>
#include <vector>

#include "ComunBancos.h"
#include "base/Controles.h"
#include "base/Planificador.h"
#include "lote/ConfiguracionesPlan.h"
#include "lote/Lote.h"
#include "lote/VistaSesion.h"
#include "motor/Programador.h"
#include "persist/ArchivoConfiguracion.h"
#include "persist/ValoresFabrica.h"
#include "sim/PlacaSimulada.h"

namespace {
// Corta, para que mande lo que cuesta programar y no la espera fija.
constexpr int kEsperaIdentificacionMs = 1000;
const QString kModelo = QStringLiteral("QRL-LAN1");

QString Mac(int i)
{
    return QStringLiteral("02:00:00:00:%1:%2")
        .arg(i / 256, 2, 16, QLatin1Char('0'))
        .arg(i % 256, 2, 16, QLatin1Char('0'))
        .toUpper();
}
// La cuenta de la placa i: cuatro cifras distintas para cada una.
QString Cuenta(int i) { return QStringLiteral("%1").arg(1000 + i, 4, 10, QLatin1Char('0')); }

Ajustes AjustesBanco()
{
    Ajustes a;  // los de siempre: pausa de 500 ms, confirmación en 3 s
    // Las placas llegan solas; ni aun así sale nada de loopback.
    PonRedLoopback(a);
    a.Pon(Clave::EsperaIdentificacionMs, kEsperaIdentificacionMs);
    a.Pon(Clave::EsperaConexionMs, 120000);
    return a;
}

// El archivo que guardaría la ventana con los valores de arranque de un QRL-LAN1.
bool EscribeArchivo(const QString& ruta, Planificador& reloj)
{
    VistaSesion vista({});
    Programador p(vista, reloj, AjustesBanco());
    p.fabrica->datosiniciales();
    p.PonCampo(Control::ModeloPlaca, kModelo);
    return p.archivo->GuardaConfiguracion(ruta).ok;
}

// El plan de n placas, con la cuenta de cada una en su fila, ya armado.
bool Plan(int n, const QString& archivo, Planificador& reloj, PlanLote* plan, QTextStream& err)
{
    const ClaveQrl* cuenta = BuscaClaveQrl(QStringLiteral("CUENTA"), QStringLiteral("CUENTA"));
    plan->filas.clear();
    plan->columnas = QStringList{QStringLiteral("CUENTA/CUENTA")};
    for (int i = 1; i <= n; ++i) {
        FilaPlan f;
        f.mac = Mac(i);
        f.archivo = archivo;
        f.linea = i + 1;
        f.valores.append({QStringLiteral("CUENTA/CUENTA"), cuenta, Cuenta(i)});
        plan->filas.append(f);
    }
    VistaSesion vista({});
    Programador archivero(vista, reloj, AjustesBanco());
    const InformePlan informe = PreparaConfiguraciones(*plan, *archivero.archivo);
    if (!informe.ok)
        err << informe.error << "\n";
    return informe.ok;
}

// Milisegundos que tarda el lote en programar n placas; -1 si alguna falló o
// terminó con la cuenta de otra.
qint64 Mide(int n, const QString& archivo, PlanificadorReal& reloj, QTextStream& err)
{
    PlanLote plan;
    if (!Plan(n, archivo, reloj, &plan, err))
        return -1;
    Lote::Config config;
    config.llegada = Llegada::Directo;
    config.si = true;
    config.mudo = true;
    Lote lote(plan, AjustesBanco(), reloj, config);
    QString error;
    if (!lote.Escucha(&error)) {
        err << error << "\n";
        return -1;
    }
    std::vector<std::unique_ptr<PlacaSimulada>> placas;
    for (int i = 1; i <= n; ++i) {
        OpcionesPlaca o;
        o.identidad.modelo = kModelo;
        o.identidad.mac = Mac(i);
        o.directo = true;
        o.host = QStringLiteral("127.0.0.1");
        o.puerto = lote.Puerto();
        o.tiempos.reintentoMs = 100;
        placas.push_back(std::make_unique<PlacaSimulada>(o, Ajustes()));
    }
    QElapsedTimer t;
    t.start();
    for (auto& placa : placas)
        if (!placa->Arranca()) {
            err << placa->Error() << "\n";
            return -1;
        }
    if (!lote.Inicia(&error)) {
        err << error << "\n";
        return -1;
    }
    QEventLoop bucle;
    QObject::connect(&lote, &Lote::Terminado, &bucle, &QEventLoop::quit, Qt::QueuedConnection);
    if (!lote.EstaTerminado())
        bucle.exec();
    const qint64 ms = t.elapsed();
    bool bien = lote.Codigo() == SalidaHecho;
    for (const ResultadoLote& r : lote.Resultados())
        if (r.codigo != SalidaHecho)
            err << r.mac << " " << r.codigo << " " << r.mensaje << "\n";
    for (int i = 1; i <= n; ++i) {
        const QString guardada = placas.at(i - 1)->Valor(QStringLiteral("015"));
        if (guardada != Cuenta(i)) {
            err << Mac(i) << " terminó con la cuenta " << guardada << " y no con la suya, " << Cuenta(i) << "\n";
            bien = false;
        }
    }
    for (auto& placa : placas)
        placa->Detiene();
    return bien ? ms : -1;
}

double RssMaximaMb()
{
    rusage uso{};
    getrusage(RUSAGE_SELF, &uso);
    return double(uso.ru_maxrss) / 1024.0;  // ru_maxrss en KiB en Linux
}
}

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    QTextStream out(stdout);
    QTextStream err(stderr);
    QTemporaryDir carpeta;
    // La clave de las contraseñas del archivo, lejos del almacén del usuario.
    qputenv("QUOREL_CARPETA_CLAVE", carpeta.path().toUtf8());
    PlanificadorReal reloj;
    const QString archivo = carpeta.filePath(QStringLiteral("lan1.qrl"));
    if (!EscribeArchivo(archivo, reloj)) {
        err << "no se pudo escribir " << archivo << "\n";
        return 1;
    }

    const qint64 una = Mide(1, archivo, reloj, err);
    const qint64 diez = una <= 0 ? -1 : Mide(10, archivo, reloj, err);
    const qint64 cien = diez < 0 ? -1 : Mide(100, archivo, reloj, err);
    if (una <= 0 || diez < 0 || cien < 0) {
        err << "el lote falló\n";
        return 1;
    }
    out << "lote_1_ms " << una << "\n";
    out << "lote_10_ms " << diez << "\n";
    out << "lote_100_ms " << cien << "\n";
    out << "lote_rss_max_mb " << QString::number(RssMaximaMb(), 'f', 1) << "\n";
    out << "lote_10_vs_1 " << QString::number(double(diez) / double(una), 'f', 3) << "\n";
    out << "lote_100_vs_1 " << QString::number(double(cien) / double(una), 'f', 3) << "\n";
    return 0;
}

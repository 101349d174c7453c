// Lote de placas: una placa sola y luego diez a la vez, programadas con el
// mismo código del lote que usa quorel (un servidor, un motor por conexión),
// contra placas simuladas en este mismo proceso que se conectan directas.
// Con el ritmo real de las cadenas (pausa de 500 ms), diez placas deben
// tardar casi lo mismo que una. La última línea es "lote_10_vs_1 <razón>".
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QTemporaryDir>
#include <QTextStream>
#include <memory>
#include <vector>

#include "base/Planificador.h"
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

QString Mac(int i) { return QStringLiteral("02:00:00:00:01:%1").arg(i, 2, 16, QLatin1Char('0')).toUpper(); }

Ajustes AjustesBanco()
{
    Ajustes a;  // los de siempre: pausa de 500 ms, confirmación en 3 s
    a.Pon(Clave::DireccionEscucha, QStringLiteral("127.0.0.1"));
    a.Pon(Clave::PuertoTcp, 0);
    a.Pon(Clave::EsperaIdentificacionMs, kEsperaIdentificacionMs);
    a.Pon(Clave::EsperaConexionMs, 60000);
    return a;
}

// El archivo que guardaría la ventana con los valores de arranque de un QRL-LAN1.
bool EscribeArchivo(const QString& ruta, Planificador& reloj)
{
    VistaSesion::Config c;
    c.mudo = true;
    VistaSesion vista(c);
    Programador p(vista, reloj, AjustesBanco());
    p.fabrica->datosiniciales();
    p.PonCampo(QStringLiteral("LabeledEdit3"), kModelo);
    return p.archivo->GuardaConfiguracion(ruta).ok;
}

// Milisegundos que tarda el lote en programar n placas; -1 si alguna falló.
qint64 Mide(int n, const QString& archivo, PlanificadorReal& reloj, QTextStream& err)
{
    PlanLote plan;
    for (int i = 1; i <= n; ++i)
        plan.filas.append({Mac(i), archivo, i + 1});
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
    for (auto& placa : placas)
        placa->Detiene();
    if (lote.Codigo() != SalidaHecho) {
        for (const ResultadoLote& r : lote.Resultados())
            err << r.mac << " " << r.codigo << " " << r.mensaje << "\n";
        return -1;
    }
    return ms;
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
    const qint64 diez = una < 0 ? -1 : Mide(10, archivo, reloj, err);
    if (una <= 0 || diez < 0) {
        err << "el lote falló\n";
        return 1;
    }
    out << "lote_1_ms " << una << "\n";
    out << "lote_10_ms " << diez << "\n";
    out << "lote_10_vs_1 " << QString::number(double(diez) / double(una), 'f', 3) << "\n";
    return 0;
}

// Escribir solo lo que difiere frente a programarlo todo, con el ritmo real
// de las cadenas (pausa de 500 ms, confirmación en 3 s) y el mismo código que
// quorel (el lote con una placa), contra una placa simulada en este mismo
// proceso que se conecta directa por loopback.
//
// Primero se programa la placa entera con el archivo; después, con dos
// parámetros cambiados en la placa, se programa con --solo-diferencias (lee
// la placa entera y escribe esos dos). Las últimas líneas dan los tiempos,
// las escrituras de cada uno y "solo_diferencias_vs_programar <razón>".
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QTemporaryDir>
#include <QTextStream>
#include <memory>

#include "ComunBancos.h"
#include "base/Controles.h"
#include "base/Planificador.h"
#include "lote/Lote.h"
#include "lote/VistaSesion.h"
#include "motor/Programador.h"
#include "persist/ArchivoConfiguracion.h"
#include "persist/ValoresFabrica.h"
#include "sim/PlacaSimulada.h"

namespace {
// Corta, para que mande lo que cuestan las cadenas y no la espera fija.
constexpr int kEsperaIdentificacionMs = 1000;
const QString kModelo = QStringLiteral("QRL-LAN1");
const QString kMac = QStringLiteral("02:00:00:00:02:01");

Ajustes AjustesBanco()
{
    Ajustes a;  // los de siempre: pausa de 500 ms, confirmación en 3 s
    // Las placas llegan solas; ni aun así sale nada de loopback.
    PonRedLoopback(a);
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
    p.PonCampo(Control::ModeloPlaca, kModelo);
    return p.archivo->GuardaConfiguracion(ruta).ok;
}

struct Medida {
    qint64 ms = -1;  // -1: falló
    int escrituras = 0;
};

// Programa la placa (memoria en estado) con el archivo; cambios se ponen en
// la placa antes de que la lean.
Medida Mide(bool soloDiferencias, const QString& archivo, const QString& estado, const QList<QPair<QString, QString>>& cambios,
            PlanificadorReal& reloj, QTextStream& err)
{
    PlanLote plan;
    FilaPlan fila;
    fila.mac = kMac;
    fila.archivo = archivo;
    fila.linea = 2;
    plan.filas.append(fila);
    Lote::Config config;
    config.llegada = Llegada::Directo;
    config.si = true;
    config.mudo = true;
    config.soloDiferencias = soloDiferencias;
    Lote lote(plan, AjustesBanco(), reloj, config);
    QString error;
    if (!lote.Escucha(&error)) {
        err << error << "\n";
        return {};
    }
    OpcionesPlaca o;
    o.identidad.modelo = kModelo;
    o.identidad.mac = kMac;
    o.directo = true;
    o.host = QStringLiteral("127.0.0.1");
    o.puerto = lote.Puerto();
    o.estado = estado;
    o.tiempos.reintentoMs = 100;
    PlacaSimulada placa(o, Ajustes());
    QElapsedTimer t;
    t.start();
    if (!placa.Arranca()) {
        err << placa.Error() << "\n";
        return {};
    }
    // Antes de la identificación, que espera un segundo.
    for (const auto& [indice, valor] : cambios)
        placa.PonValor(indice, valor);
    if (!lote.Inicia(&error)) {
        err << error << "\n";
        return {};
    }
    QEventLoop bucle;
    QObject::connect(&lote, &Lote::Terminado, &bucle, &QEventLoop::quit, Qt::QueuedConnection);
    if (!lote.EstaTerminado())
        bucle.exec();
    Medida m;
    m.ms = t.elapsed();
    for (const PeticionPlaca& p : placa.Peticiones())
        m.escrituras += p.escritura ? 1 : 0;
    placa.Detiene();
    if (lote.Codigo() != SalidaHecho) {
        for (const ResultadoLote& r : lote.Resultados())
            err << r.mac << ": " << r.mensaje << "\n";
        return {};
    }
    return m;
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
    const QString estado = carpeta.filePath(QStringLiteral("placa.json"));
    if (!EscribeArchivo(archivo, reloj)) {
        err << "no se pudo escribir " << archivo << "\n";
        return 1;
    }

    const Medida todo = Mide(false, archivo, estado, {}, reloj, err);
    const QList<QPair<QString, QString>> dos = {{QStringLiteral("001"), QStringLiteral("otro.example.com")},
                                                {QStringLiteral("015"), QStringLiteral("9999")}};
    const Medida diferencias = todo.ms < 0 ? Medida() : Mide(true, archivo, estado, dos, reloj, err);
    if (todo.ms <= 0 || diferencias.ms < 0) {
        err << "la programación falló\n";
        return 1;
    }
    if (diferencias.escrituras != int(dos.size())) {
        err << "se esperaban " << dos.size() << " escrituras y hubo " << diferencias.escrituras << "\n";
        return 1;
    }
    out << "programar_ms " << todo.ms << "\n";
    out << "programar_escrituras " << todo.escrituras << "\n";
    out << "solo_diferencias_ms " << diferencias.ms << "\n";
    out << "solo_diferencias_escrituras " << diferencias.escrituras << "\n";
    out << "solo_diferencias_vs_programar " << QString::number(double(diferencias.ms) / double(todo.ms), 'f', 3) << "\n";
    return 0;
}

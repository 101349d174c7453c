#include "historial/Historial.h"

#include <QCoreApplication>
#include <QDir>
#include <QPointer>
#include <QStandardPaths>

#include "base/Ajustes.h"
#include "historial/AutorHistorial.h"
#include "historial/EscritorHistorial.h"
#include "motor/ObservadorOperaciones.h"
#include "motor/Programador.h"

QString Historial::RutaDelUsuario()
{
    QString carpeta = qEnvironmentVariable("QUOREL_CARPETA_HISTORIAL");
    if (carpeta.isEmpty())
        carpeta = QDir(QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation)).filePath(QStringLiteral("Quorel"));
    return QDir(carpeta).filePath(QStringLiteral("historial.sqlite"));
}

AlmacenClave::Opciones Historial::OpcionesClave()
{
    // La misma clave que los archivos .qrl, donde ellos la guardan (el almacén
    // del escritorio si lo hay). La carpeta propia de antes solo se lee: lo
    // anotado con su clave sigue abriéndose.
    AlmacenClave::Opciones o = AlmacenClave::DelUsuario();
    o.otrasCarpetas.append(QDir(o.carpeta).filePath(QStringLiteral("historial")));
    return o;
}

Historial::Historial(QString ruta, QObject* padre) : Historial(std::move(ruta), kEsperaBaseOcupadaMs, padre) {}

Historial::Historial(QString ruta, int esperaMs, QObject* padre)
    : QObject(padre), ruta_(std::move(ruta)), clave_(std::make_unique<AlmacenClave>(OpcionesClave()))
{
    // Que el almacén del escritorio conteste antes de la primera anotación.
    clave_->Prepara(AlmacenClave::Uso::Escribir);
    hilo_.setObjectName(QStringLiteral("historial"));
    // Los problemas del archivo de ajustes ya los dijo el programa al leerlo.
    escritor_ = new EscritorHistorial(ruta_, AutorDeAjustes(Ajustes::DelUsuario()), esperaMs);
    escritor_->moveToThread(&hilo_);
    connect(&hilo_, &QThread::finished, escritor_, &QObject::deleteLater);
    connect(escritor_, &EscritorHistorial::Fallo, this, &Historial::AlFallar);
    connect(escritor_, &EscritorHistorial::Guardada, this, &Historial::Anotada);
    hilo_.start(QThread::LowPriority);
    // Se abre ya: si no se puede, el aviso llega antes de programar nada.
    QMetaObject::invokeMethod(escritor_, &EscritorHistorial::Abre, Qt::QueuedConnection);
}

Historial::~Historial()
{
    QMetaObject::invokeMethod(escritor_, &EscritorHistorial::Cierra, Qt::BlockingQueuedConnection);
    hilo_.quit();
    hilo_.wait();
}

void Historial::Vigila(Programador& p, const QString& programa)
{
    p.operaciones->PonPrograma(programa);
    QPointer<Historial> yo(this);
    p.operaciones->PonClave([yo] { return yo ? yo->Clave() : QByteArray(); });
    connect(p.operaciones.get(), &ObservadorOperaciones::OperacionTerminada, this, &Historial::Anota);
}

void Historial::Anota(const RegistroOperacion& r)
{
    EscritorHistorial* escritor = escritor_;
    QMetaObject::invokeMethod(
        escritor_, [escritor, r] { escritor->Guarda(r); }, Qt::QueuedConnection);
}

void Historial::EsperaEscrituras()
{
    // El hilo atiende en orden: cuando corre esto, lo anterior ya se escribió.
    QMetaObject::invokeMethod(
        escritor_, [] {}, Qt::BlockingQueuedConnection);
    QCoreApplication::sendPostedEvents(this);
}

QByteArray Historial::Clave() { return clave_->ClaveEscritura(); }

QList<QByteArray> Historial::ClavesLectura() { return clave_->ClavesLectura(); }

void Historial::AlFallar(const QString& motivo)
{
    if (avisado_)
        return;
    avisado_ = true;
    emit Aviso(QStringLiteral("No se pudo anotar en el historial: %1. La programación sigue sin anotar; no se vuelve a avisar.")
                   .arg(motivo));
}

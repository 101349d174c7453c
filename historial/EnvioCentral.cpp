#include "historial/EnvioCentral.h"

#include <QEventLoop>

#include "historial/EnviadorCentral.h"

namespace {
constexpr int kPrimeraEsperaMs = 5000;
constexpr int kMayorEsperaMs = 5 * 60 * 1000;
// Lo que el programa, al cerrarse, espera a un envío en marcha.
constexpr int kEsperaCierreMs = 3000;
}

int EsperaTrasFallosMs(int fallos)
{
    if (fallos <= 0)
        return 0;
    qint64 espera = kPrimeraEsperaMs;
    for (int i = 1; i < fallos && espera < kMayorEsperaMs; ++i)
        espera *= 2;
    return int(std::min<qint64>(espera, kMayorEsperaMs));
}

EnvioCentral::EnvioCentral(QString rutaLocal, QString conexion, Planificador& planificador, QObject* padre)
    : QObject(padre), planificador_(planificador), hilo_(new QThread)
{
    qRegisterMetaType<ResultadoEnvio>();
    hilo_->setObjectName(QStringLiteral("historial-central"));
    enviador_ = new EnviadorCentral(std::move(rutaLocal), std::move(conexion));
    enviador_->moveToThread(hilo_);
    connect(hilo_, &QThread::finished, enviador_, &QObject::deleteLater);
    connect(enviador_, &EnviadorCentral::Terminado, this, &EnvioCentral::AlTerminar);
    hilo_->start(QThread::LowPriority);
}

EnvioCentral::~EnvioCentral()
{
    if (reintento_)
        planificador_.Cancela(reintento_);
    // Tras lo que esté en cola: cerrar las conexiones en su hilo y terminar.
    EnviadorCentral* enviador = enviador_;
    QThread* hilo = hilo_;
    QMetaObject::invokeMethod(
        enviador_,
        [enviador, hilo] {
            enviador->Cierra();
            hilo->quit();
        },
        Qt::QueuedConnection);
    if (hilo_->wait(kEsperaCierreMs)) {
        delete hilo_;
        return;
    }
    // Un servidor que no contesta no retiene al programa: el hilo se queda
    // suelto hasta que libpq se rinda, y termina con el proceso. Lo que no
    // llegó sigue por enviar en la base local.
}

void EnvioCentral::Envia()
{
    if (detenido_ || reintento_)
        return;
    if (enMarcha_) {
        otraVez_ = true;
        return;
    }
    Lanza();
}

void EnvioCentral::Lanza()
{
    enMarcha_ = true;
    otraVez_ = false;
    EnviadorCentral* enviador = enviador_;
    QMetaObject::invokeMethod(
        enviador_, [enviador] { enviador->Envia(); }, Qt::QueuedConnection);
}

bool EnvioCentral::EnviaYEspera(int maximoMs)
{
    QEventLoop bucle;
    bool terminado = false;
    const QMetaObject::Connection c = connect(this, &EnvioCentral::Terminado, &bucle, [&] {
        if (!enMarcha_) {
            terminado = true;
            bucle.quit();
        }
    });
    // Esperando tras un fallo: al cerrar se intenta una vez más, sin esperar a que toque.
    if (reintento_) {
        planificador_.Cancela(reintento_);
        reintento_ = 0;
    }
    Envia();
    if (!enMarcha_) {
        disconnect(c);
        return true;
    }
    const int limite = planificador_.Programa(maximoMs, [&bucle] { bucle.quit(); });
    bucle.exec();
    planificador_.Cancela(limite);
    disconnect(c);
    return terminado;
}

void EnvioCentral::AlTerminar(const ResultadoEnvio& r)
{
    enMarcha_ = false;
    ultimo_ = r;
    if (r.ok) {
        fallos_ = 0;
    } else {
        ++fallos_;
        if (r.masNueva)
            detenido_ = true;
        // Un esquema más nuevo se dice aunque antes se avisara de otro fallo:
        // es el único que no se arregla solo.
        if (!avisado_ || r.masNueva) {
            avisado_ = true;
            emit Aviso(r.masNueva ? QStringLiteral("Historial de la empresa: %1.").arg(r.fallo)
                                  : QStringLiteral("No se pudo enviar al historial de la empresa: %1. Las operaciones "
                                                   "quedan anotadas en este PC y se envían más tarde.")
                                        .arg(r.fallo));
        }
    }
    // Lo anotado mientras se enviaba sale enseguida; quien espera el final
    // (EnviaYEspera) ve que sigue en marcha.
    const bool repetir = otraVez_ && r.ok && !detenido_;
    otraVez_ = false;
    if (repetir)
        Lanza();
    else if (!r.ok && !detenido_)
        reintento_ = planificador_.Programa(EsperaTrasFallosMs(fallos_), [this] {
            reintento_ = 0;
            Envia();
        });
    emit Terminado(r);
}

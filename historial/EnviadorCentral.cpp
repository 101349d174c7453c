#include "historial/EnviadorCentral.h"

#include <QDateTime>
#include <QFileInfo>
#include <QSqlDatabase>

#include "historial/BaseCentral.h"
#include "historial/BaseHistorial.h"

namespace {
// Un lote: lo bastante grande para que ponerse al día tras días sin red sea
// rápido, lo bastante pequeño para que un corte no repita mucho.
constexpr int kOperacionesPorLote = 200;
}

EnviadorCentral::EnviadorCentral(QString rutaLocal, QString conexion)
    : rutaLocal_(std::move(rutaLocal)), conexion_(std::move(conexion)),
      nombreLocal_(QStringLiteral("historial-envio-%1").arg(quintptr(this), 0, 16)),
      nombreServidor_(QStringLiteral("historial-central-%1").arg(quintptr(this), 0, 16))
{}

EnviadorCentral::~EnviadorCentral() = default;

bool EnviadorCentral::AbreLocal(QString* error)
{
    if (localAbierta_)
        return true;
    localAbierta_ = AbreBaseHistorial(nombreLocal_, rutaLocal_, false, error);
    if (!localAbierta_)
        CierraBaseHistorial(nombreLocal_);
    return localAbierta_;
}

bool EnviadorCentral::AbreServidor(ResultadoEnvio* r)
{
    if (servidorAbierto_ && QSqlDatabase::database(nombreServidor_, false).isOpen())
        return true;
    CierraBaseCentral(nombreServidor_);
    FalloCentral fallo;
    servidorAbierto_ = AbreBaseCentral(nombreServidor_, conexion_, &fallo);
    if (!servidorAbierto_) {
        CierraBaseCentral(nombreServidor_);
        r->ok = false;
        r->fallo = fallo.motivo;
        r->masNueva = fallo.masNueva;
    }
    return servidorAbierto_;
}

void EnviadorCentral::Envia()
{
    ResultadoEnvio r;
    // Sin base local no hay nada anotado que enviar.
    if (!QFileInfo::exists(rutaLocal_))
        return Termina(r);
    QString error;
    if (!AbreLocal(&error)) {
        r.ok = false;
        r.fallo = error;
        return Termina(r);
    }
    QSqlDatabase local = QSqlDatabase::database(nombreLocal_, false);
    for (;;) {
        QList<EntradaHistorial> lote;
        if (!LeePorEnviar(local, kOperacionesPorLote, &lote, &error)) {
            r.ok = false;
            r.fallo = error;
            break;
        }
        if (lote.isEmpty())
            break;
        if (!AbreServidor(&r))
            break;
        QSqlDatabase servidor = QSqlDatabase::database(nombreServidor_, false);
        FalloCentral fallo;
        if (!RecibeLote(servidor, lote, &fallo)) {
            // La conexión puede haber quedado rota: la próxima vez, una nueva.
            servidorAbierto_ = false;
            r.ok = false;
            r.fallo = fallo.motivo;
            break;
        }
        // Si esto fallara, el lote se repite la próxima vez y el servidor no lo duplica.
        if (!MarcaEnviadas(local, lote, &error)) {
            r.ok = false;
            r.fallo = error;
            break;
        }
        r.enviadas += int(lote.size());
    }
    // Solo lo que llegó a intentarse: sin nada que enviar no hay nada que contar.
    if (r.enviadas > 0 || !r.ok)
        AnotaResultadoEnvio(local, QDateTime::currentMSecsSinceEpoch(), r.ok ? QString() : r.fallo, &error);
    EstadoEnvio estado;
    if (LeeEstadoEnvio(local, &estado, &error))
        r.pendientes = estado.pendientes;
    Termina(r);
}

void EnviadorCentral::Termina(ResultadoEnvio r) { emit Terminado(r); }

void EnviadorCentral::Cierra()
{
    if (localAbierta_)
        CierraBaseHistorial(nombreLocal_);
    localAbierta_ = false;
    CierraBaseCentral(nombreServidor_);
    servidorAbierto_ = false;
}

#include "historial/EscritorHistorial.h"

#include <QSqlDatabase>

#include "historial/BaseHistorial.h"

EscritorHistorial::EscritorHistorial(QString ruta)
    : ruta_(std::move(ruta)), conexion_(QStringLiteral("historial-escritor-%1").arg(quintptr(this), 0, 16))
{}

EscritorHistorial::~EscritorHistorial() = default;

void EscritorHistorial::Abre()
{
    if (abierta_)
        return;
    QString error;
    abierta_ = AbreBaseHistorial(conexion_, ruta_, true, &error);
    if (!abierta_) {
        CierraBaseHistorial(conexion_);
        emit Fallo(error);
    }
}

void EscritorHistorial::Guarda(const RegistroOperacion& r)
{
    // Una base que no se pudo abrir se vuelve a intentar: quizá ya hay sitio
    // en el disco o alguien arregló la carpeta.
    Abre();
    if (!abierta_)
        return;
    QSqlDatabase db = QSqlDatabase::database(conexion_, false);
    QString error;
    const qint64 id = GuardaOperacion(db, r, &error);
    if (id < 0) {
        emit Fallo(error);
        return;
    }
    emit Guardada(id);
}

void EscritorHistorial::Cierra()
{
    if (!abierta_)
        return;
    abierta_ = false;
    CierraBaseHistorial(conexion_);
}

#include "historial/EscritorHistorial.h"

#include <QSqlDatabase>

#include "historial/BaseHistorial.h"

EscritorHistorial::EscritorHistorial(QString ruta, AutorOperacion autor, int esperaMs)
    : ruta_(std::move(ruta)), autor_(std::move(autor)), esperaMs_(esperaMs),
      conexion_(QStringLiteral("historial-escritor-%1").arg(quintptr(this), 0, 16))
{}

EscritorHistorial::~EscritorHistorial() = default;

void EscritorHistorial::Abre()
{
    if (abierta_)
        return;
    QString error;
    abierta_ = AbreBaseHistorial(conexion_, ruta_, true, &error, esperaMs_);
    if (!abierta_) {
        CierraBaseHistorial(conexion_);
        emit Fallo(error);
    }
}

void EscritorHistorial::Guarda(const RegistroOperacion& r)
{
    // Un programa que no deja de fallar no acumula sin fin: lo más viejo se
    // pierde (ya se avisó).
    constexpr qsizetype kMaximoPendientes = 1000;
    if (pendientes_.size() >= kMaximoPendientes)
        pendientes_.removeFirst();
    pendientes_.append(r);
    EscribePendientes();
}

void EscritorHistorial::EscribePendientes()
{
    // Una base que no se pudo abrir se vuelve a intentar: quizá ya hay sitio
    // en el disco o alguien arregló la carpeta.
    Abre();
    if (!abierta_)
        return;
    QSqlDatabase db = QSqlDatabase::database(conexion_, false);
    while (!pendientes_.isEmpty()) {
        QString error;
        const qint64 id = GuardaOperacion(db, pendientes_.constFirst(), &error, autor_);
        if (id < 0) {
            emit Fallo(error);
            return;
        }
        pendientes_.removeFirst();
        emit Guardada(id);
    }
}

void EscritorHistorial::Cierra()
{
    if (!pendientes_.isEmpty())
        EscribePendientes();
    if (!abierta_)
        return;
    abierta_ = false;
    CierraBaseHistorial(conexion_);
}

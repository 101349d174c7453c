// El historial a escala: la base local y la de la empresa con un millón de
// operaciones de diez mil placas. Los esquemas los crea el propio programa
// (AbreBaseHistorial, AbreBaseCentral); el relleno va de golpe, con un
// INSERT ... SELECT que genera las filas dentro de cada base, porque anotarlas
// una a una tardaría horas y aquí solo importa lo que cuesta leerlas.
// Las consultas son las mismas que hace quorel historial (BuscaEnHistorial,
// BuscaEnHistorialCentral) y el envío, el de verdad (EnvioCentral).
//
// La conexión al servidor sale de QUOREL_BANCO_CONEXION (cadena libpq; el
// resto, de PGHOST, PGPORT, PGUSER y PGPASSWORD): bench/historial-central.sh
// la prepara en un clúster de usar y tirar.
//
// Imprime historial_local_mac_ms, historial_central_mac_ms y
// historial_central_mac_parcial_ms (medianas, abriendo la conexión cada vez
// como quorel), las mismas consultas sobre una conexión ya abierta
// (*_consulta_ms), envio_10000_ms y los tamaños
// de las bases en MB.
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>

#include "base/Planificador.h"
#include "historial/BaseCentral.h"
#include "historial/BaseHistorial.h"
#include "historial/ConsultaHistorial.h"
#include "historial/EnvioCentral.h"

namespace {
constexpr int kOperaciones = 1000000;
constexpr int kPlacas = 10000;
constexpr int kPendientes = 10000;
constexpr int kValoresPorPendiente = 5;
constexpr int kRepeticiones = 7;
constexpr qint64 kInicioMs = 1767225600000;  // 1 de enero de 2026

// Las columnas comunes de una operación generada a partir de su número i
// (expresión SQL en %1): la placa es i módulo kPlacas, una cada minuto.
QString ColumnasGeneradas(const QString& formatoMac)
{
    // De una pasada: la MAC lleva "%02X", que otra llamada a arg() tomaría por una marca.
    return QStringLiteral("%1 + i * CAST(60000 AS BIGINT), 'banco', 'programacion', 'Programación global', %2, 'QRL-AIR2-D', "
                          "'S' || (i % %3), '2.10', '127.0.0.1', 1, 'Correcta', '/tmp/placa.qrl', 1000, 'Ana', 'pc1'")
        .arg(QString::number(kInicioMs), formatoMac, QString::number(kPlacas));
}

bool Ejecuta(QSqlDatabase& db, const QString& sql)
{
    QSqlQuery q(db);
    if (q.exec(sql))
        return true;
    std::fprintf(stderr, "%s\n%s\n", qPrintable(q.lastError().text()), qPrintable(sql.left(300)));
    return false;
}

// La base local: las primeras enviadas y las últimas kPendientes por enviar,
// estas con sus valores.
bool RellenaLocal(const QString& ruta)
{
    const QString nombre = QStringLiteral("relleno");
    QString error;
    if (!AbreBaseHistorial(nombre, ruta, true, &error)) {
        std::fprintf(stderr, "%s\n", qPrintable(error));
        return false;
    }
    bool ok = true;
    {
        QSqlDatabase db = QSqlDatabase::database(nombre, false);
        // Sin arg(): "%02X" parece una marca de QString.
        const QString placa = QStringLiteral("(i % ") + QString::number(kPlacas) + QStringLiteral(")");
        const QString mac = QStringLiteral("printf('02:51:00:00:%02X:%02X', ") + placa + QStringLiteral(" / 256, ") + placa
            + QStringLiteral(" % 256)");
        const QString uuid = QStringLiteral(
            "lower(hex(randomblob(4)) || '-' || hex(randomblob(2)) || '-4' || substr(hex(randomblob(2)), 2) || '-a' || "
            "substr(hex(randomblob(2)), 2) || '-' || hex(randomblob(6)))");
        ok = Ejecuta(db, QStringLiteral("BEGIN"))
            && Ejecuta(db,
                       QStringLiteral("WITH RECURSIVE n (i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM n WHERE i + 1 < %1) "
                                      "INSERT INTO operaciones (inicio_ms, programa, operacion, detalle, mac, modelo, "
                                      "serie, firmware, ip, correcta, mensaje, archivo, duracion_ms, tecnico, equipo, "
                                      "uuid, enviada) SELECT %2, %3, i < %4 FROM n")
                           .arg(QString::number(kOperaciones), ColumnasGeneradas(mac), uuid,
                                QString::number(kOperaciones - kPendientes)))
            && Ejecuta(db,
                       QStringLiteral("WITH RECURSIVE k (orden) AS (SELECT 0 UNION ALL SELECT orden + 1 FROM k WHERE "
                                      "orden + 1 < %1) INSERT INTO valores (operacion, orden, indice, ficha, campo, "
                                      "significado, sentido, valor, confirmado, secreto) SELECT o.id, k.orden, "
                                      "'1' || k.orden, 'General', 'Campo ' || k.orden, '', 'escrito', 'valor', 1, 0 "
                                      "FROM operaciones o, k WHERE o.enviada = 0")
                           .arg(kValoresPorPendiente))
            && Ejecuta(db, QStringLiteral("COMMIT")) && Ejecuta(db, QStringLiteral("ANALYZE"));
    }
    CierraBaseHistorial(nombre);
    return ok;
}

// El servidor: las que ya enviaron otros PC, sin valores.
bool RellenaCentral(const QString& conexion)
{
    const QString nombre = QStringLiteral("relleno-central");
    FalloCentral fallo;
    if (!AbreBaseCentral(nombre, conexion, &fallo)) {
        std::fprintf(stderr, "%s\n", qPrintable(fallo.motivo));
        return false;
    }
    bool ok = true;
    {
        QSqlDatabase db = QSqlDatabase::database(nombre, false);
        const QString mac = QStringLiteral("'02:51:00:00:' || lpad(upper(to_hex((i % %1) / 256)), 2, '0') || ':' || "
                                           "lpad(upper(to_hex((i % %1) % 256)), 2, '0')")
                                .arg(kPlacas);
        ok = Ejecuta(
                 db,
                 QStringLiteral("INSERT INTO operaciones (inicio_ms, programa, operacion, detalle, mac, modelo, serie, "
                                "firmware, ip, correcta, mensaje, archivo, duracion_ms, tecnico, equipo, id) "
                                "SELECT %1, gen_random_uuid() FROM generate_series(0, %2) i")
                     .arg(ColumnasGeneradas(mac).replace(QStringLiteral(", 1, 'Correcta'"), QStringLiteral(", true, 'Correcta'")),
                          QString::number(kOperaciones - kPendientes - 1)))
            && Ejecuta(db, QStringLiteral("VACUUM ANALYZE operaciones"));
    }
    CierraBaseCentral(nombre);
    return ok;
}

double Mediana(QList<double> v)
{
    std::sort(v.begin(), v.end());
    return v.isEmpty() ? -1 : v.at(v.size() / 2);
}

// Mediana de kRepeticiones de la consulta; devuelve también cuántas halló.
template <typename F>
double MideMs(F consulta, int* halladas)
{
    QList<double> ms;
    for (int i = 0; i < kRepeticiones; ++i) {
        QElapsedTimer t;
        t.start();
        const ResultadoHistorial r = consulta();
        ms.append(double(t.nsecsElapsed()) / 1e6);
        *halladas = r.ok ? int(r.entradas.size()) : -1;
        if (!r.ok)
            std::fprintf(stderr, "%s\n", qPrintable(r.error));
    }
    return Mediana(ms);
}

double TamanoMb(qint64 bytes) { return double(bytes) / (1024.0 * 1024.0); }

double TamanoLocalMb(const QString& ruta)
{
    qint64 total = 0;
    for (const QString& sufijo : {QString(), QStringLiteral("-wal"), QStringLiteral("-shm")})
        total += QFileInfo(ruta + sufijo).size();
    return TamanoMb(total);
}

bool TamanosCentral(const QString& conexion, double* tablasMb, double* baseMb)
{
    const QString nombre = QStringLiteral("tamanos");
    FalloCentral fallo;
    bool vacia = false;
    bool ok = AbreBaseCentralLectura(nombre, conexion, &fallo, &vacia);
    if (ok) {
        QSqlDatabase db = QSqlDatabase::database(nombre, false);
        QSqlQuery q(db);
        ok = q.exec(QStringLiteral("SELECT pg_total_relation_size('operaciones') + pg_total_relation_size('valores'), "
                                   "pg_database_size(current_database())"))
            && q.next();
        if (ok) {
            *tablasMb = TamanoMb(q.value(0).toLongLong());
            *baseMb = TamanoMb(q.value(1).toLongLong());
        }
    }
    CierraBaseCentral(nombre);
    return ok;
}
}

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    const QString conexion = qEnvironmentVariable("QUOREL_BANCO_CONEXION");
    if (conexion.isEmpty()) {
        std::fprintf(stderr, "Falta QUOREL_BANCO_CONEXION: se corre con bench/historial-central.sh\n");
        return 2;
    }
    QTemporaryDir dir;
    if (!dir.isValid())
        return 1;
    qputenv("QUOREL_CARPETA_CLAVE", dir.filePath(QStringLiteral("clave")).toUtf8());
    const QString ruta = dir.filePath(QStringLiteral("historial.sqlite"));

    QElapsedTimer t;
    t.start();
    if (!RellenaLocal(ruta))
        return 1;
    std::printf("# relleno local: %d operaciones de %d placas en %.1f s\n", kOperaciones, kPlacas, t.elapsed() / 1000.0);
    std::fflush(stdout);
    t.restart();
    if (!RellenaCentral(conexion))
        return 1;
    std::printf("# relleno del servidor: %d operaciones en %.1f s\n", kOperaciones - kPendientes, t.elapsed() / 1000.0);
    std::fflush(stdout);

    // El envío de las que esperan, con el enviador de verdad.
    PlanificadorReal reloj;
    EnvioCentral envio(ruta, conexion, reloj);
    t.restart();
    const bool enviado = envio.EnviaYEspera(600000);
    const double envioMs = double(t.elapsed());
    const ResultadoEnvio& r = envio.Ultimo();
    std::printf("# envío: %d operaciones de %d valores, %s%s\n", r.enviadas, kValoresPorPendiente,
                enviado && r.ok ? "bien" : "fallo: ", qPrintable(r.fallo));

    FiltroHistorial porMac;
    porMac.mac = QStringLiteral("02:51:00:00:12:34");
    FiltroHistorial parcial;
    parcial.mac = QStringLiteral("0:12:3");
    int local = 0, central = 0, centralParcial = 0;
    const double localMs = MideMs([&] { return BuscaEnHistorial(ruta, porMac, false); }, &local);
    const double centralMs = MideMs([&] { return BuscaEnHistorialCentral(conexion, porMac, false); }, &central);
    const double parcialMs = MideMs([&] { return BuscaEnHistorialCentral(conexion, parcial, false); }, &centralParcial);
    std::printf("# --mac %s: %d locales, %d en el servidor; --mac %s en el servidor: %d\n", qPrintable(porMac.mac), local,
                central, qPrintable(parcial.mac), centralParcial);

    // La consulta sola, sobre una conexión ya abierta: lo demás es abrirla.
    int sola = 0;
    double localSolaMs = -1, centralSolaMs = -1;
    QString error;
    bool vacia = false;
    if (AbreBaseHistorialLectura(QStringLiteral("sola"), ruta, 1000, &error, &vacia)) {
        QSqlDatabase db = QSqlDatabase::database(QStringLiteral("sola"), false);
        localSolaMs = MideMs(
            [&] {
                ResultadoHistorial r;
                r.ok = BuscaOperaciones(db, porMac, false, &r.entradas, &r.error);
                return r;
            },
            &sola);
    }
    CierraBaseHistorial(QStringLiteral("sola"));
    FalloCentral fallo;
    if (AbreBaseCentralLectura(QStringLiteral("sola-central"), conexion, &fallo, &vacia)) {
        QSqlDatabase db = QSqlDatabase::database(QStringLiteral("sola-central"), false);
        centralSolaMs = MideMs(
            [&] {
                ResultadoHistorial r;
                r.ok = BuscaOperacionesCentral(db, porMac, false, &r.entradas, &r.error);
                return r;
            },
            &sola);
    }
    CierraBaseCentral(QStringLiteral("sola-central"));

    double tablasMb = -1, baseMb = -1;
    TamanosCentral(conexion, &tablasMb, &baseMb);
    std::printf("historial_local_mac_ms %.2f\n", localMs);
    std::printf("historial_central_mac_ms %.2f\n", centralMs);
    std::printf("historial_central_mac_parcial_ms %.2f\n", parcialMs);
    std::printf("historial_local_mac_consulta_ms %.2f\n", localSolaMs);
    std::printf("historial_central_mac_consulta_ms %.2f\n", centralSolaMs);
    std::printf("envio_%d_ms %.0f\n", kPendientes, envioMs);
    std::printf("historial_local_mb %.1f\n", TamanoLocalMb(ruta));
    std::printf("historial_central_tablas_mb %.1f\n", tablasMb);
    std::printf("historial_central_base_mb %.1f\n", baseMb);
    return enviado && r.ok && r.enviadas == kPendientes ? 0 : 1;
}

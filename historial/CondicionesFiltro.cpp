#include "historial/CondicionesFiltro.h"

#include <QStringList>

namespace {
constexpr int kLargoMac = 12;
}

const DialectoSql& DialectoSqlite()
{
    // La MAC entera sale por el índice de su forma compacta (la expresión ha
    // de ser idéntica a la del índice); una parte, recorriéndolas.
    static const DialectoSql d{QStringLiteral("instr(%1, ?) > 0"),
                               QStringLiteral("replace(upper(mac), ':', '')"),
                               true,
                               QStringLiteral("instr(replace(upper(mac), ':', ''), ?) > 0"),
                               1,
                               0};
    return d;
}

const DialectoSql& DialectoPostgres()
{
    // Una parte de la MAC puede estar en cualquier sitio, y eso no lo sirve
    // ningún índice de PostgreSQL sin extensiones (pg_trgm pide superusuario).
    // Pero hay muchas menos placas que operaciones: se recorren las MAC
    // distintas saltando por el índice (una búsqueda por placa), se miran
    // esas, y las operaciones de las que coinciden salen por el mismo índice.
    static const DialectoSql d{
        QStringLiteral("strpos(%1, ?) > 0"),
        QStringLiteral("mac_compacta"),
        true,
        QStringLiteral(
            "mac_compacta = ANY (ARRAY(WITH RECURSIVE placas (m) AS ((SELECT min(mac_compacta) FROM operaciones) UNION "
            "ALL SELECT (SELECT min(o.mac_compacta) FROM operaciones o WHERE o.mac_compacta > placas.m) FROM "
            "placas WHERE placas.m IS NOT NULL) SELECT m FROM placas WHERE strpos(m, ?) > 0))"),
        true,
        false};
    return d;
}

QString MacCompacta(const QString& mac)
{
    QString compacta = mac.trimmed().toUpper();
    compacta.remove(u':').remove(u'-').remove(u' ');
    return compacta;
}

CondicionesFiltro ConstruyeCondiciones(const FiltroHistorial& filtro, const DialectoSql& dialecto)
{
    QStringList condiciones;
    CondicionesFiltro c;
    const auto pon = [&](const QString& condicion, const QVariant& valor) {
        condiciones << condicion;
        c.valores << valor;
    };
    const QString mac = MacCompacta(filtro.mac);
    if (mac.size() == kLargoMac && dialecto.macEnteraPorIndice)
        pon(dialecto.macCompacta + QStringLiteral(" = ?"), mac);
    else if (!mac.isEmpty())
        pon(dialecto.macParcial, mac);
    if (const QString serie = filtro.serie.trimmed(); !serie.isEmpty())
        pon(dialecto.contiene.arg(QStringLiteral("serie")), serie);
    if (filtro.desde.isValid())
        pon(QStringLiteral("inicio_ms >= ?"), filtro.desde.startOfDay().toMSecsSinceEpoch());
    if (filtro.hasta.isValid())
        pon(QStringLiteral("inicio_ms < ?"), filtro.hasta.addDays(1).startOfDay().toMSecsSinceEpoch());
    if (filtro.resultado != FiltroHistorial::Resultado::Todas)
        pon(QStringLiteral("correcta = ?"),
            filtro.resultado == FiltroHistorial::Resultado::Correctas ? dialecto.verdadero : dialecto.falso);
    if (!condiciones.isEmpty())
        c.donde = QStringLiteral(" WHERE ") + condiciones.join(QStringLiteral(" AND "));
    return c;
}

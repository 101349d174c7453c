/*
 * Builds the one-line summary of an operation. Global reads report how many distinct parameters
 * were read, and global programming reports how many of the written parameters were confirmed.
 * Every other type gives its type name and its result text in lower case. A failed operation with
 * a message gets that message appended in parentheses.
 */
#include "app/ResumenOperacion.h"

#include <QSet>

namespace {
// Counts distinct indices, so a parameter logged twice counts once. For example, writes to "A",
// "A" and "B" with only "B" confirmed give 1 confirmed out of 2.
int Cuenta(const RegistroOperacion& r, SentidoValor sentido, bool soloConfirmados = false)
{
    QSet<QString> indices;
    for (const ValorOperacion& v : r.valores)
        if (v.sentido == sentido && (!soloConfirmados || v.confirmado))
            indices.insert(v.indice);
    return int(indices.size());
}

// Only exactly 1 takes the singular, so 0 gives "0 parámetros".
QString Parametros(int n) { return n == 1 ? QStringLiteral("1 parámetro") : QStringLiteral("%1 parámetros").arg(n); }

// Cómo acabó, en femenino como "lectura", "programación"...
QString Final(const RegistroOperacion& r)
{
    switch (ResultadoDe(r)) {
    case ResultadoOperacion::Correcta:
    case ResultadoOperacion::ConDiferencias:
        return QStringLiteral("terminada");
    case ResultadoOperacion::Detenida:
        return QStringLiteral("detenida");
    case ResultadoOperacion::Fallida:
        // Fallida falls out of the switch to "sin terminar", as would any value not listed.
        break;
    }
    return QStringLiteral("sin terminar");
}

QString ConMotivo(const QString& linea, const RegistroOperacion& r)
{
    // The message is added only for Fallida and only when there is one.
    if (ResultadoDe(r) != ResultadoOperacion::Fallida || r.mensaje.isEmpty())
        return linea;
    // Trimming and turning newlines into spaces keeps the summary on one line. For example,
    // "Tiempo agotado\n" becomes " (Tiempo agotado)".
    return linea + QStringLiteral(" (") + r.mensaje.trimmed().replace(u'\n', u' ') + u')';
}
}

QString ResumenOperacion(const RegistroOperacion& r)
{
    switch (r.tipo) {
    case TipoOperacion::LecturaGlobal:
        return ConMotivo(QStringLiteral("Lectura global %1: %2").arg(Final(r), Parametros(Cuenta(r, SentidoValor::Leido))), r);
    case TipoOperacion::ProgramacionGlobal:
        return ConMotivo(QStringLiteral("Programación %1: %2 de %3 confirmados")
                             .arg(Final(r))
                             .arg(Cuenta(r, SentidoValor::Escrito, true))
                             .arg(Cuenta(r, SentidoValor::Escrito)),
                         r);
    default:
        break;
    }
    return ConMotivo(QStringLiteral("%1: %2").arg(TextoTipoOperacion(r.tipo), TextoResultadoOperacion(ResultadoDe(r)).toLower()),
                     r);
}

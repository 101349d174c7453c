/*
 * Seals every non-empty cell of each secret column of the table with a passphrase key. Each cell
 * is first opened, clear or protected by this account, using the column's context, then sealed and
 * written back as Latin-1 text. The first cell that fails returns -1 with its 1-based row and
 * column; cells sealed before it stay changed in the table.
 */
#include "lote/PlanConFrase.h"

#include "link/Codigo1252.h"
#include "lote/SecretoPlan.h"
#include "lote/TablaPlan.h"
#include "persist/FraseArchivo.h"
#include "persist/Secretos.h"

int SellaPlanConFrase(TablaPlan& tabla, const QList<QByteArray>& clavesCuenta, FrasesSesion& frases, const ClaveFrase& clave,
                      const ParametrosFrase& parametros, QString* motivo)
{
    int selladas = 0;
    for (int c = 0; c < tabla.cabecera.size(); ++c) {
        if (!tabla.EsColumnaSecreta(c))
            continue;
        const QString& nombre = tabla.cabecera.at(c);
        const QByteArray contexto = ContextoDeColumna(nombre);
        for (int f = 0; f < tabla.filas.size(); ++f) {
            QString& celda = tabla.filas[f][c];
            if (celda.isEmpty())
                continue;
            SecretoDePlan claro = LeeSecretoDePlan(celda, contexto, clavesCuenta, frases);
            if (!claro.ok) {
                *motivo = QStringLiteral("fila %1, columna %2: %3").arg(f + 1).arg(nombre, claro.motivo);
                return -1;
            }
            // Both plaintext copies are wiped once the cell is sealed: the QString filled with
            // zeros, the UTF-8 buffer through BorraSecreto.
            QByteArray utf8 = claro.texto.toUtf8();
            claro.texto.fill(u'\0');
            const QByteArray sellado = SellaCeldaConFrase(utf8, contexto, clave, parametros);
            BorraSecreto(utf8);
            if (sellado.isEmpty()) {
                *motivo = QStringLiteral("no se pudo sellar la fila %1, columna %2").arg(f + 1).arg(nombre);
                return -1;
            }
            celda = QString::fromLatin1(sellado);
            ++selladas;
        }
    }
    return selladas;
}

#include "lote/PlanConFrase.h"

#include "link/Codigo1252.h"
#include "lote/TablaPlan.h"
#include "persist/ArchivoConfiguracion.h"
#include "persist/FrasesSesion.h"
#include "persist/Secretos.h"

namespace {
// El texto en claro de una celda, en UTF-8; nullopt si no se puede abrir.
std::optional<QByteArray> Claro(const QString& celda, const QByteArray& contexto, const QList<QByteArray>& clavesCuenta,
                                FrasesSesion& frases, QString* motivo)
{
    const QByteArray guardado = ACodigo1252(celda);
    if (EsSecretoDeFrase(guardado))
        return AbreCeldaConFrase(guardado, contexto, frases, QStringLiteral("las columnas del plan"), motivo);
    if (!EsSecretoProtegido(guardado))
        return celda.toUtf8();
    for (const QByteArray& clave : clavesCuenta) {
        SecretoLeido s = DecodificaSecreto(guardado, contexto, clave);
        if (s.forma == FormaSecreto::Protegido)
            return std::move(s.texto);
    }
    *motivo = QStringLiteral("el valor protegido no se puede recuperar (se protegió en otra cuenta de usuario o está "
                             "alterado)");
    return std::nullopt;
}
}

int SellaPlanConFrase(TablaPlan& tabla, const QList<QByteArray>& clavesCuenta, FrasesSesion& frases, const ClaveFrase& clave,
                      const ParametrosFrase& parametros, QString* motivo)
{
    int selladas = 0;
    for (int c = 0; c < tabla.cabecera.size(); ++c) {
        if (!tabla.EsColumnaSecreta(c))
            continue;
        const QString& nombre = tabla.cabecera.at(c);
        const qsizetype barra = nombre.indexOf(u'/');
        const ClaveQrl* k = BuscaClaveQrl(nombre.left(barra).trimmed(), nombre.mid(barra + 1).trimmed());
        const QByteArray contexto = QByteArray(k->seccion) + '/' + k->clave;
        for (int f = 0; f < tabla.filas.size(); ++f) {
            QString& celda = tabla.filas[f][c];
            if (celda.isEmpty())
                continue;
            QString porque;
            std::optional<QByteArray> claro = Claro(celda, contexto, clavesCuenta, frases, &porque);
            if (!claro) {
                *motivo = QStringLiteral("fila %1, columna %2: %3").arg(f + 1).arg(nombre, porque);
                return -1;
            }
            const QByteArray sellado = SellaCeldaConFrase(*claro, contexto, clave, parametros);
            BorraSecreto(*claro);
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

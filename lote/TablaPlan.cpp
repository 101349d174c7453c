#include "lote/TablaPlan.h"

#include <QStringDecoder>

#include "link/Codigo1252.h"
#include "lote/PlanLote.h"
#include "persist/ArchivoConfiguracion.h"
#include "persist/FraseArchivo.h"
#include "persist/Secretos.h"

namespace {
const ClaveQrl* ClaveDeColumna(const QString& nombre)
{
    const qsizetype barra = nombre.indexOf(u'/');
    return barra > 0 ? BuscaClaveQrl(nombre.left(barra).trimmed(), nombre.mid(barra + 1).trimmed()) : nullptr;
}
}

int TablaPlan::Columna(const QString& nombre) const
{
    for (int i = 0; i < cabecera.size(); ++i)
        if (cabecera.at(i).compare(nombre, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

bool TablaPlan::EsColumnaSecreta(int columna) const
{
    const ClaveQrl* c = ClaveDeColumna(cabecera.value(columna));
    return c && c->forma == FormaClave::Secreto;
}

TablaPlan TablaPlanNueva()
{
    TablaPlan t;
    t.cabecera = QStringList{QStringLiteral("MAC"), QStringLiteral("ARCHIVO")};
    return t;
}

bool LeeTablaPlan(const QByteArray& bytes, TablaPlan* tabla, QString* error)
{
    *tabla = TablaPlan();
    if (bytes.contains('\0')) {
        *error = QStringLiteral("no es un archivo de texto.");
        return false;
    }
    QStringDecoder utf8(QStringDecoder::Utf8);
    QString texto = utf8.decode(bytes);
    if (utf8.hasError())
        texto = QStringDecoder("windows-1252").decode(bytes);
    if (texto.startsWith(QChar(0xFEFF)))
        texto.remove(0, 1);
    QChar separador;
    const QStringList lineas = texto.split(u'\n');
    for (int n = 0; n < lineas.size(); ++n) {
        QString linea = lineas.at(n);
        if (linea.endsWith(u'\r'))
            linea.chop(1);
        if (linea.trimmed().startsWith(u'#') || (separador.isNull() && linea.trimmed().isEmpty()))
            continue;
        if (separador.isNull())
            separador = linea.contains(u';') && !linea.contains(u',') ? QChar(u';') : QChar(u',');
        QStringList campos;
        if (!PartesCsv(linea, separador, &campos)) {
            *error = QStringLiteral("línea %1: comillas sin cerrar.").arg(n + 1);
            return false;
        }
        if (tabla->cabecera.isEmpty()) {
            tabla->cabecera = campos;
            continue;
        }
        // Las líneas vacías del final del archivo no son filas.
        if (linea.trimmed().isEmpty())
            continue;
        while (campos.size() > tabla->cabecera.size() && campos.constLast().isEmpty())
            campos.removeLast();
        while (campos.size() > tabla->cabecera.size())
            tabla->cabecera.append(QString());
        while (campos.size() < tabla->cabecera.size())
            campos.append(QString());
        tabla->filas.append(campos);
    }
    for (QStringList& f : tabla->filas)
        while (f.size() < tabla->cabecera.size())
            f.append(QString());
    if (tabla->cabecera.isEmpty())
        *tabla = TablaPlanNueva();
    return true;
}

QByteArray EscribeTablaPlan(const TablaPlan& tabla, QChar separador)
{
    auto linea = [separador](const QStringList& campos) {
        QStringList escritos;
        for (const QString& c : campos)
            escritos.append(CampoCsv(c, separador));
        return escritos.join(separador) + QStringLiteral("\r\n");
    };
    QString texto = linea(tabla.cabecera);
    for (const QStringList& f : tabla.filas)
        texto += linea(f);
    return texto.toUtf8();
}

int ProtegeSecretos(TablaPlan& tabla, QByteArrayView clave)
{
    int protegidas = 0;
    for (int c = 0; c < tabla.cabecera.size(); ++c) {
        const ClaveQrl* k = ClaveDeColumna(tabla.cabecera.at(c));
        if (!k || k->forma != FormaClave::Secreto)
            continue;
        // El nombre de siempre de la clave, como en el .qrl: así el valor
        // sirve en cualquier columna que se llame igual.
        const QByteArray contexto = QByteArray(k->seccion) + '/' + k->clave;
        for (QStringList& f : tabla.filas) {
            QString& celda = f[c];
            // Una celda con frase (de un plan para otro equipo) ya está protegida.
            if (celda.isEmpty() || EsSecretoProtegido(ACodigo1252(celda)) || EsSecretoDeFrase(ACodigo1252(celda)))
                continue;
            QByteArray claro = celda.toUtf8();
            const QByteArray protegido = CodificaSecreto(claro, contexto, clave);
            BorraSecreto(claro);
            if (protegido.isEmpty())
                return -1;
            celda = QString::fromLatin1(protegido);
            ++protegidas;
        }
    }
    return protegidas;
}

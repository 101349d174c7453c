#include "persist/ArchivoIni.h"

#include "base/RecorteBlancos.h"
#include "link/Codigo1252.h"

#include <QStringDecoder>
#include <algorithm>

namespace {
// Nombre de sección si la línea es una cabecera "[nombre]".
bool EsCabecera(const QString& linea, QStringView* nombre)
{
    const QStringView r = RecortaBlancosVista(linea);
    if (!r.startsWith(QLatin1Char('[')))
        return false;
    const qsizetype cierre = r.indexOf(QLatin1Char(']'));
    if (cierre < 0)
        return false;
    if (nombre)
        *nombre = RecortaBlancosVista(r.mid(1, cierre - 1));
    return true;
}

// Nombre y valor si la línea es "nombre=valor" (y no un comentario).
bool EsClave(const QString& linea, QStringView* nombre, QStringView* valor)
{
    const QStringView r = RecortaBlancosVista(linea);
    if (r.isEmpty() || r.startsWith(QLatin1Char(';')))
        return false;
    const qsizetype igual = linea.indexOf(QLatin1Char('='));
    if (igual < 0)
        return false;
    if (nombre)
        *nombre = RecortaBlancosVista(QStringView(linea).left(igual));
    if (valor)
        *valor = RecortaBlancosVista(QStringView(linea).mid(igual + 1));
    return true;
}

// Un archivo retocado con un editor que guarda en UTF-8 (con BOM o sin él)
// se lee como UTF-8; al escribirlo vuelve a Windows-1252. Sin BOM, UTF-8 es
// el texto que tiene algún byte alto y es UTF-8 válido de punta a punta: en
// un texto en Windows-1252 eso pide secuencias como "Ã±", que nadie escribe.
// Lo demás (un byte suelto, una secuencia cortada al final) es entero
// Windows-1252: nunca se mezclan las dos lecturas en un mismo archivo.
QString TextoDe(const QByteArray& bytes)
{
    static const QByteArray bom("\xEF\xBB\xBF");
    if (bytes.startsWith(bom))
        return QString::fromUtf8(bytes.mid(bom.size()));
    const bool soloAscii = std::all_of(bytes.cbegin(), bytes.cend(), [](char c) { return static_cast<unsigned char>(c) < 0x80; });
    if (!soloAscii) {
        QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
        const QString texto = utf8.decode(bytes);
        if (!utf8.hasError())
            return texto;
    }
    return DeCodigo1252(bytes);
}

bool MismoNombre(QStringView a, QStringView b) { return a.compare(b, Qt::CaseInsensitive) == 0; }

QString SinSaltos(const QString& valor)
{
    QString v = valor;
    v.remove(QLatin1Char('\r'));
    v.remove(QLatin1Char('\n'));
    return v;
}
}

LineaIni ArchivoIni::Clasifica(const QString& linea, QString* nombre)
{
    const QStringView r = RecortaBlancosVista(linea);
    if (r.isEmpty())
        return LineaIni::Vacia;
    if (r.startsWith(u';') || r.startsWith(u'#'))
        return LineaIni::Comentario;
    QStringView n;
    if (r.startsWith(u'[')) {
        if (!EsCabecera(linea, &n))
            return LineaIni::Rara;
        if (nombre)
            *nombre = n.toString();
        return LineaIni::Seccion;
    }
    if (!EsClave(linea, &n, nullptr))
        return LineaIni::Rara;
    if (nombre)
        *nombre = n.toString();
    return LineaIni::Clave;
}

ArchivoIni ArchivoIni::DesdeBytes(const QByteArray& bytes)
{
    ArchivoIni ini;
    const QString texto = TextoDe(bytes);
    if (texto.isEmpty())
        return ini;
    ini.lineas_ = texto.split(QLatin1Char('\n'));
    // El último salto de línea no abre una línea más.
    if (ini.lineas_.last().isEmpty())
        ini.lineas_.removeLast();
    for (QString& l : ini.lineas_)
        if (l.endsWith(QLatin1Char('\r')))
            l.chop(1);
    return ini;
}

QByteArray ArchivoIni::ABytes() const
{
    QByteArray bytes;
    for (const QString& l : lineas_) {
        bytes += ACodigo1252(l);
        bytes += "\r\n";
    }
    return bytes;
}

ArchivoIni::Tramo ArchivoIni::BuscaSeccion(const QString& seccion) const
{
    Tramo t;
    for (qsizetype i = 0; i < lineas_.size(); ++i) {
        QStringView nombre;
        if (!EsCabecera(lineas_[i], &nombre))
            continue;
        if (t.inicio >= 0) {
            t.fin = i;
            return t;
        }
        if (MismoNombre(nombre, seccion))
            t.inicio = i;
    }
    if (t.inicio >= 0)
        t.fin = lineas_.size();
    return t;
}

qsizetype ArchivoIni::BuscaClave(const Tramo& t, const QString& clave) const
{
    for (qsizetype i = t.inicio + 1; i < t.fin; ++i) {
        QStringView nombre;
        if (EsClave(lineas_[i], &nombre, nullptr) && MismoNombre(nombre, clave))
            return i;
    }
    return -1;
}

bool ArchivoIni::Tiene(const QString& seccion, const QString& clave) const
{
    const Tramo t = BuscaSeccion(seccion);
    return t.inicio >= 0 && BuscaClave(t, clave) >= 0;
}

QString ArchivoIni::Lee(const QString& seccion, const QString& clave) const
{
    const Tramo t = BuscaSeccion(seccion);
    if (t.inicio < 0)
        return {};
    const qsizetype i = BuscaClave(t, clave);
    if (i < 0)
        return {};
    QStringView valor;
    EsClave(lineas_[i], nullptr, &valor);
    return valor.toString();
}

void ArchivoIni::Escribe(const QString& seccion, const QString& clave, const QString& valor)
{
    const Tramo t = BuscaSeccion(seccion);
    if (t.inicio < 0) {
        lineas_.append(QLatin1Char('[') + seccion + QLatin1Char(']'));
        lineas_.append(clave + QLatin1Char('=') + SinSaltos(valor));
        return;
    }
    const qsizetype i = BuscaClave(t, clave);
    if (i >= 0) {
        // El nombre se queda como estaba escrito; solo cambia el valor.
        QStringView nombre;
        EsClave(lineas_[i], &nombre, nullptr);
        lineas_[i] = nombre.toString() + QLatin1Char('=') + SinSaltos(valor);
        return;
    }
    // Al final de la sección, antes de las líneas en blanco que la separan de la siguiente.
    qsizetype donde = t.fin;
    while (donde > t.inicio + 1 && RecortaBlancosVista(lineas_[donde - 1]).isEmpty())
        --donde;
    lineas_.insert(donde, clave + QLatin1Char('=') + SinSaltos(valor));
}

void ArchivoIni::QuitaSeccion(const QString& seccion)
{
    for (Tramo t = BuscaSeccion(seccion); t.inicio >= 0; t = BuscaSeccion(seccion))
        lineas_.remove(t.inicio, t.fin - t.inicio);
}

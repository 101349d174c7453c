#include "persist/Csv.h"

#include <QStringDecoder>
#include <array>

#include "link/Codigo1252.h"

namespace {
bool EsFinDeLinea(QChar c) { return c == u'\r' || c == u'\n'; }

// Largo de la secuencia UTF-8 bien formada que empieza en i (1 si es ASCII);
// 0 si ahí no empieza ninguna (un byte de Windows-1252, una secuencia cortada).
int SecuenciaUtf8(const QByteArray& b, qsizetype i)
{
    const auto byte = [&b](qsizetype k) { return k < b.size() ? static_cast<unsigned char>(b.at(k)) : 0u; };
    const unsigned c = byte(i);
    if (c < 0x80)
        return 1;
    int largo = 0;
    unsigned bajo = 0x80, alto = 0xBF;  // lo que admite el segundo byte
    if (c >= 0xC2 && c <= 0xDF) {
        largo = 2;
    } else if (c >= 0xE0 && c <= 0xEF) {
        largo = 3;
        if (c == 0xE0)
            bajo = 0xA0;
        else if (c == 0xED)
            alto = 0x9F;  // sin sustitutos UTF-16
    } else if (c >= 0xF0 && c <= 0xF4) {
        largo = 4;
        if (c == 0xF0)
            bajo = 0x90;
        else if (c == 0xF4)
            alto = 0x8F;
    } else {
        return 0;
    }
    if (byte(i + 1) < bajo || byte(i + 1) > alto)
        return 0;
    for (int k = 2; k < largo; ++k)
        if (byte(i + k) < 0x80 || byte(i + k) > 0xBF)
            return 0;
    return largo;
}

// Dónde está el primer carácter de varios bytes de UTF-8 y el primer byte que
// no es UTF-8; -1 si no hay.
struct MapaUtf8 {
    qsizetype primerMultibyte = -1;
    qsizetype primerInvalido = -1;
};

MapaUtf8 RecorreUtf8(const QByteArray& bytes, qsizetype desde)
{
    MapaUtf8 m;
    for (qsizetype i = desde; i < bytes.size();) {
        const int largo = SecuenciaUtf8(bytes, i);
        if (largo == 0) {
            if (m.primerInvalido < 0)
                m.primerInvalido = i;
            ++i;
            continue;
        }
        if (largo > 1 && m.primerMultibyte < 0)
            m.primerMultibyte = i;
        if (m.primerInvalido >= 0 && m.primerMultibyte >= 0)
            break;
        i += largo;
    }
    return m;
}

// Línea del archivo (desde 1) en la que está esa posición: CR LF, LF y CR
// solo terminan una línea cada uno.
template <typename Texto>
int LineaDe(const Texto& t, qsizetype posicion)
{
    int linea = 1;
    for (qsizetype i = 0; i < posicion && i < t.size(); ++i)
        if (t.at(i) == '\n' || (t.at(i) == '\r' && (i + 1 >= t.size() || t.at(i + 1) != '\n')))
            ++linea;
    return linea;
}

// El separador: el que dice "sep=X" en la primera línea o, si no, el que más
// aparece en la primera línea con algo (la cabecera), fuera de comillas.
QChar ElijeSeparador(const QString& t, qsizetype inicio)
{
    qsizetype i = inicio;
    // Saltar las líneas vacías y los comentarios.
    for (;;) {
        qsizetype k = i;
        while (k < t.size() && (t.at(k) == u' ' || t.at(k) == u'\t'))
            ++k;
        if (k < t.size() && (EsFinDeLinea(t.at(k)) || t.at(k) == u'#')) {
            while (k < t.size() && !EsFinDeLinea(t.at(k)))
                ++k;
            while (k < t.size() && EsFinDeLinea(t.at(k)))
                ++k;
            i = k;
            continue;
        }
        break;
    }
    constexpr std::array<char16_t, 3> kCandidatos{u';', u'\t', u','};
    std::array<int, 3> cuentas{};
    bool comillas = false;
    for (; i < t.size() && (comillas || !EsFinDeLinea(t.at(i))); ++i) {
        if (t.at(i) == u'"')
            comillas = !comillas;
        else if (!comillas)
            for (size_t c = 0; c < kCandidatos.size(); ++c)
                if (t.at(i) == QChar(kCandidatos[c]))
                    ++cuentas[c];
    }
    size_t mejor = 2;  // sin ninguno, la coma
    for (size_t c = 0; c < kCandidatos.size(); ++c)
        if (cuentas[c] > cuentas[mejor])
            mejor = c;
    return QChar(kCandidatos[mejor]);
}

// Separa el texto en filas y celdas. Con marca >= 0, columnaMarca recibe la
// columna de la celda en la que está esa posición del texto.
class Separador {
public:
    Separador(const QString& t, LecturaCsv* l, FalloCsv* f) : t_(t), lectura_(l), fallo_(f) {}

    qsizetype marca = -1;
    int columnaMarca = 0;

    bool Separa()
    {
        lectura_->filas.clear();
        qsizetype i = t_.startsWith(QChar(0xFEFF)) ? 1 : 0;
        int linea = 1;
        // "sep=;": lo que escribe Excel para decir el separador.
        if (t_.mid(i, 4).compare(QLatin1String("sep="), Qt::CaseInsensitive) == 0 && i + 4 < t_.size()
            && QStringView(u",;\t").contains(t_.at(i + 4)) && (i + 5 >= t_.size() || EsFinDeLinea(t_.at(i + 5)))) {
            sep_ = t_.at(i + 4);
            i += 5;
            SaltaFinDeLinea(i, linea);
        } else {
            sep_ = ElijeSeparador(t_, i);
        }
        lectura_->separador = sep_;
        while (i < t_.size()) {
            if (EsComentarioOVacia(i)) {
                while (i < t_.size() && !EsFinDeLinea(t_.at(i)))
                    ++i;
                SaltaFinDeLinea(i, linea);
                continue;
            }
            FilaCsv fila;
            fila.linea = linea;
            for (;;) {
                CeldaCsv celda;
                celda.linea = linea;
                celda.columna = int(fila.celdas.size()) + 1;
                const qsizetype inicio = i;
                if (!LeeCelda(i, linea, &celda))
                    return false;
                if (marca >= inicio && marca <= i)
                    columnaMarca = celda.columna;
                fila.celdas.append(celda);
                if (i < t_.size() && t_.at(i) == sep_) {
                    ++i;
                    continue;
                }
                SaltaFinDeLinea(i, linea);
                break;
            }
            lectura_->filas.append(fila);
        }
        return true;
    }

private:
    bool EsBlanco(QChar c) const { return (c == u' ' || c == u'\t') && c != sep_; }

    void SaltaFinDeLinea(qsizetype& i, int& linea) const
    {
        if (i >= t_.size())
            return;
        if (t_.at(i) == u'\r' && i + 1 < t_.size() && t_.at(i + 1) == u'\n')
            ++i;
        if (EsFinDeLinea(t_.at(i))) {
            ++i;
            ++linea;
        }
    }

    // Una línea vacía, o un comentario: "#" al principio de una fila.
    bool EsComentarioOVacia(qsizetype i) const
    {
        while (i < t_.size() && EsBlanco(t_.at(i)))
            ++i;
        return i >= t_.size() || EsFinDeLinea(t_.at(i)) || t_.at(i) == u'#';
    }

    bool LeeCelda(qsizetype& i, int& linea, CeldaCsv* celda)
    {
        qsizetype k = i;
        while (k < t_.size() && EsBlanco(t_.at(k)))
            ++k;
        if (k >= t_.size() || t_.at(k) != u'"') {
            // Sin comillas al principio, una comilla es un carácter más
            // (Casa "A" club), como lo leen las hojas de cálculo.
            while (i < t_.size() && t_.at(i) != sep_ && !EsFinDeLinea(t_.at(i)))
                celda->texto.append(t_.at(i++));
            return true;
        }
        celda->entreComillas = true;
        for (++k;; ++k) {
            if (k >= t_.size())
                return Falla(celda->linea, celda->columna, QStringLiteral("las comillas que abren la celda no se cierran"));
            const QChar c = t_.at(k);
            if (c == u'"') {
                if (k + 1 < t_.size() && t_.at(k + 1) == u'"') {
                    celda->texto.append(c);
                    ++k;
                    continue;
                }
                ++k;
                break;
            }
            if (c == u'\n' || (c == u'\r' && (k + 1 >= t_.size() || t_.at(k + 1) != u'\n')))
                ++linea;
            celda->texto.append(c);
        }
        while (k < t_.size() && EsBlanco(t_.at(k)))
            ++k;
        if (k < t_.size() && t_.at(k) != sep_ && !EsFinDeLinea(t_.at(k)))
            return Falla(linea, celda->columna,
                         QStringLiteral("hay texto después de las comillas que cierran la celda (una comilla dentro de "
                                        "una celda entre comillas se escribe \"\")"));
        i = k;
        return true;
    }

    bool Falla(int linea, int columna, const QString& motivo)
    {
        *fallo_ = {linea, columna, motivo};
        return false;
    }

    const QString& t_;
    LecturaCsv* lectura_;
    FalloCsv* fallo_;
    QChar sep_;
};

// Dónde está ese byte: su línea y, si el texto se deja separar, su columna.
FalloCsv FalloEnByte(const QByteArray& bytes, qsizetype posicion, const QString& motivo)
{
    FalloCsv f;
    f.linea = LineaDe(bytes, posicion);
    f.motivo = motivo;
    // En Windows-1252 cada byte es un carácter: la posición vale en el texto.
    const QString texto = DeCodigo1252(bytes);
    LecturaCsv lectura;
    FalloCsv ignorado;
    Separador s(texto, &lectura, &ignorado);
    s.marca = posicion;
    if (s.Separa())
        f.columna = s.columnaMarca;
    return f;
}

QString Byte(const QByteArray& bytes, qsizetype i)
{
    return QStringLiteral("%1").arg(static_cast<unsigned char>(bytes.at(i)), 2, 16, QLatin1Char('0')).toUpper();
}
}

bool FilaCsv::EsEnBlanco() const
{
    for (const CeldaCsv& c : celdas)
        if (!c.texto.trimmed().isEmpty())
            return false;
    return true;
}

QString FalloCsv::Texto(const QStringList& nombres) const
{
    if (linea <= 0)
        return motivo + u'.';
    QString donde = QStringLiteral("línea %1").arg(linea);
    if (columna > 0) {
        donde += QStringLiteral(", columna %1").arg(columna);
        const QString nombre = nombres.value(columna - 1).trimmed();
        if (!nombre.isEmpty())
            donde += QStringLiteral(" (%1)").arg(nombre);
    }
    return donde + QStringLiteral(": ") + motivo + u'.';
}

bool DecodificaCsv(const QByteArray& bytes, QString* texto, FalloCsv* fallo)
{
    texto->clear();
    // UTF-16 con su BOM: lo que guarda Excel como "texto Unicode".
    const bool utf16le = bytes.startsWith("\xFF\xFE"), utf16be = bytes.startsWith("\xFE\xFF");
    if (utf16le || utf16be) {
        QStringDecoder d(utf16le ? QStringDecoder::Utf16LE : QStringDecoder::Utf16BE, QStringDecoder::Flag::Stateless);
        *texto = d.decode(bytes.mid(2));
        if (d.hasError() || bytes.size() % 2 != 0) {
            *fallo = {0, 0, QStringLiteral("empieza como UTF-16 pero no lo es de punta a punta")};
            return false;
        }
    } else {
        static const QByteArray bom("\xEF\xBB\xBF");
        const bool conBom = bytes.startsWith(bom);
        const MapaUtf8 m = RecorreUtf8(bytes, conBom ? bom.size() : 0);
        if (m.primerInvalido < 0) {
            *texto = QString::fromUtf8(bytes.mid(conBom ? bom.size() : 0));
        } else if (conBom) {
            *fallo = FalloEnByte(bytes, m.primerInvalido,
                                 QStringLiteral("el archivo dice ser UTF-8 y aquí hay un byte (%1) que no lo es; guárdelo de "
                                                "nuevo como UTF-8")
                                     .arg(Byte(bytes, m.primerInvalido)));
            return false;
        } else if (m.primerMultibyte >= 0) {
            // Ni UTF-8 ni Windows-1252: leerlo de cualquiera de las dos formas
            // cambiaría las letras de la otra.
            *fallo = FalloEnByte(bytes, m.primerInvalido,
                                 QStringLiteral("el archivo mezcla dos codificaciones: la línea %1 está en UTF-8 y aquí hay "
                                                "un byte (%2) de otra (Windows-1252); guárdelo de nuevo todo en UTF-8")
                                     .arg(LineaDe(bytes, m.primerMultibyte))
                                     .arg(Byte(bytes, m.primerInvalido)));
            return false;
        } else {
            *texto = DeCodigo1252(bytes);
        }
    }
    if (texto->contains(QChar(0))) {
        texto->clear();
        *fallo = {0, 0, QStringLiteral("no es un archivo de texto")};
        return false;
    }
    return true;
}

bool LeeTextoCsv(const QString& texto, LecturaCsv* lectura, FalloCsv* fallo)
{
    Separador s(texto, lectura, fallo);
    return s.Separa();
}

bool LeeCsv(const QByteArray& bytes, LecturaCsv* lectura, FalloCsv* fallo)
{
    *lectura = LecturaCsv();
    QString texto;
    if (DecodificaCsv(bytes, &texto, fallo))
        return LeeTextoCsv(texto, lectura, fallo);
    // Las filas leídas como Windows-1252, para quien quiera nombrar la
    // columna del fallo por su cabecera.
    if (fallo->linea > 0) {
        FalloCsv ignorado;
        LeeTextoCsv(DeCodigo1252(bytes), lectura, &ignorado);
    }
    return false;
}

QString CampoCsv(const QString& texto, QChar separador, FormulasCsv formulas)
{
    QString t = texto;
    if (formulas == FormulasCsv::Protegidas && !t.isEmpty() && QStringView(u"=+-@\t\r").contains(t.front()))
        t.prepend(u'\'');
    const bool blancoEnUnExtremo = !t.isEmpty() && (t.front().unicode() <= 0x20 || t.back().unicode() <= 0x20);
    // "#" al principio de una línea sería un comentario.
    const bool comillas = blancoEnUnExtremo || t.startsWith(u'#') || t.contains(separador) || t.contains(u'"')
        || t.contains(u'\n') || t.contains(u'\r');
    if (!comillas)
        return t;
    return u'"' + t.replace(QStringLiteral("\""), QStringLiteral("\"\"")) + u'"';
}

QByteArray ArchivoCsv(const QList<QStringList>& filas, FormulasCsv formulas)
{
    QString texto;
    for (const QStringList& f : filas)
        texto += LineaCsv(f, QChar(kSeparadorCsv), formulas);
    return QByteArrayLiteral("\xEF\xBB\xBF") + texto.toUtf8();
}

QString LineaCsv(const QStringList& celdas, QChar separador, FormulasCsv formulas)
{
    QStringList escritas;
    escritas.reserve(celdas.size());
    for (const QString& c : celdas)
        escritas.append(CampoCsv(c, separador, formulas));
    // Una sola celda vacía sería una línea vacía, que no es una fila.
    if (escritas.size() == 1 && escritas.first().isEmpty())
        escritas.first() = QStringLiteral("\"\"");
    return escritas.join(separador) + QStringLiteral("\r\n");
}

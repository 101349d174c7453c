/*
 * Reads a batch plan into a PlanLote list of rows. The plan is a small CSV whose header names the
 * MAC and ARCHIVO columns. LeePlanLote checks that the path is an existing regular file of at most
 * 1 MiB, reads its bytes, and passes them with the file's folder to AnalizaPlanLote, putting the
 * plan's path in front of any error. AnalizaPlanLote decodes the text and takes the first
 * non-blank, non-comment line as the header. Each later line becomes a row with a normalized MAC
 * and an absolute file path, and duplicates are found through PlanLote::Busca. PartesCsv splits
 * one line into trimmed fields.
 */
#include "cli/PlanLote.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringDecoder>

#include "base/DireccionMac.h"
#include "base/TextosError.h"

namespace {
// Un plan de verdad tiene unas decenas de filas.
constexpr qint64 kTamanoMaximo = 1024 * 1024;

// Campos de una línea CSV, con comillas dobles ("" dentro de comillas es una).
bool PartesCsv(const QString& linea, QChar separador, QStringList* campos)
{
    campos->clear();
    QString actual;
    bool entreComillas = false;
    for (qsizetype i = 0; i < linea.size(); ++i) {
        const QChar c = linea.at(i);
        if (entreComillas) {
            if (c == u'"') {
                // A doubled quote inside a quoted section adds one literal quote and skips the
                // second, so "a""b" gives a"b.
                if (i + 1 < linea.size() && linea.at(i + 1) == u'"') {
                    actual.append(u'"');
                    ++i;
                } else {
                    entreComillas = false;
                }
            } else {
                actual.append(c);
            }
        } else if (c == u'"') {
            // Quotes only switch mode and are not kept, and text on either side joins the same
            // field: with ',' the line x"y,z"w gives the single field xy,zw.
            entreComillas = true;
        } else if (c == separador) {
            // The trim also removes spaces that were inside quotes at the ends of a field, so " a
            // " gives a.
            campos->append(actual.trimmed());
            actual.clear();
        } else {
            actual.append(c);
        }
    }
    // The last field is always appended, so a line ending in a separator gives a trailing empty
    // field.
    campos->append(actual.trimmed());
    // False means the line ended inside quotes. A quoted field cannot span lines, because the text
    // is split on newlines before this runs.
    return !entreComillas;
}
}

// Linear search with MismaMac instead of string equality. It returns the index of the first match,
// or -1.
int PlanLote::Busca(const QString& mac) const
{
    for (int i = 0; i < filas.size(); ++i)
        if (MismaMac(filas.at(i).mac, mac))
            return i;
    return -1;
}

bool LeePlanLote(const QString& ruta, PlanLote* plan, QString* error)
{
    const QString nativa = QDir::toNativeSeparators(ruta);
    QFile f(ruta);
    // The checks go from missing, to folder, to non-regular file, then open, so each case gets its
    // own message.
    if (!QFileInfo::exists(ruta)) {
        *error = QStringLiteral("No existe el plan \"%1\".").arg(nativa);
        return false;
    }
    if (QFileInfo(ruta).isDir()) {
        *error = QStringLiteral("El plan \"%1\" es una carpeta.").arg(nativa);
        return false;
    }
    // Abrir una tubería para leerla espera, sin fin, a que alguien escriba.
    if (!QFileInfo(ruta).isFile()) {
        *error = QStringLiteral("El plan \"%1\" no es un archivo normal (es una tubería, un dispositivo o algo parecido).")
                     .arg(nativa);
        return false;
    }
    if (!f.open(QIODevice::ReadOnly)) {
        *error =
            QStringLiteral("No se puede leer el plan \"%1\": %2.").arg(nativa, TextoErrorArchivo(f.error(), f.errorString()));
        return false;
    }
    // The size is checked after opening, so an unreadable file reports its open error first. The
    // read below takes at most kTamanoMaximo + 1 bytes even if the file has grown since.
    if (f.size() > kTamanoMaximo) {
        *error = QStringLiteral("El plan \"%1\" es demasiado grande.").arg(nativa);
        return false;
    }
    const QByteArray bytes = f.read(kTamanoMaximo + 1);
    // The file's folder is passed so that relative ARCHIVO paths resolve against the plan, not
    // against the working directory.
    if (!AnalizaPlanLote(bytes, QFileInfo(ruta).absolutePath(), plan, error)) {
        *error = QStringLiteral("Plan \"%1\": %2").arg(nativa, *error);
        return false;
    }
    return true;
}

bool AnalizaPlanLote(const QByteArray& bytes, const QString& carpeta, PlanLote* plan, QString* error)
{
    // Rows are cleared first. On failure the plan keeps only the rows accepted before the bad
    // line.
    plan->filas.clear();
    // A NUL byte means binary input.
    if (bytes.contains('\0')) {
        *error = QStringLiteral("no es un archivo de texto.");
        return false;
    }
    // UTF-8 (con o sin BOM); si no lo es, Windows-1252, como lo guarda una hoja de cálculo.
    QStringDecoder utf8(QStringDecoder::Utf8);
    QString texto = utf8.decode(bytes);
    // One invalid UTF-8 sequence makes the whole input be decoded again as Windows-1252.
    if (utf8.hasError())
        texto = QStringDecoder("windows-1252").decode(bytes);
    // A leading U+FEFF that is still there after decoding is dropped, so it does not stick to the
    // first header name.
    if (texto.startsWith(QChar(0xFEFF)))
        texto.remove(0, 1);
    const QStringList lineas = texto.split(u'\n');

    int columnaMac = -1, columnaArchivo = -1;
    QChar separador;
    QStringList campos;
    for (int n = 0; n < lineas.size(); ++n) {
        QString linea = lineas.at(n);
        // Removing the trailing '\r' turns CRLF line ends into plain ones.
        if (linea.endsWith(u'\r'))
            linea.chop(1);
        // Blank lines and '#' lines are skipped anywhere, even before the header.
        if (linea.trimmed().isEmpty() || linea.trimmed().startsWith(u'#'))
            continue;
        // Numbers are 1-based and count skipped lines too, so messages point at the real line of
        // the file.
        const int numero = n + 1;
        // separador stays null until the header has been seen, which marks that line as the
        // header.
        if (separador.isNull()) {
            // La cabecera decide el separador.
            separador = linea.contains(u';') && !linea.contains(u',') ? QChar(u';') : QChar(u',');
            if (!PartesCsv(linea, separador, &campos)) {
                *error = QStringLiteral("línea %1: comillas sin cerrar.").arg(numero);
                return false;
            }
            // Names match regardless of case. If a name repeats, its last column wins, and other
            // columns are ignored here.
            for (int i = 0; i < campos.size(); ++i) {
                if (campos.at(i).compare(QLatin1String("MAC"), Qt::CaseInsensitive) == 0)
                    columnaMac = i;
                else if (campos.at(i).compare(QLatin1String("ARCHIVO"), Qt::CaseInsensitive) == 0)
                    columnaArchivo = i;
            }
            if (columnaMac < 0 || columnaArchivo < 0) {
                *error = QStringLiteral("la primera línea tiene que nombrar las columnas MAC y ARCHIVO.");
                return false;
            }
            continue;
        }
        if (!PartesCsv(linea, separador, &campos)) {
            *error = QStringLiteral("línea %1: comillas sin cerrar.").arg(numero);
            return false;
        }
        // value() gives an empty string when a row has fewer fields than the column index, so a
        // short row goes through the same checks as an empty cell.
        const QString mac = NormalizaMac(campos.value(columnaMac));
        if (mac.isEmpty()) {
            *error = QStringLiteral("línea %1: \"%2\" no es una dirección MAC.").arg(numero).arg(campos.value(columnaMac));
            return false;
        }
        const QString archivo = campos.value(columnaArchivo);
        if (archivo.isEmpty()) {
            *error = QStringLiteral("línea %1: falta el archivo de la placa %2.").arg(numero).arg(mac);
            return false;
        }
        // Duplicates are compared on the normalized MAC, so differently written forms of one
        // address collide.
        if (plan->Busca(mac) >= 0) {
            *error = QStringLiteral("línea %1: la placa %2 ya está en el plan.").arg(numero).arg(mac);
            return false;
        }
        FilaPlan fila;
        fila.mac = mac;
        // cleanPath folds '.' and '..' after joining. With carpeta /p and ../a.qrl the result is
        // /a.qrl, and absolute entries are kept as they are.
        fila.archivo = QDir::cleanPath(QDir(carpeta).absoluteFilePath(archivo));
        fila.linea = numero;
        plan->filas.append(fila);
    }
    // An empty file, or one with only a header and comments, ends here. A file with no header line
    // also ends with this message rather than the header one.
    if (plan->filas.isEmpty()) {
        *error = QStringLiteral("no tiene ninguna placa.");
        return false;
    }
    return true;
}

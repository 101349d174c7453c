/*
 * Reads a batch plan from CSV: file checks, then parsing. The header must name MAC and ARCHIVO
 * once each, may name CODIGO ACTUAL once, and every other named column must be a programmable
 * SECTION/KEY of the .qrl file, with no key named twice. Each data row yields a normalized MAC, an
 * absolute file path, the code cell and its filled values. Blank rows are dropped, and errors cite
 * the line and column.
 */
#include "lote/PlanLote.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include "base/DireccionMac.h"
#include "base/RecorteBlancos.h"
#include "base/TextoImprimible.h"
#include "base/TextosError.h"
#include "persist/ArchivoConfiguracion.h"
#include "persist/Csv.h"
#include "tabs/ReglasValor.h"

namespace {
// Lo que se cita de una celda en un mensaje: un CR o un escape no llegan
// tal cual a la terminal ni al cuadro de mensaje.
QString Visible(const QString& celda) { return TextoImprimible(celda, false); }

// ¿Cuentan los blancos de los extremos en el valor de esa clave? En los
// textos libres que viajan tal cual (un SSID, una contraseña), sí.
bool EsDeBlancosQueCuentan(const ClaveQrl* clave)
{
    // Only text and secret keys qualify. With no value rule, or with a rule of transmissible
    // characters in free form, the edge blanks are part of the value.
    if (!clave || (clave->forma != FormaClave::Texto && clave->forma != FormaClave::Secreto))
        return false;
    const ReglaValor* regla = ReglaDeCampo(clave->campo);
    return !regla || (regla->caracteres == Caracteres::Transmisibles && regla->forma == Forma::Libre);
}

// Un plan de verdad tiene unas decenas de filas, o unos cientos.
constexpr qint64 kTamanoMaximo = 1024 * 1024;

// Columna para los mensajes: su número (desde 1) y su nombre.
QString Columna(int indice, const QString& nombre)
{
    // Index 2 named "WIFI/SSID1" becomes "la columna 3 (WIFI/SSID1)".
    return nombre.isEmpty() ? QStringLiteral("la columna %1").arg(indice + 1)
                            : QStringLiteral("la columna %1 (%2)").arg(indice + 1).arg(Visible(nombre));
}

// Lo que dice la cabecera de cada columna.
struct Cabecera {
    int mac = -1;
    int archivo = -1;
    int codigo = -1;                // CODIGO ACTUAL
    QList<int> porPlaca;            // columnas SECCION/CLAVE, en su orden
    QList<const ClaveQrl*> claves;  // la clave de cada una
    QStringList nombres;            // como vienen
};

QStringList CeldasCrudas(const FilaCsv& fila)
{
    QStringList nombres;
    for (const CeldaCsv& c : fila.celdas)
        nombres.append(Visible(RecortaBlancos(c.texto)));
    return nombres;
}

// A first pass finds MAC and ARCHIVO without regard to case, rejecting repeats; the second
// classifies every other named column. Blank names are skipped here, and any value under one is
// rejected per row later.
bool AnalizaCabecera(const QStringList& campos, Cabecera* c, QString* error)
{
    c->nombres = campos;
    for (int i = 0; i < campos.size(); ++i) {
        const bool esMac = campos.at(i).compare(QLatin1String("MAC"), Qt::CaseInsensitive) == 0;
        if (!esMac && campos.at(i).compare(QLatin1String("ARCHIVO"), Qt::CaseInsensitive) != 0)
            continue;
        int& donde = esMac ? c->mac : c->archivo;
        if (donde >= 0) {
            *error = QStringLiteral("la cabecera tiene dos columnas %1: la %2 y la %3.")
                         .arg(esMac ? QStringLiteral("MAC") : QStringLiteral("ARCHIVO"))
                         .arg(donde + 1)
                         .arg(i + 1);
            return false;
        }
        donde = i;
    }
    if (c->mac < 0 || c->archivo < 0) {
        *error = QStringLiteral("la primera línea tiene que nombrar las columnas MAC y ARCHIVO.");
        return false;
    }
    for (int i = 0; i < campos.size(); ++i) {
        const QString& nombre = campos.at(i);
        // Sin nombre: una hoja de cálculo deja separadores de más.
        if (nombre.isEmpty() || i == c->mac || i == c->archivo)
            continue;
        if (EsColumnaCodigoActual(nombre)) {
            if (c->codigo >= 0) {
                *error = QStringLiteral("la cabecera tiene dos columnas %1: la %2 y la %3.")
                             .arg(QLatin1String(kColumnaCodigoActual))
                             .arg(c->codigo + 1)
                             .arg(i + 1);
                return false;
            }
            c->codigo = i;
            continue;
        }
        const ClaveQrl* clave = ClaveDeColumna(nombre);
        if (!clave) {
            *error = QStringLiteral("%1 no es MAC, ARCHIVO, %2 ni una clave del archivo .qrl (SECCION/CLAVE, como "
                                    "CUENTA/CUENTA o WIFI/SSID1).")
                         .arg(Columna(i, nombre), QLatin1String(kColumnaCodigoActual));
            return false;
        }
        if (clave->forma == FormaClave::Identidad) {
            *error = QStringLiteral("%1 es un dato de la placa, que se lee de ella y no se programa.").arg(Columna(i, nombre));
            return false;
        }
        // Columns resolving to the same key pointer are rejected. claves runs parallel to
        // porPlaca, so the same index gives the earlier column.
        const qsizetype repetida = c->claves.indexOf(clave);
        if (repetida >= 0) {
            *error = QStringLiteral("las columnas %1 y %2 cambian las dos %3.")
                         .arg(c->porPlaca.at(repetida) + 1)
                         .arg(i + 1)
                         .arg(clave->Nombre());
            return false;
        }
        c->porPlaca.append(i);
        c->claves.append(clave);
    }
    return true;
}

}

// Trimmed, upper-cased, Ó turned into O and underscores into spaces: "Código_actual" becomes
// "CODIGO ACTUAL" before the comparison.
bool EsColumnaCodigoActual(const QString& nombre)
{
    QString n = nombre.trimmed().toUpper();
    n.replace(u'Ó', u'O').replace(u'_', u' ');
    return n == QLatin1String(kColumnaCodigoActual);
}

// Splits at the first slash and trims both sides; a name without a slash, or starting with one,
// gives null.
const ClaveQrl* ClaveDeColumna(const QString& nombre)
{
    const qsizetype barra = nombre.indexOf(u'/');
    return barra > 0 ? BuscaClaveQrl(nombre.left(barra).trimmed(), nombre.mid(barra + 1).trimmed()) : nullptr;
}

// Quoted cells are kept verbatim. An unquoted blank cell is empty. Otherwise the value is trimmed,
// unless its column's key keeps edge blanks, as tested above.
QString ValorDeCelda(const QString& columna, const CeldaCsv& celda)
{
    if (celda.entreComillas)
        return celda.texto;
    const QString recortado = RecortaBlancos(celda.texto);
    if (recortado.isEmpty())
        return {};
    return EsDeBlancosQueCuentan(ClaveDeColumna(columna)) ? celda.texto : recortado;
}

// Returns the first row whose MAC matches under MismaMac, or -1.
int PlanLote::Busca(const QString& mac) const
{
    for (int i = 0; i < filas.size(); ++i)
        if (MismaMac(filas.at(i).mac, mac))
            return i;
    return -1;
}

// error must be non-null. Existence, folder and regular-file checks come before opening; the size
// limit is checked after opening.
bool LeePlanLote(const QString& ruta, PlanLote* plan, QString* error)
{
    const QString nativa = QDir::toNativeSeparators(ruta);
    QFile f(ruta);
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
    if (f.size() > kTamanoMaximo) {
        *error = QStringLiteral("El plan \"%1\" es demasiado grande.").arg(nativa);
        return false;
    }
    // The read itself is bounded to one byte past the limit.
    const QByteArray bytes = f.read(kTamanoMaximo + 1);
    if (!AnalizaPlanLote(bytes, QFileInfo(ruta).absolutePath(), plan, error)) {
        *error = QStringLiteral("Plan \"%1\": %2").arg(nativa, *error);
        return false;
    }
    return true;
}

// The output is cleared first; a failure partway through may leave the rows read before it. When
// the CSV itself fails, header names are used only if the header line comes before the failing
// line.
bool AnalizaPlanLote(const QByteArray& bytes, const QString& carpeta, PlanLote* plan, QString* error)
{
    plan->filas.clear();
    plan->columnas.clear();
    LecturaCsv csv;
    FalloCsv fallo;
    if (!LeeCsv(bytes, &csv, &fallo)) {
        // La cabecera, si se llegó a leer, da nombre a la columna.
        csv.filas.removeIf([](const FilaCsv& f) { return f.EsEnBlanco(); });
        const QStringList nombres =
            csv.filas.isEmpty() || csv.filas.first().linea >= fallo.linea ? QStringList() : CeldasCrudas(csv.filas.first());
        *error = fallo.Texto(nombres);
        return false;
    }
    // Una fila vacía de la hoja de cálculo (",,,") no es una placa.
    csv.filas.removeIf([](const FilaCsv& f) { return f.EsEnBlanco(); });
    if (csv.filas.isEmpty()) {
        *error = QStringLiteral("la primera línea tiene que nombrar las columnas MAC y ARCHIVO.");
        return false;
    }
    Cabecera cabecera;
    QStringList nombres;
    for (const CeldaCsv& c : csv.filas.first().celdas)
        nombres.append(RecortaBlancos(c.texto));
    if (!AnalizaCabecera(nombres, &cabecera, error))
        return false;
    for (int i : std::as_const(cabecera.porPlaca))
        plan->columnas.append(cabecera.nombres.at(i));
    for (qsizetype n = 1; n < csv.filas.size(); ++n) {
        const FilaCsv& leida = csv.filas.at(n);
        const int numero = leida.linea;
        // Columns missing from a short row read as empty.
        auto valor = [&](int columna) {
            return columna >= 0 && columna < leida.celdas.size()
                ? ValorDeCelda(cabecera.nombres.value(columna), leida.celdas.at(columna))
                : QString();
        };
        // Empty trailing cells are allowed; only a value under an unnamed column is rejected.
        for (int i = 0; i < leida.celdas.size(); ++i) {
            if (valor(i).isEmpty() || !cabecera.nombres.value(i).isEmpty())
                continue;
            *error = QStringLiteral("línea %1: %2 tiene \"%3\" pero la cabecera no le da nombre.")
                         .arg(numero)
                         .arg(Columna(i, QString()), Visible(valor(i)));
            return false;
        }
        const QString mac = NormalizaMac(valor(cabecera.mac));
        if (mac.isEmpty()) {
            *error = QStringLiteral("línea %1: \"%2\" no es una dirección MAC.").arg(numero).arg(Visible(valor(cabecera.mac)));
            return false;
        }
        const QString archivo = valor(cabecera.archivo);
        if (archivo.isEmpty()) {
            *error = QStringLiteral("línea %1: falta el archivo de la placa %2.").arg(numero).arg(mac);
            return false;
        }
        // Duplicates are found after normalization, so two spellings of one MAC collide.
        if (plan->Busca(mac) >= 0) {
            *error = QStringLiteral("línea %1: la placa %2 ya está en el plan.").arg(numero).arg(mac);
            return false;
        }
        FilaPlan fila;
        fila.mac = mac;
        // Relative names resolve against the plan's folder; absolute paths are only cleaned.
        fila.archivo = QDir::cleanPath(QDir(carpeta).absoluteFilePath(archivo));
        fila.linea = numero;
        fila.celdaCodigo = valor(cabecera.codigo);
        for (int k = 0; k < cabecera.porPlaca.size(); ++k) {
            const QString v = valor(cabecera.porPlaca.at(k));
            // A blank cell adds no value, so the row's file keeps its own value for that key.
            if (!v.isEmpty())
                fila.valores.append({cabecera.nombres.at(cabecera.porPlaca.at(k)), cabecera.claves.at(k), v});
        }
        plan->filas.append(fila);
    }
    // A header with no data rows is rejected.
    if (plan->filas.isEmpty()) {
        *error = QStringLiteral("no tiene ninguna placa.");
        return false;
    }
    return true;
}

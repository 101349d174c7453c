#include "lote/PlanLote.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringDecoder>

#include "base/DireccionMac.h"
#include "base/TextosError.h"
#include "persist/ArchivoConfiguracion.h"

namespace {
// Un plan de verdad tiene unas decenas de filas, o unos cientos.
constexpr qint64 kTamanoMaximo = 1024 * 1024;

// Columna para los mensajes: su número (desde 1) y su nombre.
QString Columna(int indice, const QString& nombre)
{
    return nombre.isEmpty() ? QStringLiteral("la columna %1").arg(indice + 1)
                            : QStringLiteral("la columna %1 (%2)").arg(indice + 1).arg(nombre);
}

// Lo que dice la cabecera de cada columna.
struct Cabecera {
    int mac = -1;
    int archivo = -1;
    QList<int> porPlaca;            // columnas SECCION/CLAVE, en su orden
    QList<const ClaveQrl*> claves;  // la clave de cada una
    QStringList nombres;            // como vienen
};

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
        const qsizetype barra = nombre.indexOf(u'/');
        const ClaveQrl* clave =
            barra > 0 ? BuscaClaveQrl(nombre.left(barra).trimmed(), nombre.mid(barra + 1).trimmed()) : nullptr;
        if (!clave) {
            *error = QStringLiteral("%1 no es MAC, ARCHIVO ni una clave del archivo .qrl (SECCION/CLAVE, como "
                                    "CUENTA/CUENTA o WIFI/SSID1).")
                         .arg(Columna(i, nombre));
            return false;
        }
        if (clave->forma == FormaClave::Identidad) {
            *error = QStringLiteral("%1 es un dato de la placa, que se lee de ella y no se programa.").arg(Columna(i, nombre));
            return false;
        }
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

bool EsFilaEnBlanco(const QStringList& campos)
{
    for (const QString& c : campos)
        if (!c.isEmpty())
            return false;
    return true;
}
}

bool PartesCsv(const QString& linea, QChar separador, QStringList* campos)
{
    campos->clear();
    QString actual;
    bool entreComillas = false;
    for (qsizetype i = 0; i < linea.size(); ++i) {
        const QChar c = linea.at(i);
        if (entreComillas) {
            if (c == u'"') {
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
            entreComillas = true;
        } else if (c == separador) {
            campos->append(actual.trimmed());
            actual.clear();
        } else {
            actual.append(c);
        }
    }
    campos->append(actual.trimmed());
    return !entreComillas;
}

QString CampoCsv(const QString& texto, QChar separador)
{
    const bool comillas = texto.contains(separador) || texto.contains(u'"') || texto.contains(u'\n') || texto.contains(u'\r')
        || texto != texto.trimmed();
    if (!comillas)
        return texto;
    return u'"' + QString(texto).replace(QStringLiteral("\""), QStringLiteral("\"\"")) + u'"';
}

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
    const QByteArray bytes = f.read(kTamanoMaximo + 1);
    if (!AnalizaPlanLote(bytes, QFileInfo(ruta).absolutePath(), plan, error)) {
        *error = QStringLiteral("Plan \"%1\": %2").arg(nativa, *error);
        return false;
    }
    return true;
}

bool AnalizaPlanLote(const QByteArray& bytes, const QString& carpeta, PlanLote* plan, QString* error)
{
    plan->filas.clear();
    plan->columnas.clear();
    if (bytes.contains('\0')) {
        *error = QStringLiteral("no es un archivo de texto.");
        return false;
    }
    // UTF-8 (con o sin BOM); si no lo es, Windows-1252, como lo guarda una hoja de cálculo.
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString texto = utf8.decode(bytes);
    if (utf8.hasError())
        texto = QStringDecoder("windows-1252").decode(bytes);
    if (texto.startsWith(QChar(0xFEFF)))
        texto.remove(0, 1);
    const QStringList lineas = texto.split(u'\n');

    Cabecera cabecera;
    QChar separador;
    QStringList campos;
    for (int n = 0; n < lineas.size(); ++n) {
        QString linea = lineas.at(n);
        if (linea.endsWith(u'\r'))
            linea.chop(1);
        if (linea.trimmed().isEmpty() || linea.trimmed().startsWith(u'#'))
            continue;
        const int numero = n + 1;
        if (separador.isNull()) {
            // La cabecera decide el separador.
            separador = linea.contains(u';') && !linea.contains(u',') ? QChar(u';') : QChar(u',');
            if (!PartesCsv(linea, separador, &campos)) {
                *error = QStringLiteral("línea %1: comillas sin cerrar.").arg(numero);
                return false;
            }
            if (!AnalizaCabecera(campos, &cabecera, error))
                return false;
            for (int i : std::as_const(cabecera.porPlaca))
                plan->columnas.append(cabecera.nombres.at(i));
            continue;
        }
        if (!PartesCsv(linea, separador, &campos)) {
            *error = QStringLiteral("línea %1: comillas sin cerrar.").arg(numero);
            return false;
        }
        // Una fila vacía de la hoja de cálculo (",,,") no es una placa.
        if (EsFilaEnBlanco(campos))
            continue;
        for (int i = 0; i < campos.size(); ++i) {
            if (campos.at(i).isEmpty() || !cabecera.nombres.value(i).isEmpty())
                continue;
            *error = QStringLiteral("línea %1: %2 tiene \"%3\" pero la cabecera no le da nombre.")
                         .arg(numero)
                         .arg(Columna(i, QString()), campos.at(i));
            return false;
        }
        const QString mac = NormalizaMac(campos.value(cabecera.mac));
        if (mac.isEmpty()) {
            *error = QStringLiteral("línea %1: \"%2\" no es una dirección MAC.").arg(numero).arg(campos.value(cabecera.mac));
            return false;
        }
        const QString archivo = campos.value(cabecera.archivo);
        if (archivo.isEmpty()) {
            *error = QStringLiteral("línea %1: falta el archivo de la placa %2.").arg(numero).arg(mac);
            return false;
        }
        if (plan->Busca(mac) >= 0) {
            *error = QStringLiteral("línea %1: la placa %2 ya está en el plan.").arg(numero).arg(mac);
            return false;
        }
        FilaPlan fila;
        fila.mac = mac;
        fila.archivo = QDir::cleanPath(QDir(carpeta).absoluteFilePath(archivo));
        fila.linea = numero;
        for (int k = 0; k < cabecera.porPlaca.size(); ++k) {
            const QString valor = campos.value(cabecera.porPlaca.at(k));
            if (!valor.isEmpty())
                fila.valores.append({cabecera.nombres.at(cabecera.porPlaca.at(k)), cabecera.claves.at(k), valor});
        }
        plan->filas.append(fila);
    }
    if (plan->filas.isEmpty()) {
        *error = QStringLiteral("no tiene ninguna placa.");
        return false;
    }
    return true;
}

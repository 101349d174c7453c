/*
 * Keeps the simulated board's parameters as an index-to-text map, moving them between factory
 * defaults, a JSON state file and writes received from the link. Prepara builds the starting
 * memory in layers. Identity comes from the request, else from the file, else from sample
 * defaults. The file's values then go over the model's factory values, and the requested identity
 * goes on top. Escribe applies one write according to the parameter type, and Lectura reports
 * empty values as NULL. Values taken from the file or the identity are checked so that they can be
 * sent back inside a frame.
 */
#include "sim/AlmacenParametros.h"

#include <QFile>
#include <QJsonDocument>
#include <QSaveFile>

#include "base/Ajustes.h"
#include "sim/ParametrosPlaca.h"

namespace {
// The same literal is used in both directions: Lectura shows an empty value as NULL, and a Texto
// write of NULL stores an empty value.
const QString kNull = QStringLiteral("NULL");

// Identidad de una placa de muestra cuando no se indica otra.
IdentidadPlaca Completa(IdentidadPlaca id, const Ajustes& ajustes)
{
    // Only empty fields take a default; a given value is kept.
    auto siVacio = [](QString& campo, const QString& omision) {
        if (campo.isEmpty())
            campo = omision;
    };
    siVacio(id.modelo, QStringLiteral("QRL-LAN1"));
    siVacio(id.mac, QStringLiteral("00:1E:C0:5A:3B:01"));
    siVacio(id.serie, QStringLiteral("QS2410001"));
    siVacio(id.firmware, QStringLiteral("2.4.7"));
    siVacio(id.codigo, ajustes.Texto(Clave::CodigoFabrica));
    // Runs after serie has its default. With no serie given, this takes the last six characters of
    // "QS2410001" and yields "KV410001".
    siVacio(id.serieKorva, QStringLiteral("KV") + id.serie.right(6));
    return id;
}

// Palabras que acepta un interruptor o un protocolo, y lo que se guarda.
struct Palabra {
    TipoParametroPlaca tipo;
    QString llega;
    QString guarda;
};

const QList<Palabra>& Palabras()
{
    using T = TipoParametroPlaca;
    // Switches accept ON, OFF, 1 or 0, and protocols accept SIA, TALMO, 0 or 1; each stores a
    // single digit. Matching is exact, so lower-case "on" is rejected.
    static const QList<Palabra> palabras = {
        {T::Interruptor, "ON", "1"}, {T::Interruptor, "OFF", "0"}, {T::Interruptor, "1", "1"}, {T::Interruptor, "0", "0"},
        {T::Protocolo, "SIA", "0"},  {T::Protocolo, "TALMO", "1"}, {T::Protocolo, "0", "0"},   {T::Protocolo, "1", "1"},
    };
    return palabras;
}

bool Traduce(TipoParametroPlaca tipo, const QString& datos, QString* guarda)
{
    for (const Palabra& p : Palabras())
        if (p.tipo == tipo && p.llega == datos) {
            *guarda = p.guarda;
            return true;
        }
    return false;
}

// Un valor que no se puede devolver en una trama no entra en la memoria. Un
// LF sí se puede (la trama acaba en CR): así se simula una placa que lo manda.
QString ProblemaDeValor(const QString& valor)
{
    // Checks run in order, and only the first problem found is reported.
    if (valor.size() > AlmacenParametros::kLargoMaximoValor)
        return QStringLiteral("demasiado largo");
    if (valor.contains(u'\r'))
        return QStringLiteral("contiene un fin de línea (CR)");
    if (valor.contains(u']'))
        return QStringLiteral("contiene \"]\"");
    return {};
}
}

AlmacenParametros AlmacenParametros::DeFabrica(const IdentidadPlaca& identidad, const Ajustes& ajustes)
{
    AlmacenParametros a;
    const IdentidadPlaca id = Completa(identidad, ajustes);
    // Only parameters whose family mask overlaps the model's families are seeded, so another model
    // gets a different set of indices.
    for (const ParametroPlaca& p : ParametrosPlaca())
        if (p.familias & FamiliasDeModelo(id.modelo))
            a.valores_.insert(p.indice, p.valorFabrica);
    // The server entries come from the program settings and replace their factory values from the
    // table.
    a.valores_.insert(IndicePlaca::Servidor, ajustes.Texto(Clave::ServidorPrincipal));
    a.valores_.insert(IndicePlaca::ServidorTiempo, ajustes.Texto(Clave::ServidorTiempo));
    a.PonIdentidad(id);
    return a;
}

void AlmacenParametros::PonIdentidad(const IdentidadPlaca& id)
{
    const std::pair<const QString*, const QString*> campos[] = {
        {&IndicePlaca::Modelo, &id.modelo},     {&IndicePlaca::Mac, &id.mac},       {&IndicePlaca::Serie, &id.serie},
        {&IndicePlaca::Firmware, &id.firmware}, {&IndicePlaca::Codigo, &id.codigo}, {&IndicePlaca::SerieKorva, &id.serieKorva},
    };
    for (const auto& [indice, valor] : campos)
        if (!valor->isEmpty())
            valores_.insert(*indice, *valor);
}

bool AlmacenParametros::Prepara(const IdentidadPlaca& pedida, const QString& rutaEstado, const Ajustes& ajustes,
                                AlmacenParametros* salida, QString* error)
{
    QJsonObject archivo;
    // A missing file is not an error: archivo stays empty and the defaults apply. An unreadable
    // file, or one that is not a JSON object, does fail.
    if (!rutaEstado.isEmpty() && QFile::exists(rutaEstado) && !LeeArchivo(rutaEstado, &archivo, error))
        return false;

    // Lo indicado manda; si no, lo que la placa ya tenía guardado.
    auto deArchivo = [&archivo](const QString& indicado, const QString& indice) {
        return indicado.isEmpty() ? archivo.value(indice).toString() : indicado;
    };
    IdentidadPlaca id;
    id.modelo = deArchivo(pedida.modelo, IndicePlaca::Modelo);
    id.mac = deArchivo(pedida.mac, IndicePlaca::Mac);
    id.serie = deArchivo(pedida.serie, IndicePlaca::Serie);
    id.firmware = deArchivo(pedida.firmware, IndicePlaca::Firmware);
    id.codigo = deArchivo(pedida.codigo, IndicePlaca::Codigo);
    id.serieKorva = deArchivo(pedida.serieKorva, IndicePlaca::SerieKorva);

    AlmacenParametros a = DeFabrica(id, ajustes);
    // The file is laid over the factory values, so it can also change identity indices. All its
    // entries are validated before any is applied.
    if (!a.SobreponeJson(archivo, error)) {
        if (error)
            *error = rutaEstado + QStringLiteral(": ") + *error;
        return false;
    }
    // Applied again so that a non-empty requested field wins over the file's copy of the same
    // index.
    a.PonIdentidad(pedida);
    // Identity values from the request or from the defaults have not passed ProblemaDeValor, so
    // all six are checked here before the memory is handed out.
    for (const QString& indice : {IndicePlaca::Modelo, IndicePlaca::Mac, IndicePlaca::Serie, IndicePlaca::Firmware,
                                  IndicePlaca::Codigo, IndicePlaca::SerieKorva}) {
        const QString problema = ProblemaDeValor(a.Valor(indice));
        if (!problema.isEmpty()) {
            if (error)
                *error = QStringLiteral("el valor de %1 %2").arg(indice, problema);
            return false;
        }
    }
    *salida = std::move(a);
    return true;
}

bool AlmacenParametros::Existe(const QString& indice) const { return ExisteEnPlaca(indice, Modelo()); }

QString AlmacenParametros::Lectura(const QString& indice) const
{
    const QString v = Valor(indice);
    return v.isEmpty() ? kNull : v;
}

ResultadoEscritura AlmacenParametros::Escribe(const QString& indice, const QString& datos)
{
    // Indices unknown for this model give Ajeno before the parameter is looked up.
    if (!Existe(indice))
        return ResultadoEscritura::Ajeno;
    const ParametroPlaca* p = BuscaParametroPlaca(indice);
    // Length is checked before type, so an overlong write to a read-only index reports
    // ValorInvalido rather than SoloLectura.
    if (datos.size() > kLargoMaximoValor)
        return ResultadoEscritura::ValorInvalido;
    QString guarda;
    switch (p->tipo) {
    case TipoParametroPlaca::Identidad:
    case TipoParametroPlaca::Escaneo:
    case TipoParametroPlaca::PruebaRed:
        return ResultadoEscritura::SoloLectura;
    case TipoParametroPlaca::Interruptor:
    case TipoParametroPlaca::Protocolo:
        if (!Traduce(p->tipo, datos, &guarda))
            return ResultadoEscritura::ValorInvalido;
        break;
    case TipoParametroPlaca::Texto:
        // Writing NULL clears a text parameter; Lectura then answers NULL again.
        guarda = datos == kNull ? QString() : datos;
        break;
    }
    valores_.insert(indice, guarda);
    return ResultadoEscritura::Guardada;
}

QJsonObject AlmacenParametros::AJson() const
{
    QJsonObject o;
    for (auto it = valores_.cbegin(); it != valores_.cend(); ++it)
        o.insert(it.key(), it.value());
    return o;
}

bool AlmacenParametros::SobreponeJson(const QJsonObject& objeto, QString* error)
{
    // Entries are collected first and applied only when every one passes, so a bad file leaves
    // valores_ unchanged.
    QMap<QString, QString> nuevos;
    for (auto it = objeto.constBegin(); it != objeto.constEnd(); ++it) {
        QString problema;
        if (!EsIndiceValido(it.key()))
            problema = QStringLiteral("índice inválido \"%1\"").arg(it.key());
        else if (!it.value().isString())
            problema = QStringLiteral("el valor de %1 no es un texto").arg(it.key());
        else if (const QString p = ProblemaDeValor(it.value().toString()); !p.isEmpty())
            problema = QStringLiteral("el valor de %1 %2").arg(it.key(), p);
        if (!problema.isEmpty()) {
            if (error)
                *error = problema;
            return false;
        }
        nuevos.insert(it.key(), it.value().toString());
    }
    for (auto it = nuevos.cbegin(); it != nuevos.cend(); ++it)
        valores_.insert(it.key(), it.value());
    return true;
}

bool AlmacenParametros::Guarda(const QString& ruta, QString* error) const
{
    // QSaveFile writes to a temporary file and replaces ruta only on commit, so a failed write
    // leaves the previous state file as it was.
    QSaveFile f(ruta);
    if (!f.open(QIODevice::WriteOnly)) {
        if (error)
            *error = f.errorString();
        return false;
    }
    // Owner-only permissions are set on the temporary file, and again on the final path after
    // commit.
    f.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    f.write(QJsonDocument(AJson()).toJson(QJsonDocument::Indented));
    if (!f.commit()) {
        if (error)
            *error = f.errorString();
        return false;
    }
    QFile::setPermissions(ruta, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    return true;
}

bool AlmacenParametros::LeeArchivo(const QString& ruta, QJsonObject* objeto, QString* error)
{
    QFile f(ruta);
    if (!f.open(QIODevice::ReadOnly)) {
        if (error)
            *error = ruta + QStringLiteral(": ") + f.errorString();
        return false;
    }
    QJsonParseError e;
    const QJsonDocument doc = QJsonDocument::fromJson(f.readAll(), &e);
    // Valid JSON that is not an object, such as an array, is also rejected, with "otro tipo" in
    // the message.
    if (e.error != QJsonParseError::NoError || !doc.isObject()) {
        if (error)
            *error = ruta + QStringLiteral(": no es un objeto JSON (")
                + (e.error != QJsonParseError::NoError ? e.errorString() : QStringLiteral("otro tipo")) + QLatin1Char(')');
        return false;
    }
    *objeto = doc.object();
    return true;
}

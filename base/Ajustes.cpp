/*
 * Keeps a single static table that pairs each Clave with its INI name "Section/key", its default,
 * its type and, for numbers, its range. Every lookup by key or by name walks that table.
 * DesdeArchivo starts from the defaults and reads the file whole, after size, type and binary
 * checks. It then parses it line by line, tracking the current section, and checks each value with
 * InterpretaEntrada. Every problem goes both into the InformeAjustes for the user and into the
 * support log, and a value that fails keeps its default. Connection strings pass through
 * OcultaContrasenaConexion before any message or log line, and access codes go to the log through
 * Registro::Oculto.
 */
#include "base/Ajustes.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QStandardPaths>

#include "base/DireccionIpv4.h"
#include "base/RecorteBlancos.h"
#include "base/Registro.h"
#include "base/TextosError.h"

namespace {
// Picks the parsing rule in InterpretaEntrada and the wording in AdmiteEntrada; both switches have
// a case for each enumerator.
enum class Tipo {
    Puerto,
    Milisegundos,      // entero entre minimo y maximo
    Logico,            // true/false, sí/no, 1/0
    DireccionEscucha,  // IPv4 de un equipo, o 0.0.0.0 para todas
    DireccionDestino,  // IPv4 de difusión o de un equipo
    Servidor,          // nombre o dirección, sin blancos ni controles
    Codigo,            // código de acceso de una placa
    ConexionBase,      // cadena de conexión de libpq, sin contraseña; vacía: no se usa
    Nombre,            // un nombre corto para mostrar; vacío: el del sistema
};

// minimo and maximo are read only for Puerto and Milisegundos; other rows leave them at zero.
struct Entrada {
    Clave clave;
    const char* nombre;
    QVariant omision;
    Tipo tipo;
    int minimo = 0;
    int maximo = 0;
};

// Table ranges are in milliseconds; the largest, 24 * kHora = 86,400,000, still fits in an int.
constexpr int kSegundo = 1000;
constexpr int kMinuto = 60 * kSegundo;
constexpr int kHora = 60 * kMinuto;
constexpr int kMaximoServidor = 253;  // un nombre DNS completo
constexpr int kMaximoCodigo = 9;      // lo que admite el campo del código
constexpr int kMaximoConexion = 1000;
constexpr int kMaximoNombre = 64;
// LeeArchivo reads one byte past this cap, so getting more than 1 MiB proves the file is too big
// without reading it all.
constexpr qint64 kTamanoMaximo = 1024 * 1024;

// Los límites de los tiempos atrapan erratas (un cero de más o de menos), no
// imponen una forma de trabajar: por debajo del mínimo ninguna placa llega a
// contestar, por encima del máximo el programa parecería colgado.
const QList<Entrada>& Tabla()
{
    // Built once on first use. Every Clave needs a row here, because Busca has no fallback. If a
    // key or a name were repeated, both lookups would take the first row.
    static const QList<Entrada> tabla = {
        {Clave::DireccionEscucha, "Red/DireccionEscucha", QStringLiteral("0.0.0.0"), Tipo::DireccionEscucha},
        {Clave::PuertoTcp, "Red/PuertoTcp", 9880, Tipo::Puerto, 1, 65535},
        {Clave::PuertoUdp, "Red/PuertoUdp", 5000, Tipo::Puerto, 1, 65535},
        {Clave::DifusionGeneral, "Red/DifusionGeneral", QStringLiteral("255.255.255.255"), Tipo::DireccionDestino},
        {Clave::DifusionSubred, "Red/DifusionSubred", true, Tipo::Logico},
        {Clave::PausaMs, "Tiempos/PausaMs", 500, Tipo::Milisegundos, 0, 10 * kSegundo},
        {Clave::PausaLargaMs, "Tiempos/PausaLargaMs", 1000, Tipo::Milisegundos, 0, 10 * kSegundo},
        {Clave::AckMs, "Tiempos/AckMs", 3000, Tipo::Milisegundos, 100, kMinuto},
        {Clave::EsperaIdentificacionMs, "Tiempos/EsperaIdentificacionMs", 13000, Tipo::Milisegundos, 0, 10 * kMinuto},
        {Clave::EsperaLimiteMs, "Tiempos/EsperaLimiteMs", 25000, Tipo::Milisegundos, 100, kHora},
        {Clave::EsperaConexionMs, "Tiempos/EsperaConexionMs", 30000, Tipo::Milisegundos, 100, 24 * kHora},
        {Clave::BusquedaMs, "Tiempos/BusquedaMs", 3000, Tipo::Milisegundos, 100, 10 * kMinuto},
        {Clave::EscaneoWifiMs, "Tiempos/EscaneoWifiMs", 5000, Tipo::Milisegundos, 100, 10 * kMinuto},
        {Clave::PruebaWifiMs, "Tiempos/PruebaWifiMs", 30000, Tipo::Milisegundos, 100, 10 * kMinuto},
        {Clave::ServidorPrincipal, "Fabrica/ServidorPrincipal", QStringLiteral("monitoreo.quorel.com"), Tipo::Servidor},
        {Clave::ServidorTiempo, "Fabrica/ServidorTiempo", QStringLiteral("pool.ntp.org"), Tipo::Servidor},
        {Clave::CodigoFabrica, "Fabrica/CodigoAcceso", QStringLiteral("846203917"), Tipo::Codigo},
        {Clave::HistorialConexion, "HistorialCentral/Conexion", QString(), Tipo::ConexionBase},
        {Clave::HistorialTecnico, "HistorialCentral/Tecnico", QString(), Tipo::Nombre},
        {Clave::HistorialEquipo, "HistorialCentral/Equipo", QString(), Tipo::Nombre},
    };
    // The rows live for the whole program, so pointers returned by BuscaPorNombre never dangle.
    return tabla;
}

const Entrada& Busca(Clave c)
{
    for (const Entrada& e : Tabla())
        if (e.clave == c)
            return e;
    // Reached only by a Clave with no row in the table, which is undefined behaviour.
    Q_UNREACHABLE();
}

// Exact, case-sensitive match on the full "Section/key", so "red/puertotcp" counts as unknown.
const Entrada* BuscaPorNombre(const QString& nombre)
{
    for (const Entrada& e : Tabla())
        if (nombre == QLatin1String(e.nombre))
            return &e;
    return nullptr;
}

// Other_Control covers tab, CR and LF, so these also reject tabs inside values.
bool TieneControles(const QString& t)
{
    for (const QChar c : t)
        if (c.category() == QChar::Other_Control)
            return true;
    return false;
}

// Una contraseña en la cadena de conexión, como clave o dentro de una URI:
// en el archivo de ajustes quedaría en claro.
const QRegularExpression& ContrasenaComoClave()
{
    // Group 1 requires the start or a blank, "?" or "&" before "password", so "mypassword=x" does
    // not match. Group 3 takes a quoted value or everything up to a blank or "&". Example: "host=a
    // password = 'x y'" becomes "host=a password = ***".
    static const QRegularExpression r(QStringLiteral(R"((^|[\s?&])(password\s*=\s*)('[^']*'|[^\s&]*))"),
                                      QRegularExpression::CaseInsensitiveOption);
    return r;
}

const QRegularExpression& ContrasenaEnUri()
{
    static const QRegularExpression r(QStringLiteral(R"((://[^/@\s:]*):[^/@\s]*@)"));
    return r;
}

bool TieneContrasena(const QString& conexion)
{
    return conexion.contains(ContrasenaComoClave()) || conexion.contains(ContrasenaEnUri());
}

std::optional<QVariant> InterpretaEntrada(const Entrada& e, const QString& bruto)
{
    // Each type is checked on the trimmed text, so " 9880 " is read as 9880 and stored trimmed.
    const QString t = RecortaBlancos(bruto);
    switch (e.tipo) {
    case Tipo::Puerto:
    case Tipo::Milisegundos: {
        bool ok = false;
        // Base 10 only, so "0x10" fails. "-5" parses but falls below every minimum, and an int
        // overflow leaves ok false.
        const int v = t.toInt(&ok, 10);
        if (!ok || v < e.minimo || v > e.maximo)
            return std::nullopt;
        return QVariant(v);
    }
    case Tipo::Logico: {
        // toLower lets "SÍ" and "True" through; "yes" and "off" are rejected.
        const QString l = t.toLower();
        if (l == QLatin1String("true") || l == QLatin1String("1") || l == QStringLiteral("sí") || l == QLatin1String("si"))
            return QVariant(true);
        if (l == QLatin1String("false") || l == QLatin1String("0") || l == QLatin1String("no"))
            return QVariant(false);
        return std::nullopt;
    }
    case Tipo::DireccionEscucha: {
        const std::optional<quint32> a = LeeIpv4(t);
        if (!a || (*a != 0 && !EsIpv4Unicast(*a)))
            return std::nullopt;
        return QVariant(t);
    }
    case Tipo::DireccionDestino: {
        const std::optional<quint32> a = LeeIpv4(t);
        if (!a || (*a >> 24) == 0 || EsIpv4Multidifusion(*a))
            return std::nullopt;
        return QVariant(t);
    }
    case Tipo::Servidor:
        // Empty is refused. Only the space is checked among blanks; tabs are caught as controls.
        if (t.isEmpty() || t.size() > kMaximoServidor || t.contains(u' ') || TieneControles(t))
            return std::nullopt;
        return QVariant(t);
    case Tipo::Codigo:
        // Length 1 to 9, with any printable characters; there is no digits-only rule.
        if (t.isEmpty() || t.size() > kMaximoCodigo || TieneControles(t))
            return std::nullopt;
        return QVariant(t);
    // Qt separa las opciones de la conexión con ";": uno dentro de un valor
    // partiría la cadena.
    case Tipo::ConexionBase:
        // Only a size limit, so an empty string passes and means no central history.
        if (t.size() > kMaximoConexion || TieneControles(t) || t.contains(u';') || TieneContrasena(t))
            return std::nullopt;
        return QVariant(t);
    case Tipo::Nombre:
        // Empty passes and means the system's own name.
        if (t.size() > kMaximoNombre || TieneControles(t))
            return std::nullopt;
        return QVariant(t);
    }
    // Reached only by a Tipo value outside the enumerators.
    return std::nullopt;
}

// Fills the "se espera ..." part of a DesdeArchivo problem, for example "un puerto entre 1 y
// 65535".
QString AdmiteEntrada(const Entrada& e)
{
    switch (e.tipo) {
    case Tipo::Puerto:
        return QStringLiteral("un puerto entre %1 y %2").arg(e.minimo).arg(e.maximo);
    case Tipo::Milisegundos:
        return QStringLiteral("un número entero de milisegundos entre %1 y %2").arg(e.minimo).arg(e.maximo);
    case Tipo::Logico:
        return QStringLiteral("true o false");
    case Tipo::DireccionEscucha:
        return QStringLiteral("una dirección IPv4 de este PC, como 192.168.1.10, o 0.0.0.0 para todas");
    case Tipo::DireccionDestino:
        return QStringLiteral("una dirección IPv4 de difusión o de un equipo, como 255.255.255.255 o 192.168.1.255");
    case Tipo::Servidor:
        return QStringLiteral("un nombre de servidor o una dirección, sin espacios, de hasta %1 caracteres").arg(kMaximoServidor);
    case Tipo::Codigo:
        return QStringLiteral("un código de 1 a %1 caracteres").arg(kMaximoCodigo);
    case Tipo::ConexionBase:
        return QStringLiteral("una conexión de PostgreSQL como \"host=servidor dbname=quorel user=tecnico\" (o "
                              "\"service=...\"), sin \";\" y sin contraseña: la contraseña va en ~/.pgpass (o el "
                              "archivo de PGPASSFILE), nunca en los ajustes");
    case Tipo::Nombre:
        return QStringLiteral("un nombre de hasta %1 caracteres").arg(kMaximoNombre);
    }
    return {};
}

// El valor por omisión como se escribiría en el archivo.
QString ComoTexto(const QVariant& v)
{
    // An empty string default prints as "", which DesdeArchivo turns into "No se usa." instead of
    // naming a value.
    if (v.typeId() == QMetaType::Bool)
        return v.toBool() ? QStringLiteral("true") : QStringLiteral("false");
    return v.toString();
}

QString Nativa(const QString& ruta) { return QDir::toNativeSeparators(ruta); }

// El archivo entero, o el motivo por el que no se puede usar.
std::optional<QByteArray> LeeArchivo(const QString& ruta, bool debeExistir, QString* motivo)
{
    // motivo must not be null. It stays empty only for a missing file that need not exist, which
    // DesdeArchivo reads as "no file, no problem".
    const QFileInfo info(ruta);
    if (!info.exists()) {
        if (debeExistir)
            *motivo = QStringLiteral("no existe");
        return std::nullopt;
    }
    if (info.isDir()) {
        *motivo = QStringLiteral("es una carpeta");
        return std::nullopt;
    }
    // Abrir una tubería para leerla espera, sin fin, a que alguien escriba.
    if (!info.isFile()) {
        *motivo = QStringLiteral("no es un archivo normal (es una tubería, un dispositivo o algo parecido)");
        return std::nullopt;
    }
    QFile f(ruta);
    if (!f.open(QIODevice::ReadOnly)) {
        *motivo = TextoErrorArchivo(f.error(), f.errorString());
        return std::nullopt;
    }
    // Reads at most kTamanoMaximo + 1 bytes, enough to tell an oversized file from a full-size
    // one.
    const QByteArray bytes = f.read(kTamanoMaximo + 1);
    if (f.error() != QFileDevice::NoError) {
        *motivo = TextoErrorArchivo(f.error(), f.errorString());
        return std::nullopt;
    }
    if (bytes.size() > kTamanoMaximo) {
        *motivo = QStringLiteral("es demasiado grande para ser un archivo de ajustes");
        return std::nullopt;
    }
    // Any NUL byte counts as binary, so a UTF-16 file is refused, not misread.
    if (bytes.contains('\0')) {
        *motivo = QStringLiteral("no es un archivo de texto (tiene datos binarios)");
        return std::nullopt;
    }
    return bytes;
}

// Un valor como puede verse en el registro de soporte: un código de acceso,
// solo por su largo.
QString ParaRegistro(const Entrada& e, const QString& valor)
{
    // Connection strings are logged with any password masked; every other type is logged as is.
    if (e.tipo == Tipo::ConexionBase)
        return Registro::Valor(OcultaContrasenaConexion(valor));
    return e.tipo == Tipo::Codigo ? Registro::Oculto(valor) : Registro::Valor(valor);
}

// Un valor entre comillas, como lo escriben algunos editores de INI.
QString SinComillas(const QString& v)
{
    // Strips only one enclosing pair of double quotes, with no unescaping. A lone "\"" stays, and
    // single quotes are kept.
    if (v.size() >= 2 && v.startsWith(u'"') && v.endsWith(u'"'))
        return v.mid(1, v.size() - 2);
    return v;
}
}

QString OcultaContrasenaConexion(const QString& conexion)
{
    QString t = conexion;
    // The key=value form is replaced first, then the URI form; both run on every call.
    t.replace(ContrasenaComoClave(), QStringLiteral("\\1\\2***"));
    t.replace(ContrasenaEnUri(), QStringLiteral("\\1:***@"));
    return t;
}

QString InformeAjustes::Texto() const
{
    // When the file was unreadable, the note names the default general broadcast, since all
    // traffic then goes there.
    QString t = problemas.join(u'\n');
    if (ilegible)
        t += QStringLiteral("\nSe usan los valores por omisión (difusión a %1).")
                 .arg(Ajustes::PorOmision(Clave::DifusionGeneral).toString());
    return t;
}

Ajustes::Ajustes()
{
    // Every key starts at its default, so a value that was never read keeps that default.
    for (const Entrada& e : Tabla())
        valores_.insert(int(e.clave), e.omision);
}

Ajustes Ajustes::DesdeArchivo(const QString& ruta, InformeAjustes* informe, bool debeExistir)
{
    Ajustes a;
    InformeAjustes propio;
    // The caller's report is optional; it is reset so problems from an earlier read do not carry
    // over.
    InformeAjustes& inf = informe ? *informe : propio;
    inf = InformeAjustes();
    inf.ruta = ruta;
    // An empty path gives the defaults with an empty report.
    if (ruta.isEmpty())
        return a;
    const QString enArchivo = QStringLiteral("Ajustes \"%1\"").arg(Nativa(ruta));
    QString motivo;
    const std::optional<QByteArray> bytes = LeeArchivo(ruta, debeExistir, &motivo);
    if (!bytes) {
        ANOTA_DETALLE(RegistroAjustes,
                      motivo.isEmpty() ? QStringLiteral("no hay archivo de ajustes en %1: rigen los valores por "
                                                        "omisión")
                                             .arg(Registro::Valor(Nativa(ruta)))
                                       : QStringLiteral("no se pudo leer el archivo de ajustes %1 (%2): rigen "
                                                        "los valores por omisión")
                                             .arg(Registro::Valor(Nativa(ruta)), motivo));
        // An empty motivo means only that the file is missing, which is logged but not reported to
        // the user.
        if (!motivo.isEmpty()) {
            inf.ilegible = true;
            inf.problemas.append(QStringLiteral("No se pudo leer el archivo de ajustes \"%1\": %2.").arg(Nativa(ruta), motivo));
        }
        return a;
    }

    ANOTA_DETALLE(RegistroAjustes, QStringLiteral("lee el archivo de ajustes %1").arg(Registro::Valor(Nativa(ruta))));
    // Invalid UTF-8 becomes replacement characters instead of failing the read.
    QString texto = QString::fromUtf8(*bytes);
    if (texto.startsWith(QChar(0xFEFF)))
        texto.remove(0, 1);
    // Only CRLF is normalised; a lone CR stays inside its line.
    texto.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    const QStringList lineas = texto.split(u'\n');
    // La línea donde se dio cada ajuste: uno repetido se avisa.
    QHash<int, qsizetype> dadas;
    QString seccion;
    for (qsizetype i = 0; i < lineas.size(); ++i) {
        const QString linea = RecortaBlancos(lineas.at(i));
        const QString donde = enArchivo + QStringLiteral(", línea %1: ").arg(i + 1);
        // Comments are whole lines only: "; note" after a value stays part of that value.
        if (linea.isEmpty() || linea.startsWith(u';') || linea.startsWith(u'#'))
            continue;
        if (linea.startsWith(u'[')) {
            if (!linea.endsWith(u']')) {
                inf.problemas.append(donde + QStringLiteral("la sección no se cierra con \"]\"; se ignoran sus claves."));
                // Keys under an unclosed section are dropped with no message of their own; a
                // section literally named "?" behaves the same way.
                seccion = QStringLiteral("?");
                continue;
            }
            seccion = RecortaBlancos(linea.mid(1, linea.size() - 2));
            continue;
        }
        const qsizetype igual = linea.indexOf(u'=');
        // -1 means there is no "="; 0 means an empty key, as in "=5".
        if (igual <= 0) {
            inf.problemas.append(donde + QStringLiteral("no es ni una sección ni \"clave=valor\"; se ignora."));
            continue;
        }
        // Checked after the syntax test, so broken lines inside a skipped section are still
        // reported.
        if (seccion == QLatin1String("?"))
            continue;
        // A key before any section gets a leading "/", for example "/PuertoTcp", which is never
        // known.
        const QString nombre = seccion + u'/' + RecortaBlancos(linea.left(igual));
        const QString valor = SinComillas(RecortaBlancos(linea.mid(igual + 1)));
        const Entrada* e = BuscaPorNombre(nombre);
        if (!e) {
            inf.problemas.append(donde + QStringLiteral("%1 no es un ajuste conocido; se ignora.").arg(nombre));
            ANOTA_DETALLE(RegistroAjustes,
                          QStringLiteral("línea %1: %2 no es un ajuste conocido").arg(QString::number(i + 1), nombre));
            continue;
        }
        const auto antes = dadas.constFind(int(e->clave));
        if (antes != dadas.constEnd())
            inf.problemas.append(donde
                                 + QStringLiteral("%1 se da dos veces (líneas %2 y %3); la de la línea %2 no se usa.")
                                       .arg(nombre)
                                       .arg(*antes + 1)
                                       .arg(i + 1));
        // The later line wins, because insert overwrites. Storing the latest line makes a third
        // copy name the second, not the first.
        dadas.insert(int(e->clave), i);
        const std::optional<QVariant> v = InterpretaEntrada(*e, valor);
        if (!v) {
            const QString visto = e->tipo == Tipo::ConexionBase ? OcultaContrasenaConexion(valor) : valor;
            const QString dicho = valor.isEmpty() ? QStringLiteral("%1 está vacío").arg(nombre)
                                                  : QStringLiteral("%1=%2 no sirve").arg(nombre, visto);
            const QString usado = ComoTexto(e->omision).isEmpty() ? QStringLiteral("No se usa.")
                                                                  : QStringLiteral("Se usa %1.").arg(ComoTexto(e->omision));
            inf.problemas.append(donde + QStringLiteral("%1: se espera %2. %3").arg(dicho, AdmiteEntrada(*e), usado));
            // Resets the key to its default even if an earlier line had a good value. Example:
            // "PuertoTcp=70000" under [Red] gives "Red/PuertoTcp=70000 no sirve: se espera un
            // puerto entre 1 y 65535. Se usa 9880."
            a.valores_.insert(int(e->clave), e->omision);
            ANOTA_DETALLE(
                RegistroAjustes,
                QStringLiteral("línea %1: %2=%3 no sirve; se usa %4")
                    .arg(QString::number(i + 1), nombre, ParaRegistro(*e, valor), ParaRegistro(*e, ComoTexto(e->omision))));
            continue;
        }
        a.valores_.insert(int(e->clave), *v);
        ANOTA_DETALLE(RegistroAjustes,
                      QStringLiteral("línea %1: %2=%3").arg(QString::number(i + 1), nombre, ParaRegistro(*e, ComoTexto(*v))));
    }
    return a;
}

QString Ajustes::RutaDelUsuario()
{
    // A non-empty environment variable is used verbatim; otherwise the file sits at a fixed
    // relative path in the generic config location.
    const QString propia = qEnvironmentVariable("QUOREL_AJUSTES");
    if (!propia.isEmpty())
        return propia;
    return QDir(QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation))
        .filePath(QStringLiteral("Quorel/ajustes.ini"));
}

Ajustes Ajustes::DelUsuario(InformeAjustes* informe)
{
    // The file must exist only when the environment variable named it.
    return DesdeArchivo(RutaDelUsuario(), informe, !qEnvironmentVariable("QUOREL_AJUSTES").isEmpty());
}

// Falls back to the table default if the key is absent from valores_.
QVariant Ajustes::Valor(Clave c) const { return valores_.value(int(c), Busca(c).omision); }

QString Ajustes::NombreClave(Clave c) { return QString::fromLatin1(Busca(c).nombre); }

QVariant Ajustes::PorOmision(Clave c) { return Busca(c).omision; }

// The same rules as file values, so every other source of a value is checked alike.
std::optional<QVariant> Ajustes::Interpreta(Clave c, const QString& texto) { return InterpretaEntrada(Busca(c), texto); }

QString Ajustes::Admite(Clave c) { return AdmiteEntrada(Busca(c)); }

/*
 * Turns the command line into the simulated board's options and builds its help, both driven by
 * one table of OpcionLinea rows. Each row holds a group, a name, a value placeholder, a
 * description and an Aplica closure that checks the option's values, writes them into an
 * OpcionesPlaca and returns an error text, or an empty string when they are accepted.
 * AnalizaOpciones registers every row with QCommandLineParser, answers help, version and stray
 * arguments first, seeds the ports from Ajustes, then runs the closures of the given options in
 * table order and stops at the first error.
 */
#include "sim/OpcionesPlaca.h"

#include <QCommandLineParser>
#include <QHostAddress>
#include <QRegularExpression>
#include <functional>

#include "base/Ajustes.h"
#include "base/VersionPrograma.h"
#include "sim/ParametrosPlaca.h"

namespace {
using Aplica = std::function<QString(OpcionesPlaca&, const QStringList&)>;

// RevisaCodigo enforces this limit, while the --codigo description in the table writes 9 as
// literal text, so both have to change together.
constexpr int kLargoMaximoCodigo = 9;
const QString kVersion = QStringLiteral(QUOREL_VERSION);

// One row of the option table. nombre is registered without dashes, an empty valor makes the
// option a switch, descripcion may hold the {tcp} and {udp} placeholders that the help replaces
// with ports from Ajustes, and aplica returns an empty string when the values are accepted.
struct OpcionLinea {
    QString grupo;
    QString nombre;
    QString valor;  // vacío: interruptor sin valor
    QString descripcion;
    Aplica aplica;
};

// Options that take one value keep only their last occurrence, so "--modelo A --modelo B" sets B;
// an empty list yields an empty string, which the callers treat as missing.
QString Ultimo(const QStringList& v) { return v.isEmpty() ? QString() : v.last(); }

// Lo que un campo de identidad exige además de poder viajar; vacío si vale.
using Revisa = std::function<QString(const QString&)>;

// Un campo de identidad viaja en la respuesta UDP (separada por ";") y en
// tramas (que acaban en CR). Un LF sí viaja: una placa con uno en su firmware
// es de las que el programa no debe dejar partir una línea de su salida.
Aplica Identidad(QString IdentidadPlaca::*campo, Revisa revisa = {})
{
    // Checks run in order: empty, then each forbidden character, then the field's own check, and
    // the first failure is returned; for "AB;C" the message names ";". The field is written only
    // when every check passes.
    return [campo, revisa](OpcionesPlaca& o, const QStringList& v) -> QString {
        const QString t = Ultimo(v);
        if (t.isEmpty())
            return QStringLiteral("no puede ir vacío");
        // A carriage return is reported by name because the raw character would not show in the
        // message.
        for (const QChar c : {QChar(u';'), QChar(u']'), QChar(u'\r')})
            if (t.contains(c))
                return QStringLiteral("no puede contener \"%1\"").arg(c == u'\r' ? QStringLiteral("CR") : QString(c));
        if (revisa) {
            const QString problema = revisa(t);
            if (!problema.isEmpty())
                return problema;
        }
        o.identidad.*campo = t;
        return {};
    };
}

// Seis pares de cifras hexadecimales, separados todos por ":" o todos por "-",
// o sin separar. Se guarda tal como se escribió: la placa la cuenta así.
QString RevisaMac(const QString& t)
{
    // The first pair is followed by an optional ':' or '-' captured in group 1, and the
    // backreference makes the four later separators repeat it: "00:1A:2B:3C:4D:5E" and
    // "001A2B3C4D5E" match, "00:1A-2B:3C:4D:5E" does not.
    static const QRegularExpression forma(QStringLiteral("^[0-9A-Fa-f]{2}(?:([:-]?)[0-9A-Fa-f]{2}(?:\\1[0-9A-Fa-f]{2}){4})$"));
    if (forma.match(t).hasMatch())
        return {};
    return QStringLiteral("\"%1\" no es una dirección MAC (por ejemplo 00:1A:2B:3C:4D:5E)").arg(t);
}

// El programa no deja teclear un código más largo, así que una placa con uno
// así no se podría programar nunca.
QString RevisaCodigo(const QString& t)
{
    // size() counts UTF-16 units, so ten ASCII characters fail while nine pass.
    if (t.size() > kLargoMaximoCodigo)
        return QStringLiteral("el código de acceso tiene como máximo %1 caracteres").arg(kLargoMaximoCodigo);
    // Only C0 control characters and DEL are refused; letters outside ASCII pass.
    for (const QChar c : t)
        if (c.unicode() < 0x20 || c.unicode() == 0x7F)
            return QStringLiteral("el código de acceso no puede llevar caracteres de control");
    return {};
}

Aplica Milisegundos(int TiemposPlaca::*campo)
{
    return [campo](OpcionesPlaca& o, const QStringList& v) -> QString {
        bool ok = false;
        // toInt fails on an empty or non-integer text such as "1.5", so ok catches both; zero is
        // accepted and only negatives are refused.
        const int ms = Ultimo(v).toInt(&ok);
        if (!ok || ms < 0)
            return QStringLiteral("debe ser un número de milisegundos");
        o.tiempos.*campo = ms;
        return {};
    };
}

Aplica Interruptor(bool OpcionesPlaca::*campo)
{
    return [campo](OpcionesPlaca& o, const QStringList&) -> QString {
        o.*campo = true;
        return {};
    };
}

Aplica Texto(QString OpcionesPlaca::*campo)
{
    return [campo](OpcionesPlaca& o, const QStringList& v) -> QString {
        if (Ultimo(v).isEmpty())
            return QStringLiteral("no puede ir vacío");
        o.*campo = Ultimo(v);
        return {};
    };
}

// Besides three-digit indices, accepts the "*" that FallosPlaca's lookups treat as matching any
// index.
bool EsIndiceOComodin(const QString& t) { return EsIndiceValido(t) || t == QStringView(FallosPlaca::kCualquiera); }

// Índices repetibles y separados por comas: --sin-ack 016,017 --sin-ack 045.
Aplica Indices(QSet<QString> FallosPlaca::*campo)
{
    // Every occurrence is read and split on commas with blanks trimmed, so "--sin-ack 016,017
    // --sin-ack 045" yields 016, 017 and 045; a bad entry stops at once, and AnalizaOpciones then
    // discards the partly filled options.
    return [campo](OpcionesPlaca& o, const QStringList& v) -> QString {
        for (const QString& lista : v)
            for (const QString& i : lista.split(u',')) {
                if (!EsIndiceOComodin(i.trimmed()))
                    return QStringLiteral("\"%1\" no es un índice de tres dígitos ni \"*\"").arg(i);
                (o.fallos.*campo).insert(i.trimmed());
            }
        return {};
    };
}

// IDX:VALOR, repetible.
bool Par(const QString& t, QString* indice, QString* valor)
{
    // Splitting at the first colon lets the value hold more colons: "062:ERROR: x" gives index 062
    // and value "ERROR: x". Only the index is trimmed, and it must be three digits or "*".
    const qsizetype dos = t.indexOf(u':');
    if (dos < 0)
        return false;
    *indice = t.left(dos).trimmed();
    *valor = t.mid(dos + 1);
    return EsIndiceOComodin(*indice);
}

QString AplicaAckTardio(OpcionesPlaca& o, const QStringList& v)
{
    for (const QString& t : v) {
        QString indice, valor;
        bool ok = false;
        // When Par fails, ms is -1 and ok stays false, so one check covers both cases: "045:250"
        // stores 250, while "045" or "045:x" is refused. A later entry for the same index replaces
        // the earlier one, and "*:100" becomes the delay AckTardioMs falls back to.
        const int ms = Par(t, &indice, &valor) ? valor.toInt(&ok) : -1;
        if (!ok || ms < 0)
            return QStringLiteral("\"%1\" no tiene la forma IDX:MS").arg(t);
        o.fallos.ackTardioMs.insert(indice, ms);
    }
    return {};
}

QString AplicaResultadoPrueba(OpcionesPlaca& o, const QStringList& v)
{
    for (const QString& t : v) {
        QString indice, valor;
        // Par lets "*" through, but here only the two test indices named in the error text are
        // accepted.
        if (!Par(t, &indice, &valor) || (indice != IndicePlaca::Prueba1 && indice != IndicePlaca::Prueba2))
            return QStringLiteral("\"%1\" no tiene la forma 062:TEXTO o 063:TEXTO").arg(t);
        // The value is not trimmed and may be empty, in which case an empty fixed result is
        // stored.
        if (valor.contains(u']') || valor.contains(u'\r'))
            return QStringLiteral("el resultado no puede contener \"]\" ni CR");
        o.resultadoPrueba.insert(indice, valor);
    }
    return {};
}

Aplica Puerto(quint16 OpcionesPlaca::*campo)
{
    return [campo](OpcionesPlaca& o, const QStringList& v) -> QString {
        bool ok = false;
        // Zero and anything above 65535 are refused; a minus sign makes toUInt fail.
        const uint p = Ultimo(v).toUInt(&ok);
        if (!ok || p == 0 || p > 65535)
            return QStringLiteral("debe ser un puerto entre 1 y 65535");
        o.*campo = quint16(p);
        return {};
    };
}

QString AplicaReglaCrc(OpcionesPlaca& o, const QStringList& v)
{
    const QString t = Ultimo(v);
    if (t == QLatin1String("bytes"))
        o.reglaCrc = ReglaCrc::Bytes;
    else if (t == QLatin1String("caracter"))
        o.reglaCrc = ReglaCrc::Caracter;
    else
        return QStringLiteral("\"%1\" no es bytes ni caracter").arg(t);
    return {};
}

// HOST:PUERTO, HOST o :PUERTO; sin puerto vale el de búsqueda de los ajustes.
QString AplicaEscuchaUdp(OpcionesPlaca& o, const QStringList& v)
{
    const QString t = Ultimo(v);
    const qsizetype dos = t.lastIndexOf(u':');
    const QString host = dos < 0 ? t : t.left(dos);
    if (dos >= 0) {
        bool ok = false;
        const uint p = t.mid(dos + 1).toUInt(&ok);
        if (!ok || p > 65535)
            return QStringLiteral("\"%1\" no tiene la forma HOST:PUERTO").arg(t);
        o.puertoUdp = quint16(p);
    }
    o.hostUdp = host.isEmpty() ? QStringLiteral("0.0.0.0") : host;
    // QHostAddress parses only numeric addresses, so a name such as "localhost" comes out with an
    // unknown protocol and is refused, as is any IPv6 address.
    if (QHostAddress(o.hostUdp).protocol() != QAbstractSocket::IPv4Protocol)
        return QStringLiteral("\"%1\" no es una dirección IPv4").arg(o.hostUdp);
    o.escuchaUdp = true;
    return {};
}

QString AplicaIp(OpcionesPlaca& o, const QStringList& v)
{
    // Only ';' is refused, since the IP travels in the ';'-separated search reply; an empty value
    // is allowed and leaves ipAnunciada empty.
    if (Ultimo(v).contains(u';'))
        return QStringLiteral("no puede contener \";\"");
    o.ipAnunciada = Ultimo(v);
    return {};
}

QString AplicaRedes(OpcionesPlaca& o, const QStringList& v)
{
    const QString t = Ultimo(v);
    // Line feeds are refused here too, unlike in the identity fields.
    if (t.contains(u']') || t.contains(u'\r') || t.contains(u'\n'))
        return QStringLiteral("no puede contener \"]\" ni fines de línea");
    o.redes = t;
    return {};
}

QString AplicaDesconectarTras(OpcionesPlaca& o, const QStringList& v)
{
    bool ok = false;
    const int n = Ultimo(v).toInt(&ok);
    if (!ok || n < 0)
        return QStringLiteral("debe ser un número de peticiones");
    o.fallos.desconectarTras = n;
    return {};
}

QString AplicaCallada(OpcionesPlaca& o, const QStringList&)
{
    o.fallos.callada = true;
    return {};
}

// Built once, on first use. Row order fixes both the help layout and the order in which
// AnalizaOpciones applies options, and the rows of a group must stay together: the help prints a
// heading whenever the group changes, so a split group would get two headings.
const QList<OpcionLinea>& Tabla()
{
    static const QString identidad = QStringLiteral("Identidad de la placa");
    static const QString conexion = QStringLiteral("Conexión");
    static const QString memoria = QStringLiteral("Memoria y registro");
    static const QString tiempos = QStringLiteral("Tiempos (milisegundos)");
    static const QString fallos = QStringLiteral("Fallos a propósito (IDX: tres dígitos o \"*\"; se pueden repetir)");
    static const QList<OpcionLinea> tabla = {
        {identidad, "modelo", "MODELO", "Código de modelo: " + ModelosConocidos().join(", ") + " (QRL-LAN1 si no se indica).",
         Identidad(&IdentidadPlaca::modelo)},
        {identidad, "mac", "MAC", "Dirección MAC de la placa (022): seis pares hexadecimales, como 00:1A:2B:3C:4D:5E.",
         Identidad(&IdentidadPlaca::mac, RevisaMac)},
        {identidad, "serie", "SERIE", "Número de serie (021).", Identidad(&IdentidadPlaca::serie)},
        {identidad, "firmware", "VERSION", "Versión de firmware (018).", Identidad(&IdentidadPlaca::firmware)},
        {identidad, "codigo", "CODIGO",
         "Código de acceso de programación (016), de hasta 9 caracteres; por omisión, el de fábrica de los ajustes.",
         Identidad(&IdentidadPlaca::codigo, RevisaCodigo)},
        {identidad, "serie-korva", "SERIE", "Serie del protocolo KORVA (036).", Identidad(&IdentidadPlaca::serieKorva)},

        {conexion,
         "directo",
         {},
         "Conectarse ya a --host:--puerto, reintentando si nadie escucha.",
         Interruptor(&OpcionesPlaca::directo)},
        {conexion, "host", "HOST", "Programa al que se conecta en modo directo (127.0.0.1).", Texto(&OpcionesPlaca::host)},
        {conexion, "puerto", "PUERTO", "Puerto TCP del programa, en modo directo y tras una orden de conexión ({tcp}).",
         Puerto(&OpcionesPlaca::puerto)},
        {conexion, "escucha-udp", "HOST:PUERTO",
         "Esperar la búsqueda y las órdenes de conexión en esa dirección (puerto {udp} si se omite).", AplicaEscuchaUdp},
        {conexion, "ip", "IP", "IP que anuncia al contestar una búsqueda (por omisión, la de la escucha o la de la red).",
         AplicaIp},
        {conexion, "puerto-pc-udp", "PUERTO",
         "Puerto UDP del programa, al que contesta la búsqueda (por omisión, el de --escucha-udp).",
         Puerto(&OpcionesPlaca::puertoPcUdp)},
        {conexion,
         "responde-al-origen",
         {},
         "Contestar la búsqueda al puerto de origen del datagrama, no al puerto UDP del programa.",
         Interruptor(&OpcionesPlaca::respondeAlOrigen)},
        {conexion, "regla-crc", "bytes|caracter",
         "CRC de las tramas, al armarlas y al comprobarlas: el de los bytes que viajan (bytes, por omisión) o el del "
         "byte bajo del código de cada carácter (caracter, como algunas placas antiguas). Solo difieren si el cuerpo "
         "lleva € ’ “ ” u otro carácter de 0x80 a 0x9F en Windows-1252.",
         AplicaReglaCrc},
        {conexion,
         "una-vez",
         {},
         "Terminar cuando se cierra la primera conexión, en vez de reiniciarse.",
         Interruptor(&OpcionesPlaca::unaVez)},

        {memoria, "estado", "ARCHIVO.json", "Cargar la memoria de la placa de ese archivo y guardarla al cambiar y al salir.",
         Texto(&OpcionesPlaca::estado)},
        {memoria, "registro", "ARCHIVO", "Registrar cada trama en ese archivo (añade) en vez de en la salida de errores.",
         Texto(&OpcionesPlaca::registro)},
        {memoria, "redes", "LISTA", "Redes que ve la placa, respuesta de 047: \"SSID,nivel|SSID,nivel\".", AplicaRedes},
        {memoria, "resultado-prueba", "IDX:TEXTO",
         "Respuesta fija a la prueba de red 062 o 063 (OK, ERROR u otro); si no, OK cuando la red guardada está "
         "entre las vistas y tiene contraseña.",
         AplicaResultadoPrueba},
        {memoria,
         "vacio-escritura",
         {},
         "Tomar \"#IDX[]\" de un parámetro escribible como escritura vacía, no como lectura.",
         Interruptor(&OpcionesPlaca::vacioEsEscritura)},

        {tiempos, "retardo-respuesta-ms", "MS", "De la petición a la respuesta (20).",
         Milisegundos(&TiemposPlaca::retardoRespuestaMs)},
        {tiempos, "retardo-escaneo-ms", "MS", "Búsqueda de redes, 047 (2000).", Milisegundos(&TiemposPlaca::retardoEscaneoMs)},
        {tiempos, "retardo-prueba-ms", "MS", "Prueba de red, 062 y 063 (5000).", Milisegundos(&TiemposPlaca::retardoPruebaMs)},
        {tiempos, "retardo-orden-ms", "MS", "De la orden de conexión al primer intento (300).",
         Milisegundos(&TiemposPlaca::retardoOrdenMs)},
        {tiempos, "reintento-ms", "MS", "Entre intentos de conexión (1000).", Milisegundos(&TiemposPlaca::reintentoMs)},
        {tiempos, "reintento-total-ms", "MS", "Cuánto insiste antes de rendirse (60000).",
         Milisegundos(&TiemposPlaca::reintentoTotalMs)},
        {tiempos, "plazo-conexion-ms", "MS", "Espera de cada intento de conexión (5000).",
         Milisegundos(&TiemposPlaca::plazoConexionMs)},
        {tiempos, "reinicio-ms", "MS", "Reinicio tras perder la conexión directa, antes de volver a conectarse (3000).",
         Milisegundos(&TiemposPlaca::reinicioMs)},

        {fallos, "sin-ack", "IDX[,IDX]", "No confirmar nunca la escritura de esos índices.", Indices(&FallosPlaca::sinAck)},
        {fallos, "ack-tardio", "IDX:MS", "Confirmar la escritura de ese índice con ese retraso.", AplicaAckTardio},
        {fallos, "ignora-escritura", "IDX[,IDX]", "Confirmar la escritura de esos índices pero conservar el valor anterior.",
         Indices(&FallosPlaca::ignoraEscritura)},
        {fallos, "crc-malo", "IDX[,IDX]", "La primera respuesta a ese índice lleva un CRC malo (una sola vez).",
         Indices(&FallosPlaca::crcMalo)},
        {fallos, "sin-respuesta", "IDX[,IDX]", "No contestar nunca la lectura de esos índices.",
         Indices(&FallosPlaca::sinRespuesta)},
        {fallos, "desconectar-tras", "N", "Cerrar la conexión al recibir la petición número N, sin contestarla.",
         AplicaDesconectarTras},
        {fallos, "callada", {}, "Conectarse y registrar, pero no contestar nada.", AplicaCallada},
    };
    return tabla;
}

// Corta el texto en palabras para que quepa en el ancho de la columna.
QStringList Parte(const QString& texto, int ancho)
{
    // Greedy wrap on single spaces: a word joins the line while the line stays within the width,
    // and a word longer than the width sits alone on its own line, uncut. With width 10, "uno dos
    // tres cuatro" gives "uno dos", "tres", "cuatro".
    QStringList lineas;
    QString actual;
    for (const QString& palabra : texto.split(u' ', Qt::SkipEmptyParts)) {
        if (!actual.isEmpty() && actual.size() + 1 + palabra.size() > ancho) {
            lineas << actual;
            actual.clear();
        }
        actual += (actual.isEmpty() ? QString() : QStringLiteral(" ")) + palabra;
    }
    if (!actual.isEmpty())
        lineas << actual;
    return lineas;
}
}

QString TextoAyudaPlaca(const Ajustes& ajustes)
{
    // Como la ayuda de los programas GNU: nada pasa de 80 columnas.
    constexpr int kColumna = 32, kAncho = 80 - kColumna;
    QString t = QStringLiteral("Uso: placa-simulada [opciones] (--directo | --escucha-udp HOST:PUERTO)\n"
                               "Placa comunicadora Quorel simulada: se conecta al programa, contesta lecturas\n"
                               "y escrituras de parámetros y la búsqueda por UDP. Termina limpia con SIGINT o\n"
                               "SIGTERM.\n");
    QString grupo;
    for (const OpcionLinea& o : Tabla()) {
        if (o.grupo != grupo) {
            grupo = o.grupo;
            t += QLatin1Char('\n') + grupo + QStringLiteral(":\n");
        }
        const QString descripcion = QString(o.descripcion)
                                        .replace(QStringLiteral("{tcp}"), ajustes.Texto(Clave::PuertoTcp))
                                        .replace(QStringLiteral("{udp}"), ajustes.Texto(Clave::PuertoUdp));
        QString izquierda = QStringLiteral("  --") + o.nombre + (o.valor.isEmpty() ? QString() : u' ' + o.valor);
        // A left part of 32 characters or more would run into the text, so it gets a line of its
        // own and the description starts below it at column 32.
        if (izquierda.size() >= kColumna) {
            t += izquierda + QLatin1Char('\n');
            izquierda.clear();
        }
        for (const QString& l : Parte(descripcion, kAncho)) {
            // The first line pads the option name to column 32; clearing it makes the continuation
            // lines pad with blanks only.
            t += izquierda.leftJustified(kColumna) + l + QLatin1Char('\n');
            izquierda.clear();
        }
    }
    // The leading newline is part of the padded string, so the width is one more, which keeps
    // "Esta ayuda." at column 32 like the rows above.
    t += QStringLiteral("\n  -h, --help").leftJustified(kColumna + 1) + QStringLiteral("Esta ayuda.\n");
    t += QStringLiteral("  --version").leftJustified(kColumna) + QStringLiteral("Nombre y versión.\n");
    return t;
}

QString TextoVersionPlaca() { return QStringLiteral("placa-simulada (Programador Quorel) ") + kVersion + QLatin1Char('\n'); }

ResultadoOpciones AnalizaOpciones(const QStringList& argumentos, const Ajustes& ajustes, OpcionesPlaca* opciones,
                                  QString* mensaje)
{
    QCommandLineParser parser;
    // Single-dash words such as -directo are read as long options instead of clusters of
    // one-letter switches.
    parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
    const QCommandLineOption ayuda(QStringList{QStringLiteral("h"), QStringLiteral("help")});
    const QCommandLineOption version(QStringLiteral("version"));
    parser.addOption(ayuda);
    parser.addOption(version);
    for (const OpcionLinea& o : Tabla())
        parser.addOption(o.valor.isEmpty() ? QCommandLineOption(o.nombre) : QCommandLineOption(o.nombre, {}, o.valor));

    // Unknown names get their own message listing every one of them; other failures, such as a
    // missing value, use the parser's text.
    if (!parser.parse(argumentos)) {
        *mensaje = parser.unknownOptionNames().isEmpty()
            ? parser.errorText()
            : QStringLiteral("opción desconocida: ") + parser.unknownOptionNames().join(QStringLiteral(", "));
        return ResultadoOpciones::Error;
    }
    // Help is checked before version and before any closure runs, so "--help" answers even when
    // other values are invalid.
    if (parser.isSet(ayuda)) {
        *mensaje = TextoAyudaPlaca(ajustes);
        return ResultadoOpciones::Ayuda;
    }
    if (parser.isSet(version)) {
        *mensaje = TextoVersionPlaca();
        return ResultadoOpciones::Version;
    }
    if (!parser.positionalArguments().isEmpty()) {
        *mensaje = QStringLiteral("argumento de más: ") + parser.positionalArguments().first();
        return ResultadoOpciones::Error;
    }

    // Ports are seeded from Ajustes before the closures run, so --puerto overrides them and
    // --escucha-udp without a port keeps the settings' UDP port.
    OpcionesPlaca o;
    o.puerto = quint16(ajustes.Entero(Clave::PuertoTcp));
    o.puertoUdp = quint16(ajustes.Entero(Clave::PuertoUdp));
    // Options are applied in table order, not command-line order, and the first rejected one ends
    // the analysis: with "--puerto 0 --mac zz" the error names --mac, which comes earlier in the
    // table.
    for (const OpcionLinea& l : Tabla()) {
        if (!parser.isSet(l.nombre))
            continue;
        const QString problema = l.aplica(o, parser.values(l.nombre));
        if (!problema.isEmpty()) {
            *mensaje = QStringLiteral("--") + l.nombre + QStringLiteral(": ") + problema;
            return ResultadoOpciones::Error;
        }
    }
    // At least one way of reaching the program is needed; both may be given.
    if (!o.directo && !o.escuchaUdp) {
        *mensaje = QStringLiteral("indique --directo o --escucha-udp HOST:PUERTO (o ambas)");
        return ResultadoOpciones::Error;
    }
    *opciones = o;
    // Only this path writes *opciones, so on Error, Ayuda or Version the caller's options stay as
    // they were.
    return ResultadoOpciones::Seguir;
}

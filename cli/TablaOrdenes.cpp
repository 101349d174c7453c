/*
 * Builds the tables of commands and options, together with the per-option functions that check a
 * value and store it in Opciones. CreaOpciones and CreaOrdenes run once, on the first call to
 * TablaOpciones and TablaOrdenes, and fill function-local statics. Because of that, the pointers
 * returned by BuscaOpcion, BuscaOrden and DefinicionOrden::Opciones stay valid for the rest of the
 * program. Each option's aplica returns an empty string on success or a message for the user.
 * DefinicionOrden::Rechazo combines the option's own list of commands with the command's
 * sinLlegada list to decide whether that option may go with that command.
 */
#include "cli/TablaOrdenes.h"

#include <QHostAddress>
#include <QRegularExpression>
#include <cmath>
#include <optional>

#include "base/Ajustes.h"
#include "base/DireccionIpv4.h"
#include "base/DireccionMac.h"
#include "base/RecorteBlancos.h"

namespace {
// Lo que admite --desde.
const QDate kPrimeraFecha(2000, 1, 1);
const QDate kUltimaFecha(2100, 12, 31);
// Lo que las placas y los temporizadores distinguen: el milisegundo.
constexpr double kSegundosMinimos = 0.001;

// The same message is returned by GuardaLlegada and AplicaMac whenever a second arrival option
// shows up.
const QString kSoloUnaLlegada = QStringLiteral("Use solo una de --mac, --cualquiera o --directo.");

// Quotes the rejected value with « and » in error messages.
QString Comillas(const QString& t) { return QStringLiteral("«") + t + QStringLiteral("»"); }

// "2.5" o "2,5": en castellano la coma decimal es la de siempre.
std::optional<double> Segundos(const QString& t)
{
    QString n = RecortaBlancos(t);
    if (n.count(u',') == 1 && !n.contains(u'.'))
        n.replace(u',', u'.');
    bool ok = false;
    const double v = n.toDouble(&ok);
    if (!ok || !std::isfinite(v) || v < kSegundosMinimos || v > kSegundosMaximos)
        return std::nullopt;
    return v;
}

// destino is written only when the value is valid, so a bad option leaves the earlier value
// untouched.
QString GuardaSegundos(const QString& opcion, const QString& v, double& destino)
{
    const std::optional<double> s = Segundos(v);
    if (!s)
        return QStringLiteral("%1 necesita un número de segundos entre %2 y %3 (como 2.5 o 2,5), no %4.")
            .arg(opcion, QString::number(kSegundosMinimos), QString::number(kSegundosMaximos), Comillas(v));
    destino = *s;
    return {};
}

// Lo mismo que admite el ajuste que la opción reemplaza.
QString GuardaPuerto(const QString& opcion, Clave clave, const QString& v, std::optional<int>& destino)
{
    // The option is parsed by the setting it replaces, and Ajustes::Admite describes the accepted
    // values in the message. destino stays unset unless parsing succeeds.
    const std::optional<QVariant> p = Ajustes::Interpreta(clave, v);
    if (!p)
        return QStringLiteral("%1 necesita %2, no %3.").arg(opcion, Ajustes::Admite(clave), Comillas(v));
    destino = p->toInt();
    return {};
}

QString GuardaLlegada(Opciones& o, Llegada llegada)
{
    // Whichever arrival option comes second is rejected, even a repeat of the first: --cualquiera
    // --cualquiera fails too.
    if (o.llegada != Llegada::Ninguna)
        return kSoloUnaLlegada;
    o.llegada = llegada;
    return {};
}

QString AplicaMac(Opciones& o, const QString& v)
{
    if (o.llegada != Llegada::Ninguna)
        return kSoloUnaLlegada;
    // The address is checked with EsMac and stored normalized, so later comparisons see a single
    // spelling.
    if (!EsMac(v))
        return QStringLiteral("--mac necesita una dirección MAC (por ejemplo 00:1A:2B:3C:4D:5E).");
    o.llegada = Llegada::Mac;
    o.mac = NormalizaMac(v);
    return {};
}

QString AplicaCodigo(Opciones& o, const QString& v)
{
    if (v.isEmpty())
        return QStringLiteral("--codigo necesita un código.");
    // The limit counts UTF-16 code units of the QString, not bytes.
    if (v.size() > 9)
        return QStringLiteral("El código de verificación tiene como máximo 9 caracteres.");
    o.codigo = v;
    return {};
}

// Va en la orden de conexión: la placa se conecta a esa dirección.
QString AplicaRed(Opciones& o, const QString& v)
{
    // The address must parse and be unicast. The stored text is rebuilt from the parsed number, so
    // it always has the dotted form that QHostAddress prints.
    const std::optional<quint32> d = LeeIpv4(v);
    if (!d || !EsIpv4Unicast(*d))
        return QStringLiteral("--red necesita la dirección IPv4 de este PC en la red de las placas, como "
                              "192.168.1.10 (ni 0.0.0.0, ni de difusión, ni de multidifusión), no %1.")
            .arg(Comillas(v));
    o.red = QHostAddress(*d).toString();
    return {};
}

QString AplicaDifusion(Opciones& o, const QString& v)
{
    const std::optional<QVariant> d = Ajustes::Interpreta(Clave::DifusionGeneral, v);
    if (!d)
        return QStringLiteral("--difusion necesita %1, no %2.").arg(Ajustes::Admite(Clave::DifusionGeneral), Comillas(v));
    // The stored value is the string form of what the DifusionGeneral setting parsed, not the raw
    // argument.
    o.difusion = d->toString();
    return {};
}

QString AplicaDesde(Opciones& o, const QString& v)
{
    // Cuatro cifras de año: "yyyy" de Qt también toma "-2026" (el año 2027
    // antes de Cristo) o "+2026".
    static const QRegularExpression forma(QStringLiteral("^[0-9]{4}-[0-9]{2}-[0-9]{2}$"));
    // Blanks are trimmed before the shape test. fromString then rejects dates with the right shape
    // that do not exist, such as 2026-02-30, and gives an invalid QDate.
    const QString fecha = RecortaBlancos(v);
    // A shape mismatch also yields an invalid QDate, so both kinds of failure reach the same
    // message.
    o.desde = forma.match(fecha).hasMatch() ? QDate::fromString(fecha, QStringLiteral("yyyy-MM-dd")) : QDate();
    if (!o.desde.isValid())
        return QStringLiteral("--desde necesita una fecha AAAA-MM-DD (por ejemplo 2026-10-06), no %1.").arg(Comillas(v));
    // Nada se anotó antes de que existiera el programa; después de 2100 es una errata.
    if (o.desde < kPrimeraFecha || o.desde > kUltimaFecha)
        return QStringLiteral("--desde necesita una fecha entre %1 y %2, no %3.")
            .arg(kPrimeraFecha.toString(Qt::ISODate), kUltimaFecha.toString(Qt::ISODate), Comillas(v));
    return {};
}

QString AplicaFraseArchivo(Opciones& o, const QString& v)
{
    // Only the path is stored here; the file is not opened.
    if (v.isEmpty())
        return QStringLiteral("--frase-archivo necesita la ruta del archivo que tiene la frase.");
    o.fraseArchivo = v;
    return {};
}

// Command lists for options limited to certain commands; they feed DefinicionOpcion::ordenes.
const QStringList kHistorial{QStringLiteral("historial")};
const QStringList kProgramarYLote{QStringLiteral("programar"), QStringLiteral("lote")};

// Each entry follows the field order of DefinicionOpcion: names, value name, help, manual detail,
// group, completion, allowed commands (empty means all), off-command message and apply function.
// The order of this table is the order that DefinicionOrden::Opciones keeps.
QList<DefinicionOpcion> CreaOpciones()
{
    using G = GrupoOpcion;
    using C = Completado;
    // Converts UTF-8 literals, so accented help text reaches the QString intact.
    auto s = [](const char* t) { return QString::fromUtf8(t); };
    QList<DefinicionOpcion> t;
    t.append({{"mac"},
              "MAC",
              s("Busca y manda la orden de conexión para esa placa."),
              s("Por ejemplo 00:1A:2B:3C:4D:5E, 00-1a-2b-3c-4d-5e o 001a2b3c4d5e. Con historial no llama a ninguna "
                "placa: elige las operaciones de esa."),
              G::Llegada,
              C::Mac,
              {},
              {},
              AplicaMac});
    // Flag options ignore the value argument and only record their arrival mode.
    t.append({{"cualquiera"},
              {},
              s("Orden de conexión para cualquier placa."),
              {},
              G::Llegada,
              C::Nada,
              {},
              {},
              [](Opciones& o, const QString&) { return GuardaLlegada(o, Llegada::Cualquiera); }});
    t.append({{"directo"},
              {},
              s("Solo escuchar (placa configurada para conexión directa)."),
              s("La placa está configurada para conectarse directamente a este PC."),
              G::Llegada,
              C::Nada,
              {},
              {},
              [](Opciones& o, const QString&) { return GuardaLlegada(o, Llegada::Directo); }});
    t.append({{"codigo"},
              "C",
              s("Código de verificación (por omisión QUOREL_CODIGO o el de fábrica). Si la placa lo rechaza y la "
                "entrada es una terminal, se pide sin mostrarlo."),
              s("Tiene como máximo 9 caracteres. En la línea de órdenes queda a la vista de quien liste los procesos; "
                "en la variable QUOREL_CODIGO, no."),
              G::Otras,
              C::Nada,
              {},
              {},
              AplicaCodigo});
    t.append({{"red"},
              "IP",
              s("Dirección de este PC en la red de las placas (por omisión la primera red local)."),
              {},
              G::Otras,
              C::Nada,
              {},
              {},
              AplicaRed});
    t.append({{"puerto-tcp"},
              "N",
              s("Puerto en el que se escucha a las placas (9880)."),
              {},
              G::Otras,
              C::Nada,
              {},
              {},
              [](Opciones& o, const QString& v) {
                  // Each port lambda passes its own option name and Clave, so the message names
                  // the option that failed.
                  return GuardaPuerto(QStringLiteral("--puerto-tcp"), Clave::PuertoTcp, v, o.puertoTcp);
              }});
    t.append({{"puerto-udp"},
              "N",
              s("Puerto de búsqueda y órdenes de conexión (5000)."),
              {},
              G::Otras,
              C::Nada,
              {},
              {},
              [](Opciones& o, const QString& v) {
                  return GuardaPuerto(QStringLiteral("--puerto-udp"), Clave::PuertoUdp, v, o.puertoUdp);
              }});
    t.append({{"difusion"},
              "DIRECCION",
              s("Destino de la búsqueda y de las órdenes de conexión (255.255.255.255 y la difusión de la red)."),
              {},
              G::Otras,
              C::Nada,
              {},
              {},
              AplicaDifusion});
    // All the seconds options share GuardaSegundos, each writing to its own field of Opciones.
    t.append({{"segundos"},
              "S",
              s("Duración de la búsqueda (3). Los segundos admiten decimales con punto o con coma (2.5 o 2,5), "
                "hasta 86400."),
              {},
              G::Otras,
              C::Nada,
              {},
              {},
              [](Opciones& o, const QString& v) { return GuardaSegundos(QStringLiteral("--segundos"), v, o.segundos); }});
    t.append({{"espera"},
              "S",
              s("Segundos de espera de la conexión (30)."),
              {},
              G::Otras,
              C::Nada,
              {},
              {},
              [](Opciones& o, const QString& v) { return GuardaSegundos(QStringLiteral("--espera"), v, o.espera); }});
    t.append({{"espera-identificacion"},
              "S",
              s("Segundos desde la conexión hasta identificar (13)."),
              {},
              G::Otras,
              C::Nada,
              {},
              {},
              [](Opciones& o, const QString& v) {
                  return GuardaSegundos(QStringLiteral("--espera-identificacion"), v, o.esperaIdentificacion);
              }});
    t.append({{"espera-respuesta"},
              "S",
              s("Silencio de la placa que se da por perdida (10)."),
              {},
              G::Otras,
              C::Nada,
              {},
              {},
              [](Opciones& o, const QString& v) {
                  return GuardaSegundos(QStringLiteral("--espera-respuesta"), v, o.esperaRespuesta);
              }});
    // Limited to programar and lote through kProgramarYLote, with its own message for other
    // commands; it only sets a flag.
    t.append({{"verificar"},
              {},
              s("Después lee la placa y la compara con el archivo."),
              s("Un parámetro que la placa confirmó y no guardó termina con el código 6."),
              G::Otras,
              C::Nada,
              kProgramarYLote,
              s("--verificar es de «programar» y de «lote»."),
              [](Opciones& o, const QString&) {
                  o.verificar = true;
                  return QString();
              }});
    t.append({{"solo-diferencias"},
              {},
              s("Primero lee la placa y escribe solo lo que difiere."),
              {},
              G::Otras,
              C::Nada,
              kProgramarYLote,
              s("--solo-diferencias es de «programar» y de «lote»."),
              [](Opciones& o, const QString&) {
                  o.soloDiferencias = true;
                  return QString();
              }});
    // Completado::Archivo lets completion offer any file here. The option is allowed with four
    // commands, listed inline.
    t.append({{"frase-archivo"},
              "RUTA",
              s("La frase de los archivos para otro equipo, en la primera línea de ese archivo. Si no, QUOREL_FRASE; "
                "si no, se pide en la terminal sin mostrarla (dos veces al exportar). Nunca como valor en la línea "
                "de órdenes."),
              {},
              G::Otras,
              C::Archivo,
              {QStringLiteral("programar"), QStringLiteral("comparar"), QStringLiteral("lote"), QStringLiteral("exportar")},
              s("--frase-archivo es de «programar», «comparar», «lote» y «exportar»."),
              AplicaFraseArchivo});
    // --desde and --csv share one off-command message, so either one used outside historial names
    // both.
    t.append({{"desde"},
              "AAAA-MM-DD",
              s("Solo desde ese día (incluido)."),
              s("Entre 2000-01-01 y 2100-12-31."),
              G::Otras,
              C::Nada,
              kHistorial,
              s("--desde y --csv son solo para «historial»."),
              AplicaDesde});
    t.append({{"csv"},
              {},
              s("En CSV, una fila por operación."),
              s("Con sus valores en la última columna."),
              G::Otras,
              C::Nada,
              kHistorial,
              s("--desde y --csv son solo para «historial»."),
              [](Opciones& o, const QString&) {
                  o.csv = true;
                  return QString();
              }});
    // --central and --pendientes are limited the same way and also share a message.
    t.append({{"central"},
              {},
              s("El de toda la empresa."),
              {},
              G::Otras,
              C::Nada,
              kHistorial,
              s("--central y --pendientes son solo para «historial»."),
              [](Opciones& o, const QString&) {
                  o.central = true;
                  return QString();
              }});
    t.append({{"pendientes"},
              {},
              s("Lo que espera para enviarse a la empresa."),
              {},
              G::Otras,
              C::Nada,
              kHistorial,
              s("--central y --pendientes son solo para «historial»."),
              [](Opciones& o, const QString&) {
                  o.pendientes = true;
                  return QString();
              }});
    t.append({{"json"},
              {},
              s("Resultado en JSON."),
              s("Con --json, también un error de uso sale en JSON."),
              G::Otras,
              C::Nada,
              {},
              {},
              [](Opciones& o, const QString&) {
                  o.json = true;
                  return QString();
              }});
    t.append({{"si"}, {}, s("Contesta Sí a las preguntas."), {}, G::Otras, C::Nada, {}, {}, [](Opciones& o, const QString&) {
                  o.si = true;
                  return QString();
              }});
    // Long name first, so Largo() gives --verboso while Firma() still lists -v before it.
    t.append({{"verboso", "v"},
              {},
              s("Registro de actividad y registro para soporte en la salida de errores."),
              s("Enciende todas las categorías quorel.* (ver REGISTRO PARA SOPORTE)."),
              G::Otras,
              C::Nada,
              {},
              {},
              [](Opciones& o, const QString&) {
                  o.verboso = true;
                  return QString();
              }});
    // La ayuda y la versión terminan el análisis: no guardan nada.
    t.append({{"help", "h", "ayuda"},
              {},
              s("Muestra la ayuda (tras una orden, la de esa orden) y termina."),
              {},
              G::Otras,
              C::Nada,
              {},
              {},
              nullptr});
    // Like help, a null aplica here means the option stores nothing.
    t.append({{"version"}, {}, s("Muestra el nombre y la versión y termina."), {}, G::Otras, C::Nada, {}, {}, nullptr});
    return t;
}

// Builds a file argument; its palabras list stays empty.
ArgumentoOrden Archivo(const char* nombre, Completado c) { return {QString::fromUtf8(nombre), c, {}}; }
// The display name joins the words with '|', so {"1", "2"} shows as 1|2, while completion offers
// each word.
ArgumentoOrden Palabras(const QStringList& palabras) { return {palabras.join(u'|'), Completado::Palabras, palabras}; }

const QString kNoLlamaPlaca = QStringLiteral("no llama a ninguna placa");
// Long names of every arrival option, matched by Rechazo against each option's first name.
const QStringList kTodasLasLlegadas{QStringLiteral("mac"), QStringLiteral("cualquiera"), QStringLiteral("directo")};

// Each command lists one or more forms, each with its own synopsis and help. The trailing true
// sets exigeLlegada for leer, programar, comparar, fabrica and wifi.
QList<DefinicionOrden> CreaOrdenes()
{
    auto s = [](const char* t) { return QString::fromUtf8(t); };
    // One argument definition is reused by every command that takes a .qrl file.
    const ArgumentoOrden qrl = Archivo("ARCHIVO.qrl", Completado::ArchivoQrl);
    QList<DefinicionOrden> t;
    // Putting all three arrival options in sinLlegada makes Rechazo refuse them with this message.
    t.append({"buscar",
              {{Orden::Buscar,
                {},
                "[--red IP] [--segundos S] [--json]",
                s("Busca placas en la red de la dirección IP (por omisión la primera red local) y lista MAC, Modelo, "
                  "Firmware, Serie e IP.")}},
              kTodasLasLlegadas,
              s("«buscar» no usa --mac, --cualquiera ni --directo."),
              {}});
    t.append({"leer",
              {{Orden::Leer, {qrl}, {}, s("Espera la placa, la identifica, comprueba el código, lee todo y guarda el archivo.")}},
              {},
              {},
              {},
              true});
    t.append({"programar",
              {{Orden::Programar,
                {qrl},
                "[--verificar] [--solo-diferencias]",
                s("Carga el archivo, comprueba los campos y programa la placa. Las preguntas de la programación se "
                  "contestan con --si.")}},
              {},
              {},
              {},
              true});
    t.append({"comparar",
              {{Orden::Comparar,
                {qrl},
                {},
                s("Lee la placa sin tocar nada y la compara con el archivo: una línea SECCION/CLAVE por diferencia, con "
                  "los dos valores (de una contraseña, solo \"distinta\").")}},
              {},
              {},
              {},
              true});
    t.append({"fabrica", {{Orden::Fabrica, {}, "--si", s("Devuelve la placa a valores de fábrica.")}}, {}, {}, {}, true});
    // Two forms share the name wifi. The second takes two fixed-word arguments, so its synopsis is
    // wifi probar 1|2.
    t.append({"wifi",
              {{Orden::WifiEscanear, {Palabras({"escanear"})}, {}, s("Lista las redes WiFi que ve la placa.")},
               {Orden::WifiProbar,
                {Palabras({"probar"}), Palabras({"1", "2"})},
                {},
                s("Prueba la red WiFi principal (1) o secundaria (2).")}},
              {},
              {},
              {},
              true});
    // Only mac is in sinLlegada, so --cualquiera and --directo stay allowed. exigeLlegada is
    // false, so lote also runs with no arrival option.
    t.append({"lote",
              {{Orden::Lote,
                {Archivo("PLAN.csv", Completado::ArchivoCsv)},
                {},
                s("Programa varias placas a la vez: columnas MAC y ARCHIVO (rutas relativas a la carpeta del plan) y, "
                  "si hace falta, SECCION/CLAVE del .qrl con el valor de cada placa (CUENTA/CUENTA, WIFI/SSID1...), y "
                  "CODIGO ACTUAL con el código de acceso que cada placa tiene ahora. Todo se revisa antes de llamar a "
                  "ninguna placa. Manda una orden de conexión por MAC, o solo escucha con --directo. Admite "
                  "--verificar y --solo-diferencias.")}},
              {"mac"},
              s("«lote» toma las MAC del plan: use --cualquiera, --directo o ninguna."),
              {}});
    t.append({"exportar",
              {{Orden::Exportar,
                {qrl, Archivo("DESTINO.qrl", Completado::ArchivoQrl)},
                {},
                s("Copia la configuración para otro equipo: sus contraseñas se protegen con una frase (al menos 12 "
                  "caracteres) en lugar de la clave de esta cuenta, y se abren en cualquier PC con esa frase.")}},
              kTodasLasLlegadas,
              QStringLiteral("«exportar» ") + kNoLlamaPlaca + s(": no usa --mac, --cualquiera ni --directo."),
              {}});
    // Both forms map to Orden::Historial and differ only in synopsis and help. --mac is not in
    // sinLlegada, so it is accepted and selects operations. This is the only command with a
    // non-empty sinArgumentos.
    t.append({"historial",
              {{Orden::Historial,
                {},
                "[--central] [--mac MAC] [--desde AAAA-MM-DD] [--json|--csv]",
                s("Lo hecho con las placas desde la ventana, quorel o el lote: fecha, operación, placa, resultado y "
                  "valores (de las contraseñas, solo su huella). La más nueva primero. Con --central, el de toda la "
                  "empresa (técnico y PC de cada operación), del servidor de [HistorialCentral].")},
               {Orden::Historial,
                {},
                "--pendientes [--json]",
                s("Cuántas operaciones de este PC esperan para enviarse al historial de la empresa, y por qué falló el "
                  "último envío.")}},
              {"cualquiera", "directo"},
              QStringLiteral("«historial» ") + kNoLlamaPlaca + s(": no usa --cualquiera ni --directo."),
              s("«historial» no lleva argumentos: filtre con --mac y --desde.")});
    return t;
}
}

// Short names come first with one dash, then long names with two, whatever their order in nombres,
// then the value name: {"help", "h", "ayuda"} gives -h, --help, --ayuda.
QString DefinicionOpcion::Firma() const
{
    QStringList partes;
    for (const QString& n : nombres)
        if (n.size() == 1)
            partes.append(QStringLiteral("-") + n);
    for (const QString& n : nombres)
        if (n.size() > 1)
            partes.append(QStringLiteral("--") + n);
    QString f = partes.join(QStringLiteral(", "));
    if (!valor.isEmpty())
        f += u' ' + valor;
    return f;
}

// For example, the second wifi form gives wifi probar 1|2, and buscar with conOpciones adds its
// bracketed options.
QString DefinicionOrden::Sintaxis(const FormaOrden& f, bool conOpciones) const
{
    QStringList partes{nombre};
    for (const ArgumentoOrden& a : f.argumentos)
        partes.append(a.nombre);
    if (conOpciones && !f.opcionesEnSinopsis.isEmpty())
        partes.append(f.opcionesEnSinopsis);
    return partes.join(u' ');
}

// Filters the whole option table through Rechazo. An option is dropped if it is outside its own
// command list or named in sinLlegada. The pointers point into the static table.
QList<const DefinicionOpcion*> DefinicionOrden::Opciones() const
{
    QList<const DefinicionOpcion*> r;
    for (const DefinicionOpcion& o : TablaOpciones())
        if (Rechazo(o).isEmpty())
            r.append(&o);
    return r;
}

QList<QCommandLineOption> DefinicionOrden::OpcionesQt() const
{
    QList<QCommandLineOption> r;
    for (const DefinicionOpcion* o : Opciones()) {
        // An empty valor gives QCommandLineOption no value name, so Qt treats the option as a
        // flag.
        QCommandLineOption q(o->nombres, o->ayuda, o->valor);
        r.append(q);
    }
    return r;
}

// The command check comes first, so an option outside its commands reports that before sinLlegada
// is consulted. sinLlegada is matched on the first (long) name. For example, --mac with historial
// passes EsDeOrden because its list is empty, and mac is not in {cualquiera, directo}, so it is
// accepted.
QString DefinicionOrden::Rechazo(const DefinicionOpcion& opcion) const
{
    if (!opcion.EsDeOrden(nombre))
        return opcion.fueraDeSuOrden.isEmpty() ? QStringLiteral("%1 no es de «%2».").arg(opcion.Largo(), nombre)
                                               : opcion.fueraDeSuOrden;
    return sinLlegada.contains(opcion.nombres.first()) ? porQueSinLlegada : QString();
}

const QList<DefinicionOpcion>& TablaOpciones()
{
    // A function-local static, built on the first call and kept, so references and pointers into
    // it remain valid.
    static const QList<DefinicionOpcion> tabla = CreaOpciones();
    return tabla;
}

const QList<DefinicionOrden>& TablaOrdenes()
{
    static const QList<DefinicionOrden> tabla = CreaOrdenes();
    return tabla;
}

// Exact match on any name without dashes, case included; the first option in table order wins.
const DefinicionOpcion* BuscaOpcion(const QString& nombre)
{
    for (const DefinicionOpcion& o : TablaOpciones())
        if (o.nombres.contains(nombre))
            return &o;
    return nullptr;
}

const DefinicionOrden* BuscaOrden(const QString& nombre)
{
    for (const DefinicionOrden& o : TablaOrdenes())
        if (o.nombre == nombre)
            return &o;
    return nullptr;
}

QString ListaOrdenes()
{
    QStringList nombres;
    for (const DefinicionOrden& o : TablaOrdenes())
        nombres.append(o.nombre);
    // The last name is joined with " e ", giving buscar, leer, ... e historial. The table built
    // above has nine commands, so takeLast always has an element.
    const QString ultimo = nombres.takeLast();
    return nombres.join(QStringLiteral(", ")) + QStringLiteral(" e ") + ultimo;
}

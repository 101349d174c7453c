/*
 * Builds the texts derived from the command and option tables: the general and per-command help,
 * the roff fragments that fill marks in a manual page template, and the bash completion table that
 * fills a completion script template. Help text is laid out in two columns by Linea and then
 * wrapped by AjustaColumnas. Roff pieces pass through Roff so that dashes, backslashes and a
 * leading dot or quote survive. The bash pieces are case branches keyed by command name and by the
 * arguments already typed. All three read TablaOrdenes and TablaOpciones, so a change to those
 * tables changes every output.
 */
#include "cli/TextosOrdenes.h"

#include <QMap>

#include "base/AjusteColumnas.h"
#include "base/VersionPrograma.h"
#include "cli/Opciones.h"
#include "cli/TablaOrdenes.h"

namespace {
// La columna de las descripciones, como en los programas GNU.
constexpr int kColumnaAyuda = 25;

// "  --espera S             Segundos..." (la firma larga, sola en su línea).
QString Linea(const QString& firma, const QString& texto)
{
    // A signature that fits in 23 characters, counting the two-space indent, is padded to column
    // 25 and followed by the text, which leaves at least two spaces between them. For example, "
    // --espera S" is 12 characters long, so the text starts at column 25 on the same line. A
    // longer signature takes a line of its own, and the text starts at column 25 on the next line.
    const QString izquierda = QStringLiteral("  ") + firma;
    if (izquierda.size() <= kColumnaAyuda - 2)
        return izquierda.leftJustified(kColumnaAyuda, u' ') + texto + u'\n';
    return izquierda + u'\n' + QString(kColumnaAyuda, u' ') + texto + u'\n';
}

// "programar, lote: " delante de una opción que no es de todas las órdenes.
QString AyudaOpcion(const DefinicionOpcion& o, bool conOrdenes)
{
    // When the prefix is not wanted, or the option belongs to every command, the help text is used
    // unchanged.
    if (!conOrdenes || o.ordenes.isEmpty())
        return o.ayuda;
    // The first character of the help is lowercased so that it reads on after the colon. With
    // ordenes {"programar", "lote"} and help "Verifica…", the result is "programar, lote:
    // verifica…".
    return o.ordenes.join(QStringLiteral(", ")) + QStringLiteral(": ") + o.ayuda.left(1).toLower() + o.ayuda.mid(1);
}

// Párrafos de una línea: AjustaColumnas los reparte en 80 columnas.
const QString kProsaFinal = QStringLiteral(
    "El resultado sale por la salida estándar; avance y mensajes, por la de errores.\n"
    "Lo que llega de las placas sale como texto: los caracteres de control, escritos (\\e, \\x7F...). Con --json, también un "
    "error sale en JSON.\n"
    "\n"
    "Registro para soporte: --verboso enciende todas sus categorías; una a una, con QT_LOGGING_RULES (por ejemplo "
    "QT_LOGGING_RULES=\"quorel.enlace=true\"), que también apaga las que --verboso enciende (\"quorel.cadena=false\"). Cada "
    "línea empieza por su categoría: quorel.enlace (conexiones y tramas), quorel.cadena (pasos y pausas), quorel.busqueda "
    "(búsqueda y órdenes de conexión), quorel.archivo (archivos .qrl), quorel.ajustes y quorel.secretos (de dónde sale la "
    "clave). Ninguna lleva contraseñas ni códigos de acceso: de un secreto solo se dice su largo.\n"
    "\n"
    "Ajustes: ~/.config/Quorel/ajustes.ini o el archivo que indique QUOREL_AJUSTES. Un valor que no sirve se avisa y se usa el "
    "de siempre.\n"
    "Historial: ~/.local/share/Quorel/historial.sqlite, o en la carpeta que indique QUOREL_CARPETA_HISTORIAL. Si no se puede "
    "escribir se avisa y se programa igual.\n"
    "Historial de la empresa: con [HistorialCentral] Conexion=... (cadena de libpq; la contraseña en ~/.pgpass) en los ajustes, "
    "cada operación se anota primero en este PC y se envía al servidor; quorel envía lo pendiente al empezar y al terminar (como "
    "mucho unos segundos, sin cambiar el código de salida).\n"
    "\n"
    "Códigos de salida:\n"
    "  0  hecho (buscar también sin placas encontradas)\n"
    "  1  uso incorrecto (también una pregunta sin --si), o el archivo de ajustes\n"
    "     (QUOREL_AJUSTES) no se pudo leer\n"
    "  2  ninguna placa se conectó a tiempo\n"
    "  3  código de verificación rechazado\n"
    "  4  escritura no confirmada, o la placa se desconectó o dejó de responder\n"
    "  5  problema con un archivo (ilegible, mal formado, de otro modelo, o no se\n"
    "     pudo guardar; leer, también si un valor de la placa se guardó vacío\n"
    "     porque no se podría volver a abrir), o el historial no se pudo leer\n"
    "  6  la placa no tiene los valores del archivo (comparar, o programar con\n"
    "     --verificar: confirmó una escritura y no guardó el valor)\n"
    "  7  la prueba WiFi no pasó: la placa contestó que no pudo conectarse a la red\n"
    "     (ERROR) u otra cosa que no es OK\n"
    "  8  buscar: la búsqueda no se pudo enviar (la red no la dejó salir)\n"
    "En el lote, el código de la primera placa del plan que falló.\n");

// Lays out the usage lines, one line per form of each command, then the options for reaching the
// board, then the remaining options, then the closing prose. Wrapping to the terminal width
// happens afterwards, in TextoAyuda.
QString AyudaGeneral()
{
    QString t = QStringLiteral("Uso: quorel ORDEN [opciones]\n"
                               "     quorel ORDEN --help   (la ayuda de esa orden)\n"
                               "\n"
                               "Programa placas comunicadoras Quorel sin ventana, con el mismo núcleo que el "
                               "Programador Quorel " QUOREL_VERSION ": las mismas cadenas, pausas, comprobaciones y archivos.\n"
                               "\n"
                               "Órdenes:\n");
    for (const DefinicionOrden& orden : TablaOrdenes())
        for (const FormaOrden& forma : orden.formas)
            t += Linea(orden.Sintaxis(forma, true), forma.ayuda);
    // Collects the commands that do not need to reach a board, so that the heading can name them.
    // takeLast needs at least one such command in the table. The last one is split off so that the
    // rest are joined with commas and it follows "y".
    QStringList sinLlegada;
    for (const DefinicionOrden& orden : TablaOrdenes())
        if (!orden.exigeLlegada)
            sinLlegada.append(orden.nombre);
    const QString ultima = sinLlegada.takeLast();
    t += QStringLiteral("\nCómo llegar a la placa (todas las órdenes salvo %1 y %2):\n")
             .arg(sinLlegada.join(QStringLiteral(", ")), ultima);
    // Options are split by group across the two sections. Only the second section gets the
    // "commands:" prefix from AyudaOpcion, because options for reaching the board apply to every
    // command that reaches one.
    for (const DefinicionOpcion& o : TablaOpciones())
        if (o.grupo == GrupoOpcion::Llegada)
            t += Linea(o.Firma(), o.ayuda);
    t += QStringLiteral("\nOtras opciones:\n");
    for (const DefinicionOpcion& o : TablaOpciones())
        if (o.grupo != GrupoOpcion::Llegada)
            t += Linea(o.Firma(), AyudaOpcion(o, true));
    return t + u'\n' + kProsaFinal;
}

// Per-command help lists the usage of every form, then each form's help paragraph, then only the
// options that orden.Opciones() returns. Those options carry no command prefix, because they all
// apply to this command.
QString AyudaDeOrden(const DefinicionOrden& orden)
{
    QString t = QStringLiteral("Uso:\n");
    for (const FormaOrden& forma : orden.formas)
        t += QStringLiteral("  quorel ") + orden.Sintaxis(forma, true) + QStringLiteral(" [opciones]\n");
    for (const FormaOrden& forma : orden.formas)
        t += u'\n' + forma.ayuda + u'\n';
    t += QStringLiteral("\nOpciones de «%1»:\n").arg(orden.nombre);
    for (const DefinicionOpcion* o : orden.Opciones())
        t += Linea(o->Firma(), o->ayuda);
    return t + QStringLiteral("\nLos códigos de salida y el resto, en «quorel --help» y «man quorel».\n");
}

// --- Página de manual -------------------------------------------------------

// Texto llano para roff: los guiones, las barras y un punto al principio.
QString Roff(QString t)
{
    // Backslashes are escaped before dashes. Done the other way round, the backslash inside each
    // "\-" would itself become "\e".
    t.replace(u'\\', QStringLiteral("\\e"));
    t.replace(u'-', QStringLiteral("\\-"));
    // A line that starts with a dot or an apostrophe would be read by roff as a request. The
    // zero-width "\&" keeps it as text.
    if (t.startsWith(u'.') || t.startsWith(u'\''))
        t.prepend(QStringLiteral("\\&"));
    return t;
}

// Single-character names come first, with the dash escaped by hand; long names follow with "--"
// added and escaped through Roff. For names {"v", "verboso"} with value "N", the result is
// "\fB\-v\fR, \fB\-\-verboso\fR \fIN\fR".
QString FirmaRoff(const DefinicionOpcion& o)
{
    QStringList nombres;
    for (const QString& n : o.nombres)
        if (n.size() == 1)
            nombres.append(QStringLiteral("\\fB\\-%1\\fR").arg(n));
    for (const QString& n : o.nombres)
        if (n.size() > 1)
            nombres.append(QStringLiteral("\\fB%1\\fR").arg(Roff(QStringLiteral("--") + n)));
    QString f = nombres.join(QStringLiteral(", "));
    if (!o.valor.isEmpty())
        f += QStringLiteral(" \\fI%1\\fR").arg(Roff(o.valor));
    return f + u'\n';
}

QString EntradaRoff(const DefinicionOpcion& o)
{
    // In roff, the line after .TP is the tag, so the signature from FirmaRoff must come first. Its
    // trailing newline ends the tag line.
    QString t = QStringLiteral(".TP\n") + FirmaRoff(o) + Roff(o.ayuda) + u'\n';
    if (!o.detalle.isEmpty())
        t += Roff(o.detalle) + u'\n';
    // Names the commands that accept this option. With {"programar", "lote", "comparar"} this
    // gives "Solo con programar, lote y comparar."; with a single command it gives "Solo con
    // lote.".
    if (!o.ordenes.isEmpty()) {
        QStringList ordenes = o.ordenes;
        const QString ultima = ordenes.takeLast();
        t += QStringLiteral("Solo con ")
            + (ordenes.isEmpty() ? ultima : ordenes.join(QStringLiteral(", ")) + QStringLiteral(" y ") + ultima)
            + QStringLiteral(".\n");
    }
    return t;
}

// Writes one synopsis block per form. Leading arguments that can only be one fixed word stay on
// the bold line with the program and command name. After the first variable argument, later words
// go on separate .B or .I lines.
QString SinopsisRoff()
{
    QString t;
    for (const DefinicionOrden& orden : TablaOrdenes()) {
        for (const FormaOrden& forma : orden.formas) {
            QStringList fijas{QStringLiteral("quorel"), orden.nombre};
            QString resto;
            for (const ArgumentoOrden& a : forma.argumentos) {
                // Checking resto.isEmpty() keeps a fixed word that comes after a variable argument
                // in its own position, instead of moving it up onto the command line.
                if (a.completado == Completado::Palabras && a.palabras.size() == 1 && resto.isEmpty())
                    fijas.append(a.nombre);
                else if (a.completado == Completado::Palabras)
                    resto += QStringLiteral(".B %1\n").arg(Roff(a.nombre));
                else
                    resto += QStringLiteral(".I %1\n").arg(Roff(a.nombre));
            }
            t += QStringLiteral(".B %1\n").arg(fijas.join(u' ')) + resto;
            // LLEGADA is a placeholder in the synopsis for the options that reach the board, which
            // the manual lists in its own section.
            if (orden.exigeLlegada)
                t += QStringLiteral(".I LLEGADA\n");
            if (!forma.opcionesEnSinopsis.isEmpty())
                t += Roff(forma.opcionesEnSinopsis) + u'\n';
            t += QStringLiteral(".RI [ opciones ]\n.br\n");
        }
    }
    // The last synopsis line covers the forms that only print help or the version.
    return t + QStringLiteral(".B quorel\n.BR \\-\\-help \" | \" \\-\\-version\n");
}

// Picks one of the two groups, options for reaching the board or all the others, for the two
// manual marks.
QString OpcionesRoff(bool llegada)
{
    QString t;
    for (const DefinicionOpcion& o : TablaOpciones())
        if ((o.grupo == GrupoOpcion::Llegada) == llegada)
            t += EntradaRoff(o);
    return t;
}

// --- Completado de bash ---------------------------------------------------------

QString Comillas(const QString& t) { return u'\'' + t + u'\''; }

// Only long names are offered for completion; one-character names are left out.
QString Largas(const QList<const DefinicionOpcion*>& opciones)
{
    QStringList r;
    for (const DefinicionOpcion* o : opciones)
        for (const QString& n : o->nombres)
            if (n.size() > 1)
                r.append(QStringLiteral("--") + n);
    return r.join(u' ');
}

// Returns the shell command placed in a case branch. Completado::Nada and Completado::Mac produce
// ":", the shell no-op, so nothing is offered.
QString AccionBash(Completado c, const QStringList& palabras)
{
    switch (c) {
    case Completado::ArchivoQrl:
        return QStringLiteral("_quorel_archivos qrl");
    case Completado::ArchivoCsv:
        return QStringLiteral("_quorel_archivos csv");
    case Completado::Archivo:
        return QStringLiteral("_quorel_archivos ''");
    case Completado::Palabras:
        return QStringLiteral("COMPREPLY=($(compgen -W %1 -- \"$cur\"))").arg(Comillas(palabras.join(u' ')));
    case Completado::Nada:
    case Completado::Mac:
        break;
    }
    return QStringLiteral(":");
}

// Emits two variables (the command names and the long options that take a value) and three shell
// functions: options per command, completion of an option's value, and completion of a command
// argument.
QString TablaBash()
{
    QStringList ordenes;
    QList<const DefinicionOpcion*> todas;
    QList<const DefinicionOpcion*> conValor;
    for (const DefinicionOpcion& o : TablaOpciones()) {
        todas.append(&o);
        if (!o.valor.isEmpty())
            conValor.append(&o);
    }
    QString t = QStringLiteral("# Generado a partir de la tabla de órdenes de quorel (cli/TablaOrdenes.cpp).\n"
                               "_quorel_ordenes='%1'\n"
                               "_quorel_con_valor='%2'\n\n")
                    .arg(QStringList([] {
                             QStringList n;
                             for (const DefinicionOrden& o : TablaOrdenes())
                                 n.append(o.nombre);
                             return n;
                         }())
                             .join(u' '),
                         Largas(conValor));
    t += QStringLiteral("# Las opciones que admite la orden $1 (sin orden, todas).\n_quorel_opciones()\n{\n    case $1 in\n");
    for (const DefinicionOrden& o : TablaOrdenes())
        t += QStringLiteral("    %1) echo %2 ;;\n").arg(o.nombre, Comillas(Largas(o.Opciones())));
    t += QStringLiteral("    *) echo %1 ;;\n    esac\n}\n\n").arg(Comillas(Largas(todas)));

    t += QStringLiteral("# El valor de la opción $1.\n_quorel_valor()\n{\n    case $1 in\n");
    // Options whose action is ":" get no branch, so case matches nothing and no value is
    // completed.
    for (const DefinicionOpcion* o : conValor)
        if (AccionBash(o->completado, {}) != QLatin1String(":"))
            t += QStringLiteral("    %1) %2 ;;\n").arg(o->Largo(), AccionBash(o->completado, {}));
    t += QStringLiteral("    esac\n}\n\n");

    // La clave es "N:orden arg1 ...": cuántos argumentos de la orden van ya
    // escritos, la orden y esos argumentos.
    QMap<QString, QPair<Completado, QStringList>> casos;
    // QMap sorts its keys, but a bash case takes the first pattern that matches. claves therefore
    // keeps the patterns in the order they were inserted. Forms of one command that share a prefix
    // share a key: the words of the two forms are merged, and otherwise only the first form's
    // action is kept.
    QStringList claves;
    for (const DefinicionOrden& o : TablaOrdenes()) {
        for (const FormaOrden& f : o.formas) {
            // The key grows as arguments are walked. For command X whose form takes a single word
            // "a" and then a file, the keys are '0:X' (complete "a") and '1:X a' (complete a
            // file). A variable argument adds an unquoted '*' instead, which matches anything
            // typed there.
            QString clave = o.nombre;
            for (int i = 0; i < f.argumentos.size(); ++i) {
                const ArgumentoOrden& a = f.argumentos.at(i);
                const QString patron = Comillas(QStringLiteral("%1:").arg(i) + clave);
                if (!casos.contains(patron)) {
                    claves.append(patron);
                    casos.insert(patron, {a.completado, a.palabras});
                } else if (a.completado == Completado::Palabras) {
                    casos[patron].second += a.palabras;
                }
                // Un argumento cualquiera queda fuera de las comillas: case lo toma como comodín.
                clave += u' '
                    + (a.completado == Completado::Palabras && a.palabras.size() == 1 ? a.palabras.first()
                                                                                      : QStringLiteral("'*'"));
            }
        }
    }
    t += QStringLiteral("# Un argumento de una orden; $1 es \"N:orden arg1 ...\" con los N ya escritos.\n"
                        "_quorel_argumento()\n{\n    case $1 in\n");
    for (const QString& clave : claves) {
        const auto& [c, palabras] = casos.value(clave);
        t += QStringLiteral("    %1) %2 ;;\n").arg(clave, AccionBash(c, palabras));
    }
    return t + QStringLiteral("    esac\n}\n");
}

// Replaces only the first occurrence of the mark. A template without the mark is returned
// unchanged. One trailing newline of the text is dropped, because the mark's own line already ends
// in one.
QString Rellena(QString plantilla, const QString& marca, const QString& texto)
{
    const qsizetype i = plantilla.indexOf(marca);
    if (i < 0)
        return plantilla;
    return plantilla.replace(i, marca.size(), texto.endsWith(u'\n') ? texto.chopped(1) : texto);
}
}

// An empty or unknown command name falls back to the general help.
QString TextoAyuda(const QString& orden)
{
    const DefinicionOrden* o = orden.isEmpty() ? nullptr : BuscaOrden(orden);
    return AjustaColumnas(o ? AyudaDeOrden(*o) : AyudaGeneral());
}

// Como los programas GNU: la versión, lo último de la primera línea.
QString TextoVersion() { return QStringLiteral("quorel (Programador Quorel) " QUOREL_VERSION "\n"); }

// Fills the three marks one after another. Each call works on the result of the previous one.
QString GeneraManual(const QString& plantilla)
{
    QString t = Rellena(plantilla, QStringLiteral(".\\\" [sinopsis]"), SinopsisRoff());
    t = Rellena(t, QStringLiteral(".\\\" [llegada]"), OpcionesRoff(true));
    return Rellena(t, QStringLiteral(".\\\" [opciones]"), OpcionesRoff(false));
}

// Completion has a single mark, so the generated table goes where "# [tabla]" stood.
QString GeneraCompletado(const QString& plantilla) { return Rellena(plantilla, QStringLiteral("# [tabla]"), TablaBash()); }

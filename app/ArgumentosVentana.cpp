/*
 * Turns the command-line arguments, without the program name, into an ArgumentosVentana in two
 * passes. The first pass looks only for help or version up to any "--" and returns as soon as it
 * finds one, so unknown options do not stop them. The second pass sorts each argument into a file
 * name, a --captura image with an optional tab word, or an error. Any other option starting with
 * '-' is an error, and at most one file is allowed. The help and version texts are fixed strings,
 * with QUOREL_VERSION joined in at compile time.
 */
#include "app/ArgumentosVentana.h"

#include "base/VersionPrograma.h"

namespace {
bool EsAyuda(const QString& a)
{
    return a == QLatin1String("-h") || a == QLatin1String("--help") || a == QLatin1String("--ayuda");
}

// Tras la imagen de --captura puede ir la ficha: una palabra ("Wifi"), nunca
// un archivo, que lleva punto o carpeta.
bool EsFicha(const QString& a)
{
    // A word such as "Wifi" passes. "shot.png", "dir/x", "-v" and "" do not, so a following .qrl
    // file is never taken as the tab.
    return !a.isEmpty() && !a.startsWith(u'-') && !a.contains(u'.') && !a.contains(u'/') && !a.contains(u'\\');
}
}

ArgumentosVentana AnalizaArgumentosVentana(const QStringList& argumentos)
{
    // Starts as Accion::Ventana with every field empty, which is what an empty argument list
    // returns.
    ArgumentosVentana r;
    // Primero la ayuda y la versión, vengan donde vengan: delante pueden
    // quedar opciones de Qt que aquí no se conocen.
    for (const QString& a : argumentos) {
        // Everything after "--" is a file name, so "-- --help" asks to open a file called "--help"
        // and does not show the help.
        if (a == QLatin1String("--"))
            break;
        if (EsAyuda(a)) {
            r.accion = ArgumentosVentana::Accion::Ayuda;
            return r;
        }
        if (a == QLatin1String("--version")) {
            r.accion = ArgumentosVentana::Accion::Version;
            return r;
        }
    }

    // Resets r first, so a captura or fichaCaptura already read does not reach the caller along
    // with the error; the lambda returns a copy.
    auto falla = [&r](const QString& error) {
        r = ArgumentosVentana();
        r.accion = ArgumentosVentana::Accion::Error;
        r.error = error;
        return r;
    };
    QStringList archivos;
    bool soloArchivos = false;
    for (qsizetype i = 0; i < argumentos.size(); ++i) {
        const QString& a = argumentos.at(i);
        // A lone "-" and every argument after "--" count as files. An empty argument does not
        // start with '-', so it lands here and is rejected further down.
        if (soloArchivos || !a.startsWith(u'-') || a == QLatin1String("-")) {
            archivos.append(a);
        } else if (a == QLatin1String("--")) {
            soloArchivos = true;
        } else if (a == QLatin1String("--captura")) {
            // ["--captura"] and ["--captura", ""] fail. ["--captura","a.png","Wifi","x.qrl"] gives
            // captura a.png, ficha Wifi and archivo x.qrl. ["--captura","a.png","b.qrl"] leaves
            // b.qrl as the file, because it contains a dot.
            if (i + 1 >= argumentos.size() || argumentos.at(i + 1).isEmpty())
                return falla(QStringLiteral("--captura necesita el nombre de la imagen."));
            r.captura = argumentos.at(++i);
            if (i + 1 < argumentos.size() && EsFicha(argumentos.at(i + 1)))
                r.fichaCaptura = argumentos.at(++i);
        } else {
            return falla(QStringLiteral("Opción desconocida: ") + a);
        }
    }
    // The count is checked before emptiness, so two names give this error even when one of them is
    // empty.
    if (archivos.size() > 1)
        return falla(QStringLiteral("Solo se puede abrir un archivo de configuración a la vez."));
    if (!archivos.isEmpty()) {
        if (archivos.first().isEmpty())
            return falla(QStringLiteral("El nombre del archivo de configuración está vacío."));
        r.archivo = archivos.first();
    }
    return r;
}

QString TextoAyudaVentana()
{
    return QStringLiteral("Uso: programador-quorel [--captura IMAGEN.png [FICHA]] [ARCHIVO.qrl]\n"
                          "\n"
                          "Programador Quorel " QUOREL_VERSION ": busca en la red local las placas comunicadoras IP de\n"
                          "alarma Quorel, las identifica, lee y programa su configuración y la guarda en\n"
                          "archivos .qrl.\n"
                          "\n"
                          "  ARCHIVO.qrl            Abre esa configuración al mostrarse la ventana, con\n"
                          "                         las mismas comprobaciones y mensajes que Archivo >\n"
                          "                         Abrir.\n"
                          "  --captura IMAGEN.png [FICHA]\n"
                          "                         Guarda una imagen de la ventana (con esa ficha al\n"
                          "                         frente, por ejemplo Wifi) y termina.\n"
                          "  --help                 Esta ayuda.\n"
                          "  --version              Nombre y versión.\n"
                          "\n"
                          "Registro para soporte, a la salida de errores: QT_LOGGING_RULES=\"quorel.*=true\"\n"
                          "programador-quorel (sin contraseñas ni códigos de acceso).\n"
                          "\n"
                          "Sin ventana: quorel --help. Para probar sin equipo: placa-simulada --help.\n");
}

QString TextoVersionVentana() { return QStringLiteral("programador-quorel (Programador Quorel) " QUOREL_VERSION "\n"); }

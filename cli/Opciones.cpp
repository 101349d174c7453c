#include "cli/Opciones.h"

#include <QCommandLineParser>

#include "base/RecorteBlancos.h"
#include "cli/TablaOrdenes.h"

namespace {
QString Comillas(const QString& t) { return QStringLiteral("«") + t + QStringLiteral("»"); }

// "--codigo --directo" es un código olvidado, no un código que se llama
// "--directo".
bool PareceOpcion(const QString& a)
{
    return a.startsWith(QLatin1String("--")) || a == QLatin1String("-h") || a == QLatin1String("-v");
}

// El nombre de la opción de un argumento ("--espera=5" -> "espera", "-v" ->
// "v"); vacío si no es una opción. Con una sola raya solo valen -h y -v.
QString NombreOpcion(const QString& a)
{
    if (a.startsWith(QLatin1String("--")))
        return a.mid(2).section(u'=', 0, 0);
    return a.size() == 2 ? a.mid(1) : a;
}

// Nuestras reglas, antes que las de Qt: qué argumento es una opción, cuál su
// valor y cuál un argumento de la orden. QCommandLineParser tomaría
// "--directo" como el valor de "--codigo --directo", y sus mensajes no son
// los nuestros.
struct Troceo {
    QStringList posicionales;
    QList<const DefinicionOpcion*> vistas;  // en el orden en que llegan
    QString error;
    const DefinicionOpcion* final = nullptr;  // --help o --version
};

Troceo Trocea(const QStringList& args)
{
    Troceo t;
    bool soloPosicionales = false;
    for (int i = 0; i < args.size(); ++i) {
        const QString& a = args.at(i);
        if (soloPosicionales || a == QLatin1String("-") || !a.startsWith(u'-')) {
            t.posicionales.append(a);
            continue;
        }
        if (a == QLatin1String("--")) {
            soloPosicionales = true;
            continue;
        }
        const bool pegado = a.startsWith(QLatin1String("--")) && a.indexOf(u'=') > 2;
        const QString nombre = NombreOpcion(a);
        const QString escrita = pegado ? a.section(u'=', 0, 0) : a;
        const DefinicionOpcion* o = BuscaOpcion(nombre);
        if (nombre == QLatin1String("frase")) {
            t.error = QStringLiteral("La frase no se escribe en la línea de órdenes (la vería cualquiera que liste los "
                                     "procesos): use --frase-archivo RUTA, QUOREL_FRASE o tecléela cuando se pida.");
            return t;
        }
        // "-verboso" o "--v": ni corta ni larga.
        if (!o || (escrita.startsWith(QLatin1String("--")) != (nombre.size() > 1))) {
            t.error = QStringLiteral("Opción desconocida: ") + escrita;
            return t;
        }
        if (!o->valor.isEmpty()) {
            if (!pegado && i + 1 < args.size() && PareceOpcion(args.at(i + 1))) {
                t.error = QStringLiteral("%1 necesita un valor, y %2 es otra opción (un valor que empiece por guiones "
                                         "se escribe %1=VALOR).")
                              .arg(escrita, Comillas(args.at(i + 1)));
                return t;
            }
            if (!pegado && i + 1 >= args.size()) {
                t.error = escrita + QStringLiteral(" necesita un valor.");
                return t;
            }
            if (!pegado)
                ++i;
        } else if (pegado) {
            t.error = escrita + QStringLiteral(" no lleva valor.");
            return t;
        }
        if (!o->aplica) {
            t.final = o;
            return t;
        }
        t.vistas.append(o);
    }
    return t;
}

// Los argumentos de la orden, contra cada una de sus formas.
QString AplicaArgumentos(const DefinicionOrden& orden, const QStringList& args, Opciones& o)
{
    QStringList usos;
    for (const FormaOrden& forma : orden.formas) {
        if (!forma.argumentos.isEmpty() && !usos.contains(orden.Sintaxis(forma, false)))
            usos.append(orden.Sintaxis(forma, false));
        if (forma.argumentos.size() != args.size())
            continue;
        bool encaja = true;
        for (int i = 0; i < args.size() && encaja; ++i) {
            const ArgumentoOrden& a = forma.argumentos.at(i);
            encaja = a.completado == Completado::Palabras ? a.palabras.contains(args.at(i)) : !args.at(i).isEmpty();
        }
        if (!encaja)
            continue;
        o.orden = forma.orden;
        QStringList archivos;
        for (int i = 0; i < args.size(); ++i) {
            const ArgumentoOrden& a = forma.argumentos.at(i);
            if (a.completado != Completado::Palabras)
                archivos.append(args.at(i));
            else if (a.palabras.size() > 1)  // wifi probar 1|2
                o.redWifi = args.at(i).toInt();
        }
        o.archivo = archivos.value(0);
        o.destino = archivos.value(1);
        return {};
    }
    if (usos.isEmpty())
        return orden.sinArgumentos.isEmpty() ? QStringLiteral("«%1» no lleva argumentos.").arg(orden.nombre)
                                             : orden.sinArgumentos;
    return QStringLiteral("Uso: quorel ") + usos.join(QStringLiteral(" | quorel "));
}

// Lo que no se ve en una opción sola sino en la orden entera.
QString RevisaConjunto(const DefinicionOrden& orden, Opciones& o)
{
    if (o.orden == Orden::Historial) {
        if (o.json && o.csv)
            return QStringLiteral("Use solo una de --json o --csv.");
        if (o.pendientes && (o.central || o.csv || o.llegada == Llegada::Mac || o.desde.isValid()))
            return QStringLiteral("--pendientes solo cuenta lo que espera: no va con --central, --csv, --mac ni "
                                  "--desde.");
    }
    if (orden.exigeLlegada && o.llegada == Llegada::Ninguna)
        return QStringLiteral("Indique cómo llegar a la placa: --mac MAC, --cualquiera o --directo.");
    // En la línea de órdenes el código queda a la vista de cualquiera que
    // liste los procesos; en el entorno, no.
    if (!o.codigo && o.orden != Orden::Buscar && o.orden != Orden::Historial && o.orden != Orden::Exportar) {
        const QString delEntorno = qEnvironmentVariable("QUOREL_CODIGO");
        if (delEntorno.size() > 9)
            return QStringLiteral("QUOREL_CODIGO: el código de verificación tiene como máximo 9 caracteres.");
        if (!delEntorno.isEmpty())
            o.codigo = delEntorno;
    }
    // Devolver a fábrica borra la configuración de la placa: nunca sin pedirlo.
    if (o.orden == Orden::Fabrica && !o.si)
        return QStringLiteral("«fabrica» borra la configuración de la placa: confírmelo con --si.");
    return {};
}
}

AnalisisOpciones AnalizaOpciones(const QStringList& args)
{
    AnalisisOpciones r;
    Opciones& o = r.opciones;
    auto falla = [&r](const QString& e) {
        r.error = e;
        return r;
    };

    // Con --json, también un error de uso sale en JSON, aunque llegue antes
    // de que se vea la opción.
    for (const QString& a : args) {
        if (a == QLatin1String("--"))
            break;
        if (a == QLatin1String("--json"))
            o.json = true;
    }

    const Troceo t = Trocea(args);
    if (t.final) {
        const bool ayuda = t.final->nombres.first() == QLatin1String("help");
        o.orden = ayuda ? Orden::Ayuda : Orden::Version;
        if (ayuda && !t.posicionales.isEmpty() && BuscaOrden(t.posicionales.first()))
            o.ordenAyuda = t.posicionales.first();
        return r;
    }
    if (!t.error.isEmpty())
        return falla(t.error);

    // La primera palabra elige la orden; el resto es suyo.
    if (t.posicionales.isEmpty())
        return falla(QStringLiteral("Falta la orden. Pruebe «quorel --help»."));
    const QString nombre = t.posicionales.first();
    const QString kOrdenes = QStringLiteral("las órdenes son ") + ListaOrdenes();
    if (RecortaBlancos(nombre).isEmpty())
        return falla(QStringLiteral("La orden está vacía: ") + kOrdenes + QStringLiteral(". Pruebe «quorel --help»."));
    const DefinicionOrden* orden = BuscaOrden(nombre);
    if (!orden)
        return falla(QStringLiteral("Orden desconocida: %1 (%2).").arg(nombre, kOrdenes));
    for (const DefinicionOpcion* vista : t.vistas)
        if (const QString rechazo = orden->Rechazo(*vista); !rechazo.isEmpty())
            return falla(rechazo);

    // Qt reparte opciones, valores y argumentos con las opciones de la orden.
    QCommandLineParser qt;
    qt.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
    qt.addOptions(orden->OpcionesQt());
    if (!qt.parse(QStringList{QStringLiteral("quorel")} + args))
        return falla(qt.errorText());
    // Cada opción en el orden en que llegó, con su valor de esa vez.
    QHash<const DefinicionOpcion*, int> usadas;
    for (const QString& n : qt.optionNames()) {
        const DefinicionOpcion* def = BuscaOpcion(n);
        const QString valor = def->valor.isEmpty() ? QString() : qt.values(n).value(usadas[def]++);
        if (const QString error = def->aplica(o, valor); !error.isEmpty())
            return falla(error);
    }
    QStringList argumentos = qt.positionalArguments();
    argumentos.removeFirst();
    if (const QString error = AplicaArgumentos(*orden, argumentos, o); !error.isEmpty())
        return falla(error);
    if (const QString error = RevisaConjunto(*orden, o); !error.isEmpty())
        return falla(error);
    return r;
}

#include "cli/Opciones.h"

#include <QHostAddress>
#include <QRegularExpression>
#include <cmath>

#include "base/AjusteColumnas.h"
#include "base/Ajustes.h"
#include "base/DireccionIpv4.h"
#include "base/DireccionMac.h"
#include "base/RecorteBlancos.h"
#include "base/VersionPrograma.h"
#include "motor/Programador.h"

namespace {
// Lo que admite --desde.
const QDate kPrimeraFecha(2000, 1, 1);
const QDate kUltimaFecha(2100, 12, 31);
// Lo que las placas y los temporizadores distinguen: el milisegundo.
constexpr double kSegundosMinimos = 0.001;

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

QString Comillas(const QString& t) { return QStringLiteral("«") + t + QStringLiteral("»"); }

// Opciones que llevan un valor: "--espera 5" o "--espera=5".
const QStringList& ConValor()
{
    static const QStringList lista = {
        QStringLiteral("--mac"),
        QStringLiteral("--codigo"),
        QStringLiteral("--puerto-tcp"),
        QStringLiteral("--puerto-udp"),
        QStringLiteral("--difusion"),
        QStringLiteral("--red"),
        QStringLiteral("--segundos"),
        QStringLiteral("--espera"),
        QStringLiteral("--espera-identificacion"),
        QStringLiteral("--espera-respuesta"),
        QStringLiteral("--desde"),
        QStringLiteral("--frase-archivo"),
    };
    return lista;
}

// "--codigo --directo" es un código olvidado, no un código que se llama
// "--directo".
bool PareceOpcion(const QString& a)
{
    return a.startsWith(QLatin1String("--")) || a == QLatin1String("-h") || a == QLatin1String("-v");
}

const QString kOrdenes =
    QStringLiteral("las órdenes son buscar, leer, programar, comparar, fabrica, wifi, lote, exportar e historial");

const QString kSoloUnaLlegada = QStringLiteral("Use solo una de --mac, --cualquiera o --directo.");
}

AnalisisOpciones AnalizaOpciones(const QStringList& args)
{
    AnalisisOpciones r;
    Opciones& o = r.opciones;
    QStringList posicionales;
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

    bool soloPosicionales = false;
    for (int i = 0; i < args.size(); ++i) {
        QString a = args.at(i);
        if (soloPosicionales || a == QLatin1String("-") || !a.startsWith(u'-')) {
            posicionales.append(a);
            continue;
        }
        if (a == QLatin1String("--")) {
            soloPosicionales = true;
            continue;
        }
        std::optional<QString> pegado;
        const qsizetype igual = a.indexOf(u'=');
        if (a.startsWith(QLatin1String("--")) && igual > 2) {
            pegado = a.mid(igual + 1);
            a = a.left(igual);
        }
        if (a == QLatin1String("--frase"))
            return falla(QStringLiteral("La frase no se escribe en la línea de órdenes (la vería cualquiera que liste los "
                                        "procesos): use --frase-archivo RUTA, QUOREL_FRASE o tecléela cuando se pida."));
        QString v;
        if (ConValor().contains(a)) {
            if (pegado)
                v = *pegado;
            else if (i + 1 < args.size() && !PareceOpcion(args.at(i + 1)))
                v = args.at(++i);
            else if (i + 1 < args.size())
                return falla(QStringLiteral("%1 necesita un valor, y %2 es otra opción (un valor que empiece por guiones "
                                            "se escribe %1=VALOR).")
                                 .arg(a, Comillas(args.at(i + 1))));
            else
                return falla(a + QStringLiteral(" necesita un valor."));
        } else if (pegado) {
            return falla(a + QStringLiteral(" no lleva valor."));
        }

        if (a == QLatin1String("-h") || a == QLatin1String("--help") || a == QLatin1String("--ayuda")) {
            o.orden = Orden::Ayuda;
            r.error.clear();
            return r;
        } else if (a == QLatin1String("--version")) {
            o.orden = Orden::Version;
            r.error.clear();
            return r;
        } else if (a == QLatin1String("--json")) {
            o.json = true;
        } else if (a == QLatin1String("--csv")) {
            o.csv = true;
        } else if (a == QLatin1String("--central")) {
            o.central = true;
        } else if (a == QLatin1String("--pendientes")) {
            o.pendientes = true;
        } else if (a == QLatin1String("--desde")) {
            // Cuatro cifras de año: "yyyy" de Qt también toma "-2026" (el año
            // 2027 antes de Cristo) o "+2026".
            static const QRegularExpression forma(QStringLiteral("^[0-9]{4}-[0-9]{2}-[0-9]{2}$"));
            const QString fecha = RecortaBlancos(v);
            o.desde = forma.match(fecha).hasMatch() ? QDate::fromString(fecha, QStringLiteral("yyyy-MM-dd")) : QDate();
            if (!o.desde.isValid())
                return falla(
                    QStringLiteral("--desde necesita una fecha AAAA-MM-DD (por ejemplo 2026-10-06), no %1.").arg(Comillas(v)));
            // Nada se anotó antes de que existiera el programa; después de
            // 2100 es una errata.
            if (o.desde < kPrimeraFecha || o.desde > kUltimaFecha)
                return falla(QStringLiteral("--desde necesita una fecha entre %1 y %2, no %3.")
                                 .arg(kPrimeraFecha.toString(Qt::ISODate), kUltimaFecha.toString(Qt::ISODate), Comillas(v)));
        } else if (a == QLatin1String("--frase-archivo")) {
            if (v.isEmpty())
                return falla(QStringLiteral("--frase-archivo necesita la ruta del archivo que tiene la frase."));
            o.fraseArchivo = v;
        } else if (a == QLatin1String("--si")) {
            o.si = true;
        } else if (a == QLatin1String("--verboso") || a == QLatin1String("-v")) {
            o.verboso = true;
        } else if (a == QLatin1String("--verificar")) {
            o.verificar = true;
        } else if (a == QLatin1String("--solo-diferencias")) {
            o.soloDiferencias = true;
        } else if (a == QLatin1String("--cualquiera") || a == QLatin1String("--directo")) {
            if (o.llegada != Llegada::Ninguna)
                return falla(kSoloUnaLlegada);
            o.llegada = a == QLatin1String("--directo") ? Llegada::Directo : Llegada::Cualquiera;
        } else if (a == QLatin1String("--mac")) {
            if (o.llegada != Llegada::Ninguna)
                return falla(kSoloUnaLlegada);
            if (!EsMac(v))
                return falla(QStringLiteral("--mac necesita una dirección MAC (por ejemplo 00:1A:2B:3C:4D:5E)."));
            o.llegada = Llegada::Mac;
            o.mac = NormalizaMac(v);
        } else if (a == QLatin1String("--codigo")) {
            if (v.isEmpty())
                return falla(QStringLiteral("--codigo necesita un código."));
            if (v.size() > 9)
                return falla(QStringLiteral("El código de verificación tiene como máximo 9 caracteres."));
            o.codigo = v;
        } else if (a == QLatin1String("--puerto-tcp") || a == QLatin1String("--puerto-udp")) {
            // Lo mismo que admite el ajuste que la opción reemplaza.
            const Clave clave = a == QLatin1String("--puerto-tcp") ? Clave::PuertoTcp : Clave::PuertoUdp;
            const std::optional<QVariant> p = Ajustes::Interpreta(clave, v);
            if (!p)
                return falla(QStringLiteral("%1 necesita %2, no %3.").arg(a, Ajustes::Admite(clave), Comillas(v)));
            (clave == Clave::PuertoTcp ? o.puertoTcp : o.puertoUdp) = p->toInt();
        } else if (a == QLatin1String("--difusion")) {
            const std::optional<QVariant> d = Ajustes::Interpreta(Clave::DifusionGeneral, v);
            if (!d)
                return falla(
                    QStringLiteral("--difusion necesita %1, no %2.").arg(Ajustes::Admite(Clave::DifusionGeneral), Comillas(v)));
            o.difusion = d->toString();
        } else if (a == QLatin1String("--red")) {
            // Va en la orden de conexión: la placa se conecta a esa dirección.
            const std::optional<quint32> d = LeeIpv4(v);
            if (!d || !EsIpv4Unicast(*d))
                return falla(QStringLiteral("--red necesita la dirección IPv4 de este PC en la red de las placas, como "
                                            "192.168.1.10 (ni 0.0.0.0, ni de difusión, ni de multidifusión), no %1.")
                                 .arg(Comillas(v)));
            o.red = QHostAddress(*d).toString();
        } else if (a == QLatin1String("--segundos") || a == QLatin1String("--espera")
                   || a == QLatin1String("--espera-identificacion") || a == QLatin1String("--espera-respuesta")) {
            const std::optional<double> s = Segundos(v);
            if (!s)
                return falla(QStringLiteral("%1 necesita un número de segundos entre %2 y %3 (como 2.5 o 2,5), no %4.")
                                 .arg(a, QString::number(kSegundosMinimos), QString::number(kSegundosMaximos), Comillas(v)));
            if (a == QLatin1String("--segundos"))
                o.segundos = *s;
            else if (a == QLatin1String("--espera"))
                o.espera = *s;
            else if (a == QLatin1String("--espera-identificacion"))
                o.esperaIdentificacion = *s;
            else
                o.esperaRespuesta = *s;
        } else {
            return falla(QStringLiteral("Opción desconocida: ") + a);
        }
    }

    if (posicionales.isEmpty())
        return falla(QStringLiteral("Falta la orden. Pruebe «quorel --help»."));
    const QString orden = posicionales.takeFirst();
    if (RecortaBlancos(orden).isEmpty())
        return falla(QStringLiteral("La orden está vacía: ") + kOrdenes + QStringLiteral(". Pruebe «quorel --help»."));
    auto necesitaArchivo = [&](Orden ord) {
        if (posicionales.size() != 1 || posicionales.first().isEmpty())
            return false;
        o.orden = ord;
        o.archivo = posicionales.first();
        return true;
    };
    if (orden == QLatin1String("buscar")) {
        if (!posicionales.isEmpty())
            return falla(QStringLiteral("«buscar» no lleva argumentos."));
        o.orden = Orden::Buscar;
    } else if (orden == QLatin1String("leer")) {
        if (!necesitaArchivo(Orden::Leer))
            return falla(QStringLiteral("Uso: quorel leer ARCHIVO.qrl"));
    } else if (orden == QLatin1String("programar")) {
        if (!necesitaArchivo(Orden::Programar))
            return falla(QStringLiteral("Uso: quorel programar ARCHIVO.qrl"));
    } else if (orden == QLatin1String("comparar")) {
        if (!necesitaArchivo(Orden::Comparar))
            return falla(QStringLiteral("Uso: quorel comparar ARCHIVO.qrl"));
    } else if (orden == QLatin1String("lote")) {
        if (!necesitaArchivo(Orden::Lote))
            return falla(QStringLiteral("Uso: quorel lote PLAN.csv"));
    } else if (orden == QLatin1String("exportar")) {
        if (posicionales.size() != 2 || posicionales.at(0).isEmpty() || posicionales.at(1).isEmpty())
            return falla(QStringLiteral("Uso: quorel exportar ARCHIVO.qrl DESTINO.qrl"));
        o.orden = Orden::Exportar;
        o.archivo = posicionales.at(0);
        o.destino = posicionales.at(1);
    } else if (orden == QLatin1String("historial")) {
        if (!posicionales.isEmpty())
            return falla(QStringLiteral("«historial» no lleva argumentos: filtre con --mac y --desde."));
        o.orden = Orden::Historial;
    } else if (orden == QLatin1String("fabrica")) {
        if (!posicionales.isEmpty())
            return falla(QStringLiteral("«fabrica» no lleva argumentos."));
        o.orden = Orden::Fabrica;
    } else if (orden == QLatin1String("wifi")) {
        if (posicionales.value(0) == QLatin1String("escanear") && posicionales.size() == 1) {
            o.orden = Orden::WifiEscanear;
        } else if (posicionales.value(0) == QLatin1String("probar") && posicionales.size() == 2
                   && (posicionales.at(1) == QLatin1String("1") || posicionales.at(1) == QLatin1String("2"))) {
            o.orden = Orden::WifiProbar;
            o.redWifi = posicionales.at(1).toInt();
        } else {
            return falla(QStringLiteral("Uso: quorel wifi escanear | quorel wifi probar 1|2"));
        }
    } else {
        return falla(QStringLiteral("Orden desconocida: %1 (%2).").arg(orden, kOrdenes));
    }

    if ((o.verificar || o.soloDiferencias) && o.orden != Orden::Programar && o.orden != Orden::Lote)
        return falla(QStringLiteral("%1 es de «programar» y de «lote».")
                         .arg(o.verificar ? QStringLiteral("--verificar") : QStringLiteral("--solo-diferencias")));
    switch (o.orden) {
    case Orden::Buscar:
        if (o.llegada != Llegada::Ninguna)
            return falla(QStringLiteral("«buscar» no usa --mac, --cualquiera ni --directo."));
        break;
    case Orden::Lote:
        if (o.llegada == Llegada::Mac)
            return falla(QStringLiteral("«lote» toma las MAC del plan: use --cualquiera, --directo o ninguna."));
        break;
    case Orden::Exportar:
        if (o.llegada != Llegada::Ninguna)
            return falla(QStringLiteral("«exportar» no llama a ninguna placa: no usa --mac, --cualquiera ni --directo."));
        break;
    case Orden::Historial:
        // Aquí --mac no llama a ninguna placa: elige las operaciones de esa.
        if (o.llegada == Llegada::Cualquiera || o.llegada == Llegada::Directo)
            return falla(QStringLiteral("«historial» no llama a ninguna placa: no usa --cualquiera ni --directo."));
        if (o.json && o.csv)
            return falla(QStringLiteral("Use solo una de --json o --csv."));
        if (o.pendientes && (o.central || o.csv || o.llegada == Llegada::Mac || o.desde.isValid()))
            return falla(QStringLiteral("--pendientes solo cuenta lo que espera: no va con --central, --csv, --mac ni "
                                        "--desde."));
        break;
    default:
        if (o.llegada == Llegada::Ninguna)
            return falla(QStringLiteral("Indique cómo llegar a la placa: --mac MAC, --cualquiera o --directo."));
        break;
    }
    // En la línea de órdenes el código queda a la vista de cualquiera que
    // liste los procesos; en el entorno, no.
    if (!o.fraseArchivo.isEmpty() && o.orden != Orden::Programar && o.orden != Orden::Comparar && o.orden != Orden::Lote
        && o.orden != Orden::Exportar)
        return falla(QStringLiteral("--frase-archivo es de «programar», «comparar», «lote» y «exportar»."));
    if (o.orden != Orden::Historial && (o.csv || o.desde.isValid()))
        return falla(QStringLiteral("--desde y --csv son solo para «historial»."));
    if (o.orden != Orden::Historial && (o.central || o.pendientes))
        return falla(QStringLiteral("--central y --pendientes son solo para «historial»."));
    if (!o.codigo && o.orden != Orden::Buscar && o.orden != Orden::Historial && o.orden != Orden::Exportar) {
        const QString delEntorno = qEnvironmentVariable("QUOREL_CODIGO");
        if (delEntorno.size() > 9)
            return falla(QStringLiteral("QUOREL_CODIGO: el código de verificación tiene como máximo 9 caracteres."));
        if (!delEntorno.isEmpty())
            o.codigo = delEntorno;
    }
    // Devolver a fábrica borra la configuración de la placa: nunca sin pedirlo.
    if (o.orden == Orden::Fabrica && !o.si)
        return falla(QStringLiteral("«fabrica» borra la configuración de la placa: confírmelo con --si."));
    return r;
}

namespace {
QString TextoAyudaSinAjustar()
{
    return QStringLiteral("Uso: quorel ORDEN [opciones]\n"
                          "\n"
                          "Programa placas comunicadoras Quorel sin ventana, con el mismo núcleo que el\n"
                          "Programador Quorel " QUOREL_VERSION ": las mismas cadenas, pausas, comprobaciones y archivos.\n"
                          "\n"
                          "Órdenes:\n"
                          "  buscar [--red IP] [--segundos S] [--json]\n"
                          "                         Busca placas en la red de la dirección IP (por omisión\n"
                          "                         la primera red local) y lista MAC, Modelo, Firmware,\n"
                          "                         Serie e IP.\n"
                          "  leer ARCHIVO.qrl       Espera la placa, la identifica, comprueba el código,\n"
                          "                         lee todo y guarda el archivo.\n"
                          "  programar ARCHIVO.qrl  Carga el archivo, comprueba los campos y programa la placa.\n"
                          "                         Las preguntas de la programación se contestan con --si.\n"
                          "      --verificar        Después lee la placa y la compara con el archivo.\n"
                          "      --solo-diferencias Primero lee la placa y escribe solo lo que difiere.\n"
                          "  comparar ARCHIVO.qrl   Lee la placa sin tocar nada y la compara con el archivo:\n"
                          "                         una línea SECCION/CLAVE por diferencia, con los dos\n"
                          "                         valores (de una contraseña, solo \"distinta\").\n"
                          "  fabrica --si           Devuelve la placa a valores de fábrica.\n"
                          "  wifi escanear          Lista las redes WiFi que ve la placa.\n"
                          "  wifi probar 1|2        Prueba la red WiFi principal (1) o secundaria (2).\n"
                          "  lote PLAN.csv          Programa varias placas a la vez: columnas MAC y ARCHIVO\n"
                          "                         (rutas relativas a la carpeta del plan) y, si hace falta,\n"
                          "                         SECCION/CLAVE del .qrl con el valor de cada placa\n"
                          "                         (CUENTA/CUENTA, WIFI/SSID1...), y CODIGO ACTUAL con el\n"
                          "                         código de acceso que cada placa tiene ahora. Todo se\n"
                          "                         revisa antes de llamar a ninguna placa. Manda una orden\n"
                          "                         de conexión por MAC, o solo escucha con --directo.\n"
                          "                         Admite --verificar y --solo-diferencias.\n"
                          "  exportar ARCHIVO.qrl DESTINO.qrl\n"
                          "                         Copia la configuración para otro equipo: sus contraseñas\n"
                          "                         se protegen con una frase (al menos 12 caracteres) en\n"
                          "                         lugar de la clave de esta cuenta, y se abren en cualquier\n"
                          "                         PC con esa frase.\n"
                          "  historial [--central] [--mac MAC] [--desde AAAA-MM-DD] [--json|--csv]\n"
                          "                         Lo hecho con las placas desde la ventana, quorel o el\n"
                          "                         lote: fecha, operación, placa, resultado y valores (de\n"
                          "                         las contraseñas, solo su huella). La más nueva primero.\n"
                          "                         Con --central, el de toda la empresa (técnico y PC de\n"
                          "                         cada operación), del servidor de [HistorialCentral].\n"
                          "  historial --pendientes [--json]\n"
                          "                         Cuántas operaciones de este PC esperan para enviarse al\n"
                          "                         historial de la empresa, y por qué falló el último envío.\n"
                          "\n"
                          "Cómo llegar a la placa (todas las órdenes salvo buscar, lote e historial):\n"
                          "  --mac MAC              Busca y manda la orden de conexión para esa placa.\n"
                          "  --cualquiera           Orden de conexión para cualquier placa.\n"
                          "  --directo              Solo escuchar (placa configurada para conexión directa).\n"
                          "\n"
                          "Otras opciones:\n"
                          "  --codigo C             Código de verificación (por omisión QUOREL_CODIGO o el de\n"
                          "                         fábrica). Si la placa lo rechaza y la entrada es una\n"
                          "                         terminal, se pide sin mostrarlo.\n"
                          "  --red IP               Dirección de este PC en la red de las placas (por\n"
                          "                         omisión la primera red local).\n"
                          "  --puerto-tcp N         Puerto en el que se escucha a las placas (9880).\n"
                          "  --puerto-udp N         Puerto de búsqueda y órdenes de conexión (5000).\n"
                          "  --difusion DIRECCION   Destino de la búsqueda y de las órdenes de conexión\n"
                          "                         (255.255.255.255 y la difusión de la red).\n"
                          "  --segundos S           Duración de la búsqueda (3). Los segundos admiten\n"
                          "                         decimales con punto o con coma (2.5 o 2,5), hasta 86400.\n"
                          "  --espera S             Segundos de espera de la conexión (30).\n"
                          "  --espera-identificacion S\n"
                          "                         Segundos desde la conexión hasta identificar (13).\n"
                          "  --espera-respuesta S   Silencio de la placa que se da por perdida (10).\n"
                          "  --frase-archivo RUTA   La frase de los archivos para otro equipo (exportar,\n"
                          "                         programar, comparar, lote): la primera línea del archivo.\n"
                          "                         Si no, QUOREL_FRASE; si no, se pide en la terminal sin\n"
                          "                         mostrarla (dos veces al exportar). Nunca como valor en la\n"
                          "                         línea de órdenes.\n"
                          "  --desde AAAA-MM-DD     historial: solo desde ese día (incluido).\n"
                          "  --csv                  historial: en CSV, una fila por operación.\n"
                          "  --central              historial: el de toda la empresa.\n"
                          "  --pendientes           historial: lo que espera para enviarse a la empresa.\n"
                          "  --json                 Resultado en JSON.\n"
                          "  --si                   Contesta Sí a las preguntas.\n"
                          "  --verboso, -v          Registro de actividad y registro para soporte en la\n"
                          "                         salida de errores.\n"
                          "  --help                 Esta ayuda.\n"
                          "  --version              Nombre y versión.\n"
                          "\n"
                          "El resultado sale por la salida estándar; avance y mensajes, por la de errores.\n"
                          "Lo que llega de las placas sale como texto: los caracteres de control, escritos\n"
                          "(\\e, \\x7F...). Con --json, también un error sale en JSON.\n"
                          "\n"
                          "Registro para soporte: --verboso enciende todas sus categorías; una a una, con\n"
                          "QT_LOGGING_RULES (por ejemplo QT_LOGGING_RULES=\"quorel.enlace=true\"), que también\n"
                          "apaga las que --verboso enciende (\"quorel.cadena=false\"). Cada línea empieza por\n"
                          "su categoría: quorel.enlace (conexiones y tramas), quorel.cadena (pasos y pausas),\n"
                          "quorel.busqueda (búsqueda y órdenes de conexión), quorel.archivo (archivos .qrl),\n"
                          "quorel.ajustes y quorel.secretos (de dónde sale la clave). Ninguna lleva\n"
                          "contraseñas ni códigos de acceso: de un secreto solo se dice su largo.\n"
                          "\n"
                          "Ajustes: ~/.config/Quorel/ajustes.ini o el archivo que indique QUOREL_AJUSTES.\n"
                          "Un valor que no sirve se avisa y se usa el de siempre.\n"
                          "Historial: ~/.local/share/Quorel/historial.sqlite, o en la carpeta que indique\n"
                          "QUOREL_CARPETA_HISTORIAL. Si no se puede escribir se avisa y se programa igual.\n"
                          "Historial de la empresa: con [HistorialCentral] Conexion=... (cadena de libpq; la\n"
                          "contraseña en ~/.pgpass) en los ajustes, cada operación se anota primero en este\n"
                          "PC y se envía al servidor; quorel envía lo pendiente al empezar y al terminar\n"
                          "(como mucho unos segundos, sin cambiar el código de salida).\n"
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
}
}

QString TextoAyuda() { return AjustaColumnas(TextoAyudaSinAjustar()); }

// Como los programas GNU: la versión, lo último de la primera línea.
QString TextoVersion() { return QStringLiteral("quorel (Programador Quorel) " QUOREL_VERSION "\n"); }

#include "cli/Opciones.h"

#include <QHostAddress>
#include <QRegularExpression>

namespace {
bool EsMac(const QString& t)
{
    static const QRegularExpression re(QStringLiteral("^[0-9A-Fa-f]{2}([:-]?[0-9A-Fa-f]{2}){5}$"));
    return re.match(t).hasMatch();
}

std::optional<double> Segundos(const QString& t)
{
    bool ok = false;
    const double v = t.toDouble(&ok);
    if (!ok || v <= 0 || v > 86400)
        return std::nullopt;
    return v;
}

std::optional<int> Puerto(const QString& t)
{
    bool ok = false;
    const int v = t.toInt(&ok);
    if (!ok || v < 1 || v > 65535)
        return std::nullopt;
    return v;
}
}

ResultadoOpciones AnalizaOpciones(const QStringList& args)
{
    ResultadoOpciones r;
    Opciones& o = r.opciones;
    QStringList posicionales;
    auto falla = [&r](const QString& e) { r.error = e; return r; };

    for (int i = 0; i < args.size(); ++i) {
        const QString& a = args.at(i);
        auto valor = [&](QString* salida) {
            if (i + 1 >= args.size())
                return false;
            *salida = args.at(++i);
            return true;
        };
        QString v;
        if (a == QLatin1String("-h") || a == QLatin1String("--help") || a == QLatin1String("--ayuda")) {
            o.orden = Orden::Ayuda;
            return r;
        } else if (a == QLatin1String("--json")) {
            o.json = true;
        } else if (a == QLatin1String("--si")) {
            o.si = true;
        } else if (a == QLatin1String("--cualquiera") || a == QLatin1String("--directo")) {
            if (o.llegada != Llegada::Ninguna)
                return falla(QStringLiteral("Use solo una de --mac, --cualquiera o --directo."));
            o.llegada = a == QLatin1String("--directo") ? Llegada::Directo : Llegada::Cualquiera;
        } else if (a == QLatin1String("--mac")) {
            if (o.llegada != Llegada::Ninguna)
                return falla(QStringLiteral("Use solo una de --mac, --cualquiera o --directo."));
            if (!valor(&v) || !EsMac(v))
                return falla(QStringLiteral("--mac necesita una dirección MAC (por ejemplo 00:1A:2B:3C:4D:5E)."));
            o.llegada = Llegada::Mac;
            o.mac = v.toUpper();
        } else if (a == QLatin1String("--codigo")) {
            if (!valor(&v))
                return falla(QStringLiteral("--codigo necesita un código."));
            if (v.size() > 9)
                return falla(QStringLiteral("El código de verificación tiene como máximo 9 caracteres."));
            o.codigo = v;
        } else if (a == QLatin1String("--puerto-tcp") || a == QLatin1String("--puerto-udp")) {
            std::optional<int> p;
            if (!valor(&v) || !(p = Puerto(v)))
                return falla(a + QStringLiteral(" necesita un puerto entre 1 y 65535."));
            (a == QLatin1String("--puerto-tcp") ? o.puertoTcp : o.puertoUdp) = p;
        } else if (a == QLatin1String("--difusion") || a == QLatin1String("--red")) {
            if (!valor(&v) || QHostAddress(v).protocol() != QAbstractSocket::IPv4Protocol)
                return falla(a + QStringLiteral(" necesita una dirección IPv4."));
            (a == QLatin1String("--difusion") ? o.difusion : o.red) = v;
        } else if (a == QLatin1String("--segundos") || a == QLatin1String("--espera")
                   || a == QLatin1String("--espera-identificacion")) {
            std::optional<double> s;
            if (!valor(&v) || !(s = Segundos(v)))
                return falla(a + QStringLiteral(" necesita un número de segundos mayor que cero."));
            if (a == QLatin1String("--segundos"))
                o.segundos = *s;
            else if (a == QLatin1String("--espera"))
                o.espera = *s;
            else
                o.esperaIdentificacion = *s;
        } else if (a.startsWith(QLatin1String("--"))) {
            return falla(QStringLiteral("Opción desconocida: ") + a);
        } else {
            posicionales.append(a);
        }
    }

    if (posicionales.isEmpty())
        return falla(QStringLiteral("Falta la orden. Pruebe «quorel --help»."));
    const QString orden = posicionales.takeFirst();
    auto necesitaArchivo = [&](Orden ord) {
        if (posicionales.size() != 1)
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
    } else if (orden == QLatin1String("lote")) {
        if (!necesitaArchivo(Orden::Lote))
            return falla(QStringLiteral("Uso: quorel lote PLAN.csv"));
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
        return falla(QStringLiteral("Orden desconocida: ") + orden);
    }

    const bool necesitaPlaca = o.orden != Orden::Buscar && o.orden != Orden::Lote;
    if (necesitaPlaca && o.llegada == Llegada::Ninguna)
        return falla(QStringLiteral("Indique cómo llegar a la placa: --mac MAC, --cualquiera o --directo."));
    if (!necesitaPlaca && o.llegada != Llegada::Ninguna && o.orden == Orden::Buscar)
        return falla(QStringLiteral("«buscar» no usa --mac, --cualquiera ni --directo."));
    return r;
}

QString TextoAyuda()
{
    return QStringLiteral(
        "Uso: quorel ORDEN [opciones]\n"
        "\n"
        "Programa placas comunicadoras Quorel sin ventana, con el mismo núcleo que el\n"
        "Programador Quorel 2.10.\n"
        "\n"
        "Órdenes:\n"
        "  buscar [--red IP] [--segundos S] [--json]\n"
        "                         Busca placas en la red de la dirección IP (por omisión\n"
        "                         la primera red local) y lista MAC, Modelo, Firmware,\n"
        "                         Serie e IP.\n"
        "  leer ARCHIVO.qrl       Espera la placa, la identifica, comprueba el código,\n"
        "                         lee todo y guarda el archivo.\n"
        "  programar ARCHIVO.qrl  Carga el archivo, comprueba los campos y programa la placa.\n"
        "                         Las preguntas se contestan con --si.\n"
        "  fabrica                Devuelve la placa a valores de fábrica (requiere --si).\n"
        "  wifi escanear          Lista las redes WiFi que ve la placa.\n"
        "  wifi probar 1|2        Prueba la red WiFi principal (1) o secundaria (2).\n"
        "  lote PLAN.csv          Programa varias placas a la vez: columnas MAC y ARCHIVO.\n"
        "\n"
        "Cómo llegar a la placa (todas las órdenes salvo buscar y lote):\n"
        "  --mac MAC              Orden de conexión para esa placa, tras una búsqueda.\n"
        "  --cualquiera           Orden de conexión para cualquier placa.\n"
        "  --directo              Solo escuchar (placa configurada para conexión directa).\n"
        "\n"
        "Otras opciones:\n"
        "  --codigo C             Código de verificación (por omisión el de fábrica).\n"
        "  --puerto-tcp N         Puerto en el que se escucha a las placas (9880).\n"
        "  --puerto-udp N         Puerto de búsqueda y órdenes de conexión (5000).\n"
        "  --difusion DIRECCION   Destino de las difusiones (255.255.255.255).\n"
        "  --espera S             Segundos de espera de la conexión (30).\n"
        "  --espera-identificacion S\n"
        "                         Segundos desde la conexión hasta identificar (13).\n"
        "  --json                 Resultado en JSON.\n"
        "  --si                   Contesta Sí a las preguntas.\n"
        "  --help                 Esta ayuda.\n"
        "\n"
        "Códigos de salida:\n"
        "  0  hecho\n"
        "  1  uso incorrecto\n"
        "  2  ninguna placa se conectó a tiempo\n"
        "  3  código de verificación rechazado\n"
        "  4  escritura no confirmada o la placa se desconectó\n"
        "  5  problema con un archivo\n");
}

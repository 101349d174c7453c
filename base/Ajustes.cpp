#include "base/Ajustes.h"

#include <QDir>
#include <QSettings>
#include <QStandardPaths>

namespace {
struct Entrada {
    Clave clave;
    const char* nombre;
    QVariant omision;
};

const QList<Entrada>& Tabla()
{
    static const QList<Entrada> tabla = {
        {Clave::DireccionEscucha, "Red/DireccionEscucha", QStringLiteral("0.0.0.0")},
        {Clave::PuertoTcp, "Red/PuertoTcp", 9880},
        {Clave::PuertoUdp, "Red/PuertoUdp", 5000},
        {Clave::DifusionGeneral, "Red/DifusionGeneral", QStringLiteral("255.255.255.255")},
        {Clave::DifusionSubred, "Red/DifusionSubred", true},
        {Clave::PausaMs, "Tiempos/PausaMs", 500},
        {Clave::PausaLargaMs, "Tiempos/PausaLargaMs", 1000},
        {Clave::AckMs, "Tiempos/AckMs", 3000},
        {Clave::EsperaIdentificacionMs, "Tiempos/EsperaIdentificacionMs", 13000},
        {Clave::EsperaLimiteMs, "Tiempos/EsperaLimiteMs", 25000},
        {Clave::EsperaConexionMs, "Tiempos/EsperaConexionMs", 30000},
        {Clave::BusquedaMs, "Tiempos/BusquedaMs", 3000},
        {Clave::EscaneoWifiMs, "Tiempos/EscaneoWifiMs", 5000},
        {Clave::PruebaWifiMs, "Tiempos/PruebaWifiMs", 30000},
        {Clave::ServidorPrincipal, "Fabrica/ServidorPrincipal", QStringLiteral("monitoreo.quorel.com")},
        {Clave::ServidorTiempo, "Fabrica/ServidorTiempo", QStringLiteral("pool.ntp.org")},
        {Clave::CodigoFabrica, "Fabrica/CodigoAcceso", QStringLiteral("846203917")},
    };
    return tabla;
}

const Entrada& Busca(Clave c)
{
    for (const Entrada& e : Tabla())
        if (e.clave == c)
            return e;
    Q_UNREACHABLE();
}
}

Ajustes::Ajustes()
{
    for (const Entrada& e : Tabla())
        valores_.insert(int(e.clave), e.omision);
}

Ajustes Ajustes::DesdeArchivo(const QString& ruta)
{
    Ajustes a;
    if (ruta.isEmpty() || !QFile::exists(ruta))
        return a;
    QSettings ini(ruta, QSettings::IniFormat);
    for (const Entrada& e : Tabla()) {
        const QVariant v = ini.value(QString::fromLatin1(e.nombre));
        if (v.isValid() && !v.toString().isEmpty()) {
            QVariant convertido = v;
            if (convertido.convert(e.omision.metaType()))
                a.valores_.insert(int(e.clave), convertido);
        }
    }
    return a;
}

QString Ajustes::RutaDelUsuario()
{
    const QString propia = qEnvironmentVariable("QUOREL_AJUSTES");
    if (!propia.isEmpty())
        return propia;
    return QDir(QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation))
        .filePath(QStringLiteral("Quorel/ajustes.ini"));
}

Ajustes Ajustes::DelUsuario() { return DesdeArchivo(RutaDelUsuario()); }

QVariant Ajustes::Valor(Clave c) const { return valores_.value(int(c), Busca(c).omision); }

QString Ajustes::NombreClave(Clave c) { return QString::fromLatin1(Busca(c).nombre); }

QVariant Ajustes::PorOmision(Clave c) { return Busca(c).omision; }

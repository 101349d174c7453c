#include "lote/NombresCampo.h"

#include "base/Controles.h"

#include <array>

namespace {
struct Nombre {
    QLatin1String control;
    const char* etiqueta;
    const char* clave;  // sección y clave del archivo
};

// Los campos que revisan la programación global y la ficha del bus.
constexpr std::array kNombres{
    Nombre{Control::Servidor1, "Servidor 1", "[Servidor] Servidor1"},
    Nombre{Control::Puerto1, "Puerto 1", "[Servidor] Puerto1"},
    Nombre{Control::DireccionIp, "dirección IP", "[Red] IP"},
    Nombre{Control::PuertaEnlace, "Puerta de Enlace", "[Red] GW"},
    Nombre{Control::DnsPrincipal, "DNS 1", "[Red] DNSP"},
    Nombre{Control::DnsSecundario, "DNS 2", "[Red] DNSS"},
    Nombre{Control::MascaraSubred, "Máscara de Sub Red", "[Red] MSK"},
    Nombre{Control::ServidorTiempo, "servidor de hora", "[NTP] NTPS"},
    Nombre{Control::ZonaHoraria, "zona horaria", "[NTP] TZ"},
    Nombre{Control::Cuenta, "número de cuenta", "[CUENTA] CUENTA"},
    Nombre{Control::CodigoVerificacion, "código de verificación", "[CUENTA] COVE"},
    Nombre{Control::Ssid1, "SSID de la red Wifi principal", "[WIFI] SSID1"},
    Nombre{Control::ClaveWifi1, "contraseña de la red Wifi principal", "[WIFI] CONT1"},
    Nombre{Control::Ssid2, "SSID de la red Wifi secundaria", "[WIFI] SSID2"},
    Nombre{Control::ClaveWifi2, "contraseña de la red Wifi secundaria", "[WIFI] CONT2"},
    Nombre{Control::DireccionTeclado, "dirección del teclado HW", "[BUS] TECLADO"},
    Nombre{Control::CuentaParticion2, "cuenta de la partición 2", "[BUS] CTAP2"},
    Nombre{Control::CuentaParticion3, "cuenta de la partición 3", "[BUS] CTAP3"},
    Nombre{Control::CuentaParticion4, "cuenta de la partición 4", "[BUS] CTAP4"},
    Nombre{Control::CuentaParticion5, "cuenta de la partición 5", "[BUS] CTAP5"},
    Nombre{Control::CuentaParticion6, "cuenta de la partición 6", "[BUS] CTAP6"},
    Nombre{Control::CuentaParticion7, "cuenta de la partición 7", "[BUS] CTAP7"},
    Nombre{Control::CuentaParticion8, "cuenta de la partición 8", "[BUS] CTAP8"},
};
}

QString DescribeCampo(const QString& control)
{
    for (const Nombre& n : kNombres)
        if (control == n.control)
            return QStringLiteral("%1 (%2; %3 en el archivo)")
                .arg(control, QString::fromUtf8(n.etiqueta), QString::fromLatin1(n.clave));
    return control;
}

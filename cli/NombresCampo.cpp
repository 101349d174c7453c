/*
 * Turns a form control name into a readable description that adds its on-screen label and its
 * section and key in the configuration file. It does this by searching a fixed table, and a name
 * not in the table comes back unchanged.
 */
#include "cli/NombresCampo.h"

#include <array>

namespace {
struct Nombre {
    const char* control;
    const char* etiqueta;
    // Written as "[Section] Key", and copied verbatim into the description.
    const char* clave;  // sección y clave del archivo
};

// Los campos que revisan la programación global y la ficha del bus.
constexpr std::array kNombres{
    Nombre{"LabeledEdit1", "Servidor 1", "[Servidor] Servidor1"},
    Nombre{"LabeledEdit2", "Puerto 1", "[Servidor] Puerto1"},
    Nombre{"LabeledEdit9", "dirección IP", "[Red] IP"},
    Nombre{"LabeledEdit10", "Puerta de Enlace", "[Red] GW"},
    Nombre{"LabeledEdit11", "DNS 1", "[Red] DNSP"},
    Nombre{"LabeledEdit12", "DNS 2", "[Red] DNSS"},
    Nombre{"LabeledEdit13", "Mascara de Sub Red", "[Red] MSK"},
    Nombre{"LabeledEdit14", "servidor de hora", "[NTP] NTPS"},
    Nombre{"ComboBox1", "zona horaria", "[NTP] TZ"},
    Nombre{"LabeledEdit16", "número de cuenta", "[CUENTA] CUENTA"},
    Nombre{"LECodigoVerificacion", "código de verificación", "[CUENTA] COVE"},
    Nombre{"LESSID1", "SSID de la red Wifi principal", "[WIFI] SSID1"},
    Nombre{"LEPSWSSID1", "contraseña de la red Wifi principal", "[WIFI] CONT1"},
    Nombre{"LESSID2", "SSID de la red Wifi secundaria", "[WIFI] SSID2"},
    Nombre{"LEPSWSSID2", "contraseña de la red Wifi secundaria", "[WIFI] CONT2"},
    Nombre{"LETecladoHW", "dirección del teclado HW", "[BUS] TECLADO"},
    Nombre{"LECuentaP2", "cuenta de la partición 2", "[BUS] CTAP2"},
    Nombre{"LECuentaP3", "cuenta de la partición 3", "[BUS] CTAP3"},
    Nombre{"LECuentaP4", "cuenta de la partición 4", "[BUS] CTAP4"},
    Nombre{"LECuentaP5", "cuenta de la partición 5", "[BUS] CTAP5"},
    Nombre{"LECuentaP6", "cuenta de la partición 6", "[BUS] CTAP6"},
    Nombre{"LECuentaP7", "cuenta de la partición 7", "[BUS] CTAP7"},
    Nombre{"LECuentaP8", "cuenta de la partición 8", "[BUS] CTAP8"},
};
}

// For example, "LabeledEdit9" becomes "LabeledEdit9 (dirección IP; [Red] IP en el archivo)". The
// match is exact and case-sensitive, and it scans in table order. Labels are decoded as UTF-8 for
// their accents, and keys as Latin-1.
QString DescribeCampo(const QString& control)
{
    for (const Nombre& n : kNombres)
        if (control == QLatin1String(n.control))
            return QStringLiteral("%1 (%2; %3 en el archivo)")
                .arg(control, QString::fromUtf8(n.etiqueta), QString::fromLatin1(n.clave));
    return control;
}

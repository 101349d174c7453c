/*
 * Builds the name shown to a command-line user for a form control. The label comes from the fixed
 * table, or else from the catalogue meaning. The tab comes from the control's catalogue parameter,
 * and the .qrl key is where the value is corrected.
 */
#include "lote/NombresCampo.h"

#include "base/Controles.h"
#include "params/Catalogo.h"
#include "persist/ArchivoConfiguracion.h"
#include "verify/ComparacionConfiguracion.h"

#include <array>

namespace {
struct Nombre {
    QLatin1String control;
    const char* etiqueta;
};

// Los campos que revisan la programación global y la ficha del bus, con lo
// que dice su etiqueta en la ventana; los demás se nombran por el catálogo.
constexpr std::array kNombres{
    Nombre{Control::Servidor1, "Servidor 1"},
    Nombre{Control::Puerto1, "Puerto 1"},
    Nombre{Control::DireccionIp, "dirección IP"},
    Nombre{Control::PuertaEnlace, "Puerta de Enlace"},
    Nombre{Control::DnsPrincipal, "DNS 1"},
    Nombre{Control::DnsSecundario, "DNS 2"},
    Nombre{Control::MascaraSubred, "Máscara de Sub Red"},
    Nombre{Control::ServidorTiempo, "servidor de hora"},
    Nombre{Control::ZonaHoraria, "zona horaria"},
    Nombre{Control::Cuenta, "número de cuenta"},
    Nombre{Control::CodigoVerificacion, "código de verificación"},
    Nombre{Control::Ssid1, "SSID de la red Wifi principal"},
    Nombre{Control::ClaveWifi1, "contraseña de la red Wifi principal"},
    Nombre{Control::Ssid2, "SSID de la red Wifi secundaria"},
    Nombre{Control::ClaveWifi2, "contraseña de la red Wifi secundaria"},
    Nombre{Control::DireccionTeclado, "dirección del teclado HW"},
    Nombre{Control::CuentaParticion2, "cuenta de la partición 2"},
    Nombre{Control::CuentaParticion3, "cuenta de la partición 3"},
    Nombre{Control::CuentaParticion4, "cuenta de la partición 4"},
    Nombre{Control::CuentaParticion5, "cuenta de la partición 5"},
    Nombre{Control::CuentaParticion6, "cuenta de la partición 6"},
    Nombre{Control::CuentaParticion7, "cuenta de la partición 7"},
    Nombre{Control::CuentaParticion8, "cuenta de la partición 8"},
};

// Returns the first catalogue parameter with a non-empty main field that matches the control as
// main or alternate field; null if there is none.
const Parametro* ParametroDeCampo(const QString& control)
{
    for (const Parametro& p : CatalogoParametros())
        if (!p.campo.isEmpty() && (p.campo == control || p.campoAlterno == control))
            return &p;
    return nullptr;
}
}

// A table label wins over the catalogue meaning, and the loop does not stop, so a repeated control
// would take its last entry. The pieces are concatenated and trimmed: with no label but a
// parameter and a key, the text starts " de la ficha …" and the leading blank is removed.
QString DescribeCampo(const QString& control)
{
    if (control.isEmpty())
        return {};
    const Parametro* parametro = ParametroDeCampo(control);
    QString etiqueta;
    for (const Nombre& n : kNombres)
        if (control == n.control)
            etiqueta = QString::fromUtf8(n.etiqueta);
    if (etiqueta.isEmpty() && parametro)
        etiqueta = parametro->significado;
    // The key is looked up by the control's Latin-1 form.
    const ClaveQrl* clave = ClaveQrlDeControl(QLatin1String(control.toLatin1()));
    // El nombre interno del control no le dice nada a quien lo lee: sin
    // etiqueta ni clave, mejor no nombrarlo.
    if (etiqueta.isEmpty() && !clave)
        return {};
    QString texto = etiqueta.isEmpty() ? QString() : u'«' + etiqueta + u'»';
    if (parametro)
        texto += QStringLiteral(" de la ficha ") + TituloFicha(parametro->ficha);
    if (clave)
        texto += QStringLiteral(" (%1 en el archivo)").arg(clave->Visible());
    return texto.trimmed();
}

/*
 * Fills the form with factory values from a fixed, ordered table, and runs the factory reset of a
 * connected board. PonValores walks the table through Entorno: it writes fixed texts, program
 * settings or check marks, and rebuilds the time-zone list. Rows marked soloReinicio are skipped
 * at start-up. ReinicioFabrica puts the same values into the fields and starts the global write
 * chain, sending only the first parameter itself; the link dispatcher continues the chain after
 * each confirmation.
 */
#include "persist/ValoresFabrica.h"

#include "base/Controles.h"
#include "base/Vista.h"
#include "link/EnlacePlaca.h"
#include "link/PuertaCodigo.h"
#include "params/Avance.h"

namespace {
// De dónde sale el valor: texto fijo, un ajuste del programa, una marca, o la
// lista de zonas con su entrada por omisión.
enum class Tipo { Texto, Ajuste, Marca, Zona };

// One table row. Only the member matching tipo is read; the others keep neutral values.
struct ValorCampo {
    QLatin1String campo;
    Tipo tipo;
    const char* texto = "";                   // Texto
    Clave ajuste = Clave::ServidorPrincipal;  // Ajuste
    bool marcado = false;                     // Marca
    bool soloReinicio = false;                // el arranque no lo toca
};

// T, A and M each build rows of one kind and fill the unused members, so every row is a complete
// aggregate.
ValorCampo T(QLatin1String campo, const char* texto, bool soloReinicio = false)
{
    return {campo, Tipo::Texto, texto, Clave::ServidorPrincipal, false, soloReinicio};
}
ValorCampo A(QLatin1String campo, Clave ajuste) { return {campo, Tipo::Ajuste, "", ajuste, false, false}; }
ValorCampo M(QLatin1String campo, bool marcado) { return {campo, Tipo::Marca, "", Clave::ServidorPrincipal, marcado, false}; }

// En el orden en que se ponen; cada cambio dispara el manejador del campo.
// En cada par de radios se apaga primero el que queda apagado, para que
// nunca estén los dos encendidos a la vez.
const QList<ValorCampo>& Tabla()
{
    // Built once, on first use. Rows written without a helper, such as the time-zone row, rely on
    // the member defaults.
    static const QList<ValorCampo> tabla = {
        A(Control::Servidor1, Clave::ServidorPrincipal),
        T(Control::Puerto1, "7070"),
        T(Control::Servidor2, ""),
        T(Control::Puerto2, "80"),
        T(Control::Servidor3, ""),
        T(Control::Puerto3, "80"),
        M(Control::RadioKorva1, false),
        M(Control::RadioSia1, true),
        M(Control::RadioKorva2, false),
        M(Control::RadioSia2, true),
        M(Control::RadioKorva3, false),
        M(Control::RadioSia3, true),
        T(Control::KeepAlive, "300"),
        M(Control::MarcaDhcp, true),
        T(Control::DireccionIp, "192.168.1.1"),
        T(Control::PuertaEnlace, "192.168.1.254"),
        T(Control::DnsPrincipal, "8.8.8.8"),
        T(Control::DnsSecundario, "4.4.4.4"),
        T(Control::MascaraSubred, "255.255.255.0"),
        A(Control::ServidorTiempo, Clave::ServidorTiempo),
        {Control::ZonaHoraria, Tipo::Zona},
        T(Control::Cuenta, "FFFF"),
        A(Control::CodigoVerificacion, Clave::CodigoFabrica),
        M(Control::MarcaCuentaParticion1, true),
        T(Control::CodigoReporteEntrada1, "130"),
        T(Control::ParticionEntrada1, "01"),
        T(Control::ZonaEntrada1, "009"),
        T(Control::CodigoReporteEntrada2, "130"),
        T(Control::ParticionEntrada2, "01"),
        T(Control::ZonaEntrada2, "010"),
        T(Control::Apn1, "", true),
        T(Control::UsuarioApn1, "", true),
        T(Control::ClaveApn1, "", true),
        T(Control::Apn2, "", true),
        T(Control::UsuarioApn2, "", true),
        T(Control::ClaveApn2, "", true),
        T(Control::Ssid1, "", true),
        T(Control::ClaveWifi1, "", true),
        T(Control::Ssid2, "", true),
        T(Control::ClaveWifi2, "", true),
        T(Control::DireccionTeclado, "17", true),
        T(Control::CuentaParticion2, "", true),
        T(Control::CuentaParticion3, "", true),
        T(Control::CuentaParticion4, "", true),
        T(Control::CuentaParticion5, "", true),
        T(Control::CuentaParticion6, "", true),
        T(Control::CuentaParticion7, "", true),
        T(Control::CuentaParticion8, "", true),
    };
    return tabla;
}
}

ValoresFabrica::ValoresFabrica(Entorno& e, EnlacePlaca& enlace, PuertaCodigo& puerta, Avance& avance)
    : e_(e), enlace_(enlace), puerta_(puerta), avance_(avance)
{}

void ValoresFabrica::InsertaUTC() { e_.form.PonElementos(Control::ZonaHoraria, ZonasHorarias()); }

void ValoresFabrica::EligeZonaPorOmision() { e_.PonCampo(Control::ZonaHoraria, ZonasHorarias().at(kZonaPorOmision)); }

void ValoresFabrica::PonValores(Momento momento)
{
    for (const ValorCampo& v : Tabla()) {
        // Only the APN, Wi-Fi, keypad-address and extra partition-account rows carry soloReinicio,
        // so start-up does not write those fields.
        if (v.soloReinicio && momento == Momento::Arranque)
            continue;
        const QString campo = v.campo;
        switch (v.tipo) {
        case Tipo::Texto:
            e_.PonCampo(campo, QString::fromUtf8(v.texto));
            break;
        case Tipo::Ajuste:
            // Read from the current program settings on each call, so a changed setting changes
            // what the reset writes.
            e_.PonCampo(campo, e_.ajustes.Texto(v.ajuste));
            break;
        case Tipo::Marca:
            e_.form.PonMarcado(campo, v.marcado);
            break;
        case Tipo::Zona:
            // The list is rebuilt first, because selecting entry kZonaPorOmision needs the entries
            // to be present.
            InsertaUTC();
            EligeZonaPorOmision();
            break;
        }
    }
}

void ValoresFabrica::datosiniciales() { PonValores(Momento::Arranque); }

void ValoresFabrica::ReinicioFabrica()
{
    // With a board connected, the verification code is asked for before the confirmation. Without
    // one, the question is still asked, and only then is the missing-board message shown.
    if (e_.cadena.cliente_tarjeta && !puerta_.SolicitaCodigoVerificacion())
        return;
    if (!e_.vista.Pregunta(QStringLiteral("¿Desea regresar a valores de fábrica el equipo?"), QStringLiteral("Confirmación")))
        return;
    if (!e_.cadena.cliente_tarjeta) {
        e_.vista.Mensaje(QStringLiteral("No hay placa conectada. ¡Verifique!"));
        return;
    }

    e_.pausa.Anula();
    PonValores(Momento::Reinicio);
    // Progress goes to 0, then to 6 once the global write has started.
    avance_.PonAvance(0);
    e_.PonEstado(1, QStringLiteral("Acción: Reiniciando a Fábrica ... "));
    e_.Registra(QStringLiteral("Reiniciando a Fábrica ..."));
    e_.cadena.IniciaEscrituraGlobal();
    avance_.IniciaAvanceGlobal(true);
    avance_.PonAvance(6);
    // Los campos ya tienen los valores de fábrica: no se revisan antes de enviar.
    // El despachador sigue la cadena de la programación global tras cada confirmación.
    enlace_.programa_QRL(QStringLiteral("001"), e_.Campo(Control::Servidor1));
}

bool ValoresFabrica::Pulsa(const QString& control)
{
    // Returns true for both controls even when the reset is cancelled or refused, because the
    // press was handled here.
    if (control == Control::BarraValoresFabrica || control == Control::MenuValoresFabrica) {
        ReinicioFabrica();
        return true;
    }
    return false;
}

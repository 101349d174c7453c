#include "persist/ValoresFabrica.h"

#include "base/Vista.h"
#include "link/EnlacePlaca.h"
#include "link/PuertaCodigo.h"
#include "params/Avance.h"

namespace {
// De dónde sale el valor: texto fijo, un ajuste del programa, una marca, o la
// lista de zonas con su entrada por omisión.
enum class Tipo { Texto, Ajuste, Marca, Zona };

struct ValorCampo {
    const char* campo;
    Tipo tipo;
    const char* texto = "";                   // Texto
    Clave ajuste = Clave::ServidorPrincipal;  // Ajuste
    bool marcado = false;                     // Marca
    bool soloReinicio = false;                // el arranque no lo toca
};

ValorCampo T(const char* campo, const char* texto, bool soloReinicio = false)
{
    return {campo, Tipo::Texto, texto, Clave::ServidorPrincipal, false, soloReinicio};
}
ValorCampo A(const char* campo, Clave ajuste) { return {campo, Tipo::Ajuste, "", ajuste, false, false}; }
ValorCampo M(const char* campo, bool marcado) { return {campo, Tipo::Marca, "", Clave::ServidorPrincipal, marcado, false}; }

// En el orden en que se ponen; cada cambio dispara el manejador del campo.
// En cada par de radios se apaga primero el que queda apagado, para que
// nunca estén los dos encendidos a la vez.
const QList<ValorCampo>& Tabla()
{
    static const QList<ValorCampo> tabla = {
        A("LabeledEdit1", Clave::ServidorPrincipal),
        T("LabeledEdit2", "7070"),
        T("LabeledEdit5", ""),
        T("LabeledEdit6", "80"),
        T("LabeledEdit7", ""),
        T("LabeledEdit8", "80"),
        M("RadioButton2", false),
        M("RadioButton1", true),
        M("RadioButton4", false),
        M("RadioButton3", true),
        M("RadioButton6", false),
        M("RadioButton5", true),
        T("LEKeepAlive", "300"),
        M("CheckBox2", true),
        T("LabeledEdit9", "192.168.1.1"),
        T("LabeledEdit10", "192.168.1.254"),
        T("LabeledEdit11", "8.8.8.8"),
        T("LabeledEdit12", "4.4.4.4"),
        T("LabeledEdit13", "255.255.255.0"),
        A("LabeledEdit14", Clave::ServidorTiempo),
        {"ComboBox1", Tipo::Zona},
        T("LabeledEdit16", "FFFF"),
        A("LECodigoVerificacion", Clave::CodigoFabrica),
        M("CBCuenta", true),
        T("LabeledEdit29", "130"),
        T("LabeledEdit30", "01"),
        T("LabeledEdit31", "009"),
        T("LabeledEdit32", "130"),
        T("LabeledEdit33", "01"),
        T("LabeledEdit34", "010"),
        T("LabeledEdit17", "", true),
        T("LabeledEdit18", "", true),
        T("LabeledEdit19", "", true),
        T("LabeledEdit20", "", true),
        T("LabeledEdit21", "", true),
        T("LabeledEdit22", "", true),
        T("LESSID1", "", true),
        T("LEPSWSSID1", "", true),
        T("LESSID2", "", true),
        T("LEPSWSSID2", "", true),
        T("LETecladoHW", "17", true),
        T("LECuentaP2", "", true),
        T("LECuentaP3", "", true),
        T("LECuentaP4", "", true),
        T("LECuentaP5", "", true),
        T("LECuentaP6", "", true),
        T("LECuentaP7", "", true),
        T("LECuentaP8", "", true),
    };
    return tabla;
}
}

ValoresFabrica::ValoresFabrica(Entorno& e, EnlacePlaca& enlace, PuertaCodigo& puerta, Avance& avance)
    : e_(e), enlace_(enlace), puerta_(puerta), avance_(avance)
{}

void ValoresFabrica::InsertaUTC() { e_.form.PonElementos(QStringLiteral("ComboBox1"), ZonasHorarias()); }

void ValoresFabrica::EligeZonaPorOmision() { e_.PonCampo(QStringLiteral("ComboBox1"), ZonasHorarias().at(kZonaPorOmision)); }

void ValoresFabrica::PonValores(Momento momento)
{
    for (const ValorCampo& v : Tabla()) {
        if (v.soloReinicio && momento == Momento::Arranque)
            continue;
        const QString campo = QString::fromLatin1(v.campo);
        switch (v.tipo) {
        case Tipo::Texto:
            e_.PonCampo(campo, QString::fromUtf8(v.texto));
            break;
        case Tipo::Ajuste:
            e_.PonCampo(campo, e_.ajustes.Texto(v.ajuste));
            break;
        case Tipo::Marca:
            e_.form.PonMarcado(campo, v.marcado);
            break;
        case Tipo::Zona:
            InsertaUTC();
            EligeZonaPorOmision();
            break;
        }
    }
}

void ValoresFabrica::datosiniciales() { PonValores(Momento::Arranque); }

void ValoresFabrica::ReinicioFabrica()
{
    if (e_.cadena.cliente_tarjeta && !puerta_.SolicitaCodigoVerificacion())
        return;
    if (!e_.vista.Pregunta(QStringLiteral("¿Desea regresar a valores de fabrica el equipo?"), QStringLiteral("Confirmacion")))
        return;
    if (!e_.cadena.cliente_tarjeta) {
        e_.vista.Mensaje(QStringLiteral("No hay placa conectada. ¡Verifique!"));
        return;
    }

    e_.pausa.Anula();
    PonValores(Momento::Reinicio);
    avance_.PonAvance(0);
    e_.PonEstado(1, QStringLiteral("Accción: Reiniciando a Fabrica ... "));
    e_.Registra(QStringLiteral("Reiniciando a Fabrica ..."));
    e_.cadena.IniciaEscrituraGlobal();
    avance_.IniciaAvanceGlobal(true);
    avance_.PonAvance(6);
    // Los campos ya tienen los valores de fábrica: no se revisan antes de enviar.
    // El despachador sigue la cadena de la programación global tras cada confirmación.
    enlace_.programa_QRL(QStringLiteral("001"), e_.Campo(QStringLiteral("LabeledEdit1")));
}

bool ValoresFabrica::Pulsa(const QString& control)
{
    if (control == QLatin1String("ToolButton7") || control == QLatin1String("Reinicio")) {
        ReinicioFabrica();
        return true;
    }
    return false;
}

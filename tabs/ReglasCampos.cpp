#include "tabs/ReglasCampos.h"

#include "base/Controles.h"
#include "base/Vista.h"
#include "params/Catalogo.h"
#include "tabs/ComandosFicha.h"
#include "tabs/ReglasValor.h"

#include <QHash>
#include <functional>

namespace {

const QString kCuenta = Control::Cuenta;
const QString kDhcp = Control::MarcaDhcp;
const QString kEnviarCuenta = Control::BotonEnviarFichaCuenta;
const QString kCuentaInvalida = QStringLiteral("0000");

// Mensaje y foco de vuelta: el valor se queda para que el usuario lo corrija.
bool Rechaza(Entorno& e, const QString& control, const QString& mensaje)
{
    e.vista.Mensaje(mensaje);
    e.vista.EnfocaCampo(control);
    return false;
}

// Un valor con algo lo completa la misma regla que completa lo que llega de
// un archivo o de la placa (tabs/ReglasValor.h): así lo tecleado y lo cargado
// quedan igual.
void NormalizaTexto(Entorno& e, const QString& control)
{
    const ReglaValor* regla = ReglaDeCampo(control);
    const QString texto = e.Campo(control);
    if (regla && !texto.isEmpty())
        e.PonCampo(control, NormalizaComoAlSalir(*regla, texto));
}

using ReglaSalida = std::function<bool(Entorno&, const QString&)>;

bool CuentaValida(Entorno& e, const QString& control)
{
    if (e.Campo(control) == kCuentaInvalida)
        return Rechaza(e, control, QStringLiteral("Colocar un valor válido entre 0001 y FFFF"));
    return true;
}

// Un código con cifras se completa con ceros, como una zona; vacío no se puede
// adivinar.
bool CodigoReporte(Entorno& e, const QString& control)
{
    if (e.Campo(control).isEmpty())
        return Rechaza(e, control, QStringLiteral("Se requiere un valor de 3 dígitos"));
    NormalizaTexto(e, control);
    return true;
}

// Vacía gana un cero, y una zona vacía dos: el programa de siempre lo hacía así.
bool Particion(Entorno& e, const QString& control)
{
    if (e.Campo(control).isEmpty())
        e.PonCampo(control, QStringLiteral("0"));
    else
        NormalizaTexto(e, control);
    return true;
}

bool Zona(Entorno& e, const QString& control)
{
    if (e.Campo(control).isEmpty())
        e.PonCampo(control, QStringLiteral("00"));
    else
        NormalizaTexto(e, control);
    return true;
}

bool TecladoHW(Entorno& e, const QString& control)
{
    // Un campo vacío se deja vacío: la dirección del teclado es opcional.
    NormalizaTexto(e, control);
    return true;
}

bool CuentaParticion(Entorno& e, const QString& control)
{
    if (e.Campo(control) == kCuentaInvalida)
        return Rechaza(e, control,
                       QStringLiteral("Colocar un valor válido entre 0001 y FFFF, o dejar vacía si la partición no se usa"));
    return true;
}

bool KeepAlive(Entorno& e, const QString&)
{
    AjustaKeepAliveMinimo(e.form);
    return true;
}

const QHash<QString, ReglaSalida>& ReglasSalida()
{
    static const QHash<QString, ReglaSalida> tabla = [] {
        QHash<QString, ReglaSalida> t;
        t.insert(kCuenta, CuentaValida);
        t.insert(Control::CodigoReporteEntrada1, CodigoReporte);
        t.insert(Control::CodigoReporteEntrada2, CodigoReporte);
        t.insert(Control::ParticionEntrada1, Particion);
        t.insert(Control::ParticionEntrada2, Particion);
        t.insert(Control::ZonaEntrada1, Zona);
        t.insert(Control::ZonaEntrada2, Zona);
        t.insert(Control::DireccionTeclado, TecladoHW);
        for (QLatin1String cuenta : Control::CuentasParticion)
            t.insert(cuenta, CuentaParticion);
        t.insert(Control::KeepAlive, KeepAlive);
        return t;
    }();
    return tabla;
}

}  // namespace

ReglasCampos::ReglasCampos(Entorno& e) : e_(e)
{
    conexion_ = QObject::connect(&e_.form, &Formulario::Cambiado, &e_.form,
                                 [this](const QString& control, Propiedad propiedad) { AlCambiar(control, propiedad); });
    // Que el estado de partida ya sea coherente con los valores que haya.
    LabeledEdit16Change();
    CheckBox2Click();
}

ReglasCampos::~ReglasCampos() { QObject::disconnect(conexion_); }

QStringList ReglasCampos::CamposConSalida()
{
    QStringList r = ReglasSalida().keys();
    r.sort();
    return r;
}

bool ReglasCampos::AlSalir(const QString& control)
{
    const auto it = ReglasSalida().constFind(control);
    if (it == ReglasSalida().constEnd())
        return true;
    return (*it)(e_, control);
}

void ReglasCampos::AlCambiar(const QString& control, Propiedad propiedad)
{
    if (control == kCuenta && propiedad == Propiedad::Texto)
        LabeledEdit16Change();
    else if (control == kDhcp && propiedad == Propiedad::Marcado)
        CheckBox2Click();
}

void ReglasCampos::LabeledEdit16Change() { e_.form.PonHabilitado(kEnviarCuenta, e_.Campo(kCuenta).size() == 4); }

void ReglasCampos::CheckBox2Click()
{
    const bool habilitados = !e_.form.Marcado(kDhcp);
    for (QLatin1String campo : Control::CamposDireccionFija)
        e_.form.PonHabilitado(campo, habilitados);
}

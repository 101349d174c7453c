#include "tabs/ReglasCampos.h"

#include "base/Vista.h"
#include "params/Catalogo.h"
#include "tabs/ComandosFicha.h"

#include <QHash>
#include <functional>

namespace {

const QString kCuenta = QStringLiteral("LabeledEdit16");
const QString kDhcp = QStringLiteral("CheckBox2");
const QString kEnviarCuenta = QStringLiteral("BeFP3");
const QString kCuentaInvalida = QStringLiteral("0000");

const QStringList& CamposDireccion()
{
    static const QStringList campos = {QStringLiteral("LabeledEdit9"), QStringLiteral("LabeledEdit10"),
                                       QStringLiteral("LabeledEdit11"), QStringLiteral("LabeledEdit12"),
                                       QStringLiteral("LabeledEdit13")};
    return campos;
}

// Mensaje y foco de vuelta: el valor se queda para que el usuario lo corrija.
bool Rechaza(Entorno& e, const QString& control, const QString& mensaje)
{
    e.vista.Mensaje(mensaje);
    e.vista.EnfocaCampo(control);
    return false;
}

// Un cero a la izquierda cuando el texto es más corto que el largo; nunca
// acorta. Un campo vacío gana un solo cero por paso.
void AnteponCero(Entorno& e, const QString& control, int largo)
{
    const QString texto = e.Campo(control);
    if (texto.size() < largo)
        e.PonCampo(control, QLatin1Char('0') + texto);
}

using ReglaSalida = std::function<bool(Entorno&, const QString&)>;

bool CuentaValida(Entorno& e, const QString& control)
{
    if (e.Campo(control) == kCuentaInvalida)
        return Rechaza(e, control, QStringLiteral("Colocar un valor valido entre 0001 y FFFF"));
    return true;
}

bool CodigoReporte(Entorno& e, const QString& control)
{
    if (e.Campo(control).size() < 3)
        return Rechaza(e, control, QStringLiteral("Se requiere un valor de 3 digitos"));
    return true;
}

bool Particion(Entorno& e, const QString& control)
{
    AnteponCero(e, control, 2);
    return true;
}

bool Zona(Entorno& e, const QString& control)
{
    AnteponCero(e, control, 2);
    AnteponCero(e, control, 3);
    return true;
}

bool TecladoHW(Entorno& e, const QString& control)
{
    // Un campo vacío se deja vacío: la dirección del teclado es opcional.
    if (e.Campo(control).size() == 1)
        AnteponCero(e, control, 2);
    return true;
}

bool CuentaParticion(Entorno& e, const QString& control)
{
    if (e.Campo(control) == kCuentaInvalida)
        return Rechaza(e, control,
                       QStringLiteral("Colocar un valor valido entre 0001 y FFFF, o dejar vacía si la partición no se usa"));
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
        t.insert(QStringLiteral("LabeledEdit29"), CodigoReporte);
        t.insert(QStringLiteral("LabeledEdit32"), CodigoReporte);
        t.insert(QStringLiteral("LabeledEdit30"), Particion);
        t.insert(QStringLiteral("LabeledEdit33"), Particion);
        t.insert(QStringLiteral("LabeledEdit31"), Zona);
        t.insert(QStringLiteral("LabeledEdit34"), Zona);
        t.insert(QStringLiteral("LETecladoHW"), TecladoHW);
        for (int n = 2; n <= 8; ++n)
            t.insert(QStringLiteral("LECuentaP%1").arg(n), CuentaParticion);
        t.insert(QStringLiteral("LEKeepAlive"), KeepAlive);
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
    for (const QString& campo : CamposDireccion())
        e_.form.PonHabilitado(campo, habilitados);
}

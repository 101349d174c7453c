/*
 * Mirrors the progress of a running sequence onto the console by listening to every change the
 * core makes to the form. In a terminal, each relevant change redraws one live line holding the
 * bar, the step counter and the current action; otherwise it writes one error-stream line for each
 * new counter value or new action, which reads well in a log. Termina clears the live line and
 * turns off activo_, after which changes and milestones print nothing.
 */
#include "cli/AvanceConsola.h"

#include "base/Controles.h"
#include "cli/Consola.h"
#include "discovery/EsperaPlaca.h"
#include "motor/Programador.h"

namespace {
const QString kBarra = Control::Avance;
const QString kContador = Control::ContadorPasos;
const QString kAccion = Control::PanelEstado(1);
const QString kNinguna = QStringLiteral("Acción: Ninguna ");
}

AvanceConsola::AvanceConsola(Programador& p, bool terminal) : p_(p), terminal_(terminal)
{
    // The lambda holds this, so the destructor disconnects explicitly before clearing the line;
    // the form as context only covers the case where the form dies first.
    conexion_ = QObject::connect(&p_.form, &Formulario::Cambiado, &p_.form,
                                 [this](const QString& control, Propiedad propiedad) { AlCambiar(control, propiedad); });
}

AvanceConsola::~AvanceConsola()
{
    QObject::disconnect(conexion_);
    Termina();
}

QString AvanceConsola::Barra(int porcentaje, int ancho)
{
    const int p = qBound(0, porcentaje, 100);
    // Integer division rounds down: 35 % with width 30 gives 35*30/100 = 10 '#' and 20 '-', then "
    // 35 %"; 150 is clamped to 100 and fills the whole bar.
    const int llenos = p * ancho / 100;
    return QLatin1Char('[') + QString(llenos, u'#') + QString(ancho - llenos, u'-') + QLatin1Char(']')
        + QStringLiteral(" %1 %").arg(p, 3);
}

void AvanceConsola::Hito(const QString& texto)
{
    // Cada hito, una línea: lo que dijo la placa no la parte.
    if (activo_)
        Consola::Error(Consola::Imprimible(texto, false));
}

void AvanceConsola::Termina()
{
    if (terminal_)
        Consola::LineaViva(QString());
    activo_ = false;
}

void AvanceConsola::AlCambiar(const QString& control, Propiedad propiedad)
{
    if (!activo_)
        return;
    // The waiting message returns here even when not shown, so it never reaches the checks below.
    if (control == ControlEspera::Mensaje && propiedad == Propiedad::Texto) {
        // "Identificando placa... (n)": solo en la línea viva, cada segundo.
        if (terminal_ && p_.form.Visible(ControlEspera::Ventana))
            Consola::LineaViva(p_.Campo(ControlEspera::Mensaje));
        return;
    }
    if (control == kAccion && propiedad == Propiedad::Texto) {
        const QString accion = p_.form.Estado(1);
        // Each distinct action is logged once, and "Ninguna" never is; in a terminal the redraw
        // still runs so a finished action disappears from the live line.
        if (accion != ultimaAccion_ && accion != kNinguna) {
            ultimaAccion_ = accion;
            if (!terminal_)
                Consola::Error(accion.trimmed());
        }
        if (terminal_)
            Redibuja();
        return;
    }
    if (control == kContador && propiedad == Propiedad::Texto) {
        const QString contador = p_.Campo(kContador);
        // The same counter text set again prints nothing in either mode.
        if (contador == ultimoContador_)
            return;
        ultimoContador_ = contador;
        if (terminal_)
            Redibuja();
        else
            Consola::Error(QStringLiteral("Avance: %1 (%2 %)").arg(contador).arg(p_.form.Posicion(kBarra)));
        return;
    }
    // Position alone only matters in a terminal; in log mode the percentage already goes out with
    // each new counter line.
    if (control == kBarra && propiedad == Propiedad::Posicion && terminal_)
        Redibuja();
}

void AvanceConsola::Redibuja()
{
    // The idle action shows as empty rather than as "Acción: Ninguna".
    const QString accion = p_.form.Estado(1) == kNinguna ? QString() : p_.form.Estado(1).trimmed();
    // Sin secuencia contada todavía no hay barra que mostrar, solo la acción.
    if (p_.Campo(kContador).isEmpty()) {
        Consola::LineaViva(accion);
        return;
    }
    QString linea = Barra(p_.form.Posicion(kBarra)) + QStringLiteral("  ") + p_.Campo(kContador);
    if (!accion.isEmpty())
        linea += QStringLiteral("  ") + accion;
    Consola::LineaViva(linea);
}

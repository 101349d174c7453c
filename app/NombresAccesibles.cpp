/*
 * Fills in accessible names for the controls a user operates under a root widget, and lists those
 * still without one. EsControl picks which widgets count: line edits, combo boxes, buttons, spin
 * boxes, item views and text edits, leaving out widgets named with a qt_ prefix and widgets that
 * sit inside a combo box, spin box or item view. CompletaNombresAccesibles first applies the fixed
 * names from kNombresFijos. It then names each remaining control that still reports no name, using
 * NombreDe. ControlesSinNombreAccesible runs the same test afterwards to report what is left.
 */
#include "app/NombresAccesibles.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QAccessible>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextEdit>

#include "base/Controles.h"

namespace {
// Los que ocupan su ventana o cuya etiqueta es un texto aparte.
struct NombreFijo {
    QLatin1String control;
    const char* nombre;
};
// Looked up by objectName with no EsControl check, and only written when accessibleName() is
// empty. These assignments are not added to the count that CompletaNombresAccesibles returns.
constexpr NombreFijo kNombresFijos[] = {
    {Control::RedBuscar, "Red a buscar"},
    {Control::ListaTarjetas, "Placas encontradas"},
    {Control::RegistroActividad, "Registro de actividad"},
    {Control::TablaPlanLote, "Placas del lote"},
    {Control::RedLote, "Red del lote"},
    {Control::RegistroLote, "Registro del lote"},
    {Control::TextoAcercaDe, "Condiciones de uso"},
    {Control::TextoConexion, "Ayuda de conexión"},
};

bool EsControl(const QWidget* w, const QWidget* raiz)
{
    // Las piezas de un control compuesto (la línea de una lista editable, su
    // lista desplegable, las barras de una tabla) las nombra su dueño.
    for (const QWidget* a = w->parentWidget(); a != nullptr && a != raiz; a = a->parentWidget())
        if (qobject_cast<const QComboBox*>(a) || qobject_cast<const QAbstractSpinBox*>(a)
            || qobject_cast<const QAbstractItemView*>(a))
            return false;
    // Qt uses the qt_ prefix on the child widgets it creates internally, so those are left to
    // their owner.
    if (w->objectName().startsWith(QLatin1String("qt_")))
        return false;
    return qobject_cast<const QLineEdit*>(w) || qobject_cast<const QComboBox*>(w) || qobject_cast<const QAbstractButton*>(w)
        || qobject_cast<const QAbstractSpinBox*>(w) || qobject_cast<const QAbstractItemView*>(w)
        || qobject_cast<const QPlainTextEdit*>(w) || qobject_cast<const QTextEdit*>(w);
}

QString NombreAccesible(QWidget* w)
{
    // Asks the accessibility interface rather than accessibleName(), so a name Qt already derives
    // (a button's text, a sibling label) counts as present. With no interface, the control counts
    // as unnamed.
    QAccessibleInterface* i = QAccessible::queryAccessibleInterface(w);
    return i != nullptr ? i->text(QAccessible::Name).trimmed() : QString();
}

QString SinAtajo(QString texto)
{
    // Removes each & that is not followed by another &. For example "&Guardar" becomes "Guardar",
    // and "A&&B" becomes "A&B".
    texto.remove(QRegularExpression(QStringLiteral("&(?!&)")));
    return texto.trimmed();
}

QString NombreDe(QWidget* w, const QList<QLabel*>& etiquetas)
{
    // Searches every label under the root, so a buddy label in another grid still counts. A label
    // whose text is empty once the & markers are removed is skipped. Order of precedence: buddy
    // label, then tooltip, then placeholder, then group title.
    for (QLabel* l : etiquetas)
        if (l->buddy() == w && !SinAtajo(l->text()).isEmpty())
            return SinAtajo(l->text());
    if (!w->toolTip().isEmpty())
        return w->toolTip();
    if (auto* le = qobject_cast<QLineEdit*>(w); le && !le->placeholderText().isEmpty())
        return le->placeholderText();
    // Climbs only up to the enclosing window, so a group box outside it is never used.
    for (QWidget* a = w->parentWidget(); a != nullptr && !a->isWindow(); a = a->parentWidget())
        if (auto* g = qobject_cast<QGroupBox*>(a); g && !g->title().isEmpty())
            return SinAtajo(g->title());
    return {};
}
}

QStringList ControlesSinNombreAccesible(QWidget* raiz)
{
    QStringList sin;
    // Reports the objectName, or the class name when the widget has none.
    for (QWidget* w : raiz->findChildren<QWidget*>())
        if (EsControl(w, raiz) && NombreAccesible(w).isEmpty())
            sin << (w->objectName().isEmpty() ? QString::fromLatin1(w->metaObject()->className()) : w->objectName());
    return sin;
}

int CompletaNombresAccesibles(QWidget* raiz)
{
    const QList<QLabel*> etiquetas = raiz->findChildren<QLabel*>();
    int puestos = 0;
    for (const NombreFijo& n : kNombresFijos)
        if (auto* w = raiz->findChild<QWidget*>(n.control); w && w->accessibleName().isEmpty())
            w->setAccessibleName(QString::fromUtf8(n.nombre));
    for (QWidget* w : raiz->findChildren<QWidget*>()) {
        if (!EsControl(w, raiz) || !NombreAccesible(w).isEmpty())
            continue;
        const QString nombre = NombreDe(w, etiquetas);
        if (nombre.isEmpty())
            continue;
        w->setAccessibleName(nombre);
        ++puestos;
    }
    return puestos;
}

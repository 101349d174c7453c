/*
 * Keeps the widgets of one window and the core's per-control state in p_.form in step in both
 * directions, matching them by objectName. Enlaza walks the window and its descendants,
 * EsEnlazable filters them, and EnlazaControl records each one's Tipo in tipos_ and its name in
 * controles_. On linking, a control the core already knows takes the core's values through Aplica.
 * Any other control gives its own values to the core through Siembra. After that, ConectaSenales
 * wires widget signals back through DelWidget and AlPulsar, while core changes arrive at
 * AlCambiarModelo. aplicando_ names the control being written from the core, so that the widget's
 * own change signals do not write the same value back.
 */
#include "app/Enlazador.h"

#include <QAbstractButton>
#include <QAbstractScrollArea>
#include <QAbstractSpinBox>
#include <QAction>
#include <QComboBox>
#include <QEvent>
#include <QFocusEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QScrollArea>
#include <QStackedWidget>
#include <QTabWidget>
#include <QWidget>

#include "motor/Programador.h"
#include "tabs/ReglasCampos.h"

namespace {
// Largo máximo de lo que teclea el usuario. El texto que pone el programa no
// se corta: mientras lo supere, el campo admite ese largo.
const char* const kLimite = "quorel_limite";

// A tab page's parent is the QTabWidget's internal QStackedWidget, whose parent is the QTabWidget.
// indexOf confirms that the widget really is one of its tabs, so a stacked widget used outside a
// tab widget gives null.
QTabWidget* FichasDe(QWidget* pagina)
{
    auto* pila = qobject_cast<QStackedWidget*>(pagina->parentWidget());
    auto* fichas = pila != nullptr ? qobject_cast<QTabWidget*>(pila->parentWidget()) : nullptr;
    return fichas != nullptr && fichas->indexOf(pagina) >= 0 ? fichas : nullptr;
}

// Widgets hechos de piezas internas: sus hijos no son controles de la ventana.
bool EsCompuesto(const QObject* o)
{
    // QScrollArea is excluded because its content widget holds the window's own controls. Text
    // edits and item views built on QAbstractScrollArea only hold internal parts.
    return qobject_cast<const QComboBox*>(o) != nullptr || qobject_cast<const QAbstractSpinBox*>(o) != nullptr
        || (qobject_cast<const QAbstractScrollArea*>(o) != nullptr && qobject_cast<const QScrollArea*>(o) == nullptr);
}
}

// The parent is the window, so this object lives and dies with it. Every core change for any
// control name is routed to AlCambiarModelo.
Enlazador::Enlazador(Programador& p, QWidget* ventana) : QObject(ventana), p_(p), ventana_(ventana)
{
    connect(&p_.form, &Formulario::Cambiado, this, &Enlazador::AlCambiarModelo);
}

void Enlazador::PonSoloVentana(const QStringList& controles)
{
    // Names are only ever added, and a repeated name collapses in the set.
    for (const QString& c : controles)
        soloVentana_.insert(c);
}

void Enlazador::Enlaza()
{
    // The window is linked directly, without EsEnlazable. A repeated Enlaza is cheap because
    // EnlazaControl returns at once for objects already in tipos_.
    EnlazaControl(ventana_);
    // findChildren is recursive, so controls in nested containers and the actions of menus are
    // reached too.
    const QList<QObject*> hijos = ventana_->findChildren<QObject*>();
    for (QObject* o : hijos)
        if (EsEnlazable(o))
            EnlazaControl(o);
}

bool Enlazador::EsEnlazable(QObject* objeto) const
{
    const QString nombre = objeto->objectName();
    // An empty name cannot be matched with the core, and names starting with qt_ belong to Qt's
    // own internal objects.
    if (nombre.isEmpty() || nombre.startsWith(QLatin1String("qt_")))
        return false;
    // Only widgets and QActions qualify; layouts, timers and other plain QObjects are skipped.
    if (!objeto->isWidgetType() && qobject_cast<QAction*>(objeto) == nullptr)
        return false;
    // Nada de otras ventanas (sus nombres pueden repetirse) ni de las piezas de un widget compuesto.
    for (QObject* a = objeto->parent(); a != nullptr && a != ventana_; a = a->parent()) {
        // The walk stops at ventana_. A QMenu is a window of its own, but it is let through so
        // that menu actions stay linked.
        if (EsCompuesto(a))
            return false;
        auto* w = qobject_cast<QWidget*>(a);
        if (w != nullptr && w->isWindow() && qobject_cast<QMenu*>(w) == nullptr)
            return false;
    }
    // A descendant that is itself a top-level window, such as a dialog, is not linked.
    if (objeto != ventana_ && objeto->isWidgetType() && static_cast<QWidget*>(objeto)->isWindow())
        return false;
    return true;
}

// Order matters: a widget that is a tab page is classified as Pagina whatever its class, because
// that check comes before the class checks. The static_cast to QWidget is reached only by widgets,
// since actions have already returned and EsEnlazable admits nothing else.
Enlazador::Tipo Enlazador::TipoDe(QObject* o) const
{
    if (o == ventana_)
        return Tipo::Ventana;
    if (qobject_cast<QAction*>(o) != nullptr)
        return Tipo::Accion;
    if (qobject_cast<QTabWidget*>(o) != nullptr)
        return Tipo::Fichas;
    if (FichasDe(static_cast<QWidget*>(o)) != nullptr)
        return Tipo::Pagina;
    if (qobject_cast<QLineEdit*>(o) != nullptr)
        return Tipo::Campo;
    if (qobject_cast<QComboBox*>(o) != nullptr)
        return Tipo::Lista;
    if (qobject_cast<QPlainTextEdit*>(o) != nullptr)
        return Tipo::Memo;
    if (qobject_cast<QLabel*>(o) != nullptr)
        return Tipo::Etiqueta;
    if (auto* b = qobject_cast<QAbstractButton*>(o))
        return b->isCheckable() ? Tipo::Marca : Tipo::Boton;
    if (qobject_cast<QProgressBar*>(o) != nullptr)
        return Tipo::Barra;
    return Tipo::Otro;
}

bool Enlazador::TieneTexto(Tipo t) const
{
    // These are the types whose text is kept in the core. Pagina, Marca, Barra, Accion and Otro
    // carry no text here.
    switch (t) {
    case Tipo::Ventana:
    case Tipo::Fichas:
    case Tipo::Campo:
    case Tipo::Lista:
    case Tipo::Memo:
    case Tipo::Etiqueta:
    case Tipo::Boton:
        return true;
    default:
        return false;
    }
}

void Enlazador::EnlazaControl(QObject* objeto)
{
    const QString nombre = objeto->objectName();
    // The tipos_ check makes linking idempotent, which is why Enlaza can be repeated.
    if (tipos_.contains(objeto) || nombre.isEmpty())
        return;
    const Tipo tipo = TipoDe(objeto);
    tipos_.insert(objeto, tipo);
    controles_.insert(nombre, objeto);
    // On destruction, the type entry goes away. The name entry is removed only when its pointer is
    // null, so a live object that later took the same name keeps its entry.
    connect(objeto, &QObject::destroyed, this, [this, objeto, nombre] {
        tipos_.remove(objeto);
        if (controles_.value(nombre) == nullptr)
            controles_.remove(nombre);
    });
    // The designer's maxLength is stored before any core text is written. PonTextoWidget can then
    // raise the limit for longer text and textEdited can restore it.
    if (auto* campo = qobject_cast<QLineEdit*>(objeto))
        campo->setProperty(kLimite, campo->maxLength());

    if (p_.form.Conoce(nombre)) {
        // Los rótulos fijos (botones, etiquetas) que el núcleo aún no escribió
        // conservan el suyo y se lo dan al núcleo.
        const bool rotuloPropio = (tipo == Tipo::Boton || tipo == Tipo::Etiqueta || tipo == Tipo::Ventana)
            && p_.form.Texto(nombre).isEmpty() && !Texto(objeto).isEmpty();
        // Text is applied after AplicaTodo, so a list already holds the core's items when its
        // current text is looked up.
        AplicaTodo(objeto);
        if (rotuloPropio)
            Siembra(objeto, true);
        else if (TieneTexto(tipo))
            Aplica(objeto, Propiedad::Texto);
    } else {
        // The core does not know this name, so every property the widget has becomes the core's
        // starting value.
        Siembra(objeto);
    }
    // Signals are connected only after the initial sync, so that sync never echoes back through
    // DelWidget or AlPulsar.
    ConectaSenales(objeto, tipo);
}

void Enlazador::ConectaSenales(QObject* objeto, Tipo tipo)
{
    const QString nombre = objeto->objectName();
    switch (tipo) {
    case Tipo::Campo: {
        auto* campo = static_cast<QLineEdit*>(objeto);
        // textChanged also fires for text set from the core. DelWidget drops those calls through
        // the aplicando_ check.
        connect(campo, &QLineEdit::textChanged, this, [this, campo] { DelWidget(campo, Propiedad::Texto); });
        connect(campo, &QLineEdit::textEdited, this, [campo] {
            // Cuando lo tecleado vuelve a caber, rige otra vez el largo máximo.
            const int limite = campo->property(kLimite).toInt();
            // Example: the limit is 10 and the program set 15 characters, so maxLength is 15. Once
            // the user edits the text down to 10 or fewer, maxLength returns to 10.
            if (campo->maxLength() > limite && campo->text().size() <= limite)
                campo->setMaxLength(limite);
        });
        // The filter watches FocusOut for the exit rules. Memos get no filter, so leaving a memo
        // raises neither AlSalir nor Salio.
        campo->installEventFilter(this);
        break;
    }
    case Tipo::Lista: {
        auto* lista = static_cast<QComboBox*>(objeto);
        connect(lista, &QComboBox::currentTextChanged, this, [this, lista] { DelWidget(lista, Propiedad::Texto); });
        lista->installEventFilter(this);
        break;
    }
    case Tipo::Memo: {
        auto* memo = static_cast<QPlainTextEdit*>(objeto);
        connect(memo, &QPlainTextEdit::textChanged, this, [this, memo] { DelWidget(memo, Propiedad::Texto); });
        break;
    }
    case Tipo::Marca: {
        auto* marca = static_cast<QAbstractButton*>(objeto);
        connect(marca, &QAbstractButton::toggled, this, [this, marca] { DelWidget(marca, Propiedad::Marcado); });
        break;
    }
    case Tipo::Boton:
        // The name is captured by value; the click is forwarded by name, not by widget.
        connect(static_cast<QAbstractButton*>(objeto), &QAbstractButton::clicked, this, [this, nombre] { AlPulsar(nombre); });
        break;
    case Tipo::Accion:
        connect(static_cast<QAction*>(objeto), &QAction::triggered, this, [this, nombre] { AlPulsar(nombre); });
        break;
    case Tipo::Fichas: {
        auto* fichas = static_cast<QTabWidget*>(objeto);
        // A tab widget's text is the objectName of its current page, so switching tabs is reported
        // as a text change.
        connect(fichas, &QTabWidget::currentChanged, this, [this, fichas] { DelWidget(fichas, Propiedad::Texto); });
        break;
    }
    default:
        break;
    }
}

void Enlazador::AlPulsar(const QString& control)
{
    // Controls handled by the window itself return before Pulsado, so no signal is emitted for
    // them either.
    if (soloVentana_.contains(control))
        return;
    const bool atendido = p_.Pulsa(control);
    emit Pulsado(control, atendido);
}

bool Enlazador::eventFilter(QObject* objeto, QEvent* evento)
{
    // saliendo_ blocks re-entry. An exit rule may open a dialog that takes focus, and the FocusOut
    // caused by that dialog is ignored, with no Salio for it.
    if (evento->type() == QEvent::FocusOut && !saliendo_) {
        const Qt::FocusReason razon = static_cast<QFocusEvent*>(evento)->reason();
        // Cambiar de ventana o abrir un desplegable no es salir del campo.
        if (razon != Qt::ActiveWindowFocusReason && razon != Qt::PopupFocusReason && tipos_.contains(objeto)) {
            const QString nombre = objeto->objectName();
            saliendo_ = true;
            if (p_.reglas)
                p_.reglas->AlSalir(nombre);
            saliendo_ = false;
            emit Salio(nombre);
        }
    }
    // The event is never consumed here; the widget still handles its own focus loss.
    return QObject::eventFilter(objeto, evento);
}

// --- Del núcleo al widget ---

void Enlazador::AlCambiarModelo(const QString& control, Propiedad propiedad)
{
    // Names that were never linked give null and are ignored. A destroyed control also gives null
    // through its QPointer.
    QObject* objeto = controles_.value(control);
    if (objeto != nullptr)
        Aplica(objeto, propiedad);
}

void Enlazador::RefrescaHabilitado()
{
    for (const QPointer<QObject>& objeto : std::as_const(controles_)) {
        // Controls already destroyed are skipped.
        if (objeto)
            Aplica(objeto, Propiedad::Habilitado);
    }
}

void Enlazador::AplicaTodo(QObject* objeto)
{
    // Text is left out; EnlazaControl decides whether the text flows to the widget or from it.
    for (Propiedad pr :
         {Propiedad::Elementos, Propiedad::Marcado, Propiedad::Posicion, Propiedad::Habilitado, Propiedad::Visible})
        Aplica(objeto, pr);
}

void Enlazador::Aplica(QObject* objeto, Propiedad propiedad)
{
    const QString nombre = objeto->objectName();
    const Tipo tipo = tipos_.value(objeto, Tipo::Otro);
    const Formulario& f = p_.form;
    // The previous value is saved and restored rather than cleared. A nested Aplica for another
    // control, set off by signals during this one, then leaves the outer control still guarded.
    const QString antes = aplicando_;
    aplicando_ = nombre;

    switch (propiedad) {
    case Propiedad::Texto:
        // Comparing first avoids rewriting unchanged text, which would emit change signals and
        // move the cursor.
        if (TieneTexto(tipo) && Texto(objeto) != f.Texto(nombre))
            PonTextoWidget(objeto, f.Texto(nombre));
        break;
    case Propiedad::Marcado:
        if (tipo == Tipo::Marca) {
            auto* marca = static_cast<QAbstractButton*>(objeto);
            const bool valor = f.Marcado(nombre);
            if (marca->isChecked() != valor) {
                // Un botón de opción exclusivo no se deja desmarcar solo; "ninguno" es un estado válido.
                const bool exclusivo = marca->autoExclusive();
                if (!valor && exclusivo)
                    marca->setAutoExclusive(false);
                marca->setChecked(valor);
                if (!valor && exclusivo)
                    marca->setAutoExclusive(true);
            }
        }
        break;
    case Propiedad::Habilitado: {
        // A control is enabled only when the core enables it and EsControlApagado does not switch
        // it off.
        const bool habilitado = f.Habilitado(nombre) && !p_.EsControlApagado(nombre);
        // A page is enabled or hidden through its tab in the QTabWidget. The window itself is
        // never disabled or hidden from here.
        if (tipo == Tipo::Pagina) {
            auto* pagina = static_cast<QWidget*>(objeto);
            QTabWidget* fichas = FichasDe(pagina);
            fichas->setTabEnabled(fichas->indexOf(pagina), habilitado);
        } else if (tipo == Tipo::Accion) {
            static_cast<QAction*>(objeto)->setEnabled(habilitado);
        } else if (tipo != Tipo::Ventana) {
            static_cast<QWidget*>(objeto)->setEnabled(habilitado);
        }
        break;
    }
    case Propiedad::Visible:
        if (tipo == Tipo::Pagina) {
            auto* pagina = static_cast<QWidget*>(objeto);
            QTabWidget* fichas = FichasDe(pagina);
            fichas->setTabVisible(fichas->indexOf(pagina), f.Visible(nombre));
        } else if (tipo == Tipo::Accion) {
            static_cast<QAction*>(objeto)->setVisible(f.Visible(nombre));
        } else if (tipo != Tipo::Ventana) {
            static_cast<QWidget*>(objeto)->setVisible(f.Visible(nombre));
        }
        break;
    case Propiedad::Posicion:
        if (tipo == Tipo::Barra)
            static_cast<QProgressBar*>(objeto)->setValue(f.Posicion(nombre));
        break;
    case Propiedad::Elementos:
        if (tipo == Tipo::Lista) {
            auto* lista = static_cast<QComboBox*>(objeto);
            QStringList actuales;
            for (int i = 0; i < lista->count(); ++i)
                actuales.append(lista->itemText(i));
            // Items are rebuilt only when they differ. clear() drops the current selection, so the
            // core's text is selected again afterwards.
            if (actuales != f.Elementos(nombre)) {
                lista->clear();
                lista->addItems(f.Elementos(nombre));
                PonTextoWidget(lista, f.Texto(nombre));
            }
        }
        break;
    }
    aplicando_ = antes;
}

QString Enlazador::Texto(QObject* objeto) const
{
    switch (tipos_.value(objeto, Tipo::Otro)) {
    case Tipo::Ventana:
        return static_cast<QWidget*>(objeto)->windowTitle();
    case Tipo::Fichas: {
        auto* fichas = static_cast<QTabWidget*>(objeto);
        // The text is the current page's objectName, or empty when there are no tabs.
        return fichas->currentWidget() != nullptr ? fichas->currentWidget()->objectName() : QString();
    }
    case Tipo::Campo:
        return static_cast<QLineEdit*>(objeto)->text();
    case Tipo::Lista:
        return static_cast<QComboBox*>(objeto)->currentText();
    case Tipo::Memo:
        return static_cast<QPlainTextEdit*>(objeto)->toPlainText();
    case Tipo::Etiqueta:
        return static_cast<QLabel*>(objeto)->text();
    case Tipo::Boton:
        return static_cast<QAbstractButton*>(objeto)->text();
    default:
        return {};
    }
}

void Enlazador::PonTextoWidget(QObject* objeto, const QString& texto)
{
    switch (tipos_.value(objeto, Tipo::Otro)) {
    case Tipo::Ventana:
        static_cast<QWidget*>(objeto)->setWindowTitle(texto);
        break;
    case Tipo::Fichas: {
        auto* fichas = static_cast<QTabWidget*>(objeto);
        // A name that matches no page leaves the current tab unchanged.
        for (int i = 0; i < fichas->count(); ++i)
            if (fichas->widget(i)->objectName() == texto)
                fichas->setCurrentIndex(i);
        break;
    }
    case Tipo::Campo: {
        auto* campo = static_cast<QLineEdit*>(objeto);
        const int limite = campo->property(kLimite).toInt();
        // Example: the stored limit is 10 and the text has 15 characters, so maxLength becomes 15
        // and setText keeps all 15.
        campo->setMaxLength(std::max(limite, int(texto.size())));
        campo->setText(texto);
        break;
    }
    case Tipo::Lista: {
        auto* lista = static_cast<QComboBox*>(objeto);
        const int i = lista->findText(texto, Qt::MatchExactly);
        // An exact item is selected. Otherwise an editable list shows the text as typed, and a
        // non-editable one is left with no selection.
        if (i >= 0)
            lista->setCurrentIndex(i);
        else if (lista->isEditable())
            lista->setEditText(texto);
        else
            lista->setCurrentIndex(-1);
        break;
    }
    case Tipo::Memo:
        static_cast<QPlainTextEdit*>(objeto)->setPlainText(texto);
        break;
    case Tipo::Etiqueta:
        static_cast<QLabel*>(objeto)->setText(texto);
        break;
    case Tipo::Boton:
        static_cast<QAbstractButton*>(objeto)->setText(texto);
        break;
    default:
        break;
    }
}

// --- Del widget al núcleo ---

void Enlazador::Siembra(QObject* objeto, bool soloTexto)
{
    const QString nombre = objeto->objectName();
    const Tipo tipo = tipos_.value(objeto, Tipo::Otro);
    Formulario& f = p_.form;
    // Text is seeded first so that soloTexto can stop right after it.
    if (TieneTexto(tipo))
        f.PonTexto(nombre, Texto(objeto));
    if (soloTexto)
        return;
    switch (tipo) {
    case Tipo::Marca:
        f.PonMarcado(nombre, static_cast<QAbstractButton*>(objeto)->isChecked());
        break;
    case Tipo::Barra:
        f.PonPosicion(nombre, static_cast<QProgressBar*>(objeto)->value());
        break;
    case Tipo::Lista: {
        auto* lista = static_cast<QComboBox*>(objeto);
        QStringList elementos;
        for (int i = 0; i < lista->count(); ++i)
            elementos.append(lista->itemText(i));
        f.PonElementos(nombre, elementos);
        break;
    }
    default:
        break;
    }
    if (tipo == Tipo::Pagina) {
        auto* pagina = static_cast<QWidget*>(objeto);
        QTabWidget* fichas = FichasDe(pagina);
        f.PonHabilitado(nombre, fichas->isTabEnabled(fichas->indexOf(pagina)));
        f.PonVisible(nombre, fichas->isTabVisible(fichas->indexOf(pagina)));
    } else if (tipo == Tipo::Accion) {
        auto* accion = static_cast<QAction*>(objeto);
        f.PonHabilitado(nombre, accion->isEnabled());
        f.PonVisible(nombre, accion->isVisible());
    } else if (tipo != Tipo::Ventana) {
        auto* w = static_cast<QWidget*>(objeto);
        // WA_ForceDisabled reflects only the widget's own setEnabled(false), not a state inherited
        // from a disabled parent.
        f.PonHabilitado(nombre, !w->testAttribute(Qt::WA_ForceDisabled));
        // Visibility relative to the parent holds even before the window is shown, when
        // isVisible() would still be false.
        f.PonVisible(nombre, w->isVisibleTo(w->parentWidget()));
    }
}

void Enlazador::DelWidget(QObject* objeto, Propiedad propiedad)
{
    const QString nombre = objeto->objectName();
    // This drops the echo of a value being written from the core. Only text and checked state ever
    // flow back from the widget.
    if (nombre == aplicando_)
        return;
    if (propiedad == Propiedad::Texto)
        p_.form.PonTexto(nombre, Texto(objeto));
    else if (propiedad == Propiedad::Marcado)
        p_.form.PonMarcado(nombre, static_cast<QAbstractButton*>(objeto)->isChecked());
}

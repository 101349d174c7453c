/*
 * Builds typing filters for input fields from the value rules and installs them. ReglasTecleo
 * turns each ReglaValor into a ReglaTecleo (maximum length, filter kind, uppercase).
 * InstalaFiltrosCampos finds each field by name, and Instala attaches one FiltroCampo as a child
 * of the widget that receives keys. The filter intercepts key presses, input-method commits, paste
 * by shortcut, context menu or middle click, and drops. It inserts only what Admisible lets
 * through, and AvisaRechazo shows in a tooltip why the rest was refused.
 */
#include "app/FiltrosCampos.h"

#include "tabs/ReglasValor.h"

#include <QAbstractSpinBox>
#include <QAction>
#include <QClipboard>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QDropEvent>
#include <QGuiApplication>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QMouseEvent>
#include <QPointer>
#include <QToolTip>

#include <algorithm>

namespace {

// The filter's object name is how Instala detects a filter already installed.
const QString kNombreFiltro = QStringLiteral("FiltroCampo");

// The filter kind only chooses the reason shown by PorQueNo. Whether a character is admitted is
// decided by AdmiteAlTeclear.
FiltroTecleo FiltroDe(Caracteres caracteres)
{
    switch (caracteres) {
    case Caracteres::Transmisibles:
        return FiltroTecleo::Transmisible;
    case Caracteres::Digitos:
        return FiltroTecleo::Digitos;
    case Caracteres::Hexadecimales:
        return FiltroTecleo::Hexadecimal;
    case Caracteres::Ninguno:
        break;
    }
    return FiltroTecleo::Descarta;
}

// Texto tecleado de verdad: caracteres visibles. Retroceso, Ctrl+letra y
// demás caracteres de control siguen su camino normal.
bool EsTecleo(const QString& texto)
{
    // Keys with empty text (arrows, modifiers) and any non-printable character go to the widget
    // untouched.
    if (texto.isEmpty())
        return false;
    for (QChar c : texto)
        if (!c.isPrint())
            return false;
    return true;
}

QString NombreCaracter(QChar c)
{
    switch (c.unicode()) {
    case '\n':
        return QStringLiteral("el salto de línea");
    case '\r':
        return QStringLiteral("el retorno de carro");
    case '\t':
        return QStringLiteral("el tabulador");
    case ' ':
        return QStringLiteral("el espacio");
    default:
        break;
    }
    return QStringLiteral("«%1»").arg(c);
}

// For Transmisible, the reason depends on the character; other kinds give one reason per kind.
QString PorQueNo(FiltroTecleo filtro, QChar c)
{
    switch (filtro) {
    case FiltroTecleo::Transmisible:
        if (c == u']')
            return QStringLiteral("la placa lo usa para cerrar cada dato");
        if (c == u'\n' || c == u'\r')
            return QStringLiteral("el valor va en una sola línea");
        return QStringLiteral("la placa no lo puede guardar");
    case FiltroTecleo::Digitos:
        return QStringLiteral("solo se admiten cifras");
    case FiltroTecleo::Hexadecimal:
        return QStringLiteral("solo se admiten cifras y letras de la A a la F");
    case FiltroTecleo::Descarta:
        break;
    }
    return QStringLiteral("el valor se elige de la lista");
}

// Filtro de un campo. objetivo recibe los eventos del teclado (el propio
// QLineEdit, o el QComboBox/QAbstractSpinBox que se los reenvía a su línea
// de edición sin pasar por los filtros); edicion es lo que se modifica.
class FiltroCampo : public QObject {
public:
    // ReglaDeCampo is dereferenced, so a value rule must exist for regla.control. The filter is a
    // child of objetivo and is deleted with it.
    FiltroCampo(const ReglaTecleo& regla, QWidget* objetivo, QLineEdit* edicion)
        : QObject(objetivo), regla_(regla), valor_(*ReglaDeCampo(regla.control)), edicion_(edicion)
    {
        setObjectName(kNombreFiltro);
        objetivo->installEventFilter(this);
        if (edicion && edicion != objetivo)
            edicion->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* objeto, QEvent* evento) override
    {
        switch (evento->type()) {
        case QEvent::KeyPress:
            // true consumes the key, so the widget never sees it; any insertion goes through
            // Inserta instead.
            return AlTeclear(static_cast<QKeyEvent*>(evento));
        case QEvent::InputMethod:
            AlComponer(static_cast<QInputMethodEvent*>(evento));
            // The commit string is filtered in place and the event goes on to the widget.
            return false;
        case QEvent::ContextMenu:
            // Menu, middle click and drop are handled only on the line edit, where they happen.
            return objeto == edicion_ && AlMenu(static_cast<QContextMenuEvent*>(evento));
        case QEvent::MouseButtonRelease:
            return objeto == edicion_ && AlPegarSeleccion(static_cast<QMouseEvent*>(evento));
        case QEvent::Drop:
            return objeto == edicion_ && AlSoltar(static_cast<QDropEvent*>(evento));
        default:
            return false;
        }
    }

private:
    bool Editable() const { return edicion_ && !edicion_->isReadOnly(); }

    bool AlTeclear(QKeyEvent* e)
    {
        if (e->matches(QKeySequence::Paste)) {
            if (Editable())
                Inserta(QGuiApplication::clipboard()->text(QClipboard::Clipboard));
            // Paste is consumed even on a read-only field, so no unfiltered text gets in.
            return true;
        }
        if (!EsTecleo(e->text()))
            return false;
        if (Editable())
            Inserta(e->text());
        return true;
    }

    void AlComponer(QInputMethodEvent* e)
    {
        // The warning is worked out from the original commit string, before it is filtered.
        if (!e->commitString().isEmpty())
            AvisaRechazo(e->commitString());
        if (!e->commitString().isEmpty())
            e->setCommitString(Admisible(e->commitString()), e->replacementStart(), e->replacementLength());
    }

    bool AlMenu(QContextMenuEvent* e)
    {
        if (!Editable())
            return false;
        QPointer<QMenu> menu = edicion_->createStandardContextMenu();
        if (!menu)
            return false;
        // La acción de pegar es la que está conectada a QLineEdit::paste: se
        // reconduce al pegado filtrado.
        bool reconducido = false;
        for (QAction* accion : menu->actions()) {
            // Según la versión de Qt la conexión es por nombre o por puntero.
            const bool eraPegar = disconnect(accion, SIGNAL(triggered()), edicion_, SLOT(paste()))
                || disconnect(accion, &QAction::triggered, edicion_, &QLineEdit::paste);
            if (eraPegar) {
                connect(accion, &QAction::triggered, this,
                        [this] { Inserta(QGuiApplication::clipboard()->text(QClipboard::Clipboard)); });
                reconducido = true;
            }
        }
        if (!reconducido) {
            // Sin poder reconducir el pegado, mejor sin menú que sin filtro.
            delete menu;
            return true;
        }
        menu->exec(e->globalPos());
        delete menu;
        return true;
    }

    bool AlPegarSeleccion(QMouseEvent* e)
    {
        // Other buttons pass through. A middle release is consumed even without selection support,
        // so the line edit's own selection paste never runs.
        if (e->button() != Qt::MiddleButton)
            return false;
        const QClipboard* portapapeles = QGuiApplication::clipboard();
        if (Editable() && portapapeles->supportsSelection())
            Inserta(portapapeles->text(QClipboard::Selection));
        return true;
    }

    // Texto soltado desde fuera del campo: pasa por el filtro como lo pegado.
    // Mover texto dentro del mismo campo no trae caracteres nuevos.
    bool AlSoltar(QDropEvent* e)
    {
        if (e->source() == edicion_)
            return false;
        if (Editable() && e->mimeData()->hasText()) {
            edicion_->deselect();
            // The cursor moves to the drop point so that the insertion lands where the text was
            // dropped.
            edicion_->setCursorPosition(edicion_->cursorPositionAt(e->position().toPoint()));
            Inserta(e->mimeData()->text());
            e->acceptProposedAction();
        } else {
            e->ignore();
        }
        return true;
    }

    // Lo que de texto cabe y pasa el filtro, ya en mayúsculas si toca.
    QString Admisible(const QString& texto) const
    {
        QString r;
        for (QChar c : texto)
            if (AdmiteAlTeclear(valor_, c))
                r.append(regla_.mayusculas ? c.toUpper() : c);
        if (regla_.maximo > 0 && edicion_) {
            // Selected text will be replaced, so it does not count. Example: maximum 8, 6
            // characters with 2 selected gives queda 4 and cabe 4, so pasting "ABCDEF" keeps
            // "ABCD".
            const qsizetype queda = edicion_->text().size() - edicion_->selectionLength();
            const qsizetype cabe = std::max<qsizetype>(0, regla_.maximo - queda);
            r.truncate(cabe);
        }
        return r;
    }

    void Inserta(const QString& texto)
    {
        const QString admisible = Admisible(texto);
        if (!admisible.isEmpty())
            edicion_->insert(admisible);
        // The warning comes even after a partial insertion, and nothing is shown when the reason
        // is empty.
        AvisaRechazo(texto);
    }

    // Lo que no entró se dice junto al campo: qué carácter y por qué.
    void AvisaRechazo(const QString& texto) const
    {
        // The remaining length is computed exactly as in Admisible, so the warning matches what
        // was cut.
        const QString motivo = MotivoRechazo(regla_, valor_, texto, edicion_->text().size() - edicion_->selectionLength());
        if (motivo.isEmpty())
            return;
        // The tooltip appears just below the field's bottom-left corner.
        QToolTip::showText(edicion_->mapToGlobal(QPoint(0, edicion_->height())), motivo, edicion_);
    }

    ReglaTecleo regla_;
    const ReglaValor& valor_;
    QLineEdit* edicion_;
};

bool Instala(const ReglaTecleo& regla, QWidget* w)
{
    QWidget* objetivo = w;
    QLineEdit* edicion = nullptr;
    if (auto* le = qobject_cast<QLineEdit*>(w)) {
        edicion = le;
    } else if (auto* combo = qobject_cast<QComboBox*>(w)) {
        // The line edit of a non-editable combo is null, so Editable() is false and printable keys
        // are consumed without insertion.
        edicion = combo->lineEdit();
    } else if (qobject_cast<QAbstractSpinBox*>(w)) {
        edicion = w->findChild<QLineEdit*>();
    } else {
        // Any other widget is filtered on its first descendant line edit, which is both target and
        // edited field; with none, nothing is installed.
        edicion = w->findChild<QLineEdit*>();
        objetivo = edicion;
    }
    if (!objetivo)
        return false;
    // Instalar dos veces no debe duplicar nada.
    if (objetivo->findChild<QObject*>(kNombreFiltro, Qt::FindDirectChildrenOnly))
        return true;
    // Ownership goes to objetivo through the QObject parent.
    new FiltroCampo(regla, objetivo, edicion);
    return true;
}

}  // namespace

QString MotivoRechazo(const ReglaTecleo& regla, const ReglaValor& valor, const QString& texto, qsizetype largoQueQueda)
{
    // The first refused character wins. Only when every character is admitted does the length
    // check apply. Example: maximum 8, 6 remaining and "abc" all admitted gives 9 > 8, so the
    // length message is returned.
    qsizetype admitidos = 0;
    for (QChar c : texto) {
        if (!AdmiteAlTeclear(valor, c))
            return QStringLiteral("No se admite %1: %2.").arg(NombreCaracter(c), PorQueNo(regla.filtro, c));
        ++admitidos;
    }
    if (regla.maximo > 0 && largoQueQueda + admitidos > regla.maximo)
        return QStringLiteral("Este campo admite hasta %1 caracteres.").arg(regla.maximo);
    return {};
}

const QList<ReglaTecleo>& ReglasTecleo()
{
    // The table is built once, on first use, from ReglasValor in that order.
    static const QList<ReglaTecleo> tabla = [] {
        QList<ReglaTecleo> t;
        for (const ReglaValor& r : ReglasValor())
            t.append({r.control, LargoMaximoAlTeclear(r), FiltroDe(r.caracteres), r.mayusculas});
        return t;
    }();
    return tabla;
}

int InstalaFiltrosCampos(QWidget* principal)
{
    if (!principal)
        return 0;
    int instalados = 0;
    for (const ReglaTecleo& regla : ReglasTecleo()) {
        auto* w = principal->findChild<QWidget*>(regla.control);
        // principal itself may be the named field.
        if (!w && principal->objectName() == regla.control)
            w = principal;
        // Fields that already carried a filter count as installed too.
        if (w && Instala(regla, w))
            ++instalados;
    }
    return instalados;
}

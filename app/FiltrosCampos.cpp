#include "app/FiltrosCampos.h"

#include "base/Controles.h"

#include <QAbstractSpinBox>
#include <QAction>
#include <QClipboard>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QGuiApplication>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QPointer>

#include <algorithm>

namespace {

const QString kNombreFiltro = QStringLiteral("FiltroCampo");

bool Permite(FiltroTecleo filtro, QChar c)
{
    const char16_t u = c.unicode();
    const bool digito = u >= u'0' && u <= u'9';
    switch (filtro) {
    case FiltroTecleo::Ninguno:
        return true;
    case FiltroTecleo::Digitos:
        return digito;
    case FiltroTecleo::Hexadecimal:
        return digito || (u >= u'A' && u <= u'F') || (u >= u'a' && u <= u'f');
    case FiltroTecleo::Descarta:
        return false;
    }
    return false;
}

// Texto tecleado de verdad: caracteres visibles. Retroceso, Ctrl+letra y
// demás caracteres de control siguen su camino normal.
bool EsTecleo(const QString& texto)
{
    if (texto.isEmpty())
        return false;
    for (QChar c : texto)
        if (!c.isPrint())
            return false;
    return true;
}

// Filtro de un campo. objetivo recibe los eventos del teclado (el propio
// QLineEdit, o el QComboBox/QAbstractSpinBox que se los reenvía a su línea
// de edición sin pasar por los filtros); edicion es lo que se modifica.
class FiltroCampo : public QObject {
public:
    FiltroCampo(const ReglaTecleo& regla, QWidget* objetivo, QLineEdit* edicion)
        : QObject(objetivo), regla_(regla), edicion_(edicion)
    {
        setObjectName(kNombreFiltro);
        objetivo->installEventFilter(this);
        if (edicion && edicion != objetivo)
            edicion->installEventFilter(this);
        // Soltar texto arrastrado no pasaría por el filtro.
        if (edicion)
            edicion->setAcceptDrops(false);
    }

protected:
    bool eventFilter(QObject* objeto, QEvent* evento) override
    {
        switch (evento->type()) {
        case QEvent::KeyPress:
            return AlTeclear(static_cast<QKeyEvent*>(evento));
        case QEvent::InputMethod:
            AlComponer(static_cast<QInputMethodEvent*>(evento));
            return false;
        case QEvent::ContextMenu:
            return objeto == edicion_ && AlMenu(static_cast<QContextMenuEvent*>(evento));
        case QEvent::MouseButtonRelease:
            return objeto == edicion_ && AlPegarSeleccion(static_cast<QMouseEvent*>(evento));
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
        if (e->button() != Qt::MiddleButton)
            return false;
        const QClipboard* portapapeles = QGuiApplication::clipboard();
        if (Editable() && portapapeles->supportsSelection())
            Inserta(portapapeles->text(QClipboard::Selection));
        return true;
    }

    // Lo que de texto cabe y pasa el filtro, ya en mayúsculas si toca.
    QString Admisible(const QString& texto) const
    {
        QString r;
        for (QChar c : texto)
            if (Permite(regla_.filtro, c))
                r.append(regla_.mayusculas ? c.toUpper() : c);
        if (regla_.maximo > 0 && edicion_) {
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
    }

    ReglaTecleo regla_;
    QLineEdit* edicion_;
};

bool Instala(const ReglaTecleo& regla, QWidget* w)
{
    QWidget* objetivo = w;
    QLineEdit* edicion = nullptr;
    if (auto* le = qobject_cast<QLineEdit*>(w)) {
        edicion = le;
    } else if (auto* combo = qobject_cast<QComboBox*>(w)) {
        edicion = combo->lineEdit();
    } else if (qobject_cast<QAbstractSpinBox*>(w)) {
        edicion = w->findChild<QLineEdit*>();
    } else {
        edicion = w->findChild<QLineEdit*>();
        objetivo = edicion;
    }
    if (!objetivo)
        return false;
    // Instalar dos veces no debe duplicar nada.
    if (objetivo->findChild<QObject*>(kNombreFiltro, Qt::FindDirectChildrenOnly))
        return true;
    new FiltroCampo(regla, objetivo, edicion);
    return true;
}

}  // namespace

const QList<ReglaTecleo>& ReglasTecleo()
{
    static const QList<ReglaTecleo> tabla = [] {
        QList<ReglaTecleo> t = {
            {Control::Puerto1, 5, FiltroTecleo::Digitos, false},
            {Control::Puerto2, 5, FiltroTecleo::Digitos, false},
            {Control::Puerto3, 5, FiltroTecleo::Digitos, false},
            {Control::KeepAlive, 5, FiltroTecleo::Digitos, false},
            {Control::Cuenta, 4, FiltroTecleo::Hexadecimal, true},
            {Control::CodigoVerificacion, 9, FiltroTecleo::Ninguno, false},
            {Control::CodigoReporteEntrada1, 3, FiltroTecleo::Digitos, false},
            {Control::ZonaEntrada1, 3, FiltroTecleo::Digitos, false},
            {Control::CodigoReporteEntrada2, 3, FiltroTecleo::Digitos, false},
            {Control::ZonaEntrada2, 3, FiltroTecleo::Digitos, false},
            {Control::ParticionEntrada1, 2, FiltroTecleo::Digitos, false},
            {Control::ParticionEntrada2, 2, FiltroTecleo::Digitos, false},
            {Control::DireccionTeclado, 2, FiltroTecleo::Digitos, false},
            {Control::ZonaHoraria, 0, FiltroTecleo::Descarta, false},
        };
        for (QLatin1String cuenta : Control::CuentasParticion)
            t.append({cuenta, 4, FiltroTecleo::Hexadecimal, true});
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
        if (!w && principal->objectName() == regla.control)
            w = principal;
        if (w && Instala(regla, w))
            ++instalados;
    }
    return instalados;
}

/*
 * A modal dialog that acts as a view over the board search in p_.buscador. Clicks, list choices
 * and network edits go to BuscarPlaca and p_.PonCampo. Texts, enabled states, progress, the
 * network list, the selection and visibility are read back from p_.form whenever
 * Formulario::Cambiado or TarjetasEncontradas::SeleccionCambiada fires. The reflejando_ flag is
 * set while core values are written into widgets, so the signals those writes cause are not sent
 * back to the core. Showing and hiding follow the form's Visible flag, and closing only clears
 * that flag.
 */
#include "app/UBuscarPlaca.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QTreeView>
#include <QVBoxLayout>

#include "app/Colocador.h"
#include "base/Controles.h"
#include "discovery/BuscarPlaca.h"
#include "motor/Programador.h"

namespace {
// QDialog makes push buttons auto-default, and turning that off means Return typed in the network
// box presses no button.
QPushButton* Boton(QWidget* padre, QLatin1String nombre, const QString& texto)
{
    auto* b = new QPushButton(texto, padre);
    b->setObjectName(nombre);
    b->setAutoDefault(false);
    return b;
}
}

TFBuscarPlaca::TFBuscarPlaca(Programador& p, QWidget* principal) : QDialog(principal), p_(p), principal_(principal)
{
    setObjectName(Control::VentanaBuscarPlaca);
    setWindowTitle(p_.form.Texto(ControlBuscar::Ventana));
    setModal(true);
    resize(790, 420);  // todas las columnas de la lista a la vista

    Label1 = new QLabel(QStringLiteral("Buscar Placa"), this);
    Label1->setObjectName(Control::EtiquetaTituloBuscar);
    Label1->setAlignment(Qt::AlignCenter);
    QFont titulo = Label1->font();
    titulo.setPointSizeF(titulo.pointSizeF() * 1.6);
    titulo.setBold(true);
    titulo.setItalic(true);
    Label1->setFont(titulo);
    Label1->setStyleSheet(QStringLiteral("color: blue;"));

    Label2 = new QLabel(QStringLiteral("Red a buscar:"), this);
    Label2->setObjectName(Control::EtiquetaRedBuscar);
    RedIPBuscar = new QComboBox(this);
    RedIPBuscar->setObjectName(Control::RedBuscar);
    RedIPBuscar->setEditable(true);
    // Typed text stays as edit text and is never added to the list, which comes only from the
    // form.
    RedIPBuscar->setInsertPolicy(QComboBox::NoInsert);
    RedIPBuscar->setMinimumWidth(180);
    BBuscar = Boton(this, Control::BotonBuscarTarjetas, QStringLiteral("Buscar tarjetas"));

    LblEstado = new QLabel(this);
    LblEstado->setObjectName(Control::EtiquetaEstadoBusqueda);
    LblEstado->setStyleSheet(QStringLiteral("color: navy;"));
    LblEstado->setWordWrap(true);

    ProgressBar1 = new QProgressBar(this);
    ProgressBar1->setObjectName(Control::AvanceBusqueda);
    ProgressBar1->setRange(0, 100);
    ProgressBar1->setTextVisible(false);
    ProgressBar1->setFixedHeight(6);

    LVTarjetas = new QTreeView(this);
    LVTarjetas->setObjectName(Control::ListaTarjetas);
    // The view shows the model owned by buscador, so the rows change as the search fills it.
    LVTarjetas->setModel(&p_.buscador->Tarjetas());
    LVTarjetas->setRootIsDecorated(false);
    LVTarjetas->setItemsExpandable(false);
    LVTarjetas->setUniformRowHeights(true);  // miles de filas sin medir cada una
    LVTarjetas->setSelectionBehavior(QAbstractItemView::SelectRows);
    LVTarjetas->setSelectionMode(QAbstractItemView::SingleSelection);
    LVTarjetas->setEditTriggers(QAbstractItemView::NoEditTriggers);
    LVTarjetas->setAllColumnsShowFocus(true);
    QFont simbolos(QStringLiteral("Segoe UI Symbol"));
    // Only the family changes, and the size stays that of the list's default font.
    simbolos.setPointSizeF(LVTarjetas->font().pointSizeF());
    LVTarjetas->setFont(simbolos);
    for (int c = 0; c < TarjetasEncontradas::NumColumnas; ++c)
        LVTarjetas->setColumnWidth(c, TarjetasEncontradas::Ancho(c));
    // La fila elegida se sigue viendo aunque el foco esté en un botón.
    QPalette paleta = LVTarjetas->palette();
    paleta.setColor(QPalette::Inactive, QPalette::Highlight, paleta.color(QPalette::Active, QPalette::Highlight));
    paleta.setColor(QPalette::Inactive, QPalette::HighlightedText, paleta.color(QPalette::Active, QPalette::HighlightedText));
    LVTarjetas->setPalette(paleta);

    BConectar = Boton(this, Control::BotonConectar, QStringLiteral("Conectar"));
    Button1 = Boton(this, Control::BotonConectarCualquiera, QStringLiteral("Conectar cualquiera"));
    Button2 = Boton(this, Control::BotonCancelarBusqueda, QStringLiteral("Cancelar"));

    auto* red = new QHBoxLayout;
    red->addWidget(Label2);
    red->addWidget(RedIPBuscar, 1);
    red->addWidget(BBuscar);
    auto* botones = new QHBoxLayout;
    botones->addStretch(1);
    botones->addWidget(BConectar);
    botones->addWidget(Button1);
    botones->addWidget(Button2);
    auto* caja = new QVBoxLayout(this);
    caja->addWidget(Label1);
    caja->addLayout(red);
    caja->addWidget(LblEstado);
    caja->addWidget(ProgressBar1);
    caja->addWidget(LVTarjetas, 1);
    caja->addLayout(botones);

    // Del usuario al núcleo.
    BuscarPlaca* b = p_.buscador.get();
    connect(BBuscar, &QPushButton::clicked, b, &BuscarPlaca::BBuscarClick);
    connect(BConectar, &QPushButton::clicked, b, &BuscarPlaca::BConectarClick);
    connect(Button1, &QPushButton::clicked, b, &BuscarPlaca::Button1Click);
    connect(Button2, &QPushButton::clicked, b, &BuscarPlaca::Button2Click);
    // Selects the clicked row first, so LVTarjetasDblClick acts on the row that was
    // double-clicked.
    connect(LVTarjetas, &QTreeView::doubleClicked, b, [b](const QModelIndex& i) {
        b->Tarjetas().PonSeleccion(i.row());
        b->LVTarjetasDblClick();
    });
    // A row change made by the user is sent to the core, and -1 is sent when there is no current
    // row. When ReflejaSeleccion causes the change, the guard stops it from being sent back.
    connect(LVTarjetas->selectionModel(), &QItemSelectionModel::currentRowChanged, this, [this](const QModelIndex& actual) {
        if (!reflejando_)
            p_.buscador->Tarjetas().PonSeleccion(actual.isValid() ? actual.row() : -1);
    });
    // Each keystroke copies the edit text to the field. The guard skips the text changes made by
    // ReflejaRedes' clear, addItems and setEditText.
    connect(RedIPBuscar, &QComboBox::editTextChanged, this, [this](const QString& texto) {
        if (!reflejando_)
            p_.PonCampo(ControlBuscar::Red, texto);
    });
    // Solo una elección del usuario: los cambios del núcleo no pasan por aquí.
    connect(RedIPBuscar, &QComboBox::activated, this, [this](int i) {
        // The field is set before RedIPBuscarSelect, so that call sees the chosen network.
        p_.PonCampo(ControlBuscar::Red, RedIPBuscar->itemText(i));
        p_.buscador->RedIPBuscarSelect();
    });

    // Del núcleo a la ventana.
    connect(&p_.form, &Formulario::Cambiado, this, &TFBuscarPlaca::Refleja);
    connect(&p_.buscador->Tarjetas(), &TarjetasEncontradas::SeleccionCambiada, this, &TFBuscarPlaca::ReflejaSeleccion);
    // The signals bring only later changes, so the current state is copied in once here.
    ReflejaTodo();
}

void TFBuscarPlaca::ReflejaTodo()
{
    ReflejaRedes();
    for (const QString& c : {ControlBuscar::Estado, ControlBuscar::Avance, ControlBuscar::Buscar, ControlBuscar::Conectar,
                             ControlBuscar::Lista, ControlBuscar::ConectarCualquiera, ControlBuscar::Cancelar})
        Refleja(c, Propiedad::Habilitado);
    Refleja(ControlBuscar::Estado, Propiedad::Texto);
    Refleja(ControlBuscar::Avance, Propiedad::Posicion);
    ReflejaSeleccion(p_.buscador->Tarjetas().Seleccion());
    // Runs last, so if the window is shown, it appears already filled.
    MuestraOOculta();
}

void TFBuscarPlaca::ReflejaRedes()
{
    reflejando_ = true;
    const QStringList redes = p_.form.Elementos(ControlBuscar::Red);
    QStringList actuales;
    for (int i = 0; i < RedIPBuscar->count(); ++i)
        actuales.append(RedIPBuscar->itemText(i));
    // The combo is rebuilt only when the list differs, because clear() also drops the typed text
    // and the current index.
    if (actuales != redes) {
        RedIPBuscar->clear();
        RedIPBuscar->addItems(redes);
    }
    const QString texto = p_.Campo(ControlBuscar::Red);
    // Text that matches an item selects that item. Any other text stays as free edit text, and the
    // index is left unchanged.
    const int i = int(redes.indexOf(texto));
    if (i >= 0)
        RedIPBuscar->setCurrentIndex(i);
    if (RedIPBuscar->currentText() != texto)
        RedIPBuscar->setEditText(texto);
    reflejando_ = false;
}

// Picks the update by control name and property. The whole network combo is resynced whatever
// property changed, and any pair not handled below is ignored.
void TFBuscarPlaca::Refleja(const QString& control, Propiedad propiedad)
{
    if (control == ControlBuscar::Ventana) {
        if (propiedad == Propiedad::Visible)
            MuestraOOculta();
        else if (propiedad == Propiedad::Texto)
            setWindowTitle(p_.form.Texto(control));
        return;
    }
    if (control == ControlBuscar::Red) {
        ReflejaRedes();
        return;
    }
    if (control == ControlBuscar::Estado && propiedad == Propiedad::Texto) {
        LblEstado->setText(p_.form.Texto(control));
        return;
    }
    if (control == ControlBuscar::Avance && propiedad == Propiedad::Posicion) {
        ProgressBar1->setValue(p_.form.Posicion(control));
        return;
    }
    if (propiedad != Propiedad::Habilitado)
        return;
    // Maps control names to widgets for the enabled state. Names not listed here are ignored.
    const QList<QPair<QString, QWidget*>> habilitables = {
        {ControlBuscar::Buscar, BBuscar},   {ControlBuscar::Conectar, BConectar},
        {ControlBuscar::Lista, LVTarjetas}, {ControlBuscar::ConectarCualquiera, Button1},
        {ControlBuscar::Cancelar, Button2},
    };
    for (const auto& [nombre, widget] : habilitables)
        if (nombre == control)
            widget->setEnabled(p_.form.Habilitado(control));
}

void TFBuscarPlaca::ReflejaSeleccion(int fila)
{
    // The guard keeps setCurrentIndex from firing currentRowChanged back into PonSeleccion. A
    // negative row clears the selection, and any other row selects it and scrolls it into view.
    reflejando_ = true;
    QItemSelectionModel* sel = LVTarjetas->selectionModel();
    if (fila < 0) {
        sel->clear();
    } else {
        const QModelIndex i = p_.buscador->Tarjetas().index(fila, 0);
        sel->setCurrentIndex(i, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
        LVTarjetas->scrollTo(i);
    }
    reflejando_ = false;
}

void TFBuscarPlaca::MuestraOOculta()
{
    const bool ver = p_.form.Visible(ControlBuscar::Ventana);
    // Does nothing when the window is already as the form asks, so repeated notices don't move or
    // raise it again.
    if (ver == isVisible())
        return;
    if (ver) {
        // The first placement before show() means the window first appears over the main window.
        PosicionaFBuscaPlaca();
        show();
        // Ya con marco: se vuelve a colocar con los bordes exteriores de verdad.
        PosicionaFBuscaPlaca();
        raise();
        activateWindow();
    } else {
        hide();
    }
}

void TFBuscarPlaca::PosicionaFBuscaPlaca() { ColocaSobrePrincipal(this, principal_); }

// Esc o la cruz de la ventana: el núcleo hace sus pasos de cierre y la oculta.
void TFBuscarPlaca::reject()
{
    // The core flag is set first. If that change has already hidden the window through Refleja,
    // the base reject is skipped. Otherwise QDialog::reject hides it and sets the Rejected result.
    p_.form.PonVisible(ControlBuscar::Ventana, false);
    if (isVisible())
        QDialog::reject();
}

/*
 * A log window: Agrega appends one line at the end of a plain-text box, and the toolbar button
 * empties it. The title, toolbar and log are stacked in one column, and the log takes all the
 * spare height. Nothing here trims or timestamps lines.
 */
#include "app/UActividad.h"

#include <QLabel>
#include <QPlainTextEdit>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

#include "app/IconosBarra.h"
#include "base/Controles.h"

TFActividad::TFActividad(QWidget* padre) : QWidget(padre, Qt::Window)
{
    setObjectName(Control::VentanaActividad);
    setWindowTitle(QStringLiteral("Histórico de Actividad"));
    resize(635, 432);

    Label1_ = new QLabel(QStringLiteral("Actividad"), this);
    Label1_->setObjectName(Control::EtiquetaTituloActividad);
    Label1_->setAlignment(Qt::AlignCenter);
    QFont titulo = Label1_->font();
    // The title is 1.8 times the inherited size, so a 9 pt font becomes 16.2 pt.
    titulo.setPointSizeF(titulo.pointSizeF() * 1.8);
    titulo.setBold(true);
    titulo.setItalic(true);
    Label1_->setFont(titulo);
    QPalette azul = Label1_->palette();
    // The label colour is set through the palette's WindowText role.
    azul.setColor(QPalette::WindowText, QColor(0, 0, 255));
    Label1_->setPalette(azul);

    ToolBar1_ = new QToolBar(this);
    ToolBar1_->setObjectName(Control::BarraActividad);
    ToolBar1_->setIconSize(QSize(32, 32));
    ToolButton1_ = new QToolButton(ToolBar1_);
    ToolButton1_->setObjectName(Control::BotonLimpiarActividad);
    ToolButton1_->setIcon(IconosBarra::LimpiarConsola());
    ToolButton1_->setIconSize(QSize(32, 32));
    ToolButton1_->setToolTip(QStringLiteral("Limpiar consola"));
    ToolButton1_->setAutoRaise(true);
    ToolBar1_->addWidget(ToolButton1_);
    // The button's clicked signal calls ToolButton1Click, which empties the log.
    connect(ToolButton1_, &QToolButton::clicked, this, &TFActividad::ToolButton1Click);

    MemoLog_ = new QPlainTextEdit(this);
    MemoLog_->setObjectName(Control::RegistroActividad);
    MemoLog_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    // No wrapping plus a fixed-width font keeps each logged line on one row with its columns lined
    // up. Long lines scroll sideways instead.
    MemoLog_->setLineWrapMode(QPlainTextEdit::NoWrap);
    QFont fija(QStringLiteral("DejaVu Sans Mono"));
    // The Monospace hint lets Qt pick another fixed-width font when this family isn't installed.
    fija.setStyleHint(QFont::Monospace);
    MemoLog_->setFont(fija);

    auto* columna = new QVBoxLayout(this);
    columna->setContentsMargins(4, 4, 4, 4);
    columna->setSpacing(2);
    columna->addWidget(Label1_);
    columna->addWidget(ToolBar1_);
    // A stretch factor of 1 gives the log all the height left after the title and toolbar.
    columna->addWidget(MemoLog_, 1);
}

void TFActividad::Agrega(const QString& linea) { MemoLog_->appendPlainText(linea); }

// Removes every line logged so far.
void TFActividad::ToolButton1Click() { MemoLog_->clear(); }

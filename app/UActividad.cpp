#include "app/UActividad.h"

#include <QLabel>
#include <QPlainTextEdit>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

#include "app/IconosBarra.h"

TFActividad::TFActividad(QWidget* padre) : QWidget(padre, Qt::Window)
{
    setObjectName(QStringLiteral("FActividad"));
    setWindowTitle(QStringLiteral("Historico de Actividad"));
    resize(635, 432);

    Label1_ = new QLabel(QStringLiteral("Actividad"), this);
    Label1_->setObjectName(QStringLiteral("Label1"));
    Label1_->setAlignment(Qt::AlignCenter);
    QFont titulo = Label1_->font();
    titulo.setPointSizeF(titulo.pointSizeF() * 1.8);
    titulo.setBold(true);
    titulo.setItalic(true);
    Label1_->setFont(titulo);
    QPalette azul = Label1_->palette();
    azul.setColor(QPalette::WindowText, QColor(0, 0, 255));
    Label1_->setPalette(azul);

    ToolBar1_ = new QToolBar(this);
    ToolBar1_->setObjectName(QStringLiteral("ToolBar1"));
    ToolBar1_->setIconSize(QSize(32, 32));
    ToolButton1_ = new QToolButton(ToolBar1_);
    ToolButton1_->setObjectName(QStringLiteral("ToolButton1"));
    ToolButton1_->setIcon(IconosBarra::LimpiarConsola());
    ToolButton1_->setIconSize(QSize(32, 32));
    ToolButton1_->setToolTip(QStringLiteral("Limpiar consola"));
    ToolButton1_->setAutoRaise(true);
    ToolBar1_->addWidget(ToolButton1_);
    connect(ToolButton1_, &QToolButton::clicked, this, &TFActividad::ToolButton1Click);

    MemoLog_ = new QPlainTextEdit(this);
    MemoLog_->setObjectName(QStringLiteral("MemoLog"));
    MemoLog_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    MemoLog_->setLineWrapMode(QPlainTextEdit::NoWrap);
    QFont fija(QStringLiteral("DejaVu Sans Mono"));
    fija.setStyleHint(QFont::Monospace);
    MemoLog_->setFont(fija);

    auto* columna = new QVBoxLayout(this);
    columna->setContentsMargins(4, 4, 4, 4);
    columna->setSpacing(2);
    columna->addWidget(Label1_);
    columna->addWidget(ToolBar1_);
    columna->addWidget(MemoLog_, 1);
}

void TFActividad::Agrega(const QString& linea) { MemoLog_->appendPlainText(linea); }

void TFActividad::ToolButton1Click() { MemoLog_->clear(); }

#include "app/EtiquetaRecortable.h"

#include <QHelpEvent>
#include <QPainter>
#include <QStyle>
#include <QToolTip>

EtiquetaRecortable::EtiquetaRecortable(QWidget* padre) : QLabel(padre)
{
    setTextFormat(Qt::PlainText);
    setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
}

QSize EtiquetaRecortable::minimumSizeHint() const { return {0, QLabel::minimumSizeHint().height()}; }

QString EtiquetaRecortable::SinBlancosFinales(const QString& texto)
{
    qsizetype fin = texto.size();
    while (fin > 0 && texto.at(fin - 1).isSpace())
        --fin;
    return texto.left(fin);
}

QString EtiquetaRecortable::TextoVisible() const
{
    const int ancho = contentsRect().width() - std::max(0, indent());
    return fontMetrics().elidedText(SinBlancosFinales(text()), Qt::ElideRight, std::max(0, ancho));
}

void EtiquetaRecortable::paintEvent(QPaintEvent*)
{
    QPainter pintor(this);
    QRect zona = contentsRect();
    zona.adjust(std::max(0, indent()), 0, 0, 0);
    style()->drawItemText(&pintor, zona, int(alignment()), palette(), isEnabled(), TextoVisible(), foregroundRole());
}

bool EtiquetaRecortable::event(QEvent* evento)
{
    if (evento->type() == QEvent::ToolTip) {
        auto* ayuda = static_cast<QHelpEvent*>(evento);
        if (TextoVisible() != SinBlancosFinales(text()))
            QToolTip::showText(ayuda->globalPos(), text(), this);
        else
            QToolTip::hideText();
        return true;
    }
    return QLabel::event(evento);
}

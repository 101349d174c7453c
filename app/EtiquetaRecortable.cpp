/*
 * A QLabel that paints its own elided text instead of QLabel's rendering. TextoVisible fits the
 * text, minus trailing blanks, into the content width after the indent, and paintEvent draws that
 * result. event shows the full text as a tooltip only when something was actually cut. Plain text
 * and an Ignored horizontal policy let layouts shrink the label freely.
 */
#include "app/EtiquetaRecortable.h"

#include <QHelpEvent>
#include <QPainter>
#include <QRegularExpression>
#include <QStyle>
#include <QToolTip>

EtiquetaRecortable::EtiquetaRecortable(QWidget* padre) : QLabel(padre)
{
    setTextFormat(Qt::PlainText);
    setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
}

// A minimum width of 0 lets the layout narrow the label all the way; height is kept as QLabel
// computes it.
QSize EtiquetaRecortable::minimumSizeHint() const { return {0, QLabel::minimumSizeHint().height()}; }

void EtiquetaRecortable::PonRecorte(Qt::TextElideMode recorte)
{
    recorte_ = recorte;
    update();
}

QString EtiquetaRecortable::SinBlancosFinales(const QString& texto)
{
    qsizetype fin = texto.size();
    while (fin > 0 && texto.at(fin - 1).isSpace())
        --fin;
    return texto.left(fin);
}

QString EtiquetaRecortable::TextoVisible() const
{
    // A negative indent is treated as 0 for both the width and the painted rectangle.
    const int ancho = std::max(0, contentsRect().width() - std::max(0, indent()));
    const QString texto = SinBlancosFinales(text());
    const QFontMetrics medida = fontMetrics();
    if (recorte_ == Qt::ElideMiddle && medida.horizontalAdvance(texto) > ancho) {
        // Una ruta entre comillas pierde primero sus carpetas: queda a la
        // vista qué se hizo y el nombre del archivo.
        static const QRegularExpression ruta(QString::fromUtf8(R"re(^([^"]*")(.*[/\\])([^/\\"]+".*)$)re"));
        const QRegularExpressionMatch m = ruta.match(texto);
        if (m.hasMatch()) {
            // Example: «Guardado "C:\datos\a\b.txt"» becomes «Guardado "…\b.txt"»: right(1) keeps
            // the last separator. If even that is too wide, plain middle elision applies.
            const QString corto = m.captured(1) + QStringLiteral("…") + m.captured(2).right(1) + m.captured(3);
            if (medida.horizontalAdvance(corto) <= ancho)
                return corto;
        }
    }
    return medida.elidedText(texto, recorte_, ancho);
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
        // The comparison uses the trimmed text, so trailing blanks alone never bring up a tooltip.
        // The event is always consumed.
        if (TextoVisible() != SinBlancosFinales(text()))
            QToolTip::showText(ayuda->globalPos(), text(), this);
        else
            QToolTip::hideText();
        return true;
    }
    return QLabel::event(evento);
}

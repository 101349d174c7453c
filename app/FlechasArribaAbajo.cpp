/*
 * Places two auto-repeating arrow buttons in a fixed 17×24 column and uses them to step the
 * integer in an associated QLineEdit. Clicks and that edit's Up/Down key presses both go through
 * Mueve, which clamps the value to [minimo_, maximo_] and writes it back as plain text. posicion_
 * holds the last value, so the next step starts from it whenever the text is not a number.
 */
#include "app/FlechasArribaAbajo.h"

#include <algorithm>

#include <QEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QToolButton>
#include <QVBoxLayout>

FlechasArribaAbajo::FlechasArribaAbajo(QLineEdit* asociado, int minimo, int maximo, QWidget* padre)
    : QWidget(padre), asociado_(asociado), minimo_(minimo), maximo_(maximo), posicion_(minimo)
{
    auto* columna = new QVBoxLayout(this);
    columna->setContentsMargins(0, 0, 0, 0);
    columna->setSpacing(0);
    const auto flecha = [this, columna](Qt::ArrowType tipo, void (FlechasArribaAbajo::*accion)()) {
        auto* b = new QToolButton(this);
        b->setArrowType(tipo);
        b->setAutoRepeat(true);
        // NoFocus keeps the keyboard focus in the edit while the buttons are clicked.
        b->setFocusPolicy(Qt::NoFocus);
        b->setFixedSize(17, 12);
        connect(b, &QToolButton::clicked, this, accion);
        columna->addWidget(b);
        return b;
    };
    arriba_ = flecha(Qt::UpArrow, &FlechasArribaAbajo::Sube);
    abajo_ = flecha(Qt::DownArrow, &FlechasArribaAbajo::Baja);
    setFixedSize(17, 24);
    asociado_->installEventFilter(this);
}

void FlechasArribaAbajo::Mueve(int paso)
{
    // Parte del número que hay en el campo; si no lo es, de la última posición.
    bool ok = false;
    // With range 0..10 and text "12", posicion_ is first clamped to 10, and a step of +1 then
    // leaves it at 10.
    const int actual = asociado_->text().trimmed().toInt(&ok);
    if (ok)
        posicion_ = std::clamp(actual, minimo_, maximo_);
    posicion_ = std::clamp(posicion_ + paso, minimo_, maximo_);
    asociado_->setText(QString::number(posicion_));
}

bool FlechasArribaAbajo::eventFilter(QObject* objeto, QEvent* evento)
{
    // A disabled control leaves the arrow keys to the edit itself.
    if (objeto == asociado_ && evento->type() == QEvent::KeyPress && isEnabled()) {
        const int tecla = static_cast<QKeyEvent*>(evento)->key();
        if (tecla == Qt::Key_Up || tecla == Qt::Key_Down) {
            Mueve(tecla == Qt::Key_Up ? +1 : -1);
            return true;
        }
    }
    return QWidget::eventFilter(objeto, evento);
}

/*
 * Draws a 28×28 spinner that ignores the mouse and starts hidden. Showing it starts a timer that
 * advances paso_ every 80 ms and repaints, and hiding it stops that timer, so Animando follows
 * visibility. Sigue ties visibility to the Formulario's Visible property for the indicator control
 * and applies the current state at once.
 */
#include "app/IndicadorOcupado.h"

#include <QPainter>
#include <QTimer>
#include <QtMath>

#include "base/Controles.h"
#include "base/Formulario.h"
#include "discovery/EsperaPlaca.h"

namespace {
constexpr int kPuntos = 12;
constexpr int kPeriodoMs = 80;
}

IndicadorOcupado::IndicadorOcupado(QWidget* padre) : QWidget(padre), tic_(new QTimer(this))
{
    setObjectName(Control::IndicadorEspera);
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setFixedSize(sizeHint());
    tic_->setInterval(kPeriodoMs);
    connect(tic_, &QTimer::timeout, this, [this] {
        paso_ = (paso_ + 1) % kPuntos;
        update();
    });
    hide();
}

IndicadorOcupado::~IndicadorOcupado() { QObject::disconnect(enlace_); }

void IndicadorOcupado::Inicia()
{
    show();
    raise();
}

void IndicadorOcupado::Detiene() { hide(); }

bool IndicadorOcupado::Animando() const { return tic_->isActive(); }

void IndicadorOcupado::Sigue(Formulario& form)
{
    // Any earlier link is dropped first, so following a second form never leaves two handlers; the
    // destructor drops the link the same way.
    QObject::disconnect(enlace_);
    auto aplica = [this, &form] {
        if (form.Visible(ControlEspera::Indicador))
            Inicia();
        else
            Detiene();
    };
    enlace_ = connect(&form, &Formulario::Cambiado, this, [aplica](const QString& control, Propiedad propiedad) {
        if (propiedad == Propiedad::Visible && control == ControlEspera::Indicador)
            aplica();
    });
    aplica();
}

// La animación corre solo mientras se ve: oculto no gasta nada.
void IndicadorOcupado::showEvent(QShowEvent* evento)
{
    QWidget::showEvent(evento);
    tic_->start();
}

void IndicadorOcupado::hideEvent(QHideEvent* evento)
{
    QWidget::hideEvent(evento);
    tic_->stop();
}

void IndicadorOcupado::paintEvent(QPaintEvent*)
{
    QPainter pintor(this);
    pintor.setRenderHint(QPainter::Antialiasing);
    const qreal lado = qMin(width(), height());
    const qreal radioPunto = lado / 10.0;
    // For 28×28 the dot radius is 2.8 and the ring radius is 14 − 2.8 − 1 = 10.2, which leaves one
    // pixel of margin inside the widget.
    const qreal radio = lado / 2.0 - radioPunto - 1;
    pintor.translate(width() / 2.0, height() / 2.0);
    QColor color = palette().color(QPalette::Highlight);
    for (int i = 0; i < kPuntos; ++i) {
        // El punto de cabeza es el más opaco; los que le siguen se desvanecen.
        const int atraso = (paso_ - i + kPuntos) % kPuntos;
        // With paso_ 3, dot 3 has atraso 0 and full alpha, while dot 4 has atraso 11 and alpha
        // about 0.22.
        color.setAlphaF(1.0 - qreal(atraso) / kPuntos * 0.85);
        pintor.setPen(Qt::NoPen);
        pintor.setBrush(color);
        // Subtracting π/2 puts dot 0 at the top, and because y points down, increasing angles go
        // clockwise.
        const qreal angulo = 2 * M_PI * i / kPuntos - M_PI / 2;
        pintor.drawEllipse(QPointF(radio * qCos(angulo), radio * qSin(angulo)), radioPunto, radioPunto);
    }
}

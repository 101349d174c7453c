/*
 * Shows a frameless tool window with a centered message and an endless progress bar. Refleja
 * copies the message from the Programador and the visibility from the shared Formulario. It runs
 * once at construction and again each time the Formulario reports a change to the window or
 * message control. An event filter on the main window places this window over it again when that
 * window moves, resizes, changes state or is shown or hidden, but only while this window is
 * visible.
 */
#include "app/UEsperaPlaca.h"

#include <QEvent>
#include <QLabel>
#include <QProgressBar>
#include <QVBoxLayout>

#include "app/Colocador.h"
#include "base/Controles.h"
#include "discovery/EsperaPlaca.h"
#include "motor/Programador.h"

TFEsperaPlaca::TFEsperaPlaca(Programador& p, QWidget* principal)
    : QWidget(principal, Qt::Tool | Qt::FramelessWindowHint), p_(p), principal_(principal)
{
    setObjectName(Control::VentanaEsperaPlaca);
    setWindowTitle(p_.form.Texto(ControlEspera::Ventana));
    setFixedSize(651, 60);

    lblMensaje = new QLabel(this);
    lblMensaje->setObjectName(Control::EtiquetaMensajeEspera);
    lblMensaje->setAlignment(Qt::AlignCenter);
    lblMensaje->setFixedHeight(23);
    QFont letra(QStringLiteral("Tahoma"));
    letra.setPixelSize(19);
    letra.setBold(true);
    lblMensaje->setFont(letra);

    // Barra sin fin: mínimo y máximo iguales.
    ProgressBar1 = new QProgressBar(this);
    ProgressBar1->setObjectName(Control::AvanceEspera);
    ProgressBar1->setRange(0, 0);
    ProgressBar1->setTextVisible(false);

    auto* caja = new QVBoxLayout(this);
    caja->setContentsMargins(0, 0, 0, 0);
    caja->setSpacing(0);
    caja->addWidget(lblMensaje);
    caja->addWidget(ProgressBar1, 1);

    // The Propiedad is ignored: any property change on either control triggers a full refresh of
    // text and visibility.
    connect(&p_.form, &Formulario::Cambiado, this, [this](const QString& control, Propiedad) {
        if (control == ControlEspera::Ventana || control == ControlEspera::Mensaje)
            Refleja();
    });
    // principal may be null; in that case no filter is installed and the window does not follow
    // anything.
    if (principal_)
        principal_->installEventFilter(this);
    // The first refresh makes a window created while its Visible flag is already true appear at
    // once.
    Refleja();
}

void TFEsperaPlaca::Refleja()
{
    lblMensaje->setText(p_.Campo(ControlEspera::Mensaje));
    const bool ver = p_.form.Visible(ControlEspera::Ventana);
    // The text is updated on every call, but show and hide run only when visibility actually
    // changes, so a text update does not place and raise the window again.
    if (ver == isVisible())
        return;
    if (ver) {
        PosicionaFEsperaPlaca();
        show();
        // Ya con marco: se vuelve a colocar con los bordes exteriores de verdad.
        PosicionaFEsperaPlaca();
        raise();
    } else {
        hide();
    }
}

void TFEsperaPlaca::PosicionaFEsperaPlaca() { ColocaSobrePrincipal(this, principal_); }

bool TFEsperaPlaca::eventFilter(QObject* objeto, QEvent* evento)
{
    // Filtered only while visible, so a hidden window is not moved around for nothing.
    if (objeto == principal_ && isVisible()) {
        switch (evento->type()) {
        case QEvent::Move:
        case QEvent::Resize:
        case QEvent::WindowStateChange:
        case QEvent::Show:
        case QEvent::Hide:
            PosicionaFEsperaPlaca();
            break;
        default:
            break;
        }
    }
    // The base result is returned, so the main window still receives all of these events.
    return QWidget::eventFilter(objeto, evento);
}

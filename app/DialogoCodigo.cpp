/*
 * Builds and runs a modal, fixed-size dialog that asks for a verification code of at most
 * LargoCodigo characters. The label's natural width decides the dialog's width. The masked field
 * fills that width, and the buttons are placed from the right edge. Codigo is written only when
 * the dialog is accepted.
 */
#include "app/DialogoCodigo.h"

#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QWidget>

#include <algorithm>

#include "app/OjosContrasena.h"

namespace {

// Limits what can be typed and also cuts a longer incoming Codigo before it is shown.
constexpr int LargoCodigo = 9;

// Posiciones fijas, como las del resto de las ventanas del programa; el ancho
// crece lo justo para que la pregunta se lea entera con la letra del escritorio.
constexpr int kAnchoMinimo = 320;
constexpr int kMargen = 16;

// Every button gets the same 75x25 size; the object name lets the button be found by name.
QPushButton* CreaBoton(QDialog& dialogo, const char* objeto, const QString& texto, QPoint posicion)
{
    auto* boton = new QPushButton(texto, &dialogo);
    boton->setObjectName(QString::fromLatin1(objeto));
    boton->setGeometry(QRect(posicion, QSize(75, 25)));
    return boton;
}

// Centers on the main window's frame, not on the screen. Without a main window the dialog keeps
// the position Qt gives it.
void CentraSobre(QDialog& dialogo, const QWidget* principal)
{
    if (!principal)
        return;
    const QRect marco = principal->frameGeometry();
    dialogo.move(marco.left() + (marco.width() - dialogo.width()) / 2, marco.top() + (marco.height() - dialogo.height()) / 2);
}

}  // namespace

bool MuestraDialogoCodigo(QWidget* principal, QString& Codigo)
{
    QDialog dialogo(principal,
                    Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::CustomizeWindowHint | Qt::WindowTitleHint
                        | Qt::WindowCloseButtonHint);
    dialogo.setObjectName("DialogoCodigo");
    dialogo.setWindowTitle(QStringLiteral("Código de verificación"));
    dialogo.setSizeGripEnabled(false);

    auto* etiqueta = new QLabel(QStringLiteral("Ingrese el código de verificación del comunicador (máx. 9):"), &dialogo);
    etiqueta->setObjectName("LabelCodigo");
    etiqueta->move(kMargen, 14);
    etiqueta->adjustSize();
    // A label 400 px wide gives 432. One 250 px wide gives the minimum of 320.
    const int ancho = std::max(kAnchoMinimo, etiqueta->width() + 2 * kMargen);
    dialogo.setFixedSize(ancho, 120);

    auto* campo = new QLineEdit(&dialogo);
    campo->setObjectName("EditCodigo");
    campo->setMaxLength(LargoCodigo);
    OjosContrasena::EnmascaraCampo(campo);
    campo->setGeometry(kMargen, 36, ancho - 2 * kMargen, campo->sizeHint().height());
    // A 12-character incoming code shows only its first 9 characters, with the cursor placed after
    // the last one.
    campo->setText(Codigo.left(LargoCodigo));
    campo->setCursorPosition(campo->text().length());
    etiqueta->setBuddy(campo);

    // With ancho 320, Aceptar sits at x 148 and Cancelar at x 229. Cancelar ends at 304, leaving
    // the same 16 px margin as kMargen, and there is a 6 px gap between the two buttons.
    QPushButton* aceptar = CreaBoton(dialogo, "BotonAceptar", QStringLiteral("Aceptar"), QPoint(ancho - 172, 78));
    QPushButton* cancelar = CreaBoton(dialogo, "BotonCancelar", QStringLiteral("Cancelar"), QPoint(ancho - 91, 78));
    // Enter acepta desde el campo; sobre un botón con el foco, pulsa ese botón.
    // Esc y el marco cancelan (QDialog::reject).
    aceptar->setDefault(true);
    QObject::connect(aceptar, &QPushButton::clicked, &dialogo, &QDialog::accept);
    QObject::connect(cancelar, &QPushButton::clicked, &dialogo, &QDialog::reject);

    QWidget::setTabOrder(campo, aceptar);
    QWidget::setTabOrder(aceptar, cancelar);
    campo->setFocus(Qt::OtherFocusReason);
    CentraSobre(dialogo, principal);

    if (dialogo.exec() != QDialog::Accepted)
        return false;
    // The field may have been cleared, so an accepted dialog can still return an empty Codigo.
    Codigo = campo->text();
    return true;
}

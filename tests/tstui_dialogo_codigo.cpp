// Diálogo que pide el código de verificación del comunicador.
#include <QtTest>

#include <QApplication>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>

#include <functional>

#include "app/DialogoCodigo.h"

namespace {

using Accion = std::function<void(QDialog&)>;

// Actúa sobre el diálogo en cuanto está abierto. Si la acción no lo cierra,
// se cancela al rato para que la prueba falle en vez de quedarse colgada.
void AlAbrir(Accion accion)
{
    // The zero-delay timer fires inside the event loop of the modal dialog that
    // MuestraDialogoCodigo opens, so by then activeModalWidget is that dialog. These tests rely on
    // the call not returning before the dialog closes.
    QTimer::singleShot(0, [accion] {
        auto* dialogo = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        // If no modal dialog is active, the action is skipped and the test fails through its own
        // checks, for example when visto stays false.
        if (!dialogo)
            return;
        // The 5-second watchdog is parented to the dialog, so it is deleted with that dialog and
        // never rejects a later one.
        QTimer::singleShot(5000, dialogo, [dialogo] { dialogo->reject(); });
        accion(*dialogo);
    });
}

// Takes the first line edit found, on the assumption that the dialog has only one.
QLineEdit* Campo(QDialog& d) { return d.findChild<QLineEdit*>(); }

// Matches a button by its exact caption, so a caption with a mnemonic ampersand returns null here.
QPushButton* Boton(QDialog& d, const QString& texto)
{
    for (auto* b : d.findChildren<QPushButton*>())
        if (b->text() == texto)
            return b;
    return nullptr;
}

// Five ways a test run can close the dialog. The metatype declaration lets QFETCH carry them.
enum class Cierre { ClicAceptar, EnterEnCampo, ClicCancelar, Esc, Marco };

}  // namespace

Q_DECLARE_METATYPE(Cierre)

class TstDialogoCodigo : public QObject {
    Q_OBJECT
    QWidget principal;

private slots:
    void initTestCase()
    {
        principal.setObjectName("Form1");
        // A fixed frame gives the centring check a known target.
        principal.setGeometry(120, 80, 740, 618);
        principal.show();
        QVERIFY(QTest::qWaitForWindowExposed(&principal));
    }

    void aspecto_data()
    {
        QTest::addColumn<qreal>("escala");
        QTest::newRow("letra de siempre") << 1.0;
        QTest::newRow("letra grande") << 1.4;
    }
    void aspecto()
    {
        QFETCH(qreal, escala);
        const QFont antes = QApplication::font();
        QFont letra = antes;
        letra.setPointSizeF(antes.pointSizeF() * escala);
        QApplication::setFont(letra);
        // The guard restores the application font even when a failed check returns early.
        const auto vuelve = qScopeGuard([&antes] { QApplication::setFont(antes); });
        bool visto = false;
        QRect marcoPrincipal = principal.frameGeometry();
        AlAbrir([&](QDialog& d) {
            visto = true;
            // A failed QCOMPARE or QVERIFY returns from the function that contains it. This
            // lambda, called at once, means a failure only leaves the lambda, so d.reject() still
            // closes the dialog instead of waiting 5 seconds for the watchdog.
            [&] {
                QCOMPARE(d.windowTitle(), QStringLiteral("Código de verificación"));
                // 320 de ancho, o lo que pida la pregunta entera con la letra de hoy.
                QCOMPARE(d.height(), 120);
                QVERIFY(d.width() >= 320);
                QCOMPARE(d.minimumSize(), d.size());
                QCOMPARE(d.maximumSize(), d.size());
                QVERIFY(!(d.windowFlags() & Qt::WindowMinimizeButtonHint));
                QVERIFY(!(d.windowFlags() & Qt::WindowMaximizeButtonHint));
                QVERIFY(d.isModal());
                // Centrado sobre la ventana principal.
                QVERIFY2(qAbs(d.geometry().center().x() - marcoPrincipal.center().x()) <= 8
                             && qAbs(d.geometry().center().y() - marcoPrincipal.center().y()) <= 40,
                         "el diálogo no está centrado en la ventana principal");

                auto* etiqueta = d.findChild<QLabel*>();
                QVERIFY(etiqueta);
                QCOMPARE(etiqueta->pos(), QPoint(16, 14));
                QCOMPARE(etiqueta->text(), QStringLiteral("Ingrese el código de verificación del comunicador (máx. 9):"));
                // Entera, también con una letra más grande que la de siempre.
                QVERIFY(etiqueta->width() >= etiqueta->sizeHint().width());
                // The label must fit inside the dialog minus a 16 px right margin, matching its 16
                // px left offset.
                QVERIFY2(QRect(0, 0, d.width() - 16, d.height()).contains(etiqueta->geometry()), "la pregunta se corta");

                QLineEdit* campo = Campo(d);
                QVERIFY(campo);
                QCOMPARE(campo->pos(), QPoint(16, 36));
                // 16 px margins on both sides: at a width of 320 the field is 288 wide.
                QCOMPARE(campo->width(), d.width() - 32);
                QCOMPARE(campo->maxLength(), 9);
                QCOMPARE(campo->echoMode(), QLineEdit::Password);
                QCOMPARE(campo->text(), QStringLiteral("123456789"));
                QCOMPARE(campo->displayText(), QString(9, QChar(0x25CF)));
                QCOMPARE(d.focusWidget(), campo);

                QPushButton* aceptar = Boton(d, "Aceptar");
                QPushButton* cancelar = Boton(d, "Cancelar");
                QVERIFY(aceptar && cancelar);
                // The buttons are anchored to the right edge. At a width of 320, Aceptar sits at x
                // 148 and Cancelar at x 229, both at y 78.
                QCOMPARE(aceptar->pos(), QPoint(d.width() - 172, 78));
                QCOMPARE(cancelar->pos(), QPoint(d.width() - 91, 78));
                QVERIFY(aceptar->isDefault());
                QVERIFY(!cancelar->isDefault());
                QVERIFY(d.rect().contains(cancelar->geometry()));
            }();
            d.reject();
        });
        // The input has 13 characters, more than the 9-character limit. Because the dialog is
        // rejected, the variable must keep all 13, not a truncated copy.
        QString codigo = QStringLiteral("1234567890ABC");
        QCOMPARE(MuestraDialogoCodigo(&principal, codigo), false);
        QVERIFY(visto);
        QCOMPARE(codigo, QStringLiteral("1234567890ABC"));
        // Se arma y se destruye en cada llamada.
        QVERIFY(!principal.findChild<QDialog*>());
    }

    void cierre_data()
    {
        QTest::addColumn<QString>("entrada");
        QTest::addColumn<QString>("tecleado");
        QTest::addColumn<Cierre>("cierre");
        QTest::addColumn<bool>("acepta");
        QTest::addColumn<QString>("resultado");

        // Acceptance returns the field's text, limited to 9 characters. Typed 12345678901 becomes
        // 123456789, and a preloaded ABCDEFGHIJK becomes ABCDEFGHI.
        QTest::newRow("Aceptar con clic") << ""
                                          << "846203917" << Cierre::ClicAceptar << true << "846203917";
        QTest::newRow("Enter en el campo") << ""
                                           << "abc 12" << Cierre::EnterEnCampo << true << "abc 12";
        QTest::newRow("no pasa de 9") << ""
                                      << "12345678901" << Cierre::EnterEnCampo << true << "123456789";
        QTest::newRow("aceptar sin tocar la entrada") << "55"
                                                      << "" << Cierre::ClicAceptar << true << "55";
        QTest::newRow("entrada larga recortada") << "ABCDEFGHIJK"
                                                 << "" << Cierre::EnterEnCampo << true << "ABCDEFGHI";
        // Three backspaces empty "999", and accepting then yields an empty code.
        QTest::newRow("vaciar y aceptar") << "999"
                                          << "\b\b\b" << Cierre::ClicAceptar << true << "";
        // Every rejecting path (Cancelar, Esc, closing the frame) returns false and leaves the
        // caller's string at its input.
        QTest::newRow("Cancelar con clic") << "viejo"
                                           << "nuevo" << Cierre::ClicCancelar << false << "viejo";
        QTest::newRow("Esc") << "viejo"
                             << "nuevo" << Cierre::Esc << false << "viejo";
        QTest::newRow("cerrar por el marco") << "viejo"
                                             << "nuevo" << Cierre::Marco << false << "viejo";
    }
    void cierre()
    {
        QFETCH(QString, entrada);
        QFETCH(QString, tecleado);
        QFETCH(Cierre, cierre);
        QFETCH(bool, acepta);
        QFETCH(QString, resultado);

        AlAbrir([=](QDialog& d) {
            QLineEdit* campo = Campo(d);
            for (QChar c : tecleado) {
                // A '\b' in the typed column means one Backspace keypress. Any other character is
                // typed one at a time.
                if (c == QLatin1Char('\b'))
                    QTest::keyClick(campo, Qt::Key_Backspace);
                else
                    QTest::keyClicks(campo, QString(c));
            }
            switch (cierre) {
            case Cierre::ClicAceptar:
                QTest::mouseClick(Boton(d, "Aceptar"), Qt::LeftButton);
                break;
            case Cierre::EnterEnCampo:
                QTest::keyClick(campo, Qt::Key_Return);
                break;
            case Cierre::ClicCancelar:
                QTest::mouseClick(Boton(d, "Cancelar"), Qt::LeftButton);
                break;
            case Cierre::Esc:
                QTest::keyClick(campo, Qt::Key_Escape);
                break;
            case Cierre::Marco:
                // close() stands for the window frame's close button, which must count as a
                // rejection.
                d.close();
                break;
            }
        });
        QString codigo = entrada;
        QCOMPARE(MuestraDialogoCodigo(&principal, codigo), acepta);
        QCOMPARE(codigo, resultado);
    }

    // Sin ventana principal a la que centrarse también se muestra.
    void sinVentanaPrincipal()
    {
        // With a null parent there is no main window to centre on. Enter still accepts the
        // preloaded "x".
        AlAbrir([](QDialog& d) {
            QCOMPARE(Campo(d)->text(), QStringLiteral("x"));
            QTest::keyClick(Campo(d), Qt::Key_Return);
        });
        QString codigo = QStringLiteral("x");
        QVERIFY(MuestraDialogoCodigo(nullptr, codigo));
        QCOMPARE(codigo, QStringLiteral("x"));
    }
};

QTEST_MAIN(TstDialogoCodigo)
#include "tstui_dialogo_codigo.moc"

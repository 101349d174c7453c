// Filtros de tecleo y largos máximos de los campos de las fichas.
#include <QtTest>

#include <QAbstractSpinBox>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QSpinBox>
#include <QToolTip>
#include <QVBoxLayout>

#include "app/FiltrosCampos.h"
#include "tabs/ReglasValor.h"

namespace {

// Una ventana con los controles por su nombre, como los pone la principal.
// LabeledEdit2 es un contenedor con etiqueta y línea de edición, y
// LEKeepAlive una caja con flechas, para cubrir las formas de armarlos.
class VentanaCampos : public QWidget {
public:
    // Builds one control for each rule in ReglasTecleo(), named after the rule, because init
    // expects InstalaFiltrosCampos to report exactly one control per rule. The widget kind depends
    // on the name: ComboBox1 becomes a non-editable combo, LabeledEdit2 a container holding a
    // label and a line edit, and LEKeepAlive a spin box. Every other name becomes a plain
    // QLineEdit.
    VentanaCampos()
    {
        auto* capa = new QVBoxLayout(this);
        for (const ReglaTecleo& r : ReglasTecleo()) {
            if (r.control == QLatin1String("ComboBox1")) {
                auto* combo = new QComboBox(this);
                combo->setObjectName(r.control);
                // Every item starts with "(UTC", so in an unfiltered list the keys "(UTC+L" would
                // move the selection by prefix. zonaHorariaNoAceptaTeclas relies on this to show
                // that the selection stays on item 0.
                combo->addItems({QStringLiteral("(UTC-06:00)\tMéxico Zona Centro"), QStringLiteral("(UTC 00:00)\tLondres"),
                                 QStringLiteral("(UTC+05:30)\tNueva Delhi")});
                capa->addWidget(combo);
            } else if (r.control == QLatin1String("LabeledEdit2")) {
                auto* caja = new QWidget(this);
                // The name goes on the container, not on its line edit, so the filter and Edicion
                // both have to look inside it to find the field.
                caja->setObjectName(r.control);
                auto* interior = new QVBoxLayout(caja);
                interior->addWidget(new QLabel(QStringLiteral("Puerto"), caja));
                interior->addWidget(new QLineEdit(caja));
                capa->addWidget(caja);
            } else if (r.control == QLatin1String("LEKeepAlive")) {
                auto* giro = new QSpinBox(this);
                giro->setObjectName(r.control);
                // The spin box's own inner QLineEdit is the one that receives keys, pastes and
                // drops. nadaQueCorteLaTrama tells it apart through its QAbstractSpinBox parent.
                giro->setRange(0, 99999);
                capa->addWidget(giro);
            } else {
                auto* le = new QLineEdit(this);
                le->setObjectName(r.control);
                capa->addWidget(le);
            }
        }
        // Un campo que nunca va a la placa no tiene filtro.
        auto* libre = new QLineEdit(this);
        // LabeledEdit27 has no rule, so it is not counted by InstalaFiltrosCampos. The "sin filtro
        // ni máximo" row checks that everything typed into it stays, including "]".
        libre->setObjectName(QStringLiteral("LabeledEdit27"));
        capa->addWidget(libre);
    }

    QLineEdit* Edicion(const QString& nombre)
    {
        // Returns the named widget if it is itself a QLineEdit, otherwise the first QLineEdit
        // inside it (container or spin box). Returns null when no widget has that name or when it
        // holds no line edit, as with the non-editable combo.
        QWidget* w = findChild<QWidget*>(nombre);
        if (auto* le = qobject_cast<QLineEdit*>(w))
            return le;
        return w ? w->findChild<QLineEdit*>() : nullptr;
    }
};

// Arrastra texto desde fuera y lo suelta al final del campo; true si el
// campo lo tomó.
bool Suelta(QLineEdit* le, const QString& texto)
{
    // Sends drag-enter and drop events straight to the field without a real drag. The mime data
    // lives on the stack for both events.
    QMimeData datos;
    datos.setText(texto);
    // The point is 2 pixels from the right edge at half the height, so the drop lands after the
    // existing text. This is why soltarSeFiltra expects "1" followed by the filtered text.
    const QPointF punto(le->width() - 2, le->height() / 2);
    QDragEnterEvent entra(punto.toPoint(), Qt::CopyAction, &datos, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(le, &entra);
    // If the field refuses the drag-enter, no drop is sent and the result is false. This is how
    // the spin box's inner edit behaves in nadaQueCorteLaTrama.
    if (!entra.isAccepted())
        return false;
    QDropEvent suelta(punto, Qt::CopyAction, &datos, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(le, &suelta);
    return suelta.isAccepted();
}

}  // namespace

// Each test gets a new window with newly installed filters, because init and cleanup run around
// every test function and every data row.
class TstuiFiltrosCampos : public QObject {
    Q_OBJECT

    std::unique_ptr<VentanaCampos> ventana_;

private slots:
    void init()
    {
        ventana_ = std::make_unique<VentanaCampos>();
        // The cast gives both sides the same type for QCOMPARE. The count must equal the number of
        // rules, which fails if any rule found no control by its name.
        QCOMPARE(qsizetype(InstalaFiltrosCampos(ventana_.get())), ReglasTecleo().size());
        ventana_->show();
        // The window is shown and exposed before any test, so focus, key clicks, tooltips and the
        // context menu act on a visible widget.
        QVERIFY(QTest::qWaitForWindowExposed(ventana_.get()));
    }
    // Destroying the window also drops its fields, so no text or focus carries over to the next
    // row.
    void cleanup() { ventana_.reset(); }

    // Texto puesto por el programa, teclas ("\b" es retroceso) y lo que queda.
    void teclas_data()
    {
        QTest::addColumn<QString>("campo");
        QTest::addColumn<QString>("inicial");
        QTest::addColumn<QString>("teclas");
        QTest::addColumn<QString>("queda");

        // Worked example: in "a1g-F 9", "g", "-" and the space are dropped, and "a" and "F" pass
        // as upper case, leaving "A1F9".
        QTest::newRow("cuenta: hexadecimal en mayúsculas") << "LabeledEdit16"
                                                           << ""
                                                           << "a1g-F 9"
                                                           << "A1F9";
        QTest::newRow("cuenta: máximo 4") << "LabeledEdit16"
                                          << ""
                                          << "abcdef"
                                          << "ABCD";
        // The backspace deletes the "2" before "3" is typed, so "12\b3" leaves "13".
        QTest::newRow("cuenta: retroceso pasa") << "LabeledEdit16"
                                                << ""
                                                << "12\b3"
                                                << "13";
        QTest::newRow("cuenta: g, menos y blanco no hacen nada") << "LabeledEdit16"
                                                                 << "AB"
                                                                 << "g- "
                                                                 << "AB";
        // "NULL12" is six characters, over the limit of 4, because the program set it. The typed
        // "a" is refused, but the text is not cut.
        QTest::newRow("cuenta: texto largo del programa no se corta") << "LabeledEdit16"
                                                                      << "NULL12"
                                                                      << "a"
                                                                      << "NULL12";
        // Three backspaces leave "NUL", three characters, so one more character fits and gives
        // "NULA".
        QTest::newRow("cuenta: pero se puede borrar") << "LabeledEdit16"
                                                      << "NULL12"
                                                      << "\b\b\ba"
                                                      << "NULA";
        QTest::newRow("cuenta de partición") << "LECuentaP5"
                                             << ""
                                             << "ff0z1"
                                             << "FF01";
        QTest::newRow("cuenta de partición 8") << "LECuentaP8"
                                               << ""
                                               << "xyz.c"
                                               << "C";
        // Of the eleven keys only the six digits pass, and the limit of 5 keeps "98765".
        QTest::newRow("puerto en contenedor: solo dígitos") << "LabeledEdit2"
                                                            << ""
                                                            << "9a8b7c6d5e4"
                                                            << "98765";
        QTest::newRow("puerto de respaldo") << "LabeledEdit6"
                                            << ""
                                            << "1.2.3"
                                            << "123";
        QTest::newRow("puerto alternativo máximo 5") << "LabeledEdit8"
                                                     << ""
                                                     << "1234567"
                                                     << "12345";
        QTest::newRow("keep alive con flechas: dígitos") << "LEKeepAlive"
                                                         << ""
                                                         << "-7x"
                                                         << "7";
        // Any character is accepted up to 9, so the 13 keys are cut to "ab c-1234".
        QTest::newRow("código: cualquier carácter, 9") << "LECodigoVerificacion"
                                                       << ""
                                                       << "ab c-12345678"
                                                       << "ab c-1234";
        QTest::newRow("reporte: 3 dígitos") << "LabeledEdit29"
                                            << ""
                                            << "1a2b34"
                                            << "123";
        QTest::newRow("zona 2") << "LabeledEdit34"
                                << ""
                                << "0099"
                                << "009";
        QTest::newRow("partición: 2 dígitos") << "LabeledEdit30"
                                              << ""
                                              << "a123"
                                              << "12";
        // The initial "5" plus "6" reaches the limit of 2, so the "7" is refused.
        QTest::newRow("partición 2") << "LabeledEdit33"
                                     << "5"
                                     << "67"
                                     << "56";
        QTest::newRow("teclado HW") << "LETecladoHW"
                                    << ""
                                    << "1a23"
                                    << "12";
        QTest::newRow("sin filtro ni máximo") << "LabeledEdit27"
                                              << ""
                                              << "srv-1]ejemplo"
                                              << "srv-1]ejemplo";
        // Only the closing bracket is dropped; "[" and ":" pass.
        QTest::newRow("servidor: todo menos el corchete") << "LabeledEdit1"
                                                          << ""
                                                          << "srv-1.ejemplo.mx:80 [ok]"
                                                          << "srv-1.ejemplo.mx:80 [ok";
        QTest::newRow("SSID: el corchete no entra") << "LESSID1"
                                                    << ""
                                                    << "Mi]Red"
                                                    << "MiRed";
        QTest::newRow("código: el corchete tampoco") << "LECodigoVerificacion"
                                                     << ""
                                                     << "abc]defghij"
                                                     << "abcdefghi";
    }

    void teclas()
    {
        QFETCH(QString, campo);
        QFETCH(QString, inicial);
        QFETCH(QString, teclas);
        QFETCH(QString, queda);
        QLineEdit* le = ventana_->Edicion(campo);
        QVERIFY(le);
        // setText is the program's path, not typing, and must come back unchanged even when it
        // breaks the field's rules.
        le->setText(inicial);
        QCOMPARE(le->text(), inicial);
        le->setFocus();
        // Moves the cursor to the end without selecting, so the keys are appended after the
        // initial text.
        le->end(false);
        QTest::keyClicks(le, teclas);
        QCOMPARE(le->text(), queda);
    }

    void seleccionSeReemplaza()
    {
        QLineEdit* le = ventana_->Edicion(QStringLiteral("LabeledEdit16"));
        le->setText(QStringLiteral("1234"));
        le->setFocus();
        // Selects "23". The first key replaces both characters, giving "1A4", so "b" still fits
        // under the limit of 4 and the result is "1AB4". Selected text counts as freed space.
        le->setSelection(1, 2);
        QTest::keyClicks(le, QStringLiteral("ab"));
        QCOMPARE(le->text(), QStringLiteral("1AB4"));
    }

    void textoDelProgramaNoSeCorta_data()
    {
        QTest::addColumn<QString>("campo");
        // One row for each rule whose maximum is greater than 0.
        for (const ReglaTecleo& r : ReglasTecleo())
            if (r.maximo > 0)
                QTest::newRow(qPrintable(r.control)) << r.control;
    }

    void textoDelProgramaNoSeCorta()
    {
        QFETCH(QString, campo);
        QLineEdit* le = ventana_->Edicion(campo);
        QVERIFY(le);
        // This 18-character value is longer than any of these limits in the rows above and
        // includes characters that are not hex. It must survive setText in every limited field:
        // the limits apply only to user input.
        const QString largo = QStringLiteral("NULL-0123456789-zz");
        le->setText(largo);
        QCOMPARE(le->text(), largo);
    }

    void zonaHorariaNoAceptaTeclas()
    {
        auto* combo = ventana_->findChild<QComboBox*>(QStringLiteral("ComboBox1"));
        combo->setCurrentIndex(0);
        // The combo gets focus so the key clicks reach it; it is left on item 0 before the keys.
        combo->setFocus();
        // En una lista no editable una letra elegiría el elemento que empieza así.
        QTest::keyClicks(combo, QStringLiteral("(UTC+L"));
        QCOMPARE(combo->currentIndex(), 0);
        // Las flechas siguen eligiendo de la lista.
        QTest::keyClick(combo, Qt::Key_Down);
        QCOMPARE(combo->currentIndex(), 1);
    }

    void zonaHorariaEditableTampoco()
    {
        auto* combo = ventana_->findChild<QComboBox*>(QStringLiteral("ComboBox1"));
        // Una ventana que la arme editable: se filtra igual si se instala después.
        auto* otra = new QWidget;
        auto* editable = new QComboBox(otra);
        editable->setObjectName(QStringLiteral("ComboBox1"));
        editable->setEditable(true);
        editable->addItems({combo->itemText(0), combo->itemText(1)});
        // The filters are installed after the combo is already editable and filled, so that case
        // is the one checked here.
        InstalaFiltrosCampos(otra);
        otra->show();
        editable->setFocus();
        QTest::keyClicks(editable, QStringLiteral("xyz"));
        // Neither typed letters nor the Ctrl+V paste may change the text away from item 0.
        QCOMPARE(editable->currentText(), combo->itemText(0));
        QGuiApplication::clipboard()->setText(QStringLiteral("pegado"));
        QTest::keyClick(editable, Qt::Key_V, Qt::ControlModifier);
        QCOMPARE(editable->currentText(), combo->itemText(0));
        delete otra;
    }

    void pegarSeFiltra_data()
    {
        QTest::addColumn<QString>("campo");
        QTest::addColumn<QString>("inicial");
        QTest::addColumn<QString>("portapapeles");
        QTest::addColumn<QString>("queda");
        // Worked example: the x's are dropped and the letters become upper case, giving "12AB34".
        // Only four characters fit, so "12AB" is kept.
        QTest::newRow("cuenta") << "LabeledEdit16"
                                << ""
                                << "xx12ab34"
                                << "12AB";
        QTest::newRow("cuenta sin sitio") << "LabeledEdit16"
                                          << "NULL12"
                                          << "1"
                                          << "NULL12";
        // The spaces are dropped and "808080" is appended to "9", then cut to five digits:
        // "98080".
        QTest::newRow("puerto") << "LabeledEdit6"
                                << "9"
                                << " 80 80 80"
                                << "98080";
        // Las teclas de la prueba son ASCII: lo demás se prueba pegando.
        QTest::newRow("SSID con eñe y euro, sin lo que no es de Windows-1252") << "LESSID1"
                                                                               << "Casa "
                                                                               << "ñ€☃]\r\n!"
                                                                               << "Casa ñ€!";
        // "123" plus the ten letters is cut to the nine-character limit: "123abcdef".
        QTest::newRow("código") << "LECodigoVerificacion"
                                << "123"
                                << "abcdefghij"
                                << "123abcdef";
    }

    void pegarSeFiltra()
    {
        QFETCH(QString, campo);
        QFETCH(QString, inicial);
        QFETCH(QString, portapapeles);
        QFETCH(QString, queda);
        QLineEdit* le = ventana_->Edicion(campo);
        // setText leaves the cursor at the end, so the paste is appended after the initial text.
        le->setText(inicial);
        le->setFocus();
        QGuiApplication::clipboard()->setText(portapapeles);
        QTest::keyClick(le, Qt::Key_V, Qt::ControlModifier);
        QCOMPARE(le->text(), queda);
    }

    // Lo que no entra se dice junto al campo: el primer carácter rechazado y
    // por qué, o el largo; lo que entra entero no dice nada.
    void rechazoSeDice_data()
    {
        QTest::addColumn<QString>("campo");
        QTest::addColumn<QString>("inicial");
        QTest::addColumn<QString>("portapapeles");
        QTest::addColumn<QString>("aviso");
        QTest::newRow("corchete") << "LESSID1"
                                  << ""
                                  << "Casa]"
                                  << "No se admite «]»: la placa lo usa para cerrar cada dato.";
        QTest::newRow("salto de línea") << "LESSID1"
                                        << ""
                                        << "Casa\nB"
                                        << "No se admite el salto de línea: el valor va en una sola línea.";
        QTest::newRow("fuera de Windows-1252") << "LESSID1"
                                               << ""
                                               << "☃"
                                               << "No se admite «☃»: la placa no lo puede guardar.";
        QTest::newRow("letra en el puerto") << "LabeledEdit6"
                                            << ""
                                            << "80a"
                                            << "No se admite «a»: solo se admiten cifras.";
        QTest::newRow("cuenta: no hexadecimal") << "LabeledEdit16"
                                                << ""
                                                << "12g"
                                                << "No se admite «g»: solo se admiten cifras y letras de la A a la F.";
        // "NULL" already fills the four places, so even a valid digit is refused, and the notice
        // gives the length instead of a character.
        QTest::newRow("cuenta: largo") << "LabeledEdit16"
                                       << "NULL"
                                       << "1"
                                       << "Este campo admite hasta 4 caracteres.";
        QTest::newRow("todo entra") << "LESSID1"
                                    << ""
                                    << "Casa"
                                    << "";
    }
    void rechazoSeDice()
    {
        QFETCH(QString, campo);
        QFETCH(QString, inicial);
        QFETCH(QString, portapapeles);
        QFETCH(QString, aviso);
        // Hides any tooltip left by an earlier row, so only this paste's notice is compared. An
        // empty string means no tooltip is visible.
        QToolTip::hideText();
        QLineEdit* le = ventana_->Edicion(campo);
        le->setText(inicial);
        le->setFocus();
        QGuiApplication::clipboard()->setText(portapapeles);
        QTest::keyClick(le, Qt::Key_V, Qt::ControlModifier);
        QCOMPARE(QToolTip::isVisible() ? QToolTip::text() : QString(), aviso);
    }

    void pegarDesdeElMenuSeFiltra()
    {
        QLineEdit* le = ventana_->Edicion(QStringLiteral("LabeledEdit16"));
        le->setText(QString());
        le->setFocus();
        // Expected result: the "z"s are dropped, "0f1e9" becomes upper case, and the limit of 4
        // leaves "0F1E".
        QGuiApplication::clipboard()->setText(QStringLiteral("zz0f1e9"));
        bool pegado = false;
        // The line edit's context menu runs its own event loop inside sendEvent. This zero-delay
        // timer fires inside that loop, finds the open popup, and triggers the action whose text
        // starts with "&Paste".
        QTimer::singleShot(0, this, [&] {
            auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
            if (!menu)
                return;
            for (QAction* accion : menu->actions()) {
                if (accion->text().startsWith(QLatin1String("&Paste"))) {
                    accion->trigger();
                    pegado = true;
                }
            }
            // Closing the menu ends its event loop, so sendEvent returns and the checks can run.
            menu->close();
        });
        QContextMenuEvent evento(QContextMenuEvent::Mouse, QPoint(2, 2), le->mapToGlobal(QPoint(2, 2)));
        QApplication::sendEvent(le, &evento);
        // If no popup or no "&Paste" action was found, this check fails before the text is
        // compared.
        QVERIFY(pegado);
        QCOMPARE(le->text(), QStringLiteral("0F1E"));
    }

    // Ni tecleado, ni pegado, ni soltado: en ningún campo que va a la placa
    // entra un "]" (la placa cortaría ahí el valor) ni un salto de línea (la
    // trama acabaría antes).
    void nadaQueCorteLaTrama_data()
    {
        // One row for each rule except those whose filtro is FiltroTecleo::Descarta.
        QTest::addColumn<QString>("campo");
        for (const ReglaTecleo& r : ReglasTecleo())
            if (r.filtro != FiltroTecleo::Descarta)
                QTest::newRow(qPrintable(r.control)) << r.control;
    }
    void nadaQueCorteLaTrama()
    {
        QFETCH(QString, campo);
        QLineEdit* le = ventana_->Edicion(campo);
        QVERIFY(le);
        le->setText(QString());
        le->setFocus();
        // Typing "]1" leaves "1". The paste "2]\r\n3" adds "23", and a taken drop of "\n]4" adds
        // "4", giving "1234" in total.
        QTest::keyClicks(le, QStringLiteral("]1"));
        QGuiApplication::clipboard()->setText(QStringLiteral("2]\r\n3"));
        QTest::keyClick(le, Qt::Key_V, Qt::ControlModifier);
        // Una caja con flechas no toma lo soltado: tampoco deja entrar nada malo.
        const bool tomado = Suelta(le, QStringLiteral("\n]4"));
        // QString::left returns the whole string when n is negative or not smaller than its
        // length. For a field with a limit of 3, the check is "1234".left(3), which is "123".
        QCOMPARE(le->text(), QStringLiteral("123%1").arg(tomado ? "4" : "").left(LargoMaximoAlTeclear(campo)));
        // The drop must be taken exactly when the line edit is not the inner editor of a spin box.
        QCOMPARE(tomado, !qobject_cast<QAbstractSpinBox*>(le->parentWidget()));
    }

    // Lo soltado pasa por el mismo filtro que lo pegado, en el punto donde se suelta.
    void soltarSeFiltra()
    {
        QLineEdit* le = ventana_->Edicion(QStringLiteral("LabeledEdit16"));
        le->setText(QStringLiteral("1"));
        // Of the dropped "zz a-b ]" only "a" and "b" are hex digits. They go in as upper case
        // after "1", giving "1AB".
        QVERIFY(Suelta(le, QStringLiteral("zz a-b ]")));
        QCOMPARE(le->text(), QStringLiteral("1AB"));
    }

    void instalarDosVecesNoDuplica()
    {
        // Installing on the same window again still reports one per rule.
        QCOMPARE(qsizetype(InstalaFiltrosCampos(ventana_.get())), ReglasTecleo().size());
        QLineEdit* le = ventana_->Edicion(QStringLiteral("LabeledEdit16"));
        le->setText(QString());
        le->setFocus();
        // A single "a" must become a single "A", so the second install has no visible effect on
        // typing.
        QTest::keyClicks(le, QStringLiteral("a"));
        QCOMPARE(le->text(), QStringLiteral("A"));
    }

    void sinControlesNoPasaNada()
    {
        QWidget vacia;
        // A window with no named controls and a null pointer both install nothing and return 0.
        QCOMPARE(InstalaFiltrosCampos(&vacia), 0);
        QCOMPARE(InstalaFiltrosCampos(nullptr), 0);
    }
};

// QTEST_MAIN creates the application object that the widgets, clipboard, tooltips and popup menu
// need.
QTEST_MAIN(TstuiFiltrosCampos)
#include "tstui_filtros_campos.moc"

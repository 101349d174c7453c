// Los textos de Qt en castellano: los botones de las preguntas del programa
// (un cuadro de verdad, contestado con un clic), los de Aceptar/Cancelar y el
// menú contextual de un campo, sea cual sea el idioma del sistema.
#include <QtTest>

#include <QAbstractButton>
#include <QApplication>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QTimer>

#include "app/CuadrosMensaje.h"
#include "base/TraduccionQt.h"

namespace {
QString SinAtajo(QString texto) { return texto.remove(u'&').section(u'\t', 0, 0); }
}

class TstTraduccionQt : public QObject {
    Q_OBJECT
private slots:
    void initTestCase()
    {
        // El sistema de la prueba puede estar en inglés o sin idioma: da igual.
        QVERIFY(CargaTraduccionQt(*QCoreApplication::instance()));
    }

    // La pregunta de siempre ("¿Desea Leer todo el equipo?") con sus botones
    // a la vista; se contesta pulsando el que dice "No".
    void preguntaSiNo()
    {
        CuadrosMensaje::Reinicia();
        QStringList botones;
        bool pulsado = false;
        QTimer::singleShot(0, [&] {
            auto* caja = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            if (!caja)
                return;
            QTimer::singleShot(5000, caja, [caja] { caja->done(QMessageBox::Cancel); });
            for (QAbstractButton* b : caja->buttons())
                botones.append(SinAtajo(b->text()));
            if (QAbstractButton* no = caja->button(QMessageBox::No); no && SinAtajo(no->text()) == QLatin1String("No")) {
                pulsado = true;
                no->click();
            }
        });
        const bool si = CuadrosMensaje::Pregunta(nullptr, QStringLiteral("Programador Quorel"),
                                                 QStringLiteral("¿Desea Leer todo el equipo?"));
        botones.sort();
        QCOMPARE(botones, (QStringList{QStringLiteral("No"), QStringLiteral("Sí")}));
        QVERIFY(pulsado);
        QVERIFY(!si);
    }

    void botonesEstandar_data()
    {
        QTest::addColumn<int>("boton");
        QTest::addColumn<QString>("texto");
        QTest::newRow("Sí") << int(QMessageBox::Yes) << "Sí";
        QTest::newRow("No") << int(QMessageBox::No) << "No";
        QTest::newRow("Aceptar") << int(QMessageBox::Ok) << "Aceptar";
        QTest::newRow("Cancelar") << int(QMessageBox::Cancel) << "Cancelar";
    }
    void botonesEstandar()
    {
        QFETCH(int, boton);
        QFETCH(QString, texto);
        QMessageBox caja(QMessageBox::Question, QStringLiteral("t"), QStringLiteral("x"), QMessageBox::StandardButtons(boton));
        QCOMPARE(SinAtajo(caja.button(QMessageBox::StandardButton(boton))->text()), texto);
    }

    void menuDeUnCampo()
    {
        QLineEdit campo;
        campo.setText(QStringLiteral("central.example.com"));
        std::unique_ptr<QMenu> menu(campo.createStandardContextMenu());
        QStringList textos;
        for (QAction* a : menu->actions())
            if (!a->isSeparator())
                textos.append(SinAtajo(a->text()));
        for (const char* esperado : {"Deshacer", "Cortar", "Copiar", "Pegar", "Seleccionar todo"})
            QVERIFY2(textos.contains(QString::fromUtf8(esperado)), qPrintable(textos.join(u'|')));
    }
};

QTEST_MAIN(TstTraduccionQt)
#include "tstui_traduccion_qt.moc"

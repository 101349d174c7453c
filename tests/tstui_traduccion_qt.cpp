// Los textos de Qt en castellano: los botones de las preguntas del programa
// (un cuadro de verdad, contestado con un clic), los de Aceptar/Cancelar y el
// menú contextual de un campo, los diálogos de archivo y el calendario de las
// fechas, sea cual sea el idioma del sistema (aquí, inglés).
#include <QtTest>

#include <QAbstractButton>
#include <QApplication>
#include <QCalendarWidget>
#include <QDateEdit>
#include <QFileDialog>
#include <QFileSystemModel>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QTimer>
#include <QToolButton>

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
        // Un sistema en inglés: el programa habla castellano igual.
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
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

    // El calendario que despliegan las fechas del historial: meses y días en
    // castellano; y los números con coma decimal.
    void fechasYNumeros()
    {
        QDateEdit fecha(QDate(2026, 12, 14));
        fecha.setCalendarPopup(true);
        QCalendarWidget* calendario = fecha.calendarWidget();
        calendario->setSelectedDate(QDate(2026, 12, 14));
        auto* mes = calendario->findChild<QToolButton*>(QStringLiteral("qt_calendar_monthbutton"));
        QVERIFY(mes);
        QCOMPARE(mes->text(), QStringLiteral("diciembre"));
        QCOMPARE(calendario->locale().dayName(1, QLocale::ShortFormat), QStringLiteral("lun"));
        QCOMPARE(calendario->firstDayOfWeek(), Qt::Monday);
        QCOMPARE(QLocale().toString(2.5), QStringLiteral("2,5"));
    }

    // Lo que qtbase_es dice en el castellano de España o deja en inglés.
    void dialogoDeArchivo_data()
    {
        QTest::addColumn<QString>("etiqueta");
        QTest::addColumn<QString>("texto");
        QTest::newRow("nombre") << "fileNameLabel"
                                << "Nombre de archivo:";
        QTest::newRow("tipo") << "fileTypeLabel"
                              << "Archivos de tipo:";
        QTest::newRow("buscar en") << "lookInLabel"
                                   << "Buscar en:";
    }
    void dialogoDeArchivo()
    {
        QFETCH(QString, etiqueta);
        QFETCH(QString, texto);
        QFileDialog dialogo(nullptr, QString(), QDir::tempPath(), QStringLiteral("Archivo Quorel (*.qrl)"));
        dialogo.setOption(QFileDialog::DontUseNativeDialog, true);
        auto* l = dialogo.findChild<QLabel*>(etiqueta);
        QVERIFY(l);
        QCOMPARE(SinAtajo(l->text()), texto);
    }

    // La columna "Tipo" de una carpeta en la vista de detalle.
    void tipoDeUnaCarpeta()
    {
        QTemporaryDir raiz;
        QVERIFY(QDir(raiz.path()).mkdir(QStringLiteral("obras")));
        QFileSystemModel modelo;
        modelo.setRootPath(raiz.path());
        QTRY_VERIFY(modelo.index(raiz.path() + QStringLiteral("/obras")).isValid());
        QTRY_COMPARE(modelo.type(modelo.index(raiz.path() + QStringLiteral("/obras"))), QStringLiteral("Carpeta"));
        QCOMPARE(modelo.headerData(2, Qt::Horizontal).toString(), QStringLiteral("Tipo"));
    }
};

QTEST_MAIN(TstTraduccionQt)
#include "tstui_traduccion_qt.moc"

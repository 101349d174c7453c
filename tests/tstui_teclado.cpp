// La ventana sin ratón: cada menú y cada opción con su letra, sin repetirse
// dentro de un menú; las teclas de las órdenes llegan a su opción aunque el
// cursor esté en un campo, y la ayuda dice las mismas teclas que el menú.
// Las otras ventanas también: sus botones con letra, Esc las cierra, Tab las
// recorre como se ven y el foco se ve al abrirlas.
#include <QtTest>

#include <QAbstractButton>
#include <QAccessible>

#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QTabWidget>
#include <QTextEdit>

#include "apoyo/MontajeVentana.h"
#include "app/Atajos.h"
#include "app/UActividad.h"
#include "app/UComparar.h"
#include "app/UConexion.h"
#include "app/UPrincipal.h"
#include "app/VistaVentana.h"
#include "base/Planificador.h"
#include "historial/Historial.h"
#include "motor/Programador.h"

namespace {
// El historial, en una base propia de la prueba; antes que la ventana, que lo usa.
struct ConHistorial {
    QTemporaryDir carpeta;
    Historial historial{carpeta.filePath(QStringLiteral("historial.db"))};
};

// Ya a la vista y activa: las teclas le llegan.
struct Montaje : ConHistorial, MontajeVentana<> {
    Montaje()
    {
        ventana->PonHistorial(&historial);
        ventana->show();
        ventana->activateWindow();
    }
    // Abre la ventana de esa opción del menú y espera a que tenga las teclas.
    QWidget* Abre(const QString& opcion, const QString& nombre)
    {
        ventana->findChild<QAction*>(opcion)->trigger();
        auto* w = ventana->findChild<QWidget*>(nombre);
        return w != nullptr && QTest::qWaitForWindowActive(w) ? w : nullptr;
    }
};

void VentanasConBotones()
{
    QTest::addColumn<QString>("opcion");
    QTest::addColumn<QString>("ventana");
    QTest::newRow("Programar varias placas") << "ProgramarVarias1"
                                             << "FLote";
    QTest::newRow("Historial") << "Historial1"
                               << "FHistorial";
}

// La letra marcada con "&" en un texto de menú; vacía si no tiene.
QChar Letra(const QString& texto)
{
    for (qsizetype i = 0; i + 1 < texto.size(); ++i) {
        if (texto[i] != u'&')
            continue;
        if (texto[i + 1] != u'&')
            return texto[i + 1].toLower();
        ++i;
    }
    return {};
}

// Los textos sin letra o con una letra ya usada en el mismo menú o ventana.
QStringList LetrasQueFaltanOSeRepiten(const QStringList& textos)
{
    QStringList malas;
    QSet<QChar> usadas;
    for (const QString& t : textos) {
        const QChar letra = Letra(t);
        if (letra.isNull() || usadas.contains(letra))
            malas << t;
        usadas.insert(letra);
    }
    return malas;
}

QStringList Textos(const QList<QAction*>& acciones)
{
    QStringList textos;
    for (QAction* a : acciones)
        if (!a->isSeparator())
            textos << a->text();
    return textos;
}
}  // namespace

class TstuiTeclado : public QObject {
    Q_OBJECT
private slots:
    void menusConLetraPropia()
    {
        Montaje m;
        QMenuBar* barra = m.ventana->menuBar();
        QCOMPARE(LetrasQueFaltanOSeRepiten(Textos(barra->actions())), QStringList());
        for (QAction* raiz : barra->actions())
            QCOMPARE(LetrasQueFaltanOSeRepiten(Textos(raiz->menu()->actions())), QStringList());
    }

    void botonesConLetraPropia_data()
    {
        VentanasConBotones();
        QTest::newRow("Comparar") << ""
                                  << "FComparar";
    }
    // Alt+letra pulsa cada botón y marca de la ventana; el lector de pantalla
    // dice el nombre sin el "&".
    void botonesConLetraPropia()
    {
        QFETCH(QString, opcion);
        QFETCH(QString, ventana);
        Montaje m;
        std::unique_ptr<TFComparar> comparar;
        QWidget* w = nullptr;
        if (opcion.isEmpty())
            w = (comparar = std::make_unique<TFComparar>(*m.p, m.ventana.get())).get();
        else
            w = m.Abre(opcion, ventana);
        QVERIFY(w);
        QStringList textos;
        for (QAbstractButton* b : w->findChildren<QAbstractButton*>(QString(), Qt::FindDirectChildrenOnly)) {
            textos << b->text();
            const QString nombre = QAccessible::queryAccessibleInterface(b)->text(QAccessible::Name);
            QVERIFY2(!nombre.isEmpty() && !nombre.contains(u'&'), qPrintable(nombre));
        }
        QVERIFY(!textos.isEmpty());
        QCOMPARE(LetrasQueFaltanOSeRepiten(textos), QStringList());
    }

    void escCierraLaVentana_data() { VentanasConBotones(); }
    // Como en un diálogo; el lote en marcha no se cierra así (tstui_lote).
    void escCierraLaVentana()
    {
        QFETCH(QString, opcion);
        QFETCH(QString, ventana);
        Montaje m;
        QWidget* w = m.Abre(opcion, ventana);
        QVERIFY(w);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
        QTRY_VERIFY(!w->isVisible());
        QVERIFY(m.ventana->isVisible());
    }

    // Tab recorre los filtros fila a fila, como se ven, y luego la tabla.
    void tabEnElHistorialSigueLaVista()
    {
        Montaje m;
        QVERIFY(m.Abre(QStringLiteral("Historial1"), QStringLiteral("FHistorial")));
        auto* mac = m.ventana->findChild<QWidget*>(QStringLiteral("LEMacHistorial"));
        mac->setFocus(Qt::TabFocusReason);
        QStringList recorrido;
        for (int i = 0; i < 5; ++i) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            recorrido << QApplication::focusWidget()->objectName();
        }
        // Sin servidor central, el origen está apagado y se salta; las fechas también.
        QCOMPARE(
            recorrido,
            QStringList({"LESerieHistorial", "CBResultadoHistorial", "CBDesdeHistorial", "CBHastaHistorial", "SGHistorial"}));
    }

    // El primer botón tiene el foco y su marco se dibuja, como tras pulsar Tab.
    void elLoteAbreConElFocoALaVista()
    {
        Montaje m;
        QWidget* lote = m.Abre(QStringLiteral("ProgramarVarias1"), QStringLiteral("FLote"));
        QVERIFY(lote);
        QCOMPARE(QApplication::focusWidget(), lote->findChild<QWidget*>(QStringLiteral("BAbrirPlan")));
        QVERIFY(lote->testAttribute(Qt::WA_KeyboardFocusChange));
    }

    // Alt+letra abre el menú y no escribe la letra en el campo que tenía el cursor.
    void altAbreElMenuSinEscribir()
    {
        Montaje m;
        QVERIFY(QTest::qWaitForWindowActive(m.ventana.get()));
        auto* servidor = m.ventana->findChild<QLineEdit*>(QStringLiteral("LabeledEdit1"));
        QVERIFY(servidor);
        servidor->setFocus();
        servidor->setText(QStringLiteral("monitoreo.quorel.com"));
        QTest::keyClick(servidor, Qt::Key_A, Qt::AltModifier);
        QTRY_VERIFY(QApplication::activePopupWidget() != nullptr);
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        QVERIFY(menu);
        QCOMPARE(menu->title(), QStringLiteral("&Archivo"));
        menu->close();
        QCOMPARE(servidor->text(), QStringLiteral("monitoreo.quorel.com"));
    }

    void teclasDeLasOrdenes_data()
    {
        QTest::addColumn<QString>("accion");
        QTest::addColumn<QKeySequence>("tecla");
        QTest::newRow("Abrir") << "Abrir1" << QKeySequence(QKeySequence::Open);
        QTest::newRow("Guardar") << "Guardar1" << QKeySequence(QKeySequence::Save);
        QTest::newRow("Exportar") << "Exportar1" << QKeySequence(QStringLiteral("Ctrl+E"));
        QTest::newRow("Salir") << "S1" << QKeySequence(QStringLiteral("Ctrl+Q"));
        QTest::newRow("Buscar Placa") << "BuscarPlaca1" << QKeySequence(QKeySequence::Find);
        QTest::newRow("Desconectar") << "DesconectarPlaca1" << QKeySequence(QStringLiteral("Ctrl+D"));
        QTest::newRow("Lectura Global") << "LecturaGlobal1" << QKeySequence(QStringLiteral("Ctrl+L"));
        QTest::newRow("Programación Global") << "ProgramacinGlobal1" << QKeySequence(QStringLiteral("Ctrl+P"));
        QTest::newRow("Detener") << "Detener1" << QKeySequence(QStringLiteral("Esc"));
        QTest::newRow("Actividad") << "Actividad1" << QKeySequence(QStringLiteral("Ctrl+J"));
        QTest::newRow("Comparar") << "CompararPlaca1" << QKeySequence(QStringLiteral("Ctrl+M"));
        QTest::newRow("Varias placas") << "ProgramarVarias1" << QKeySequence(QStringLiteral("Ctrl+T"));
        QTest::newRow("Historial") << "Historial1" << QKeySequence(QStringLiteral("Ctrl+H"));
        QTest::newRow("Ayuda") << "Conexion1" << QKeySequence(QKeySequence::HelpContents);
    }
    // La tecla está en la opción (el menú la muestra) y llega a ella con el
    // cursor en un campo de texto, sin que el campo se la quede.
    void teclasDeLasOrdenes()
    {
        QFETCH(QString, accion);
        QFETCH(QKeySequence, tecla);
        Montaje m;
        QVERIFY(QTest::qWaitForWindowActive(m.ventana.get()));
        auto* a = m.ventana->findChild<QAction*>(accion);
        QVERIFY(a);
        QCOMPARE(a->shortcut(), tecla);
        // Solo si llega: lo que haga la opción se prueba en su sitio.
        QObject::disconnect(a, &QAction::triggered, nullptr, nullptr);
        a->setEnabled(true);
        QSignalSpy pulsada(a, &QAction::triggered);
        auto* servidor = m.ventana->findChild<QLineEdit*>(QStringLiteral("LabeledEdit1"));
        servidor->setFocus();
        servidor->setText(QStringLiteral("monitoreo.quorel.com"));
        servidor->setCursorPosition(3);
        QTest::keySequence(servidor, tecla);
        QCOMPARE(pulsada.count(), 1);
        QCOMPARE(servidor->text(), QStringLiteral("monitoreo.quorel.com"));
    }

    // Las fichas se encienden cuando la placa ya se puede programar: el foco
    // está entonces en el primer campo de la ficha a la vista, y Tab no empieza
    // desde ninguna parte.
    void alEncenderLasFichasElFocoEstaEnLaFicha()
    {
        Montaje m;
        QVERIFY(QTest::qWaitForWindowActive(m.ventana.get()));
        m.p->form.PonHabilitado(QStringLiteral("PageControl1"), false);
        QCoreApplication::processEvents();
        m.p->form.PonHabilitado(QStringLiteral("PageControl1"), true);
        QCoreApplication::processEvents();
        QCOMPARE(m.ventana->focusWidget(), m.ventana->findChild<QLineEdit*>(QStringLiteral("LabeledEdit1")));
    }

    // Ctrl+Tab recorre solo las fichas a la vista: las que el modelo no tiene
    // (ocultas) se saltan en los dos sentidos.
    void ctrlTabSaltaLasFichasOcultas()
    {
        Montaje m;
        QVERIFY(QTest::qWaitForWindowActive(m.ventana.get()));
        auto* fichas = m.ventana->findChild<QTabWidget*>(QStringLiteral("PageControl1"));
        const auto indice = [fichas](const char* nombre) {
            return fichas->indexOf(fichas->findChild<QWidget*>(QString::fromLatin1(nombre)));
        };
        // Al arrancar, sin modelo: Bus de Datos y Salidas (entre Cuenta y Entradas) están ocultas.
        QVERIFY(!fichas->isTabVisible(indice("BusDatos")) && !fichas->isTabVisible(indice("Salidas")));
        fichas->setCurrentIndex(indice("Cuenta"));
        QTest::keyClick(fichas, Qt::Key_Tab, Qt::ControlModifier);
        QCOMPARE(fichas->currentIndex(), indice("Entradas"));
        QTest::keyClick(fichas, Qt::Key_Backtab, Qt::ControlModifier | Qt::ShiftModifier);
        QCOMPARE(fichas->currentIndex(), indice("Cuenta"));
    }

    void laAyudaDiceLasTeclas()
    {
        TFConexion ayuda;
        const QString texto = ayuda.RichEdit1->toPlainText();
        for (const Atajo& a : AtajosVentana())
            QVERIFY2(texto.contains(TextoTecla(a.tecla) + QStringLiteral(": ") + QString::fromUtf8(a.que)),
                     qPrintable(TextoTecla(a.tecla)));
        QVERIFY(texto.contains(QStringLiteral("Ctrl+O")));
        QVERIFY(texto.contains(QStringLiteral("F1")));
    }
};

QTEST_MAIN(TstuiTeclado)
#include "tstui_teclado.moc"

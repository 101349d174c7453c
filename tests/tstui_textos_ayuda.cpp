// Ventanas de texto fijo: "Acerca del programa" y la ayuda de conexión.
#include <QtTest>

#include <QGuiApplication>
#include <QPlainTextEdit>
#include <QScreen>
#include <QTextDocument>
#include <QTextEdit>
#include <QTextFrame>
#include <QTextTable>

#include <memory>

#include "app/UAcercade.h"
#include "app/UConexion.h"

namespace {

// Chooses the window under test from the class name in the data row: only the exact string
// "TFAcercade" gives the about window, and every other value gives a TFConexion. The window is
// returned with no parent, so the unique_ptr deletes it when the test ends.
std::unique_ptr<QWidget> CreaVentana(const QString& clase)
{
    if (clase == "TFAcercade")
        return std::make_unique<TFAcercade>();
    return std::make_unique<TFConexion>();
}

// Gets a cell's plain text by selecting from its first to its last cursor position and trimming
// the result, so spaces around the text in the rich document don't affect the comparison.
// QTextCursor::selectedText puts U+2029 between paragraphs, so a cell with several paragraphs
// would not equal a single-line string.
QString TextoCelda(QTextTable* tabla, int fila, int columna)
{
    const QTextTableCell celda = tabla->cellAt(fila, columna);
    QTextCursor cursor = celda.firstCursorPosition();
    cursor.setPosition(celda.lastCursorPosition().position(), QTextCursor::KeepAnchor);
    return cursor.selectedText().trimmed();
}

// Walks only the direct child frames of the root frame, in document order. Tables nested inside
// another frame or table are not collected, and that order is what lets erroresLedRojo pick table
// 0 and table 1.
QList<QTextTable*> Tablas(QTextDocument* documento)
{
    QList<QTextTable*> tablas;
    for (auto it = documento->rootFrame()->begin(); !it.atEnd(); ++it)
        if (auto* tabla = qobject_cast<QTextTable*>(it.currentFrame()))
            tablas << tabla;
    return tablas;
}

}  // namespace

class TstTextosAyuda : public QObject {
    Q_OBJECT
private slots:
    // Each row pairs a window class with its expected object name, title and fixed size, plus the
    // object name of its scrolling text area.
    void ventanas_data()
    {
        QTest::addColumn<QString>("clase");
        QTest::addColumn<QString>("nombre");
        QTest::addColumn<QString>("titulo");
        QTest::addColumn<QSize>("tamano");
        QTest::addColumn<QString>("texto");
        QTest::newRow("acerca de") << "TFAcercade"
                                   << "FAcercade"
                                   << "Acerca del programa" << QSize(635, 299) << "MemoAcercade";
        QTest::newRow("conexión") << "TFConexion"
                                  << "FConexion"
                                  << "C" << QSize(531, 498) << "RichEdit1";
    }
    // Checks the window as it comes from its constructor, before and after showing it, and then a
    // close followed by a new show.
    void ventanas()
    {
        QFETCH(QString, clase);
        QFETCH(QString, nombre);
        QFETCH(QString, titulo);
        QFETCH(QSize, tamano);
        QFETCH(QString, texto);

        std::unique_ptr<QWidget> ventana = CreaVentana(clase);
        QCOMPARE(ventana->objectName(), nombre);
        QCOMPARE(ventana->windowTitle(), titulo);
        QVERIFY(ventana->isWindow());
        QCOMPARE(ventana->size(), tamano);
        // The window must still be hidden right after construction, so the size and centring
        // checks see the geometry the constructor set, not one changed by the window manager.
        QVERIFY(ventana->isHidden());

        // Centrada en la pantalla.
        const QRect pantalla = QGuiApplication::primaryScreen()->availableGeometry();
        // One pixel of slack on each axis, because centres are integers: an odd difference between
        // the screen width and 635 or 531 can't be split evenly.
        QVERIFY(qAbs(ventana->geometry().center().x() - pantalla.center().x()) <= 1);
        QVERIFY(qAbs(ventana->geometry().center().y() - pantalla.center().y()) <= 1);

        ventana->show();
        QVERIFY(QTest::qWaitForWindowExposed(ventana.get()));
        auto* area = ventana->findChild<QAbstractScrollArea*>(texto);
        QVERIFY(area);
        // The text area must fill the window's whole client rect, with no margin and no other
        // widget beside it.
        QCOMPARE(area->geometry(), ventana->rect());
        QCOMPARE(area->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);
        QCOMPARE(area->horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
        // Only the cast that matches the widget's real type succeeds, so the read-only check runs
        // for whichever editor class the window uses.
        if (auto* memo = qobject_cast<QPlainTextEdit*>(area))
            QVERIFY(memo->isReadOnly());
        if (auto* rico = qobject_cast<QTextEdit*>(area))
            QVERIFY(rico->isReadOnly());

        // Cerrarla solo la oculta: se vuelve a mostrar con su contenido.
        QPointer<QWidget> viva(ventana.get());
        // processEvents lets any deferred deletion run before the QPointer is tested; the QPointer
        // becomes null if the widget was destroyed, so a non-null value shows that close() only
        // hid the window.
        ventana->close();
        QCoreApplication::processEvents();
        QVERIFY(viva);
        QVERIFY(ventana->isHidden());
        ventana->show();
        QVERIFY(ventana->isVisible());
    }

    void acercaDe()
    {
        TFAcercade acerca;
        QVERIFY(acerca.MemoAcercade);
        const QStringList lineas = acerca.MemoAcercade->toPlainText().split(QLatin1Char('\n'));
        QVERIFY(lineas.size() > 10);
        QVERIFY(lineas[0].startsWith(QStringLiteral("Programador Quorel 2.10")));
        QCOMPARE(lineas[1], QStringLiteral("Versión 2.10 - 06/oct/2026"));
        QVERIFY(lineas.filter(QStringLiteral("propiedad")).size() >= 1);

        // Cinco secciones numeradas, en orden.
        const QStringList secciones = {"1. Concesión de uso", "2. Restricciones", "3. Propiedad", "4. Garantía y responsabilidad",
                                       "5. Terminación"};
        int desde = 2;
        for (const QString& seccion : secciones) {
            const int fila = lineas.indexOf(seccion, desde);
            // A result of -1 (heading missing) also fails here; the next line must hold text, so
            // each heading is followed directly by its body.
            QVERIFY2(fila > 0, qPrintable(seccion));
            QVERIFY(!lineas.value(fila + 1).isEmpty());
            desde = fila + 1;
        }
        // Aviso de propiedad antes de las secciones.
        const int aviso = lineas.indexOf(QRegularExpression(QStringLiteral("Este programa .*propiedad.*")));
        // QStringList::indexOf with a QRegularExpression needs the whole line to match, which is
        // why the pattern ends in ".*". The notice must come after the two header lines and before
        // the first numbered section.
        QVERIFY(aviso > 1 && aviso < lineas.indexOf(secciones[0]));
    }

    void ayudaDeConexion()
    {
        TFConexion ayuda;
        const QString texto = ayuda.RichEdit1->toPlainText();
        const QStringList clave = {
            "Hay dos formas de programar una placa",
            "Una PC conectada a una red con DHCP.",
            "12 V 1 A",
            "espere a que el LED verde quede encendido fijo",
            "\"Buscar Placa\"",
            "\"Conectar\"",
            "\"Desconectar Placa\". La placa se reinicia con la programación nueva.",
            "Una PC con la dirección IP fija 192.168.15.150.",
            "al mismo switch",
            "espere a que el programa indique que la placa está conectada",
            "Cierre el programa. La placa sale del modo de programación",
            "Error en el cable de red.",
            "No corte la alimentación de la placa.",
            "Sin errores.",
            "Conectando con los servidores.",
            "funcionamiento normal",
            "Reenviando eventos a los servidores.",
        };
        // Each fragment is checked on its own and printed as the failure message, so a failure
        // names the missing text.
        for (const QString& trozo : clave)
            QVERIFY2(texto.contains(trozo), qPrintable(trozo));
        // Primero buscar, luego conexión directa, luego los LED y los errores.
        QVERIFY(texto.indexOf("Hay dos formas") < texto.indexOf("1. Programar buscando"));
        // This chain of comparisons fixes the order of the top-level headings and of the two LED
        // sections.
        QVERIFY(texto.indexOf("1. Programar buscando") < texto.indexOf("2. Programar por conexión directa"));
        QVERIFY(texto.indexOf("2. Programar por conexión directa") < texto.indexOf("3. Indicaciones de los LED"));
        QVERIFY(texto.indexOf("3. Indicaciones de los LED") < texto.indexOf("Placas Ethernet"));
        QVERIFY(texto.indexOf("Placas Ethernet") < texto.indexOf("Placas Wifi"));
    }

    // Each row gives the table's position in the document (0 Ethernet, 1 Wifi) and the error names
    // in order of flash count.
    void erroresLedRojo_data()
    {
        QTest::addColumn<int>("tabla");
        QTest::addColumn<QStringList>("errores");
        QTest::newRow("Ethernet") << 0
                                  << QStringList{"Módulo Ethernet",
                                                 "Configuración IP",
                                                 "Error Conexión A Servidor Principal",
                                                 "Error Conexión A Servidor Secundario",
                                                 "Error Conexión A Servidor Alternativo",
                                                 "Error ACK Servidor Principal",
                                                 "Error ACK Servidor Secundario",
                                                 "Error ACK Servidor Alternativo",
                                                 "Error actualización por OTA"};
        QTest::newRow("Wifi") << 1
                              << QStringList{"Falla de comunicación con Módulo Ethernet",
                                             "Falla de comunicación con Módulo Wifi",
                                             "Error de Configuración IP módulo Ethernet",
                                             "Error Conexión A Servidor Principal",
                                             "Error Conexión A Servidor Secundario",
                                             "Error Conexión A Servidor Alternativo",
                                             "SSID 1",
                                             "SSID 2",
                                             "Pérdida de señal de Wifi",
                                             "Error módulo Wifi",
                                             "Error ACK Servidor Principal",
                                             "Error ACK Servidor Secundario",
                                             "Error ACK Servidor Alternativo",
                                             "Error actualización por OTA"};
    }
    void erroresLedRojo()
    {
        QFETCH(int, tabla);
        QFETCH(QStringList, errores);
        TFConexion ayuda;
        const QList<QTextTable*> tablas = Tablas(ayuda.RichEdit1->document());
        // Exactly two top-level tables are expected, so adding another one would shift the indices
        // used by the data rows.
        QCOMPARE(tablas.size(), 2);
        QTextTable* t = tablas[tabla];
        QCOMPARE(t->columns(), 2);
        // One header row plus one row per error: for example, nine Ethernet errors give ten rows,
        // and row 9 must read "9" in column 0.
        QCOMPARE(t->rows(), int(errores.size()) + 1);
        QCOMPARE(TextoCelda(t, 0, 0), QStringLiteral("Destellos"));
        for (int i = 0; i < errores.size(); ++i) {
            // Column 0 holds the flash count, starting at 1 on the first row after the header;
            // column 1 holds the error name.
            QCOMPARE(TextoCelda(t, i + 1, 0), QString::number(i + 1));
            QCOMPARE(TextoCelda(t, i + 1, 1), errores[i]);
        }
    }
};

// QTEST_MAIN supplies main, creating the application object that the widgets in these tests need.
QTEST_MAIN(TstTextosAyuda)
#include "tstui_textos_ayuda.moc"

// Rejilla de redes WiFi: filas, dibujo de las celdas y elección de una red.
#include <QtTest>

#include <QLabel>
#include <QTemporaryDir>

#include "apoyo/Banco.h"
#include "app/EtiquetasPruebaWifi.h"
#include "app/RejillaWifi.h"
#include "tabs/RedesWifi.h"

// Each RejillaWifi receives sinIconos_'s path as its third argument; QTemporaryDir creates that
// directory empty.
class TstuiRejillaWifi : public QObject {
    Q_OBJECT

    QTemporaryDir sinIconos_;

    // One "name:level" string per row, with "-" for a missing item; a grid with one row of empty
    // items gives ":".
    QStringList Filas(const RejillaWifi& r)
    {
        QStringList filas;
        for (int f = 0; f < r.rowCount(); ++f) {
            const auto texto = [&](int c) { return r.item(f, c) ? r.item(f, c)->text() : QStringLiteral("-"); };
            filas.append(texto(0) + QLatin1Char(':') + texto(1));
        }
        return filas;
    }

    // Color dominante de una celda (sin sus líneas del borde).
    QColor Fondo(const QImage& imagen, const QRect& celda) { return imagen.pixelColor(celda.left() + 1, celda.top() + 1); }

private slots:
    void configuracion()
    {
        Banco b;
        RejillaWifi rejilla(*b.p, nullptr, sinIconos_.path());
        QCOMPARE(rejilla.objectName(), QStringLiteral("StringGrid1"));
        QCOMPARE(rejilla.columnCount(), 2);
        QCOMPARE(rejilla.rowCount(), 1);
        QCOMPARE(rejilla.columnWidth(0), 200);
        QCOMPARE(rejilla.columnWidth(1), 120);
        QCOMPARE(rejilla.rowHeight(0), 30);
        QVERIFY(!rejilla.showGrid());
        QCOMPARE(rejilla.selectionBehavior(), QAbstractItemView::SelectRows);
        // With no networks the grid keeps a single blank row.
        QCOMPARE(Filas(rejilla), QStringList{":"});
    }

    void muestraLaListaDelNucleo()
    {
        Banco b;
        RejillaWifi rejilla(*b.p, nullptr, sinIconos_.path());
        // Entries are "name,level" joined by '|'; rows come out ordered by level from highest to
        // lowest, equal levels keeping input order (Casa before Vecino).
        b.p->wifi->ParseWiFiData(QStringLiteral("Casa,5|Oficina,3|Vecino,5|Lejos,-70"));
        QCOMPARE(Filas(rejilla), (QStringList{"Casa:5", "Vecino:5", "Oficina:3", "Lejos:-70"}));
        for (int f = 0; f < rejilla.rowCount(); ++f)
            QCOMPARE(rejilla.rowHeight(f), 30);
        // Empty data goes back to the single blank row, and so does pressing Button21 after data
        // was loaded.
        b.p->wifi->ParseWiFiData(QString());
        QCOMPARE(Filas(rejilla), QStringList{":"});
        b.p->wifi->ParseWiFiData(QStringLiteral("A,1"));
        b.p->wifi->Pulsa(QStringLiteral("Button21"));
        QCOMPARE(Filas(rejilla), QStringList{":"});
    }

    void dibujoDeLasCeldas()
    {
        Banco b;
        RejillaWifi rejilla(*b.p, nullptr, sinIconos_.path());
        // Sized so all three rows fit in the viewport before it is grabbed.
        rejilla.resize(330, 130);
        b.p->wifi->ParseWiFiData(QStringLiteral("Casa,5|Lejos,-70|Sin,abc"));
        rejilla.setCurrentCell(0, 0);
        rejilla.show();
        QVERIFY(QTest::qWaitForWindowExposed(&rejilla));
        const QImage imagen = rejilla.viewport()->grab().toImage();
        const auto celda = [&](int f, int c) { return rejilla.visualRect(rejilla.model()->index(f, c)); };

        // Fila elegida resaltada; las demás en blanco.
        QCOMPARE(Fondo(imagen, celda(0, 0)), ColorRejillaWifi::Resaltado);
        QCOMPARE(Fondo(imagen, celda(0, 1)), ColorRejillaWifi::Resaltado);
        QCOMPARE(Fondo(imagen, celda(1, 0)), QColor(Qt::white));

        // Icono de 5 barras centrado: la barra más alta (la quinta) es verde.
        const QRect senal = celda(0, 1);
        // The 32x24 icon is centred in the cell, e.g. a 120x30 cell gives offsets (120-32)/2 = 44
        // and (30-24)/2 = 3.
        const int x = senal.left() + (senal.width() - 32) / 2;
        const int y = senal.top() + (senal.height() - 24) / 2;
        QCOMPARE(imagen.pixelColor(x + 21, y + 22), QColor(0, 128, 0));
        QCOMPARE(imagen.pixelColor(x + 20, y + 4), QColor(128, 128, 128));

        // Orden: Casa (5), Sin ("abc" es nivel 0), Lejos (-70).
        // Nivel fuera de 0..5: celda blanca sin icono; nivel 0: barras de plata.
        const QRect lejos = celda(2, 1);
        // Samples every 7th column and 3rd row, stopping before the right and bottom edge lines;
        // all must be white.
        for (int dx = 0; dx < lejos.width() - 1; dx += 7)
            for (int dy = 0; dy < lejos.height() - 1; dy += 3)
                QCOMPARE(imagen.pixelColor(lejos.left() + dx, lejos.top() + dy), QColor(Qt::white));
        const QRect sin = celda(1, 1);
        const int xs = sin.left() + (sin.width() - 32) / 2;
        const int ys = sin.top() + (sin.height() - 24) / 2;
        QCOMPARE(imagen.pixelColor(xs + 1, ys + 22), QColor(192, 192, 192));

        // Líneas claras: bajo cada fila salvo la última y a la derecha de cada celda.
        QCOMPARE(imagen.pixelColor(celda(1, 0).left() + 50, celda(1, 0).bottom()), ColorRejillaWifi::Linea);
        QCOMPARE(imagen.pixelColor(celda(1, 0).right(), celda(1, 0).top() + 5), ColorRejillaWifi::Linea);
        QCOMPARE(imagen.pixelColor(celda(2, 0).left() + 50, celda(2, 0).bottom()), QColor(Qt::white));
    }

    void clicEligeLaRed()
    {
        Banco b;
        RejillaWifi rejilla(*b.p, nullptr, sinIconos_.path());
        rejilla.resize(330, 130);
        rejilla.show();
        QVERIFY(QTest::qWaitForWindowExposed(&rejilla));
        // RadioButton8 makes the click fill LESSID2 and leave LESSID1 as it was.
        b.p->form.PonMarcado(QStringLiteral("RadioButton8"), true);
        b.p->PonCampo(QStringLiteral("LESSID1"), QStringLiteral("previa"));
        b.p->wifi->ParseWiFiData(QStringLiteral("Casa,5|Oficina,3"));
        const QRect fila1 = rejilla.visualRect(rejilla.model()->index(1, 0));
        QTest::mouseClick(rejilla.viewport(), Qt::LeftButton, {}, fila1.center());
        QCOMPARE(b.p->Campo(QStringLiteral("LESSID2")), QStringLiteral("Oficina"));
        QCOMPARE(b.p->Campo(QStringLiteral("LESSID1")), QStringLiteral("previa"));
    }

    void introEligeLaRed()
    {
        Banco b;
        RejillaWifi rejilla(*b.p, nullptr, sinIconos_.path());
        rejilla.show();
        QVERIFY(QTest::qWaitForWindowExposed(&rejilla));
        b.p->form.PonMarcado(QStringLiteral("RadioButton7"), true);
        b.p->wifi->ParseWiFiData(QStringLiteral("Casa,5|Oficina,3"));
        rejilla.setFocus();
        rejilla.setCurrentCell(0, 0);
        // Moving the current row with the keyboard writes nothing; only Return copies the current
        // row's name into LESSID1, the field RadioButton7 selects.
        QTest::keyClick(&rejilla, Qt::Key_Down);
        QCOMPARE(b.p->Campo(QStringLiteral("LESSID1")), QString());
        QTest::keyClick(&rejilla, Qt::Key_Return);
        QCOMPARE(b.p->Campo(QStringLiteral("LESSID1")), QStringLiteral("Oficina"));
    }

    void etiquetasDePrueba()
    {
        Banco b;
        QWidget ventana;
        auto* lbl1 = new QLabel(&ventana);
        lbl1->setObjectName(QStringLiteral("LblTestWifi1"));
        auto* lbl2 = new QLabel(&ventana);
        lbl2->setObjectName(QStringLiteral("LblTestWifi2"));
        // Returns 2 here, one for each of the two labels present.
        QCOMPARE(EnlazaEtiquetasPruebaWifi(*b.p, &ventana), 2);
        QCOMPARE(lbl1->textFormat(), Qt::PlainText);
        QVERIFY(lbl1->wordWrap());
        QVERIFY(lbl1->font().bold());
        QCOMPARE(lbl1->palette().color(QPalette::WindowText), QColor(0, 0, 128));

        // Code "063" writes to the second label in red and leaves the first label's colour alone.
        b.p->wifi->MuestraResultadoTestWifi(QStringLiteral("063"), QStringLiteral("ERROR"));
        QCOMPARE(lbl2->text(), QStringLiteral("✖ No se pudo conectar"));
        QCOMPARE(lbl2->palette().color(QPalette::WindowText), QColor(255, 0, 0));
        QCOMPARE(lbl1->palette().color(QPalette::WindowText), QColor(0, 0, 128));
        b.p->wifi->MuestraResultadoTestWifi(QStringLiteral("062"), QStringLiteral("<i>raro</i>"));
        // Plain text format makes markup in the response show literally.
        QCOMPARE(lbl1->text(), QStringLiteral("Respuesta: <i>raro</i>"));
        QCOMPARE(lbl1->palette().color(QPalette::WindowText), QColor(128, 128, 128));
    }
};

QTEST_MAIN(TstuiRejillaWifi)
#include "tstui_rejilla_wifi.moc"

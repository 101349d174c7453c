// Iconos de nivel de señal: el dibujado, los de archivo y su transparencia.
#include <QtTest>

#include <QTemporaryDir>

#include "app/IconosWifi.h"

namespace {

// Nivel 3, píxel a píxel: "." blanco, "g" gris (128,128,128),
// "V" verde (0,128,0), "P" plata (192,192,192).
const char* const kNivel3[kAltoIconoWifi] = {
    "................................", "................................", "................................",
    "................................", "....................gggg........", "....................gPPg........",
    "....................gPPg........", "....................gPPg........", "...............gggg.gPPg........",
    "...............gPPg.gPPg........", "...............gPPg.gPPg........", "...............gPPg.gPPg........",
    "..........gggg.gPPg.gPPg........", "..........gVVg.gPPg.gPPg........", "..........gVVg.gPPg.gPPg........",
    "..........gVVg.gPPg.gPPg........", ".....gggg.gVVg.gPPg.gPPg........", ".....gVVg.gVVg.gPPg.gPPg........",
    ".....gVVg.gVVg.gPPg.gPPg........", ".....gVVg.gVVg.gPPg.gPPg........", "gggg.gVVg.gVVg.gPPg.gPPg........",
    "gVVg.gVVg.gVVg.gPPg.gPPg........", "gVVg.gVVg.gVVg.gPPg.gPPg........", "gggg.gggg.gggg.gggg.gggg........",
};

// Masks off the alpha byte so only the colour picks the letter; any shade outside the four
// expected ones becomes '?', which makes the comparison fail right where the stray pixel sits.
char Letra(QRgb c)
{
    switch (c & 0xFFFFFF) {
    case 0xFFFFFF:
        return '.';
    case 0x808080:
        return 'g';
    case 0x008000:
        return 'V';
    case 0xC0C0C0:
        return 'P';
    default:
        return '?';
    }
}

// Builds one string per image row with one letter per pixel, so a 32 × 24 icon gives 24 strings of
// 32 characters; compared against kNivel3, QCOMPARE points at the first row that differs.
QStringList Dibujo(const QImage& imagen)
{
    QStringList filas;
    for (int y = 0; y < imagen.height(); ++y) {
        QString fila;
        for (int x = 0; x < imagen.width(); ++x)
            fila.append(QLatin1Char(Letra(imagen.pixel(x, y))));
        filas.append(fila);
    }
    return filas;
}

}  // namespace

class TstuiIconosWifi : public QObject {
    Q_OBJECT
private slots:
    void nivel3PixelAPixel()
    {
        QImage imagen;
        CreateBasicWifiIcon(imagen, 3);
        QCOMPARE(imagen.size(), QSize(32, 24));
        // Checks a depth of 24 bits, so the drawn icon carries no alpha of its own; transparency
        // only shows up later, in IconosWifi.
        QCOMPARE(imagen.depth(), 24);
        QStringList esperado;
        // The expected table is read row by row as Latin-1, the same alphabet that Letra produces.
        for (const char* fila : kNivel3)
            esperado.append(QString::fromLatin1(fila));
        QCOMPARE(Dibujo(imagen), esperado);
    }

    // Interior de cada barra: verde mientras i + 1 <= nivel.
    void barrasVerdes_data()
    {
        QTest::addColumn<int>("nivel");
        QTest::addColumn<QString>("barras");
        QTest::newRow("0") << 0 << "PPPPP";
        QTest::newRow("1") << 1 << "VPPPP";
        QTest::newRow("3") << 3 << "VVVPP";
        QTest::newRow("5") << 5 << "VVVVV";
        QTest::newRow("fuera por arriba") << 9 << "VVVVV";
        QTest::newRow("fuera por abajo") << -2 << "PPPPP";
    }
    // Samples row 22 at x = 5 * i + 1, the first interior column of each bar (4 pixels wide plus a
    // 1-pixel gap: x = 1, 6, 11, 16, 21). Row 22 sits just above the shared bottom outline, so
    // even the shortest bar has interior there. Levels outside 0..5 clamp: 9 fills every bar and
    // -2 fills none.
    void barrasVerdes()
    {
        QFETCH(int, nivel);
        QFETCH(QString, barras);
        QImage imagen;
        CreateBasicWifiIcon(imagen, nivel);
        QString r;
        for (int i = 0; i < 5; ++i)
            r.append(QLatin1Char(Letra(imagen.pixel(5 * i + 1, 22))));
        QCOMPARE(r, barras);
    }

    void sinArchivosSeDibujanConBlancoTransparente()
    {
        QTemporaryDir dir;
        IconosWifi iconos(dir.path());
        // With an empty folder, every level exists but comes from drawing, not from a file, at the
        // drawn size.
        for (int n = 0; n < kNivelesWifi; ++n) {
            QVERIFY(iconos.Existe(n));
            QVERIFY(!iconos.DeArchivo(n));
            QCOMPARE(iconos.Icono(n).size(), QSize(32, 24));
        }
        // Converted to ARGB32 so qAlpha reads a real alpha channel; pixel (31, 0) is white
        // background, which must come out transparent.
        const QImage icono = iconos.Icono(3).toImage().convertToFormat(QImage::Format_ARGB32);
        QCOMPARE(qAlpha(icono.pixel(31, 0)), 0);             // blanco: transparente
        QCOMPARE(qAlpha(icono.pixel(0, 23)), 255);           // contorno gris
        QCOMPARE(icono.pixel(1, 22) & 0xFFFFFF, 0x008000u);  // interior verde
        // Indexes outside the levels do not exist, and asking for one gives a null pixmap instead
        // of a drawing.
        QVERIFY(!iconos.Existe(6));
        QVERIFY(!iconos.Existe(-1));
        QVERIFY(iconos.Icono(7).isNull());
    }

    void archivosJuntoAlPrograma()
    {
        QTemporaryDir dir;
        QImage propio(10, 8, QImage::Format_ARGB32);
        propio.fill(Qt::red);
        QVERIFY(propio.save(dir.filePath(QStringLiteral("wifi2.png"))));
        // Uno roto y uno que no es PNG: se dibujan, sin aviso.
        QFile roto(dir.filePath(QStringLiteral("wifi4.png")));
        QVERIFY(roto.open(QIODevice::WriteOnly));
        roto.write("\x89PNG\r\n\x1a\n esto no es una imagen");
        roto.close();
        // A directory that carries the icon's file name has to fall back to drawing, just like the
        // broken PNG.
        QDir(dir.path()).mkdir(QStringLiteral("wifi5.png"));

        IconosWifi iconos(dir.path());
        QVERIFY(iconos.DeArchivo(2));
        QCOMPARE(iconos.Icono(2).size(), QSize(10, 8));
        // Only level 2 keeps its own 10 × 8 size; the broken file, the directory and the missing
        // files all stay at 32 × 24.
        for (int n : {0, 1, 3, 4, 5}) {
            QVERIFY2(!iconos.DeArchivo(n), qPrintable(QString::number(n)));
            QCOMPARE(iconos.Icono(n).size(), QSize(32, 24));
        }
        // After the icons are freed, not even the one loaded from file counts as existing.
        iconos.FreeWifiIcons();
        QVERIFY(!iconos.Existe(2));
    }
};

// The class is declared in this .cpp, so the .moc include below is needed for Q_OBJECT to link.
QTEST_MAIN(TstuiIconosWifi)
#include "tstui_iconos_wifi.moc"

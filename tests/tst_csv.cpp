// El CSV de los planes, del historial y de los resultados de un lote: lo que
// guardan las hojas de cálculo se lee sin cambiar ninguna celda, o se rechaza
// nombrando la línea y la columna; lo que se escribe se vuelve a leer igual.
#include <QtTest>

#include "persist/Csv.h"

namespace {
using Filas = QList<QStringList>;

Filas Textos(const LecturaCsv& l)
{
    Filas f;
    for (const FilaCsv& fila : l.filas) {
        QStringList celdas;
        for (const CeldaCsv& c : fila.celdas)
            celdas.append(c.texto);
        f.append(celdas);
    }
    return f;
}
}

class TstCsv : public QObject {
    Q_OBJECT
private slots:
    void lee_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<Filas>("filas");
        QTest::addColumn<QString>("separador");
        const Filas dos{{"MAC", "SSID"}, {"01", "Casa"}};
        QTest::newRow("coma, LF") << QByteArray("MAC,SSID\n01,Casa\n") << dos << ",";
        QTest::newRow("punto y coma, CR LF") << QByteArray("MAC;SSID\r\n01;Casa\r\n") << dos << ";";
        QTest::newRow("solo CR, sin final") << QByteArray("MAC;SSID\r01;Casa") << dos << ";";
        QTest::newRow("tabuladores") << QByteArray("MAC\tSSID\r\n01\tCasa\r\n") << dos << "\t";
        QTest::newRow("sep=; de Excel") << QByteArray("sep=;\r\nMAC;SSID\r\n01;Casa\r\n") << dos << ";";
        QTest::newRow("sep=, aunque la cabecera tenga ;")
            << QByteArray("sep=,\nMAC,SSID;2\n01,Casa\n") << Filas{{"MAC", "SSID;2"}, {"01", "Casa"}} << ",";
        QTest::newRow("BOM de UTF-8") << QByteArray("\xEF\xBB\xBFMAC;SSID\r\n01;Porter\xC3\xAD"
                                                    "a\r\n")
                                      << Filas{{"MAC", "SSID"}, {"01", QString::fromUtf8("Portería")}} << ";";
        QTest::newRow("UTF-8 sin BOM") << QByteArray("MAC;SSID\n01;Ni\xC3\xB1o \xE2\x82\xAC\n")
                                       << Filas{{"MAC", "SSID"}, {"01", QString::fromUtf8("Niño €")}} << ";";
        QTest::newRow("Windows-1252") << QByteArray("MAC;SSID\r\n01;Ni\xF1o \x80\r\n02;Caf\xE9\r\n")
                                      << Filas{{"MAC", "SSID"}, {"01", QString::fromUtf8("Niño €")}, {"02", "Café"}} << ";";
        QTest::newRow("UTF-16 de Excel (texto Unicode)")
            << QByteArray("\xFF\xFEM\0A\0C\0\t\0S\0\t\0\r\0\n\0\x30\0\x31\0\t\0\xF1\0\r\0\n\0", 30)
            << Filas{{"MAC", "S", ""}, {"01", QString::fromUtf8("ñ")}} << "\t";
        // Entre comillas, todo es de la celda: separadores, comillas dobladas,
        // saltos de línea de cualquier clase y blancos en los extremos.
        QTest::newRow("comillas") << QByteArray("A;B;C\r\n\"x; y, z\";\"Dice \"\"hola\"\"\";\"  dos  \"\r\n")
                                  << Filas{{"A", "B", "C"}, {"x; y, z", "Dice \"hola\"", "  dos  "}} << ";";
        QTest::newRow("salto de línea entre comillas")
            << QByteArray("A;B\r\n\"uno\r\ndos\";\"tres\rcuatro\ncinco\"\r\n9;8\r\n")
            << Filas{{"A", "B"}, {"uno\r\ndos", "tres\rcuatro\ncinco"}, {"9", "8"}} << ";";
        // Sin comillas al principio, una comilla es un carácter más.
        QTest::newRow("comilla en medio de una celda")
            << QByteArray("A,B\nCasa \"A\" club,x\"\n") << Filas{{"A", "B"}, {"Casa \"A\" club", "x\""}} << ",";
        QTest::newRow("blancos sin comillas se quedan")
            << QByteArray("A;B\n  uno ; dos\t\n") << Filas{{"A", "B"}, {"  uno ", " dos\t"}} << ";";
        QTest::newRow("blancos alrededor de las comillas")
            << QByteArray("A;B\n  \"uno\"  ;\"dos\"\n") << Filas{{"A", "B"}, {"uno", "dos"}} << ";";
        QTest::newRow("comentarios, líneas vacías y filas en blanco")
            << QByteArray("# obra\r\n\r\nA;B\r\n  # nota; con \"comillas\r\n;\r\n\"#1\";2\r\n")
            << Filas{{"A", "B"}, {"", ""}, {"#1", "2"}} << ";";
        QTest::newRow("separador al final") << QByteArray("A;B;\n1;;") << Filas{{"A", "B", ""}, {"1", "", ""}} << ";";
    }
    void lee()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(Filas, filas);
        QFETCH(QString, separador);
        LecturaCsv l;
        FalloCsv fallo;
        QVERIFY2(LeeCsv(bytes, &l, &fallo), qPrintable(fallo.Texto()));
        QCOMPARE(Textos(l), filas);
        QCOMPARE(QString(l.separador), separador);
    }

    // Las líneas de las celdas: donde empieza cada fila, con saltos dentro de
    // celdas y finales de línea de las tres clases.
    void lineasDeCadaFila()
    {
        LecturaCsv l;
        FalloCsv fallo;
        QVERIFY(LeeCsv("sep=;\r# c\rA;B\r\"x\r\ny\";1\n\n2;\"3\"\r\n4;5", &l, &fallo));
        QList<int> lineas;
        for (const FilaCsv& f : l.filas)
            lineas.append(f.linea);
        QCOMPARE(lineas, QList<int>({3, 4, 7, 8}));
        QVERIFY(l.filas.at(2).celdas.at(1).entreComillas);
        QVERIFY(!l.filas.at(2).celdas.at(0).entreComillas);
        QCOMPARE(l.filas.at(2).celdas.at(1).columna, 2);
    }

    // Lo que no se puede leer sin cambiar un valor se rechaza con su línea y
    // su columna.
    void rechaza_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("mensaje");
        QTest::newRow("comillas sin cerrar") << QByteArray("A;B\r\n1;\"abierta\r\n2;3\r\n")
                                             << "línea 2, columna 2: las comillas que abren la celda no se cierran.";
        QTest::newRow("texto tras las comillas")
            << QByteArray("A;B\n1;\"Casa\" club\n") << "línea 2, columna 2: hay texto después de las comillas que cierran";
        QTest::newRow("UTF-8 y un byte de Windows-1252")
            << QByteArray("A;B\n1;Porter\xC3\xAD"
                          "a\n2;Caf\xE9\n")
            << "línea 3, columna 2: el archivo mezcla dos codificaciones: la línea 2 está en UTF-8 y aquí hay un byte (E9)";
        QTest::newRow("BOM y un byte que no es UTF-8") << QByteArray("\xEF\xBB\xBF"
                                                                     "A;B\r\n1;x\r\n2;y\r\n3;\"z\"\"\xF1\"\r\n")
                                                       << "línea 4, columna 2: el archivo dice ser UTF-8 y aquí hay un byte (F1)";
        QTest::newRow("UTF-16 cortado") << QByteArray("\xFF\xFEM\0A", 5) << "empieza como UTF-16 pero no lo es";
        QTest::newRow("binario") << QByteArray("A;B\n1;\0\n", 8) << "no es un archivo de texto.";
    }
    void rechaza()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, mensaje);
        LecturaCsv l;
        FalloCsv fallo;
        QVERIFY(!LeeCsv(bytes, &l, &fallo));
        QVERIFY2(fallo.Texto().startsWith(mensaje), qPrintable(fallo.Texto()));
    }

    // Lo que escribe el módulo se lee igual, con cualquier separador; las
    // exportaciones protegen las fórmulas y un plan no.
    void escribeYVuelveALeer()
    {
        const QStringList celdas{
            "normal", "  blancos  ", "Dice \"hola\"", "x; y, z\tw", "uno\r\ndos\rtres\nfin", "#no comenta", "Niño €", "", "=1+1",
            "-06:00", "\"",          "sep=;"};
        for (const QChar sep : {u',', u';', u'\t'}) {
            const QString texto = LineaCsv(QStringList(celdas.size(), QStringLiteral("h")), sep, FormulasCsv::TalCual)
                + LineaCsv(celdas, sep, FormulasCsv::TalCual);
            for (const QByteArray& bytes : {texto.toUtf8(), QByteArray("\xEF\xBB\xBF") + texto.toUtf8()}) {
                LecturaCsv l;
                FalloCsv fallo;
                QVERIFY2(LeeCsv(bytes, &l, &fallo), qPrintable(fallo.Texto()));
                QCOMPARE(l.filas.size(), 2);
                QCOMPARE(Textos(l).at(1), celdas);
            }
        }
        QCOMPARE(CampoCsv("=1+1", u';', FormulasCsv::TalCual), "=1+1");
        for (const char* formula : {"=1+1", "+34", "-QRL", "@SUMA(A1)", "\tx", "\rx"})
            QVERIFY2(CampoCsv(QString::fromLatin1(formula), u';', FormulasCsv::Protegidas).contains(u'\''), formula);
        QCOMPARE(CampoCsv("-QRL", u',', FormulasCsv::Protegidas), "'-QRL");
        QCOMPARE(CampoCsv("a=b", u',', FormulasCsv::Protegidas), "a=b");
    }

    // Todo archivo que escribe el programa: UTF-8 con BOM, ";" y CR LF, lo
    // que abre una hoja de cálculo en castellano con un doble clic.
    void archivoDelPrograma()
    {
        const QList<QStringList> filas = {{"MAC", "Resultado"}, {"00:1E:C0:4F:21:7A", "Niño; 2,5"}, {"x", "=1+1"}};
        const QByteArray bytes = ArchivoCsv(filas, FormulasCsv::Protegidas);
        QCOMPARE(bytes,
                 QByteArray("\xEF\xBB\xBF"
                            "MAC;Resultado\r\n00:1E:C0:4F:21:7A;\"Niño; 2,5\"\r\nx;'=1+1\r\n"));
        LecturaCsv l;
        FalloCsv fallo;
        QVERIFY2(LeeCsv(bytes, &l, &fallo), qPrintable(fallo.Texto()));
        QCOMPARE(l.separador, QChar(u';'));
        QCOMPARE(Textos(l).at(1), filas.at(1));
    }
};

QTEST_GUILESS_MAIN(TstCsv)
#include "tst_csv.moc"

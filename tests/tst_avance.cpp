// Barra de avance, contador de pasos y cuenta de pasos de las secuencias globales.
#include <QtTest>

#include "apoyo/Banco.h"
#include "params/Avance.h"
#include "params/ModelosPlaca.h"

class TstAvance : public QObject {
    Q_OBJECT
private slots:
    // Each row gives the total steps, the current step, the expected bar position and the expected
    // Label3 text. The position is actual*100/total rounded to a whole number, for example 1/6
    // gives 16.67, which rounds to 17, and 2/3 gives 66.67, which rounds to 67. 5/8 gives 62.5,
    // which lands on 62, the same tie-to-even rule as the other halves.
    void ajustaAvance_data()
    {
        QTest::addColumn<int>("total");
        QTest::addColumn<int>("actual");
        QTest::addColumn<int>("posicion");
        QTest::addColumn<QString>("contador");
        // Empates al par: 12,5 → 12 y 37,5 → 38.
        QTest::newRow("1 de 8") << 8 << 1 << 12 << "1 / 8";
        QTest::newRow("3 de 8") << 8 << 3 << 38 << "3 / 8";
        QTest::newRow("5 de 8") << 8 << 5 << 62 << "5 / 8";
        QTest::newRow("1 de 6") << 6 << 1 << 17 << "1 / 6";
        QTest::newRow("1 de 3") << 3 << 1 << 33 << "1 / 3";
        QTest::newRow("2 de 3") << 3 << 2 << 67 << "2 / 3";
        // A current step past the total is clamped to the total, so 5 of 3 shows a full bar of 100
        // and the text "3 / 3" rather than 166.
        QTest::newRow("pasado del total") << 3 << 5 << 100 << "3 / 3";
        QTest::newRow("cero") << 10 << 0 << 0 << "0 / 10";
    }
    // Each row builds its own Banco, so no bar or label value carries over from an earlier row. It
    // then checks the ProgressBar1 position and the Label3 text that AjustaAvance left behind.
    void ajustaAvance()
    {
        QFETCH(int, total);
        QFETCH(int, actual);
        QFETCH(int, posicion);
        QFETCH(QString, contador);
        Banco b;
        b.p->avance->AjustaAvance(total, actual);
        QCOMPARE(b.p->form.Posicion("ProgressBar1"), posicion);
        QCOMPARE(b.p->form.Texto("Label3"), contador);
    }

    // A total of zero or a negative total must be ignored without touching the widgets. The first
    // call sets 38 and "3 / 8", and those values must survive the later calls with totals 0 and
    // -2.
    void ajustaAvanceSinTotalNoCambiaNada()
    {
        Banco b;
        b.p->avance->AjustaAvance(8, 3);
        b.p->avance->AjustaAvance(0, 5);
        b.p->avance->AjustaAvance(-2, 1);
        QCOMPARE(b.p->form.Posicion("ProgressBar1"), 38);
        QCOMPARE(b.p->form.Texto("Label3"), QStringLiteral("3 / 8"));
    }

    // PonAvance must clamp the requested percentage into the range 0 to 100. Values inside the
    // range pass through unchanged.
    void ponAvanceRecorta_data()
    {
        QTest::addColumn<int>("pedido");
        QTest::addColumn<int>("mostrado");
        QTest::newRow("150") << 150 << 100;
        QTest::newRow("-5") << -5 << 0;
        QTest::newRow("42") << 42 << 42;
    }
    void ponAvanceRecorta()
    {
        QFETCH(int, pedido);
        QFETCH(int, mostrado);
        Banco b;
        // The bar is preset to 7 so that a call which left the bar alone would show up as a wrong
        // value in every row, including the in-range 42.
        b.p->form.PonPosicion("ProgressBar1", 7);
        b.p->avance->PonAvance(pedido);
        QCOMPARE(b.p->form.Posicion("ProgressBar1"), mostrado);
    }

    // The step counts depend on the model typed in LabeledEdit3. In every family the read count is
    // one more than the fixed-address write count, which is five more than the DHCP write count.
    // Each "-D" model adds 8 to all three counts. A lowercase name such as "qrl-air2" and an empty
    // name both get the QRL-LAN1 numbers.
    void pasosGlobales_data()
    {
        QTest::addColumn<QString>("modelo");
        QTest::addColumn<int>("lectura");
        QTest::addColumn<int>("escrituraDhcp");
        QTest::addColumn<int>("escrituraFija");
        QTest::newRow("QRL-LAN1") << "QRL-LAN1" << 28 << 22 << 27;
        QTest::newRow("QRL-LAN1-D") << "QRL-LAN1-D" << 36 << 30 << 35;
        QTest::newRow("QRL-AIR2") << "QRL-AIR2" << 32 << 26 << 31;
        QTest::newRow("QRL-AIR2-D") << "QRL-AIR2-D" << 40 << 34 << 39;
        QTest::newRow("QRL-GSM3") << "QRL-GSM3" << 34 << 28 << 33;
        QTest::newRow("QRL-GSM3-D") << "QRL-GSM3-D" << 42 << 36 << 41;
        QTest::newRow("sin familia") << "qrl-air2" << 28 << 22 << 27;
        QTest::newRow("vacío") << "" << 28 << 22 << 27;
    }
    void pasosGlobales()
    {
        QFETCH(QString, modelo);
        QFETCH(int, lectura);
        QFETCH(int, escrituraDhcp);
        QFETCH(int, escrituraFija);
        Banco b;
        b.p->PonCampo("LabeledEdit3", modelo);
        QCOMPARE(b.p->avance->PasosGlobales(false), lectura);
        // CheckBox2 only changes the count for writing (argument true). The read count checked
        // right after must stay the same with the box ticked.
        b.p->form.PonMarcado("CheckBox2", true);
        QCOMPARE(b.p->avance->PasosGlobales(true), escrituraDhcp);
        QCOMPARE(b.p->avance->PasosGlobales(false), lectura);
        b.p->form.PonMarcado("CheckBox2", false);
        QCOMPARE(b.p->avance->PasosGlobales(true), escrituraFija);
    }

    // IniciaAvanceGlobal must reset the step counter and the bar, load the total for the model and
    // show "0 / total". The 9 and the 55 set beforehand make that reset visible.
    void iniciaYAvanzaGlobal()
    {
        Banco b;
        Programador& p = *b.p;
        p.PonCampo("LabeledEdit3", "QRL-LAN1");
        Cambia(p.cadena, [&](CamposCadena& c) { c.PasoGlobal = 9; });
        p.form.PonPosicion("ProgressBar1", 55);
        p.avance->IniciaAvanceGlobal(false);
        QCOMPARE(p.cadena.PasoGlobal, 0);
        QCOMPARE(p.cadena.TotalGlobal, 28);
        QCOMPARE(p.form.Posicion("ProgressBar1"), 0);
        QCOMPARE(p.form.Texto("Label3"), QStringLiteral("0 / 28"));
        // With 7 of 28 steps done, the bar reads 7*100/28 = 25 exactly and the label reads "7 /
        // 28".
        Cambia(p.cadena, [&](CamposCadena& c) { c.PasoGlobal = 7; });
        p.avance->AvanceGlobal();
        QCOMPARE(p.form.Posicion("ProgressBar1"), 25);
        QCOMPARE(p.form.Texto("Label3"), QStringLiteral("7 / 28"));
    }

    // Ending a global sequence clears the global flag and Contador_Variable but keeps PasoGlobal
    // at 20. The bar is still forced to 100 and the label to "28 / 28", the total loaded at start.
    // Status slot 1 goes back to "Acción: Ninguna ".
    void finalizaProcesoGlobal()
    {
        Banco b;
        Programador& p = *b.p;
        p.PonCampo("LabeledEdit3", "QRL-LAN1");
        p.avance->IniciaAvanceGlobal(false);
        Cambia(p.cadena, [&](CamposCadena& c) {
            c.global = true;
            c.Contador_Variable = 5;
            c.PasoGlobal = 20;
        });
        p.PonEstado(1, "Acción: Leyendo ... ");
        p.avance->FinalizaProcesoGlobal();
        QVERIFY(!p.cadena.global);
        QCOMPARE(p.cadena.Contador_Variable, 0);
        QCOMPARE(p.cadena.PasoGlobal, 20);
        QCOMPARE(p.form.Posicion("ProgressBar1"), 100);
        QCOMPARE(p.form.Texto("Label3"), QStringLiteral("28 / 28"));
        QCOMPARE(p.form.Estado(1), QStringLiteral("Acción: Ninguna "));
    }

    // When no sequence was started there is no total to show, so FinalizaProcesoGlobal fills the
    // bar to 100. The "3 / 8" already in Label3 stays as it was.
    void finalizaSinSecuenciaDejaElContador()
    {
        Banco b;
        Programador& p = *b.p;
        p.form.PonTexto("Label3", "3 / 8");
        p.avance->FinalizaProcesoGlobal();
        QCOMPARE(p.form.Posicion("ProgressBar1"), 100);
        QCOMPARE(p.form.Texto("Label3"), QStringLiteral("3 / 8"));
    }
};

// QTEST_APPLESS_MAIN runs the slots without creating an application object, which these tests need
// since they use no event loop or sockets.
QTEST_APPLESS_MAIN(TstAvance)
#include "tst_avance.moc"

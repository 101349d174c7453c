// Reglas de los campos al salir de ellos y al cambiar su valor.
#include <QtTest>

#include "apoyo/Banco.h"
#include "tabs/ComandosFicha.h"
#include "tabs/ReglasCampos.h"

class TstReglasCampos : public QObject {
    Q_OBJECT
private slots:
    // Each row gives a field, the text put in it, the text expected to remain after leaving it,
    // and the one message expected. An empty message means the exit is accepted and focus may move
    // on.
    void salida_data()
    {
        QTest::addColumn<QString>("campo");
        QTest::addColumn<QString>("texto");
        QTest::addColumn<QString>("queda");
        QTest::addColumn<QString>("mensaje");

        // Messages are compared word for word with what the view collected, so any change of
        // wording in the rules must be made here as well.
        const QString cuenta0 = QStringLiteral("Colocar un valor válido entre 0001 y FFFF");
        const QString particion0 =
            QStringLiteral("Colocar un valor válido entre 0001 y FFFF, o dejar vacía si la partición no se usa");
        const QString tresDigitos = QStringLiteral("Se requiere un valor de 3 dígitos");

        // LabeledEdit16 refuses 0000 but keeps the text as typed. 0001 and FFFF are the accepted
        // bounds. A three-character value passes the exit check unchanged; its length matters only
        // for BeFP3, as cuentaHabilitaEnvio shows.
        QTest::newRow("C cuenta 0000") << "LabeledEdit16"
                                       << "0000"
                                       << "0000" << cuenta0;
        QTest::newRow("C cuenta 0001") << "LabeledEdit16"
                                       << "0001"
                                       << "0001"
                                       << "";
        QTest::newRow("C cuenta FFFF") << "LabeledEdit16"
                                       << "FFFF"
                                       << "FFFF"
                                       << "";
        QTest::newRow("C cuenta 000") << "LabeledEdit16"
                                      << "000"
                                      << "000"
                                      << "";
        // Como una zona: lo que llega de un archivo o de la placa se completa igual.
        QTest::newRow("D reporte 1 con 13") << "LabeledEdit29"
                                            << "13"
                                            << "013"
                                            << "";
        QTest::newRow("D reporte 2 con 7") << "LabeledEdit32"
                                           << "7"
                                           << "007"
                                           << "";
        // LabeledEdit29 and LabeledEdit32 are padded with zeros on the left to three characters,
        // so 13 becomes 013 and 7 becomes 007. An empty one is not filled in: it stays empty and
        // the exit is refused with the three-digit message.
        QTest::newRow("D reporte 2 vacío") << "LabeledEdit32"
                                           << ""
                                           << "" << tresDigitos;
        QTest::newRow("D reporte 130") << "LabeledEdit29"
                                       << "130"
                                       << "130"
                                       << "";
        // Partition fields are padded to two characters, so 5 becomes 05, and an empty one becomes
        // a single "0". Longer text such as 123 is never cut down.
        QTest::newRow("E partición 5") << "LabeledEdit30"
                                       << "5"
                                       << "05"
                                       << "";
        QTest::newRow("E partición vacía") << "LabeledEdit33"
                                           << ""
                                           << "0"
                                           << "";
        QTest::newRow("E partición 12") << "LabeledEdit30"
                                        << "12"
                                        << "12"
                                        << "";
        QTest::newRow("E nunca acorta") << "LabeledEdit33"
                                        << "123"
                                        << "123"
                                        << "";
        // Zone fields are padded to three characters, but an empty one becomes "00", not "000". So
        // the empty case follows its own rule rather than plain padding.
        QTest::newRow("F zona 7") << "LabeledEdit31"
                                  << "7"
                                  << "007"
                                  << "";
        QTest::newRow("F zona 12") << "LabeledEdit34"
                                   << "12"
                                   << "012"
                                   << "";
        QTest::newRow("F zona vacía") << "LabeledEdit31"
                                      << ""
                                      << "00"
                                      << "";
        QTest::newRow("F nunca acorta") << "LabeledEdit34"
                                        << "1234"
                                        << "1234"
                                        << "";
        // LETecladoHW is padded to two characters, but an empty value stays empty and is accepted.
        QTest::newRow("G teclado 7") << "LETecladoHW"
                                     << "7"
                                     << "07"
                                     << "";
        QTest::newRow("G teclado vacío") << "LETecladoHW"
                                         << ""
                                         << ""
                                         << "";
        QTest::newRow("G teclado 17") << "LETecladoHW"
                                      << "17"
                                      << "17"
                                      << "";
        // Every LECuentaP2 to LECuentaP8 refuses 0000 with the partition message. Unlike
        // LabeledEdit16, these fields may be left empty, as the next row shows.
        for (int n = 2; n <= 8; ++n) {
            const QString campo = QStringLiteral("LECuentaP%1").arg(n);
            QTest::newRow(qPrintable(QStringLiteral("I %1 0000").arg(campo))) << campo << "0000"
                                                                              << "0000" << particion0;
        }
        QTest::newRow("I partición vacía") << "LECuentaP3"
                                           << ""
                                           << ""
                                           << "";
        QTest::newRow("I partición 00A0") << "LECuentaP3"
                                          << "00A0"
                                          << "00A0"
                                          << "";
        // LEKeepAlive falls back to 5 for 3, for empty text and for non-numeric text. " 7 " keeps
        // its blanks, so accepted text is stored as typed, not trimmed.
        QTest::newRow("K keep alive 3") << "LEKeepAlive"
                                        << "3"
                                        << "5"
                                        << "";
        QTest::newRow("K keep alive vacío") << "LEKeepAlive"
                                            << ""
                                            << "5"
                                            << "";
        QTest::newRow("K keep alive letras") << "LEKeepAlive"
                                             << "diez"
                                             << "5"
                                             << "";
        QTest::newRow("K keep alive con blancos") << "LEKeepAlive"
                                                  << " 7 "
                                                  << " 7 "
                                                  << "";
        // A field with no exit rule is left alone, even holding a value another field would
        // refuse.
        QTest::newRow("sin regla") << "LabeledEdit1"
                                   << "0000"
                                   << "0000"
                                   << "";
    }

    // Setting focus to "otro" before calling AlSalir is what lets the test see whether AlSalir
    // moved focus back. On a refusal it returns false, posts exactly one message and puts focus on
    // the field. Otherwise focus stays where it was.
    void salida()
    {
        QFETCH(QString, campo);
        QFETCH(QString, texto);
        QFETCH(QString, queda);
        QFETCH(QString, mensaje);
        Banco b;
        b.p->PonCampo(campo, texto);
        b.vista.foco = QStringLiteral("otro");

        const bool siguio = b.p->reglas->AlSalir(campo);

        QCOMPARE(b.p->Campo(campo), queda);
        if (mensaje.isEmpty()) {
            QVERIFY(siguio);
            QVERIFY(b.vista.mensajes.isEmpty());
            QCOMPARE(b.vista.foco, QStringLiteral("otro"));
        } else {
            QVERIFY(!siguio);
            QCOMPARE(b.vista.mensajes, QStringList{mensaje});
            QCOMPARE(b.vista.foco, campo);
        }
        // No exit rule may send anything; Peticiones must stay empty for every row.
        QVERIFY(b.Peticiones().isEmpty());
    }

    // This sorted list must match CamposConSalida exactly, so adding an exit rule also means
    // adding its field here and rows in salida_data.
    void camposConSalida()
    {
        QStringList esperados = {"LEKeepAlive",   "LETecladoHW",   "LabeledEdit16", "LabeledEdit29", "LabeledEdit30",
                                 "LabeledEdit31", "LabeledEdit32", "LabeledEdit33", "LabeledEdit34"};
        for (int n = 2; n <= 8; ++n)
            esperados.append(QStringLiteral("LECuentaP%1").arg(n));
        esperados.sort();
        QCOMPARE(ReglasCampos::CamposConSalida(), esperados);
    }

    // B: BeFP3 solo con una cuenta de exactamente cuatro caracteres, la
    // ponga el usuario o el programa.
    void cuentaHabilitaEnvio_data()
    {
        QTest::addColumn<QString>("cuenta");
        QTest::addColumn<bool>("habilitado");
        QTest::newRow("vacía") << "" << false;
        QTest::newRow("tres") << "ABC" << false;
        QTest::newRow("cuatro") << "ABCD" << true;
        QTest::newRow("cuatro blancos") << "    " << true;
        QTest::newRow("cinco, puesta por el programa") << "ABCDE" << false;
    }
    void cuentaHabilitaEnvio()
    {
        QFETCH(QString, cuenta);
        QFETCH(bool, habilitado);
        Banco b;
        // Writing 1234 first enables BeFP3, so the false cases prove that the next PonCampo
        // disables it again. This shows the rule runs on every change. The "cuatro blancos" row
        // shows that only the length counts, not the characters.
        b.p->PonCampo(QStringLiteral("LabeledEdit16"), QStringLiteral("1234"));
        b.p->PonCampo(QStringLiteral("LabeledEdit16"), cuenta);
        QCOMPARE(b.p->form.Habilitado(QStringLiteral("BeFP3")), habilitado);
    }

    // Before any value is put in LabeledEdit16, BeFP3 starts disabled.
    void envioCuentaDeshabilitadoAlEmpezar()
    {
        Banco b;
        QVERIFY(!b.p->form.Habilitado(QStringLiteral("BeFP3")));
    }

    void leerCuentaDeshabilitaHastaLaRespuesta()
    {
        // Pressing Button13 disables BeFP3 even though the account still has four characters. The
        // next value written to LabeledEdit16 enables it again.
        Banco b;
        b.ConectaAutorizada();
        b.p->PonCampo(QStringLiteral("LabeledEdit16"), QStringLiteral("1A2B"));
        QVERIFY(b.p->form.Habilitado(QStringLiteral("BeFP3")));
        b.p->fichas->Pulsa(QStringLiteral("Button13"));
        QVERIFY(!b.p->form.Habilitado(QStringLiteral("BeFP3")));
        b.p->PonCampo(QStringLiteral("LabeledEdit16"), QStringLiteral("0F0F"));
        QVERIFY(b.p->form.Habilitado(QStringLiteral("BeFP3")));
    }

    // J: DHCP deshabilita o habilita las cinco direcciones sin tocar su texto,
    // lo cambie un clic, una respuesta o un archivo.
    void dhcpDireccion()
    {
        // Each address gets its own text, so a rule that cleared or swapped them would be caught.
        Banco b;
        const QStringList campos = {"LabeledEdit9", "LabeledEdit10", "LabeledEdit11", "LabeledEdit12", "LabeledEdit13"};
        for (const QString& c : campos)
            b.p->PonCampo(c, c + QStringLiteral("-texto"));
        // The order true, false, true checks both directions and that disabling a second time
        // works as well.
        for (bool dhcp : {true, false, true}) {
            b.p->form.PonMarcado(QStringLiteral("CheckBox2"), dhcp);
            for (const QString& c : campos) {
                QCOMPARE(b.p->form.Habilitado(c), !dhcp);
                QCOMPARE(b.p->Campo(c), c + QStringLiteral("-texto"));
            }
        }
        // LabeledEdit14 is not one of the five, and it stays enabled while CheckBox2 is checked.
        QVERIFY(b.p->form.Habilitado(QStringLiteral("LabeledEdit14")));
    }
};

// QTEST_GUILESS_MAIN runs the tests without a GUI, so the rules are checked only through what the
// test objects expose.
QTEST_GUILESS_MAIN(TstReglasCampos)
#include "tst_reglas_campos.moc"

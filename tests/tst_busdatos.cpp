// Ficha "Bus de Datos": campos, validación y cadena de 053 a 060.
#include <QtTest>

#include "apoyo/Banco.h"
#include "apoyo/ConductorCadenas.h"
#include "params/Avance.h"
#include "tabs/BusDatos.h"

namespace {
// Suffix of every account-field error. The rows in valida_data build each full expected message as
// "Revisar <label>" plus this text, so a change to the wording only has to be made here.
const QString kMensajeCuenta = QStringLiteral(". Colocar un valor entre 0001 y FFFF o dejarla vacía si no se usa.");
}

// Tests the Bus de Datos sheet. It checks the mapping from parameter numbers to fields, the
// validation rules, and the read and write chains over parameters 053 to 060.
class TstBusDatos : public QObject {
    Q_OBJECT
private slots:
    // Parameter 53 is the keyboard address, and 54..60 are the accounts of partitions 2..8.
    // Partition k therefore sits at number 52+k, so 57 gives LECuentaP5. Any number outside 53..60
    // gives an empty field name.
    void campos()
    {
        Banco b;
        BusDatos& bus = *b.p->bus;
        QCOMPARE(bus.CampoBus(53), QStringLiteral("LETecladoHW"));
        QCOMPARE(bus.CampoBus(54), QStringLiteral("LECuentaP2"));
        QCOMPARE(bus.CampoBus(60), QStringLiteral("LECuentaP8"));
        QVERIFY(bus.CampoBus(52).isEmpty());
        QVERIFY(bus.CampoBus(61).isEmpty());
        QCOMPARE(bus.EtiquetaBus(53), QStringLiteral("Dirección del teclado HW"));
        QCOMPARE(bus.EtiquetaBus(55), QStringLiteral("Cuenta partición 3"));
        // ValorBus sends the trimmed text, so " 00A1 " becomes "00A1". An empty field, or one
        // holding only blanks, is sent as the literal "NULL", which is how an unused account
        // travels.
        b.p->PonCampo("LECuentaP5", QStringLiteral(" 00A1 "));
        QCOMPARE(bus.ValorBus(57), QStringLiteral("00A1"));
        QCOMPARE(bus.ValorBus(58), QStringLiteral("NULL"));
        b.p->PonCampo("LECuentaP6", QStringLiteral("   "));
        QCOMPARE(bus.ValorBus(58), QStringLiteral("NULL"));
    }

    // Each row sets the keyboard field and, optionally, one account field. An empty mensaje means
    // ValidaFichaBus must pass. Otherwise it must fail with exactly that one message and put the
    // focus on the field named in foco.
    void valida_data()
    {
        QTest::addColumn<QString>("teclado");
        QTest::addColumn<QString>("campo");  // campo de cuenta a tocar
        QTest::addColumn<QString>("cuenta");
        QTest::addColumn<QString>("mensaje");  // vacío: pasa
        QTest::addColumn<QString>("foco");
        // Every row with a keyboard address that does not have two characters after trimming
        // expects this text. A blank, an empty field and "7" all fail, while " 07 " passes.
        const QString teclado = QStringLiteral("Revisar dirección del teclado HW (2 dígitos).");
        QTest::newRow("todo vacío salvo teclado") << "17"
                                                  << ""
                                                  << ""
                                                  << ""
                                                  << "";
        QTest::newRow("teclado vacío") << ""
                                       << ""
                                       << "" << teclado << "LETecladoHW";
        QTest::newRow("teclado un blanco") << " "
                                           << ""
                                           << "" << teclado << "LETecladoHW";
        QTest::newRow("teclado de uno") << "7"
                                        << ""
                                        << "" << teclado << "LETecladoHW";
        QTest::newRow("teclado con blancos") << " 07 "
                                             << ""
                                             << ""
                                             << ""
                                             << "";
        // An account must lie between 0001 and FFFF. "ABC", "0000" and a lone blank are rejected,
        // while "FFFF" is accepted.
        QTest::newRow("tres cifras en la 5") << "17"
                                             << "LECuentaP5"
                                             << "ABC"
                                             << "Revisar Cuenta partición 5" + kMensajeCuenta << "LECuentaP5";
        QTest::newRow("0000 en la 2") << "17"
                                      << "LECuentaP2"
                                      << "0000"
                                      << "Revisar Cuenta partición 2" + kMensajeCuenta << "LECuentaP2";
        QTest::newRow("blancos en la 3 no se recortan") << "17"
                                                        << "LECuentaP3"
                                                        << " 12 "
                                                        << ""
                                                        << "";
        QTest::newRow("blanco solo en la 8") << "17"
                                             << "LECuentaP8"
                                             << " "
                                             << "Revisar Cuenta partición 8" + kMensajeCuenta << "LECuentaP8";
        QTest::newRow("FFFF en la 7") << "17"
                                      << "LECuentaP7"
                                      << "FFFF"
                                      << ""
                                      << "";
    }
    // The test starts on the "Servidor" page. This lets it see whether a failed validation
    // switches PageControl1 to "BusDatos". A validation that passes must leave both the page and
    // the message list untouched.
    void valida()
    {
        QFETCH(QString, teclado);
        QFETCH(QString, campo);
        QFETCH(QString, cuenta);
        QFETCH(QString, mensaje);
        QFETCH(QString, foco);
        Banco b;
        Programador& p = *b.p;
        p.form.PonTexto("PageControl1", "Servidor");
        p.PonCampo("LETecladoHW", teclado);
        // Rows with an empty campo set only the keyboard address. All accounts stay empty, and the
        // validation accepts them as unused.
        if (!campo.isEmpty())
            p.PonCampo(campo, cuenta);
        QCOMPARE(p.bus->ValidaFichaBus(), mensaje.isEmpty());
        if (mensaje.isEmpty()) {
            QVERIFY(b.vista.mensajes.isEmpty());
            QCOMPARE(p.form.Texto("PageControl1"), QStringLiteral("Servidor"));
            return;
        }
        QCOMPARE(b.vista.mensajes, QStringList{mensaje});
        QCOMPARE(p.form.Texto("PageControl1"), QStringLiteral("BusDatos"));
        QCOMPARE(b.vista.foco, foco);
    }

    // With no board connected, Pulsa still accepts both read and send. Each button only shows the
    // "no board" message, the fields keep what was typed and no request goes out. Pulsa returns
    // false for names that are not this sheet's buttons, including near misses such as
    // "BLeerBusX".
    void sinPlaca()
    {
        Banco b;
        Programador& p = *b.p;
        p.PonCampo("LECuentaP2", "1234");
        QVERIFY(p.bus->Pulsa("BLeerBus"));
        QVERIFY(p.bus->Pulsa("BEnviarBus"));
        QCOMPARE(b.vista.mensajes, (QStringList{"No hay placa conectada. ¡Verifique!", "No hay placa conectada. ¡Verifique!"}));
        QCOMPARE(p.Campo("LECuentaP2"), QStringLiteral("1234"));
        QVERIFY(b.Peticiones().isEmpty());
        QVERIFY(!p.bus->Pulsa("Button7"));
        QVERIFY(!p.bus->Pulsa("BLeerBusX"));
    }

    // An authorised "-D" model is connected, and ConductorCadenas answers every request the chain
    // makes. The send must write 053..060 in order, with each empty account sent as NULL.
    void enviaFicha()
    {
        Banco b;
        b.ConectaAutorizada(QStringLiteral("QRL-LAN1-D"));
        Programador& p = *b.p;
        p.PonCampo("LETecladoHW", "17");
        p.PonCampo("LECuentaP4", "00A4");
        ConductorCadenas c(b);
        QVERIFY(p.bus->Pulsa("BEnviarBus"));
        // The announcement is the second-to-last log line right after the click. ProgramaSoloFicha
        // stays set until the chain has ended.
        QCOMPARE(b.vista.registro.at(b.vista.registro.size() - 2), QStringLiteral("Enviando Ficha Bus de Datos"));
        QVERIFY(p.cadena.ProgramaSoloFicha);
        c.Corre();
        QCOMPARE(
            c.Texto(),
            (QStringList{"W053=17", "W054=NULL", "W055=NULL", "W056=00A4", "W057=NULL", "W058=NULL", "W059=NULL", "W060=NULL"}));
        // Each write must leave at least 500 ms after the reply to the previous one.
        for (qsizetype i = 1; i < c.salidas.size(); ++i)
            QVERIFY(c.salidas.at(i).enviadaMs - c.salidas.at(i).respuestaAnteriorMs >= 500);
        QVERIFY(b.vista.registro.contains(QStringLiteral("Programado: Dirección del teclado HW")));
        QVERIFY(b.vista.registro.contains(QStringLiteral("Programado: Cuenta partición 8")));
        // At the end, the label reads 8 of 8 and the bar is full. The status returns to "Ninguna",
        // and both the flag and the counter are reset.
        QCOMPARE(p.form.Texto("Label3"), QStringLiteral("8 / 8"));
        QCOMPARE(p.form.Posicion("ProgressBar1"), 100);
        QCOMPARE(p.form.Estado(1), QStringLiteral("Acción: Ninguna "));
        QVERIFY(!p.cadena.ProgramaSoloFicha);
        QCOMPARE(p.cadena.Contador_Variable, 0);
        // No message appears after advancing 10 s, which shows that no acknowledgement was left
        // pending.
        b.reloj.Avanza(10000);
        QVERIFY(b.vista.mensajes.isEmpty());
    }

    // A one-digit keyboard address fails validation. The click therefore sends nothing, shows
    // exactly one message and never sets ProgramaSoloFicha.
    void enviaFichaInvalidaNoEnvia()
    {
        Banco b;
        b.ConectaAutorizada(QStringLiteral("QRL-LAN1-D"));
        b.p->PonCampo("LETecladoHW", "1");
        b.p->bus->BEnviarBusClick();
        QVERIFY(b.Nuevas().isEmpty());
        QCOMPARE(b.vista.mensajes.size(), 1);
        QVERIFY(!b.p->cadena.ProgramaSoloFicha);
    }

    // Every field starts as "viejo", so the test can see which fields the read overwrites.
    void leeFicha()
    {
        Banco b;
        b.ConectaAutorizada(QStringLiteral("QRL-AIR2-D"));
        Programador& p = *b.p;
        for (int n = 53; n <= 60; ++n)
            p.PonCampo(p.bus->CampoBus(n), QStringLiteral("viejo"));
        ConductorCadenas c(b);
        // These are canned replies for some indices. Any other index is answered with "v" plus the
        // index, so 060 gets "v060". The NULL reply for 056 must leave LECuentaP4 empty.
        c.valores = {{"053", "17"}, {"054", "0002"}, {"056", "NULL"}, {"057", "00A5"}};
        p.bus->BLeerBusClick();
        // The click processes pending events once. It also clears the fields before any reply
        // arrives, which is why LECuentaP8 is already empty here.
        QCOMPARE(b.vista.eventosProcesados, 1);
        QCOMPARE(p.form.Estado(1), QStringLiteral("Acción: Leyendo ... "));
        QVERIFY(p.cadena.LeerSoloFicha);
        QCOMPARE(p.Campo("LECuentaP8"), QString());
        c.Corre();
        // The reads go out in index order, R053 to R060.
        QCOMPARE(c.Indices(), (QStringList{"R053", "R054", "R055", "R056", "R057", "R058", "R059", "R060"}));
        QCOMPARE(p.Campo("LETecladoHW"), QStringLiteral("17"));
        QCOMPARE(p.Campo("LECuentaP2"), QStringLiteral("0002"));
        QCOMPARE(p.Campo("LECuentaP4"), QString());
        QCOMPARE(p.Campo("LECuentaP5"), QStringLiteral("00A5"));
        QCOMPARE(p.Campo("LECuentaP8"), QStringLiteral("v060"));
        // A NULL reply is still logged as received under its label.
        QVERIFY(b.vista.registro.contains(QStringLiteral("Recibido: Cuenta partición 4")));
        QCOMPARE(p.form.Texto("Label3"), QStringLiteral("8 / 8"));
        QCOMPARE(p.form.Estado(1), QStringLiteral("Acción: Ninguna "));
        QVERIFY(!p.cadena.LeerSoloFicha);
    }

    // A NULL reply to 053 leaves the keyboard field empty and counts as step 1 of 8. R054 leaves
    // only once 500 ms have passed since that reply: nothing goes out at 499 ms, and the request
    // goes out at 500 ms.
    void tecladoNullQuedaVacio()
    {
        Banco b;
        b.ConectaAutorizada(QStringLiteral("QRL-LAN1-D"));
        Programador& p = *b.p;
        p.bus->BLeerBusClick();
        b.Responde("053", "NULL");
        QCOMPARE(p.Campo("LETecladoHW"), QString());
        QCOMPARE(p.form.Texto("Label3"), QStringLiteral("1 / 8"));
        // This drops R053 so that only requests made later are checked.
        b.Nuevas();
        b.reloj.Avanza(499);
        QVERIFY(b.Nuevas().isEmpty());
        b.reloj.Avanza(1);
        QCOMPARE(b.NuevasTexto(), QStringList{"R054"});
    }
};

// The tests run without an application object.
QTEST_APPLESS_MAIN(TstBusDatos)
#include "tst_busdatos.moc"

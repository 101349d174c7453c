// Catálogo de parámetros: valores hacia y desde la placa, reglas del vacío,
// familias y solo lectura.
#include <QtTest>

#include "apoyo/Banco.h"
#include "link/ConfirmacionEscritura.h"
#include "params/Catalogo.h"
#include "params/ModelosPlaca.h"

namespace {
// "campo=texto" pone texto; "campo+" / "campo-" marca o desmarca.
void Prepara(Programador& p, const QStringList& ajustes)
{
    // Entries apply in list order, and a trailing '+' or '-' is checked before any '=', so
    // "CheckBox2+" marks CheckBox2 and "CBCuenta-" unmarks CBCuenta without setting any text.
    for (const QString& a : ajustes) {
        if (a.endsWith(QLatin1Char('+')) || a.endsWith(QLatin1Char('-'))) {
            p.form.PonMarcado(a.chopped(1), a.endsWith(QLatin1Char('+')));
            continue;
        }
        // The split is at the first '=', so the text keeps any later '=' signs and all its blanks.
        // For example, "LabeledEdit1= srv " sets LabeledEdit1 to " srv ".
        const qsizetype igual = a.indexOf(QLatin1Char('='));
        p.PonCampo(a.left(igual), a.mid(igual + 1));
    }
}
}

// Data-driven tests for the parameter catalogue. They cover turning form values into board text,
// storing board values back into the form and board record, catalogue lookup, log visibility,
// model families and sending writes over the link.
class TstCatalogo : public QObject {
    Q_OBJECT
private slots:
    // Each row gives an index, a form setup in Prepara's format, whether a value should be sent,
    // and the expected text. Empty input becomes "NULL" on some indices (003, 005, 028) and "0000"
    // on others (004, 006). Some indices pass blanks through untouched (001, 016), while others
    // trim (053, 060, 061). On 053 a lone blank trims to empty and so becomes "NULL".
    void valorParaPlaca_data()
    {
        QTest::addColumn<QString>("indice");
        QTest::addColumn<QStringList>("campos");
        QTest::addColumn<bool>("enviar");
        QTest::addColumn<QString>("valor");
        QTest::newRow("001 tal cual") << "001" << QStringList{"LabeledEdit1= srv "} << true << " srv ";
        QTest::newRow("001 vacío va vacío") << "001" << QStringList{"LabeledEdit1="} << true << "";
        QTest::newRow("003 vacío es NULL") << "003" << QStringList{"LabeledEdit5="} << true << "NULL";
        QTest::newRow("003 un blanco no es vacío") << "003" << QStringList{"LabeledEdit5= "} << true << " ";
        QTest::newRow("004 vacío es 0000") << "004" << QStringList{"LabeledEdit6="} << true << "0000";
        QTest::newRow("005 vacío es NULL") << "005" << QStringList{"LabeledEdit7="} << true << "NULL";
        QTest::newRow("006 vacío es 0000") << "006" << QStringList{"LabeledEdit8="} << true << "0000";
        QTest::newRow("006 con valor") << "006" << QStringList{"LabeledEdit8=9002"} << true << "9002";
        QTest::newRow("007 marcado") << "007" << QStringList{"CheckBox2+"} << true << "ON";
        QTest::newRow("007 sin marcar") << "007" << QStringList{"CheckBox2-"} << true << "OFF";
        QTest::newRow("008 vacío va vacío") << "008" << QStringList{"LabeledEdit9="} << true << "";
        // For 014 the expected text is the six characters after "(UTC". For example,
        // "(UTC+05:30)\tIndia" gives "+05:30", and "(UTC 00:00)" gives " 00:00" with the blank
        // standing in the sign position.
        QTest::newRow("014 menos seis") << "014" << QStringList{"ComboBox1=(UTC-06:00)\tMéxico Zona Centro"} << true << "-06:00";
        QTest::newRow("014 cero con blanco") << "014" << QStringList{"ComboBox1=(UTC 00:00)\tLondres"} << true << " 00:00";
        QTest::newRow("014 más cinco y media") << "014" << QStringList{"ComboBox1=(UTC+05:30)\tIndia"} << true << "+05:30";
        QTest::newRow("016 sin recortar") << "016" << QStringList{"LECodigoVerificacion= 12345678 "} << true << " 12345678 ";
        QTest::newRow("026 marcado") << "026" << QStringList{"CBCuenta+"} << true << "ON";
        QTest::newRow("026 sin marcar") << "026" << QStringList{"CBCuenta-"} << true << "OFF";
        QTest::newRow("027 vacío va vacío") << "027" << QStringList{"LabeledEdit17="} << true << "";
        QTest::newRow("028 vacío es NULL") << "028" << QStringList{"LabeledEdit18="} << true << "NULL";
        QTest::newRow("032 vacío es NULL") << "032" << QStringList{"LabeledEdit22="} << true << "NULL";
        // For the radio pairs 033 to 035, the marked button chooses the text. With neither button
        // of 034 marked, nothing is to be sent and the expected text is empty.
        QTest::newRow("033 SIA") << "033" << QStringList{"RadioButton1+", "RadioButton2-"} << true << "SIA";
        QTest::newRow("033 TALMO") << "033" << QStringList{"RadioButton1-", "RadioButton2+"} << true << "TALMO";
        QTest::newRow("034 ninguno no envía") << "034" << QStringList{"RadioButton3-", "RadioButton4-"} << false << "";
        QTest::newRow("035 TALMO") << "035" << QStringList{"RadioButton5-", "RadioButton6+"} << true << "TALMO";
        QTest::newRow("042 tal cual") << "042" << QStringList{"LabeledEdit34=010"} << true << "010";
        QTest::newRow("045 vacío es NULL") << "045" << QStringList{"LESSID1="} << true << "NULL";
        QTest::newRow("049 con valor") << "049" << QStringList{"LEPSWSSID2=clave"} << true << "clave";
        QTest::newRow("053 recortado") << "053" << QStringList{"LETecladoHW= 17 "} << true << "17";
        QTest::newRow("053 blanco es NULL") << "053" << QStringList{"LETecladoHW= "} << true << "NULL";
        QTest::newRow("056 vacío es NULL") << "056" << QStringList{"LECuentaP4="} << true << "NULL";
        QTest::newRow("060 recortado") << "060" << QStringList{"LECuentaP8=ABCD "} << true << "ABCD";
        QTest::newRow("061 keep alive") << "061" << QStringList{"LEKeepAlive= 60 "} << true << "60";
        // Lo que no puede viajar no se arregla quitándolo: lo rechaza el enlace.
        QTest::newRow("corchete y CR no se quitan") << "001" << QStringList{"LabeledEdit1=a]b\rc"} << true << "a]b\rc";
        // Read-only indices and the absent 023 expect no send and empty text. No fields are
        // prepared, so the result cannot depend on form contents.
        for (const char* ro : {"017", "018", "019", "020", "021", "022", "036", "047", "062", "063"})
            QTest::newRow(qPrintable(QStringLiteral("%1 solo lectura").arg(ro))) << ro << QStringList{} << false << "";
        QTest::newRow("023 no existe") << "023" << QStringList{} << false << "";
    }
    // envia starts as the opposite of the expected flag. The second QCOMPARE therefore passes only
    // if ValorParaPlaca really writes through the pointer.
    void valorParaPlaca()
    {
        QFETCH(QString, indice);
        QFETCH(QStringList, campos);
        QFETCH(bool, enviar);
        QFETCH(QString, valor);
        Banco b;
        Prepara(*b.p, campos);
        bool envia = !enviar;
        QCOMPARE(ValorParaPlaca(b.p->form, indice, &envia), valor);
        QCOMPARE(envia, enviar);
    }

    // Board-to-form direction: antes prepares the form, valor is what the board reported, and
    // despues lists the expected field states. "NULL" blanks some fields (003, 027, 045, 053, 061)
    // but is shown literally on others (001, 004). Checkbox 007 is marked only by "1", while 026
    // changes only on "1" or "0" and ignores any other value.
    void guardaDesdePlaca_data()
    {
        QTest::addColumn<QString>("indice");
        QTest::addColumn<QStringList>("antes");
        QTest::addColumn<QString>("valor");
        QTest::addColumn<QStringList>("despues");  // mismo formato que antes
        QTest::newRow("001 NULL se muestra") << "001" << QStringList{} << "NULL" << QStringList{"LabeledEdit1=NULL"};
        QTest::newRow("003 NULL vacía") << "003" << QStringList{"LabeledEdit5=x"} << "NULL" << QStringList{"LabeledEdit5="};
        QTest::newRow("004 NULL se muestra") << "004" << QStringList{} << "NULL" << QStringList{"LabeledEdit6=NULL"};
        QTest::newRow("004 puerto") << "004" << QStringList{} << "9002" << QStringList{"LabeledEdit6=9002"};
        QTest::newRow("007 1 marca") << "007" << QStringList{"CheckBox2-"} << "1" << QStringList{"CheckBox2+"};
        QTest::newRow("007 0 desmarca") << "007" << QStringList{"CheckBox2+"} << "0" << QStringList{"CheckBox2-"};
        QTest::newRow("007 ON desmarca") << "007" << QStringList{"CheckBox2+"} << "ON" << QStringList{"CheckBox2-"};
        QTest::newRow("007 vacío desmarca") << "007" << QStringList{"CheckBox2+"} << "" << QStringList{"CheckBox2-"};
        // A board zone of "+05:30" is expected to read back through Campo as exactly
        // "(UTC+05:30)".
        QTest::newRow("014 zona") << "014" << QStringList{} << "+05:30" << QStringList{"ComboBox1=(UTC+05:30)"};
        QTest::newRow("026 1 marca") << "026" << QStringList{"CBCuenta-"} << "1" << QStringList{"CBCuenta+"};
        QTest::newRow("026 0 desmarca") << "026" << QStringList{"CBCuenta+"} << "0" << QStringList{"CBCuenta-"};
        QTest::newRow("026 otro deja") << "026" << QStringList{"CBCuenta+"} << "ON" << QStringList{"CBCuenta+"};
        QTest::newRow("027 NULL vacía") << "027" << QStringList{"LabeledEdit17=apn"} << "NULL" << QStringList{"LabeledEdit17="};
        // For 033 and 034, "1" selects the second button and "0" the first. For 035, "2" leaves
        // both buttons unmarked as they were.
        QTest::newRow("033 1 es KORVA") << "033" << QStringList{"RadioButton1+", "RadioButton2-"} << "1"
                                        << QStringList{"RadioButton1-", "RadioButton2+"};
        QTest::newRow("034 0 es SIA") << "034" << QStringList{"RadioButton3-", "RadioButton4+"} << "0"
                                      << QStringList{"RadioButton3+", "RadioButton4-"};
        QTest::newRow("035 2 deja ambos") << "035" << QStringList{"RadioButton5-", "RadioButton6-"} << "2"
                                          << QStringList{"RadioButton5-", "RadioButton6-"};
        QTest::newRow("036 serie") << "036" << QStringList{} << "K123" << QStringList{"LESerieKORVA=K123"};
        QTest::newRow("045 NULL vacía") << "045" << QStringList{"LESSID1=casa"} << "NULL" << QStringList{"LESSID1="};
        QTest::newRow("053 NULL vacía") << "053" << QStringList{"LETecladoHW=17"} << "NULL" << QStringList{"LETecladoHW="};
        QTest::newRow("061 NULL vacía") << "061" << QStringList{"LEKeepAlive=60"} << "NULL" << QStringList{"LEKeepAlive="};
    }
    // Only the fields named in despues are asserted, using the same '+', '-' and '=' rules as
    // Prepara.
    void guardaDesdePlaca()
    {
        QFETCH(QString, indice);
        QFETCH(QStringList, antes);
        QFETCH(QString, valor);
        QFETCH(QStringList, despues);
        Banco b;
        Prepara(*b.p, antes);
        // GuardaDesdePlaca takes the whole entorno rather than just the form, because some indices
        // also write the board record held in placa.
        GuardaDesdePlaca(b.p->entorno, indice, valor);
        for (const QString& d : despues) {
            if (d.endsWith(QLatin1Char('+')) || d.endsWith(QLatin1Char('-'))) {
                QCOMPARE(b.p->form.Marcado(d.chopped(1)), d.endsWith(QLatin1Char('+')));
                continue;
            }
            const qsizetype igual = d.indexOf(QLatin1Char('='));
            QCOMPARE(b.p->Campo(d.left(igual)), d.mid(igual + 1));
        }
    }

    // While Leyendo_Tarjeta is true, 016 updates placa.CodigoVerificacion but keeps the typed
    // field text. Once the flag is false, both the record and the field take the board value.
    void codigoDeAccesoRespetaLaIdentificacion()
    {
        Banco b;
        Programador& p = *b.p;
        p.PonCampo("LECodigoVerificacion", "tecleado");
        // Cambia applies the lambda to the chain state p.cadena; here it only toggles
        // Leyendo_Tarjeta.
        Cambia(p.cadena, [&](CamposCadena& c) { c.Leyendo_Tarjeta = true; });
        GuardaDesdePlaca(p.entorno, "016", "de-placa");
        QCOMPARE(p.placa.CodigoVerificacion, QStringLiteral("de-placa"));
        QCOMPARE(p.Campo("LECodigoVerificacion"), QStringLiteral("tecleado"));
        Cambia(p.cadena, [&](CamposCadena& c) { c.Leyendo_Tarjeta = false; });
        GuardaDesdePlaca(p.entorno, "016", "otro");
        QCOMPARE(p.placa.CodigoVerificacion, QStringLiteral("otro"));
        QCOMPARE(p.Campo("LECodigoVerificacion"), QStringLiteral("otro"));
    }

    // Identity indices 017, 021 and 022 fill both a placa member and a display field, while 018 is
    // checked only in placa.VersionFirmware. They cannot be sent, yet storing values received from
    // the board still works for them.
    void identidadVaASusCampos()
    {
        Banco b;
        Programador& p = *b.p;
        GuardaDesdePlaca(p.entorno, "017", "QRL-AIR2");
        GuardaDesdePlaca(p.entorno, "021", "S-77");
        GuardaDesdePlaca(p.entorno, "022", "AA:BB");
        GuardaDesdePlaca(p.entorno, "018", "1.2");
        QCOMPARE(p.placa.ModeloTarjeta, QStringLiteral("QRL-AIR2"));
        QCOMPARE(p.Campo("LabeledEdit3"), QStringLiteral("QRL-AIR2"));
        QCOMPARE(p.placa.Serie, QStringLiteral("S-77"));
        QCOMPARE(p.Campo("LabeledEdit35"), QStringLiteral("S-77"));
        QCOMPARE(p.placa.Mac_Add, QStringLiteral("AA:BB"));
        QCOMPARE(p.Campo("LabeledEdit37"), QStringLiteral("AA:BB"));
        QCOMPARE(p.placa.VersionFirmware, QStringLiteral("1.2"));
    }

    // Listed free indices must not resolve. Every catalogue entry must be unique, and
    // BuscaParametro must return the address of that very entry inside CatalogoParametros rather
    // than a copy. The catalogue holds exactly 55 entries.
    void tabla()
    {
        // Los índices que la herramienta no usa no están; los de solo lectura no se escriben.
        for (const char* libre : {"000", "023", "024", "025", "043", "044", "050", "051", "052", "064"})
            QVERIFY2(!BuscaParametro(QString::fromLatin1(libre)), libre);
        QSet<QString> vistos;
        for (const Parametro& par : CatalogoParametros()) {
            QVERIFY2(!vistos.contains(par.indice), qPrintable(par.indice));
            vistos.insert(par.indice);
            QCOMPARE(BuscaParametro(par.indice), &par);
        }
        QCOMPARE(vistos.size(), 55);
        // IndiceParametro zero-pads to three digits, so 53 gives "053" and 7 gives "007".
        QCOMPARE(IndiceParametro(53), QStringLiteral("053"));
        QCOMPARE(IndiceParametro(7), QStringLiteral("007"));
    }

    // Qué valores puede mostrar el registro para soporte: nunca el código de
    // acceso ni una contraseña, ni lo que el catálogo no conoce.
    void valorVisibleEnRegistro_data()
    {
        QTest::addColumn<QString>("indice");
        QTest::addColumn<bool>("visible");
        // The access code and password indices must never be shown in the log.
        for (const char* secreto : {"016", "029", "032", "046", "049"})
            QTest::newRow(secreto) << QString::fromLatin1(secreto) << false;
        for (const char* visible : {"001", "017", "018", "028", "033", "045", "047", "061", "062"})
            QTest::newRow(visible) << QString::fromLatin1(visible) << true;
        // Unknown cases include "" and "16", so lookup needs the exact three-digit text: "16" does
        // not match "016".
        for (const char* desconocido : {"000", "023", "099", "", "16"})
            QTest::newRow(qPrintable(QStringLiteral("desconocido «%1»").arg(desconocido)))
                << QString::fromLatin1(desconocido) << false;
    }
    void valorVisibleEnRegistro()
    {
        QFETCH(QString, indice);
        QFETCH(bool, visible);
        QCOMPARE(EsValorVisibleEnRegistro(indice), visible);
    }

    // Each row pairs a model name with an index. 001 exists even for "otro", which belongs to no
    // family. 045, 027 and 053 exist only on some models, for example 053 on QRL-LAN1-D but not on
    // QRL-AIR2.
    void familias_data()
    {
        QTest::addColumn<QString>("modelo");
        QTest::addColumn<QString>("indice");
        QTest::addColumn<bool>("existe");
        QTest::newRow("001 en LAN1") << "QRL-LAN1"
                                     << "001" << true;
        QTest::newRow("001 sin familia") << "otro"
                                         << "001" << true;
        QTest::newRow("045 en AIR2") << "QRL-AIR2"
                                     << "045" << true;
        QTest::newRow("045 en GSM3") << "QRL-GSM3"
                                     << "045" << false;
        QTest::newRow("027 en GSM3-D") << "QRL-GSM3-D"
                                       << "027" << true;
        QTest::newRow("027 en LAN1") << "QRL-LAN1"
                                     << "027" << false;
        QTest::newRow("053 en LAN1-D") << "QRL-LAN1-D"
                                       << "053" << true;
        QTest::newRow("053 en AIR2") << "QRL-AIR2"
                                     << "053" << false;
        QTest::newRow("060 en AIR2-D") << "QRL-AIR2-D"
                                       << "060" << true;
        QTest::newRow("062 en AIR2-D") << "QRL-AIR2-D"
                                       << "062" << true;
    }
    void familias()
    {
        QFETCH(QString, modelo);
        QFETCH(QString, indice);
        QFETCH(bool, existe);
        // QVERIFY ends the row when the index is missing, so ExisteEnModelo is never reached
        // through a null pointer.
        const Parametro* par = BuscaParametro(indice);
        QVERIFY(par);
        QCOMPARE(ExisteEnModelo(*par, modelo), existe);
    }

    void enviaParametro()
    {
        Banco b;
        // The link is connected and authorised first, so a refused send comes from the catalogue
        // value and not from the connection.
        b.ConectaAutorizada();
        Programador& p = *b.p;
        p.form.PonMarcado("RadioButton1", false);
        p.form.PonMarcado("RadioButton2", false);
        // Sin protocolo elegido no sale nada y la cadena deja de esperar.
        QVERIFY(!EnviaParametro(p.entorno, *p.enlace, "033"));
        QCOMPARE(p.cadena.Variable_actual, QStringLiteral("000"));
        QCOMPARE(p.form.Estado(1), QStringLiteral("Acción: Ninguna "));
        QVERIFY(b.NuevasTexto().isEmpty());
        QVERIFY(!p.confirmacion->FTimerAck.Activo());
        p.form.PonMarcado("RadioButton2", true);
        QVERIFY(EnviaParametro(p.entorno, *p.enlace, "033"));
        // Written parameters go out as "W", then the index, "=" and the value. Here RadioButton2
        // gives "W033=TALMO".
        QCOMPARE(b.NuevasTexto(), QStringList{"W033=TALMO"});
        // Ningún parámetro de solo lectura sale como escritura.
        for (const char* ro : {"017", "018", "019", "020", "021", "022", "036", "047", "062", "063"})
            QVERIFY(!EnviaParametro(p.entorno, *p.enlace, QString::fromLatin1(ro)));
        // This is empty even though "W033=TALMO" was sent earlier, which shows NuevasTexto returns
        // only text sent since its previous call.
        QVERIFY(b.NuevasTexto().isEmpty());
    }
};

// Builds a test main without creating an application object, which is enough because Banco
// supplies the form and link these slots use.
QTEST_APPLESS_MAIN(TstCatalogo)
#include "tst_catalogo.moc"

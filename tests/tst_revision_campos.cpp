// Las reglas de los valores de los campos y la revisión de una configuración
// entera: lo que admite cada campo, lo que no, y que la tabla cubra cada
// parámetro que se escribe en la placa.
#include <QtTest>

#include "base/Controles.h"
#include "base/Formulario.h"
#include "link/Trama.h"
#include "params/Catalogo.h"
#include "tabs/ReglasValor.h"
#include "tabs/RevisionCampos.h"

// Checks the field value rules applied before a configuration goes to the board. RevisaCampos
// reports problems for a whole Formulario. NormalizaComoAlSalir and NormalizaCampos apply what a
// field does when focus leaves it. AdmiteAlTeclear and LargoMaximoAlTeclear filter typing. Every
// check finds a field's ReglaValor through ReglaDeCampo, so all tests share that one table.
// laTablaCubreElCatalogo ties the table to CatalogoParametros and OpcionesExclusivas in both
// directions.
class TstRevisionCampos : public QObject {
    Q_OBJECT
private slots:
    // Un valor en un campo de un registro por lo demás vacío: el problema que
    // se espera (un trozo del mensaje) o nada.
    void valores_data()
    {
        QTest::addColumn<QString>("campo");
        QTest::addColumn<QString>("valor");
        // Only the DHCP mark's state is passed. The closing-bracket rule still applies with DHCP
        // on, as a row below shows.
        QTest::addColumn<bool>("dhcp");
        QTest::addColumn<QString>("problema");  // vacío: el valor vale

        // An empty field never produces a problem, whatever its rule.
        QTest::newRow("vacío siempre vale") << "LabeledEdit2"
                                            << "" << false << "";
        // Lo que viaja a la placa.
        QTest::newRow("servidor normal") << "LabeledEdit1"
                                         << "central.example.com" << true << "";
        // For ordinary fields the message quotes the whole value and the offending character, both
        // between « ».
        QTest::newRow("SSID con corchete") << "LESSID1"
                                           << "Mi]Red" << true << "«Mi]Red» lleva «]»";
        QTest::newRow("SSID con CR") << "LESSID2"
                                     << "Mi\rRed" << true << "lleva un salto de línea";
        QTest::newRow("APN con LF") << "LabeledEdit17"
                                    << "apn\nx" << true << "lleva un salto de línea";
        // Ñ, the euro sign and the curly apostrophe all exist in Windows-1252, so they pass. An
        // opening bracket is allowed; only the closing one is refused.
        QTest::newRow("SSID con eñe, euro y apóstrofo") << "LESSID1"
                                                        << "Año € d’x [1" << true << "";
        // ☃ has no Windows-1252 code, so it is quoted as a character the board cannot receive.
        QTest::newRow("SSID fuera de Windows-1252") << "LESSID1"
                                                    << "Casa☃" << true << "lleva «☃»";
        // In a QString the emoji is a surrogate pair. The message must quote both halves together
        // as one character.
        QTest::newRow("emoji entero en el mensaje") << "LabeledEdit18"
                                                    << "a😀" << true << "lleva «😀»";
        // For secret fields the message says «el valor» instead of quoting the text, but it still
        // names the bad character.
        QTest::newRow("secreto: no se cita") << "LEPSWSSID1"
                                             << "cla]ve☃" << true << "el valor lleva «]»";
        // When the bad character itself cannot be sent, a secret field's message withholds even
        // the character, so no part of the secret appears.
        QTest::newRow("secreto: ni el carácter")
            << "LabeledEdit19"
            << "clave☃" << true << "el valor lleva un carácter que la placa no puede recibir";
        // kLargoMaximoDatos characters is the longest value accepted. One more is rejected, and
        // the message quotes both counts: 4090 against a maximum of 4089.
        QTest::newRow("cabe justo en una trama") << "LabeledEdit14" << QString(kLargoMaximoDatos, u'x') << true << "";
        QTest::newRow("no cabe en una trama") << "LabeledEdit14" << QString(kLargoMaximoDatos + 1, u'x') << true
                                              << "el valor tiene 4090 caracteres y no cabe en una trama (como máximo 4089)";
        // Código de acceso.
        QTest::newRow("código de 9") << "LECodigoVerificacion"
                                     << "846203917" << true << "";
        QTest::newRow("código de 20") << "LECodigoVerificacion"
                                      << "12345678901234567890" << true << "el valor tiene 20 caracteres y admite como máximo 9";
        QTest::newRow("código con corchete") << "LECodigoVerificacion"
                                             << "abc]defgh" << true << "el valor lleva «]»";
        // Puertos.
        QTest::newRow("puerto") << "LabeledEdit2"
                                << "7001" << true << "";
        QTest::newRow("puerto 65535") << "LabeledEdit2"
                                      << "65535" << true << "";
        QTest::newRow("puerto con letras") << "LabeledEdit2"
                                           << "abc" << true << "«abc» solo puede llevar cifras";
        // Values a digits-only field can take, such as 0, 65536 or 0000, raise no problem here.
        // Only non-digits and extra length are reported.
        QTest::newRow("puerto 0: se teclea") << "LabeledEdit2"
                                             << "0" << true << "";
        QTest::newRow("puerto 65536: se teclea") << "LabeledEdit6"
                                                 << "65536" << true << "";
        QTest::newRow("puerto de 6 cifras") << "LabeledEdit8"
                                            << "007001" << true << "tiene 6 caracteres y admite como máximo 5";
        QTest::newRow("principal 0000: se teclea") << "LabeledEdit2"
                                                   << "0000" << true << "";
        QTest::newRow("respaldo sin puerto: 0000") << "LabeledEdit6"
                                                   << "0000" << true << "";
        // NULL is accepted in LabeledEdit8 only in capitals. Lower-case null fails the digits
        // check.
        QTest::newRow("respaldo sin puerto: NULL de la placa") << "LabeledEdit8"
                                                               << "NULL" << true << "";
        QTest::newRow("respaldo: null no es NULL") << "LabeledEdit8"
                                                   << "null" << true << "solo puede llevar cifras";
        QTest::newRow("keep alive") << "LEKeepAlive"
                                    << "300" << true << "";
        // A keep-alive below the minimum is not a revision problem, because leaving the field
        // raises it. comoAlSalir shows 4 becoming 5.
        QTest::newRow("keep alive bajo: sube al mínimo") << "LEKeepAlive"
                                                         << "3" << true << "";
        QTest::newRow("keep alive alto: se teclea") << "LEKeepAlive"
                                                    << "40000" << true << "";
        // Direcciones fijas: solo cuentan con DHCP apagado.
        QTest::newRow("IP con DHCP apagado") << "LabeledEdit9"
                                             << "192.168.1.10" << false << "";
        // With DHCP off, an impossible or short address still raises no problem, so revision does
        // not check address shape in these fields.
        QTest::newRow("IP imposible: se teclea") << "LabeledEdit9"
                                                 << "999.1.1.1" << false << "";
        QTest::newRow("IP corta: se teclea") << "LabeledEdit10"
                                             << "10.1" << false << "";
        QTest::newRow("IP imposible con DHCP") << "LabeledEdit9"
                                               << "999.1.1.1" << true << "";
        // The closing bracket is refused whatever the DHCP state.
        QTest::newRow("corchete con DHCP igual no") << "LabeledEdit13"
                                                    << "255.255]" << true << "lleva «]»";
        QTest::newRow("NULL de la placa con DHCP apagado: se teclea") << "LabeledEdit11"
                                                                      << "NULL" << false << "";
        // Cuentas.
        QTest::newRow("cuenta") << "LabeledEdit16"
                                << "12AB" << true << "";
        QTest::newRow("cuenta 0000: se teclea") << "LabeledEdit16"
                                                << "0000" << true << "";
        // Lower-case hex is not reported because leaving the field turns it into capitals.
        QTest::newRow("cuenta en minúsculas: pasa a mayúsculas") << "LabeledEdit16"
                                                                 << "12ab" << true << "";
        QTest::newRow("cuenta de 3: se teclea") << "LabeledEdit16"
                                                << "FFF" << true << "";
        // Five characters exceed the four an account allows.
        QTest::newRow("cuenta de 5") << "LabeledEdit16"
                                     << "FFFFF" << true << "admite como máximo 4";
        QTest::newRow("cuenta de partición") << "LECuentaP8"
                                             << "0001" << true << "";
        // G is outside 0–9 and A–F, so the message mentions hexadecimal digits.
        QTest::newRow("cuenta de partición con g") << "LECuentaP3"
                                                   << "00G1" << true << "hexadecimales";
        QTest::newRow("cuenta de partición 0000: se teclea") << "LECuentaP2"
                                                             << "0000" << true << "";
        // Entradas y bus: las cifras justas, con sus ceros.
        QTest::newRow("código de reporte") << "LabeledEdit29"
                                           << "130" << true << "";
        // Fewer digits than the field's width are fine, since leaving the field pads them with
        // zeros. Only extra digits are reported.
        QTest::newRow("código de reporte de 2: se completa") << "LabeledEdit32"
                                                             << "13" << true << "";
        QTest::newRow("partición") << "LabeledEdit30"
                                   << "01" << true << "";
        QTest::newRow("partición sin cero: se completa") << "LabeledEdit33"
                                                         << "5" << true << "";
        QTest::newRow("zona") << "LabeledEdit31"
                              << "009" << true << "";
        QTest::newRow("zona de 4 cifras") << "LabeledEdit31"
                                          << "1234" << true << "tiene 4 caracteres y admite como máximo 3";
        QTest::newRow("keep alive con letras") << "LEKeepAlive"
                                               << "abc" << true << "solo puede llevar cifras";
        QTest::newRow("puerto de respaldo 0, como lo manda la placa") << "LabeledEdit6"
                                                                      << "0" << true << "";
        // The fromLatin1 call with a length keeps the embedded NUL, where a plain literal would
        // stop. The message shows it as \x00 with its 1-based position.
        QTest::newRow("SSID con un nulo") << "LESSID1" << QString::fromLatin1("Ca\0sa", 5) << true
                                          << "«Ca\\x00sa» lleva un carácter nulo (el 3.º)";
        // For a password only the NUL's position is given, never the text around it.
        QTest::newRow("contraseña con un nulo: no se cita")
            << "LEPSWSSID2" << QString::fromLatin1("cl\0ve", 5) << true << "el valor lleva un carácter nulo (el 3.º)";
        QTest::newRow("zona con letra") << "LabeledEdit34"
                                        << "0x9" << true << "solo puede llevar cifras";
        QTest::newRow("teclado") << "LETecladoHW"
                                 << "17" << true << "";
        QTest::newRow("teclado de 1: se completa") << "LETecladoHW"
                                                   << "7" << true << "";
        // Zona horaria: solo "±hh:mm" viaja.
        QTest::newRow("zona de la lista") << "ComboBox1"
                                          << "(UTC-06:00)\tMéxico Zona Centro" << true << "";
        QTest::newRow("zona leída de la placa") << "ComboBox1"
                                                << "(UTC+05:30)" << true << "";
        // A blank in place of the sign is accepted for the zero offset.
        QTest::newRow("zona cero con blanco") << "ComboBox1"
                                              << "(UTC 00:00)\tLondres" << true << "";
        QTest::newRow("zona sin forma") << "ComboBox1"
                                        << "México" << true << "no es una zona horaria";
        // A one-digit hour breaks the fixed ±hh:mm form.
        QTest::newRow("zona corta") << "ComboBox1"
                                    << "(UTC-6:00)" << true << "no es una zona horaria";
    }
    void valores()
    {
        QFETCH(QString, campo);
        QFETCH(QString, valor);
        QFETCH(bool, dhcp);
        QFETCH(QString, problema);
        Formulario registro;
        registro.PonMarcado(Control::MarcaDhcp, dhcp);
        registro.PonTexto(campo, valor);
        // The whole form is reviewed. Since only one field holds text, any problem should come
        // from that field.
        const QList<ProblemaCampo> problemas = RevisaCampos(registro);
        if (problema.isEmpty()) {
            // QList::value returns a default ProblemaCampo when the list is empty, so this failure
            // message can be built either way.
            QVERIFY2(problemas.isEmpty(), qPrintable(problemas.value(0).mensaje));
            return;
        }
        // A failing row must give exactly one problem, on the field that was set, with the
        // expected fragment somewhere in its message.
        QCOMPARE(problemas.size(), 1);
        QCOMPARE(QString(problemas.first().control), campo);
        QVERIFY2(problemas.first().mensaje.contains(problema), qPrintable(problemas.first().mensaje));
        // For secret fields the value itself must never appear in the message.
        if (Control::EsCampoSecreto(campo))
            QVERIFY2(!problemas.first().mensaje.contains(valor), qPrintable(problemas.first().mensaje));
    }

    // Lo que llega de fuera queda como quedaría al salir del campo después de
    // teclearlo; lo que el teclado no deja escribir no se toca (se rechaza).
    void comoAlSalir_data()
    {
        QTest::addColumn<QString>("campo");
        QTest::addColumn<QString>("valor");
        QTest::addColumn<QString>("queda");
        // Digit fields with a fixed width are padded with leading zeros. Here 9 in a three-digit
        // field becomes 009, and 5 in a two-digit field becomes 05.
        QTest::newRow("zona 9") << "LabeledEdit31"
                                << "9"
                                << "009";
        QTest::newRow("zona 12") << "LabeledEdit34"
                                 << "12"
                                 << "012";
        QTest::newRow("partición 5") << "LabeledEdit30"
                                     << "5"
                                     << "05";
        QTest::newRow("código de reporte 13") << "LabeledEdit29"
                                              << "13"
                                              << "013";
        QTest::newRow("teclado 7") << "LETecladoHW"
                                   << "7"
                                   << "07";
        // Keep-alive values under the minimum rise to 5. Larger ones such as 40000 stay, so
        // leaving the field applies only a lower bound.
        QTest::newRow("keep alive 0") << "LEKeepAlive"
                                      << "0"
                                      << "5";
        QTest::newRow("keep alive 4") << "LEKeepAlive"
                                      << "4"
                                      << "5";
        QTest::newRow("keep alive 40000") << "LEKeepAlive"
                                          << "40000"
                                          << "40000";
        // Non-numeric text is not treated as a low number. It is left unchanged for RevisaCampos
        // to reject.
        QTest::newRow("keep alive con letras: no es un número bajo") << "LEKeepAlive"
                                                                     << "x"
                                                                     << "x";
        QTest::newRow("cuenta en minúsculas") << "LabeledEdit16"
                                              << "ab1f"
                                              << "AB1F";
        QTest::newRow("cuenta de partición en minúsculas") << "LECuentaP5"
                                                           << "00ff"
                                                           << "00FF";
        // Port 0 is not raised; the rows show a minimum only for keep-alive.
        QTest::newRow("puerto 0 se queda") << "LabeledEdit6"
                                           << "0"
                                           << "0";
        QTest::newRow("vacío se queda") << "LabeledEdit31"
                                        << ""
                                        << "";
        // A value longer than its width is never cut, so the length check in revision still sees
        // it.
        QTest::newRow("nunca acorta") << "LabeledEdit31"
                                      << "1234"
                                      << "1234";
    }
    void comoAlSalir()
    {
        QFETCH(QString, campo);
        QFETCH(QString, valor);
        QFETCH(QString, queda);
        // The test stops here if the field has no rule, since the next line dereferences it.
        const ReglaValor* regla = ReglaDeCampo(campo);
        QVERIFY(regla);
        // The per-rule function and the whole-form pass must agree, so values loaded from outside
        // end up as if they had been typed.
        QCOMPARE(NormalizaComoAlSalir(*regla, valor), queda);
        Formulario registro;
        registro.PonTexto(campo, valor);
        NormalizaCampos(registro);
        QCOMPARE(registro.Texto(campo), queda);
    }

    // Todos los problemas a la vez, en el orden de la tabla, y los dos
    // protocolos de un servidor marcados a la vez.
    void todosLosProblemasEnOrden()
    {
        Formulario registro;
        // Fields are set in a different order from the table. Matching the expected list shows
        // that problems follow the table, not the order of entry.
        registro.PonTexto(Control::ClaveWifi2, QStringLiteral("a]"));
        registro.PonTexto(Control::Puerto1, QStringLiteral("abc"));
        registro.PonTexto(Control::CodigoVerificacion, QStringLiteral("12345678901234567890"));
        registro.PonTexto(Control::ZonaEntrada1, QStringLiteral("1234"));
        // Marking both protocols of one server gives a single problem, reported on the first
        // control of the pair.
        registro.PonMarcado(Control::RadioSia2, true);
        registro.PonMarcado(Control::RadioKorva2, true);
        QStringList controles;
        for (const ProblemaCampo& p : RevisaCampos(registro))
            controles.append(p.control);
        // Five bad inputs give five problems. ClaveWifi2 comes after ZonaEntrada1 even though it
        // was set first.
        QCOMPARE(controles,
                 (QStringList{Control::Puerto1, Control::CodigoVerificacion, Control::ZonaEntrada1, Control::ClaveWifi2,
                              Control::RadioSia2}));
    }

    // Cada parámetro que el programa escribe en la placa tiene sus reglas, y
    // la tabla lo nombra con el índice del catálogo; ninguna regla sobra.
    void laTablaCubreElCatalogo()
    {
        QStringList cubiertos;
        for (const Parametro& par : CatalogoParametros()) {
            // Read-only parameters and parameters without a field are never written, so they need
            // no rule.
            if (par.soloLectura || par.campo.isEmpty())
                continue;
            if (par.conversion == Conversion::Dhcp || par.conversion == Conversion::Interruptor)
                continue;  // casillas: cualquier estado vale
            // A protocol is a pair of exclusive choices. It must appear in OpcionesExclusivas with
            // its field first and campoAlterno second.
            if (par.conversion == Conversion::Protocolo) {
                bool esta = false;
                for (const OpcionExclusiva& o : OpcionesExclusivas())
                    esta = esta || (o.primera == par.campo && o.segunda == par.campoAlterno);
                QVERIFY2(esta, qPrintable(par.indice));
                continue;
            }
            const ReglaValor* r = ReglaDeCampo(par.campo);
            QVERIFY2(r, qPrintable(par.indice + u' ' + par.campo));
            // The rule must carry the catalogue index as Latin-1 text, so a rule attached to the
            // wrong parameter fails here.
            QCOMPARE(QString::fromLatin1(r->indice), par.indice);
            cubiertos.append(par.campo);
        }
        // In the reverse pass, any rule whose control no written parameter claimed is an extra
        // entry and fails.
        for (const ReglaValor& r : ReglasValor())
            QVERIFY2(cubiertos.contains(r.control), qPrintable(QString(r.control)));
    }

    // Al teclear: las minúsculas hexadecimales pasan (la ventana las sube), lo
    // que no viaja no entra, y los campos libres llegan hasta lo que cabe en
    // una trama.
    void alTeclear()
    {
        const ReglaValor* cuenta = ReglaDeCampo(Control::Cuenta);
        const ReglaValor* ssid = ReglaDeCampo(Control::Ssid1);
        const ReglaValor* zona = ReglaDeCampo(Control::ZonaHoraria);
        QVERIFY(cuenta && ssid && zona);
        // Lower-case a is accepted at the key because leaving the field turns it into a capital. g
        // is not hexadecimal.
        QVERIFY(AdmiteAlTeclear(*cuenta, u'a') && AdmiteAlTeclear(*cuenta, u'F') && !AdmiteAlTeclear(*cuenta, u'g'));
        // U+20AC (the euro sign) and tab exist in Windows-1252 and are not banned, so an SSID
        // takes them.
        QVERIFY(AdmiteAlTeclear(*ssid, u'[') && AdmiteAlTeclear(*ssid, QChar(0x20AC)) && AdmiteAlTeclear(*ssid, u'\t'));
        // Closing bracket, CR, LF, NUL and ☃ (U+2603) are refused at the key. These match the
        // problems RevisaCampos reports for values that arrive from elsewhere.
        for (const QChar c : {QChar(u']'), QChar(u'\r'), QChar(u'\n'), QChar(u'\0'), QChar(0x2603)})
            QVERIFY2(!AdmiteAlTeclear(*ssid, c), qPrintable(QString(c)));
        // The key filter refuses even the ( that begins every valid zone text.
        QVERIFY(!AdmiteAlTeclear(*zona, u'('));
        // Typing limits match the rules: 4 for an account, and for an SSID as much as fits in one
        // frame.
        QCOMPARE(LargoMaximoAlTeclear(*cuenta), 4);
        QCOMPARE(LargoMaximoAlTeclear(*ssid), kLargoMaximoDatos);
        // The overload that takes a control name gives 9 for the verification code and 0 for
        // CodigoSalida1.
        QCOMPARE(LargoMaximoAlTeclear(Control::CodigoVerificacion), 9);
        QCOMPARE(LargoMaximoAlTeclear(Control::CodigoSalida1), 0);
    }
};

QTEST_GUILESS_MAIN(TstRevisionCampos)
#include "tst_revision_campos.moc"

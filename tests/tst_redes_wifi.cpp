// Ficha Wifi: lista de redes del escaneo, elección, prueba de red con su
// plazo, envío de una red y de la ficha completa.
#include <QtTest>

#include "apoyo/Banco.h"
#include "apoyo/CamposFicha.h"
#include "tabs/RedesWifi.h"

namespace {

// Flattens networks to "ssid:nivel" joined by '|', so order and levels are checked with one string
// comparison; an empty list gives "".
QString Lista(const QList<RedWifi>& redes)
{
    QStringList r;
    for (const RedWifi& red : redes)
        r.append(red.ssid + QLatin1Char(':') + QString::number(red.nivel));
    return r.join(QLatin1Char('|'));
}

// The message each action gives when no plate is connected.
const QString kSinPlaca = QStringLiteral("No hay placa conectada. ¡Verifique!");
// Title prefix of each b.vista.preguntas entry, stored as "title|question".
const QString kConfirmacion = QStringLiteral("Confirmación");

}  // namespace

class TstRedesWifi : public QObject {
    Q_OBJECT
private slots:
    // --- Datos del escaneo ---

    void parse_data()
    {
        // Entries are split on '|' and must have exactly two comma fields; "sin-coma" and "A,B,3"
        // are dropped. A level that is not an integer after trimming becomes 0, as with "abc",
        // "2.5", "0x3" or an overflowing value, while out-of-range integers are kept.
        QTest::addColumn<QString>("datos");
        QTest::addColumn<QString>("redes");
        // The list is sorted by level in descending order, with ties ordered by upper-cased name
        // and equal names kept in input order. For example, "_x", "a", "B" sort to a, B, _x
        // because '_' is above 'Z', and "Señal" comes before "Árbol" because 'Á' is above 'S'.
        QTest::newRow("niveles iguales por nombre") << "Casa,5|Oficina,3|Vecino,5"
                                                    << "Casa:5|Vecino:5|Oficina:3";
        QTest::newRow("elementos malformados") << "Red,2|sin-coma|A,B,3|X,abc"
                                               << "Red:2|X:0";
        QTest::newRow("vacío") << ""
                               << "";
        QTest::newRow("solo separadores") << "|||"
                                          << "";
        QTest::newRow("fuera de 0..5 se guarda") << "Lejos,-70|Cerca,7"
                                                 << "Cerca:7|Lejos:-70";
        QTest::newRow("sin distinguir mayúsculas") << "beta,3|Alfa,3|alfa,3|ALFA,3"
                                                   << "Alfa:3|alfa:3|ALFA:3|beta:3";
        QTest::newRow("solo a-z sin caso") << "_x,1|a,1|B,1"
                                           << "a:1|B:1|_x:1";
        // An empty SSID is kept as its own entry.
        QTest::newRow("nombre vacío") << ",4|,x"
                                      << ":4|:0";
        QTest::newRow("SSID tal cual, con blancos") << " Mi Red ,2"
                                                    << " Mi Red :2";
        QTest::newRow("nivel que desborda") << "Red,99999999999"
                                            << "Red:0";
        QTest::newRow("nivel decimal") << "Red,2.5"
                                       << "Red:0";
        QTest::newRow("nivel con blancos") << "Red, 4 "
                                           << "Red:4";
        QTest::newRow("nivel hexadecimal") << "Red,0x3"
                                           << "Red:0";
        QTest::newRow("acentos y eñes") << "Señal,1|Árbol,1"
                                        << "Señal:1|Árbol:1";
    }

    void parse()
    {
        QFETCH(QString, datos);
        QFETCH(QString, redes);
        Banco b;
        // RedesCambiadas must fire exactly once per parse, even when the input yields no networks.
        QSignalSpy cambios(b.p->wifi.get(), &RedesWifi::RedesCambiadas);
        b.p->wifi->ParseWiFiData(datos);
        QCOMPARE(Lista(b.p->wifi->Redes()), redes);
        QCOMPARE(cambios.count(), 1);
    }

    void parseReemplazaLaLista()
    {
        Banco b;
        b.p->wifi->ParseWiFiData(QStringLiteral("A,1|B,2"));
        b.p->wifi->ParseWiFiData(QStringLiteral("C,3"));
        // A second parse replaces the list instead of appending to it.
        QCOMPARE(Lista(b.p->wifi->Redes()), QStringLiteral("C:3"));
    }

    void parseHostil()
    {
        // Un nombre enorme pasa entero.
        const QString largo(100000, QLatin1Char('z'));
        // A 100000-character name passes through whole.
        QList<RedWifi> r = RedesWifi::LeeRedesWifi(largo + QStringLiteral(",4"));
        QCOMPARE(r.size(), 1);
        QCOMPARE(r.first().ssid, largo);

        // Miles de entradas, con niveles de todo tipo: ordenadas y completas.
        QStringList elementos;
        int validos = 0;
        for (int i = 0; i < 5000; ++i) {
            // Of every five entries, cases 0, 1 and 4 are valid, since "nivel" becomes level 0 but
            // still counts. That gives 3000 valid entries out of 5000, and case 0 levels range
            // from -6 to 6.
            switch (i % 5) {
            case 0:
                elementos.append(QStringLiteral("red%1,%2").arg(i).arg((i * 7919) % 13 - 6));
                ++validos;
                break;
            case 1:
                elementos.append(QStringLiteral("Red%1,nivel").arg(i));
                ++validos;
                break;
            case 2:
                elementos.append(QStringLiteral("mala%1").arg(i));
                break;
            case 3:
                elementos.append(QStringLiteral("a,b,%1").arg(i));
                break;
            default:
                elementos.append(QStringLiteral("RED%1,%2").arg(i).arg(i % 6));
                ++validos;
                break;
            }
        }
        r = RedesWifi::LeeRedesWifi(elementos.join(QLatin1Char('|')));
        QCOMPARE(r.size(), validos);
        // Checks the sort order across all pairs: levels never increase, and equal levels are
        // ordered by upper-cased name.
        for (int i = 1; i < r.size(); ++i) {
            QVERIFY(r.at(i - 1).nivel >= r.at(i).nivel);
            if (r.at(i - 1).nivel == r.at(i).nivel)
                QVERIFY(r.at(i - 1).ssid.toUpper() <= r.at(i).ssid.toUpper());
        }

        // Solo separadores, muchos.
        QVERIFY(RedesWifi::LeeRedesWifi(QString(20000, QLatin1Char('|'))).isEmpty());
        // A single entry with 20000 commas has too many fields and is dropped.
        QVERIFY(RedesWifi::LeeRedesWifi(QString(20000, QLatin1Char(','))).isEmpty());
        // Caracteres de control y nulos no rompen nada.
        r = RedesWifi::LeeRedesWifi(QStringLiteral("a\u0000b,1|\r\n,2"));
        QCOMPARE(r.size(), 2);
    }

    // --- Escaneo con su cuenta atrás ---

    void escaneo()
    {
        Banco b;
        b.ConectaAutorizada();
        b.p->wifi->ParseWiFiData(QStringLiteral("Vieja,3"));
        QSignalSpy cambios(b.p->wifi.get(), &RedesWifi::RedesCambiadas);
        // A non-zero counter is set here so the test can show that the scan resets it to 0.
        Cambia(b.p->cadena, [&](CamposCadena& c) { c.Contador_Variable = 4; });

        // The scan sends R047, empties the list (one RedesCambiadas), and disables the button
        // while it shows a countdown starting at "5".
        QVERIFY(b.p->wifi->Pulsa(QStringLiteral("Button14")));

        QCOMPARE(b.NuevasTexto(), QStringList{"R047"});
        QCOMPARE(b.p->cadena.Variable_actual, QStringLiteral("047"));
        QCOMPARE(b.p->cadena.Contador_Variable, 0);
        QVERIFY(b.p->wifi->Redes().isEmpty());
        QCOMPARE(cambios.count(), 1);
        QStringList leyendas = {b.p->Campo(QStringLiteral("Button14"))};
        QVERIFY(!b.p->form.Habilitado(QStringLiteral("Button14")));

        // Otro clic durante la cuenta atrás no hace nada.
        QVERIFY(b.p->wifi->Pulsa(QStringLiteral("Button14")));
        QVERIFY(b.Nuevas().isEmpty());

        // Each 1000 ms step lowers the caption by one. The button is enabled again only after the
        // fifth second, when the caption goes back to "Buscar Redes".
        for (int s = 1; s <= 5; ++s) {
            b.reloj.Avanza(1000);
            leyendas.append(b.p->Campo(QStringLiteral("Button14")));
            QCOMPARE(b.p->form.Habilitado(QStringLiteral("Button14")), s == 5);
        }
        QCOMPARE(leyendas, (QStringList{"5", "4", "3", "2", "1", "Buscar Redes"}));
        QCOMPARE(b.p->wifi->ContWifi, 5);
        QVERIFY(!b.p->wifi->TWifi.Activo());

        // La respuesta puede llegar después de la cuenta atrás.
        b.p->wifi->ParseWiFiData(QStringLiteral("Nueva,2"));
        QCOMPARE(Lista(b.p->wifi->Redes()), QStringLiteral("Nueva:2"));
    }

    void escaneoSinPlacaCuentaIgual()
    {
        Banco b;
        // With no plate there is no request and no message, yet the 5-second countdown still runs;
        // a single 5000 ms step ends it.
        b.p->wifi->Pulsa(QStringLiteral("Button14"));
        QVERIFY(b.Peticiones().isEmpty());
        QVERIFY(b.vista.mensajes.isEmpty());
        QCOMPARE(b.p->Campo(QStringLiteral("Button14")), QStringLiteral("5"));
        b.reloj.Avanza(5000);
        QCOMPARE(b.p->Campo(QStringLiteral("Button14")), QStringLiteral("Buscar Redes"));
        QVERIFY(b.p->form.Habilitado(QStringLiteral("Button14")));
    }

    // --- Elegir una red y borrar ---

    void elegir_data()
    {
        // The row indexes the sorted list Casa:5, Vecino:5, Oficina:3, so row 1 is Vecino and row
        // 2 is Oficina. RadioButton7 targets LESSID1 and RadioButton8 targets LESSID2; row -1
        // empties both SSID fields.
        QTest::addColumn<bool>("secundaria");
        QTest::addColumn<int>("fila");
        QTest::addColumn<QString>("ssid1");
        QTest::addColumn<QString>("ssid2");
        QTest::newRow("principal") << false << 1 << "Vecino"
                                   << "previa2";
        QTest::newRow("secundaria") << true << 2 << "previa1"
                                    << "Oficina";
        QTest::newRow("ninguna fila") << false << -1 << ""
                                      << "";
    }

    void elegir()
    {
        QFETCH(bool, secundaria);
        QFETCH(int, fila);
        QFETCH(QString, ssid1);
        QFETCH(QString, ssid2);
        Banco b;
        Rellena(*b.p, {"LESSID1=previa1", "LESSID2=previa2", "LEPSWSSID1=c1", "LEPSWSSID2=c2"});
        b.p->form.PonMarcado(QStringLiteral("RadioButton7"), !secundaria);
        b.p->form.PonMarcado(QStringLiteral("RadioButton8"), secundaria);
        b.p->wifi->ParseWiFiData(QStringLiteral("Casa,5|Oficina,3|Vecino,5"));

        b.p->wifi->UpdateSSIDFromSelectedRow(fila);

        QCOMPARE(b.p->Campo(QStringLiteral("LESSID1")), ssid1);
        QCOMPARE(b.p->Campo(QStringLiteral("LESSID2")), ssid2);
        // Passwords are never touched by choosing a row.
        QCOMPARE(b.p->Campo(QStringLiteral("LEPSWSSID1")), QStringLiteral("c1"));
        QCOMPARE(b.p->Campo(QStringLiteral("LEPSWSSID2")), QStringLiteral("c2"));
    }

    void borrarRedes()
    {
        Banco b;
        Rellena(*b.p, {"LESSID1=a", "LESSID2=b", "LEPSWSSID1=c1", "LEPSWSSID2=c2"});
        b.p->wifi->ParseWiFiData(QStringLiteral("Casa,5"));
        // Button21 clears the scan list and all four fields, locally and without any request.
        QVERIFY(b.p->wifi->Pulsa(QStringLiteral("Button21")));
        QVERIFY(b.p->wifi->Redes().isEmpty());
        for (const char* c : {"LESSID1", "LESSID2", "LEPSWSSID1", "LEPSWSSID2"})
            QVERIFY2(b.p->Campo(QString::fromLatin1(c)).isEmpty(), c);
        QVERIFY(b.Peticiones().isEmpty());
    }

    // --- Botones "Probar Conexión" ---

    void botonesProbar_data()
    {
        // Button25 and Button27 enable only when their SSID is not blank and their password is not
        // empty. A password made of blanks still counts, but an SSID made of blanks does not.
        QTest::addColumn<QStringList>("campos");
        QTest::addColumn<bool>("probar1");
        QTest::addColumn<bool>("probar2");
        QTest::newRow("vacíos") << QStringList{} << false << false;
        QTest::newRow("principal completa") << QStringList{"LESSID1=Casa", "LEPSWSSID1=clave"} << true << false;
        QTest::newRow("secundaria completa") << QStringList{"LESSID2=Casa", "LEPSWSSID2=clave"} << false << true;
        QTest::newRow("SSID de blancos") << QStringList{"LESSID1=   ", "LEPSWSSID1=clave"} << false << false;
        QTest::newRow("contraseña de blancos") << QStringList{"LESSID1=Casa", "LEPSWSSID1=  "} << true << false;
        QTest::newRow("sin contraseña") << QStringList{"LESSID1=Casa", "LESSID2=Otra"} << false << false;
    }

    void botonesProbar()
    {
        QFETCH(QStringList, campos);
        QFETCH(bool, probar1);
        QFETCH(bool, probar2);
        Banco b;
        // Filling every field and then emptying it takes each row through the same edits, so the
        // enable state is always recomputed from empty before the row's fields are applied.
        Rellena(*b.p, {"LESSID1=x", "LEPSWSSID1=x", "LESSID2=x", "LEPSWSSID2=x"});
        Rellena(*b.p, {"LESSID1=", "LEPSWSSID1=", "LESSID2=", "LEPSWSSID2="});
        Rellena(*b.p, campos);
        QCOMPARE(b.p->form.Habilitado(QStringLiteral("Button25")), probar1);
        QCOMPARE(b.p->form.Habilitado(QStringLiteral("Button27")), probar2);
    }

    void botonesProbarDeshabilitadosAlEmpezar()
    {
        Banco b;
        // Both test buttons start disabled, and the scan button shows its idle caption.
        QVERIFY(!b.p->form.Habilitado(QStringLiteral("Button25")));
        QVERIFY(!b.p->form.Habilitado(QStringLiteral("Button27")));
        QCOMPARE(b.p->Campo(QStringLiteral("Button14")), QStringLiteral("Buscar Redes"));
    }

    // --- Prueba de red ---

    void pruebaSinRespuesta()
    {
        Banco b;
        b.ConectaAutorizada();
        Rellena(*b.p, {"LESSID1=Casa", "LEPSWSSID1=clave", "LESSID2=Otra", "LEPSWSSID2=clave2"});
        // Both flags start true so the test can show that starting a network test clears them.
        Cambia(b.p->cadena, [&](CamposCadena& c) {
            c.global = true;
            c.LeerSoloFicha = true;
        });

        // Button25 tests the principal network with R062, labels LblTestWifi1 in navy, disables
        // both test buttons, and records "062" as the current and test index.
        QVERIFY(b.p->wifi->Pulsa(QStringLiteral("Button25")));

        QCOMPARE(b.NuevasTexto(), QStringList{"R062"});
        QCOMPARE(b.p->Campo(QStringLiteral("LblTestWifi1")), QStringLiteral("Probando conexión..."));
        QCOMPARE(b.p->wifi->ColorEtiqueta(QStringLiteral("LblTestWifi1")), ColorWifi::Marino);
        QVERIFY(!b.p->form.Habilitado(QStringLiteral("Button25")));
        QVERIFY(!b.p->form.Habilitado(QStringLiteral("Button27")));
        QCOMPARE(b.p->form.Estado(1), QStringLiteral("Acción: Probando red Wifi ... "));
        QVERIFY(b.vista.registro.contains(QStringLiteral("Probando red Wifi (062)")));
        QVERIFY(!b.p->cadena.global);
        QVERIFY(!b.p->cadena.LeerSoloFicha);
        QCOMPARE(b.p->cadena.Variable_actual, QStringLiteral("062"));
        QCOMPARE(b.p->wifi->FIndiceTestWifi, QStringLiteral("062"));

        // Cambiar los campos durante la prueba no habilita nada.
        b.p->PonCampo(QStringLiteral("LESSID2"), QStringLiteral("Otra2"));
        QVERIFY(!b.p->form.Habilitado(QStringLiteral("Button27")));
        // Tampoco se puede lanzar otra.
        QVERIFY(b.p->wifi->Pulsa(QStringLiteral("Button27")));
        QVERIFY(b.Nuevas().isEmpty());

        // The default timeout is 30000 ms: at 29999 ms the test is still probing, and one more
        // millisecond gives "no response" in grey. Then the index resets to "000", the buttons are
        // enabled again and the action text returns to normal.
        b.reloj.Avanza(29999);
        QCOMPARE(b.p->Campo(QStringLiteral("LblTestWifi1")), QStringLiteral("Probando conexión..."));
        b.reloj.Avanza(1);
        QCOMPARE(b.p->Campo(QStringLiteral("LblTestWifi1")), QStringLiteral("Sin respuesta de la placa"));
        QCOMPARE(b.p->wifi->ColorEtiqueta(QStringLiteral("LblTestWifi1")), ColorWifi::Gris);
        QCOMPARE(b.vista.registro.last(), QStringLiteral("Prueba red Wifi (062): Sin respuesta de la placa"));
        QCOMPARE(b.p->cadena.Variable_actual, QStringLiteral("000"));
        QVERIFY(b.p->form.Habilitado(QStringLiteral("Button25")));
        QVERIFY(b.p->form.Habilitado(QStringLiteral("Button27")));
        QCOMPARE(b.p->form.Estado(1), QStringLiteral("Acción: Ninguna "));
        // Only the label of the network under test is changed.
        QVERIFY(b.p->Campo(QStringLiteral("LblTestWifi2")).isEmpty());
    }

    void pruebaConRespuestaDetieneElPlazo()
    {
        Banco b;
        b.ConectaAutorizada();
        Rellena(*b.p, {"LESSID2=Otra", "LEPSWSSID2=clave2"});
        // Button27 tests the secondary network with R063.
        b.p->wifi->Pulsa(QStringLiteral("Button27"));
        QCOMPARE(b.NuevasTexto(), QStringList{"R063"});
        b.reloj.Avanza(10000);
        // An answer of " ok " counts as success because it is trimmed and compared without case.
        // Receiving it stops the timer, so another 60 s cannot overwrite the label.
        b.p->wifi->MuestraResultadoTestWifi(QStringLiteral("063"), QStringLiteral(" ok "));
        QCOMPARE(b.p->Campo(QStringLiteral("LblTestWifi2")), QStringLiteral("✔ Conectado a la red"));
        b.reloj.Avanza(60000);
        QCOMPARE(b.p->Campo(QStringLiteral("LblTestWifi2")), QStringLiteral("✔ Conectado a la red"));
        QVERIFY(!b.p->wifi->FTimerTestWifi.Activo());
    }

    void pruebaPlazoDeAjustes()
    {
        Ajustes a;
        // Clave::PruebaWifiMs overrides the 30000 ms default; at 2000 ms the test already times
        // out.
        a.Pon(Clave::PruebaWifiMs, 2000);
        Banco b(a);
        b.ConectaAutorizada();
        Rellena(*b.p, {"LESSID1=Casa", "LEPSWSSID1=clave"});
        b.p->wifi->Pulsa(QStringLiteral("Button25"));
        b.reloj.Avanza(2000);
        QCOMPARE(b.p->Campo(QStringLiteral("LblTestWifi1")), QStringLiteral("Sin respuesta de la placa"));
    }

    void pruebaSinPlaca()
    {
        Banco b;
        Rellena(*b.p, {"LESSID1=Casa", "LEPSWSSID1=clave"});
        // Without a plate only the message appears: the label stays empty, the button stays
        // enabled and no timer starts.
        b.p->wifi->Pulsa(QStringLiteral("Button25"));
        QCOMPARE(b.vista.mensajes, QStringList{kSinPlaca});
        QVERIFY(b.p->Campo(QStringLiteral("LblTestWifi1")).isEmpty());
        QVERIFY(b.p->form.Habilitado(QStringLiteral("Button25")));
        QVERIFY(!b.p->wifi->FTimerTestWifi.Activo());
    }

    void resultado_data()
    {
        // The index picks the label: "062" goes to LblTestWifi1 and "063" to LblTestWifi2. The
        // result is trimmed and matched without case against OK and ERROR; any other non-blank
        // text is shown untrimmed after "Respuesta: ", and an empty or blank result means no
        // response.
        QTest::addColumn<QString>("indice");
        QTest::addColumn<QString>("resultado");
        QTest::addColumn<QString>("etiqueta");
        QTest::addColumn<QString>("texto");
        // Colors are stored as uint so that ColorWifi values can be compared directly with
        // ColorEtiqueta.
        QTest::addColumn<uint>("color");
        QTest::newRow("OK") << "062"
                            << "OK"
                            << "LblTestWifi1"
                            << "✔ Conectado a la red" << uint(ColorWifi::Verde);
        QTest::newRow("ok con blancos") << "062"
                                        << "  ok "
                                        << "LblTestWifi1"
                                        << "✔ Conectado a la red" << uint(ColorWifi::Verde);
        QTest::newRow("ERROR") << "063"
                               << "ERROR"
                               << "LblTestWifi2"
                               << "✖ No se pudo conectar" << uint(ColorWifi::Rojo);
        QTest::newRow("error") << "063"
                               << "error"
                               << "LblTestWifi2"
                               << "✖ No se pudo conectar" << uint(ColorWifi::Rojo);
        QTest::newRow("otra, tal cual llegó") << "062"
                                              << " busy "
                                              << "LblTestWifi1"
                                              << "Respuesta:  busy " << uint(ColorWifi::Gris);
        QTest::newRow("BUSY") << "063"
                              << "BUSY"
                              << "LblTestWifi2"
                              << "Respuesta: BUSY" << uint(ColorWifi::Gris);
        QTest::newRow("vacía") << "062"
                               << ""
                               << "LblTestWifi1"
                               << "Sin respuesta de la placa" << uint(ColorWifi::Gris);
        QTest::newRow("blancos") << "063"
                                 << "   "
                                 << "LblTestWifi2"
                                 << "Sin respuesta de la placa" << uint(ColorWifi::Gris);
        QTest::newRow("marcado no se interpreta") << "062"
                                                  << "<b>x</b>"
                                                  << "LblTestWifi1"
                                                  << "Respuesta: <b>x</b>" << uint(ColorWifi::Gris);
    }

    void resultado()
    {
        QFETCH(QString, indice);
        QFETCH(QString, resultado);
        QFETCH(QString, etiqueta);
        QFETCH(QString, texto);
        QFETCH(uint, color);
        Banco b;
        // Sets the current index first, so the test can show it is reset to "000" after the
        // result.
        Cambia(b.p->cadena, [&](CamposCadena& c) { c.Variable_actual = indice; });
        QSignalSpy colores(b.p->wifi.get(), &RedesWifi::ColorEtiquetaCambiado);
        b.p->wifi->MuestraResultadoTestWifi(indice, resultado);
        QCOMPARE(b.p->Campo(etiqueta), texto);
        QCOMPARE(b.p->wifi->ColorEtiqueta(etiqueta), color);
        // Each result changes the color once and writes exactly one log line made of the index and
        // the label text.
        QCOMPARE(colores.count(), 1);
        QCOMPARE(b.vista.registro, QStringList{QStringLiteral("Prueba red Wifi (%1): %2").arg(indice, texto)});
        QCOMPARE(b.p->cadena.Variable_actual, QStringLiteral("000"));
        QCOMPARE(b.p->form.Estado(1), QStringLiteral("Acción: Ninguna "));
    }

    // --- Envío de una sola red ---

    void envioRed_data()
    {
        // Button26 sends network 1 as W045 and Button28 sends network 2 as W048. In the "sin SSID,
        // borrar: No" row there is no password either, yet the question is asked, so the
        // empty-SSID check runs first. The "igual sin caso" row shows that SSIDs are compared
        // case-sensitively.
        QTest::addColumn<int>("red");
        QTest::addColumn<QStringList>("campos");
        QTest::addColumn<QList<bool>>("respuestas");
        QTest::addColumn<QString>("mensaje");
        QTest::addColumn<QString>("pregunta");
        QTest::addColumn<QString>("foco");
        QTest::addColumn<QString>("peticion");

        const QString borrar = QStringLiteral("¿No hay SSID, desea borrar esta red de la placa?");
        const QString distinta = QStringLiteral("La Red Secundaria debe ser diferente a la Red Principal. ¡Verifique!");
        QTest::newRow("principal válida") << 1 << QStringList{"LESSID1=Casa", "LEPSWSSID1=clave"} << QList<bool>{} << ""
                                          << ""
                                          << ""
                                          << "W045=Casa";
        QTest::newRow("secundaria válida") << 2 << QStringList{"LESSID2=Otra", "LEPSWSSID2=clave"} << QList<bool>{} << ""
                                           << ""
                                           << ""
                                           << "W048=Otra";
        QTest::newRow("sin contraseña") << 1 << QStringList{"LESSID1=Casa"} << QList<bool>{} << "Revisar Contraseña del Wifi."
                                        << ""
                                        << "LEPSWSSID1"
                                        << "";
        QTest::newRow("secundaria sin contraseña")
            << 2 << QStringList{"LESSID2=Casa"} << QList<bool>{} << "Revisar Contraseña del Wifi."
            << ""
            << "LEPSWSSID2"
            << "";
        QTest::newRow("igual a la otra") << 2 << QStringList{"LESSID1=Casa", "LESSID2=Casa", "LEPSWSSID2=clave"} << QList<bool>{}
                                         << distinta << ""
                                         << "LESSID2"
                                         << "";
        QTest::newRow("igual sin caso es distinta")
            << 1 << QStringList{"LESSID1=casa", "LESSID2=Casa", "LEPSWSSID1=c"} << QList<bool>{} << ""
            << ""
            << ""
            << "W045=casa";
        // Answering yes to deleting sends the SSID as "NULL"; answering no moves focus to that
        // SSID field and sends nothing.
        QTest::newRow("sin SSID, borrar: Sí") << 1 << QStringList{"LEPSWSSID1=clave"} << QList<bool>{true} << "" << borrar << ""
                                              << "W045=NULL";
        QTest::newRow("sin SSID, borrar: No") << 2 << QStringList{} << QList<bool>{false} << "" << borrar << "LESSID2"
                                              << "";
    }

    void envioRed()
    {
        QFETCH(int, red);
        QFETCH(QStringList, campos);
        QFETCH(QList<bool>, respuestas);
        QFETCH(QString, mensaje);
        QFETCH(QString, pregunta);
        QFETCH(QString, foco);
        QFETCH(QString, peticion);

        Banco b;
        b.ConectaAutorizada();
        Rellena(*b.p, campos);
        b.vista.respuestas = respuestas;
        // All four are set so the test can show that a send clears them; when validation stops the
        // send, ProgramaSoloFicha stays true.
        Cambia(b.p->cadena, [&](CamposCadena& c) {
            c.ProgramaSoloFicha = true;
            c.Boton_Individual = true;
            c.global = true;
            c.Contador_Variable = 9;
        });

        QVERIFY(b.p->wifi->Pulsa(red == 1 ? QStringLiteral("Button26") : QStringLiteral("Button28")));

        QCOMPARE(b.vista.mensajes, mensaje.isEmpty() ? QStringList{} : QStringList{mensaje});
        QCOMPARE(b.vista.preguntas, pregunta.isEmpty() ? QStringList{} : QStringList{kConfirmacion + '|' + pregunta});
        QCOMPARE(b.vista.foco, foco);
        if (peticion.isEmpty()) {
            QVERIFY(b.Peticiones().isEmpty());
            QCOMPARE(b.p->cadena.EnviandoRedWifi, 0);
            QVERIFY(b.p->cadena.ProgramaSoloFicha);
            return;
        }
        QCOMPARE(TextosPeticiones(b.Nuevas()), QStringList{peticion});
        QCOMPARE(b.p->cadena.EnviandoRedWifi, red);
        // The current index is taken from the request text: "W045=Casa".mid(1, 3) is "045".
        QCOMPARE(b.p->cadena.Variable_actual, peticion.mid(1, 3));
        QVERIFY(!b.p->cadena.ProgramaSoloFicha);
        QVERIFY(!b.p->cadena.Boton_Individual);
        QVERIFY(!b.p->cadena.global);
        QCOMPARE(b.p->cadena.Contador_Variable, 0);
        QCOMPARE(b.p->form.Estado(1), QStringLiteral("Acción: Programando ... "));
        QVERIFY(b.vista.registro.contains(QStringLiteral("Enviando red Wifi %1").arg(red)));
    }

    void envioRedSinPlaca()
    {
        Banco b;
        Rellena(*b.p, {"LESSID1=Casa", "LEPSWSSID1=clave"});
        // With no plate the message appears and no single-network send starts.
        b.p->wifi->Pulsa(QStringLiteral("Button26"));
        QCOMPARE(b.vista.mensajes, QStringList{kSinPlaca});
        QCOMPARE(b.p->cadena.EnviandoRedWifi, 0);
    }

    void envioRedCompleto_data()
    {
        QTest::addColumn<int>("red");
        QTest::addColumn<QStringList>("esperadas");
        // Each network is sent in two steps: the SSID, then the password (045/046 for the
        // principal network, 048/049 for the secondary).
        QTest::newRow("principal") << 1 << QStringList{"W045=Casa", "W046=clave"};
        QTest::newRow("secundaria") << 2 << QStringList{"W048=Otra", "W049=clave2"};
    }

    void envioRedCompleto()
    {
        QFETCH(int, red);
        QFETCH(QStringList, esperadas);
        Banco b;
        b.ConectaAutorizada();
        Rellena(*b.p,
                {"LESSID1=Casa", "LEPSWSSID1=clave", "LESSID2=Otra", "LEPSWSSID2=clave2", "LblTestWifi1=✔ Conectado a la red",
                 "LblTestWifi2=✖ No se pudo conectar"});
        const QString otraEtiqueta = red == 1 ? QStringLiteral("LblTestWifi2") : QStringLiteral("LblTestWifi1");
        const QString textoOtra = b.p->Campo(otraEtiqueta);

        b.p->wifi->Pulsa(red == 1 ? QStringLiteral("Button26") : QStringLiteral("Button28"));
        // Both indices come from the expected texts: "W045=Casa" gives "045" and "W046=clave"
        // gives "046".
        const QString ssid = esperadas.at(0).mid(1, 3);
        const QString clave = esperadas.at(1).mid(1, 3);
        QCOMPARE(TextosPeticiones(b.Nuevas()), esperadas.mid(0, 1));

        // Confirmación del SSID (el despachador ya hizo la pausa): la contraseña.
        QVERIFY(b.p->wifi->ContinuaEnvioRedWifi(ssid));
        QCOMPARE(TextosPeticiones(b.Nuevas()), esperadas.mid(1, 1));
        QCOMPARE(b.p->cadena.Variable_actual, clave);
        QCOMPARE(b.p->cadena.EnviandoRedWifi, red);
        QCOMPARE(b.p->Campo(QStringLiteral("Label3")), QStringLiteral("1 / 2"));

        // Confirmación de la contraseña: fin.
        QVERIFY(b.p->wifi->ContinuaEnvioRedWifi(clave));
        QVERIFY(b.Nuevas().isEmpty());
        QCOMPARE(b.p->cadena.EnviandoRedWifi, 0);
        QCOMPARE(b.p->cadena.Contador_Variable, 0);
        QCOMPARE(b.vista.registro.last(), QStringLiteral("Programada red Wifi %1").arg(red));
        QVERIFY(b.p->Campo(red == 1 ? QStringLiteral("LblTestWifi1") : QStringLiteral("LblTestWifi2")).isEmpty());
        QCOMPARE(b.p->Campo(otraEtiqueta), textoOtra);
        QCOMPARE(b.p->form.Estado(1), QStringLiteral("Acción: Ninguna "));
        QCOMPARE(b.p->form.Posicion(QStringLiteral("ProgressBar1")), 100);
        QCOMPARE(b.p->Campo(QStringLiteral("Label3")), QStringLiteral("2 / 2"));
    }

    void continuacionSoloDeSuSecuencia()
    {
        Banco b;
        b.ConectaAutorizada();
        // Sin envío de una red en curso no toma nada.
        QVERIFY(!b.p->wifi->ContinuaEnvioRedWifi(QStringLiteral("045")));
        Cambia(b.p->cadena, [&](CamposCadena& c) { c.EnviandoRedWifi = 1; });
        for (const char* ajeno : {"001", "047", "049x", "061", ""})
            QVERIFY2(!b.p->wifi->ContinuaEnvioRedWifi(QString::fromLatin1(ajeno)), ajeno);
        QVERIFY(b.Peticiones().isEmpty());
        QCOMPARE(b.p->cadena.EnviandoRedWifi, 1);
    }

    void secuenciaTerminadaNoSigue()
    {
        // Una desconexión durante la pausa deja EnviandoRedWifi en 0: la
        // confirmación que llega después no escribe la contraseña.
        Banco b;
        // Keeps the connection pointer so this exact connection can be disconnected later.
        ConexionFalsa* c = b.ConectaAutorizada();
        Rellena(*b.p, {"LESSID1=Casa", "LEPSWSSID1=clave"});
        b.p->wifi->Pulsa(QStringLiteral("Button26"));
        b.Nuevas();
        b.Desconecta(c);
        QVERIFY(!b.p->wifi->ContinuaEnvioRedWifi(QStringLiteral("045")));
        QVERIFY(b.Nuevas().isEmpty());
        QVERIFY(!b.vista.registro.contains(QStringLiteral("Programada red Wifi 1")));
    }

    // --- Ficha completa ---

    void leerFicha()
    {
        Banco b;
        b.ConectaAutorizada();
        Rellena(*b.p, {"LESSID1=a", "LEPSWSSID1=b", "LESSID2=c", "LEPSWSSID2=d", "LblTestWifi1=✔ Conectado a la red"});
        // Button15 reads the sheet with R045, clears the four fields but not the test labels, and
        // sets LeerSoloFicha.
        b.p->wifi->Pulsa(QStringLiteral("Button15"));
        QCOMPARE(b.NuevasTexto(), QStringList{"R045"});
        for (const char* c : {"LESSID1", "LEPSWSSID1", "LESSID2", "LEPSWSSID2"})
            QVERIFY2(b.p->Campo(QString::fromLatin1(c)).isEmpty(), c);
        QCOMPARE(b.p->Campo(QStringLiteral("LblTestWifi1")), QStringLiteral("✔ Conectado a la red"));
        QVERIFY(b.vista.registro.contains(QStringLiteral("Leyendo Ficha Wifi")));
        QVERIFY(b.p->cadena.LeerSoloFicha);
        QCOMPARE(b.p->cadena.Contador_Variable, 0);
        QCOMPARE(b.p->form.Estado(1), QStringLiteral("Acción: Leyendo ... "));
    }

    void enviarFicha_data()
    {
        QTest::addColumn<QStringList>("campos");
        QTest::addColumn<QList<bool>>("respuestas");
        QTest::addColumn<QStringList>("preguntas");
        QTest::addColumn<QString>("mensaje");
        QTest::addColumn<QString>("foco");
        QTest::addColumn<QString>("peticion");
        QTest::addColumn<QStringList>("quedan");

        // Button16 sends the whole sheet starting at W045. A principal SSID that is empty asks p1:
        // no focuses LESSID1 and stops, yes clears LEPSWSSID1 and sends NULL. An empty secondary
        // SSID asks p2 in the same way, but the principal SSID is still sent.
        const QString p1 = kConfirmacion + QStringLiteral("|¿No hay SSID Principal, desea borrar el parámetro?");
        const QString p2 = kConfirmacion + QStringLiteral("|¿No hay SSID Secundario, desea borrar el parámetro?");
        const QStringList completos = {"LESSID1=Casa", "LEPSWSSID1=c1", "LESSID2=Otra", "LEPSWSSID2=c2"};

        QTest::newRow("válida") << completos << QList<bool>{} << QStringList{} << ""
                                << ""
                                << "W045=Casa" << completos;
        QTest::newRow("principal vacía, borrar: No")
            << QStringList{"LEPSWSSID1=c1", "LESSID2=Otra", "LEPSWSSID2=c2"} << QList<bool>{false} << QStringList{p1} << ""
            << "LESSID1"
            << "" << QStringList{"LEPSWSSID1=c1"};
        QTest::newRow("principal vacía, borrar: Sí")
            << QStringList{"LEPSWSSID1=c1", "LESSID2=Otra", "LEPSWSSID2=c2"} << QList<bool>{true} << QStringList{p1} << ""
            << ""
            << "W045=NULL" << QStringList{"LEPSWSSID1=", "LEPSWSSID2=c2"};
        QTest::newRow("sin contraseña principal") << QStringList{"LESSID1=Casa", "LESSID2=Otra", "LEPSWSSID2=c2"} << QList<bool>{}
                                                  << QStringList{} << "Revisar Contraseña principal."
                                                  << "LEPSWSSID1"
                                                  << "" << QStringList{};
        QTest::newRow("secundaria vacía, borrar: No")
            << QStringList{"LESSID1=Casa", "LEPSWSSID1=c1", "LEPSWSSID2=c2"} << QList<bool>{false} << QStringList{p2} << ""
            << "LESSID2"
            << "" << QStringList{"LEPSWSSID2=c2"};
        QTest::newRow("secundaria vacía, borrar: Sí")
            << QStringList{"LESSID1=Casa", "LEPSWSSID1=c1", "LEPSWSSID2=c2"} << QList<bool>{true} << QStringList{p2} << ""
            << ""
            << "W045=Casa" << QStringList{"LEPSWSSID2="};
        QTest::newRow("sin contraseña secundaria") << QStringList{"LESSID1=Casa", "LEPSWSSID1=c1", "LESSID2=Otra"}
                                                   << QList<bool>{} << QStringList{} << "Revisar Contraseña secundaria."
                                                   << "LEPSWSSID2"
                                                   << "" << QStringList{};
        QTest::newRow("redes iguales") << QStringList{"LESSID1=Casa", "LEPSWSSID1=c1", "LESSID2=Casa", "LEPSWSSID2=c2"}
                                       << QList<bool>{} << QStringList{}
                                       << "La Red Secundaria debe ser diferente a la Red Principal. ¡Verifique!"
                                       << "LESSID2"
                                       << "" << QStringList{};
        QTest::newRow("ambas vacías, dos veces Sí") << QStringList{} << QList<bool>{true, true} << QStringList{p1, p2} << ""
                                                    << ""
                                                    << "W045=NULL" << QStringList{"LEPSWSSID1=", "LEPSWSSID2="};
        // Deleting the principal network does not skip the check of the secondary password, so the
        // question comes first and the send then stops at the password message.
        QTest::newRow("principal borrada, secundaria sin clave: primero la pregunta")
            << QStringList{"LESSID2=Otra"} << QList<bool>{true} << QStringList{p1} << "Revisar Contraseña secundaria."
            << "LEPSWSSID2"
            << "" << QStringList{};
    }

    void enviarFicha()
    {
        QFETCH(QStringList, campos);
        QFETCH(QList<bool>, respuestas);
        QFETCH(QStringList, preguntas);
        QFETCH(QString, mensaje);
        QFETCH(QString, foco);
        QFETCH(QString, peticion);
        QFETCH(QStringList, quedan);

        Banco b;
        b.ConectaAutorizada();
        Rellena(*b.p, campos);
        b.vista.respuestas = respuestas;
        // EnviandoRedWifi must still be 0 afterwards, because the whole-sheet send does not use
        // the single-network sequence.
        Cambia(b.p->cadena, [&](CamposCadena& c) {
            c.EnviandoRedWifi = 0;
            c.Boton_Individual = true;
            c.global = true;
        });

        QVERIFY(b.p->wifi->Pulsa(QStringLiteral("Button16")));

        QCOMPARE(b.vista.preguntas, preguntas);
        QCOMPARE(b.vista.mensajes, mensaje.isEmpty() ? QStringList{} : QStringList{mensaje});
        QCOMPARE(b.vista.foco, foco);
        // Each "campo=valor" entry is split at its first '='. An empty value checks that the field
        // was emptied.
        for (const QString& q : quedan)
            QCOMPARE(b.p->Campo(q.section(QLatin1Char('='), 0, 0)), q.section(QLatin1Char('='), 1));
        if (peticion.isEmpty()) {
            QVERIFY(b.Peticiones().isEmpty());
            QVERIFY(!b.p->cadena.ProgramaSoloFicha);
            return;
        }
        QCOMPARE(TextosPeticiones(b.Nuevas()), QStringList{peticion});
        QCOMPARE(b.p->cadena.Variable_actual, QStringLiteral("045"));
        QVERIFY(b.p->cadena.ProgramaSoloFicha);
        QVERIFY(!b.p->cadena.Boton_Individual);
        QVERIFY(!b.p->cadena.global);
        QCOMPARE(b.p->cadena.EnviandoRedWifi, 0);
        QVERIFY(b.vista.registro.contains(QStringLiteral("Enviando Ficha Wifi")));
        QCOMPARE(b.p->form.Estado(1), QStringLiteral("Acción: Programando ... "));
    }

    void sinPlacaNadaSalvoElEscaneo_data()
    {
        QTest::addColumn<QString>("boton");
        // Every action button except the scan (Button14) and the local clear (Button21) gives only
        // the no-plate message, without questions, log lines or field changes.
        for (const char* b : {"Button15", "Button16", "Button25", "Button27", "Button26", "Button28"})
            QTest::newRow(b) << b;
    }

    void sinPlacaNadaSalvoElEscaneo()
    {
        QFETCH(QString, boton);
        Banco b;
        Rellena(*b.p, {"LESSID1=Casa", "LEPSWSSID1=c1", "LESSID2=Otra", "LEPSWSSID2=c2"});
        QVERIFY(b.p->wifi->Pulsa(boton));
        QCOMPARE(b.vista.mensajes, QStringList{kSinPlaca});
        QVERIFY(b.vista.preguntas.isEmpty());
        QCOMPARE(b.p->Campo(QStringLiteral("LESSID1")), QStringLiteral("Casa"));
        QVERIFY(b.vista.registro.isEmpty());
    }

    void botones()
    {
        // Botones lists the handled names in this order. Pulsa returns false for any other name,
        // while for handled names it returns true even when it does nothing.
        QCOMPARE(RedesWifi::Botones(),
                 (QStringList{"Button14", "Button15", "Button16", "Button21", "Button25", "Button26", "Button27", "Button28"}));
        Banco b;
        for (const char* ajeno : {"Button6", "StringGrid1", "RadioButton7", "Nada"})
            QVERIFY2(!b.p->wifi->Pulsa(QString::fromLatin1(ajeno)), ajeno);
    }
};

// Runs the tests with a QCoreApplication and no GUI; the .moc include is needed because the
// Q_OBJECT class is defined in this .cpp.
QTEST_GUILESS_MAIN(TstRedesWifi)
#include "tst_redes_wifi.moc"

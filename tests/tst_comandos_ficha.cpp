// "Leer Ficha", "Enviar Ficha", los "Enviar" de cada servidor y el del Keep Alive.
#include <QtTest>

#include "apoyo/Banco.h"
#include "apoyo/CamposFicha.h"
#include "tabs/ComandosFicha.h"

namespace {

// Una configuración que pasa todas las comprobaciones.
const QStringList kValidos = {"LabeledEdit1=srv.ejemplo",
                              "LabeledEdit2=9001",
                              "LabeledEdit5=resp.ejemplo",
                              "LabeledEdit6=9002",
                              "LabeledEdit7=alt.ejemplo",
                              "LabeledEdit8=9003",
                              "LEKeepAlive=60",
                              "RadioButton1:1",
                              "RadioButton4:1",
                              "RadioButton5:1",
                              "CheckBox2:0",
                              "LabeledEdit9=192.168.1.10",
                              "LabeledEdit10=192.168.1.1",
                              "LabeledEdit11=8.8.8.8",
                              "LabeledEdit12=8.8.4.4",
                              "LabeledEdit13=255.255.255.0",
                              "LabeledEdit14=pool.ntp.org",
                              "LabeledEdit15=123",
                              "ComboBox1=(UTC-06:00)\tMéxico Zona Centro",
                              "LabeledEdit16=1A2B",
                              "LECodigoVerificacion=123456789",
                              "CBCuenta:1",
                              "LabeledEdit29=130",
                              "LabeledEdit30=01",
                              "LabeledEdit31=009",
                              "LabeledEdit32=131",
                              "LabeledEdit33=02",
                              "LabeledEdit34=010",
                              "LabeledEdit17=internet.mx",
                              "LabeledEdit18=usuario",
                              "LabeledEdit19=secreto",
                              "LabeledEdit20=apn2",
                              "LabeledEdit21=usuario2",
                              "LabeledEdit22=secreto2"};

// Expected message when no board is connected. sinPlaca pairs it with fifteen buttons; Button2
// alone uses a different wording.
const QString kSinPlaca = QStringLiteral("No hay placa conectada. ¡Verifique!");

// Lo que el comando escribió en el registro, sin las líneas del enlace.
QStringList RegistroPropio(const VistaPrueba& vista)
{
    // Filters out every line that starts with "Mensaje enviado a: ", so the test compares only
    // what the command itself logged. For example, {"Leyendo Ficha Red", "Mensaje enviado a: x"}
    // reduces to {"Leyendo Ficha Red"}.
    QStringList r;
    for (const QString& l : vista.registro)
        if (!l.startsWith(QLatin1String("Mensaje enviado a: ")))
            r.append(l);
    return r;
}

// Builds one string holding, for every field named in kValidos, its text and its Marcado value,
// joined by '|'. Two snapshots that compare equal show that none of those fields changed text or
// checked state.
QString Instantanea(Programador& p)
{
    QStringList r;
    for (const QString& a : kValidos) {
        // The name is the text before the first '=' or ':'. "CheckBox2:0" gives "CheckBox2", and
        // the colon inside the ComboBox1 time zone value is never reached.
        const QString campo = a.section(QRegularExpression(QStringLiteral("[=:]")), 0, 0);
        r.append(campo + QLatin1Char('=') + p.Campo(campo) + QLatin1Char('/') + QString::number(p.form.Marcado(campo)));
    }
    return r.join(QLatin1Char('|'));
}

}  // namespace

// Each slot builds its own Banco, so no state carries over between rows or tests. A test only gets
// a board when it calls ConectaAutorizada.
class TstComandosFicha : public QObject {
    Q_OBJECT

    // Una fila de envío: cambios sobre la configuración válida, el mensaje y el
    // foco esperados (vacíos si pasa) y la primera petición si pasa.
    void ColumnasEnvio()
    {
        QTest::addColumn<QStringList>("cambios");
        QTest::addColumn<QString>("mensaje");
        QTest::addColumn<QString>("foco");
        // Holds the full text of the one request expected on success, for example
        // "W001=srv.ejemplo". It is left empty in failing rows.
        QTest::addColumn<QString>("peticion");
    }

    // Shared body for every send table. It loads the valid configuration, then applies the row's
    // changes on top, so a later assignment to the same field wins. It then presses the button and
    // checks one of two outcomes: an exact validation message with nothing else touched, or a
    // single request with the programming status shown.
    void CompruebaEnvio(const QString& boton)
    {
        QFETCH(QStringList, cambios);
        QFETCH(QString, mensaje);
        QFETCH(QString, foco);
        QFETCH(QString, peticion);

        Banco b;
        b.ConectaAutorizada();
        // Clearing the log here drops whatever the connection step wrote, so the later checks on
        // RegistroPropio see only this press.
        b.vista.registro.clear();
        Rellena(*b.p, kValidos);
        Rellena(*b.p, cambios);
        // Marks the requests already produced while connecting and filling as seen, so that the
        // later Nuevas calls report only what the button sends.
        b.Nuevas();
        const QString estadoAntes = b.p->form.Estado(1);

        // Pulsa returns true for any known button name, whether or not the command ends up sending
        // anything.
        QVERIFY(b.p->fichas->Pulsa(boton));

        // Failing branch. The test expects exactly one message, focus on the offending field and
        // no request. Variable_actual must stay "000", both flags must stay false, the status must
        // be unchanged and nothing may be logged.
        if (!mensaje.isEmpty()) {
            QCOMPARE(b.vista.mensajes, QStringList{mensaje});
            QCOMPARE(b.vista.foco, foco);
            QVERIFY(b.Nuevas().isEmpty());
            QCOMPARE(b.p->cadena.Variable_actual, QStringLiteral("000"));
            QVERIFY(!b.p->cadena.ProgramaSoloFicha);
            QVERIFY(!b.p->cadena.Boton_Individual);
            QCOMPARE(b.p->form.Estado(1), estadoAntes);
            QVERIFY(RegistroPropio(b.vista).isEmpty());
            return;
        }
        // Passing branch. No message may appear and exactly one new request must go out.
        QCOMPARE(b.vista.mensajes, QStringList{});
        QCOMPARE(TextosPeticiones(b.Nuevas()), QStringList{peticion});
        // Variable_actual takes the three characters after the leading letter. For "W037=130",
        // mid(1, 3) gives "037".
        QCOMPARE(b.p->cadena.Variable_actual, peticion.mid(1, 3));
        QCOMPARE(b.p->form.Estado(1), QStringLiteral("Acción: Programando ... "));
    }

private slots:
    // --- Leer Ficha ---

    void lecturas_data()
    {
        // Columns: the button to press, and fields that must already be empty when the read
        // request leaves. Then "name=value" or "name:0/1" entries that must survive, the single
        // log line, the expected LeerSoloFicha, and the read request ("R" plus three digits).
        QTest::addColumn<QString>("boton");
        QTest::addColumn<QStringList>("vaciados");
        QTest::addColumn<QStringList>("intactos");
        QTest::addColumn<QString>("registro");
        QTest::addColumn<bool>("leerSoloFicha");
        QTest::addColumn<QString>("peticion");

        // In these rows, Servidor, Ethernet and NTP expect LeerSoloFicha false, while Cuenta,
        // Celular and Entradas expect it true.
        QTest::newRow("Servidor") << "Button7" << QStringList{"LabeledEdit1", "LabeledEdit2", "LabeledEdit5", "LabeledEdit6",
                                                              "LabeledEdit7", "LabeledEdit8", "LEKeepAlive"}
                                  << QStringList{"LabeledEdit9=192.168.1.10"} << "Leyendo Ficha Servidor" << false << "R001";
        QTest::newRow("Ethernet") << "Button9"
                                  << QStringList{"LabeledEdit9", "LabeledEdit10", "LabeledEdit11", "LabeledEdit12",
                                                 "LabeledEdit13"}
                                  << QStringList{"CheckBox2:0", "LabeledEdit1=srv.ejemplo"} << "Leyendo Ficha Red" << false
                                  << "R007";
        QTest::newRow("NTP") << "Button11" << QStringList{"LabeledEdit14", "LabeledEdit15"}
                             << QStringList{"ComboBox1=(UTC-06:00)\tMéxico Zona Centro"} << "Leyendo Ficha NTP" << false
                             << "R013";
        QTest::newRow("Cuenta") << "Button13" << QStringList{"LabeledEdit16", "LECodigoVerificacion"} << QStringList{"CBCuenta:1"}
                                << "Leyendo Ficha Cuenta" << true << "R015";
        QTest::newRow("Celular") << "Button1" << QStringList{"LabeledEdit17", "LabeledEdit18", "LabeledEdit19",
                                                             "LabeledEdit20", "LabeledEdit21", "LabeledEdit22"}
                                 << QStringList{"LabeledEdit29=130"} << "Leyendo Ficha Celular" << true << "R027";
        QTest::newRow("Entradas") << "Button19" << QStringList{"LabeledEdit29", "LabeledEdit30", "LabeledEdit31",
                                                               "LabeledEdit32", "LabeledEdit33", "LabeledEdit34"}
                                  << QStringList{"LabeledEdit17=internet.mx"} << "Leyendo Ficha Entradas" << true << "R037";
    }

    void lecturas()
    {
        QFETCH(QString, boton);
        QFETCH(QStringList, vaciados);
        QFETCH(QStringList, intactos);
        QFETCH(QString, registro);
        QFETCH(bool, leerSoloFicha);
        QFETCH(QString, peticion);

        Banco b;
        b.ConectaAutorizada();
        b.vista.registro.clear();
        Rellena(*b.p, kValidos);
        // Preset values that the command must overwrite. Contador_Variable starts at 7 and must
        // end at 0, and LeerSoloFicha starts false so a row expecting true proves the command set
        // it.
        Cambia(b.p->cadena, [&](CamposCadena& c) {
            c.Contador_Variable = 7;
            c.LeerSoloFicha = false;
        });
        // Lo que había en los campos al salir la petición.
        QStringList alEnviar;
        // Captures the listed fields at the moment PeticionEnviada fires. This proves they were
        // cleared before the request left, not afterwards.
        QObject::connect(b.p.get(), &Programador::PeticionEnviada, b.p.get(), [&] {
            for (const QString& c : vaciados)
                alEnviar.append(b.p->Campo(c));
        });

        QVERIFY(b.p->fichas->Pulsa(boton));

        QCOMPARE(b.NuevasTexto(), QStringList{peticion});
        // One empty string per cleared field. For the NTP row that means two empty strings, for
        // LabeledEdit14 and LabeledEdit15.
        QCOMPARE(alEnviar, QStringList(vaciados.size(), QString()));
        // Entries with '=' are compared as text, using everything after the first '=' (so the
        // ComboBox1 value stays whole). Entries with only ':' are compared as a checked state,
        // true when they end in ":1".
        for (const QString& a : intactos) {
            const QString campo = a.section(QRegularExpression(QStringLiteral("[=:]")), 0, 0);
            if (a.contains(QLatin1Char('=')))
                QCOMPARE(b.p->Campo(campo), a.section(QLatin1Char('='), 1));
            else
                QCOMPARE(b.p->form.Marcado(campo), a.endsWith(QLatin1String(":1")));
        }
        QCOMPARE(RegistroPropio(b.vista), QStringList{registro});
        QCOMPARE(b.p->form.Estado(1), QStringLiteral("Acción: Leyendo ... "));
        // The read must let pending events be processed at least once, as counted by the bench
        // view.
        QVERIFY(b.vista.eventosProcesados > 0);
        QCOMPARE(b.p->cadena.LeerSoloFicha, leerSoloFicha);
        // Variable_actual is the request without its leading letter, so "R013" gives "013".
        QCOMPARE(b.p->cadena.Variable_actual, peticion.mid(1));
        QCOMPARE(b.p->cadena.Contador_Variable, 0);
        QVERIFY(b.vista.mensajes.isEmpty());
    }

    // Even with all six radio buttons checked, reading the server sheet must leave every one
    // unchecked. The failure message names the radio button that stayed checked.
    void lecturaServidorApagaLosSeisProtocolos()
    {
        Banco b;
        b.ConectaAutorizada();
        Rellena(*b.p,
                {"RadioButton1:1", "RadioButton2:1", "RadioButton3:1", "RadioButton4:1", "RadioButton5:1", "RadioButton6:1"});
        b.p->fichas->Pulsa(QStringLiteral("Button7"));
        for (int n = 1; n <= 6; ++n)
            QVERIFY2(!b.p->form.Marcado(QStringLiteral("RadioButton%1").arg(n)), qPrintable(QString::number(n)));
    }

    // --- Sin placa: mensaje y nada más, para todos los comandos ---

    void sinPlaca_data()
    {
        // The fifteen names listed in the loop share kSinPlaca. Button2 uses "tarjeta" instead of
        // "placa", so it gets its own row.
        QTest::addColumn<QString>("boton");
        QTest::addColumn<QString>("mensaje");
        for (const char* b : {"Button7", "Button9", "Button11", "Button13", "Button1", "Button19", "Button6", "Button8",
                              "Button10", "BeFP3", "Button20", "Button12", "Button4", "Button5", "BEnviarKeepAlive"})
            QTest::newRow(b) << b << kSinPlaca;
        QTest::newRow("Button2") << "Button2"
                                 << "No hay tarjeta conectada. ¡Verifique!";
    }

    // No ConectaAutorizada call here, so there is no board. Every command must show only its
    // message. The snapshot, status and log stay as they were, and no request exists at all:
    // Peticiones counts every request, not only new ones.
    void sinPlaca()
    {
        QFETCH(QString, boton);
        QFETCH(QString, mensaje);
        Banco b;
        Rellena(*b.p, kValidos);
        const QString antes = Instantanea(*b.p);
        const QString estado = b.p->form.Estado(1);

        QVERIFY(b.p->fichas->Pulsa(boton));

        QCOMPARE(b.vista.mensajes, QStringList{mensaje});
        QCOMPARE(Instantanea(*b.p), antes);
        QVERIFY(b.Peticiones().isEmpty());
        QCOMPARE(b.p->form.Estado(1), estado);
        QVERIFY(b.vista.registro.isEmpty());
        QCOMPARE(b.p->cadena.Variable_actual, QStringLiteral("000"));
    }

    // --- Enviar Ficha: una tabla por comando ---

    void enviaFichaServidor_data()
    {
        ColumnasEnvio();
        // The request carries the main server name taken from LabeledEdit1.
        QTest::newRow("válido") << QStringList{} << ""
                                << ""
                                << "W001=srv.ejemplo";
        QTest::newRow("sin servidor") << QStringList{"LabeledEdit1="} << "Revisar dirección Servidor 1"
                                      << "LabeledEdit1"
                                      << "";
        QTest::newRow("sin puerto") << QStringList{"LabeledEdit2="} << "Revisar dirección Puerto 1"
                                    << "LabeledEdit2"
                                    << "";
        // Servidor is checked before Puerto, so when both are empty only the server message
        // appears.
        QTest::newRow("sin ambos: el servidor primero")
            << QStringList{"LabeledEdit1=", "LabeledEdit2="} << "Revisar dirección Servidor 1"
            << "LabeledEdit1"
            << "";
        // Only the main server and port are required. The backup and alternate pairs may be empty.
        QTest::newRow("respaldo y alternativo vacíos pasan")
            << QStringList{"LabeledEdit5=", "LabeledEdit6=", "LabeledEdit7=", "LabeledEdit8="} << ""
            << ""
            << "W001=srv.ejemplo";
        // A whitespace-only server counts as filled and is sent untouched, three spaces included.
        QTest::newRow("blancos no son vacío") << QStringList{"LabeledEdit1=   "} << ""
                                              << ""
                                              << "W001=   ";
    }
    void enviaFichaServidor() { CompruebaEnvio(QStringLiteral("Button6")); }

    void enviaFichaEthernet_data()
    {
        ColumnasEnvio();
        // With CheckBox2 unchecked the request is "W007=OFF". With it checked it is "W007=ON", and
        // the five address fields may then be empty.
        QTest::newRow("sin DHCP válido") << QStringList{} << ""
                                         << ""
                                         << "W007=OFF";
        QTest::newRow("con DHCP y direcciones vacías")
            << QStringList{"CheckBox2:1", "LabeledEdit9=", "LabeledEdit10=", "LabeledEdit11=", "LabeledEdit12=", "LabeledEdit13="}
            << ""
            << ""
            << "W007=ON";
        QTest::newRow("sin IP") << QStringList{"LabeledEdit9="} << "Revisar dirección IP."
                                << "LabeledEdit9"
                                << "";
        QTest::newRow("sin puerta de enlace") << QStringList{"LabeledEdit10="} << "Revisar dirección Puerta de Enlace."
                                              << "LabeledEdit10"
                                              << "";
        QTest::newRow("sin DNS 1") << QStringList{"LabeledEdit11="} << "Revisar dirección DNS 1"
                                   << "LabeledEdit11"
                                   << "";
        QTest::newRow("sin DNS 2") << QStringList{"LabeledEdit12="} << "Revisar dirección DNS 2"
                                   << "LabeledEdit12"
                                   << "";
        QTest::newRow("sin máscara") << QStringList{"LabeledEdit13="} << "Revisar dirección Máscara de Sub Red"
                                     << "LabeledEdit13"
                                     << "";
        // The mask and the gateway are both emptied, but the gateway is reported. The fields are
        // checked in the order IP, gateway, DNS 1, DNS 2, mask, whatever order the changes were
        // made in.
        QTest::newRow("el primero que falla")
            << QStringList{"LabeledEdit13=", "LabeledEdit10="} << "Revisar dirección Puerta de Enlace."
            << "LabeledEdit10"
            << "";
    }
    void enviaFichaEthernet() { CompruebaEnvio(QStringLiteral("Button8")); }

    void enviaFichaNtp_data()
    {
        ColumnasEnvio();
        // The NTP request carries the server name. The server is checked before the time zone.
        QTest::newRow("válido") << QStringList{} << ""
                                << ""
                                << "W013=pool.ntp.org";
        QTest::newRow("sin servidor") << QStringList{"LabeledEdit14="} << "Revisar dirección servidor."
                                      << "LabeledEdit14"
                                      << "";
        QTest::newRow("sin zona") << QStringList{"ComboBox1="} << "Revisar zona horaria."
                                  << "ComboBox1"
                                  << "";
    }
    void enviaFichaNtp() { CompruebaEnvio(QStringLiteral("Button10")); }

    void enviaFichaCuenta_data()
    {
        ColumnasEnvio();
        QTest::newRow("válido") << QStringList{} << ""
                                << ""
                                << "W015=1A2B";
        // Eight characters and an empty code are rejected with the nine-character message. The row
        // "código de 10 pasa" shows that a ten-character code is accepted.
        QTest::newRow("código de 8") << QStringList{"LECodigoVerificacion=12345678"}
                                     << "Revisar Código de verificación, debe tener 9 caracteres."
                                     << "LECodigoVerificacion"
                                     << "";
        QTest::newRow("código vacío") << QStringList{"LECodigoVerificacion="}
                                      << "Revisar Código de verificación, debe tener 9 caracteres."
                                      << "LECodigoVerificacion"
                                      << "";
        QTest::newRow("código de 10 pasa") << QStringList{"LECodigoVerificacion=1234567890"} << ""
                                           << ""
                                           << "W015=1A2B";
    }
    void enviaFichaCuenta() { CompruebaEnvio(QStringLiteral("BeFP3")); }

    void enviaFichaCuentaVacia()
    {
        // Con la cuenta vacía el botón está deshabilitado; el mensaje queda
        // para quien llame al comando directamente.
        Banco b;
        b.ConectaAutorizada();
        Rellena(*b.p, kValidos);
        Rellena(*b.p, {"LabeledEdit16="});
        QVERIFY(b.p->fichas->Pulsa(QStringLiteral("BeFP3")));
        QVERIFY(b.vista.mensajes.isEmpty());
        // EnviaFicha runs the command without the enabled-button gate that Pulsa applies, so the
        // empty-account check is reached and reports on LabeledEdit16.
        b.p->fichas->EnviaFicha(QStringLiteral("BeFP3"));
        QCOMPARE(b.vista.mensajes, QStringList{"Revisar número de cuenta."});
        QCOMPARE(b.vista.foco, QStringLiteral("LabeledEdit16"));
        QVERIFY(b.Peticiones().isEmpty());
    }

    void enviaFichaEntradas_data()
    {
        ColumnasEnvio();
        // The request carries the input 1 report code from LabeledEdit29.
        QTest::newRow("válido") << QStringList{} << ""
                                << ""
                                << "W037=130";
        // For input 1, a two-digit report code, a one-digit partition and a two-digit zone are
        // each rejected on their own, against the valid 130, 01 and 009.
        QTest::newRow("reporte 1 corto") << QStringList{"LabeledEdit29=13"} << "Revisar código de reporte entrada 1."
                                         << "LabeledEdit29"
                                         << "";
        QTest::newRow("partición 1 corta") << QStringList{"LabeledEdit30=1"} << "Revisar partición entrada 1."
                                           << "LabeledEdit30"
                                           << "";
        QTest::newRow("zona 1 con 00") << QStringList{"LabeledEdit31=00"} << "Revisar zona entrada 1."
                                       << "LabeledEdit31"
                                       << "";
        QTest::newRow("reporte 2 vacío") << QStringList{"LabeledEdit32="} << "Revisar código de reporte entrada 2."
                                         << "LabeledEdit32"
                                         << "";
        QTest::newRow("partición 2 vacía") << QStringList{"LabeledEdit33="} << "Revisar partición entrada 2."
                                           << "LabeledEdit33"
                                           << "";
        QTest::newRow("zona 2 vacía") << QStringList{"LabeledEdit34="} << "Revisar zona entrada 2."
                                      << "LabeledEdit34"
                                      << "";
        // For input 2, only emptiness is rejected. Short values such as "1", "2" and "00" still
        // pass.
        QTest::newRow("entrada 2 corta pasa") << QStringList{"LabeledEdit32=1", "LabeledEdit33=2", "LabeledEdit34=00"} << ""
                                              << ""
                                              << "W037=130";
    }
    void enviaFichaEntradas() { CompruebaEnvio(QStringLiteral("Button20")); }

    void enviaFichaCelular_data()
    {
        ColumnasEnvio();
        // The request carries APN 1. Only LabeledEdit17 is required, and user, password and the
        // second APN may be empty.
        QTest::newRow("válido") << QStringList{} << ""
                                << ""
                                << "W027=internet.mx";
        QTest::newRow("sin APN 1") << QStringList{"LabeledEdit17="} << "Revisar APN 1."
                                   << "LabeledEdit17"
                                   << "";
        QTest::newRow("resto vacío pasa") << QStringList{"LabeledEdit18=", "LabeledEdit19=", "LabeledEdit20="} << ""
                                          << ""
                                          << "W027=internet.mx";
    }
    void enviaFichaCelular() { CompruebaEnvio(QStringLiteral("Button12")); }

    // --- "Enviar" de cada servidor ---

    void enviaServidorPrincipal_data()
    {
        ColumnasEnvio();
        // The main server's own button applies the same two checks as the server sheet and sends
        // the same W001 request.
        QTest::newRow("válido") << QStringList{} << ""
                                << ""
                                << "W001=srv.ejemplo";
        QTest::newRow("sin servidor") << QStringList{"LabeledEdit1="} << "Revisar dirección Servidor 1"
                                      << "LabeledEdit1"
                                      << "";
        QTest::newRow("sin puerto") << QStringList{"LabeledEdit2="} << "Revisar dirección Puerto 1"
                                    << "LabeledEdit2"
                                    << "";
    }
    void enviaServidorPrincipal() { CompruebaEnvio(QStringLiteral("Button2")); }

    void enviaServidorRespaldo_data()
    {
        ColumnasEnvio();
        // The backup button checks only LabeledEdit5 and LabeledEdit6 and sends W003. The last row
        // shows that an empty main server does not block it.
        QTest::newRow("válido") << QStringList{} << ""
                                << ""
                                << "W003=resp.ejemplo";
        QTest::newRow("sin servidor") << QStringList{"LabeledEdit5="} << "Revisar dirección Servidor 2"
                                      << "LabeledEdit5"
                                      << "";
        QTest::newRow("sin puerto") << QStringList{"LabeledEdit6="} << "Revisar dirección Puerto 2"
                                    << "LabeledEdit6"
                                    << "";
        QTest::newRow("el principal no importa") << QStringList{"LabeledEdit1=", "LabeledEdit2="} << ""
                                                 << ""
                                                 << "W003=resp.ejemplo";
    }
    void enviaServidorRespaldo() { CompruebaEnvio(QStringLiteral("Button4")); }

    void enviaServidorAlternativo_data()
    {
        ColumnasEnvio();
        // The alternate button checks LabeledEdit7 and LabeledEdit8 and sends W005.
        QTest::newRow("válido") << QStringList{} << ""
                                << ""
                                << "W005=alt.ejemplo";
        QTest::newRow("sin servidor") << QStringList{"LabeledEdit7="} << "Revisar dirección Servidor Alternativo"
                                      << "LabeledEdit7"
                                      << "";
        QTest::newRow("sin puerto") << QStringList{"LabeledEdit8="} << "Revisar dirección Puerto Alternativo"
                                    << "LabeledEdit8"
                                    << "";
    }
    void enviaServidorAlternativo() { CompruebaEnvio(QStringLiteral("Button5")); }

    // --- Keep Alive ---

    void enviaKeepAlive_data()
    {
        ColumnasEnvio();
        // The Keep Alive request is "W061=" followed by the corrected value. Empty, non-numeric,
        // negative and below-five values are sent as 5, 5 itself passes, and there is no upper cap
        // (32768 goes through).
        QTest::newRow("60") << QStringList{} << ""
                            << ""
                            << "W061=60";
        QTest::newRow("vacío es 5") << QStringList{"LEKeepAlive="} << ""
                                    << ""
                                    << "W061=5";
        QTest::newRow("no número es 5") << QStringList{"LEKeepAlive=abc"} << ""
                                        << ""
                                        << "W061=5";
        QTest::newRow("3 es 5") << QStringList{"LEKeepAlive=3"} << ""
                                << ""
                                << "W061=5";
        QTest::newRow("negativo es 5") << QStringList{"LEKeepAlive=-20"} << ""
                                       << ""
                                       << "W061=5";
        QTest::newRow("5 queda") << QStringList{"LEKeepAlive=5"} << ""
                                 << ""
                                 << "W061=5";
        QTest::newRow("sin tope") << QStringList{"LEKeepAlive=32768"} << ""
                                  << ""
                                  << "W061=32768";
        // Surrounding blanks are trimmed from the value sent, so " 7 " is sent as 7.
        QTest::newRow("blancos fuera") << QStringList{"LEKeepAlive= 7 "} << ""
                                       << ""
                                       << "W061=7";
    }
    void enviaKeepAlive() { CompruebaEnvio(QStringLiteral("BEnviarKeepAlive")); }

    void keepAliveCorrigeElCampo_data()
    {
        // texto is written to the field. queda is what the field must hold afterwards, and valor
        // is what ValorKeepAlive must return.
        QTest::addColumn<QString>("texto");
        QTest::addColumn<QString>("queda");
        QTest::addColumn<QString>("valor");
        QTest::newRow("vacío") << ""
                               << "5"
                               << "5";
        QTest::newRow("letras") << "x1"
                                << "5"
                                << "5";
        QTest::newRow("4") << "4"
                           << "5"
                           << "5";
        // A valid value with blanks keeps its blanks in the field, while the returned value is
        // trimmed to "7".
        QTest::newRow("blancos alrededor") << " 7 "
                                           << " 7 "
                                           << "7";
        QTest::newRow("32768") << "32768"
                               << "32768"
                               << "32768";
        // 99999999999 exceeds the largest 32-bit int (2147483647), so it is treated like any
        // invalid text: the field is reset to 5.
        QTest::newRow("desborda un entero") << "99999999999"
                                            << "5"
                                            << "5";
    }
    void keepAliveCorrigeElCampo()
    {
        QFETCH(QString, texto);
        QFETCH(QString, queda);
        QFETCH(QString, valor);
        Banco b;
        // ValorKeepAlive both returns the value and rewrites the field, so the field is checked
        // after the call.
        b.p->PonCampo(QStringLiteral("LEKeepAlive"), texto);
        QCOMPARE(ValorKeepAlive(b.p->form), valor);
        QCOMPARE(b.p->Campo(QStringLiteral("LEKeepAlive")), queda);
        // The field is restored before AjustaKeepAliveMinimo runs, which must leave it in the same
        // state ValorKeepAlive did.
        b.p->PonCampo(QStringLiteral("LEKeepAlive"), texto);
        AjustaKeepAliveMinimo(b.p->form);
        QCOMPARE(b.p->Campo(QStringLiteral("LEKeepAlive")), queda);
    }

    // --- Campos de gobierno y registro de cada envío ---

    void gobierno_data()
    {
        // Columns for the state each command writes: the log lines, then Boton_Individual,
        // ProgramaSoloFicha, global and Contador_Variable after the press.
        QTest::addColumn<QString>("boton");
        QTest::addColumn<QStringList>("registro");
        QTest::addColumn<bool>("botonIndividual");
        QTest::addColumn<bool>("programaSoloFicha");
        QTest::addColumn<bool>("global");
        QTest::addColumn<int>("contador");

        // Sheet sends log one line, clear Boton_Individual and global, set ProgramaSoloFicha, and
        // reset the counter from 99 to 0.
        QTest::newRow("Servidor") << "Button6" << QStringList{"Enviando Ficha Servidor"} << false << true << false << 0;
        QTest::newRow("Ethernet") << "Button8" << QStringList{"Enviando Ficha Red"} << false << true << false << 0;
        QTest::newRow("NTP") << "Button10" << QStringList{"Enviando Ficha NTP"} << false << true << false << 0;
        QTest::newRow("Cuenta") << "BeFP3" << QStringList{"Enviando Ficha Cuenta"} << false << true << false << 0;
        QTest::newRow("Entradas") << "Button20" << QStringList{"Enviando Ficha Entradas"} << false << true << false << 0;
        // Celular no toca Boton_Individual ni global.
        QTest::newRow("Celular") << "Button12" << QStringList{"Enviando Ficha Celular"} << true << true << true << 0;
        // The three individual server buttons log nothing, keep Boton_Individual true and
        // ProgramaSoloFicha false. They set the counter to 0, 2 and 4 respectively.
        QTest::newRow("servidor principal") << "Button2" << QStringList{} << true << false << false << 0;
        QTest::newRow("servidor respaldo") << "Button4" << QStringList{} << true << false << false << 2;
        QTest::newRow("servidor alternativo") << "Button5" << QStringList{} << true << false << false << 4;
        // Keep Alive logs its line and clears Boton_Individual, ProgramaSoloFicha, global and the
        // counter.
        QTest::newRow("Keep Alive") << "BEnviarKeepAlive" << QStringList{"Enviando Tiempo Keep Alive"} << false << false << false
                                    << 0;
    }

    void gobierno()
    {
        QFETCH(QString, boton);
        QFETCH(QStringList, registro);
        QFETCH(bool, botonIndividual);
        QFETCH(bool, programaSoloFicha);
        QFETCH(bool, global);
        QFETCH(int, contador);

        Banco b;
        b.ConectaAutorizada();
        b.vista.registro.clear();
        Rellena(*b.p, kValidos);
        // Every flag is preset to the opposite of what most commands write, and the counter to 99,
        // so any field a command writes shows up as a change.
        Cambia(b.p->cadena, [&](CamposCadena& c) {
            c.Boton_Individual = true;
            c.ProgramaSoloFicha = false;
            c.global = true;
            c.LeerSoloFicha = true;
            c.Contador_Variable = 99;
        });

        QVERIFY(b.p->fichas->Pulsa(boton));

        QCOMPARE(RegistroPropio(b.vista), registro);
        QCOMPARE(b.p->cadena.Boton_Individual, botonIndividual);
        QCOMPARE(b.p->cadena.ProgramaSoloFicha, programaSoloFicha);
        QCOMPARE(b.p->cadena.global, global);
        QCOMPARE(b.p->cadena.Contador_Variable, contador);
        // LeerSoloFicha was preset true and must still be true, so none of these send commands
        // clears it.
        QVERIFY(b.p->cadena.LeerSoloFicha);
        QCOMPARE(b.p->form.Estado(1), QStringLiteral("Acción: Programando ... "));
    }

    void avanceAntesDeEnviar_data()
    {
        // Reads ProgressBar1 at the moment the first request leaves, after the bar was preset to
        // 80.
        QTest::addColumn<QString>("boton");
        QTest::addColumn<QStringList>("cambios");
        QTest::addColumn<int>("avance");
        // Only Ethernet without DHCP expects 16 at send time. Every other row expects 0, so in all
        // rows the preset 80 is replaced before the request goes out.
        QTest::newRow("Ethernet sin DHCP") << "Button8" << QStringList{"CheckBox2:0"} << 16;
        QTest::newRow("Ethernet con DHCP") << "Button8" << QStringList{"CheckBox2:1"} << 0;
        QTest::newRow("Servidor") << "Button6" << QStringList{} << 0;
        QTest::newRow("servidor respaldo") << "Button4" << QStringList{} << 0;
        QTest::newRow("Keep Alive") << "BEnviarKeepAlive" << QStringList{} << 0;
    }

    void avanceAntesDeEnviar()
    {
        QFETCH(QString, boton);
        QFETCH(QStringList, cambios);
        QFETCH(int, avance);
        Banco b;
        b.ConectaAutorizada();
        Rellena(*b.p, kValidos);
        Rellena(*b.p, cambios);
        b.p->avance->PonAvance(80);
        // Starts at -1 so that a press sending no request fails the comparison instead of matching
        // 0.
        int alEnviar = -1;
        QObject::connect(b.p.get(), &Programador::PeticionEnviada, b.p.get(),
                         [&] { alEnviar = b.p->form.Posicion(QStringLiteral("ProgressBar1")); });
        b.p->fichas->Pulsa(boton);
        QCOMPARE(alEnviar, avance);
    }

    // --- Secuencias y botones ---

    void comandoAnulaLaPausaPendiente()
    {
        // A 500 ms pause with a callback is pending when Button9 is pressed. Advancing the clock
        // by 1000 would fire it, so siguio staying false shows the read command cancelled the
        // pause.
        Banco b;
        b.ConectaAutorizada();
        Rellena(*b.p, kValidos);
        bool siguio = false;
        b.p->pausa.Pausa(500, [&] { siguio = true; });
        b.p->fichas->Pulsa(QStringLiteral("Button9"));
        b.reloj.Avanza(1000);
        QVERIFY(!siguio);
    }

    // Counterpart of the test above. A send rejected by validation (empty LabeledEdit1) must leave
    // the pending pause alone, so the callback still fires after the clock passes 500.
    void comprobacionFallidaNoTocaLaCadena()
    {
        Banco b;
        b.ConectaAutorizada();
        Rellena(*b.p, kValidos);
        Rellena(*b.p, {"LabeledEdit1="});
        bool siguio = false;
        b.p->pausa.Pausa(500, [&] { siguio = true; });
        b.p->fichas->Pulsa(QStringLiteral("Button6"));
        b.reloj.Avanza(1000);
        QVERIFY(siguio);
    }

    void botones()
    {
        // Botones returns the sixteen handled names sorted as strings. "BEnviarKeepAlive" precedes
        // "BeFP3" because 'E' sorts before 'e', and "Button19" precedes "Button2".
        QCOMPARE(ComandosFicha::Botones(),
                 (QStringList{"BEnviarKeepAlive", "BeFP3", "Button1", "Button10", "Button11", "Button12", "Button13", "Button19",
                              "Button2", "Button20", "Button4", "Button5", "Button6", "Button7", "Button8", "Button9"}));
        Banco b;
        // Names outside the list, the empty string included, make Pulsa return false and show no
        // message, even without a board.
        for (const char* ajeno : {"Button17", "Button18", "Button14", "Button15", "BLeerBus", "Nada", ""})
            QVERIFY2(!b.p->fichas->Pulsa(QString::fromUtf8(ajeno)), ajeno);
        QVERIFY(b.vista.mensajes.isEmpty());
    }

    void botonDeshabilitadoNoHaceNada()
    {
        Banco b;
        b.ConectaAutorizada();
        Rellena(*b.p, kValidos);
        // A three-character account leaves BeFP3 disabled. Pulsa still returns true because the
        // name is known, but no request and no message follow.
        Rellena(*b.p, {"LabeledEdit16=1A2"});
        QVERIFY(!b.p->form.Habilitado(QStringLiteral("BeFP3")));
        QVERIFY(b.p->fichas->Pulsa(QStringLiteral("BeFP3")));
        QVERIFY(b.Peticiones().isEmpty());
        QVERIFY(b.vista.mensajes.isEmpty());
    }
};

// The GUI-less entry point runs the tests without a graphical application. The class has Q_OBJECT
// inside this source file, so the generated moc file is included at the end.
QTEST_GUILESS_MAIN(TstComandosFicha)
#include "tst_comandos_ficha.moc"

// Enlace con la placa: control de envío, envíos, conexión y desconexión,
// y el servidor TCP de verdad sobre loopback.
#include <QTcpServer>
#include <QTcpSocket>
#include <QtTest>

#include "apoyo/Banco.h"
#include "link/ConfirmacionEscritura.h"
#include "link/LectorLineas.h"
#include "link/Trama.h"

namespace {
Ajustes AjustesLoopback()
{
    Ajustes a;
    // Loopback tests use these settings. They bind with port 0 and read the port actually assigned
    // back through Puerto().
    a.Pon(Clave::PuertoTcp, 0);
    return a;
}

// Espera (con bucle de eventos real, sin pausas fijas) a que se cumpla algo.
template <typename F>
bool Espera(F&& condicion, int ms = 5000)
{
    // Runs the event loop until the condition holds or ms milliseconds pass, and returns whether
    // it held, so sockets and signals make progress while waiting.
    return QTest::qWaitFor(std::forward<F>(condicion), ms);
}
}

class TstEnlace : public QObject {
    Q_OBJECT
private slots:
    // An authorised chain lets everything through. An unauthorised chain that is reading the card
    // lets through only reads of 022, 036 and 016. A write to 022 and reads of 001 or 023 are
    // blocked, and with neither flag set even 001 is blocked.
    void controlDeEnvio_data()
    {
        QTest::addColumn<bool>("autorizado");
        QTest::addColumn<bool>("leyendo");
        QTest::addColumn<QString>("indice");
        QTest::addColumn<bool>("escritura");
        QTest::addColumn<bool>("pasa");
        QTest::newRow("autorizado lee") << true << false << "001" << false << true;
        QTest::newRow("autorizado escribe") << true << false << "022" << true << true;
        QTest::newRow("sin código lee 001") << false << false << "001" << false << false;
        QTest::newRow("identificando lee 022") << false << true << "022" << false << true;
        QTest::newRow("identificando escribe 022") << false << true << "022" << true << false;
        QTest::newRow("identificando lee 036") << false << true << "036" << false << true;
        QTest::newRow("identificando lee 016") << false << true << "016" << false << true;
        QTest::newRow("identificando lee 001") << false << true << "001" << false << false;
        QTest::newRow("identificando lee 023") << false << true << "023" << false << false;
    }
    void controlDeEnvio()
    {
        QFETCH(bool, autorizado);
        QFETCH(bool, leyendo);
        QFETCH(QString, indice);
        QFETCH(bool, escritura);
        QFETCH(bool, pasa);
        Banco b;
        Cambia(b.p->cadena, [&](CamposCadena& c) {
            c.Autorizado = autorizado;
            c.Leyendo_Tarjeta = leyendo;
            // Every flag starts set and EnviandoRedWifi starts at 2, so it is visible whether a
            // block clears them.
            c.global = c.LeerSoloFicha = c.ProgramaSoloFicha = c.Boton_Individual = true;
            c.EnviandoRedWifi = 2;
        });
        QCOMPARE(b.p->enlace->PermiteComunicacion(indice, escritura), pasa);
        // If the send passes, the flags are untouched and nothing is logged. If it is blocked, all
        // four flags and EnviandoRedWifi drop to 0, the status bar and the log explain why, and no
        // message box appears.
        if (pasa) {
            QVERIFY(b.p->cadena.global);
            QCOMPARE(b.p->cadena.EnviandoRedWifi, 2);
            QVERIFY(b.vista.registro.isEmpty());
        } else {
            QVERIFY(!b.p->cadena.global && !b.p->cadena.LeerSoloFicha && !b.p->cadena.ProgramaSoloFicha
                    && !b.p->cadena.Boton_Individual);
            QCOMPARE(b.p->cadena.EnviandoRedWifi, 0);
            QCOMPARE(b.p->form.Estado(1), QString("Acción: Bloqueada, código de verificación incorrecto "));
            QCOMPARE(b.vista.registro, QStringList{"Bloqueado #" + indice + ": código de verificación incorrecto"});
            QVERIFY(b.vista.mensajes.isEmpty());
        }
    }

    void envioSinPlacaNoHaceNada()
    {
        Banco b;
        Cambia(b.p->cadena, [&](CamposCadena& c) { c.Autorizado = true; });
        b.p->enlace->Lee_QRL("001");
        b.p->enlace->programa_QRL("002", "9001");
        QVERIFY(b.Peticiones().isEmpty());
        QVERIFY(b.vista.mensajes.isEmpty());
        QVERIFY(b.vista.registro.isEmpty());
    }

    // Un valor que no viaja tal cual no sale: ni recortado ni a medias. La
    // cadena termina, nada queda esperando confirmación, y se dice por qué
    // sin mostrar el valor (puede ser una contraseña).
    void valorQueNoViajaNoSale_data()
    {
        QTest::addColumn<QString>("datos");
        QTest::addColumn<QString>("motivo");
        QTest::newRow("corchete") << "Mi]Red"
                                  << "lleva «]», que en la trama marca el final del valor";
        QTest::newRow("CR") << "a\rb"
                            << "lleva un salto de línea";
        QTest::newRow("LF") << "a\nb"
                            << "lleva un salto de línea";
        QTest::newRow("fuera de Windows-1252") << "clave☃"
                                               << "lleva un carácter que la placa no puede recibir (solo los de Windows-1252)";
        QTest::newRow("no cabe en una trama")
            << QString(kLargoMaximoDatos + 1, u'x') << "tiene 4090 caracteres y no cabe en una trama (como máximo 4089)";
    }
    void valorQueNoViajaNoSale()
    {
        QFETCH(QString, datos);
        QFETCH(QString, motivo);
        Banco b;
        ConexionFalsa* c = b.ConectaAutorizada(QStringLiteral("QRL-AIR2"));
        // Puts the chain in the middle of a send at parameter 045. A rejected value must stop it,
        // leaving global false and Variable_actual at "000".
        Cambia(b.p->cadena, [](CamposCadena& k) {
            k.global = true;
            k.Contador_Variable = 44;
            k.Variable_actual = QStringLiteral("045");
        });
        b.vista.registro.clear();
        c->enviado.clear();
        b.p->enlace->programa_QRL(QStringLiteral("045"), datos);
        QVERIFY(c->enviado.isEmpty());
        // No acknowledgement timer starts, so nothing waits for a reply to a frame that was never
        // sent.
        QVERIFY(!b.p->confirmacion->FTimerAck.Activo());
        QVERIFY(!b.p->cadena.global);
        QCOMPARE(b.p->cadena.Variable_actual, QStringLiteral("000"));
        QCOMPARE(b.p->form.Estado(1), QStringLiteral("Acción: Envío detenido, valor que no se puede enviar "));
        QCOMPARE(b.vista.mensajes,
                 QStringList{"No se envió el parámetro 045: su valor " + motivo + ". Corríjalo y vuelva a enviar."});
        QCOMPARE(b.vista.registro, QStringList{"No enviado #045: su valor " + motivo});
        // Short values must not be echoed in the message. The 4090-character row is excluded from
        // this check.
        if (datos.size() < 20)
            QVERIFY(!b.vista.mensajes.first().contains(datos));
        // Lo que sí viaja, sale tal cual.
        b.p->enlace->programa_QRL(QStringLiteral("045"), QStringLiteral("Año € d’x [1"));
        QCOMPARE(c->enviado.size(), 1);
        QVERIFY(c->enviado.first().contains("#045[A\xF1o \x80 d\x92x [1]"));
    }

    void envioVaALaPrimeraConectada()
    {
        Banco b;
        ConexionFalsa* primera = b.Conecta("10.0.0.1");
        ConexionFalsa* segunda = b.Conecta("10.0.0.2");
        Cambia(b.p->cadena, [&](CamposCadena& c) { c.Autorizado = true; });
        b.vista.registro.clear();
        b.p->enlace->Lee_QRL("001");
        // The frame starts with LF and ends with CR, and the read carries empty brackets. Only the
        // first connection receives it, and the log names that connection's address.
        QCOMPARE(primera->enviado, QList<QByteArray>{QByteArray("\n51E30006#001[]\r")});
        QVERIFY(segunda->enviado.isEmpty());
        QCOMPARE(b.vista.registro.last(), QString("Mensaje enviado a: 10.0.0.1"));

        // Lectura con la primera caída: mensaje y nada más.
        primera->conectada = false;
        b.p->enlace->Lee_QRL("001");
        QCOMPARE(b.vista.mensajes, QStringList{"No hay placa conectada para el envío de datos, ¡Verifique!"});
        QVERIFY(segunda->enviado.isEmpty());

        // La escritura prueba la siguiente y arranca la espera de confirmación.
        b.p->enlace->programa_QRL("002", "9001");
        QCOMPARE(b.vista.mensajes.size(), 2);
        QCOMPARE(segunda->enviado, QList<QByteArray>{QByteArray("\nFBFF000A#002[9001]\r")});
    }

    void conexionYDesconexion()
    {
        Banco b;
        b.p->form.PonVisible("FBuscarPlaca", true);
        b.p->PonCampo("LabeledEdit3", "QRL-AIR2");
        b.p->PonCampo("LabeledEdit1", "servidor");
        b.p->placa.Mac_Add = "AA";
        ConexionFalsa* c = b.Conecta("192.0.2.7");
        QVERIFY(b.p->cadena.cliente_tarjeta);
        QVERIFY(!b.p->cadena.Autorizado && !b.p->cadena.VerificacionHecha);
        QVERIFY(b.p->placa.Mac_Add.isEmpty());
        QVERIFY(b.p->Campo("LabeledEdit3").isEmpty());
        QCOMPARE(b.p->Campo("LabeledEdit1"), QString("servidor"));
        QVERIFY(!b.p->form.Visible("FBuscarPlaca"));
        QVERIFY(b.p->form.Visible("FEsperaPlaca"));
        QVERIFY(!b.p->form.Habilitado("PageControl1"));
        QVERIFY(b.p->form.Habilitado("ToolButton10") && b.p->form.Habilitado("DesconectarPlaca1"));
        QVERIFY(!b.p->form.Habilitado("ToolButton8") && !b.p->form.Habilitado("BuscarPlaca1"));
        QCOMPARE(b.p->form.Estado(0), QString("Placa Conectada"));
        QCOMPARE(b.vista.registro.last(), QString("Placa Conectada"));

        // Authorisation and the Wi-Fi send are set on purpose so that the disconnect can be seen
        // clearing them.
        Cambia(b.p->cadena, [&](CamposCadena& c) {
            c.Autorizado = true;
            c.EnviandoRedWifi = 1;
        });
        b.Desconecta(c);
        QVERIFY(!b.p->cadena.cliente_tarjeta && !b.p->cadena.Autorizado);
        QCOMPARE(b.p->cadena.EnviandoRedWifi, 0);
        QVERIFY(b.p->enlace->ClientList.isEmpty());
        QCOMPARE(b.p->form.Estado(0), QString("Esperando Tarjeta "));
        QCOMPARE(b.vista.registro.last(), QString("Placa Desconectada 192.0.2.7"));
        QCOMPARE(b.vista.mensajes, QStringList{"Placa desconectada: 192.0.2.7"});
        QCOMPARE(b.p->form.Texto("Form1"), QString("Programador Quorel 2.10 V261006"));
        QVERIFY(!b.p->form.Habilitado("PageControl1"));  // se queda como estaba
        QVERIFY(b.p->form.Habilitado("ToolButton8"));
    }

    // La placa atendida se va en medio de una lectura: la barra de estado
    // vuelve a "Ninguna"; la de otra placa que se va no toca la cadena.
    void desconectarEnMedioDeUnaCadena()
    {
        Banco b;
        ConexionFalsa* c = b.ConectaAutorizada();
        // Button7 starts a read, which puts "Leyendo" in the status bar.
        QVERIFY(b.p->Pulsa("Button7"));
        QCOMPARE(b.p->form.Estado(1), QString("Acción: Leyendo ... "));
        ConexionFalsa* otra = b.Conecta("10.0.0.9");
        // When a board other than the one being served leaves, the status bar keeps showing the
        // running action.
        b.Desconecta(otra);
        QCOMPARE(b.p->form.Estado(1), QString("Acción: Leyendo ... "));
        b.Desconecta(c);
        QCOMPARE(b.p->form.Estado(1), QString("Acción: Ninguna "));
    }

    void dosPlacasYUnaSeVa()
    {
        Banco b;
        ConexionFalsa* a = b.Conecta("10.0.0.1");
        b.Conecta("10.0.0.2");
        b.Desconecta(a);
        QVERIFY(!b.p->cadena.cliente_tarjeta);
        QCOMPARE(b.p->enlace->ClientList.size(), 1);
    }

    // A line ends at CR, and the CR is kept in the line. Text without a CR stays pending. A line
    // past the limit is dropped up to the next CR, including the 100 'y' bytes that arrive in a
    // later chunk, while 8192 bytes plus CR are still accepted.
    void lectorLineas_data()
    {
        QTest::addColumn<QList<QByteArray>>("trozos");
        QTest::addColumn<QList<QByteArray>>("lineas");
        using L = QList<QByteArray>;
        QTest::newRow("una") << L{"abc\r"} << L{"abc\r"};
        QTest::newRow("partida") << L{"ab", "c\rde", "f\r"} << L{"abc\r", "def\r"};
        QTest::newRow("dos juntas") << L{"a\rb\r"} << L{"a\r", "b\r"};
        QTest::newRow("sin CR") << L{"abc"} << L{};
        QTest::newRow("larga se descarta, la siguiente vale")
            << L{QByteArray(9000, 'x'), QByteArray(100, 'y') + "\rok\r"} << L{"ok\r"};
        QTest::newRow("justo en el límite") << L{QByteArray(8192, 'z') + "\r"} << L{QByteArray(8192, 'z') + "\r"};
    }
    void lectorLineas()
    {
        QFETCH(QList<QByteArray>, trozos);
        QFETCH(QList<QByteArray>, lineas);
        LectorLineas lector;
        QList<QByteArray> r;
        for (const QByteArray& t : trozos)
            r += lector.Agrega(t);
        QCOMPARE(r, lineas);
        // Whatever arrives, the pending buffer never grows past the default limit.
        QVERIFY(lector.Pendientes() <= LectorLineas::kLimitePorOmision);
    }

    // --- Servidor real sobre loopback ---

    void servidorRecibeLaPrimeraLinea()
    {
        Banco b(AjustesLoopback());
        QStringList lineas;
        connect(b.p.get(), &Programador::LineaRecibida, this, [&](const QString& l) { lineas.append(l); });
        // Listening on port 0 lets the system pick a free port, which Puerto() then reports.
        QVERIFY(b.p->enlace->WSocketServer2().Escucha(QHostAddress::LocalHost, 0));
        const quint16 puerto = b.p->enlace->WSocketServer2().Puerto();
        QTcpSocket placa;
        // La primera línea sale pegada a la conexión.
        placa.connectToHost(QHostAddress::LocalHost, puerto);
        QVERIFY(placa.waitForConnected(3000));
        // The board writes right after connecting. That line must reach LineaRecibida and also
        // mark the board as connected.
        placa.write(Banco::TramaRespuesta("016", "123").toLatin1());
        QVERIFY(Espera([&] { return !lineas.isEmpty(); }));
        QVERIFY(b.p->cadena.cliente_tarjeta);
        QCOMPARE(lineas.first(), Banco::TramaRespuesta("016", "123"));

        // Una petición llega a la placa por el socket.
        Cambia(b.p->cadena, [&](CamposCadena& c) { c.Autorizado = true; });
        b.p->enlace->Lee_QRL("001");
        // The frame has 16 bytes: 1 for LF, 8 for the prefix, 4 for "#001", 2 for "[]" and 1 for
        // CR. The loop waits until all of them have arrived.
        QVERIFY(Espera([&] { return placa.bytesAvailable() >= 16 || placa.waitForReadyRead(50); }));
        QCOMPARE(placa.readAll(), QByteArray("\n51E30006#001[]\r"));

        // Una línea enorme sin CR no rompe nada y la conexión sigue.
        placa.write(QByteArray(1 << 20, 'x'));
        placa.write("\r");
        placa.write(Banco::TramaRespuesta("017", "QRL-AIR2").toLatin1());
        QVERIFY(Espera([&] { return lineas.size() >= 2; }));
        QCOMPARE(lineas.size(), 2);
        QCOMPARE(lineas.last(), Banco::TramaRespuesta("017", "QRL-AIR2"));
        QVERIFY(b.p->cadena.cliente_tarjeta);

        placa.disconnectFromHost();
        // The disconnect is noticed only through the event loop, so it has to be waited for before
        // checking the message with 127.0.0.1.
        QVERIFY(Espera([&] { return !b.p->cadena.cliente_tarjeta; }));
        QCOMPARE(b.vista.mensajes.last(), QString("Placa desconectada: 127.0.0.1"));
    }

    void desconectarPlacaCierraElPuerto()
    {
        Banco b(AjustesLoopback());
        QVERIFY(b.p->enlace->WSocketServer2().Escucha(QHostAddress::LocalHost, 0));
        // escucha is set by hand so that FinalizaEscuchaTarjeta can be seen clearing it.
        b.p->enlace->escucha = true;
        const quint16 puerto = b.p->enlace->WSocketServer2().Puerto();
        QTcpSocket placa;
        placa.connectToHost(QHostAddress::LocalHost, puerto);
        QVERIFY(Espera([&] { return b.p->cadena.cliente_tarjeta; }));
        // Closing drops the board and releases the server. Buttons return to their search state,
        // and a new connection to the same port fails within one second.
        b.p->enlace->FinalizaEscuchaTarjeta();
        QVERIFY(!b.p->cadena.cliente_tarjeta);
        QVERIFY(!b.p->enlace->escucha);
        QCOMPARE(b.vista.registro.last(), QString("Placa Desconectada 127.0.0.1"));
        QCOMPARE(b.vista.mensajes, QStringList{"Placa desconectada: 127.0.0.1"});
        QVERIFY(b.p->form.Habilitado("ToolButton8") && b.p->form.Habilitado("BuscarPlaca1"));
        QVERIFY(!b.p->form.Habilitado("ToolButton10"));
        QTcpSocket otra;
        otra.connectToHost(QHostAddress::LocalHost, puerto);
        QVERIFY(!otra.waitForConnected(1000));
    }

    void puertoOcupadoEsSilencioso()
    {
        // Another server already holds the port. IniciaEscuchaTarjeta must then fail without a
        // message or a log line, leaving escucha false and the status bar still waiting.
        QTcpServer ocupante;
        QVERIFY(ocupante.listen(QHostAddress::LocalHost, 0));
        Ajustes a;
        a.Pon(Clave::PuertoTcp, ocupante.serverPort());
        Banco b(a);
        b.p->enlace->IniciaEscuchaTarjeta();
        QVERIFY(!b.p->enlace->escucha);
        QVERIFY(b.vista.mensajes.isEmpty());
        QVERIFY(b.vista.registro.isEmpty());
        QCOMPARE(b.p->form.Estado(0), QString("Esperando Tarjeta "));
    }
};

QTEST_GUILESS_MAIN(TstEnlace)
#include "tst_enlace.moc"

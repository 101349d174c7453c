// Espera de conexión, pregunta de reintento, ventana de espera con el inicio de
// la identificación, y la regla de colocación de las ventanas. Tiempo virtual.
#include <QNetworkDatagram>
#include <QRandomGenerator>
#include <QUdpSocket>
#include <QtTest>

#include "apoyo/Banco.h"
#include "apoyo/RedPrueba.h"
#include "discovery/BuscarPlaca.h"
#include "discovery/Colocacion.h"
#include "discovery/EsperaPlaca.h"

namespace {
// Expected text of the retry question in vista.preguntas: a title and a message separated by '|'.
// The comparisons are exact, so any change to that text must match it character for character.
const QString kPregunta = QStringLiteral("Confirmación|¿Sin respuesta de placa, desea intentar nuevamente?");

// Counts only exact copies of linea, so the test can check both how many retry questions were
// asked and, through size(), that no other question appeared.
int Cuenta(const QStringList& lineas, const QString& linea) { return int(lineas.count(linea)); }
}

class TstEsperaPlaca : public QObject {
    Q_OBJECT

    quint16 puerto_ = 0;

private slots:
    void initTestCase()
    {
        // One UDP port is chosen for the whole run, and every bench in this class is built on it;
        // 0 means no free port was found.
        puerto_ = PuertoUdpLibre();
        QVERIFY(puerto_ != 0);
    }

    void preguntaDeReintento_data()
    {
        // Each row either leaves the board unconnected (-1) or connects it some milliseconds after
        // the wait starts. A connection before 30000 ms must prevent the question.
        QTest::addColumn<int>("conectaEnMs");  // -1: ninguna placa
        QTest::addColumn<int>("preguntas");
        QTest::newRow("sin placa") << -1 << 1;
        QTest::newRow("placa en el segundo 29") << 29000 << 0;
        QTest::newRow("placa en el último instante") << 29999 << 0;
    }
    void preguntaDeReintento()
    {
        QFETCH(int, conectaEnMs);
        QFETCH(int, preguntas);
        auto b = BancoBusqueda(puerto_);
        Programador& p = *b->p;
        // The argument is in seconds: sinRedes shows that StartProcess(30) leaves TimeoutTimer at
        // 30000 ms.
        p.espera->StartProcess(30);
        QVERIFY(p.form.Visible(ControlEspera::Indicador));
        if (conectaEnMs >= 0) {
            b->reloj.Avanza(conectaEnMs);
            b->Conecta();
            QVERIFY(!p.form.Visible(ControlEspera::Indicador));
            QVERIFY(!p.espera->EsperandoConexion());
            // Nada le pregunta a la placa en sus primeros segundos.
            b->reloj.Avanza(12900);
            QVERIFY(b->Nuevas().isEmpty());
        } else {
            // 29999 ms is one millisecond before the 30000 ms timeout, so no question may exist
            // yet.
            b->reloj.Avanza(29999);
            QVERIFY(b->vista.preguntas.isEmpty());
            QVERIFY(p.form.Visible(ControlEspera::Indicador));
        }
        // Going far past the timeout proves the question is asked at most once, and that
        // connecting stopped the timer in the rows where a board connects.
        b->reloj.Avanza(120000);
        QCOMPARE(Cuenta(b->vista.preguntas, kPregunta), preguntas);
        QCOMPARE(b->vista.preguntas.size(), preguntas);
        QVERIFY(!p.form.Visible(ControlEspera::Indicador));
        // Tras "No" no queda nada en marcha.
        QVERIFY(!p.form.Visible(ControlBuscar::Ventana));
    }

    void preguntaALos30sJustos()
    {
        auto b = BancoBusqueda(puerto_);
        b->p->espera->StartProcess(30);
        b->reloj.Avanza(10000);
        // Arrancarla de nuevo vuelve a contar desde cero.
        b->p->espera->StartProcess(30);
        // The clock now totals 39999 ms, which is past the first 30 s. A timer still running from
        // the first start would already have asked.
        b->reloj.Avanza(29999);
        QVERIFY(b->vista.preguntas.isEmpty());
        // This extra millisecond reaches exactly 30000 ms since the restart.
        b->reloj.Avanza(1);
        QCOMPARE(b->vista.preguntas, QStringList{kPregunta});
    }

    void reintentoAbreLaBusqueda()
    {
        auto b = BancoBusqueda(puerto_);
        // Queues a "Sí" answer for the question, so the retry opens the search window instead of
        // stopping.
        b->vista.respuestas = {true};
        b->p->espera->StartProcess(30);
        b->reloj.Avanza(30000);
        QCOMPARE(b->vista.preguntas, QStringList{kPregunta});
        QVERIFY(b->p->form.Visible(ControlBuscar::Ventana));
        QVERIFY(b->p->buscador->Buscando());
        QCOMPARE(b->vista.registro.last(), QStringLiteral("Buscando tarjetas: 127.0.0.1;"));
        QVERIFY(b->p->enlace->escucha);
    }

    // Sin redes IPv4 no hay ventana: orden para cualquier placa y espera.
    void sinRedes()
    {
        // The empty list gives the bench no IPv4 networks at all.
        auto b = BancoBusqueda(puerto_, {});
        Programador& p = *b->p;
        p.PonCampo(ControlBuscar::Red, QStringLiteral("sin red"));
        QUdpSocket placa;
        // Sharing and reuse flags let this socket receive on the same port the program sends to.
        QVERIFY(placa.bind(QHostAddress::AnyIPv4, puerto_, QUdpSocket::ShareAddress | QUdpSocket::ReuseAddressHint));
        // The first answer ("Sí") repeats the order and the wait; the second ("No") stops
        // everything.
        b->vista.respuestas = {true, false};
        QVERIFY(p.espera->Pulsa(QStringLiteral("BuscarPlaca1")));
        QVERIFY(!p.form.Visible(ControlBuscar::Ventana));
        QTRY_VERIFY(placa.hasPendingDatagrams());
        // The order is "QUOREL:" plus the text typed in the Red field, ending with ';'.
        QCOMPARE(placa.receiveDatagram().data(), QByteArray("QUOREL:sin red;"));
        QCOMPARE(b->vista.registro, QStringList{QStringLiteral("QLR_Prog is waiting for client connection")});
        QVERIFY(p.form.Visible(ControlEspera::Indicador));
        QCOMPARE(p.espera->TimeoutTimer.Intervalo(), 30000);
        // "Sí" repite la orden y la espera; "No" lo deja todo quieto.
        b->reloj.Avanza(30000);
        QTRY_VERIFY(placa.hasPendingDatagrams());
        QCOMPARE(placa.receiveDatagram().data(), QByteArray("QUOREL:sin red;"));
        QVERIFY(p.form.Visible(ControlEspera::Indicador));
        b->reloj.Avanza(30000);
        QCOMPARE(b->vista.preguntas, (QStringList{kPregunta, kPregunta}));
        QVERIFY(!p.form.Visible(ControlEspera::Indicador));
        // Another 60 s with no third question shows that "No" left no timer running.
        b->reloj.Avanza(60000);
        QCOMPARE(b->vista.preguntas.size(), 2);
    }

    void botonesDeshabilitadosNoBuscan()
    {
        auto b = BancoBusqueda(puerto_);
        b->Conecta();
        // The press is accepted while a board is connected, but it opens no search window. For
        // ToolButton3, Pulsa returns false.
        QVERIFY(b->p->espera->Pulsa(QStringLiteral("ToolButton8")));
        QVERIFY(!b->p->form.Visible(ControlBuscar::Ventana));
        QVERIFY(!b->p->espera->Pulsa(QStringLiteral("ToolButton3")));
    }

    void ventanaDeEspera()
    {
        auto b = BancoBusqueda(puerto_);
        Programador& p = *b->p;
        QCOMPARE(p.Campo(ControlEspera::Mensaje), QStringLiteral("Buscando placa..."));
        QCOMPARE(p.form.Texto(ControlEspera::Ventana), QStringLiteral("Buscando..."));
        b->Conecta();
        QVERIFY(p.form.Visible(ControlEspera::Ventana));
        b->reloj.Avanza(100);
        // The counter is whole seconds since the connection, truncated. For example, 100 ms shows
        // 0, 12900 shows 12 and 13000 shows 13.
        QCOMPARE(p.Campo(ControlEspera::Mensaje), QStringLiteral("Identificando placa... (0)"));
        b->reloj.Avanza(12800);
        QCOMPARE(p.Campo(ControlEspera::Mensaje), QStringLiteral("Identificando placa... (12)"));
        QVERIFY(!p.espera->LeyendoEnviado());
        QVERIFY(b->Nuevas().isEmpty());
        b->reloj.Avanza(100);
        QCOMPARE(p.Campo(ControlEspera::Mensaje), QStringLiteral("Identificando placa... (13)"));
        // The identification read goes out at the 13 s mark, not before.
        QVERIFY(p.espera->LeyendoEnviado());

        // Una segunda conexión mientras se identifica no es otra apertura.
        b->reloj.Avanza(5000);
        // A repeated show at 18100 ms does not restart the count: at 18200 ms the counter reads
        // 18.
        p.espera->MuestraEsperaPlaca();
        b->reloj.Avanza(100);
        QCOMPARE(p.Campo(ControlEspera::Mensaje), QStringLiteral("Identificando placa... (18)"));
        // 24900 ms still shows the window. At 25000 ms the window closes and Timer1 stops.
        b->reloj.Avanza(6800);
        QCOMPARE(p.Campo(ControlEspera::Mensaje), QStringLiteral("Identificando placa... (24)"));
        QVERIFY(p.form.Visible(ControlEspera::Ventana));
        b->reloj.Avanza(100);
        QCOMPARE(p.Campo(ControlEspera::Mensaje), QStringLiteral("Identificando placa... (25)"));
        QVERIFY(!p.form.Visible(ControlEspera::Ventana));
        QVERIFY(!p.espera->Timer1.Activo());
        // A lo sumo una petición de identificación (016) en toda la espera.
        int lecturas016 = 0;
        // Counts identification requests (index "016") across the whole wait, including the
        // repeated show.
        for (const Peticion& pe : b->Peticiones())
            lecturas016 += pe.indice == QLatin1String("016") ? 1 : 0;
        QVERIFY(lecturas016 <= 1);
        // Cerrada sin más: la placa sigue conectada y no se dice nada.
        QVERIFY(p.cadena.cliente_tarjeta);
        QVERIFY(b->vista.mensajes.isEmpty());
        // A minute with no retry question proves that closing the window cancelled the timeout as
        // well.
        b->reloj.Avanza(60000);
        QVERIFY(b->vista.preguntas.isEmpty());
    }

    void cadaAperturaIdentificaDeNuevo()
    {
        auto b = BancoBusqueda(puerto_);
        Programador& p = *b->p;
        b->Conecta();
        b->reloj.Avanza(13000);
        QVERIFY(p.espera->LeyendoEnviado());
        // La identificación acaba y cierra la ventana; al reabrirla se cuenta desde cero.
        p.espera->CierraEsperaPlaca();
        QVERIFY(!p.espera->Timer1.Activo());
        b->reloj.Avanza(5000);
        p.espera->MuestraEsperaPlaca();
        QVERIFY(!p.espera->LeyendoEnviado());
        b->reloj.Avanza(12900);
        QVERIFY(!p.espera->LeyendoEnviado());
        QCOMPARE(p.Campo(ControlEspera::Mensaje), QStringLiteral("Identificando placa... (12)"));
        b->reloj.Avanza(100);
        QVERIFY(p.espera->LeyendoEnviado());
    }

    void colocacion_data()
    {
        QTest::addColumn<QRect>("principal");
        QTest::addColumn<bool>("aLaVista");
        QTest::addColumn<QSize>("ventana");
        QTest::addColumn<QPoint>("esperado");
        // The window is centred over the main window with truncating division: x = 100 + 105/2 =
        // 152 and y = 50 + 597/2 = 348.
        QTest::newRow("centrada") << QRect(100, 50, 756, 657) << true << QSize(651, 60) << QPoint(152, 348);
        // 51/2 truncates to 25 on both axes.
        QTest::newRow("centrado impar trunca") << QRect(0, 0, 101, 101) << true << QSize(50, 50) << QPoint(25, 25);
        // When the window is wider than the main one, it is aligned 10 px inside the main window's
        // right edge: 100 + 500 - 651 - 10 = -61. It stays centred vertically.
        QTest::newRow("más ancha que la principal")
            << QRect(100, 50, 500, 657) << true << QSize(651, 436) << QPoint(100 + 500 - 651 - 10, 50 + (657 - 436) / 2);
        QTest::newRow("más alta que la principal")
            << QRect(100, 50, 756, 300) << true << QSize(651, 436) << QPoint(100 + (756 - 651) / 2, 50 + 300 - 436 - 10);
        // When the main window is not visible, the window is centred on the screen area instead:
        // (634, 510).
        QTest::newRow("principal minimizada")
            << QRect(100, 50, 756, 657) << false << QSize(651, 60) << QPoint((1920 - 651) / 2, (1080 - 60) / 2);
    }
    void colocacion()
    {
        QFETCH(QRect, principal);
        QFETCH(bool, aLaVista);
        QFETCH(QSize, ventana);
        QFETCH(QPoint, esperado);
        // The last argument is the screen area, used only when aLaVista is false.
        QCOMPARE(PosicionSobrePrincipal(principal, aLaVista, ventana, QRect(0, 0, 1920, 1080)), esperado);
    }
};

QTEST_GUILESS_MAIN(TstEsperaPlaca)
#include "tst_espera_placa.moc"

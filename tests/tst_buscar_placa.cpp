// Búsqueda de placas por UDP: análisis de respuestas, lista, avance, destinos,
// órdenes de conexión y un descubrimiento completo por loopback.
#include <QAbstractItemModelTester>
#include <QNetworkDatagram>
#include <QRandomGenerator>
#include <QTcpSocket>
#include <QUdpSocket>
#include <QtTest>

#include "apoyo/Banco.h"
#include "apoyo/RedPrueba.h"
#include "base/DireccionMac.h"
#include "discovery/BufferRecepcion.h"
#include "discovery/BuscarPlaca.h"
#include "discovery/EsperaPlaca.h"
#include "link/ConfirmacionEscritura.h"

namespace {

// Escucha de prueba en el puerto de búsqueda, compartido con la del programador.
struct Oido {
    // The socket is bound with ShareAddress and ReuseAddressHint so it can sit on the same UDP
    // port as the programmer's own listener.
    QUdpSocket s;
    bool Abre(const QHostAddress& direccion, quint16 puerto)
    {
        return s.bind(direccion, puerto, QUdpSocket::ShareAddress | QUdpSocket::ReuseAddressHint);
    }
    // Espera (en tiempo real) el primer datagrama que cumpla la condición.
    QNetworkDatagram Espera(const std::function<bool(const QByteArray&)>& cumple, int ms = 3000)
    {
        // The wait polls in wall-clock time, not on the Banco's simulated clock. On each pass it
        // drains every pending datagram and drops those that fail the condition.
        QElapsedTimer t;
        t.start();
        while (t.elapsed() < ms) {
            while (s.hasPendingDatagrams()) {
                QNetworkDatagram d = s.receiveDatagram();
                if (cumple(d.data()))
                    return d;
            }
            // qWait runs the event loop, which lets the socket take in new datagrams between
            // polls.
            QTest::qWait(5);
        }
        // A null datagram means the wait timed out. The comparisons that follow then fail on its
        // empty data.
        return {};
    }
};

QStringList TextoFilas(const TarjetasEncontradas& t)
{
    QStringList r;
    for (int i = 0; i < t.Cuenta(); ++i) {
        const TarjetaEncontrada& f = t.Fila(i);
        r.append(QStringList{f.Marca, f.MAC, f.Modelo, f.Firmware, f.Serie, f.IP}.join(QLatin1Char('|')));
    }
    return r;
}

// Keeps the lines that begin with the prefix, in their original order and with any repeats, so the
// tests can check both how many log lines there are and their sequence.
QStringList Empiezan(const QStringList& lineas, const QString& inicio)
{
    QStringList r;
    for (const QString& l : lineas)
        if (l.startsWith(inicio))
            r.append(l);
    return r;
}
}

class TstBuscarPlaca : public QObject {
    Q_OBJECT

    quint16 puerto_ = 0;

private slots:
    // One free UDP port is chosen for the whole run and passed to every BancoBusqueda. A zero
    // means none could be found.
    void initTestCase()
    {
        puerto_ = PuertoUdpLibre();
        QVERIFY(puerto_ != 0);
    }

    void funcionesDeRed()
    {
        // SiguienteCampo trims spaces and tabs, returns the text up to the next ';' and leaves the
        // rest in resto. ";;" yields one empty field, the last field without ';' takes whatever is
        // left, and once resto is empty every call returns an empty string.
        QString resto = QStringLiteral(" a ;b;; c\t");
        QCOMPARE(SiguienteCampo(resto), QStringLiteral("a"));
        QCOMPARE(resto, QStringLiteral("b;; c\t"));
        QCOMPARE(SiguienteCampo(resto), QStringLiteral("b"));
        QCOMPARE(SiguienteCampo(resto), QString());
        QCOMPARE(SiguienteCampo(resto), QStringLiteral("c"));
        QCOMPARE(resto, QString());
        QCOMPARE(SiguienteCampo(resto), QString());

        // The broadcast address is the given address with its last octet set to 255. Text with no
        // dot gives an empty string.
        QCOMPARE(BroadcastSubred(QStringLiteral("192.168.1.37")), QStringLiteral("192.168.1.255"));
        QCOMPARE(BroadcastSubred(QStringLiteral("sinpunto")), QString());
        QCOMPARE(BroadcastSubred(QString()), QString());

        // Addresses that differ only in the last octet are in the same subnet. Two dotless strings
        // also count as a match. An empty string, or a dotless string against a dotted address,
        // never matches.
        QVERIFY(MismaSubred(QStringLiteral("10.0.5.7"), QStringLiteral("10.0.5.200")));
        QVERIFY(!MismaSubred(QStringLiteral("10.0.5.7"), QStringLiteral("10.0.6.7")));
        QVERIFY(!MismaSubred(QString(), QStringLiteral("10.0.6.7")));
        QVERIFY(MismaSubred(QStringLiteral("abc"), QStringLiteral("xyz")));
        QVERIFY(!MismaSubred(QStringLiteral("abc"), QStringLiteral("10.0.0.1")));

        // A search is "QUOREL_BUSCAR:<red>;". A connection order is "QUOREL:<red>;" followed by
        // "<mac>;" only when a MAC is given.
        QCOMPARE(MensajeBusqueda(QStringLiteral("192.168.1.37")), QStringLiteral("QUOREL_BUSCAR:192.168.1.37;"));
        QCOMPARE(MensajeConexion(QStringLiteral("192.168.1.37"), QStringLiteral("AA:BB")),
                 QStringLiteral("QUOREL:192.168.1.37;AA:BB;"));
        QCOMPARE(MensajeConexion(QStringLiteral("192.168.1.37")), QStringLiteral("QUOREL:192.168.1.37;"));
    }

    // Cada fila es una búsqueda: los datagramas que llegan (de 10.0.0.7) y, con
    // "@ms", el tiempo que pasa; "cerrar" cierra la ventana. Se compara la lista
    // final y las líneas "Respuesta:" del registro.
    void respuestas_data()
    {
        QTest::addColumn<QByteArrayList>("pasos");
        QTest::addColumn<QStringList>("filas");
        QTest::addColumn<QStringList>("registro");
        QTest::addColumn<int>("descartadas");  // respuestas que se cuentan como no válidas

        // larga is one byte over LARGO_MAX_CAMPO, so the model field has to be cut back. cortada
        // is the expected text after the cut.
        const QByteArray larga(LARGO_MAX_CAMPO + 1, 'A');
        const QString cortada(LARGO_MAX_CAMPO, u'A');
        // 5000 extra ";x" fields after the IP must be ignored without losing the board or slowing
        // down parsing.
        QByteArray milesDeCampos = "QUOREL_INFO:AA:00:00:00:00:01;M;F;S;10.0.0.8";
        for (int i = 0; i < 5000; ++i)
            milesDeCampos += ";x";

        // The Marca column is empty because nothing has been written, so each expected row begins
        // with '|'.
        QTest::newRow("completa") << QByteArrayList{"QUOREL_INFO:AA:BB:CC:DD:EE:FF;QRL-LAN1;2.10;Q0001;10.0.0.8"}
                                  << QStringList{"|AA:BB:CC:DD:EE:FF|QRL-LAN1|2.10|Q0001|10.0.0.8"}
                                  << QStringList{"Respuesta: AA:BB:CC:DD:EE:FF"} << 0;
        QTest::newRow("minúsculas, espacios y cuatro campos")
            << QByteArrayList{"  quorel_info: aa:bb:cc:dd:ee:0f ;  QRL-AIR2 ; 1.5 ;S-7  \r\n"}
            << QStringList{"|AA:BB:CC:DD:EE:0F|QRL-AIR2|1.5|S-7|10.0.0.7"} << QStringList{"Respuesta: AA:BB:CC:DD:EE:0F"} << 0;
        QTest::newRow("campos de más") << QByteArrayList{"QUOREL_INFO:AA:00:00:00:00:02;M;F;S;10.0.0.9;extra;otro"}
                                       << QStringList{"|AA:00:00:00:00:02|M|F|S|10.0.0.9"}
                                       << QStringList{"Respuesta: AA:00:00:00:00:02"} << 0;
        QTest::newRow("miles de campos") << QByteArrayList{milesDeCampos} << QStringList{"|AA:00:00:00:00:01|M|F|S|10.0.0.8"}
                                         << QStringList{"Respuesta: AA:00:00:00:00:01"} << 0;
        // A MAC written as twelve bare hex digits is accepted and uppercased. Model, firmware and
        // serial stay empty, and the IP comes from the sender.
        QTest::newRow("solo la MAC, sin separadores")
            << QByteArrayList{"QUOREL_INFO:0a1b2c3d4e5f"} << QStringList{"|0A1B2C3D4E5F||||10.0.0.7"}
            << QStringList{"Respuesta: 0A1B2C3D4E5F"} << 0;
        // The third response matches the first row ("aa" against "AA"), so that row is updated in
        // place from firmware 1.0 to 2.0 and keeps its position. The log still records all three
        // responses.
        QTest::newRow("placa duplicada se actualiza en su sitio")
            << QByteArrayList{"QUOREL_INFO:AA-00-00-00-00-01;M;1.0;S;10.0.0.8", "QUOREL_INFO:BB-00-00-00-00-02;M;1.0;S;10.0.0.9",
                              "QUOREL_INFO:aa-00-00-00-00-01;M;2.0;S;10.0.0.8"}
            << QStringList{"|AA-00-00-00-00-01|M|2.0|S|10.0.0.8", "|BB-00-00-00-00-02|M|1.0|S|10.0.0.9"}
            << QStringList{"Respuesta: AA-00-00-00-00-01", "Respuesta: BB-00-00-00-00-02", "Respuesta: AA-00-00-00-00-01"} << 0;
        // The wait of 3000 ms reaches the end of the search window. The second board's reply then
        // adds no row and no log line, and it is not counted as discarded.
        QTest::newRow("respuesta tardía") << QByteArrayList{"QUOREL_INFO:AA:00:00:00:00:01;M;F;S;1.1.1.1", "@3000",
                                                            "QUOREL_INFO:BB:00:00:00:00:02;M;F;S;1.1.1.2"}
                                          << QStringList{"|AA:00:00:00:00:01|M|F|S|1.1.1.1"}
                                          << QStringList{"Respuesta: AA:00:00:00:00:01"} << 0;
        // At 2999 ms the window is still open by one millisecond, so the response is accepted.
        QTest::newRow("justo antes del final")
            << QByteArrayList{"@2999", "QUOREL_INFO:AA:00:00:00:00:01;M;F;S;1.1.1.1"}
            << QStringList{"|AA:00:00:00:00:01|M|F|S|1.1.1.1"} << QStringList{"Respuesta: AA:00:00:00:00:01"} << 0;
        // Button2Click closes the window, and any response after that is ignored.
        QTest::newRow("ventana cerrada") << QByteArrayList{"cerrar", "QUOREL_INFO:AA:00:00:00:00:01;M;F;S;1.1.1.1"}
                                         << QStringList{} << QStringList{} << 0;
        // The search and connection messages that the programmer itself sends come back on the
        // shared port. They are not responses, so they are neither listed nor counted as
        // discarded.
        QTest::newRow("la propia difusión") << QByteArrayList{"QUOREL_BUSCAR:127.0.0.1;", "QUOREL:127.0.0.1;AA:00:00:00:00:01;"}
                                            << QStringList{} << QStringList{} << 0;
        // An empty MAC, whether written as spaces or absent after the colon, counts as a discarded
        // response, which gives 2.
        QTest::newRow("MAC vacía") << QByteArrayList{"QUOREL_INFO:  ;M;F;S;1.1.1.1", "QUOREL_INFO:"} << QStringList{}
                                   << QStringList{} << 2;
        // Datagrams that do not start exactly with "QUOREL_INFO:" are not responses at all. They
        // are dropped without being counted as discarded, and an empty datagram is dropped the
        // same way.
        QTest::newRow("prefijo partido o ajeno")
            << QByteArrayList{"QUOREL_INF", "QUOREL_INFO ;AA", "XQUOREL_INFO:AA", ""} << QStringList{} << QStringList{} << 0;
        // The explicit length of 34 keeps the trailing NUL byte in the QByteArray: 2 control
        // bytes, 12 for the prefix, 17 for the MAC, 2 for ";M" and 1 NUL. Control bytes at both
        // ends are stripped before parsing.
        QTest::newRow("controles en los extremos")
            << QByteArrayList{QByteArray("\x01\x1fQUOREL_INFO:cc:cc:cc:cc:cc:cc;M\x00", 34)}
            << QStringList{"|CC:CC:CC:CC:CC:CC|M|||10.0.0.7"} << QStringList{"Respuesta: CC:CC:CC:CC:CC:CC"} << 0;
        // The bytes \xc3\xff are not valid UTF-8 and decode as two U+FFFD replacement characters.
        // The board is still accepted.
        QTest::newRow("UTF-8 inválido en el modelo")
            << QByteArrayList{"QUOREL_INFO:aa:bb:cc:dd:ee:ff;M\xc3\xff;F;S;1.1.1.1"}
            << QStringList{"|AA:BB:CC:DD:EE:FF|M\uFFFD\uFFFD|F|S|1.1.1.1"} << QStringList{"Respuesta: AA:BB:CC:DD:EE:FF"} << 0;
        // Un campo de texto libre desmesurado no hace perder la placa: se corta.
        QTest::newRow("campo desmesurado") << QByteArrayList{"QUOREL_INFO:AA:00:00:00:00:01;" + larga + ";F;S;1.1.1.1"}
                                           << QStringList{"|AA:00:00:00:00:01|" + cortada + "|F|S|1.1.1.1"}
                                           << QStringList{"Respuesta: AA:00:00:00:00:01"} << 0;
        // Lo que no tiene forma de MAC no es una placa a la que conectarse.
        QTest::newRow("MAC sin forma") << QByteArrayList{"QUOREL_INFO:ZZ;M;F;S;1.1.1.1", "QUOREL_INFO:ñaé;M;F;S;1.1.1.1",
                                                         "QUOREL_INFO:3;M;F;S;1.1.1.1", "QUOREL_INFO:" + QByteArray(65000, 'B')}
                                       << QStringList{} << QStringList{} << 4;
        // Una IP mal escrita no esconde a la placa: se la alcanza por la
        // dirección desde la que contestó, como cuando no trae ninguna.
        QTest::newRow("IP sin forma: la del remitente")
            << QByteArrayList{"QUOREL_INFO:AA:00:00:00:00:01;M;F;S;999.1.1.1", "QUOREL_INFO:AA:00:00:00:00:02;M;F;S;1.2.3",
                              "QUOREL_INFO:AA:00:00:00:00:03;M;F;S;255.255.255.255"}
            << QStringList{"|AA:00:00:00:00:01|M|F|S|10.0.0.7", "|AA:00:00:00:00:02|M|F|S|10.0.0.7",
                           "|AA:00:00:00:00:03|M|F|S|10.0.0.7"}
            << QStringList{"Respuesta: AA:00:00:00:00:01", "Respuesta: AA:00:00:00:00:02", "Respuesta: AA:00:00:00:00:03"} << 0;
    }
    // Each row starts from a fresh BancoBusqueda, and showing the window starts the search at
    // once. A step "@n" advances the simulated clock n ms, "cerrar" clicks Button2, and anything
    // else is fed to UDPRead as a datagram from 10.0.0.7.
    void respuestas()
    {
        QFETCH(QByteArrayList, pasos);
        QFETCH(QStringList, filas);
        QFETCH(QStringList, registro);
        QFETCH(int, descartadas);
        auto b = BancoBusqueda(puerto_);
        b->p->form.PonVisible(ControlBuscar::Ventana, true);
        QVERIFY(b->p->buscador->Buscando());
        for (const QByteArray& paso : pasos) {
            // For example, "@3000" drops the '@' and advances the clock 3000 ms.
            if (paso.startsWith('@'))
                b->reloj.Avanza(paso.mid(1).toInt());
            else if (paso == "cerrar")
                b->p->buscador->Button2Click();
            else
                b->p->buscador->UDPRead(paso, QStringLiteral("10.0.0.7"));
        }
        QCOMPARE(TextoFilas(b->p->buscador->Tarjetas()), filas);
        QCOMPARE(Empiezan(b->vista.registro, QStringLiteral("Respuesta:")), registro);
        QCOMPARE(b->p->buscador->RespuestasDescartadas(), descartadas);
        // La primera respuesta elige la primera fila.
        QCOMPARE(b->p->buscador->Tarjetas().Seleccion(), filas.isEmpty() ? -1 : 0);
    }

    // Lo descartado y lo cortado queda en el registro, con lo justo para
    // reconocerlo.
    void registroDeLoDescartadoYCortado()
    {
        auto b = BancoBusqueda(puerto_);
        b->p->form.PonVisible(ControlBuscar::Ventana, true);
        b->p->buscador->UDPRead("QUOREL_INFO:ZZ;M;F;S;1.1.1.1", QStringLiteral("10.0.0.7"));
        b->p->buscador->UDPRead("QUOREL_INFO:AA:00:00:00:00:01;M;F;S;999.1.1.1", QStringLiteral("10.0.0.8"));
        b->p->buscador->UDPRead("QUOREL_INFO:" + QByteArray(5000, 'B'), QStringLiteral("10.0.0.9"));
        b->p->buscador->UDPRead("QUOREL_INFO:AA:00:00:00:00:02;M;F;" + QByteArray(300, 'S'), QStringLiteral("10.0.0.6"));
        b->p->buscador->UDPRead("QUOREL_INFO:AA:00:00:00:00:03;M;F;S;1.2.3.4.5", QStringLiteral("0.0.0.0"));
        QCOMPARE(Empiezan(b->vista.registro, QStringLiteral("Respuesta ")),
                 (QStringList{"Respuesta descartada de 10.0.0.7: MAC no válida «ZZ»",
                              "Respuesta de AA:00:00:00:00:01: IP no válida «999.1.1.1»; se usa la de su remitente, 10.0.0.8",
                              "Respuesta descartada de 10.0.0.9: MAC no válida «" + QString(32, u'B') + "»",
                              "Respuesta de AA:00:00:00:00:02: Serie recortado a 128 caracteres",
                              "Respuesta descartada de 0.0.0.0: IP no válida «1.2.3.4.5»"}));
        QCOMPARE(b->p->buscador->Tarjetas().Cuenta(), 2);
    }

    // 3000 random datagrams of 0 to 299 bytes, with every odd one prefixed, must never crash the
    // parser. Every accepted result must carry a well-formed MAC, an IP and a serial within
    // LARGO_MAX_CAMPO. The global generator is used, so the bytes differ from run to run.
    void analisisNuncaFalla()
    {
        // Bytes al azar, con y sin prefijo: el análisis siempre devuelve algo coherente.
        auto* azar = QRandomGenerator::global();
        for (int i = 0; i < 3000; ++i) {
            // Qt::Uninitialized is enough here because the next loop overwrites every byte.
            QByteArray d(int(azar->bounded(0, 300)), Qt::Uninitialized);
            for (char& c : d)
                c = char(azar->bounded(256));
            if (i % 2)
                d.prepend("QUOREL_INFO:");
            const RespuestaUDP r = AnalizaRespuestaUDP(d, QStringLiteral("1.2.3.4"));
            if (r.estado == EstadoRespuesta::Aceptada) {
                QVERIFY(!r.tarjeta.MAC.isEmpty());
                QVERIFY(EsMac(r.tarjeta.MAC));
                QVERIFY(r.tarjeta.Serie.size() <= LARGO_MAX_CAMPO);
                QVERIFY(!r.tarjeta.MAC.contains(QLatin1Char(';')));
                QVERIFY(!r.tarjeta.IP.isEmpty());
            }
        }
    }

    // After MarcaEscritura(true), the board whose MAC matches Mac_Add is marked MARCA_ESCRITA,
    // even though Mac_Add is lowercase with a trailing space. A different MAC gets no mark.
    void marcaDeEscrita()
    {
        auto b = BancoBusqueda(puerto_);
        b->p->placa.Mac_Add = QStringLiteral("aa:bb:cc:dd:ee:ff ");
        b->p->confirmacion->MarcaEscritura(true);
        b->p->form.PonVisible(ControlBuscar::Ventana, true);
        b->p->buscador->UDPRead("QUOREL_INFO:aa:bb:cc:dd:ee:ff;M;F;S;1.1.1.1", QStringLiteral("1.1.1.1"));
        b->p->buscador->UDPRead("QUOREL_INFO:11:22:33:44:55:66;M;F;S;1.1.1.2", QStringLiteral("1.1.1.2"));
        QCOMPARE(b->p->buscador->Tarjetas().Fila(0).Marca, MARCA_ESCRITA);
        QCOMPARE(b->p->buscador->Tarjetas().Fila(1).Marca, QString());
    }

    // The final status text depends only on whether any board answered. With none, it points the
    // user to "Conectar cualquiera".
    void avanceYFinDeBusqueda_data()
    {
        QTest::addColumn<int>("placas");
        QTest::addColumn<QString>("estado");
        QTest::newRow("ninguna") << 0 << "No se encontraron tarjetas. Para firmware anterior use \"Conectar cualquiera\".";
        QTest::newRow("tres") << 3 << "3 tarjeta(s) encontrada(s). Seleccione una y presione Conectar.";
    }
    // maximo records the highest bar position ever shown, through the form's Cambiado signal.
    // During the search only Cancelar stays enabled.
    void avanceYFinDeBusqueda()
    {
        QFETCH(int, placas);
        QFETCH(QString, estado);
        auto b = BancoBusqueda(puerto_);
        Formulario& f = b->p->form;
        int maximo = 0;
        QObject::connect(&f, &Formulario::Cambiado, &f, [&](const QString& c, Propiedad) {
            if (c == ControlBuscar::Avance)
                maximo = qMax(maximo, f.Posicion(c));
        });
        f.PonVisible(ControlBuscar::Ventana, true);
        QCOMPARE(f.Texto(ControlBuscar::Estado), QStringLiteral("Buscando tarjetas..."));
        for (const QString& c :
             {ControlBuscar::Buscar, ControlBuscar::Conectar, ControlBuscar::Lista, ControlBuscar::ConectarCualquiera})
            QVERIFY2(!f.Habilitado(c), qPrintable(c));
        QVERIFY(f.Habilitado(ControlBuscar::Cancelar));
        for (int i = 0; i < placas; ++i)
            b->p->buscador->UDPRead("QUOREL_INFO:00:00:00:00:00:" + QByteArray::number(i, 16).rightJustified(2, '0') + ";M;F;S;",
                                    QStringLiteral("1.1.1.1"));
        // Of the 3000 ms window, 1500 ms reads 50 and 2900 ms reads 96, not 97. The search is
        // still running until the last 100 ms pass, and then the bar jumps to 100.
        b->reloj.Avanza(1500);
        QCOMPARE(f.Posicion(ControlBuscar::Avance), 50);
        b->reloj.Avanza(1400);
        QCOMPARE(f.Posicion(ControlBuscar::Avance), 96);
        QVERIFY(b->p->buscador->Buscando());
        b->reloj.Avanza(100);
        QVERIFY(!b->p->buscador->Buscando());
        QCOMPARE(f.Posicion(ControlBuscar::Avance), 100);
        QCOMPARE(f.Texto(ControlBuscar::Estado), estado);
        QCOMPARE(f.Habilitado(ControlBuscar::Conectar), placas > 0);
        QVERIFY(f.Habilitado(ControlBuscar::Buscar));
        QVERIFY(f.Habilitado(ControlBuscar::Lista));
        QVERIFY(f.Habilitado(ControlBuscar::ConectarCualquiera));
        // Ten more seconds must not push the bar past 100 or leave any timer still pending.
        b->reloj.Avanza(10000);
        QCOMPARE(maximo, 100);
        QVERIFY(!b->reloj.HayPendientes());
    }

    // Una búsqueda que no pudo salir lo sigue diciendo al terminar su tiempo:
    // no es una búsqueda sin placas.
    void busquedaQueNoSale()
    {
        // A broadcast setting that is not an address makes the send fail right away. The failure
        // text must stay after the search time runs out, instead of being replaced by the "no
        // boards found" message.
        auto b = BancoBusqueda(puerto_);
        b->p->ajustes.Pon(Clave::DifusionGeneral, QStringLiteral("no-es-una-direccion"));
        Formulario& f = b->p->form;
        f.PonVisible(ControlBuscar::Ventana, true);
        QVERIFY(!b->p->buscador->BusquedaEnviada());
        const QString estado = f.Texto(ControlBuscar::Estado);
        QVERIFY2(estado.startsWith(QStringLiteral("No se pudo enviar la búsqueda: ")), qPrintable(estado));
        b->reloj.Avanza(5000);
        QVERIFY(!b->p->buscador->Buscando());
        QCOMPARE(f.Texto(ControlBuscar::Estado), estado);
        QVERIFY(f.Habilitado(ControlBuscar::Buscar));
    }

    // Se mira qué dirección recibe la búsqueda con una escucha más concreta
    // (ligada a esa dirección) en el mismo puerto.
    void destinoDeLaBusqueda_data()
    {
        QTest::addColumn<QString>("red");
        QTest::addColumn<bool>("subred");
        QTest::addColumn<QString>("destino");
        QTest::newRow("difusión de la subred") << "127.0.0.1" << true << "127.0.0.255";
        QTest::newRow("red sin punto: la general") << "local" << true << "127.0.0.254";
        QTest::newRow("subred desactivada") << "127.0.0.1" << false << "127.0.0.254";
    }
    // Oido binds to the expected destination address itself on the shared port. Receiving the
    // datagram there shows which address the search was sent to: the subnet broadcast, or the
    // general one when the network has no dot or the subnet option is off.
    void destinoDeLaBusqueda()
    {
        QFETCH(QString, red);
        QFETCH(bool, subred);
        QFETCH(QString, destino);
        Ajustes a;
        a.Pon(Clave::PuertoUdp, puerto_);
        Banco b(a);
        b.p->ajustes.Pon(Clave::DifusionSubred, subred);
        b.p->ajustes.Pon(Clave::DifusionGeneral, QStringLiteral("127.0.0.254"));
        b.p->form.PonElementos(ControlBuscar::Red, {red});
        Oido oido;
        QVERIFY(oido.Abre(QHostAddress(destino), puerto_));
        b.p->form.PonVisible(ControlBuscar::Ventana, true);
        const QNetworkDatagram d = oido.Espera([](const QByteArray&) { return true; });
        QCOMPARE(d.data(), MensajeBusqueda(red).toUtf8());
        QCOMPARE(d.destinationAddress(), QHostAddress(destino));
        // The sender port equals the search port, so the search goes out from the listening
        // socket, where replies arrive.
        QCOMPARE(d.senderPort(), int(puerto_));  // sale de la escucha
        QCOMPARE(b.vista.registro.last(), QStringLiteral("Buscando tarjetas: ") + red + QLatin1Char(';'));
    }

    // Another socket takes the port with DontShareAddress, so the programmer's listener cannot
    // bind it. The search is still sent, and the status explains that no replies can be received.
    void puertoOcupado()
    {
        auto b = BancoBusqueda(puerto_);
        // Otro programa con el puerto sin compartir: la búsqueda sale igual por la alternativa.
        QUdpSocket otro;
        QVERIFY(otro.bind(QHostAddress::AnyIPv4, puerto_, QUdpSocket::DontShareAddress));
        Formulario& f = b->p->form;
        QStringList estados;
        QObject::connect(&f, &Formulario::Cambiado, &f, [&](const QString& control, Propiedad) {
            if (control == ControlBuscar::Estado)
                estados.append(f.Texto(ControlBuscar::Estado));
        });
        f.PonVisible(ControlBuscar::Ventana, true);
        QVERIFY(!b->p->buscador->EscuchaActiva());
        // A la vista, en castellano; en el registro, el texto del sistema tal cual.
        QVERIFY2(
            estados.contains(
                QStringLiteral("No se pudo abrir el puerto UDP %1: la dirección ya está en uso por otro programa").arg(puerto_)),
            qPrintable(estados.join(u'\n')));
        // A second bind attempt fails the same way and supplies the system error text, which must
        // appear verbatim in the log after the Spanish prefix, exactly once.
        QUdpSocket prueba;
        QVERIFY(!prueba.bind(QHostAddress::AnyIPv4, puerto_, QUdpSocket::ShareAddress | QUdpSocket::ReuseAddressHint));
        QVERIFY(b->vista.registro.contains(QStringLiteral("No se pudo abrir el puerto UDP %1: ").arg(puerto_)
                                           + prueba.errorString()));
        const QString ocupado = QStringLiteral("Búsqueda enviada, pero el puerto UDP %1 está ocupado por otro "
                                               "programa: no se pueden recibir respuestas.")
                                    .arg(puerto_);
        QCOMPARE(f.Texto(ControlBuscar::Estado), ocupado);
        const QStringList fallo = Empiezan(b->vista.registro, QStringLiteral("No se pudo abrir el puerto UDP %1: ").arg(puerto_));
        QCOMPARE(fallo.size(), 1);
        QVERIFY(fallo.first().size() > QStringLiteral("No se pudo abrir el puerto UDP %1: ").arg(puerto_).size());
        // The other program holds the port on every IPv4 address, so it receives the loopback
        // search.
        QTRY_VERIFY(otro.hasPendingDatagrams());
        QCOMPARE(otro.receiveDatagram().data(), QByteArray("QUOREL_BUSCAR:127.0.0.1;"));
        b->reloj.Avanza(3000);
        QCOMPARE(f.Texto(ControlBuscar::Estado), ocupado);
        QVERIFY(f.Habilitado(ControlBuscar::ConectarCualquiera));
    }

    void sigueLaRedDeLaPlaca()
    {
        auto b = BancoBusqueda(puerto_, {QStringLiteral("192.168.1.37"), QStringLiteral("10.0.0.5"), QStringLiteral("10.0.0.9")});
        // Estas redes solo viajan dentro de los mensajes; los datagramas salen
        // hacia la difusión de loopback y nunca hacia la de esas redes.
        QVERIFY(QHostAddress(b->p->ajustes.Texto(Clave::DifusionGeneral)).isLoopback());
        QVERIFY(!b->p->ajustes.Logico(Clave::DifusionSubred));
        Oido oido;
        QVERIFY(oido.Abre(QHostAddress::AnyIPv4, puerto_));
        Formulario& f = b->p->form;
        f.PonVisible(ControlBuscar::Ventana, true);
        QCOMPARE(f.Texto(ControlBuscar::Red), QStringLiteral("192.168.1.37"));
        b->p->buscador->UDPRead("QUOREL_INFO:AA:00:00:00:00:01;M;F;S;10.0.0.20", QStringLiteral("10.0.0.20"));
        QCOMPARE(f.Texto(ControlBuscar::Red), QStringLiteral("10.0.0.5"));
        // Elegida por la placa, no por el usuario: no arranca otra búsqueda.
        QCOMPARE(Empiezan(b->vista.registro, QStringLiteral("Buscando tarjetas:")).size(), 1);
        b->reloj.Avanza(3000);
        // Pulsa returns true when the button was handled. Conectar sends the order with the
        // network the board chose and the selected MAC.
        QVERIFY(b->p->buscador->Pulsa(ControlBuscar::Conectar));
        const QNetworkDatagram d = oido.Espera([](const QByteArray& x) { return x.startsWith("QUOREL:"); });
        QCOMPARE(d.data(), QByteArray("QUOREL:10.0.0.5;AA:00:00:00:00:01;"));
        QCOMPARE(b->p->buscador->UltimaRedUsada(), QStringLiteral("10.0.0.5"));

        // Al volver a abrir, la red de la última orden y una búsqueda nueva enseguida.
        f.PonTexto(ControlBuscar::Red, QStringLiteral("192.168.1.37"));
        // Reopening the window replaces the network typed by the user with the last one used. It
        // also empties the list and starts a new search, which the log shows.
        f.PonVisible(ControlBuscar::Ventana, true);
        QCOMPARE(f.Texto(ControlBuscar::Red), QStringLiteral("10.0.0.5"));
        QVERIFY(b->p->buscador->Buscando());
        QCOMPARE(b->p->buscador->Tarjetas().Cuenta(), 0);
        QCOMPARE(b->vista.registro.last(), QStringLiteral("Buscando tarjetas: 10.0.0.5;"));
    }

    // With no reply there is no selection, so Conectar only asks the user to pick a board. The
    // window stays open and no connection wait starts.
    void conectarSinSeleccion()
    {
        auto b = BancoBusqueda(puerto_);
        b->p->form.PonVisible(ControlBuscar::Ventana, true);
        b->reloj.Avanza(3000);
        b->p->buscador->BConectarClick();
        QCOMPARE(b->vista.mensajes, QStringList{QStringLiteral("Seleccione una tarjeta de la lista.")});
        QVERIFY(b->p->form.Visible(ControlBuscar::Ventana));
        QVERIFY(!b->p->espera->EsperandoConexion());
    }

    // Cancelar must undo everything the open window started: listener, UDP socket, search,
    // connection wait and timers. It also leaves Buscar enabled.
    void cancelar()
    {
        auto b = BancoBusqueda(puerto_);
        b->p->form.PonVisible(ControlBuscar::Ventana, true);
        QVERIFY(b->p->buscador->EscuchaActiva());
        QVERIFY(b->p->buscador->UDPAbierto());
        QVERIFY(b->p->buscador->Pulsa(ControlBuscar::Cancelar));
        QVERIFY(!b->p->form.Visible(ControlBuscar::Ventana));
        QVERIFY(!b->p->buscador->EscuchaActiva());
        QVERIFY(!b->p->buscador->UDPAbierto());
        QVERIFY(!b->p->buscador->Buscando());
        QVERIFY(!b->p->espera->EsperandoConexion());
        QVERIFY(b->p->form.Habilitado(ControlBuscar::Buscar));
        QVERIFY(!b->reloj.HayPendientes());
    }

    // 50 distinct MACs more than MAX_TARJETAS are added, and the list stops at the cap. Row 1234
    // keeps its insertion position, and an existing row is still updated when the list is full.
    void listaConMilesDePlacas()
    {
        auto b = BancoBusqueda(puerto_);
        BuscarPlaca& bp = *b->p->buscador;
        for (int i = 0; i < TarjetasEncontradas::MAX_TARJETAS + 50; ++i)
            bp.AgregaTarjeta(QStringLiteral("MAC%1").arg(i), QStringLiteral("M"), QStringLiteral("F"), QStringLiteral("S"),
                             QStringLiteral("1.1.1.1"));
        QCOMPARE(bp.Tarjetas().Cuenta(), TarjetasEncontradas::MAX_TARJETAS);
        QCOMPARE(bp.Tarjetas().Busca(QStringLiteral("MAC1234")), 1234);
        bp.AgregaTarjeta(QStringLiteral("MAC1234"), QStringLiteral("M"), QStringLiteral("F2"), QStringLiteral("S"),
                         QStringLiteral("1.1.1.1"));
        QCOMPARE(bp.Tarjetas().Fila(1234).Firmware, QStringLiteral("F2"));
        QCOMPARE(bp.Tarjetas().Cuenta(), TarjetasEncontradas::MAX_TARJETAS);
    }

    void inundacion()
    {
        auto b = BancoBusqueda(puerto_);
        // La lista cumple el contrato de un modelo con altas en tanda, y la
        // vista se entera de cada tanda con un solo aviso, no de cada fila.
        QAbstractItemModelTester revisor(&b->p->buscador->Tarjetas(), QAbstractItemModelTester::FailureReportingMode::QtTest);
        int avisosDeAlta = 0;
        QObject::connect(&b->p->buscador->Tarjetas(), &QAbstractItemModel::rowsInserted, [&] { ++avisosDeAlta; });
        b->p->form.PonVisible(ControlBuscar::Ventana, true);
        QUdpSocket fuente;
        const int enviados = 3000;
        for (int i = 0; i < enviados; ++i) {
            // Every third datagram (i % 3 == 0) is 1400 bytes without the prefix and is dropped.
            // The others are valid replies whose MAC holds the four bytes of i, so all their MACs
            // are distinct.
            const QByteArray d = (i % 3 == 0) ? QByteArray(1400, char(i))
                                              : "QUOREL_INFO:00:00:"
                    + QString::asprintf("%02X:%02X:%02X:%02X", (i >> 24) & 0xFF, (i >> 16) & 0xFF, (i >> 8) & 0xFF, i & 0xFF)
                          .toLatin1()
                    + ";M;F;S;";
            // Datagrams go straight to LocalHost on the search port, faster than the window reads
            // them.
            fuente.writeDatagram(d, QHostAddress::LocalHost, puerto_);
        }
        // Una sola vuelta del bucle atiende un lote y cede: la ventana no se congela.
        const int antes = int(Empiezan(b->vista.registro, QStringLiteral("Respuesta:")).size());
        // A single pass of the event loop must handle some replies but no more than
        // DATAGRAMAS_POR_VUELTA.
        QCoreApplication::processEvents();
        const int despues = int(Empiezan(b->vista.registro, QStringLiteral("Respuesta:")).size());
        QVERIFY(despues > antes);
        QVERIFY2(despues - antes <= DATAGRAMAS_POR_VUELTA, qPrintable(QString::number(despues - antes)));
        // Lo que llegó durante la búsqueda se atiende entero, lote a lote,
        // aunque su tiempo acabe con respuestas aún en el búfer: la búsqueda
        // se alarga hasta leerlas.
        b->reloj.Avanza(3000);
        // The 3000 ms have passed, but the search stays open while replies remain in the buffer.
        QVERIFY(b->p->buscador->Buscando());
        // Draining runs on real events, so this waits up to 10 seconds of wall-clock time.
        QTRY_VERIFY_WITH_TIMEOUT(!b->p->buscador->Buscando(), 10000);
        const int filas = b->p->buscador->Tarjetas().Cuenta();
        // Con el búfer que se pide caben todas; si el sistema da menos, las
        // que cupieron.
        if (b->p->buscador->BufferConcedido() >= BUFFER_RECEPCION_PEDIDO)
            QCOMPARE(filas, enviados - (enviados + 2) / 3);
        else
            QVERIFY2(filas > DATAGRAMAS_POR_VUELTA, qPrintable(QString::number(filas)));
        // Of 3000 datagrams, (3000+2)/3 = 1000 are junk, which leaves 2000 boards when the buffer
        // was large enough.
        QCOMPARE(b->p->form.Texto(ControlBuscar::Estado),
                 QString::number(filas) + QStringLiteral(" tarjeta(s) encontrada(s). Seleccione una y presione Conectar."));
        QCOMPARE(b->p->buscador->Tarjetas().rowCount(), filas);
        // Rows are inserted in batches, so insertion notices are bounded by the number of batches
        // plus one, not by the row count.
        QVERIFY2(avisosDeAlta <= enviados / DATAGRAMAS_POR_VUELTA + 1, qPrintable(QString::number(avisosDeAlta)));
        QCOMPARE(b->p->buscador->Tarjetas().Seleccion(), 0);
        // El registro anota las primeras una a una y cuenta las demás: miles
        // de líneas no dirían nada que la lista no diga.
        QCOMPARE(Empiezan(b->vista.registro, QStringLiteral("Respuesta:")).size(), qMin(filas, 200));
        // Beyond 200 logged replies, a single summary line counts the rest, for example 2000 rows
        // gives "... y 1800 respuestas más".
        if (filas > 200)
            QVERIFY(
                b->vista.registro.contains(QStringLiteral("... y %1 respuestas más (la lista las muestra)").arg(filas - 200)));
        // Acabada la búsqueda, lo que siga llegando se lee y se descarta.
        for (int i = 0; i < 200; ++i)
            fuente.writeDatagram("QUOREL_INFO:0A:00:00:00:" + QByteArray::number(i, 16).rightJustified(4, '0').insert(2, ':'),
                                 QHostAddress::LocalHost, puerto_);
        // After the search, new replies are read and discarded, so the row count must not change.
        QTest::qWait(100);
        QCOMPARE(b->p->buscador->Tarjetas().Cuenta(), filas);
    }

    // Repetir la búsqueda en la misma red completa la lista (las placas cuya
    // respuesta se perdió aparecen; las ya listadas no se repiten); otra red
    // empieza de cero.
    void busquedaRepetida()
    {
        auto b = BancoBusqueda(puerto_);
        Formulario& f = b->p->form;
        BuscarPlaca& bp = *b->p->buscador;
        f.PonElementos(ControlBuscar::Red, {QStringLiteral("127.0.0.1"), QStringLiteral("10.9.0.1")});
        f.PonVisible(ControlBuscar::Ventana, true);
        // The IP field is left empty, so every board is listed with the sender address 1.1.1.1.
        const auto contesta = [&](const QByteArray& mac) {
            bp.UDPRead("QUOREL_INFO:" + mac + ";M;F;S;", QStringLiteral("1.1.1.1"));
        };
        contesta("AA:00:00:00:00:01");
        b->reloj.Avanza(3000);
        QVERIFY(!bp.Buscando());
        // A second search on the same network keeps board 01 even though it did not answer again.
        // Board 02 appears once even though it answered twice.
        QVERIFY(bp.Pulsa(ControlBuscar::Buscar));
        QVERIFY(bp.Buscando());
        // La respuesta de la 01 se pierde esta vez; la 02, que faltaba, llega dos veces.
        contesta("AA:00:00:00:00:02");
        contesta("AA:00:00:00:00:02");
        b->reloj.Avanza(3000);
        QCOMPARE(TextoFilas(bp.Tarjetas()),
                 (QStringList{"|AA:00:00:00:00:01|M|F|S|1.1.1.1", "|AA:00:00:00:00:02|M|F|S|1.1.1.1"}));
        QCOMPARE(f.Texto(ControlBuscar::Estado),
                 QStringLiteral("2 tarjeta(s) encontrada(s). Seleccione una y presione Conectar."));

        // Changing the network and searching again empties the list before any reply arrives.
        b->p->PonCampo(ControlBuscar::Red, QStringLiteral("10.9.0.1"));
        QVERIFY(bp.Pulsa(ControlBuscar::Buscar));
        QCOMPARE(bp.Tarjetas().Cuenta(), 0);
        b->reloj.Avanza(3000);
        // Cerrar y volver a abrir la ventana también empieza de cero.
        b->p->PonCampo(ControlBuscar::Red, QStringLiteral("127.0.0.1"));
        QVERIFY(bp.Pulsa(ControlBuscar::Buscar));
        contesta("AA:00:00:00:00:03");
        b->reloj.Avanza(3000);
        // Closing and reopening the window also clears the list, even on the same network.
        f.PonVisible(ControlBuscar::Ventana, false);
        f.PonVisible(ControlBuscar::Ventana, true);
        QCOMPARE(bp.Tarjetas().Cuenta(), 0);
    }

    // La red del PC por la que contestó cada placa: la dirección de esa
    // interfaz que está en la red de la placa, o la primera que tenga.
    void redDelPc_data()
    {
        QTest::addColumn<int>("interfaz");
        QTest::addColumn<QString>("ipPlaca");
        QTest::addColumn<QString>("texto");
        QTest::newRow("cable") << 2 << "192.168.1.50"
                               << "192.168.1.10 (eth0)";
        QTest::newRow("WiFi, segunda dirección") << 3 << "10.1.0.7"
                                                 << "10.1.0.2 (wlan0)";
        QTest::newRow("WiFi, fuera de sus redes: la primera") << 3 << "172.16.0.9"
                                                              << "192.168.50.2 (wlan0)";
        QTest::newRow("interfaz desconocida") << 99 << "192.168.1.50"
                                              << "";
        QTest::newRow("sin interfaz") << 0 << "192.168.1.50"
                                      << "";
    }
    void redDelPc()
    {
        QFETCH(int, interfaz);
        QFETCH(QString, ipPlaca);
        QFETCH(QString, texto);
        RedesDelPc redes;
        const auto direccion = [](const char* ip, const char* mascara) {
            const quint32 m = QHostAddress(QString::fromLatin1(mascara)).toIPv4Address();
            return RedesDelPc::Direccion{QString::fromLatin1(ip), QHostAddress(QString::fromLatin1(ip)).toIPv4Address() & m, m};
        };
        redes.Pon(2, {QStringLiteral("eth0"), {direccion("192.168.1.10", "255.255.255.0")}});
        redes.Pon(3,
                  {QStringLiteral("wlan0"), {direccion("192.168.50.2", "255.255.255.0"), direccion("10.1.0.2", "255.255.0.0")}});
        QCOMPARE(redes.Texto(interfaz, ipPlaca), texto);
    }

    // De punta a punta por loopback: una placa de prueba contesta a la
    // búsqueda, recibe la orden de conexión y se conecta por TCP.
    void descubrimientoPorLoopback()
    {
        // Pressing ToolButton8 in the wait panel must open the search window and the link
        // listener. The fake board then sees the search arrive from the search port.
        auto b = BancoBusqueda(puerto_);
        Programador& p = *b->p;
        Oido placa;
        QVERIFY(placa.Abre(QHostAddress::AnyIPv4, puerto_));
        QVERIFY(p.espera->Pulsa(QStringLiteral("ToolButton8")));
        QVERIFY(p.form.Visible(ControlBuscar::Ventana));
        QVERIFY(p.enlace->escucha);

        const QNetworkDatagram busqueda = placa.Espera([](const QByteArray& d) { return d.startsWith("QUOREL_BUSCAR:"); });
        QCOMPARE(busqueda.data(), QByteArray("QUOREL_BUSCAR:127.0.0.1;"));
        QCOMPARE(busqueda.senderPort(), int(puerto_));
        // La placa contesta por difusión: la oye la escucha compartida del programador.
        placa.s.writeDatagram("QUOREL_INFO:aa:bb:cc:00:11:22;QRL-AIR2;2.10;Q777;",
                              QHostAddress(QStringLiteral("127.255.255.255")), puerto_);
        // QTRY waits on real events until the broadcast reply is listed. It carries no IP, so the
        // row takes the sender 127.0.0.1.
        QTRY_COMPARE(p.buscador->Tarjetas().Cuenta(), 1);
        QCOMPARE(TextoFilas(p.buscador->Tarjetas()), QStringList{"|AA:BB:CC:00:11:22|QRL-AIR2|2.10|Q777|127.0.0.1"});
        // Por qué red del PC contestó: aquí, la de loopback.
        QCOMPARE(p.buscador->Tarjetas().Fila(0).RedPC, QStringLiteral("127.0.0.1 (lo)"));
        b->reloj.Avanza(3000);
        QCOMPARE(p.form.Texto(ControlBuscar::Estado),
                 QStringLiteral("1 tarjeta(s) encontrada(s). Seleccione una y presione Conectar."));

        // A double click on the list sends the order with the board's MAC, closes the search
        // window and shows the wait indicator.
        p.buscador->LVTarjetasDblClick();
        const QNetworkDatagram orden = placa.Espera([](const QByteArray& d) { return d.startsWith("QUOREL:"); });
        QCOMPARE(orden.data(), QByteArray("QUOREL:127.0.0.1;AA:BB:CC:00:11:22;"));
        QVERIFY(!p.form.Visible(ControlBuscar::Ventana));
        QVERIFY(!p.buscador->EscuchaActiva());
        QVERIFY(p.form.Visible(ControlEspera::Indicador));
        QVERIFY(p.espera->EsperandoConexion());
        QCOMPARE(b->vista.registro.mid(b->vista.registro.size() - 2),
                 (QStringList{"Conectando tarjeta AA:BB:CC:00:11:22", "QLR_Prog is waiting for client connection"}));

        // The TCP connection to the link server's port ends the wait. Advancing the clock 30000 ms
        // afterwards must not raise any question, since the board is already connected.
        QTcpSocket tcp;
        tcp.connectToHost(QHostAddress::LocalHost, p.enlace->WSocketServer2().Puerto());
        QTRY_VERIFY(p.cadena.cliente_tarjeta);
        QVERIFY(!p.form.Visible(ControlEspera::Indicador));
        QVERIFY(!p.espera->EsperandoConexion());
        QVERIFY(p.form.Visible(ControlEspera::Ventana));
        b->reloj.Avanza(30000);
        QVERIFY(b->vista.preguntas.isEmpty());
    }

    // With no board listed, Conectar cualquiera sends an order without a MAC and starts a 30000 ms
    // wait.
    void conectarCualquiera()
    {
        auto b = BancoBusqueda(puerto_);
        Oido placa;
        QVERIFY(placa.Abre(QHostAddress::AnyIPv4, puerto_));
        b->p->form.PonVisible(ControlBuscar::Ventana, true);
        b->reloj.Avanza(3000);
        QCOMPARE(b->p->buscador->Tarjetas().Cuenta(), 0);
        QVERIFY(b->p->buscador->Pulsa(ControlBuscar::ConectarCualquiera));
        const QNetworkDatagram orden = placa.Espera([](const QByteArray& d) { return d.startsWith("QUOREL:"); });
        QCOMPARE(orden.data(), QByteArray("QUOREL:127.0.0.1;"));
        QCOMPARE(b->vista.registro.last(), QStringLiteral("QLR_Prog is waiting for client connection"));
        QVERIFY(!b->p->form.Visible(ControlBuscar::Ventana));
        QVERIFY(b->p->espera->EsperandoConexion());
        QCOMPARE(b->p->espera->TimeoutTimer.Intervalo(), 30000);
    }

    // Tras "Conectar", otra placa (una de conexión directa, otra que oyó la
    // orden) puede llegar antes que la elegida: la ventana lo dice en cuanto
    // la identificación lee su MAC. Con "Conectar cualquiera" no hay elegida.
    void llegaOtraPlacaQueLaElegida_data()
    {
        // MACs are compared regardless of letter case and separator style. Only a different MAC
        // after Conectar produces the warning, and Conectar cualquiera never does.
        QTest::addColumn<QString>("boton");
        QTest::addColumn<QString>("llega");  // la MAC que lee la identificación
        QTest::addColumn<QStringList>("mensajes");
        const QString elegida = QStringLiteral("AA:BB:CC:00:11:22");
        QTest::newRow("la elegida, escrita de otra forma")
            << QString(ControlBuscar::Conectar) << QStringLiteral("aa-bb-cc-00-11-22") << QStringList{};
        QTest::newRow("otra placa") << QString(ControlBuscar::Conectar) << QStringLiteral("AA:BB:CC:00:11:99")
                                    << QStringList{QStringLiteral("Se conectó la placa AA:BB:CC:00:11:99, que no es la "
                                                                  "elegida (%1).\r\nLo que lea o programe ahora es de la "
                                                                  "placa AA:BB:CC:00:11:99. Desconéctela y vuelva a buscar si "
                                                                  "quería trabajar con la otra.")
                                                       .arg(elegida)};
        QTest::newRow("con Conectar cualquiera")
            << QString(ControlBuscar::ConectarCualquiera) << QStringLiteral("AA:BB:CC:00:11:99") << QStringList{};
    }
    // Setting MacPlaca stands for the identification step reading the connected board's MAC. The
    // later clear and the third MAC must add no new message.
    void llegaOtraPlacaQueLaElegida()
    {
        QFETCH(QString, boton);
        QFETCH(QString, llega);
        QFETCH(QStringList, mensajes);
        auto b = BancoBusqueda(puerto_);
        b->p->form.PonVisible(ControlBuscar::Ventana, true);
        b->p->buscador->UDPRead("QUOREL_INFO:AA:BB:CC:00:11:22;QRL-AIR2;2.10;Q777;127.0.0.1", QStringLiteral("127.0.0.1"));
        b->reloj.Avanza(3000);
        QVERIFY(b->p->buscador->Pulsa(boton));
        QVERIFY(b->p->espera->EsperandoConexion());
        b->p->PonCampo(Control::MacPlaca, llega);
        QCOMPARE(b->vista.mensajes, mensajes);
        // Solo la primera que llega tras la orden: la siguiente conexión ya
        // no es la de "Conectar".
        b->p->PonCampo(Control::MacPlaca, QString());
        b->p->PonCampo(Control::MacPlaca, QStringLiteral("AA:BB:CC:00:11:77"));
        QCOMPARE(b->vista.mensajes, mensajes);
    }

    // An invalid broadcast setting makes the connection order in Button1Click fail. The user gets
    // a single message and no wait starts.
    void ordenQueNoSale()
    {
        auto b = BancoBusqueda(puerto_);
        b->p->form.PonVisible(ControlBuscar::Ventana, true);
        b->reloj.Avanza(3000);
        b->p->ajustes.Pon(Clave::DifusionGeneral, QStringLiteral("no es una dirección"));
        b->p->buscador->Button1Click();
        // Sin orden no hay espera: se dice y la ventana sigue abierta.
        QCOMPARE(b->vista.mensajes.size(), 1);
        QVERIFY(b->vista.mensajes.first().startsWith(QStringLiteral("No se pudo enviar la orden de conexión por UDP: ")));
        QVERIFY(b->p->form.Visible(ControlBuscar::Ventana));
        QVERIFY(!b->p->espera->EsperandoConexion());
    }
};

// QTEST_GUILESS_MAIN creates a core application, which gives the sockets and timers used here an
// event loop without a GUI.
QTEST_GUILESS_MAIN(TstBuscarPlaca)
#include "tst_buscar_placa.moc"

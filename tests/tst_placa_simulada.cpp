// Placa simulada contra un programa falso en loopback: tramas, memoria,
// fallos a propósito, búsqueda y orden de conexión por UDP, línea de órdenes.
// Los retardos de la placa corren sobre un planificador virtual: la prueba
// los vence a mano y nunca duerme esperándolos.
#include <QtTest>

#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkDatagram>
#include <QProcess>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QUdpSocket>
#include <memory>
#include <sys/stat.h>

#include "base/Ajustes.h"
#include "base/Planificador.h"
#include "base/TextoImprimible.h"
#include "link/Codigo1252.h"
#include "link/LectorLineas.h"
#include "link/Trama.h"
#include "link/Unit_CRC.h"
#include "sim/MensajesDescubrimiento.h"
#include "sim/OpcionesPlaca.h"
#include "sim/PlacaSimulada.h"

namespace {
// Timeout in milliseconds for every real wait in this file (socket polls, datagrams, child
// processes); delays on the board's virtual clock never use it and are advanced by hand.
constexpr int kEspera = 5000;
// The MAC and access code given to the board's identity; tests check that the code is never
// written to the log.
const QString kMac = QStringLiteral("00:1E:C0:AA:BB:CC");
const QString kCodigo = QStringLiteral("123456789");

// Options with zero response, scan and test delays, so the board answers requests without the
// virtual clock being advanced; the other timings stay small but non-zero so tests can advance
// exactly to them, e.g. 100 ms per retry and 50 ms before obeying a UDP connection order.
OpcionesPlaca Rapidas(const QString& modelo = QStringLiteral("QRL-AIR2-D"))
{
    OpcionesPlaca o;
    // Field order as the "identidad" row of contestaCadaPeticion traces it: model (#017), MAC
    // (#022), serial (#021), firmware (#018), access code (#016) and the value read back by #036.
    o.identidad = {modelo, kMac, QStringLiteral("QS777"), QStringLiteral("3.1.4"), kCodigo, QStringLiteral("KV000777")};
    o.tiempos.retardoRespuestaMs = 0;
    o.tiempos.retardoEscaneoMs = 0;
    o.tiempos.retardoPruebaMs = 0;
    o.tiempos.retardoOrdenMs = 50;
    o.tiempos.reintentoMs = 100;
    // Ten seconds of retries in total, large enough that no test gives up unless it lowers this,
    // as seRindeSiNadieEscucha does.
    o.tiempos.reintentoTotalMs = 10000;
    o.tiempos.plazoConexionMs = 3000;
    // Wait before reconnecting after a forced disconnect; desconectaTrasNPeticiones advances the
    // clock by exactly this amount.
    o.tiempos.reinicioMs = 200;
    return o;
}

// El lado del programa: escucha, acepta a la placa, le manda peticiones y
// junta lo que contesta.
class ProgramaFalso {
public:
    // With port 0 the system picks a free loopback port, which Puerto then reports so the board
    // can be pointed at it.
    bool Escucha(quint16 puerto = 0) { return servidor.listen(QHostAddress::LocalHost, puerto); }
    quint16 Puerto() const { return servidor.serverPort(); }

    // Acepta la siguiente conexión de la placa.
    bool EsperaPlaca()
    {
        // Drops any previous socket, buffered partial line and unread lines first, so a
        // reconnection never sees data from the earlier connection.
        placa_.reset();
        // A fresh reader, so bytes of an unfinished line from the old socket are not prepended to
        // the new one.
        lector_ = LectorLineas();
        crudas_.clear();
        // Polls until the board's connection is queued or kEspera runs out; on timeout placa_
        // stays null, so Envia and EsperaCierre must only be used after a true result.
        const bool ok = QTest::qWaitFor([this] { return servidor.hasPendingConnections(); }, kEspera);
        if (ok)
            placa_.reset(servidor.nextPendingConnection());
        return ok;
    }
    bool HayConexionPendiente() const { return servidor.hasPendingConnections(); }

    void Envia(const QString& cuerpo) { EnviaCrudo(ArmaTrama(cuerpo)); }
    // Sends the text as Windows-1252 bytes exactly as given, without framing; Envia wraps the body
    // with ArmaTrama first, while invalid-frame tests pass raw lines here.
    void EnviaCrudo(const QString& linea) { placa_->write(ACodigo1252(linea)); }

    // La siguiente línea, en bytes, con su CR; vacía si no llegó.
    QByteArray LineaCruda()
    {
        // Recoge runs inside the wait predicate so bytes are drained while the event loop turns;
        // returns an empty array if no complete line arrives within kEspera.
        if (!QTest::qWaitFor(
                [this] {
                    Recoge();
                    return !crudas_.isEmpty();
                },
                kEspera))
            return {};
        return crudas_.isEmpty() ? QByteArray() : crudas_.takeFirst();
    }
    // El cuerpo de la siguiente trama, o la marca de una trama inválida.
    QString Respuesta()
    {
        // Marks keep failures readable in QCOMPARE: "<nada>" when nothing came, "<inválida>" plus
        // the text when RevisaTrama rejects the line, otherwise the frame's body.
        const QByteArray l = LineaCruda();
        if (l.isEmpty())
            return QStringLiteral("<nada>");
        const ResultadoTrama r = RevisaTrama(DeCodigo1252(l));
        return r.tipo == TipoTrama::Nada ? QStringLiteral("<inválida>") + DeCodigo1252(l) : r.cuerpo;
    }
    // Líneas que ya llegaron y nadie leyó, sin esperar más.
    qsizetype SinLeer()
    {
        // Reads what is already buffered and returns at once; used after the socket closes to
        // prove an unanswered request left no line behind.
        Recoge();
        return crudas_.size();
    }
    bool EsperaCierre()
    {
        // True once the board's end of the socket reaches UnconnectedState within kEspera.
        return QTest::qWaitFor([this] { return placa_->state() == QAbstractSocket::UnconnectedState; }, kEspera);
    }

    QTcpServer servidor;

private:
    void Recoge()
    {
        // Complete lines returned by LectorLineas::Agrega are queued in arrival order; nothing is
        // read while no socket is accepted.
        if (placa_)
            crudas_ += lector_.Agrega(placa_->readAll());
    }
    // Owns the accepted socket; replacing it in EsperaPlaca deletes the previous one.
    std::unique_ptr<QTcpSocket> placa_;
    LectorLineas lector_;
    QList<QByteArray> crudas_;
};

// Placa con tiempo virtual, conectada directamente al programa falso.
struct Escena {
    // Declared before placa, so the board, which receives a pointer to this clock in Crea, is
    // destroyed before the clock.
    PlanificadorVirtual reloj;
    ProgramaFalso programa;
    std::unique_ptr<PlacaSimulada> placa;
    QStringList registro;

    // Replaces any earlier board; every line the board logs is appended to registro, which Lineas
    // and the log tests scan.
    void Crea(OpcionesPlaca o, const Ajustes& ajustes = Ajustes())
    {
        placa = std::make_unique<PlacaSimulada>(o, ajustes, &reloj);
        QObject::connect(placa.get(), &PlacaSimulada::registro, [this](const QString& l) { registro << l; });
    }
    bool Conecta(OpcionesPlaca o)
    {
        // Listening first gives the port the board must dial.
        if (!programa.Escucha())
            return false;
        // Options are taken by value, so forcing direct mode to the fake program's address does
        // not change the caller's copy.
        o.directo = true;
        o.host = QStringLiteral("127.0.0.1");
        o.puerto = programa.Puerto();
        Crea(o);
        // True only if the board starts, the fake program accepts its connection and the board
        // itself reports being connected, checked in that order.
        return placa->Arranca() && programa.EsperaPlaca() && QTest::qWaitFor([this] { return placa->EstaConectada(); }, kEspera);
    }
    bool EsperaPeticiones(qsizetype n)
    {
        // Waits for the board to parse n requests; tests call this before advancing the virtual
        // clock, because a reply timer that does not exist yet would not fire.
        return QTest::qWaitFor([&] { return placa->Peticiones().size() >= n; }, kEspera);
    }
    int Lineas(const QString& comienzo) const
    {
        // Counts log lines starting with the prefix, e.g. "envía" counts frames the board has
        // sent.
        int n = 0;
        for (const QString& l : registro)
            n += l.startsWith(comienzo) ? 1 : 0;
        return n;
    }
};

QByteArray Recibe(QUdpSocket& s)
{
    // Empty array when no datagram arrives within kEspera, so the caller's comparison fails
    // instead of blocking.
    if (!QTest::qWaitFor([&] { return s.hasPendingDatagrams(); }, kEspera))
        return {};
    return s.receiveDatagram().data();
}

// Un puerto TCP de loopback en el que ahora mismo no escucha nadie.
quint16 PuertoLibre()
{
    // The temporary server binds a free port chosen by the system; it closes when s is destroyed
    // on return, leaving that port with no listener.
    QTcpServer s;
    s.listen(QHostAddress::LocalHost, 0);
    return s.serverPort();
}

// El CRC que trae una línea recibida, y los que tendría su cuerpo por cada regla.
struct CrcsDeLinea {
    // The CRC text carried by a line, and the CRC of its body under the byte rule and under the
    // character rule.
    QString recibido, deBytes, deCaracter;
};
CrcsDeLinea Crcs(const QByteArray& linea)
{
    // Skips the first nine bytes, which include the four-character CRC at offset 1, and the final
    // CR; the rest is the body whose CRC is checked.
    const QByteArray cuerpo = linea.mid(9, linea.size() - 10);
    // CalculaCrcBytes runs over the raw Windows-1252 bytes, CRC16 over the decoded text; they
    // differ only when a byte decodes to a character whose value differs from it, as reglaCrc
    // checks with 0x92.
    return {QString::fromLatin1(linea.mid(1, 4)), TextoCrc(CalculaCrcBytes(0, cuerpo)), CRC16(DeCodigo1252(cuerpo))};
}

// Ejecuta placa-simulada con esos argumentos y sin pantalla; código de salida,
// salida y errores.
struct Ejecucion {
    // Stays -1 when the process does not finish within kEspera or does not exit normally, so a
    // hang or crash fails the exit-code comparison.
    int codigo = -1;
    QString salida, errores;
};
// Runs the executable named by QUOREL_PLACA_SIMULADA; a non-empty settings path is passed through
// QUOREL_AJUSTES, otherwise the inherited environment decides.
Ejecucion EjecutaPlaca(const QStringList& args, const QString& ajustes = {})
{
    QProcess placa;
    QProcessEnvironment entorno = QProcessEnvironment::systemEnvironment();
    if (!ajustes.isEmpty())
        entorno.insert(QStringLiteral("QUOREL_AJUSTES"), ajustes);
    // With no display variables the child cannot open a window, so a zero exit proves it runs as a
    // console program.
    for (const char* v : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"})
        entorno.remove(QString::fromLatin1(v));
    placa.setProcessEnvironment(entorno);
    placa.start(qEnvironmentVariable("QUOREL_PLACA_SIMULADA"), args);
    Ejecucion e;
    if (!placa.waitForFinished(kEspera) || placa.exitStatus() != QProcess::NormalExit)
        return e;
    e.codigo = placa.exitCode();
    e.salida = QString::fromUtf8(placa.readAllStandardOutput());
    e.errores = QString::fromUtf8(placa.readAllStandardError());
    return e;
}
}

class TstPlacaSimulada : public QObject {
    Q_OBJECT
private slots:
    // Runs once before any test, filling the table CRC16 uses; every later call in these tests
    // depends on it.
    void initTestCase() { init_crc16_tab(); }

    // --- Tramas y memoria -------------------------------------------------

    void contestaCadaPeticion_data()
    {
        QTest::addColumn<QString>("modelo");
        QTest::addColumn<QStringList>("peticiones");
        // An empty entry is skipped instead of read, so if the board did answer that request, its
        // reply would be compared with the next expected one and the row would fail.
        QTest::addColumn<QStringList>("respuestas");  // "" : no contesta (lo prueba la respuesta siguiente)
        // Body of the board's confirmation of a write to the given index; reads are answered with
        // the index and its value instead.
        const QString ack = QStringLiteral("\"ACK\"#%1[]");
        QTest::newRow("identidad") << "QRL-AIR2-D" << QStringList{"#016[]", "#017[]", "#018[]", "#021[]", "#022[]", "#036[]"}
                                   << QStringList{"#016[" + kCodigo + "]", "#017[QRL-AIR2-D]",   "#018[3.1.4]",
                                                  "#021[QS777]",           "#022[" + kMac + "]", "#036[KV000777]"};
        // A written value is read back unchanged, including the leading space of " 00:00".
        QTest::newRow("escribe y relee") << "QRL-LAN1" << QStringList{"#002[7001]", "#002[]", "#014[ 00:00]", "#014[]"}
                                         << QStringList{ack.arg("002"), "#002[7001]", ack.arg("014"), "#014[ 00:00]"};
        // Writing NULL stores an empty value (estadoSeCargaYSeGuarda finds "" in the file) and an
        // empty value is read back as NULL.
        QTest::newRow("NULL vacía") << "QRL-LAN1" << QStringList{"#003[respaldo.example]", "#003[]", "#003[NULL]", "#003[]"}
                                    << QStringList{ack.arg("003"), "#003[respaldo.example]", ack.arg("003"), "#003[NULL]"};
        // Switch and protocol words are stored as numbers: OFF gives 0, ON gives 1, and in these
        // rows TALMO gives 1 for 033 and SIA gives 0 for 034.
        QTest::newRow("interruptores y protocolos")
            << "QRL-LAN1"
            << QStringList{"#007[OFF]", "#007[]", "#026[ON]", "#026[]", "#033[TALMO]", "#033[]", "#034[SIA]", "#034[]"}
            << QStringList{ack.arg("007"), "#007[0]", ack.arg("026"), "#026[1]",
                           ack.arg("033"), "#033[1]", ack.arg("034"), "#034[0]"};
        // SI is not a switch word: the write gets no reply, the value stays 0, and it still counts
        // as a request rather than an invalid frame.
        QTest::newRow("interruptor con otra palabra")
            << "QRL-LAN1" << QStringList{"#007[OFF]", "#007[SI]", "#007[]"} << QStringList{ack.arg("007"), "", "#007[0]"};
        // On QRL-GSM3, writes to 017 and 022 are not answered and do not change them; the model
        // still reads as QRL-GSM3.
        QTest::newRow("solo lectura") << "QRL-GSM3" << QStringList{"#017[QRL-AIR2]", "#022[00:00:00:00:00:00]", "#017[]"}
                                      << QStringList{"", "", "#017[QRL-GSM3]"};
        // An index the model lacks ignores writes and reads as NULL, and a known index such as 002
        // still answers with its default.
        QTest::newRow("parámetros ajenos al modelo")
            << "QRL-LAN1" << QStringList{"#045[Casa]", "#045[]", "#027[]", "#053[]", "#002[]"}
            << QStringList{"", "#045[NULL]", "#027[NULL]", "#053[NULL]", "#002[9001]"};
        // QRL-GSM3-D stores 028 and 056, while 057 and 045 read as NULL on it.
        QTest::newRow("celular y bus de datos")
            << "QRL-GSM3-D" << QStringList{"#028[usuario]", "#028[]", "#056[ABCD]", "#056[]", "#057[]", "#045[]"}
            << QStringList{ack.arg("028"), "#028[usuario]", ack.arg("056"), "#056[ABCD]", "#057[NULL]", "#045[NULL]"};
        // The length limit is 4000 characters: 4001 gets no reply, 4000 is confirmed and read back
        // whole.
        QTest::newRow("escritura demasiado larga")
            << "QRL-LAN1" << QStringList{"#001[" + QString(4001, u'x') + "]", "#001[" + QString(4000, u'y') + "]", "#001[]"}
            << QStringList{"", ack.arg("001"), "#001[" + QString(4000, u'y') + "]"};
    }
    void contestaCadaPeticion()
    {
        QFETCH(QString, modelo);
        QFETCH(QStringList, peticiones);
        QFETCH(QStringList, respuestas);
        Escena e;
        QVERIFY(e.Conecta(Rapidas(modelo)));
        // All requests go out before any reply is read, so the check also proves replies come back
        // in request order and silent requests do not shift the rest.
        for (const QString& p : peticiones)
            e.programa.Envia(p);
        for (qsizetype i = 0; i < respuestas.size(); ++i)
            if (!respuestas.at(i).isEmpty())
                QCOMPARE(e.programa.Respuesta(), respuestas.at(i));
        QCOMPARE(e.placa->Peticiones().size(), peticiones.size());
        // None of these rows, not even rejected writes, counts as an invalid frame.
        QCOMPARE(e.placa->TramasInvalidas(), 0);
    }

    void peticionesRegistradas()
    {
        Escena e;
        QVERIFY(e.Conecta(Rapidas()));
        // Created after connecting, so it only records the four requests below.
        QSignalSpy spy(e.placa.get(), &PlacaSimulada::peticionRecibida);
        e.programa.Envia("#001[]");
        e.programa.Envia("#002[9100]");
        e.programa.Envia("#016[]");
        e.programa.Envia("#016[nuevo]");
        QVERIFY(e.EsperaPeticiones(4));
        // Each entry is write flag, index and value; reads carry an empty value.
        const QList<PeticionPlaca> esperadas = {
            {false, "001", ""}, {true, "002", "9100"}, {false, "016", ""}, {true, "016", "nuevo"}};
        QCOMPARE(e.placa->Peticiones(), esperadas);
        QCOMPARE(spy.size(), 4);
        QCOMPARE(spy.at(1).at(0).value<PeticionPlaca>(), esperadas.at(1));
        // Una línea por trama en cada sentido, y el código de acceso nunca en claro.
        QCOMPARE(e.Lineas("recibe "), 4);
        QCOMPARE(e.Lineas("envía "), 4);
        // Neither the value written to 016 nor the code the board answers with for #016[] may
        // appear in any log line.
        QVERIFY(!e.registro.join('\n').contains("nuevo"));
        QVERIFY(!e.registro.join('\n').contains(kCodigo));
    }

    // Lo que llega por TCP o por UDP sale en el registro (la terminal de quien
    // practica) escrito como lo escribe quorel: ni un ESC, ni un C1, ni una
    // marca de sentido del texto llegan a la terminal, y un salto de línea
    // no parte la línea del suceso.
    void registroSinControles_data()
    {
        // Exactly one of tcp and udp is non-empty in each row; the test picks the channel from
        // that.
        QTest::addColumn<QString>("tcp");  // una trama: la placa la registra al recibirla
        QTest::addColumn<QString>("udp");  // o un datagrama a su puerto UDP
        QTest::addColumn<QString>("linea");
        // ESC is logged as \e, so the rest of the escape sequence becomes plain text.
        QTest::newRow("escritura con ESC") << ArmaTrama("#045[Casa\x1b[2J]") << QString() << "recibe escritura 045 [Casa\\e[2J]";
        // The newline is logged as \n, keeping the text that follows it inside the same log line
        // instead of on a line of its own.
        QTest::newRow("escritura con salto de línea")
            << ArmaTrama("#045[a\nconectada a 10.0.0.1:1]") << QString() << "recibe escritura 045 [a\\nconectada a 10.0.0.1:1]";
        // BEL becomes \a and the framing CR is not part of the logged text.
        QTest::newRow("trama inválida con ESC")
            << QStringLiteral("basura\x1b]0;titulo\x07\r") << QString() << "recibe trama inválida: basura\\e]0;titulo\\a";
        // The C1 character U+0085 is logged as \x85 and ESC as \e; the MAC does not match the
        // board's, so the order is logged as one for another board.
        QTest::newRow("orden UDP con ESC en la MAC") << QString() << QStringLiteral("QUOREL:127.0.0.1;00:11:22\x1b[2J:\u008533")
                                                     << "orden para otra placa (00:11:22\\e[2J:\\x8533)";
        // Por TCP viajan bytes de Windows-1252, sin C1 ni marcas de sentido;
        // por UDP, UTF-8 con cualquier cosa.
        QTest::newRow("orden UDP con marca de sentido en la MAC")
            << QString() << QStringLiteral("QUOREL:127.0.0.1;00:11:\u202E22:33") << "orden para otra placa (00:11:\\u202E22:33)";
        // Only the fixed start of the line is checked, and the control-character scan in the test
        // covers the rest of it.
        QTest::newRow("búsqueda UDP con marca de sentido")
            << QString() << QStringLiteral("QUOREL_BUSCAR:127.0.0.1;\u2066x") << "recibe UDP de 127.0.0.1:";
    }
    void registroSinControles()
    {
        QFETCH(QString, tcp);
        QFETCH(QString, udp);
        QFETCH(QString, linea);
        Escena e;
        if (!tcp.isEmpty()) {
            QVERIFY(e.Conecta(Rapidas("QRL-AIR2")));
            e.programa.EnviaCrudo(tcp);
        } else {
            // UDP setup: the board listens on an ephemeral loopback port and answers to the port
            // bound by pc.
            OpcionesPlaca o = Rapidas("QRL-AIR2");
            o.escuchaUdp = true;
            o.hostUdp = "127.0.0.1";
            o.puertoUdp = 0;
            QUdpSocket pc;
            QVERIFY(pc.bind(QHostAddress::LocalHost, 0));
            o.puertoPcUdp = pc.localPort();
            e.Crea(o);
            QVERIFY2(e.placa->Arranca(), qPrintable(e.placa->Error()));
            pc.writeDatagram(udp.toUtf8(), QHostAddress::LocalHost, e.placa->PuertoUdp());
        }
        // The log line appears asynchronously, so it is awaited; then every character of every log
        // line, not only the matching one, must pass EsCaracterControl as false.
        QTRY_VERIFY2_WITH_TIMEOUT(e.registro.join(u'\n').contains(linea), qPrintable(e.registro.join(u'\n')), kEspera);
        for (const QString& l : std::as_const(e.registro))
            for (const QChar c : l)
                QVERIFY2(!EsCaracterControl(c.unicode()),
                         qPrintable(QStringLiteral("U+%1 en: ").arg(c.unicode(), 4, 16, QLatin1Char('0')) + l));
    }

    void vacioComoEscritura()
    {
        OpcionesPlaca o = Rapidas("QRL-GSM3");
        // With this option, empty brackets on a writable index are a write of an empty value,
        // confirmed with ACK.
        o.vacioEsEscritura = true;
        Escena e;
        QVERIFY(e.Conecta(o));
        e.programa.Envia("#027[]");
        e.programa.Envia("#017[]");  // no es escribible: sigue siendo lectura
        QCOMPARE(e.programa.Respuesta(), "\"ACK\"#027[]");
        QCOMPARE(e.programa.Respuesta(), "#017[QRL-GSM3]");
        // The write really stored the empty value, it did not just answer.
        QCOMPARE(e.placa->Valor("027"), "");
    }

    void tramasInvalidasSinRespuesta()
    {
        Escena e;
        QVERIFY(e.Conecta(Rapidas()));
        // The same frame with its four CRC characters turned to lowercase, which the board must
        // reject like any other bad CRC.
        QString crcMinusculas = ArmaTrama("#001[]");
        crcMinusculas.replace(1, 4, CRC16("#001[]").toLower());
        // Six malformed lines: lowercase CRC, a line with a fixed header, an unclosed bracket,
        // text without framing, an ACK-shaped request and a non-numeric index.
        const QStringList malas = {crcMinusculas, "51E30006#001[]\r",         ArmaTrama("#001["),
                                   "basura\r",    ArmaTrama("\"ACK\"#001[]"), ArmaTrama("#0A1[]")};
        for (const QString& l : malas)
            e.programa.EnviaCrudo(l);
        e.programa.Envia("#021[]");
        // None of the malformed lines got an answer, since the first line back is the reply to
        // 021.
        QCOMPARE(e.programa.Respuesta(), "#021[QS777]");  // lo primero que vuelve
        QCOMPARE(e.placa->TramasInvalidas(), malas.size());
        QCOMPARE(e.placa->Peticiones().size(), 1);
        // Each rejected line leaves one log entry.
        QCOMPARE(e.Lineas("recibe trama inválida"), malas.size());
    }

    void valoresEnWindows1252()
    {
        Escena e;
        QVERIFY(e.Conecta(Rapidas("QRL-AIR2")));
        // ñ and € are both in Windows-1252, as 0xF1 and 0x80.
        const QString ssid = QString::fromUtf8("Señal€");
        e.programa.Envia("#045[" + ssid + "]");
        QCOMPARE(e.programa.Respuesta(), "\"ACK\"#045[]");
        // In memory the value is kept as Unicode text, equal to what was sent.
        QCOMPARE(e.placa->Valor("045"), ssid);
        e.programa.Envia("#045[]");
        const QByteArray cruda = e.programa.LineaCruda();
        // The literal is split after \xF1 because a hex escape takes every following hex digit and
        // the next letter, a, is one.
        QVERIFY2(cruda.contains("#045[Se\xF1"
                                "al\x80]"),
                 cruda.toHex().constData());
        QCOMPARE(RevisaTrama(DeCodigo1252(cruda)).datos, ssid);
    }

    // La placa arma sus respuestas con el CRC de su regla, y solo acepta
    // peticiones con ese mismo CRC: las dos reglas difieren con el apóstrofo
    // tipográfico (0x92 en el cable, U+2019 en el texto).
    void reglaCrc_data()
    {
        QTest::addColumn<int>("regla");
        QTest::newRow("bytes") << int(ReglaCrc::Bytes);
        QTest::newRow("caracter") << int(ReglaCrc::Caracter);
    }
    void reglaCrc()
    {
        QFETCH(int, regla);
        const auto propia = ReglaCrc(regla);
        // The rule this board does not use, needed to build a write the board must reject.
        const auto otra = propia == ReglaCrc::Bytes ? ReglaCrc::Caracter : ReglaCrc::Bytes;
        // The typographic apostrophe is byte 0x92 on the wire but U+2019 as a character, so the
        // two CRC rules give different results for this SSID.
        const QString ssid = QString::fromUtf8("Mi’red");
        OpcionesPlaca o = Rapidas("QRL-AIR2");
        // The scan reply of 047 is this list exactly, in this format.
        o.redes = ssid + ",4|Casa,2";
        o.reglaCrc = propia;
        Escena e;
        QVERIFY(e.Conecta(o));

        e.programa.Envia("#047[]");
        const QByteArray cruda = e.programa.LineaCruda();
        QVERIFY2(cruda.contains("#047[Mi\x92red,4|Casa,2]"), cruda.toHex().constData());
        const CrcsDeLinea c = Crcs(cruda);
        // Guards the test itself: if both rules agreed, the next comparison could not tell which
        // one the board used.
        QVERIFY(c.deBytes != c.deCaracter);
        // RevisaTrama, used below, accepts either rule, so only this comparison proves which one
        // the board used.
        QCOMPARE(c.recibido, propia == ReglaCrc::Bytes ? c.deBytes : c.deCaracter);
        const ResultadoTrama r = RevisaTrama(DeCodigo1252(cruda));
        QCOMPARE(r.tipo, TipoTrama::Datos);
        QCOMPARE(r.datos, ssid + ",4|Casa,2");

        // Una escritura con el CRC de la otra regla no es una trama válida para esta placa.
        e.programa.EnviaCrudo(ArmaTrama("#045[" + ssid + "]", otra));
        e.programa.EnviaCrudo(ArmaTrama("#045[" + ssid + "]", propia));
        QCOMPARE(e.programa.Respuesta(), "\"ACK\"#045[]");
        QCOMPARE(e.placa->TramasInvalidas(), 1);
        // The log names the reason when the CRC matches the other rule rather than no rule.
        QCOMPARE(e.Lineas("recibe trama inválida (CRC calculado con la otra regla): "), 1);
        QCOMPARE(e.placa->Valor("045"), ssid);
        e.programa.Envia("#045[]");
        // Reads are answered with a CRC computed under the board's own rule.
        QCOMPARE(Crcs(e.programa.LineaCruda()).recibido, CrcCuerpo("#045[" + ssid + "]", propia));
    }

    void escaneoYPruebaTrasSuRetardo()
    {
        OpcionesPlaca o = Rapidas("QRL-AIR2");
        o.redes = "Casa,5|Oficina,3";
        o.tiempos.retardoEscaneoMs = 2000;
        o.tiempos.retardoPruebaMs = 4000;
        Escena e;
        QVERIFY(e.Conecta(o));
        e.programa.Envia("#047[]");
        // The request must be parsed before the clock advances, or the 2000 ms timer would not
        // exist yet.
        QVERIFY(e.EsperaPeticiones(1));
        e.reloj.Avanza(1999);
        // At 1999 ms nothing has been sent; one more millisecond releases the scan reply.
        QCOMPARE(e.Lineas("envía"), 0);
        e.reloj.Avanza(1);
        QCOMPARE(e.programa.Respuesta(), "#047[Casa,5|Oficina,3]");

        e.programa.Envia("#062[]");
        QVERIFY(e.EsperaPeticiones(2));
        e.reloj.Avanza(3999);
        // Only the earlier scan reply has been sent; the network test is still held at 3999 ms.
        QCOMPARE(e.Lineas("envía"), 1);
        e.reloj.Avanza(1);
        // With no network saved in 045 and 046 the test result is ERROR.
        QCOMPARE(e.programa.Respuesta(), "#062[ERROR]");  // sin red guardada

        // Values set directly on the board, without requests, select a network that the scan list
        // contains, so the test result becomes OK.
        e.placa->PonValor("045", "Oficina");
        e.placa->PonValor("046", "clave");
        e.programa.Envia("#062[]");
        QVERIFY(e.EsperaPeticiones(3));
        e.reloj.Avanza(4000);
        QCOMPARE(e.programa.Respuesta(), "#062[OK]");
    }

    void pruebaDeRed_data()
    {
        // Columns: SSID and key written before the test, a fixed result (empty for none) and the
        // expected result of 063.
        QTest::addColumn<QString>("ssid");
        QTest::addColumn<QString>("clave");
        QTest::addColumn<QString>("fijo");
        QTest::addColumn<QString>("resultado");
        QTest::newRow("red vista y con clave") << "Casa"
                                               << "clave1"
                                               << ""
                                               << "OK";
        QTest::newRow("sin clave") << "Casa"
                                   << ""
                                   << ""
                                   << "ERROR";
        QTest::newRow("red que no se ve") << "Lejana"
                                          << "clave1"
                                          << ""
                                          << "ERROR";
        QTest::newRow("resultado fijo") << "Casa"
                                        << "clave1"
                                        << "BUSY"
                                        << "BUSY";
    }
    void pruebaDeRed()
    {
        QFETCH(QString, ssid);
        QFETCH(QString, clave);
        QFETCH(QString, fijo);
        QFETCH(QString, resultado);
        OpcionesPlaca o = Rapidas("QRL-AIR2-D");
        o.redes = "Casa,5|Oficina,3";
        // A fixed result for 063 is returned whatever networks and keys are set.
        if (!fijo.isEmpty())
            o.resultadoPrueba.insert("063", fijo);
        Escena e;
        QVERIFY(e.Conecta(o));
        e.programa.Envia("#048[" + ssid + "]");
        // The key is written only when given, so in the row without a key there is no 049
        // confirmation to read below.
        if (!clave.isEmpty())
            e.programa.Envia("#049[" + clave + "]");
        e.programa.Envia("#063[]");
        QCOMPARE(e.programa.Respuesta(), "\"ACK\"#048[]");
        if (!clave.isEmpty())
            QCOMPARE(e.programa.Respuesta(), "\"ACK\"#049[]");
        // OK only with a visible SSID and a key; ERROR when the key is missing or the SSID is not
        // in the scan list.
        QCOMPARE(e.programa.Respuesta(), "#063[" + resultado + "]");
    }

    // --- Fallos a propósito -----------------------------------------------

    void ackTardioRetrasaTodoLoQueSigue()
    {
        OpcionesPlaca o = Rapidas();
        // Delays only the confirmation of 002 by 5000 virtual ms.
        o.fallos.ackTardioMs.insert("002", 5000);
        Escena e;
        QVERIFY(e.Conecta(o));
        e.programa.Envia("#002[7001]");
        e.programa.Envia("#001[]");
        QVERIFY(e.EsperaPeticiones(2));
        // The read of 001 sent after the write also waits: replies leave in order, so one late ACK
        // holds back every reply queued behind it.
        e.reloj.Avanza(4999);
        QCOMPARE(e.Lineas("envía"), 0);
        e.reloj.Avanza(1);
        QCOMPARE(e.programa.Respuesta(), "\"ACK\"#002[]");
        // The unchanged initial 001 value is the default main server from Ajustes.
        QCOMPARE(e.programa.Respuesta(), "#001[" + Ajustes().Texto(Clave::ServidorPrincipal) + "]");
        // Los demás índices se confirman sin retraso.
        e.programa.Envia("#003[otro]");
        // Without a delay configured for 003, its ACK comes back without advancing the clock.
        QCOMPARE(e.programa.Respuesta(), "\"ACK\"#003[]");
    }

    void sinAckGuardaPeroNoConfirma()
    {
        OpcionesPlaca o = Rapidas();
        // The write to 002 is stored but never confirmed.
        o.fallos.sinAck.insert("002");
        Escena e;
        QVERIFY(e.Conecta(o));
        e.programa.Envia("#002[7001]");
        QVERIFY(e.EsperaPeticiones(1));
        // Runs every pending timer, so a confirmation held back by any delay would already have
        // been sent.
        e.reloj.AvanzaHastaVaciar();
        e.programa.Envia("#002[]");
        QCOMPARE(e.programa.Respuesta(), "#002[7001]");  // lo primero que llega: no hubo ACK
        e.programa.Envia("#003[otro]");
        QCOMPARE(e.programa.Respuesta(), "\"ACK\"#003[]");
    }

    void ignoraEscrituraConfirmaSinGuardar_data()
    {
        QTest::addColumn<QStringList>("ignorados");
        QTest::addColumn<QString>("escritura");
        // The value read back after the write: the stored one, since an ignored write changes
        // nothing.
        QTest::addColumn<QString>("antes");  // lo que se relee después
        QTest::addColumn<bool>("confirma");
        // The access code write is confirmed but kCodigo remains.
        QTest::newRow("código de acceso") << QStringList{"016"} << "#016[999888777]" << kCodigo << true;
        QTest::newRow("interruptor") << QStringList{"007"} << "#007[OFF]"
                                     << "1" << true;
        // "*" ignores writes to every index; 002 keeps its default 9001.
        QTest::newRow("comodín") << QStringList{"*"} << "#002[7001]"
                                 << "9001" << true;
        QTest::newRow("otro índice: se guarda") << QStringList{"016"} << "#002[7001]"
                                                << "7001" << true;
        // A value that is not a switch word is not confirmed, even when writes are ignored.
        QTest::newRow("inválida: ni se confirma") << QStringList{"*"} << "#007[SI]"
                                                  << "1" << false;
    }
    void ignoraEscrituraConfirmaSinGuardar()
    {
        QFETCH(QStringList, ignorados);
        QFETCH(QString, escritura);
        QFETCH(QString, antes);
        QFETCH(bool, confirma);
        QTemporaryDir dir;
        OpcionesPlaca o = Rapidas("QRL-LAN1");
        for (const QString& i : ignorados)
            o.fallos.ignoraEscritura.insert(i);
        // Persisting to a file lets the test check that the file keeps the old value too.
        o.estado = dir.filePath("placa.json");
        Escena e;
        QVERIFY(e.Conecta(o));
        // The three digits after "#" are the index.
        const QString indice = escritura.mid(1, 3);
        e.programa.Envia(escritura);
        e.programa.Envia("#" + indice + "[]");
        if (confirma)
            QCOMPARE(e.programa.Respuesta(), "\"ACK\"#" + indice + "[]");
        QCOMPARE(e.programa.Respuesta(), "#" + indice + "[" + antes + "]");
        QCOMPARE(e.placa->Valor(indice), antes);
        QJsonObject guardado;
        // The file holds the same value as memory, so an ignored write is never persisted.
        QVERIFY(AlmacenParametros::LeeArchivo(o.estado, &guardado, nullptr));
        QCOMPARE(guardado.value(indice).toString(), antes);
        // El código de acceso tampoco aparece en el registro cuando se ignora.
        QVERIFY(!e.registro.join('\n').contains("999888777"));
    }

    void sinRespuestaALaLectura()
    {
        OpcionesPlaca o = Rapidas();
        // Reads of 017 get no reply at all.
        o.fallos.sinRespuesta.insert("017");
        Escena e;
        QVERIFY(e.Conecta(o));
        e.programa.Envia("#017[]");
        e.programa.Envia("#018[]");
        // The first line back answers 018, so nothing came for 017.
        QCOMPARE(e.programa.Respuesta(), "#018[3.1.4]");
    }

    void crcMaloUnaSolaVez_data()
    {
        // The request and the body its correct reply must carry.
        QTest::addColumn<QString>("peticion");
        QTest::addColumn<QString>("cuerpo");
        QTest::newRow("lectura") << "#021[]"
                                 << "#021[QS777]";
        QTest::newRow("escritura") << "#002[7001]"
                                   << "\"ACK\"#002[]";
    }
    void crcMaloUnaSolaVez()
    {
        QFETCH(QString, peticion);
        QFETCH(QString, cuerpo);
        OpcionesPlaca o = Rapidas();
        // Each listed index gets one reply with a wrong CRC; later replies for it are correct.
        o.fallos.crcMalo = {"021", "002"};
        Escena e;
        QVERIFY(e.Conecta(o));
        e.programa.Envia(peticion);
        const QString mala = DeCodigo1252(e.programa.LineaCruda());
        QCOMPARE(RevisaTrama(mala).tipo, TipoTrama::Nada);
        // The bad reply keeps the normal framing, a leading LF and a trailing CR around the
        // correct body, so only the CRC is wrong.
        QVERIFY2(mala.startsWith('\n') && mala.endsWith(cuerpo + '\r'), qPrintable(mala));
        // The four characters after the LF are the CRC, and they differ from the body's CRC.
        QVERIFY(mala.mid(1, 4) != CRC16(cuerpo));
        e.programa.Envia(peticion);
        // The same request again gets a valid reply.
        QCOMPARE(e.programa.Respuesta(), cuerpo);
    }

    // El CRC malo a propósito no puede coincidir con ninguna de las dos reglas,
    // porque el programa acepta cualquiera.
    void crcMaloNoEsDeNingunaRegla()
    {
        // Every byte value 0 to 255 is put into a scan body and framed under both rules, checking
        // all cases one by one.
        for (const ReglaCrc regla : {ReglaCrc::Bytes, ReglaCrc::Caracter})
            for (int b = 0; b < 256; ++b) {
                const QString cuerpo = "#047[" + DeCodigo1252(QByteArray(1, char(b))) + ",4]";
                // Framed correctly, each body passes RevisaTrama.
                QCOMPARE(RevisaTrama(TramaDePlaca(cuerpo, false, regla)).tipo, TipoTrama::Datos);
                // With the deliberately bad CRC the same body must fail, even though RevisaTrama
                // accepts both rules.
                QCOMPARE(RevisaTrama(TramaDePlaca(cuerpo, true, regla)).tipo, TipoTrama::Nada);
            }
    }

    void desconectaTrasNPeticiones_data()
    {
        QTest::addColumn<bool>("unaVez");
        QTest::newRow("se reinicia y vuelve") << false;
        QTest::newRow("una vez: termina") << true;
    }
    void desconectaTrasNPeticiones()
    {
        QFETCH(bool, unaVez);
        OpcionesPlaca o = Rapidas();
        // The connection is closed on the third request instead of answering it.
        o.fallos.desconectarTras = 3;
        // With this option the board finishes after the disconnection instead of restarting.
        o.unaVez = unaVez;
        Escena e;
        QVERIFY(e.Conecta(o));
        QSignalSpy desconectada(e.placa.get(), &PlacaSimulada::desconectada);
        QSignalSpy terminada(e.placa.get(), &PlacaSimulada::terminada);
        for (const char* p : {"#017[]", "#018[]", "#021[]"})
            e.programa.Envia(p);
        QCOMPARE(e.programa.Respuesta(), "#017[QRL-AIR2-D]");
        QCOMPARE(e.programa.Respuesta(), "#018[3.1.4]");
        QVERIFY(e.programa.EsperaCierre());
        // The third request was received (three in Peticiones) but its reply never arrived before
        // the close.
        QCOMPARE(e.programa.SinLeer(), 0);  // la tercera no se contestó
        QCOMPARE(desconectada.size(), 1);
        QCOMPARE(e.placa->Peticiones().size(), 3);
        // terminada is emitted only in one-shot mode.
        QCOMPARE(terminada.size(), unaVez ? 1 : 0);

        // Fires the reconnection timer; in one-shot mode nothing is scheduled, so the only
        // "conectando" line is the first.
        e.reloj.Avanza(o.tiempos.reinicioMs);
        if (unaVez) {
            QCOMPARE(e.Lineas("conectando"), 1);
            return;
        }
        // La cuenta vuelve a empezar en la conexión nueva.
        QVERIFY(e.programa.EsperaPlaca());
        QVERIFY(QTest::qWaitFor([&] { return e.placa->EstaConectada(); }, kEspera));
        e.programa.Envia("#021[]");
        // After reconnecting, a third request is answered, so the request count started again from
        // zero.
        QCOMPARE(e.programa.Respuesta(), "#021[QS777]");
    }

    void calladaNoContestaNiGuarda()
    {
        OpcionesPlaca o = Rapidas();
        // A silent board answers nothing and stores no write but stays connected.
        o.fallos.callada = true;
        Escena e;
        QVERIFY(e.Conecta(o));
        e.programa.Envia("#016[]");
        e.programa.Envia("#002[7001]");
        QVERIFY(e.EsperaPeticiones(2));
        // Running every pending timer proves that no reply was merely delayed.
        e.reloj.AvanzaHastaVaciar();
        QCOMPARE(e.Lineas("envía"), 0);
        // 9001 is the default for 002, so the write of 7001 was not stored.
        QCOMPARE(e.placa->Valor("002"), "9001");
        QVERIFY(e.placa->EstaConectada());
    }

    // --- Conexión directa ---------------------------------------------------

    void reintentaHastaQueAlguienEscuche()
    {
        Escena e;
        // Nobody listens on this port yet, so the first dial fails.
        const quint16 puerto = PuertoLibre();
        OpcionesPlaca o = Rapidas();
        o.directo = true;
        o.puerto = puerto;
        e.Crea(o);
        QVERIFY(e.placa->Arranca());
        // Waits for the first failed dial to be logged before anything listens.
        QVERIFY(QTest::qWaitFor([&] { return e.Lineas("no se pudo conectar") == 1; }, kEspera));
        QVERIFY(e.programa.Escucha(puerto));
        // Advancing one retry interval fires the next attempt, which now finds a listener.
        e.reloj.Avanza(o.tiempos.reintentoMs);
        QVERIFY(e.programa.EsperaPlaca());
        QVERIFY(QTest::qWaitFor([&] { return e.placa->EstaConectada(); }, kEspera));
        e.programa.Envia("#017[]");
        QCOMPARE(e.programa.Respuesta(), "#017[QRL-AIR2-D]");
    }

    void seRindeSiNadieEscucha()
    {
        Escena e;
        OpcionesPlaca o = Rapidas();
        o.directo = true;
        o.puerto = PuertoLibre();
        // With 100 ms between tries and 250 ms in total, attempts happen at 0, 100 and 200 ms and
        // the next one, at 300, is past the limit.
        o.tiempos.reintentoTotalMs = 250;
        e.Crea(o);
        QSignalSpy rendida(e.placa.get(), &PlacaSimulada::rendida);
        QVERIFY(e.placa->Arranca());
        // After each logged failure the clock advances one interval until the board gives up; at
        // most five rounds so a board that never gives up fails the test instead of looping.
        for (int intento = 1; intento <= 5 && rendida.isEmpty(); ++intento) {
            QVERIFY(QTest::qWaitFor([&] { return e.Lineas("no se pudo conectar") == intento; }, kEspera));
            if (rendida.isEmpty())
                e.reloj.Avanza(o.tiempos.reintentoMs);
        }
        QCOMPARE(rendida.size(), 1);
        QCOMPARE(e.Lineas("conectando"), 3);  // a los 0, 100 y 200 ms
        // After giving up, no timer is left pending.
        QVERIFY(!e.reloj.HayPendientes());
    }

    // --- Búsqueda y orden de conexión por UDP -------------------------------

    void respondeBusqueda_data()
    {
        QTest::addColumn<QByteArray>("busqueda");
        QTest::newRow("normal") << QByteArray("QUOREL_BUSCAR:127.0.0.1;");
        // The command is accepted in lowercase with blanks around its parts and a trailing CRLF.
        QTest::newRow("minúsculas y blancos") << QByteArray("  quorel_buscar: 127.0.0.1 ;\r\n");
    }
    void respondeBusqueda()
    {
        QFETCH(QByteArray, busqueda);
        Escena e;
        OpcionesPlaca o = Rapidas("QRL-AIR2");
        o.escuchaUdp = true;
        o.hostUdp = "127.0.0.1";
        o.puertoUdp = 0;
        QUdpSocket pc;
        QVERIFY(pc.bind(QHostAddress::LocalHost, 0));
        o.puertoPcUdp = pc.localPort();
        e.Crea(o);
        QVERIFY2(e.placa->Arranca(), qPrintable(e.placa->Error()));
        QVERIFY(e.placa->PuertoUdp() != 0);
        pc.writeDatagram(busqueda, QHostAddress::LocalHost, e.placa->PuertoUdp());
        // The reply lists MAC, model, firmware, serial and IP address, separated by semicolons.
        QCOMPARE(QString::fromUtf8(Recibe(pc)), "QUOREL_INFO:" + kMac + ";QRL-AIR2;3.1.4;QS777;127.0.0.1");
        // A search is answered but does not make the board connect.
        QCOMPARE(e.Lineas("conectando"), 0);
    }

    // La respuesta va al puerto UDP del programa, no al de origen de la
    // búsqueda (salvo que se pida). El programa escucha en 127.0.0.1 y busca
    // desde otro puerto; la placa escucha en 127.0.0.2.
    void respondeAlPuertoDelPrograma_data()
    {
        QTest::addColumn<QString>("destino");
        QTest::newRow("el de la escucha") << "escucha";
        QTest::newRow("el indicado") << "indicado";
        QTest::newRow("el de los ajustes") << "ajustes";
        QTest::newRow("el de origen, si se pide") << "origen";
    }
    void respondeAlPuertoDelPrograma()
    {
        QFETCH(QString, destino);
        // escucha plays the program's listening socket and busca the socket the search leaves
        // from; both are on 127.0.0.1.
        QUdpSocket escucha, busca;
        QVERIFY(escucha.bind(QHostAddress::LocalHost, 0));
        QVERIFY(busca.bind(QHostAddress::LocalHost, 0));
        const quint16 puertoPc = escucha.localPort();

        Escena e;
        OpcionesPlaca o = Rapidas("QRL-AIR2");
        o.escuchaUdp = true;
        o.hostUdp = "127.0.0.2";
        o.puertoUdp = destino == "escucha" ? puertoPc : 0;
        // In the "indicado" row the reply port is given explicitly.
        o.puertoPcUdp = destino == "indicado" ? puertoPc : 0;
        o.respondeAlOrigen = destino == "origen";
        Ajustes a;
        // In the "ajustes" row neither option names a port and the settings supply the reply port.
        if (destino == "ajustes")
            a.Pon(Clave::PuertoUdp, puertoPc);
        e.Crea(o, a);
        QVERIFY2(e.placa->Arranca(), qPrintable(e.placa->Error()));
        // The reply port is known before any search arrives, except in "origen" mode, where it
        // depends on the sender.
        if (destino != "origen")
            QCOMPARE(e.placa->PuertoPc(), puertoPc);

        busca.writeDatagram("QUOREL_BUSCAR:127.0.0.1;", QHostAddress("127.0.0.2"), e.placa->PuertoUdp());
        // The socket that must receive the reply, and the one that must stay empty.
        QUdpSocket& llega = destino == "origen" ? busca : escucha;
        QUdpSocket& nada = destino == "origen" ? escucha : busca;
        QVERIFY(QString::fromUtf8(Recibe(llega)).startsWith("QUOREL_INFO:" + kMac + ";"));
        // Lets any stray datagram reach the other socket before it is checked.
        QCoreApplication::processEvents();
        QVERIFY(!nada.hasPendingDatagrams());
        // Exactly one log line records the reply sent to the chosen port.
        QCOMPARE(e.Lineas(QStringLiteral("envía UDP a 127.0.0.1:%1:").arg(llega.localPort())), 1);
    }

    void obedeceOrdenDeConexion_data()
    {
        QTest::addColumn<QString>("orden");
        QTest::addColumn<bool>("conecta");
        // The order names an IPv4 address and optionally a MAC; the board connects when the MAC is
        // its own or absent.
        QTest::newRow("su MAC") << "QUOREL:127.0.0.1;" + kMac + ";" << true;
        // The MAC is compared ignoring case and surrounding blanks.
        QTest::newRow("su MAC en minúsculas") << "QUOREL:127.0.0.1; " + kMac.toLower() + " ;" << true;
        QTest::newRow("sin MAC") << "QUOREL:127.0.0.1;" << true;
        QTest::newRow("otra MAC") << "QUOREL:127.0.0.1;00:1E:C0:00:00:01;" << false;
        QTest::newRow("dirección que no es IPv4") << "QUOREL:programa.example;" << false;
        // An info reply from another board is not an order, even though it starts with the same
        // word.
        QTest::newRow("respuesta de otra placa") << "QUOREL_INFO:00:1E:C0:00:00:01;QRL-LAN1;1;2;127.0.0.1" << false;
    }
    void obedeceOrdenDeConexion()
    {
        QFETCH(QString, orden);
        QFETCH(bool, conecta);
        Escena e;
        QVERIFY(e.programa.Escucha());
        OpcionesPlaca o = Rapidas();
        o.escuchaUdp = true;
        o.hostUdp = "127.0.0.1";
        o.puertoUdp = 0;
        // Not in direct mode: the board connects only when ordered, to the address in the order
        // and this port.
        o.puerto = e.programa.Puerto();
        e.Crea(o);
        QVERIFY(e.placa->Arranca());
        QSignalSpy conectada(e.placa.get(), &PlacaSimulada::conectada);

        QUdpSocket pc;
        pc.writeDatagram(orden.toUtf8(), QHostAddress::LocalHost, e.placa->PuertoUdp());
        // Waiting for the log line ensures the order was received before the clock moves.
        QVERIFY(QTest::qWaitFor([&] { return e.Lineas("recibe UDP") == 1; }, kEspera));
        // The connection starts exactly retardoOrdenMs after the order: nothing at 49 ms, one
        // attempt at 50.
        e.reloj.Avanza(o.tiempos.retardoOrdenMs - 1);
        QCOMPARE(e.Lineas("conectando"), 0);
        e.reloj.Avanza(1);
        QCOMPARE(e.Lineas("conectando"), conecta ? 1 : 0);
        if (!conecta)
            return;
        QVERIFY(e.programa.EsperaPlaca());
        QVERIFY(QTest::qWaitFor([&] { return conectada.size() == 1; }, kEspera));
        e.programa.Envia("#022[]");
        // The accepted connection serves requests as usual.
        QCOMPARE(e.programa.Respuesta(), "#022[" + kMac + "]");
    }

    // --- Memoria en archivo -------------------------------------------------

    void estadoSeCargaYSeGuarda()
    {
        QTemporaryDir dir;
        const QString ruta = dir.filePath("placa.json");
        {
            QFile f(ruta);
            QVERIFY(f.open(QIODevice::WriteOnly));
            // A saved state with model, port, cellular user and a MAC different from the one
            // given.
            f.write("{\"017\": \"QRL-GSM3\", \"002\": \"7000\", \"028\": \"usuario\", \"022\": \"11:22:33:44:55:66\"}");
        }
        OpcionesPlaca o = Rapidas();
        // Clearing the identity except the MAC lets the saved model stand while the given MAC
        // overrides the saved one.
        o.identidad = {};
        o.identidad.mac = kMac;  // lo indicado manda sobre lo guardado
        o.estado = ruta;
        Escena e;
        QVERIFY(e.Conecta(o));
        QCOMPARE(e.placa->Valor("017"), "QRL-GSM3");
        QCOMPARE(e.placa->Valor("022"), kMac);
        // 016 is absent from the file, so the board starts with the factory code from Ajustes.
        QCOMPARE(e.placa->Valor("016"), Ajustes().Texto(Clave::CodigoFabrica));
        e.programa.Envia("#028[]");
        QCOMPARE(e.programa.Respuesta(), "#028[usuario]");

        // Cada escritura confirmada ya está en el archivo; "NULL" lo vacía.
        e.programa.Envia("#002[7100]");
        e.programa.Envia("#028[NULL]");
        QCOMPARE(e.programa.Respuesta(), "\"ACK\"#002[]");
        QCOMPARE(e.programa.Respuesta(), "\"ACK\"#028[]");
        QJsonObject guardado;
        QVERIFY(AlmacenParametros::LeeArchivo(ruta, &guardado, nullptr));
        QCOMPARE(guardado.value("002").toString(), "7100");
        QCOMPARE(guardado.value("022").toString(), kMac);
        // NULL is persisted as an empty string.
        QCOMPARE(guardado.value("028").toString(), "");
        // The file must not be readable by group or others.
        QCOMPARE(QFile::permissions(ruta) & (QFileDevice::ReadGroup | QFileDevice::ReadOther), QFileDevice::Permissions());
    }

    void estadoInvalidoNoArranca_data()
    {
        QTest::addColumn<QByteArray>("contenido");
        // Each row is one reason to reject the state file: broken JSON, a non-object, a key that
        // is not three digits, a non-string value, or a value containing ']' or a CR.
        QTest::newRow("no es JSON") << QByteArray("{\"002\": ");
        QTest::newRow("no es un objeto") << QByteArray("[1, 2]");
        QTest::newRow("índice de dos dígitos") << QByteArray("{\"02\": \"x\"}");
        QTest::newRow("valor numérico") << QByteArray("{\"002\": 7000}");
        QTest::newRow("valor con corchete") << QByteArray("{\"001\": \"a]b\"}");
        QTest::newRow("valor con fin de línea") << QByteArray("{\"001\": \"a\\rb\"}");
    }
    void estadoInvalidoNoArranca()
    {
        QFETCH(QByteArray, contenido);
        QTemporaryDir dir;
        const QString ruta = dir.filePath("placa.json");
        {
            QFile f(ruta);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write(contenido);
        }
        OpcionesPlaca o = Rapidas();
        o.estado = ruta;
        Escena e;
        e.Crea(o);
        // The board refuses to start, its error names the file path, and the file keeps its exact
        // bytes.
        QVERIFY(!e.placa->Arranca());
        QVERIFY(e.placa->Error().contains(ruta));
        QFile f(ruta);
        QVERIFY(f.open(QIODevice::ReadOnly));
        QCOMPARE(f.readAll(), contenido);  // el archivo del usuario queda como estaba
    }

    // --- Línea de órdenes ---------------------------------------------------

    void opcionesCompletas()
    {
        // Every option once, list options repeated: repeated lists accumulate and "*" works as a
        // wildcard index; the first element stands for the program name.
        const QStringList args = {"placa-simulada",
                                  "--modelo",
                                  "QRL-GSM3-D",
                                  "--mac",
                                  kMac,
                                  "--serie",
                                  "S1",
                                  "--firmware",
                                  "F1",
                                  "--codigo",
                                  "C1",
                                  "--directo",
                                  "--host",
                                  "10.0.0.9",
                                  "--puerto",
                                  "9999",
                                  "--escucha-udp",
                                  "127.0.0.1:5555",
                                  "--estado",
                                  "e.json",
                                  "--registro",
                                  "r.log",
                                  "--sin-ack",
                                  "002,003",
                                  "--sin-ack",
                                  "045",
                                  "--ack-tardio",
                                  "016:700",
                                  "--ack-tardio",
                                  "*:50",
                                  "--crc-malo",
                                  "*",
                                  "--sin-respuesta",
                                  "062",
                                  "--desconectar-tras",
                                  "4",
                                  "--callada",
                                  "--retardo-respuesta-ms",
                                  "1",
                                  "--retardo-escaneo-ms",
                                  "2",
                                  "--retardo-prueba-ms",
                                  "3",
                                  "--retardo-orden-ms",
                                  "4",
                                  "--reintento-ms",
                                  "5",
                                  "--reintento-total-ms",
                                  "6",
                                  "--plazo-conexion-ms",
                                  "7",
                                  "--reinicio-ms",
                                  "8",
                                  "--resultado-prueba",
                                  "063:BUSY",
                                  "--redes",
                                  "A,1|B,2",
                                  "--una-vez",
                                  "--vacio-escritura",
                                  "--ip",
                                  "10.0.0.20",
                                  "--puerto-pc-udp",
                                  "5001",
                                  "--responde-al-origen",
                                  "--regla-crc",
                                  "caracter",
                                  "--ignora-escritura",
                                  "016,017",
                                  "--ignora-escritura",
                                  "045"};
        OpcionesPlaca o;
        QString mensaje;
        QCOMPARE(AnalizaOpciones(args, Ajustes(), &o, &mensaje), ResultadoOpciones::Seguir);
        QCOMPARE(o.identidad.modelo, "QRL-GSM3-D");
        QCOMPARE(o.identidad.codigo, "C1");
        QVERIFY(o.directo && o.escuchaUdp && o.unaVez && o.vacioEsEscritura);
        QCOMPARE(o.host, "10.0.0.9");
        QCOMPARE(o.puerto, 9999);
        QCOMPARE(o.hostUdp, "127.0.0.1");
        QCOMPARE(o.puertoUdp, 5555);
        // The two --sin-ack arguments are merged into one set of three indices.
        QCOMPARE(o.fallos.sinAck, (QSet<QString>{"002", "003", "045"}));
        QCOMPARE(o.fallos.AckTardioMs("016"), 700);
        // 001 is not listed, so the "*:50" entry gives it 50 while 016 keeps its own 700.
        QCOMPARE(o.fallos.AckTardioMs("001"), 50);
        // "--crc-malo *" covers any index, 047 included.
        QVERIFY(o.fallos.CrcMalo("047"));
        QVERIFY(o.fallos.SinRespuesta("062") && !o.fallos.SinRespuesta("063"));
        QCOMPARE(o.fallos.desconectarTras, 4);
        QVERIFY(o.fallos.callada);
        const TiemposPlaca& t = o.tiempos;
        QCOMPARE(QList<int>({t.retardoRespuestaMs, t.retardoEscaneoMs, t.retardoPruebaMs, t.retardoOrdenMs, t.reintentoMs,
                             t.reintentoTotalMs, t.plazoConexionMs, t.reinicioMs}),
                 QList<int>({1, 2, 3, 4, 5, 6, 7, 8}));
        QCOMPARE(o.resultadoPrueba.value("063"), "BUSY");
        QCOMPARE(o.redes, "A,1|B,2");
        QCOMPARE(o.ipAnunciada, "10.0.0.20");
        QCOMPARE(o.puertoPcUdp, 5001);
        QVERIFY(o.respondeAlOrigen);
        QCOMPARE(o.reglaCrc, ReglaCrc::Caracter);
        QCOMPARE(o.fallos.ignoraEscritura, (QSet<QString>{"016", "017", "045"}));
        QVERIFY(o.fallos.IgnoraEscritura("017") && !o.fallos.IgnoraEscritura("002"));
    }

    void opcionesPorOmision()
    {
        Ajustes a;
        a.Pon(Clave::PuertoTcp, 19880);
        a.Pon(Clave::PuertoUdp, 15000);
        OpcionesPlaca o;
        QString mensaje;
        // --escucha-udp without a port takes the UDP port from the settings, and the TCP port
        // comes from the settings as well.
        QCOMPARE(AnalizaOpciones({"placa-simulada", "--escucha-udp", "127.0.0.1"}, a, &o, &mensaje), ResultadoOpciones::Seguir);
        QCOMPARE(o.puerto, 19880);
        QCOMPARE(o.puertoUdp, 15000);
        QVERIFY(!o.directo);
        QVERIFY(o.identidad.codigo.isEmpty());  // el de fábrica lo pone la memoria
        QCOMPARE(o.puertoPcUdp, 0);             // el de la escucha
        QVERIFY(!o.respondeAlOrigen);
        // Without --regla-crc the byte rule is used.
        QCOMPARE(o.reglaCrc, ReglaCrc::Bytes);
        QVERIFY(o.fallos.ignoraEscritura.isEmpty());
    }

    // La MAC se acepta con ":" o "-" o sin separar, y se guarda como se escribió;
    // el código, de hasta 9 caracteres de cualquier clase.
    void identidadValida_data()
    {
        QTest::addColumn<QString>("opcion");
        QTest::addColumn<QString>("valor");
        // Each row must be accepted and stored exactly as written, case and separators included.
        QTest::newRow("MAC con :") << "--mac" << kMac;
        QTest::newRow("MAC con - en minúsculas") << "--mac"
                                                 << "00-1e-c0-aa-bb-cc";
        QTest::newRow("MAC sin separar") << "--mac"
                                         << "001EC0AABBCC";
        QTest::newRow("código de 9") << "--codigo"
                                     << "123456789";
        QTest::newRow("código con letras") << "--codigo"
                                           << "Ab-9 z";
        // One character is accepted, so the lower limit is above zero; the rejected empty code is
        // in opcionesInvalidas.
        QTest::newRow("código de 1") << "--codigo"
                                     << "7";
    }
    void identidadValida()
    {
        QFETCH(QString, opcion);
        QFETCH(QString, valor);
        OpcionesPlaca o;
        QString mensaje;
        QCOMPARE(AnalizaOpciones({"placa-simulada", "--directo", opcion, valor}, Ajustes(), &o, &mensaje),
                 ResultadoOpciones::Seguir);
        QCOMPARE(opcion == "--mac" ? o.identidad.mac : o.identidad.codigo, valor);
    }

    void opcionesInvalidas_data()
    {
        QTest::addColumn<QStringList>("args");
        // Text the error message must contain, usually the option at fault.
        QTest::addColumn<QString>("culpable");
        // Without --directo or --escucha-udp the board has no way to connect, and the message
        // names --directo.
        QTest::newRow("sin modo") << QStringList{"--modelo", "QRL-LAN1"} << "--directo";
        QTest::newRow("índice corto") << QStringList{"--directo", "--sin-ack", "02"} << "--sin-ack";
        QTest::newRow("ack tardío sin ms") << QStringList{"--directo", "--ack-tardio", "002"} << "--ack-tardio";
        QTest::newRow("ms negativos") << QStringList{"--directo", "--reintento-ms", "-1"} << "--reintento-ms";
        QTest::newRow("puerto 0") << QStringList{"--directo", "--puerto", "0"} << "--puerto";
        // 70000 is above the largest port, 65535.
        QTest::newRow("puerto UDP enorme") << QStringList{"--escucha-udp", "127.0.0.1:70000"} << "--escucha-udp";
        QTest::newRow("escucha sin IPv4") << QStringList{"--escucha-udp", "nombre:5000"} << "--escucha-udp";
        QTest::newRow("MAC con ;") << QStringList{"--directo", "--mac", "AA;BB"} << "--mac";
        QTest::newRow("MAC que no es hexadecimal") << QStringList{"--directo", "--mac", "zz"} << "--mac";
        QTest::newRow("MAC de cinco pares") << QStringList{"--directo", "--mac", "00:1E:C0:AA:BB"} << "--mac";
        QTest::newRow("MAC de siete pares") << QStringList{"--directo", "--mac", "00:1E:C0:AA:BB:CC:DD"} << "--mac";
        QTest::newRow("MAC con separadores mezclados") << QStringList{"--directo", "--mac", "00:1E-C0:AA:BB:CC"} << "--mac";
        QTest::newRow("MAC con G") << QStringList{"--directo", "--mac", "00:1E:C0:AA:BB:CG"} << "--mac";
        QTest::newRow("código de 10") << QStringList{"--directo", "--codigo", "1234567890"} << "--codigo";
        QTest::newRow("código con tabulador") << QStringList{"--directo", "--codigo", "1234\t5678"} << "--codigo";
        QTest::newRow("código vacío") << QStringList{"--directo", "--codigo", ""} << "--codigo";
        QTest::newRow("regla de CRC desconocida") << QStringList{"--directo", "--regla-crc", "utf16"} << "--regla-crc";
        // Zero is rejected here even though an unset reply port is 0 in OpcionesPlaca.
        QTest::newRow("puerto del programa 0") << QStringList{"--directo", "--puerto-pc-udp", "0"} << "--puerto-pc-udp";
        QTest::newRow("ignora un índice corto")
            << QStringList{"--directo", "--ignora-escritura", "016,17"} << "--ignora-escritura";
        // A fixed test result is accepted for 063 but not for 061.
        QTest::newRow("prueba de otro índice")
            << QStringList{"--directo", "--resultado-prueba", "061:OK"} << "--resultado-prueba";
        // The message names an unknown option without its dashes.
        QTest::newRow("opción desconocida") << QStringList{"--directo", "--sin-ack-nunca"} << "sin-ack-nunca";
    }
    void opcionesInvalidas()
    {
        QFETCH(QStringList, args);
        QFETCH(QString, culpable);
        OpcionesPlaca o;
        QString mensaje;
        // Prepends the program name, so the rows list only real arguments.
        QCOMPARE(AnalizaOpciones(QStringList{"placa-simulada"} + args, Ajustes(), &o, &mensaje), ResultadoOpciones::Error);
        QVERIFY2(mensaje.contains(culpable), qPrintable(mensaje));
    }

    void ayudaListaTodasLasOpciones()
    {
        OpcionesPlaca o;
        QString ayuda;
        QCOMPARE(AnalizaOpciones({"placa-simulada", "--help"}, Ajustes(), &o, &ayuda), ResultadoOpciones::Ayuda);
        // Each option must be followed by a space or newline, so that --puerto cannot be found
        // only as the start of --puerto-pc-udp.
        for (const char* opcion : {"--modelo",
                                   "--mac",
                                   "--serie",
                                   "--firmware",
                                   "--codigo",
                                   "--directo",
                                   "--host",
                                   "--puerto",
                                   "--escucha-udp",
                                   "--estado",
                                   "--registro",
                                   "--sin-ack",
                                   "--ack-tardio",
                                   "--crc-malo",
                                   "--desconectar-tras",
                                   "--callada",
                                   "--sin-respuesta",
                                   "--retardo-respuesta-ms",
                                   "--reintento-ms",
                                   "--ignora-escritura",
                                   "--puerto-pc-udp",
                                   "--responde-al-origen",
                                   "--regla-crc",
                                   "--version",
                                   "--help"})
            QVERIFY2(ayuda.contains(QString(opcion) + ' ') || ayuda.contains(QString(opcion) + '\n'), opcion);
    }

    void version()
    {
        OpcionesPlaca o;
        QString texto;
        QCOMPARE(AnalizaOpciones({"placa-simulada", "--version"}, Ajustes(), &o, &texto), ResultadoOpciones::Version);
        // The version text starts with the program name.
        QVERIFY2(texto.startsWith("placa-simulada") && texto.contains(" 2.10"), qPrintable(texto));
    }

    // --- El ejecutable ------------------------------------------------------

    void ejecutableTerminaLimpioYGuarda()
    {
        const QString exe = qEnvironmentVariable("QUOREL_PLACA_SIMULADA");
        // Tests of the executable are skipped when the variable does not name it.
        if (exe.isEmpty())
            QSKIP("QUOREL_PLACA_SIMULADA no indica el ejecutable");
        QTemporaryDir dir;
        ProgramaFalso programa;
        QVERIFY(programa.Escucha());
        QProcess placa;
        // The child's output goes straight to the test's console.
        placa.setProcessChannelMode(QProcess::ForwardedChannels);
        placa.start(exe,
                    {"--modelo", "QRL-AIR2", "--mac", kMac, "--codigo", "111222333", "--directo", "--host", "127.0.0.1",
                     "--puerto", QString::number(programa.Puerto()), "--estado", dir.filePath("e.json"), "--registro",
                     dir.filePath("r.log"), "--retardo-respuesta-ms", "0"});
        QVERIFY(placa.waitForStarted());
        QVERIFY(programa.EsperaPlaca());
        programa.Envia("#016[999888777]");
        QCOMPARE(programa.Respuesta(), "\"ACK\"#016[]");
        programa.Envia("#016[]");
        QCOMPARE(programa.Respuesta(), "#016[999888777]");

        placa.terminate();  // SIGTERM
        QVERIFY(QTest::qWaitFor([&] { return placa.state() == QProcess::NotRunning; }, kEspera));
        // A normal exit with code 0 after SIGTERM shows the program handles the signal and shuts
        // down instead of being killed by it.
        QCOMPARE(placa.exitStatus(), QProcess::NormalExit);
        QCOMPARE(placa.exitCode(), 0);
        // Shutting down also closes the TCP connection.
        QVERIFY(programa.EsperaCierre());

        QJsonObject guardado;
        QVERIFY(AlmacenParametros::LeeArchivo(dir.filePath("e.json"), &guardado, nullptr));
        // The confirmed write survived the shutdown, and the model given on the command line was
        // saved too.
        QCOMPARE(guardado.value("016").toString(), "999888777");
        QCOMPARE(guardado.value("017").toString(), "QRL-AIR2");
        QFile registro(dir.filePath("r.log"));
        QVERIFY(registro.open(QIODevice::ReadOnly));
        const QString texto = QString::fromUtf8(registro.readAll());
        QVERIFY(texto.contains("recibe lectura 016"));
        QVERIFY(texto.contains("recibe escritura 016"));
        // The log records both requests on 016 but neither the written code nor the one given at
        // startup.
        QVERIFY(!texto.contains("999888777") && !texto.contains("111222333"));
    }

    // Sin pantalla: es un programa de consola.
    void ejecutableVersionYAyuda_data()
    {
        QTest::addColumn<QString>("opcion");
        QTest::addColumn<QString>("texto");
        QTest::newRow("versión") << "--version"
                                 << "placa-simulada (Programador Quorel) 2.10\n";
        QTest::newRow("ayuda") << "--help"
                               << "--ignora-escritura";
    }
    void ejecutableVersionYAyuda()
    {
        QFETCH(QString, opcion);
        QFETCH(QString, texto);
        if (qEnvironmentVariable("QUOREL_PLACA_SIMULADA").isEmpty())
            QSKIP("QUOREL_PLACA_SIMULADA no indica el ejecutable");
        // Run without display variables; exit code 0, the expected text on standard output and
        // nothing on standard error.
        const Ejecucion r = EjecutaPlaca({opcion});
        QCOMPARE(r.codigo, 0);
        QVERIFY2(r.salida.contains(texto), qPrintable(r.salida));
        QCOMPARE(r.errores, QString());
    }

    // Opciones y ajustes que no sirven: la placa no arranca (ni llama a un
    // puerto que nadie le dio) y dice por qué, como quorel. Un valor de los
    // ajustes que no sirve se avisa con su línea.
    void ejecutableRechazaOpcionesInvalidas_data()
    {
        QTest::addColumn<QStringList>("args");
        // Besides real contents, "<falta>" names a file that is never created and "<tubería>" a
        // named pipe.
        QTest::addColumn<QByteArray>("ajustes");  // vacío: los de las pruebas; "<falta>", "<tubería>"
        QTest::addColumn<QString>("culpable");    // con lo que empieza la salida de errores
        QTest::newRow("MAC") << QStringList{"--directo", "--mac", "zz"} << QByteArray() << "--mac:";
        QTest::newRow("código largo") << QStringList{"--directo", "--codigo", "1234567890"} << QByteArray() << "--codigo:";
        QTest::newRow("ajustes que no existen") << QStringList{"--directo"} << QByteArray("<falta>")
                                                << "No se pudo leer el archivo de ajustes \"<ajustes>\": no existe.";
        QTest::newRow("ajustes en una tubería") << QStringList{"--directo"} << QByteArray("<tubería>")
                                                << "No se pudo leer el archivo de ajustes \"<ajustes>\": no es un archivo normal";
        // The explicit size keeps the trailing NUL byte, 19 bytes in all; without it the literal
        // would stop at the NUL.
        QTest::newRow("ajustes binarios") << QStringList{"--directo"} << QByteArray("[Red]\nPuertoTcp=1\n\0", 19)
                                          << "No se pudo leer el archivo de ajustes \"<ajustes>\": no es un archivo de texto";
        // A bad value and a duplicate key each produce one message with its line number, both
        // before the rejection of --mac; the second message also starts with the program name.
        QTest::newRow("un ajuste que no sirve")
            << QStringList{"--directo", "--mac", "zz"} << QByteArray("[Red]\nPuertoTcp=0\nPuertoTcp=0\n")
            << "Ajustes \"<ajustes>\", línea 2: Red/PuertoTcp=0 no sirve: se espera un puerto entre 1 y 65535. Se usa 9880.\n"
               "placa-simulada: Ajustes \"<ajustes>\", línea 3: Red/PuertoTcp se da dos veces (líneas 2 y 3)";
    }
    void ejecutableRechazaOpcionesInvalidas()
    {
        QFETCH(QStringList, args);
        QFETCH(QByteArray, ajustes);
        QFETCH(QString, culpable);
        if (qEnvironmentVariable("QUOREL_PLACA_SIMULADA").isEmpty())
            QSKIP("QUOREL_PLACA_SIMULADA no indica el ejecutable");
        QTemporaryDir dir;
        // Without settings no path is passed, so QUOREL_AJUSTES is not set by EjecutaPlaca.
        const QString ruta = ajustes.isEmpty() ? QString() : dir.filePath("ajustes.ini");
        if (ajustes == "<tubería>") {
            // A FIFO with no writer, which the executable must reject as not a regular file.
            QCOMPARE(mkfifo(QFile::encodeName(ruta).constData(), 0600), 0);
        } else if (!ajustes.isEmpty() && ajustes != "<falta>") {
            QFile f(ruta);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write(ajustes);
        }
        // Con pocos reintentos: si llegara a llamar, se rinde enseguida.
        const Ejecucion r = EjecutaPlaca(args + QStringList{"--reintento-ms", "10", "--reintento-total-ms", "50"}, ruta);
        // Invalid options or settings end with exit code 1, unlike giving up on the connection,
        // which ends with 2.
        QCOMPARE(r.codigo, 1);
        // Standard error must start with the program name and the expected message, with the
        // temporary path put in place of <ajustes>.
        QVERIFY2(r.errores.startsWith("placa-simulada: " + QString(culpable).replace("<ajustes>", ruta)), qPrintable(r.errores));
        // It must fail before dialing: no connection attempt appears.
        QVERIFY2(!r.errores.contains("conectando"), qPrintable(r.errores));
        QCOMPARE(r.salida, QString());
    }

    void ejecutableSinNadieQueEscucheSale()
    {
        const QString exe = qEnvironmentVariable("QUOREL_PLACA_SIMULADA");
        if (exe.isEmpty())
            QSKIP("QUOREL_PLACA_SIMULADA no indica el ejecutable");
        QProcess placa;
        // Dials a port with no listener, retrying every 10 ms for at most 50 ms.
        placa.start(
            exe, {"--directo", "--puerto", QString::number(PuertoLibre()), "--reintento-ms", "10", "--reintento-total-ms", "50"});
        QVERIFY(placa.waitForStarted());
        QVERIFY(QTest::qWaitFor([&] { return placa.state() == QProcess::NotRunning; }, kEspera));
        // Giving up ends with exit code 2 and "se rinde" on standard error.
        QCOMPARE(placa.exitCode(), 2);
        QVERIFY(placa.readAllStandardError().contains("se rinde"));
    }
};

// Runs the tests under a QCoreApplication, without a GUI.
QTEST_GUILESS_MAIN(TstPlacaSimulada)
#include "tst_placa_simulada.moc"

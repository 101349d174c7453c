// Cadenas de lectura y escritura: orden de peticiones, pausas, avance y fin,
// por ficha y en las secuencias globales de los seis modelos.
#include <QtTest>

#include "apoyo/Banco.h"
#include "apoyo/ConductorCadenas.h"
#include "link/ConfirmacionEscritura.h"
#include "params/Avance.h"
#include "params/Catalogo.h"
#include "params/ModelosPlaca.h"
#include "tabs/ComandosFicha.h"

namespace {
// Lo que deja el envío de una escritura: un ACK de ese índice la confirma.
void EsperaAck(Programador& p, const char* indice)
{
    // This reproduces the state a real send leaves: the index waiting for its ACK, plus a running
    // ACK timer. A test can then start in the middle of a chain and move it on with b.Confirma.
    p.confirmacion->FParamEsperandoAck = QString::fromLatin1(indice);
    p.confirmacion->FTimerAck.Inicia();
}

// Builds the prefix followed by a three-digit, zero-padded index. For example, Rango("R", 7, 9)
// gives R007, R008 and R009. An empty prefix gives bare indices, and desde > hasta gives an empty
// list.
QStringList Rango(const QString& prefijo, int desde, int hasta)
{
    QStringList r;
    for (int i = desde; i <= hasta; ++i)
        r.append(prefijo + QStringLiteral("%1").arg(i, 3, 10, QLatin1Char('0')));
    return r;
}
// Puts the prefix in front of every index, turning bare index lists into expected R or W requests.
QStringList Con(const QString& prefijo, const QStringList& indices)
{
    QStringList r;
    for (const QString& i : indices)
        r.append(prefijo + i);
    return r;
}

// Campos completos, como tras cargar una configuración válida.
void LlenaCampos(Programador& p, bool dhcp)
{
    // These are the field values that the write tests expect to see in the W frames, for example
    // W001=srv1. The text of the time zone is sent as its offset part only, as W014=-06:00 shows.
    const QList<QPair<const char*, const char*>> textos = {
        {"LabeledEdit1", "srv1"},
        {"LabeledEdit2", "9001"},
        {"LabeledEdit5", "srv2"},
        {"LabeledEdit6", "9002"},
        {"LabeledEdit7", "srv3"},
        {"LabeledEdit8", "9003"},
        {"LEKeepAlive", "60"},
        {"LabeledEdit9", "192.168.15.1"},
        {"LabeledEdit10", "192.168.15.254"},
        {"LabeledEdit11", "8.8.8.8"},
        {"LabeledEdit12", "8.8.4.4"},
        {"LabeledEdit13", "255.255.255.0"},
        {"LabeledEdit14", "pool.ntp.org"},
        {"ComboBox1", "(UTC-06:00)\tMéxico Zona Centro"},
        {"LabeledEdit16", "1234"},
        {"LECodigoVerificacion", "846203917"},
        {"LabeledEdit29", "130"},
        {"LabeledEdit30", "01"},
        {"LabeledEdit31", "009"},
        {"LabeledEdit32", "130"},
        {"LabeledEdit33", "01"},
        {"LabeledEdit34", "010"},
        {"LESSID1", "casa"},
        {"LEPSWSSID1", "clave1"},
        {"LESSID2", "oficina"},
        {"LEPSWSSID2", "clave2"},
        {"LabeledEdit17", "apn1"},
        {"LETecladoHW", "17"},
        {"LECuentaP2", "0002"},
    };
    for (const auto& [campo, valor] : textos)
        p.PonCampo(QString::fromLatin1(campo), QString::fromUtf8(valor));
    // Marking CBCuenta makes the account write send W026=ON. valoresDeLaEscrituraGlobal unmarks it
    // and expects OFF.
    for (const char* marcado : {"RadioButton1", "RadioButton4", "RadioButton5", "CBCuenta"})
        p.form.PonMarcado(QString::fromLatin1(marcado), true);
    // CheckBox2 is the DHCP choice. When it is marked, the Ethernet write sends only W007 and
    // skips 008..012.
    p.form.PonMarcado(QStringLiteral("CheckBox2"), dhcp);
}

// Arrancadores tal como dejan los campos de gobierno los comandos.
enum class Arranque { LeeSinBandera, LeeFicha, EnviaFicha, EnviaCelular, Individual, KeepAlive, LeeGlobal, EnviaGlobal };

// Arranca reproduces what a command leaves behind. It cancels any pause, sets the status bar, sets
// the flags for the kind of chain and resets the progress. It then sets the current index and
// counter, and sends the first read or write. Every later request is driven by the replies.
void Arranca(Programador& p, Arranque a, const QString& primero, int contador = 0)
{
    // Cancelling the pause first lets a new command start at once, even while an earlier reply is
    // still waiting out its 500 ms. nuevoComandoAnulaLaPausa relies on this.
    p.pausa.Anula();
    // Only the three read kinds are reads; every other kind sends writes.
    const bool escritura = a != Arranque::LeeSinBandera && a != Arranque::LeeFicha && a != Arranque::LeeGlobal;
    p.PonEstado(1, escritura ? QStringLiteral("Acción: Programando ... ") : QStringLiteral("Acción: Leyendo ... "));
    switch (a) {
    case Arranque::LeeSinBandera:
        break;
    case Arranque::LeeFicha:
        // A sheet read sets only LeerSoloFicha and leaves the other flags as they were.
        Cambia(p.cadena, [&](CamposCadena& c) { c.LeerSoloFicha = true; });
        break;
    case Arranque::EnviaFicha:
        Cambia(p.cadena, [&](CamposCadena& c) {
            c.Boton_Individual = false;
            c.ProgramaSoloFicha = true;
            c.global = false;
        });
        break;
    case Arranque::EnviaCelular:
        // Unlike EnviaFicha, the cellular send sets only ProgramaSoloFicha. Boton_Individual and
        // global keep whatever values they had.
        Cambia(p.cadena, [&](CamposCadena& c) { c.ProgramaSoloFicha = true; });
        break;
    case Arranque::Individual:
        Cambia(p.cadena, [&](CamposCadena& c) {
            c.Boton_Individual = true;
            c.ProgramaSoloFicha = false;
            c.global = false;
        });
        break;
    case Arranque::KeepAlive:
        Cambia(p.cadena, [&](CamposCadena& c) {
            c.Boton_Individual = false;
            c.ProgramaSoloFicha = false;
            c.global = false;
        });
        break;
    case Arranque::LeeGlobal:
        Cambia(p.cadena, [&](CamposCadena& c) { c.global = true; });
        // Global chains start the global progress, whose step total the global test checks as "0 /
        // N" before any reply.
        p.avance->IniciaAvanceGlobal(false);
        break;
    case Arranque::EnviaGlobal:
        Cambia(p.cadena, [&](CamposCadena& c) {
            c.Boton_Individual = false;
            c.ProgramaSoloFicha = false;
            c.global = true;
        });
        p.avance->IniciaAvanceGlobal(true);
        break;
    }
    p.avance->PonAvance(0);
    Cambia(p.cadena, [&](CamposCadena& c) {
        c.Variable_actual = primero;
        // The counter selects the server column for individual writes. A value of 0 gives 001, 002
        // and 033, 2 gives 003, 004 and 034, and 4 gives 005, 006 and 035, as in ficha_data.
        c.Contador_Variable = contador;
    });
    if (escritura)
        EnviaParametro(p.entorno, *p.enlace, primero);
    else
        p.enlace->Lee_QRL(primero);
}

// Pausas entre cada respuesta y la petición que la sigue.
void CompruebaPausas(const ConductorCadenas& c, const QHash<QString, int>& excepciones = {})
{
    // For each request after the first, the time from the previous reply to this request must be
    // at least 500 ms. The exception is a "previous>next" pair listed in excepciones. A minimum of
    // 0 means that request must go out with no delay at all.
    for (qsizetype i = 1; i < c.salidas.size(); ++i) {
        const auto& s = c.salidas.at(i);
        const QString par = c.salidas.at(i - 1).peticion.indice + QLatin1Char('>') + s.peticion.indice;
        const qint64 pausa = s.enviadaMs - s.respuestaAnteriorMs;
        const int minimo = excepciones.value(par, 500);
        QVERIFY2(pausa >= minimo, qPrintable(QStringLiteral("%1: %2 ms").arg(par).arg(pausa)));
        if (minimo == 0)
            QVERIFY2(pausa == 0, qPrintable(QStringLiteral("%1 sin pausa: %2 ms").arg(par).arg(pausa)));
    }
}
}

// Registers Arranque so it can be used as a QTest data column.
Q_DECLARE_METATYPE(Arranque)

class TstCadenas : public QObject {
    Q_OBJECT
private slots:
    // There is one row per sheet and direction, giving the expected request order, the "done /
    // total" label and the final status. The first expected index is also where Arranca starts the
    // chain.
    void ficha_data()
    {
        QTest::addColumn<Arranque>("arranque");
        QTest::addColumn<int>("contador");
        QTest::addColumn<bool>("dhcp");
        QTest::addColumn<QStringList>("esperado");
        QTest::addColumn<QString>("pasos");
        QTest::addColumn<QString>("estado");
        const QString ninguna = QStringLiteral("Acción: Ninguna ");
        using A = Arranque;
        // The server read covers 001..006, then the protocols 033..035, then the keep-alive 061,
        // for 10 steps in all.
        QTest::newRow("lee Servidor") << A::LeeSinBandera << 0 << true
                                      << Rango("R", 1, 6) + QStringList{"R033", "R034", "R035", "R061"} << "10 / 10" << ninguna;
        QTest::newRow("lee Ethernet") << A::LeeSinBandera << 0 << true << Rango("R", 7, 12) << "6 / 6" << ninguna;
        QTest::newRow("lee NTP") << A::LeeSinBandera << 0 << true << Rango("R", 13, 14) << "2 / 2" << ninguna;
        // The account sheet runs in the order 015, 026, 016, not in numeric order.
        QTest::newRow("lee Cuenta") << A::LeeFicha << 0 << true << QStringList{"R015", "R026", "R016"} << "3 / 3" << ninguna;
        QTest::newRow("lee Entradas") << A::LeeFicha << 0 << true << Rango("R", 37, 42) << "6 / 6" << ninguna;
        // The Wifi sheet skips 047, whose reply is only logged (see escaneoWifiSeRegistra).
        QTest::newRow("lee Wifi") << A::LeeFicha << 0 << true << QStringList{"R045", "R046", "R048", "R049"} << "4 / 4"
                                  << ninguna;
        // La ficha Celular, como las demás, termina con la barra en "Ninguna".
        QTest::newRow("lee Celular") << A::LeeFicha << 0 << true << Rango("R", 27, 32) << "6 / 6" << ninguna;
        QTest::newRow("envía Servidor") << A::EnviaFicha << 0 << true
                                        << Rango("W", 1, 6) + QStringList{"W033", "W034", "W035", "W061"} << "10 / 10" << ninguna;
        // With DHCP, the Ethernet write stops after W007 and leaves the label empty. The
        // keep-alive write below behaves the same way.
        QTest::newRow("envía Ethernet con DHCP") << A::EnviaFicha << 0 << true << QStringList{"W007"} << "" << ninguna;
        QTest::newRow("envía Ethernet sin DHCP") << A::EnviaFicha << 0 << false << Rango("W", 7, 12) << "6 / 6" << ninguna;
        QTest::newRow("envía NTP") << A::EnviaFicha << 0 << true << Rango("W", 13, 14) << "2 / 2" << ninguna;
        QTest::newRow("envía Cuenta") << A::EnviaFicha << 0 << true << QStringList{"W015", "W026", "W016"} << "3 / 3" << ninguna;
        QTest::newRow("envía Entradas") << A::EnviaFicha << 0 << true << Rango("W", 37, 42) << "6 / 6" << ninguna;
        QTest::newRow("envía Wifi") << A::EnviaFicha << 0 << true << QStringList{"W045", "W046", "W048", "W049"} << "4 / 4"
                                    << ninguna;
        QTest::newRow("envía Celular") << A::EnviaCelular << 0 << true << Rango("W", 27, 32) << "6 / 6" << ninguna;
        QTest::newRow("servidor principal") << A::Individual << 0 << true << QStringList{"W001", "W002", "W033"} << "3 / 3"
                                            << ninguna;
        QTest::newRow("servidor respaldo") << A::Individual << 2 << true << QStringList{"W003", "W004", "W034"} << "3 / 3"
                                           << ninguna;
        QTest::newRow("servidor alternativo")
            << A::Individual << 4 << true << QStringList{"W005", "W006", "W035"} << "3 / 3" << ninguna;
        QTest::newRow("keep alive") << A::KeepAlive << 0 << true << QStringList{"W061"} << "" << ninguna;
    }
    // All fields are filled on a "QRL-LAN1" board, and 033 is answered with "0". After the chain,
    // all four mode flags must be clear and no pause may remain. No missing-ACK message may show
    // up 10 s later.
    void ficha()
    {
        QFETCH(Arranque, arranque);
        QFETCH(int, contador);
        QFETCH(bool, dhcp);
        QFETCH(QStringList, esperado);
        QFETCH(QString, pasos);
        QFETCH(QString, estado);
        Banco b;
        b.ConectaAutorizada(QStringLiteral("QRL-LAN1"));
        Programador& p = *b.p;
        LlenaCampos(p, dhcp);
        ConductorCadenas c(b);
        c.valores.insert(QStringLiteral("033"), QStringLiteral("0"));
        // mid(1) drops the R or W to get the index where the chain starts.
        Arranca(p, arranque, esperado.first().mid(1), contador);
        c.Corre();
        QCOMPARE(c.Indices(), esperado);
        CompruebaPausas(c);
        QCOMPARE(p.form.Texto("Label3"), pasos);
        QCOMPARE(p.form.Posicion("ProgressBar1"), 100);
        QCOMPARE(p.form.Estado(1), estado);
        QVERIFY(!p.cadena.LeerSoloFicha && !p.cadena.ProgramaSoloFicha && !p.cadena.Boton_Individual && !p.cadena.global);
        QVERIFY(!p.pausa.EnPausa());
        // Nada quedó sin confirmar.
        b.reloj.Avanza(10000);
        QVERIFY(b.vista.mensajes.isEmpty());
    }

    // Each row stops the driver after a given number of replies and checks the label at that
    // point. After 9 of the 10 server replies it reads "9 / 10". Before the first ACK of an
    // Ethernet write it is still empty.
    void pasoIntermedio_data()
    {
        QTest::addColumn<Arranque>("arranque");
        QTest::addColumn<int>("contador");
        QTest::addColumn<QStringList>("esperado");
        QTest::addColumn<int>("respuestas");
        QTest::addColumn<QString>("pasos");
        QTest::newRow("Servidor tras 035") << Arranque::LeeSinBandera << 0
                                           << Rango("R", 1, 6) + QStringList{"R033", "R034", "R035", "R061"} << 9 << "9 / 10";
        QTest::newRow("Ethernet sin DHCP antes del primer ACK") << Arranque::EnviaFicha << 0 << QStringList{"W007"} << 0 << "";
        QTest::newRow("respaldo tras 004") << Arranque::Individual << 2 << QStringList{"W003", "W004", "W034"} << 2 << "2 / 3";
    }
    void pasoIntermedio()
    {
        QFETCH(Arranque, arranque);
        QFETCH(int, contador);
        QFETCH(QStringList, esperado);
        QFETCH(int, respuestas);
        QFETCH(QString, pasos);
        Banco b;
        b.ConectaAutorizada(QStringLiteral("QRL-LAN1"));
        LlenaCampos(*b.p, false);
        ConductorCadenas c(b);
        Arranca(*b.p, arranque, esperado.first().mid(1), contador);
        // Corre(n) answers only n replies, so the expected list also holds the request sent after
        // the last answered one.
        c.Corre(respuestas);
        QCOMPARE(c.Indices(), esperado);
        QCOMPARE(b.p->form.Texto("Label3"), pasos);
    }

    // Builds the global sequences for the six models. Reads share a common order, followed by each
    // model's own indices. Writes send the servers and 033..035, then 061 and 007, then 008..012
    // only without DHCP, then NTP, account, inputs and the model's own indices.
    void global_data()
    {
        QTest::addColumn<QString>("modelo");
        QTest::addColumn<bool>("dhcp");
        QTest::addColumn<bool>("escritura");
        QTest::addColumn<QStringList>("esperado");
        QTest::addColumn<int>("pasos");
        struct Modelo {
            const char* codigo;
            QStringList propios;  // W, C y D en el orden en que se visitan
            int lectura, escrituraDhcp, escrituraFija;
        };
        const QStringList wifi{"045", "046", "048", "049"};
        const QStringList celular{"027", "028", "029", "030", "031", "032"};
        const QStringList bus = Rango("", 53, 60);
        // Step counts follow from the lists. QRL-LAN1 reads 14+8+6 = 28. It writes 11+5+6 = 22
        // with DHCP and 27 without, since IP fija adds five. Each "-D" adds the 8 bus indices,
        // giving 36, 30 and 35.
        const QList<Modelo> modelos = {
            {"QRL-LAN1", {}, 28, 22, 27},           {"QRL-LAN1-D", bus, 36, 30, 35},   {"QRL-AIR2", wifi, 32, 26, 31},
            {"QRL-AIR2-D", wifi + bus, 40, 34, 39}, {"QRL-GSM3", celular, 34, 28, 33}, {"QRL-GSM3-D", celular + bus, 42, 36, 41},
        };
        const QStringList lecturaOrden =
            Rango("", 1, 14) + QStringList{"015", "026", "016", "033", "034", "035", "061", "036"} + Rango("", 37, 42);
        for (const Modelo& m : modelos) {
            for (bool dhcp : {true, false}) {
                const QString sufijo = dhcp ? QStringLiteral(" DHCP") : QStringLiteral(" IP fija");
                QTest::newRow(qPrintable(QStringLiteral("lee %1%2").arg(m.codigo, sufijo)))
                    << m.codigo << dhcp << false << Con("R", lecturaOrden + m.propios) << m.lectura;
                QStringList escritura = Rango("", 1, 6) + QStringList{"033", "034", "035", "061", "007"};
                if (!dhcp)
                    escritura += Rango("", 8, 12);
                escritura += QStringList{"013", "014", "015", "026", "016"} + Rango("", 37, 42) + m.propios;
                QTest::newRow(qPrintable(QStringLiteral("escribe %1%2").arg(m.codigo, sufijo)))
                    << m.codigo << dhcp << true << Con("W", escritura) << (dhcp ? m.escrituraDhcp : m.escrituraFija);
            }
        }
    }
    // The 007 reply matches the DHCP setting of the row. In reads, 036>037 must go out with no
    // pause, and 032>053 needs at least 1000 ms. At the end, TotalGlobal, PasoGlobal and both
    // numbers on the label all equal the row's step count.
    void global()
    {
        QFETCH(QString, modelo);
        QFETCH(bool, dhcp);
        QFETCH(bool, escritura);
        QFETCH(QStringList, esperado);
        QFETCH(int, pasos);
        Banco b;
        b.ConectaAutorizada(modelo);
        Programador& p = *b.p;
        LlenaCampos(p, dhcp);
        ConductorCadenas c(b);
        c.valores.insert(QStringLiteral("007"), dhcp ? QStringLiteral("1") : QStringLiteral("0"));
        Arranca(p, escritura ? Arranque::EnviaGlobal : Arranque::LeeGlobal, QStringLiteral("001"));
        QCOMPARE(p.form.Texto("Label3"), QStringLiteral("0 / %1").arg(pasos));
        c.Corre();
        QCOMPARE(c.Indices(), esperado);
        // Sin pausa de 036 a 037 en la lectura global; la pausa larga hacia el bus.
        QHash<QString, int> excepciones;
        if (!escritura) {
            excepciones.insert(QStringLiteral("036>037"), 0);
            excepciones.insert(QStringLiteral("032>053"), 1000);
        }
        CompruebaPausas(c, excepciones);
        QCOMPARE(p.cadena.TotalGlobal, pasos);
        QCOMPARE(p.cadena.PasoGlobal, pasos);
        QCOMPARE(p.form.Texto("Label3"), QStringLiteral("%1 / %1").arg(pasos));
        QCOMPARE(p.form.Posicion("ProgressBar1"), 100);
        QCOMPARE(p.form.Estado(1), QStringLiteral("Acción: Ninguna "));
        QVERIFY(!p.cadena.global);
        QCOMPARE(p.cadena.Contador_Variable, 0);
        b.reloj.Avanza(10000);
        QVERIFY(b.vista.mensajes.isEmpty());
    }

    // Emptied backup server fields are sent as W003=NULL and W004=0000, and an empty second SSID
    // pair is sent as NULL. "(UTC 00:00)\tLondres" becomes " 00:00". The code is sent as typed,
    // blanks included. An unmarked CBCuenta gives OFF.
    void valoresDeLaEscrituraGlobal()
    {
        Banco b;
        b.ConectaAutorizada(QStringLiteral("QRL-AIR2"));
        Programador& p = *b.p;
        LlenaCampos(p, true);
        p.PonCampo("LabeledEdit5", QString());
        p.PonCampo("LabeledEdit6", QString());
        p.PonCampo("LESSID2", QString());
        p.PonCampo("LEPSWSSID2", QString());
        p.PonCampo("ComboBox1", QStringLiteral("(UTC 00:00)\tLondres"));
        p.PonCampo("LECodigoVerificacion", QStringLiteral(" 123456789 "));
        p.form.PonMarcado("CBCuenta", false);
        ConductorCadenas c(b);
        Arranca(p, Arranque::EnviaGlobal, QStringLiteral("001"));
        c.Corre();
        QCOMPARE(c.Texto(),
                 (QStringList{"W001=srv1",   "W002=9001",  "W003=NULL", "W004=0000",        "W005=srv3", "W006=9003",
                              "W033=SIA",    "W034=TALMO", "W035=SIA",  "W061=60",          "W007=ON",   "W013=pool.ntp.org",
                              "W014= 00:00", "W015=1234",  "W026=OFF",  "W016= 123456789 ", "W037=130",  "W038=130",
                              "W039=01",     "W040=01",    "W041=009",  "W042=010",         "W045=casa", "W046=clave1",
                              "W048=NULL",   "W049=NULL"}));
        // El ACK de 016 deja como código de la placa lo escrito, sin blancos.
        QCOMPARE(p.placa.CodigoVerificacion, QStringLiteral("123456789"));
    }

    // El código que el programa da por el de la placa es el que ella confirmó
    // al escribir 016: ni lo que el campo diga cuando llega el ACK, ni un
    // código que no pudo viajar tal cual (con "]" la placa guardaría otro, y
    // la próxima conexión quedaría bloqueada).
    void codigoConfirmadoPorLaPlaca_data()
    {
        QTest::addColumn<QString>("codigo");       // en el campo al enviar la ficha Cuenta
        QTest::addColumn<QString>("despues");      // lo que se teclea antes del ACK de 016; vacío: nada
        QTest::addColumn<QStringList>("enviado");  // escrituras que salieron
        QTest::addColumn<QString>("codigoPlaca");  // CodigoVerificacion al final
        // The code is sent with its leading blank, but the stored board code is kept without
        // blanks.
        QTest::newRow("el enviado, sin blancos") << " 12345678"
                                                 << "" << QStringList{"W015=1234", "W026=ON", "W016= 12345678"} << "12345678";
        // Changing the field before the ACK does not matter, because the stored code is the one
        // that was sent.
        QTest::newRow("cambiado antes del ACK")
            << "111222333"
            << "999888777" << QStringList{"W015=1234", "W026=ON", "W016=111222333"} << "111222333";
        // A code containing "]" is never sent, so the stored code keeps its previous value.
        QTest::newRow("con corchete no sale") << "abc]defgh"
                                              << "" << QStringList{"W015=1234", "W026=ON"} << "846203917";
    }
    // The account sheet is sent, and the driver answers the first two writes, 015 and 026. The
    // field may then be retyped, and 016 is confirmed by hand only if it actually went out.
    void codigoConfirmadoPorLaPlaca()
    {
        QFETCH(QString, codigo);
        QFETCH(QString, despues);
        QFETCH(QStringList, enviado);
        QFETCH(QString, codigoPlaca);
        Banco b;
        b.ConectaAutorizada(QStringLiteral("QRL-LAN1"));
        Programador& p = *b.p;
        p.placa.CodigoVerificacion = QStringLiteral("846203917");
        p.PonCampo("LabeledEdit16", QStringLiteral("1234"));
        p.form.PonMarcado("CBCuenta", true);
        p.PonCampo("LECodigoVerificacion", codigo);
        ConductorCadenas c(b);
        p.fichas->EnviaFicha(QStringLiteral("BeFP3"));
        c.Corre(2);
        if (!despues.isEmpty())
            p.PonCampo("LECodigoVerificacion", despues);
        // A third output exists only when W016 was sent.
        if (c.salidas.size() == 3) {
            b.Confirma(QStringLiteral("016"));
            b.reloj.Avanza(2000);
        }
        QCOMPARE(c.Texto(), enviado);
        QCOMPARE(p.placa.CodigoVerificacion, codigoPlaca);
        if (enviado.size() < 3)
            QVERIFY2(b.vista.mensajes.value(0).startsWith("No se envió el parámetro 016: su valor lleva «]»"),
                     qPrintable(b.vista.mensajes.join('\n')));
    }

    // For an unknown model, the global read goes on from 016 to 017 as identification does. The
    // global write ends after W016, at 16 requests. In both cases global stays set.
    void globalSinFamilia()
    {
        Banco b;
        b.ConectaAutorizada(QStringLiteral("QRL-XYZ"));
        Programador& p = *b.p;
        LlenaCampos(p, true);
        {
            ConductorCadenas c(b);
            c.valores.insert(QStringLiteral("007"), QStringLiteral("1"));
            Arranca(p, Arranque::LeeGlobal, QStringLiteral("001"));
            c.Corre(17);
            // Tras 016 sigue por el modelo, como la identificación.
            QCOMPARE(c.Indices().mid(14), (QStringList{"R015", "R026", "R016", "R017"}));
            QVERIFY(p.cadena.global);
        }
        {
            // Discards the requests left over from the read before the write starts.
            b.Nuevas();
            ConductorCadenas c(b);
            Arranca(p, Arranque::EnviaGlobal, QStringLiteral("001"));
            c.Corre();
            QCOMPARE(c.Indices().last(), QStringLiteral("W016"));
            QCOMPARE(c.Indices().size(), 16);
            QVERIFY(p.cadena.global);
        }
    }

    // A reply fills its field and moves the label forward at once. The current index stays 001,
    // however, until the 500 ms pause has passed and R002 goes out.
    void pausaEntreRespuestaYPeticion()
    {
        Banco b;
        b.ConectaAutorizada();
        Programador& p = *b.p;
        Arranca(p, Arranque::LeeSinBandera, QStringLiteral("001"));
        QCOMPARE(b.NuevasTexto(), QStringList{"R001"});
        b.Responde("001", "srv");
        QCOMPARE(p.Campo("LabeledEdit1"), QStringLiteral("srv"));
        QCOMPARE(p.form.Texto("Label3"), QStringLiteral("1 / 10"));
        b.reloj.Avanza(499);
        QVERIFY(b.Nuevas().isEmpty());
        QCOMPARE(p.cadena.Variable_actual, QStringLiteral("001"));
        b.reloj.Avanza(1);
        QCOMPARE(b.NuevasTexto(), QStringList{"R002"});
        QCOMPARE(p.cadena.Variable_actual, QStringLiteral("002"));
    }

    // Several replies must be ignored: one for another index, the 001 frame with its line breaks
    // removed, and a matching reply while the counter is wrong. None of them adds a log line,
    // fills a field or sends a request. Only the right reply with counter 0 moves the chain on.
    void respuestaNoEsperadaSeDescarta()
    {
        Banco b;
        b.ConectaAutorizada();
        Programador& p = *b.p;
        Arranca(p, Arranque::LeeSinBandera, QStringLiteral("001"));
        b.Nuevas();
        const int lineas = b.vista.registro.size();
        b.Responde("002", "9001");
        b.Responde("003", "x");
        b.Linea(Banco::TramaRespuesta("001", "srv").replace(QStringLiteral("\n"), QString()));
        b.reloj.Avanza(2000);
        QVERIFY(b.Nuevas().isEmpty());
        QCOMPARE(b.vista.registro.size(), lineas);
        QVERIFY(p.Campo("LabeledEdit2").isEmpty());
        QCOMPARE(p.cadena.Variable_actual, QStringLiteral("001"));
        // Con el contador equivocado tampoco.
        Cambia(p.cadena, [&](CamposCadena& c) { c.Contador_Variable = 3; });
        b.Responde("001", "srv");
        b.reloj.Avanza(2000);
        QVERIFY(b.Nuevas().isEmpty());
        QVERIFY(p.Campo("LabeledEdit1").isEmpty());
        Cambia(p.cadena, [&](CamposCadena& c) { c.Contador_Variable = 0; });
        b.Responde("001", "srv");
        b.reloj.Avanza(500);
        QCOMPARE(b.NuevasTexto(), QStringList{"R002"});
    }

    // A repeated reply that arrives during the pause is dropped, so only one R002 goes out and
    // only one "Recibido;" line is logged. A third, late reply does nothing.
    void mismaRespuestaDosVeces()
    {
        Banco b;
        b.ConectaAutorizada();
        Programador& p = *b.p;
        Arranca(p, Arranque::LeeSinBandera, QStringLiteral("001"));
        b.Nuevas();
        b.Responde("001", "srv");
        b.Responde("001", "srv");  // llega durante la pausa
        b.reloj.Avanza(3000);
        QCOMPARE(b.NuevasTexto(), QStringList{"R002"});
        QCOMPARE(p.cadena.Contador_Variable, 1);
        b.Responde("001", "srv");
        b.reloj.Avanza(3000);
        QVERIFY(b.Nuevas().isEmpty());
        QCOMPARE(b.vista.registro.count(QStringLiteral("Recibido;")), 1);
    }

    // A second ACK for 013 sends nothing more. After the ACK of 014, the two-step NTP chain ends
    // at "2 / 2" with no message.
    void mismoAckDosVeces()
    {
        Banco b;
        b.ConectaAutorizada();
        Programador& p = *b.p;
        LlenaCampos(p, true);
        Arranca(p, Arranque::EnviaFicha, QStringLiteral("013"));
        b.Nuevas();
        b.Confirma("013");
        b.Confirma("013");
        b.reloj.Avanza(600);
        QCOMPARE(b.NuevasTexto(), QStringList{"W014=-06:00"});
        b.reloj.Avanza(600);
        QVERIFY(b.Nuevas().isEmpty());
        b.Confirma("014");
        b.reloj.Avanza(600);
        QVERIFY(b.Nuevas().isEmpty());
        QCOMPARE(p.form.Texto("Label3"), QStringLiteral("2 / 2"));
        QVERIFY(b.vista.mensajes.isEmpty());
    }

    // Starting a new read while the 001 reply is in its pause cancels the pending R002, so only
    // R013 goes out.
    void nuevoComandoAnulaLaPausa()
    {
        Banco b;
        b.ConectaAutorizada();
        Programador& p = *b.p;
        Arranca(p, Arranque::LeeSinBandera, QStringLiteral("001"));
        b.Nuevas();
        b.Responde("001", "srv");
        Arranca(p, Arranque::LeeSinBandera, QStringLiteral("013"));
        b.reloj.Avanza(2000);
        QCOMPARE(b.NuevasTexto(), QStringList{"R013"});
    }

    // With both global and LeerSoloFicha set, a reply for 015 sends R026 twice, 500 ms apart, yet
    // logs the reply only once. The label follows the three-step sheet. For 061, only the global
    // chain moves on, to R036.
    void dosBanderasEnLectura()
    {
        // Una lectura de ficha sin terminar deja LeerSoloFicha al arrancar la global.
        Banco b;
        b.ConectaAutorizada(QStringLiteral("QRL-LAN1"));
        Programador& p = *b.p;
        Cambia(p.cadena, [&](CamposCadena& c) {
            c.global = true;
            c.LeerSoloFicha = true;
            c.Variable_actual = QStringLiteral("015");
            c.Contador_Variable = 0;
        });
        b.Responde("015", "1234");
        b.reloj.Avanza(499);
        QVERIFY(b.Nuevas().isEmpty());
        b.reloj.Avanza(1);
        QCOMPARE(b.NuevasTexto(), QStringList{"R026"});
        b.reloj.Avanza(500);
        QCOMPARE(b.NuevasTexto(), QStringList{"R026"});
        QCOMPARE(p.form.Texto("Label3"), QStringLiteral("1 / 3"));
        QCOMPARE(b.vista.registro.count(QStringLiteral("Recibido;")), 1);
        // 061 no es de los que corren dos veces: solo la global.
        Cambia(p.cadena, [&](CamposCadena& c) { c.Variable_actual = QStringLiteral("061"); });
        b.Responde("061", "30");
        b.reloj.Avanza(2000);
        QCOMPARE(b.NuevasTexto(), QStringList{"R036"});
    }

    // With Boton_Individual and ProgramaSoloFicha both set, the ACK of 006 sends both W035 and
    // W033. The counter is left at 32 and the current index at 033. For 001, only the individual
    // column moves on, to W002.
    void dosBanderasEnEscritura()
    {
        Banco b;
        b.ConectaAutorizada();
        Programador& p = *b.p;
        LlenaCampos(p, true);
        Cambia(p.cadena, [&](CamposCadena& c) {
            c.Boton_Individual = true;
            c.ProgramaSoloFicha = true;
            c.Variable_actual = QStringLiteral("006");
            c.Contador_Variable = 5;
        });
        EsperaAck(p, "006");
        b.Confirma("006");
        b.reloj.Avanza(500);
        QCOMPARE(b.NuevasTexto(), (QStringList{"W035=SIA", "W033=SIA"}));
        QCOMPARE(p.cadena.Contador_Variable, 32);
        QCOMPARE(p.cadena.Variable_actual, QStringLiteral("033"));
        // 001 solo corre la primera columna: el servidor individual.
        Cambia(p.cadena, [&](CamposCadena& c) {
            c.Variable_actual = QStringLiteral("001");
            c.Contador_Variable = 0;
        });
        EsperaAck(p, "001");
        b.Confirma("001");
        b.reloj.Avanza(500);
        QCOMPARE(b.NuevasTexto(), QStringList{"W002=9001"});
        QCOMPARE(p.form.Texto("Label3"), QStringLiteral("1 / 3"));
    }

    // During identification, the 016 reply is stored as the board's code but not written to the
    // field. It is logged masked, and the raw value never appears in the log. R017 follows after
    // the usual 500 ms, with the counter at 0.
    void codigoEnIdentificacion()
    {
        Banco b;
        b.Conecta();
        Programador& p = *b.p;
        p.PonCampo("LECodigoVerificacion", QStringLiteral("846203917"));
        Cambia(p.cadena, [&](CamposCadena& c) {
            c.Variable_actual = QStringLiteral("016");
            c.Contador_Variable = 0;
            c.Leyendo_Tarjeta = true;
        });
        p.enlace->Lee_QRL(QStringLiteral("016"));
        b.Nuevas();
        b.Responde("016", "secreto12");
        QCOMPARE(p.placa.CodigoVerificacion, QStringLiteral("secreto12"));
        QCOMPARE(p.Campo("LECodigoVerificacion"), QStringLiteral("846203917"));
        QCOMPARE(b.vista.registro.last(), QStringLiteral("Código de Verificación:  XXXXXXXXX"));
        for (const QString& l : b.vista.registro)
            QVERIFY(!l.contains(QStringLiteral("secreto12")));
        b.reloj.Avanza(499);
        QVERIFY(b.Nuevas().isEmpty());
        b.reloj.Avanza(1);
        QCOMPARE(b.NuevasTexto(), QStringList{"R017"});
        QCOMPARE(p.cadena.Variable_actual, QStringLiteral("017"));
        QCOMPARE(p.cadena.Contador_Variable, 0);
    }

    // With no protocol radio marked, 034 cannot be built, so the chain stops after W003 and W004.
    void protocoloSinRadioDetieneLaCadena()
    {
        Banco b;
        b.ConectaAutorizada();
        Programador& p = *b.p;
        LlenaCampos(p, true);
        p.form.PonMarcado("RadioButton3", false);
        p.form.PonMarcado("RadioButton4", false);
        ConductorCadenas c(b);
        Arranca(p, Arranque::Individual, QStringLiteral("003"), 2);
        c.Corre();
        QCOMPARE(c.Indices(), (QStringList{"W003", "W004"}));
        // La cadena termina y lo dice: la barra vuelve a reposo, nada se
        // espera y el mensaje nombra el parámetro que no salió.
        QCOMPARE(p.cadena.Variable_actual, QStringLiteral("000"));
        QVERIFY(!p.confirmacion->FTimerAck.Activo());
        QVERIFY(!p.EsSecuenciaEnMarcha());
        QCOMPARE(p.form.Estado(1), QStringLiteral("Acción: Ninguna "));
        QCOMPARE(b.vista.mensajes.size(), 1);
        QVERIFY2(b.vista.mensajes.first().startsWith(QStringLiteral("No se envió el parámetro 034: no hay ningún protocolo")),
                 qPrintable(b.vista.mensajes.first()));
        b.reloj.Avanza(10000);
        QCOMPARE(b.vista.mensajes.size(), 1);
    }

    // In a global write, the ACK of 035 with counter 7 sends W061 at once, with no clock advance,
    // and the counter keeps its value.
    void ack035GlobalConOtroContador()
    {
        Banco b;
        b.ConectaAutorizada();
        Programador& p = *b.p;
        LlenaCampos(p, true);
        Cambia(p.cadena, [&](CamposCadena& c) {
            c.global = true;
            c.Variable_actual = QStringLiteral("035");
            c.Contador_Variable = 7;
        });
        EsperaAck(p, "035");
        b.Confirma("035");
        QCOMPARE(b.NuevasTexto(), QStringList{"W061=60"});
        QCOMPARE(p.cadena.Contador_Variable, 7);
    }

    // In the keep-alive chain, no mode flag is set. After the ACK of 061, the bar stays at 0 until
    // 500 ms later, when it reaches 100 and the status returns to "Ninguna".
    void ackSinModoDelKeepAlive()
    {
        Banco b;
        b.ConectaAutorizada();
        Programador& p = *b.p;
        LlenaCampos(p, true);
        Arranca(p, Arranque::KeepAlive, QStringLiteral("061"));
        QCOMPARE(b.NuevasTexto(), QStringList{"W061=60"});
        b.Confirma("061");
        QCOMPARE(p.form.Posicion("ProgressBar1"), 0);
        b.reloj.Avanza(500);
        QCOMPARE(p.form.Posicion("ProgressBar1"), 100);
        QCOMPARE(p.form.Estado(1), QStringLiteral("Acción: Ninguna "));
    }

    // The reply to the 047 scan is logged exactly as it arrives.
    void escaneoWifiSeRegistra()
    {
        Banco b;
        b.ConectaAutorizada(QStringLiteral("QRL-AIR2"));
        Programador& p = *b.p;
        Cambia(p.cadena, [&](CamposCadena& c) {
            c.Variable_actual = QStringLiteral("047");
            c.Contador_Variable = 0;
        });
        b.Responde("047", "Casa,5|Oficina,3");
        QCOMPARE(b.vista.registro.last(), QStringLiteral("Casa,5|Oficina,3"));
    }

    // Clearing Autorizado before the 037 reply stops the chain. Nothing more is sent,
    // LeerSoloFicha is cleared and the log names 038 as blocked.
    void envioRechazadoTerminaLaCadena()
    {
        Banco b;
        b.ConectaAutorizada();
        Programador& p = *b.p;
        Arranca(p, Arranque::LeeFicha, QStringLiteral("037"));
        b.Nuevas();
        Cambia(p.cadena, [&](CamposCadena& c) { c.Autorizado = false; });
        b.Responde("037", "130");
        b.reloj.Avanza(500);
        QVERIFY(b.Nuevas().isEmpty());
        QVERIFY(!p.cadena.LeerSoloFicha);
        QCOMPARE(b.vista.registro.last(), QStringLiteral("Bloqueado #038: código de verificación incorrecto"));
    }
};

// The tests run without an application object.
QTEST_APPLESS_MAIN(TstCadenas)
#include "tst_cadenas.moc"

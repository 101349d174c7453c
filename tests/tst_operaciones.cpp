// La cuenta de las operaciones que lleva el núcleo: cada clase de operación
// arrancada como la arranca la ventana, contestada por una placa obediente con
// el reloj virtual, deja un registro con lo que de verdad viajó (y ningún
// secreto en claro); cada forma de acabar mal deja el suyo con su motivo; y lo
// anotado se vuelve a abrir como configuración.
#include <QtTest>

#include <QTemporaryDir>
#include <functional>

#include "apoyo/Banco.h"
#include "apoyo/CamposFicha.h"
#include "apoyo/ClavePrueba.h"
#include "apoyo/ConductorCadenas.h"
#include "apoyo/EscenaLoopback.h"
#include "base/Controles.h"
#include "historial/ConfiguracionHistorial.h"
#include "link/EnlacePlaca.h"
#include "motor/ObservadorOperaciones.h"
#include "params/Catalogo.h"
#include "params/Identificacion.h"
#include "persist/ArchivoConfiguracion.h"
#include "persist/Secretos.h"
#include "tabs/ComandosFicha.h"
#include "tabs/RedesWifi.h"
#include "verify/ComparacionConfiguracion.h"
#include "verify/Comparador.h"
#include "verify/EnvioDiferencias.h"

namespace {
// Key the key provider in Escena hands to the operations observer; CompruebaSecretos, comparacion
// and abrirComoConfiguracion reuse it to recompute fingerprints and decode protected values, so
// all of them must stay in step with it.
const QByteArray kClave(32, 'k');
// Written in lowercase here; cadaOperacionDejaSuRegistro expects the record to carry it
// upper-cased, so the comparison proves the record normalises the MAC.
const QString kMac = QStringLiteral("00:1e:c0:10:00:01");

// Bench with an authorised board already connected, a driver that answers its requests, and every
// finished-operation record collected in emission order. Members initialise in declaration order,
// so b has to stay above conductor, which is built from it.
struct Escena {
    Banco b;
    ConductorCadenas conductor{b};
    // Filled by the OperacionTerminada connection made in the constructor; a test that expects
    // exactly one record checks its size after draining the clock.
    QList<RegistroOperacion> registros;
    // Kept so failure cases can drop this very connection in the middle of an operation.
    ConexionFalsa* conexion = nullptr;

    // The model chooses which parameters exist, so rows that need wifi, cellular or data-bus
    // parameters pass their own model.
    explicit Escena(const QString& modelo = QStringLiteral("QRL-LAN1"))
    {
        // The program name and key provider are set before connecting; every record then carries
        // "prueba" and protects secrets with kClave, which the provider returns on each call.
        b.p->operaciones->PonPrograma(QStringLiteral("prueba"));
        b.p->operaciones->PonClave([] { return kClave; });
        // The lambda captures this, so an Escena must stay where it was built while the observer
        // can emit; b.p is the context object, so the connection is dropped with it.
        QObject::connect(b.p->operaciones.get(), &ObservadorOperaciones::OperacionTerminada, b.p.get(),
                         [this](const RegistroOperacion& r) { registros.append(r); });
        // The board identity is overwritten after connecting, so the records must take serie,
        // firmware and MAC from these fields and not from the identification exchange.
        conexion = b.ConectaAutorizada(modelo);
        b.p->placa.Mac_Add = kMac;
        b.p->placa.Serie = QStringLiteral("000123");
        b.p->placa.VersionFirmware = QStringLiteral("1.0.7");
        // Lo que la identificación anotó al conectar no cuenta.
        conductor.salidas.clear();
    }
    // QVERIFY2 inside a void member only returns from Pulsa on failure: the failure is recorded
    // with the control name, but the calling test goes on to its next line.
    void Pulsa(const QString& control) { QVERIFY2(b.p->Pulsa(control), qPrintable(control)); }
};

// Un formulario que pasa las comprobaciones de la programación global.
void LlenaCampos(Programador& p)
{
    // "campo=texto" entries set a text and "campo:1" entries mark a box or radio button. The time
    // zone carries a tab between its offset and place name, which abrirComoConfiguracion later
    // cuts off. Two wifi networks, the backup server and keep alive are filled so every group has
    // something to send.
    Rellena(p,
            {QStringLiteral("LabeledEdit1=central.example.com"), QStringLiteral("LabeledEdit2=7001"),
             QStringLiteral("LabeledEdit14=pool.ntp.org"), QStringLiteral("ComboBox1=(UTC-06:00)\tMéxico Zona Centro"),
             QStringLiteral("LabeledEdit16=1A2B"), QStringLiteral("LECodigoVerificacion=846203917"),
             QStringLiteral("LESSID1=Casa"), QStringLiteral("LEPSWSSID1=clave-casa"), QStringLiteral("LESSID2=Taller"),
             QStringLiteral("LEPSWSSID2=clave-taller"), QStringLiteral("LabeledEdit5=respaldo.example.com"),
             QStringLiteral("LabeledEdit6=7002"), QStringLiteral("LEKeepAlive=60"), QStringLiteral("CheckBox2:1"),
             QStringLiteral("RadioButton1:1"), QStringLiteral("RadioButton4:1"), QStringLiteral("RadioButton5:1")});
}

// Lo que viajó, como lo cuenta el conductor: "R001=v001", "W001=texto✓".
// De un secreto no se espera el valor.
QStringList Trafico(const ConductorCadenas& c, const QHash<QString, QString>& valores)
{
    // One line per request the driver saw, in the order sent. A read shows the value the driver
    // was given for that index, or "v" plus the index when none was given, so an unanswered 005
    // shows as "R005=v005". A write shows its data and a ✓, because every write in these tests is
    // expected to be confirmed.
    QStringList r;
    for (const ConductorCadenas::Salida& s : c.salidas) {
        // Built with an empty value only to ask the catalog whether the index is secret; a secret
        // shows as "R016=" with no value.
        const ValorOperacion v = ValorDeCatalogo(s.peticion.indice, SentidoValor::Leido, QString());
        const QString valor =
            s.peticion.escritura ? s.peticion.datos : valores.value(s.peticion.indice, QStringLiteral("v") + s.peticion.indice);
        r.append((s.peticion.escritura ? u'W' : u'R') + s.peticion.indice + u'=' + (v.secreto ? QString() : valor)
                 + (s.peticion.escritura ? QStringLiteral("✓") : QString()));
    }
    return r;
}

// Same shape as Trafico, but taken from the record: W for written values and R for everything
// else, including expected values, with ✓ only where the record says confirmed. Comparing the two
// lists checks order, direction, value and confirmation in one step.
QStringList Anotado(const RegistroOperacion& r)
{
    QStringList t;
    for (const ValorOperacion& v : r.valores)
        t.append((v.sentido == SentidoValor::Escrito ? u'W' : u'R') + v.indice + u'=' + v.valor
                 + (v.confirmado ? QStringLiteral("✓") : QString()));
    return t;
}

// Todo el texto de un registro, para buscar en él lo que no debe estar.
QString TodoElTexto(const RegistroOperacion& r)
{
    // Joined with no separators; it is only searched for text that must not appear anywhere in the
    // record.
    QString t = r.programa + r.detalle + r.mac + r.modelo + r.serie + r.firmware + r.ip + r.mensaje + r.archivo;
    for (const ValorOperacion& v : r.valores)
        t += v.indice + v.ficha + v.campo + v.significado + v.valor + v.huella + v.protegido;
    return t;
}

// Los secretos del registro: huella con la clave y forma protegida que
// devuelve el texto que viajó.
void CompruebaSecretos(const RegistroOperacion& r, const ConductorCadenas& c)
{
    int secretos = 0;
    // The same index i is used in the record and in the driver's outputs, so this relies on one
    // value per request in the same order; cadaOperacionDejaSuRegistro proves that with Anotado
    // before calling here.
    for (qsizetype i = 0; i < r.valores.size(); ++i) {
        const ValorOperacion& v = r.valores.at(i);
        // The record's secret flag must agree with the field-level rule in Control, for every
        // value and not only for secrets.
        QCOMPARE(v.secreto, Control::EsCampoSecreto(v.campo));
        if (!v.secreto)
            continue;
        ++secretos;
        // Rebuilds the clear text the driver saw: the written data, or the driver's default "v"
        // plus the index for a read, since no secret index is given an explicit answer in the
        // tests that call this.
        const QString claro =
            c.salidas.at(i).peticion.escritura ? c.salidas.at(i).peticion.datos : QStringLiteral("v") + v.indice;
        // A secret keeps no plain value. Its fingerprint must equal one recomputed from the clear
        // text, the field's history context and kClave, and its protected form must decode with
        // the same context and key back to that text.
        QVERIFY(v.valor.isEmpty());
        QCOMPARE(v.huella, HuellaSecreto(claro.toUtf8(), ContextoSecretoHistorial(v.campo), kClave));
        const SecretoLeido s = DecodificaSecreto(v.protegido.toLatin1(), ContextoSecretoHistorial(v.campo), kClave);
        QCOMPARE(s.forma, FormaSecreto::Protegido);
        QCOMPARE(QString::fromUtf8(s.texto), claro);
        // Clear texts of three characters or fewer and "NULL" are skipped because such short
        // strings could turn up elsewhere by chance; a read default such as "v016" has four
        // characters, so it is searched for.
        if (claro.size() > 3 && claro != QLatin1String("NULL"))
            QVERIFY2(!TodoElTexto(r).contains(claro), qPrintable(claro));
    }
    Q_UNUSED(secretos);
}
}

// QTEST_GUILESS_MAIN runs every private slot in turn; each *_data slot supplies the rows for the
// slot with the same name without that suffix.
class TstOperaciones : public QObject {
    Q_OBJECT
private slots:
    // Cada clase de operación, arrancada como desde la ventana y contestada
    // entera: un registro con su tipo, su detalle, la placa, la duración del
    // reloj y exactamente los valores que viajaron, las escrituras confirmadas.
    void cadaOperacionDejaSuRegistro_data()
    {
        QTest::addColumn<QString>("modelo");
        QTest::addColumn<QStringList>("campos");
        QTest::addColumn<QString>("control");
        QTest::addColumn<int>("tipo");
        QTest::addColumn<QString>("detalle");
        QTest::addColumn<QString>("mensaje");
        QTest::addColumn<bool>("conSecreto");
        // The enum goes into an int column, so each row converts it here and the test casts r.tipo
        // back to int to compare.
        const auto t = [](TipoOperacion x) { return int(x); };
        const QStringList nada;
        QTest::newRow("lectura global") << "QRL-LAN1" << nada << "ToolButton3" << t(TipoOperacion::LecturaGlobal) << ""
                                        << "Leídos 28 parámetros." << true;
        // "<llena>" is a marker: instead of applying the list, the test fills the whole form with
        // LlenaCampos, which global programming needs before it will start.
        QTest::newRow("programación global")
            << "QRL-AIR2" << QStringList{"<llena>"} << "ProgramacinGlobal1" << t(TipoOperacion::ProgramacionGlobal) << ""
            << "La placa confirmó 26 parámetros." << true;
        QTest::newRow("reinicio de fábrica") << "QRL-GSM3" << nada << "ToolButton7" << t(TipoOperacion::Fabrica) << ""
                                             << "La placa confirmó 28 parámetros." << true;
        QTest::newRow("ficha Servidor") << "QRL-LAN1" << nada << "Button7" << t(TipoOperacion::LecturaFicha) << "Servidor"
                                        << "Leídos 10 parámetros." << false;
        QTest::newRow("ficha Bus de Datos") << "QRL-LAN1-D" << nada << "BLeerBus" << t(TipoOperacion::LecturaFicha)
                                            << "Bus de Datos"
                                            << "Leídos 8 parámetros." << false;
        // conSecreto is true here because the verification code in LECodigoVerificacion goes out
        // as a secret value.
        QTest::newRow("enviar Cuenta") << "QRL-LAN1" << QStringList{"LabeledEdit16=1A2B", "LECodigoVerificacion=123456789"}
                                       << "BeFP3" << t(TipoOperacion::EnvioFicha) << "Cuenta"
                                       << "La placa confirmó 3 parámetros." << true;
        QTest::newRow("leer Celular") << "QRL-GSM3" << QStringList{} << "Button1" << t(TipoOperacion::LecturaFicha) << "Celular"
                                      << "Leídos 6 parámetros." << true;
        QTest::newRow("enviar Celular") << "QRL-GSM3" << QStringList{"LabeledEdit17=apn.example", "LabeledEdit19=clave-apn"}
                                        << "Button12" << t(TipoOperacion::EnvioFicha) << "Celular"
                                        << "La placa confirmó 6 parámetros." << true;
        QTest::newRow("servidor de respaldo")
            << "QRL-LAN1" << QStringList{"LabeledEdit5=respaldo.example.com", "LabeledEdit6=7002", "RadioButton4:1"} << "Button4"
            << t(TipoOperacion::EnvioGrupo) << "Servidor de respaldo"
            << "La placa confirmó 3 parámetros." << false;
        QTest::newRow("keep alive") << "QRL-LAN1" << QStringList{"LEKeepAlive=45"} << "BEnviarKeepAlive"
                                    << t(TipoOperacion::EnvioGrupo) << "Keep alive"
                                    << "La placa confirmó 1 parámetro." << false;
        QTest::newRow("red wifi principal") << "QRL-AIR2" << QStringList{"LESSID1=Casa", "LEPSWSSID1=clave-casa"} << "Button26"
                                            << t(TipoOperacion::EnvioGrupo) << "Red Wifi principal"
                                            << "La placa confirmó 2 parámetros." << true;
        // The row expects no secret in the record although a secondary password is filled, and a
        // successful outcome message from the board instead of a parameter count.
        QTest::newRow("prueba wifi") << "QRL-AIR2" << QStringList{"LESSID2=Taller", "LEPSWSSID2=clave-taller"} << "Button27"
                                     << t(TipoOperacion::PruebaWifi) << "Red Wifi secundaria"
                                     << "✔ Conectado a la red" << false;
    }
    void cadaOperacionDejaSuRegistro()
    {
        QFETCH(QString, modelo);
        QFETCH(QStringList, campos);
        QFETCH(QString, control);
        QFETCH(int, tipo);
        QFETCH(QString, detalle);
        QFETCH(QString, mensaje);
        QFETCH(bool, conSecreto);
        Escena e(modelo);
        // Any other list, including an empty one, is applied as-is on top of the bench's default
        // form.
        if (campos == QStringList{"<llena>"})
            LlenaCampos(*e.b.p);
        else
            Rellena(*e.b.p, campos);
        // Only 063 gets an explicit answer; every other read falls back to the driver's default,
        // which Trafico mirrors.
        e.conductor.valores.insert(QStringLiteral("063"), QStringLiteral("OK"));
        // Answers to up to three yes/no questions the view may ask before starting; all are yes so
        // no row is stopped by a confirmation.
        e.b.vista.respuestas = {true, true, true};
        // Taken before the press so the record's start time and duration can be checked exactly
        // against the virtual clock.
        const QDateTime inicio = e.b.reloj.FechaHora();
        const qint64 desde = e.b.reloj.AhoraMs();
        e.Pulsa(control);
        // The press alone must already have put at least one request on the wire, before the
        // driver answers anything.
        QVERIFY(!e.conductor.salidas.isEmpty());
        // Corre answers every outstanding request; EjecutaPendientes then runs what the virtual
        // clock has due, so the operation can report its end.
        e.conductor.Corre();
        e.b.reloj.EjecutaPendientes();

        // If no record or several appear, the message shows the driver's traffic, form state 1 and
        // the view's messages, separated by |, to tell which step stopped.
        QVERIFY2(
            e.registros.size() == 1,
            qPrintable(e.conductor.Texto().join(u' ') + u'|' + e.b.p->form.Estado(1) + u'|' + e.b.vista.mensajes.join(u'|')));
        const RegistroOperacion& r = e.registros.first();
        QCOMPARE(int(r.tipo), tipo);
        QCOMPARE(r.detalle, detalle);
        QVERIFY2(r.correcta, qPrintable(r.mensaje));
        QCOMPARE(r.mensaje, mensaje);
        QCOMPARE(r.programa, QStringLiteral("prueba"));
        QCOMPARE(r.mac, kMac.toUpper());
        QCOMPARE(r.modelo, modelo);
        QCOMPARE(r.serie, QStringLiteral("000123"));
        QCOMPARE(r.firmware, QStringLiteral("1.0.7"));
        // The loopback bench connects from this address, so every record made through Escena
        // carries it.
        QCOMPARE(r.ip, QStringLiteral("127.0.0.1"));
        QCOMPARE(r.inicio, inicio);
        // Duration is virtual time from just before the press to now; it is not measured on a real
        // clock.
        QCOMPARE(r.duracionMs, e.b.reloj.AhoraMs() - desde);
        // The core check: the record lists exactly the values that travelled, in order, with every
        // write confirmed and secrets left blank.
        QCOMPARE(Anotado(r), Trafico(e.conductor, e.conductor.valores));
        // Each index must exist in the catalog, and the record must copy its tab, field and
        // meaning unchanged.
        for (const ValorOperacion& v : r.valores) {
            const Parametro* par = BuscaParametro(v.indice);
            QVERIFY(par);
            QCOMPARE(v.ficha, par->ficha);
            QCOMPARE(v.campo, par->campo);
            QCOMPARE(v.significado, par->significado);
        }
        bool haySecreto = false;
        for (const ValorOperacion& v : r.valores)
            haySecreto = haySecreto || v.secreto;
        QCOMPARE(haySecreto, conSecreto);
        CompruebaSecretos(r, e.conductor);
        // Una sola vez: lo que pase después en la misma placa no lo reabre.
        e.b.Responde(QStringLiteral("001"), QStringLiteral("tarde"));
        // Runs the clock until nothing is pending, so a late answer has every chance to reopen the
        // operation; the count staying at one shows it did not.
        e.b.reloj.AvanzaHastaVaciar();
        QCOMPARE(e.registros.size(), 1);
    }

    // Cada forma de acabar mal: un registro fallido con su motivo y con los
    // valores que sí viajaron.
    void cadaFalloDejaSuRegistro_data()
    {
        QTest::addColumn<QString>("caso");
        QTest::addColumn<QString>("mensaje");
        QTest::addColumn<QString>("detalle");
        // How many values the failed record must keep: only those that really travelled before the
        // failure.
        QTest::addColumn<int>("valores");
        // Three writes confirmed and the fourth left waiting until the confirmation timeout.
        QTest::newRow("escritura sin confirmar")
            << "ack"
            << "La placa no confirmó la escritura del parámetro 004 (confirmó 3 de 4 enviados)."
            << "" << 4;
        QTest::newRow("desconexión a media escritura")
            << "baja escribiendo"
            << "La placa se desconectó (127.0.0.1) antes de terminar. La placa quedó programada en parte: confirmó 3 de 27 "
               "parámetros antes de desconectarse."
            << "" << 4;
        // Here and in the rows below the detail names the tab whose operation failed; the global
        // programming rows above have none.
        QTest::newRow("desconexión leyendo") << "baja leyendo"
                                             << "La placa se desconectó (127.0.0.1) antes de terminar."
                                             << "NTP" << 0;
        QTest::newRow("placa bloqueada")
            << "bloqueada"
            << "Placa bloqueada: el código de verificación no coincide; no se envió el parámetro 013."
            << "NTP" << 0;
        QTest::newRow("servidor sin protocolo elegido")
            << "sin protocolo"
            << "No se envió el parámetro 034: no hay ningún protocolo del servidor de respaldo elegido. Elija uno y vuelva a "
               "enviar. La placa quedó programada en parte: confirmó 2 parámetro(s) antes de este."
            << "Servidor de respaldo" << 2;
        QTest::newRow("otra operación") << "otra"
                                        << "No terminó: se empezó otra operación antes de que la placa contestara."
                                        << "NTP" << 0;
        QTest::newRow("escaneo wifi en medio") << "escaneo"
                                               << "No terminó: se empezó otra operación antes de que la placa contestara."
                                               << "NTP" << 0;
        QTest::newRow("dada por perdida") << "perdida"
                                          << "La placa no contestó al parámetro 013 en 10 segundos: se da por perdida."
                                          << "NTP" << 0;
        // One value, the answer that reported the error; with no answer the record keeps none.
        QTest::newRow("prueba wifi que no pasa") << "wifi error"
                                                 << "✖ No se pudo conectar"
                                                 << "Red Wifi principal" << 1;
        QTest::newRow("prueba wifi sin respuesta") << "wifi callada"
                                                   << "Sin respuesta de la placa"
                                                   << "Red Wifi principal" << 0;
    }
    void cadaFalloDejaSuRegistro()
    {
        QFETCH(QString, caso);
        QFETCH(QString, mensaje);
        QFETCH(QString, detalle);
        QFETCH(int, valores);
        Escena e(caso.startsWith(QLatin1String("wifi")) ? QStringLiteral("QRL-AIR2") : QStringLiteral("QRL-LAN1"));
        Banco& b = e.b;
        // MarcaDhcp is cleared and five address fields are filled, so global programming includes
        // them, and the driver then answers only the first three requests: the fourth, a write,
        // goes out and stays unanswered.
        if (caso == QLatin1String("ack") || caso == QLatin1String("baja escribiendo")) {
            LlenaCampos(*b.p);
            b.p->form.PonMarcado(Control::MarcaDhcp, false);
            Rellena(*b.p,
                    {"LabeledEdit9=10.0.0.2", "LabeledEdit10=10.0.0.1", "LabeledEdit11=8.8.8.8", "LabeledEdit12=8.8.4.4",
                     "LabeledEdit13=255.255.255.0"});
            // A single yes is enough to start global programming.
            b.vista.respuestas = {true};
            e.Pulsa(Control::MenuProgramacionGlobal);
            e.conductor.Corre(3);
            // Four requests out and three answered is the state both cases start from; the
            // expected 4 values include the unconfirmed write.
            QCOMPARE(e.conductor.salidas.size(), 4);
            // AckMs is the configured confirmation wait, so advancing exactly that far makes the
            // missing confirmation time out; the other case drops the connection instead.
            if (caso == QLatin1String("ack"))
                b.reloj.Avanza(b.p->ajustes.Entero(Clave::AckMs));
            else
                b.Desconecta(e.conexion);
        } else if (caso == QLatin1String("sin protocolo")) {
            LlenaCampos(*b.p);
            // With RadioKorva2 unmarked no backup-server protocol is chosen, so the send stops
            // before parameter 034 after two parameters were confirmed; that last write never
            // leaves, which is why the confirmation check below skips this case.
            b.p->form.PonMarcado(Control::RadioKorva2, false);
            e.Pulsa(Control::BotonEnviarServidor2);
            e.conductor.Corre();
        } else if (caso == QLatin1String("baja leyendo")) {
            // The read starts and the connection drops before any answer, so the record has no
            // values.
            e.Pulsa(Control::BotonLeerFichaNtp);
            b.Desconecta(e.conexion);
        } else if (caso == QLatin1String("bloqueada")) {
            // Cambia marks the connection chain unauthorised, so reading the NTP tab is refused
            // before its first parameter goes out.
            Cambia(b.p->cadena, [](CamposCadena& c) { c.Autorizado = false; });
            e.Pulsa(Control::BotonLeerFichaNtp);
        } else if (caso == QLatin1String("otra") || caso == QLatin1String("escaneo")) {
            e.Pulsa(Control::BotonLeerFichaNtp);
            // The first read's requests are cleared so Corre only answers the operation that
            // replaces it.
            e.conductor.salidas.clear();
            if (caso == QLatin1String("otra")) {
                // Por debajo de la ventana y de Pulsa, que ya no la dejarían
                // arrancar mientras corre la primera.
                QVERIFY(b.p->fichas->Pulsa(Control::BotonLeerFichaCuenta));
                e.conductor.Corre();
            } else {
                // A wifi scan also replaces the running read, with the same message, although the
                // scan leaves no record of its own.
                b.p->wifi->BuscaRedes();
            }
        } else if (caso == QLatin1String("perdida")) {
            e.Pulsa(Control::BotonLeerFichaNtp);
            e.conductor.salidas.clear();
            // The test passes the expected text itself, so it checks that an interrupted operation
            // ends with exactly that message and with none of its values.
            b.p->operaciones->InterrumpeEnCurso(mensaje);
        } else {
            // The main wifi network is filled and tested; the board either answers 062 with ERROR
            // or stays silent for the whole PruebaWifiMs wait.
            Rellena(*b.p, {"LESSID1=Casa", "LEPSWSSID1=clave-casa"});
            e.Pulsa(Control::BotonProbarWifi1);
            if (caso == QLatin1String("wifi error"))
                b.Responde(QStringLiteral("062"), QStringLiteral("ERROR"));
            else
                b.reloj.Avanza(b.p->ajustes.Entero(Clave::PruebaWifiMs));
        }
        // Drains every timer so any late ending is reported before the checks.
        b.reloj.AvanzaHastaVaciar();

        QVERIFY(!e.registros.isEmpty());
        // The first record is always the failed operation; in the "otra" case the replacement's
        // record comes second.
        const RegistroOperacion& r = e.registros.first();
        QVERIFY(!r.correcta);
        QCOMPARE(r.mensaje, mensaje);
        QCOMPARE(r.detalle, detalle);
        QCOMPARE(r.valores.size(), valores);
        // La última escritura es la que no llegó a confirmarse (sin
        // protocolo, la que no llegó a salir).
        for (const ValorOperacion& v : r.valores)
            if (v.sentido == SentidoValor::Escrito && caso != QLatin1String("sin protocolo"))
                QCOMPARE(v.confirmado, &v != &r.valores.last());
        // La que reemplazó a la anterior termina bien y tiene su propio registro.
        QCOMPARE(e.registros.size(), caso == QLatin1String("otra") ? 2 : 1);
        if (caso == QLatin1String("otra")) {
            QCOMPARE(e.registros.at(1).detalle, QStringLiteral("Cuenta"));
            QVERIFY(e.registros.at(1).correcta);
        }
    }

    // Lo que no llega a ser una operación no deja nada: la identificación, el
    // escaneo WiFi, una orden sin placa y una pregunta contestada que no.
    void sinOperacionNoHayRegistro()
    {
        // A bare bench with no board connected yet, so the first press has nothing to talk to.
        Banco b;
        QList<RegistroOperacion> registros;
        QObject::connect(b.p->operaciones.get(), &ObservadorOperaciones::OperacionTerminada, b.p.get(),
                         [&](const RegistroOperacion& r) { registros.append(r); });
        b.p->Pulsa(Control::BotonLeerFichaServidor);  // sin placa: solo el aviso
        // The verification code is set before identification so the 016 answer below matches it
        // and the board ends up authorised, which the check below confirms.
        b.p->PonCampo(Control::CodigoVerificacion, QStringLiteral("846203917"));
        b.Conecta();
        // Each pair answers one identification request in turn; draining the clock first lets the
        // next request go out before its answer arrives.
        b.p->identificacion->LeeModeloTarjeta();
        for (const auto& [indice, valor] : {std::pair{"016", "846203917"},
                                            {"017", "QRL-AIR2"},
                                            {"018", "1.0"},
                                            {"019", "x"},
                                            {"020", "1"},
                                            {"021", "9"},
                                            {"022", "00:1E:C0:10:00:09"},
                                            {"036", "1"}}) {
            b.reloj.AvanzaHastaVaciar();
            b.Responde(QString::fromLatin1(indice), QString::fromLatin1(valor));
        }
        b.reloj.AvanzaHastaVaciar();
        QVERIFY(b.p->cadena.Autorizado);
        // A wifi scan answered with one network must not count as an operation either.
        b.p->wifi->BuscaRedes();
        b.Responde(QStringLiteral("047"), QStringLiteral("Casa,4"));
        // The view answers no to the confirmation question, so the global read never starts.
        b.vista.respuestas = {false};
        b.p->Pulsa(Control::MenuLecturaGlobal);
        b.reloj.AvanzaHastaVaciar();
        QVERIFY(registros.isEmpty());
        // Beyond leaving no record, nothing may be left running after the refused read.
        QVERIFY(!b.p->operaciones->HayOperacionEnCurso());
    }

    // El archivo: el que dice el programa; si no, en una escritura el último
    // .qrl cargado o guardado. Una lectura o el reinicio de fábrica, ninguno.
    void archivoDeLaOperacion()
    {
        ClavePrueba clave;
        QTemporaryDir dir;
        Escena e;
        LlenaCampos(*e.b.p);
        const QString qrl = dir.filePath(QStringLiteral("placa.qrl"));
        // Saving makes this the last .qrl used, which the global programming record is expected to
        // name by its absolute path.
        QVERIFY(e.b.p->archivo->GuardaConfiguracion(qrl).ok);
        e.b.vista.respuestas = {true, true, true};
        // Clears the previous traffic, presses the control and answers all of it, so each call
        // ends one operation.
        const auto haz = [&e](const QString& control) {
            e.conductor.salidas.clear();
            e.Pulsa(control);
            e.conductor.Corre();
        };
        haz(Control::MenuProgramacionGlobal);
        haz(Control::BotonLeerFichaNtp);
        haz(Control::MenuValoresFabrica);
        // Once the program names a file, even a read carries it: the fourth record has destino.qrl
        // while the second, the same read before this call, has none.
        e.b.p->operaciones->PonArchivo(dir.filePath(QStringLiteral("destino.qrl")));
        haz(Control::BotonLeerFichaNtp);
        QCOMPARE(e.registros.size(), 4);
        for (const RegistroOperacion& r : std::as_const(e.registros))
            QVERIFY2(r.correcta, qPrintable(r.mensaje));
        QCOMPARE(e.registros.at(0).archivo, QFileInfo(qrl).absoluteFilePath());
        QCOMPARE(e.registros.at(1).archivo, QString());
        QCOMPARE(e.registros.at(2).archivo, QString());
        QCOMPARE(e.registros.at(3).archivo, dir.filePath(QStringLiteral("destino.qrl")));
    }

    // Una comparación hecha por otro componente: su registro, con el catálogo
    // puesto y los secretos protegidos como los demás.
    void comparacion()
    {
        Escena e;
        // 001 read and expected with different texts, plus the verification code read as a secret,
        // all built from the catalog so ficha and field come filled in.
        const QList<ValorOperacion> valores = {ValorDeCatalogo("001", SentidoValor::Leido, "central.example.com"),
                                               ValorDeCatalogo("001", SentidoValor::Esperado, "otro.example.com"),
                                               ValorDeCatalogo("016", SentidoValor::Leido, "123456789")};
        // The clock moves 5000 ms first so the start time, worked out as now minus the 2000 ms
        // duration, differs from the bench's initial time.
        e.b.reloj.Avanza(5000);
        // Arguments are file, outcome (false, not correct), message, values and duration in
        // milliseconds.
        e.b.p->operaciones->RegistraComparacion("/tmp/placa.qrl", false, "1 diferencia: 001.", valores, 2000);
        QCOMPARE(e.registros.size(), 1);
        const RegistroOperacion& r = e.registros.first();
        QCOMPARE(r.tipo, TipoOperacion::Comparacion);
        QVERIFY(!r.correcta);
        QCOMPARE(r.archivo, QStringLiteral("/tmp/placa.qrl"));
        QCOMPARE(r.duracionMs, 2000);
        QCOMPARE(r.inicio, e.b.reloj.FechaHora().addMSecs(-2000));
        QCOMPARE(r.valores.at(1).sentido, SentidoValor::Esperado);
        // The catalog places 001 in the Servidor tab.
        QCOMPARE(r.valores.at(0).ficha, QStringLiteral("Servidor"));
        QVERIFY(r.valores.at(2).secreto);
        QVERIFY(!TodoElTexto(r).contains(QStringLiteral("123456789")));
        QCOMPARE(r.valores.at(2).huella,
                 HuellaSecreto("123456789", ContextoSecretoHistorial(Control::CodigoVerificacion), kClave));
    }

    // Comparar y enviar las diferencias desde el núcleo, como la ventana: la
    // lectura de la comparación no se anota como lectura global (el
    // formulario no cambió), sino como una comparación con lo que tiene la
    // placa y lo esperado donde difiere; el envío, con lo que se escribió.
    void comparacionYEnvioDeDiferencias()
    {
        Escena e;
        LlenaCampos(*e.b.p);
        // La placa tiene todo lo del formulario menos el servidor principal;
        // leídos, las casillas y los protocolos se dicen con 0 y 1.
        const QHash<QString, QString> leido = {{QStringLiteral("ON"), QStringLiteral("1")},
                                               {QStringLiteral("OFF"), QStringLiteral("0")},
                                               {QStringLiteral("SIA"), QStringLiteral("0")},
                                               {QStringLiteral("TALMO"), QStringLiteral("1")}};
        // Every parameter the form would send for this model is answered with the form's own
        // value, so only the 001 override below differs.
        for (const QString& indice : ParametrosEscribibles(QStringLiteral("QRL-LAN1"))) {
            bool enviar = false;
            const QString v = ValorEnCable(e.b.p->form, indice, &enviar);
            if (enviar)
                e.conductor.valores.insert(indice, leido.value(v, v));
        }
        e.conductor.valores.insert(QStringLiteral("001"), QStringLiteral("viejo.example.com"));

        // Compara starts the comparison read and Corre answers it; no global-read record may
        // appear, only the comparison.
        e.b.p->comparador->Compara(e.b.p->form);
        e.conductor.Corre();
        QVERIFY(e.b.p->comparador->HayLectura());
        QCOMPARE(e.registros.size(), 1);
        const RegistroOperacion& c = e.registros.first();
        QCOMPARE(c.tipo, TipoOperacion::Comparacion);
        // Las diferencias son su resultado, no un fallo.
        QVERIFY(c.correcta);
        // ResultadoDe tells a correct comparison with differences apart from a plain success, with
        // its own display text.
        QCOMPARE(ResultadoDe(c), ResultadoOperacion::ConDiferencias);
        QCOMPARE(TextoResultadoOperacion(ResultadoDe(c)), QStringLiteral("Con diferencias"));
        QVERIFY2(c.mensaje.startsWith(QStringLiteral("1 diferencia(s): ")), qPrintable(c.mensaje));
        // The record keeps what the board had as a read value and the form's text as an expected
        // value for the differing index.
        QVERIFY(Anotado(c).contains(QStringLiteral("R001=viejo.example.com")));
        bool esperado = false;
        for (const ValorOperacion& v : c.valores)
            esperado |= v.sentido == SentidoValor::Esperado && v.indice == QLatin1String("001")
                && v.valor == QLatin1String("central.example.com");
        QVERIFY(esperado);
        // Requires the virtual clock to have moved during the exchange.
        QVERIFY(c.duracionMs > 0);
        for (const ValorOperacion& v : c.valores)
            QVERIFY2(!v.secreto || v.valor.isEmpty(), qPrintable(v.indice));

        const QStringList distintos = e.b.p->comparador->Resultado().IndicesDistintos();
        QCOMPARE(distintos, QStringList{QStringLiteral("001")});
        e.conductor.salidas.clear();
        // Sending only the differing indices must write just 001 and leave a separate, confirmed
        // record.
        e.b.p->diferencias->Envia(distintos);
        e.conductor.Corre();
        QCOMPARE(e.conductor.Indices(), QStringList{QStringLiteral("W001")});
        QCOMPARE(e.registros.size(), 2);
        const RegistroOperacion& d = e.registros.at(1);
        QCOMPARE(d.tipo, TipoOperacion::EnvioDiferencias);
        QVERIFY(d.correcta);
        QCOMPARE(Anotado(d), QStringList{QStringLiteral("W001=central.example.com✓")});
    }

    // Sin clave, de un secreto solo consta que lo había.
    void sinClaveElSecretoNoQueda()
    {
        Escena e;
        // With the key provider cleared, a secret can be neither fingerprinted nor protected, so
        // only its flag remains.
        e.b.p->operaciones->PonClave({});
        Rellena(*e.b.p, {"LabeledEdit16=1A2B", "LECodigoVerificacion=123456789"});
        e.Pulsa(Control::BotonEnviarFichaCuenta);
        e.conductor.Corre();
        QCOMPARE(e.registros.size(), 1);
        // The verification code is the last value of the Cuenta send, so it is read from the end.
        const ValorOperacion& codigo = e.registros.first().valores.last();
        QCOMPARE(codigo.indice, QStringLiteral("016"));
        QVERIFY(codigo.secreto);
        QVERIFY(codigo.valor.isEmpty() && codigo.huella.isEmpty() && codigo.protegido.isEmpty());
    }

    // Lo que la placa contestó o lo que se le escribió vuelve a los campos
    // como lo dejó la operación, contraseñas incluidas; lo que la operación no
    // tocó queda como estaba.
    void abrirComoConfiguracion_data()
    {
        QTest::addColumn<QString>("modelo");
        QTest::addColumn<bool>("escritura");
        QTest::newRow("lectura global wifi") << "QRL-AIR2-D" << false;
        QTest::newRow("lectura global celular") << "QRL-GSM3" << false;
        QTest::newRow("programación global wifi") << "QRL-AIR2-D" << true;
        QTest::newRow("programación global celular") << "QRL-GSM3" << true;
    }
    void abrirComoConfiguracion()
    {
        QFETCH(QString, modelo);
        QFETCH(bool, escritura);
        Escena e(modelo);
        // A write fills values whose conversions the opening must reverse: cleared marks, an empty
        // text, a zone with a place name, cellular and keypad fields.
        if (escritura) {
            LlenaCampos(*e.b.p);
            // Con valores que cada conversión tiene que deshacer.
            Rellena(*e.b.p,
                    {"RadioButton3:0", "RadioButton4:1", "CheckBox2:1", "CBCuenta:0",
                     "LabeledEdit7=", "ComboBox1=(UTC+05:45)\tKathmandu", "LabeledEdit17=apn.example", "LabeledEdit19=clave-apn",
                     "LETecladoHW=18", "LECuentaP3=ABCD"});
        } else {
            // Lo que contesta una placa: sus propias formas ("1", "0", "NULL", el desfase).
            e.conductor.valores = {{"007", "0"},       {"008", "10.1.1.2"}, {"014", "+05:45"},  {"026", "0"},
                                   {"033", "1"},       {"034", "0"},        {"035", "1"},       {"003", "NULL"},
                                   {"046", "clave-w"}, {"049", "NULL"},     {"029", "clave-c"}, {"016", "987654321"},
                                   {"053", "NULL"},    {"061", "120"}};
        }
        // Three yes answers cover any confirmation either global operation asks for.
        e.b.vista.respuestas = {true, true, true};
        e.Pulsa(escritura ? Control::MenuProgramacionGlobal : Control::MenuLecturaGlobal);
        e.conductor.Corre();
        e.b.reloj.EjecutaPendientes();
        QCOMPARE(e.registros.size(), 1);
        QVERIFY(e.registros.first().correcta);
        // A record with values that map to fields counts as something that can be opened as a
        // configuration.
        QVERIFY(TieneConfiguracion(e.registros.first().valores));
        // La zona vuelve como la deja una lectura: el desfase, sin los lugares.
        const auto conZonaCorta = [](QStringList campos) {
            for (QString& c : campos)
                if (c.startsWith(QLatin1String("ComboBox1=")))
                    c = c.left(QStringLiteral("ComboBox1=(UTC+00:00)").size());
            return campos;
        };
        // What the source programmer's form holds after the operation is what the opened
        // configuration must reproduce.
        const QStringList esperado = conZonaCorta(CamposConfiguracion(*e.b.p));

        // En otro programador, con todo distinto.
        Banco otro;
        // Every field is changed first so a field that is not overwritten shows up as a mismatch;
        // CodigoSalida1 gets its own value to check that untouched fields survive.
        CambiaCampos(*otro.p);
        otro.p->PonCampo(Control::CodigoSalida1, QStringLiteral("salida-propia"));
        const AperturaHistorial a =
            AbreComoConfiguracion(e.registros.first().valores, otro.p->form, {QByteArray(32, 'x'), kClave});
        QCOMPARE(a.secretosIlegibles, 0);
        QVERIFY(a.campos > 20);
        const QStringList obtenido = conZonaCorta(CamposConfiguracion(*otro.p));
        QStringList faltan;
        // Any expected field missing from the result is collected, except for three controls left
        // out of this comparison altogether.
        for (const QString& campo : esperado)
            if (!obtenido.contains(campo) && !campo.startsWith(QLatin1String("LabeledEdit27"))
                && !campo.startsWith(QLatin1String("LabeledEdit28")) && !campo.startsWith(QLatin1String("LabeledEdit15")))
                faltan.append(campo);
        // Solo lo que la operación no trajo puede ser distinto: en una
        // escritura, los campos que no se enviaron (DHCP apaga la IP fija).
        for (const QString& campo : std::as_const(faltan)) {
            // The control name is the text before the first equals sign.
            const QString control = campo.section(u'=', 0, 0);
            bool viajo = false;
            for (const ValorOperacion& v : e.registros.first().valores)
                viajo = viajo || v.campo == control
                    || (BuscaParametro(v.indice) && BuscaParametro(v.indice)->campoAlterno == control);
            // A field that differs is allowed only if no value in the record, through its field or
            // its alternate field, could have set it.
            QVERIFY2(!viajo, qPrintable(campo + QStringLiteral(" / ") + obtenido.filter(control + u'=').join(u',')));
        }
        QCOMPARE(otro.p->Campo(Control::CodigoSalida1), QStringLiteral("salida-propia"));

        // Sin la clave, las contraseñas quedan vacías y se cuentan.
        Banco sinClave;
        // With only the wrong key, at least two secrets cannot be read and their fields, such as
        // the verification code, stay empty.
        const AperturaHistorial b = AbreComoConfiguracion(e.registros.first().valores, sinClave.p->form, {QByteArray(32, 'x')});
        QVERIFY(b.secretosIlegibles >= 2);
        QCOMPARE(sinClave.p->Campo(Control::CodigoVerificacion), QString());
    }

    // Cada conversión del catálogo, en los dos sentidos, al campo que la muestra.
    void valorEnRegistro_data()
    {
        QTest::addColumn<QString>("indice");
        QTest::addColumn<QString>("valor");
        QTest::addColumn<bool>("escrito");
        QTest::addColumn<QStringList>("campos");  // "campo=texto" o "campo:1"
        // Each row gives a catalog index, the value as stored, whether it was written, and every
        // field the value must end up in; an empty list means the index maps to no field.
        QTest::newRow("texto") << "001"
                               << "central.example.com" << false << QStringList{"LabeledEdit1=central.example.com"};
        QTest::newRow("NULL leído vacía") << "003"
                                          << "NULL" << false << QStringList{"LabeledEdit5="};
        QTest::newRow("NULL escrito vacía") << "003"
                                            << "NULL" << true << QStringList{"LabeledEdit5="};
        QTest::newRow("NULL leído de un campo que no lo usa") << "001"
                                                              << "NULL" << false << QStringList{"LabeledEdit1=NULL"};
        // A written 0000 port becomes an empty field, while a read 0000 stays as it is.
        QTest::newRow("puerto vacío escrito") << "004"
                                              << "0000" << true << QStringList{"LabeledEdit6="};
        QTest::newRow("puerto 0000 leído") << "004"
                                           << "0000" << false << QStringList{"LabeledEdit6=0000"};
        QTest::newRow("APN 1 NULL escrito es NULL") << "027"
                                                    << "NULL" << true << QStringList{"LabeledEdit17=NULL"};
        QTest::newRow("dhcp leído") << "007"
                                    << "1" << false << QStringList{"CheckBox2:1"};
        QTest::newRow("dhcp escrito") << "007"
                                      << "OFF" << true << QStringList{"CheckBox2:0"};
        QTest::newRow("interruptor escrito") << "026"
                                             << "ON" << true << QStringList{"CBCuenta:1"};
        // A read protocol value of 1 for 034 marks RadioButton4 and unmarks RadioButton3; a
        // written SIA for 035 marks RadioButton5 and unmarks RadioButton6.
        QTest::newRow("protocolo leído") << "034"
                                         << "1" << false << QStringList{"RadioButton3:0", "RadioButton4:1"};
        QTest::newRow("protocolo escrito") << "035"
                                           << "SIA" << true << QStringList{"RadioButton5:1", "RadioButton6:0"};
        QTest::newRow("zona leída") << "014"
                                    << "-06:00" << false << QStringList{"ComboBox1=(UTC-06:00)"};
        // The written zone " 00:00" is shown as "(UTC 00:00)", keeping the leading space.
        QTest::newRow("zona escrita") << "014"
                                      << " 00:00" << true << QStringList{"ComboBox1=(UTC 00:00)"};
        QTest::newRow("código") << "016"
                                << "123456789" << true << QStringList{"LECodigoVerificacion=123456789"};
        QTest::newRow("keep alive") << "061"
                                    << "NULL" << false << QStringList{"LEKeepAlive="};
        QTest::newRow("identidad no") << "022"
                                      << "00:1E:C0:10:00:01" << false << QStringList{};
        QTest::newRow("prueba wifi no") << "062"
                                        << "OK" << false << QStringList{};
    }
    void valorEnRegistro()
    {
        QFETCH(QString, indice);
        QFETCH(QString, valor);
        QFETCH(bool, escrito);
        QFETCH(QStringList, campos);
        Formulario r;
        // LabeledEdit5 starts as "antes", so the NULL rows for 003 prove the value clears the
        // field rather than leaving it alone.
        r.PonTexto(QStringLiteral("LabeledEdit5"), QStringLiteral("antes"));
        // The return value must be true exactly when the row expects at least one field to take
        // the value.
        QCOMPARE(PonValorEnRegistro(r, indice, valor, escrito), !campos.isEmpty());
        for (const QString& c : campos) {
            // Text entries compare the field's text; mark entries compare the mark with whether
            // the entry ends in ":1".
            if (c.contains(u'='))
                QCOMPARE(r.Texto(c.section(u'=', 0, 0)), c.section(u'=', 1));
            else
                QCOMPARE(r.Marcado(c.section(u':', 0, 0)), c.endsWith(QLatin1String(":1")));
        }
        // For indices with no field, LabeledEdit37 must stay empty as well.
        if (campos.isEmpty())
            QCOMPARE(r.Texto(QStringLiteral("LabeledEdit37")), QString());
    }
};

// Runs the tests under a core application with no GUI; the moc include is needed because the
// Q_OBJECT class is declared in this .cpp.
QTEST_GUILESS_MAIN(TstOperaciones)
#include "tst_operaciones.moc"

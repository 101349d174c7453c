// Una secuencia a la vez: ni un doble clic, ni un plazo, ni una segunda placa
// congelan, cortan o desvían la que corre; "Detener" la corta limpia.
#include <QtTest>

#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>

#include "apoyo/Banco.h"
#include "apoyo/ConductorCadenas.h"
#include "base/Controles.h"
#include "discovery/EsperaPlaca.h"
#include "link/ConfirmacionEscritura.h"
#include "link/ServidorEnlace.h"
#include "motor/ObservadorOperaciones.h"
#include "params/Avance.h"
#include "params/Despachador.h"
#include "params/Identificacion.h"
#include "params/PasosCadena.h"
#include "persist/AlmacenClave.h"
#include "persist/ArchivoConfiguracion.h"
#include "tabs/ComandosFicha.h"
#include "tabs/Global.h"
#include "tabs/RedesWifi.h"
#include "verify/Comparador.h"
#include "verify/EnvioDiferencias.h"

namespace {
const QString kMac = QStringLiteral("00:1A:2B:3C:4D:5E");
const QString kNinguna = QStringLiteral("Acción: Ninguna ");
const QString kEsperandoLinea = QStringLiteral("Acción: Esperando la respuesta de la placa a la petición detenida ... ");

void LlenaCampos(Programador& p)
{
    const QList<QPair<QLatin1String, const char*>> campos = {
        {Control::Servidor1, "monitoreo.example.com"},
        {Control::Puerto1, "9001"},
        {Control::ServidorTiempo, "pool.ntp.org"},
        {Control::ZonaHoraria, "(UTC-06:00)\tMéxico Zona Centro"},
        {Control::Cuenta, "1A2B"},
        {Control::CodigoVerificacion, "846203917"},
        {Control::KeepAlive, "30"},
    };
    for (const auto& c : campos)
        p.PonCampo(c.first, QString::fromUtf8(c.second));
    p.form.PonMarcado(Control::MarcaDhcp, true);
    // Un protocolo de cada grupo, como los deja la ventana.
    for (const char* radio : {"RadioButton1", "RadioButton4", "RadioButton5"})
        p.form.PonMarcado(QString::fromLatin1(radio), true);
}

// Lo que falta de la pausa en curso: la continuación corre.
void TerminaPausa(Banco& b)
{
    while (b.p->pausa.EnPausa())
        b.reloj.Avanza(qMax<qint64>(0, b.reloj.ProximoVencimiento() - b.reloj.AhoraMs()));
}

QStringList Textos(const QList<Peticion>& peticiones)
{
    QStringList r;
    for (const Peticion& p : peticiones)
        r.append((p.escritura ? QStringLiteral("W") : QStringLiteral("R")) + p.indice);
    return r;
}

// Programación global de una LAN1 con sus campos llenos, contestada hasta
// que la placa confirmó `confirmados` parámetros (y la pausa tras el último
// ACK en curso).
void ProgramaHasta(Banco& b, ConductorCadenas& conductor, int confirmados)
{
    b.ConectaAutorizada(QStringLiteral("QRL-LAN1"));
    b.p->placa.Mac_Add = kMac;
    LlenaCampos(*b.p);
    b.vista.respuestas = {true};
    QVERIFY(b.p->Pulsa(Control::BarraProgramarTarjeta));
    if (confirmados == 0)
        return;
    conductor.Corre(confirmados - 1);
    b.Confirma(conductor.salidas.last().peticion.indice);
}

// Como la placa: contesta cada petición desde la n-ésima (hasta antes de la
// número hasta), con las pausas de la cadena, hasta que no sale ninguna más.
void ContestaDesde(Banco& b, ConductorCadenas& conductor, qsizetype n, qsizetype hasta = 1000)
{
    for (; n < conductor.salidas.size() && n < hasta; ++n) {
        const Peticion pe = conductor.salidas.at(n).peticion;
        if (pe.escritura)
            b.Confirma(pe.indice);
        else
            b.Responde(pe.indice, conductor.valores.value(pe.indice, QStringLiteral("v") + pe.indice));
        conductor.AvanzaHastaPeticion(n + 1);
    }
}

// La última trama que salió hacia la placa, también la lectura separadora
// (link/LineaOcupada.h), que no es una petición de la cadena.
QString UltimaTrama(const ConexionFalsa& c)
{
    Peticion pe;
    if (c.enviado.isEmpty() || !DesarmaPeticion(c.enviado.last(), &pe))
        return QString();
    return pe.Texto().left(4);
}

// Una placa recién conectada, en la pausa tras contestar la primera lectura
// de su identificación (ninguna secuencia en marcha).
ConexionFalsa* EnPausaDeLaIdentificacion(Banco& b)
{
    ConexionFalsa* c = b.Conecta();
    for (int i = 0; i < 100 && b.Nuevas().isEmpty(); ++i)
        b.reloj.Avanza(1000);
    b.Responde(QStringLiteral("016"), b.p->Campo(Control::CodigoVerificacion));
    return c;
}

// Si lo último que salió es una separadora, la placa la contesta.
void ContestaSeparadora(Banco& b, const ConexionFalsa& c)
{
    const QString ultima = UltimaTrama(c);
    if (ultima == QLatin1String("R016") || ultima == QLatin1String("R017"))
        b.Responde(ultima.mid(1), QStringLiteral("v") + ultima.mid(1));
}

struct Anotadas {
    explicit Anotadas(Programador& p)
    {
        QObject::connect(p.operaciones.get(), &ObservadorOperaciones::OperacionTerminada, p.operaciones.get(),
                         [this](const RegistroOperacion& r) { lista.append(r); });
    }
    QList<RegistroOperacion> lista;
};
// Lo que la cadena anota en el registro de soporte mientras vive.
class AnotacionesCadena {
public:
    AnotacionesCadena()
    {
        lineas().clear();
        QLoggingCategory::setFilterRules(QStringLiteral("quorel.cadena.debug=true"));
        anterior_ = qInstallMessageHandler(&Anota);
    }
    ~AnotacionesCadena()
    {
        qInstallMessageHandler(anterior_);
        QLoggingCategory::setFilterRules(QString());
    }
    AnotacionesCadena(const AnotacionesCadena&) = delete;
    AnotacionesCadena& operator=(const AnotacionesCadena&) = delete;
    static QStringList& lineas()
    {
        static QStringList l;
        return l;
    }

private:
    static void Anota(QtMsgType, const QMessageLogContext& c, const QString& texto)
    {
        if (QLatin1String(c.category) == QLatin1String("quorel.cadena"))
            lineas().append(texto);
    }
    QtMessageHandler anterior_ = nullptr;
};
}

class TstUnaSecuencia : public QObject {
    Q_OBJECT
private slots:
    // --- Órdenes retenidas durante una pausa ---

    // Dos órdenes en la misma pausa de 500 ms (la misma dos veces o dos
    // distintas) se atienden una vez cada una, en el orden en que llegaron,
    // después de la continuación del paso. Antes se volvían a encolar una
    // detrás de otra para siempre.
    void ordenesRetenidasUnaVezEnOrden_data()
    {
        QTest::addColumn<QStringList>("ordenes");
        QTest::addColumn<QStringList>("dialogos");
        // Abrir, con la lectura todavía en marcha, se atiende diciendo que no
        // carga nada (un mensaje, sin diálogo).
        QTest::newRow("doble clic") << QStringList{Control::MenuGuardar, Control::MenuGuardar}
                                    << QStringList{"guardar", "guardar"};
        QTest::newRow("dos distintas") << QStringList{Control::MenuGuardar, Control::MenuAbrir}
                                       << QStringList{"guardar", "no abre"};
        QTest::newRow("tres") << QStringList{Control::MenuAbrir, Control::MenuGuardar, Control::MenuAbrir}
                              << QStringList{"no abre", "guardar", "no abre"};
    }
    void ordenesRetenidasUnaVezEnOrden()
    {
        QFETCH(QStringList, ordenes);
        QFETCH(QStringList, dialogos);
        Banco b;
        b.ConectaAutorizada(QStringLiteral("QRL-LAN1"));
        QVERIFY(b.p->Pulsa(Control::BotonLeerFichaNtp));
        QCOMPARE(b.NuevasTexto().size(), 1);
        b.Responde(QStringLiteral("013"), QStringLiteral("pool.ntp.org"));
        QVERIFY(b.p->pausa.EnPausa());
        for (const QString& o : ordenes)
            QVERIFY(b.p->Pulsa(o));
        QVERIFY(b.vista.dialogos.isEmpty());
        b.reloj.Avanza(500);
        QCOMPARE(Textos(b.Nuevas()), QStringList{"R014"});
        QStringList esperados;
        for (const QString& d : dialogos)
            if (d != QLatin1String("no abre"))
                esperados.append(d);
        QCOMPARE(b.vista.dialogos, esperados);
        QCOMPARE(b.vista.mensajes.size(), dialogos.size() - esperados.size());
        QVERIFY(!b.p->pausa.HayQueEsperar());
    }

    // --- Una secuencia a la vez ---

    // Mientras corre una secuencia, lo que arrancaría otra se rechaza con su
    // motivo y la que corre sigue hasta el final, sin una petición de más.
    // Antes, "Leer Ficha" a 100 ms de un ACK cortaba la programación global y
    // culpaba a la placa de un ACK que sí había mandado.
    void otraOrdenNoCortaLaSecuencia_data()
    {
        QTest::addColumn<QString>("orden");
        QTest::newRow("Leer Ficha") << QString(Control::BotonLeerFichaServidor);
        QTest::newRow("Leer Ficha dos veces") << QString(Control::BotonLeerFichaServidor);
        QTest::newRow("Lectura Global") << QString(Control::MenuLecturaGlobal);
        QTest::newRow("la misma otra vez") << QString(Control::BarraProgramarTarjeta);
        QTest::newRow("Enviar un servidor") << QString(Control::BotonEnviarServidor1);
        QTest::newRow("Desconectar Placa") << QString(Control::BarraDesconectarPlaca);
    }
    void otraOrdenNoCortaLaSecuencia()
    {
        QFETCH(QString, orden);
        Banco b;
        ConductorCadenas conductor(b);
        ProgramaHasta(b, conductor, 1);
        QVERIFY(b.p->pausa.EnPausa());
        QVERIFY(b.p->EsSecuenciaEnMarcha());
        b.reloj.Avanza(100);
        const qsizetype antes = conductor.salidas.size();
        QVERIFY(b.p->Pulsa(orden));
        if (QByteArray(QTest::currentDataTag()).contains("dos veces"))
            QVERIFY(b.p->Pulsa(orden));
        QCOMPARE(conductor.salidas.size(), antes);
        QVERIFY(!b.vista.mensajes.isEmpty());
        QVERIFY2(b.vista.mensajes.last().startsWith(QStringLiteral("Hay una secuencia en marcha (la programación global)")),
                 qPrintable(b.vista.mensajes.last()));
        const qsizetype avisos = b.vista.mensajes.size();

        conductor.Corre();
        b.reloj.Avanza(b.p->ajustes.Entero(Clave::AckMs) * 2);
        QCOMPARE(b.vista.mensajes.size(), avisos);
        QVERIFY(b.p->confirmacion->MacEscritaEnSesion(kMac));
        QCOMPARE(b.p->form.Estado(1), kNinguna);
        QVERIFY(!b.p->EsSecuenciaEnMarcha());
        const QStringList pedidos = conductor.Indices();
        QCOMPARE(QSet<QString>(pedidos.cbegin(), pedidos.cend()).size(), pedidos.size());
        QVERIFY(!pedidos.contains(QStringLiteral("R001")));
    }

    // La respuesta única a "¿corre algo?": desde que arranca hasta que no le
    // queda nada pendiente, también en las pausas y esperando una respuesta.
    void enMarchaDeLaPrimeraALaUltimaRespuesta()
    {
        Banco b;
        b.ConectaAutorizada(QStringLiteral("QRL-LAN1"));
        QSignalSpy cambios(b.p.get(), &Programador::SecuenciaCambiada);
        QVERIFY(!b.p->EsSecuenciaEnMarcha());
        QVERIFY(b.p->Pulsa(Control::BotonLeerFichaNtp));
        QVERIFY(b.p->EsSecuenciaEnMarcha());
        b.Responde(QStringLiteral("013"), QStringLiteral("pool.ntp.org"));
        QVERIFY(b.p->EsSecuenciaEnMarcha());
        TerminaPausa(b);
        QVERIFY(b.p->EsSecuenciaEnMarcha());
        b.Responde(QStringLiteral("014"), QStringLiteral("123"));
        QCOMPARE(b.p->form.Estado(1), kNinguna);
        QVERIFY(!b.p->EsSecuenciaEnMarcha());
        QCOMPARE(cambios.size(), 2);
        // Sin secuencia en marcha, la misma orden vuelve a arrancar.
        QVERIFY(b.p->Pulsa(Control::BotonLeerFichaNtp));
        QCOMPARE(Textos(b.Nuevas()).last(), QStringLiteral("R013"));
    }

    // --- Detener ---

    // "Detener" en cualquier momento de la programación global (esperando un
    // ACK, en la pausa tras él): no sale nada más, el estado dice hasta dónde
    // llegó, la placa queda como no escrita y el historial la anota detenida.
    void detenerLaProgramacion_data()
    {
        QTest::addColumn<int>("confirmados");
        QTest::addColumn<bool>("esperandoAck");
        QTest::newRow("esperando el primer ACK") << 0 << true;
        QTest::newRow("en la pausa tras el ACK 17") << 17 << false;
        QTest::newRow("esperando el ACK 18") << 17 << true;
    }
    void detenerLaProgramacion()
    {
        QFETCH(int, confirmados);
        QFETCH(bool, esperandoAck);
        Banco b;
        Anotadas anotadas(*b.p);
        ConductorCadenas conductor(b);
        ProgramaHasta(b, conductor, confirmados);
        if (esperandoAck)
            TerminaPausa(b);
        QCOMPARE(b.p->confirmacion->FTimerAck.Activo(), esperandoAck);
        const int total = b.p->cadena.TotalGlobal;
        QVERIFY(total > 20);
        if (confirmados > 0)
            QVERIFY(b.p->confirmacion->MacEscritaEnSesion(kMac));
        const qsizetype salidas = conductor.salidas.size();
        const qsizetype mensajes = b.vista.mensajes.size();

        QVERIFY(b.p->Pulsa(Control::MenuDetener));
        const QString texto =
            QStringLiteral("Programación detenida: la placa confirmó %1 de %2 parámetros").arg(confirmados).arg(total);
        QCOMPARE(b.p->form.Estado(1), texto);
        QVERIFY(b.vista.registro.join(u'\n').contains(texto));
        QVERIFY(!b.p->EsSecuenciaEnMarcha());
        QVERIFY(!b.p->confirmacion->MacEscritaEnSesion(kMac));
        QVERIFY(!b.p->cadena.global);
        // Ni la continuación ni el plazo del ACK: nada más sale ni se avisa.
        b.Confirma(b.p->confirmacion->FParamEsperandoAck);
        b.reloj.Avanza(10000);
        QCOMPARE(conductor.salidas.size(), salidas);
        QCOMPARE(b.vista.mensajes.size(), mensajes);
        QCOMPARE(b.p->form.Estado(1), texto);
        QCOMPARE(anotadas.lista.size(), 1);
        QVERIFY(!anotadas.lista.first().correcta);
        QCOMPARE(anotadas.lista.first().mensaje, QStringLiteral("Detenida por el usuario. ") + texto + u'.');
        // Y las órdenes vuelven a atenderse.
        QVERIFY(b.p->Pulsa(Control::BotonLeerFichaServidor));
        QCOMPARE(conductor.salidas.last().peticion.indice, QStringLiteral("001"));
    }

    // Cada clase de secuencia dice lo suyo al detenerse; una lectura, cuántos
    // parámetros leyó.
    void detenerDiceQueSeDetuvo_data()
    {
        QTest::addColumn<QString>("modelo");
        QTest::addColumn<QString>("orden");
        QTest::addColumn<int>("respuestas");
        QTest::addColumn<QString>("texto");
        QTest::newRow("lectura global") << "QRL-LAN1" << QString(Control::BarraLeerTarjeta) << 3
                                        << "Lectura global detenida: se leyeron 3 de %1 parámetros";
        QTest::newRow("lectura de una ficha") << "QRL-LAN1" << QString(Control::BotonLeerFichaNtp) << 1
                                              << "Lectura de la ficha detenida: se leyeron 1 de %1 parámetros";
        QTest::newRow("búsqueda de redes") << "QRL-AIR2" << QString(Control::BotonBuscarRedes) << 0
                                           << "Búsqueda de redes WiFi detenida";
    }
    void detenerDiceQueSeDetuvo()
    {
        QFETCH(QString, modelo);
        QFETCH(QString, orden);
        QFETCH(int, respuestas);
        QFETCH(QString, texto);
        Banco b;
        b.ConectaAutorizada(modelo);
        ConductorCadenas conductor(b);
        b.vista.respuestas = {true};
        QVERIFY(b.p->Pulsa(orden));
        conductor.Corre(respuestas);
        QVERIFY(b.p->EsSecuenciaEnMarcha());
        const qsizetype salidas = conductor.salidas.size();
        const int total = b.p->avance->TotalEnCurso();
        AnotacionesCadena anotaciones;
        QVERIFY(b.p->Pulsa(Control::BarraDetener));
        // El registro de soporte dice qué pasó: no hubo ningún bloqueo.
        const QString anotado = AnotacionesCadena::lineas().join(u'\n');
        QVERIFY2(anotado.contains(QStringLiteral("la detuvo el usuario")), qPrintable(anotado));
        QVERIFY2(!anotado.contains(QStringLiteral("bloqueada")), qPrintable(anotado));
        QCOMPARE(b.p->form.Estado(1), texto.contains(u'%') ? texto.arg(total) : texto);
        QVERIFY(!b.p->EsSecuenciaEnMarcha());
        b.Responde(conductor.salidas.last().peticion.indice, QStringLiteral("tarde"));
        b.reloj.Avanza(60000);
        QCOMPARE(conductor.salidas.size(), salidas);
        QVERIFY(!b.p->cadena.global && !b.p->cadena.LeerSoloFicha);
        QCOMPARE(b.p->cadena.Variable_actual, QStringLiteral("000"));
    }

    // --- Lo que "Detener" deja en el cable ---

    // La petición que la secuencia detenida dejó sin contestar sigue en el
    // cable: la siguiente secuencia arranca, dice que espera y no envía nada
    // hasta la respuesta de esa petición (que se descarta) o su plazo; luego
    // sale sola. Antes salía enseguida: la placa tenía dos peticiones que
    // contestar y su respuesta a la vieja pasaba por la de la nueva (un envío
    // del bus de datos acababa con W054 y R055 a la vez).
    void siguienteEsperaLaPeticionDetenida_data()
    {
        QTest::addColumn<QString>("modelo");
        QTest::addColumn<QString>("orden");
        QTest::addColumn<int>("respuestas");
        QTest::addColumn<QString>("siguiente");
        QTest::addColumn<QString>("primera");
        QTest::addColumn<bool>("vence");
        for (const bool vence : {false, true}) {
            const char* como = vence ? ", sin respuesta" : ", con respuesta";
            QTest::addRow("lectura del bus, envío del bus%s", como) << "QRL-AIR2-D" << QString(Control::BotonLeerFichaBus) << 1
                                                                    << QString(Control::BotonEnviarFichaBus) << "W053" << vence;
            QTest::addRow("lectura de una ficha, lectura global%s", como)
                << "QRL-LAN1" << QString(Control::BotonLeerFichaNtp) << 0 << QString(Control::BarraLeerTarjeta) << "R001"
                << vence;
            QTest::addRow("programación global, leer una ficha%s", como)
                << "QRL-LAN1" << QString(Control::BarraProgramarTarjeta) << 3 << QString(Control::BotonLeerFichaServidor)
                << "R001" << vence;
            QTest::addRow("búsqueda de redes, lectura de una ficha%s", como)
                << "QRL-AIR2" << QString(Control::BotonBuscarRedes) << 0 << QString(Control::BotonLeerFichaNtp) << "R013"
                << vence;
        }
    }
    void siguienteEsperaLaPeticionDetenida()
    {
        QFETCH(QString, modelo);
        QFETCH(QString, orden);
        QFETCH(int, respuestas);
        QFETCH(QString, siguiente);
        QFETCH(QString, primera);
        QFETCH(bool, vence);
        Banco b;
        const ConexionFalsa* c = b.ConectaAutorizada(modelo);
        b.p->placa.Mac_Add = kMac;
        LlenaCampos(*b.p);
        ConductorCadenas conductor(b);
        // La dirección del teclado del bus: dos cifras.
        conductor.valores.insert(QStringLiteral("053"), QStringLiteral("01"));
        b.vista.respuestas = {true};
        QVERIFY(b.p->Pulsa(orden));
        ContestaDesde(b, conductor, 0, respuestas);
        QCOMPARE(conductor.salidas.size(), respuestas + 1);
        const Peticion sinContestar = conductor.salidas.last().peticion;
        QVERIFY(b.p->Pulsa(Control::BarraDetener));
        const QString detenida = b.p->form.Estado(1);
        const qsizetype salidas = conductor.salidas.size();

        b.vista.respuestas = {true};
        QVERIFY(b.p->Pulsa(siguiente));
        QCOMPARE(conductor.salidas.size(), salidas);
        QVERIFY(b.p->EsSecuenciaEnMarcha());
        QCOMPARE(b.p->form.Estado(1), kEsperandoLinea);
        QVERIFY(b.vista.registro.join(u'\n').contains(QStringLiteral("La placa aún no contestó la petición #")
                                                      + sinContestar.indice));
        // Mientras tanto, "Detener" la puede cortar y nada más arranca.
        QVERIFY(b.p->EsControlApagado(Control::BarraLeerTarjeta));
        // Lo que llega mientras se espera no contesta a la siguiente: ni un
        // ACK ni una respuesta de su primer índice.
        b.Confirma(primera.mid(1));
        b.Responde(primera.mid(1), QStringLiteral("tarde"));
        QCOMPARE(conductor.salidas.size(), salidas);
        QVERIFY(!b.p->pausa.EnPausa());

        if (vence) {
            // El plazo de la búsqueda de redes es el suyo; el de lo demás, el de un ACK.
            const int plazo = b.p->ajustes.Entero(orden == Control::BotonBuscarRedes ? Clave::EscaneoWifiMs : Clave::AckMs);
            b.reloj.Avanza(plazo - 1);
            QCOMPARE(conductor.salidas.size(), salidas);
            b.reloj.Avanza(1);
            // La última línea de la placa fue la respuesta suelta de su
            // primer índice: antes de pedirlo sale una separadora.
            if (!primera.startsWith(u'W')) {
                QCOMPARE(UltimaTrama(*c), QStringLiteral("R016"));
                ContestaSeparadora(b, *c);
            }
        } else if (sinContestar.escritura) {
            b.Confirma(sinContestar.indice);
        } else {
            b.Responde(sinContestar.indice, QStringLiteral("tarde"));
        }
        QCOMPARE(conductor.Indices().mid(salidas), QStringList{primera});
        QVERIFY(b.p->form.Estado(1) != kEsperandoLinea);
        QVERIFY(b.p->form.Estado(1) != detenida);
        QVERIFY(!b.p->pausa.EnPausa());
        // La siguiente sigue su curso con una placa que contesta todo.
        const qsizetype mensajes = b.vista.mensajes.size();
        ContestaDesde(b, conductor, salidas);
        TerminaPausa(b);
        b.reloj.Avanza(b.p->ajustes.Entero(Clave::EscaneoWifiMs));
        QVERIFY(!b.p->EsSecuenciaEnMarcha());
        QVERIFY2(b.vista.mensajes.size() == mensajes, qPrintable(b.vista.mensajes.join(u'|')));
        const QStringList nuevas = conductor.Indices().mid(salidas);
        QCOMPARE(QSet<QString>(nuevas.cbegin(), nuevas.cend()).size(), nuevas.size());
    }

    // "Detener" la que esperaba su turno: su petición no sale nunca, y la
    // detenida sigue ocupando la línea hasta su respuesta.
    void detenerLaQueEsperaSuTurno()
    {
        Banco b;
        b.ConectaAutorizada(QStringLiteral("QRL-LAN1"));
        ConductorCadenas conductor(b);
        QVERIFY(b.p->Pulsa(Control::BotonLeerFichaNtp));
        QVERIFY(b.p->Pulsa(Control::BarraDetener));
        QVERIFY(b.p->Pulsa(Control::BotonLeerFichaServidor));
        QCOMPARE(b.p->form.Estado(1), kEsperandoLinea);
        QVERIFY(b.p->Pulsa(Control::MenuDetener));
        QVERIFY(!b.p->EsSecuenciaEnMarcha());
        const QString detenida = b.p->form.Estado(1);
        QVERIFY2(detenida.startsWith(QStringLiteral("Lectura de la ficha detenida")), qPrintable(detenida));
        QVERIFY(b.p->Pulsa(Control::BotonLeerFichaCuenta));
        QCOMPARE(b.p->form.Estado(1), kEsperandoLinea);
        QVERIFY(b.p->Pulsa(Control::MenuDetener));
        b.Responde(QStringLiteral("013"), QStringLiteral("tarde"));
        b.reloj.Avanza(60000);
        QCOMPARE(conductor.Indices(), QStringList{"R013"});
        QVERIFY(!b.p->EsSecuenciaEnMarcha());
        // Con la línea libre, la siguiente sale enseguida.
        QVERIFY(b.p->Pulsa(Control::BotonLeerFichaServidor));
        QCOMPARE(conductor.Indices(), (QStringList{"R013", "R001"}));
    }

    // Una comparación que espera su turno y se cierra: su petición no sale y
    // nada queda en marcha. Antes la secuencia seguía en marcha con la barra
    // en "Acción: Ninguna ".
    void comparacionCerradaMientrasEsperaSuTurno()
    {
        Banco b;
        b.ConectaAutorizada(QStringLiteral("QRL-GSM3"));
        LlenaCampos(*b.p);
        ConductorCadenas conductor(b);
        QVERIFY(b.p->Pulsa(Control::BotonEnviarKeepAlive));
        QCOMPARE(conductor.Indices(), QStringList{"W061"});
        QVERIFY(b.p->Pulsa(Control::MenuDetener));
        QVERIFY(b.p->Compara(b.p->form));
        QCOMPARE(b.p->form.Estado(1), kEsperandoLinea);
        QVERIFY(b.p->EsSecuenciaEnMarcha());
        b.p->comparador->Cancela();
        QVERIFY(!b.p->EsSecuenciaEnMarcha());
        QVERIFY(!b.p->form.Estado(1).trimmed().endsWith(QLatin1String("...")));
        b.Confirma(QStringLiteral("061"));
        b.reloj.Avanza(60000);
        QCOMPARE(conductor.Indices(), QStringList{"W061"});
    }

    // Una petición igual a la última que contestó la placa: una repetición de
    // esa respuesta sería idéntica a la suya. Antes sale una lectura
    // separadora de otro índice, y la repetición que llega mientras tanto se
    // descarta. Antes la repetición pasaba por la respuesta: la cadena seguía
    // con la placa debiendo todavía la nueva (dos peticiones a la vez).
    void respuestaRepetidaNoContestaLaPeticionIgual_data()
    {
        QTest::addColumn<QString>("modelo");
        QTest::addColumn<QString>("primera");
        QTest::addColumn<bool>("detener");
        QTest::addColumn<QString>("segunda");
        QTest::addColumn<QString>("peticion");
        QTest::newRow("keep alive dos veces")
            << "QRL-GSM3" << QString(Control::BotonEnviarKeepAlive) << false << QString(Control::BotonEnviarKeepAlive) << "W061";
        QTest::newRow("reinicio de fábrica detenido, servidor 1")
            << "QRL-LAN1" << QString(Control::MenuValoresFabrica) << true << QString(Control::BotonEnviarServidor1) << "W001";
        QTest::newRow("ficha NTP detenida, otra vez")
            << "QRL-LAN1" << QString(Control::BotonLeerFichaNtp) << true << QString(Control::BotonLeerFichaNtp) << "R013";
    }
    void respuestaRepetidaNoContestaLaPeticionIgual()
    {
        QFETCH(QString, modelo);
        QFETCH(QString, primera);
        QFETCH(bool, detener);
        QFETCH(QString, segunda);
        QFETCH(QString, peticion);
        Banco b;
        const ConexionFalsa* c = b.ConectaAutorizada(modelo);
        LlenaCampos(*b.p);
        const QString indice = peticion.mid(1);
        const auto contesta = [&] {
            if (peticion.startsWith(u'W'))
                b.Confirma(indice);
            else
                b.Responde(indice, QStringLiteral("pool.ntp.org"));
        };
        b.vista.respuestas = {true};
        QVERIFY(b.p->Pulsa(primera));
        QCOMPARE(Textos(b.Nuevas()).first(), peticion);
        contesta();
        if (detener)
            QVERIFY(b.p->Pulsa(Control::BarraDetener));
        TerminaPausa(b);
        b.Nuevas();
        QVERIFY(!b.p->EsSecuenciaEnMarcha());

        QVERIFY(b.p->Pulsa(segunda));
        QVERIFY(b.Nuevas().isEmpty());
        QCOMPARE(UltimaTrama(*c), QStringLiteral("R016"));
        QVERIFY(b.p->EsSecuenciaEnMarcha());
        // La placa repite su última respuesta: no es de nadie.
        contesta();
        QVERIFY(b.Nuevas().isEmpty());
        b.Responde(QStringLiteral("016"), QStringLiteral("846203917"));
        QCOMPARE(Textos(b.Nuevas()), QStringList{peticion});
        // Y la repetición de la separadora no contesta la petición.
        b.Responde(QStringLiteral("016"), QStringLiteral("846203917"));
        QVERIFY(b.Nuevas().isEmpty());
        QVERIFY(!b.p->pausa.EnPausa());
        contesta();
        QVERIFY(b.p->pausa.EnPausa() || !b.p->EsSecuenciaEnMarcha());
    }

    // Si la placa no contesta ni la separadora, la cadena no sigue hacia una
    // línea muda: se corta y lo dice, y con ella termina lo que la
    // secuencia esperaba aparte. Antes el plazo de la prueba WiFi seguía (la
    // barra decía "Ninguna" con la secuencia en marcha), la cuenta del
    // escaneo también, y la comparación o el envío de diferencias quedaban a
    // medias para siempre en su ventana.
    void separadoraSinRespuesta_data()
    {
        QTest::addColumn<QString>("orden");
        QTest::addColumn<QString>("modelo");
        QTest::addColumn<QString>("indice");
        QTest::newRow("keep alive") << "keep-alive"
                                    << "QRL-GSM3"
                                    << "061";
        QTest::newRow("prueba wifi") << "prueba-wifi"
                                     << "QRL-AIR2"
                                     << "062";
        QTest::newRow("búsqueda wifi") << "busqueda-wifi"
                                       << "QRL-AIR2"
                                       << "047";
        QTest::newRow("comparación") << "comparar"
                                     << "QRL-GSM3"
                                     << "001";
        QTest::newRow("diferencias") << "diferencias"
                                     << "QRL-GSM3"
                                     << "013";
    }
    void separadoraSinRespuesta()
    {
        QFETCH(QString, orden);
        QFETCH(QString, modelo);
        QFETCH(QString, indice);
        Banco b;
        const ConexionFalsa* c = b.ConectaAutorizada(modelo);
        LlenaCampos(*b.p);
        b.p->PonCampo(Control::Ssid1, QStringLiteral("Casa"));
        b.p->PonCampo(Control::ClaveWifi1, QStringLiteral("clave-casa"));
        const auto arranca = [&] {
            if (orden == QLatin1String("keep-alive"))
                return b.p->Pulsa(Control::BotonEnviarKeepAlive);
            if (orden == QLatin1String("prueba-wifi"))
                return b.p->Pulsa(Control::BotonProbarWifi1);
            if (orden == QLatin1String("busqueda-wifi"))
                return b.p->Pulsa(Control::BotonBuscarRedes);
            if (orden == QLatin1String("comparar"))
                return b.p->Compara(b.p->form);
            return b.p->EnviaDiferencias({indice});
        };
        // La primera vez la placa contesta: su respuesta es la que repetiría.
        QVERIFY(arranca());
        if (orden == QLatin1String("keep-alive") || orden == QLatin1String("diferencias"))
            b.Confirma(indice);
        else
            b.Responde(indice, orden == QLatin1String("busqueda-wifi") ? QStringLiteral("Casa,80") : QStringLiteral("OK"));
        if (orden == QLatin1String("comparar"))
            QVERIFY(b.p->Pulsa(Control::BarraDetener));
        TerminaPausa(b);
        // "Buscar Redes" vuelve cuando acaba su cuenta atrás.
        while (b.p->wifi->TWifi.Activo())
            b.reloj.Avanza(1000);
        QVERIFY(!b.p->EsSecuenciaEnMarcha());

        b.Nuevas();
        QSignalSpy comparacion(b.p->comparador.get(), &Comparador::Terminada);
        QSignalSpy diferencias(b.p->diferencias.get(), &EnvioDiferencias::Terminado);
        QVERIFY(arranca());
        QCOMPARE(UltimaTrama(*c), QStringLiteral("R016"));
        b.reloj.Avanza(b.p->ajustes.Entero(Clave::AckMs));
        QVERIFY(!b.p->EsSecuenciaEnMarcha());
        QCOMPARE(b.p->form.Estado(1), kNinguna);
        QVERIFY(!b.vista.mensajes.isEmpty());
        QVERIFY2(
            b.vista.mensajes.last().startsWith(QStringLiteral("No se envió el parámetro %1: la placa no contestó").arg(indice)),
            qPrintable(b.vista.mensajes.last()));
        QVERIFY(!b.p->wifi->FTimerTestWifi.Activo());
        QVERIFY(!b.p->wifi->TWifi.Activo());
        if (orden == QLatin1String("prueba-wifi")) {
            QCOMPARE(b.p->Campo(Control::EtiquetaPruebaWifi1), QStringLiteral("Prueba no enviada"));
            QVERIFY(b.p->form.Habilitado(Control::BotonProbarWifi1));
        }
        if (orden == QLatin1String("busqueda-wifi"))
            QVERIFY(b.p->form.Habilitado(Control::BotonBuscarRedes));
        QVERIFY(!b.p->comparador->EstaLeyendo());
        QCOMPARE(comparacion.size(), orden == QLatin1String("comparar") ? 1 : 0);
        QCOMPARE(diferencias.size(), orden == QLatin1String("diferencias") ? 1 : 0);
        for (const QSignalSpy* spy : {&comparacion, &diferencias})
            if (!spy->isEmpty())
                QCOMPARE(spy->first().first().toBool(), false);
        b.reloj.Avanza(60000);
        QVERIFY(b.Nuevas().isEmpty());
    }

    // Lo que se pidió durante una pausa de la identificación era para esa
    // placa: si se va antes de que termine la pausa, no arranca con la que
    // llega después (antes salía hacia ella sin identificar, se bloqueaba y
    // el programa decía que su código era incorrecto).
    void ordenRetenidaNoPasaALaPlacaSiguiente_data()
    {
        QTest::addColumn<QString>("orden");
        QTest::newRow("botón") << "boton";
        QTest::newRow("comparación") << "comparar";
        QTest::newRow("diferencias") << "diferencias";
    }
    void ordenRetenidaNoPasaALaPlacaSiguiente()
    {
        QFETCH(QString, orden);
        Banco b;
        ConexionFalsa* c = EnPausaDeLaIdentificacion(b);
        QVERIFY(b.p->pausa.EnPausa());
        QSignalSpy comparacion(b.p->comparador.get(), &Comparador::Terminada);
        QSignalSpy diferencias(b.p->diferencias.get(), &EnvioDiferencias::Terminado);
        if (orden == QLatin1String("boton"))
            QVERIFY(b.p->Pulsa(Control::BotonLeerFichaNtp));
        else if (orden == QLatin1String("comparar"))
            QVERIFY(b.p->Compara(b.p->form));
        else
            QVERIFY(b.p->EnviaDiferencias({QStringLiteral("013")}));
        b.Desconecta(c);
        const ConexionFalsa* otra = b.Conecta(QStringLiteral("127.0.0.2"));
        b.reloj.Avanza(1000);
        QVERIFY(otra->enviado.isEmpty());
        for (const QString& linea : std::as_const(b.vista.registro))
            QVERIFY2(!linea.startsWith(QStringLiteral("Bloqueado")), qPrintable(linea));
        QCOMPARE(comparacion.size(), orden == QLatin1String("comparar") ? 1 : 0);
        QCOMPARE(diferencias.size(), orden == QLatin1String("diferencias") ? 1 : 0);
        // El motivo es el que fue, no un código que nadie comprobó.
        for (const QSignalSpy* spy : {&comparacion, &diferencias})
            if (!spy->isEmpty())
                QVERIFY2(spy->first().at(1).toString().contains(QStringLiteral("desconect")),
                         qPrintable(spy->first().at(1).toString()));
        QVERIFY(!b.p->EsSecuenciaEnMarcha());
    }

    // Lo mismo si quien la pidió la cancela (la ventana de comparar se
    // cerró): antes arrancaba igual, sin ventana que la mostrara.
    void comparacionEnColaCancelada()
    {
        Banco b;
        EnPausaDeLaIdentificacion(b);
        QVERIFY(b.p->pausa.EnPausa());
        QSignalSpy comparacion(b.p->comparador.get(), &Comparador::Terminada);
        QVERIFY(b.p->Compara(b.p->form));
        b.p->comparador->Cancela();
        QCOMPARE(comparacion.size(), 1);
        QVERIFY(b.p->comparador->EsCancelada());
        TerminaPausa(b);
        QVERIFY(!b.p->comparador->EstaLeyendo());
        QCOMPARE(comparacion.size(), 1);
        QVERIFY(!b.p->cadena.LecturaAparte);
    }

    // La placa se va en plena prueba WiFi: su plazo no sigue corriendo sobre
    // la placa siguiente (dejaba en marcha, hasta vencer, lo que se hiciera
    // con ella).
    void placaSeVaEnLaPruebaWifi()
    {
        Banco b;
        ConexionFalsa* c = b.ConectaAutorizada(QStringLiteral("QRL-AIR2"));
        b.p->PonCampo(Control::Ssid1, QStringLiteral("Casa"));
        b.p->PonCampo(Control::ClaveWifi1, QStringLiteral("clave-casa"));
        QVERIFY(b.p->Pulsa(Control::BotonProbarWifi1));
        QVERIFY(b.p->EsSecuenciaEnMarcha());
        b.Desconecta(c);
        QVERIFY(!b.p->wifi->FTimerTestWifi.Activo());
        QCOMPARE(b.p->Campo(Control::EtiquetaPruebaWifi1), QStringLiteral("Placa desconectada"));
        b.ConectaAutorizada(QStringLiteral("QRL-AIR2"));
        QVERIFY(b.p->Pulsa(Control::BotonLeerFichaNtp));
        b.Responde(QStringLiteral("013"), QStringLiteral("pool.ntp.org"));
        TerminaPausa(b);
        b.Responde(QStringLiteral("014"), QStringLiteral("-06:00"));
        TerminaPausa(b);
        QVERIFY(!b.p->EsSecuenciaEnMarcha());
        QCOMPARE(b.p->form.Estado(1), kNinguna);
    }

    // La placa se va con la línea ocupada: nada de la detenida ni de la
    // retenida sigue con la placa siguiente.
    void placaSeVaConLaLineaOcupada()
    {
        Banco b;
        ConexionFalsa* c = b.ConectaAutorizada(QStringLiteral("QRL-LAN1"));
        ConductorCadenas conductor(b);
        QVERIFY(b.p->Pulsa(Control::BotonLeerFichaNtp));
        QVERIFY(b.p->Pulsa(Control::BarraDetener));
        QVERIFY(b.p->Pulsa(Control::BotonLeerFichaServidor));
        b.Desconecta(c);
        QVERIFY(!b.p->EsSecuenciaEnMarcha());
        b.ConectaAutorizada(QStringLiteral("QRL-LAN1"));
        b.reloj.Avanza(60000);
        QCOMPARE(conductor.Indices(), QStringList{"R013"});
        QVERIFY(b.p->Pulsa(Control::BotonLeerFichaServidor));
        QCOMPARE(conductor.Indices(), (QStringList{"R013", "R001"}));
    }

    // Una escritura se contesta con su ACK: la respuesta repetida de una
    // lectura del mismo índice, de la secuencia detenida, no es la suya. Antes
    // daba el paso de lectura y la escritura acababa esperando #012 sin
    // plazo, con la placa ya sin nada que contestar.
    void respuestaDeLecturaNoContestaUnaEscritura()
    {
        Banco b;
        b.ConectaAutorizada(QStringLiteral("QRL-AIR2"));
        LlenaCampos(*b.p);
        ConductorCadenas conductor(b);
        QVERIFY(b.p->Pulsa(Control::BotonLeerFichaEthernet));
        const QString indice = conductor.salidas.last().peticion.indice;
        b.Responde(indice, QStringLiteral("1"));
        QVERIFY(b.p->pausa.EnPausa());
        QVERIFY(b.p->Pulsa(Control::BarraDetener));
        QVERIFY(b.p->Pulsa(Control::BotonEnviarFichaEthernet));
        QCOMPARE(conductor.Indices().last(), QStringLiteral("W") + indice);
        b.Responde(indice, QStringLiteral("1"));
        QVERIFY(!b.p->pausa.EnPausa());
        QVERIFY(b.p->confirmacion->FTimerAck.Activo());
        QCOMPARE(b.p->cadena.Variable_actual, indice);
        ContestaDesde(b, conductor, conductor.salidas.size() - 1);
        TerminaPausa(b);
        b.reloj.Avanza(b.p->ajustes.Entero(Clave::AckMs) * 2);
        QVERIFY(!b.p->EsSecuenciaEnMarcha());
        QCOMPARE(b.p->form.Estado(1), kNinguna);
        // Después de la lectura detenida, solo escrituras.
        for (const QString& p : conductor.Indices().mid(1))
            QVERIFY2(p.startsWith(u'W'), qPrintable(conductor.Indices().join(u' ')));
        QVERIFY2(!b.vista.mensajes.join(u'|').contains(QStringLiteral("no confirmó")), qPrintable(b.vista.mensajes.join(u'|')));
    }

    // Una lectura que no llega al final (detenida o porque la placa se fue)
    // deja como estaban los campos a los que no llegó: antes quedaban vacíos
    // y el siguiente envío salía cortado o se negaba por un campo obligatorio.
    void lecturaCortadaNoVaciaLoQueNoLeyo_data()
    {
        QTest::addColumn<QString>("orden");
        QTest::addColumn<int>("respuestas");
        QTest::addColumn<bool>("seVaLaPlaca");
        QTest::newRow("ficha Servidor detenida en 7") << QString(Control::BotonLeerFichaServidor) << 7 << false;
        QTest::newRow("ficha Servidor detenida en 1") << QString(Control::BotonLeerFichaServidor) << 1 << false;
        QTest::newRow("ficha NTP detenida en 1") << QString(Control::BotonLeerFichaNtp) << 1 << false;
        QTest::newRow("ficha Cuenta: la placa se va") << QString(Control::BotonLeerFichaCuenta) << 0 << true;
        QTest::newRow("lectura global detenida en 4") << QString(Control::BarraLeerTarjeta) << 4 << false;
        QTest::newRow("lectura global: la placa se va") << QString(Control::BarraLeerTarjeta) << 9 << true;
        QTest::newRow("bus de datos detenido en 2") << QString(Control::BotonLeerFichaBus) << 2 << false;
    }
    void lecturaCortadaNoVaciaLoQueNoLeyo()
    {
        QFETCH(QString, orden);
        QFETCH(int, respuestas);
        QFETCH(bool, seVaLaPlaca);
        Banco b;
        ConexionFalsa* placa = b.ConectaAutorizada(QStringLiteral("QRL-LAN1"));
        LlenaCampos(*b.p);
        const QStringList campos = {Control::Servidor1,        Control::Puerto1,         Control::ServidorTiempo,
                                    Control::Cuenta,           Control::KeepAlive,       Control::CodigoVerificacion,
                                    Control::DireccionTeclado, Control::CuentaParticion2};
        b.p->PonCampo(Control::DireccionTeclado, QStringLiteral("12"));
        b.p->PonCampo(Control::CuentaParticion2, QStringLiteral("00A1"));
        QHash<QString, QString> antes;
        for (const QString& c : campos)
            antes.insert(c, b.p->Campo(c));
        ConductorCadenas conductor(b);
        b.vista.respuestas = {true};
        QVERIFY(b.p->Pulsa(orden));
        conductor.Corre(respuestas);
        QVERIFY(b.p->EsSecuenciaEnMarcha());
        QStringList leidos;
        for (qsizetype i = 0; i < qMin<qsizetype>(respuestas, conductor.salidas.size()); ++i)
            leidos.append(QStringLiteral("v") + conductor.salidas.at(i).peticion.indice);
        if (seVaLaPlaca)
            b.Desconecta(placa);
        else
            QVERIFY(b.p->Pulsa(Control::BarraDetener));
        QVERIFY(!b.p->EsSecuenciaEnMarcha());
        for (const QString& c : campos) {
            const QString ahora = b.p->Campo(c);
            QVERIFY2(ahora == antes.value(c) || leidos.contains(ahora), qPrintable(c + u'=' + ahora));
        }
        // Cada grupo de protocolo conserva un radio marcado.
        for (const auto& par :
             {std::pair{Control::RadioSia1, Control::RadioKorva1}, std::pair{Control::RadioSia2, Control::RadioKorva2},
              std::pair{Control::RadioSia3, Control::RadioKorva3}})
            QVERIFY(b.p->form.Marcado(par.first) != b.p->form.Marcado(par.second));
    }

    // Una lectura completa deja lo que leyó, aunque un campo llegue vacío.
    void lecturaCompletaNoDevuelveNada()
    {
        Banco b;
        b.ConectaAutorizada(QStringLiteral("QRL-LAN1"));
        LlenaCampos(*b.p);
        ConductorCadenas conductor(b);
        conductor.valores.insert(QStringLiteral("013"), QStringLiteral("ntp.example.org"));
        QVERIFY(b.p->Pulsa(Control::BotonLeerFichaNtp));
        conductor.Corre();
        QVERIFY(!b.p->EsSecuenciaEnMarcha());
        QCOMPARE(b.p->Campo(Control::ServidorTiempo), QStringLiteral("ntp.example.org"));
        b.reloj.Avanza(60000);
        QCOMPARE(b.p->Campo(Control::ServidorTiempo), QStringLiteral("ntp.example.org"));
    }

    // Con DHCP, una comprobación o una pregunta que para la programación no
    // deja "Programando" en la barra: no arrancó nada.
    void programacionParadaAntesDeEmpezar_data()
    {
        QTest::addColumn<QString>("vacio");
        QTest::addColumn<QList<bool>>("respuestas");
        QTest::newRow("No a ¿No hay SSID Principal?") << QString() << QList<bool>{true, false};
        QTest::newRow("falta la cuenta") << QString(Control::Cuenta) << QList<bool>{true};
        QTest::newRow("falta el servidor de hora") << QString(Control::ServidorTiempo) << QList<bool>{true};
    }
    void programacionParadaAntesDeEmpezar()
    {
        QFETCH(QString, vacio);
        QFETCH(QList<bool>, respuestas);
        Banco b;
        b.ConectaAutorizada(QStringLiteral("QRL-AIR2-D"));
        LlenaCampos(*b.p);
        if (!vacio.isEmpty())
            b.p->PonCampo(vacio, QString());
        b.vista.respuestas = respuestas;
        QVERIFY(b.p->Pulsa(Control::MenuProgramacionGlobal));
        QVERIFY(b.Nuevas().isEmpty());
        QVERIFY(!b.p->EsSecuenciaEnMarcha());
        QCOMPARE(b.p->form.Estado(1), kNinguna);
        // Lo mismo por el camino de "Enviar diferencias".
        b.vista.respuestas = respuestas.mid(1);
        QVERIFY(!b.p->globales->CompruebaCampos());
        QCOMPARE(b.p->form.Estado(1), kNinguna);
    }

    // Un archivo abierto en plena programación no entra en el formulario:
    // antes lo que faltaba por enviar salía del archivo, el historial decía
    // "Correcta" y la ventana mostraba valores que la placa no tenía. Por el
    // menú, por un segundo arranque o al soltarlo en la ventana.
    void archivoNoEntraEnPlenaSecuencia_data()
    {
        QTest::addColumn<bool>("conDialogo");
        QTest::newRow("Archivo > Abrir") << true;
        QTest::newRow("entregado a la ventana") << false;
    }
    void archivoNoEntraEnPlenaSecuencia()
    {
        QFETCH(bool, conDialogo);
        QTemporaryDir dir;
        const QString ruta = dir.filePath(QStringLiteral("otro.qrl"));
        {
            QFile f(ruta);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write("[Servidor]\r\nServidor1=archivo.example.com\r\nPuerto1=7000\r\n");
        }
        Banco b;
        // La clave de los archivos, en la carpeta de la prueba.
        b.p->archivo->PonAlmacenClave(std::make_unique<AlmacenClave>(AlmacenClave::Opciones{dir.path(), false}));
        ConductorCadenas conductor(b);
        ProgramaHasta(b, conductor, 3);
        TerminaPausa(b);
        QVERIFY(b.p->EsSecuenciaEnMarcha());
        const qsizetype mensajes = b.vista.mensajes.size();
        b.vista.archivos = {ruta};
        if (conDialogo)
            QVERIFY(b.p->Pulsa(Control::MenuAbrir));
        else
            b.p->archivo->AbreConfiguracion(ruta);
        QCOMPARE(b.vista.mensajes.size(), mensajes + 1);
        QVERIFY(b.vista.mensajes.last().startsWith(QStringLiteral("Hay una operación en marcha")));
        QVERIFY(b.vista.dialogos.isEmpty());
        QCOMPARE(b.p->Campo(Control::Servidor1), QStringLiteral("monitoreo.example.com"));
        QVERIFY(b.p->EsSecuenciaEnMarcha());

        // Detenida, el mismo archivo se abre como siempre.
        QVERIFY(b.p->Pulsa(Control::BarraDetener));
        b.p->archivo->AbreConfiguracion(ruta);
        QCOMPARE(b.p->Campo(Control::Servidor1), QStringLiteral("archivo.example.com"));
    }

    // Sin secuencia en marcha, "Detener" no hace nada ni cambia el estado.
    void detenerSinNadaEnMarcha()
    {
        Banco b;
        b.ConectaAutorizada(QStringLiteral("QRL-LAN1"));
        QVERIFY(!b.p->Detiene());
        QVERIFY(b.p->Pulsa(Control::MenuDetener));
        QCOMPARE(b.p->form.Estado(1), kNinguna);
        QVERIFY(b.vista.mensajes.isEmpty());
    }

    // --- Plazos que solo acaban lo suyo ---

    // La prueba WiFi que vence cuando ya se espera otra cosa deja la etiqueta
    // sin respuesta, pero ni el índice esperado ni la acción de la otra.
    void pruebaWifiVencidaNoAcabaOtraCadena()
    {
        Banco b;
        b.ConectaAutorizada(QStringLiteral("QRL-AIR2"));
        b.p->PonCampo(Control::Ssid1, QStringLiteral("Casa"));
        b.p->PonCampo(Control::ClaveWifi1, QStringLiteral("secreto1"));
        b.p->wifi->ActualizaBotonesProbarWifi();
        QVERIFY(b.p->Pulsa(Control::BotonProbarWifi1));
        QCOMPARE(Textos(b.Nuevas()), QStringList{"R062"});
        // Otra cadena espera ya su respuesta.
        Cambia(b.p->cadena, [](CamposCadena& c) {
            c.Variable_actual = QStringLiteral("014");
            c.global = true;
        });
        b.p->PonEstado(1, QStringLiteral("Acción: Leyendo ... "));
        b.reloj.Avanza(b.p->ajustes.Entero(Clave::PruebaWifiMs));
        QCOMPARE(b.p->Campo(Control::EtiquetaPruebaWifi1), QStringLiteral("Sin respuesta de la placa"));
        QCOMPARE(b.p->cadena.Variable_actual, QStringLiteral("014"));
        QVERIFY(b.p->cadena.global);
        QCOMPARE(b.p->form.Estado(1), QStringLiteral("Acción: Leyendo ... "));
    }

    // --- Orden de los pasos ---

    // Una respuesta tardía de la cadena anterior que llega mientras el
    // arranque de la siguiente deja correr el bucle de eventos se descarta con
    // la pausa, en vez de correr con las marcas de la nueva cadena.
    void respuestaTardiaDuranteElArranque_data()
    {
        QTest::addColumn<QString>("orden");
        QTest::addColumn<QString>("primera");
        QTest::newRow("lectura global") << QString(Control::BarraLeerTarjeta) << "R001";
        QTest::newRow("lectura de una ficha") << QString(Control::BotonLeerFichaServidor) << "R001";
    }
    void respuestaTardiaDuranteElArranque()
    {
        QFETCH(QString, orden);
        QFETCH(QString, primera);
        Banco b;
        b.ConectaAutorizada(QStringLiteral("QRL-LAN1"));
        QVERIFY(b.p->Pulsa(Control::BotonLeerFichaNtp));
        b.Responde(QStringLiteral("013"), QStringLiteral("pool.ntp.org"));
        QVERIFY(b.p->pausa.EnPausa());
        b.Nuevas();
        b.vista.respuestas = {true};
        b.vista.alProcesarEventos = [&b] { b.Responde(QStringLiteral("013"), QStringLiteral("tarde")); };
        // Por debajo de la ventana, como si la orden hubiera llegado igual.
        QVERIFY(b.p->fichas->Pulsa(orden) || b.p->globales->Pulsa(orden));
        b.vista.alProcesarEventos = nullptr;
        QCOMPARE(Textos(b.Nuevas()), QStringList{primera});
        b.reloj.Avanza(5000);
        QVERIFY(b.Nuevas().isEmpty());
    }

    // Otra placa que llega, u otra que se va, durante la pausa de la atendida
    // no le quita la autorización: la petición pendiente sale.
    void otraPlacaDuranteLaPausa_data()
    {
        QTest::addColumn<bool>("llega");
        QTest::newRow("llega otra") << true;
        QTest::newRow("se va otra") << false;
    }
    void otraPlacaDuranteLaPausa()
    {
        QFETCH(bool, llega);
        Banco b;
        b.ConectaAutorizada(QStringLiteral("QRL-LAN1"));
        ConexionFalsa* otra = llega ? nullptr : b.Conecta(QStringLiteral("10.0.0.9"));
        QVERIFY(b.p->Pulsa(Control::BotonLeerFichaNtp));
        b.Responde(QStringLiteral("013"), QStringLiteral("pool.ntp.org"));
        b.Nuevas();
        if (llega)
            b.Conecta(QStringLiteral("10.0.0.9"));
        else
            b.Desconecta(otra);
        QVERIFY(b.p->cadena.Autorizado);
        TerminaPausa(b);
        QCOMPARE(Textos(b.Nuevas()), QStringList{"R014"});
        QCOMPARE(b.p->form.Estado(0), QStringLiteral("Placa Conectada"));
        b.Responde(QStringLiteral("014"), QStringLiteral("123"));
        QCOMPARE(b.p->form.Estado(1), kNinguna);
        QVERIFY(b.vista.mensajes.isEmpty());
    }

    // Una placa que corta la conexión mientras se atiende una de sus líneas
    // (un cuadro modal deja correr los eventos) no deja al servidor leyendo
    // una conexión ya borrada.
    void bajaDentroDeUnaLinea()
    {
        struct Oyente : OyenteEnlace {
            ServidorEnlace* servidor = nullptr;
            QStringList lineas;
            void AlConectar(ConexionPlaca*) override {}
            void AlRecibirLinea(ConexionPlaca*, const QString& linea) override
            {
                lineas.append(linea);
                servidor->Cierra();
            }
            void AlDesconectar(ConexionPlaca*) override {}
        } oyente;
        ServidorEnlace servidor(oyente);
        oyente.servidor = &servidor;
        QVERIFY(servidor.Escucha(QHostAddress::LocalHost, 0, 5));
        QTcpSocket placa;
        placa.connectToHost(QHostAddress::LocalHost, servidor.Puerto());
        QVERIFY(placa.waitForConnected(3000));
        placa.write("#001[a]\r#002[b]\r#003[c]\r");
        placa.flush();
        QTRY_COMPARE(oyente.lineas.size(), 1);
        QTest::qWait(50);
        QCOMPARE(oyente.lineas.size(), 1);
    }

    // El código que queda como el de la placa es el que viajó en 016, aunque
    // el campo cambie antes de que llegue el ACK.
    void diferenciasGuardanElCodigoQueViajo()
    {
        Banco b;
        b.ConectaAutorizada(QStringLiteral("QRL-LAN1"));
        b.p->PonCampo(Control::CodigoVerificacion, QStringLiteral("111222333"));
        b.p->diferencias->Envia({QStringLiteral("016")});
        QCOMPARE(b.NuevasTexto(), QStringList{"W016=111222333"});
        b.p->PonCampo(Control::CodigoVerificacion, QStringLiteral("999888777"));
        b.Confirma(QStringLiteral("016"));
        QCOMPARE(b.p->placa.CodigoVerificacion, QStringLiteral("111222333"));
    }

    // Sin quien lleve la cadena del bus, llegar a ese paso la corta con un
    // aviso en vez de dejarla esperando para siempre.
    void cadenaDelBusSinQuienLaLleve()
    {
        Banco b;
        b.ConectaAutorizada(QStringLiteral("QRL-LAN1-D"));
        ContextoPasos pasos{b.p->entorno, *b.p->enlace, *b.p->avance, {}, {}};
        Cambia(b.p->cadena, [](CamposCadena& c) {
            c.global = true;
            c.Variable_actual = QStringLiteral("049");
            c.Contador_Variable = 3;
        });
        QVERIFY(EjecutaPaso(pasos, PasosLectura(), QStringLiteral("049"), QStringLiteral("clave")));
        b.reloj.Avanza(5000);
        QVERIFY(!b.p->cadena.global);
        QCOMPARE(b.p->cadena.Variable_actual, QStringLiteral("000"));
        QCOMPARE(b.p->form.Estado(1), kNinguna);
        QCOMPARE(b.vista.mensajes.size(), 1);
        QVERIFY(b.vista.mensajes.first().contains(QStringLiteral("bus de datos")));
    }

    // --- Comparar con la placa y enviar las diferencias ---

    // La lectura de una comparación es una secuencia desde su primera
    // petición; acabe como acabe, no deja nada pendiente ni la barra en
    // "... ", y una respuesta tardía no arranca nada.
    void comparacionEnMarchaHastaSuFinal_data()
    {
        QTest::addColumn<QString>("final");
        QTest::newRow("la placa contesta todo") << "termina";
        QTest::newRow("cancelada a medias") << "cancela";
        QTest::newRow("detenida a medias") << "detiene";
    }
    void comparacionEnMarchaHastaSuFinal()
    {
        QFETCH(QString, final);
        Banco b;
        b.ConectaAutorizada(QStringLiteral("QRL-LAN1"));
        ConductorCadenas conductor(b);
        b.p->comparador->Compara(b.p->form);
        QCOMPARE(conductor.Indices(), QStringList{"R001"});
        QVERIFY(b.p->EsSecuenciaEnMarcha());
        if (final == QLatin1String("termina")) {
            conductor.Corre();
            QVERIFY(b.p->comparador->HayLectura());
        } else {
            conductor.Corre(2);
            QVERIFY(b.p->EsSecuenciaEnMarcha());
            if (final == QLatin1String("cancela"))
                b.p->comparador->Cancela();
            else
                QVERIFY(b.p->Pulsa(Control::BarraDetener));
        }
        QVERIFY(!b.p->comparador->EstaLeyendo());
        QVERIFY(!b.p->EsSecuenciaEnMarcha());
        QVERIFY(!b.p->pausa.HayQueEsperar());
        QVERIFY2(!b.p->form.Estado(1).trimmed().endsWith(QLatin1String("...")), qPrintable(b.p->form.Estado(1)));
        const qsizetype salidas = conductor.salidas.size();
        b.Responde(conductor.salidas.last().peticion.indice, QStringLiteral("tarde"));
        b.reloj.Avanza(10000);
        QCOMPARE(conductor.salidas.size(), salidas);
    }

    // El envío de las diferencias sigue en marcha hasta el ACK del último.
    void diferenciasEnMarchaHastaElUltimoAck()
    {
        Banco b;
        b.ConectaAutorizada(QStringLiteral("QRL-LAN1"));
        LlenaCampos(*b.p);
        b.p->diferencias->Envia({QStringLiteral("013"), QStringLiteral("014")});
        QCOMPARE(Textos(b.Nuevas()), QStringList{"W013"});
        QVERIFY(b.p->EsSecuenciaEnMarcha());
        b.Confirma(QStringLiteral("013"));
        TerminaPausa(b);
        QCOMPARE(Textos(b.Nuevas()), QStringList{"W014"});
        QVERIFY(b.p->EsSecuenciaEnMarcha());
        b.Confirma(QStringLiteral("014"));
        TerminaPausa(b);
        QVERIFY(!b.p->EsSecuenciaEnMarcha());
        QCOMPARE(b.p->form.Estado(1), kNinguna);
    }

    // Con otra secuencia en marcha ni la comparación ni el envío de las
    // diferencias arrancan: se dice por qué y no sale nada.
    void comparacionNoArrancaSobreOtraSecuencia_data()
    {
        QTest::addColumn<QString>("orden");
        QTest::newRow("comparar") << "comparar";
        QTest::newRow("enviar las diferencias") << "diferencias";
    }
    void comparacionNoArrancaSobreOtraSecuencia()
    {
        QFETCH(QString, orden);
        Banco b;
        b.ConectaAutorizada(QStringLiteral("QRL-LAN1-D"));
        QVERIFY(b.p->Pulsa(Control::BotonLeerFichaEthernet));
        QCOMPARE(Textos(b.Nuevas()), QStringList{"R007"});
        const bool arranco =
            orden == QLatin1String("comparar") ? b.p->Compara(b.p->form) : b.p->EnviaDiferencias({QStringLiteral("013")});
        QVERIFY(!arranco);
        QVERIFY(b.Nuevas().isEmpty());
        QVERIFY(!b.p->comparador->EstaLeyendo());
        QVERIFY(!b.p->diferencias->EstaEnviando());
        QVERIFY(b.vista.mensajes.last().startsWith(QStringLiteral("Hay una secuencia en marcha (la lectura de una ficha)")));
        QCOMPARE(b.p->cadena.Variable_actual, QStringLiteral("007"));
    }

    // Una lectura que espera su turno detrás de otra orden retenida (detener
    // no descarta lo que el usuario pidió) ya es la siguiente secuencia: la comparación o el envío de las
    // diferencias no se le adelantan. Antes arrancaban por su camino y, al
    // acabar la pausa, salían dos lecturas a la vez.
    void comparacionNoSeAdelantaALaRetenida_data() { comparacionNoArrancaSobreOtraSecuencia_data(); }
    void comparacionNoSeAdelantaALaRetenida()
    {
        QFETCH(QString, orden);
        Banco b;
        b.ConectaAutorizada(QStringLiteral("QRL-AIR2"));
        b.vista.respuestas = {true};
        QVERIFY(b.p->Pulsa(Control::BotonEnviarWifi1));
        QCOMPARE(Textos(b.Nuevas()), QStringList{"W045"});
        b.Confirma(QStringLiteral("045"));
        QVERIFY(b.p->Pulsa(Control::MenuAbrir));
        QVERIFY(b.p->Pulsa(Control::BarraDetener));
        QVERIFY(!b.p->EsSecuenciaEnMarcha());
        QVERIFY(b.p->pausa.HayQueEsperar());
        QVERIFY(b.p->Pulsa(Control::BotonLeerFichaEthernet));
        b.Nuevas();
        const bool arranco =
            orden == QLatin1String("comparar") ? b.p->Compara(b.p->form) : b.p->EnviaDiferencias({QStringLiteral("013")});
        QVERIFY(!arranco);
        QVERIFY(b.vista.mensajes.last().startsWith(QStringLiteral("Otra orden está a punto de empezar")));
        b.reloj.Avanza(500);
        QCOMPARE(Textos(b.Nuevas()), QStringList{"R007"});
        QVERIFY(!b.p->comparador->EstaLeyendo());
        QVERIFY(!b.p->diferencias->EstaEnviando());
    }

    // --- Lo que no es la respuesta ---

    // Solo una respuesta contesta una lectura: el ACK tardío de una escritura
    // anterior del mismo índice no la hace avanzar ni la descarrila.
    void ackNoContestaUnaLectura_data()
    {
        QTest::addColumn<QString>("boton");
        QTest::addColumn<QString>("indice");
        QTest::addColumn<QString>("siguiente");
        QTest::newRow("ficha Servidor") << QString(Control::BotonLeerFichaServidor) << "001"
                                        << "R002";
        QTest::newRow("ficha NTP") << QString(Control::BotonLeerFichaNtp) << "013"
                                   << "R014";
    }
    void ackNoContestaUnaLectura()
    {
        QFETCH(QString, boton);
        QFETCH(QString, indice);
        QFETCH(QString, siguiente);
        Banco b;
        b.ConectaAutorizada(QStringLiteral("QRL-LAN1"));
        QVERIFY(b.p->Pulsa(boton));
        QCOMPARE(Textos(b.Nuevas()), QStringList{QLatin1Char('R') + indice});
        b.Confirma(indice);
        QVERIFY(!b.p->pausa.EnPausa());
        b.reloj.Avanza(1000);
        QVERIFY(b.Nuevas().isEmpty());
        QCOMPARE(b.p->cadena.Variable_actual, indice);
        QVERIFY(b.p->EsSecuenciaEnMarcha());
        b.Responde(indice, QStringLiteral("1"));
        TerminaPausa(b);
        QCOMPARE(Textos(b.Nuevas()), QStringList{siguiente});
    }

    // La placa repite su última respuesta cuando la lectura ya terminó: el
    // índice esperado sigue puesto, pero nadie pidió nada. La repetición no
    // da otra vez el paso (el de 016 seguiría con 017 fuera de toda
    // secuencia) y otra orden arranca sin dos peticiones a la vez.
    void respuestaRepetidaNoDaOtroPaso_data()
    {
        QTest::addColumn<QString>("modelo");
        QTest::addColumn<QString>("boton");
        QTest::newRow("ficha Cuenta, acaba en 016") << "QRL-AIR2-D" << QString(Control::BotonLeerFichaCuenta);
        QTest::newRow("ficha NTP, acaba en 014") << "QRL-AIR2-D" << QString(Control::BotonLeerFichaNtp);
        QTest::newRow("ficha Servidor") << "QRL-LAN1" << QString(Control::BotonLeerFichaServidor);
    }
    void respuestaRepetidaNoDaOtroPaso()
    {
        QFETCH(QString, modelo);
        QFETCH(QString, boton);
        Banco b;
        b.ConectaAutorizada(modelo);
        ConductorCadenas conductor(b);
        QVERIFY(b.p->Pulsa(boton));
        conductor.Corre();
        TerminaPausa(b);
        QVERIFY(!b.p->EsSecuenciaEnMarcha());
        const Peticion ultima = conductor.salidas.last().peticion;
        b.Nuevas();
        const QString estado = b.p->form.Estado(1);
        b.Responde(ultima.indice, QStringLiteral("v") + ultima.indice);
        QVERIFY(!b.p->pausa.EnPausa());
        b.reloj.Avanza(5000);
        QVERIFY(b.Nuevas().isEmpty());
        QCOMPARE(b.p->form.Estado(1), estado);
        QVERIFY(!b.p->EsSecuenciaEnMarcha());
        QVERIFY(b.p->Pulsa(Control::BotonBuscarRedes));
        QCOMPARE(Textos(b.Nuevas()), QStringList{"R047"});
    }

    // Una línea que esperaba en la cola de la pausa mientras arrancaba otra
    // cadena llegó antes de su primera petición: un ACK viejo no confirma la
    // escritura que la nueva acaba de enviar.
    void lineaEnColaNoContestaLaCadenaNueva()
    {
        Banco b;
        const ConexionFalsa* c = b.ConectaAutorizada(QStringLiteral("QRL-GSM3"));
        QVERIFY(b.p->Pulsa(Control::BotonLeerFichaServidor));
        b.Responde(QStringLiteral("001"), QStringLiteral("monitoreo.example.com"));
        QVERIFY(b.p->pausa.EnPausa());
        // Abrir un archivo espera su turno; "Detener" lo deja para la vuelta
        // del bucle, y lo que llegue detrás espera con él.
        QVERIFY(b.p->Pulsa(Control::MenuAbrir));
        QVERIFY(b.p->Pulsa(Control::BarraDetener));
        b.vista.respuestas = {true};
        QVERIFY(b.p->Pulsa(Control::BarraValoresFabrica));
        b.Confirma(QStringLiteral("001"));
        b.Nuevas();
        b.reloj.Avanza(0);
        // Lo último de la placa fue ese ACK de 001: una repetición pasaría
        // por el de W001, así que antes sale una lectura separadora.
        QCOMPARE(UltimaTrama(*c), QStringLiteral("R016"));
        ContestaSeparadora(b, *c);
        QCOMPARE(Textos(b.Nuevas()), QStringList{"W001"});
        QVERIFY(b.p->confirmacion->FTimerAck.Activo());
        b.reloj.Avanza(b.p->ajustes.Entero(Clave::PausaMs) + 100);
        QVERIFY(b.Nuevas().isEmpty());
        b.Confirma(QStringLiteral("001"));
        TerminaPausa(b);
        QCOMPARE(Textos(b.Nuevas()), QStringList{"W002"});
    }

    // --- Búsqueda de redes WiFi ---

    // Mientras la placa busca, la barra lo dice y otra secuencia no arranca;
    // la búsqueda acaba con la respuesta o, sin ella, con la cuenta atrás.
    void busquedaDeRedesEnMarcha_data()
    {
        QTest::addColumn<bool>("contesta");
        QTest::newRow("la placa contesta") << true;
        QTest::newRow("la placa no contesta") << false;
    }
    void busquedaDeRedesEnMarcha()
    {
        QFETCH(bool, contesta);
        Banco b;
        b.ConectaAutorizada(QStringLiteral("QRL-AIR2"));
        QVERIFY(b.p->Pulsa(Control::BotonBuscarRedes));
        QCOMPARE(Textos(b.Nuevas()), QStringList{"R047"});
        QCOMPARE(b.p->form.Estado(1), QStringLiteral("Acción: Buscando redes WiFi ... "));
        QVERIFY(b.p->EsSecuenciaEnMarcha());
        b.reloj.Avanza(1000);
        QVERIFY(b.p->Pulsa(Control::BotonLeerFichaWifi));
        QVERIFY(b.Nuevas().isEmpty());
        if (contesta)
            b.Responde(QStringLiteral("047"), QStringLiteral("Casa,3|Taller,1"));
        else
            b.reloj.Avanza(b.p->ajustes.Entero(Clave::EscaneoWifiMs));
        QVERIFY(!b.p->EsSecuenciaEnMarcha());
        QCOMPARE(b.p->form.Estado(1), kNinguna);
        QCOMPARE(b.p->wifi->Redes().size(), contesta ? 2 : 0);
        QVERIFY(b.p->Pulsa(Control::BotonLeerFichaWifi));
        QCOMPARE(Textos(b.Nuevas()), QStringList{"R045"});
    }

    // --- La identificación ---

    // Una LAN1 no queda autorizada con la identificación a medias: una orden
    // que llega tras su modelo no sale mientras 018 espera respuesta.
    void ordenDuranteLaIdentificacion()
    {
        Banco b;
        const QString codigo = QStringLiteral("846203917");
        b.p->PonCampo(Control::CodigoVerificacion, codigo);
        b.Conecta();
        b.p->identificacion->LeeModeloTarjeta();
        b.Responde(QStringLiteral("016"), codigo);
        TerminaPausa(b);
        b.Responde(QStringLiteral("017"), QStringLiteral("QRL-LAN1"));
        QCOMPARE(Textos(b.Nuevas()), QStringList({"R016", "R017", "R018"}));
        QVERIFY(!b.p->cadena.Autorizado);
        b.vista.respuestas = {true};
        b.p->Pulsa(Control::MenuLecturaGlobal);
        QVERIFY(b.Nuevas().isEmpty());
        const QList<QPair<const char*, const char*>> identidad = {
            {"018", "2.10.7"}, {"019", "vigia"}, {"020", "1"}, {"021", "QS-1"}, {"022", "00:1A:2B:3C:4D:5E"}, {"036", "K-1"}};
        for (const auto& [indice, valor] : identidad)
            b.Responde(QString::fromLatin1(indice), QString::fromLatin1(valor));
        QCOMPARE(Textos(b.Nuevas()), QStringList({"R019", "R020", "R021", "R022", "R036"}));
        QVERIFY(b.p->cadena.Autorizado);
    }

    // --- La espera de la conexión ---

    // Una placa que se va y vuelve a llamar con la ventana de espera todavía
    // abierta se identifica de nuevo desde 016.
    void placaQueVuelveDuranteLaEspera()
    {
        Banco b;
        const int espera = b.p->ajustes.Entero(Clave::EsperaIdentificacionMs);
        ConexionFalsa* primera = b.Conecta();
        b.reloj.Avanza(espera + INTERVALO_ESPERA_MS);
        QCOMPARE(Textos(b.Nuevas()), QStringList{"R016"});
        b.Desconecta(primera);
        b.Conecta();
        QVERIFY(b.p->form.Visible(Control::VentanaEsperaPlaca));
        b.reloj.Avanza(espera + INTERVALO_ESPERA_MS);
        QCOMPARE(Textos(b.Nuevas()), QStringList{"R016"});
    }

    // Tras "Desconectar Placa" se sigue escuchando: una placa que llama por
    // su cuenta encuentra la puerta abierta.
    void desconectarSigueEscuchando()
    {
        Ajustes a;
        a.Pon(Clave::PuertoTcp, 0);
        Banco b(a);
        b.p->enlace->IniciaEscuchaTarjeta();
        QVERIFY(b.p->enlace->escucha);
        QTcpSocket primera;
        primera.connectToHost(QHostAddress::LocalHost, b.p->enlace->WSocketServer2().Puerto());
        QVERIFY(primera.waitForConnected(3000));
        QTRY_COMPARE(b.p->form.Estado(0), QStringLiteral("Placa Conectada"));
        b.p->form.PonVisible(Control::VentanaEsperaPlaca, false);
        QVERIFY(b.p->Pulsa(Control::MenuDesconectarPlaca));
        QCOMPARE(b.p->form.Estado(0), QStringLiteral("Esperando Tarjeta "));
        QVERIFY(b.p->enlace->escucha);
        QVERIFY(b.p->enlace->WSocketServer2().Escuchando());
        QTcpSocket otra;
        otra.connectToHost(QHostAddress::LocalHost, b.p->enlace->WSocketServer2().Puerto());
        QVERIFY(otra.waitForConnected(3000));
        QTRY_COMPARE(b.p->form.Estado(0), QStringLiteral("Placa Conectada"));
    }
};

QTEST_GUILESS_MAIN(TstUnaSecuencia)
#include "tst_una_secuencia.moc"

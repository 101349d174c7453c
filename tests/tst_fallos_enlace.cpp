// Fallos del enlace por loopback, en tiempo real: la placa simulada se porta
// mal a propósito (corta, se calla, confirma tarde, manda CRC malos) y otros
// pares abusan de los puertos. Ninguno cuelga el programa ni estropea un
// campo o un archivo.
#include <QtTest>

#include <QElapsedTimer>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QUdpSocket>
#include <atomic>
#include <thread>

#include "apoyo/ClavePrueba.h"
#include "apoyo/EscenaLoopback.h"
#include "discovery/BuscarPlaca.h"
#include "discovery/EsperaPlaca.h"
#include "link/Codigo1252.h"
#include "link/ConfirmacionEscritura.h"
#include "link/LectorLineas.h"
#include "link/Trama.h"
#include "params/Avance.h"
#include "params/Catalogo.h"
#include "params/Despachador.h"
#include "persist/ArchivoConfiguracion.h"
#include "tabs/Global.h"

namespace {
const QString kModelo = QStringLiteral("QRL-AIR2-D");
const QString kDesconectada = QStringLiteral("Placa desconectada: 127.0.0.1");
const QString kEspereIdentificacion = QStringLiteral("Espere a que termine la identificación de la placa.");
constexpr int kPeticionesIdentificacion = 8;

// Un par que se conecta al puerto de placas sin ser una placa simulada: lee
// lo que le piden y contesta lo que la prueba quiera, tal cual.
struct PlacaCruda {
    QTcpSocket s;
    LectorLineas lector;
    QStringList pedidas;  // cuerpos de las peticiones, en orden

    bool Conecta(quint16 puerto)
    {
        s.connectToHost(QHostAddress::LocalHost, puerto);
        return s.waitForConnected(3000);
    }
    void Recoge()
    {
        for (const QByteArray& l : lector.Agrega(s.readAll()))
            pedidas.append(RevisaTrama(DeCodigo1252(l)).cuerpo);
    }
    bool EsperaPeticion(const QString& cuerpo, int ms = 5000)
    {
        return EsperaQue(
            [&] {
                Recoge();
                return pedidas.contains(cuerpo);
            },
            ms);
    }
    void Contesta(const QString& cuerpo) { s.write(ACodigo1252(ArmaTrama(cuerpo))); }
};

// Mide, mientras vive, el mayor retraso de un temporizador que debería
// sonar cada periodoMs: si el bucle de eventos se atasca, se nota aquí.
class MedidorBucle {
public:
    explicit MedidorBucle(int periodoMs) : periodo_(periodoMs)
    {
        t_.setTimerType(Qt::PreciseTimer);
        QObject::connect(&t_, &QTimer::timeout, [this] {
            const qint64 ahora = reloj_.elapsed();
            mayor_ = qMax(mayor_, ahora - ultimo_ - periodo_);
            ultimo_ = ahora;
        });
        reloj_.start();
        t_.start(periodoMs);
    }
    qint64 MayorRetrasoMs() const { return mayor_; }

private:
    QTimer t_;
    QElapsedTimer reloj_;
    int periodo_;
    qint64 ultimo_ = 0;
    qint64 mayor_ = 0;
};

// Placa ya identificada y leída entera, con una configuración conocida.
bool PreparaLeida(EscenaLoopback& e, OpcionesPlaca o)
{
    e.CreaPlaca(std::move(o));
    if (!e.placa->Arranca())
        return false;
    PreparaPlaca(*e.placa);
    return e.EsperaIdentificada() && e.p->cadena.Autorizado && e.LecturaGlobal();
}
}

class TstFallosEnlace : public QObject {
    Q_OBJECT

    ClavePrueba clave_;

private slots:
    void initTestCase() { QVERIFY(clave_.EsValida()); }

    // La placa cuelga a mitad de una lectura o de una escritura global y
    // vuelve a llamar (modo directo). El programa avisa una sola vez, no
    // inventa una escritura sin confirmar, identifica a la placa de nuevo y
    // la deja usable.
    void corteAMitadDeCadena_data()
    {
        QTest::addColumn<bool>("escritura");
        QTest::addColumn<int>("tras");  // petición de la conexión en que corta
        QTest::newRow("lectura") << false << kPeticionesIdentificacion + 12;
        QTest::newRow("escritura") << true << kPeticionesIdentificacion + 12;
        QTest::newRow("escritura, casi al final") << true << kPeticionesIdentificacion + 36;
    }
    void corteAMitadDeCadena()
    {
        QFETCH(bool, escritura);
        QFETCH(int, tras);
        QTemporaryDir carpeta;
        EscenaLoopback e;
        Programador& p = *e.p;
        OpcionesPlaca o = OpcionesLoopback(kModelo);
        o.fallos.desconectarTras = tras;
        e.CreaPlaca(o);
        QVERIFY(e.placa->Arranca());
        PreparaPlaca(*e.placa);
        QVERIFY(e.EsperaIdentificada());
        QVERIFY(p.cadena.Autorizado);
        const QMap<QString, QString> antes = e.placa->Almacen().Valores();

        QStringList campos;
        e.vista.respuestas = {true};
        if (escritura) {
            CambiaCampos(p);
            campos = CamposConfiguracion(p);
            p.globales->IniciaEscrituraGlobal();
        } else {
            p.globales->IniciaLecturaGlobal();
        }
        QVERIFY(p.cadena.global);
        QVERIFY(EsperaQue([&] { return !p.cadena.cliente_tarjeta; }, 10000));
        // A media escritura se dice hasta dónde llegó: lo confirmado de lo que
        // había que escribir, y que la placa quedó programada en parte.
        QString aviso = kDesconectada;
        if (escritura) {
            const int confirmados = tras - kPeticionesIdentificacion - 1;
            aviso +=
                QStringLiteral("\r\nLa placa quedó programada en parte: confirmó %1 de %2 parámetros antes de desconectarse.")
                    .arg(confirmados)
                    .arg(p.avance->TotalEnCurso());
            QVERIFY(confirmados < p.avance->TotalEnCurso());
            QVERIFY(!p.confirmacion->MacEscritaEnSesion(p.placa.Mac_Add));
        }
        QCOMPARE(e.vista.mensajes, QStringList{aviso});

        // Vuelve a llamar y se identifica otra vez aunque la cadena cortada no terminó.
        QVERIFY(e.EsperaConectada());
        QVERIFY(e.EsperaIdentificada());
        QVERIFY(p.cadena.Autorizado);
        QCOMPARE(p.form.Estado(0), QStringLiteral("Placa Conectada"));
        QVERIFY(p.form.Habilitado("PageControl1"));
        // Pasado el plazo del ACK no aparece un aviso por la escritura que se llevó el corte.
        EsperaQue([] { return false; }, p.ajustes.Entero(Clave::AckMs) + 300);
        QCOMPARE(e.vista.mensajes, QStringList{aviso});
        QVERIFY(e.placa->EstaConectada());
        QVERIFY(p.cadena.Autorizado);

        if (escritura) {
            // Los campos siguen siendo lo que se tecleó; la placa tiene cada
            // parámetro entero, viejo o nuevo, nunca a medias.
            QCOMPARE(CamposConfiguracion(p), campos);
            int nuevos = 0;
            for (const QString& indice : IndicesEscribibles(kModelo)) {
                const QString nuevo = ComoLoGuardaLaPlaca(indice, ValorParaPlaca(p.form, indice));
                const QString valor = e.placa->Valor(indice);
                QVERIFY2(valor == antes.value(indice) || valor == nuevo, qPrintable(indice + ": " + valor));
                nuevos += (valor == nuevo && nuevo != antes.value(indice)) ? 1 : 0;
            }
            QVERIFY(nuevos > 0);
            // Lo que se ve se guarda y se carga sin pérdidas.
            const QString ruta = carpeta.filePath("tras-el-corte.qrl");
            QVERIFY(p.archivo->GuardaConfiguracion(ruta).ok);
            CambiaCampos(p);
            p.PonCampo("LabeledEdit1", "otro.example");
            QVERIFY(p.archivo->CargaConfiguracion(ruta).ok);
            QCOMPARE(CamposConfiguracion(p), campos);
        } else {
            // Lo leído antes del corte es de la placa; lo demás quedó vacío.
            QCOMPARE(p.Campo("LabeledEdit1"), QStringLiteral("central.example.net"));
            QCOMPARE(p.Campo("LabeledEdit8"), QStringLiteral("7445"));
            QCOMPARE(p.Campo("LESSID1"), QString());
        }

        // Con una placa que no corta, el mismo comando llega al final.
        e.placa->Detiene();
        QVERIFY(EsperaQue([&] { return !p.cadena.cliente_tarjeta; }, 5000));
        e.vista.respuestas.clear();
        OpcionesPlaca sana = OpcionesLoopback(kModelo);
        e.CreaPlaca(sana);
        QVERIFY(e.placa->Arranca());
        PreparaPlaca(*e.placa);
        QVERIFY(e.EsperaIdentificada());
        QVERIFY(p.cadena.Autorizado);
        QVERIFY(escritura ? e.EscrituraGlobal() : e.LecturaGlobal());
        QCOMPARE(DiferenciasConPlaca(p, *e.placa), QStringList());
        if (escritura)
            QCOMPARE(CamposConfiguracion(p), campos);
    }

    // La placa acepta la conexión y no contesta nada: la ventana de espera se
    // cierra a su tiempo y la placa queda sin autorizar, sin colgar nada.
    void placaCallada()
    {
        Ajustes a = AjustesLoopback();
        a.Pon(Clave::EsperaLimiteMs, 600);
        EscenaLoopback e(a);
        Programador& p = *e.p;
        OpcionesPlaca o = OpcionesLoopback(kModelo);
        o.fallos.callada = true;
        QVERIFY(e.ConectaPlaca(o));
        QVERIFY(p.form.Visible("FEsperaPlaca"));
        QVERIFY(EsperaQue([&] { return !p.form.Visible("FEsperaPlaca"); }, 5000));
        QCOMPARE(e.placa->Peticiones().size(), 1);
        QVERIFY(p.cadena.Leyendo_Tarjeta);
        QVERIFY(!p.cadena.VerificacionHecha);
        QVERIFY(!p.cadena.Autorizado);
        QVERIFY(!p.form.Habilitado("PageControl1"));
        QCOMPARE(p.form.Estado(0), QStringLiteral("Placa Conectada"));

        // Ningún comando global arranca ni envía mientras tanto.
        e.vista.respuestas = {true, true};
        p.globales->IniciaLecturaGlobal();
        p.globales->IniciaEscrituraGlobal();
        QCOMPARE(e.vista.mensajes, (QStringList{kEspereIdentificacion, kEspereIdentificacion}));
        QTest::qWait(50);
        QCOMPARE(e.placa->Peticiones().size(), 1);

        // Y desconectarla deja el programa listo para otra.
        p.enlace->FinalizaEscuchaTarjeta();
        QVERIFY(!p.cadena.cliente_tarjeta);
        QCOMPARE(p.form.Estado(0), QStringLiteral("Esperando Tarjeta "));
        QCOMPARE(e.vista.mensajes.last(), kDesconectada);
    }

    // Una respuesta o un ACK que no llega, llega con CRC malo o llega tarde,
    // a mitad de una lectura o una escritura global.
    void respuestaQueFalla_data()
    {
        QTest::addColumn<QString>("falla");
        QTest::addColumn<bool>("escritura");
        QTest::addColumn<int>("tardeMs");
        QTest::addColumn<bool>("termina");          // la secuencia acaba (bien o cortada)
        QTest::addColumn<QString>("esperando");     // Variable_actual al final
        QTest::addColumn<bool>("aviso");            // "La placa no confirmó..."
        QTest::addColumn<bool>("repetirCompleta");  // el mismo comando otra vez llega al final
        QTest::newRow("lectura sin respuesta") << "sinRespuesta" << false << 0 << false << "003" << false << false;
        QTest::newRow("lectura con CRC malo") << "crcMalo" << false << 0 << false << "003" << false << true;
        QTest::newRow("escritura sin ACK") << "sinAck" << true << 0 << true << "000" << true << false;
        QTest::newRow("ACK con CRC malo") << "crcMalo" << true << 0 << true << "000" << true << true;
        QTest::newRow("ACK tardío fuera de plazo") << "ackTardio" << true << 1600 << true << "000" << true << false;
        QTest::newRow("ACK tardío en plazo") << "ackTardio" << true << 300 << true << "" << false << true;
    }
    void respuestaQueFalla()
    {
        QFETCH(QString, falla);
        QFETCH(bool, escritura);
        QFETCH(int, tardeMs);
        QFETCH(bool, termina);
        QFETCH(QString, esperando);
        QFETCH(bool, aviso);
        QFETCH(bool, repetirCompleta);
        const QString indice = escritura ? QStringLiteral("005") : QStringLiteral("003");
        EscenaLoopback e;
        Programador& p = *e.p;
        OpcionesPlaca o = OpcionesLoopback(kModelo);
        if (falla == "sinRespuesta")
            o.fallos.sinRespuesta = {indice};
        else if (falla == "crcMalo")
            o.fallos.crcMalo = {indice};
        else if (falla == "sinAck")
            o.fallos.sinAck = {indice};
        else
            o.fallos.ackTardioMs = {{indice, tardeMs}};
        e.CreaPlaca(o);
        QVERIFY(e.placa->Arranca());
        PreparaPlaca(*e.placa);
        QVERIFY(e.EsperaIdentificada());
        QVERIFY(p.cadena.Autorizado);
        p.confirmacion->MarcaEscritura(true);  // escrita antes en esta sesión
        if (escritura)
            CambiaCampos(p);
        const QStringList campos = CamposConfiguracion(p);
        e.placa->LimpiaPeticiones();

        e.vista.respuestas = {true};
        if (escritura)
            p.globales->IniciaEscrituraGlobal();
        else
            p.globales->IniciaLecturaGlobal();
        QVERIFY(p.cadena.global);
        const int plazo = p.ajustes.Entero(Clave::AckMs) + 1500;
        QCOMPARE(e.EsperaFinGlobal(plazo), termina);
        // Lo que llegue después (el ACK tardío) ya no mueve nada.
        const qsizetype enviadas = e.placa->Peticiones().size();
        EsperaQue([] { return false; }, 900);
        QCOMPARE(e.placa->Peticiones().size(), enviadas);
        QVERIFY(e.placa->EstaConectada());

        if (!esperando.isEmpty())
            QCOMPARE(p.cadena.Variable_actual, esperando);
        const QString noConfirmo = QStringLiteral("La placa no confirmó la escritura del parámetro %1 en 1 segundo.\r\n"
                                                  "La tarjeta queda marcada como no escrita.")
                                       .arg(indice);
        QCOMPARE(e.vista.mensajes, aviso ? QStringList{noConfirmo} : QStringList());
        QCOMPARE(p.confirmacion->MacEscritaEnSesion(p.placa.Mac_Add), !aviso);
        if (aviso) {
            QCOMPARE(p.form.Estado(1), QStringLiteral("Acción: Escritura no confirmada "));
            QCOMPARE(e.placa->Peticiones().last().indice, indice);
        }
        if (escritura) {
            QCOMPARE(CamposConfiguracion(p), campos);
        } else if (!termina) {
            // La lectura espera con lo leído hasta ahí; nada de la trama mala llega al campo.
            QCOMPARE(p.Campo("LabeledEdit1"), QStringLiteral("central.example.net"));
            QCOMPARE(p.Campo("LabeledEdit2"), QStringLiteral("7443"));
            QCOMPARE(p.Campo("LabeledEdit5"), QString());
            QCOMPARE(p.form.Estado(1), QStringLiteral("Acción: Leyendo ... "));
        }

        // El mismo comando empieza de nuevo desde 001.
        e.vista.respuestas = {true};
        e.vista.mensajes.clear();
        e.placa->LimpiaPeticiones();
        if (escritura)
            p.globales->IniciaEscrituraGlobal();
        else
            p.globales->IniciaLecturaGlobal();
        QVERIFY(EsperaQue([&] { return !e.placa->Peticiones().isEmpty(); }, 3000));
        QCOMPARE(e.placa->Peticiones().first().indice, QStringLiteral("001"));
        if (repetirCompleta) {
            QVERIFY(e.EsperaFinGlobal());
            QCOMPARE(e.vista.mensajes, QStringList());
            QCOMPARE(DiferenciasConPlaca(p, *e.placa), QStringList());
        }
    }

    // Doscientas conexiones a la vez en el puerto de placas: todas se
    // registran y se despiden, las peticiones van solo a la primera y después
    // una placa de verdad se usa con normalidad.
    void doscientasConexiones()
    {
        Ajustes a = AjustesLoopback();
        a.Pon(Clave::EsperaLimiteMs, 800);
        EscenaLoopback e(a);
        Programador& p = *e.p;
        std::vector<std::unique_ptr<QTcpSocket>> pares;
        for (int i = 0; i < 200; ++i) {
            pares.push_back(std::make_unique<QTcpSocket>());
            QTcpSocket* s = pares.back().get();
            // Una línea vacía nada más conectar: pasada la cola de escucha
            // del sistema, un par que calla puede quedar a medio abrir (SYN
            // cookies) y el programa nunca lo llega a ver.
            connect(s, &QTcpSocket::connected, s, [s] { s->write("\r"); });
            s->connectToHost(QHostAddress::LocalHost, e.PuertoTcp());
        }
        QVERIFY2(EsperaQue([&] { return p.enlace->ClientList.size() == 200; }, 20000),
                 qPrintable(QString::number(p.enlace->ClientList.size())));
        QVERIFY(p.cadena.cliente_tarjeta);
        QCOMPARE(p.form.Estado(0), QStringLiteral("Placa Conectada"));
        // Las demás esperan su turno sin tocar a la atendida.
        QCOMPARE(e.vista.registro.count("Placa Conectada"), 1);

        // La identificación se pide a una sola: la primera que llegó.
        auto conDatos = [&] {
            int n = 0;
            for (auto& s : pares)
                n += s->bytesAvailable() > 0 ? 1 : 0;
            return n;
        };
        QVERIFY(EsperaQue([&] { return conDatos() > 0; }, 5000));
        QTest::qWait(50);
        QCOMPARE(conDatos(), 1);
        QVERIFY(p.cadena.Leyendo_Tarjeta);

        for (auto& s : pares)
            s->disconnectFromHost();
        QVERIFY(EsperaQue([&] { return p.enlace->ClientList.isEmpty(); }, 10000));
        QVERIFY(!p.cadena.cliente_tarjeta);
        QCOMPARE(p.form.Estado(0), QStringLiteral("Esperando Tarjeta "));
        QCOMPARE(e.vista.mensajes.size(), 200);
        QCOMPARE(e.vista.mensajes.count(kDesconectada), 200);
        pares.clear();

        // La ventana de espera de aquella primera conexión se cierra a su tiempo.
        QVERIFY(EsperaQue([&] { return !p.form.Visible("FEsperaPlaca"); }, 5000));
        e.vista.mensajes.clear();
        QVERIFY(PreparaLeida(e, OpcionesLoopback(kModelo)));
        QCOMPARE(DiferenciasConPlaca(p, *e.placa), QStringList());
        QCOMPARE(e.vista.mensajes, QStringList());
    }

    // Una línea de 1 MiB sin CR se tira entera; la conexión sigue y la trama
    // buena que viene detrás se atiende.
    void lineaDeUnMegaSinCr()
    {
        EscenaLoopback e;
        Programador& p = *e.p;
        PlacaCruda placa;
        QVERIFY(placa.Conecta(e.PuertoTcp()));
        QVERIFY(placa.EsperaPeticion("#016[]"));

        placa.s.write(QByteArray(1024 * 1024, 'A'));
        QVERIFY(EsperaQue([&] { return placa.s.bytesToWrite() == 0; }, 5000));
        QTest::qWait(50);
        QVERIFY(p.cadena.cliente_tarjeta);
        QCOMPARE(p.cadena.Variable_actual, QStringLiteral("016"));
        placa.s.write("\r");
        placa.Contesta("#016[846203917]");
        QVERIFY(placa.EsperaPeticion("#017[]"));
        QCOMPARE(p.placa.CodigoVerificacion, QStringLiteral("846203917"));
        QVERIFY(p.despachador->dato.size() < 100);

        // Otra vez, y esta vez cuelga con la línea a medias.
        placa.Contesta("#017[QRL-LAN1]");
        QVERIFY(placa.EsperaPeticion("#018[]"));
        placa.s.write(QByteArray(1024 * 1024, 'B'));
        placa.s.flush();
        placa.s.disconnectFromHost();
        QVERIFY(EsperaQue([&] { return !p.cadena.cliente_tarjeta; }, 5000));
        QCOMPARE(e.vista.mensajes.last(), kDesconectada);
        QCOMPARE(p.Campo("LabeledEdit3"), QStringLiteral("QRL-LAN1"));
    }

    // Puerto de placas ocupado por otro programa: no se escucha, sin aviso ni
    // registro; al liberarse, la siguiente búsqueda vuelve a escuchar.
    void puertoTcpOcupado()
    {
        QTcpServer ocupante;
        QVERIFY(ocupante.listen(QHostAddress::LocalHost, 0));
        Ajustes a = AjustesLoopback();
        a.Pon(Clave::PuertoTcp, ocupante.serverPort());
        a.Pon(Clave::PuertoUdp, PuertoUdpLibre());
        EscenaLoopback e(a);
        Programador& p = *e.p;
        QVERIFY(!p.enlace->escucha);
        QCOMPARE(p.form.Estado(0), QStringLiteral("Esperando Tarjeta "));
        QVERIFY(e.vista.mensajes.isEmpty());
        QVERIFY(e.vista.registro.isEmpty());

        // La placa que llama atiende al otro programa, no a este.
        OpcionesPlaca o = OpcionesLoopback(kModelo);
        o.puerto = ocupante.serverPort();
        PlacaSimulada placa(o, Ajustes());
        QVERIFY(placa.Arranca());
        QVERIFY(EsperaQue([&] { return ocupante.hasPendingConnections(); }, 5000));
        QTest::qWait(50);
        QVERIFY(!p.cadena.cliente_tarjeta);
        placa.Detiene();

        ocupante.close();
        p.form.PonElementos(ControlBuscar::Red, {QStringLiteral("127.0.0.1")});
        QVERIFY(p.espera->Pulsa(QStringLiteral("ToolButton8")));
        QVERIFY(p.enlace->escucha);
        QCOMPARE(p.enlace->WSocketServer2().Puerto(), a.Entero(Clave::PuertoTcp));
        p.buscador->Button2Click();
    }

    // Puerto de búsqueda ocupado sin compartir: la búsqueda sale igual, se
    // dice que no se pueden recibir respuestas y todo termina en orden.
    void puertoUdpOcupado()
    {
        const quint16 puerto = PuertoUdpLibre();
        QUdpSocket ocupante;
        QVERIFY(ocupante.bind(QHostAddress::AnyIPv4, puerto, QUdpSocket::DontShareAddress));
        Ajustes a = AjustesLoopback();
        a.Pon(Clave::PuertoUdp, puerto);
        EscenaLoopback e(a);
        Programador& p = *e.p;
        p.form.PonElementos(ControlBuscar::Red, {QStringLiteral("127.0.0.1")});
        QVERIFY(p.espera->Pulsa(QStringLiteral("ToolButton8")));
        QVERIFY(p.form.Visible(ControlBuscar::Ventana));
        QVERIFY(!p.buscador->EscuchaActiva());
        QCOMPARE(p.form.Texto(ControlBuscar::Estado),
                 QStringLiteral("Búsqueda enviada, pero el puerto UDP %1 está ocupado por otro programa: "
                                "no se pueden recibir respuestas.")
                     .arg(puerto));
        QVERIFY(e.vista.registro.filter(QStringLiteral("No se pudo abrir el puerto UDP %1: ").arg(puerto)).size() == 1);
        QVERIFY(EsperaQue([&] { return !p.buscador->Buscando(); }, 5000));
        QCOMPARE(p.buscador->Tarjetas().Cuenta(), 0);
        QVERIFY(!p.form.Habilitado(ControlBuscar::Conectar));
        QVERIFY(p.form.Habilitado(ControlBuscar::Buscar));
        QVERIFY(e.vista.mensajes.isEmpty());
        QVERIFY(p.enlace->escucha);
        p.buscador->Button2Click();
        QVERIFY(!p.form.Visible(ControlBuscar::Ventana));
    }

    // Diez mil respuestas de búsqueda mientras una placa está conectada y
    // leída: el bucle de eventos sigue girando, la lista queda acotada y los
    // campos no cambian. La demora se anota; la cifra la vigilan los bancos.
    void inundacionDeRespuestas()
    {
        const quint16 puerto = PuertoUdpLibre();
        Ajustes a = AjustesLoopback();
        a.Pon(Clave::PuertoUdp, puerto);
        a.Pon(Clave::BusquedaMs, 4000);
        EscenaLoopback e(a);
        Programador& p = *e.p;
        p.form.PonElementos(ControlBuscar::Red, {QStringLiteral("127.0.0.1")});
        QVERIFY(PreparaLeida(e, OpcionesLoopback(kModelo)));
        const QStringList campos = CamposConfiguracion(p);

        p.form.PonVisible(ControlBuscar::Ventana, true);
        QVERIFY(p.buscador->Buscando());
        QVERIFY(p.buscador->EscuchaActiva());
        MedidorBucle medidor(10);
        std::atomic<int> enviadas{0};
        std::thread emisor([&] {
            QUdpSocket s;
            for (int i = 0; i < 10000; ++i) {
                const QByteArray d = "QUOREL_INFO:AA:BB:"
                    + QString::asprintf("%02X:%02X:%02X:%02X", (i >> 24) & 0xFF, (i >> 16) & 0xFF, (i >> 8) & 0xFF, i & 0xFF)
                          .toLatin1()
                    + ";QRL-LAN1;1.0;S" + QByteArray::number(i) + ";127.0.0.3";
                if (s.writeDatagram(d, QHostAddress::LocalHost, puerto) == d.size())
                    ++enviadas;
            }
        });
        const bool acabo = EsperaQue([&] { return !p.buscador->Buscando(); }, 15000);
        emisor.join();
        QVERIFY(acabo);
        qInfo("inundación: %d datagramas enviados, %d placas en la lista, mayor demora del temporizador de 10 ms: %lld ms",
              enviadas.load(), p.buscador->Tarjetas().Cuenta(), medidor.MayorRetrasoMs());
        QVERIFY(p.buscador->Tarjetas().Cuenta() > 0);
        QVERIFY(p.buscador->Tarjetas().Cuenta() <= TarjetasEncontradas::MAX_TARJETAS);
        QCOMPARE(CamposConfiguracion(p), campos);
        QVERIFY(p.cadena.cliente_tarjeta);
        QVERIFY(e.vista.mensajes.isEmpty());

        // La placa sigue atendida con normalidad.
        p.buscador->Button2Click();
        QVERIFY(e.LecturaGlobal());
        QCOMPARE(CamposConfiguracion(p), campos);
    }
};

QTEST_GUILESS_MAIN(TstFallosEnlace)
#include "tst_fallos_enlace.moc"

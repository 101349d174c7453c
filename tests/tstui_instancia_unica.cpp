// Un solo programa por usuario: el segundo arranque entrega su .qrl a la
// ventana que ya corre y termina con 0; un socket que dejó un programa caído
// no impide arrancar; dos arranques a la vez acaban con una sola ventana.
// Con programador-quorel de verdad (QUOREL_VENTANA), cada uno con su casa y
// su carpeta de ejecución.
#include <QtTest>

#include <QLineEdit>
#include <QLocalSocket>
#include <QProcess>
#include <QTcpServer>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include "apoyo/ClavePrueba.h"
#include "apoyo/MontajeVentana.h"
#include "app/CuadrosMensaje.h"
#include "app/InstanciaUnica.h"

namespace {
const QByteArray kQrl = "[Servidor]\r\nServidor1=desde.el.archivo\r\nPuerto1=7001\r\n";
constexpr int kPlazoMs = 60000;

quint16 PuertoTcpLibre()
{
    QTcpServer s;
    return s.listen(QHostAddress::LocalHost, 0) ? s.serverPort() : 0;
}

// Una casa y una carpeta de ejecución de usar y tirar, y los programas que
// arrancan en ellas; los que sigan vivos se matan al final.
class Escritorio {
public:
    Escritorio()
    {
        ejecucion_ = casa_.path() + QStringLiteral("/ejecucion");
        QDir().mkpath(ejecucion_);
        QFile::setPermissions(ejecucion_, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        // La ventana escucha a las placas solo en loopback, en un puerto libre.
        QFile ajustes(casa_.path() + QStringLiteral("/ajustes.ini"));
        if (ajustes.open(QIODevice::WriteOnly))
            ajustes.write(QStringLiteral("[Red]\nDireccionEscucha=127.0.0.1\nPuertoTcp=%1\nDifusionGeneral=127.255.255.255\n"
                                         "DifusionSubred=false\n")
                              .arg(PuertoTcpLibre())
                              .toUtf8());
    }
    ~Escritorio()
    {
        for (QProcess* q : std::as_const(procesos_)) {
            q->kill();
            q->waitForFinished(5000);
            delete q;
        }
    }
    QString Ejecucion() const { return ejecucion_; }
    QString Socket() const { return ejecucion_ + QStringLiteral("/programador-quorel.socket"); }
    QString Archivo(const QString& nombre, const QByteArray& bytes) const
    {
        QFile f(casa_.path() + u'/' + nombre);
        if (f.open(QIODevice::WriteOnly))
            f.write(bytes);
        return f.fileName();
    }
    QProcess* Arranca(const QStringList& args)
    {
        auto* q = new QProcess;
        QProcessEnvironment e = QProcessEnvironment::systemEnvironment();
        const QString casa = casa_.path();
        e.insert(QStringLiteral("HOME"), casa);
        e.insert(QStringLiteral("XDG_CONFIG_HOME"), casa + QStringLiteral("/.config"));
        e.insert(QStringLiteral("XDG_DATA_HOME"), casa + QStringLiteral("/.local/share"));
        e.insert(QStringLiteral("XDG_CACHE_HOME"), casa + QStringLiteral("/.cache"));
        e.insert(QStringLiteral("XDG_STATE_HOME"), casa + QStringLiteral("/.local/state"));
        e.insert(QStringLiteral("XDG_RUNTIME_DIR"), ejecucion_);
        e.insert(QStringLiteral("QUOREL_AJUSTES"), casa + QStringLiteral("/ajustes.ini"));
        e.insert(QStringLiteral("QUOREL_CARPETA_CLAVE"), casa + QStringLiteral("/clave"));
        e.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        q->setProcessEnvironment(e);
        // Con el archivo relativo a su carpeta, como desde una terminal.
        q->setWorkingDirectory(casa);
        q->setProcessChannelMode(QProcess::ForwardedErrorChannel);
        q->start(qEnvironmentVariable("QUOREL_VENTANA"), args);
        procesos_.append(q);
        return q;
    }

private:
    QTemporaryDir casa_;
    QString ejecucion_;
    QList<QProcess*> procesos_;
};

bool EsEscuchando(const QString& socket)
{
    QLocalSocket s;
    s.connectToServer(socket);
    return s.waitForConnected(1000);
}

// Un socket como el que deja un programa que murió sin cerrarlo: el archivo
// está, nadie escucha.
bool DejaSocketAbandonado(const QString& ruta)
{
    const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un dir{};
    dir.sun_family = AF_UNIX;
    const QByteArray r = QFile::encodeName(ruta);
    if (fd < 0 || r.size() >= qsizetype(sizeof(dir.sun_path)))
        return false;
    std::memcpy(dir.sun_path, r.constData(), r.size());
    const bool ok = ::bind(fd, reinterpret_cast<sockaddr*>(&dir), sizeof(dir)) == 0;
    ::close(fd);
    return ok && QFileInfo::exists(ruta);
}
}  // namespace

class TstuiInstanciaUnica : public QObject {
    Q_OBJECT
    ClavePrueba clave_;

private slots:
    void initTestCase()
    {
        QVERIFY(clave_.EsValida());
        QVERIFY2(QFileInfo::exists(qEnvironmentVariable("QUOREL_VENTANA")), "QUOREL_VENTANA no indica el programa");
        CuadrosMensaje::PonRespuestaPorOmision(QMessageBox::Ok);
    }
    void cleanupTestCase() { CuadrosMensaje::Reinicia(); }

    // La ventana de esta prueba escucha; el programa de verdad arrancado con
    // un .qrl (relativo a su carpeta) se lo entrega, termina con 0 y la
    // ventana lo tiene abierto, al frente.
    void elSegundoEntregaSuArchivo()
    {
        Escritorio escritorio;
        InstanciaUnica instancia(escritorio.Ejecucion());
        QCOMPARE(instancia.Decide(QString()), InstanciaUnica::Papel::Primera);
        QVERIFY(instancia.EsEscuchando());
        MontajeVentana<> m;
        QVERIFY(m.Muestra());
        connect(&instancia, &InstanciaUnica::Pedida, m.ventana.get(), &TForm1::RecibeArchivo);
        escritorio.Archivo(QStringLiteral("obra.qrl"), kQrl);

        QProcess* segundo = escritorio.Arranca({QStringLiteral("obra.qrl")});
        QTRY_COMPARE_WITH_TIMEOUT(segundo->state(), QProcess::NotRunning, kPlazoMs);
        QCOMPARE(segundo->exitStatus(), QProcess::NormalExit);
        QCOMPARE(segundo->exitCode(), 0);
        QTRY_COMPARE(m.Busca<QLineEdit>(QStringLiteral("LabeledEdit1"))->text(), QStringLiteral("desde.el.archivo"));
    }

    // Dos programas de verdad: el primero se queda, el segundo (con o sin
    // archivo) entrega y termina con 0; y el primero sigue escuchando.
    void dosProgramas_data()
    {
        QTest::addColumn<bool>("abandonado");  // un programa anterior murió sin quitar su socket
        QTest::addColumn<bool>("aLaVez");
        QTest::addColumn<bool>("conArchivo");
        QTest::newRow("uno tras otro, con archivo") << false << false << true;
        QTest::newRow("uno tras otro, sin archivo") << false << false << false;
        QTest::newRow("socket abandonado") << true << false << true;
        QTest::newRow("a la vez") << false << true << true;
    }
    void dosProgramas()
    {
        QFETCH(bool, abandonado);
        QFETCH(bool, aLaVez);
        QFETCH(bool, conArchivo);
        Escritorio escritorio;
        if (abandonado)
            QVERIFY(DejaSocketAbandonado(escritorio.Socket()));
        const QString archivo = escritorio.Archivo(QStringLiteral("obra.qrl"), kQrl);
        const QStringList args = conArchivo ? QStringList{archivo} : QStringList{};

        QProcess* primero = escritorio.Arranca(args);
        if (!aLaVez)
            QTRY_VERIFY_WITH_TIMEOUT(EsEscuchando(escritorio.Socket()), kPlazoMs);
        QProcess* segundo = escritorio.Arranca(args);
        // Uno de los dos termina con 0; el otro es la ventana.
        QTRY_VERIFY_WITH_TIMEOUT(primero->state() == QProcess::NotRunning || segundo->state() == QProcess::NotRunning, kPlazoMs);
        QProcess* termina = primero->state() == QProcess::NotRunning ? primero : segundo;
        QProcess* ventana = termina == primero ? segundo : primero;
        if (!aLaVez)
            QCOMPARE(termina, segundo);
        QCOMPARE(termina->exitStatus(), QProcess::NormalExit);
        QCOMPARE(termina->exitCode(), 0);
        QVERIFY(!ventana->waitForFinished(500));
        QVERIFY(EsEscuchando(escritorio.Socket()));
    }
};

QTEST_MAIN(TstuiInstanciaUnica)
#include "tstui_instancia_unica.moc"

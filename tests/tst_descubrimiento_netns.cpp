// Una búsqueda de verdad, con difusiones reales, entre dos espacios de nombres
// de red unidos por un par veth: el del PC y el de una placa de prueba. Las
// difusiones (también la de 255.255.255.255) nunca salen de esos espacios.
// Crear espacios de nombres requiere root; donde no se puede, la prueba se salta.
// Los espacios de nombres de red son de Linux: en otros sistemas, también.
#include <QNetworkDatagram>
#include <QProcess>
#include <QStandardPaths>
#include <QTcpSocket>
#include <QUdpSocket>
#include <QtTest>

#include "apoyo/Banco.h"
#include "discovery/BuscarPlaca.h"
#include "discovery/EsperaPlaca.h"

#ifdef Q_OS_LINUX
#include <fcntl.h>
#include <sched.h>
#include <unistd.h>

namespace {
const QString kIpPc = QStringLiteral("10.213.0.1");
const QString kIpPlaca = QStringLiteral("10.213.0.2");

bool Ip(const QStringList& argumentos, QString* error = nullptr)
{
    QProcess ip;
    ip.start(QStringLiteral("ip"), argumentos);
    const bool ok = ip.waitForFinished(10000) && ip.exitStatus() == QProcess::NormalExit && ip.exitCode() == 0;
    if (!ok && error)
        *error = QStringLiteral("ip ") + argumentos.join(QLatin1Char(' ')) + QStringLiteral(": ")
            + QString::fromLocal8Bit(ip.readAllStandardError()).trimmed();
    return ok;
}

// Los dos espacios y el par veth; se borran al salir pase lo que pase (borrar
// un espacio borra también su extremo del par).
class Espacios {
public:
    Espacios()
    {
        const QString sufijo = QString::number(::getpid());
        pc = QStringLiteral("qrlpc") + sufijo;
        placa = QStringLiteral("qrlpl") + sufijo;
        vethPc = QStringLiteral("vqpc") + sufijo;
        vethPlaca = QStringLiteral("vqpl") + sufijo;
    }
    ~Espacios() { Borra(); }

    bool Crea(QString* error)
    {
        if (!Ip({"netns", "add", pc}, error))
            return false;
        creados_.append(pc);
        if (!Ip({"netns", "add", placa}, error))
            return false;
        creados_.append(placa);
        const QList<QStringList> ordenes = {
            {"link", "add", vethPc, "type", "veth", "peer", "name", vethPlaca},
            {"link", "set", vethPc, "netns", pc},
            {"link", "set", vethPlaca, "netns", placa},
            {"-n", pc, "addr", "add", kIpPc + "/24", "brd", "+", "dev", vethPc},
            {"-n", placa, "addr", "add", kIpPlaca + "/24", "brd", "+", "dev", vethPlaca},
            {"-n", pc, "link", "set", vethPc, "up"},
            {"-n", placa, "link", "set", vethPlaca, "up"},
            // Sin ruta por omisión la difusión general no tiene por dónde salir.
            {"-n", pc, "route", "add", "default", "dev", vethPc},
            {"-n", placa, "route", "add", "default", "dev", vethPlaca},
        };
        for (const QStringList& o : ordenes)
            if (!Ip(o, error))
                return false;
        return true;
    }

    void Borra()
    {
        while (!creados_.isEmpty())
            Ip({"netns", "del", creados_.takeLast()});
        // Por si el par quedó creado sin llegar a moverse a los espacios.
        Ip({"link", "del", vethPc});
    }

    QString pc, placa, vethPc, vethPlaca;

private:
    QStringList creados_;
};

// Mueve el hilo a otro espacio de nombres de red y lo devuelve al suyo al salir.
// Los sockets quedan en el espacio en que se crean, así que basta con estar en
// el bueno al ligarlos o al conectar.
class Hilo {
public:
    Hilo() : original_(::open("/proc/thread-self/ns/net", O_RDONLY | O_CLOEXEC)) {}
    ~Hilo()
    {
        if (original_ >= 0) {
            Vuelve();
            ::close(original_);
        }
    }
    bool EntraEn(const QString& espacio)
    {
        const QByteArray ruta = QByteArrayLiteral("/var/run/netns/") + espacio.toLocal8Bit();
        const int fd = ::open(ruta.constData(), O_RDONLY | O_CLOEXEC);
        if (fd < 0)
            return false;
        const bool ok = ::setns(fd, CLONE_NEWNET) == 0;
        ::close(fd);
        return ok;
    }
    bool Vuelve() { return original_ >= 0 && ::setns(original_, CLONE_NEWNET) == 0; }
    bool Valido() const { return original_ >= 0; }

private:
    int original_;
};

QNetworkDatagram Espera(QUdpSocket& s, const char* inicio, int ms = 5000)
{
    QElapsedTimer t;
    t.start();
    while (t.elapsed() < ms) {
        while (s.hasPendingDatagrams()) {
            QNetworkDatagram d = s.receiveDatagram();
            if (d.data().startsWith(inicio))
                return d;
        }
        QTest::qWait(5);
    }
    return {};
}
}
#endif

class TstDescubrimientoNetns : public QObject {
    Q_OBJECT
private slots:
    void busquedaRealConDifusion()
    {
#ifndef Q_OS_LINUX
        QSKIP("los espacios de nombres de red solo existen en Linux");
#else
        if (::geteuid() != 0)
            QSKIP("hace falta root para crear espacios de nombres de red (ip netns add)");
        if (QStandardPaths::findExecutable(QStringLiteral("ip")).isEmpty())
            QSKIP("no está la orden ip (iproute2)");
        Espacios espacios;
        QString error;
        if (!espacios.Crea(&error))
            QSKIP(qPrintable(QStringLiteral("no se pudieron crear los espacios de nombres de red: ") + error));
        // Se declara después: al salir, el hilo vuelve a su espacio antes de borrar los de la prueba.
        Hilo hilo;
        QVERIFY(hilo.Valido());

        // La placa de prueba, en su espacio, con los puertos de siempre.
        QVERIFY(hilo.EntraEn(espacios.placa));
        QUdpSocket placa;
        QVERIFY(placa.bind(QHostAddress::AnyIPv4, 5000, QUdpSocket::ShareAddress | QUdpSocket::ReuseAddressHint));

        // El programador, en el espacio del PC, con los destinos de difusión reales.
        QVERIFY(hilo.EntraEn(espacios.pc));
        QStringList redes;
        LocalIPList(redes);
        QCOMPARE(redes, QStringList{kIpPc});

        Banco b;
        Programador& p = *b.p;
        p.ajustes.Pon(Clave::DireccionEscucha, QStringLiteral("0.0.0.0"));
        p.ajustes.Pon(Clave::DifusionGeneral, QStringLiteral("255.255.255.255"));
        p.ajustes.Pon(Clave::DifusionSubred, true);
        p.buscador->AgregaRedesLocales();
        QCOMPARE(p.form.Elementos(ControlBuscar::Red), QStringList{kIpPc});

        QVERIFY(p.espera->Pulsa(QStringLiteral("BuscarPlaca1")));
        QVERIFY(p.form.Visible(ControlBuscar::Ventana));
        QVERIFY(p.buscador->EscuchaActiva());
        QCOMPARE(p.form.Texto(ControlBuscar::Red), kIpPc);

        // La búsqueda llega por la difusión de la subred, desde el puerto 5000.
        const QNetworkDatagram busqueda = Espera(placa, "QUOREL_BUSCAR:");
        QCOMPARE(busqueda.data(), QByteArray("QUOREL_BUSCAR:10.213.0.1;"));
        QCOMPARE(busqueda.senderAddress(), QHostAddress(kIpPc));
        QCOMPARE(busqueda.senderPort(), 5000);
        if (!busqueda.destinationAddress().isNull())
            QCOMPARE(busqueda.destinationAddress(), QHostAddress(QStringLiteral("10.213.0.255")));

        // La placa contesta a quien preguntó, sin su IP: vale la de origen.
        placa.writeDatagram("QUOREL_INFO:02:00:00:aa:bb:cc;QRL-GSM3;2.10;Q42;", busqueda.senderAddress(),
                            quint16(busqueda.senderPort()));
        QTRY_COMPARE(p.buscador->Tarjetas().Cuenta(), 1);
        const TarjetaEncontrada& t = p.buscador->Tarjetas().Fila(0);
        QCOMPARE(t.MAC, QStringLiteral("02:00:00:AA:BB:CC"));
        QCOMPARE(t.IP, kIpPlaca);
        b.reloj.Avanza(3000);
        QVERIFY(p.form.Habilitado(ControlBuscar::Conectar));

        // La orden de conexión va a 255.255.255.255 y cruza el par veth.
        QVERIFY(p.buscador->Pulsa(ControlBuscar::Conectar));
        const QNetworkDatagram orden = Espera(placa, "QUOREL:");
        QCOMPARE(orden.data(), QByteArray("QUOREL:10.213.0.1;02:00:00:AA:BB:CC;"));
        QVERIFY(p.espera->EsperandoConexion());

        // Y la placa se conecta a la dirección que trae la orden.
        QVERIFY(hilo.EntraEn(espacios.placa));
        QTcpSocket tcp;
        tcp.connectToHost(QHostAddress(kIpPc), 9880);
        QVERIFY(hilo.EntraEn(espacios.pc));
        QTRY_VERIFY(p.cadena.cliente_tarjeta);
        QVERIFY(!p.espera->EsperandoConexion());
        QVERIFY(p.form.Visible(ControlEspera::Ventana));
        QVERIFY(!p.form.Visible(ControlEspera::Indicador));
        QVERIFY(hilo.Vuelve());
#endif
    }
};

QTEST_GUILESS_MAIN(TstDescubrimientoNetns)
#include "tst_descubrimiento_netns.moc"

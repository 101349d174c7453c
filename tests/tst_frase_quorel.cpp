// Una plantilla que viaja de un PC a otro con quorel: se exporta en una casa
// (HOME, carpeta de clave) con contraseñas protegidas con la clave de esa
// cuenta, se programa una placa simulada desde otra casa que nunca tuvo clave
// ni almacén del escritorio, y un lote corre en una tercera. Ejecutables de
// verdad (quorel, placa-simulada) en loopback.
//
// Las exportaciones de quorel usan los parámetros medidos de Argon2id (medio
// segundo cada vez): es lo que se prueba. La celda del plan se sella aquí con
// los más ligeros, que van escritos en la propia celda.
#include <QtTest>

#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTcpServer>
#include <QTemporaryDir>
#include <memory>
#include <vector>

#include "apoyo/Banco.h"
#include "apoyo/EjecucionPrograma.h"
#include "base/Controles.h"
#include "link/Codigo1252.h"
#include "persist/AlmacenClave.h"
#include "persist/ArchivoConfiguracion.h"
#include "persist/FraseArchivo.h"
#include "persist/Secretos.h"

namespace {
constexpr int kPlazoMs = 60000;
const QString kFrase = QStringLiteral("la obra de la calle mayor");
const QString kMac1 = QStringLiteral("00:1E:C0:10:00:01");
const QString kMac2 = QStringLiteral("00:1E:C0:10:00:02");

// Una cuenta de usuario en un PC: su HOME, su carpeta de clave, sin bus de
// sesión (ningún almacén del escritorio).
struct Casa {
    explicit Casa(const QString& raiz) : raiz(raiz)
    {
        QDir().mkpath(raiz);
        entorno = QProcessEnvironment::systemEnvironment();
        entorno.insert(QStringLiteral("HOME"), raiz);
        entorno.insert(QStringLiteral("XDG_CONFIG_HOME"), raiz + QStringLiteral("/.config"));
        entorno.insert(QStringLiteral("XDG_DATA_HOME"), raiz + QStringLiteral("/.local/share"));
        entorno.insert(QStringLiteral("QUOREL_CARPETA_CLAVE"), Clave());
        entorno.insert(QStringLiteral("QUOREL_CARPETA_HISTORIAL"), raiz + QStringLiteral("/historial"));
        entorno.remove(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"));
        entorno.remove(QStringLiteral("QUOREL_FRASE"));
    }
    QString Clave() const { return raiz + QStringLiteral("/clave"); }
    QString raiz;
    QProcessEnvironment entorno;
};

class Escena {
public:
    Escena()
    {
        QFile f(dir.filePath(QStringLiteral("ajustes.ini")));
        if (f.open(QIODevice::WriteOnly))
            f.write("[Red]\nDireccionEscucha=127.0.0.1\nDifusionGeneral=127.0.0.2\nDifusionSubred=false\n"
                    "[Tiempos]\nPausaMs=10\nPausaLargaMs=10\nAckMs=800\n");
        ajustes = f.fileName();
        tcp = PuertoTcpLibre();
    }
    QString Ruta(const QString& nombre) const { return dir.filePath(nombre); }
    void Escribe(const QString& nombre, const QByteArray& bytes)
    {
        QFile f(Ruta(nombre));
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    }
    QByteArray Lee(const QString& nombre) const
    {
        QFile f(Ruta(nombre));
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    // Se conecta directa a quorel y termina al cerrarse la conexión; su
    // memoria queda en placaN.json.
    QProcess* Placa(const QString& modelo, const QString& mac)
    {
        const int n = placas.Cuantas() + 1;
        return placas.Lanza({"--modelo", modelo, "--mac", mac, "--estado", Ruta(QStringLiteral("placa%1.json").arg(n)),
                             "--puerto", QString::number(tcp), "--retardo-respuesta-ms", "0", "--reintento-ms", "50",
                             "--reintento-total-ms", "20000", "--reinicio-ms", "300", "--directo", "--una-vez"});
    }
    QJsonObject Memoria(int n) const { return QJsonDocument::fromJson(Lee(QStringLiteral("placa%1.json").arg(n))).object(); }

    // quorel en esa casa; frase: la de QUOREL_FRASE (vacía: ninguna).
    Resultado Quorel(const Casa& casa, QStringList args, const QString& frase = QString())
    {
        QProcessEnvironment entorno = casa.entorno;
        entorno.insert(QStringLiteral("QUOREL_AJUSTES"), ajustes);
        if (!frase.isNull())
            entorno.insert(QStringLiteral("QUOREL_FRASE"), frase);
        if (args.value(0) != QLatin1String("exportar"))
            args << "--puerto-tcp" << QString::number(tcp) << "--espera"
                 << "8"
                 << "--espera-identificacion"
                 << "0.1"
                 << "--espera-respuesta"
                 << "2";
        Ejecucion e = EjecucionQuorel(args, entorno, dir.path());
        e.sinEntrada = true;  // sin terminal: nada se puede teclear
        e.plazoMs = kPlazoMs;
        return EjecutaPrograma(e);
    }
    bool EsperaFin(QProcess* p) { return p->state() == QProcess::NotRunning || p->waitForFinished(10000); }

    QTemporaryDir dir;
    QString ajustes;
    quint16 tcp = 0;
    PlacasSimuladas placas;
};

// La plantilla de la casa A: la de una QRL-AIR2 de una obra, guardada como
// lo hace la ventana, con las contraseñas protegidas con la clave de esa cuenta.
void GuardaPlantilla(const Casa& a, const QString& ruta)
{
    const QString claro = ruta + QStringLiteral(".claro");
    QFile f(claro);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(ACodigo1252(
        QStringLiteral("[COMUNICADOR]\r\nMOD=QRL-AIR2\r\n"
                       "[Servidor]\r\nServidor1=central.example.com\r\nPuerto1=7001\r\nProtocolo1=SIA\r\nServidor2=\r\n"
                       "Puerto2=80\r\nProtocolo2=SIA\r\nServidor3=\r\nPuerto3=80\r\nProtocolo3=TALMO\r\nKEEPALIVE=120\r\n"
                       "[Red]\r\nDHCP=ON\r\nIP=192.168.1.1\r\nGW=192.168.1.254\r\nDNSP=8.8.8.8\r\nDNSS=4.4.4.4\r\n"
                       "MSK=255.255.255.0\r\n[NTP]\r\nNTPS=pool.ntp.org\r\nTZ=(UTC-06:00)\r\n"
                       "[CUENTA]\r\nCUENTA=5555\r\nCOVE=123123123\r\nREPA1=SI\r\n"
                       "[ENTRADA]\r\nCORE1=130\r\nCODPA1=01\r\nCODZO1=009\r\nCORE2=130\r\nCODPA2=01\r\nCODZO2=010\r\n"
                       "[WIFI]\r\nSSID1=Oficina\r\nCONT1=clave-oficina-ñ\r\nSSID2=Taller\r\nCONT2=clave-taller\r\n")));
    f.close();
    Banco b;
    b.p->archivo->PonAlmacenClave(std::make_unique<AlmacenClave>(AlmacenClave::Opciones{a.Clave(), false}));
    const EstadoArchivo c = b.p->archivo->CargaConfiguracion(claro);
    QVERIFY2(c.ok, qPrintable(c.mensaje));
    b.p->PonCampo(Control::ModeloPlaca, QStringLiteral("QRL-AIR2"));
    const EstadoArchivo e = b.p->archivo->GuardaConfiguracion(ruta);
    QVERIFY2(e.ok, qPrintable(e.mensaje));
    QFile::remove(claro);
}
}

class TstFraseQuorel : public QObject {
    Q_OBJECT
private slots:
    void initTestCase()
    {
        QVERIFY2(QFileInfo::exists(qEnvironmentVariable("QUOREL_CLI")), "falta QUOREL_CLI");
        QVERIFY2(QFileInfo::exists(qEnvironmentVariable("QUOREL_PLACA_SIMULADA")), "falta QUOREL_PLACA_SIMULADA");
        qputenv("QUOREL_CARPETA_CLAVE", QByteArray("/nonexistent/quorel-prueba"));
    }

    // Exportado en A, programado desde B (sin clave ni almacén), en lote desde
    // C; una frase equivocada no programa nada.
    void plantillaDeUnPcAOtro()
    {
        Escena e;
        const Casa a(e.Ruta("casa-a")), b(e.Ruta("casa-b")), c(e.Ruta("casa-c"));
        GuardaPlantilla(a, e.Ruta("plantilla.qrl"));
        QVERIFY(e.Lee("plantilla.qrl").contains(kMarcaSecreto));

        Resultado r = e.Quorel(a, {"exportar", "plantilla.qrl", "otro-equipo.qrl"}, kFrase);
        VERIFICA_SALIDA(r, 0);
        const QByteArray exportado = e.Lee("otro-equipo.qrl");
        QVERIFY(exportado.contains("[FRASE]"));
        QVERIFY(!exportado.contains(kMarcaSecreto));
        QVERIFY(!exportado.contains("clave-oficina") && !exportado.contains("clave-taller") && !exportado.contains("123123123"));
        QVERIFY(exportado.contains("SSID1=Oficina"));

        // Con la frase equivocada no se llama a ninguna placa.
        r = e.Quorel(b, {"programar", "otro-equipo.qrl", "--directo", "--si"}, QStringLiteral("la obra de la calle menor"));
        VERIFICA_SALIDA(r, 5);
        QVERIFY2(r.errores.contains("la frase no es la correcta"), qPrintable(r.errores));
        // Sin frase ni terminal, tampoco.
        r = e.Quorel(b, {"programar", "otro-equipo.qrl", "--directo", "--si"});
        VERIFICA_SALIDA(r, 5);
        QVERIFY2(r.errores.contains("no se indicó ninguna"), qPrintable(r.errores));

        QProcess* placa = e.Placa("QRL-AIR2", kMac1);
        r = e.Quorel(b, {"programar", "otro-equipo.qrl", "--directo", "--si"}, kFrase);
        VERIFICA_SALIDA(r, 0);
        QVERIFY(e.EsperaFin(placa));
        QJsonObject m = e.Memoria(1);
        QCOMPARE(m.value("046").toString(), QStringLiteral("clave-oficina-ñ"));
        QCOMPARE(m.value("049").toString(), QStringLiteral("clave-taller"));
        QCOMPARE(m.value("016").toString(), QStringLiteral("123123123"));
        for (const QString& texto : {r.salida, r.errores})
            QVERIFY(!texto.contains("clave-oficina") && !texto.contains(kFrase));

        // Lote en C: el archivo para otro equipo y una celda sellada con la
        // misma frase; la frase de un archivo, --frase-archivo.
        const ParametrosFrase ligeros = ParametrosFrase::Ligeros();
        QString texto = kFrase;
        const std::unique_ptr<ClaveFrase> clave = ClaveFrase::Deriva(*FraseSecreta::DeTexto(texto), ligeros);
        QVERIFY(clave);
        const QByteArray celda = SellaCeldaConFrase("clave-de-la-fila-2", "WIFI/CONT2", *clave, ligeros);
        e.Escribe("plan.csv",
                  "MAC;ARCHIVO;WIFI/CONT2\r\n" + kMac1.toLatin1() + ";otro-equipo.qrl;\r\n" + kMac2.toLatin1()
                      + ";otro-equipo.qrl;" + celda + "\r\n");
        e.Escribe("frase.txt", kFrase.toUtf8() + "\n");
        QProcess* p1 = e.Placa("QRL-AIR2", kMac1);
        QProcess* p2 = e.Placa("QRL-AIR2", kMac2);
        r = e.Quorel(c, {"lote", "plan.csv", "--directo", "--si", "--frase-archivo", e.Ruta("frase.txt")});
        VERIFICA_SALIDA(r, 0);
        QVERIFY(e.EsperaFin(p1) && e.EsperaFin(p2));
        QCOMPARE(e.Memoria(2).value("046").toString(), QStringLiteral("clave-oficina-ñ"));
        QCOMPARE(e.Memoria(2).value("049").toString(), QStringLiteral("clave-taller"));
        QCOMPARE(e.Memoria(3).value("046").toString(), QStringLiteral("clave-oficina-ñ"));
        QCOMPARE(e.Memoria(3).value("049").toString(), QStringLiteral("clave-de-la-fila-2"));
    }

    // Lo que exportar no hace: ni una frase débil, ni una en la línea de
    // órdenes, ni sin frase, ni encima del archivo de origen.
    void exportarRechaza_data()
    {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<QString>("frase");  // QUOREL_FRASE; nula: ninguna
        QTest::addColumn<int>("codigo");
        QTest::addColumn<QString>("mensaje");
        QTest::newRow("débil") << QStringList{"exportar", "plantilla.qrl", "x.qrl"} << "corta-11-ch" << 1 << "al menos 12";
        QTest::newRow("en la línea de órdenes") << QStringList{"exportar", "plantilla.qrl", "x.qrl", "--frase", kFrase}
                                                << QString() << 1 << "no se escribe en la línea de órdenes";
        QTest::newRow("pegada") << QStringList{"exportar", "plantilla.qrl", "x.qrl", "--frase=" + kFrase} << QString() << 1
                                << "no se escribe en la línea de órdenes";
        QTest::newRow("sin frase ni terminal")
            << QStringList{"exportar", "plantilla.qrl", "x.qrl"} << QString() << 1 << "Falta la frase";
        QTest::newRow("encima del origen") << QStringList{"exportar", "plantilla.qrl", "./plantilla.qrl"} << kFrase << 1
                                           << "el mismo archivo";
        QTest::newRow("falta el destino") << QStringList{"exportar", "plantilla.qrl"} << kFrase << 1 << "Uso: quorel exportar";
    }
    void exportarRechaza()
    {
        QFETCH(QStringList, args);
        QFETCH(QString, frase);
        QFETCH(int, codigo);
        QFETCH(QString, mensaje);
        Escena e;
        const Casa a(e.Ruta("casa-a"));
        GuardaPlantilla(a, e.Ruta("plantilla.qrl"));
        const QByteArray antes = e.Lee("plantilla.qrl");
        const Resultado r = e.Quorel(a, args, frase);
        VERIFICA_SALIDA(r, codigo);
        QVERIFY2(r.errores.contains(mensaje), qPrintable(r.errores));
        QVERIFY(!QFileInfo::exists(e.Ruta("x.qrl")));
        QCOMPARE(e.Lee("plantilla.qrl"), antes);
        if (!frase.isEmpty())
            QVERIFY(!r.errores.contains(frase));
    }
};

QTEST_GUILESS_MAIN(TstFraseQuorel)
#include "tst_frase_quorel.moc"

// La clave en un almacén de secretos de verdad: GNOME Keyring en un bus
// D-Bus privado de la prueba, con el llavero que dejó la versión 2.10 (su
// contraseña: quorel-prueba). Nada del escritorio de quien corre las pruebas.
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QtTest>

#include "apoyo/Banco.h"
#include "apoyo/ProcesoHijo.h"
#include "persist/AlmacenClave.h"
#include "persist/ArchivoConfiguracion.h"
#include "persist/ArchivoIni.h"
#include "persist/LlaveroEscritorio.h"
#include "persist/Secretos.h"

namespace {
const QString kServicioSecretos = QStringLiteral("org.freedesktop.secrets");

QByteArray LeeBytes(const QString& ruta)
{
    QFile f(ruta);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Lo que contesta el llavero del sistema, esperado desde la prueba.
struct Leido {
    bool llego = false;
    LlaveroEscritorio::Respuesta respuesta = LlaveroEscritorio::Respuesta::Fallo;
    QByteArray clave;
};

bool Contesto(const Leido& l) { return l.llego; }
}

class TstAlmacenEscritorio : public QObject {
    Q_OBJECT
    QTemporaryDir casa_;
    QProcess bus_;
    QProcess llavero_;
    QString fixture_;

    AlmacenClave::Opciones ConEscritorio(const QString& carpeta) const
    {
        return AlmacenClave::Opciones{casa_.filePath(carpeta), true, 60000};
    }

    // Espera (en la prueba) a que el almacén conteste para ese uso.
    static void EsperaLista(AlmacenClave& a, AlmacenClave::Uso uso)
    {
        bool lista = false;
        a.CuandoLista(uso, nullptr, [&] { lista = true; });
        QTRY_VERIFY_WITH_TIMEOUT(lista, 20000);
    }

    static Leido Lee(bool anterior)
    {
        Leido l;
        auto llavero = LlaveroDelSistema();
        const auto hecho = [&l](LlaveroEscritorio::Respuesta r, const QByteArray& c) { l = Leido{true, r, c}; };
        if (anterior)
            llavero->LeeAnterior(hecho);
        else
            llavero->Lee(hecho);
        // Si no llega, "llego" queda en falso y la comparación de quien llama falla.
        if (!QTest::qWaitFor([&l] { return Contesto(l); }, 20000))
            qWarning("El almacén no contestó");
        return l;
    }

    // La clave que descifra el código de acceso del archivo de la 2.10.
    bool AbreElArchivo(const QByteArray& clave) const
    {
        const ArchivoIni ini = ArchivoIni::DesdeBytes(LeeBytes(fixture_));
        return DecodificaSecreto(ini.Lee("CUENTA", "COVE").toLatin1(), "CUENTA/COVE", clave).forma == FormaSecreto::Protegido;
    }

private slots:
    void initTestCase()
    {
        QVERIFY(casa_.isValid());
        const QString daemon = QStandardPaths::findExecutable(QStringLiteral("dbus-daemon"));
        const QString gnome = QStandardPaths::findExecutable(QStringLiteral("gnome-keyring-daemon"));
        if (daemon.isEmpty() || gnome.isEmpty())
            QSKIP("Faltan dbus-daemon o gnome-keyring-daemon");
        fixture_ = QFINDTESTDATA("datos/guardado-2.10-escritorio/configuracion.qrl");
        const QString llavero = QFINDTESTDATA("datos/guardado-2.10-escritorio/login.keyring");
        QVERIFY(!fixture_.isEmpty() && !llavero.isEmpty());

        // Todo en la casa de la prueba, antes de que nadie abra el bus de la
        // sesión: qtkeychain y libsecret se quedan con el primero que ven.
        qputenv("HOME", casa_.path().toUtf8());
        qputenv("XDG_CONFIG_HOME", casa_.filePath(".config").toUtf8());
        qputenv("XDG_DATA_HOME", casa_.filePath(".local/share").toUtf8());
        QVERIFY(QDir().mkpath(casa_.filePath("run")));
        QFile::setPermissions(casa_.filePath("run"), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        qputenv("XDG_RUNTIME_DIR", casa_.filePath("run").toUtf8());
        for (const char* v : {"DISPLAY", "WAYLAND_DISPLAY", "XDG_CURRENT_DESKTOP", "DESKTOP_SESSION", "KDE_FULL_SESSION",
                              "GNOME_DESKTOP_SESSION_ID", "QUOREL_CARPETA_CLAVE"})
            qunsetenv(v);
        const QString llaveros = casa_.filePath(".local/share/keyrings");
        QVERIFY(QDir().mkpath(llaveros));
        QVERIFY(QFile::copy(llavero, llaveros + "/login.keyring"));
        QFile::setPermissions(llaveros + "/login.keyring", QFile::ReadOwner | QFile::WriteOwner);

        // Un bus sin servicios que se arranquen solos: solo está el almacén que
        // arranca la prueba.
        QFile conf(casa_.filePath("bus.conf"));
        QVERIFY(conf.open(QIODevice::WriteOnly));
        conf.write("<busconfig><type>session</type><listen>unix:path=" + casa_.filePath("bus").toUtf8()
                   + "</listen><auth>EXTERNAL</auth><policy context=\"default\">"
                     "<allow send_destination=\"*\" eavesdrop=\"true\"/><allow eavesdrop=\"true\"/><allow own=\"*\"/>"
                     "</policy></busconfig>");
        conf.close();
        // Si la prueba muere a medias, sus servicios mueren con ella.
        for (QProcess* p : {&bus_, &llavero_})
            TerminaConLaPrueba(*p);
        bus_.start(daemon, {"--config-file=" + conf.fileName(), "--nofork", "--print-address"});
        QVERIFY(bus_.waitForStarted() && bus_.waitForReadyRead(10000));
        const QString direccion = QString::fromUtf8(bus_.readLine()).trimmed();
        QVERIFY(!direccion.isEmpty());
        qputenv("DBUS_SESSION_BUS_ADDRESS", direccion.toUtf8());

        llavero_.start(gnome, {"--foreground", "--unlock", "--components=secrets"});
        QVERIFY(llavero_.waitForStarted());
        llavero_.write("quorel-prueba");
        llavero_.closeWriteChannel();
        QDBusConnection c = QDBusConnection::connectToBus(direccion, QStringLiteral("prueba"));
        QTRY_VERIFY_WITH_TIMEOUT(c.interface() && c.interface()->isServiceRegistered(kServicioSecretos).value(), 20000);
    }

    void cleanupTestCase()
    {
        QDBusConnection::disconnectFromBus(QStringLiteral("prueba"));
        for (QProcess* p : {&llavero_, &bus_}) {
            if (p->state() != QProcess::NotRunning) {
                p->terminate();
                p->waitForFinished(10000);
            }
        }
    }

    // Solo leer: el archivo se abre con la clave que guardaba la 2.10, y el
    // almacén no cambia.
    void abreLoGuardadoConLaVersionAnterior()
    {
        Banco b;
        b.p->archivo->PonAlmacenClave(std::make_unique<AlmacenClave>(ConEscritorio("k1"), &b.reloj));
        EsperaLista(b.p->archivo->Almacen(), AlmacenClave::Uso::Leer);
        const EstadoArchivo e = b.p->archivo->CargaConfiguracion(fixture_);
        QVERIFY2(e.ok, qPrintable(e.mensaje));
        QCOMPARE(e.secretosIlegibles, 0);
        QCOMPARE(b.p->Campo("LECodigoVerificacion"), QStringLiteral("513870264"));
        QCOMPARE(b.p->Campo("LEPSWSSID1"), QStringLiteral("norte-ñandú-2026"));
        QVERIFY(!QFileInfo::exists(casa_.filePath("k1")));
        QCOMPARE(int(Lee(false).respuesta), int(LlaveroEscritorio::Respuesta::NoHay));
    }

    // Al cifrar por primera vez se hereda esa misma clave bajo el nombre nuevo.
    void heredaLaClaveDeLaVersionAnterior()
    {
        QTemporaryDir dir;
        const QString ruta = dir.filePath("nuevo.qrl");
        QByteArray k;
        {
            Banco b;
            b.p->archivo->PonAlmacenClave(std::make_unique<AlmacenClave>(ConEscritorio("k2"), &b.reloj));
            EsperaLista(b.p->archivo->Almacen(), AlmacenClave::Uso::Escribir);
            k = b.p->archivo->Almacen().ClaveEscritura();
            QVERIFY(AbreElArchivo(k));
            b.p->PonCampo("LEPSWSSID2", QStringLiteral("guardada-hoy"));
            QVERIFY(b.p->archivo->GuardaConfiguracion(ruta).ok);
        }
        QCOMPARE(Lee(false).clave, k);
        QVERIFY(!QFileInfo::exists(casa_.filePath("k2")));

        // Otro arranque: la encuentra con su nombre y abre lo de antes y lo de hoy.
        Banco b;
        b.p->archivo->PonAlmacenClave(std::make_unique<AlmacenClave>(ConEscritorio("k3"), &b.reloj));
        EsperaLista(b.p->archivo->Almacen(), AlmacenClave::Uso::Escribir);
        QCOMPARE(b.p->archivo->Almacen().ClaveEscritura(), k);
        QCOMPARE(b.p->archivo->CargaConfiguracion(ruta).secretosIlegibles, 0);
        QCOMPARE(b.p->Campo("LEPSWSSID2"), QStringLiteral("guardada-hoy"));
        QCOMPARE(b.p->archivo->CargaConfiguracion(fixture_).secretosIlegibles, 0);
        QVERIFY(!QFileInfo::exists(casa_.filePath("k3")));
    }

    // La clave es binaria: ceros y bytes altos vuelven tal cual.
    void guardaBytesTalCual()
    {
        QByteArray clave(32, '\0');
        for (int i = 0; i < clave.size(); ++i)
            clave[i] = char(i % 2 ? 0xFF - i : 0);
        bool guardada = false, llego = false;
        auto llavero = LlaveroDelSistema();
        llavero->Guarda(clave, [&](bool ok) {
            guardada = ok;
            llego = true;
        });
        QTRY_VERIFY_WITH_TIMEOUT(llego, 20000);
        QVERIFY(guardada);
        const Leido l = Lee(false);
        QCOMPARE(int(l.respuesta), int(LlaveroEscritorio::Respuesta::Hallada));
        QCOMPARE(l.clave, clave);
        // La de la 2.10 sigue donde estaba.
        QVERIFY(AbreElArchivo(Lee(true).clave));
    }
};

QTEST_GUILESS_MAIN(TstAlmacenEscritorio)
#include "tst_almacen_escritorio.moc"

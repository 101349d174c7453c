// La clave en un almacén de secretos de verdad: GNOME Keyring en un bus
// D-Bus privado de la prueba, con el llavero que dejó la versión 2.10 (su
// contraseña: quorel-prueba). Nada del escritorio de quien corre las pruebas.
#include <QDBusArgument>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QDBusVariant>
#include <QtTest>

#include <QTcpServer>
#include <memory>
#include <vector>

#include "apoyo/Banco.h"
#include "apoyo/ProcesoHijo.h"
#include "persist/AlmacenClave.h"
#include "persist/ArchivoConfiguracion.h"
#include "persist/ArchivoIni.h"
#include "persist/LlaveroEscritorio.h"
#include "persist/Secretos.h"

namespace {
const QString kServicioSecretos = QStringLiteral("org.freedesktop.secrets");
const QString kRutaSecretos = QStringLiteral("/org/freedesktop/secrets");
// El llavero de la sesión que deja la 2.10 (login.keyring).
const QString kLlaveroSesion = QStringLiteral("/org/freedesktop/secrets/collection/login");

// Bloquea el llavero de la sesión como lo hace el escritorio (el salvapantallas,
// "Bloquear" en Contraseñas y claves). Vacío si se pudo; si no, por qué.
QString BloqueaLlavero()
{
    QDBusMessage m = QDBusMessage::createMethodCall(kServicioSecretos, kRutaSecretos,
                                                    QStringLiteral("org.freedesktop.Secret.Service"), "Lock");
    m << QVariant::fromValue(QList<QDBusObjectPath>{QDBusObjectPath(kLlaveroSesion)});
    const QDBusMessage r = QDBusConnection::sessionBus().call(m, QDBus::Block, 20000);
    return r.type() == QDBusMessage::ErrorMessage ? r.errorMessage() : QString();
}

// Lo desbloquea con su contraseña, como el cuadro que el escritorio muestra al
// usuario: sin pantalla no hay cuadro, así que se da por la interfaz con que
// gnome-keyring desbloquea al iniciar la sesión. Vacío si se pudo.
QString DesbloqueaLlavero()
{
    QDBusConnection bus = QDBusConnection::sessionBus();
    QDBusMessage abre = QDBusMessage::createMethodCall(kServicioSecretos, kRutaSecretos,
                                                       QStringLiteral("org.freedesktop.Secret.Service"), "OpenSession");
    abre << QStringLiteral("plain") << QVariant::fromValue(QDBusVariant(QString()));
    const QDBusMessage sesion = bus.call(abre, QDBus::Block, 20000);
    if (sesion.type() == QDBusMessage::ErrorMessage || sesion.arguments().size() < 2)
        return QStringLiteral("OpenSession: ") + sesion.errorMessage();
    QDBusArgument secreto;
    secreto.beginStructure();
    secreto << sesion.arguments().at(1).value<QDBusObjectPath>() << QByteArray() << QByteArray("quorel-prueba")
            << QStringLiteral("text/plain");
    secreto.endStructure();
    QDBusMessage m = QDBusMessage::createMethodCall(kServicioSecretos, kRutaSecretos,
                                                    QStringLiteral("org.gnome.keyring.InternalUnsupportedGuiltRiddenInterface"),
                                                    "UnlockWithMasterPassword");
    m << QVariant::fromValue(QDBusObjectPath(kLlaveroSesion)) << QVariant::fromValue(secreto);
    const QDBusMessage r = bus.call(m, QDBus::Block, 20000);
    return r.type() == QDBusMessage::ErrorMessage ? QStringLiteral("UnlockWithMasterPassword: ") + r.errorMessage() : QString();
}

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

quint16 PuertoLibre()
{
    QTcpServer s;
    return s.listen(QHostAddress::LocalHost, 0) ? s.serverPort() : 0;
}

// Un bus D-Bus privado con un GNOME Keyring recién estrenado (sin llaveros:
// crea el suyo, abierto con la contraseña que se le da), todo en casa.
struct AlmacenNuevo {
    QProcess bus;
    QProcess llavero;
    QString direccion;
    ~AlmacenNuevo()
    {
        for (QProcess* p : {&llavero, &bus}) {
            if (p->state() != QProcess::NotRunning) {
                p->terminate();
                p->waitForFinished(10000);
            }
        }
    }
    bool Arranca(const QString& casa, const QProcessEnvironment& entorno)
    {
        QFile conf(QDir(casa).filePath("bus.conf"));
        if (!conf.open(QIODevice::WriteOnly))
            return false;
        conf.write("<busconfig><type>session</type><listen>unix:path=" + QDir(casa).filePath("bus").toUtf8()
                   + "</listen><auth>EXTERNAL</auth><policy context=\"default\">"
                     "<allow send_destination=\"*\" eavesdrop=\"true\"/><allow eavesdrop=\"true\"/><allow own=\"*\"/>"
                     "</policy></busconfig>");
        conf.close();
        for (QProcess* p : {&bus, &llavero}) {
            TerminaConLaPrueba(*p);
            p->setProcessEnvironment(entorno);
        }
        bus.start(QStandardPaths::findExecutable("dbus-daemon"),
                  {"--config-file=" + conf.fileName(), "--nofork", "--print-address"});
        if (!bus.waitForStarted() || !bus.waitForReadyRead(10000))
            return false;
        direccion = QString::fromUtf8(bus.readLine()).trimmed();
        QProcessEnvironment conBus = entorno;
        conBus.insert("DBUS_SESSION_BUS_ADDRESS", direccion);
        llavero.setProcessEnvironment(conBus);
        llavero.start(QStandardPaths::findExecutable("gnome-keyring-daemon"),
                      {"--foreground", "--unlock", "--components=secrets"});
        if (!llavero.waitForStarted())
            return false;
        llavero.write("quorel-prueba");
        llavero.closeWriteChannel();
        const QString nombre = QStringLiteral("nuevo-") + QFileInfo(casa).fileName();
        QDBusConnection c = QDBusConnection::connectToBus(direccion, nombre);
        const bool listo = QTest::qWaitFor(
            [&c] { return c.interface() && c.interface()->isServiceRegistered(kServicioSecretos).value(); }, 20000);
        QDBusConnection::disconnectFromBus(nombre);
        return listo;
    }
};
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

    // Bloqueado mientras se abre un archivo, desbloqueado después y guardado
    // en el mismo programa: no se crea ninguna clave mientras está bloqueado,
    // lo que no se pudo descifrar se escribe tal cual, lo nuevo va con la
    // clave de siempre, y otro programa abre después todo lo guardado.
    void bloqueadoAlAbrirDesbloqueadoAlGuardar()
    {
        QTemporaryDir dir;
        const QString ruta = dir.filePath("obra.qrl");
        QByteArray clave;
        {
            Banco a;
            a.p->archivo->PonAlmacenClave(std::make_unique<AlmacenClave>(ConEscritorio("k-antes"), &a.reloj));
            a.p->archivo->Almacen().Prepara(AlmacenClave::Uso::Escribir);
            EsperaLista(a.p->archivo->Almacen(), AlmacenClave::Uso::Escribir);
            clave = a.p->archivo->Almacen().ClaveEscritura();
            a.p->PonCampo("LEPSWSSID1", QStringLiteral("de-antes-1"));
            QVERIFY(a.p->archivo->GuardaConfiguracion(ruta).ok);
        }
        QVERIFY(!clave.isEmpty());
        const QByteArray antes = ArchivoIni::DesdeBytes(LeeBytes(ruta)).Lee("WIFI", "CONT1").toLatin1();

        const QString bloqueo = BloqueaLlavero();
        QVERIFY2(bloqueo.isEmpty(), qPrintable(bloqueo));
        Banco b;
        b.p->archivo->PonAlmacenClave(std::make_unique<AlmacenClave>(ConEscritorio("k-bloqueado"), &b.reloj));
        AlmacenClave& almacen = b.p->archivo->Almacen();
        almacen.Prepara(AlmacenClave::Uso::Leer);
        EsperaLista(almacen, AlmacenClave::Uso::Leer);
        QVERIFY(almacen.EstaBloqueado());
        const EstadoArchivo abierto = b.p->archivo->CargaLoQueSirva(ruta);
        QVERIFY(abierto.secretosIlegibles > 0);
        QVERIFY2(abierto.causaIlegibles.contains("bloqueado"), qPrintable(abierto.causaIlegibles));
        QCOMPARE(b.p->Campo("LEPSWSSID1"), QString());

        const QString desbloqueo = DesbloqueaLlavero();
        QVERIFY2(desbloqueo.isEmpty(), qPrintable(desbloqueo));
        b.p->PonCampo("LEPSWSSID2", QStringLiteral("de-despues-2"));
        almacen.Prepara(AlmacenClave::Uso::Escribir);
        EsperaLista(almacen, AlmacenClave::Uso::Escribir);
        QVERIFY(!almacen.EstaBloqueado());
        QVERIFY(b.p->archivo->GuardaConfiguracion(ruta).ok);
        // Ninguna clave nueva: ni en el almacén ni en un archivo de clave.
        QCOMPARE(Lee(false).clave, clave);
        QVERIFY(!QFileInfo::exists(casa_.filePath("k-bloqueado")));
        QCOMPARE(ArchivoIni::DesdeBytes(LeeBytes(ruta)).Lee("WIFI", "CONT1").toLatin1(), antes);

        Banco c;
        c.p->archivo->PonAlmacenClave(std::make_unique<AlmacenClave>(ConEscritorio("k-despues"), &c.reloj));
        c.p->archivo->Almacen().Prepara(AlmacenClave::Uso::Leer);
        EsperaLista(c.p->archivo->Almacen(), AlmacenClave::Uso::Leer);
        const EstadoArchivo e = c.p->archivo->CargaConfiguracion(ruta);
        QVERIFY2(e.ok && e.secretosIlegibles == 0, qPrintable(e.mensaje));
        QCOMPARE(c.p->Campo("LEPSWSSID1"), QStringLiteral("de-antes-1"));
        QCOMPARE(c.p->Campo("LEPSWSSID2"), QStringLiteral("de-despues-2"));
        QCOMPARE(c.p->archivo->CargaConfiguracion(fixture_).secretosIlegibles, 0);
    }

    // Ocho quorel leer a la vez estrenan un almacén vacío: todos guardan con
    // la misma clave (la primera que quedó en el almacén, nunca otra encima) y
    // después otros procesos abren los ocho archivos (comparar no compara si
    // una contraseña no se recupera). Una ronda aquí; QUOREL_RONDAS_CLAVE=20
    // repite con un almacén nuevo cada vez.
    void ochoProgramasEstrenanElAlmacen()
    {
        const QString cli = qEnvironmentVariable("QUOREL_CLI");
        const QString sim = qEnvironmentVariable("QUOREL_PLACA_SIMULADA");
        if (cli.isEmpty() || sim.isEmpty())
            QSKIP("Faltan QUOREL_CLI o QUOREL_PLACA_SIMULADA");
        const int rondas = qMax(1, qEnvironmentVariableIntValue("QUOREL_RONDAS_CLAVE"));
        constexpr int kProgramas = 8;
        for (int ronda = 0; ronda < rondas; ++ronda) {
            QTemporaryDir casa;
            QVERIFY(QDir().mkpath(casa.filePath("run")));
            QFile::setPermissions(casa.filePath("run"), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
            QProcessEnvironment entorno = QProcessEnvironment::systemEnvironment();
            entorno.insert("HOME", casa.path());
            entorno.insert("XDG_CONFIG_HOME", casa.filePath(".config"));
            entorno.insert("XDG_DATA_HOME", casa.filePath(".local/share"));
            entorno.insert("XDG_RUNTIME_DIR", casa.filePath("run"));
            entorno.insert("QUOREL_CARPETA_HISTORIAL", casa.filePath("historial"));
            entorno.remove("QUOREL_CARPETA_CLAVE");
            AlmacenNuevo almacen;
            QVERIFY(almacen.Arranca(casa.path(), entorno));
            entorno.insert("DBUS_SESSION_BUS_ADDRESS", almacen.direccion);
            QFile ajustes(casa.filePath("ajustes.ini"));
            QVERIFY(ajustes.open(QIODevice::WriteOnly));
            ajustes.write("[Red]\nDireccionEscucha=127.0.0.1\nDifusionGeneral=127.0.0.2\nDifusionSubred=false\n"
                          "[Tiempos]\nPausaMs=10\nPausaLargaMs=10\nAckMs=800\n");
            ajustes.close();
            entorno.insert("QUOREL_AJUSTES", ajustes.fileName());

            std::vector<std::unique_ptr<QProcess>> procesos;
            auto lanza = [&](const QString& programa, const QStringList& args) {
                auto p = std::make_unique<QProcess>();
                p->setProcessEnvironment(entorno);
                p->setProcessChannelMode(QProcess::MergedChannels);
                p->start(programa, args);
                procesos.push_back(std::move(p));
                return procesos.back().get();
            };
            // Cada quorel con su placa, cada placa con su contraseña WiFi.
            auto placaYQuorel = [&](int i, const QStringList& orden) {
                const quint16 puerto = PuertoLibre();
                const QString memoria = casa.filePath(QStringLiteral("placa%1.json").arg(i));
                QFile m(memoria);
                if (!m.exists() && m.open(QIODevice::WriteOnly))
                    m.write(QStringLiteral("{\"045\": \"Red %1\", \"046\": \"clave-wifi-%1\"}").arg(i).toUtf8());
                m.close();
                lanza(sim,
                      {"--modelo", "QRL-AIR2", "--mac", QStringLiteral("00:1E:C0:20:00:%1").arg(i, 2, 10, QChar(u'0')),
                       "--estado", memoria, "--puerto", QString::number(puerto), "--directo", "--una-vez",
                       "--retardo-respuesta-ms", "0", "--reintento-ms", "50", "--reintento-total-ms", "20000"});
                return lanza(cli,
                             orden
                                 + QStringList{casa.filePath(QStringLiteral("f%1.qrl").arg(i)), "--directo", "--puerto-tcp",
                                               QString::number(puerto), "--espera", "30", "--espera-identificacion", "0.1",
                                               "--espera-respuesta", "5"});
            };
            QList<QProcess*> lecturas;
            for (int i = 0; i < kProgramas; ++i)
                lecturas.append(placaYQuorel(i, {"leer"}));
            for (QProcess* q : lecturas) {
                QVERIFY(q->waitForFinished(120000));
                QVERIFY2(q->exitCode() == 0, q->readAll().constData());
            }
            // Otros procesos, después: cada archivo se abre entero.
            for (int i = 0; i < kProgramas; ++i) {
                QProcess* q = placaYQuorel(i, {"comparar"});
                QVERIFY(q->waitForFinished(120000));
                QVERIFY2(
                    q->exitCode() == 0,
                    qPrintable(QStringLiteral("ronda %1, archivo %2: ").arg(ronda).arg(i) + QString::fromUtf8(q->readAll())));
            }
            for (auto& p : procesos)
                if (p->state() != QProcess::NotRunning) {
                    p->kill();
                    p->waitForFinished(5000);
                }
        }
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

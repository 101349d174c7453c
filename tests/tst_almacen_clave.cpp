// Cifrado de las contraseñas y la clave de la cuenta del usuario: archivo de
// clave y almacén de secretos del escritorio (uno falso, en un bus D-Bus
// privado de la prueba).
#include <QDBusArgument>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusMetaType>
#include <QDBusObjectPath>
#include <QDBusVariant>
#include <QDBusVirtualObject>
#include <QSemaphore>
#include <QtTest>

#include "apoyo/Banco.h"
#include "persist/AlmacenClave.h"
#include "persist/ArchivoConfiguracion.h"
#include "persist/Secretos.h"

namespace {
using Atributos = QMap<QString, QString>;

struct SecretoFalso {
    QDBusObjectPath sesion;
    QByteArray parametros;
    QByteArray valor;
    QString tipo;
};
}
Q_DECLARE_METATYPE(SecretoFalso)

namespace {
QDBusArgument& operator<<(QDBusArgument& a, const SecretoFalso& s)
{
    a.beginStructure();
    a << s.sesion << s.parametros << s.valor << s.tipo;
    a.endStructure();
    return a;
}
const QDBusArgument& operator>>(const QDBusArgument& a, SecretoFalso& s)
{
    a.beginStructure();
    a >> s.sesion >> s.parametros >> s.valor >> s.tipo;
    a.endStructure();
    return a;
}

template <typename T>
T Desarma(const QVariant& v)
{
    return v.userType() == qMetaTypeId<QDBusArgument>() ? qdbus_cast<T>(v.value<QDBusArgument>()) : v.value<T>();
}

const QString kColeccion = QStringLiteral("/org/freedesktop/secrets/collection/login");
const QString kAviso = QStringLiteral("/org/freedesktop/secrets/prompt/p1");

// Lo que el almacén falso guarda; la prueba lo mira desde su hilo.
struct EstadoAlmacen {
    QMutex m;
    QMap<QString, QByteArray> secretos;  // ruta del elemento -> secreto
    QMap<QString, Atributos> atributos;
    bool bloqueado = false;
    bool descartar = false;
    bool hayColeccion = true;
    int avisos = 0;

    void Limpia()
    {
        QMutexLocker l(&m);
        secretos.clear();
        atributos.clear();
        bloqueado = descartar = false;
        hayColeccion = true;
        avisos = 0;
    }
};

// Un almacén de secretos mínimo con el protocolo de freedesktop.org.
class AlmacenFalso : public QDBusVirtualObject {
public:
    explicit AlmacenFalso(EstadoAlmacen& e) : e_(e) {}
    QString introspect(const QString&) const override { return QString(); }

    bool handleMessage(const QDBusMessage& m, const QDBusConnection& c) override
    {
        QMutexLocker l(&e_.m);
        const QString metodo = m.member();
        const QVariantList args = m.arguments();
        auto responde = [&](const QVariantList& r) { c.send(m.createReply(r)); };
        if (metodo == QLatin1String("OpenSession")) {
            responde({QVariant::fromValue(QDBusVariant(QString())),
                      QVariant::fromValue(QDBusObjectPath("/org/freedesktop/secrets/session/s1"))});
        } else if (metodo == QLatin1String("Close")) {
            responde({});
        } else if (metodo == QLatin1String("SearchItems")) {
            const Atributos buscados = Desarma<Atributos>(args.value(0));
            QList<QDBusObjectPath> hallados;
            for (auto it = e_.atributos.cbegin(); it != e_.atributos.cend(); ++it) {
                bool coincide = true;
                for (auto b = buscados.cbegin(); b != buscados.cend(); ++b)
                    coincide = coincide && it.value().value(b.key()) == b.value();
                if (coincide)
                    hallados.append(QDBusObjectPath(it.key()));
            }
            const QList<QDBusObjectPath> nada;
            responde({QVariant::fromValue(e_.bloqueado ? nada : hallados), QVariant::fromValue(e_.bloqueado ? hallados : nada)});
        } else if (metodo == QLatin1String("Unlock")) {
            if (e_.bloqueado)
                responde({QVariant::fromValue(QList<QDBusObjectPath>()), QVariant::fromValue(QDBusObjectPath(kAviso))});
            else
                responde({args.value(0), QVariant::fromValue(QDBusObjectPath("/"))});
        } else if (metodo == QLatin1String("Prompt")) {
            ++e_.avisos;
            responde({});
            if (!e_.descartar)
                e_.bloqueado = false;
            QDBusMessage s = QDBusMessage::createSignal(kAviso, "org.freedesktop.Secret.Prompt", "Completed");
            s << e_.descartar << QVariant::fromValue(QDBusVariant(QVariant::fromValue(QList<QDBusObjectPath>())));
            c.send(s);
        } else if (metodo == QLatin1String("GetSecret")) {
            if (e_.bloqueado || !e_.secretos.contains(m.path())) {
                c.send(m.createErrorReply("org.freedesktop.Secret.Error.IsLocked", "bloqueado"));
            } else {
                SecretoFalso s;
                s.sesion = Desarma<QDBusObjectPath>(args.value(0));
                s.valor = e_.secretos.value(m.path());
                s.tipo = QStringLiteral("application/octet-stream");
                responde({QVariant::fromValue(s)});
            }
        } else if (metodo == QLatin1String("ReadAlias")) {
            responde({QVariant::fromValue(QDBusObjectPath(e_.hayColeccion ? kColeccion : QStringLiteral("/")))});
        } else if (metodo == QLatin1String("CreateItem") && m.path() == kColeccion) {
            const QVariantMap propiedades = Desarma<QVariantMap>(args.value(0));
            const Atributos atributos =
                Desarma<Atributos>(propiedades.value(QStringLiteral("org.freedesktop.Secret.Item.Attributes")));
            const SecretoFalso s = Desarma<SecretoFalso>(args.value(1));
            const QString ruta = kColeccion + QStringLiteral("/%1").arg(e_.secretos.size() + 1);
            e_.secretos.insert(ruta, s.valor);
            e_.atributos.insert(ruta, atributos);
            responde({QVariant::fromValue(QDBusObjectPath(ruta)), QVariant::fromValue(QDBusObjectPath("/"))});
        } else {
            c.send(m.createErrorReply("org.freedesktop.DBus.Error.UnknownMethod", metodo));
        }
        return true;
    }

private:
    EstadoAlmacen& e_;
};

// El almacén falso atiende en su propio hilo: el cliente espera bloqueado.
class HiloAlmacen : public QThread {
public:
    HiloAlmacen(QString direccion, EstadoAlmacen& e) : direccion_(std::move(direccion)), e_(e) {}
    QSemaphore listo;
    bool registrado = false;

protected:
    void run() override
    {
        {
            QDBusConnection c = QDBusConnection::connectToBus(direccion_, QStringLiteral("almacen-falso"));
            AlmacenFalso objeto(e_);
            registrado = c.registerVirtualObject(QStringLiteral("/org/freedesktop/secrets"), &objeto, QDBusConnection::SubPath)
                && c.registerService(QStringLiteral("org.freedesktop.secrets"));
            listo.release();
            exec();
            c.unregisterObject(QStringLiteral("/org/freedesktop/secrets"), QDBusConnection::UnregisterTree);
        }
        QDBusConnection::disconnectFromBus(QStringLiteral("almacen-falso"));
    }

private:
    QString direccion_;
    EstadoAlmacen& e_;
};

QByteArray LeeBytes(const QString& ruta)
{
    QFile f(ruta);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}
}

class TstAlmacenClave : public QObject {
    Q_OBJECT
    QTemporaryDir casa_;
    QProcess bus_;
    QString direccion_;
    EstadoAlmacen estado_;
    std::unique_ptr<HiloAlmacen> hilo_;

    AlmacenClave::Opciones ConEscritorio(const QString& carpeta) const
    {
        return AlmacenClave::Opciones{carpeta, true, direccion_, 5000};
    }
    void NecesitaBus()
    {
        if (direccion_.isEmpty())
            QSKIP("dbus-daemon no está disponible");
    }

private slots:
    void initTestCase()
    {
        QVERIFY(casa_.isValid());
        qputenv("HOME", casa_.path().toUtf8());
        qputenv("XDG_CONFIG_HOME", casa_.filePath(".config").toUtf8());
        qunsetenv("DBUS_SESSION_BUS_ADDRESS");
        qunsetenv("QUOREL_CARPETA_CLAVE");
        qDBusRegisterMetaType<SecretoFalso>();
        qDBusRegisterMetaType<Atributos>();
        qDBusRegisterMetaType<QList<QDBusObjectPath>>();

        const QString daemon = QStandardPaths::findExecutable(QStringLiteral("dbus-daemon"));
        if (daemon.isEmpty())
            return;
        bus_.start(daemon, {"--session", "--nofork", "--print-address", "--address=unix:path=" + casa_.filePath("bus")});
        if (!bus_.waitForStarted() || !bus_.waitForReadyRead(5000))
            return;
        direccion_ = QString::fromUtf8(bus_.readLine()).trimmed();
        hilo_ = std::make_unique<HiloAlmacen>(direccion_, estado_);
        hilo_->start();
        hilo_->listo.acquire();
        QVERIFY(hilo_->registrado);
    }

    void cleanupTestCase()
    {
        if (hilo_) {
            hilo_->quit();
            hilo_->wait();
        }
        if (bus_.state() != QProcess::NotRunning) {
            bus_.terminate();
            bus_.waitForFinished();
        }
    }

    void init() { estado_.Limpia(); }

    void codifica_data()
    {
        QTest::addColumn<QByteArray>("valor");
        QTest::addColumn<QByteArray>("contexto");
        QTest::addColumn<QByteArray>("clave");
        QTest::addColumn<int>("forma");
        QTest::addColumn<QByteArray>("texto");
        const QByteArray k(32, 'k');
        const QByteArray otra(32, 'o');
        const int claro = int(FormaSecreto::Claro), prot = int(FormaSecreto::Protegido), ileg = int(FormaSecreto::Ilegible);
        const QByteArray bueno = CodificaSecreto("señal €", "WIFI/CONT1", k);
        QTest::newRow("ida y vuelta") << bueno << QByteArray("WIFI/CONT1") << k << prot << QByteArray("señal €");
        QTest::newRow("otra clave") << bueno << QByteArray("WIFI/CONT1") << otra << ileg << QByteArray();
        QTest::newRow("otra clave del archivo") << bueno << QByteArray("CELULAR/CONT1") << k << ileg << QByteArray();
        QTest::newRow("clave corta") << bueno << QByteArray("WIFI/CONT1") << QByteArray(31, 'k') << ileg << QByteArray();
        QTest::newRow("vacío protegido") << CodificaSecreto("", "c", k) << QByteArray("c") << k << prot << QByteArray();
        QTest::newRow("en claro") << QByteArray("846203917") << QByteArray("c") << k << claro << QByteArray("846203917");
        QTest::newRow("vacío en claro") << QByteArray() << QByteArray("c") << k << claro << QByteArray();
        QTest::newRow("la marca en minúsculas es texto")
            << QByteArray("qrl-cifrado-1:abc") << QByteArray("c") << k << claro << QByteArray("qrl-cifrado-1:abc");
        QTest::newRow("solo la marca") << QByteArray(kMarcaSecreto) << QByteArray("c") << k << ileg << QByteArray();
        QTest::newRow("Base64 inválido") << QByteArray(kMarcaSecreto) + "@@@@" << QByteArray("c") << k << ileg << QByteArray();
        QTest::newRow("más corto que nonce y etiqueta")
            << QByteArray(kMarcaSecreto) + QByteArray(39, 'x').toBase64() << QByteArray("c") << k << ileg << QByteArray();
        QTest::newRow("UTF-8 inválido dentro")
            << CodificaSecreto("\xFF\xFE", "c", k) << QByteArray("c") << k << ileg << QByteArray();
    }
    void codifica()
    {
        QFETCH(QByteArray, valor);
        QFETCH(QByteArray, contexto);
        QFETCH(QByteArray, clave);
        QFETCH(int, forma);
        QFETCH(QByteArray, texto);
        const SecretoLeido r = DecodificaSecreto(valor, contexto, clave);
        QCOMPARE(int(r.forma), forma);
        QCOMPARE(r.texto, texto);
    }

    void codificaConClaveMala()
    {
        QVERIFY(CodificaSecreto("x", "c", QByteArray(16, 'k')).isEmpty());
        const QByteArray a = CodificaSecreto("x", "c", QByteArray(32, 'k'));
        QVERIFY(a.startsWith(kMarcaSecreto));
        QVERIFY(a != CodificaSecreto("x", "c", QByteArray(32, 'k')));
    }

    void archivoDeClave()
    {
        QTemporaryDir dir;
        const QString carpeta = dir.filePath("cfg/Quorel");
        {
            AlmacenClave a(AlmacenClave::Opciones{carpeta, false, QString(), 1000});
            // Leer no crea nada.
            QVERIFY(a.ClavesLectura().isEmpty());
            QVERIFY(!QFileInfo::exists(carpeta));
        }
        AlmacenClave a(AlmacenClave::Opciones{carpeta, false, QString(), 1000});
        const QByteArray k = a.ClaveEscritura();
        QCOMPARE(k.size(), kLargoClaveSecreto);
        const QFileInfo info(a.RutaArchivo());
        QCOMPARE(info.permissions() & ~(QFile::ReadUser | QFile::WriteUser), QFile::ReadOwner | QFile::WriteOwner);
        QCOMPARE(QFileInfo(carpeta).permissions() & ~(QFile::ReadUser | QFile::WriteUser | QFile::ExeUser),
                 QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        QCOMPARE(LeeBytes(a.RutaArchivo()), k);
        // Otra instancia (otro arranque) usa la misma.
        AlmacenClave b(AlmacenClave::Opciones{carpeta, false, QString(), 1000});
        QCOMPARE(b.ClavesLectura(), QList<QByteArray>{k});
        QCOMPARE(b.ClaveEscritura(), k);
        QCOMPARE(QDir(carpeta).entryList(QDir::Files | QDir::Hidden), QStringList{AlmacenClave::NombreArchivo()});
    }

    void permisosAbiertosSeCierran()
    {
        QTemporaryDir dir;
        AlmacenClave a(AlmacenClave::Opciones{dir.path(), false, QString(), 1000});
        const QByteArray k = a.ClaveEscritura();
        QFile::setPermissions(a.RutaArchivo(), QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup | QFile::ReadOther);
        AlmacenClave b(AlmacenClave::Opciones{dir.path(), false, QString(), 1000});
        QCOMPARE(b.ClavesLectura(), QList<QByteArray>{k});
        QCOMPARE(QFileInfo(a.RutaArchivo()).permissions() & (QFile::ReadGroup | QFile::ReadOther), QFile::Permissions());
    }

    void claveDeLargoErroneoSeAparta()
    {
        QTemporaryDir dir;
        QFile f(QDir(dir.path()).filePath(AlmacenClave::NombreArchivo()));
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("corta");
        f.close();
        AlmacenClave a(AlmacenClave::Opciones{dir.path(), false, QString(), 1000});
        QVERIFY(a.ClavesLectura().isEmpty());
        const QByteArray k = a.ClaveEscritura();
        QCOMPARE(k.size(), kLargoClaveSecreto);
        QCOMPARE(LeeBytes(a.RutaArchivo() + ".invalida"), QByteArray("corta"));
    }

    void opcionesDelEntorno()
    {
        qunsetenv("QUOREL_CARPETA_CLAVE");
        AlmacenClave::Opciones o = AlmacenClave::DelUsuario();
        QCOMPARE(o.carpeta, casa_.filePath(".config/Quorel"));
        QVERIFY(o.usarEscritorio);
        qputenv("QUOREL_CARPETA_CLAVE", casa_.filePath("fija").toUtf8());
        o = AlmacenClave::DelUsuario();
        qunsetenv("QUOREL_CARPETA_CLAVE");
        QCOMPARE(o.carpeta, casa_.filePath("fija"));
        QVERIFY(!o.usarEscritorio);
    }

    void sinAlmacenEnElBusUsaElArchivo()
    {
        QTemporaryDir dir;
        AlmacenClave a(AlmacenClave::Opciones{dir.path(), true, "unix:path=" + casa_.filePath("no-hay-bus"), 1000});
        const QByteArray k = a.ClaveEscritura();
        QCOMPARE(k.size(), kLargoClaveSecreto);
        QCOMPARE(LeeBytes(a.RutaArchivo()), k);
    }

    void escritorioGuardaYRecupera()
    {
        NecesitaBus();
        QTemporaryDir dir;
        QByteArray k;
        {
            AlmacenClave a(ConEscritorio(dir.path()));
            k = a.ClaveEscritura();
            QCOMPARE(k.size(), kLargoClaveSecreto);
        }
        // Vive en el almacén, no en un archivo.
        QVERIFY(!QFileInfo::exists(QDir(dir.path()).filePath(AlmacenClave::NombreArchivo())));
        {
            QMutexLocker l(&estado_.m);
            QCOMPARE(estado_.secretos.size(), 1);
            QCOMPARE(estado_.secretos.first(), k);
            QCOMPARE(estado_.atributos.first().value("application"), QStringLiteral("programador-quorel"));
        }
        AlmacenClave b(ConEscritorio(dir.path()));
        QCOMPARE(b.ClavesLectura(), QList<QByteArray>{k});
        QCOMPARE(b.ClaveEscritura(), k);
        QMutexLocker l(&estado_.m);
        QCOMPARE(estado_.secretos.size(), 1);
    }

    void escritorioAdoptaLaClaveDelArchivo()
    {
        NecesitaBus();
        QTemporaryDir dir;
        const QByteArray k = AlmacenClave(AlmacenClave::Opciones{dir.path(), false, QString(), 1000}).ClaveEscritura();
        AlmacenClave a(ConEscritorio(dir.path()));
        QCOMPARE(a.ClaveEscritura(), k);
        QMutexLocker l(&estado_.m);
        QCOMPARE(estado_.secretos.values(), QList<QByteArray>{k});
    }

    void escritorioBloqueadoPideDesbloquear()
    {
        NecesitaBus();
        QTemporaryDir dir;
        const QByteArray k = AlmacenClave(ConEscritorio(dir.path())).ClaveEscritura();
        {
            QMutexLocker l(&estado_.m);
            estado_.bloqueado = true;
        }
        AlmacenClave a(ConEscritorio(dir.path()));
        QCOMPARE(a.ClavesLectura(), QList<QByteArray>{k});
        QMutexLocker l(&estado_.m);
        QCOMPARE(estado_.avisos, 1);
    }

    void escritorioQueNoSeDesbloqueaUsaElArchivo()
    {
        NecesitaBus();
        QTemporaryDir dir;
        const QByteArray enAlmacen = AlmacenClave(ConEscritorio(dir.path())).ClaveEscritura();
        {
            QMutexLocker l(&estado_.m);
            estado_.bloqueado = true;
            estado_.descartar = true;
        }
        AlmacenClave a(ConEscritorio(dir.path()));
        QVERIFY(a.ClavesLectura().isEmpty());
        const QByteArray k = a.ClaveEscritura();
        QCOMPARE(k.size(), kLargoClaveSecreto);
        QVERIFY(k != enAlmacen);
        QCOMPARE(LeeBytes(a.RutaArchivo()), k);
    }

    void escritorioSinColeccionUsaElArchivo()
    {
        NecesitaBus();
        QTemporaryDir dir;
        {
            QMutexLocker l(&estado_.m);
            estado_.hayColeccion = false;
        }
        AlmacenClave a(ConEscritorio(dir.path()));
        const QByteArray k = a.ClaveEscritura();
        QCOMPARE(LeeBytes(a.RutaArchivo()), k);
        // Los archivos guardados así se siguen abriendo después.
        AlmacenClave b(ConEscritorio(dir.path()));
        QCOMPARE(b.ClavesLectura(), QList<QByteArray>{k});
    }

    void configuracionConElAlmacenDelEscritorio()
    {
        NecesitaBus();
        QTemporaryDir dir;
        const QString ruta = dir.filePath("e.qrl");
        {
            Banco b;
            b.p->archivo->PonAlmacenClave(std::make_unique<AlmacenClave>(ConEscritorio(dir.filePath("k"))));
            b.p->PonCampo("LEPSWSSID1", QStringLiteral("clave-wifi"));
            QVERIFY(b.p->archivo->GuardaConfiguracion(ruta).ok);
        }
        QVERIFY(!LeeBytes(ruta).contains("clave-wifi"));
        Banco b;
        b.p->archivo->PonAlmacenClave(std::make_unique<AlmacenClave>(ConEscritorio(dir.filePath("k"))));
        QVERIFY(b.p->archivo->CargaConfiguracion(ruta).ok);
        QCOMPARE(b.p->Campo("LEPSWSSID1"), QStringLiteral("clave-wifi"));
        // Otro usuario: otro almacén (vacío) y otra carpeta.
        estado_.Limpia();
        Banco otro;
        otro.p->archivo->PonAlmacenClave(std::make_unique<AlmacenClave>(ConEscritorio(dir.filePath("otro"))));
        const EstadoArchivo e = otro.p->archivo->CargaConfiguracion(ruta);
        QCOMPARE(e.secretosIlegibles, 1);
        QCOMPARE(otro.p->Campo("LEPSWSSID1"), QString());
    }
};

QTEST_GUILESS_MAIN(TstAlmacenClave)
#include "tst_almacen_clave.moc"

/*
 * Stores and fetches a single 32-byte key through the freedesktop Secret Service over D-Bus,
 * marking it with fixed attributes. Each public call first checks that the service is registered
 * on the bus. It then opens a "plain" session, or reuses one already open; Privado keeps the
 * session path and the destructor closes it. Reading searches for the marked item, unlocks it when
 * only locked matches exist, and asks for the secret through the session. Writing creates or
 * replaces the item in the default collection. Whenever the service returns a prompt path, the
 * code waits on a nested event loop for the user's answer, for at most esperaMs.
 */
#include "persist/ServicioSecretos.h"

#include "persist/Secretos.h"

#include <QDBusArgument>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusMetaType>
#include <QDBusObjectPath>
#include <QDBusReply>
#include <QDBusVariant>
#include <QEventLoop>
#include <QMap>
#include <QTimer>
#include <QUuid>

namespace {
const QString kServicio = QStringLiteral("org.freedesktop.secrets");
const QString kRaiz = QStringLiteral("/org/freedesktop/secrets");
const QString kIServicio = QStringLiteral("org.freedesktop.Secret.Service");
const QString kIColeccion = QStringLiteral("org.freedesktop.Secret.Collection");
const QString kIElemento = QStringLiteral("org.freedesktop.Secret.Item");
const QString kISesion = QStringLiteral("org.freedesktop.Secret.Session");
const QString kIAviso = QStringLiteral("org.freedesktop.Secret.Prompt");

using Atributos = QMap<QString, QString>;

// Secreto tal como viaja por el bus: (oayays).
struct SecretoBus {
    // Field order must match the D-Bus signature (oayays): session path, algorithm parameters
    // (empty for a plain session), secret bytes, content type.
    QDBusObjectPath sesion;
    QByteArray parametros;
    QByteArray valor;
    QString tipo;
};
}

Q_DECLARE_METATYPE(SecretoBus)

namespace {
// Marshalling pair registered through qDBusRegisterMetaType. Both directions must handle the four
// fields in the same order, or every GetSecret reply would decode shifted.
QDBusArgument& operator<<(QDBusArgument& a, const SecretoBus& s)
{
    a.beginStructure();
    a << s.sesion << s.parametros << s.valor << s.tipo;
    a.endStructure();
    return a;
}

const QDBusArgument& operator>>(const QDBusArgument& a, SecretoBus& s)
{
    a.beginStructure();
    a >> s.sesion >> s.parametros >> s.valor >> s.tipo;
    a.endStructure();
    return a;
}

void RegistraTipos()
{
    // Function-local static: the registration runs once per process, on the first ServicioSecretos
    // built, however many instances follow.
    static const bool hecho = [] {
        qDBusRegisterMetaType<SecretoBus>();
        qDBusRegisterMetaType<Atributos>();
        qDBusRegisterMetaType<QList<QDBusObjectPath>>();
        return true;
    }();
    Q_UNUSED(hecho);
}

// Lo que identifica nuestra clave entre los secretos del usuario.
Atributos NuestrosAtributos()
{
    // SearchItems matches these pairs exactly and Guarda stores them on the item. Changing either
    // string makes keys saved earlier unreachable.
    return {{QStringLiteral("application"), QStringLiteral("programador-quorel")},
            {QStringLiteral("tipo"), QStringLiteral("clave-archivos-configuracion")}};
}

// The service answers "/" when there is no object, for example when no prompt is needed or no
// default collection exists. An empty path is treated the same way.
bool EsNada(const QDBusObjectPath& ruta) { return ruta.path().isEmpty() || ruta.path() == QLatin1String("/"); }

template <typename T>
T Argumento(const QDBusMessage& m, int i)
{
    // A missing argument yields a default T, which callers see as an empty path or list rather
    // than as an error.
    if (m.arguments().size() <= i)
        return T();
    const QVariant v = m.arguments().at(i);
    // Structured values (lists, maps, the secret struct) arrive wrapped in QDBusArgument and need
    // qdbus_cast. Plain values convert directly.
    if (v.userType() == qMetaTypeId<QDBusArgument>())
        return qdbus_cast<T>(v.value<QDBusArgument>());
    return v.value<T>();
}
}

// Espera la señal Completed de un aviso del almacén.
class EsperaAviso : public QObject {
    Q_OBJECT
public:
    bool terminado = false;
    // Starts as true so that a timeout, where no Completed signal arrives, counts as a dismissal
    // in Avisa.
    bool descartado = true;
    QEventLoop bucle;

public slots:
    void Completado(bool descartadoPorUsuario, const QDBusVariant& resultado)
    {
        Q_UNUSED(resultado);
        terminado = true;
        descartado = descartadoPorUsuario;
        bucle.quit();
    }
};

struct ServicioSecretos::Privado {
    QString nombreConexion;
    // Unnamed placeholder connection, not connected, until the constructor assigns the real bus.
    QDBusConnection bus{QString()};
    int esperaMs = 120000;
    // Cached session path, reused by every later call. It is empty until AbreSesion succeeds and
    // is reset by CierraSesion.
    QDBusObjectPath sesion;

    QDBusMessage Llama(const QString& ruta, const QString& interfaz, const QString& metodo, const QVariantList& args = {})
    {
        QDBusMessage m = QDBusMessage::createMethodCall(kServicio, ruta, interfaz, metodo);
        m.setArguments(args);
        // Sin dejar correr la interfaz mientras tanto: quien llama espera la clave.
        return bus.call(m, QDBus::Block);
    }

    static bool Bien(const QDBusMessage& r) { return r.type() == QDBusMessage::ReplyMessage; }

    bool AbreSesion()
    {
        if (!EsNada(sesion))
            return true;
        // "plain": el secreto viaja sin cifrar por el bus privado de la sesión,
        // como con cualquier cliente del almacén.
        const QDBusMessage r = Llama(kRaiz, kIServicio, QStringLiteral("OpenSession"),
                                     {QStringLiteral("plain"), QVariant::fromValue(QDBusVariant(QString()))});
        if (!Bien(r))
            return false;
        // OpenSession replies with (output, result); the session path is the second argument.
        sesion = Argumento<QDBusObjectPath>(r, 1);
        return !EsNada(sesion);
    }

    void CierraSesion()
    {
        if (EsNada(sesion) || !bus.isConnected())
            return;
        QDBusMessage m = QDBusMessage::createMethodCall(kServicio, sesion.path(), kISesion, QStringLiteral("Close"));
        // Short timeout, because this runs from the destructor and must not hold up shutdown for
        // long.
        bus.call(m, QDBus::Block, 2000);
        sesion = QDBusObjectPath();
    }

    // Muestra el aviso del almacén (desbloqueo) y espera la respuesta del usuario.
    bool Avisa(const QDBusObjectPath& aviso)
    {
        if (EsNada(aviso))
            return true;
        EsperaAviso espera;
        // The signal is hooked before Prompt is called so that a quick Completed cannot be lost.
        // The empty string passed to Prompt is its window-identifier argument.
        if (!bus.connect(kServicio, aviso.path(), kIAviso, QStringLiteral("Completed"), &espera,
                         SLOT(Completado(bool, QDBusVariant))))
            return false;
        const QDBusMessage r = Llama(aviso.path(), kIAviso, QStringLiteral("Prompt"), {QString()});
        // The blocking call runs no event loop, so Completed is normally delivered inside bucle.
        // terminado is checked in case it was already processed.
        if (Bien(r) && !espera.terminado) {
            // Bounded wait: after esperaMs the loop quits with terminado still false, and Avisa
            // returns false.
            QTimer::singleShot(esperaMs, &espera.bucle, &QEventLoop::quit);
            espera.bucle.exec();
        }
        // Disconnected before espera goes out of scope, so the bus keeps no slot pointing at it.
        bus.disconnect(kServicio, aviso.path(), kIAviso, QStringLiteral("Completed"), &espera,
                       SLOT(Completado(bool, QDBusVariant)));
        return Bien(r) && espera.terminado && !espera.descartado;
    }

    // Busca nuestro elemento, desbloqueándolo si hace falta. Vacío si no hay.
    bool BuscaElemento(QDBusObjectPath* elemento)
    {
        const QVariantList args = {QVariant::fromValue(NuestrosAtributos())};
        QDBusMessage r = Llama(kRaiz, kIServicio, QStringLiteral("SearchItems"), args);
        if (!Bien(r))
            return false;
        // SearchItems returns two item lists, (unlocked, locked). Only the first match of either
        // list is ever used.
        QList<QDBusObjectPath> abiertos = Argumento<QList<QDBusObjectPath>>(r, 0);
        const QList<QDBusObjectPath> cerrados = Argumento<QList<QDBusObjectPath>>(r, 1);
        if (abiertos.isEmpty() && !cerrados.isEmpty()) {
            const QDBusMessage u = Llama(kRaiz, kIServicio, QStringLiteral("Unlock"),
                                         {QVariant::fromValue(QList<QDBusObjectPath>{cerrados.first()})});
            if (!Bien(u))
                return false;
            // Unlock returns the items it opened at once, plus a prompt path for those that need
            // the user.
            abiertos = Argumento<QList<QDBusObjectPath>>(u, 0);
            if (abiertos.isEmpty()) {
                if (!Avisa(Argumento<QDBusObjectPath>(u, 1)))
                    return false;
                // After an accepted prompt, the previously locked item is taken as open without
                // searching again.
                abiertos = {cerrados.first()};
            }
        }
        *elemento = abiertos.isEmpty() ? QDBusObjectPath() : abiertos.first();
        return true;
    }
};

ServicioSecretos::ServicioSecretos(const QString& direccionBus, int esperaMs) : d_(std::make_unique<Privado>())
{
    RegistraTipos();
    d_->esperaMs = esperaMs;
    if (direccionBus.isEmpty()) {
        d_->bus = QDBusConnection::sessionBus();
    } else {
        // A unique connection name lets each instance open its own connection to the same address
        // and later close only that one.
        d_->nombreConexion = QStringLiteral("quorel-secretos-") + QUuid::createUuid().toString(QUuid::WithoutBraces);
        d_->bus = QDBusConnection::connectToBus(direccionBus, d_->nombreConexion);
    }
}

ServicioSecretos::~ServicioSecretos()
{
    // The session is closed first, while the connection it belongs to is still usable.
    d_->CierraSesion();
    if (!d_->nombreConexion.isEmpty()) {
        // The member handle is replaced before disconnectFromBus, so it no longer refers to the
        // named connection being closed.
        d_->bus = QDBusConnection(QString());
        QDBusConnection::disconnectFromBus(d_->nombreConexion);
    }
}

bool ServicioSecretos::Disponible()
{
    if (!d_->bus.isConnected() || !d_->bus.interface())
        return false;
    // Only asks whether the name is registered; this does not start the service.
    const QDBusReply<bool> r = d_->bus.interface()->isServiceRegistered(kServicio);
    return r.isValid() && r.value();
}

ServicioSecretos::Resultado ServicioSecretos::Lee(QByteArray* clave)
{
    if (!Disponible() || !d_->AbreSesion())
        return Resultado::Fallo;
    QDBusObjectPath elemento;
    if (!d_->BuscaElemento(&elemento))
        return Resultado::Fallo;
    if (EsNada(elemento))
        return Resultado::NoHay;
    const QDBusMessage r = d_->Llama(elemento.path(), kIElemento, QStringLiteral("GetSecret"), {QVariant::fromValue(d_->sesion)});
    if (!Privado::Bien(r))
        return Resultado::Fallo;
    SecretoBus s = Argumento<SecretoBus>(r, 0);
    // Any length other than exactly kLargoClaveSecreto bytes is treated as Fallo, not NoHay, and
    // the received bytes are wiped.
    if (s.valor.size() != kLargoClaveSecreto) {
        BorraSecreto(s.valor);
        return Resultado::Fallo;
    }
    *clave = s.valor;
    BorraSecreto(s.valor);
    return Resultado::Hallada;
}

bool ServicioSecretos::Guarda(const QByteArray& clave)
{
    if (!Disponible() || !d_->AbreSesion())
        return false;
    // The "default" alias resolves to the user's default collection path, or to "/" when none is
    // set.
    const QDBusMessage alias = d_->Llama(kRaiz, kIServicio, QStringLiteral("ReadAlias"), {QStringLiteral("default")});
    if (!Privado::Bien(alias))
        return false;
    const QDBusObjectPath coleccion = Argumento<QDBusObjectPath>(alias, 0);
    // Sin colección por omisión no se crea una: el archivo de clave basta.
    if (EsNada(coleccion))
        return false;

    QVariantMap propiedades;
    propiedades.insert(kIElemento + QStringLiteral(".Label"),
                       QStringLiteral("Programador Quorel: clave de los archivos de configuración"));
    propiedades.insert(kIElemento + QStringLiteral(".Attributes"), QVariant::fromValue(NuestrosAtributos()));
    SecretoBus s;
    s.sesion = d_->sesion;
    s.valor = clave;
    s.tipo = QStringLiteral("application/octet-stream");
    const QDBusMessage r =
        d_->Llama(coleccion.path(), kIColeccion, QStringLiteral("CreateItem"), {propiedades, QVariant::fromValue(s), true});
    // Only the local copy is wiped; the caller's clave is left untouched.
    BorraSecreto(s.valor);
    if (!Privado::Bien(r))
        return false;
    // CreateItem replies with (item, prompt). A real item path means the key was stored without
    // user interaction; otherwise the prompt must be shown and accepted.
    if (!EsNada(Argumento<QDBusObjectPath>(r, 0)))
        return true;
    return d_->Avisa(Argumento<QDBusObjectPath>(r, 1));
}

#include "ServicioSecretos.moc"

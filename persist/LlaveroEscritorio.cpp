#include "persist/LlaveroEscritorio.h"

// Las cabeceras de GLib usan "signals" como nombre de campo; Qt lo tiene como macro.
#pragma push_macro("signals")
#undef signals
#include <libsecret/secret.h>
#pragma pop_macro("signals")

#include "base/Registro.h"
#include "persist/Secretos.h"

#include <QObject>
#include <QPointer>
#include <qt6keychain/keychain.h>

namespace {
// Nombre de la clave en el almacén del escritorio.
const QString kServicio = QStringLiteral("programador-quorel");
const QString kEntrada = QStringLiteral("clave-archivos-configuracion");

// Cómo la encontraba la versión 2.10: por estos dos atributos, sin esquema.
constexpr char kAplicacionAnterior[] = "programador-quorel";
constexpr char kTipoAnterior[] = "clave-archivos-configuracion";

const SecretSchema* EsquemaAnterior()
{
    static const SecretSchema esquema = [] {
        SecretSchema e{};
        e.name = "programador-quorel";
        e.flags = SECRET_SCHEMA_DONT_MATCH_NAME;
        e.attributes[0] = {"application", SECRET_SCHEMA_ATTRIBUTE_STRING};
        e.attributes[1] = {"tipo", SECRET_SCHEMA_ATTRIBUTE_STRING};
        return e;
    }();
    return &esquema;
}

LlaveroEscritorio::Respuesta RespuestaDe(QKeychain::Error error)
{
    switch (error) {
    case QKeychain::NoError:
        return LlaveroEscritorio::Respuesta::Hallada;
    case QKeychain::EntryNotFound:
        return LlaveroEscritorio::Respuesta::NoHay;
    default:
        return LlaveroEscritorio::Respuesta::Fallo;
    }
}

class LlaveroSistema final : public QObject, public LlaveroEscritorio {
public:
    LlaveroSistema() : cancelar_(g_cancellable_new()) {}

    ~LlaveroSistema() override
    {
        // Lo que libsecret tenga en curso contesta "cancelado" y se descarta.
        g_cancellable_cancel(cancelar_);
        g_object_unref(cancelar_);
    }

    // Los trabajos de qtkeychain no tienen padre y se borran solos al
    // terminar: uno en curso no se puede destruir sin que su respuesta llegue
    // a memoria ya liberada. Como la respuesta se conecta a este objeto, un
    // trabajo que termina después de destruido el llavero ya no avisa a nadie.
    void Lee(AlLeer hecho) override
    {
        auto* trabajo = new QKeychain::ReadPasswordJob(kServicio);
        trabajo->setKey(kEntrada);
        // qtkeychain ya pide al escritorio que desbloquee el llavero; si no se
        // pudo leer, se mira si es porque sigue bloqueado. "No está" tampoco
        // basta: gnome-keyring no busca en un llavero bloqueado (sin pantalla
        // no puede pedir que se desbloquee) y contesta que no hay nada.
        connect(trabajo, &QKeychain::Job::finished, this, [this, hecho = std::move(hecho)](QKeychain::Job* j) {
            const Respuesta r = RespuestaDe(j->error());
            if (r == Respuesta::Fallo)
                ANOTA_DETALLE(RegistroSecretos, QStringLiteral("qtkeychain no pudo leer la clave: ") + j->errorString());
            if (r != Respuesta::Hallada) {
                ConsultaBloqueo(hecho, r);
                return;
            }
            QByteArray clave = r == Respuesta::Hallada ? static_cast<QKeychain::ReadPasswordJob*>(j)->binaryData() : QByteArray();
            const AlLeer avisa = hecho;
            avisa(r, clave);
            BorraSecreto(clave);
        });
        trabajo->start();
    }

    void Guarda(const QByteArray& clave, AlGuardar hecho) override
    {
        auto* trabajo = new QKeychain::WritePasswordJob(kServicio);
        trabajo->setKey(kEntrada);
        trabajo->setBinaryData(clave);
        connect(trabajo, &QKeychain::Job::finished, this, [hecho = std::move(hecho)](QKeychain::Job* j) {
            if (j->error() != QKeychain::NoError)
                ANOTA_DETALLE(RegistroSecretos, QStringLiteral("qtkeychain no pudo guardar la clave: ") + j->errorString());
            const AlGuardar avisa = hecho;
            avisa(j->error() == QKeychain::NoError);
        });
        trabajo->start();
    }

    void LeeAnterior(AlLeer hecho) override
    {
        auto* peticion = new Peticion{this, std::move(hecho)};
        secret_password_lookup(EsquemaAnterior(), cancelar_, &LlaveroSistema::AlLeerAnterior, peticion, "application",
                               kAplicacionAnterior, "tipo", kTipoAnterior, nullptr);
    }

private:
    struct Peticion {
        QPointer<LlaveroSistema> llavero;
        AlLeer hecho;
        Respuesta siNoBloqueado = Respuesta::Fallo;
    };

    // Contesta Bloqueado si el llavero está bloqueado; si no, lo que dijo la
    // lectura. Tras un fallo cuenta cualquier colección; tras "no está", solo
    // la predeterminada, donde se guarda la clave: otro llavero que el usuario
    // tenga siempre cerrado no impide crearla.
    void ConsultaBloqueo(const AlLeer& hecho, Respuesta siNo)
    {
        auto* peticion = new Peticion{this, hecho, siNo};
        if (siNo == Respuesta::NoHay)
            secret_collection_for_alias(nullptr, SECRET_COLLECTION_DEFAULT, SECRET_COLLECTION_NONE, cancelar_,
                                        &LlaveroSistema::AlConsultarPredeterminada, peticion);
        else
            secret_service_get(SECRET_SERVICE_LOAD_COLLECTIONS, cancelar_, &LlaveroSistema::AlConsultarBloqueo, peticion);
    }

    static void AlConsultarPredeterminada(GObject*, GAsyncResult* resultado, gpointer datos)
    {
        std::unique_ptr<Peticion> peticion(static_cast<Peticion*>(datos));
        GError* error = nullptr;
        SecretCollection* coleccion = secret_collection_for_alias_finish(resultado, &error);
        const bool bloqueado = coleccion && secret_collection_get_locked(coleccion);
        if (coleccion)
            g_object_unref(coleccion);
        if (error)
            g_error_free(error);
        Contesta(*peticion, bloqueado);
    }

    static void Contesta(const Peticion& peticion, bool bloqueado)
    {
        if (bloqueado)
            ANOTA_DETALLE(RegistroSecretos, QStringLiteral("el llavero del escritorio está bloqueado"));
        if (peticion.llavero)
            peticion.hecho(bloqueado ? Respuesta::Bloqueado : peticion.siNoBloqueado, {});
    }

    static void AlConsultarBloqueo(GObject*, GAsyncResult* resultado, gpointer datos)
    {
        std::unique_ptr<Peticion> peticion(static_cast<Peticion*>(datos));
        GError* error = nullptr;
        SecretService* servicio = secret_service_get_finish(resultado, &error);
        bool bloqueado = false;
        if (servicio) {
            GList* colecciones = secret_service_get_collections(servicio);
            for (GList* c = colecciones; c; c = c->next)
                bloqueado = bloqueado || secret_collection_get_locked(SECRET_COLLECTION(c->data));
            g_list_free_full(colecciones, g_object_unref);
            g_object_unref(servicio);
        }
        if (error)
            g_error_free(error);
        Contesta(*peticion, bloqueado);
    }

    // Llega por el bucle de eventos (Qt despacha el contexto principal de GLib).
    static void AlLeerAnterior(GObject*, GAsyncResult* resultado, gpointer datos)
    {
        std::unique_ptr<Peticion> peticion(static_cast<Peticion*>(datos));
        GError* error = nullptr;
        SecretValue* valor = secret_password_lookup_binary_finish(resultado, &error);
        Respuesta r = Respuesta::Fallo;
        QByteArray clave;
        if (valor) {
            gsize largo = 0;
            const gchar* bytes = secret_value_get(valor, &largo);
            clave = QByteArray(bytes, qsizetype(largo));
            secret_value_unref(valor);
            r = Respuesta::Hallada;
        } else if (!error) {
            r = Respuesta::NoHay;
        }
        if (error) {
            ANOTA_DETALLE(RegistroSecretos,
                          QStringLiteral("libsecret no pudo buscar la clave de la versión 2.10: ")
                              + QString::fromUtf8(error->message));
            g_error_free(error);
        }
        if (peticion->llavero)
            peticion->hecho(r, clave);
        BorraSecreto(clave);
    }

    GCancellable* cancelar_;
};
}

std::unique_ptr<LlaveroEscritorio> LlaveroDelSistema() { return std::make_unique<LlaveroSistema>(); }

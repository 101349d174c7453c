#pragma once
// El almacén de secretos del escritorio (GNOME Keyring, KWallet, KeePassXC...)
// reducido a lo que el programa le pide: una clave binaria con nombre fijo.
//
// Todo es asíncrono: cada petición vuelve enseguida y la respuesta llega más
// tarde por el bucle de eventos del programa. Quien pide no espera dentro de
// la llamada ni arranca un bucle propio; si el almacén pide al usuario que lo
// desbloquee, la respuesta llega cuando el usuario contesta. Destruido el
// llavero, ya no llega ninguna respuesta.
#include <QByteArray>
#include <QString>
#include <functional>
#include <memory>

class LlaveroEscritorio {
public:
    enum class Respuesta {
        Hallada,    // la clave está guardada
        NoHay,      // el almacén contestó y no la tiene
        Bloqueado,  // el llavero está bloqueado (el usuario no lo desbloqueó): no se sabe si la tiene
        Fallo,      // no hay almacén, o falló
    };
    using AlLeer = std::function<void(Respuesta respuesta, const QByteArray& clave)>;
    using AlGuardar = std::function<void(bool guardada)>;

    virtual ~LlaveroEscritorio() = default;

    // La clave de este programa.
    virtual void Lee(AlLeer hecho) = 0;
    // La clave que guardaba la versión 2.10 con su propio cliente del almacén:
    // se lee para abrir los archivos protegidos con ella y para heredarla.
    virtual void LeeAnterior(AlLeer hecho) = 0;
    // Guarda (o reemplaza) la clave de este programa.
    virtual void Guarda(const QByteArray& clave, AlGuardar hecho) = 0;
};

// El del sistema: qtkeychain para la clave de este programa; libsecret para
// la de la versión anterior, que qtkeychain no sabe buscar.
std::unique_ptr<LlaveroEscritorio> LlaveroDelSistema();

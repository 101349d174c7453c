#pragma once
// Cliente mínimo del almacén de secretos del escritorio (Secret Service de
// freedesktop.org por D-Bus: GNOME Keyring, KWallet, KeePassXC...). Guarda y
// recupera una sola cosa: la clave con que se protegen las contraseñas de los
// archivos de configuración, atada así a la sesión del usuario.
//
// Solo habla con un almacén que ya está corriendo: nunca lo arranca. Si el
// almacén pide desbloquearse, muestra su propia ventana y se espera a que el
// usuario conteste, como mucho esperaMs.
#include <QByteArray>
#include <QString>
#include <memory>

class ServicioSecretos {
public:
    // direccionBus vacía: el bus de la sesión del usuario.
    explicit ServicioSecretos(const QString& direccionBus = QString(), int esperaMs = 120000);
    ~ServicioSecretos();
    ServicioSecretos(const ServicioSecretos&) = delete;
    ServicioSecretos& operator=(const ServicioSecretos&) = delete;

    // ¿Hay un almacén corriendo en el bus?
    bool Disponible();

    enum class Resultado { Hallada, NoHay, Fallo };
    // La clave guardada por este programa, si la hay.
    Resultado Lee(QByteArray* clave);
    // Guarda la clave en la colección por omisión; false si no se pudo.
    bool Guarda(const QByteArray& clave);

private:
    struct Privado;
    std::unique_ptr<Privado> d_;
};

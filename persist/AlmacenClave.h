#pragma once
// La clave de la cuenta del usuario que protege las contraseñas de los
// archivos de configuración. Vive en el almacén de secretos del escritorio si
// hay uno corriendo; si no, en un archivo que solo el usuario puede leer
// (0600) dentro de su carpeta de configuración. Un archivo escrito en otra
// cuenta no se puede descifrar aquí, que es justo lo que se busca.
//
// QUOREL_CARPETA_CLAVE fija la carpeta del archivo de clave y deja fuera el
// almacén del escritorio (pruebas, instalaciones portátiles).
#include <QByteArray>
#include <QList>
#include <QString>
#include <memory>

class ServicioSecretos;

class AlmacenClave {
public:
    struct Opciones {
        QString carpeta;             // carpeta del archivo de clave
        bool usarEscritorio = true;  // probar antes el almacén del escritorio
        QString direccionBus;        // bus del almacén; vacío = el de la sesión
        int esperaMs = 120000;       // plazo para que el usuario desbloquee el almacén
    };
    // Las del usuario, o las que fija QUOREL_CARPETA_CLAVE.
    static Opciones DelUsuario();
    static QString NombreArchivo() { return QStringLiteral("secretos.clave"); }

    explicit AlmacenClave(Opciones opciones = DelUsuario());
    ~AlmacenClave();
    AlmacenClave(const AlmacenClave&) = delete;
    AlmacenClave& operator=(const AlmacenClave&) = delete;

    // Claves con que probar a descifrar; no crea ninguna. Puede estar vacía.
    QList<QByteArray> ClavesLectura();
    // La clave con que cifrar; la crea la primera vez. Vacía si no se pudo.
    QByteArray ClaveEscritura();

    QString RutaArchivo() const;
    const Opciones& opciones() const { return opciones_; }

private:
    QByteArray LeeArchivo();
    QByteArray CreaArchivo();
    ServicioSecretos* Escritorio();

    Opciones opciones_;
    std::unique_ptr<ServicioSecretos> escritorio_;
    bool escritorioProbado_ = false;
    // Ya obtenidas en esta sesión: no se vuelve a molestar al almacén.
    QByteArray deEscritorio_;
    QByteArray deArchivo_;
};

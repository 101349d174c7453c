#pragma once
// La clave de la cuenta del usuario que protege las contraseñas de los
// archivos de configuración. Vive en el almacén de secretos del escritorio si
// hay uno que conteste; si no, en un archivo que solo el usuario puede leer
// (0600) dentro de su carpeta de configuración. Un archivo escrito en otra
// cuenta no se puede descifrar aquí, que es justo lo que se busca.
//
// QUOREL_CARPETA_CLAVE fija la carpeta del archivo de clave y deja fuera el
// almacén del escritorio (pruebas, instalaciones portátiles).
//
// El almacén del escritorio contesta cuando puede (a veces después de que el
// usuario lo desbloquee), así que nada aquí lo espera: Prepara() le pregunta
// y vuelve enseguida, la respuesta se guarda al llegar por el bucle de
// eventos, y quien necesita la clave del escritorio se apunta con
// CuandoLista(). ClavesLectura() y ClaveEscritura() contestan con lo que ya se
// sabe en ese momento, nunca esperan.
//
// Qué clave se usa, para que lo guardado siga abriéndose:
// - Para descifrar se prueban todas las que se conocen: la de este programa en
//   el almacén, la que dejó allí la versión 2.10 (solo se busca mientras no
//   esté la de este programa, que la hereda) y la del archivo de clave. Un
//   valor protegido con cualquiera de ellas se sigue leyendo mientras esa
//   clave exista, aunque hoy se cifre con otra.
// - Para cifrar, la del almacén si la tiene. Si contesta que no la tiene y
//   hace falta cifrar, se le da una que ya exista (la de la versión 2.10, o
//   la del archivo de clave) y solo si no hay ninguna se crea una nueva: así
//   se pasa al almacén sin cambiar de clave. La de la 2.10 sirve para cifrar
//   aunque no se pueda heredar. Leer nunca crea ni guarda nada.
// - Sin almacén (no hay sesión de escritorio, el usuario no lo desbloquea,
//   falla, o no contesta en esperaMs), el archivo de clave. Lo mismo mientras
//   el almacén no ha contestado, para quien cifra sin esperar a CuandoLista().
//   Como cada arranque vuelve a preguntar, la elección solo cambia cuando
//   cambia la respuesta del almacén, y las dos claves siguen sirviendo para
//   leer.
#include <QByteArray>
#include <QList>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>

#include "persist/LlaveroEscritorio.h"

class Planificador;
class QLockFile;

class AlmacenClave {
public:
    struct Opciones {
        QString carpeta;             // carpeta del archivo de clave
        bool usarEscritorio = true;  // probar antes el almacén del escritorio
        int esperaMs = 120000;       // plazo del almacén, contando con que el usuario lo desbloquee
        // Carpetas de archivos de clave de antes que solo se leen (lo que
        // protegieron sigue abriéndose).
        QStringList otrasCarpetas = {};
    };
    enum class Uso { Leer, Escribir };

    // Las del usuario, o las que fija QUOREL_CARPETA_CLAVE.
    static Opciones DelUsuario();
    static QString NombreArchivo() { return QStringLiteral("secretos.clave"); }

    // Sin reloj no hay plazo. Sin llavero, el del sistema.
    explicit AlmacenClave(Opciones opciones = DelUsuario(), Planificador* reloj = nullptr,
                          std::unique_ptr<LlaveroEscritorio> llavero = nullptr);
    ~AlmacenClave();
    AlmacenClave(const AlmacenClave&) = delete;
    AlmacenClave& operator=(const AlmacenClave&) = delete;

    // Pregunta al almacén del escritorio lo que ese uso necesita, si no se le
    // preguntó ya. No espera la respuesta.
    void Prepara(Uso uso);
    // ¿Contestó ya el almacén (o venció el plazo, o no se usa) para ese uso?
    bool EstaLista(Uso uso) const;
    // Llama a hecho cuando EstaLista(uso): en el acto si ya lo está; si no,
    // desde el bucle de eventos al llegar la respuesta. Si contexto deja de
    // existir antes, no se llama. Con contexto nulo, hecho no debe sobrevivir
    // a este almacén.
    void CuandoLista(Uso uso, const QObject* contexto, std::function<void()> hecho);
    // Llama a aviso ("Esperando al almacén...") solo si, pasados
    // kAvisoEsperaMs, el almacén sigue sin contestar para ese uso: uno que
    // contesta enseguida, o que no existe, no es una espera que anunciar. Sin
    // reloj, en el acto si aún no está lista. Mismo contexto que CuandoLista.
    void AvisaSiTarda(Uso uso, const QObject* contexto, std::function<void()> aviso);
    static constexpr int kAvisoEsperaMs = 500;

    // Claves con que probar a descifrar; no crea ninguna. Puede estar vacía.
    QList<QByteArray> ClavesLectura();
    // La clave con que cifrar (ver arriba); crea el archivo de clave si es
    // esa la que toca y no lo hay. Vacía si no se pudo.
    QByteArray ClaveEscritura();

    // ¿Contestó el almacén del escritorio que su llavero está bloqueado? Así
    // no se confunde con "no tiene clave"; el próximo Prepara vuelve a preguntar.
    bool EstaBloqueado() const;

    QString RutaArchivo() const;
    const Opciones& opciones() const { return opciones_; }

private:
    enum class Paso { SinPedir, Pedido, Contestado };
    struct Consulta {
        Paso paso = Paso::SinPedir;
        LlaveroEscritorio::Respuesta respuesta = LlaveroEscritorio::Respuesta::Fallo;
        QByteArray clave;
        bool Tiene() const { return paso == Paso::Contestado && respuesta == LlaveroEscritorio::Respuesta::Hallada; }
    };
    struct Espera {
        Uso uso;
        bool conContexto;
        QPointer<const QObject> contexto;
        std::function<void()> hecho;
    };

    QByteArray LeeArchivo();
    QByteArray CreaArchivo();
    QByteArray ClaveDelEscritorio() const;
    void AlLeer(Consulta* consulta, LlaveroEscritorio::Respuesta r, const QByteArray& clave);
    void AlReleer(LlaveroEscritorio::Respuesta r, const QByteArray& clave);
    void GuardaCandidata();
    bool TomaCerrojo();
    void SueltaCerrojo();
    void Avanza();
    void AvisaListas();
    void ReiniciaPlazo();

    Opciones opciones_;
    Planificador* reloj_;
    std::unique_ptr<LlaveroEscritorio> llavero_;
    bool quiereEscribir_ = false;
    bool plazoVencido_ = false;
    int plazo_ = 0;
    Consulta actual_;    // la de este programa
    Consulta anterior_;  // la de la versión 2.10
    Paso guardado_ = Paso::SinPedir;
    bool guardada_ = false;
    QByteArray candidata_;  // la que se le dio al almacén
    QByteArray deArchivo_;  // ya leída en esta sesión
    QList<Espera> esperas_;
    struct AvisoPendiente {
        Uso uso;
        int id;
    };
    QList<AvisoPendiente> avisos_;
    void CancelaAvisos(bool todos);
    // Entre leer otra vez el almacén y guardar en él la primera clave: otro
    // programa del mismo usuario espera, y al entrar encuentra la guardada.
    std::unique_ptr<QLockFile> cerrojo_;
    bool reintentoPendiente_ = false;
    // Para saber si un aviso destruyó el almacén.
    std::shared_ptr<int> vida_ = std::make_shared<int>(0);
};

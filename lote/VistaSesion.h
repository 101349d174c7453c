#pragma once
// La Vista de una placa atendida sin ventana (una orden de quorel, cada placa
// de un lote). Los mensajes son los mismos textos de la ventana y van adonde
// diga quien la crea (la consola, la fila de la ventana del lote, o a
// ninguna parte); el registro de actividad, solo con verboso. Las preguntas
// las contesta "si" (o la propia orden, que ya es la confirmación de lo que
// pide); sin él quedan sin contestar y quien manda la orden lo explica. El
// código de verificación rechazado se pide con el lector, si lo hay.
#include <QHash>
#include <QString>
#include <functional>
#include <optional>

#include "base/Vista.h"

class VistaSesion : public Vista {
public:
    struct Config {
        bool si = false;           // Sí a toda pregunta no fijada
        bool verboso = false;      // registro de actividad a la salida
        bool interactivo = false;  // se puede pedir el código con el lector
        bool mudo = false;         // nada a la salida (bancos)
    };
    // Adónde va cada línea, ya con el prefijo; sin función, a ninguna parte.
    struct Salida {
        std::function<void(const QString& texto)> mensaje;
        std::function<void(const QString& linea)> registro;
    };
    static constexpr int kIntentosCodigo = 3;

    explicit VistaSesion(Config config, Salida salida = {});

    void Mensaje(const QString& texto) override;
    bool Pregunta(const QString& texto, const QString& titulo) override;
    void Registra(const QString& linea) override;
    void EnfocaCampo(const QString& control) override { foco_ = control; }
    bool PideCodigoVerificacion(QString& codigo) override;

    // La orden contesta por sí misma esa pregunta, haya o no "si".
    void Contesta(const QString& pregunta, bool respuesta) { fijas_.insert(pregunta, respuesta); }
    // Delante de cada línea (en el lote, la placa de la que se habla).
    void PonPrefijo(const QString& prefijo) { prefijo_ = prefijo; }
    // El texto con el prefijo delante de cada una de sus líneas: un mensaje
    // de varias líneas no deja ninguna sin decir de qué placa es.
    static QString ConPrefijo(const QString& prefijo, const QString& texto);
    // El código que se sabe que tiene la placa (la columna del plan): se da
    // una vez, antes que al lector, si el núcleo lo pide.
    void PonCodigoConocido(const QString& codigo) { codigoConocido_ = codigo; }
    // Terminada la orden, lo que el núcleo diga al cerrar ya no interesa.
    void Silencia() { silencio_ = true; }

    // Lo último que pasó, para explicar por qué una secuencia no arrancó.
    void OlvidaIncidencias();
    QString UltimoMensaje() const { return ultimoMensaje_; }
    // Si el último mensaje que de verdad salió es ese: lo que el núcleo dice
    // ya callado (al cerrar, "Placa desconectada") no cuenta.
    bool AcabaDeDecir(const QString& texto) const { return !texto.isEmpty() && texto == ultimoDicho_; }
    QString PreguntaSinContestar() const { return sinContestar_; }
    QString UltimoFoco() const { return foco_; }

    // De dónde sale lo tecleado (las pruebas ponen el suyo); nullopt = fin de la entrada.
    using LectorCodigo = std::function<std::optional<QString>(const QString& aviso)>;
    void PonLectorCodigo(LectorCodigo lector) { lector_ = std::move(lector); }

protected:
    void PonSalida(Salida salida) { salida_ = std::move(salida); }

private:
    bool Calla() const { return config_.mudo || silencio_; }

    Config config_;
    Salida salida_;
    QHash<QString, bool> fijas_;
    QString prefijo_;
    bool silencio_ = false;
    QString ultimoMensaje_;
    QString ultimoDicho_;
    QString sinContestar_;
    QString foco_;
    int intentos_ = 0;
    LectorCodigo lector_;
    QString codigoConocido_;
};

#pragma once
// Las frases que el usuario ya dio en esta sesión y las claves que salieron
// de ellas, para no preguntar dos veces lo mismo: un lote de cien placas con
// archivos y celdas protegidos con la misma frase la pide una sola vez.
//
// Para unos parámetros (una sal) primero se mira si ya hay clave; si no, se
// prueban las frases conocidas; si ninguna sirve, se pregunta a quien
// registró la petición (la ventana, la terminal). Sin petición, solo sirven
// las conocidas (quorel con QUOREL_FRASE o --frase-archivo).
//
// Derivar cuesta medio segundo: por eso se guarda la clave de cada sal, y la
// ventana registra cómo derivar sin parar su bucle de eventos
// (DerivacionFrase.h).
#include <QHash>
#include <QList>
#include <QString>
#include <functional>
#include <memory>
#include <optional>

#include "persist/DerivacionFrase.h"
#include "persist/FraseArchivo.h"

struct PeticionFrase {
    QString origen;     // el archivo o el plan que la necesita, para el aviso
    bool otra = false;  // ya se conocía una frase y no es la de este
};
// nullptr si el usuario no la da (canceló, no hay terminal).
using PideFrase = std::function<std::unique_ptr<FraseSecreta>(const PeticionFrase&)>;

class FrasesSesion {
public:
    void PonPeticion(PideFrase pide) { pide_ = std::move(pide); }
    // Sin registrar, se deriva en el hilo que llama.
    void PonDerivacion(DerivaClave deriva) { deriva_ = std::move(deriva); }
    ClaveDerivada Deriva(const FraseSecreta& frase, const ParametrosFrase& parametros) const;
    // Una frase que ya se sabe (de un archivo o del entorno).
    void Conoce(std::unique_ptr<FraseSecreta> frase);
    bool ConoceAlguna() const { return !conocidas_.isEmpty(); }

    // La clave de esos parámetros cuya prueba da esCorrecta. nullptr y el
    // motivo (en minúscula, sin punto) si no se consigue.
    const ClaveFrase* Clave(const ParametrosFrase& parametros, const std::function<bool(const ClaveFrase&)>& esCorrecta,
                            const QString& origen, QString* motivo);
    // Olvida frases y claves (se borran de la memoria).
    void Olvida();

private:
    PideFrase pide_;
    DerivaClave deriva_;
    QList<std::shared_ptr<FraseSecreta>> conocidas_;
    QHash<QString, std::shared_ptr<ClaveFrase>> claves_;  // por ParametrosFrase::Texto()
};

// Abre una celda de un plan (SellaCeldaConFrase) con la frase que toque; el
// texto en UTF-8, o nullopt y el motivo.
std::optional<QByteArray> AbreCeldaConFrase(QByteArrayView celda, QByteArrayView contexto, FrasesSesion& frases,
                                            const QString& origen, QString* motivo);

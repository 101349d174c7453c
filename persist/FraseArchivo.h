#pragma once
// Configuraciones para otro equipo: las contraseñas van protegidas con una
// frase que el instalador elige, no con la clave de su cuenta, así que otro
// PC (sin esa cuenta, sin almacén de claves) las abre sabiendo la frase.
//
// La clave sale de la frase con Argon2id (crypto_pwhash, ARGON2ID13); la sal
// y los parámetros viajan con los datos, en su propia sección del .qrl:
//
//   [FRASE]
//   DERIVACION=argon2id13:t=3:m=131072:sal=<Base64url de 16 bytes>
//   COMPROBACION=QRL-FRASE-1:<...>
//
// COMPROBACION es un texto fijo sellado con esa clave: dice si la frase es la
// correcta antes de tocar ninguna contraseña, y así una frase equivocada no
// se confunde con un valor alterado. Cada secreto se sella como los de la
// cuenta (XChaCha20-Poly1305, su "SECCION/CLAVE" como dato asociado) con la
// marca kMarcaFrase en lugar de kMarcaSecreto.
//
// En una celda de un plan no hay sección: la celda lleva delante lo mismo que
// DERIVACION ("QRL-FRASE-1:argon2id13:t=...:sal=...]<sellado>"). Un plan
// guardado de una vez usa una sola sal, así que se deriva una sola clave.
//
// Una versión que no conoce la frase no programa nada de esto como si fuera
// la contraseña: en el .qrl, el código de acceso va siempre sellado y no cabe
// en sus 9 caracteres, así que rechaza el archivo entero; en una celda, el
// "]" no puede ir en una trama y rechaza el plan.
//
// Ni la frase ni la clave derivada viven en memoria de Qt: están en memoria
// de libsodium (sin paginar a disco) y se borran al soltarlas.
#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <memory>
#include <optional>

inline constexpr char kMarcaFrase[] = "QRL-FRASE-1:";
inline constexpr char kSeccionFrase[] = "FRASE";
inline constexpr char kClaveDerivacion[] = "DERIVACION";
inline constexpr char kClaveComprobacion[] = "COMPROBACION";
// Menos que esto se adivina probando: se rechaza al exportar.
inline constexpr int kLargoMinimoFrase = 12;

// Un bloque de memoria de libsodium que se borra al destruirse.
class BytesProtegidos {
public:
    explicit BytesProtegidos(qsizetype largo);
    ~BytesProtegidos();
    BytesProtegidos(const BytesProtegidos&) = delete;
    BytesProtegidos& operator=(const BytesProtegidos&) = delete;
    bool EsValido() const { return datos_ != nullptr; }
    unsigned char* Datos() { return datos_; }
    QByteArrayView Vista() const { return {reinterpret_cast<const char*>(datos_), largo_}; }
    qsizetype Largo() const { return largo_; }

private:
    unsigned char* datos_ = nullptr;
    qsizetype largo_ = 0;
};

// La frase tecleada, en UTF-8.
class FraseSecreta {
public:
    // Copia los bytes y borra el original.
    static std::unique_ptr<FraseSecreta> DeBytes(QByteArray& utf8);
    // Copia el texto y borra el original (el QString queda vacío).
    static std::unique_ptr<FraseSecreta> DeTexto(QString& texto);
    QByteArrayView Bytes() const { return bytes_.Vista(); }
    // Caracteres, no bytes: "contraseña" tiene 10.
    qsizetype Caracteres() const;
    bool EsIgual(const FraseSecreta& otra) const;
    std::unique_ptr<FraseSecreta> Copia() const;

private:
    explicit FraseSecreta(qsizetype largo) : bytes_(largo) {}
    BytesProtegidos bytes_;
};

// Por qué no sirve una frase nueva, en español; vacío si sirve.
QString MotivoFraseDebil(const FraseSecreta& frase);

struct ParametrosFrase {
    quint64 operaciones = 0;  // pasadas de Argon2id (t)
    quint64 memoriaKiB = 0;   // memoria de Argon2id (m)
    QByteArray sal;           // 16 bytes

    // Los medidos (medio segundo de CPU, 128 MiB), con sal nueva.
    static ParametrosFrase Medidos();
    // Para las pruebas: lo mínimo que admite Argon2id, con sal nueva.
    static ParametrosFrase Ligeros();
    // "argon2id13:t=3:m=131072:sal=..."
    QString Texto() const;
    // nullopt y el motivo si el texto no es eso, o pide más de lo que se admite.
    static std::optional<ParametrosFrase> DeTexto(const QString& texto, QString* motivo);
};

// La clave que sale de una frase con unos parámetros.
class ClaveFrase {
public:
    // nullptr si no hay memoria para derivarla.
    static std::unique_ptr<ClaveFrase> Deriva(const FraseSecreta& frase, const ParametrosFrase& parametros);
    QByteArrayView Bytes() const { return bytes_.Vista(); }

private:
    ClaveFrase();
    BytesProtegidos bytes_;
};

bool EsSecretoDeFrase(QByteArrayView valor);
// Sella un texto (UTF-8): kMarcaFrase + Base64(nonce + cifrado).
QByteArray SellaConFrase(QByteArrayView textoUtf8, QByteArrayView contexto, const ClaveFrase& clave);
// El texto en UTF-8, o nullopt si el valor no es de esa clave o está alterado.
std::optional<QByteArray> AbreConFrase(QByteArrayView valor, QByteArrayView contexto, const ClaveFrase& clave);

// El valor de COMPROBACION y su prueba.
QByteArray ComprobacionFrase(const ClaveFrase& clave);
bool EsComprobacionDe(QByteArrayView valor, const ClaveFrase& clave);

// Una celda de un plan: los parámetros delante del sellado.
QByteArray SellaCeldaConFrase(QByteArrayView textoUtf8, QByteArrayView contexto, const ClaveFrase& clave,
                              const ParametrosFrase& parametros);
// Separa una celda en sus parámetros y el valor sellado (con su marca);
// nullopt y el motivo si no se entiende.
struct CeldaFrase {
    ParametrosFrase parametros;
    QByteArray sellado;
};
std::optional<CeldaFrase> SeparaCeldaFrase(QByteArrayView celda, QString* motivo);

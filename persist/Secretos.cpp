/*
 * Seals short texts with XChaCha20-Poly1305 under a key of kLargoClaveSecreto bytes, with the
 * caller's context as associated data. The result is kMarcaSecreto followed by Base64 of nonce
 * plus ciphertext and tag. DecodificaSecreto reverses that and passes unmarked values through as
 * plain text. HuellaSecreto gives a keyed, repeatable fingerprint under the same key. Each
 * function first needs IniciaSodio, and buffers holding clear text are wiped with BorraSecreto or
 * sodium_memzero.
 */
#include "persist/Secretos.h"

#include <QStringDecoder>
#include <QtEndian>

#include <sodium.h>

namespace {
constexpr qsizetype kNonce = crypto_aead_xchacha20poly1305_ietf_NPUBBYTES;
constexpr qsizetype kEtiqueta = crypto_aead_xchacha20poly1305_ietf_ABYTES;
static_assert(kLargoClaveSecreto == crypto_aead_xchacha20poly1305_ietf_KEYBYTES);

bool IniciaSodio()
{
    // The static runs sodium_init once; it returns 1 when already initialised, so only a negative
    // result is a failure.
    static const bool listo = sodium_init() >= 0;
    return listo;
}

QByteArrayView Marca() { return QByteArrayView(kMarcaSecreto, qsizetype(sizeof(kMarcaSecreto) - 1)); }

const unsigned char* U(QByteArrayView v) { return reinterpret_cast<const unsigned char*>(v.data()); }
}

bool EsSecretoProtegido(QByteArrayView valor) { return valor.startsWith(Marca()); }

SecretoLeido DecodificaSecreto(QByteArrayView valor, QByteArrayView contexto, QByteArrayView clave)
{
    SecretoLeido r;
    // A value without the mark is unprotected and is returned as it is.
    if (!EsSecretoProtegido(valor)) {
        r.texto = valor.toByteArray();
        return r;
    }
    // Set before any check, so every later early return reports the value as unreadable.
    r.forma = FormaSecreto::Ilegible;
    if (clave.size() != kLargoClaveSecreto || !IniciaSodio())
        return r;
    const QByteArray::FromBase64Result b64 = QByteArray::fromBase64Encoding(
        valor.sliced(Marca().size()).toByteArray(), QByteArray::Base64Encoding | QByteArray::AbortOnBase64DecodingErrors);
    // The smallest valid payload is a 24-byte nonce plus a 16-byte tag, which seals an empty text;
    // anything shorter cannot be opened.
    if (!b64 || b64.decoded.size() < kNonce + kEtiqueta)
        return r;
    const QByteArray& datos = b64.decoded;
    const QByteArrayView nonce = QByteArrayView(datos).first(kNonce);
    const QByteArrayView cifrado = QByteArrayView(datos).sliced(kNonce);
    QByteArray claro(cifrado.size() - kEtiqueta, Qt::Uninitialized);
    unsigned long long largo = 0;
    // A wrong key, a wrong context or any altered byte makes the tag check fail.
    if (crypto_aead_xchacha20poly1305_ietf_decrypt(reinterpret_cast<unsigned char*>(claro.data()), &largo, nullptr, U(cifrado),
                                                   static_cast<unsigned long long>(cifrado.size()), U(contexto),
                                                   static_cast<unsigned long long>(contexto.size()), U(nonce), U(clave))
        != 0) {
        BorraSecreto(claro);
        return r;
    }
    claro.resize(qsizetype(largo));
    // Con la clave correcta siempre es UTF-8; si no, alguien lo fabricó a mano.
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    // The decoded copy holds the secret in UTF-16, so it is wiped whether or not decoding
    // succeeded.
    QString comprobado = utf8(claro);
    if (!comprobado.isEmpty())
        sodium_memzero(comprobado.data(), size_t(comprobado.size()) * sizeof(QChar));
    if (utf8.hasError()) {
        BorraSecreto(claro);
        return r;
    }
    r.forma = FormaSecreto::Protegido;
    r.texto = std::move(claro);
    return r;
}

QByteArray CodificaSecreto(QByteArrayView textoUtf8, QByteArrayView contexto, QByteArrayView clave)
{
    if (clave.size() != kLargoClaveSecreto || !IniciaSodio())
        return {};
    // Each call draws a fresh random nonce, so sealing the same text twice gives different values.
    // A 5-byte text yields 24 + 5 + 16 = 45 bytes, or 60 Base64 characters after the mark.
    QByteArray datos(kNonce + textoUtf8.size() + kEtiqueta, Qt::Uninitialized);
    auto* nonce = reinterpret_cast<unsigned char*>(datos.data());
    randombytes_buf(nonce, size_t(kNonce));
    unsigned long long largo = 0;
    crypto_aead_xchacha20poly1305_ietf_encrypt(nonce + kNonce, &largo, U(textoUtf8),
                                               static_cast<unsigned long long>(textoUtf8.size()), U(contexto),
                                               static_cast<unsigned long long>(contexto.size()), nullptr, nonce, U(clave));
    datos.resize(kNonce + qsizetype(largo));
    return Marca().toByteArray() + datos.toBase64();
}

QString HuellaSecreto(QByteArrayView textoUtf8, QByteArrayView contexto, QByteArrayView clave)
{
    if (clave.size() != kLargoClaveSecreto || !IniciaSodio())
        return {};
    // Una clave propia de los resúmenes: nunca se usa la de cifrar tal cual.
    static constexpr char kUso[] = "Quorel: huella de un secreto";
    // The subkey is a keyed hash of a fixed purpose string under the sealing key.
    unsigned char derivada[crypto_generichash_KEYBYTES];
    crypto_generichash(derivada, sizeof derivada, reinterpret_cast<const unsigned char*>(kUso), sizeof kUso - 1, U(clave),
                       size_t(clave.size()));
    crypto_generichash_state estado;
    // A 16-byte output, returned as 32 hex characters.
    crypto_generichash_init(&estado, derivada, sizeof derivada, 16);
    // El contexto y su largo delante: "a" + "bc" no resume igual que "ab" + "c".
    const quint32 largo = qToLittleEndian(quint32(contexto.size()));
    crypto_generichash_update(&estado, reinterpret_cast<const unsigned char*>(&largo), sizeof largo);
    crypto_generichash_update(&estado, U(contexto), size_t(contexto.size()));
    crypto_generichash_update(&estado, U(textoUtf8), size_t(textoUtf8.size()));
    unsigned char huella[16];
    crypto_generichash_final(&estado, huella, sizeof huella);
    sodium_memzero(derivada, sizeof derivada);
    return QString::fromLatin1(QByteArray(reinterpret_cast<const char*>(huella), sizeof huella).toHex());
}

QByteArray ClaveSecretaNueva()
{
    if (!IniciaSodio())
        return {};
    QByteArray clave(kLargoClaveSecreto, Qt::Uninitialized);
    randombytes_buf(clave.data(), size_t(clave.size()));
    return clave;
}

void BorraSecreto(QByteArray& bytes)
{
    // Si otra copia comparte los datos, es ella quien los borrará.
    if (!bytes.isEmpty() && bytes.isDetached())
        sodium_memzero(bytes.data(), size_t(bytes.size()));
    // Cleared in every case, so the caller's array is always empty afterwards.
    bytes.clear();
}

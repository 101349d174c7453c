/*
 * Derives a key from a passphrase with libsodium's Argon2id and keeps the passphrase and the key
 * in sodium-allocated memory. It turns derivation parameters into text and back, and it seals and
 * opens values with the account sealing from Secretos, only with the phrase mark in place of the
 * account mark. A caller builds a FraseSecreta from text or bytes, which wipes the input. It takes
 * parameters from Medidos, Ligeros or a parsed cell, calls ClaveFrase::Deriva, and then seals or
 * opens. SellaCeldaConFrase places the parameter text inside the sealed value, and
 * SeparaCeldaFrase splits it out again.
 */
#include "persist/FraseArchivo.h"

#include <QRegularExpression>
#include <QStringDecoder>

#include <sodium.h>

#include "persist/Secretos.h"

namespace {
// Medidos con bench-frase en una máquina de 2 núcleos: 0,48 s de CPU y 143 MB
// de memoria máxima del proceso (ver la tabla de medidas del README). Con
// 64 MiB eran 0,25 s.
constexpr quint64 kOperacionesMedidas = 3;
constexpr quint64 kMemoriaMedidaKiB = 128 * 1024;
// Un archivo ajeno no puede pedir más que esto: abrirlo no debe colgar el PC.
constexpr quint64 kOperacionesMaximas = 16;
constexpr quint64 kMemoriaMaximaKiB = 256 * 1024;
constexpr char kTextoComprobacion[] = "Quorel";
constexpr char kContextoComprobacion[] = "FRASE/COMPROBACION";
constexpr char kAlgoritmo[] = "argon2id13";
// "]" no puede ir en una trama: una versión que no conoce la frase rechaza la
// celda en lugar de programarla en la placa como si fuera la contraseña.
constexpr char kSeparadorCelda = ']';

bool IniciaSodio()
{
    // The static local runs sodium_init once, on first use. Every function that allocates, draws
    // random bytes or derives goes through here and stops if it failed.
    static const bool listo = sodium_init() >= 0;
    return listo;
}

// The sizeof minus one drops the terminating NUL of the mark's char array, so the view holds only
// the visible prefix.
QByteArrayView MarcaFrase() { return {kMarcaFrase, qsizetype(sizeof kMarcaFrase - 1)}; }
QByteArrayView MarcaCuenta() { return {kMarcaSecreto, qsizetype(sizeof kMarcaSecreto - 1)}; }

QByteArray SalNueva()
{
    QByteArray sal(crypto_pwhash_SALTBYTES, Qt::Uninitialized);
    if (IniciaSodio())
        randombytes_buf(sal.data(), size_t(sal.size()));
    return sal;
}
}

BytesProtegidos::BytesProtegidos(qsizetype largo)
{
    if (!IniciaSodio() || largo <= 0)
        return;
    // largo_ is set only when sodium_malloc returns memory, so a failed allocation leaves the
    // object with no length.
    datos_ = static_cast<unsigned char*>(sodium_malloc(size_t(largo)));
    if (datos_)
        largo_ = largo;
}

BytesProtegidos::~BytesProtegidos()
{
    // sodium_free borra la memoria antes de devolverla.
    if (datos_)
        sodium_free(datos_);
}

std::unique_ptr<FraseSecreta> FraseSecreta::DeBytes(QByteArray& utf8)
{
    std::unique_ptr<FraseSecreta> f(new FraseSecreta(utf8.size()));
    // The copy happens only when there is something to copy and the protected buffer exists. The
    // caller's array is wiped in every case.
    if (!utf8.isEmpty() && f->bytes_.EsValido())
        memcpy(f->bytes_.Datos(), utf8.constData(), size_t(utf8.size()));
    BorraSecreto(utf8);
    return f;
}

std::unique_ptr<FraseSecreta> FraseSecreta::DeTexto(QString& texto)
{
    QByteArray utf8 = texto.toUtf8();
    // The string is zeroed only when it alone owns its buffer. Writing through data() on shared
    // data would first detach and wipe a private copy, leaving the original intact.
    if (!texto.isEmpty() && texto.isDetached())
        sodium_memzero(texto.data(), size_t(texto.size()) * sizeof(QChar));
    texto.clear();
    return DeBytes(utf8);
}

qsizetype FraseSecreta::Caracteres() const
{
    // Los bytes que no empiezan un carácter en UTF-8 son 10xxxxxx.
    qsizetype n = 0;
    // Lead bytes are counted and continuation bytes skipped. For example, "año" is 61 C3 B1 6F: B1
    // is a continuation byte, so the count is 3.
    for (const char c : Bytes())
        if ((static_cast<unsigned char>(c) & 0xC0) != 0x80)
            ++n;
    return n;
}

bool FraseSecreta::EsIgual(const FraseSecreta& otra) const
{
    // The lengths are compared first because sodium_memcmp needs equal sizes. It compares in
    // constant time, and it is not given possibly null data when both are empty.
    return Bytes().size() == otra.Bytes().size()
        && (Bytes().isEmpty() || sodium_memcmp(Bytes().data(), otra.Bytes().data(), size_t(Bytes().size())) == 0);
}

std::unique_ptr<FraseSecreta> FraseSecreta::Copia() const
{
    std::unique_ptr<FraseSecreta> f(new FraseSecreta(Bytes().size()));
    if (!Bytes().isEmpty() && f->bytes_.EsValido())
        memcpy(f->bytes_.Datos(), Bytes().data(), size_t(Bytes().size()));
    return f;
}

QString MotivoFraseDebil(const FraseSecreta& frase)
{
    if (frase.Bytes().isEmpty())
        return QStringLiteral("la frase está vacía");
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    // The decoded text is needed only to learn whether the bytes are valid UTF-8, so it is wiped
    // straight away.
    QString comprobado = utf8(frase.Bytes());
    if (!comprobado.isEmpty())
        sodium_memzero(comprobado.data(), size_t(comprobado.size()) * sizeof(QChar));
    if (utf8.hasError())
        return QStringLiteral("la frase no es texto UTF-8");
    if (frase.Caracteres() < kLargoMinimoFrase)
        return QStringLiteral("la frase tiene %1 caracteres y hacen falta al menos %2: una más corta se adivina probando")
            .arg(frase.Caracteres())
            .arg(kLargoMinimoFrase);
    return {};
}

ParametrosFrase ParametrosFrase::Medidos() { return {kOperacionesMedidas, kMemoriaMedidaKiB, SalNueva()}; }

ParametrosFrase ParametrosFrase::Ligeros()
{
    // The libsodium minimum is in bytes. Dividing by 1024 gives KiB, the unit that Deriva
    // multiplies back out.
    return {crypto_pwhash_argon2id_OPSLIMIT_MIN, crypto_pwhash_argon2id_MEMLIMIT_MIN / 1024, SalNueva()};
}

QString ParametrosFrase::Texto() const
{
    // Produces, for example, "argon2id13:t=3:m=131072:sal=…", which is exactly the form that
    // DeTexto's pattern accepts. Unpadded base64url contains no ':' or ']'.
    return QStringLiteral("%1:t=%2:m=%3:sal=%4")
        .arg(QLatin1String(kAlgoritmo))
        .arg(operaciones)
        .arg(memoriaKiB)
        .arg(QString::fromLatin1(sal.toBase64(QByteArray::Base64UrlEncoding | QByteArray::OmitTrailingEquals)));
}

std::optional<ParametrosFrase> ParametrosFrase::DeTexto(const QString& texto, QString* motivo)
{
    // The digit limits keep toULongLong from overflowing. They also keep memoriaKiB * 1024 well
    // inside 64 bits: at most 999999999999 × 1024 ≈ 1.0e15.
    static const QRegularExpression forma(QStringLiteral("^([a-z0-9]+):t=([0-9]{1,9}):m=([0-9]{1,12}):sal=([A-Za-z0-9_-]+)$"));
    const QRegularExpressionMatch m = forma.match(texto.trimmed());
    if (!m.hasMatch()) {
        *motivo = QStringLiteral("los datos de la frase no se entienden");
        return std::nullopt;
    }
    if (m.captured(1) != QLatin1String(kAlgoritmo)) {
        *motivo = QStringLiteral("la frase se aplicó con «%1», que esta versión no conoce").arg(m.captured(1));
        return std::nullopt;
    }
    ParametrosFrase p;
    p.operaciones = m.captured(2).toULongLong();
    p.memoriaKiB = m.captured(3).toULongLong();
    const auto sal = QByteArray::fromBase64Encoding(m.captured(4).toLatin1(),
                                                    QByteArray::Base64UrlEncoding | QByteArray::OmitTrailingEquals
                                                        | QByteArray::AbortOnBase64DecodingErrors);
    // With AbortOnBase64DecodingErrors, any character outside the alphabet makes the result false.
    // The decoded salt must also be exactly crypto_pwhash_SALTBYTES long.
    if (!sal || sal.decoded.size() != crypto_pwhash_SALTBYTES) {
        *motivo = QStringLiteral("la sal de la frase no es válida");
        return std::nullopt;
    }
    p.sal = sal.decoded;
    if (p.operaciones < crypto_pwhash_argon2id_OPSLIMIT_MIN || p.memoriaKiB * 1024 < crypto_pwhash_argon2id_MEMLIMIT_MIN) {
        *motivo = QStringLiteral("los parámetros de la frase están por debajo de lo que admite Argon2id");
        return std::nullopt;
    }
    // The upper caps apply only to parsed text. Medidos stays below them at 3 passes and 128 MiB.
    if (p.operaciones > kOperacionesMaximas || p.memoriaKiB > kMemoriaMaximaKiB) {
        *motivo = QStringLiteral("los parámetros de la frase piden más de lo que se admite (hasta %1 pasadas y %2 MiB)")
                      .arg(kOperacionesMaximas)
                      .arg(kMemoriaMaximaKiB / 1024);
        return std::nullopt;
    }
    return p;
}

ClaveFrase::ClaveFrase() : bytes_(kLargoClaveSecreto) {}

std::unique_ptr<ClaveFrase> ClaveFrase::Deriva(const FraseSecreta& frase, const ParametrosFrase& p)
{
    if (p.sal.size() != crypto_pwhash_SALTBYTES)
        return nullptr;
    std::unique_ptr<ClaveFrase> c(new ClaveFrase());
    if (!c->bytes_.EsValido())
        return nullptr;
    const QByteArrayView f = frase.Bytes();
    // Una frase vacía también deriva: el puntero nulo no se le da a libsodium.
    static const char nada = 0;
    // An empty phrase is passed as one valid byte with length zero. A nonzero return, for example
    // when memory runs out, yields nullptr.
    if (crypto_pwhash(c->bytes_.Datos(), size_t(c->bytes_.Largo()), f.isEmpty() ? &nada : f.data(),
                      static_cast<unsigned long long>(f.size()), reinterpret_cast<const unsigned char*>(p.sal.constData()),
                      p.operaciones, size_t(p.memoriaKiB * 1024), crypto_pwhash_ALG_ARGON2ID13)
        != 0)
        return nullptr;
    return c;
}

bool EsSecretoDeFrase(QByteArrayView valor) { return valor.startsWith(MarcaFrase()); }

// El sellado es el de la cuenta (Secretos.h) con otra marca y otra clave.
QByteArray SellaConFrase(QByteArrayView textoUtf8, QByteArrayView contexto, const ClaveFrase& clave)
{
    const QByteArray deCuenta = CodificaSecreto(textoUtf8, contexto, clave.Bytes());
    if (deCuenta.isEmpty())
        return {};
    // CodificaSecreto's output starts with the account mark. That many bytes are dropped and the
    // phrase mark is put in front; AbreConFrase reverses the swap before decoding.
    return MarcaFrase().toByteArray() + deCuenta.mid(MarcaCuenta().size());
}

std::optional<QByteArray> AbreConFrase(QByteArrayView valor, QByteArrayView contexto, const ClaveFrase& clave)
{
    if (!EsSecretoDeFrase(valor))
        return std::nullopt;
    const QByteArray comoCuenta = MarcaCuenta().toByteArray() + valor.sliced(MarcaFrase().size()).toByteArray();
    SecretoLeido s = DecodificaSecreto(comoCuenta, contexto, clave.Bytes());
    // Only a value that decodes as Protegido counts as opened. Any other form is treated as not
    // sealed with this key.
    if (s.forma != FormaSecreto::Protegido)
        return std::nullopt;
    return std::move(s.texto);
}

QByteArray ComprobacionFrase(const ClaveFrase& clave)
{
    return SellaConFrase(QByteArrayView(kTextoComprobacion), QByteArrayView(kContextoComprobacion), clave);
}

bool EsComprobacionDe(QByteArrayView valor, const ClaveFrase& clave)
{
    const std::optional<QByteArray> t = AbreConFrase(valor, QByteArrayView(kContextoComprobacion), clave);
    // Opening the fixed text under the fixed context and comparing it shows whether a key matches
    // the stored check value, without opening any real data.
    return t && *t == QByteArrayView(kTextoComprobacion);
}

QByteArray SellaCeldaConFrase(QByteArrayView textoUtf8, QByteArrayView contexto, const ClaveFrase& clave,
                              const ParametrosFrase& parametros)
{
    const QByteArray sellado = SellaConFrase(textoUtf8, contexto, clave);
    if (sellado.isEmpty())
        return {};
    // The cell is the phrase mark, then the parameter text, then ']', then the sealed body without
    // its own mark. Because the parameter text can never contain ']', the first ']' always marks
    // the split.
    return MarcaFrase().toByteArray() + parametros.Texto().toLatin1() + kSeparadorCelda + sellado.mid(MarcaFrase().size());
}

std::optional<CeldaFrase> SeparaCeldaFrase(QByteArrayView celda, QString* motivo)
{
    if (!EsSecretoDeFrase(celda)) {
        *motivo = QStringLiteral("no está protegido con una frase");
        return std::nullopt;
    }
    const QByteArrayView resto = celda.sliced(MarcaFrase().size());
    const qsizetype corte = resto.indexOf(kSeparadorCelda);
    if (corte < 0) {
        *motivo = QStringLiteral("le faltan los datos de la frase");
        return std::nullopt;
    }
    const std::optional<ParametrosFrase> p = ParametrosFrase::DeTexto(QString::fromLatin1(resto.first(corte)), motivo);
    if (!p)
        return std::nullopt;
    // The mark is put back in front of the body, so the result is an ordinary phrase-sealed value
    // that AbreConFrase accepts.
    return CeldaFrase{*p, MarcaFrase().toByteArray() + resto.sliced(corte + 1).toByteArray()};
}

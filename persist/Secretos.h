#pragma once
// Contraseñas y código de acceso en los archivos de configuración: cifrado
// autenticado (XChaCha20-Poly1305) con la clave de la cuenta del usuario.
//
// Forma protegida: kMarcaSecreto + Base64(nonce de 24 bytes + cifrado con su
// etiqueta). El nombre de la clave del archivo ("CELULAR/CONT1") va como dato
// asociado, así que un valor copiado a otra clave tampoco se descifra.
// Un valor sin la marca es texto en claro (archivos de antes o escritos a mano).
//
// Estas funciones son puras: no leen el disco ni la clave; quien las llama
// les da la clave de 32 bytes.
#include <QByteArray>
#include <QByteArrayView>
#include <QString>

inline constexpr char kMarcaSecreto[] = "QRL-CIFRADO-1:";
inline constexpr qsizetype kLargoClaveSecreto = 32;

enum class FormaSecreto {
    Claro,      // sin marca: el valor es el texto
    Protegido,  // con marca y descifrado con la clave dada
    Ilegible,   // con marca, pero alterado o de otra clave
};

struct SecretoLeido {
    FormaSecreto forma = FormaSecreto::Claro;
    QByteArray texto;  // Claro: los bytes del valor; Protegido: el texto en UTF-8; Ilegible: vacío
};

bool EsSecretoProtegido(QByteArrayView valor);

// Descifra un valor del archivo. Una clave de largo distinto de 32 da Ilegible.
SecretoLeido DecodificaSecreto(QByteArrayView valor, QByteArrayView contexto, QByteArrayView clave);

// Protege un texto (UTF-8) con un nonce aleatorio; vacío si la clave no sirve.
QByteArray CodificaSecreto(QByteArrayView textoUtf8, QByteArrayView contexto, QByteArrayView clave);

// Resumen con clave (BLAKE2b) de un texto, en hexadecimal: dice si dos
// secretos son el mismo sin guardar ninguno. Sin la clave no se puede probar
// con una lista de contraseñas. La clave de los archivos se usa a través de
// una derivada, así que un resumen tampoco sirve para nada más. Vacío si la
// clave no sirve.
QString HuellaSecreto(QByteArrayView textoUtf8, QByteArrayView contexto, QByteArrayView clave);

// Clave nueva al azar de kLargoClaveSecreto bytes.
QByteArray ClaveSecretaNueva();

// Borra de la memoria una clave o un texto en claro antes de soltarlo.
void BorraSecreto(QByteArray& bytes);

/*
 * Reads and writes secret plan cells. A cell is protected when the bytes ACodigo1252 gives for it
 * form a key-protected secret or a passphrase secret. LeeSecretoDePlan opens the passphrase form
 * through the session phrases, or tries each account key in turn with the column name as context.
 * It wipes the decrypted bytes once they are copied into the QString.
 */
#include "lote/SecretoPlan.h"

#include "link/Codigo1252.h"
#include "lote/PlanLote.h"
#include "persist/ArchivoConfiguracion.h"
#include "persist/FraseArchivo.h"
#include "persist/FrasesSesion.h"
#include "persist/Secretos.h"

// Con la clave de esta cuenta o, en un plan para otro equipo, con una frase.
bool EsCeldaProtegida(const QString& celda)
{
    const QByteArray guardado = ACodigo1252(celda);
    return EsSecretoProtegido(guardado) || EsSecretoDeFrase(guardado);
}

QByteArray ContextoDeColumna(const QString& nombre)
{
    // CODIGO ACTUAL shares the CUENTA/COVE context, so a cell protected for the access code opens
    // in either column.
    if (EsColumnaCodigoActual(nombre))
        return QByteArrayLiteral("CUENTA/COVE");
    const ClaveQrl* k = ClaveDeColumna(nombre);
    // Columns that are not SECCION/CLAVE keys, or whose key is not secret, get no context.
    if (!k || k->forma != FormaClave::Secreto)
        return {};
    return QByteArray(k->seccion) + '/' + k->clave;
}

SecretoDePlan LeeSecretoDePlan(const QString& celda, const QByteArray& contexto, const QList<QByteArray>& claves,
                               FrasesSesion& frases)
{
    SecretoDePlan s;
    if (!EsCeldaProtegida(celda)) {
        s.ok = true;
        s.enClaro = true;
        s.texto = celda;
        return s;
    }
    const QByteArray guardado = ACodigo1252(celda);
    if (EsSecretoDeFrase(guardado)) {
        std::optional<QByteArray> claro =
            AbreCeldaConFrase(guardado, contexto, frases, QStringLiteral("las columnas del plan"), &s.motivo);
        if (!claro) {
            s.motivo = QStringLiteral("el valor protegido con una frase no se puede abrir: ") + s.motivo;
            return s;
        }
        s.texto = QString::fromUtf8(*claro);
        BorraSecreto(*claro);
        s.ok = true;
        return s;
    }
    // The first key that decodes the cell as Protegido wins; with an empty key list, a
    // key-protected cell is always refused.
    for (const QByteArray& clave : claves) {
        SecretoLeido leido = DecodificaSecreto(guardado, contexto, clave);
        if (leido.forma == FormaSecreto::Protegido) {
            s.texto = QString::fromUtf8(leido.texto);
            BorraSecreto(leido.texto);
            s.ok = true;
            return s;
        }
    }
    s.motivo = QStringLiteral("el valor protegido no se puede recuperar (se protegió en otra cuenta de usuario, en otra "
                              "columna, o está alterado)");
    return s;
}

QString ProtegeCelda(const QString& claro, const QByteArray& contexto, const QByteArray& clave)
{
    QByteArray bytes = claro.toUtf8();
    const QByteArray protegido = CodificaSecreto(bytes, contexto, clave);
    BorraSecreto(bytes);
    return QString::fromLatin1(protegido);
}

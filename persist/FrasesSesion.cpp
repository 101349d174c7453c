/*
 * Keeps, for one session, the phrases already given and the key each one derived per parameter
 * text. Clave answers a salt from that cache first, then by trying the known phrases, and only
 * then through the registered request. Deriving goes through Deriva, which uses the registered
 * function or derives on the calling thread.
 */
#include "persist/FrasesSesion.h"

void FrasesSesion::Conoce(std::unique_ptr<FraseSecreta> frase)
{
    if (!frase)
        return;
    // A phrase equal to one already known is dropped, so Clave never derives the same phrase twice
    // for one salt.
    for (const auto& f : std::as_const(conocidas_))
        if (f->EsIgual(*frase))
            return;
    conocidas_.append(std::move(frase));
}

ClaveDerivada FrasesSesion::Deriva(const FraseSecreta& frase, const ParametrosFrase& parametros) const
{
    // Una copia: quien la registró puede quitarla mientras se espera.
    const DerivaClave deriva = deriva_;
    return deriva ? deriva(frase, parametros) : DerivaAqui(frase, parametros);
}

namespace {
QString MotivoSinClave(const ClaveDerivada& d)
{
    return d.cancelada ? QStringLiteral("se canceló la comprobación de la frase")
                       : QStringLiteral("no hubo memoria para comprobar la frase");
}
}

const ClaveFrase* FrasesSesion::Clave(const ParametrosFrase& parametros, const std::function<bool(const ClaveFrase&)>& esCorrecta,
                                      const QString& origen, QString* motivo)
{
    const QString id = parametros.Texto();
    const auto hecha = claves_.constFind(id);
    if (hecha != claves_.constEnd()) {
        // A cached key is never replaced: failing the proof ends the search instead of trying
        // other phrases.
        if (esCorrecta(**hecha))
            return hecha->get();
        // Con la misma sal la clave es la misma: lo que no abre está alterado.
        *motivo = QStringLiteral("el valor protegido con la frase está alterado");
        return nullptr;
    }
    bool sinMemoria = false;
    // Se copia: cancelar puede dejar que alguien olvide las frases mientras tanto.
    const QList<std::shared_ptr<FraseSecreta>> conocidas = conocidas_;
    for (const auto& f : conocidas) {
        const ClaveDerivada d = Deriva(*f, parametros);
        // Cancelling stops the whole search, including the remaining phrases and the request to
        // the user.
        if (d.cancelada) {
            *motivo = MotivoSinClave(d);
            return nullptr;
        }
        // A phrase that derives but fails the proof just moves on. Running out of memory on any
        // phrase is remembered, so the final message reports memory rather than a wrong phrase.
        sinMemoria = sinMemoria || !d.clave;
        if (d.clave && esCorrecta(*d.clave)) {
            claves_.insert(id, d.clave);
            return d.clave.get();
        }
    }
    if (!pide_) {
        *motivo = sinMemoria       ? QStringLiteral("no hubo memoria para comprobar la frase")
            : conocidas_.isEmpty() ? QStringLiteral("las contraseñas están protegidas con una frase y no se indicó ninguna")
                                   : QStringLiteral("la frase no es la correcta");
        return nullptr;
    }
    std::unique_ptr<FraseSecreta> nueva = pide_(PeticionFrase{origen, !conocidas_.isEmpty()});
    if (!nueva) {
        *motivo = QStringLiteral("no se dio la frase que protege las contraseñas");
        return nullptr;
    }
    const ClaveDerivada d = Deriva(*nueva, parametros);
    const std::shared_ptr<ClaveFrase> c = d.clave;
    if (!c) {
        *motivo = MotivoSinClave(d);
        return nullptr;
    }
    if (!esCorrecta(*c)) {
        *motivo = QStringLiteral("la frase no es la correcta");
        return nullptr;
    }
    // The new phrase is kept only after it passes the proof, so a mistyped one is never tried
    // again.
    Conoce(std::move(nueva));
    claves_.insert(id, c);
    return c.get();
}

void FrasesSesion::Olvida()
{
    conocidas_.clear();
    claves_.clear();
}

std::optional<QByteArray> AbreCeldaConFrase(QByteArrayView celda, QByteArrayView contexto, FrasesSesion& frases,
                                            const QString& origen, QString* motivo)
{
    const std::optional<CeldaFrase> c = SeparaCeldaFrase(celda, motivo);
    if (!c)
        return std::nullopt;
    // A cell has no check value, so opening its sealed text is itself the proof; with the key
    // found, the text is opened once more to return it.
    const auto abre = [&](const ClaveFrase& clave) { return AbreConFrase(c->sellado, contexto, clave); };
    const ClaveFrase* clave = frases.Clave(
        c->parametros, [&](const ClaveFrase& k) { return abre(k).has_value(); }, origen, motivo);
    if (!clave)
        return std::nullopt;
    return abre(*clave);
}

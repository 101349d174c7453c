/*
 * Stores the retained secret fields as a dynamic Qt property on the Formulario and builds the
 * message that blocks a send. Each retained control is matched against the parameter catalog,
 * filtered by tab, or by board model when the send covers the whole board.
 */
#include "tabs/SecretosRetenidos.h"

#include "base/Formulario.h"
#include "params/Catalogo.h"

#include <QVariant>

namespace {
// Una propiedad del propio Formulario: vive y muere con él, sin estado aparte.
constexpr char kPropiedad[] = "quorelSecretosRetenidos";
}

// An unset property yields an empty list.
QStringList SecretosRetenidos(const Formulario& form) { return form.property(kPropiedad).toStringList(); }

void PonSecretosRetenidos(Formulario& form, const QStringList& controles) { form.setProperty(kPropiedad, controles); }

QString MotivoSecretoRetenido(const Formulario& form, const QString& ficha)
{
    const QString modelo = form.Texto(Control::ModeloPlaca);
    for (const QString& control : SecretosRetenidos(form)) {
        for (const Parametro& par : CatalogoParametros()) {
            // A given tab keeps only that tab's parameters; an empty tab matches every tab.
            if (par.campo != control || (!ficha.isEmpty() && par.ficha != ficha))
                continue;
            // A whole-board send skips parameters the model lacks; an empty model text turns this
            // filter off. The first match decides the message.
            if (ficha.isEmpty() && !modelo.isEmpty() && !ExisteEnModelo(par, modelo))
                continue;
            return QStringLiteral("No se puede enviar: el valor de %1 (parámetro %2) estaba protegido en el archivo y "
                                  "no se pudo recuperar; escríbalo de nuevo antes de enviarlo.")
                .arg(par.significado, par.indice);
        }
    }
    return {};
}

/*
 * Runs every value rule over a Formulario. RevisaCampos reports problems in the normalized values
 * and in radio pairs marked together. NormalizaCampos writes back the normalized value only when
 * it passes.
 */
#include "tabs/RevisionCampos.h"

#include "base/Controles.h"
#include "base/Formulario.h"
#include "tabs/ReglasValor.h"

QList<ProblemaCampo> RevisaCampos(const Formulario& registro)
{
    QList<ProblemaCampo> problemas;
    for (const ReglaValor& r : ReglasValor()) {
        // Checks a normalized copy without writing it; a "5" in a two-digit partition is checked
        // as "05".
        const QString problema = ProblemaDelValor(r, NormalizaComoAlSalir(r, registro.Texto(r.control)));
        if (!problema.isEmpty())
            problemas.append({r.control, problema});
    }
    for (const OpcionExclusiva& o : OpcionesExclusivas())
        if (registro.Marcado(o.primera) && registro.Marcado(o.segunda))
            problemas.append({o.primera, QStringLiteral("tiene marcados a la vez los dos protocolos")});
    return problemas;
}

void NormalizaCampos(Formulario& registro)
{
    for (const ReglaValor& r : ReglasValor()) {
        const QString valor = registro.Texto(r.control);
        const QString normal = NormalizaComoAlSalir(r, valor);
        // Values that are already normal are not written again.
        if (normal != valor && ProblemaDelValor(r, normal).isEmpty())
            registro.PonTexto(r.control, normal);
    }
}

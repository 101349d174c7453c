#include "tabs/RevisionCampos.h"

#include "base/Controles.h"
#include "base/Formulario.h"
#include "tabs/ReglasValor.h"

QList<ProblemaCampo> RevisaCampos(const Formulario& registro)
{
    QList<ProblemaCampo> problemas;
    const bool dhcp = registro.Marcado(Control::MarcaDhcp);
    for (const ReglaValor& r : ReglasValor()) {
        const QString problema = ProblemaDelValor(r, registro.Texto(r.control), dhcp);
        if (!problema.isEmpty())
            problemas.append({r.control, problema});
    }
    for (const OpcionExclusiva& o : OpcionesExclusivas())
        if (registro.Marcado(o.primera) && registro.Marcado(o.segunda))
            problemas.append({o.primera, QStringLiteral("tiene marcados a la vez los dos protocolos")});
    return problemas;
}

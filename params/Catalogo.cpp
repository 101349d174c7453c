#include "params/Catalogo.h"

#include "app/Programador.h"

// Provisional: pendiente de implementar.
const QList<Parametro>& CatalogoParametros() { static const QList<Parametro> t; return t; }
const Parametro* BuscaParametro(const QString&) { return nullptr; }
bool ExisteEnModelo(const Parametro&, const QString&) { return false; }
QString ValorParaPlaca(Programador& p, const QString& indice, bool* enviar)
{
    if (enviar)
        *enviar = true;
    return p.Campo(indice);
}
void GuardaDesdePlaca(Programador&, const QString&, const QString&) {}
bool EnviaParametro(Programador& p, const QString& indice)
{
    bool enviar = true;
    const QString v = ValorParaPlaca(p, indice, &enviar);
    p.Variable_actual = indice;
    if (enviar)
        p.programa_QRL(indice, v);
    return enviar;
}

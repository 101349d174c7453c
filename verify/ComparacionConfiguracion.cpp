/*
 * Compares a configuration form with a form filled by a separate read of the board, parameter by
 * parameter, over the parameters a global programming would write for the board's model, in write
 * order. ParametrosEscribibles filters the fixed write order by catalog and model.
 * ComparaConfiguracion checks the model and MAC identity first, then decides a state for each
 * parameter from its wire value, with catalog rules deciding equivalence. CopiaValoresLeidos walks
 * the same list to copy the board's values into a form.
 */
#include "verify/ComparacionConfiguracion.h"

#include "base/Controles.h"
#include "base/DireccionMac.h"
#include "base/Formulario.h"
#include "params/Catalogo.h"
#include "persist/ArchivoConfiguracion.h"
#include "tabs/ReglasValor.h"

namespace {
// El orden de la programación global: en ese orden se escriben también las
// diferencias, para que la placa pase por los mismos estados.
const QStringList& OrdenEscritura()
{
    // Built once, on the first call. Indices outside these spans, such as 17 through 25, 36, 43,
    // 44, 47 and 50 through 52, never reach ParametrosEscribibles, so they are neither compared
    // nor copied.
    static const QStringList orden = [] {
        QStringList o;
        // Appends every index from desde to hasta inclusive. For example, tramo(61, 61) adds one
        // index and tramo(1, 6) adds six.
        auto tramo = [&o](int desde, int hasta) {
            for (int n = desde; n <= hasta; ++n)
                o.append(IndiceParametro(n));
        };
        tramo(1, 6);
        tramo(33, 35);
        tramo(61, 61);
        tramo(7, 15);
        tramo(26, 26);
        tramo(16, 16);
        tramo(37, 42);
        tramo(45, 46);
        tramo(48, 49);
        tramo(27, 32);
        tramo(53, 60);
        return o;
    }();
    return orden;
}

bool EsDireccionFija(const QString& indice)
{
    // A non-numeric index converts to 0 and is never treated as fixed.
    const int n = indice.toInt();
    return n >= 8 && n <= 12;
}

const ClaveQrl* ClaveDeCampo(const QString& campo)
{
    // Linear search that returns the first entry whose field matches, or nullptr when the field
    // has no key in the file.
    for (const ClaveQrl& c : ClavesQrl())
        if (QString(c.campo) == campo)
            return &c;
    return nullptr;
}

QString Etiqueta(const Parametro& par)
{
    QString t = par.significado;
    // Only the first character is raised, so "dirección ip" becomes "Dirección ip"; an empty
    // meaning stays empty.
    if (!t.isEmpty())
        t[0] = t[0].toUpper();
    return t;
}

ParametroComparado Fila(const Parametro& par)
{
    ParametroComparado f;
    f.indice = par.indice;
    f.ficha = TituloFicha(par.ficha);
    f.etiqueta = Etiqueta(par);
    // Fields without a file key keep an empty section and key.
    if (const ClaveQrl* c = ClaveDeCampo(par.campo)) {
        f.seccion = QString::fromLatin1(c->seccion);
        f.clave = QString::fromLatin1(c->clave);
    }
    f.secreto = Control::EsCampoSecreto(par.campo);
    return f;
}

// Un campo como lo escribe el .qrl; sin clave en el archivo, como viaja.
QString ComoEnArchivo(const Formulario& f, const Parametro& par, const QString& enCable)
{
    const ClaveQrl* c = ClaveDeCampo(par.campo);
    if (!c)
        return enCable;
    // Marca gives the key's yes or no text depending on the checkbox. Protocolo gives the yes text
    // when the first radio is checked, the no text when only the second is checked, and an empty
    // string when neither is checked. Identity and secret keys show the wire value.
    switch (c->forma) {
    case FormaClave::Marca:
        return QLatin1String(f.Marcado(c->campo) ? c->si : c->no);
    case FormaClave::Protocolo:
        return f.Marcado(c->campo) ? QLatin1String(c->si) : f.Marcado(c->campo2) ? QLatin1String(c->no) : QString();
    case FormaClave::Texto:
        return f.Texto(c->campo);
    case FormaClave::Identidad:
    case FormaClave::Secreto:
        break;
    }
    return enCable;
}

// Un campo que el archivo deja vacío y que viaja como "0000" (un puerto de
// respaldo sin usar) dice lo mismo que el "NULL" de una placa de fábrica.
bool EsVacioComoElDeLaPlaca(const Parametro& par, const Formulario& configuracion, const QString& dePlaca)
{
    // All three conditions are needed: the catalog marks the field as written as zeros, the
    // configuration field is blank after trimming, and the board answered "NULL", "0000" or
    // nothing.
    return par.vacio == Vacio::CerosEscritura && configuracion.Texto(par.campo).trimmed().isEmpty()
        && (dePlaca == QLatin1String("NULL") || dePlaca == QLatin1String("0000") || dePlaca.isEmpty());
}

// Un valor de la placa vale lo mismo que el del archivo si al salir de su
// campo quedaría igual: la zona 9 que manda la placa es la 009 del archivo, y
// una cuenta en minúsculas, la de mayúsculas. El keep alive bajo sí difiere:
// programar lo cambiaría.
bool MismoValor(const Parametro& par, const QString& deConfiguracion, const QString& dePlaca)
{
    // When the values differ, the board value is normalized as its field would normalize it on
    // leaving, and the result is compared with the configuration value. Keep-alive is left out of
    // this because that normalization would change it.
    if (deConfiguracion == dePlaca)
        return true;
    const ReglaValor* regla = ReglaDeCampo(par.campo);
    return regla && regla->forma != Forma::KeepAlive && NormalizaComoAlSalir(*regla, dePlaca) == deConfiguracion;
}

void ComparaIdentidad(ResultadoComparacion& r, const QString& indice, const QString& deConfiguracion, const QString& dePlaca,
                      bool iguales)
{
    // An empty configuration value means there is nothing to compare. Only mismatches are
    // recorded, so r.identidad holds no equal rows.
    if (deConfiguracion.isEmpty() || iguales)
        return;
    ParametroComparado f = Fila(*BuscaParametro(indice));
    f.identidad = true;
    f.estado = EstadoParametro::Distinto;
    f.valorConfiguracion = f.textoConfiguracion = deConfiguracion;
    f.valorPlaca = f.textoPlaca = dePlaca;
    r.identidad.append(f);
}
}

QString TituloFicha(const QString& ficha)
{
    if (ficha == Control::FichaBusDatos)
        return QStringLiteral("Bus de Datos");
    return ficha;
}

QString ParametroComparado::TextoEstado() const
{
    switch (estado) {
    case EstadoParametro::Igual:
        return QStringLiteral("igual");
    case EstadoParametro::Distinto:
        return secreto ? QStringLiteral("distinta") : QStringLiteral("distinto");
    case EstadoParametro::SinEnvio:
        break;
    }
    // SinEnvio, and any state not listed above, is reported as "no se envía".
    return QStringLiteral("no se envía");
}

QList<ParametroComparado> ResultadoComparacion::Diferencias() const
{
    // Identity rows come first, followed by the parameters marked Distinto in write order.
    QList<ParametroComparado> r = identidad;
    for (const ParametroComparado& p : parametros)
        if (p.estado == EstadoParametro::Distinto)
            r.append(p);
    return r;
}

QStringList ResultadoComparacion::IndicesDistintos() const
{
    QStringList r;
    // Identity rows are left out, so only indices that a write could correct are returned.
    for (const ParametroComparado& p : parametros)
        if (p.estado == EstadoParametro::Distinto)
            r.append(p.indice);
    return r;
}

QStringList ParametrosEscribibles(const QString& modelo)
{
    QStringList r;
    for (const QString& indice : OrdenEscritura()) {
        const Parametro* par = BuscaParametro(indice);
        // Indices unknown to the catalog, read-only ones, and ones that do not exist in this model
        // are skipped.
        if (par && !par->soloLectura && ExisteEnModelo(*par, modelo))
            r.append(indice);
    }
    return r;
}

ResultadoComparacion ComparaConfiguracion(const Formulario& configuracion, const Formulario& leido, const QString& modeloPlaca,
                                          const QString& macPlaca)
{
    ResultadoComparacion r;
    const QString modelo = configuracion.Texto(Control::ModeloPlaca);
    const QString mac = configuracion.Texto(Control::MacPlaca);
    ComparaIdentidad(r, QStringLiteral("017"), modelo, modeloPlaca, modelo == modeloPlaca);
    ComparaIdentidad(r, QStringLiteral("022"), mac, macPlaca, MismaMac(mac, macPlaca));

    // DHCP is taken from the configuration, not from the board, because it decides what the
    // configuration would write.
    const bool dhcp = configuracion.Marcado(Control::MarcaDhcp);
    for (const QString& indice : ParametrosEscribibles(modeloPlaca)) {
        const Parametro& par = *BuscaParametro(indice);
        ParametroComparado f = Fila(par);
        bool seEnvia = true;
        bool placaTiene = true;
        f.valorConfiguracion = ValorEnCable(configuracion, indice, &seEnvia);
        f.valorPlaca = ValorEnCable(leido, indice, &placaTiene);
        f.textoConfiguracion = ComoEnArchivo(configuracion, par, f.valorConfiguracion);
        f.textoPlaca = ComoEnArchivo(leido, par, f.valorPlaca);
        // SinEnvio takes precedence over everything else. If the board gave no value, the row is
        // Distinto even when both values look alike.
        if (!seEnvia || (dhcp && EsDireccionFija(indice)))
            f.estado = EstadoParametro::SinEnvio;
        else if (placaTiene
                 && (MismoValor(par, f.valorConfiguracion, f.valorPlaca)
                     || EsVacioComoElDeLaPlaca(par, configuracion, f.valorPlaca)))
            f.estado = EstadoParametro::Igual;
        else
            f.estado = EstadoParametro::Distinto;
        // Secrets are cleared only after the state has been decided, so they are compared on their
        // real values but never kept in the result.
        if (f.secreto) {
            f.valorConfiguracion.clear();
            f.valorPlaca.clear();
            f.textoConfiguracion.clear();
            f.textoPlaca.clear();
        }
        r.parametros.append(f);
    }
    return r;
}

void CopiaValoresLeidos(const Formulario& leido, Formulario& form, const QString& modelo)
{
    for (const QString& indice : ParametrosEscribibles(modelo)) {
        const Parametro* par = BuscaParametro(indice);
        switch (par->conversion) {
        case Conversion::Dhcp:
        case Conversion::Interruptor:
            form.PonMarcado(par->campo, leido.Marcado(par->campo));
            break;
        case Conversion::Protocolo:
            // Una respuesta que no era ni 0 ni 1 no marcó ninguno: se quedan como están.
            if (leido.Marcado(par->campo) || leido.Marcado(par->campoAlterno)) {
                const bool segundo = leido.Marcado(par->campoAlterno);
                // The other radio is cleared first and then the chosen one is set. If the board
                // marked the second radio, campo becomes false and campoAlterno true; if both were
                // marked, the second one wins.
                form.PonMarcado(segundo ? par->campo : par->campoAlterno, false);
                form.PonMarcado(segundo ? par->campoAlterno : par->campo, true);
            }
            break;
        default:
            form.PonTexto(par->campo, leido.Texto(par->campo));
            break;
        }
    }
}

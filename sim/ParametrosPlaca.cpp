/*
 * Holds the static parameter table, whose rows give an index, the families it belongs to, its
 * type, whether it is secret and its factory value, and the model table that maps each model code
 * to its families. The lookups combine the two: a parameter exists on a model when its family mask
 * shares a bit with the model's, and an unknown model falls back to E alone.
 */
#include "sim/ParametrosPlaca.h"

#include <QHash>

namespace {
using T = TipoParametroPlaca;
// Short aliases for the family constants, combined with | in the model table and tested with & in
// ExisteEnPlaca.
constexpr unsigned E = FamiliaE, C = FamiliaC, W = FamiliaW, D = FamiliaD;

// Valores de una placa recién salida de fábrica en una red doméstica típica.
// Lo que sale vacío se lee "NULL".
const QList<ParametroPlaca>& Tabla()
{
    // Indices skipped in the numbering, such as 023 or 050, have no row, so BuscaParametroPlaca
    // returns null for them and they exist on no model.
    static const QList<ParametroPlaca> tabla = {
        {"001", E, T::Texto, false, {}},  // servidor principal: de los ajustes
        {"002", E, T::Texto, false, "9001"},
        {"003", E, T::Texto, false, {}},
        {"004", E, T::Texto, false, {}},
        {"005", E, T::Texto, false, {}},
        {"006", E, T::Texto, false, {}},
        {"007", E, T::Interruptor, false, "1"},
        {"008", E, T::Texto, false, "192.168.1.200"},
        {"009", E, T::Texto, false, "192.168.1.254"},
        {"010", E, T::Texto, false, "8.8.8.8"},
        {"011", E, T::Texto, false, "8.8.4.4"},
        {"012", E, T::Texto, false, "255.255.255.0"},
        {"013", E, T::Texto, false, {}},  // servidor de tiempo: de los ajustes
        {"014", E, T::Texto, false, "-06:00"},
        {"015", E, T::Texto, false, "1234"},
        {"016", E, T::Texto, true, {}},  // código de acceso: de la identidad
        {"017", E, T::Identidad, false, {}},
        {"018", E, T::Identidad, false, {}},
        {"019", E, T::Identidad, false, "vigia.quorel.com"},
        {"020", E, T::Identidad, false, "9100"},
        {"021", E, T::Identidad, false, {}},
        {"022", E, T::Identidad, false, {}},
        {"026", E, T::Interruptor, false, "1"},
        {"027", C, T::Texto, false, "internet.itelcel.com"},
        {"028", C, T::Texto, false, {}},
        {"029", C, T::Texto, true, {}},
        {"030", C, T::Texto, false, {}},
        {"031", C, T::Texto, false, {}},
        {"032", C, T::Texto, true, {}},
        {"033", E, T::Protocolo, false, "0"},
        {"034", E, T::Protocolo, false, "0"},
        {"035", E, T::Protocolo, false, "0"},
        {"036", E, T::Identidad, false, {}},
        {"037", E, T::Texto, false, "130"},
        {"038", E, T::Texto, false, "130"},
        {"039", E, T::Texto, false, "01"},
        {"040", E, T::Texto, false, "01"},
        {"041", E, T::Texto, false, "009"},
        {"042", E, T::Texto, false, "010"},
        {"045", W, T::Texto, false, {}},
        {"046", W, T::Texto, true, {}},
        {"047", W, T::Escaneo, false, "Oficina,4|Casa_2G,3|INFINITUM5A1F,2|Vecino,1"},
        {"048", W, T::Texto, false, {}},
        {"049", W, T::Texto, true, {}},
        {"053", D, T::Texto, false, "17"},
        {"054", D, T::Texto, false, {}},
        {"055", D, T::Texto, false, {}},
        {"056", D, T::Texto, false, {}},
        {"057", D, T::Texto, false, {}},
        {"058", D, T::Texto, false, {}},
        {"059", D, T::Texto, false, {}},
        {"060", D, T::Texto, false, {}},
        {"061", E, T::Texto, false, "60"},
        {"062", W, T::PruebaRed, false, {}},
        {"063", W, T::PruebaRed, false, {}},
    };
    return tabla;
}

struct Modelo {
    QString codigo;
    unsigned familias;
};

const QList<Modelo>& Modelos()
{
    static const QList<Modelo> modelos = {
        {"QRL-LAN1", E},           {"QRL-LAN1-D", E | D}, {"QRL-AIR2", E | W},
        {"QRL-AIR2-D", E | W | D}, {"QRL-GSM3", E | C},   {"QRL-GSM3-D", E | C | D},
    };
    return modelos;
}
}

const QList<ParametroPlaca>& ParametrosPlaca() { return Tabla(); }

const ParametroPlaca* BuscaParametroPlaca(const QString& indice)
{
    // Built once from pointers into the function-local static table, which is never changed, so
    // the pointers stay valid; a repeated index would keep its last row.
    static const QHash<QString, const ParametroPlaca*> porIndice = [] {
        QHash<QString, const ParametroPlaca*> h;
        for (const ParametroPlaca& p : Tabla())
            h.insert(p.indice, &p);
        return h;
    }();
    return porIndice.value(indice, nullptr);
}

unsigned FamiliasDeModelo(const QString& modelo)
{
    // Exact, case-sensitive match, so a code written in another case is not found.
    for (const Modelo& m : Modelos())
        if (m.codigo == modelo)
            return m.familias;
    // An unknown model is given only the E family.
    return E;
}

bool EsModeloConocido(const QString& modelo)
{
    for (const Modelo& m : Modelos())
        if (m.codigo == modelo)
            return true;
    return false;
}

QStringList ModelosConocidos()
{
    QStringList codigos;
    for (const Modelo& m : Modelos())
        codigos << m.codigo;
    return codigos;
}

bool ExisteEnPlaca(const QString& indice, const QString& modelo)
{
    // An index with no row, such as "024", yields false before the model is looked at.
    const ParametroPlaca* p = BuscaParametroPlaca(indice);
    return p && (p->familias & FamiliasDeModelo(modelo));
}

bool EsSecretoPlaca(const QString& indice)
{
    const ParametroPlaca* p = BuscaParametroPlaca(indice);
    // Unknown indices count as not secret.
    return p && p->secreto;
}

bool EsIndiceValido(const QString& indice)
{
    // Exactly three characters, each an ASCII digit: "7" and "0071" fail the length test, "1a2"
    // fails the digit test.
    if (indice.size() != 3)
        return false;
    for (const QChar c : indice)
        if (c < u'0' || c > u'9')
            return false;
    return true;
}

/*
 * Maps the six known model codes to a product line and a data-bus flag, all from one constant
 * table. Every query finds its code by an exact, case-sensitive linear search. An unknown or empty
 * code therefore belongs to no line, has no bus and gets an empty description.
 */
#include "params/ModelosPlaca.h"

#include <array>

namespace {

enum class Linea { SoloEthernet, Wifi, Celular };

struct DatosModelo {
    const char* codigo;
    Linea linea;
    bool bus;
};

// Each "-D" code is the bus variant of the code before it. CodigosModelos returns the codes in
// this order.
constexpr std::array<DatosModelo, 6> kModelos{{
    {"QRL-LAN1", Linea::SoloEthernet, false},
    {"QRL-LAN1-D", Linea::SoloEthernet, true},
    {"QRL-AIR2", Linea::Wifi, false},
    {"QRL-AIR2-D", Linea::Wifi, true},
    {"QRL-GSM3", Linea::Celular, false},
    {"QRL-GSM3-D", Linea::Celular, true},
}};

const DatosModelo* Busca(const QString& codigo)
{
    for (const DatosModelo& m : kModelos)
        if (codigo == QLatin1String(m.codigo))
            return &m;
    return nullptr;
}

bool EsDeLinea(const QString& codigo, Linea linea)
{
    const DatosModelo* m = Busca(codigo);
    return m != nullptr && m->linea == linea;
}

}  // namespace

bool EsModeloSoloEthernet(const QString& Modelo) { return EsDeLinea(Modelo, Linea::SoloEthernet); }
bool EsModeloWifi(const QString& Modelo) { return EsDeLinea(Modelo, Linea::Wifi); }
bool EsModeloCelular(const QString& Modelo) { return EsDeLinea(Modelo, Linea::Celular); }

bool EsModeloBus(const QString& Modelo)
{
    const DatosModelo* m = Busca(Modelo);
    return m != nullptr && m->bus;
}

QString DescripcionModelo(const QString& Modelo)
{
    const DatosModelo* m = Busca(Modelo);
    if (m == nullptr)
        return {};
    QString d;
    switch (m->linea) {
    case Linea::SoloEthernet:
        d = QStringLiteral("Comunicador Quorel IP con puerto Ethernet");
        break;
    case Linea::Wifi:
        d = QStringLiteral("Comunicador Quorel IP con puerto Ethernet y Wifi");
        break;
    case Linea::Celular:
        d = QStringLiteral("Comunicador Quorel IP con puerto Ethernet y Celular");
        break;
    }
    // The line text and the bus suffix combine. For "QRL-GSM3-D" the result is "Comunicador Quorel
    // IP con puerto Ethernet y Celular a bus de datos".
    if (m->bus)
        d += QStringLiteral(" a bus de datos");
    return d;
}

QStringList CodigosModelos()
{
    QStringList r;
    for (const DatosModelo& m : kModelos)
        r.append(QLatin1String(m.codigo));
    return r;
}

#include "params/PasosCadena.h"

#include "motor/Programador.h"
#include "params/Avance.h"
#include "params/Catalogo.h"
#include "params/ModelosPlaca.h"
#include "tabs/BusDatos.h"

#include <deque>
#include <memory>
#include <variant>

namespace {
QString Modelo(const Programador& p) { return p.Campo(QStringLiteral("LabeledEdit3")); }

bool TieneFamilia(const QString& m) { return EsModeloSoloEthernet(m) || EsModeloWifi(m) || EsModeloCelular(m); }

bool Cumple(const Programador& p, Cond c)
{
    const QString m = Modelo(p);
    switch (c) {
    case Cond::Siempre:
        return true;
    case Cond::ConFamilia:
        return TieneFamilia(m);
    case Cond::SoloEthernetConBus:
        return EsModeloSoloEthernet(m) && EsModeloBus(m);
    case Cond::SoloEthernetSinBus:
        return EsModeloSoloEthernet(m) && !EsModeloBus(m);
    case Cond::Wifi:
        return EsModeloWifi(m);
    case Cond::Celular:
        return EsModeloCelular(m);
    case Cond::Bus:
        return EsModeloBus(m);
    case Cond::Dhcp:
        return p.form.Marcado(QStringLiteral("CheckBox2"));
    case Cond::SinBotonIndividual:
        return !p.Boton_Individual;
    }
    return false;
}

bool BanderaPuesta(const Programador& p, Modo m)
{
    switch (m) {
    case Modo::Global:
        return p.global;
    case Modo::SinGlobal:
        return !p.global;
    case Modo::LeerFicha:
        return p.LeerSoloFicha;
    case Modo::ProgramaFicha:
        return p.ProgramaSoloFicha;
    case Modo::Individual:
        return p.Boton_Individual;
    case Modo::Ninguno:
        return false;
    }
    return false;
}

// Columnas que corren ahora: la primera con su bandera puesta, o todas en
// orden cuando el paso lo pide; si ninguna, la de "ningún modo" si la hay.
QList<const Columna*> ColumnasQueCorren(const Programador& p, const Paso& paso)
{
    QList<const Columna*> r;
    const Columna* ninguno = nullptr;
    for (const Columna& c : paso.columnas) {
        if (c.modo == Modo::Ninguno) {
            ninguno = &c;
            continue;
        }
        if (BanderaPuesta(p, c.modo)) {
            r.append(&c);
            if (paso.reparto == Reparto::Primera)
                break;
        }
    }
    if (r.isEmpty() && ninguno)
        r.append(ninguno);
    return r;
}

// Una ejecución de un paso. Vive mientras quedan acciones tras una pausa: la
// continuación de la pausa la mantiene; si la pausa se anula (arranca otra
// cadena), se libera sin ejecutar el resto.
class Ejecucion : public std::enable_shared_from_this<Ejecucion> {
public:
    Ejecucion(Programador& p, QString indice, QString valor) : p_(p), indice_(std::move(indice)), valor_(std::move(valor)) {}

    void Agrega(const Accion& a) { pendientes_.emplace_back(a); }
    void Agrega(const Columna* c) { pendientes_.emplace_back(c); }

    void Sigue()
    {
        while (!pendientes_.empty()) {
            const Elemento e = pendientes_.front();
            pendientes_.pop_front();
            if (const Columna* const* c = std::get_if<const Columna*>(&e)) {
                AbreColumna(**c);
                continue;
            }
            const Accion& a = std::get<Accion>(e);
            if (a.op == Op::Pausa || a.op == Op::PausaResto) {
                const int normal = p_.PausaNormal();
                const int ms = a.op == Op::Pausa ? normal : qMax(0, p_.ajustes.Entero(Clave::PausaLargaMs) - normal);
                auto yo = shared_from_this();
                p_.Pausa(ms, [yo] { yo->Sigue(); });
                return;
            }
            Ejecuta(a);
        }
    }

private:
    using Elemento = std::variant<Accion, const Columna*>;

    void AbreColumna(const Columna& c)
    {
        for (const Rama& r : c.ramas) {
            if (!Cumple(p_, r.cond))
                continue;
            for (auto it = r.acciones.crbegin(); it != r.acciones.crend(); ++it)
                pendientes_.emplace_front(*it);
            return;
        }
    }

    void Ejecuta(const Accion& a)
    {
        switch (a.op) {
        case Op::Guarda:
            GuardaDesdePlaca(p_, indice_, valor_);
            break;
        case Op::Registra:
            // Con dos banderas puestas el paso corre dos columnas; la línea, una vez.
            if (!registrado_)
                p_.Registra(QString::fromUtf8(a.x));
            registrado_ = true;
            break;
        case Op::RegistraKorva:
            p_.Registra(QStringLiteral("Recibido: Serie Protocolo KORVA: ") + p_.Campo(QStringLiteral("LESerieKORVA")));
            break;
        case Op::Avance:
            p_.avance->AjustaAvance(a.a, a.b);
            break;
        case Op::AvanceCompleto:
            p_.avance->PonAvance(100);
            break;
        case Op::MasUno:
            ++p_.Contador_Variable;
            break;
        case Op::Contador:
            p_.Contador_Variable = a.a;
            break;
        case Op::Pausa:
        case Op::PausaResto:
            break;
        case Op::Lee:
            p_.Lee(QString::fromLatin1(a.x));
            break;
        case Op::Envia:
            EnviaParametro(p_, QString::fromLatin1(a.x));
            break;
        case Op::LeeBus:
            p_.bus->LeeParametroBus(PRIMER_PARAM_BUS);
            break;
        case Op::EnviaBus:
            p_.bus->ProgramaParametroBus(PRIMER_PARAM_BUS);
            break;
        case Op::FinalizaGlobal:
            p_.avance->FinalizaProcesoGlobal();
            break;
        case Op::EstadoNinguna:
            p_.PonEstado(1, QStringLiteral("Accción: Ninguna "));
            break;
        case Op::QuitaLeerSoloFicha:
            p_.LeerSoloFicha = false;
            break;
        case Op::QuitaProgramaSoloFicha:
            p_.ProgramaSoloFicha = false;
            break;
        case Op::QuitaBotonIndividual:
            p_.Boton_Individual = false;
            break;
        case Op::CodigoDesdeCampo:
            // Lo que la placa acaba de confirmar pasa a ser su código.
            p_.CodigoVerificacion = RecortaBlancos(p_.Campo(QStringLiteral("LECodigoVerificacion")));
            break;
        }
    }

    Programador& p_;
    QString indice_;
    QString valor_;
    std::deque<Elemento> pendientes_;
    bool registrado_ = false;
};
}

bool EjecutaPaso(Programador& p, const QList<Paso>& tabla, const QString& indice, const QString& valor)
{
    for (const Paso& paso : tabla) {
        if (paso.indice != indice)
            continue;
        if (paso.contador != CualquierContador && paso.contador != p.Contador_Variable)
            continue;
        auto e = std::make_shared<Ejecucion>(p, indice, valor);
        for (const Accion& a : paso.prefijo)
            e->Agrega(a);
        // El modo se mira al empezar el paso, como en la tabla: lo que hagan las
        // acciones del prefijo no cambia qué columnas corren.
        for (const Columna* c : ColumnasQueCorren(p, paso))
            e->Agrega(c);
        e->Sigue();
        return true;
    }
    return false;
}

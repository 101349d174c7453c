/*
 * Runs one step of a read or write chain from a table of Paso records. EjecutaPaso picks the first
 * step whose index matches and whose counter is CualquierContador or equals Contador_Variable. It
 * queues that step's prefix actions, then the columns chosen by the chain flags. An Ejecucion
 * drains that queue in order, opening each column into the actions of its first matching branch. A
 * pause stops the draining, and the pause callback resumes it later. All steps share state through
 * the Entorno: counter, flags, form fields and the board link.
 */
#include "params/PasosCadena.h"

#include "base/Controles.h"
#include "base/Registro.h"
#include "base/Vista.h"
#include "link/EnlacePlaca.h"
#include "params/Avance.h"
#include "params/Catalogo.h"
#include "params/ModelosPlaca.h"

#include <deque>
#include <memory>
#include <variant>

namespace {
// Every model-based Cond reads the model code from this form field at the moment the condition is
// checked.
QString Modelo(const Entorno& e) { return e.Campo(Control::ModeloPlaca); }

bool TieneFamilia(const QString& m) { return EsModeloSoloEthernet(m) || EsModeloWifi(m) || EsModeloCelular(m); }

// Conditions are checked when a column is opened, after earlier actions have run. So a
// SinBotonIndividual branch that follows QuitaBotonIndividual in the same step sees the flag
// already cleared.
bool Cumple(const Entorno& e, Cond c)
{
    const QString m = Modelo(e);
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
        return e.form.Marcado(Control::MarcaDhcp);
    case Cond::SinBotonIndividual:
        return !e.cadena.Boton_Individual;
    }
    // Covers enum values that no case handles; such a branch never runs.
    return false;
}

// Modo::Ninguno never counts as a set flag, so ColumnasQueCorren handles it separately.
bool BanderaPuesta(const EstadoCadena& c, Modo m)
{
    switch (m) {
    case Modo::Global:
        return c.global;
    case Modo::SinGlobal:
        return !c.global;
    case Modo::LeerFicha:
        return c.LeerSoloFicha;
    case Modo::ProgramaFicha:
        return c.ProgramaSoloFicha;
    case Modo::Individual:
        return c.Boton_Individual;
    case Modo::Ninguno:
        return false;
    }
    return false;
}

// Columnas que corren ahora: la primera con su bandera puesta, o todas en
// orden cuando el paso lo pide; si ninguna, la de "ningún modo" si la hay.
QList<const Columna*> ColumnasQueCorren(const EstadoCadena& cadena, const Paso& paso)
{
    // With Global and LeerFicha both set, Reparto::Todas runs both columns in table order, while
    // Primera runs only the first of them.
    QList<const Columna*> r;
    const Columna* ninguno = nullptr;
    for (const Columna& c : paso.columnas) {
        // If a step has several Ninguno columns, the last one wins, because this pointer is
        // overwritten.
        if (c.modo == Modo::Ninguno) {
            ninguno = &c;
            continue;
        }
        if (BanderaPuesta(cadena, c.modo)) {
            r.append(&c);
            if (paso.reparto == Reparto::Primera)
                break;
        }
    }
    // The Ninguno column runs only when no flagged column was chosen.
    if (r.isEmpty() && ninguno)
        r.append(ninguno);
    return r;
}

// Una ejecución de un paso. Vive mientras quedan acciones tras una pausa: la
// continuación de la pausa la mantiene; si la pausa se anula (arranca otra
// cadena), se libera sin ejecutar el resto.
class Ejecucion : public std::enable_shared_from_this<Ejecucion> {
public:
    Ejecucion(ContextoPasos& x, QString indice, QString valor)
        : x_(x), e_(x.e), indice_(std::move(indice)), valor_(std::move(valor))
    {}

    void Agrega(const Accion& a) { pendientes_.emplace_back(a); }
    void Agrega(const Columna* c) { pendientes_.emplace_back(c); }

    void Sigue()
    {
        while (!pendientes_.empty()) {
            // The element is copied before pop_front, because a reference would dangle once the
            // element is removed.
            const Elemento e = pendientes_.front();
            pendientes_.pop_front();
            if (const Columna* const* c = std::get_if<const Columna*>(&e)) {
                AbreColumna(**c);
                continue;
            }
            const Accion& a = std::get<Accion>(e);
            if (a.op == Op::Pausa || a.op == Op::PausaResto) {
                const int normal = e_.PausaNormal();
                // PausaResto waits for the long pause minus the normal one. For example, long 500
                // and normal 200 gives 300 ms. If the normal pause is the longer one, it waits 0
                // ms.
                const int ms = a.op == Op::Pausa ? normal : qMax(0, e_.ajustes.Entero(Clave::PausaLargaMs) - normal);
                // The callback owns a shared pointer, so this object stays alive until the pause
                // fires. Returning here leaves the rest of the queue for that callback.
                auto yo = shared_from_this();
                e_.pausa.Pausa(ms, [yo] { yo->Sigue(); });
                return;
            }
            Ejecuta(a);
        }
    }

private:
    using Elemento = std::variant<Accion, const Columna*>;

    void AbreColumna(const Columna& c)
    {
        // Only the first branch whose condition holds runs. If none holds, the column adds
        // nothing.
        for (const Rama& r : c.ramas) {
            if (!Cumple(e_, r.cond))
                continue;
            // Pushing in reverse to the front keeps the branch's actions in their table order.
            // They also run before any column still queued.
            for (auto it = r.acciones.crbegin(); it != r.acciones.crend(); ++it)
                pendientes_.emplace_front(*it);
            return;
        }
    }

    void Ejecuta(const Accion& a)
    {
        switch (a.op) {
        case Op::Guarda:
            GuardaDesdePlaca(e_, indice_, valor_);
            break;
        case Op::Registra:
            // Con dos banderas puestas el paso corre dos columnas; la línea, una vez.
            if (!registrado_)
                e_.Registra(QString::fromUtf8(a.x));
            registrado_ = true;
            break;
        case Op::RegistraKorva:
            e_.Registra(QStringLiteral("Recibido: Serie Protocolo KORVA: ") + e_.DestinoLecturas().Texto(Control::SerieKorva));
            break;
        case Op::Avance:
            x_.avance.AjustaAvance(a.a, a.b);
            break;
        case Op::AvanceCompleto:
            x_.avance.PonAvance(100);
            break;
        case Op::MasUno:
            e_.cadena.AvanzaContador();
            break;
        case Op::Contador:
            e_.cadena.PonContador(a.a);
            break;
        // Pauses never reach here, because Sigue intercepts them first.
        case Op::Pausa:
        case Op::PausaResto:
            break;
        case Op::Lee:
            x_.enlace.Lee(QString::fromLatin1(a.x));
            break;
        case Op::Envia:
            EnviaParametro(e_, x_.enlace, QString::fromLatin1(a.x));
            break;
        case Op::LeeBus:
            Llama(x_.leeBus, "la lectura");
            break;
        case Op::EnviaBus:
            Llama(x_.programaBus, "la programación");
            break;
        case Op::FinalizaGlobal:
            x_.avance.FinalizaProcesoGlobal();
            break;
        case Op::EstadoNinguna:
            e_.PonEstado(1, QStringLiteral("Acción: Ninguna "));
            break;
        case Op::QuitaLeerSoloFicha:
            e_.cadena.QuitaLeerSoloFicha();
            break;
        case Op::QuitaProgramaSoloFicha:
            e_.cadena.QuitaProgramaSoloFicha();
            break;
        case Op::QuitaBotonIndividual:
            e_.cadena.QuitaBotonIndividual();
            break;
        case Op::CodigoConfirmado:
            // Lo que la placa acaba de confirmar pasa a ser su código: lo que
            // viajó, no lo que el campo diga ahora (pudo cambiar mientras).
            if (x_.enlace.UltimaEscritura().indice == QLatin1String("016"))
                e_.placa.CodigoVerificacion = RecortaBlancos(x_.enlace.UltimaEscritura().datos);
            break;
        }
    }

    void Llama(const std::function<void()>& cadena, const char* que)
    {
        // A bus chain callback takes over the sequence from here. The actions left in the queue
        // still run after it returns.
        if (cadena) {
            cadena();
            return;
        }
        const QString texto =
            QStringLiteral("Error interno: nadie lleva %1 del bus de datos; la secuencia se corta.").arg(QString::fromUtf8(que));
        ANOTA_AVISO(RegistroCadena, texto);
        // Clearing the queue ends the Sigue loop, so nothing after the missing bus step runs.
        pendientes_.clear();
        e_.cadena.TerminaPorValorIntransmisible();
        e_.PonEstado(1, QStringLiteral("Acción: Ninguna "));
        e_.vista.Mensaje(texto);
    }

    ContextoPasos& x_;
    Entorno& e_;
    QString indice_;
    QString valor_;
    std::deque<Elemento> pendientes_;
    bool registrado_ = false;
};
}

bool EjecutaPaso(ContextoPasos& x, const QList<Paso>& tabla, const QString& indice, const QString& valor)
{
    for (const Paso& paso : tabla) {
        if (paso.indice != indice)
            continue;
        // A step tied to a specific counter value is skipped when the chain's counter differs.
        if (paso.contador != CualquierContador && paso.contador != x.e.cadena.Contador_Variable)
            continue;
        ANOTA_DETALLE(
            RegistroCadena,
            QStringLiteral("paso de #%1 con el contador en %2").arg(indice, QString::number(x.e.cadena.Contador_Variable)));
        // The object must be held by a shared_ptr, because Sigue calls shared_from_this when it
        // pauses.
        auto e = std::make_shared<Ejecucion>(x, indice, valor);
        for (const Accion& a : paso.prefijo)
            e->Agrega(a);
        // El modo se mira al empezar el paso, como en la tabla: lo que hagan las
        // acciones del prefijo no cambia qué columnas corren.
        for (const Columna* c : ColumnasQueCorren(x.e.cadena, paso))
            e->Agrega(c);
        // Runs synchronously up to the first pause. The function still returns true even if
        // actions remain queued behind that pause.
        e->Sigue();
        return true;
    }
    ANOTA_DETALLE(RegistroCadena,
                  QStringLiteral("ningún paso atiende #%1 con el contador en %2")
                      .arg(indice, QString::number(x.e.cadena.Contador_Variable)));
    // Returns false when no step accepts this index with the current counter. Nothing is executed
    // in that case.
    return false;
}

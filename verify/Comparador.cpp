/*
 * Runs one board comparison at a time. Compara stores the configuration and starts at once, or
 * queues itself behind another chain's pause. Arranca gives Global a fresh Formulario to fill
 * through a separate global read. AlTerminarLectura compares and emits Terminada(true). Cancela,
 * AlPerderPlaca and AlCortarseCadena end the work with Terminada(false). The enCola_, leyendo_ and
 * hayLectura_ flags make late callbacks harmless, and configuracion_ is a stored pointer to the
 * form passed to Compara.
 */
#include "verify/Comparador.h"

#include "base/Controles.h"
#include "params/ModelosPlaca.h"
#include "tabs/Global.h"

namespace {
// A model outside these three families is treated as unknown.
bool TieneFamilia(const QString& m) { return EsModeloSoloEthernet(m) || EsModeloWifi(m) || EsModeloCelular(m); }
}

Comparador::Comparador(Entorno& e, Global& globales, QObject* padre)
    : QObject(padre), e_(e), globales_(globales), leido_(std::make_unique<Formulario>())
{}

Comparador::~Comparador()
{
    // Que ninguna respuesta tardía busque un registro que ya no existe.
    if (e_.registroAparte == leido_.get()) {
        if (e_.cadena.LecturaAparte)
            e_.cadena.TerminaLecturaAparte();
        e_.registroAparte = nullptr;
    }
}

void Comparador::Compara(const Formulario& configuracion)
{
    // The pointer is kept and used by each later ComparaDeNuevo.
    configuracion_ = &configuracion;
    // Como una pulsación: lo que se pidió durante la pausa de otra cadena
    // arranca cuando termine su paso.
    if (e_.pausa.HayQueEsperar()) {
        enCola_ = true;
        e_.pausa.CuandoLibre([this] {
            // La placa pudo irse mientras tanto: la comparación ya terminó.
            if (!enCola_)
                return;
            enCola_ = false;
            Arranca();
        });
        return;
    }
    Arranca();
}

qint64 Comparador::DuracionMs() const { return e_.reloj.AhoraMs() - inicioMs_; }

void Comparador::Arranca()
{
    inicioMs_ = e_.reloj.AhoraMs();
    cancelada_ = false;
    // Una lectura aparte anterior se deja antes de cambiarle el registro.
    if (e_.cadena.LecturaAparte)
        e_.cadena.TerminaLecturaAparte();
    leyendo_ = false;
    hayLectura_ = false;
    resultado_ = ResultadoComparacion();
    const QString modelo = e_.Campo(Control::ModeloPlaca);
    // Sin familia la lectura global no llega a su final.
    if (e_.cadena.cliente_tarjeta && e_.cadena.VerificacionHecha && !TieneFamilia(modelo)) {
        const QString motivo =
            QStringLiteral("La placa es de un modelo que el programa no conoce (\"%1\"): no se puede comparar.").arg(modelo);
        e_.vista.Mensaje(motivo);
        Falla(motivo);
        return;
    }
    // The shared pointer is dropped before leido_ is replaced, so it never refers to a destroyed
    // form.
    if (e_.registroAparte == leido_.get())
        e_.registroAparte = nullptr;
    leido_ = std::make_unique<Formulario>();
    leyendo_ = true;
    if (globales_.IniciaLecturaAparte(*leido_))
        return;
    leyendo_ = false;
    // The message is chosen in order: no connection first, then a refused verification code, then
    // a generic failure.
    if (!e_.cadena.cliente_tarjeta)
        Falla(QStringLiteral("No hay placa conectada."));
    else if (!e_.cadena.Autorizado)
        Falla(QStringLiteral("La placa no aceptó el código de verificación: no se leyó nada."));
    else
        Falla(QStringLiteral("La lectura de la placa no arrancó."));
}

void Comparador::AlTerminarLectura()
{
    // A read that finishes after Cancela or Interrumpe is ignored, so Terminada is emitted only
    // once.
    if (!leyendo_)
        return;
    leyendo_ = false;
    hayLectura_ = true;
    ComparaDeNuevo();
    const int n = resultado_.Diferencias().size();
    e_.Registra(n == 0 ? QStringLiteral("Comparación con la placa: sin diferencias")
                       : QStringLiteral("Comparación con la placa: %1 diferencia(s)").arg(n));
    emit Terminada(true, QString());
}

void Comparador::ComparaDeNuevo()
{
    if (!hayLectura_ || configuracion_ == nullptr)
        return;
    // Uses the model field and MAC as they are at call time, so a rerun after TomaValoresDeLaPlaca
    // reflects the form as it stands then.
    resultado_ = ComparaConfiguracion(*configuracion_, *leido_, e_.Campo(Control::ModeloPlaca), e_.placa.Mac_Add);
}

void Comparador::Cancela()
{
    // Cancelada antes de empezar: la que esperaba en la cola ya no arranca.
    if (enCola_) {
        enCola_ = false;
        cancelada_ = true;
        emit Terminada(false, QStringLiteral("Comparación cancelada antes de empezar la lectura."));
        return;
    }
    // Outside a queue or a read there is nothing to cancel, and no signal is emitted.
    if (!leyendo_)
        return;
    leyendo_ = false;
    cancelada_ = true;
    // Both the pending pause and the separate read are stopped, so the board chain does not
    // continue with this read.
    e_.pausa.Anula();
    if (e_.cadena.LecturaAparte)
        e_.cadena.TerminaLecturaAparte();
    e_.PonEstado(1, QStringLiteral("Acción: Ninguna "));
    e_.Registra(QStringLiteral("Comparación con la placa cancelada"));
    emit Terminada(false, QStringLiteral("Comparación cancelada: la lectura no terminó."));
}

void Comparador::AlPerderPlaca()
{
    if (enCola_) {
        enCola_ = false;
        Falla(QStringLiteral("La placa se desconectó antes de empezar la lectura."));
        return;
    }
    // Does nothing unless a read is under way.
    Interrumpe(QStringLiteral("La placa se desconectó antes de terminar la lectura."));
}

void Comparador::AlCortarseCadena(const QString& motivo) { Interrumpe(motivo); }

void Comparador::Interrumpe(const QString& motivo)
{
    if (!leyendo_)
        return;
    leyendo_ = false;
    if (e_.cadena.LecturaAparte)
        e_.cadena.TerminaLecturaAparte();
    Falla(motivo);
}

void Comparador::TomaValoresDeLaPlaca()
{
    if (!hayLectura_)
        return;
    // Copies into the main form, not into configuracion_, and then compares again with the values
    // just loaded.
    CopiaValoresLeidos(*leido_, e_.form, e_.Campo(Control::ModeloPlaca));
    e_.Registra(QStringLiteral("Valores de la placa cargados en el formulario"));
    ComparaDeNuevo();
}

void Comparador::Falla(const QString& motivo) { emit Terminada(false, motivo); }

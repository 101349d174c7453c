/*
 * Drives the "Bus de Datos" tab, parameters 053 to 060. Each index maps to a form field and a
 * label, the fields are checked before a send, and a read or write moves one index at a time. It
 * starts at 053. Each answer or acknowledgement from the board comes in through AtiendeRespuesta
 * or AtiendeConfirmacion and goes on to Continua, which updates progress and, after a pause, asks
 * for the next index until 060 closes the chain. All state lives in the shared Entorno, link and
 * progress objects.
 */
#include "tabs/BusDatos.h"

#include "base/Controles.h"
#include "base/Vista.h"
#include "link/EnlacePlaca.h"
#include "params/Avance.h"
#include "params/Catalogo.h"
#include "tabs/RespaldoLectura.h"

namespace {
const QString kFicha = Control::FichaBusDatos;
const QString kNoHayPlaca = QStringLiteral("No hay placa conectada. ¡Verifique!");

// Both ends are inclusive: 53 and 60 are in range, 52 and 61 are not.
bool EnRango(int indice) { return indice >= PRIMER_PARAM_BUS && indice <= ULTIMO_PARAM_BUS; }
}

BusDatos::BusDatos(const ContextoFicha& f) : e_(f.e), enlace_(f.enlace), avance_(f.avance) {}

QString BusDatos::CampoBus(int indice) const
{
    if (!EnRango(indice))
        return {};
    if (indice == PRIMER_PARAM_BUS)
        return Control::DireccionTeclado;
    // Indices 54..60 map to partitions 2..8, so index 57 gives CuentaParticion(5), labelled
    // "Cuenta partición 5" below.
    return Control::CuentaParticion(indice - 52);
}

QString BusDatos::EtiquetaBus(int indice) const
{
    if (!EnRango(indice))
        return {};
    if (indice == PRIMER_PARAM_BUS)
        return QStringLiteral("Dirección del teclado HW");
    return QStringLiteral("Cuenta partición %1").arg(indice - 52);
}

QString BusDatos::ValorBus(int indice) const
{
    // With no field to read, an index off the bus still yields "NULL" rather than an empty value.
    if (!EnRango(indice))
        return QStringLiteral("NULL");
    // El catálogo recorta y pone "NULL" al vacío para 053..060.
    return ValorParaPlaca(e_.form, IndiceParametro(indice));
}

void BusDatos::LeeParametroBus(int indice) { enlace_.Lee(IndiceParametro(indice)); }

void BusDatos::ProgramaParametroBus(int indice)
{
    const QString x = IndiceParametro(indice);
    e_.cadena.Espera(x);
    enlace_.programa_QRL(x, ValorBus(indice));
}

void BusDatos::FallaValidacion(const QString& mensaje, const QString& campo)
{
    e_.vista.Mensaje(mensaje);
    // Switching to this tab first makes the field that gets focus visible.
    e_.form.PonTexto(Control::Fichas, kFicha);
    e_.vista.EnfocaCampo(campo);
}

bool BusDatos::ValidaFichaBus()
{
    const QString teclado = CampoBus(PRIMER_PARAM_BUS);
    // Only the keypad address is trimmed before measuring: " 12 " passes, while "1" or "123"
    // fails.
    if (RecortaBlancos(e_.Campo(teclado)).size() != 2) {
        FallaValidacion(QStringLiteral("Revisar dirección del teclado HW (2 dígitos)."), teclado);
        return false;
    }
    // Partition accounts are not trimmed. A field passes when it is empty or exactly four
    // characters other than "0000", so "0001" passes and "0000", "12" or "12345" fail.
    for (int n = PRIMER_PARAM_BUS + 1; n <= ULTIMO_PARAM_BUS; ++n) {
        const QString campo = CampoBus(n);
        const QString texto = e_.Campo(campo);
        // Vacía: la partición no se usa.
        if (texto.isEmpty() || (texto.size() == 4 && texto != QLatin1String("0000")))
            continue;
        FallaValidacion(QStringLiteral("Revisar ") + EtiquetaBus(n)
                            + QStringLiteral(". Colocar un valor entre 0001 y FFFF o dejarla vacía si no se usa."),
                        campo);
        return false;
    }
    return true;
}

void BusDatos::BLeerBusClick()
{
    if (!e_.cadena.cliente_tarjeta) {
        e_.vista.Mensaje(kNoHayPlaca);
        return;
    }
    QStringList campos;
    for (int n = PRIMER_PARAM_BUS; n <= ULTIMO_PARAM_BUS; ++n)
        campos.append(CampoBus(n));
    RespaldoLectura::De(e_.form).Guarda(campos);
    for (const QString& campo : campos)
        e_.PonCampo(campo, QString());
    avance_.PonAvance(0);
    e_.PonEstado(1, QStringLiteral("Acción: Leyendo ... "));
    e_.Registra(QStringLiteral("Leyendo Ficha Bus de Datos"));
    e_.vista.ProcesaEventos();
    // Después de procesar eventos, como en las demás lecturas.
    e_.pausa.Anula();
    e_.cadena.IniciaLecturaBus();
    LeeParametroBus(PRIMER_PARAM_BUS);
}

void BusDatos::BEnviarBusClick()
{
    if (!e_.cadena.cliente_tarjeta) {
        e_.vista.Mensaje(kNoHayPlaca);
        return;
    }
    // Validation runs before the pause is cancelled or progress reset, so a rejected send leaves
    // any running chain and the status bar as they were.
    if (!ValidaFichaBus())
        return;
    e_.pausa.Anula();
    avance_.PonAvance(0);
    e_.PonEstado(1, QStringLiteral("Acción: Programando ... "));
    e_.Registra(QStringLiteral("Enviando Ficha Bus de Datos"));
    e_.cadena.IniciaEscrituraFicha();
    ProgramaParametroBus(PRIMER_PARAM_BUS);
}

namespace {
// "053" parses to 53. A non-number or an index off the bus such as "061" gives 0, which callers
// read as "not ours" because 0 is never in range.
int NumeroBus(const QString& indice)
{
    bool ok = false;
    const int n = indice.toInt(&ok);
    return ok && EnRango(n) ? n : 0;
}
}

bool BusDatos::AtiendeRespuesta(const QString& indice, const QString& valor)
{
    const int n = NumeroBus(indice);
    if (n != 0)
        ManejaRespuesta(n, valor);
    return n != 0;
}

bool BusDatos::AtiendeConfirmacion(const QString& indice)
{
    const int n = NumeroBus(indice);
    if (n != 0)
        ManejaConfirmacion(n);
    return n != 0;
}

void BusDatos::ManejaRespuesta(int indice, const QString& valor)
{
    if (!EnRango(indice))
        return;
    // "NULL" vacía el campo, también el del teclado.
    GuardaDesdePlaca(e_, IndiceParametro(indice), valor);
    e_.Registra(QStringLiteral("Recibido: ") + EtiquetaBus(indice));
    Continua(indice, false);
}

void BusDatos::ManejaConfirmacion(int indice)
{
    if (!EnRango(indice))
        return;
    e_.Registra(QStringLiteral("Programado: ") + EtiquetaBus(indice));
    Continua(indice, true);
}

// Standalone progress counts the bus alone: index 53 is step 1 of 8 and 60 is step 8 of 8.
void BusDatos::Continua(int indice, bool escritura)
{
    // En una secuencia global el despachador ya contó este paso: aquí solo se muestra.
    if (e_.cadena.global)
        avance_.AvanceGlobal();
    else
        avance_.AjustaAvance(NUM_PARAM_BUS, indice - 52);
    // The next step runs inside the pause callback, so cancelling the pause, as every new command
    // does, drops it. At 060 a global sequence hands over to Avance, while a standalone one closes
    // the bus chain and clears the status text.
    e_.pausa.Pausa(e_.PausaNormal(), [this, indice, escritura] {
        if (indice < ULTIMO_PARAM_BUS) {
            if (escritura)
                ProgramaParametroBus(indice + 1);
            else
                LeeParametroBus(indice + 1);
            return;
        }
        if (e_.cadena.global) {
            avance_.FinalizaProcesoGlobal();
            return;
        }
        e_.cadena.TerminaFichaBus(escritura);
        e_.PonEstado(1, QStringLiteral("Acción: Ninguna "));
    });
}

bool BusDatos::Pulsa(const QString& boton)
{
    // Both buttons count as handled even with no board, because the click handlers show that
    // message themselves.
    if (boton == Control::BotonLeerFichaBus) {
        BLeerBusClick();
        return true;
    }
    if (boton == Control::BotonEnviarFichaBus) {
        BEnviarBusClick();
        return true;
    }
    return false;
}

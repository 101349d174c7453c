// Cadenas de escritura: qué hace cada ACK aceptado según el modo. Salvo que
// el paso diga otra cosa, primero suma 1 al contador y hace la pausa.
#include "params/PasosCadena.h"

namespace {
// Shared actions for the write table. Steps that need another start spell out their own prefix:
// 016 puts CODIGO ahead of MAS1 and PAUSA, and the catch-all 035 and 061 have none. For that
// reason 061 puts PAUSA inside each mode's list.
const Accion SIN_FICHA{Op::QuitaProgramaSoloFicha};
const Accion SIN_INDIVIDUAL{Op::QuitaBotonIndividual};
const Accion BUS{Op::EnviaBus};
const Accion CIEN{Op::AvanceCompleto};
const Accion CODIGO{Op::CodigoConfirmado};
// This is the usual prefix. The Individual entry of 061 is an explicit empty list, so in that mode
// an ACK of 061 runs nothing of its own. With no mode (Ninguno), the same ACK pauses, runs CIEN,
// resets the counter and updates the state.
const QList<Accion> ANTES{MAS1, PAUSA};

// Builds an Envia action that carries only the index to write next, with both numeric slots at
// zero. For example, ENV("002") follows the ACK of 001.
Accion ENV(const char* indice) { return {Op::Envia, 0, 0, indice}; }

// Each entry gives the index whose ACK it handles, the counter that ACK must arrive with, the
// prefix, the actions per mode and, for some, Reparto::Todas. The global chain writes 001–006,
// 033–035, 061, 007–012, 013, 014, 015, 026, 016 and 037–042. That is 27 writes, the
// kPasosEscrituraFija of Avance. The DHCP branch at 007 skips the five writes 008–012, which gives
// the 22 of kPasosEscrituraDhcp. Wifi (045, 046, 048, 049) adds 4 and Celular (027–032) adds 6,
// matching kPasosWifi and kPasosCelular.
QList<Paso> Arma()
{
    using M = Modo;
    // In Individual mode, a server's Enviar writes host, port and protocol. The port's ACK does
    // CONT(32), CONT(33) or CONT(34), so that the protocol's ACK arrives with the counter its
    // entry expects. Tracing server 1: the ACK of 001 at counter 0 sends 002. The ACK of 002 at
    // counter 1 gets the prefix's +1, then jumps to 32 and sends 033. The ACK of 033 at 32 ends
    // with SIN_INDIVIDUAL and ESTADO. Wifi goes from 046 straight to 048 because 047 is read-only
    // in the catalog.
    return {
        // Servidor y Keep Alive. El "Enviar" de un servidor escribe host, puerto y protocolo.
        {"001",
         0,
         ANTES,
         {{M::Individual, {AV(3, 1), ENV("002")}}, {M::ProgramaFicha, {AV(10, 1), ENV("002")}}, {M::Global, {ENV("002")}}}},
        {"002",
         1,
         ANTES,
         {{M::Individual, {AV(3, 2), CONT(32), ENV("033")}},
          {M::ProgramaFicha, {AV(10, 2), ENV("003")}},
          {M::Global, {ENV("003")}}}},
        {"003",
         2,
         ANTES,
         {{M::Individual, {AV(3, 1), ENV("004")}}, {M::ProgramaFicha, {AV(10, 3), ENV("004")}}, {M::Global, {ENV("004")}}}},
        {"004",
         3,
         ANTES,
         {{M::Individual, {AV(3, 2), CONT(33), ENV("034")}},
          {M::ProgramaFicha, {AV(10, 4), ENV("005")}},
          {M::Global, {ENV("005")}}}},
        {"005",
         4,
         ANTES,
         {{M::Individual, {AV(3, 1), ENV("006")}}, {M::ProgramaFicha, {AV(10, 5), ENV("006")}}, {M::Global, {ENV("006")}}}},
        {"006",
         5,
         ANTES,
         {{M::Individual, {AV(3, 2), CONT(34), ENV("035")}},
          {M::ProgramaFicha, {AV(10, 6), CONT(32), ENV("033")}},
          {M::Global, {CONT(32), ENV("033")}}},
         Reparto::Todas},
        {"033",
         32,
         ANTES,
         {{M::Individual, {AV(3, 3), SIN_INDIVIDUAL, ESTADO}},
          {M::ProgramaFicha, {AV(10, 7), ENV("034")}},
          {M::Global, {ENV("034")}}}},
        {"034",
         33,
         ANTES,
         {{M::Individual, {AV(3, 3), SIN_INDIVIDUAL, CONT0, ESTADO}},
          {M::ProgramaFicha, {AV(10, 8), ENV("035")}},
          {M::Global, {ENV("035")}}}},
        {"035",
         34,
         ANTES,
         {{M::Individual, {AV(3, 3), SIN_INDIVIDUAL, CONT0, ESTADO}},
          {M::ProgramaFicha, {AV(10, 9), ENV("061")}},
          {M::Global, {ENV("061")}}}},
        // En la escritura global el ACK de 035 lleva a 061 con cualquier contador.
        {"035", CualquierContador, {}, {{M::Global, {ENV("061")}}}},
        {"061",
         CualquierContador,
         {},
         {{M::Individual, QList<Accion>{}},
          {M::ProgramaFicha, {PAUSA, AV(10, 10), SIN_FICHA, CONT0, ESTADO}},
          {M::Global, {PAUSA, CONT0, ENV("007")}},
          {M::Ninguno, {PAUSA, CIEN, CONT0, ESTADO}}}},

        // Ethernet, NTP, Cuenta, Entradas, Wifi y Celular.
        {"007",
         0,
         ANTES,
         {{M::ProgramaFicha, {SI(Cond::Dhcp, {CIEN, ESTADO, SIN_FICHA}), SI(Cond::Siempre, {AV(6, 1), ENV("008")})}},
          {M::Global, {SI(Cond::Dhcp, {CONT0, ENV("013")}), SI(Cond::Siempre, {ENV("008")})}}}},
        {"008", 1, ANTES, {{M::ProgramaFicha, {AV(6, 2), ENV("009")}}, {M::Global, {ENV("009")}}}},
        {"009", 2, ANTES, {{M::ProgramaFicha, {AV(6, 3), ENV("010")}}, {M::Global, {ENV("010")}}}},
        {"010", 3, ANTES, {{M::ProgramaFicha, {AV(6, 4), ENV("011")}}, {M::Global, {ENV("011")}}}},
        {"011", 4, ANTES, {{M::ProgramaFicha, {AV(6, 5), ENV("012")}}, {M::Global, {ENV("012")}}}},
        {"012", 5, ANTES, {{M::ProgramaFicha, {AV(6, 6), ESTADO, SIN_FICHA}}, {M::Global, {CONT0, ENV("013")}}}},
        {"013", 0, ANTES, {{M::ProgramaFicha, {AV(2, 1), ENV("014")}}, {M::Global, {ENV("014")}}}},
        {"014", 1, ANTES, {{M::ProgramaFicha, {AV(2, 2), ESTADO, SIN_FICHA}}, {M::Global, {CONT0, ENV("015")}}}},
        {"015", 0, ANTES, {{M::ProgramaFicha, {AV(3, 1), ENV("026")}}, {M::Global, {ENV("026")}}}},
        {"026", 1, ANTES, {{M::ProgramaFicha, {AV(3, 2), ENV("016")}}, {M::Global, {ENV("016")}}}},
        // Sin familia la escritura global se queda aquí, con global puesto.
        {"016",
         2,
         {CODIGO, MAS1, PAUSA},
         {{M::ProgramaFicha, {AV(3, 3), SIN_FICHA, ESTADO}}, {M::Global, {SI(Cond::ConFamilia, {CONT0, ENV("037")})}}}},
        {"037", 0, ANTES, {{M::ProgramaFicha, {AV(6, 1), ENV("038")}}, {M::Global, {ENV("038")}}}},
        {"038", 1, ANTES, {{M::ProgramaFicha, {AV(6, 2), ENV("039")}}, {M::Global, {ENV("039")}}}},
        {"039", 2, ANTES, {{M::ProgramaFicha, {AV(6, 3), ENV("040")}}, {M::Global, {ENV("040")}}}},
        {"040", 3, ANTES, {{M::ProgramaFicha, {AV(6, 4), ENV("041")}}, {M::Global, {ENV("041")}}}},
        {"041", 4, ANTES, {{M::ProgramaFicha, {AV(6, 5), ENV("042")}}, {M::Global, {ENV("042")}}}},
        {"042",
         5,
         ANTES,
         {{M::ProgramaFicha, {CONT0, AV(6, 6), SIN_FICHA, ESTADO}},
          {M::Global,
           {SI(Cond::SoloEthernetConBus, {CONT0, BUS}), SI(Cond::SoloEthernetSinBus, {FIN_GLOBAL, ESTADO}),
            SI(Cond::Wifi, {CONT0, ENV("045")}), SI(Cond::Celular, {CONT0, ENV("027")})}}},
         Reparto::Todas},
        {"045", 0, ANTES, {{M::ProgramaFicha, {AV(4, 1), ENV("046")}}, {M::Global, {ENV("046")}}}},
        {"046", 1, ANTES, {{M::ProgramaFicha, {AV(4, 2), ENV("048")}}, {M::Global, {ENV("048")}}}},
        {"048", 2, ANTES, {{M::ProgramaFicha, {AV(4, 3), ENV("049")}}, {M::Global, {ENV("049")}}}, Reparto::Todas},
        {"049",
         3,
         ANTES,
         {{M::ProgramaFicha, {SI(Cond::SinBotonIndividual, {AV(4, 4), ESTADO, SIN_FICHA, CONT0})}},
          {M::Global, {SI(Cond::Bus, {CONT0, BUS}), SI(Cond::Siempre, {FIN_GLOBAL, ESTADO})}}}},
        {"027", 0, ANTES, {{M::ProgramaFicha, {AV(6, 1), ENV("028")}}, {M::Global, {ENV("028")}}}, Reparto::Todas},
        {"028", 1, ANTES, {{M::ProgramaFicha, {AV(6, 2), ENV("029")}}, {M::Global, {ENV("029")}}}, Reparto::Todas},
        {"029", 2, ANTES, {{M::ProgramaFicha, {AV(6, 3), ENV("030")}}, {M::Global, {ENV("030")}}}, Reparto::Todas},
        {"030", 3, ANTES, {{M::ProgramaFicha, {AV(6, 4), ENV("031")}}, {M::Global, {ENV("031")}}}, Reparto::Todas},
        {"031", 4, ANTES, {{M::ProgramaFicha, {AV(6, 5), ENV("032")}}, {M::Global, {ENV("032")}}}, Reparto::Todas},
        // El envío de la ficha Celular, como los demás, deja la barra en "Ninguna".
        {"032",
         5,
         ANTES,
         {{M::ProgramaFicha, {AV(6, 6), SIN_FICHA, CONT0, ESTADO}},
          {M::Global, {SI(Cond::Bus, {CONT0, BUS}), SI(Cond::Siempre, {CONT0, FIN_GLOBAL})}}},
         Reparto::Todas},
    };
}
}

// Built on the first call and kept for the program's life, so the returned reference stays valid.
// C++ makes that one-time initialisation thread-safe.
const QList<Paso>& PasosEscritura()
{
    static const QList<Paso> tabla = Arma();
    return tabla;
}

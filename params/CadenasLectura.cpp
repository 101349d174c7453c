// Cadenas de lectura: qué hace cada respuesta aceptada según el modo.
#include "params/PasosCadena.h"

namespace {
// Most answers first store the value (GUARDA) and then log "Recibido;". At 016, CODIGO logs a
// fixed masked line in place of that, so the received access code is not written to the log. 036
// logs through KORVA.
const Accion GUARDA{Op::Guarda};
const Accion RECIBIDO{Op::Registra, 0, 0, "Recibido;"};
const Accion CODIGO{Op::Registra, 0, 0, "Codigo de Verificación:  XXXXXXXXX"};
const Accion KORVA{Op::RegistraKorva};
const Accion RESTO_PAUSA_LARGA{Op::PausaResto};
// SIN_LEER ends each LeerFicha chain, at 016, 042, 049 and 032. The ficha reads of 001–014 run
// under SinGlobal and end with ESTADO alone.
const Accion SIN_LEER{Op::QuitaLeerSoloFicha};
// The bus reads start from here. They are reached from 042 (only Ethernet, with bus) and from 049
// and 032 under Cond::Bus.
const Accion BUS{Op::LeeBus};

// Builds a Lee action that carries only the next index to ask the board for.
Accion LEE(const char* indice) { return {Op::Lee, 0, 0, indice}; }

// With a family, the global read goes 001–006, 007–012, 013, 014, 015, 026, 016, then 033–035,
// 061, 036 and 037–042. That is 28 indices, the kPasosLectura count of Avance. Wifi adds 045, 046,
// 048 and 049, and Celular adds 027–032. The protocols are read after 016 in the global chain, but
// right after 006 in a ficha read. CONT(6) at 016 is what makes the global ACK of 033 match that
// entry's counter of 6. MAS1 then gives 7 for 034 and 8 for 035.
QList<Paso> Arma()
{
    using M = Modo;
    // From 015 to 042 every entry expects counter 0, and each mode's list resets it with CONT0
    // before the next read. 036 has only a Global entry and, unlike its neighbours, no PAUSA. The
    // prefixes differ at two points: 045 logs before storing, and 049 stores first but logs only
    // after the pause, inside each branch. The order of MAS1, PAUSA and AV also varies from step
    // to step (035 and 045 put AV after the pause), so it should be kept as written.
    return {
        // Servidor, Ethernet y NTP: su lectura de ficha corre sin bandera.
        {"001", 0, {GUARDA, RECIBIDO}, {{M::Global, {MAS1, PAUSA, LEE("002")}}, {M::SinGlobal, {AV(10, 1), MAS1, PAUSA, LEE("002")}}}},
        {"002", 1, {GUARDA, RECIBIDO}, {{M::Global, {MAS1, PAUSA, LEE("003")}}, {M::SinGlobal, {AV(10, 2), MAS1, PAUSA, LEE("003")}}}},
        {"003", 2, {GUARDA, RECIBIDO}, {{M::Global, {MAS1, PAUSA, LEE("004")}}, {M::SinGlobal, {AV(10, 3), MAS1, PAUSA, LEE("004")}}}},
        {"004", 3, {GUARDA, RECIBIDO}, {{M::Global, {MAS1, PAUSA, LEE("005")}}, {M::SinGlobal, {AV(10, 4), MAS1, PAUSA, LEE("005")}}}},
        {"005", 4, {GUARDA, RECIBIDO}, {{M::Global, {MAS1, PAUSA, LEE("006")}}, {M::SinGlobal, {AV(10, 5), MAS1, PAUSA, LEE("006")}}}},
        {"006", 5, {GUARDA, RECIBIDO}, {{M::Global, {PAUSA, CONT0, LEE("007")}}, {M::SinGlobal, {AV(10, 6), MAS1, PAUSA, LEE("033")}}}},
        {"033", 6, {GUARDA, RECIBIDO}, {{M::Global, {MAS1, PAUSA, LEE("034")}}, {M::SinGlobal, {AV(10, 7), MAS1, PAUSA, LEE("034")}}}},
        {"034", 7, {GUARDA, RECIBIDO}, {{M::Global, {MAS1, PAUSA, LEE("035")}}, {M::SinGlobal, {AV(10, 8), MAS1, PAUSA, LEE("035")}}}},
        {"035", 8, {GUARDA, RECIBIDO}, {{M::Global, {MAS1, PAUSA, LEE("061")}}, {M::SinGlobal, {MAS1, PAUSA, AV(10, 9), LEE("061")}}}},
        {"061", CualquierContador, {GUARDA, RECIBIDO},
         {{M::Global, {PAUSA, CONT0, LEE("036")}}, {M::SinGlobal, {PAUSA, AV(10, 10), CONT0, ESTADO}}}},
        {"007", 0, {GUARDA, RECIBIDO}, {{M::Global, {MAS1, PAUSA, LEE("008")}}, {M::SinGlobal, {AV(6, 1), MAS1, PAUSA, LEE("008")}}}},
        {"008", 1, {GUARDA, RECIBIDO}, {{M::Global, {MAS1, PAUSA, LEE("009")}}, {M::SinGlobal, {AV(6, 2), MAS1, PAUSA, LEE("009")}}}},
        {"009", 2, {GUARDA, RECIBIDO}, {{M::Global, {MAS1, PAUSA, LEE("010")}}, {M::SinGlobal, {AV(6, 3), MAS1, PAUSA, LEE("010")}}}},
        {"010", 3, {GUARDA, RECIBIDO}, {{M::Global, {MAS1, PAUSA, LEE("011")}}, {M::SinGlobal, {AV(6, 4), MAS1, PAUSA, LEE("011")}}}},
        {"011", 4, {GUARDA, RECIBIDO}, {{M::Global, {MAS1, PAUSA, LEE("012")}}, {M::SinGlobal, {AV(6, 5), MAS1, PAUSA, LEE("012")}}}},
        {"012", 5, {GUARDA, RECIBIDO}, {{M::Global, {PAUSA, CONT0, LEE("013")}}, {M::SinGlobal, {AV(6, 6), ESTADO}}}},
        {"013", 0, {GUARDA, RECIBIDO}, {{M::Global, {MAS1, PAUSA, LEE("014")}}, {M::SinGlobal, {AV(2, 1), MAS1, PAUSA, LEE("014")}}}},
        {"014", 1, {GUARDA, RECIBIDO}, {{M::Global, {PAUSA, CONT0, LEE("015")}}, {M::SinGlobal, {AV(2, 2), ESTADO}}}},

        // Cuenta, Entradas, Wifi y Celular: su lectura de ficha lleva LeerSoloFicha.
        {"015", 0, {GUARDA, RECIBIDO},
         {{M::Global, {PAUSA, CONT0, LEE("026")}}, {M::LeerFicha, {AV(3, 1), PAUSA, CONT0, LEE("026")}}}, Reparto::Todas},
        {"026", 0, {GUARDA, RECIBIDO},
         {{M::Global, {PAUSA, CONT0, LEE("016")}}, {M::LeerFicha, {AV(3, 2), PAUSA, CONT0, LEE("016")}}}, Reparto::Todas},
        // Sin familia la lectura global sigue por el modelo, la versión y la serie.
        {"016", 0, {GUARDA, CODIGO},
         {{M::Global, {SI(Cond::ConFamilia, {PAUSA, CONT(6), LEE("033")}), SI(Cond::Siempre, {PAUSA, LEE("017")})}},
          {M::LeerFicha, {PAUSA, AV(3, 3), SIN_LEER, ESTADO}},
          {M::Ninguno, {PAUSA, LEE("017")}}}},
        {"036", 0, {GUARDA, KORVA}, {{M::Global, {MAS1, CONT0, LEE("037")}}}},
        {"037", 0, {GUARDA, RECIBIDO},
         {{M::Global, {PAUSA, CONT0, LEE("038")}}, {M::LeerFicha, {AV(6, 1), PAUSA, CONT0, LEE("038")}}}, Reparto::Todas},
        {"038", 0, {GUARDA, RECIBIDO},
         {{M::Global, {PAUSA, CONT0, LEE("039")}}, {M::LeerFicha, {AV(6, 2), PAUSA, CONT0, LEE("039")}}}, Reparto::Todas},
        {"039", 0, {GUARDA, RECIBIDO},
         {{M::Global, {PAUSA, CONT0, LEE("040")}}, {M::LeerFicha, {AV(6, 3), PAUSA, CONT0, LEE("040")}}}, Reparto::Todas},
        {"040", 0, {GUARDA, RECIBIDO},
         {{M::Global, {PAUSA, CONT0, LEE("041")}}, {M::LeerFicha, {AV(6, 4), PAUSA, CONT0, LEE("041")}}}, Reparto::Todas},
        {"041", 0, {GUARDA, RECIBIDO},
         {{M::Global, {PAUSA, CONT0, LEE("042")}}, {M::LeerFicha, {AV(6, 5), PAUSA, CONT0, LEE("042")}}}, Reparto::Todas},
        {"042", 0, {GUARDA, RECIBIDO},
         {{M::Global, {SI(Cond::SoloEthernetConBus, {PAUSA, CONT0, BUS}),
                       SI(Cond::SoloEthernetSinBus, {FIN_GLOBAL}),
                       SI(Cond::Wifi, {PAUSA, CONT0, LEE("045")}),
                       SI(Cond::Celular, {PAUSA, CONT0, LEE("027")})}},
          {M::LeerFicha, {AV(6, 6), ESTADO, SIN_LEER}}},
         Reparto::Todas},
        // La línea de 045 sale antes de guardar el valor.
        {"045", 0, {RECIBIDO, GUARDA}, {{M::Global, {MAS1, PAUSA, LEE("046")}}, {M::LeerFicha, {MAS1, PAUSA, AV(4, 1), LEE("046")}}}},
        {"046", 1, {GUARDA, RECIBIDO},
         {{M::Global, {PAUSA, MAS1, LEE("048")}}, {M::LeerFicha, {PAUSA, AV(4, 2), MAS1, LEE("048")}}}, Reparto::Todas},
        {"048", 2, {GUARDA, RECIBIDO},
         {{M::Global, {PAUSA, MAS1, LEE("049")}}, {M::LeerFicha, {PAUSA, MAS1, AV(4, 3), LEE("049")}}}, Reparto::Todas},
        // En 049 la línea sale tras la pausa, y con dos modos va primero la ficha.
        {"049", 3, {GUARDA},
         {{M::LeerFicha, {PAUSA, RECIBIDO, AV(4, 4), SIN_LEER, CONT0, ESTADO}},
          {M::Global, {SI(Cond::Bus, {PAUSA, RECIBIDO, CONT0, BUS}), SI(Cond::Siempre, {PAUSA, RECIBIDO, FIN_GLOBAL, ESTADO})}}},
         Reparto::Todas},
        {"027", 0, {GUARDA, RECIBIDO}, {{M::Global, {MAS1, PAUSA, LEE("028")}}, {M::LeerFicha, {MAS1, AV(6, 1), PAUSA, LEE("028")}}}},
        {"028", 1, {GUARDA, RECIBIDO}, {{M::Global, {MAS1, PAUSA, LEE("029")}}, {M::LeerFicha, {MAS1, AV(6, 2), PAUSA, LEE("029")}}}},
        {"029", 2, {GUARDA, RECIBIDO}, {{M::Global, {MAS1, PAUSA, LEE("030")}}, {M::LeerFicha, {MAS1, AV(6, 3), PAUSA, LEE("030")}}}},
        {"030", 3, {GUARDA, RECIBIDO}, {{M::Global, {PAUSA, MAS1, LEE("031")}}, {M::LeerFicha, {AV(6, 4), PAUSA, MAS1, LEE("031")}}}},
        {"031", 4, {GUARDA, RECIBIDO}, {{M::Global, {MAS1, PAUSA, LEE("032")}}, {M::LeerFicha, {MAS1, AV(6, 5), PAUSA, LEE("032")}}}},
        // Hacia el bus la lectura global espera la pausa larga entera.
        // La lectura de la ficha Celular termina sin volver el estado a "Ninguna".
        {"032", 5, {GUARDA, RECIBIDO},
         {{M::Global, {SI(Cond::Bus, {PAUSA, MAS1, RESTO_PAUSA_LARGA, CONT0, BUS}), SI(Cond::Siempre, {PAUSA, MAS1, FIN_GLOBAL, ESTADO})}},
          {M::LeerFicha, {PAUSA, MAS1, AV(6, 6), SIN_LEER}}},
         Reparto::Todas},
    };
}
}

// Built once on the first call; the reference stays valid for the program's life.
const QList<Paso>& PasosLectura()
{
    static const QList<Paso> tabla = Arma();
    return tabla;
}

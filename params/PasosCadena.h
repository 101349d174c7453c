#pragma once
// Pasos de las cadenas de lectura y escritura como datos. Cada paso acepta una
// respuesta (o un ACK) de un índice con un valor del contador, y lleva una
// lista de acciones por modo (la bandera que esté puesta). Un intérprete
// pequeño las ejecuta en orden; la pausa deja el resto para después.
#include <QList>
#include <QString>
#include <functional>

#include "base/Entorno.h"

class EnlacePlaca;
class Avance;

enum class Op {
    Guarda,          // el valor recibido va a su campo, como dice el catálogo
    Registra,        // línea de registro del paso (texto); una vez por paso
    RegistraKorva,   // "Recibido: Serie Protocolo KORVA: " + LESerieKORVA
    Avance,          // (T, k): AjustaAvance
    AvanceCompleto,  // PonAvance con 100
    MasUno,          // Contador_Variable + 1
    Contador,        // Contador_Variable := n
    Pausa,           // pausa normal entre respuesta y siguiente petición
    PausaResto,      // lo que falta de la pausa larga tras una pausa normal
    Lee,             // "read X"
    Envia,           // "send X", con el valor que manda el catálogo
    LeeBus,          // cadena del bus de datos desde 53, leyendo
    EnviaBus,        // cadena del bus de datos desde 53, escribiendo
    FinalizaGlobal,  // FinalizaProcesoGlobal
    EstadoNinguna,   // panel 1 := "Acción: Ninguna "
    QuitaLeerSoloFicha,
    QuitaProgramaSoloFicha,
    QuitaBotonIndividual,
    CodigoConfirmado,  // CodigoVerificacion := lo que la placa confirmó en 016, sin blancos
};

struct Accion {
    Op op;
    int a = 0;                // total de (T, k), o n del contador
    int b = 0;                // paso de (T, k)
    const char* x = nullptr;  // índice de Lee/Envia o texto de Registra
};

// Condición de una rama dentro de un modo: se mira al llegar a ella.
enum class Cond {
    Siempre,
    ConFamilia,  // modelo de alguna familia conocida
    SoloEthernetConBus,
    SoloEthernetSinBus,
    Wifi,
    Celular,
    Bus,
    Dhcp,  // CheckBox2 marcado
    SinBotonIndividual,
};

struct Rama {
    Cond cond;
    QList<Accion> acciones;
};

// Bandera de la que depende una columna de la tabla.
enum class Modo {
    Global,         // global
    SinGlobal,      // global sin poner (lectura de Servidor, Ethernet, NTP)
    LeerFicha,      // LeerSoloFicha
    ProgramaFicha,  // ProgramaSoloFicha
    Individual,     // Boton_Individual
    Ninguno,        // ninguna de las otras columnas del paso tiene su bandera
};

struct Columna {
    Columna(Modo m, QList<Accion> acciones) : modo(m), ramas{Rama{Cond::Siempre, std::move(acciones)}} {}
    Columna(Modo m, QList<Rama> r) : modo(m), ramas(std::move(r)) {}
    Modo modo;
    QList<Rama> ramas;  // corre la primera cuya condición se cumple
};

// Cuántas columnas corren cuando hay más de una bandera puesta.
enum class Reparto { Primera, Todas };

constexpr int CualquierContador = -1;

struct Paso {
    QString indice;
    int contador;             // CualquierContador: todos
    QList<Accion> prefijo;    // antes de mirar el modo
    QList<Columna> columnas;  // en el orden en que se atienden
    Reparto reparto = Reparto::Primera;
};

// Vocabulario común de las dos tablas de pasos.
inline const Accion MAS1{Op::MasUno};
inline const Accion PAUSA{Op::Pausa};
inline const Accion ESTADO{Op::EstadoNinguna};
inline const Accion FIN_GLOBAL{Op::FinalizaGlobal};
inline const Accion CONT0{Op::Contador, 0};
inline Accion AV(int total, int paso) { return {Op::Avance, total, paso}; }
inline Accion CONT(int n) { return {Op::Contador, n}; }
inline Rama SI(Cond c, QList<Accion> acciones) { return {c, std::move(acciones)}; }

const QList<Paso>& PasosLectura();
const QList<Paso>& PasosEscritura();

// Lo que los pasos tocan. La cadena del bus de datos (desde 53) la pone
// quien lleva esa ficha; sin ella, llegar a ese paso corta la secuencia con
// un aviso en vez de dejarla esperando para siempre.
struct ContextoPasos {
    Entorno& e;
    EnlacePlaca& enlace;
    Avance& avance;
    std::function<void()> leeBus;
    std::function<void()> programaBus;
};

// Busca el paso del índice para el contador actual y lo ejecuta. false si
// ningún paso lo acepta.
bool EjecutaPaso(ContextoPasos& x, const QList<Paso>& tabla, const QString& indice, const QString& valor);

#pragma once
// El programa y una placa simulada en el mismo proceso, hablando por
// loopback en tiempo real: sockets de verdad, bucle de eventos de verdad y
// los tiempos acortados (pausas de milisegundos, identificación casi al
// momento). Lo usan las pruebas de extremo a extremo y las de fallos.
#include <QList>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>

#include "apoyo/RedPrueba.h"
#include "apoyo/VistaPrueba.h"
#include "base/Ajustes.h"
#include "base/Planificador.h"
#include "link/EnlacePlaca.h"
#include "motor/Programador.h"
#include "sim/OpcionesPlaca.h"
#include "sim/PlacaSimulada.h"

// Ajustes del programa para loopback: escucha en 127.0.0.1 (puerto efímero),
// difusiones a la dirección de la placa simulada y tiempos cortos.
Ajustes AjustesLoopback();
// La placa simulada escucha UDP aquí: una dirección de loopback que no es la
// del programa, para que la búsqueda vaya a la placa y la respuesta vuelva al
// programa aunque ambos compartan el puerto.
inline const QString kIpPlacaUdp = QStringLiteral("127.0.0.2");

// Placa simulada directa (llama sola a la escucha del programa) que contesta
// sin demora y reintenta deprisa.
OpcionesPlaca OpcionesLoopback(const QString& modelo, const QString& codigo = QString());

// Deja correr el bucle de eventos hasta que se cumpla la condición o pase el
// plazo. A diferencia de QTest::qWaitFor no duerme entre vueltas: cada paso
// de una cadena cuesta lo que tarda de verdad, no 10 ms de siesta.
bool EsperaQue(const std::function<bool()>& cumple, int ms);

class EscenaLoopback {
public:
    explicit EscenaLoopback(Ajustes ajustes = AjustesLoopback());
    ~EscenaLoopback();
    EscenaLoopback(const EscenaLoopback&) = delete;
    EscenaLoopback& operator=(const EscenaLoopback&) = delete;

    PlanificadorReal reloj;
    VistaPrueba vista;
    std::unique_ptr<Programador> p;
    std::unique_ptr<PlacaSimulada> placa;
    QStringList registroPlaca;  // lo que cuenta el simulador (el cable visto desde la placa)

    // Puerto real de la escucha de placas.
    quint16 PuertoTcp() const;
    // Crea la placa apuntando a la escucha del programa (la orden de conexión
    // por UDP también lleva a ese puerto). No la arranca.
    PlacaSimulada& CreaPlaca(OpcionesPlaca opciones);
    // Crea y arranca la placa y espera a que esté conectada.
    bool ConectaPlaca(const OpcionesPlaca& opciones);

    // Esperas en tiempo real (el bucle de eventos corre mientras tanto).
    bool EsperaConectada(int ms = 10000);
    bool EsperaIdentificada(int ms = 10000);  // identificación y comprobación del código hechas
    bool EsperaFinGlobal(int ms = 30000);     // la secuencia global terminó (o se cortó)

    // Pulsa el comando con las respuestas dadas y espera a que acabe.
    bool LecturaGlobal(int ms = 30000);
    bool EscrituraGlobal(int ms = 30000);
};

// Lo que la placa guarda cuando recibe el valor que el programa escribe
// (ON/OFF y SIA/TALMO como 1/0, NULL como vacío), para el índice dado.
QString ComoLoGuardaLaPlaca(const QString& indice, const QString& valorEnviado);

// Parámetros escribibles del modelo según el catálogo del programa.
QStringList IndicesEscribibles(const QString& modelo);

// "índice: campos=... placa=..." por cada parámetro escribible del modelo en
// que lo que el programa escribiría hoy no es lo que guarda la placa.
QStringList DiferenciasConPlaca(Programador& p, const PlacaSimulada& placa, const QStringList& excluir = {});

// Todos los campos de la configuración ("control=valor", marcas como 1/0),
// para comparar lo que se ve antes y después.
QStringList CamposConfiguracion(const Programador& p);

// Deja en la placa una configuración distinta de la de arranque del programa
// (solo los parámetros que su modelo tiene).
void PreparaPlaca(PlacaSimulada& placa);
// Cambia todos los campos a otros valores válidos, como lo haría el instalador.
void CambiaCampos(Programador& p);

#pragma once
// Placa simulada: habla el protocolo de la placa por TCP y responde a la
// búsqueda UDP. La usan el ejecutable placa-simulada y las pruebas, que la
// crean dentro de su propio proceso.
//
// Se conecta directamente a un programa (reintentando un rato si nadie
// escucha) o espera una orden de conexión por UDP; contesta cada petición
// de una en una, en orden, y se porta mal cuando se lo piden los fallos.
#include <QList>
#include <QObject>
#include <QString>
#include <memory>

#include "base/Ajustes.h"
#include "link/LectorLineas.h"
#include "sim/AlmacenParametros.h"
#include "sim/OpcionesPlaca.h"
#include "sim/RespondedorPlaca.h"

class Planificador;
class PlanificadorReal;
class QTcpSocket;
class QUdpSocket;

class PlacaSimulada : public QObject {
    Q_OBJECT
public:
    // reloj: el planificador de los retardos y reintentos; sin él usa uno real.
    explicit PlacaSimulada(const OpcionesPlaca& opciones, const Ajustes& ajustes = Ajustes(), Planificador* reloj = nullptr,
                           QObject* padre = nullptr);
    ~PlacaSimulada() override;

    // Carga la memoria, abre la escucha UDP y/o empieza a conectarse.
    // false si algo no se pudo (Error() dice qué).
    bool Arranca();
    // Cierra la conexión y la escucha, olvida lo pendiente y guarda la memoria.
    void Detiene();
    QString Error() const { return error_; }

    bool EstaConectada() const { return conectada_; }
    // Puerto real de la escucha UDP (sirve para pedir el 0); 0 si no escucha.
    quint16 PuertoUdp() const;
    // La IP que anuncia al contestar una búsqueda.
    QString IpAnunciada() const;
    // El puerto UDP del programa, al que contesta la búsqueda (salvo que
    // conteste al origen del datagrama).
    quint16 PuertoPc() const;

    // Peticiones válidas recibidas, en orden, de todas las conexiones.
    const QList<PeticionPlaca>& Peticiones() const { return peticiones_; }
    void LimpiaPeticiones() { peticiones_.clear(); }
    // Líneas que llegaron y no eran una petición válida.
    int TramasInvalidas() const { return invalidas_; }

    const AlmacenParametros& Almacen() const { return almacen_; }
    QString Valor(const QString& indice) const { return almacen_.Valor(indice); }
    // Cambia un valor de la memoria sin las reglas de escritura (para preparar
    // una placa en una prueba) y lo guarda. Después de Arranca, que carga la memoria.
    void PonValor(const QString& indice, const QString& valor);
    // Guarda la memoria en el archivo de estado, si lo hay.
    bool GuardaEstado();

signals:
    void peticionRecibida(const PeticionPlaca& peticion);
    void conectada();
    void desconectada();
    void rendida();             // dejó de intentar conectarse
    void terminada();           // con "una vez": se cerró su conexión
    void busquedaRespondida();  // contestó una búsqueda UDP
    void registro(const QString& linea);

private:
    void Registra(const QString& linea);
    void IniciaConexion(const QString& host, quint16 puerto, bool directa);
    void Intenta();
    void FallaIntento(const QString& motivo);
    void AlConectarse();
    void AlLeer();
    void AtiendeLinea(const QString& linea);
    void SirveCola();
    void Envia(const RespuestaPlaca& respuesta);
    // reiniciar: la placa vuelve a conectarse (modo directo) o termina (una vez).
    void CierraConexion(const QString& motivo, bool reiniciar);
    void CancelaTareas();
    bool AbreUdp();
    void AlLeerUdp();
    QString Describe(const PeticionPlaca& p) const;

    OpcionesPlaca opciones_;
    Ajustes ajustes_;
    std::unique_ptr<PlanificadorReal> relojPropio_;
    Planificador* reloj_;
    AlmacenParametros almacen_;
    RespondedorPlaca respondedor_;
    QString error_;
    bool detenida_ = false;

    // Conexión TCP.
    QTcpSocket* socket_ = nullptr;
    bool conectada_ = false;
    LectorLineas lector_;
    QString host_;
    quint16 puerto_ = 0;
    bool directa_ = false;
    qint64 inicioIntentos_ = 0;
    int tareaIntento_ = 0;
    int tareaPlazo_ = 0;
    int tareaOrden_ = 0;
    int peticionesConexion_ = 0;

    // Respuestas en espera: la placa contesta de una en una.
    QList<RespuestaPlaca> cola_;
    int tareaCola_ = 0;
    bool sirviendo_ = false;
    int generacion_ = 0;  // cambia con cada conexión: lo pendiente de otra no sale

    QUdpSocket* udp_ = nullptr;

    QList<PeticionPlaca> peticiones_;
    int invalidas_ = 0;
};

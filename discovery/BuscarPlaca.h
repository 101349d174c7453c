#pragma once
// Búsqueda de placas por difusión UDP y orden de conexión.
//
// Mensajes (un datagrama cada uno, texto UTF-8 sin BOM ni fin de línea,
// siempre al puerto de búsqueda, 5000 por omisión):
//   búsqueda     PC -> difusión    "QUOREL_BUSCAR:" + IP del PC + ";"
//   respuesta    placa -> PC       "QUOREL_INFO:" + MAC;Modelo;Firmware;Serie;IP (campos de más se ignoran)
//   conectar     PC -> difusión    "QUOREL:" + IP del PC + ";" + MAC + ";"
//   conectar una cualquiera        "QUOREL:" + IP del PC + ";"
#include <QByteArray>
#include <QObject>
#include <QString>

#include "base/RecorteBlancos.h"
#include <QStringList>
#include <memory>

#include "base/Controles.h"
#include "base/Formulario.h"
#include "base/Planificador.h"
#include "discovery/RedesDelPc.h"
#include "discovery/TarjetasEncontradas.h"

#include "base/Entorno.h"

class ConfirmacionEscritura;
class EsperaPlaca;
class QUdpSocket;

inline constexpr int TIEMPO_BUSQUEDA_MS = 3000;  // por omisión; manda el ajuste BusquedaMs
inline constexpr int INTERVALO_AVANCE_MS = 100;  // tic del avance de la búsqueda
// Datagramas atendidos por vuelta del bucle de eventos: miles de respuestas
// seguidas, o una inundación del puerto, no dejan a la ventana sin pintar ni
// a los botones sin responder (cada tanda cuesta unos pocos milisegundos).
inline constexpr int DATAGRAMAS_POR_VUELTA = 32;
// Lo que se muestra de un campo de texto libre (modelo, firmware, serie). Una
// placa no manda campos así de largos; lo que pase de aquí se corta (y se
// dice en el registro) en vez de perder la placa, y acota la memoria que
// puede ocupar quien inunda el puerto con basura.
inline constexpr int LARGO_MAX_CAMPO = 128;
inline const QString MARCA_ESCRITA = QStringLiteral("\u2714");

// Claves de los controles de la ventana de búsqueda en el Formulario (sus
// nombres están en base/Controles.h). Los que repiten nombre con la ventana
// principal llevan delante el de la ventana.
namespace ControlBuscar {
inline const QString Ventana = Control::VentanaBuscarPlaca;
inline const QString Red = Control::RedBuscar;
inline const QString Buscar = Control::BotonBuscarTarjetas;
inline const QString Estado = Control::EtiquetaEstadoBusqueda;
inline const QString Avance = Control::EnVentana(Control::VentanaBuscarPlaca, Control::AvanceBusqueda);
inline const QString Lista = Control::ListaTarjetas;
inline const QString Conectar = Control::BotonConectar;
inline const QString ConectarCualquiera = Control::EnVentana(Control::VentanaBuscarPlaca, Control::BotonConectarCualquiera);
inline const QString Cancelar = Control::EnVentana(Control::VentanaBuscarPlaca, Control::BotonCancelarBusqueda);
}

// Toma el siguiente campo separado por ";" del frente de Resto.
QString SiguienteCampo(QString& Resto);
// Difusión /24 de una dirección: "192.168.1.37" -> "192.168.1.255"; sin "." vacía.
QString BroadcastSubred(const QString& IP);
// Misma red en el sentido de BroadcastSubred: igual hasta el último ".".
bool MismaSubred(const QString& IP1, const QString& IP2);
// Direcciones IPv4 de las interfaces operativas del PC, sin loopback, en el
// orden del sistema.
void LocalIPList(QStringList& AList);

QString MensajeBusqueda(const QString& IPPC);
// Con MAC vacía, la orden para cualquier placa.
QString MensajeConexion(const QString& IPPC, const QString& MAC = QString());

enum class EstadoRespuesta {
    Aceptada,
    SinPrefijo,  // no es una respuesta (la propia búsqueda, órdenes, basura)
    SinMac,
    MacInvalida,  // no son seis pares de cifras hexadecimales
    IpInvalida,   // ni su IP ni la del remitente son una IPv4 de un solo equipo en forma de cuatro números
};

struct RespuestaUDP {
    EstadoRespuesta estado = EstadoRespuesta::SinPrefijo;
    TarjetaEncontrada tarjeta;  // Marca siempre vacía; MAC en mayúsculas
    QStringList recortados;     // campos cortados a LARGO_MAX_CAMPO ("Serie"...)
    QString ipSinForma;         // la IP que traía, si no servía y se tomó la del remitente
};

// Analiza un datagrama recibido. remitente: dirección de quien lo mandó, que
// hace de IP cuando la respuesta no trae la suya o la trae mal escrita. Sin
// estado ni efectos.
RespuestaUDP AnalizaRespuestaUDP(const QByteArray& datagrama, const QString& remitente);

class BuscarPlaca : public QObject {
    Q_OBJECT
public:
    BuscarPlaca(Entorno& e, ConfirmacionEscritura& confirmacion, EsperaPlaca& espera);
    ~BuscarPlaca() override;

    // --- De la ventana principal ---
    // Difunde un texto al destino de difusión general; false y el error si no salió.
    bool EnviarBroadcastUDP(const QString& Mensaje, int Puerto, QString* error = nullptr);
    // Difunde una orden de conexión; si no sale, lo dice en un mensaje y devuelve false.
    bool DifundeOrden(const QString& Mensaje);
    void ConfiguraUDPyAbre();
    void CierraUDP();
    bool UDPAbierto() const;
    // Añade las direcciones del PC (LocalIPList) a las redes de RedIPBuscar.
    void AgregaRedesLocales();

    // --- Ventana de búsqueda (TFBuscarPlaca) ---
    void AbreEscuchaUDP();
    void CierraEscuchaUDP();
    bool EscuchaActiva() const;
    // true si la búsqueda salió por la escucha o por la alternativa.
    bool EnviaBusqueda(const QString& IPPC);
    void UDPRead(const QByteArray& datagrama, const QString& remitente);
    void AgregaTarjeta(const QString& MAC, const QString& Modelo, const QString& Firmware, const QString& Serie,
                       const QString& IP);
    void SeleccionaRedDeTarjeta(const QString& IPTarjeta);
    void PonAvanceBusqueda(int Porcentaje);

    void FormShow();
    void FormClose();
    void BBuscarClick();
    // El usuario eligió una red de la lista (la ventana ya puso su texto).
    void RedIPBuscarSelect();
    void TimerBusquedaTimer();
    void BConectarClick();
    void LVTarjetasDblClick();
    void Button1Click();
    void Button2Click();
    // Botones de la ventana por su nombre en el Formulario; false si no es suyo.
    bool Pulsa(const QString& boton);

    TarjetasEncontradas& Tarjetas() { return tarjetas_; }
    const TarjetasEncontradas& Tarjetas() const { return tarjetas_; }
    bool Buscando() const { return FBuscando; }
    // false si la última búsqueda no pudo salir (el estado de la ventana dice por qué).
    bool BusquedaEnviada() const { return busquedaEnviada_; }
    QString UltimaRedUsada() const { return UltimaRedUsada_; }
    // Bytes que el sistema dio al búfer de recepción de la escucha (-1 sin saberlo).
    int BufferConcedido() const { return bufferConcedido_; }
    // Respuestas de la última búsqueda que se descartaron por un campo que no
    // sirve (MAC o IP); cada una queda además en el registro.
    int RespuestasDescartadas() const { return descartadas_; }
    // La placa a la que se mandó "Conectar"; vacía con "Conectar cualquiera"
    // o cuando ya llegó una y dijo su MAC.
    QString MacElegida() const { return macElegida_; }
    quint16 Puerto() const;

private:
    void AlCambiar(const QString& control, Propiedad propiedad);
    void LeeDatagramas();
    void AgrandaBuffer();
    void TerminaBusqueda();
    // Quedan respuestas que llegaron a tiempo y aún no se leyeron.
    bool QuedanPorLeer() const;
    void RevisaMacLlegada();
    void Descarta(const QString& aviso);

    Entorno& e_;
    ConfirmacionEscritura& confirmacion_;
    EsperaPlaca& espera_;
    std::unique_ptr<QUdpSocket> FUDPServer;
    std::unique_ptr<QUdpSocket> IdUDPClient1;
    bool FBuscando = false;
    quint32 FInicioBusqueda = 0;
    Temporizador TimerBusqueda;
    TarjetasEncontradas tarjetas_;
    QString UltimaRedUsada_;
    QString errorEnvio_;
    bool lecturaEnCola_ = false;
    bool busquedaEnviada_ = true;
    RedesDelPc redesPc_;
    int interfazActual_ = 0;     // la interfaz por la que llegó el datagrama que se atiende
    QString redUltimaBusqueda_;  // una búsqueda repetida en la misma red conserva la lista
    int bufferConcedido_ = -1;
    int respuestasAtendidas_ = 0;
    bool avisoBuffer_ = false;  // el búfer pequeño se dice una vez
    bool prorrogada_ = false;   // pasó su tiempo y aún se leen respuestas que llegaron a tiempo
    int descartadas_ = 0;
    QString macElegida_;
};

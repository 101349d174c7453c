#pragma once
// El programador sin ventana: los campos de estado de la ventana principal,
// la lista de placas conectadas y los componentes que llevan cada parte del
// trabajo. La ventana, la línea de órdenes y las pruebas crean uno y le dan
// su Vista; cada placa del modo por lotes tiene el suyo.
#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>

#include "base/Ajustes.h"
#include "base/Formulario.h"
#include "base/Planificador.h"
#include "link/ConexionPlaca.h"
#include "link/ServidorEnlace.h"

class Vista;
class ConfirmacionEscritura;
class PuertaCodigo;
class Avance;
class Despachador;
class Identificacion;
class Global;
class ComandosFicha;
class ReglasCampos;
class BusDatos;
class RedesWifi;
class BuscarPlaca;
class EsperaPlaca;
class ArchivoConfiguracion;
class ValoresFabrica;

class Programador : public QObject, public OyenteEnlace {
    Q_OBJECT
public:
    Programador(Vista& vista, Planificador& reloj, Ajustes ajustes = Ajustes(), QObject* padre = nullptr);
    ~Programador() override;

    // --- Lo que rodea al núcleo ---
    Vista& vista;
    Planificador& reloj;
    Ajustes ajustes;
    Formulario form;  // estado de los controles, y con él ConfiguracionPlaca

    // --- Campos de estado (los de TForm1) ---
    QString dato;  // última línea recibida, recortada
    QString Variable_actual = QStringLiteral("000");
    int Contador_Variable = 0;
    int Cant_Datos = 0;
    bool cliente_tarjeta = false;
    bool escucha = false;
    bool Autorizado = false;
    bool VerificacionHecha = false;
    bool Leyendo_Tarjeta = false;
    bool global = false;
    bool LeerSoloFicha = false;
    bool ProgramaSoloFicha = false;
    bool Boton_Individual = false;
    int EnviandoRedWifi = 0;
    int PasoGlobal = 0;
    int TotalGlobal = 0;
    // Identidad de la placa conectada.
    QString CodigoVerificacion;
    QString ModeloTarjeta;
    QString VersionFirmware;
    QString ServidorVigia;
    QString PuertoVigia;
    QString Serie;
    QString Mac_Add;
    // Placas conectadas, en orden de llegada; las peticiones van a la primera.
    QList<ConexionPlaca*> ClientList;

    // --- Componentes ---
    std::unique_ptr<ServidorEnlace> WSocketServer2;
    std::unique_ptr<ConfirmacionEscritura> confirmacion;  // escritura confirmada (FTimerAck)
    std::unique_ptr<PuertaCodigo> puerta;                 // código de acceso
    std::unique_ptr<Avance> avance;                       // barra y contador de pasos
    std::unique_ptr<Despachador> despachador;             // respuestas y confirmaciones
    std::unique_ptr<Identificacion> identificacion;       // lectura de identidad y familias
    std::unique_ptr<Global> globales;                     // lectura y escritura global
    std::unique_ptr<ComandosFicha> fichas;                // Leer/Enviar Ficha
    std::unique_ptr<ReglasCampos> reglas;                 // reglas de los campos
    std::unique_ptr<BusDatos> bus;                        // ficha Bus de Datos
    std::unique_ptr<RedesWifi> wifi;                      // ficha Wifi
    std::unique_ptr<BuscarPlaca> buscador;                // búsqueda UDP
    std::unique_ptr<EsperaPlaca> espera;                  // espera de conexión
    std::unique_ptr<ArchivoConfiguracion> archivo;        // archivos .qrl
    std::unique_ptr<ValoresFabrica> fabrica;              // valores de fábrica

    // --- Enlace con la placa ---
    void IniciaEscuchaTarjeta();
    void FinalizaEscuchaTarjeta();
    bool PermiteComunicacion(const QString& Indice, bool Escritura);
    void Lee_QRL(const QString& indice);
    void programa_QRL(const QString& indice, const QString& datos);
    // Atajos de las tablas: "read X" y "send X" (fijan Variable_actual primero).
    void Lee(const QString& indice)
    {
        Variable_actual = indice;
        Lee_QRL(indice);
    }
    void WSocketServer2ClientConnect(ConexionPlaca* conexion);
    void WSocketServer2ClientDisconnect(ConexionPlaca* conexion);
    void WSocketServer2DataAvailable(ConexionPlaca* conexion, const QString& linea);

    // --- Pausa de las cadenas ---
    // Las líneas que llegan durante una pausa esperan en cola y se atienden
    // después, en orden, como si la pausa hubiera bloqueado la interfaz.
    void Pausa(int ms, std::function<void()> luego);
    int PausaNormal() const { return ajustes.Entero(Clave::PausaMs); }
    bool EnPausa() const { return pausa_ != 0; }
    // Todo comando que arranca una cadena la llama primero: anula la pausa en
    // curso de la cadena anterior y las líneas que esperaban tras ella.
    void IniciaSecuencia();

    // Pulsación de un botón, opción de menú o botón de barra por su nombre de
    // control; false si nadie lo atiende.
    bool Pulsa(const QString& control);

    // --- Ayudas ---
    QString Campo(const QString& control) const { return form.Texto(control); }
    void PonCampo(const QString& control, const QString& valor) { form.PonTexto(control, valor); }
    void Registra(const QString& linea);
    void PonEstado(int panel, const QString& texto) { form.PonEstado(panel, texto); }
    // Texto del título de la ventana principal al arrancar y al conectar/desconectar.
    static QString TituloBase() { return QStringLiteral("Programador Quorel 2.10 V261006"); }

    // OyenteEnlace
    void AlConectar(ConexionPlaca* conexion) override { WSocketServer2ClientConnect(conexion); }
    void AlRecibirLinea(ConexionPlaca* conexion, const QString& linea) override { WSocketServer2DataAvailable(conexion, linea); }
    void AlDesconectar(ConexionPlaca* conexion) override { WSocketServer2ClientDisconnect(conexion); }

signals:
    // Para quien observa sin ser Vista (línea de órdenes, pruebas, bancos).
    void PlacaConectada();
    void PlacaDesconectada(const QString& ip);
    void LineaRecibida(const QString& linea);
    // Cada petición que salió hacia la placa (datos vacío en una lectura).
    void PeticionEnviada(const QString& indice, const QString& datos, bool escritura);

private:
    void AtiendeCola();
    int pausa_ = 0;
    QStringList cola_;
};

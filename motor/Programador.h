#pragma once
// El programador sin ventana: crea cada componente con lo que necesita, los
// conecta entre sí y atiende las altas, líneas y bajas de las placas. La
// ventana, la línea de órdenes y las pruebas crean uno y le dan su Vista;
// cada placa del modo por lotes tiene el suyo.
#include <QObject>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>

#include "base/Ajustes.h"
#include "base/DatosPlaca.h"
#include "base/Entorno.h"
#include "base/EstadoCadena.h"
#include "base/Formulario.h"
#include "base/PausaCadena.h"
#include "base/Planificador.h"
#include "link/ConexionPlaca.h"
#include "link/ServidorEnlace.h"

class Vista;
class EnlacePlaca;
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
class Comparador;
class EnvioDiferencias;
class ObservadorOperaciones;
class SecuenciaEnMarcha;

class Programador : public QObject, public OyenteEnlace {
    Q_OBJECT
public:
    Programador(Vista& vista, Planificador& reloj, Ajustes ajustes = Ajustes(), QObject* padre = nullptr);
    ~Programador() override;

    // --- Lo que comparten todos los componentes ---
    Vista& vista;
    Planificador& reloj;
    Ajustes ajustes;
    Formulario form;      // estado de los controles, y con él ConfiguracionPlaca
    EstadoCadena cadena;  // campos de gobierno de la cadena en curso
    DatosPlaca placa;     // lo que la identificación leyó de la placa
    PausaCadena pausa;
    Entorno entorno;

    // --- Componentes, de abajo arriba ---
    std::unique_ptr<ConfirmacionEscritura> confirmacion;  // escritura confirmada (FTimerAck)
    std::unique_ptr<EnlacePlaca> enlace;                  // escucha, placas conectadas y envíos
    std::unique_ptr<PuertaCodigo> puerta;                 // código de acceso
    std::unique_ptr<Avance> avance;                       // barra y contador de pasos
    std::unique_ptr<Identificacion> identificacion;       // lectura de identidad y familias
    std::unique_ptr<Despachador> despachador;             // respuestas y confirmaciones
    std::unique_ptr<ReglasCampos> reglas;                 // reglas de los campos
    std::unique_ptr<ComandosFicha> fichas;                // Leer/Enviar Ficha
    std::unique_ptr<BusDatos> bus;                        // ficha Bus de Datos
    std::unique_ptr<RedesWifi> wifi;                      // ficha Wifi
    std::unique_ptr<Global> globales;                     // lectura y escritura global
    std::unique_ptr<EsperaPlaca> espera;                  // espera de conexión
    std::unique_ptr<BuscarPlaca> buscador;                // búsqueda UDP
    std::unique_ptr<ArchivoConfiguracion> archivo;        // archivos .qrl
    std::unique_ptr<ValoresFabrica> fabrica;              // valores de fábrica
    std::unique_ptr<Comparador> comparador;               // comparar con la placa
    std::unique_ptr<EnvioDiferencias> diferencias;        // escribir solo lo que difiere
    std::unique_ptr<ObservadorOperaciones> operaciones;   // la cuenta de lo hecho con cada placa
    std::unique_ptr<SecuenciaEnMarcha> secuencia;         // si corre una secuencia, y cuál

    // Pulsación de un botón, opción de menú o botón de la barra por su nombre
    // de control; false si nadie lo atiende.
    // Mientras corre una secuencia, lo que arrancaría otra se rechaza con su
    // motivo; "Detener" la corta.
    bool Pulsa(const QString& control);

    // Una sola respuesta para la ventana, quorel y las pruebas: ¿corre una
    // secuencia con la placa?
    bool EsSecuenciaEnMarcha() const;
    // "Detener": la secuencia en curso acaba ya, sin enviar nada más; el
    // estado dice qué se detuvo y hasta dónde llegó. false si nada corría.
    bool Detiene();
    // Lo que la ventana apaga por la secuencia en marcha.
    bool EsControlApagado(const QString& control) const;
    // "Comparar con la placa" y "Enviar diferencias" de la ventana de
    // comparación arrancan secuencias como cualquier botón: si otra está en
    // marcha no arrancan (false, y el motivo se muestra).
    bool Compara(const Formulario& configuracion);
    bool EnviaDiferencias(const QStringList& indices);

    // --- Ayudas ---
    QString Campo(const QString& control) const { return form.Texto(control); }
    void PonCampo(const QString& control, const QString& valor) { form.PonTexto(control, valor); }
    void Registra(const QString& linea);
    void PonEstado(int panel, const QString& texto) { form.PonEstado(panel, texto); }
    // Si la última placa que se fue estaba a medio escribir, cuánto llegó a
    // confirmar; vacío si no.
    const QString& ProgramadaEnParte() const { return programadaEnParte_; }
    // Texto del título de la ventana principal al arrancar y al conectar/desconectar.
    static QString TituloBase();

    // OyenteEnlace: altas, líneas y bajas de las placas.
    void AlConectar(ConexionPlaca* conexion) override;
    void AlRecibirLinea(ConexionPlaca* conexion, const QString& linea) override;
    void AlDesconectar(ConexionPlaca* conexion) override;

signals:
    // Para quien observa sin ser Vista (línea de órdenes, pruebas, bancos).
    void PlacaConectada();
    void PlacaDesconectada(const QString& ip);
    void LineaRecibida(const QString& linea);
    // Cada petición que salió hacia la placa (datos vacío en una lectura).
    void PeticionEnviada(const QString& indice, const QString& datos, bool escritura);
    // Empezó o terminó una secuencia: las órdenes que la ventana apaga cambian.
    void SecuenciaCambiada(bool enMarcha);

private:
    // La orden ya en su turno: no vuelve a preguntar por la pausa.
    bool Atiende(const QString& control);
    bool RechazaSiHaySecuencia(const QString& control);
    bool ArrancaComoPulsacion(const QString& control, const std::function<void()>& arranca);
    // "Desconectar Placa": se cierran las conexiones y se vuelve a escuchar.
    void DesconectaPlacas();
    QString TextoProgramadaEnParte() const;
    // Cuánto se espera la respuesta de la petición que "Detener" deja sin contestar.
    int PlazoSinContestar() const;
    // Una comparación, con su lectura, queda en el historial como cualquier
    // otra operación: lo que tiene la placa y, donde difiere, lo esperado.
    void AnotaComparacion(bool hecha, const QString& motivo);
    QString programadaEnParte_;
    int atendiendo_ = 0;         // pulsaciones en curso: una que llega dentro de otra no arranca nada
    int arranquesEnEspera_ = 0;  // órdenes que arrancan retenidas por la pausa
    int arranques_ = 0;          // cadenas arrancadas: una línea de antes no contesta a la de ahora
    int placasIdas_ = 0;         // veces que se fue la placa atendida: una orden retenida era para la de antes
};

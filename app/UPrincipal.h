#pragma once
// Ventana principal (TForm1): barra de herramientas, menú, encabezado con la
// barra de avance, las diez fichas de configuración y la barra de estado con
// el reloj. Su estado vive en p.form; la ventana lo refleja con un Enlazador.
#include <QMainWindow>
#include <QPointer>
#include <memory>

#include "persist/ArchivoConfiguracion.h"

class Enlazador;
class Historial;
class IndicadorOcupado;
class OjosContrasena;
class Programador;
class QLabel;
class QProgressBar;
class QStatusBar;
class QTabWidget;
class QToolBar;
class QToolButton;
class RelojEstado;
class TFAcercade;
class TFActividad;
class TFBuscarPlaca;
class TFConexion;
class TFEsperaPlaca;
class TFHistorial;
class TFLote;
class VistaVentana;

class TForm1 : public QMainWindow {
    Q_OBJECT
public:
    // El panel de la barra de estado que dice cómo acabó lo último.
    static constexpr int kPanelResultado = ArchivoConfiguracion::kPanelResultado;
    // El tamaño más chico en que todo se ve: lo que no cabe se desplaza.
    static constexpr int kAnchoMinimo = 640;
    static constexpr int kAltoMinimo = 480;

    explicit TForm1(Programador& p, QWidget* padre = nullptr);
    ~TForm1() override;

    // Las demás ventanas, creadas después que esta (el primer mostrado las usa).
    struct Ventanas {
        TFActividad* FActividad = nullptr;
        TFAcercade* FAcercade = nullptr;
        TFConexion* FConexion = nullptr;
        TFEsperaPlaca* FEsperaPlaca = nullptr;
        TFBuscarPlaca* FBuscarPlaca = nullptr;
        TFLote* FLote = nullptr;
        VistaVentana* vista = nullptr;
    };
    void PonVentanas(const Ventanas& ventanas);
    // Crea las demás ventanas en el orden del arranque, hijas de esta, y las
    // da a conocer a la ventana y a la vista.
    const Ventanas& CreaVentanas(VistaVentana* vista);
    const Ventanas& ventanas() const { return ventanas_; }

    Programador& p;
    Enlazador* enlace() const { return enlace_; }
    RelojEstado* reloj() const { return reloj_.get(); }

    void Habilitabotones();
    // Muestra el registro de actividad centrado sobre esta ventana.
    void Actividad1Click();
    void ToolButton6Click() { Actividad1Click(); }
    // El historial del programa: Herramientas > Historial lo muestra, y si no
    // se puede anotar se avisa una vez, en el registro y en un cuadro.
    void PonHistorial(Historial* historial);
    void Historial1Click();
    TFHistorial* VentanaHistorial() const { return FHistorial_; }
    // Herramientas > Programar varias placas: la ventana del lote, centrada.
    void ProgramarVarias1Click();
    void Acercade3Click();
    void Conexion1Click();
    // Herramientas > Comparar con la placa: abre su ventana y empieza a leer.
    void CompararPlaca1Click();
    // Coloca FActividad centrada sobre esta ventana, sin mostrarla.
    void CentraActividad();
    // Configuración que se abre, como con "Abrir", en cuanto la ventana se
    // muestra por primera vez: el archivo con que se arrancó el programa.
    void AbreAlMostrar(const QString& ruta) { archivoInicial_ = ruta; }
    // Otro arranque del programa entrega su archivo (vacío: ninguno): la
    // ventana vuelve al frente y lo abre como con "Abrir".
    void RecibeArchivo(const QString& ruta);

signals:
    // El usuario confirmó el cierre: el programa termina.
    void Terminado();

protected:
    void showEvent(QShowEvent* evento) override;
    void closeEvent(QCloseEvent* evento) override;

private:
    void CreaBarra();
    void CreaMenu();
    QWidget* CreaPanel4();
    void CreaBarraEstado();
    void FormCreate();
    void FormShow();
    bool ConfirmaCierre();
    // El panel del resultado ocupa el de la acción mientras no corre ninguna.
    void MuestraResultado();
    // Las fichas se encienden (la placa ya se puede leer y programar): si el
    // foco se perdió al apagarlas, va al primer control de la ficha a la vista,
    // donde el teclado lo encuentra.
    void EnfocaFicha();

    QToolBar* ToolBar1_ = nullptr;
    QTabWidget* PageControl1_ = nullptr;
    QProgressBar* ProgressBar1_ = nullptr;
    IndicadorOcupado* LoadingIndicator_ = nullptr;
    QLabel* Label3_ = nullptr;
    QLabel* Image1_ = nullptr;
    QStatusBar* StatusBar1_ = nullptr;
    Enlazador* enlace_ = nullptr;
    OjosContrasena* ojos_ = nullptr;
    std::unique_ptr<RelojEstado> reloj_;
    Ventanas ventanas_;
    Historial* historial_ = nullptr;
    TFHistorial* FHistorial_ = nullptr;
    QString archivoInicial_;
    int anchoResultado_ = 0;  // el tope de lo que el resultado pide a la barra de estado
    bool mostrada_ = false;
    bool cerrando_ = false;
    bool cierreEnSuTurno_ = false;  // el cierre que esperaba en la cola de la pausa ya está en su turno
};

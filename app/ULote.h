#pragma once
// Ventana "Programar varias placas" (TFLote): el plan como una tabla, una fila
// por placa (MAC, archivo .qrl y los valores que cambian de una a otra), y el
// mismo lote que "quorel lote": cada placa que se conecta tiene su propio
// motor. La tabla dice por dónde va cada una (esperando, identificando,
// programando con su barra, programada, o el motivo del fallo). Mientras el
// lote corre, la ventana principal no escucha a las placas: el lote usa su
// puerto, y lo devuelve al terminar.
#include <QList>
#include <QWidget>
#include <memory>

#include "lote/TablaPlan.h"

class Lote;
class Programador;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QTableWidget;
struct PlanLote;
class Historial;

class TFLote : public QWidget {
    Q_OBJECT
public:
    TFLote(Programador& p, QWidget* principal);
    ~TFLote() override;

    // Dónde se anota lo hecho con cada placa del lote; nulo, en ninguna parte.
    void PonHistorial(Historial* historial) { historial_ = historial; }

    // Lo que hacen los botones.
    void AbrePlan();
    void GuardaPlan();
    void GuardaPlanConFrase();
    void AgregaPlaca();
    void QuitaPlacas();
    void EligeArchivo();
    void AgregaColumna();
    void QuitaColumna();
    void Inicia();
    void Detiene();
    void Exporta();

    // El plan como está en la tabla, y ponerle otro.
    TablaPlan Tabla() const;
    void PonTabla(const TablaPlan& tabla);
    // Carpeta de las rutas relativas: la del plan abierto o guardado, o la de
    // los datos del programa.
    QString Carpeta() const;
    bool EnMarcha() const { return lote_ != nullptr || preparando_; }
    // El lote en marcha o el último que corrió; nulo si ninguno.
    const Lote* LoteActual() const { return lote_ ? lote_.get() : ultimo_.get(); }

signals:
    // El lote terminó (o se detuvo); la ventana principal vuelve a escuchar.
    void Terminado();

protected:
    void showEvent(QShowEvent* evento) override;
    void keyPressEvent(QKeyEvent* evento) override;

private:
    void CreaControles();
    void PonEtiquetasColumnas();
    void Arranca(PlanLote plan);
    void AlTerminar();
    void MuestraFila(int fila);
    void Anota(const QString& texto);
    void Falla(const QString& texto);
    void Habilita();
    void PreparaColumnas();
    void DevuelveEscucha();
    int ColumnaEstado() const;
    // Las filas con alguna celda elegida, sin repetir.
    QList<int> FilasElegidas() const;

    Programador& p_;
    QWidget* principal_;
    Historial* historial_ = nullptr;
    QString rutaPlan_;
    std::unique_ptr<Lote> lote_;
    std::unique_ptr<Lote> ultimo_;
    QList<int> filaEnTabla_;  // por fila del plan, su fila en la tabla
    bool preparando_ = false;
    int columnasPlan_ = 0;

    QPushButton* BAbrirPlan_ = nullptr;
    QPushButton* BGuardarPlan_ = nullptr;
    QPushButton* BGuardarPlanFrase_ = nullptr;
    QPushButton* BAgregarPlaca_ = nullptr;
    QPushButton* BQuitarPlaca_ = nullptr;
    QPushButton* BArchivoPlaca_ = nullptr;
    QComboBox* CBClaveColumna_ = nullptr;
    QPushButton* BAgregarColumna_ = nullptr;
    QPushButton* BQuitarColumna_ = nullptr;
    QTableWidget* GridPlan_ = nullptr;
    QComboBox* CBLlegada_ = nullptr;
    QComboBox* CBRed_ = nullptr;
    QLineEdit* LECodigo_ = nullptr;
    QCheckBox* CBSi_ = nullptr;
    QPushButton* BIniciar_ = nullptr;
    QPushButton* BDetener_ = nullptr;
    QPushButton* BExportar_ = nullptr;
    QLabel* LblEstado_ = nullptr;
    QPlainTextEdit* MemoLote_ = nullptr;
};

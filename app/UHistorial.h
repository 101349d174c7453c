#pragma once
// Ventana "Historial" (Herramientas > Historial): lo hecho con las placas
// desde la ventana, quorel y el lote, filtrado por MAC, serie, fechas y
// resultado. Al elegir una operación se ven sus valores; "Abrir como
// configuración" los pasa a los campos como un .qrl, y "Exportar CSV..."
// guarda lo que se ve (con los valores) para una hoja de cálculo.
//
// "Toda la empresa" lee el historial del servidor de [HistorialCentral], con
// quién hizo cada operación y desde qué PC. Esa lectura va en otro hilo: la
// ventana sigue respondiendo con el servidor lento o caído, y dice por qué
// no pudo leerlo. Sin esa sección en los ajustes no se puede elegir.
//
// Se relee al mostrarse, al cambiar un filtro y cada vez que se anota algo.
#include <QList>
#include <QWidget>
#include <functional>

#include "historial/BaseHistorial.h"
#include "historial/ConsultaHistorial.h"

class Historial;
class Programador;
class QCheckBox;
class QComboBox;
class QDateEdit;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableWidget;

class TFHistorial : public QWidget {
    Q_OBJECT
public:
    TFHistorial(Programador& p, Historial& historial, QWidget* padre = nullptr);

    // Vuelve a leer la base con los filtros de ahora.
    void Actualiza();
    // Lo que se ve (las pruebas miran aquí y en las tablas).
    const QList<EntradaHistorial>& Entradas() const { return entradas_; }
    FiltroHistorial Filtro() const;
    // Lo que se ve es el historial de toda la empresa.
    bool EsDeLaEmpresa() const;

    void AbreComoConfiguracion();
    void ExportaCsv();

protected:
    void showEvent(QShowEvent* evento) override;
    void keyPressEvent(QKeyEvent* evento) override;

private:
    void AlCambiarOrigen();
    void Muestra(const ResultadoHistorial& r);
    void AlElegir();
    void MuestraValores(const QList<ValorOperacion>& valores);
    int FilaElegida() const;

    Programador& p_;
    Historial& historial_;
    QString conexionCentral_;
    QComboBox* origen_ = nullptr;
    QLineEdit* mac_ = nullptr;
    QLineEdit* serie_ = nullptr;
    QCheckBox* marcaDesde_ = nullptr;
    QDateEdit* desde_ = nullptr;
    QCheckBox* marcaHasta_ = nullptr;
    QDateEdit* hasta_ = nullptr;
    QComboBox* resultado_ = nullptr;
    QTableWidget* operaciones_ = nullptr;
    QTableWidget* valores_ = nullptr;
    QLabel* cuenta_ = nullptr;
    QPushButton* abrir_ = nullptr;
    QPushButton* exportar_ = nullptr;
    QList<EntradaHistorial> entradas_;
    QList<ValorOperacion> valoresElegida_;
    // Cada lectura lleva su número: la respuesta de una vieja no pisa la de ahora.
    int lectura_ = 0;
    int lecturaValores_ = 0;
};

#pragma once
// Ventana "Historial" (Herramientas > Historial): lo hecho con las placas
// desde la ventana, quorel y el lote, filtrado por MAC, serie, fechas y
// resultado. Al elegir una operación se ven sus valores; "Abrir como
// configuración" los pasa a los campos como un .qrl, y "Exportar CSV..."
// guarda lo que se ve (con los valores) para una hoja de cálculo.
//
// Se relee al mostrarse, al cambiar un filtro y cada vez que se anota algo.
#include <QList>
#include <QWidget>
#include <functional>

#include "historial/BaseHistorial.h"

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

    void AbreComoConfiguracion();
    void ExportaCsv();

protected:
    void showEvent(QShowEvent* evento) override;

private:
    void AlElegir();
    int FilaElegida() const;

    Programador& p_;
    Historial& historial_;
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
};

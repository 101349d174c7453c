#pragma once
// Ventana "Buscar Placa" (TFBuscarPlaca). Refleja el estado de la búsqueda del
// núcleo (Formulario y lista de placas) y le pasa lo que hace el usuario. Se
// abre y se cierra con el Visible de "FBuscarPlaca" del Formulario; al abrirse
// se coloca sobre la ventana principal.
#include <QDialog>

#include "base/Formulario.h"

class Programador;
class QComboBox;
class QLabel;
class QProgressBar;
class QPushButton;
class QTreeView;

class TFBuscarPlaca : public QDialog {
    Q_OBJECT
public:
    // principal: la ventana principal, para colocarse sobre ella.
    TFBuscarPlaca(Programador& p, QWidget* principal);

    void PosicionaFBuscaPlaca();

public slots:
    void reject() override;

private:
    void Refleja(const QString& control, Propiedad propiedad);
    void ReflejaTodo();
    void ReflejaRedes();
    void ReflejaSeleccion(int fila);
    void MuestraOOculta();

    Programador& p_;
    QWidget* principal_;
    bool reflejando_ = false;

    QLabel* Label1;
    QLabel* Label2;
    QComboBox* RedIPBuscar;
    QPushButton* BBuscar;
    QLabel* LblEstado;
    QProgressBar* ProgressBar1;
    QTreeView* LVTarjetas;
    QPushButton* BConectar;
    QPushButton* Button1;
    QPushButton* Button2;
};

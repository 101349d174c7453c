#pragma once
// Ventana "Comparar con la placa" (Herramientas): lee la placa sin tocar el
// formulario, con su barra de avance, y muestra en qué difieren. Desde aquí
// se envían solo las diferencias o se traen al formulario los valores de la
// placa. Se crea al pedirla y se destruye al cerrarse.
#include <QDialog>

class Programador;
class QCheckBox;
class QLabel;
class QProgressBar;
class QPushButton;
class QTableWidget;

class TFComparar : public QDialog {
    Q_OBJECT
public:
    TFComparar(Programador& p, QWidget* principal);

    // Arranca la lectura y la comparación con el formulario.
    void Inicia();

public slots:
    // Cerrar durante la lectura la cancela.
    void reject() override;

private:
    void AlTerminarLectura(bool hecha, const QString& motivo);
    void AlTerminarEnvio(bool hecho, const QString& motivo);
    void Llena();
    void EnviaDiferencias();
    void TomaValoresDeLaPlaca();
    void PonOcupada(bool ocupada);
    void RotulaCerrar();

    Programador& p_;
    bool leyendo_ = false;
    bool enviando_ = false;
    QString enviado_;  // lo que confirmó el último envío, hasta verlo comparado otra vez

    QLabel* LblComparar;
    QProgressBar* PBComparar;
    QTableWidget* SGComparar;
    QCheckBox* CBTodosParametros;
    QPushButton* BEnviarDiferencias;
    QPushButton* BTomarDePlaca;
    QPushButton* BCerrarComparar;
};

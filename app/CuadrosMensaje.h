#pragma once
// Cuadros de mensaje modales de la ventana. Todos pasan por aquí para que las
// pruebas puedan decir de antemano qué se responde a cada uno: con una
// respuesta preparada el cuadro no se abre, se anota y devuelve esa respuesta.
#include <QList>
#include <QMessageBox>
#include <QString>

class QWidget;

class CuadrosMensaje {
public:
    struct Mostrado {
        QString titulo;
        QString texto;
        QMessageBox::Icon icono = QMessageBox::NoIcon;
        QMessageBox::StandardButtons botones;
        QMessageBox::StandardButton porOmision = QMessageBox::NoButton;
    };

    // Mensaje de información con el botón Aceptar.
    static void Informa(QWidget* padre, const QString& titulo, const QString& texto);
    // Pregunta Sí/No; true = Sí.
    static bool Pregunta(QWidget* padre, const QString& titulo, const QString& texto,
                         QMessageBox::Icon icono = QMessageBox::Question,
                         QMessageBox::StandardButton porOmision = QMessageBox::Yes);

    // --- Guion para las pruebas ---
    // La respuesta del próximo cuadro (se encolan en orden).
    static void PonSiguienteRespuesta(QMessageBox::StandardButton respuesta);
    // Lo que responde todo cuadro sin respuesta preparada; NoButton = mostrarlo de verdad.
    static void PonRespuestaPorOmision(QMessageBox::StandardButton respuesta);
    // Cuadros respondidos por guion, en orden.
    static const QList<Mostrado>& Mostrados();
    static void Reinicia();

private:
    static QMessageBox::StandardButton Muestra(QWidget* padre, const Mostrado& cuadro);
};

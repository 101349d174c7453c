#pragma once
// Ventana de ayuda de conexión (TFConexion): cómo programar una placa,
// qué indican sus LED y los errores que cuenta el LED rojo.
#include <QWidget>

class QTextEdit;

class TFConexion : public QWidget {
    Q_OBJECT
public:
    explicit TFConexion(QWidget* padre = nullptr);

    // La ayuda completa, como texto enriquecido.
    static QString TextoAyuda();

    QTextEdit* RichEdit1;
};

#pragma once
// Ventana "Acerca del programa" (TFAcercade): las condiciones de uso.
#include <QWidget>

class QPlainTextEdit;

class TFAcercade : public QWidget {
    Q_OBJECT
public:
    explicit TFAcercade(QWidget* padre = nullptr);

    // El texto que muestra, línea a línea.
    static QString TextoAcercade();

    QPlainTextEdit* MemoAcercade;
};

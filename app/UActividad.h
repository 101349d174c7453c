#pragma once
// Ventana "Histórico de Actividad" (TFActividad): el registro de lo enviado
// y recibido, una línea por suceso, sin marca de tiempo ni límite.
#include <QWidget>

class QLabel;
class QPlainTextEdit;
class QToolBar;
class QToolButton;

class TFActividad : public QWidget {
    Q_OBJECT
public:
    explicit TFActividad(QWidget* padre = nullptr);

    QPlainTextEdit* MemoLog() const { return MemoLog_; }
    void Agrega(const QString& linea);
    // "Limpiar consola".
    void ToolButton1Click();

private:
    QLabel* Label1_;
    QToolBar* ToolBar1_;
    QToolButton* ToolButton1_;
    QPlainTextEdit* MemoLog_;
};

#pragma once
// Ventana "Acerca del programa" (TFAcercade).
#include <QWidget>

class TFAcercade : public QWidget {
    Q_OBJECT
public:
    explicit TFAcercade(QWidget* padre = nullptr);
};

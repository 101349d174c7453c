#pragma once
// Mientras se calcula la clave de una frase (en otro hilo): un cuadro de
// ocupado, modal, con "Cancelar". La ventana sigue pintándose y atendiendo a
// las placas; cancelar, o cerrar la ventana que lo pidió, deja de esperar.
#include <QString>
#include <functional>
#include <memory>

class QObject;
class QWidget;

class CuadroDerivacion {
public:
    // Para DerivaEnOtroHilo: el cuadro sobre la ventana activa o, si no hay,
    // sobre principal.
    static std::unique_ptr<QObject> Muestra(QWidget* principal, std::function<void()> cancela);
    static QString Texto() { return QStringLiteral("Calculando la clave de la frase (tarda unos segundos)..."); }
};

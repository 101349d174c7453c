#pragma once
// Identificación de la placa recién conectada y regla de cambio de modelo.
#include <QString>

class Programador;

class Identificacion {
public:
    explicit Identificacion(Programador& p);

    void LeeModeloTarjeta();
    // Respuestas 017–022 y 036 mientras se identifica; true si la atendió.
    bool ManejaRespuesta(const QString& indice, const QString& valor);
    // Se ejecuta en cada cambio del texto de LabeledEdit3.
    void CambioModelo();

private:
    Programador& p_;
};

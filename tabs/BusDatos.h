#pragma once
// Ficha "Bus de Datos": parámetros 053 a 060.
#include <QString>

#include "tabs/ArranqueFicha.h"

constexpr int PRIMER_PARAM_BUS = 53;
constexpr int ULTIMO_PARAM_BUS = 60;
constexpr int NUM_PARAM_BUS = 8;

class BusDatos {
public:
    explicit BusDatos(const ContextoFicha& f);

    QString CampoBus(int indice) const;     // vacío fuera de 53..60
    QString EtiquetaBus(int indice) const;  // rótulo del campo, para mensajes y registro
    QString ValorBus(int indice) const;
    void LeeParametroBus(int indice);
    void ProgramaParametroBus(int indice);
    bool ValidaFichaBus();
    void BLeerBusClick();
    void BEnviarBusClick();
    // Respuesta y confirmación de 053..060 (llamadas por el despachador).
    void ManejaRespuesta(int indice, const QString& valor);
    void ManejaConfirmacion(int indice);
    // Lo mismo con el índice de la trama; false si no es del bus.
    bool AtiendeRespuesta(const QString& indice, const QString& valor);
    bool AtiendeConfirmacion(const QString& indice);
    // Botones de la ficha por nombre de control; false si no es de esta ficha.
    bool Pulsa(const QString& boton);

private:
    // Lo común tras la respuesta o el ACK de un número: avance, pausa y el siguiente.
    void Continua(int indice, bool escritura);
    void FallaValidacion(const QString& mensaje, const QString& campo);

    Entorno& e_;
    EnlacePlaca& enlace_;
    Avance& avance_;
};

#pragma once
// Ficha "Bus de Datos": parámetros 053 a 060.
#include <QString>

class Programador;

constexpr int PRIMER_PARAM_BUS = 53;
constexpr int ULTIMO_PARAM_BUS = 60;
constexpr int NUM_PARAM_BUS = 8;

class BusDatos {
public:
    explicit BusDatos(Programador& p);

    QString CampoBus(int indice) const;     // vacío fuera de 53..60
    QString ValorBus(int indice) const;
    void LeeParametroBus(int indice);
    void ProgramaParametroBus(int indice);
    bool ValidaFichaBus();
    void BLeerBusClick();
    void BEnviarBusClick();
    // Respuesta y confirmación de 053..060 (llamadas por el despachador).
    void ManejaRespuesta(int indice, const QString& valor);
    void ManejaConfirmacion(int indice);

private:
    Programador& p_;
};

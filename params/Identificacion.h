#pragma once
// Identificación de la placa recién conectada y regla de cambio de modelo.
#include <QMetaObject>
#include <QString>
#include <functional>

#include "base/Entorno.h"

class EnlacePlaca;
class PuertaCodigo;

class Identificacion {
public:
    Identificacion(Entorno& e, EnlacePlaca& enlace, PuertaCodigo& puerta);
    ~Identificacion();
    Identificacion(const Identificacion&) = delete;
    Identificacion& operator=(const Identificacion&) = delete;

    // Arranca la identificación pidiendo el código de acceso (016).
    void LeeModeloTarjeta();
    // Respuestas 017–022 y 036 mientras se identifica; true si la atendió.
    bool ManejaRespuesta(const QString& indice, const QString& valor);
    // Se ejecuta en cada cambio del texto de LabeledEdit3.
    void CambioModelo();
    // Quien lleva la ventana de espera de la placa la cierra aquí, cuando la
    // placa ya dijo quién es.
    void PonAlCerrarEspera(std::function<void()> f) { alCerrarEspera_ = std::move(f); }

private:
    void CierraEspera();
    void RecibeModelo(const QString& valor);
    void RecibeFirmware(const QString& valor);
    void RecibeServidorVigia(const QString& valor);
    void RecibePuertoVigia(const QString& valor);
    void RecibeSerie(const QString& valor);
    void RecibeMac(const QString& valor);
    void RecibeSerieKorva(const QString& valor);
    void AnotaEnMemoPlaca(const QString& linea);
    void AgregaAlTitulo(const QString& texto);

    Entorno& e_;
    EnlacePlaca& enlace_;
    PuertaCodigo& puerta_;
    std::function<void()> alCerrarEspera_;
    QMetaObject::Connection alCambiar_;
};

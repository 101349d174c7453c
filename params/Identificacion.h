#pragma once
// Identificación de la placa recién conectada y regla de cambio de modelo.
#include <QMetaObject>
#include <QString>

class Programador;

class Identificacion {
public:
    explicit Identificacion(Programador& p);
    ~Identificacion();
    Identificacion(const Identificacion&) = delete;
    Identificacion& operator=(const Identificacion&) = delete;

    // Arranca la identificación pidiendo el código de acceso (016).
    void LeeModeloTarjeta();
    // Respuestas 017–022 y 036 mientras se identifica; true si la atendió.
    bool ManejaRespuesta(const QString& indice, const QString& valor);
    // Se ejecuta en cada cambio del texto de LabeledEdit3.
    void CambioModelo();

private:
    void RecibeModelo(const QString& valor);
    void RecibeFirmware(const QString& valor);
    void RecibeServidorVigia(const QString& valor);
    void RecibePuertoVigia(const QString& valor);
    void RecibeSerie(const QString& valor);
    void RecibeMac(const QString& valor);
    void RecibeSerieKorva(const QString& valor);
    void AnotaEnMemoPlaca(const QString& linea);
    void AgregaAlTitulo(const QString& texto);

    Programador& p_;
    QMetaObject::Connection alCambiar_;
};

#pragma once
// Atiende cada línea de la placa: respuestas de lectura y confirmaciones de
// escritura, y manda la siguiente petición de la cadena en curso. Lo que hace
// cada paso está en las tablas de PasosCadena; aquí solo se reparte.
#include <QString>

class Programador;

class Despachador {
public:
    explicit Despachador(Programador& p);

    // Una línea recibida, con su CR (WSocketServer2DataAvailable).
    void AtiendeLinea(const QString& linea);
    void ManejaRespuesta(const QString& indice, const QString& valor);
    void ManejaConfirmacion(const QString& indice);

private:
    // En una secuencia global cada respuesta o ACK esperado es un paso.
    void CuentaPasoGlobal();
    bool EsDeIdentificacion(const QString& indice) const;

    Programador& p_;
};

#pragma once
// Atiende cada línea de la placa: respuestas de lectura y confirmaciones de
// escritura, y manda la siguiente petición de la cadena en curso.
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
    Programador& p_;
};

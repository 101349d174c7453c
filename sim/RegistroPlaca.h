#pragma once
// Destino del registro de la placa simulada: una línea por suceso, con la
// hora, en la salida de errores o añadida a un archivo.
#include <QFile>
#include <QString>

class RegistroPlaca {
public:
    // ruta vacía: salida de errores.
    bool Abre(const QString& ruta, QString* error);
    void Escribe(const QString& linea);

private:
    QFile archivo_;
};

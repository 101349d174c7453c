#pragma once
// Lo que la identificación leyó de la placa conectada. Se vacía al llegar
// otra placa; el código es el que la placa dio o confirmó, nunca lo tecleado.
#include <QString>

struct DatosPlaca {
    QString CodigoVerificacion;
    QString ModeloTarjeta;
    QString VersionFirmware;
    QString ServidorVigia;
    QString PuertoVigia;
    QString Serie;
    QString Mac_Add;
};

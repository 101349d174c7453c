#pragma once
// Lo que se va a programar en cada placa de un plan, armado y revisado antes
// de llamar a ninguna: el .qrl de la fila leído en su propio registro, los
// valores de la fila encima, y las mismas comprobaciones de los campos que
// hace la ventana. Cada fila tiene su registro: nada pasa de una a otra.
#include <QString>
#include <QStringList>

class ArchivoConfiguracion;
struct PlanLote;

struct InformePlan {
    bool ok = false;
    QString error;  // la fila, la columna o la clave, y por qué
    // Columnas con contraseñas o códigos en claro en alguna fila.
    QStringList secretosEnClaro;
    // El aviso que se da una vez si las hay; vacío si no.
    QString AvisoSecretos() const;
};

// Llena la configuración de cada fila. Las contraseñas protegidas (de los
// archivos o de las columnas) se descifran con las claves que el almacén de
// archivo ya conoce: quien llama espera antes a que esté listo para leer.
InformePlan PreparaConfiguraciones(PlanLote& plan, ArchivoConfiguracion& archivo);

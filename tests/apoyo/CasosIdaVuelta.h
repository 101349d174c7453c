#pragma once
// Valores que una placa (o el teclado) puede poner en un campo, para la ida y
// vuelta por un archivo: guardarlo y volver a abrirlo da el valor como
// quedaría al salir del campo, o el guardado lo nombra antes. La misma tabla
// la recorren quorel (leer, después programar y comparar) y la ventana
// (Guardar, después Abrir). Comparar la placa con su copia no ve diferencias.
#include <QList>
#include <QString>

struct CasoIdaVuelta {
    const char* nombre;
    const char* indice;           // parámetro de la placa
    const char* campo;            // control que lo muestra
    QString valor;                // lo que manda la placa
    QString cargado;              // lo que queda al abrir el archivo; vacío: el guardado lo nombra
    const char* clave;            // la clave del archivo que se nombra, "SECCION/CLAVE"
    bool igualAlComparar = true;  // comparar la placa con su copia no ve diferencias
};

inline const QList<CasoIdaVuelta>& CasosIdaVuelta()
{
    static const QList<CasoIdaVuelta> casos = {
        {"puerto de respaldo 0", "004", "LabeledEdit6", "0", "0", "Servidor/Puerto2"},
        {"keep alive 40000", "061", "LEKeepAlive", "40000", "40000", "Servidor/KEEPALIVE"},
        // Programarlo lo sube al mínimo, como la placa ya lo usa.
        {"keep alive 3", "061", "LEKeepAlive", "3", "5", "Servidor/KEEPALIVE"},
        {"zona 9", "041", "LabeledEdit31", "9", "009", "ENTRADA/CODZO1"},
        {"partición 5", "039", "LabeledEdit30", "5", "05", "ENTRADA/CODPA1"},
        {"código de reporte 13", "037", "LabeledEdit29", "13", "013", "ENTRADA/CORE1"},
        {"cuenta en minúsculas", "015", "LabeledEdit16", "ab12", "AB12", "CUENTA/CUENTA"},
        {"cuenta 0000", "015", "LabeledEdit16", "0000", "0000", "CUENTA/CUENTA"},
        {"SSID con eñe, euro y corchete de apertura", "045", "LESSID1", "Año € [1", "Año € [1", "WIFI/SSID1"},
        {"puerto de 6 cifras", "002", "LabeledEdit2", "123456", "", "Servidor/Puerto1"},
        {"SSID con un nulo", "045", "LESSID1", QString::fromLatin1("Ca\0sa", 5), "", "WIFI/SSID1"},
        {"serie con un nulo", "021", "LabeledEdit35",
         QString::fromLatin1("00\0"
                             "123",
                             6),
         "", "COMUNICADOR/SQRL"},
    };
    return casos;
}

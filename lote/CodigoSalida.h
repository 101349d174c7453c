#pragma once
// Cómo terminó el trabajo con una placa: los códigos de salida de quorel
// (documentados en su ayuda y en el README), que el lote también da por fila.
// Y cómo llega la placa a la escucha.

enum CodigoSalida {
    SalidaHecho = 0,
    SalidaUso = 1,
    SalidaSinPlaca = 2,
    SalidaCodigoRechazado = 3,
    SalidaEscrituraFallida = 4,
    SalidaArchivo = 5,
    SalidaDiferencias = 6,        // la placa no tiene los valores del archivo
    SalidaPruebaFallida = 7,      // la placa no pudo conectarse a la red WiFi probada
    SalidaBusquedaSinEnviar = 8,  // la red no dejó enviar la búsqueda
};

// En el lote, Ninguna es una orden de conexión por cada MAC del plan.
enum class Llegada { Ninguna, Mac, Cualquiera, Directo };

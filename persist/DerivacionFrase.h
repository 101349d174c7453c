#pragma once
// Derivar la clave de una frase cuesta medio segundo de CPU (más en un PC
// cargado). En el programa con ventanas eso no puede parar el bucle de
// eventos: la ventana dejaría de pintarse y las placas conectadas de recibir
// respuesta. Aquí se deriva en un hilo del grupo global mientras un bucle
// local sigue atendiendo todo lo demás; quorel y las pruebas derivan en el
// hilo que llama, donde no hay nada más que atender.
//
// El hilo trabaja con sus propias copias de la frase y los parámetros: si
// quien espera se va (cancela, cierra la ventana, el programa sale), el hilo
// acaba solo y su clave se borra sin que nadie la use. Al salir, Qt espera a
// los hilos del grupo global antes de terminar.
#include <functional>
#include <memory>

#include "persist/FraseArchivo.h"

class QObject;

struct ClaveDerivada {
    std::shared_ptr<ClaveFrase> clave;  // nullptr: sin memoria, o cancelada
    bool cancelada = false;
};

using DerivaClave = std::function<ClaveDerivada(const FraseSecreta&, const ParametrosFrase&)>;

// En el hilo que llama.
ClaveDerivada DerivaAqui(const FraseSecreta& frase, const ParametrosFrase& parametros);

// Lo que se muestra mientras se deriva (un indicador de ocupado con
// "Cancelar"): recibe cómo cancelar y vive mientras dura la espera.
using AvisoDerivacion = std::function<std::unique_ptr<QObject>(std::function<void()> cancela)>;

// En otro hilo, con un bucle de eventos local hasta que acaba o se cancela.
// También acaba como cancelada si el programa está saliendo.
ClaveDerivada DerivaEnOtroHilo(const FraseSecreta& frase, const ParametrosFrase& parametros, const AvisoDerivacion& aviso);

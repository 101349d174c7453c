#pragma once
// Búfer de recepción del socket de la búsqueda. Cientos de placas contestan a
// la vez a una misma búsqueda: lo que no cabe en el búfer mientras el
// programa lee lo tira el sistema sin avisar, y esa placa parece muerta.
#include <QtGlobal>

// Lo que se pide: unos 1 300 bytes por respuesta (lo que ocupa de verdad un
// datagrama pequeño en el búfer) por diez mil placas, redondeado.
inline constexpr int BUFFER_RECEPCION_PEDIDO = 16 * 1024 * 1024;

// Pide Bytes para el búfer de recepción del socket y devuelve lo que el
// sistema concedió (-1 si no se sabe). Sin permiso para pasar del tope del
// sistema, se queda en ese tope.
int AgrandaBufferRecepcion(qintptr descriptor, int bytes);

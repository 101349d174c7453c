#pragma once
// Revisión de una configuración entera con las reglas de los campos
// (tabs/ReglasValor.h): la que se lee de un archivo .qrl o de la fila de un
// plan, o la que muestra la ventana, antes de que nada llegue a la placa.
// No muestra nada; solo NormalizaCampos toca el registro.
#include <QLatin1String>
#include <QList>
#include <QString>

class Formulario;

struct ProblemaCampo {
    QLatin1String control;
    // Qué le pasa al valor, en español y en minúscula, para ir detrás del
    // nombre del campo o de su clave en el archivo ("[Servidor] Puerto1: ...").
    // Nunca cita el valor de un campo secreto.
    QString mensaje;
};

// Todos los problemas de los valores tal como quedarían al salir de cada
// campo, en el orden de la tabla de reglas; vacía si no hay.
QList<ProblemaCampo> RevisaCampos(const Formulario& registro);
// Deja cada valor que se puede usar como quedaría al salir de su campo (ceros
// a la izquierda, el mínimo del keep alive, mayúsculas); los que tienen un
// problema quedan como estaban, para que el mensaje los cite tal cual.
void NormalizaCampos(Formulario& registro);

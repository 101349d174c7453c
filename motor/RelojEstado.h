#pragma once
// Reloj del panel 2 de la barra de estado (Timer1): fecha y hora en español.
#include <QDateTime>
#include <QString>

#include "base/Planificador.h"

#include "base/Entorno.h"

// "lunes 14 de diciembre del 2026      09:05:03 am          ": la fecha, dos
// espacios, cuatro espacios, la hora de 12 horas con dos cifras y diez
// espacios al final. Los nombres siempre en español, como el resto del programa.
QString TextoReloj(const QDateTime& momento);
// El mismo texto sin ceros a la izquierda en hora, minutos y segundos
// ("12:5:9 am"); es el que se ve al mostrar la ventana hasta el primer tic.
QString TextoRelojPrimeraVez(const QDateTime& momento);

class RelojEstado {
public:
    // Empieza a marcar al crearse, como el Timer1 de la ventana principal.
    explicit RelojEstado(Entorno& e);

    void Timer1Timer();
    // Texto de la primera vez que se muestra la ventana principal.
    void MuestraPrimeraVez();

    Temporizador Timer1;

private:
    Entorno& e_;
};

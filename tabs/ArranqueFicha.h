#pragma once
// Lo que comparten los comandos de las fichas: la comprobación de placa
// conectada, las comprobaciones de campos antes de un envío y la forma común
// de un "Leer Ficha".
#include <QList>
#include <QString>
#include <QStringList>

#include "base/Entorno.h"

class Avance;
class EnlacePlaca;

// Lo que usan los comandos de las fichas.
struct ContextoFicha {
    Entorno& e;
    EnlacePlaca& enlace;
    Avance& avance;
};

// Mensaje de casi todos los comandos cuando no hay placa.
extern const QString kNoHayPlacaConectada;

// Textos de la barra de estado, panel 1.
extern const QString kAccionLeyendo;
extern const QString kAccionProgramando;
extern const QString kAccionNinguna;

// true si hay placa; si no, muestra el mensaje y no toca nada más.
bool HayPlacaConectada(Entorno& e, const QString& mensaje = kNoHayPlacaConectada);

// Una comprobación de un envío: el campo falla cuando su texto tiene menos
// de largoMinimo caracteres (1 = "vacío"). Los blancos cuentan como texto.
struct Comprobacion {
    QString campo;
    int largoMinimo;
    QString mensaje;
};

// Corre las comprobaciones en orden; en la primera que falla muestra su
// mensaje, pone el foco en su campo y devuelve false.
bool PasaComprobaciones(Entorno& e, const QList<Comprobacion>& comprobaciones);

// Un "Leer Ficha": campos que vacía, línea de registro, si levanta
// LeerSoloFicha y el índice de la primera lectura.
struct LecturaFicha {
    QString boton;
    QStringList campos;
    QList<QStringList> marcasQueApaga;  // grupos de radios que quedan sin marcar
    QString registro;
    bool leerSoloFicha;
    QString primerIndice;
};

// Arranca la lectura de una ficha (comprueba la placa primero).
void LeeFichaComun(const ContextoFicha& f, const LecturaFicha& ficha);

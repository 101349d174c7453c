#pragma once
// Si hay una secuencia en marcha con la placa atendida, y cuál. Una secuencia
// (lectura o programación global, una ficha, un grupo, el bus de datos, el
// escaneo o la prueba WiFi, el reinicio de fábrica, la lectura de una
// comparación, el envío de las diferencias) está en marcha desde que arranca
// hasta que no le queda nada pendiente: ni una pausa, ni una escritura sin
// confirmar, ni una lectura sin contestar, ni el plazo de una prueba WiFi, ni
// su primera petición retenida tras "Detener" (link/LineaOcupada.h).
//
// Mientras tanto no arranca otra: la ventana apaga sus órdenes y quien pulse
// por otro camino recibe el motivo. La ventana, quorel y las pruebas
// preguntan lo mismo, a EsEnMarcha().
#include <QObject>
#include <QString>
#include <QStringList>
#include <functional>

#include "base/Entorno.h"

class Avance;
class ConfirmacionEscritura;
class EnlacePlaca;

class SecuenciaEnMarcha : public QObject {
    Q_OBJECT
public:
    SecuenciaEnMarcha(Entorno& e, EnlacePlaca& enlace, ConfirmacionEscritura& confirmacion, const Avance& avance,
                      QObject* padre = nullptr);

    bool EsEnMarcha() const { return enMarcha_; }
    // Las órdenes que arrancarían otra secuencia (o cortarían la que corre).
    static const QStringList& ControlesQueArrancan();
    static bool EsControlQueArranca(const QString& control) { return ControlesQueArrancan().contains(control); }
    static bool EsControlDetener(const QString& control);
    // Lo que la ventana apaga además de lo que diga el formulario: las
    // órdenes que arrancan, mientras algo corre. "Detener" lo lleva el
    // formulario: habilitado solo mientras algo corre.
    bool EsControlApagado(const QString& control) const;
    // "Hay una secuencia en marcha (...)": por qué no se atiende una orden.
    QString MotivoRechazo() const;

    // Otra espera que también es de la secuencia (el plazo de la prueba WiFi).
    void PonEsperaAparte(std::function<bool()> espera) { esperaAparte_ = std::move(espera); }

    // Lo que el Programador le pasa.
    void AlArrancar(ArranqueCadena arranque);
    void AlRecibirLinea(const QString& linea);
    // Tras cada turno (una pulsación, una línea, una pausa, un plazo): si ya
    // no queda nada pendiente, la secuencia terminó.
    void Revisa();
    // Termina por fuera: "Detener" o la placa se fue.
    void Termina();

    // Para "Detener": si escribía en la placa y el texto de hasta dónde llegó
    // ("Programación detenida: la placa confirmó 17 de 36 parámetros").
    bool EsEscritura() const;
    QString TextoDetenida() const;

signals:
    void Cambiada(bool enMarcha);

private:
    bool TienePendiente() const;
    bool EsperaLectura() const;
    void Pon(bool enMarcha);
    void PonDetenerHabilitado();

    Entorno& e_;
    const EnlacePlaca& enlace_;
    ConfirmacionEscritura& confirmacion_;
    const Avance& avance_;
    std::function<bool()> esperaAparte_;
    bool enMarcha_ = false;
    ArranqueCadena arranque_ = ArranqueCadena::Identificacion;
    bool fabrica_ = false;
    QString lectura_;  // índice de la última lectura enviada, hasta que llegue su respuesta
    int leidos_ = 0;
};

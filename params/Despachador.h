#pragma once
// Atiende cada línea de la placa: respuestas de lectura y confirmaciones de
// escritura, y manda la siguiente petición de la cadena en curso. Lo que hace
// cada paso está en las tablas de PasosCadena; aquí solo se reparte.
//
// Las fichas con respuestas propias (la lista de redes WiFi, la prueba de una
// red, el bus de datos) se registran: cada una dice si la línea es suya.
#include <QList>
#include <QString>
#include <functional>

#include "base/Entorno.h"
#include "params/PasosCadena.h"

class Avance;
class ConfirmacionEscritura;
class EnlacePlaca;
class Identificacion;

class Despachador {
public:
    Despachador(Entorno& e, EnlacePlaca& enlace, ConfirmacionEscritura& confirmacion, Avance& avance,
                Identificacion& identificacion);

    using AtiendeRespuesta = std::function<bool(const QString& indice, const QString& valor)>;
    using AtiendeConfirmacion = std::function<bool(const QString& indice)>;
    // Se consultan en el orden en que se registran, antes de las tablas.
    void RegistraRespuestas(AtiendeRespuesta atiende) { respuestas_.append(std::move(atiende)); }
    void RegistraConfirmaciones(AtiendeConfirmacion atiende) { confirmaciones_.append(std::move(atiende)); }
    // Las tablas llegan al bus de datos por aquí.
    ContextoPasos& Pasos() { return pasos_; }

    // Una línea recibida, con su CR (WSocketServer2DataAvailable).
    void AtiendeLinea(const QString& linea);
    void ManejaRespuesta(const QString& indice, const QString& valor);
    void ManejaConfirmacion(const QString& indice);

    QString dato;  // última línea recibida, recortada

private:
    // En una secuencia global cada respuesta o ACK esperado es un paso.
    void CuentaPasoGlobal();
    bool EsDeIdentificacion(const QString& indice) const;
    // La misma respuesta otra vez sin una petición nueva entre medias (la
    // placa repite su última línea): ya se atendió.
    bool EsRepetida(const QString& indice) const;
    bool Atiende(const QString& indice, const QString& valor);

    Entorno& e_;
    ConfirmacionEscritura& confirmacion_;
    Avance& avance_;
    Identificacion& identificacion_;
    ContextoPasos pasos_;
    // La última respuesta aceptada y cuántas peticiones habían salido entonces.
    QString contestada_;
    quint64 peticionesAlContestar_ = 0;
    QList<AtiendeRespuesta> respuestas_;
    QList<AtiendeConfirmacion> confirmaciones_;
};

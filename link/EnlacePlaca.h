#pragma once
// El enlace con la placa: la escucha del servidor TCP, la lista de placas
// conectadas, el control de envío y las dos operaciones de envío que usan
// todas las cadenas. Las altas, líneas y bajas van al oyente que le den.
#include <QList>
#include <QObject>
#include <QString>
#include <memory>

#include "base/Entorno.h"
#include "link/ConexionPlaca.h"
#include "link/LineaOcupada.h"
#include "link/RegistroTramas.h"
#include "link/ServidorEnlace.h"

class ConfirmacionEscritura;

class EnlacePlaca : public QObject {
    Q_OBJECT
public:
    EnlacePlaca(Entorno& e, ConfirmacionEscritura& confirmacion, OyenteEnlace& oyente);
    ~EnlacePlaca() override;

    void IniciaEscuchaTarjeta();
    void FinalizaEscuchaTarjeta();
    bool PermiteComunicacion(const QString& Indice, bool Escritura);
    void Lee_QRL(const QString& indice);
    // Un valor que no viaja tal cual en una trama (link/Trama.h) no se
    // envía: se dice, y la cadena en curso termina.
    void programa_QRL(const QString& indice, const QString& datos);
    // Un parámetro de la cadena sin valor que enviar (un protocolo sin
    // elegir): no sale nada, la cadena termina y se dice por qué.
    void CortaSinValor(const QString& indice, const QString& motivo);
    // "read X" de las tablas: fija el índice esperado y lo pide.
    void Lee(const QString& indice);
    // Muestra en los botones si hay placa conectada.
    void PonBotonesConectada(bool conectada);

    // Qué valores pueden verse en el registro de soporte (lo sabe el catálogo);
    // sin regla, ninguno.
    void PonValorVisible(ValorVisible visible) { visible_ = std::move(visible); }
    const ValorVisible& ValorVisibleEnRegistro() const { return visible_; }

    ServidorEnlace& WSocketServer2() { return *servidor_; }
    bool escucha = false;
    // La última escritura que salió hacia la placa: lo que confirma su ACK.
    struct Escritura {
        QString indice;
        QString datos;
    };
    const Escritura& UltimaEscritura() const { return ultima_; }
    // Cuántas peticiones salieron hacia la placa: una respuesta contesta una
    // sola, y la placa que repite su última respuesta no contesta otra.
    quint64 PeticionesEnviadas() const { return enviadas_; }
    // Placas conectadas, en orden de llegada; las peticiones van a la primera.
    QList<ConexionPlaca*> ClientList;

    // --- Después de "Detener" (link/LineaOcupada.h) ---
    // Cada línea recibida pasa primero por aquí: true si era de la petición
    // que dejó sin contestar una secuencia detenida (o llegó mientras se la
    // espera) y no contesta a nadie más.
    bool TomaLineaDetenida(const ConexionPlaca* conexion, const QString& linea);
    // "Detener": la petición sin contestar, si la hay, sigue ocupando la
    // línea hasta su respuesta o plazoMs; lo siguiente espera su turno.
    void DejaEsperandoLaSinContestar(int plazoMs);
    // La primera petición de la secuencia siguiente, retenida hasta que la
    // línea quede libre: la secuencia está en marcha, esperando.
    // Solo mientras su cadena la espera: la que acabó por otro camino (una
    // comparación cancelada) ya no la quiere.
    bool HayPeticionRetenida() const;
    // La secuencia que esperaba se detuvo (o se fue la placa).
    void DescartaPeticionRetenida();
    void OlvidaPeticiones();

signals:
    // Cada petición que salió hacia la placa (datos vacío en una lectura).
    void PeticionEnviada(const QString& indice, const QString& datos, bool escritura);
    // La cadena en curso terminó sin enviar un parámetro: el texto dice cuál y por qué.
    void CadenaCortada(const QString& motivo);
    // La petición de una secuencia detenida ya no ocupa la línea (y la
    // retenida, si la había, salió).
    void LineaLibre();

private:
    // false si la línea está ocupada: la petición queda retenida.
    bool EsLineaLibre(const QString& indice, const QString& datos, bool escritura);
    void EnviaRetenida();
    // Una lectura de otro índice antes de una petición ambigua (link/LineaOcupada.h).
    bool EnviaSeparadora(const QString& indice);
    void AlLiberarseLinea(bool contestada, bool separadora);
    void RechazaIntransmisible(const QString& indice, const QString& motivo);
    void CortaCadena(const QString& indice, const QString& motivo, const QString& consejo, const QString& estado);
    Entorno& e_;
    ConfirmacionEscritura& confirmacion_;
    Escritura ultima_;
    quint64 enviadas_ = 0;
    std::unique_ptr<ServidorEnlace> servidor_;
    ValorVisible visible_;
    LineaOcupada linea_;
    QString estadoAntesDeRetener_;
};

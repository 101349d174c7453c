#pragma once
// Confirmación de escrituras: 3 s para cada ACK y la marca de placa escrita.
#include <QString>
#include <QStringList>
#include <functional>

#include "base/Entorno.h"
#include "base/Planificador.h"

// ¿Lleva el texto, en Windows-1252, algún byte de 0x80 a 0x9F?
bool TieneBytesC1(const QString& texto);

class ConfirmacionEscritura {
public:
    explicit ConfirmacionEscritura(Entorno& e);

    void MarcaEscritura(bool Correcta);
    bool MacEscritaEnSesion(const QString& MAC) const;
    void TimerAckTimer();
    // Una cadena de arriba que tiene que enterarse de que su escritura no se
    // confirmó (después del aviso al usuario).
    void PonAlNoConfirmar(std::function<void()> aviso) { alNoConfirmar_ = std::move(aviso); }

    Temporizador FTimerAck;      // 3000 ms (ajuste AckMs), una vez por arranque
    QString FParamEsperandoAck;  // índice de la última escritura enviada
    // Su valor lleva bytes 0x80 a 0x9F en Windows-1252 (€, comillas
    // tipográficas...): hay placas que calculan el CRC de otra manera con ellos.
    bool FValorConBytesC1 = false;
    QStringList FMacsEscritas;  // recortadas y en mayúsculas

private:
    Entorno& e_;
    std::function<void()> alNoConfirmar_;
};

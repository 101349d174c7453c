#pragma once
// Escribe una lista suelta de parámetros (las diferencias con la placa) con
// el mecanismo de todas las escrituras: cada valor sale del formulario como
// manda el catálogo, la placa lo confirma en su plazo, se marca escrita, y la
// pausa de las cadenas va entre un ACK y la escritura siguiente. Un ACK que
// no llega lo juzga la confirmación de escrituras, con su aviso; aquí solo se
// cuenta el final.
#include <QObject>
#include <QString>
#include <QStringList>

#include "base/Entorno.h"

class Avance;
class EnlacePlaca;

class EnvioDiferencias : public QObject {
    Q_OBJECT
public:
    EnvioDiferencias(Entorno& e, EnlacePlaca& enlace, Avance& avance, QObject* padre = nullptr);

    // Escribe esos índices, en ese orden. Una lista vacía termina enseguida.
    // Si una cadena está en su pausa, empieza cuando termine su paso.
    void Envia(const QStringList& indices);
    bool EstaEnviando() const { return activo_; }
    // Índices que la placa confirmó en el último envío.
    const QStringList& Confirmados() const { return confirmados_; }

    // El ACK del parámetro esperado (el despachador ya detuvo el plazo y marcó
    // la placa); false si no hay una lista en curso.
    bool AtiendeConfirmacion(const QString& indice);
    // Los finales que no son de la cadena: los avisa quien los ve.
    void AlNoConfirmar();
    void AlPerderPlaca();
    // "Detener": la lista no sigue; el motivo dice hasta dónde llegó.
    void Detiene(const QString& motivo);

signals:
    void Terminado(bool hecho, const QString& motivo);

private:
    void Arranca();
    void EnviaSiguiente();
    void Termina(bool hecho, const QString& motivo);

    Entorno& e_;
    EnlacePlaca& enlace_;
    Avance& avance_;
    QStringList pendientes_;
    QStringList confirmados_;
    QString enviando_;
    int total_ = 0;
    bool activo_ = false;
};

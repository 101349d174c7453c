#pragma once
// El firmware de la placa simulada, sin sockets: interpreta cada línea que
// llega, la atiende contra la memoria y dice qué contestar, cuándo y cómo
// (con los fallos a propósito que toquen a ese índice).
#include <QMetaType>
#include <QSet>
#include <QString>

#include "link/Trama.h"

class AlmacenParametros;
struct OpcionesPlaca;

struct PeticionPlaca {
    bool escritura = false;
    QString indice;
    QString datos;  // lo escrito; vacío en una lectura
    bool operator==(const PeticionPlaca&) const = default;
};
Q_DECLARE_METATYPE(PeticionPlaca)

struct RespuestaPlaca {
    QString cuerpo;  // vacío: no se contesta
    int retardoMs = 0;
    bool crcMalo = false;   // la trama sale con el CRC cambiado
    bool guardado = false;  // la memoria cambió
    QString nota;           // por qué no contesta o qué tiene de especial, para el registro
};

class RespondedorPlaca {
public:
    RespondedorPlaca(AlmacenParametros& almacen, const OpcionesPlaca& opciones);

    // Una línea recibida, con su CR, como petición; false si no es una trama
    // de petición válida (forma, CRC o índice).
    bool Interpreta(const QString& linea, PeticionPlaca* peticion) const;
    RespuestaPlaca Atiende(const PeticionPlaca& peticion);
    // Lo que la placa contesta a la prueba de red 062 o 063.
    QString ResultadoPrueba(const QString& indice) const;

private:
    RespuestaPlaca AtiendeLectura(const QString& indice);
    RespuestaPlaca AtiendeEscritura(const QString& indice, const QString& datos);
    bool EsEscribible(const QString& indice) const;

    AlmacenParametros& almacen_;
    const OpcionesPlaca& opciones_;
    QSet<QString> crcGastado_;  // índices que ya recibieron su CRC malo
};

// La trama que sale hacia el programa, con el CRC de la regla dada o, si se
// pide, con uno que no es el de ninguna regla.
QString TramaDePlaca(const QString& cuerpo, bool crcMalo = false, ReglaCrc regla = ReglaCrc::Bytes);

#pragma once
// Los mensajes UDP de la búsqueda vistos desde la placa: la búsqueda del
// programa, la respuesta de la placa y la orden de conexión. Texto UTF-8 en
// un datagrama, campos separados por ";".
#include <QString>

enum class TipoMensajeUdp { Otro, Busqueda, OrdenConexion, RespuestaPlaca };

struct MensajeUdp {
    TipoMensajeUdp tipo = TipoMensajeUdp::Otro;
    QString direccionPc;  // búsqueda y orden: la dirección del programa
    QString mac;          // orden: la MAC nombrada, vacía si vale para cualquiera
};

// Reconoce un datagrama ya decodificado. Los prefijos se comparan sin
// distinguir mayúsculas; los campos se recortan.
MensajeUdp LeeMensajeUdp(const QString& texto);

// "QUOREL_INFO:" + MAC;modelo;firmware;serie;IP
QString RespuestaBusqueda(const QString& mac, const QString& modelo, const QString& firmware, const QString& serie,
                          const QString& ip);

// ¿La orden va dirigida a esta placa? Sin MAC, sí; con MAC, si es la suya
// (sin distinguir mayúsculas ni blancos alrededor).
bool OrdenParaMac(const MensajeUdp& orden, const QString& macPropia);

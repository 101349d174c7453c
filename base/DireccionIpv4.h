#pragma once
// Direcciones IPv4 tal como las teclea un instalador. Solo la forma de cuatro
// números (192.168.1.10): las formas cortas que admite el sistema ("1.2.3" es
// 1.2.0.3, "10.1" es 10.0.0.1) y los ceros a la izquierda (octal para unos,
// decimal para otros) llevan a una dirección que nadie quiso escribir.
#include <QStringView>
#include <optional>

// La dirección (en orden de host) o nullopt si el texto no tiene esa forma.
// Los blancos de los extremos no cuentan.
std::optional<quint32> LeeIpv4(QStringView texto);

// 224.0.0.0/4
bool EsIpv4Multidifusion(quint32 direccion);
// La dirección de un solo equipo: ni 0.0.0.0/8 ("esta red"), ni multidifusión,
// ni 240.0.0.0/4 (reservada, con 255.255.255.255).
bool EsIpv4Unicast(quint32 direccion);

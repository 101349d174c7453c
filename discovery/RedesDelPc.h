#pragma once
// Las redes del PC por las que puede llegar una respuesta. Un portátil con
// cable y WiFi a la vez ve placas por las dos; el instalador necesita saber
// por cuál contestó cada una, porque la orden de conexión sale por la red
// elegida en la búsqueda.
#include <QHash>
#include <QList>
#include <QSet>
#include <QString>

class RedesDelPc {
public:
    struct Direccion {
        QString ip;
        quint32 red = 0;  // la dirección con la máscara aplicada
        quint32 mascara = 0;
    };
    struct Interfaz {
        QString nombre;
        QList<Direccion> direcciones;
    };

    // Relee las interfaces del sistema.
    void Actualiza();
    // Pone a mano una interfaz (las pruebas, sin tocar las del sistema).
    void Pon(int indice, const Interfaz& interfaz) { interfaces_.insert(indice, interfaz); }
    // "192.168.1.10 (wlan0)": la dirección del PC en esa interfaz que está en
    // la red de la placa (o la primera que tenga) y el nombre de la interfaz.
    // Vacío si la interfaz no se conoce; se relee una vez por si es nueva.
    QString Texto(int indiceInterfaz, const QString& ipPlaca);

private:
    QHash<int, Interfaz> interfaces_;
    QSet<int> desconocidas_;  // ya se releyó por ellas: no se relee en cada respuesta
};

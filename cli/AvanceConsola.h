#pragma once
// El avance de una secuencia en la consola: la barra, el contador de pasos y
// la acción de la barra de estado, tal como los pone el núcleo en el
// formulario. En una terminal, una barra que se redibuja; si no, una línea
// por paso, fácil de seguir en un registro.
#include <QMetaObject>
#include <QString>

#include "base/Formulario.h"

class Programador;

class AvanceConsola {
public:
    AvanceConsola(Programador& p, bool terminal);
    ~AvanceConsola();
    AvanceConsola(const AvanceConsola&) = delete;
    AvanceConsola& operator=(const AvanceConsola&) = delete;

    // Un hito (esperando, conectada, identificada...), en su propia línea.
    void Hito(const QString& texto);
    void Termina();

    // "[#######-------------]  35 %"
    static QString Barra(int porcentaje, int ancho = 30);

private:
    void AlCambiar(const QString& control, Propiedad propiedad);
    void Redibuja();

    Programador& p_;
    bool terminal_;
    bool activo_ = true;
    QString ultimoContador_;
    QString ultimaAccion_;
    QMetaObject::Connection conexion_;
};

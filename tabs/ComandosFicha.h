#pragma once
// "Leer Ficha" y "Enviar Ficha" de cada ficha, los "Enviar" de cada servidor
// y el del Keep Alive.
#include <QString>
#include <QStringList>

#include "tabs/ArranqueFicha.h"

class ComandosFicha {
public:
    explicit ComandosFicha(const ContextoFicha& f);

    // Atiende un botón de estas fichas por su nombre de control; false si no
    // es suyo. Un botón deshabilitado no hace nada (pero es suyo).
    bool Pulsa(const QString& boton);
    static QStringList Botones();

    // Por botón: Button7/6 Servidor, Button9/8 Ethernet, Button11/10 NTP,
    // Button13/BeFP3 Cuenta, Button19/20 Entradas, Button1/12 Celular.
    void LeeFicha(const QString& boton);
    void EnviaFicha(const QString& boton);
    // Button2, Button4, Button5.
    void EnviaServidor(const QString& boton);
    void BEnviarKeepAliveClick();

private:
    Entorno& e_;
    EnlacePlaca& enlace_;
    Avance& avance_;
};

#pragma once
// "Leer Ficha" y "Enviar Ficha" de cada ficha, los "Enviar" de cada servidor
// y el del Keep Alive.
#include <QString>

class Programador;

class ComandosFicha {
public:
    explicit ComandosFicha(Programador& p);

    // Por botón: Button7/6 Servidor, Button9/8 Ethernet, Button11/10 NTP,
    // Button13/BeFP3 Cuenta, Button19/20 Entradas, Button1/12 Celular.
    void LeeFicha(const QString& boton);
    void EnviaFicha(const QString& boton);
    // Button2, Button4, Button5.
    void EnviaServidor(const QString& boton);
    void BEnviarKeepAliveClick();

    void AjustaKeepAliveMinimo();
    QString ValorKeepAlive();
    void LEKeepAliveExit();

private:
    Programador& p_;
};

#pragma once
// Lectura global y programación global.
class Programador;

class Global {
public:
    explicit Global(Programador& p);

    void IniciaLecturaGlobal();
    void IniciaEscrituraGlobal();

private:
    Programador& p_;
};

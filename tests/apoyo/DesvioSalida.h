#pragma once
// Desvía la salida estándar y la de errores del proceso (también lo que se
// escribe sin pasar por Qt) a un archivo mientras vive el objeto, o hasta
// Termina(). Usa dup/dup2 de POSIX; donde no están, Activo() es false y no se
// desvía nada.
#include <QString>

class DesvioSalida {
public:
    explicit DesvioSalida(const QString& ruta);
    ~DesvioSalida() { Termina(); }
    DesvioSalida(const DesvioSalida&) = delete;
    DesvioSalida& operator=(const DesvioSalida&) = delete;

    bool Activo() const { return salidaOriginal_ >= 0; }
    // Devuelve las dos salidas a su sitio.
    void Termina();

private:
    int salidaOriginal_ = -1;
    [[maybe_unused]] int errorOriginal_ = -1;  // solo donde se puede desviar
};

#pragma once
// Un disco que se llena a mitad de escritura, sin llenar ningún disco: un
// límite al tamaño de los archivos que escribe el proceso mientras vive el
// objeto (RLIMIT_FSIZE de POSIX, con SIGXFSZ ignorada para que la escritura
// que lo pasa falle en vez de matar la prueba). Donde no hay límites así,
// Activo() es false y la prueba que lo necesita se salta.
#include <QtGlobal>

class LimiteArchivo {
public:
    explicit LimiteArchivo(qint64 bytes);
    ~LimiteArchivo();
    LimiteArchivo(const LimiteArchivo&) = delete;
    LimiteArchivo& operator=(const LimiteArchivo&) = delete;

    static bool Disponible();
    bool Activo() const { return activo_; }

private:
    bool activo_ = false;
    [[maybe_unused]] quint64 antes_ = 0;  // solo donde hay límites
    [[maybe_unused]] void (*senalAntes_)(int) = nullptr;
};

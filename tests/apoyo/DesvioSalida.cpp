/*
 * Redirects descriptors 1 and 2 to a file on POSIX and restores them in Termina; elsewhere both
 * functions do nothing.
 */
#include "apoyo/DesvioSalida.h"

#include <cstdio>

#ifdef Q_OS_UNIX
#include <unistd.h>

DesvioSalida::DesvioSalida(const QString& ruta)
{
    // Flushing first sends anything already buffered to the old destination, not to the file.
    std::fflush(stdout);
    std::fflush(stderr);
    std::FILE* f = std::fopen(ruta.toLocal8Bit().constData(), "w");
    if (!f)
        return;
    salidaOriginal_ = ::dup(STDOUT_FILENO);
    errorOriginal_ = ::dup(STDERR_FILENO);
    ::dup2(::fileno(f), STDOUT_FILENO);
    ::dup2(::fileno(f), STDERR_FILENO);
    // The file stays open through descriptors 1 and 2 after the FILE is closed.
    std::fclose(f);
}

void DesvioSalida::Termina()
{
    if (salidaOriginal_ < 0)
        return;
    std::fflush(stdout);
    std::fflush(stderr);
    ::dup2(salidaOriginal_, STDOUT_FILENO);
    ::dup2(errorOriginal_, STDERR_FILENO);
    ::close(salidaOriginal_);
    ::close(errorOriginal_);
    // Set back to -1 so a second call, such as the destructor after an explicit Termina, does
    // nothing.
    salidaOriginal_ = errorOriginal_ = -1;
}
#else
DesvioSalida::DesvioSalida(const QString&) {}
void DesvioSalida::Termina() {}
#endif

/*
 * Lowers the soft file-size limit of the process while the object lives, and ignores SIGXFSZ so
 * that writes past the limit fail instead of killing the process. Both are put back on
 * destruction.
 */
#include "apoyo/LimiteArchivo.h"

#ifdef Q_OS_UNIX
#include <csignal>
#include <sys/resource.h>

bool LimiteArchivo::Disponible() { return true; }

LimiteArchivo::LimiteArchivo(qint64 bytes)
{
    rlimit antes{};
    // If the current limit cannot be read, neither the limit nor the signal is touched.
    if (getrlimit(RLIMIT_FSIZE, &antes) != 0)
        return;
    antes_ = quint64(antes.rlim_cur);
    // The signal is ignored before the limit drops, so there is no moment when exceeding the limit
    // kills the process.
    senalAntes_ = std::signal(SIGXFSZ, SIG_IGN);
    rlimit limite = antes;
    // Only the soft limit changes; the hard limit stays as read.
    limite.rlim_cur = rlim_t(bytes);
    activo_ = setrlimit(RLIMIT_FSIZE, &limite) == 0;
    // If setting the limit fails, the previous signal handler is restored.
    if (!activo_)
        std::signal(SIGXFSZ, senalAntes_);
}

LimiteArchivo::~LimiteArchivo()
{
    if (!activo_)
        return;
    rlimit limite{};
    // The hard limit is re-read so that only the soft value is restored.
    getrlimit(RLIMIT_FSIZE, &limite);
    limite.rlim_cur = rlim_t(antes_);
    setrlimit(RLIMIT_FSIZE, &limite);
    std::signal(SIGXFSZ, senalAntes_);
}
#else
bool LimiteArchivo::Disponible() { return false; }
LimiteArchivo::LimiteArchivo(qint64) {}
LimiteArchivo::~LimiteArchivo() = default;
#endif

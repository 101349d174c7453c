#pragma once
// Lo que los bancos miden del propio proceso y solo el sistema sabe: la CPU
// gastada por el hilo y la memoria residente. Cada medida tiene su versión
// para este sistema; donde no la hay contesta -1 ("no se puede medir aquí").
#include <QFile>
#include <QtGlobal>

#ifdef Q_OS_UNIX
#include <time.h>
#endif

// Tiempo de CPU del hilo que llama, en nanosegundos.
inline qint64 CpuDelHiloNs()
{
#ifdef Q_OS_UNIX
    timespec ts{};
    if (clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts) != 0)
        return -1;
    return qint64(ts.tv_sec) * 1000000000 + ts.tv_nsec;
#else
    return -1;
#endif
}

// Memoria residente del proceso en MB (VmRSS de /proc/self/status, que es de Linux).
inline double MemoriaResidenteMb()
{
#ifdef Q_OS_LINUX
    QFile f(QStringLiteral("/proc/self/status"));
    if (!f.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray& linea : f.readAll().split('\n'))
        if (linea.startsWith("VmRSS:"))
            return linea.mid(6).trimmed().split(' ').first().toDouble() / 1024.0;
    return -1;
#else
    return -1;
#endif
}

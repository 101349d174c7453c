/*
 * Turns SIGINT and SIGTERM into a Qt signal through a socket pair. The handler only writes the
 * signal number as one byte to tubo[0]; a QSocketNotifier on tubo[1] wakes the event loop, and Lee
 * reads that byte and emits recibida. AlInterrumpir swaps in a temporary handler that runs a
 * restore callback, puts back the saved handlers and re-raises the signal, so it then takes
 * whatever path was there before, this pipe included.
 */
#include "base/Senales.h"

#include <QSocketNotifier>

#ifdef Q_OS_UNIX
#include <csignal>
#include <sys/socket.h>
#include <unistd.h>

namespace {
// Par de sockets: el manejador solo puede escribir un byte (async-signal-safe).
int tubo[2] = {-1, -1};

void Manejador(int senal)
{
    const char b = char(senal);
    [[maybe_unused]] const ssize_t n = ::write(tubo[0], &b, 1);
}

void (*restauraAlInterrumpir)() = nullptr;
// These hold the handlers that were in place before AlInterrumpir; RestauraYSigue and
// QuitaAlInterrumpir put them back.
struct sigaction alInterrumpirAntes {};
struct sigaction alTerminarAntes {};

extern "C" void RestauraYSigue(int senal)
{
    // The callback runs first, then the saved handlers return. The signal stays blocked while its
    // own handler runs, so the raise below is delivered after this returns, to the handler just
    // restored.
    if (restauraAlInterrumpir)
        restauraAlInterrumpir();
    ::sigaction(SIGINT, &alInterrumpirAntes, nullptr);
    ::sigaction(SIGTERM, &alTerminarAntes, nullptr);
    ::raise(senal);
}
}

SenalesTerminacion::SenalesTerminacion(QObject* padre) : QObject(padre) {}

SenalesTerminacion::~SenalesTerminacion()
{
    if (!notificador_)
        return;
    std::signal(SIGINT, SIG_DFL);
    std::signal(SIGTERM, SIG_DFL);
    ::close(tubo[0]);
    ::close(tubo[1]);
    tubo[0] = tubo[1] = -1;
}

bool SenalesTerminacion::Instala()
{
    // Returns false and changes nothing if a notifier already exists or the socket pair can't be
    // created.
    if (notificador_ || ::socketpair(AF_UNIX, SOCK_STREAM, 0, tubo) != 0)
        return false;
    notificador_ = new QSocketNotifier(tubo[1], QSocketNotifier::Read, this);
    connect(notificador_, &QSocketNotifier::activated, this, &SenalesTerminacion::Lee);
    struct sigaction sa = {};
    sa.sa_handler = Manejador;
    sigemptyset(&sa.sa_mask);
    sa.sa_flags = SA_RESTART;
    return ::sigaction(SIGINT, &sa, nullptr) == 0 && ::sigaction(SIGTERM, &sa, nullptr) == 0;
}

void SenalesTerminacion::Lee()
{
    char b = 0;
    if (::read(tubo[1], &b, 1) == 1)
        emit recibida(int(b));
}

namespace Senales {
void AlInterrumpir(void (*restaura)())
{
    restauraAlInterrumpir = restaura;
    struct sigaction sa {};
    sa.sa_handler = RestauraYSigue;
    ::sigemptyset(&sa.sa_mask);
    ::sigaction(SIGINT, &sa, &alInterrumpirAntes);
    ::sigaction(SIGTERM, &sa, &alTerminarAntes);
}

void QuitaAlInterrumpir()
{
    ::sigaction(SIGINT, &alInterrumpirAntes, nullptr);
    ::sigaction(SIGTERM, &alTerminarAntes, nullptr);
    restauraAlInterrumpir = nullptr;
}
}
#else
// Sin señales POSIX.
SenalesTerminacion::SenalesTerminacion(QObject* padre) : QObject(padre) {}
SenalesTerminacion::~SenalesTerminacion() = default;
bool SenalesTerminacion::Instala() { return false; }
void SenalesTerminacion::Lee() {}

namespace Senales {
void AlInterrumpir(void (*)()) {}
void QuitaAlInterrumpir() {}
}
#endif

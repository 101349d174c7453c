/*
 * Reads one line from standard input, with echo turned off when the input is a terminal. The
 * current settings are saved, ECHO is cleared and ECHONL keeps the newline visible, then getline
 * reads the line. Around the read, Senales::AlInterrumpir makes an interrupt restore the saved
 * settings before the process goes on. The line buffer is zeroed before it is freed.
 */
#include "base/Terminal.h"

#include <QtGlobal>

#ifdef Q_OS_UNIX
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <termios.h>
#include <unistd.h>

#include "base/Senales.h"

namespace {
termios terminalAntes{};

// Corre también dentro del manejador de una señal: tcsetattr es seguro allí.
void RestauraTerminal() { ::tcsetattr(STDIN_FILENO, TCSAFLUSH, &terminalAntes); }

int Descriptor(Terminal::Flujo flujo)
{
    switch (flujo) {
    case Terminal::Flujo::Entrada:
        return STDIN_FILENO;
    case Terminal::Flujo::Salida:
        return STDOUT_FILENO;
    case Terminal::Flujo::Errores:
        break;
    }
    return STDERR_FILENO;
}
}

namespace Terminal {
bool EsTerminal(Flujo flujo) { return ::isatty(Descriptor(flujo)) == 1; }

std::optional<QByteArray> LeeLineaSinEco()
{
    const bool terminal = ::tcgetattr(STDIN_FILENO, &terminalAntes) == 0;
    if (terminal) {
        Senales::AlInterrumpir(&RestauraTerminal);
        termios sinEco = terminalAntes;
        sinEco.c_lflag &= ~tcflag_t(ECHO);
        sinEco.c_lflag |= ECHONL;
        ::tcsetattr(STDIN_FILENO, TCSAFLUSH, &sinEco);
    }
    char* linea = nullptr;
    size_t capacidad = 0;
    const ssize_t leidos = ::getline(&linea, &capacidad, stdin);
    if (terminal) {
        // The terminal is restored before the hook is dropped, so a signal arriving in between
        // still leaves echo on.
        RestauraTerminal();
        Senales::QuitaAlInterrumpir();
    }
    std::optional<QByteArray> r;
    if (leidos >= 0) {
        QByteArray bytes(linea, leidos);
        // Every trailing \n and \r is removed, so "abc\r\n" gives "abc".
        while (bytes.endsWith('\n') || bytes.endsWith('\r'))
            bytes.chop(1);
        r = std::move(bytes);
    }
    if (linea) {
        std::fill(linea, linea + capacidad, '\0');
        std::free(linea);
    }
    return r;
}
}
#else
namespace Terminal {
bool EsTerminal(Flujo) { return false; }
std::optional<QByteArray> LeeLineaSinEco() { return std::nullopt; }
}
#endif

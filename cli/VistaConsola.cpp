#include "cli/VistaConsola.h"

#include <csignal>
#include <cstdio>
#include <termios.h>
#include <unistd.h>

#include "cli/Consola.h"

namespace {
// Si se interrumpe mientras se teclea el código, la terminal vuelve a mostrar
// lo que se escribe.
termios terminalAntes{};
struct sigaction alInterrumpirAntes {};
struct sigaction alTerminarAntes {};

extern "C" void RestauraTerminal(int senal)
{
    ::tcsetattr(STDIN_FILENO, TCSAFLUSH, &terminalAntes);
    ::sigaction(SIGINT, &alInterrumpirAntes, nullptr);
    ::sigaction(SIGTERM, &alTerminarAntes, nullptr);
    ::raise(senal);
}
}

VistaConsola::VistaConsola(Config config) : VistaSesion(config)
{
    Salida salida;
    salida.mensaje = [](const QString& texto) { Consola::Error(QStringLiteral("quorel: ") + texto); };
    salida.registro = [](const QString& linea) { Consola::Error(QStringLiteral("  ") + linea); };
    PonSalida(std::move(salida));
    PonLectorCodigo(&VistaConsola::LeeSinEco);
}

std::optional<QString> VistaConsola::LeeSinEco(const QString& aviso)
{
    Consola::ErrorSinFin(aviso);
    const bool terminal = ::tcgetattr(STDIN_FILENO, &terminalAntes) == 0;
    if (terminal) {
        struct sigaction restaura {};
        restaura.sa_handler = RestauraTerminal;
        ::sigemptyset(&restaura.sa_mask);
        ::sigaction(SIGINT, &restaura, &alInterrumpirAntes);
        ::sigaction(SIGTERM, &restaura, &alTerminarAntes);
        termios sinEco = terminalAntes;
        sinEco.c_lflag &= ~tcflag_t(ECHO);
        sinEco.c_lflag |= ECHONL;
        ::tcsetattr(STDIN_FILENO, TCSAFLUSH, &sinEco);
    }
    char* linea = nullptr;
    size_t capacidad = 0;
    const ssize_t leidos = ::getline(&linea, &capacidad, stdin);
    if (terminal) {
        ::tcsetattr(STDIN_FILENO, TCSAFLUSH, &terminalAntes);
        ::sigaction(SIGINT, &alInterrumpirAntes, nullptr);
        ::sigaction(SIGTERM, &alTerminarAntes, nullptr);
    }
    std::optional<QString> r;
    if (leidos >= 0) {
        QByteArray bytes(linea, leidos);
        while (bytes.endsWith('\n') || bytes.endsWith('\r'))
            bytes.chop(1);
        r = QString::fromLocal8Bit(bytes);
        bytes.fill('\0');
    } else {
        Consola::Error(QString());
    }
    if (linea) {
        std::fill(linea, linea + capacidad, '\0');
        std::free(linea);
    }
    return r;
}

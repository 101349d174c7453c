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

VistaConsola::VistaConsola(Config config) : config_(config), lector_(&VistaConsola::LeeSinEco)
{
    // La espera de conexión la manda --espera: vencida, no se vuelve a buscar.
    Contesta(QStringLiteral("¿Sin respuesta de placa, desea intentar nuevamente?"), false);
}

void VistaConsola::Escribe(const QString& texto)
{
    if (config_.mudo || silencio_)
        return;
    Consola::Error(QStringLiteral("quorel: ") + prefijo_ + texto);
}

void VistaConsola::Mensaje(const QString& texto)
{
    ultimoMensaje_ = texto;
    if (config_.mudo || silencio_)
        return;
    ultimoDicho_ = texto;
    Escribe(texto);
}

bool VistaConsola::Pregunta(const QString& texto, const QString& titulo)
{
    Q_UNUSED(titulo);
    const auto fija = fijas_.constFind(texto);
    if (fija != fijas_.constEnd())
        return fija.value();
    if (config_.si) {
        if (config_.verboso)
            Escribe(texto + QStringLiteral(" Sí (--si)"));
        return true;
    }
    sinContestar_ = texto;
    return false;
}

void VistaConsola::Registra(const QString& linea)
{
    if (config_.verboso && !config_.mudo && !silencio_)
        Consola::Error(QStringLiteral("  ") + prefijo_ + linea);
}

bool VistaConsola::PideCodigoVerificacion(QString& codigo)
{
    if (!config_.interactivo || silencio_ || intentos_ >= kIntentosCodigo)
        return false;
    ++intentos_;
    const std::optional<QString> tecleado = lector_(QStringLiteral("Código de verificación de la placa: "));
    if (!tecleado)
        return false;
    codigo = *tecleado;
    return true;
}

void VistaConsola::OlvidaIncidencias()
{
    ultimoMensaje_.clear();
    sinContestar_.clear();
    foco_.clear();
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

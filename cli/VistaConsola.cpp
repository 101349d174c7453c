/*
 * Console view of a session: messages and activity lines go to standard error, and a code is read
 * from the terminal without echo.
 */
#include "cli/VistaConsola.h"

#include "base/Terminal.h"
#include "cli/Consola.h"

VistaConsola::VistaConsola(Config config) : VistaSesion(config)
{
    Salida salida;
    salida.mensaje = [](const QString& texto) { Consola::Error(QStringLiteral("quorel: ") + texto); };
    salida.registro = [](const QString& linea) { Consola::Error(QStringLiteral("  ") + Consola::Imprimible(linea, false)); };
    PonSalida(std::move(salida));
    PonLectorCodigo(&VistaConsola::LeeSinEco);
}

std::optional<QString> VistaConsola::LeeSinEco(const QString& aviso)
{
    Consola::ErrorSinFin(aviso);
    std::optional<QByteArray> bytes = Terminal::LeeLineaSinEco();
    if (!bytes) {
        // El aviso quedó sin fin de línea.
        Consola::Error(QString());
        return std::nullopt;
    }
    const QString r = QString::fromLocal8Bit(*bytes);
    // The bytes are overwritten with zeros after conversion, so the typed code does not stay in
    // that buffer.
    bytes->fill('\0');
    return r;
}

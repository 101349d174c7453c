/*
 * Turns Qt socket and file error codes into short lowercase Spanish phrases. For sockets, the enum
 * alone picks the text. For files, the system's own message is first normalized and compared with
 * a table of common messages, both in English and as Qt translates them; a match gives the more
 * precise phrase. Only when nothing matches does the FileError code choose a generic phrase.
 */
#include "base/TextosError.h"

#include <QCoreApplication>

// Each named enum value has a case. UnknownSocketError, and any value outside the listed ones,
// falls through to the generic text at the end.
QString TextoErrorSocket(QAbstractSocket::SocketError error)
{
    switch (error) {
    case QAbstractSocket::ConnectionRefusedError:
        return QStringLiteral("el otro equipo rechazó la conexión");
    case QAbstractSocket::RemoteHostClosedError:
        return QStringLiteral("el otro equipo cerró la conexión");
    case QAbstractSocket::HostNotFoundError:
        return QStringLiteral("no se encontró el equipo");
    case QAbstractSocket::SocketAccessError:
        return QStringLiteral("el sistema no da permiso para usar ese puerto o esa dirección");
    case QAbstractSocket::SocketResourceError:
        return QStringLiteral("el sistema no tiene recursos para abrir otra conexión");
    case QAbstractSocket::SocketTimeoutError:
        return QStringLiteral("se agotó el tiempo de espera");
    case QAbstractSocket::DatagramTooLargeError:
        return QStringLiteral("el datagrama es demasiado grande");
    case QAbstractSocket::NetworkError:
        return QStringLiteral("la red no está disponible");
    case QAbstractSocket::AddressInUseError:
        return QStringLiteral("la dirección ya está en uso por otro programa");
    case QAbstractSocket::SocketAddressNotAvailableError:
        return QStringLiteral("la dirección no pertenece a este equipo");
    case QAbstractSocket::UnsupportedSocketOperationError:
        return QStringLiteral("el sistema no admite esta operación de red");
    case QAbstractSocket::UnfinishedSocketOperationError:
        return QStringLiteral("hay otra operación de red sin terminar");
    case QAbstractSocket::TemporaryError:
        return QStringLiteral("error pasajero de la red; vuelva a intentarlo");
    case QAbstractSocket::OperationError:
        return QStringLiteral("la conexión no está en un estado que permita la operación");
    // All proxy errors share one phrase, and the three SSL errors below share another.
    case QAbstractSocket::ProxyAuthenticationRequiredError:
    case QAbstractSocket::ProxyConnectionRefusedError:
    case QAbstractSocket::ProxyConnectionClosedError:
    case QAbstractSocket::ProxyConnectionTimeoutError:
    case QAbstractSocket::ProxyNotFoundError:
    case QAbstractSocket::ProxyProtocolError:
        return QStringLiteral("error del proxy de red");
    case QAbstractSocket::SslHandshakeFailedError:
    case QAbstractSocket::SslInternalError:
    case QAbstractSocket::SslInvalidUserDataError:
        return QStringLiteral("error de la conexión cifrada");
    case QAbstractSocket::UnknownSocketError:
        break;
    }
    // This is also the result for any integer cast into the enum that matches no case.
    return QStringLiteral("error de red desconocido");
}

namespace {
// Los textos del sistema para los errores de archivo de todos los días, tal
// como los devuelve errorString() (Linux y Windows).
struct ErrorDelSistema {
    // It is compared only after SinPuntoFinal, so case, surrounding spaces and trailing periods
    // don't matter.
    const char* texto;  // en inglés, como lo escribe el sistema
    // Several entries share one translation because Linux and Windows word the same error
    // differently.
    const char* traduccion;
};
// The table is searched in order by equality, so "Too many open files" does not match "Too many
// open files in system"; each entry matches only its own text.
constexpr ErrorDelSistema kErroresDelSistema[] = {
    {"Permission denied", "no hay permiso para usar el archivo"},
    {"Operation not permitted", "no hay permiso para usar el archivo"},
    {"Access is denied", "no hay permiso para usar el archivo"},
    {"No such file or directory", "el archivo no existe"},
    {"The system cannot find the file specified", "el archivo no existe"},
    {"The system cannot find the path specified", "la carpeta no existe"},
    {"Is a directory", "es una carpeta"},
    {"Not a directory", "una parte de la ruta no es una carpeta"},
    {"No space left on device", "no queda espacio en el disco"},
    {"There is not enough space on the disk", "no queda espacio en el disco"},
    {"Disk quota exceeded", "se superó la cuota de disco"},
    {"Read-only file system", "el disco es de solo lectura"},
    {"Too many open files", "hay demasiados archivos abiertos"},
    {"Too many open files in system", "hay demasiados archivos abiertos"},
    {"File name too long", "el nombre del archivo es demasiado largo"},
    {"The filename or extension is too long", "el nombre del archivo es demasiado largo"},
    {"File too large", "el archivo pasaría del tamaño que el sistema permite"},
    {"Input/output error", "error de lectura o escritura del disco"},
    {"Device or resource busy", "el archivo está en uso"},
    {"Text file busy", "el archivo está en uso"},
    {"Too many levels of symbolic links", "demasiados enlaces simbólicos encadenados"},
};

// Normalizes a message for comparison: "  Access is denied. " becomes "access is denied".
QString SinPuntoFinal(QString texto)
{
    texto = texto.trimmed().toLower();
    // Every trailing period is removed, not just one: "error.." gives "error".
    while (texto.endsWith(u'.'))
        texto.chop(1);
    return texto;
}
}

// original is optional; with the default empty string, no table entry is tried and the result
// depends only on error.
QString TextoErrorArchivo(QFileDevice::FileError error, const QString& original)
{
    // Qt traduce algunos de estos textos con la traducción que tenga cargada
    // (la española de qtbase, por ejemplo): valen en inglés y traducidos.
    const QString clave = SinPuntoFinal(original);
    // Each entry is tried both as written and as QCoreApplication::translate gives it in the
    // QIODevice context, so a message already translated by a loaded Qt translation still matches.
    // A blank original skips the table.
    for (const ErrorDelSistema& e : kErroresDelSistema)
        if (!clave.isEmpty()
            && (clave == SinPuntoFinal(QString::fromLatin1(e.texto))
                || clave == SinPuntoFinal(QCoreApplication::translate("QIODevice", e.texto))))
            return QString::fromUtf8(e.traduccion);
    switch (error) {
    // An empty string comes back only when the original text matched nothing in the table first.
    case QFileDevice::NoError:
        return QString();
    case QFileDevice::ReadError:
        return QStringLiteral("no se pudo leer el archivo");
    case QFileDevice::WriteError:
        return QStringLiteral("no se pudo escribir el archivo");
    case QFileDevice::FatalError:
        return QStringLiteral("error grave del sistema de archivos");
    case QFileDevice::ResourceError:
        return QStringLiteral("no quedan recursos (disco lleno o demasiados archivos abiertos)");
    case QFileDevice::OpenError:
        return QStringLiteral("no se pudo abrir el archivo");
    case QFileDevice::AbortError:
        return QStringLiteral("la operación se canceló");
    case QFileDevice::TimeOutError:
        return QStringLiteral("se agotó el tiempo de espera");
    case QFileDevice::RemoveError:
        return QStringLiteral("no se pudo borrar el archivo");
    case QFileDevice::RenameError:
        return QStringLiteral("no se pudo cambiar el nombre del archivo");
    case QFileDevice::PositionError:
        return QStringLiteral("no se pudo ir a esa posición del archivo");
    case QFileDevice::ResizeError:
        return QStringLiteral("no se pudo cambiar el tamaño del archivo");
    case QFileDevice::PermissionsError:
        return QStringLiteral("no hay permiso para usar el archivo");
    case QFileDevice::CopyError:
        return QStringLiteral("no se pudo copiar el archivo");
    // UnspecifiedError, like any unlisted value, reaches the generic text.
    case QFileDevice::UnspecifiedError:
        break;
    }
    return QStringLiteral("error desconocido del archivo");
}

#include "base/TextosError.h"

#include <QList>
#include <QPair>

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
    return QStringLiteral("error de red desconocido");
}

namespace {
// Los textos del sistema para los errores de archivo de todos los días, tal
// como los devuelve errorString() (Linux y Windows).
const QList<QPair<QString, QString>>& ErroresDelSistema()
{
    static const QList<QPair<QString, QString>> tabla = {
        {QStringLiteral("permission denied"), QStringLiteral("no hay permiso para usar el archivo")},
        {QStringLiteral("operation not permitted"), QStringLiteral("no hay permiso para usar el archivo")},
        {QStringLiteral("access is denied"), QStringLiteral("no hay permiso para usar el archivo")},
        {QStringLiteral("no such file or directory"), QStringLiteral("el archivo no existe")},
        {QStringLiteral("the system cannot find the file specified"), QStringLiteral("el archivo no existe")},
        {QStringLiteral("the system cannot find the path specified"), QStringLiteral("la carpeta no existe")},
        {QStringLiteral("is a directory"), QStringLiteral("es una carpeta")},
        {QStringLiteral("not a directory"), QStringLiteral("una parte de la ruta no es una carpeta")},
        {QStringLiteral("no space left on device"), QStringLiteral("no queda espacio en el disco")},
        {QStringLiteral("there is not enough space on the disk"), QStringLiteral("no queda espacio en el disco")},
        {QStringLiteral("disk quota exceeded"), QStringLiteral("se superó la cuota de disco")},
        {QStringLiteral("read-only file system"), QStringLiteral("el disco es de solo lectura")},
        {QStringLiteral("too many open files"), QStringLiteral("hay demasiados archivos abiertos")},
        {QStringLiteral("too many open files in system"), QStringLiteral("hay demasiados archivos abiertos")},
        {QStringLiteral("file name too long"), QStringLiteral("el nombre del archivo es demasiado largo")},
        {QStringLiteral("input/output error"), QStringLiteral("error de lectura o escritura del disco")},
        {QStringLiteral("device or resource busy"), QStringLiteral("el archivo está en uso")},
        {QStringLiteral("text file busy"), QStringLiteral("el archivo está en uso")},
        {QStringLiteral("too many levels of symbolic links"), QStringLiteral("demasiados enlaces simbólicos encadenados")},
    };
    return tabla;
}
}

QString TextoErrorArchivo(QFileDevice::FileError error, const QString& original)
{
    QString clave = original.trimmed().toLower();
    while (clave.endsWith(u'.'))
        clave.chop(1);
    for (const auto& [texto, traduccion] : ErroresDelSistema())
        if (clave == texto)
            return traduccion;
    switch (error) {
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
    case QFileDevice::UnspecifiedError:
        break;
    }
    return QStringLiteral("error desconocido del archivo");
}

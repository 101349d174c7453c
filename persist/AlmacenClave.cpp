#include "persist/AlmacenClave.h"

#include "persist/Secretos.h"
#include "persist/ServicioSecretos.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <QTemporaryFile>

namespace {
constexpr QFile::Permissions kSoloDueno = QFile::ReadOwner | QFile::WriteOwner;
constexpr QFile::Permissions kCarpetaDueno = QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner;
}

AlmacenClave::Opciones AlmacenClave::DelUsuario()
{
    Opciones o;
    const QString fijada = qEnvironmentVariable("QUOREL_CARPETA_CLAVE");
    if (!fijada.isEmpty()) {
        o.carpeta = fijada;
        o.usarEscritorio = false;
        return o;
    }
    o.carpeta = QDir(QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation)).filePath(QStringLiteral("Quorel"));
    return o;
}

AlmacenClave::AlmacenClave(Opciones opciones) : opciones_(std::move(opciones)) {}

AlmacenClave::~AlmacenClave()
{
    BorraSecreto(deEscritorio_);
    BorraSecreto(deArchivo_);
}

QString AlmacenClave::RutaArchivo() const { return QDir(opciones_.carpeta).filePath(NombreArchivo()); }

ServicioSecretos* AlmacenClave::Escritorio()
{
    if (!opciones_.usarEscritorio)
        return nullptr;
    if (!escritorioProbado_) {
        escritorioProbado_ = true;
        auto s = std::make_unique<ServicioSecretos>(opciones_.direccionBus, opciones_.esperaMs);
        if (s->Disponible())
            escritorio_ = std::move(s);
    }
    return escritorio_.get();
}

QByteArray AlmacenClave::LeeArchivo()
{
    if (!deArchivo_.isEmpty())
        return deArchivo_;
    QFile f(RutaArchivo());
    if (!f.open(QIODevice::ReadOnly))
        return {};
    QByteArray clave = f.read(kLargoClaveSecreto + 1);
    if (clave.size() != kLargoClaveSecreto) {
        BorraSecreto(clave);
        return {};
    }
    // Una copia de seguridad restaurada puede volver con permisos abiertos.
    if ((f.permissions() & ~(kSoloDueno | QFile::ReadUser | QFile::WriteUser)).toInt() != 0)
        f.setPermissions(kSoloDueno);
    deArchivo_ = clave;
    return deArchivo_;
}

QByteArray AlmacenClave::CreaArchivo()
{
    const QByteArray existente = LeeArchivo();
    if (!existente.isEmpty())
        return existente;
    QDir carpeta(opciones_.carpeta);
    // Un archivo de clave que no mide lo que debe no descifra nada: se aparta
    // (no se borra) para que no impida guardar nunca más.
    // Uno que existe pero no se puede leer se deja como está.
    if (QFileInfo::exists(RutaArchivo())) {
        QFile f(RutaArchivo());
        if (!f.open(QIODevice::ReadOnly))
            return {};
        f.close();
        const QString apartado = RutaArchivo() + QStringLiteral(".invalida");
        QFile::remove(apartado);
        if (!QFile::rename(RutaArchivo(), apartado))
            return {};
    }
    if (!carpeta.exists()) {
        if (!QDir().mkpath(opciones_.carpeta))
            return {};
        QFile::setPermissions(opciones_.carpeta, kCarpetaDueno);
    }
    QByteArray clave = ClaveSecretaNueva();
    if (clave.isEmpty())
        return {};
    // Se escribe aparte (QTemporaryFile nace 0600) y se pone en su sitio solo si
    // nadie se adelantó: dos programas a la vez acaban con la misma clave.
    QTemporaryFile temporal(carpeta.filePath(QStringLiteral("secretos.XXXXXX")));
    if (!temporal.open()) {
        BorraSecreto(clave);
        return {};
    }
    temporal.setPermissions(kSoloDueno);
    // Una escritura corta (disco lleno) no da error al vaciar el búfer: se mide.
    const bool escrito = temporal.write(clave) == clave.size() && temporal.flush() && temporal.error() == QFileDevice::NoError
        && temporal.size() == kLargoClaveSecreto;
    temporal.close();
    if (escrito && temporal.rename(RutaArchivo())) {
        temporal.setAutoRemove(false);
        deArchivo_ = clave;
        BorraSecreto(clave);
        return deArchivo_;
    }
    BorraSecreto(clave);
    return LeeArchivo();
}

QList<QByteArray> AlmacenClave::ClavesLectura()
{
    QList<QByteArray> claves;
    if (ServicioSecretos* s = Escritorio()) {
        if (deEscritorio_.isEmpty()) {
            QByteArray c;
            if (s->Lee(&c) == ServicioSecretos::Resultado::Hallada)
                deEscritorio_ = c;
            BorraSecreto(c);
        }
        if (!deEscritorio_.isEmpty())
            claves.append(deEscritorio_);
    }
    // También la del archivo: los archivos guardados cuando no había almacén.
    const QByteArray archivo = LeeArchivo();
    if (!archivo.isEmpty() && !claves.contains(archivo))
        claves.append(archivo);
    return claves;
}

QByteArray AlmacenClave::ClaveEscritura()
{
    if (ServicioSecretos* s = Escritorio()) {
        if (!deEscritorio_.isEmpty())
            return deEscritorio_;
        QByteArray c;
        const ServicioSecretos::Resultado r = s->Lee(&c);
        if (r == ServicioSecretos::Resultado::Hallada) {
            deEscritorio_ = c;
            BorraSecreto(c);
            return deEscritorio_;
        }
        if (r == ServicioSecretos::Resultado::NoHay) {
            // La primera vez en el almacén se lleva la clave del archivo si ya
            // había una, y los archivos guardados antes siguen abriéndose.
            QByteArray nueva = LeeArchivo();
            if (nueva.isEmpty())
                nueva = ClaveSecretaNueva();
            if (!nueva.isEmpty() && s->Guarda(nueva)) {
                deEscritorio_ = nueva;
                BorraSecreto(nueva);
                return deEscritorio_;
            }
            BorraSecreto(nueva);
        }
        // Almacén bloqueado o que no responde: queda el archivo de clave.
    }
    return CreaArchivo();
}

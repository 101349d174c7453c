#include "persist/AlmacenClave.h"

#include "base/Planificador.h"
#include "base/Registro.h"
#include "persist/Secretos.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>
#include <QStandardPaths>
#include <QTemporaryFile>
#include <QTimer>
#include <algorithm>

namespace {
QString TextoRespuesta(LlaveroEscritorio::Respuesta r)
{
    switch (r) {
    case LlaveroEscritorio::Respuesta::Hallada:
        return QStringLiteral("la tiene");
    case LlaveroEscritorio::Respuesta::NoHay:
        return QStringLiteral("no la tiene");
    case LlaveroEscritorio::Respuesta::Bloqueado:
        return QStringLiteral("está bloqueado");
    case LlaveroEscritorio::Respuesta::Fallo:
        break;
    }
    return QStringLiteral("no contestó (no hay almacén, sigue cerrado o falló)");
}

QString Ruta(const QString& ruta) { return Registro::Valor(QDir::toNativeSeparators(ruta)); }

constexpr QFile::Permissions kSoloDueno = QFile::ReadOwner | QFile::WriteOwner;
constexpr QFile::Permissions kCarpetaDueno = QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner;

// Crea la carpeta de la clave y las que le falten por encima, cada una solo
// para el usuario (mkpath las haría legibles por todos); una que ya existe
// pero la pueden leer otros se cierra.
bool CreaCarpetaPrivada(const QString& ruta)
{
    QStringList faltan;
    QString c = QDir::cleanPath(QDir(ruta).absolutePath());
    while (!QFileInfo::exists(c) && !QDir(c).isRoot()) {
        faltan.prepend(c);
        c = QFileInfo(c).absolutePath();
    }
    for (const QString& f : std::as_const(faltan)) {
        if (!QDir().mkdir(f) && !QFileInfo(f).isDir())
            return false;
        QFile::setPermissions(f, kCarpetaDueno);
    }
    if (!QFileInfo(ruta).isDir())
        return false;
    if ((QFileInfo(ruta).permissions() & ~(kCarpetaDueno | QFile::ReadUser | QFile::WriteUser | QFile::ExeUser)).toInt() != 0)
        QFile::setPermissions(ruta, kCarpetaDueno);
    return true;
}

// La clave de un archivo de clave, si mide lo que debe.
QByteArray LeeClaveDe(const QString& ruta)
{
    QFile f(ruta);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    QByteArray clave = f.read(kLargoClaveSecreto + 1);
    if (clave.size() != kLargoClaveSecreto) {
        BorraSecreto(clave);
        return {};
    }
    return clave;
}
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

AlmacenClave::AlmacenClave(Opciones opciones, Planificador* reloj, std::unique_ptr<LlaveroEscritorio> llavero)
    : opciones_(std::move(opciones)), reloj_(reloj), llavero_(std::move(llavero))
{}

AlmacenClave::~AlmacenClave()
{
    SueltaCerrojo();
    CancelaAvisos(true);
    if (plazo_ != 0 && reloj_)
        reloj_->Cancela(plazo_);
    BorraSecreto(actual_.clave);
    BorraSecreto(anterior_.clave);
    BorraSecreto(candidata_);
    BorraSecreto(deArchivo_);
}

QString AlmacenClave::RutaArchivo() const { return QDir(opciones_.carpeta).filePath(NombreArchivo()); }

QByteArray AlmacenClave::LeeArchivo()
{
    if (!deArchivo_.isEmpty())
        return deArchivo_;
    QFile f(RutaArchivo());
    if (!f.open(QIODevice::ReadOnly)) {
        ANOTA_DETALLE(RegistroSecretos, QStringLiteral("no hay archivo de clave que leer en %1").arg(Ruta(RutaArchivo())));
        return {};
    }
    QByteArray clave = f.read(kLargoClaveSecreto + 1);
    if (clave.size() != kLargoClaveSecreto) {
        ANOTA_AVISO(
            RegistroSecretos,
            QStringLiteral("el archivo de clave %1 no mide lo que debe: no sirve para descifrar").arg(Ruta(RutaArchivo())));
        BorraSecreto(clave);
        return {};
    }
    ANOTA_DETALLE(RegistroSecretos, QStringLiteral("clave leída del archivo de clave %1").arg(Ruta(RutaArchivo())));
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
        ANOTA_AVISO(RegistroSecretos,
                    QStringLiteral("el archivo de clave que no servía queda apartado en %1").arg(Ruta(apartado)));
    }
    if (!CreaCarpetaPrivada(opciones_.carpeta))
        return {};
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
        ANOTA_DETALLE(RegistroSecretos, QStringLiteral("clave nueva en el archivo de clave %1").arg(Ruta(RutaArchivo())));
        temporal.setAutoRemove(false);
        deArchivo_ = clave;
        BorraSecreto(clave);
        return deArchivo_;
    }
    BorraSecreto(clave);
    ANOTA_DETALLE(RegistroSecretos,
                  QStringLiteral("no se pudo escribir el archivo de clave en %1; se usa el que haya").arg(Ruta(RutaArchivo())));
    return LeeArchivo();
}

void AlmacenClave::Prepara(Uso uso)
{
    if (!opciones_.usarEscritorio)
        return;
    if (uso == Uso::Escribir)
        quiereEscribir_ = true;
    // Bloqueado no es "no hay": se le vuelve a preguntar (y el escritorio
    // vuelve a pedir que se desbloquee) cada vez que hace falta.
    if (EstaBloqueado())
        actual_ = Consulta{};
    if (actual_.paso == Paso::SinPedir) {
        if (!llavero_)
            llavero_ = LlaveroDelSistema();
        actual_.paso = Paso::Pedido;
        ReiniciaPlazo();
        ANOTA_DETALLE(RegistroSecretos, QStringLiteral("pide la clave al almacén de secretos del escritorio"));
        llavero_->Lee([this](LlaveroEscritorio::Respuesta r, const QByteArray& c) { AlLeer(&actual_, r, c); });
    }
    Avanza();
}

bool AlmacenClave::EstaLista(Uso uso) const
{
    if (!opciones_.usarEscritorio)
        return true;
    if (actual_.paso != Paso::Contestado)
        return false;
    if (actual_.respuesta != LlaveroEscritorio::Respuesta::NoHay)
        return true;
    if (anterior_.paso != Paso::Contestado)
        return false;
    // Para cifrar se espera a que el almacén guarde la que se le da (también
    // la de la 2.10 que hereda): se le vuelve a preguntar antes, y un programa
    // que termina enseguida no debe irse a medias.
    if (uso == Uso::Leer)
        return true;
    return guardado_ == Paso::Contestado;
}

void AlmacenClave::CuandoLista(Uso uso, const QObject* contexto, std::function<void()> hecho)
{
    const std::weak_ptr<int> vivo = vida_;
    Prepara(uso);
    // Prepara pudo avisar a otros que esperaban, y alguno llevarse este almacén.
    if (vivo.expired())
        return;
    if (EstaLista(uso)) {
        hecho();
        return;
    }
    esperas_.append(Espera{uso, contexto != nullptr, contexto, std::move(hecho)});
}

void AlmacenClave::AvisaSiTarda(Uso uso, const QObject* contexto, std::function<void()> aviso)
{
    Prepara(uso);
    if (EstaLista(uso))
        return;
    if (!reloj_) {
        aviso();
        return;
    }
    const QPointer<const QObject> vigilado(contexto);
    const bool conContexto = contexto != nullptr;
    auto tarea = [this, uso, vigilado, conContexto, aviso = std::move(aviso)] {
        avisos_.erase(std::remove_if(avisos_.begin(), avisos_.end(), [uso](const AvisoPendiente& a) { return a.uso == uso; }),
                      avisos_.end());
        if (!EstaLista(uso) && (!conContexto || vigilado))
            aviso();
    };
    avisos_.append(AvisoPendiente{uso, reloj_->Programa(kAvisoEsperaMs, std::move(tarea))});
}

void AlmacenClave::CancelaAvisos(bool todos)
{
    if (!reloj_)
        return;
    for (auto it = avisos_.begin(); it != avisos_.end();) {
        if (todos || EstaLista(it->uso)) {
            reloj_->Cancela(it->id);
            it = avisos_.erase(it);
        } else {
            ++it;
        }
    }
}

void AlmacenClave::AlLeer(Consulta* consulta, LlaveroEscritorio::Respuesta r, const QByteArray& clave)
{
    // Ya vencida por el plazo: lo decidido en esta sesión no cambia.
    if (consulta->paso != Paso::Pedido)
        return;
    consulta->paso = Paso::Contestado;
    consulta->respuesta = r;
    // Una clave que no mide lo que debe no descifra nada; tampoco se
    // reemplaza, porque no se sabe de quién es.
    if (r == LlaveroEscritorio::Respuesta::Hallada && clave.size() != kLargoClaveSecreto)
        consulta->respuesta = LlaveroEscritorio::Respuesta::Fallo;
    else if (r == LlaveroEscritorio::Respuesta::Hallada)
        consulta->clave = clave;
    const QString cual =
        consulta == &actual_ ? QStringLiteral("la clave de este programa") : QStringLiteral("la clave de la versión 2.10");
    if (r == LlaveroEscritorio::Respuesta::Hallada && consulta->respuesta == LlaveroEscritorio::Respuesta::Fallo)
        ANOTA_AVISO(RegistroSecretos,
                    QStringLiteral("el almacén del escritorio tiene %1, pero no mide lo que debe: no se usa").arg(cual));
    else
        ANOTA_DETALLE(RegistroSecretos, QStringLiteral("el almacén del escritorio, por %1: %2").arg(cual, TextoRespuesta(r)));
    // Sin la de este programa, se busca una sola vez la de la 2.10: la que
    // protege lo guardado con ella y la que se heredará.
    if (consulta == &actual_ && consulta->respuesta == LlaveroEscritorio::Respuesta::NoHay && anterior_.paso == Paso::SinPedir) {
        anterior_.paso = Paso::Pedido;
        llavero_->LeeAnterior([this](LlaveroEscritorio::Respuesta r, const QByteArray& c) { AlLeer(&anterior_, r, c); });
    }
    Avanza();
}

bool AlmacenClave::TomaCerrojo()
{
    if (cerrojo_)
        return true;
    // El almacén es uno por usuario: el cerrojo, en su carpeta de ejecución
    // (solo suya), sin crear nada en la de la clave.
    QString carpeta = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    if (carpeta.isEmpty())
        carpeta = opciones_.carpeta;
    if (!QFileInfo(carpeta).isDir() && !CreaCarpetaPrivada(carpeta))
        return true;  // sin carpeta no hay con quién chocar por ella: se sigue sin cerrojo
    auto cerrojo = std::make_unique<QLockFile>(QDir(carpeta).filePath(QStringLiteral("quorel-clave.cerrojo")));
    // Un programa que murió con el cerrojo lo deja viejo: pasado esto se retira.
    cerrojo->setStaleLockTime(30000);
    if (!cerrojo->tryLock(0)) {
        if (cerrojo->error() == QLockFile::LockFailedError)
            return false;
        return true;  // no se puede ni crear (carpeta de solo lectura): sin cerrojo
    }
    cerrojo_ = std::move(cerrojo);
    return true;
}

void AlmacenClave::SueltaCerrojo()
{
    if (cerrojo_)
        cerrojo_->unlock();
    cerrojo_.reset();
}

void AlmacenClave::AlReleer(LlaveroEscritorio::Respuesta r, const QByteArray& clave)
{
    if (guardado_ != Paso::Pedido)
        return;
    // Otro programa se adelantó y la guardó: esa es la de todos. Nunca se
    // guarda otra encima.
    if (r == LlaveroEscritorio::Respuesta::Hallada && clave.size() == kLargoClaveSecreto) {
        ANOTA_DETALLE(RegistroSecretos, QStringLiteral("otro programa guardó ya la clave en el almacén: se usa esa"));
        actual_.respuesta = r;
        actual_.clave = clave;
        guardado_ = Paso::Contestado;
        SueltaCerrojo();
        Avanza();
        return;
    }
    if (r != LlaveroEscritorio::Respuesta::NoHay) {
        ANOTA_DETALLE(RegistroSecretos, QStringLiteral("el almacén no contestó al volver a leer: no se guarda nada en él"));
        guardado_ = Paso::Contestado;
        SueltaCerrojo();
        Avanza();
        return;
    }
    GuardaCandidata();
}

void AlmacenClave::Avanza()
{
    // Hace falta cifrar y el almacén no tiene la clave de este programa: con
    // el cerrojo tomado se le vuelve a preguntar (otro programa pudo guardarla
    // entretanto) y solo si sigue sin tenerla se le da la que ya protege
    // archivos, si la hay, para no cambiar de clave.
    if (quiereEscribir_ && guardado_ == Paso::SinPedir && actual_.paso == Paso::Contestado
        && actual_.respuesta == LlaveroEscritorio::Respuesta::NoHay && anterior_.paso == Paso::Contestado) {
        if (!TomaCerrojo()) {
            if (!reintentoPendiente_) {
                reintentoPendiente_ = true;
                const std::weak_ptr<int> vivo = vida_;
                QTimer::singleShot(50, [this, vivo] {
                    if (vivo.expired())
                        return;
                    reintentoPendiente_ = false;
                    Avanza();
                });
            }
        } else {
            guardado_ = Paso::Pedido;
            ReiniciaPlazo();
            llavero_->Lee([this](LlaveroEscritorio::Respuesta r, const QByteArray& c) { AlReleer(r, c); });
        }
    }
    AvisaListas();
}

void AlmacenClave::GuardaCandidata()
{
    {
        // Nadie más la guardó mientras se tenía el cerrojo.
        candidata_ = anterior_.Tiene() ? anterior_.clave : LeeArchivo();
        const QString cual = anterior_.Tiene() ? QStringLiteral("la clave de la versión 2.10")
            : candidata_.isEmpty()             ? QStringLiteral("una clave nueva")
                                               : QStringLiteral("la del archivo de clave");
        if (candidata_.isEmpty())
            candidata_ = ClaveSecretaNueva();
        if (candidata_.isEmpty()) {
            guardado_ = Paso::Contestado;
            SueltaCerrojo();
        } else {
            ANOTA_DETALLE(RegistroSecretos, QStringLiteral("guarda en el almacén del escritorio ") + cual);
            ReiniciaPlazo();
            llavero_->Guarda(candidata_, [this](bool guardada) {
                if (guardado_ != Paso::Pedido)
                    return;
                guardado_ = Paso::Contestado;
                guardada_ = guardada;
                SueltaCerrojo();
                ANOTA_DETALLE(RegistroSecretos,
                              guardada ? QStringLiteral("el almacén del escritorio guardó la clave")
                                       : QStringLiteral("el almacén del escritorio no guardó la clave"));
                Avanza();
            });
        }
    }
    Avanza();
}

void AlmacenClave::AvisaListas()
{
    const bool pendiente = actual_.paso == Paso::Pedido || anterior_.paso == Paso::Pedido || guardado_ == Paso::Pedido;
    if (!pendiente && plazo_ != 0 && reloj_) {
        reloj_->Cancela(plazo_);
        plazo_ = 0;
    }
    // Lo que ya contestó no se anuncia como espera.
    CancelaAvisos(false);

    QList<Espera> listas;
    for (auto it = esperas_.begin(); it != esperas_.end();) {
        if (EstaLista(it->uso)) {
            listas.append(std::move(*it));
            it = esperas_.erase(it);
        } else {
            ++it;
        }
    }
    const std::weak_ptr<int> vivo = vida_;
    for (const Espera& e : std::as_const(listas)) {
        if (e.conContexto && !e.contexto)
            continue;
        e.hecho();
        // Quien esperaba pudo llevarse este almacén por delante.
        if (vivo.expired())
            return;
    }
}

void AlmacenClave::ReiniciaPlazo()
{
    if (!reloj_)
        return;
    if (plazo_ != 0)
        reloj_->Cancela(plazo_);
    plazo_ = reloj_->Programa(opciones_.esperaMs, [this] {
        plazo_ = 0;
        ANOTA_AVISO(RegistroSecretos,
                    QStringLiteral("el almacén de secretos del escritorio no contestó en %1 ms: en esta "
                                   "sesión se usa el archivo de clave")
                        .arg(opciones_.esperaMs));
        // Lo que no contestó a tiempo cuenta como almacén ausente en esta sesión.
        for (Consulta* c : {&actual_, &anterior_})
            if (c->paso == Paso::Pedido) {
                c->paso = Paso::Contestado;
                c->respuesta = LlaveroEscritorio::Respuesta::Fallo;
            }
        if (guardado_ == Paso::Pedido)
            guardado_ = Paso::Contestado;
        SueltaCerrojo();
        Avanza();
    });
}

QByteArray AlmacenClave::ClaveDelEscritorio() const
{
    if (actual_.Tiene())
        return actual_.clave;
    if (actual_.paso != Paso::Contestado)
        return {};
    // La de la 2.10 sigue en el almacén aunque no se haya podido heredar.
    if (anterior_.Tiene())
        return anterior_.clave;
    if (guardado_ == Paso::Contestado && guardada_)
        return candidata_;
    return {};
}

QList<QByteArray> AlmacenClave::ClavesLectura()
{
    Prepara(Uso::Leer);
    QList<QByteArray> claves;
    const auto agrega = [&claves](const QByteArray& c) {
        if (!c.isEmpty() && !claves.contains(c))
            claves.append(c);
    };
    if (actual_.Tiene())
        agrega(actual_.clave);
    if (guardado_ == Paso::Contestado && guardada_)
        agrega(candidata_);
    if (anterior_.Tiene())
        agrega(anterior_.clave);
    // También la del archivo: los archivos guardados cuando no había almacén.
    agrega(LeeArchivo());
    for (const QString& carpeta : std::as_const(opciones_.otrasCarpetas)) {
        QByteArray otra = LeeClaveDe(QDir(carpeta).filePath(NombreArchivo()));
        agrega(otra);
        BorraSecreto(otra);
    }
    ANOTA_DETALLE(RegistroSecretos, QStringLiteral("%1 clave(s) con que probar a descifrar").arg(claves.size()));
    return claves;
}

bool AlmacenClave::EstaBloqueado() const
{
    return opciones_.usarEscritorio && actual_.paso == Paso::Contestado
        && actual_.respuesta == LlaveroEscritorio::Respuesta::Bloqueado;
}

QByteArray AlmacenClave::ClaveEscritura()
{
    if (!opciones_.usarEscritorio) {
        ANOTA_DETALLE(RegistroSecretos, QStringLiteral("se cifra con el archivo de clave (sin almacén del escritorio)"));
        return CreaArchivo();
    }
    const QByteArray delEscritorio = ClaveDelEscritorio();
    if (!delEscritorio.isEmpty()) {
        ANOTA_DETALLE(RegistroSecretos, QStringLiteral("se cifra con la clave del almacén del escritorio"));
        return delEscritorio;
    }
    // Con el llavero bloqueado no se sabe qué clave tiene: no se crea ninguna
    // (después del desbloqueo habría dos). Vale la del archivo, si ya la hay.
    if (EstaBloqueado()) {
        ANOTA_AVISO(RegistroSecretos, QStringLiteral("el llavero del escritorio está bloqueado: no se crea ninguna clave"));
        return LeeArchivo();
    }
    ANOTA_DETALLE(RegistroSecretos, QStringLiteral("se cifra con el archivo de clave: el almacén del escritorio no dio una"));
    // Sin respuesta útil del almacén, el archivo. Se crea antes de pedirle
    // nada para que, si contesta que no tiene clave, herede esta misma.
    const QByteArray archivo = CreaArchivo();
    Prepara(Uso::Escribir);
    return archivo;
}

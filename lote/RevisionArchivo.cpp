/*
 * Checks the .qrl files of an order before any board is touched. RevisaArchivoQrl tests the raw
 * file in a fixed order (exists, is a regular file, opens, size, read error, NUL bytes, INI line
 * shape, [Servidor] Servidor1, repeated sections or keys, known model) and returns at the first
 * test that fails, with a message that names the path. RevisaValoresQrl goes further and reads
 * every value through ArchivoConfiguracion once the key store can decrypt. Each RevisionQrl keeps
 * ok false until every test passes.
 */
#include "lote/RevisionArchivo.h"

#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>

#include "base/Controles.h"
#include "base/Formulario.h"
#include "base/TextosError.h"
#include "params/ModelosPlaca.h"
#include "persist/AlmacenClave.h"
#include "persist/ArchivoConfiguracion.h"
#include "persist/ArchivoIni.h"

namespace {
// Lo mismo que acepta la carga de la ventana.
constexpr qint64 kTamanoMaximo = 16 * 1024 * 1024;

QString Nativa(const QString& ruta) { return QDir::toNativeSeparators(ruta); }

// A model counts as known when it belongs to any of the Ethernet-only, WiFi or cellular families.
bool EsModeloConocido(const QString& m) { return EsModeloSoloEthernet(m) || EsModeloWifi(m) || EsModeloCelular(m); }

// Una línea que no es vacía, comentario, cabecera ni "clave=valor".
bool EsLineaRara(const QString& linea)
{
    const QString t = linea.trimmed();
    if (t.isEmpty() || t.startsWith(u';') || t.startsWith(u'#'))
        return false;
    // A line opening with '[' is odd only when it has no ']': "[WIFI" fails while "[WIFI]" passes;
    // any other line needs an '='.
    if (t.startsWith(u'['))
        return !t.contains(u']');
    return !t.contains(u'=');
}
}

RevisionQrl RevisaArchivoQrl(const QString& ruta)
{
    RevisionQrl r;
    const QFileInfo info(ruta);
    // Shared opening of every message below except the missing-file one, with the path in native
    // separators.
    const QString aviso = QStringLiteral("El archivo de configuración \"%1\" ").arg(Nativa(ruta));
    if (!info.exists()) {
        r.mensaje = QStringLiteral("No existe el archivo de configuración \"%1\".").arg(Nativa(ruta));
        return r;
    }
    if (info.isDir()) {
        r.mensaje = aviso + QStringLiteral("es una carpeta.");
        return r;
    }
    // Abrir una tubería para leerla espera, sin fin, a que alguien escriba.
    if (!info.isFile()) {
        r.mensaje = aviso + QStringLiteral("no es un archivo normal (es una tubería, un dispositivo o algo parecido).");
        return r;
    }
    QFile f(ruta);
    if (!f.open(QIODevice::ReadOnly)) {
        r.mensaje =
            aviso + QStringLiteral("no se puede leer: ") + TextoErrorArchivo(f.error(), f.errorString()) + QLatin1Char('.');
        return r;
    }
    // The size is checked before reading, so a file over 16 MiB is refused without being loaded
    // into memory.
    if (f.size() > kTamanoMaximo) {
        r.mensaje = aviso + QStringLiteral("es demasiado grande para ser una configuración.");
        return r;
    }
    // The read is capped one byte over the limit, so a file that grew after the size check still
    // cannot load an unbounded amount.
    const QByteArray bytes = f.read(kTamanoMaximo + 1);
    if (f.error() != QFileDevice::NoError) {
        r.mensaje =
            aviso + QStringLiteral("no se puede leer: ") + TextoErrorArchivo(f.error(), f.errorString()) + QLatin1Char('.');
        return r;
    }
    // A NUL byte marks binary data, which no INI text holds.
    if (bytes.contains('\0')) {
        r.mensaje = aviso + QStringLiteral("no es un archivo de configuración Quorel (tiene datos binarios).");
        return r;
    }
    const ArchivoIni ini = ArchivoIni::DesdeBytes(bytes);
    const QStringList& lineas = ini.Lineas();
    for (qsizetype i = 0; i < lineas.size(); ++i) {
        if (EsLineaRara(lineas.at(i))) {
            r.mensaje = aviso
                + QStringLiteral("está mal formado: la línea %1 no es ni una sección ni "
                                 "\"clave=valor\".")
                      .arg(i + 1);
            return r;
        }
    }
    // Todo archivo guardado por el programa trae el servidor principal.
    if (!ini.Tiene(QStringLiteral("Servidor"), QStringLiteral("Servidor1"))) {
        r.mensaje = aviso + QStringLiteral("no es una configuración Quorel: le falta [Servidor] Servidor1.");
        return r;
    }
    // Secciones o claves repetidas: la segunda se leería como si no estuviera.
    const QString motivo = MotivoNoEsConfiguracion(bytes);
    if (!motivo.isEmpty()) {
        r.mensaje = aviso + QStringLiteral("no sirve: ") + motivo + u'.';
        return r;
    }
    // An empty MOD is accepted. r.modelo is filled before the model test, so the caller also gets
    // an unknown model along with the message.
    r.modelo = ini.Lee(QStringLiteral("COMUNICADOR"), QStringLiteral("MOD"));
    if (!r.modelo.isEmpty() && !EsModeloConocido(r.modelo)) {
        r.mensaje = aviso + QStringLiteral("es de un modelo desconocido: \"%1\".").arg(r.modelo);
        return r;
    }
    r.ok = true;
    return r;
}

RevisionQrl RevisaValoresQrl(const QString& ruta, ArchivoConfiguracion& archivo, const std::function<void()>& espera,
                             Formulario* leido)
{
    AlmacenClave& almacen = archivo.Almacen();
    almacen.Prepara(AlmacenClave::Uso::Leer);
    // When the store cannot read yet, a local event loop runs until CuandoLista quits it; espera
    // is hooked to AvisaSiTarda only when it is given.
    if (!almacen.EstaLista(AlmacenClave::Uso::Leer)) {
        // Aún no se escucha a ninguna placa: esperar aquí no deja a nadie sin atender.
        QEventLoop bucle;
        if (espera)
            almacen.AvisaSiTarda(AlmacenClave::Uso::Leer, &bucle, espera);
        almacen.CuandoLista(AlmacenClave::Uso::Leer, &bucle, [&bucle] { bucle.quit(); });
        bucle.exec();
    }
    RevisionQrl r;
    Formulario propio;
    // Reads into the caller's formulario when one is passed; otherwise it reads into a local one
    // that is discarded.
    Formulario& registro = leido ? *leido : propio;
    const EstadoArchivo e = archivo.LeeConfiguracion(ruta, registro);
    r.modelo = registro.Texto(Control::ModeloPlaca);
    if (!e.ok) {
        r.mensaje = e.mensaje;
        return r;
    }
    // Programar contraseñas vacías creyendo que estaban en el archivo dejaría
    // la placa sin red.
    if (e.secretosIlegibles > 0) {
        r.mensaje = e.mensaje + QStringLiteral(" No se programa la placa.");
        return r;
    }
    r.ok = true;
    return r;
}

QString RevisaDestinoQrl(const QString& ruta)
{
    const QString motivo = MotivoDestinoNoSirve(ruta);
    // An empty reason means the destination can be written, and the empty string returned says so.
    if (motivo.isEmpty())
        return {};
    return QStringLiteral("No se puede guardar la configuración en \"%1\": %2.").arg(Nativa(ruta), motivo);
}

QString MensajeOtroModelo(const QString& ruta, const QString& modeloArchivo, const QString& modeloPlaca)
{
    return QStringLiteral("El archivo \"%1\" es de una placa %2 y la placa conectada es %3: no se programa.")
        .arg(Nativa(ruta), modeloArchivo, modeloPlaca);
}

#include "persist/ArchivoConfiguracion.h"

#include "base/Ajustes.h"
#include "base/Controles.h"
#include "base/RecorteBlancos.h"
#include "base/Registro.h"
#include "base/TextoImprimible.h"
#include "base/TextosError.h"
#include "base/Vista.h"
#include "link/Codigo1252.h"
#include "params/Catalogo.h"
#include "persist/AlmacenClave.h"
#include "persist/ArchivoIni.h"
#include "persist/FrasesSesion.h"
#include "persist/Secretos.h"
#include "tabs/ReglasValor.h"
#include "tabs/RevisionCampos.h"
#include "tabs/SecretosRetenidos.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QMap>
#include <QSaveFile>
#include <QSet>
#include <QStandardPaths>
#include <QTemporaryFile>

namespace {
// Un .qrl ocupa un par de kilobytes; algo mucho mayor no es una configuración
// y no vale la pena cargarlo entero en memoria.
constexpr qint64 kTamanoMaximo = 16 * 1024 * 1024;
// Lo que admite el sistema en cada parte de una ruta.
constexpr qsizetype kNombreMaximo = 255;
// Lo que ocupa, holgado, un archivo de configuración: lo que se prueba a
// escribir en el destino antes de leer la placa.
constexpr int kBytesPrueba = 4096;

ClaveQrl Id(const char* s, const char* c, QLatin1String campo) { return {s, c, campo, FormaClave::Identidad}; }
// Un campo secreto se guarda protegido; los demás, tal cual.
ClaveQrl Tx(const char* s, const char* c, QLatin1String campo)
{
    return {s, c, campo, Control::EsCampoSecreto(campo) ? FormaClave::Secreto : FormaClave::Texto};
}
ClaveQrl Pr(const char* s, const char* c, QLatin1String sia, QLatin1String talmo)
{
    return {s, c, sia, FormaClave::Protocolo, talmo, "SIA", "TALMO"};
}
ClaveQrl Mc(const char* s, const char* c, QLatin1String campo, const char* si, const char* no)
{
    return {s, c, campo, FormaClave::Marca, {}, si, no};
}
}

// El orden es el del archivo nuevo y el de la carga.
const QList<ClaveQrl>& ClavesQrl()
{
    static const QList<ClaveQrl> tabla = {
        Id("COMUNICADOR", "MOD", Control::ModeloPlaca),
        Id("COMUNICADOR", "MAC", Control::MacPlaca),
        Id("COMUNICADOR", "SQRL", Control::SerieQuorel),
        Id("COMUNICADOR", "SNE", Control::SerieKorva),
        Tx("Servidor", "Servidor1", Control::Servidor1),
        Tx("Servidor", "Puerto1", Control::Puerto1),
        Pr("Servidor", "Protocolo1", Control::RadioSia1, Control::RadioKorva1),
        Tx("Servidor", "Servidor2", Control::Servidor2),
        Tx("Servidor", "Puerto2", Control::Puerto2),
        Pr("Servidor", "Protocolo2", Control::RadioSia2, Control::RadioKorva2),
        Tx("Servidor", "Servidor3", Control::Servidor3),
        Tx("Servidor", "Puerto3", Control::Puerto3),
        Pr("Servidor", "Protocolo3", Control::RadioSia3, Control::RadioKorva3),
        Tx("Servidor", "KEEPALIVE", Control::KeepAlive),
        Mc("Red", "DHCP", Control::MarcaDhcp, "ON", "OFF"),
        Tx("Red", "IP", Control::DireccionIp),
        Tx("Red", "GW", Control::PuertaEnlace),
        Tx("Red", "DNSP", Control::DnsPrincipal),
        Tx("Red", "DNSS", Control::DnsSecundario),
        Tx("Red", "MSK", Control::MascaraSubred),
        Tx("NTP", "NTPS", Control::ServidorTiempo),
        Tx("NTP", "TZ", Control::ZonaHoraria),
        Tx("CUENTA", "CUENTA", Control::Cuenta),
        Tx("CUENTA", "COVE", Control::CodigoVerificacion),
        Mc("CUENTA", "REPA1", Control::MarcaCuentaParticion1, "SI", "NO"),
        Tx("SALIDA", "CODSAL1", Control::CodigoSalida1),
        Tx("SALIDA", "CODSAL2", Control::CodigoSalida2),
        Tx("ENTRADA", "CORE1", Control::CodigoReporteEntrada1),
        Tx("ENTRADA", "CODPA1", Control::ParticionEntrada1),
        Tx("ENTRADA", "CODZO1", Control::ZonaEntrada1),
        Tx("ENTRADA", "CORE2", Control::CodigoReporteEntrada2),
        Tx("ENTRADA", "CODPA2", Control::ParticionEntrada2),
        Tx("ENTRADA", "CODZO2", Control::ZonaEntrada2),
        Tx("CELULAR", "APN1", Control::Apn1),
        Tx("CELULAR", "USU1", Control::UsuarioApn1),
        Tx("CELULAR", "CONT1", Control::ClaveApn1),
        Tx("CELULAR", "APN2", Control::Apn2),
        Tx("CELULAR", "USU2", Control::UsuarioApn2),
        Tx("CELULAR", "CONT2", Control::ClaveApn2),
        Tx("WIFI", "SSID1", Control::Ssid1),
        Tx("WIFI", "CONT1", Control::ClaveWifi1),
        Tx("WIFI", "SSID2", Control::Ssid2),
        Tx("WIFI", "CONT2", Control::ClaveWifi2),
        Tx("BUS", "TECLADO", Control::DireccionTeclado),
        Tx("BUS", "CTAP2", Control::CuentaParticion2),
        Tx("BUS", "CTAP3", Control::CuentaParticion3),
        Tx("BUS", "CTAP4", Control::CuentaParticion4),
        Tx("BUS", "CTAP5", Control::CuentaParticion5),
        Tx("BUS", "CTAP6", Control::CuentaParticion6),
        Tx("BUS", "CTAP7", Control::CuentaParticion7),
        Tx("BUS", "CTAP8", Control::CuentaParticion8),
    };
    return tabla;
}

const ClaveQrl* BuscaClaveQrl(const QString& seccion, const QString& clave)
{
    for (const ClaveQrl& c : ClavesQrl())
        if (seccion.compare(QLatin1String(c.seccion), Qt::CaseInsensitive) == 0
            && clave.compare(QLatin1String(c.clave), Qt::CaseInsensitive) == 0)
            return &c;
    return nullptr;
}

const ClaveQrl* ClaveQrlDeControl(QLatin1String control)
{
    for (const ClaveQrl& c : ClavesQrl())
        if (c.campo == control || (c.forma == FormaClave::Protocolo && c.campo2 == control))
            return &c;
    return nullptr;
}

namespace {
QString L(const char* s) { return QString::fromLatin1(s); }

// Dato asociado del cifrado: la clave del archivo con su sección.
QByteArray Contexto(const ClaveQrl& e) { return QByteArray(e.seccion) + '/' + e.clave; }

QString Nativa(const QString& ruta) { return QDir::toNativeSeparators(ruta); }

// Fuera de lo que no cabe en el nombre de un archivo: separadores, comodines
// y controles. La cuenta y la MAC vienen de la placa o de otro archivo.
QString ParteDeNombre(const QString& texto)
{
    static const QString prohibidos = QStringLiteral("\\/:*?\"<>|");
    QString r;
    for (const QChar c : texto)
        if (c.unicode() >= 0x20 && !prohibidos.contains(c))
            r.append(c);
    return r;
}

// El motivo de un error de archivo, en español (el texto del sistema puede
// venir en inglés).
QString Motivo(const QFileDevice& f) { return TextoErrorArchivo(f.error(), f.errorString()); }

EstadoArchivo Falla(const QString& mensaje)
{
    EstadoArchivo e;
    e.mensaje = mensaje;
    return e;
}

// Que no parezca que el menú no hizo nada mientras el almacén no contesta.
void AvisaSiEspera(Entorno& e, const AlmacenClave& almacen, AlmacenClave::Uso uso)
{
    if (!almacen.EstaLista(uso))
        e.Registra(QStringLiteral("Archivo de configuración: esperando al almacén de claves del escritorio "
                                  "(desbloquéelo si lo pide)"));
}

bool LeeEntero(const QString& ruta, QByteArray* bytes, QString* motivo)
{
    QFile f(ruta);
    if (!f.open(QIODevice::ReadOnly)) {
        *motivo = QStringLiteral("no se puede leer: ") + TextoErrorArchivo(f.error(), f.errorString());
        return false;
    }
    if (f.size() > kTamanoMaximo) {
        *motivo = QStringLiteral("es demasiado grande para ser un archivo de configuración");
        return false;
    }
    *bytes = f.read(kTamanoMaximo + 1);
    if (bytes->size() > kTamanoMaximo) {
        *motivo = QStringLiteral("es demasiado grande para ser un archivo de configuración");
        return false;
    }
    if (f.error() != QFileDevice::NoError) {
        *motivo = QStringLiteral("no se puede leer: ") + TextoErrorArchivo(f.error(), f.errorString());
        return false;
    }
    return true;
}

// Las secciones que el programa escribe; un archivo que no tiene ninguna no es
// una configuración.
QSet<QString> SeccionesQrl()
{
    QSet<QString> r;
    for (const ClaveQrl& c : ClavesQrl())
        r.insert(QString::fromLatin1(c.seccion).toLower());
    return r;
}

// El archivo de ajustes activo, por cualquier camino que lleve a él (un
// enlace, una ruta relativa); también si aún no existe.
bool EsArchivoDeAjustes(const QFileInfo& destino)
{
    const QFileInfo ajustes(Ajustes::RutaDelUsuario());
    if (destino.exists() && ajustes.exists())
        return destino.canonicalFilePath() == ajustes.canonicalFilePath();
    return QDir::cleanPath(destino.absoluteFilePath()) == QDir::cleanPath(ajustes.absoluteFilePath());
}

// Qué significa un valor que no es ninguna de las palabras de su opción.
QString ProblemaDeOpcion(const ClaveQrl& e, const QString& valor)
{
    if (valor.isEmpty() || valor == L(e.si) || valor == L(e.no))
        return {};
    const QString cita = valor.size() > 40 ? QStringLiteral("el valor") : QStringLiteral("«%1»").arg(valor);
    // "ON u OFF": ante una o, la conjunción es u.
    const QString o = QString::fromLatin1(e.no).startsWith(u'O') ? QStringLiteral(" u ") : QStringLiteral(" o ");
    if (e.forma == FormaClave::Protocolo)
        return cita + QStringLiteral(" no es un protocolo: se espera ") + L(e.si) + o + L(e.no)
            + QStringLiteral(", en mayúsculas");
    return cita + QStringLiteral(" no vale: se espera ") + L(e.si) + o + L(e.no) + QStringLiteral(", en mayúsculas");
}
}

namespace {
// "[COMUNICADOR] SQRL (parámetro 021)": la clave del archivo y, si la lleva
// alguno, el parámetro de la placa del que sale su valor.
QString NombreConParametro(const ClaveQrl& e)
{
    for (const Parametro& par : CatalogoParametros())
        if (par.campo == e.campo)
            return e.Visible() + QStringLiteral(" (parámetro %1)").arg(par.indice);
    return e.Visible();
}

// Por qué un valor sin reglas de campo (la identidad de la placa, los
// códigos de salida) no se volvería a leer tal cual del archivo.
QString ProblemaSinRegla(const QString& valor)
{
    const QString cita = QStringLiteral("«%1»").arg(TextoImprimible(valor, false));
    for (qsizetype i = 0; i < valor.size(); ++i) {
        const QChar c = valor.at(i);
        if (c == QChar(u'\0'))
            return cita + QStringLiteral(" lleva un carácter nulo (el %1.º)").arg(i + 1);
        if (c == u'\r' || c == u'\n')
            return cita + QStringLiteral(" lleva un salto de línea");
        if (!EsCaracter1252(c))
            return cita + QStringLiteral(" lleva un carácter que no es de Windows-1252");
    }
    return {};
}

// Qué impediría volver a abrir el valor que se va a guardar; vacío si nada.
// Es lo mismo que mira la carga: lo que se guarda siempre se vuelve a abrir.
QString ProblemaAlGuardar(const ClaveQrl& e, const QString& valor)
{
    if (valor.isEmpty())
        return {};
    if (const ReglaValor* r = ReglaDeCampo(e.campo))
        return ProblemaDelValor(*r, NormalizaComoAlSalir(*r, valor));
    return ProblemaSinRegla(valor);
}
}

QString MotivoNoEsConfiguracion(const QByteArray& bytes, bool vacioVale)
{
    if (bytes.contains('\0'))
        return QStringLiteral("tiene datos binarios");
    const ArchivoIni ini = ArchivoIni::DesdeBytes(bytes);
    const QStringList& lineas = ini.Lineas();
    static const QSet<QString> conocidas = SeccionesQrl();
    // Dónde empezó cada sección y cada clave de las que el programa lee: una
    // segunda se leería como si no estuviera.
    QHash<QString, qsizetype> secciones;
    QHash<QString, qsizetype> claves;
    QString seccion;
    bool algunaLinea = false;
    for (qsizetype i = 0; i < lineas.size(); ++i) {
        QString nombre;
        switch (ArchivoIni::Clasifica(lineas.at(i), &nombre)) {
        case LineaIni::Vacia:
            break;
        case LineaIni::Comentario:
            algunaLinea = true;
            break;
        case LineaIni::Rara:
            return QStringLiteral("la línea %1 no es ni una sección ni «clave=valor»").arg(i + 1);
        case LineaIni::Seccion: {
            algunaLinea = true;
            seccion = nombre.toLower();
            if (!conocidas.contains(seccion))
                break;
            const auto antes = secciones.constFind(seccion);
            if (antes != secciones.constEnd())
                return QStringLiteral("la sección [%1] aparece dos veces (líneas %2 y %3)")
                    .arg(nombre)
                    .arg(*antes + 1)
                    .arg(i + 1);
            secciones.insert(seccion, i);
            break;
        }
        case LineaIni::Clave: {
            algunaLinea = true;
            if (!BuscaClaveQrl(seccion, nombre))
                break;
            const QString clave = seccion + u'/' + nombre.toLower();
            const auto antes = claves.constFind(clave);
            if (antes != claves.constEnd())
                return QStringLiteral("la clave %1 aparece dos veces (líneas %2 y %3)")
                    .arg(BuscaClaveQrl(seccion, nombre)->Visible())
                    .arg(*antes + 1)
                    .arg(i + 1);
            claves.insert(clave, i);
            break;
        }
        }
    }
    if (!algunaLinea && vacioVale)
        return {};
    if (secciones.isEmpty())
        return QStringLiteral("no tiene ninguna sección de una configuración Quorel ([Servidor], [Red], [CUENTA]...)");
    // Los nombres de sección son corrientes ([Red] lo tienen los ajustes de
    // este mismo programa y los de muchos otros): lo que dice que el archivo
    // es nuestro son nuestras claves dentro de ellas.
    if (claves.isEmpty())
        return QStringLiteral("no tiene ninguna clave de una configuración Quorel ([COMUNICADOR] MOD, [Servidor] "
                              "Servidor1, [Red] DHCP...)");
    return {};
}

QString MotivoDestinoNoSirve(const QString& ruta)
{
    if (ruta.isEmpty())
        return QStringLiteral("no se indicó el archivo");
    const QFileInfo info(ruta);
    if (info.isDir())
        return QStringLiteral("es una carpeta");
    if (ruta.endsWith(u'/') || ruta.endsWith(QDir::separator()) || info.fileName().isEmpty())
        return QStringLiteral("la ruta termina en una carpeta: falta el nombre del archivo");
    // Escribir en una tubería o un dispositivo no es guardar un archivo (y
    // puede no terminar nunca).
    if (info.exists() && !info.isFile())
        return QStringLiteral("no es un archivo normal (es una tubería, un dispositivo o algo parecido)");
    for (const QString& parte : QDir::cleanPath(info.absoluteFilePath()).split(u'/', Qt::SkipEmptyParts)) {
        if (QFile::encodeName(parte).size() > kNombreMaximo)
            return QStringLiteral("el nombre «%1…» es demasiado largo (%2 caracteres; el sistema admite %3)")
                .arg(parte.left(24))
                .arg(parte.size())
                .arg(kNombreMaximo);
    }
    // Los ajustes con que corre el programa no son una configuración aunque
    // se parezcan: escribir ahí llenaría de avisos cada arranque.
    if (EsArchivoDeAjustes(info))
        return QStringLiteral("es el archivo de ajustes de este programa; no se toca");
    // Un archivo que ya existe se actualiza en su sitio: tiene que ser una
    // configuración. Lo demás (una foto, unas notas, un plan) no se toca.
    if (info.exists()) {
        if (!info.isWritable())
            return QStringLiteral("no hay permiso para escribir en el archivo");
        QByteArray bytes;
        QString motivo;
        if (!LeeEntero(ruta, &bytes, &motivo))
            return QStringLiteral("el archivo que ya existe ") + motivo + QStringLiteral("; no se toca");
        motivo = MotivoNoEsConfiguracion(bytes, true);
        if (!motivo.isEmpty())
            return QStringLiteral("ya existe un archivo con ese nombre que no es una configuración Quorel (%1); no se toca")
                .arg(motivo);
    }
    // La carpeta que ya existe más cerca: ahí se escribirá (o se creará lo que falte).
    QString carpeta = info.absolutePath();
    while (!QFileInfo::exists(carpeta) && !QDir(carpeta).isRoot())
        carpeta = QFileInfo(carpeta).absolutePath();
    if (!QFileInfo(carpeta).isDir())
        return QStringLiteral("\"%1\" no es una carpeta").arg(Nativa(carpeta));
    // Se prueba de veras, con lo que ocupa un archivo de configuración, y no
    // queda nada: así un disco lleno, una carpeta sin permiso o un nombre que
    // el sistema no admite se ven antes de leer toda una placa.
    const QByteArray relleno(kBytesPrueba, ' ');
    if (carpeta == info.absolutePath()) {
        QSaveFile prueba(ruta);
        if (!prueba.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
            return Motivo(prueba);
        const bool escrito = prueba.write(relleno) == relleno.size() && prueba.error() == QFileDevice::NoError;
        const QString motivo = escrito ? QString() : Motivo(prueba);
        prueba.cancelWriting();
        return motivo;
    }
    QTemporaryFile prueba(QDir(carpeta).filePath(QStringLiteral(".quorel-prueba-XXXXXX")));
    if (!prueba.open())
        return Motivo(prueba);
    if (prueba.write(relleno) != relleno.size() || !prueba.flush())
        return Motivo(prueba);
    return {};
}

QString GetQuorelDataPath()
{
    const QString ruta =
        QDir(QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation)).filePath(QStringLiteral("Quorel"));
    QDir().mkpath(ruta);
    return ruta;
}

QString RemoveColonsFromMAC(const QString& mac) { return QString(mac).remove(QLatin1Char(':')); }

ArchivoConfiguracion::ArchivoConfiguracion(Entorno& e) : e_(e)
{
    conexion_ = QObject::connect(&e_.form, &Formulario::Cambiado, &e_.form, [this](const QString& control, Propiedad p) {
        if (p == Propiedad::Texto)
            AlCambiar(control);
    });
}

ArchivoConfiguracion::~ArchivoConfiguracion() { QObject::disconnect(conexion_); }

// Lo que el usuario escribe (o lo que lee de una placa) reemplaza a la
// contraseña retenida.
void ArchivoConfiguracion::AlCambiar(const QString& control)
{
    if (retenidos_.remove(control) > 0)
        PonSecretosRetenidos(e_.form, retenidos_.keys());
}

void ArchivoConfiguracion::RetieneIlegibles(const EstadoArchivo& estado)
{
    for (const ClaveQrl& e : ClavesQrl())
        if (e.forma == FormaClave::Secreto && !estado.noCargados.contains(QString(e.campo)))
            retenidos_.remove(e.campo);
    for (qsizetype i = 0; i < estado.ilegibles.size(); ++i)
        retenidos_.insert(estado.ilegibles.at(i), estado.protegidosIlegibles.value(i));
    PonSecretosRetenidos(e_.form, retenidos_.keys());
}

QString ArchivoConfiguracion::AvisoIlegibles(const EstadoArchivo& estado)
{
    QStringList claves;
    for (const QString& control : estado.ilegibles)
        if (const ClaveQrl* c = ClaveQrlDeControl(QLatin1String(control.toLatin1())))
            claves.append(c->Visible());
    return QStringLiteral("estas contraseñas protegidas no se pudieron recuperar: %1 (%2). Sus campos quedan vacíos; "
                          "mientras no las escriba de nuevo, no se envían a la placa y Guardar las deja en el archivo "
                          "tal como están.")
        .arg(claves.join(QStringLiteral(", ")), estado.causaIlegibles);
}

void ArchivoConfiguracion::PonAlmacenClave(std::unique_ptr<AlmacenClave> almacen) { almacen_ = std::move(almacen); }

FrasesSesion& ArchivoConfiguracion::Frases()
{
    if (!frases_)
        frases_ = std::make_shared<FrasesSesion>();
    return *frases_;
}

void ArchivoConfiguracion::PonFrases(std::shared_ptr<FrasesSesion> frases) { frases_ = std::move(frases); }

AlmacenClave& ArchivoConfiguracion::Almacen()
{
    if (!almacen_)
        almacen_ = std::make_unique<AlmacenClave>(AlmacenClave::DelUsuario(), &e_.reloj);
    return *almacen_;
}

QString ArchivoConfiguracion::NombrePropuesto() const
{
    if (!e_.cadena.cliente_tarjeta && e_.placa.Mac_Add.isEmpty())
        return QStringLiteral("config.qrl");
    const QString fecha = e_.reloj.FechaHora().date().toString(QStringLiteral("yyMMdd"));
    return ParteDeNombre(e_.Campo(Control::Cuenta)) + QLatin1Char('_') + ParteDeNombre(RemoveColonsFromMAC(e_.placa.Mac_Add))
        + QLatin1Char('_') + fecha + QStringLiteral(".qrl");
}

EstadoArchivo ArchivoConfiguracion::GuardaConfiguracion(const QString& ruta)
{
    const EstadoArchivo r = Guarda(ruta);
    if (!r.ok)
        ANOTA_DETALLE(RegistroArchivo, QStringLiteral("no se guardó: ") + r.mensaje);
    return r;
}

EstadoArchivo ArchivoConfiguracion::ExportaConfiguracion(const QString& ruta, const FraseSecreta& frase)
{
    return ExportaConfiguracion(ruta, frase, ParametrosFrase::Medidos());
}

EstadoArchivo ArchivoConfiguracion::ExportaConfiguracion(const QString& ruta, const FraseSecreta& frase,
                                                         const ParametrosFrase& parametros)
{
    const ClaveDerivada derivada = Frases().Deriva(frase, parametros);
    const std::shared_ptr<ClaveFrase> clave = derivada.clave;
    if (derivada.cancelada)
        return Falla(QStringLiteral("No se exportó la configuración: se canceló."));
    if (!clave)
        return Falla(QStringLiteral("No se pudo exportar la configuración a \"%1\": no hubo memoria para proteger las "
                                    "contraseñas con la frase; no se cambió nada.")
                         .arg(Nativa(ruta)));
    const SelladoFrase sellado{*clave, parametros};
    const EstadoArchivo r = Guarda(ruta, &sellado);
    if (!r.ok)
        ANOTA_DETALLE(RegistroArchivo, QStringLiteral("no se exportó: ") + r.mensaje);
    return r;
}

EstadoArchivo ArchivoConfiguracion::Guarda(const QString& ruta, const SelladoFrase* frase)
{
    if (ruta.isEmpty())
        return Falla(QStringLiteral("No se indicó el archivo donde guardar la configuración."));
    const QString aviso = (frase ? QStringLiteral("No se pudo exportar la configuración a \"%1\": ")
                                 : QStringLiteral("No se pudo guardar la configuración en \"%1\": "))
                              .arg(Nativa(ruta));
    QString motivo = MotivoDestinoNoSirve(ruta);
    if (!motivo.isEmpty())
        return Falla(aviso + motivo + u'.');
    const QFileInfo info(ruta);
    const QString carpeta = info.absolutePath();
    if (!QDir().mkpath(carpeta))
        return Falla(aviso + QStringLiteral("no se pudo crear la carpeta \"%1\".").arg(Nativa(carpeta)));

    // Un archivo que ya existe se actualiza: sus líneas ajenas se conservan.
    const bool habia = info.exists();
    QByteArray anterior;
    if (habia && !LeeEntero(ruta, &anterior, &motivo))
        return Falla(aviso + QStringLiteral("el archivo existente ") + motivo + QStringLiteral("; no se cambió."));
    // Entre la revisión y aquí pudo cambiar: un archivo ajeno nunca se toca.
    motivo = MotivoNoEsConfiguracion(anterior, true);
    if (!motivo.isEmpty())
        return Falla(aviso
                     + QStringLiteral("el archivo existente no es una configuración Quorel (%1); no se cambió.").arg(motivo));
    ArchivoIni ini = ArchivoIni::DesdeBytes(anterior);

    QByteArray clave;
    bool clavePedida = false;
    int protegidos = 0;
    EstadoArchivo hecho;
    // Lo que el programa no podría volver a abrir (lo que mandó una placa) se
    // guarda vacío y se dice: así el archivo siempre se abre.
    auto sinGuardar = [&hecho](const ClaveQrl& e, const QString& problema, const QString& queSeGuardo) {
        hecho.sinGuardar.append(e.Nombre());
        hecho.motivos.append(NombreConParametro(e) + QStringLiteral(": ") + problema + QStringLiteral("; ") + queSeGuardo + u'.');
    };
    for (const ClaveQrl& e : ClavesQrl()) {
        const QString campo = e.campo;
        QString valor;
        switch (e.forma) {
        case FormaClave::Identidad:
        case FormaClave::Texto: {
            valor = e_.Campo(campo);
            const QString problema = ProblemaAlGuardar(e, valor);
            if (!problema.isEmpty()) {
                sinGuardar(e, problema, QStringLiteral("se guardó vacío"));
                valor.clear();
            } else if (RecortaBlancosVista(valor).size() != valor.size()) {
                // El archivo no conserva los blancos de los extremos.
                sinGuardar(e, QStringLiteral("«%1» empieza o termina en blanco").arg(TextoImprimible(valor, false)),
                           QStringLiteral("se guardó sin esos blancos"));
                valor = RecortaBlancos(valor);
            }
            break;
        }
        case FormaClave::Protocolo:
            if (e_.form.Marcado(campo))
                valor = L(e.si);
            else if (e_.form.Marcado(e.campo2))
                valor = L(e.no);
            else
                continue;
            break;
        case FormaClave::Marca:
            valor = L(e_.form.Marcado(campo) ? e.si : e.no);
            break;
        case FormaClave::Secreto: {
            // Lo que no se pudo descifrar y nadie cambió vuelve tal cual.
            if (e_.Campo(campo).isEmpty() && retenidos_.contains(campo)) {
                valor = retenidos_.value(campo);
                ++protegidos;
                break;
            }
            const QString problema = ProblemaAlGuardar(e, e_.Campo(campo));
            if (!problema.isEmpty()) {
                sinGuardar(e, problema, QStringLiteral("se guardó vacía"));
                break;
            }
            QByteArray claro = e_.Campo(campo).toUtf8();
            // Para otro equipo se sellan también las vacías: no se sabe cuál
            // lo está, y una versión que no conoce la frase no carga el
            // código de acceso sellado (no cabe en sus 9 caracteres).
            if (frase) {
                valor = QString::fromLatin1(SellaConFrase(claro, Contexto(e), frase->clave));
                BorraSecreto(claro);
                ++protegidos;
                break;
            }
            // Un valor vacío no guarda nada que proteger.
            if (claro.isEmpty())
                break;
            if (!clavePedida) {
                clave = Almacen().ClaveEscritura();
                clavePedida = true;
            }
            if (clave.isEmpty()) {
                BorraSecreto(claro);
                if (Almacen().EstaBloqueado())
                    return Falla(aviso
                                 + QStringLiteral("El llavero del escritorio está bloqueado; desbloquéelo y vuelva a "
                                                  "guardar. No se cambió nada."));
                return Falla(aviso
                             + QStringLiteral("no se pudo obtener la clave de esta cuenta de usuario que "
                                              "protege las contraseñas; no se cambió nada."));
            }
            valor = QString::fromLatin1(CodificaSecreto(claro, Contexto(e), clave));
            BorraSecreto(claro);
            ++protegidos;
            break;
        }
        }
        ini.Escribe(L(e.seccion), L(e.clave), valor);
    }
    BorraSecreto(clave);
    // Un archivo para otro equipo lleva con qué derivar la clave; uno de esta
    // cuenta, nada de una frase anterior.
    ini.QuitaSeccion(L(kSeccionFrase));
    if (frase) {
        ini.Escribe(L(kSeccionFrase), L(kClaveDerivacion), frase->parametros.Texto());
        ini.Escribe(L(kSeccionFrase), L(kClaveComprobacion), QString::fromLatin1(ComprobacionFrase(frase->clave)));
    }

    // Todo o nada: se escribe aparte y se pone en el sitio del anterior de una
    // vez. Sin búfer, para que una escritura corta (disco lleno) se vea aquí:
    // el error de vaciar el búfer al cerrar no impide el reemplazo.
    const QString intacto =
        habia ? QStringLiteral("; el archivo anterior no cambió.") : QStringLiteral("; no se creó el archivo.");
    const QByteArray bytes = ini.ABytes();
    // La última red: lo que no se abriría no se escribe.
    motivo = MotivoNoEsConfiguracion(bytes);
    if (!motivo.isEmpty())
        return Falla(aviso + QStringLiteral("el resultado no se podría volver a abrir (%1)").arg(motivo) + intacto);
    QSaveFile salida(ruta);
    if (!salida.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
        return Falla(aviso + Motivo(salida) + intacto);
    if (salida.write(bytes) != bytes.size() || salida.error() != QFileDevice::NoError) {
        const QString error = Motivo(salida);
        salida.cancelWriting();
        return Falla(aviso + error + intacto);
    }
    if (!salida.commit())
        return Falla(aviso + Motivo(salida) + intacto);

    ANOTA_DETALLE(RegistroArchivo,
                  QStringLiteral("%1 %2: %3 bytes, %4 contraseña(s) protegida(s)%5%6")
                      .arg(frase ? QStringLiteral("exportado") : QStringLiteral("guardado"), Registro::Valor(Nativa(ruta)),
                           QString::number(bytes.size()), QString::number(protegidos),
                           frase ? QStringLiteral(" con una frase") : QString(),
                           anterior.isEmpty() ? QString() : QStringLiteral(", actualizando el que había")));
    hecho.ok = true;
    if (frase) {
        hecho.mensaje =
            QStringLiteral("Configuración exportada a \"%1\": sus contraseñas se abren con la frase en cualquier equipo.")
                .arg(Nativa(ruta));
        if (!hecho.motivos.isEmpty())
            hecho.mensaje += QStringLiteral("\nSalvo estos valores, que el programa no podría volver a abrir tal cual:\n")
                + hecho.motivos.join(u'\n');
        return hecho;
    }
    ultimoArchivo_ = QFileInfo(ruta).absoluteFilePath();
    hecho.mensaje = QStringLiteral("Configuración guardada en \"%1\".").arg(Nativa(ruta));
    if (!hecho.motivos.isEmpty())
        hecho.mensaje = QStringLiteral("Configuración guardada en \"%1\", salvo estos valores, que el programa no podría "
                                       "volver a abrir tal cual:\n")
                            .arg(Nativa(ruta))
            + hecho.motivos.join(u'\n');
    return hecho;
}

EstadoArchivo ArchivoConfiguracion::LeeConfiguracion(const QString& ruta, Formulario& registro)
{
    const EstadoArchivo r = Lee(ruta, registro);
    if (!r.ok)
        ANOTA_DETALLE(RegistroArchivo, QStringLiteral("no se leyó: ") + r.mensaje);
    return r;
}

const ClaveFrase* ArchivoConfiguracion::ClaveDeFrase(const ArchivoIni& ini, const QString& ruta, QString* motivo)
{
    const QString seccion = L(kSeccionFrase);
    if (!ini.Tiene(seccion, L(kClaveDerivacion))) {
        *motivo = QStringLiteral("las contraseñas están protegidas con una frase, pero falta la sección [%1]").arg(seccion);
        return nullptr;
    }
    const std::optional<ParametrosFrase> p = ParametrosFrase::DeTexto(ini.Lee(seccion, L(kClaveDerivacion)), motivo);
    if (!p)
        return nullptr;
    const QByteArray comprobacion = ACodigo1252(ini.Lee(seccion, L(kClaveComprobacion)));
    if (!EsSecretoDeFrase(comprobacion)) {
        *motivo = QStringLiteral("falta la comprobación de la frase ([%1] %2)").arg(seccion, L(kClaveComprobacion));
        return nullptr;
    }
    return Frases().Clave(
        *p, [&comprobacion](const ClaveFrase& c) { return EsComprobacionDe(comprobacion, c); }, u'"' + Nativa(ruta) + u'"',
        motivo);
}

EstadoArchivo ArchivoConfiguracion::Lee(const QString& ruta, Formulario& registro)
{
    const QFileInfo info(ruta);
    const QString aviso = QStringLiteral("No se pudo cargar la configuración de \"%1\": ").arg(Nativa(ruta));
    if (ruta.isEmpty() || !info.exists())
        return Falla(QStringLiteral("No existe el archivo de configuración \"%1\".").arg(Nativa(ruta)));
    if (info.isDir())
        return Falla(aviso + QStringLiteral("es una carpeta."));
    // Una tubería o un dispositivo no se abren: leerlos puede no terminar nunca.
    if (!info.isFile())
        return Falla(aviso + QStringLiteral("no es un archivo normal (es una tubería, un dispositivo o algo parecido)."));
    QByteArray bytes;
    QString motivo;
    if (!LeeEntero(ruta, &bytes, &motivo))
        return Falla(aviso + QStringLiteral("el archivo %1.").arg(motivo));
    motivo = MotivoNoEsConfiguracion(bytes);
    if (!motivo.isEmpty())
        return Falla(aviso + QStringLiteral("no es un archivo de configuración Quorel: %1.").arg(motivo));
    const ArchivoIni ini = ArchivoIni::DesdeBytes(bytes);

    EstadoArchivo hecho;
    // Cada problema con la posición de su clave en la tabla: salen en el orden del archivo.
    QMap<qsizetype, QString> problemas;
    QList<QByteArray> claves;
    bool clavesPedidas = false;
    // Antes de pedir las claves, que vuelven a preguntar a un llavero bloqueado.
    const bool bloqueado = Almacen().EstaBloqueado();
    const ClaveFrase* claveFrase = nullptr;
    int presentes = 0, enClaro = 0, recuperados = 0, conFrase = 0;
    for (const ClaveQrl& e : ClavesQrl()) {
        const QString campo = e.campo;
        const QString valor = ini.Lee(L(e.seccion), L(e.clave));
        if (ini.Tiene(L(e.seccion), L(e.clave)))
            ++presentes;
        switch (e.forma) {
        case FormaClave::Identidad:
        case FormaClave::Texto:
            registro.PonTexto(campo, valor);
            break;
        case FormaClave::Protocolo:
        case FormaClave::Marca: {
            // Exacto: "sia" no es "SIA". Una palabra que no es de la opción
            // no se puede dejar de lado como si no estuviera.
            const QString problema = ProblemaDeOpcion(e, valor);
            if (!problema.isEmpty()) {
                problemas.insert(&e - ClavesQrl().constData(), e.Visible() + QStringLiteral(": ") + problema + u'.');
                hecho.noCargados.append(campo);
                if (e.forma == FormaClave::Protocolo)
                    hecho.noCargados.append(e.campo2);
            }
            registro.PonMarcado(campo, valor == L(e.si));
            if (e.forma == FormaClave::Protocolo)
                registro.PonMarcado(e.campo2, valor == L(e.no));
            break;
        }
        case FormaClave::Secreto: {
            const QByteArray guardado = ACodigo1252(valor);
            if (EsSecretoDeFrase(guardado)) {
                // Sin la frase correcta no se carga nada: ni las contraseñas
                // ni el resto, que sin ellas dejaría la placa sin red.
                QString motivoFrase;
                if (!claveFrase)
                    claveFrase = ClaveDeFrase(ini, ruta, &motivoFrase);
                if (!claveFrase)
                    return Falla(aviso + motivoFrase + QStringLiteral("; no se cargó nada."));
                std::optional<QByteArray> claro = AbreConFrase(guardado, Contexto(e), *claveFrase);
                if (!claro) {
                    problemas.insert(&e - ClavesQrl().constData(),
                                     e.Visible() + QStringLiteral(": el valor protegido con la frase está alterado."));
                    registro.PonTexto(campo, QString());
                    break;
                }
                registro.PonTexto(campo, QString::fromUtf8(*claro));
                BorraSecreto(*claro);
                ++conFrase;
                break;
            }
            if (!EsSecretoProtegido(guardado)) {
                registro.PonTexto(campo, valor);
                if (!valor.isEmpty())
                    ++enClaro;
                break;
            }
            if (!clavesPedidas) {
                claves = Almacen().ClavesLectura();
                clavesPedidas = true;
            }
            bool recuperado = false;
            for (const QByteArray& c : claves) {
                SecretoLeido s = DecodificaSecreto(guardado, Contexto(e), c);
                if (s.forma == FormaSecreto::Protegido) {
                    registro.PonTexto(campo, QString::fromUtf8(s.texto));
                    BorraSecreto(s.texto);
                    recuperado = true;
                    ++recuperados;
                    break;
                }
            }
            // De otra cuenta o alterado: el campo queda vacío, nunca con el texto
            // cifrado, que se guarda aparte para devolverlo tal cual.
            if (!recuperado) {
                registro.PonTexto(campo, QString());
                ++hecho.secretosIlegibles;
                hecho.ilegibles.append(campo);
                hecho.protegidosIlegibles.append(valor);
            }
            break;
        }
        }
    }
    if (hecho.secretosIlegibles > 0)
        hecho.causaIlegibles = bloqueado
            ? QStringLiteral("El llavero del escritorio está bloqueado; desbloquéelo y vuelva a abrir el archivo")
            : claves.isEmpty()
            ? QStringLiteral("no hay ninguna clave de esta cuenta de usuario con que descifrarlas")
            : QStringLiteral("el archivo se guardó en otra cuenta de usuario, con una clave que ya no está, o se alteró");
    for (QByteArray& c : claves)
        BorraSecreto(c);

    // Cada valor queda como al salir de su campo (una zona 9 es 009); lo que
    // el teclado de la ventana nunca habría dejado escribir, o lo que no
    // viaja en una trama, no entra por un archivo. La palabra que no es de una
    // opción ya se dijo: los radios que deja sin marcar no son otro problema.
    NormalizaCampos(registro);
    for (const ProblemaCampo& p : RevisaCampos(registro)) {
        const ClaveQrl* clave = ClaveQrlDeControl(p.control);
        const qsizetype posicion = clave ? clave - ClavesQrl().constData() : ClavesQrl().size();
        if (!problemas.contains(posicion)) {
            problemas.insert(posicion, (clave ? clave->Visible() : QString(p.control)) + QStringLiteral(": ") + p.mensaje + u'.');
            hecho.noCargados.append(p.control);
        }
    }
    if (!problemas.isEmpty()) {
        hecho.motivos = problemas.values();
        hecho.mensaje =
            QStringLiteral("El archivo de configuración \"%1\" no se cargó porque estos valores no sirven:\n").arg(Nativa(ruta))
            + hecho.motivos.join(u'\n');
        return hecho;
    }

    ANOTA_DETALLE(
        RegistroArchivo,
        QStringLiteral("leído %1: %2 bytes, %3 de %4 claves; contraseñas: %5 protegida(s) recuperada(s), %6 ilegible(s), "
                       "%7 en claro, %8 con frase")
            .arg(Registro::Valor(Nativa(ruta)), QString::number(bytes.size()), QString::number(presentes),
                 QString::number(ClavesQrl().size()), QString::number(recuperados), QString::number(hecho.secretosIlegibles),
                 QString::number(enClaro), QString::number(conFrase)));
    hecho.ok = true;
    hecho.mensaje = QStringLiteral("Configuración cargada de \"%1\".").arg(Nativa(ruta));
    if (hecho.secretosIlegibles > 0)
        hecho.mensaje += QStringLiteral(" %1 contraseña(s) protegida(s) no se pudieron recuperar y quedaron vacías "
                                        "(%2).")
                             .arg(hecho.secretosIlegibles)
                             .arg(hecho.causaIlegibles);
    return hecho;
}

void CopiaConfiguracion(const Formulario& de, Formulario& a, const QStringList& omitidos)
{
    for (const ClaveQrl& e : ClavesQrl()) {
        const QString campo = e.campo;
        if (omitidos.contains(campo))
            continue;
        switch (e.forma) {
        case FormaClave::Identidad:
            break;
        case FormaClave::Texto:
        case FormaClave::Secreto:
            a.PonTexto(campo, de.Texto(campo));
            break;
        case FormaClave::Protocolo:
            // Ninguno marcado: el archivo no decía nada que se entienda y los
            // radios se quedan como estaban.
            if (de.Marcado(campo)) {
                a.PonMarcado(e.campo2, false);
                a.PonMarcado(campo, true);
            } else if (de.Marcado(e.campo2)) {
                a.PonMarcado(campo, false);
                a.PonMarcado(e.campo2, true);
            }
            break;
        case FormaClave::Marca:
            a.PonMarcado(campo, de.Marcado(campo));
            break;
        }
    }
}

EstadoArchivo ArchivoConfiguracion::CargaConfiguracion(const QString& ruta)
{
    // Primero aparte: un archivo que no se puede leer no toca ningún campo.
    Formulario registro;
    const EstadoArchivo estado = LeeConfiguracion(ruta, registro);
    if (!estado.ok)
        return estado;
    // Cada cambio pasa por el formulario, así que los manejadores de los
    // campos corren como si el usuario lo hubiera tecleado.
    CopiaConfiguracion(registro, e_.form);
    RetieneIlegibles(estado);
    ultimoArchivo_ = QFileInfo(ruta).absoluteFilePath();
    return estado;
}

EstadoArchivo ArchivoConfiguracion::CargaLoQueSirva(const QString& ruta)
{
    Formulario registro;
    EstadoArchivo estado = LeeConfiguracion(ruta, registro);
    // Sin claves nombradas, el archivo entero no sirve: nada se toca.
    if (!estado.ok && estado.noCargados.isEmpty())
        return estado;
    CopiaConfiguracion(registro, e_.form, estado.noCargados);
    RetieneIlegibles(estado);
    ultimoArchivo_ = QFileInfo(ruta).absoluteFilePath();
    if (!estado.ok)
        estado.mensaje = QStringLiteral("De \"%1\" se cargó todo menos estos valores, que no sirven; sus campos "
                                        "se quedan como estaban:\n")
                             .arg(Nativa(ruta))
            + estado.motivos.join(u'\n');
    return estado;
}

void ArchivoConfiguracion::SaveFormDataWithDialog()
{
    // El almacén de claves del escritorio se consulta mientras el usuario
    // elige el archivo; si aún no contestó (quizá pide desbloquearse), se
    // guarda cuando conteste, sin detener la ventana.
    Almacen().Prepara(AlmacenClave::Uso::Escribir);
    QString ruta = e_.vista.PideArchivoGuardar(GetQuorelDataPath(), NombrePropuesto());
    if (ruta.isEmpty())
        return;
    if (QFileInfo(ruta).suffix().isEmpty())
        ruta += QStringLiteral(".qrl");
    AvisaSiEspera(e_, Almacen(), AlmacenClave::Uso::Escribir);
    Almacen().CuandoLista(AlmacenClave::Uso::Escribir, nullptr, [this, ruta] {
        const EstadoArchivo e = GuardaConfiguracion(ruta);
        if (!e.ok || !e.sinGuardar.isEmpty())
            e_.vista.Mensaje(e.mensaje);
        if (e.ok)
            DiceDondeQuedo(e.mensaje);
    });
}

bool ArchivoConfiguracion::RechazaAbrir()
{
    const QString motivo = motivoNoAbrir_ ? motivoNoAbrir_() : QString();
    if (motivo.isEmpty())
        return false;
    e_.vista.Mensaje(motivo);
    return true;
}

void ArchivoConfiguracion::LoadFormDataWithDialog()
{
    if (RechazaAbrir())
        return;
    Almacen().Prepara(AlmacenClave::Uso::Leer);
    const QString ruta = e_.vista.PideArchivoAbrir(GetQuorelDataPath());
    if (ruta.isEmpty() || !QFileInfo::exists(ruta))
        return;
    AbreConfiguracion(ruta);
}

void ArchivoConfiguracion::AbreConfiguracion(const QString& ruta)
{
    // También tras el diálogo o la espera de la clave: mientras tanto pudo
    // arrancar una secuencia.
    if (RechazaAbrir())
        return;
    Almacen().Prepara(AlmacenClave::Uso::Leer);
    AvisaSiEspera(e_, Almacen(), AlmacenClave::Uso::Leer);
    Almacen().CuandoLista(AlmacenClave::Uso::Leer, nullptr, [this, ruta] {
        if (RechazaAbrir())
            return;
        const EstadoArchivo e = CargaLoQueSirva(ruta);
        // La frase sirvió para este archivo; el siguiente la vuelve a pedir.
        Frases().Olvida();
        if (!e.ok && e.noCargados.isEmpty()) {
            e_.vista.Mensaje(e.mensaje);
            return;
        }
        // Un solo cuadro con todo lo que no quedó en los campos.
        QStringList aviso;
        if (!e.ok)
            aviso.append(e.mensaje);
        if (e.secretosIlegibles > 0) {
            aviso.append(QStringLiteral("De \"%1\": ").arg(Nativa(ruta)) + AvisoIlegibles(e));
            e_.Registra(QStringLiteral("Archivo de configuración: %1 contraseña(s) protegida(s) no se pudieron "
                                       "recuperar y quedaron vacías")
                            .arg(e.secretosIlegibles));
        }
        if (!aviso.isEmpty())
            e_.vista.Mensaje(aviso.join(QStringLiteral("\n\n")));
    });
}

void ArchivoConfiguracion::ExportaConDialogo()
{
    QString ruta = e_.vista.PideArchivoGuardar(GetQuorelDataPath(), NombrePropuesto());
    if (ruta.isEmpty() || !pideNueva_)
        return;
    if (QFileInfo(ruta).suffix().isEmpty())
        ruta += QStringLiteral(".qrl");
    const std::unique_ptr<FraseSecreta> frase = pideNueva_();
    if (!frase)
        return;
    const EstadoArchivo e = ExportaConfiguracion(ruta, *frase);
    if (e.ok)
        DiceDondeQuedo(e.mensaje);
    e_.vista.Mensaje(e.mensaje);
}

void ArchivoConfiguracion::DiceDondeQuedo(const QString& mensaje)
{
    // La primera línea dice dónde; el resto, lo que no se guardó, ya va en el cuadro.
    const QString linea = mensaje.section(u'\n', 0, 0);
    e_.Registra(linea);
    e_.form.PonEstado(kPanelResultado, linea);
}

bool ArchivoConfiguracion::Pulsa(const QString& control)
{
    if (control == Control::MenuExportar) {
        ExportaConDialogo();
        return true;
    }
    if (control == Control::MenuGuardar) {
        SaveFormDataWithDialog();
        return true;
    }
    if (control == Control::MenuAbrir) {
        LoadFormDataWithDialog();
        return true;
    }
    return false;
}

#pragma once
// Archivos de configuración .qrl (INI, CR LF, Windows-1252): guardar lo que
// muestran los campos y volver a cargarlo. Cargar solo toca los campos; nada
// llega a la placa hasta que el usuario envía.
#include <QHash>
#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>

#include "base/Entorno.h"
#include "persist/FraseArchivo.h"
class AlmacenClave;
class ArchivoIni;
class FrasesSesion;

// Carpeta "Quorel" de los documentos del usuario; la crea si falta.
QString GetQuorelDataPath();
QString RemoveColonsFromMAC(const QString& mac);

// Cómo se guarda cada clave del .qrl y qué control la muestra.
enum class FormaClave {
    Identidad,  // se guarda, nunca se carga en el formulario
    Texto,
    Protocolo,  // par de radios: "SIA" / "TALMO"
    Marca,      // casilla: si / no
    Secreto,    // texto protegido con la clave del usuario
};

struct ClaveQrl {
    const char* seccion;
    const char* clave;
    QLatin1String campo;
    FormaClave forma = FormaClave::Texto;
    QLatin1String campo2 = {};  // Protocolo: el radio de TALMO
    const char* si = nullptr;   // Marca: marcada; Protocolo: el primer radio ("SIA")
    const char* no = nullptr;   // Marca: sin marcar; Protocolo: el segundo radio ("TALMO")
    QString Nombre() const { return QString::fromLatin1(seccion) + u'/' + QString::fromLatin1(clave); }
    // Como se ve en el archivo, para los mensajes: "[Servidor] Puerto1".
    QString Visible() const { return u'[' + QString::fromLatin1(seccion) + QStringLiteral("] ") + QString::fromLatin1(clave); }
};

// Todas las claves, en el orden del archivo.
const QList<ClaveQrl>& ClavesQrl();
// Sin distinguir mayúsculas; nullptr si no existe.
const ClaveQrl* BuscaClaveQrl(const QString& seccion, const QString& clave);
// La clave que guarda un control (también el segundo radio de un protocolo).
const ClaveQrl* ClaveQrlDeControl(QLatin1String control);
// Pasa al formulario lo que trae un registro leído de un archivo, campo a
// campo, como si se tecleara (la identidad no se carga). Los campos de
// omitidos se quedan como estaban.
void CopiaConfiguracion(const Formulario& de, Formulario& a, const QStringList& omitidos = {});
// Por qué unos bytes no son un archivo .qrl que el programa entienda (datos
// binarios, líneas que no son de un INI, ninguna clave de la configuración en
// su sección, una sección o una clave repetida); vacío si lo son. Un archivo vacío o de
// solo blancos vale si vacioVale: donde se va a guardar no hay nada que
// estropear.
QString MotivoNoEsConfiguracion(const QByteArray& bytes, bool vacioVale = false);
// Por qué no se puede guardar una configuración en esa ruta, en minúscula y
// sin punto; vacío si se puede. Solo archivos normales y nunca el archivo de
// ajustes activo; uno que ya existe tiene que ser una configuración (se
// actualiza en su sitio) o queda sin tocar. Prueba de veras a escribir junto al destino, sin dejar nada: un
// disco lleno, una carpeta sin permiso o un nombre que el sistema no admite
// se ven antes de leer toda una placa. Lo usan Guardar y quorel leer.
QString MotivoDestinoNoSirve(const QString& ruta);

// Resultado de guardar o cargar sin diálogo. El mensaje, en español, nunca
// lleva el valor de una contraseña ni del código de acceso.
struct EstadoArchivo {
    bool ok = false;
    QString mensaje;
    int secretosIlegibles = 0;  // contraseñas protegidas que no se pudieron recuperar
    // Cargar: los campos (controles) cuyo valor del archivo no sirve, cada
    // uno con su línea en el mensaje. Guardar: las claves que no se guardaron
    // tal cual porque el programa no las podría volver a abrir.
    QStringList noCargados;
    QStringList sinGuardar;
    QStringList motivos;  // una línea por clave: qué le pasa
    // Cargar: las contraseñas protegidas que no se pudieron recuperar (sus
    // campos), el valor protegido de cada una tal como está en el archivo, y
    // por qué no se pudieron recuperar.
    QStringList ilegibles;
    QStringList protegidosIlegibles;
    QString causaIlegibles;
};

class ArchivoConfiguracion {
public:
    explicit ArchivoConfiguracion(Entorno& e);
    ~ArchivoConfiguracion();

    // Menú "Archivo": Guardar y Abrir, con sus diálogos. Si la clave espera al
    // almacén del escritorio, guardar o cargar ocurre cuando este contesta.
    void SaveFormDataWithDialog();
    void LoadFormDataWithDialog();
    // Lo que hace Abrir con el archivo elegido, con sus mensajes; también para
    // el archivo con que se arranca la ventana (doble clic en un .qrl).
    void AbreConfiguracion(const QString& ruta);
    // Archivo > Exportar para otro equipo...: dónde, y la frase nueva (que
    // pide quien registró PonPeticionFraseNueva).
    void ExportaConDialogo();
    // El panel de la barra de estado (el cuarto) que dice cómo acabó lo último.
    static constexpr int kPanelResultado = 3;
    void PonPeticionFraseNueva(std::function<std::unique_ptr<FraseSecreta>()> pide) { pideNueva_ = std::move(pide); }
    // Por qué no se puede cargar un archivo en el formulario ahora (vacío si
    // se puede): mientras una secuencia lee o escribe la placa, lo cargado
    // se mezclaría con lo que va y viene. Lo registra quien sabe si corre una.
    void PonMotivoNoAbrir(std::function<QString()> motivo) { motivoNoAbrir_ = std::move(motivo); }
    // Guardar1, Abrir1 y Exportar1; false si el control no es suyo.
    bool Pulsa(const QString& control);

    // Sin diálogo (línea de órdenes). Guardar actualiza un archivo existente
    // en su sitio y lo reemplaza de una vez: si algo falla, el anterior queda
    // intacto. Nunca escribe lo que el programa no podría volver a abrir: un
    // valor así (lo que mande una placa) se guarda vacío y se nombra en
    // sinGuardar y en el mensaje, con ok en true. Cargar no toca ningún campo
    // si el archivo no existe o no pasa la revisión de LeeConfiguracion: todo
    // o nada.
    EstadoArchivo GuardaConfiguracion(const QString& ruta);
    EstadoArchivo CargaConfiguracion(const QString& ruta);
    // Lo que hace Abrir en la ventana: carga cada campo que se puede, como al
    // teclearlo, y deja como estaban los que no (nombrados en noCargados y en
    // el mensaje, con ok en false). Un archivo que no es una configuración no
    // toca nada.
    EstadoArchivo CargaLoQueSirva(const QString& ruta);
    // Lo que dice el archivo, en un registro aparte (con la identidad y las
    // contraseñas ya descifradas); el formulario no se toca. Cada valor queda
    // como al salir de su campo (tabs/RevisionCampos.h) y pasa las reglas de
    // lo tecleado y los valores de cada opción; si algo no las pasa, ok queda
    // en false, el mensaje nombra cada clave que falla y noCargados sus
    // campos: el resto del registro se puede usar campo a campo.
    EstadoArchivo LeeConfiguracion(const QString& ruta, Formulario& registro);

    // Para otro equipo: como GuardaConfiguracion, pero cada contraseña (también
    // las vacías) se sella con la clave que sale de la frase, con la sal y los
    // parámetros en la sección [FRASE]. La frase no se comprueba aquí: quien
    // la pide rechaza antes una débil (MotivoFraseDebil).
    EstadoArchivo ExportaConfiguracion(const QString& ruta, const FraseSecreta& frase);
    EstadoArchivo ExportaConfiguracion(const QString& ruta, const FraseSecreta& frase, const ParametrosFrase& parametros);

    // "Cuenta_MAC_aammdd.qrl" con placa conectada o MAC conocida; si no, "config.qrl".
    QString NombrePropuesto() const;

    // El último archivo cargado en los campos o guardado desde ellos en esta
    // sesión (ruta absoluta); vacío si ninguno.
    const QString& UltimoArchivo() const { return ultimoArchivo_; }

    // De dónde sale la clave que protege las contraseñas (pruebas, línea de órdenes).
    void PonAlmacenClave(std::unique_ptr<AlmacenClave> almacen);
    AlmacenClave& Almacen();
    // Las frases de los archivos protegidos con una frase: quien abre los
    // archivos registra en ellas cómo pedirla. Se comparten entre los archivos
    // de un lote para preguntar una sola vez.
    FrasesSesion& Frases();
    void PonFrases(std::shared_ptr<FrasesSesion> frases);

private:
    void DiceDondeQuedo(const QString& mensaje);
    struct SelladoFrase {
        const ClaveFrase& clave;
        const ParametrosFrase& parametros;
    };
    EstadoArchivo Guarda(const QString& ruta, const SelladoFrase* frase = nullptr);
    // Lo que se cargó en los campos: las contraseñas que no se pudieron
    // recuperar quedan retenidas hasta que el usuario las escriba.
    void RetieneIlegibles(const EstadoArchivo& estado);
    void AlCambiar(const QString& control);
    // Una línea del cuadro de Abrir con las contraseñas que no se recuperaron.
    static QString AvisoIlegibles(const EstadoArchivo& estado);
    EstadoArchivo Lee(const QString& ruta, Formulario& registro);
    const ClaveFrase* ClaveDeFrase(const ArchivoIni& ini, const QString& ruta, QString* motivo);

    Entorno& e_;
    std::unique_ptr<AlmacenClave> almacen_;
    std::shared_ptr<FrasesSesion> frases_;
    std::function<std::unique_ptr<FraseSecreta>()> pideNueva_;
    std::function<QString()> motivoNoAbrir_;
    bool RechazaAbrir();
    QString ultimoArchivo_;
    // Campo -> valor protegido tal como estaba en el archivo.
    QHash<QString, QString> retenidos_;
    QMetaObject::Connection conexion_;
};

#pragma once
// Ajustes del programa: una sola tabla de claves con su valor por omisión y
// lo que admite cada una. Se leen de un archivo INI (QUOREL_AJUSTES o
// ~/.config/Quorel/ajustes.ini), de modo que una empresa instaladora cambia
// servidores y código de fábrica sin recompilar, y las pruebas mueven puertos
// y tiempos a loopback.
//
// Nada se corrige en silencio: un valor que no sirve se informa nombrando la
// clave y diciendo qué valor se usa en su lugar, y un archivo que no se puede
// leer se informa como tal (rigen entonces todos los valores por omisión, y
// con ellos la difusión a toda la red).
#include <QHash>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <optional>

enum class Clave {
    DireccionEscucha,        // dirección del servidor de placas
    PuertoTcp,               // puerto al que se conectan las placas
    PuertoUdp,               // puerto de búsqueda y orden de conexión
    DifusionGeneral,         // destino de difusión general
    DifusionSubred,          // enviar también a la difusión de la subred
    PausaMs,                 // pausa entre respuesta y siguiente petición
    PausaLargaMs,            // pausa de 032 a 053 en la lectura global
    AckMs,                   // plazo de confirmación de escritura
    EsperaIdentificacionMs,  // de la ventana de espera al inicio de la identificación
    EsperaLimiteMs,          // cierre de la ventana de espera
    EsperaConexionMs,        // espera de conexión tras "Conectar"
    BusquedaMs,              // duración de la búsqueda de placas
    EscaneoWifiMs,           // cuenta atrás del escaneo WiFi
    PruebaWifiMs,            // plazo de la prueba de red WiFi
    ServidorPrincipal,       // servidor principal por omisión
    ServidorTiempo,          // servidor de tiempo por omisión
    CodigoFabrica,           // código de acceso de fábrica de las placas
    HistorialConexion,       // conexión libpq del historial de la empresa; vacía: no hay
    HistorialTecnico,        // quién trabaja; vacío: el usuario del sistema
    HistorialEquipo,         // el nombre de este PC; vacío: el del sistema
};

// La cadena de conexión con cualquier contraseña que lleve cambiada por
// asteriscos, para mensajes y registro.
QString OcultaContrasenaConexion(const QString& conexion);

// Lo que hubo que decir al leer el archivo de ajustes.
struct InformeAjustes {
    QString ruta;
    // El archivo existe (o se nombró con QUOREL_AJUSTES) y no se pudo leer:
    // no se usó nada de él.
    bool ilegible = false;
    // Una línea por problema, cada una con la clave (o la línea) y el valor
    // que se usa en su lugar.
    QStringList problemas;

    bool Vacio() const { return problemas.isEmpty(); }
    // Todo en un texto para un mensaje, una línea por problema.
    QString Texto() const;
};

class Ajustes {
public:
    // Valores por omisión, sin archivo.
    Ajustes();
    // Lee el archivo indicado sobre los valores por omisión. Un archivo que no
    // existe solo es un problema si debeExistir (lo nombró el usuario).
    static Ajustes DesdeArchivo(const QString& ruta, InformeAjustes* informe = nullptr, bool debeExistir = false);
    // El archivo del usuario o el que indique QUOREL_AJUSTES (que debe existir).
    static Ajustes DelUsuario(InformeAjustes* informe = nullptr);
    static QString RutaDelUsuario();

    QVariant Valor(Clave c) const;
    int Entero(Clave c) const { return Valor(c).toInt(); }
    QString Texto(Clave c) const { return Valor(c).toString(); }
    bool Logico(Clave c) const { return Valor(c).toBool(); }
    // Sin comprobar: las pruebas y las opciones ya comprobadas lo usan.
    void Pon(Clave c, const QVariant& v) { valores_.insert(int(c), v); }

    static QString NombreClave(Clave c);
    static QVariant PorOmision(Clave c);
    // El valor de la clave escrito como texto (en el archivo o en una opción),
    // o nullopt si no es de su tipo o está fuera de su rango.
    static std::optional<QVariant> Interpreta(Clave c, const QString& texto);
    // Lo que admite la clave, para los mensajes: "un puerto entre 1 y 65535".
    static QString Admite(Clave c);

private:
    QHash<int, QVariant> valores_;
};

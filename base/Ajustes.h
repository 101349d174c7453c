#pragma once
// Ajustes del programa: una sola tabla de claves con su valor por omisión.
// Se leen de un archivo INI (QUOREL_AJUSTES o ~/.config/Quorel/ajustes.ini),
// de modo que una empresa instaladora cambia servidores y código de fábrica
// sin recompilar, y las pruebas mueven puertos y tiempos a loopback.
#include <QHash>
#include <QString>
#include <QVariant>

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
};

class Ajustes {
public:
    // Valores por omisión, sin archivo.
    Ajustes();
    // Lee el archivo indicado (si existe) sobre los valores por omisión.
    static Ajustes DesdeArchivo(const QString& ruta);
    // El archivo del usuario o el que indique QUOREL_AJUSTES.
    static Ajustes DelUsuario();
    static QString RutaDelUsuario();

    QVariant Valor(Clave c) const;
    int Entero(Clave c) const { return Valor(c).toInt(); }
    QString Texto(Clave c) const { return Valor(c).toString(); }
    bool Logico(Clave c) const { return Valor(c).toBool(); }
    void Pon(Clave c, const QVariant& v) { valores_.insert(int(c), v); }

    static QString NombreClave(Clave c);
    static QVariant PorOmision(Clave c);

private:
    QHash<int, QVariant> valores_;
};

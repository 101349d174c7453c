#pragma once
// Opciones de la línea de órdenes de quorel, analizadas sin efectos.
#include <QString>
#include <QStringList>
#include <optional>

// Códigos de salida documentados en la ayuda y el README.
enum CodigoSalida {
    SalidaHecho = 0,
    SalidaUso = 1,
    SalidaSinPlaca = 2,
    SalidaCodigoRechazado = 3,
    SalidaEscrituraFallida = 4,
    SalidaArchivo = 5,
};

enum class Orden { Ninguna, Ayuda, Buscar, Leer, Programar, Fabrica, WifiEscanear, WifiProbar, Lote };
enum class Llegada { Ninguna, Mac, Cualquiera, Directo };

struct Opciones {
    Orden orden = Orden::Ninguna;
    QString archivo;             // leer, programar, lote
    int redWifi = 0;             // wifi probar 1|2
    Llegada llegada = Llegada::Ninguna;
    QString mac;
    std::optional<QString> codigo;
    std::optional<int> puertoTcp;
    std::optional<int> puertoUdp;
    QString difusion;
    QString red;                 // buscar --red
    double segundos = 3;         // buscar --segundos
    double espera = 30;          // --espera
    double esperaIdentificacion = 13;
    bool json = false;
    bool si = false;
};

struct ResultadoOpciones {
    Opciones opciones;
    QString error;               // vacío si todo bien
};

ResultadoOpciones AnalizaOpciones(const QStringList& argumentos);  // sin el nombre del programa
QString TextoAyuda();

#pragma once
// Opciones de la línea de órdenes de quorel, analizadas sin efectos.
#include <QDate>
#include <QString>
#include <QStringList>
#include <optional>

#include "lote/CodigoSalida.h"

enum class Orden {
    Ninguna,
    Ayuda,
    Version,
    Buscar,
    Leer,
    Programar,
    Comparar,
    Fabrica,
    WifiEscanear,
    WifiProbar,
    Lote,
    Historial,
    Exportar
};

struct Opciones {
    Orden orden = Orden::Ninguna;
    QString ordenAyuda;  // con --help tras una orden: la ayuda de esa orden
    QString archivo;     // leer, programar, comparar, lote, exportar
    QString destino;     // exportar
    // Dónde está la frase de los archivos para otro equipo (nunca la frase
    // misma: en la línea de órdenes la vería cualquiera que liste procesos).
    QString fraseArchivo;
    int redWifi = 0;  // wifi probar 1|2
    Llegada llegada = Llegada::Ninguna;
    QString mac;  // normalizada: "00:1A:2B:3C:4D:5E"; en historial, el filtro
    std::optional<QString> codigo;
    std::optional<int> puertoTcp;
    std::optional<int> puertoUdp;
    QString difusion;
    QString red;          // dirección del PC en la red de las placas
    double segundos = 3;  // duración de la búsqueda
    double espera = 30;   // --espera
    double esperaIdentificacion = 13;
    double esperaRespuesta = 10;  // silencio de la placa que se da por perdida
    QDate desde;                  // historial: desde ese día
    bool csv = false;
    bool central = false;     // historial: el de toda la empresa
    bool pendientes = false;  // historial: lo que espera para enviarse
    bool json = false;
    bool si = false;
    bool verboso = false;
    bool verificar = false;        // programar, lote: leer después y comparar
    bool soloDiferencias = false;  // programar, lote: leer antes y escribir solo lo que difiere
};

struct AnalisisOpciones {
    Opciones opciones;
    QString error;  // vacío si todo bien
};

AnalisisOpciones AnalizaOpciones(const QStringList& argumentos);  // sin el nombre del programa
// La de todas las órdenes, o la de una (su nombre).
QString TextoAyuda(const QString& orden = QString());
QString TextoVersion();
// El límite de las opciones en segundos (--espera, --segundos...): un día.
constexpr double kSegundosMaximos = 86400;

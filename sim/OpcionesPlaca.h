#pragma once
// Opciones de la placa simulada y su línea de órdenes. Todos los tiempos se
// pueden acortar para las pruebas.
#include <QHash>
#include <QString>
#include <QStringList>

#include "link/Trama.h"
#include "sim/AlmacenParametros.h"
#include "sim/FallosPlaca.h"

class Ajustes;

struct TiemposPlaca {
    int retardoRespuestaMs = 20;   // de la petición a la respuesta
    int retardoEscaneoMs = 2000;   // lo que tarda en buscar redes (047)
    int retardoPruebaMs = 5000;    // lo que tarda en probar una red (062, 063)
    int retardoOrdenMs = 300;      // de la orden de conexión al intento
    int reintentoMs = 1000;        // entre intentos de conexión
    int reintentoTotalMs = 60000;  // cuánto insiste antes de rendirse
    int plazoConexionMs = 5000;    // lo que espera cada intento
    int reinicioMs = 3000;         // reinicio tras perder la conexión directa
};

struct OpcionesPlaca {
    IdentidadPlaca identidad;

    // Conexión directa a un programa con dirección fija.
    bool directo = false;
    QString host = QStringLiteral("127.0.0.1");
    quint16 puerto = 9880;  // también el de la orden de conexión

    // Escucha de la búsqueda y de las órdenes de conexión.
    bool escuchaUdp = false;
    QString hostUdp = QStringLiteral("0.0.0.0");
    quint16 puertoUdp = 5000;
    QString ipAnunciada;  // la IP de la respuesta a la búsqueda; vacía: se deduce
    // Puerto UDP del programa, al que va la respuesta a la búsqueda. 0: el de
    // la escucha, como una placa de verdad (que escucha y contesta en el mismo);
    // si la escucha tomó un puerto cualquiera, el de búsqueda de los ajustes.
    quint16 puertoPcUdp = 0;
    bool respondeAlOrigen = false;  // contesta al puerto de origen del datagrama

    QString estado;    // archivo JSON del almacén
    QString registro;  // archivo de registro; vacío: stderr

    QString redes;                            // lista de escaneo, "SSID,nivel|..."
    QHash<QString, QString> resultadoPrueba;  // "062"/"063" -> texto fijo
    bool vacioEsEscritura = false;            // "#idx[]" de un parámetro escribible es una escritura vacía
    bool unaVez = false;                      // termina cuando se cierra su primera conexión
    ReglaCrc reglaCrc = ReglaCrc::Bytes;      // cómo calcula y comprueba el CRC de las tramas

    TiemposPlaca tiempos;
    FallosPlaca fallos;
};

enum class ResultadoOpciones { Seguir, Ayuda, Version, Error };

// Analiza argumentos (el primero es el nombre del programa). Los puertos por
// omisión y el código de fábrica salen de los ajustes. En Error, mensaje dice
// por qué; en Ayuda y en Version, mensaje trae el texto que se muestra.
ResultadoOpciones AnalizaOpciones(const QStringList& argumentos, const Ajustes& ajustes, OpcionesPlaca* opciones,
                                  QString* mensaje);
QString TextoAyudaPlaca(const Ajustes& ajustes);
QString TextoVersionPlaca();

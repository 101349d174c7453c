#pragma once
// Los parámetros tal como los guarda la placa: qué modelos los tienen, cómo
// acepta una escritura y con qué valor sale de fábrica. Es la vista del
// firmware, no la del programa: el simulador no consulta el catálogo del
// programa para que las pruebas de uno contra otro comparen dos fuentes.
#include <QString>
#include <QStringList>

#include "params/Catalogo.h"  // enum Familia

enum class TipoParametroPlaca {
    Texto,        // se guarda lo que llega; "NULL" lo vacía
    Interruptor,  // llega ON/OFF, se guarda y se lee 1/0
    Protocolo,    // llega SIA/TALMO, se guarda y se lee 0/1
    Identidad,    // solo lectura: modelo, firmware, serie, MAC...
    Escaneo,      // 047: la lista de redes que ve la placa
    PruebaRed,    // 062/063: resultado de probar la red guardada
};

struct ParametroPlaca {
    QString indice;
    unsigned familias;
    TipoParametroPlaca tipo;
    bool secreto;          // nunca aparece en claro en el registro
    QString valorFabrica;  // los de identidad y los que dependen de ajustes se ponen aparte
};

const QList<ParametroPlaca>& ParametrosPlaca();
const ParametroPlaca* BuscaParametroPlaca(const QString& indice);

// Familias del modelo por su código exacto; un código desconocido es solo Ethernet.
unsigned FamiliasDeModelo(const QString& modelo);
bool EsModeloConocido(const QString& modelo);
QStringList ModelosConocidos();

// ¿Tiene este modelo el parámetro?
bool ExisteEnPlaca(const QString& indice, const QString& modelo);
bool EsSecretoPlaca(const QString& indice);
// Tres dígitos decimales, como viajan en la trama.
bool EsIndiceValido(const QString& indice);

// Índices con nombre propio en el firmware.
namespace IndicePlaca {
inline const QString Servidor = QStringLiteral("001");
inline const QString ServidorTiempo = QStringLiteral("013");
inline const QString Codigo = QStringLiteral("016");
inline const QString Modelo = QStringLiteral("017");
inline const QString Firmware = QStringLiteral("018");
inline const QString Serie = QStringLiteral("021");
inline const QString Mac = QStringLiteral("022");
inline const QString SerieKorva = QStringLiteral("036");
inline const QString Ssid1 = QStringLiteral("045");
inline const QString Clave1 = QStringLiteral("046");
inline const QString Escaneo = QStringLiteral("047");
inline const QString Ssid2 = QStringLiteral("048");
inline const QString Clave2 = QStringLiteral("049");
inline const QString Prueba1 = QStringLiteral("062");
inline const QString Prueba2 = QStringLiteral("063");
}

#pragma once
// Lo que queda de una operación hecha con una placa: qué se hizo, con qué
// placa, cuándo, cuánto tardó, si salió bien y qué valores viajaron, en los
// términos del catálogo (índice, ficha, campo). Ninguna contraseña ni el
// código de acceso viajan aquí en claro: de cada secreto quedan un resumen
// con clave (para saber si es el mismo que otra vez) y su forma protegida
// (para volver a abrirlo como configuración), nunca el texto.
#include <QByteArray>
#include <QDateTime>
#include <QList>
#include <QMetaType>
#include <QString>

enum class TipoOperacion {
    LecturaGlobal,
    ProgramacionGlobal,
    Fabrica,  // reinicio a valores de fábrica
    LecturaFicha,
    EnvioFicha,
    EnvioGrupo,  // un servidor, el keep alive o una red WiFi sola
    PruebaWifi,
    Comparacion,       // la placa frente a un archivo
    EnvioDiferencias,  // solo los parámetros en que la placa difería
    Verificacion,      // la lectura que comprueba lo que se acaba de programar
};

enum class SentidoValor {
    Leido,     // lo contestó la placa
    Escrito,   // se le escribió
    Esperado,  // lo que decía el archivo con que se comparó
};

struct ValorOperacion {
    QString indice;  // "001".."063"
    QString ficha;   // la ficha del catálogo
    QString campo;   // el control que lo muestra; vacío si ninguno
    QString significado;
    SentidoValor sentido = SentidoValor::Leido;
    QString valor;            // tal como viajó; vacío en un secreto
    bool confirmado = false;  // escrito: la placa lo confirmó
    bool secreto = false;
    QString huella;     // secreto: resumen con clave, en hexadecimal
    QString protegido;  // secreto: forma protegida ("QRL-CIFRADO-1:...")
};

struct RegistroOperacion {
    QDateTime inicio;  // hora local del equipo al empezar
    qint64 duracionMs = 0;
    QString programa;  // "ventana", "quorel", "lote"
    TipoOperacion tipo = TipoOperacion::LecturaGlobal;
    QString detalle;  // la ficha, o la red de una prueba WiFi
    QString mac;
    QString modelo;
    QString serie;
    QString firmware;
    QString ip;
    bool correcta = false;
    QString mensaje;
    QString archivo;
    QList<ValorOperacion> valores;
};
Q_DECLARE_METATYPE(RegistroOperacion)

// Con qué dato asociado se protege cada secreto guardado en el historial: un
// valor copiado a otro campo no se descifra.
inline QByteArray ContextoSecretoHistorial(const QString& campo) { return QByteArrayLiteral("historial/") + campo.toUtf8(); }

// Cómo acabó una operación, para mostrarlo: una comparación que llegó al
// final con diferencias es un resultado, no un fallo; una operación que el
// usuario detuvo consta como tal.
enum class ResultadoOperacion { Correcta, Fallida, Detenida, ConDiferencias };
// El comienzo del mensaje de una operación detenida con "Detener".
inline const QString kMensajeDetenida = QStringLiteral("Detenida por el usuario.");
// El mensaje de una comparación sin diferencias.
inline const QString kMensajeSinDiferencias = QStringLiteral("Sin diferencias.");
ResultadoOperacion ResultadoDe(const RegistroOperacion& r);
QString TextoResultadoOperacion(ResultadoOperacion resultado);  // "Correcta", "Fallida", "Detenida", "Con diferencias"

// Nombre estable de cada tipo (el que se guarda) y el texto que se muestra.
QString ClaveTipoOperacion(TipoOperacion tipo);
bool TipoOperacionDeClave(const QString& clave, TipoOperacion* tipo);
QString TextoTipoOperacion(TipoOperacion tipo);
QString ClaveSentidoValor(SentidoValor sentido);
bool SentidoValorDeClave(const QString& clave, SentidoValor* sentido);
QString TextoSentidoValor(SentidoValor sentido);

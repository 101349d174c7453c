#pragma once
// El catálogo de parámetros de la placa: una sola tabla con índice, ficha,
// significado, campo, conversión desde y hacia la placa, regla del vacío,
// familias de modelos y si es de solo lectura. Cadenas, archivo, valores de
// fábrica la consultan; nadie más repite lo que dice. (El simulador lleva
// su propia tabla: es la placa, y así las pruebas cruzan dos fuentes.)
#include <QList>
#include <QString>

#include "base/Entorno.h"
#include "base/RecorteBlancos.h"

class EnlacePlaca;

// Qué representa un valor vacío en cada sentido.
enum class Vacio {
    Ninguna,         // "NULL" se muestra tal cual; vacío se escribe como []
    NullAmbos,       // "NULL" vacía el campo; vacío se escribe "NULL"
    NullLectura,     // "NULL" vacía el campo; vacío se escribe como []
    CerosEscritura,  // "NULL" se muestra tal cual; vacío se escribe "0000"
};

// Familias de modelos: E todas, W WiFi, C celular, D bus de datos.
enum Familia : unsigned { FamiliaE = 1, FamiliaW = 2, FamiliaC = 4, FamiliaD = 8 };

// Cómo se convierte el valor.
enum class Conversion {
    Texto,           // el texto tal cual
    TextoRecortado,  // hacia la placa, sin blancos en los extremos
    Dhcp,            // "1" marca, otro valor desmarca; escribe ON/OFF
    Interruptor,     // "1" marca, "0" desmarca, otro deja; escribe ON/OFF
    Protocolo,       // "0" primer radio, "1" segundo; escribe SIA/TALMO o nada
    ZonaHoraria,     // "(UTC" + valor + ")"; escribe caracteres 5 a 10
    CodigoAcceso,    // 016
    KeepAlive,       // 061, con el mínimo de 5
    Identidad,       // solo lectura, campos de identidad
    Especial,        // 047, 062, 063: los atiende su ficha
};

struct Parametro {
    QString indice;  // "001".."063"
    QString ficha;   // nombre de la ficha (TabSheet)
    QString significado;
    QString campo;         // control que lo muestra (Control::RadioSia1 para el par SIA/KORVA)
    QString campoAlterno;  // segundo radio del par, si lo hay
    Conversion conversion;
    Vacio vacio;
    unsigned familias;
    bool soloLectura;
    QString identidad = {};  // campo de identidad del programador (ModeloTarjeta, Serie...), si lo hay
};

const QList<Parametro>& CatalogoParametros();
const Parametro* BuscaParametro(const QString& indice);
// ¿Puede verse su valor en el registro de soporte? Solo los parámetros del
// catálogo cuyo campo no es secreto: un índice desconocido tampoco.
bool EsValorVisibleEnRegistro(const QString& indice);
// ¿Existe el parámetro en un modelo de este código?
bool ExisteEnModelo(const Parametro& parametro, const QString& modelo);

// Valor que se escribe en la placa para el índice, tomado de los campos en
// este momento. enviar queda en false cuando no se envía nada (protocolo sin
// radio marcado o parámetro de solo lectura).
QString ValorParaPlaca(Formulario& form, const QString& indice, bool* enviar = nullptr);
// Lo mismo sin tocar los campos: el Keep Alive por debajo del mínimo da el
// mínimo, pero el campo queda como estaba. Dos registros con el mismo valor
// en el cable dejarían la placa igual (así se comparan).
QString ValorEnCable(const Formulario& form, const QString& indice, bool* enviar = nullptr);
// Guarda en su campo el valor recibido para el índice, con la conversión y
// la regla del vacío del catálogo. El campo es el del formulario, o el del
// registro aparte mientras corre una lectura aparte.
void GuardaDesdePlaca(Entorno& e, const QString& indice, const QString& valor);
// Lo mismo sobre un registro aparte (un Formulario que no es el de la
// ventana): lo que deja en los campos un valor leído de la placa o, con
// escrito, uno que se le escribió ("ON", "SIA", "-06:00", "NULL"...). Así se
// rehace una configuración a partir de lo que viajó. false si el índice no
// tiene un campo que lo guarde (identidad, escaneo, prueba WiFi).
bool PonValorEnRegistro(Formulario& registro, const QString& indice, const QString& valor, bool escrito);
// "send X": Variable_actual := X y escribe X con ValorParaPlaca. false si no
// se envió nada.
bool EnviaParametro(Entorno& e, EnlacePlaca& enlace, const QString& indice);

// Valor mínimo del Keep Alive, en segundos.
constexpr int KEEPALIVE_MINIMO = 5;
// Sube el Keep Alive al mínimo si hace falta (también al salir del campo).
void AjustaKeepAliveMinimo(Formulario& form);
// Lo que se escribe como Keep Alive: el campo, ya en su mínimo.
QString ValorKeepAlive(Formulario& form);

// Índice de tres cifras de un número ("%.3d": 53 da "053").
QString IndiceParametro(int numero);

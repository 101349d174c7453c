#pragma once
// Las reglas de los valores de los campos de las fichas, en una sola tabla:
// cuántos caracteres admite cada campo, cuáles, si pasan a mayúsculas, qué
// forma toma su valor al salir del campo y qué parámetro lo lleva a la placa.
// La ventana filtra con ella lo que se teclea, se pega o se suelta; la
// revisión de una configuración entera (tabs/RevisionCampos.h) la aplica a lo
// que llega de un archivo o de un plan, que nunca pasó por el teclado.
//
// Lo que llega de fuera se trata como si se hubiera tecleado: se completa como
// al salir del campo (ceros a la izquierda, el mínimo del keep alive,
// mayúsculas) y solo se rechaza lo que el teclado nunca habría dejado escribir
// o lo que no viaja en una trama. Un puerto 0 o una IP rara se pueden teclear:
// los miran las órdenes de envío, como con lo tecleado. Así la copia de una
// placa siempre se vuelve a abrir.
//
// Un valor vacío no rompe ninguna regla: que un campo obligatorio no esté
// vacío lo miran las órdenes de envío, cada una con su mensaje.
#include <QAnyStringView>
#include <QLatin1String>
#include <QList>
#include <QString>

// Qué caracteres admite el campo.
enum class Caracteres {
    Transmisibles,  // los que viajan tal cual en una trama: sin "]", CR ni LF, de Windows-1252
    Digitos,        // 0-9
    Hexadecimales,  // 0-9 A-F; al teclear también a-f, que pasan a mayúsculas
    Ninguno,        // no se teclea: se elige de una lista
};

// Qué es el valor, para completarlo como al salir del campo y para lo que
// solo se elige de una lista.
enum class Forma {
    Libre,
    Puerto,          // cifras
    PuertoOpcional,  // cifras, o "NULL": sin puerto, como lo lee la placa
    Ipv4SinDhcp,     // una dirección, que solo se usa con DHCP apagado
    Cuenta,          // cifras hexadecimales, en mayúsculas
    Cifras,          // `maximo` cifras: al salir se completa con ceros a la izquierda
    KeepAlive,       // segundos: al salir, lo que no llega a KEEPALIVE_MINIMO pasa a serlo
    ZonaHoraria,     // "(UTC" + signo o blanco + hh:mm + ")" y, si se quiere, los lugares
};

struct ReglaValor {
    QLatin1String control;
    int maximo;  // largo máximo; 0: sin más límite que el de la trama
    Caracteres caracteres;
    bool mayusculas;  // lo tecleado pasa a mayúsculas
    Forma forma;
    const char* indice;  // parámetro que lo lleva a la placa
};

// El tope de las flechas del keep alive.
constexpr int kKeepAliveMaximo = 32767;

// Todos los campos que van a la placa, en el orden de las fichas.
const QList<ReglaValor>& ReglasValor();
// nullptr si el campo no tiene reglas.
const ReglaValor* ReglaDeCampo(QAnyStringView control);

// Pares de radios de los que a lo sumo uno puede estar marcado (el protocolo
// de cada servidor).
struct OpcionExclusiva {
    QLatin1String primera;
    QLatin1String segunda;
};
const QList<OpcionExclusiva>& OpcionesExclusivas();

// ¿Se puede teclear, pegar o soltar este carácter en el campo? (Las
// minúsculas hexadecimales sí: pasan a mayúsculas.)
bool AdmiteAlTeclear(const ReglaValor& regla, QChar c);
// Lo más largo que se puede teclear; 0 si nada limita.
int LargoMaximoAlTeclear(const ReglaValor& regla);
// Largo máximo al teclear del campo; 0 si no tiene o no está en la tabla.
int LargoMaximoAlTeclear(QAnyStringView control);

// El valor no vacío como queda al salir del campo: con ceros a la izquierda
// hasta su largo (particiones, zonas, códigos de reporte, teclado), el
// mínimo del keep alive y las cifras hexadecimales en mayúsculas. Lo demás,
// igual. Un valor que ni así se podría teclear no se arregla aquí.
QString NormalizaComoAlSalir(const ReglaValor& regla, const QString& valor);

// Qué tiene el valor que el teclado nunca habría dejado escribir en el campo
// (un carácter que el campo no admite, más largo de lo que cabe), que no
// viaja en una trama (un "]", un salto de línea, un carácter nulo o fuera de
// Windows-1252) o que no es de la lista del campo; en español y en minúscula,
// listo para ir detrás del nombre del campo o de su clave; vacío si se puede
// usar. Se mira el valor ya normalizado (NormalizaComoAlSalir). Nunca cita el
// valor de un campo secreto.
QString ProblemaDelValor(const ReglaValor& regla, const QString& valor);

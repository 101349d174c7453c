#pragma once
// Las reglas de los valores de los campos de las fichas, en una sola tabla:
// cuántos caracteres admite cada campo, cuáles, si pasan a mayúsculas, qué
// forma debe tener su valor y qué parámetro lo lleva a la placa. La ventana
// filtra con ella lo que se teclea, se pega o se suelta; la revisión de una
// configuración entera (tabs/RevisionCampos.h) la aplica a lo que llega de un
// archivo o de un plan, que nunca pasó por el teclado.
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

// Qué forma tiene un valor que no está vacío.
enum class Forma {
    Libre,
    Puerto,          // 1 a 65535
    PuertoOpcional,  // 1 a 65535, o "0000" y "NULL": sin puerto, como lo escribe y lo lee la placa
    Ipv4SinDhcp,     // cuatro números (192.168.1.10) mientras DHCP está apagado
    Cuenta,          // cuatro cifras hexadecimales en mayúsculas, 0001 a FFFF
    Cifras,          // exactamente `maximo` cifras, con sus ceros a la izquierda
    KeepAlive,       // segundos, de KEEPALIVE_MINIMO a kKeepAliveMaximo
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

// Qué tiene de malo el valor del campo, en español y en minúscula, listo para
// ir detrás del nombre del campo o de su clave; vacío si cumple. dhcp dice si
// la placa toma su dirección por DHCP. Nunca cita el valor de un campo secreto.
QString ProblemaDelValor(const ReglaValor& regla, const QString& valor, bool dhcp);

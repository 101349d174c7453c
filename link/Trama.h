#pragma once
// Tramas de la placa: LF, CRC (4 hex), "0", largo (3 hex), cuerpo, CR.
#include <QString>

// Cómo entra cada carácter del cuerpo en el CRC. Las dos reglas dan lo mismo
// salvo en los 27 caracteres que Windows-1252 guarda entre 0x80 y 0x9F
// (€ ‚ ƒ „ … † ‡ ˆ ‰ Š ‹ Œ Ž ‘ ’ “ ” • – — ˜ ™ š › œ ž Ÿ) y en los que el
// cable no puede llevar, que viajan como "?".
enum class ReglaCrc {
    Bytes,     // el byte que viaja: lo que comprueba la placa
    Caracter,  // los 8 bits bajos del código UTF-16, como calculaban las versiones anteriores
};

// El CRC de un cuerpo según la regla, como cuatro dígitos hexadecimales.
QString CrcCuerpo(const QString& cuerpo, ReglaCrc regla);

// Trama para un cuerpo ("#001[]" o "#002[9001]"). El programa siempre la arma
// con el CRC de los bytes; la otra regla es para imitar placas que la usan.
QString ArmaTrama(const QString& body, ReglaCrc regla = ReglaCrc::Bytes);

// El largo del cuerpo va en tres cifras hexadecimales: más no cabe.
constexpr int kLargoMaximoCuerpo = 0xFFF;
// Los datos más largos de una escritura: el cuerpo sin "#", el índice, "[" y "]".
constexpr int kLargoMaximoDatos = kLargoMaximoCuerpo - 6;

// Por qué unos datos no pueden ir tal cual entre "[" y "]" de una escritura;
// vacío si pueden. Un "]" termina el valor para quien lee la trama, un CR
// termina la línea y un LF la empieza, un carácter ajeno a Windows-1252
// llegaría como "?" y lo que pasa de kLargoMaximoDatos no cabe en el largo.
// Nada de eso se arregla quitando o cambiando caracteres: la placa guardaría
// otra cosa que la que se ve. El motivo va en minúscula, para seguir a "su
// valor " o a un nombre de campo; con muestraCaracter en false no cita el
// carácter que no viaja (valores secretos).
QString MotivoDatosIntransmisibles(const QString& datos, bool muestraCaracter = true);

enum class TipoTrama { Nada, Datos, Confirmacion };

struct ResultadoTrama {
    TipoTrama tipo = TipoTrama::Nada;
    QString Variable_Recibida;  // índice de tres caracteres
    QString datos;              // entre el primer "[" y el primer "]" (solo Datos)
    QString cuerpo;             // desde la posición 10 hasta antes del CR
};

// Revisa una línea recibida, con su CR final. dato recibe la línea recortada.
// El CRC vale si coincide con cualquiera de las dos reglas, para que sigan
// funcionando las placas que calculan el de cada carácter.
// Función pura sobre el texto: no lanza, acepta cualquier entrada.
ResultadoTrama RevisaTrama(const QString& line, QString* dato = nullptr);

// Igual, pero solo vale el CRC de esa regla: lo que hace una placa, que
// conoce una sola.
ResultadoTrama RevisaTrama(const QString& line, ReglaCrc regla, QString* dato = nullptr);

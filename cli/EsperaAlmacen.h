#pragma once
// Las contraseñas protegidas de los archivos y de los planes se descifran con
// la clave de esta cuenta, que puede estar en el almacén del escritorio: antes
// de leerlos, quorel espera a que el almacén conteste (desbloquearlo puede
// pedir la contraseña del usuario) y lo dice en la salida de errores.
class AlmacenClave;

// false si el almacén no llegó a contestar.
bool EsperaClavesDeLectura(AlmacenClave& almacen);

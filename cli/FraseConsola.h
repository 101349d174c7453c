#pragma once
// La frase de los archivos para otro equipo en quorel: de --frase-archivo, de
// QUOREL_FRASE o tecleada en la terminal sin que se vea. Nunca de un
// argumento: la lista de procesos la mostraría.
#include <QString>
#include <memory>

struct Opciones;
class FraseSecreta;
class FrasesSesion;

// La frase indicada con --frase-archivo o QUOREL_FRASE (que se quita del
// entorno al leerla). nullptr sin error si no se indicó ninguna; nullptr con
// error si el archivo no se puede leer.
std::unique_ptr<FraseSecreta> FraseIndicada(const Opciones& o, QString* error);

// Deja listas las frases para abrir archivos: la indicada, o si no la hay y la
// entrada es una terminal, preguntarla al abrir cada archivo que la necesite
// (una vez por frase). Vacío si todo bien; si no, el error.
QString PreparaFrases(const Opciones& o, FrasesSesion& frases);

// La frase con que exportar: la indicada, o tecleada dos veces. nullptr y el
// error si no la hay, no coinciden o es débil.
std::unique_ptr<FraseSecreta> FraseNueva(std::unique_ptr<FraseSecreta> indicada, QString* error);

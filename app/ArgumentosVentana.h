#pragma once
// Argumentos de programador-quorel. La ayuda y la versión se reconocen antes
// de crear la aplicación, para que respondan sin pantalla; el resto se
// analiza después, cuando Qt ya quitó sus propias opciones (-platform, -style...).
#include <QString>
#include <QStringList>

struct ArgumentosVentana {
    enum class Accion { Ventana, Ayuda, Version, Error };
    Accion accion = Accion::Ventana;
    QString archivo;       // .qrl que se abre al mostrarse la ventana
    QString captura;       // --captura: imagen de la ventana que se guarda antes de salir
    QString fichaCaptura;  // ficha al frente en la captura
    QString error;         // Accion::Error: por qué, en una línea
};

// Sin el nombre del programa.
ArgumentosVentana AnalizaArgumentosVentana(const QStringList& argumentos);
QString TextoAyudaVentana();
QString TextoVersionVentana();

#pragma once
// Filtros de tecleo de los campos de las fichas. Gobiernan solo lo que entra
// el usuario (tecla, pegar, menú, soltar): el texto que pone el programa no se
// corta ni se filtra. El filtro no usa setMaxLength, que cortaría también lo
// que llega de la placa o de un archivo; si la ventana lo fija por su cuenta,
// debe agrandarlo antes de poner un texto más largo.
//
// Qué admite cada campo lo dice la tabla de reglas del núcleo
// (tabs/ReglasValor.h), la misma con que se revisa un archivo .qrl: aquí solo
// se aplica a los widgets.
#include <QList>
#include <QString>

class QWidget;

enum class FiltroTecleo {
    Transmisible,  // lo que viaja tal cual a la placa: sin "]", CR ni LF, de Windows-1252
    Digitos,       // 0-9
    Hexadecimal,   // 0-9 A-F a-f
    Descarta,      // ningún carácter (la lista se elige, no se teclea)
};

struct ReglaTecleo {
    QString control;
    int maximo;  // 0 = sin largo máximo; los campos de texto libre, lo que cabe en una trama
    FiltroTecleo filtro;
    bool mayusculas;
};

struct ReglaValor;
// Por qué no entra todo el texto en un campo con largoQueQueda caracteres
// (sin lo seleccionado, que se reemplaza): el primer carácter que no se
// admite y su motivo, o el largo máximo. Vacío si entra todo.
QString MotivoRechazo(const ReglaTecleo& regla, const ReglaValor& valor, const QString& texto, qsizetype largoQueQueda);

// La tabla de los campos de las fichas.
const QList<ReglaTecleo>& ReglasTecleo();

// Busca cada control de la tabla por objectName bajo principal y le instala
// su filtro. Sirve un QLineEdit, un QComboBox, un QAbstractSpinBox o un
// contenedor con un QLineEdit dentro. Un control que no exista se salta.
// Devuelve cuántos controles quedaron filtrados.
int InstalaFiltrosCampos(QWidget* principal);

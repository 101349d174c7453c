#pragma once
// Las órdenes de quorel y sus opciones, en una sola tabla: de ella salen el
// análisis de la línea de órdenes, la ayuda, la sección de opciones de la
// página de manual y el completado de bash, para que no se separen.
#include <QCommandLineOption>
#include <QList>
#include <QString>
#include <QStringList>

#include "cli/Opciones.h"

// Cómo se completa en bash un valor o un argumento.
enum class Completado {
    Nada,        // lo escribe el usuario (un número, una fecha, un código)
    Mac,         // una dirección MAC: no hay lista que ofrecer
    Archivo,     // cualquier archivo
    ArchivoQrl,  // una configuración .qrl
    ArchivoCsv,  // un plan .csv
    Palabras,    // una de unas palabras fijas
};

enum class GrupoOpcion {
    Llegada,  // cómo llega la placa a la escucha
    Otras,
};

struct DefinicionOpcion {
    QStringList nombres;  // el largo primero: {"verboso", "v"}
    QString valor;        // nombre del valor en la ayuda; vacío: no lleva
    QString ayuda;        // para --help y el manual
    QString detalle;      // lo que el manual añade a la ayuda
    GrupoOpcion grupo = GrupoOpcion::Otras;
    Completado completado = Completado::Nada;
    // Las órdenes que la admiten; vacía: todas.
    QStringList ordenes;
    // Lo que se dice si llega con otra orden (vacío: uno genérico).
    QString fueraDeSuOrden;
    // Guarda el valor en las opciones; devuelve el error, o vacío.
    QString (*aplica)(Opciones& o, const QString& valor) = nullptr;

    QString Largo() const { return QStringLiteral("--") + nombres.first(); }
    // "-v, --verboso" o "--espera S"
    QString Firma() const;
    bool EsDeOrden(const QString& orden) const { return ordenes.isEmpty() || ordenes.contains(orden); }
};

// Un argumento de una orden: unas palabras fijas ("escanear", "1|2") o un archivo.
struct ArgumentoOrden {
    QString nombre;  // en la ayuda: "ARCHIVO.qrl", "escanear", "1|2"
    Completado completado = Completado::Nada;
    QStringList palabras;  // con Completado::Palabras
};

// Una forma de usar una orden: "wifi escanear" y "wifi probar 1|2" son dos.
struct FormaOrden {
    Orden orden = Orden::Ninguna;
    QList<ArgumentoOrden> argumentos;
    QString opcionesEnSinopsis;  // "[--red IP] [--segundos S] [--json]"
    QString ayuda;
};

struct DefinicionOrden {
    QString nombre;
    QList<FormaOrden> formas;
    // Las formas de llegar a la placa que no usa, y lo que se dice si llegan.
    QStringList sinLlegada;
    QString porQueSinLlegada;
    // Lo que se dice si lleva argumentos y no debe (vacío: uno genérico).
    QString sinArgumentos;
    // Necesita --mac, --cualquiera o --directo.
    bool exigeLlegada = false;

    // "leer ARCHIVO.qrl" de una forma, con o sin sus opciones de la sinopsis.
    QString Sintaxis(const FormaOrden& f, bool conOpciones) const;
    // Las opciones que admite, en el orden de la tabla.
    QList<const DefinicionOpcion*> Opciones() const;
    // Las mismas, para QCommandLineParser.
    QList<QCommandLineOption> OpcionesQt() const;
    // Lo que se dice si le llega esa opción y no la admite (vacío: la admite).
    QString Rechazo(const DefinicionOpcion& opcion) const;
};

const QList<DefinicionOpcion>& TablaOpciones();
const QList<DefinicionOrden>& TablaOrdenes();
// Por cualquiera de sus nombres, sin guiones ("v", "verboso"); nullptr si no está.
const DefinicionOpcion* BuscaOpcion(const QString& nombre);
const DefinicionOrden* BuscaOrden(const QString& nombre);
// "buscar, leer, ... e historial"
QString ListaOrdenes();

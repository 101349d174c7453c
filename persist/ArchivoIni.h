#pragma once
// Archivo INI sobre bytes, al estilo de los perfiles de Windows: texto en
// Windows-1252 (se lee también UTF-8, con BOM o sin él; se escribe siempre
// en Windows-1252), líneas CR LF, secciones y claves sin distinguir
// mayúsculas al buscar, blancos alrededor del valor ignorados. Escribir en un
// archivo leído cambia solo la línea de la clave (o añade la clave al final
// de su sección y la sección al final del archivo); el resto de las líneas
// queda igual.
// No toca el disco: quien lo usa lee y escribe los bytes.
#include <QByteArray>
#include <QString>
#include <QStringList>

// Qué es una línea del archivo. "#" o ";" empiezan un comentario.
enum class LineaIni { Vacia, Comentario, Seccion, Clave, Rara };

class ArchivoIni {
public:
    ArchivoIni() = default;
    // nombre recibe el de la sección o el de la clave, sin blancos.
    static LineaIni Clasifica(const QString& linea, QString* nombre = nullptr);
    static ArchivoIni DesdeBytes(const QByteArray& bytes);
    QByteArray ABytes() const;

    bool Tiene(const QString& seccion, const QString& clave) const;
    // El valor sin blancos en los extremos; vacío si falta.
    QString Lee(const QString& seccion, const QString& clave) const;
    // Un CR o LF dentro del valor partiría la línea y colaría claves ajenas:
    // se quitan.
    void Escribe(const QString& seccion, const QString& clave, const QString& valor);
    // Quita la sección entera (todas las veces que aparezca), con su cabecera.
    void QuitaSeccion(const QString& seccion);

    const QStringList& Lineas() const { return lineas_; }

private:
    struct Tramo {
        qsizetype inicio = -1;  // línea de la cabecera
        qsizetype fin = -1;     // una más allá de la última línea de la sección
    };
    Tramo BuscaSeccion(const QString& seccion) const;
    qsizetype BuscaClave(const Tramo& t, const QString& clave) const;

    QStringList lineas_;
};

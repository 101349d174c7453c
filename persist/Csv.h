#pragma once
// CSV como lo guardan y lo abren las hojas de cálculo: RFC 4180 (comillas
// dobles, "" dentro de ellas, separadores y saltos de línea dentro de una
// celda entre comillas) y lo que añaden Excel y LibreOffice: "," ";" o
// tabulador, la primera línea "sep=;", finales de línea CR LF, LF o solo CR
// (las hojas de cálculo antiguas de Mac), UTF-8 con o sin BOM, UTF-16 con BOM
// y Windows-1252. Lo leen los planes de los lotes y lo escriben ellos, el
// historial y los resultados de un lote.
//
// Leer nunca cambia un valor: o la celda sale tal cual la escribió la hoja de
// cálculo, o la lectura se rechaza nombrando la línea y la columna.
#include <QByteArray>
#include <QChar>
#include <QList>
#include <QString>
#include <QStringList>

struct CeldaCsv {
    QString texto;               // sin las comillas que la rodean; nada recortado
    bool entreComillas = false;  // entre comillas: su texto es exacto, blancos incluidos
    int linea = 0;               // del archivo, desde 1, donde empieza la celda
    int columna = 0;             // desde 1
};

struct FilaCsv {
    int linea = 0;  // donde empieza
    QList<CeldaCsv> celdas;
    // Una fila de solo separadores (";;;" de una hoja de cálculo).
    bool EsEnBlanco() const;
};

struct LecturaCsv {
    QChar separador;
    // Sin líneas vacías ni comentarios (líneas que empiezan por "#" fuera de
    // una celda entre comillas); las filas en blanco sí están.
    QList<FilaCsv> filas;
};

// Por qué no se pudo leer, y dónde; linea 0 si no es de un lugar.
struct FalloCsv {
    int linea = 0;
    int columna = 0;
    QString motivo;  // en minúscula, sin punto final
    // "línea 3, columna 4 (WIFI/SSID1): motivo.", con el nombre de la
    // columna si se conoce.
    QString Texto(const QStringList& nombres = {}) const;
};

// El texto de los bytes: UTF-16 o UTF-8 con su BOM, UTF-8 válido, o entero en
// Windows-1252. Un archivo con algo de UTF-8 (como «Portería») y un byte que
// no lo es (un «é» de Windows-1252) no es ni una cosa ni la otra: se rechaza,
// porque leerlo de una forma u otra cambiaría valores.
bool DecodificaCsv(const QByteArray& bytes, QString* texto, FalloCsv* fallo);
// Decodifica y separa en filas y celdas.
bool LeeCsv(const QByteArray& bytes, LecturaCsv* lectura, FalloCsv* fallo);
bool LeeTextoCsv(const QString& texto, LecturaCsv* lectura, FalloCsv* fallo);

// Escribir. Lo que exporta datos de las placas protege las fórmulas: una
// celda que empieza por = + - @ tabulador o CR lleva delante un apóstrofo,
// para que la hoja de cálculo la muestre como texto en vez de calcularla.
// Un plan se escribe tal cual: sus celdas son valores que van a las placas.
enum class FormulasCsv { Protegidas, TalCual };
// La celda, entre comillas si lleva el separador, comillas, saltos de línea o
// blancos en los extremos.
QString CampoCsv(const QString& texto, QChar separador, FormulasCsv formulas);
// Una línea con esas celdas y CR LF al final.
QString LineaCsv(const QStringList& celdas, QChar separador, FormulasCsv formulas);

// Los archivos CSV que escribe el programa (planes y resultados de los lotes,
// historial exportado) siguen una sola norma: UTF-8 con BOM, ";" y CR LF, lo
// que una hoja de cálculo en castellano abre bien con un doble clic. Leer
// sigue admitiendo lo de antes (coma, sin BOM).
inline constexpr char16_t kSeparadorCsv = u';';
QByteArray ArchivoCsv(const QList<QStringList>& filas, FormulasCsv formulas);

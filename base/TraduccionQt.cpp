/*
 * Sets Spanish (Spain) as the default locale and installs two translators on the application:
 * qtbase_es from Qt's translations path, if it loads, and a fixed table of file-dialog and
 * file-model texts. Qt consults the most recently installed translator first, so the table answers
 * the strings it covers and every other string falls to qtbase_es. When qtbase_es is missing, only
 * the table is installed.
 */
#include "base/TraduccionQt.h"

#include <QCoreApplication>
#include <QHash>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

namespace {
// Lo que qtbase_es dice en el castellano de España, a medias o no dice
// (el tipo de una carpeta sale en inglés): se pide antes que a qtbase_es.
class TraduccionPropia : public QTranslator {
public:
    using QTranslator::QTranslator;
    // This translator loads no file, so the override makes it never report itself empty.
    bool isEmpty() const override { return false; }
    // The disambiguation and plural count are ignored; the lookup key is the context, a vertical
    // bar and the source text, e.g. "QFileDialog|Look in:".
    QString translate(const char* contexto, const char* texto, const char*, int) const override
    {
        // The table is built once, on the first call; initialization of a static local is
        // thread-safe in C++11.
        static const QHash<QByteArray, QString> textos = {
            {"QFileDialog|Look in:", QStringLiteral("Buscar en:")},
            {"QFileDialog|File &name:", QStringLiteral("&Nombre de archivo:")},
            {"QFileDialog|File name:", QStringLiteral("Nombre de archivo:")},
            {"QFileDialog|Files of type:", QStringLiteral("Archivos de tipo:")},
            {"QFileDialog|All Files (*)", QStringLiteral("Todos los archivos (*)")},
            {"QFileDialog|Create New Folder", QStringLiteral("Crear una carpeta nueva")},
            {"QFileDialog|New Folder", QStringLiteral("Carpeta nueva")},
            {"QFileDialog|Parent Directory", QStringLiteral("Carpeta superior")},
            {"QFileDialog|Show &hidden files", QStringLiteral("Mostrar archivos &ocultos")},
            {"QFileDialog|%1 already exists.\nDo you want to replace it?",
             QStringLiteral("«%1» ya existe.\n¿Desea reemplazarlo?")},
            {"QFileDialog|%1\nFile not found.\nPlease verify the correct file name was given.",
             QStringLiteral("%1\nNo se encontró el archivo.\nCompruebe que el nombre es correcto.")},
            {"QFileDialog|Are you sure you want to delete '%1'?", QStringLiteral("¿Seguro que desea borrar «%1»?")},
            {"QFileDialog|File", QStringLiteral("Archivo")},
            {"QFileDialog|Folder", QStringLiteral("Carpeta")},
            {"QFileSystemModel|Name", QStringLiteral("Nombre")},
            {"QFileSystemModel|Size", QStringLiteral("Tamaño")},
            {"QFileSystemModel|Type", QStringLiteral("Tipo")},
            {"QFileSystemModel|Date Modified", QStringLiteral("Modificado")},
            {"QAbstractFileIconProvider|Folder", QStringLiteral("Carpeta")},
            {"QAbstractFileIconProvider|File Folder", QStringLiteral("Carpeta")},
            {"QAbstractFileIconProvider|Drive", QStringLiteral("Unidad")},
            {"QAbstractFileIconProvider|File", QStringLiteral("Archivo")},
            {"QAbstractFileIconProvider|%1 File", QStringLiteral("Archivo %1")},
            {"QFileIconProvider|Folder", QStringLiteral("Carpeta")},
            {"QFileIconProvider|File", QStringLiteral("Archivo")},
            {"QFileIconProvider|%1 File", QStringLiteral("Archivo %1")},
        };
        // A text not in the table gives an empty QString, which Qt treats as no translation, so
        // the lookup moves on to the next translator or keeps the source text.
        return textos.value(QByteArray(contexto) + '|' + texto);
    }
};
}

bool CargaTraduccionQt(QCoreApplication& aplicacion)
{
    // Fechas (el calendario del historial) y números en castellano aunque el
    // sistema esté en inglés o sin idioma.
    QLocale::setDefault(QLocale(QLocale::Spanish, QLocale::Spain));
    // The application is the parent and owns this translator, so it lives as long as the
    // application.
    auto* traduccion = new QTranslator(&aplicacion);
    if (!traduccion->load(QStringLiteral("qtbase_es"), QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
        // On failure the unused translator is deleted but the table is still installed, so the
        // covered dialog texts stay Spanish; false reports only that qtbase_es is missing.
        delete traduccion;
        QCoreApplication::installTranslator(new TraduccionPropia(&aplicacion));
        return false;
    }
    // La que se instala última se consulta primero.
    return QCoreApplication::installTranslator(traduccion)
        && QCoreApplication::installTranslator(new TraduccionPropia(&aplicacion));
}

// "Abrir" y "Guardar" del menú Archivo en la ventana de verdad: lo que no se
// debe cargar no cambia ningún campo y lo dice en un cuadro; lo que no se debe
// sobrescribir queda igual byte a byte.
#include <QtTest>

#include <QLabel>

#include <QAction>
#include <QLineEdit>
#include <sys/stat.h>

#include "apoyo/ClavePrueba.h"
#include "apoyo/MontajeVentana.h"
#include "app/CuadrosMensaje.h"
#include "app/UPrincipal.h"
#include "app/VistaVentana.h"
#include "base/Planificador.h"
#include "motor/Programador.h"

namespace {
// Los diálogos de archivo contestan con la ruta preparada.
class VistaConDialogos : public VistaVentana {
public:
    // `PideArchivoAbrir` and `PideArchivoGuardar` both return this path, so each test sets it
    // before it triggers a menu action. Until it is set, either dialog answers with an empty
    // string.
    QString elegido;
    QString PideArchivoAbrir(const QString&) override { return elegido; }
    QString PideArchivoGuardar(const QString&, const QString&) override { return elegido; }
};

// The window and the view come from `MontajeVentana`. Here the view is the subclass whose dialogs
// answer with the prepared path.
struct Montaje : MontajeVentana<VistaConDialogos> {
    // Finds a line edit by object name and returns it without checking it. Callers use the result
    // directly, so the name must exist in the window.
    QLineEdit* Campo(const char* nombre) const { return ventana->findChild<QLineEdit*>(QLatin1String(nombre)); }
    void Pulsa(const char* accion)
    {
        // The action must exist and be enabled. Triggering a disabled action would do nothing, and
        // the later wait for a message box would then time out.
        QAction* a = ventana->findChild<QAction*>(QLatin1String(accion));
        QVERIFY(a != nullptr && a->isEnabled());
        a->trigger();
        // Lets queued work started by the action run before the caller checks what happened.
        QCoreApplication::processEvents();
    }
};

// Lo que muestran los campos de texto de las fichas.
QStringList Textos(const Montaje& m)
{
    // Takes a snapshot of six fields from different tabs. Comparing it before and after shows that
    // a rejected file changed none of them.
    QStringList r;
    for (const char* n : {"LabeledEdit1", "LabeledEdit2", "LabeledEdit9", "LabeledEdit16", "LECodigoVerificacion", "LESSID1"})
        r << m.Campo(n)->text();
    return r;
}

void Escribe(const QString& ruta, const QByteArray& bytes)
{
    QFile f(ruta);
    QVERIFY(f.open(QIODevice::WriteOnly));
    QCOMPARE(f.write(bytes), bytes.size());
}

// Returns an empty array when the file cannot be opened. A missing file therefore never matches
// non-empty expected bytes.
QByteArray Lee(const QString& ruta)
{
    QFile f(ruta);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// "<tubería>" crea una tubería con nombre; lo demás, un archivo con esos bytes.
void Prepara(const QString& ruta, const QByteArray& bytes)
{
    // The marker string is compared with the row's bytes. A match makes a named pipe with owner
    // read/write permission, so the application meets a path that is not a regular file.
    if (bytes == "<tubería>")
        QCOMPARE(mkfifo(QFile::encodeName(ruta).constData(), 0600), 0);
    else
        Escribe(ruta, bytes);
}

// Three CRLF lines with a valid `[Servidor]` section. Rows append to it, so `LabeledEdit1` shows
// "desde.el.archivo" whenever the rest of the file loads.
const QByteArray kCabeza = "[Servidor]\r\nServidor1=desde.el.archivo\r\nPuerto1=7001\r\n";
}

class TstuiAbrirGuardar : public QObject {
    Q_OBJECT
    ClavePrueba clave_;

private slots:
    // The test key must be valid before any test runs.
    void initTestCase() { QVERIFY(clave_.EsValida()); }
    void init()
    {
        // Clears the boxes recorded by the previous test and makes every message box answer Ok, so
        // no box waits for a click.
        CuadrosMensaje::Reinicia();
        CuadrosMensaje::PonRespuestaPorOmision(QMessageBox::Ok);
    }
    void cleanupTestCase() { CuadrosMensaje::Reinicia(); }

    void abrirLoQueNoSeCarga_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("cuadro");  // lo que dice el único cuadro
        // How `campo` is read: a name starting with L is a field that keeps its old text. "-"
        // means the rest loaded but no single field is checked. Empty means nothing loaded at all.
        QTest::addColumn<QString>("campo");   // el que se queda como estaba; vacío: el archivo entero no sirve
        const QString cargoLoDemas = QStringLiteral("se cargó todo menos estos valores, que no sirven; sus campos se quedan "
                                                    "como estaban:\n");
        QTest::newRow("SSID con corchete") << kCabeza + "[WIFI]\r\nSSID1=Mi]Red\r\n"
                                           << cargoLoDemas + "[WIFI] SSID1: «Mi]Red» lleva «]»"
                                           << "LESSID1";
        QTest::newRow("código de 20") << kCabeza + "[CUENTA]\r\nCOVE=12345678901234567890\r\n"
                                      << "[CUENTA] COVE: el valor tiene 20 caracteres y admite como máximo 9."
                                      << "LECodigoVerificacion";
        // No new header comes before `Protocolo1`, so it falls inside the `[Servidor]` section of
        // `kCabeza`.
        QTest::newRow("protocolo en minúsculas") << kCabeza + "Protocolo1=talmo\r\n"
                                                 << "[Servidor] Protocolo1: «talmo» no es un protocolo"
                                                 << "-";
        QTest::newRow("zona de 4 cifras") << kCabeza + "[ENTRADA]\r\nCODZO1=1234\r\n"
                                          << "[ENTRADA] CODZO1: «1234» tiene 4 caracteres y admite como máximo 3"
                                          << "LabeledEdit31";
        QTest::newRow("segunda sección") << kCabeza + "[Servidor]\r\nServidor1=otro\r\n"
                                         << "la sección [Servidor] aparece dos veces (líneas 1 y 4)."
                                         << "";
        // The length 12 is given explicitly because the bytes contain zeros. Built from the
        // literal alone, the array would end at the first zero.
        QTest::newRow("foto") << QByteArray("\xFF\xD8\xFF\xE0\x00\x10JFIF\x00\x01", 12)
                              << "no es un archivo de configuración Quorel: tiene datos binarios."
                              << "";
        QTest::newRow("tubería") << QByteArray("<tubería>") << "no es un archivo normal"
                                 << "";
    }
    void abrirLoQueNoSeCarga()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, cuadro);
        QFETCH(QString, campo);
        QTemporaryDir dir;
        const QString ruta = dir.filePath(QStringLiteral("placa.qrl"));
        Prepara(ruta, bytes);
        Montaje m;
        QVERIFY(m.Muestra());
        const QStringList antes = Textos(m);
        // Only a field name (starting with L) is read beforehand. For "-" and for empty there is
        // no single field to look up.
        const QString campoAntes = campo.startsWith(u'L') ? m.Campo(qPrintable(campo))->text() : QString();
        m.vista.elegido = ruta;
        m.Pulsa("Abrir1");
        // Waits, up to the default retry timeout, until exactly one box has been recorded.
        QTRY_COMPARE(CuadrosMensaje::Mostrados().size(), 1);
        const QString texto = CuadrosMensaje::Mostrados().first().texto;
        // The box must name the path with native separators and also contain the row's phrase. On
        // failure the whole text is shown.
        QVERIFY2(texto.contains(QDir::toNativeSeparators(ruta)) && texto.contains(cuadro), qPrintable(texto));
        // The whole file was refused, so every snapshot field must be unchanged.
        if (campo.isEmpty()) {
            QCOMPARE(Textos(m), antes);
            return;
        }
        // Lo demás sí se cargó; el campo del valor malo, como estaba.
        QCOMPARE(m.Campo("LabeledEdit1")->text(), QStringLiteral("desde.el.archivo"));
        // Rows with "-" stop after the check that the rest loaded.
        if (campo.startsWith(u'L'))
            QCOMPARE(m.Campo(qPrintable(campo))->text(), campoAntes);
    }

    void guardarSobreLoQueNoEsUnaConfiguracion_data()
    {
        QTest::addColumn<QString>("nombre");
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("cuadro");
        QTest::newRow("foto")
            << "foto.jpg" << QByteArray("\xFF\xD8\xFF\xE0\x00\x10JFIF\x00\x01", 12)
            << "ya existe un archivo con ese nombre que no es una configuración Quorel (tiene datos binarios); no "
               "se toca.";
        // A text file whose first line is neither a section nor a key line. The expected phrase is
        // taken from the middle of the message.
        QTest::newRow("notas") << "notas.txt" << QByteArray("Llamar al cliente\r\n") << "(la línea 1 no es ni una sección";
        QTest::newRow("plan de lote") << "plan.csv" << QByteArray("MAC;ARCHIVO\r\n00:1E:C0:10:00:01;a.qrl\r\n")
                                      << "no es una configuración Quorel";
        QTest::newRow("tubería") << "tuberia.qrl" << QByteArray("<tubería>") << "no es un archivo normal";
    }
    // The file to be overwritten is prepared first, and the save dialog answers with its path.
    // Saving must then fail with one box and leave the directory as it was.
    void guardarSobreLoQueNoEsUnaConfiguracion()
    {
        QFETCH(QString, nombre);
        QFETCH(QByteArray, bytes);
        QFETCH(QString, cuadro);
        QTemporaryDir dir;
        const QString ruta = dir.filePath(nombre);
        Prepara(ruta, bytes);
        Montaje m;
        QVERIFY(m.Muestra());
        m.vista.elegido = ruta;
        m.Pulsa("Guardar1");
        QTRY_COMPARE(CuadrosMensaje::Mostrados().size(), 1);
        const QString texto = CuadrosMensaje::Mostrados().first().texto;
        QVERIFY2(
            texto.startsWith(QStringLiteral("No se pudo guardar la configuración en \"%1\"").arg(QDir::toNativeSeparators(ruta)))
                && texto.contains(cuadro),
            qPrintable(texto));
        // The pipe is not read back, because opening a named pipe for reading waits for a writer.
        if (bytes != "<tubería>")
            QCOMPARE(Lee(ruta), bytes);
        // Hidden and system entries are listed too, so any leftover temporary or backup file next
        // to the target fails the test.
        QCOMPARE(QDir(dir.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot),
                 QStringList{nombre});
    }

    // Guardar bien no abre cuadro, pero dice dónde quedó: en la barra y en el registro.
    void guardarDiceDonde()
    {
        QTemporaryDir dir;
        const QString ruta = dir.filePath(QStringLiteral("obra.qrl"));
        Montaje m;
        QVERIFY(m.Muestra());
        m.vista.elegido = ruta;
        m.Pulsa("Guardar1");
        const QString esperado = QStringLiteral("Configuración guardada en \"%1\".").arg(QDir::toNativeSeparators(ruta));
        // Waits until status slot 3 holds the message. The next lines check that the
        // `StatusBar1.3` label is visible and shows the same text.
        QTRY_COMPARE(m.p->form.Estado(3), esperado);
        QVERIFY(m.ventana->findChild<QLabel*>(QStringLiteral("StatusBar1.3"))->isVisible());
        QCOMPARE(m.ventana->findChild<QLabel*>(QStringLiteral("StatusBar1.3"))->text(), esperado);
        // A successful save reports where the file went without opening any box.
        QVERIFY(CuadrosMensaje::Mostrados().isEmpty());
        QVERIFY(QFile::exists(ruta));
    }
};

QTEST_MAIN(TstuiAbrirGuardar)
#include "tstui_abrir_guardar.moc"

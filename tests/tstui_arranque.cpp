// Arranque de programador-quorel: sus argumentos, la ayuda y la versión sin
// pantalla, y el archivo .qrl con que se arranca (doble clic en el
// escritorio), que se abre como si se eligiera en "Abrir".
#include <QtTest>

#include <QAction>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProcess>

#include "apoyo/ClavePrueba.h"
#include "apoyo/MontajeVentana.h"
#include "app/ArgumentosVentana.h"
#include "app/CuadrosMensaje.h"
#include "app/UActividad.h"
#include "app/UPrincipal.h"
#include "app/VistaVentana.h"
#include "base/Planificador.h"
#include "motor/Programador.h"
#include "persist/Secretos.h"

namespace {
using Accion = ArgumentosVentana::Accion;

// El diálogo de "Abrir" contesta con el archivo preparado.
class VistaConDialogo : public VistaVentana {
public:
    // `PideArchivoAbrir` returns this path, so the menu's Open runs on the same file as the one
    // given at startup.
    QString elegido;
    QString PideArchivoAbrir(const QString&) override { return elegido; }
};

struct Montaje : MontajeVentana<VistaConDialogo> {
    // Returns the text at once and dereferences the lookup, so the field name must exist.
    QString Campo(const char* nombre) const { return ventana->findChild<QLineEdit*>(QLatin1String(nombre))->text(); }
    // Reads the whole activity log as plain text from the log widget of the activity window.
    QString Registro() const { return ventanas().FActividad->MemoLog()->toPlainText(); }
};

// Lo que el usuario ve después de abrir: cuadros, el campo que el archivo
// cambia y el registro de actividad.
struct Visto {
    QStringList cuadros;
    QString servidor;
    QString registro;
};

// Collects every recorded box text in order, the server field and the log. Two runs can then be
// compared as a whole.
Visto Mira(const Montaje& m)
{
    Visto v;
    for (const CuadrosMensaje::Mostrado& c : CuadrosMensaje::Mostrados())
        v.cuadros << c.texto;
    v.servidor = m.Campo("LabeledEdit1");
    v.registro = m.Registro();
    return v;
}

void Escribe(const QString& ruta, const QByteArray& bytes)
{
    QFile f(ruta);
    QVERIFY(f.open(QIODevice::WriteOnly));
    QCOMPARE(f.write(bytes), bytes.size());
}
}

class TstArranque : public QObject {
    Q_OBJECT
private:
    // Its validity is checked once in `initTestCase` before any test runs.
    ClavePrueba clave_;

private slots:
    void initTestCase() { QVERIFY(clave_.EsValida()); }
    void init()
    {
        CuadrosMensaje::Reinicia();
        CuadrosMensaje::PonRespuestaPorOmision(QMessageBox::Ok);
    }
    void cleanupTestCase() { CuadrosMensaje::Reinicia(); }

    void argumentos_data()
    {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<Accion>("accion");
        QTest::addColumn<QString>("archivo");
        QTest::addColumn<QString>("captura");
        QTest::addColumn<QString>("ficha");
        QTest::addColumn<QString>("error");
        // `n` stands for "not set". Columns expect an empty string whenever a row has no file,
        // capture, tab or error.
        const QString n;
        QTest::newRow("nada") << QStringList{} << Accion::Ventana << n << n << n << n;
        QTest::newRow("archivo") << QStringList{"placa.qrl"} << Accion::Ventana << "placa.qrl" << n << n << n;
        QTest::newRow("--help") << QStringList{"--help"} << Accion::Ayuda << n << n << n << n;
        // The help request wins even when a file comes before it.
        QTest::newRow("-h y archivo") << QStringList{"placa.qrl", "-h"} << Accion::Ayuda << n << n << n << n;
        QTest::newRow("--ayuda") << QStringList{"--ayuda"} << Accion::Ayuda << n << n << n << n;
        QTest::newRow("--version") << QStringList{"--version"} << Accion::Version << n << n << n << n;
        // Antes de crear la aplicación aún están las opciones de Qt.
        QTest::newRow("ayuda tras opciones de Qt")
            << QStringList{"-platform", "offscreen", "--help"} << Accion::Ayuda << n << n << n << n;
        // An unknown option before `--version` does not stop the version request, so help and
        // version are found anywhere among the arguments.
        QTest::newRow("versión tras una opción rara")
            << QStringList{"--raro", "--version"} << Accion::Version << n << n << n << n;
        // After "--" every argument is a file name, even one that looks like an option.
        QTest::newRow("tras -- todo es archivo") << QStringList{"--", "--help"} << Accion::Ventana << "--help" << n << n << n;
        QTest::newRow("archivo con guion") << QStringList{"--", "-x.qrl"} << Accion::Ventana << "-x.qrl" << n << n << n;
        // `--captura` takes the next argument as the image name. An optional third argument
        // without a dot becomes the tab to capture.
        QTest::newRow("captura") << QStringList{"--captura", "v.png"} << Accion::Ventana << n << "v.png" << n << n;
        QTest::newRow("captura con ficha") << QStringList{"--captura", "v.png", "Wifi"} << Accion::Ventana << n << "v.png"
                                           << "Wifi" << n;
        // Lo que lleva punto no es una ficha.
        QTest::newRow("captura y archivo") << QStringList{"--captura", "v.png", "placa.qrl"} << Accion::Ventana << "placa.qrl"
                                           << "v.png" << n << n;
        // Image, tab and file together: the dotted argument after the tab is still the file.
        QTest::newRow("captura, ficha y archivo")
            << QStringList{"--captura", "v.png", "Wifi", "placa.qrl"} << Accion::Ventana << "placa.qrl"
            << "v.png"
            << "Wifi" << n;
        // `--captura` with nothing after it is a usage error with its own message.
        QTest::newRow("captura sin imagen") << QStringList{"--captura"} << Accion::Error << n << n << n
                                            << "--captura necesita el nombre de la imagen.";
        QTest::newRow("opción desconocida") << QStringList{"--raro"} << Accion::Error << n << n << n
                                            << "Opción desconocida: --raro";
        // A second file name is an error rather than a silent choice between the two.
        QTest::newRow("dos archivos") << QStringList{"a.qrl", "b.qrl"} << Accion::Error << n << n << n
                                      << "Solo se puede abrir un archivo de configuración a la vez.";
    }
    // `QTEST` compares each result field with the column of that name in the current row.
    void argumentos()
    {
        QFETCH(QStringList, args);
        QFETCH(Accion, accion);
        const ArgumentosVentana a = AnalizaArgumentosVentana(args);
        QCOMPARE(a.accion, accion);
        QTEST(a.archivo, "archivo");
        QTEST(a.captura, "captura");
        QTEST(a.fichaCaptura, "ficha");
        QTEST(a.error, "error");
    }

    // El programa de verdad, sin pantalla ninguna: si creara la aplicación
    // antes de contestar, Qt no encontraría dónde mostrarse y abortaría.
    void sinPantalla_data()
    {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<bool>("offscreen");
        QTest::addColumn<int>("salida");
        QTest::addColumn<QString>("stdoutEmpieza");
        QTest::addColumn<QString>("stderrContiene");
        // Version and help are answered on stdout with exit code 0 and nothing on stderr, even
        // with no display.
        QTest::newRow("--version") << QStringList{"--version"} << false << 0 << "programador-quorel (Programador Quorel) 2.10\n"
                                   << QString();
        QTest::newRow("--help") << QStringList{"--help"} << false << 0 << "Uso: programador-quorel" << QString();
        QTest::newRow("-h con archivo") << QStringList{"placa.qrl", "-h"} << false << 0 << "Uso: programador-quorel" << QString();
        // Un error de uso se sabe después de que Qt quite sus opciones: con pantalla.
        QTest::newRow("opción desconocida") << QStringList{"--raro"} << true << 1 << QString()
                                            << "programador-quorel: Opción desconocida: --raro";
    }
    // Runs the real binary, whose path comes from the `QUOREL_VENTANA` environment variable.
    void sinPantalla()
    {
        QFETCH(QStringList, args);
        QFETCH(bool, offscreen);
        QFETCH(int, salida);
        QFETCH(QString, stdoutEmpieza);
        QFETCH(QString, stderrContiene);
        const QString programa = qEnvironmentVariable("QUOREL_VENTANA");
        QVERIFY2(QFileInfo::exists(programa), "QUOREL_VENTANA no indica el programa");
        QProcessEnvironment entorno = QProcessEnvironment::systemEnvironment();
        // Removing these variables leaves the process without any display. Only rows marked
        // `offscreen` get one back, for errors that are known after the application is created.
        for (const char* v : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"})
            entorno.remove(QLatin1String(v));
        if (offscreen)
            entorno.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        QProcess proceso;
        proceso.setProcessEnvironment(entorno);
        proceso.start(programa, args);
        // The process gets 30 seconds to finish before the test fails.
        QVERIFY(proceso.waitForFinished(30000));
        const QString out = QString::fromLocal8Bit(proceso.readAllStandardOutput());
        const QString err = QString::fromLocal8Bit(proceso.readAllStandardError());
        QCOMPARE(proceso.exitStatus(), QProcess::NormalExit);
        // An unexpected exit code shows stderr as the failure message.
        QVERIFY2(proceso.exitCode() == salida, qPrintable(err));
        // An empty expectation means stdout must be empty, not merely unchecked.
        if (stdoutEmpieza.isEmpty())
            QVERIFY(out.isEmpty());
        else
            QVERIFY2(out.startsWith(stdoutEmpieza), qPrintable(out));
        if (stderrContiene.isEmpty())
            QVERIFY2(err.isEmpty(), qPrintable(err));
        else
            QVERIFY2(err.contains(stderrContiene), qPrintable(err));
    }

    // El archivo del arranque se abre después de los valores de fábrica (si
    // no, lo taparían) y con lo mismo que dice "Abrir" para ese archivo.
    void abreAlArrancar_data()
    {
        QTest::addColumn<QString>("caso");
        QTest::addColumn<QString>("servidor");  // LabeledEdit1 tras abrir; vacío: el de fábrica
        QTest::addColumn<QString>("cuadro");    // principio del único cuadro; vacío: ninguno
        QTest::addColumn<QString>("registro");  // línea que queda en la actividad
        // A valid file: the server field changes and no box appears.
        QTest::newRow("válido") << "valido"
                                << "desde.el.archivo" << QString() << QString();
        // The stored password carries `kMarcaSecreto` but cannot be recovered with the test key.
        // The file still loads, one box appears, and the log counts one protected password that
        // was lost.
        QTest::newRow("contraseña de otra cuenta") << "secreto"
                                                   << "con.secreto"
                                                   << "De \""
                                                   << "1 contraseña(s) protegida(s) no se pudieron recuperar";
        // The path is a directory with the file's name.
        QTest::newRow("carpeta") << "carpeta" << QString() << "No se pudo cargar la configuración de \"" << QString();
        // The file is 17 × 1024 × 1024 = 17,825,792 bytes. The expected box shows that a file this
        // large is refused.
        QTest::newRow("demasiado grande") << "grande" << QString() << "No se pudo cargar la configuración de \"" << QString();
        QTest::newRow("sin permiso de lectura")
            << "ilegible" << QString() << "No se pudo cargar la configuración de \"" << QString();
        // "Abrir" no puede elegir un archivo que no existe; al arrancar sí llega uno.
        QTest::newRow("no existe") << "falta" << QString() << "No existe el archivo de configuración \"" << QString();
    }
    void abreAlArrancar()
    {
        QFETCH(QString, caso);
        QFETCH(QString, servidor);
        QFETCH(QString, cuadro);
        QFETCH(QString, registro);
        QTemporaryDir dir;
        QString ruta = dir.filePath(QStringLiteral("placa.qrl"));
        if (caso == QLatin1String("valido")) {
            Escribe(ruta, "[Servidor]\r\nServidor1=desde.el.archivo\r\n");
        } else if (caso == QLatin1String("secreto")) {
            Escribe(ruta,
                    "[Servidor]\r\nServidor1=con.secreto\r\n[CUENTA]\r\nCOVE=" + QByteArray(kMarcaSecreto)
                        + "AAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAA\r\n");
        } else if (caso == QLatin1String("carpeta")) {
            QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("placa.qrl")));
        } else if (caso == QLatin1String("grande")) {
            QFile f(ruta);
            QVERIFY(f.open(QIODevice::WriteOnly));
            QVERIFY(f.resize(17 * 1024 * 1024));  // disperso: no ocupa disco
        } else if (caso == QLatin1String("ilegible")) {
            Escribe(ruta, "[Servidor]\r\nServidor1=oculto\r\n");
            // Leaves only the owner's write permission. If the file can still be opened for
            // reading, the runner can read anything, so the case is skipped.
            QVERIFY(QFile::setPermissions(ruta, QFileDevice::WriteOwner));
            if (QFile(ruta).open(QIODevice::ReadOnly))
                QSKIP("Quien corre las pruebas lee cualquier archivo (administrador).");
        } else {
            // The "falta" case points at a name that is never created.
            ruta = dir.filePath(QStringLiteral("no-esta.qrl"));
        }

        // Filled inside the block below, so the first window is destroyed before any other is
        // built.
        Visto alArrancar;
        QString deFabrica;
        {
            Montaje m;
            // The path is set before the window is shown, so it is opened after the factory values
            // are in place.
            m.ventana->AbreAlMostrar(ruta);
            QVERIFY(m.Muestra());
            // Waits for the field only when the file is expected to change it.
            if (!servidor.isEmpty())
                QTRY_COMPARE(m.Campo("LabeledEdit1"), servidor);
            if (!cuadro.isEmpty())
                QTRY_COMPARE(CuadrosMensaje::Mostrados().size(), 1);
            alArrancar = Mira(m);
        }
        // When the server must not change, a window opened without a file gives the factory value.
        // That value must not be empty, or the comparison would prove nothing.
        if (servidor.isEmpty()) {
            Montaje sinArchivo;
            QVERIFY(sinArchivo.Muestra());
            deFabrica = sinArchivo.Campo("LabeledEdit1");
            QVERIFY(!deFabrica.isEmpty());
        }
        QCOMPARE(alArrancar.servidor, servidor.isEmpty() ? deFabrica : servidor);
        if (cuadro.isEmpty()) {
            QCOMPARE(alArrancar.cuadros, QStringList());
        } else {
            QCOMPARE(alArrancar.cuadros.size(), 1);
            // The box must start with the row's phrase followed directly by the native path.
            QVERIFY2(alArrancar.cuadros.first().startsWith(cuadro + QDir::toNativeSeparators(ruta)),
                     qPrintable(alArrancar.cuadros.first()));
        }
        if (!registro.isEmpty())
            QVERIFY2(alArrancar.registro.contains(registro), qPrintable(alArrancar.registro));
        if (caso == QLatin1String("falta"))
            return;

        // Lo mismo con el menú: la ventana ya a la vista, el diálogo contesta la ruta.
        CuadrosMensaje::Reinicia();
        CuadrosMensaje::PonRespuestaPorOmision(QMessageBox::Ok);
        // A fresh window, after the reset above, so the boxes and the log reflect only the open
        // from the menu.
        Montaje m;
        QVERIFY(m.Muestra());
        m.vista.elegido = ruta;
        QAction* abrir = m.ventana->findChild<QAction*>(QStringLiteral("Abrir1"));
        QVERIFY(abrir != nullptr && abrir->isEnabled());
        // `Mira` reads right after `trigger` with no event processing, so the menu's open must
        // have finished within `trigger` for the results to match.
        abrir->trigger();
        const Visto conAbrir = Mira(m);
        // Boxes, server field and log must all be identical to what the startup open produced.
        QCOMPARE(alArrancar.cuadros, conAbrir.cuadros);
        QCOMPARE(alArrancar.servidor, conAbrir.servidor);
        QCOMPARE(alArrancar.registro, conAbrir.registro);
    }
};

QTEST_MAIN(TstArranque)
#include "tstui_arranque.moc"

// Archivo > "Exportar para otro equipo..." y abrir lo exportado en la ventana
// de verdad, en otra cuenta (otra carpeta de clave, sin almacén del
// escritorio): la frase se pide dos veces al exportar, una al abrir, y una
// equivocada no cambia ningún campo. Los diálogos de frase contestan con lo
// preparado (DialogoFrase::PonSiguienteRespuesta).
//
// Se exporta con los parámetros medidos de Argon2id: medio segundo por
// derivación, pocas veces.
#include <QtTest>

#include <QAction>
#include <QLineEdit>
#include <QProgressDialog>
#include <QPushButton>
#include <QTableWidget>

#include "app/CuadrosMensaje.h"
#include "app/DialogoFrase.h"
#include "app/DialogosArchivo.h"
#include "app/ULote.h"
#include "app/UPrincipal.h"
#include "app/VistaVentana.h"
#include "base/Planificador.h"
#include "lote/ConfiguracionesPlan.h"
#include "lote/PlanLote.h"
#include "motor/Programador.h"
#include "persist/AlmacenClave.h"
#include "persist/ArchivoConfiguracion.h"
#include "persist/FrasesSesion.h"

namespace {
const QString kFrase = QStringLiteral("la obra de la calle mayor");

class VistaConDialogos : public VistaVentana {
public:
    QString elegido;
    QString PideArchivoAbrir(const QString&) override { return elegido; }
    QString PideArchivoGuardar(const QString&, const QString&) override { return elegido; }
};

// El programa entero de una cuenta, con su clave en su carpeta.
struct Montaje {
    explicit Montaje(const QString& carpetaClave)
    {
        Ajustes a;
        a.Pon(Clave::DireccionEscucha, QStringLiteral("127.0.0.1"));
        a.Pon(Clave::PuertoTcp, 0);
        a.Pon(Clave::DifusionGeneral, QStringLiteral("127.255.255.255"));
        a.Pon(Clave::DifusionSubred, false);
        p = std::make_unique<Programador>(vista, reloj, a);
        p->archivo->PonAlmacenClave(std::make_unique<AlmacenClave>(AlmacenClave::Opciones{carpetaClave, false}));
        ventana = std::make_unique<TForm1>(*p);
        lote = ventana->CreaVentanas(&vista).FLote;
        ventana->show();
        QVERIFY(QTest::qWaitForWindowExposed(ventana.get()));
        QCoreApplication::processEvents();
    }
    ~Montaje()
    {
        vista.PonCerrando(true);
        ventana.reset();
        p.reset();
    }
    QLineEdit* Campo(const char* nombre) const { return ventana->findChild<QLineEdit*>(QLatin1String(nombre)); }
    void Teclea(const char* nombre, const QString& texto)
    {
        QLineEdit* c = Campo(nombre);
        QVERIFY(c);
        c->clear();
        QTest::keyClicks(c, texto);
    }
    void Pulsa(const char* accion)
    {
        QAction* a = ventana->findChild<QAction*>(QLatin1String(accion));
        QVERIFY(a != nullptr && a->isEnabled());
        a->trigger();
        QCoreApplication::processEvents();
    }

    PlanificadorVirtual reloj;
    VistaConDialogos vista;
    std::unique_ptr<Programador> p;
    std::unique_ptr<TForm1> ventana;
    TFLote* lote = nullptr;
};

// El cuadro de ocupado que se ve mientras se calcula la clave; nullptr si no hay.
QProgressDialog* CuadroOcupado()
{
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* cuadro = qobject_cast<QProgressDialog*>(w); cuadro && cuadro->isVisible())
            return cuadro;
    return nullptr;
}

QByteArray Lee(const QString& ruta)
{
    QFile f(ruta);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}
}

enum class Durante { Nada, Cancela, DestruyeVentana };

class TstuiFrase : public QObject {
    Q_OBJECT
    QTemporaryDir casa_;
    QString exportado_;

    // Un .qrl exportado con la frase y los parámetros medidos (la derivación
    // tarda lo bastante para ver qué pasa mientras tanto); uno para todos.
    QString Exportado()
    {
        if (exportado_.isEmpty()) {
            Montaje a(casa_.filePath("clave-a"));
            a.Teclea("LESSID1", QStringLiteral("Oficina"));
            a.Teclea("LEPSWSSID1", QStringLiteral("clave-oficina-9"));
            QString texto = kFrase;
            const auto frase = FraseSecreta::DeTexto(texto);
            const QString ruta = casa_.filePath("derivar.qrl");
            if (a.p->archivo->ExportaConfiguracion(ruta, *frase).ok)
                exportado_ = ruta;
        }
        return exportado_;
    }

private slots:
    void initTestCase()
    {
        QVERIFY(casa_.isValid());
        qputenv("HOME", casa_.path().toUtf8());
        qputenv("XDG_CONFIG_HOME", casa_.filePath(".config").toUtf8());
        qputenv("QUOREL_CARPETA_CLAVE", casa_.filePath("clave-entorno").toUtf8());
        qunsetenv("DBUS_SESSION_BUS_ADDRESS");
    }
    void init()
    {
        CuadrosMensaje::Reinicia();
        CuadrosMensaje::PonRespuestaPorOmision(QMessageBox::Ok);
        DialogoFrase::Reinicia();
        DialogosArchivo::Reinicia();
    }
    void cleanupTestCase()
    {
        CuadrosMensaje::Reinicia();
        DialogoFrase::Reinicia();
    }

    void exportaYAbreEnOtraCuenta()
    {
        const QString ruta = casa_.filePath("otro-equipo.qrl");
        {
            Montaje a(casa_.filePath("clave-a"));
            a.Teclea("LabeledEdit1", QStringLiteral("central.example.com"));
            a.Teclea("LESSID1", QStringLiteral("Oficina"));
            a.Teclea("LEPSWSSID1", QStringLiteral("clave-oficina-9"));
            a.Teclea("LECodigoVerificacion", QStringLiteral("123123"));
            a.vista.elegido = ruta;

            // Débil, o dos que no coinciden: el diálogo lo dice y no se escribe nada.
            DialogoFrase::PonSiguienteRespuesta(QStringLiteral("corta-11-ch"));
            a.Pulsa("Exportar1");
            DialogoFrase::PonSiguienteRespuesta(kFrase, kFrase + u'.');
            a.Pulsa("Exportar1");
            QCOMPARE(DialogoFrase::Pedidos().size(), 2);
            QVERIFY2(DialogoFrase::Pedidos().at(0).rechazo.contains("al menos 12"),
                     qPrintable(DialogoFrase::Pedidos().at(0).rechazo));
            QVERIFY(DialogoFrase::Pedidos().at(1).rechazo.contains("no coinciden"));
            QVERIFY(!QFileInfo::exists(ruta));
            QVERIFY(CuadrosMensaje::Mostrados().isEmpty());

            DialogoFrase::PonSiguienteRespuesta(kFrase);
            a.Pulsa("Exportar1");
            QVERIFY(DialogoFrase::Pedidos().at(2).nueva);
            QTRY_COMPARE(CuadrosMensaje::Mostrados().size(), 1);
            QVERIFY2(CuadrosMensaje::Mostrados().first().texto.contains("exportada"),
                     qPrintable(CuadrosMensaje::Mostrados().first().texto));
            const QByteArray bytes = Lee(ruta);
            QVERIFY(bytes.contains("[FRASE]") && bytes.contains("Servidor1=central.example.com"));
            QVERIFY(!bytes.contains("clave-oficina") && !bytes.contains("123123"));
            // Lo que se exportó no pasa a ser el archivo de trabajo.
            QVERIFY(a.p->archivo->UltimoArchivo().isEmpty());
        }
        CuadrosMensaje::Reinicia();
        CuadrosMensaje::PonRespuestaPorOmision(QMessageBox::Ok);
        DialogoFrase::Reinicia();

        Montaje b(casa_.filePath("clave-b"));
        b.Teclea("LabeledEdit1", QStringLiteral("antes.example.com"));
        b.vista.elegido = ruta;
        DialogoFrase::PonSiguienteRespuesta(QStringLiteral("la obra de la calle menor"));
        b.Pulsa("Abrir1");
        QTRY_COMPARE(CuadrosMensaje::Mostrados().size(), 1);
        QVERIFY2(CuadrosMensaje::Mostrados().first().texto.contains("la frase no es la correcta"),
                 qPrintable(CuadrosMensaje::Mostrados().first().texto));
        QCOMPARE(b.Campo("LabeledEdit1")->text(), QStringLiteral("antes.example.com"));
        QCOMPARE(b.Campo("LEPSWSSID1")->text(), QString());

        DialogoFrase::PonSiguienteRespuesta(kFrase);
        b.Pulsa("Abrir1");
        QTRY_COMPARE(b.Campo("LEPSWSSID1")->text(), QStringLiteral("clave-oficina-9"));
        QCOMPARE(b.Campo("LabeledEdit1")->text(), QStringLiteral("central.example.com"));
        QCOMPARE(b.Campo("LECodigoVerificacion")->text(), QStringLiteral("123123"));
        // Una vez por apertura; la frase no se queda guardada para la siguiente.
        QCOMPARE(DialogoFrase::Pedidos().size(), 2);
        QVERIFY(!DialogoFrase::Pedidos().at(1).nueva);
        QVERIFY(DialogoFrase::Pedidos().at(1).origen.contains("otro-equipo.qrl"));
        QCOMPARE(CuadrosMensaje::Mostrados().size(), 1);
        QVERIFY(!QFileInfo::exists(casa_.filePath("clave-b")));
    }

    // La clave de la frase se calcula en otro hilo: mientras tanto la ventana
    // sigue atendiendo su bucle de eventos (un temporizador corre y se ve el
    // cuadro de ocupado); cancelar, o destruir la ventana, deja de esperar
    // sin cargar nada a medias.
    void derivaSinPararLaVentana_data()
    {
        QTest::addColumn<Durante>("durante");
        QTest::addColumn<QString>("contrasena");  // la del campo al terminar
        QTest::addColumn<QString>("mensaje");     // parte del cuadro que se muestra; vacío: ninguno
        QTest::newRow("se espera") << Durante::Nada << QStringLiteral("clave-oficina-9") << QString();
        QTest::newRow("Cancelar") << Durante::Cancela << QString() << QStringLiteral("se canceló");
        QTest::newRow("se destruye la ventana") << Durante::DestruyeVentana << QString() << QStringLiteral("se canceló");
    }
    void derivaSinPararLaVentana()
    {
        QFETCH(Durante, durante);
        QFETCH(QString, contrasena);
        QFETCH(QString, mensaje);
        const QString ruta = Exportado();
        QVERIFY(!ruta.isEmpty());
        CuadrosMensaje::Reinicia();
        CuadrosMensaje::PonRespuestaPorOmision(QMessageBox::Ok);
        DialogoFrase::Reinicia();

        Montaje b(casa_.filePath("clave-b"));
        DialogoFrase::PonSiguienteRespuesta(kFrase);
        int vueltas = 0;
        bool cuadroVisto = false;
        QTimer tic;
        tic.setInterval(0);
        connect(&tic, &QTimer::timeout, this, [&] {
            ++vueltas;
            QProgressDialog* cuadro = CuadroOcupado();
            if (cuadro == nullptr || cuadroVisto)
                return;
            cuadroVisto = true;
            QVERIFY(cuadro->isModal());
            if (durante == Durante::Cancela)
                QTest::mouseClick(cuadro->findChild<QPushButton*>(), Qt::LeftButton);
            if (durante == Durante::DestruyeVentana)
                b.ventana.reset();
        });
        tic.start();
        // Como al arrancar con un archivo: sin pasar por el menú de la ventana.
        b.p->archivo->AbreConfiguracion(ruta);
        const int vueltasAlVolver = vueltas;
        tic.stop();

        QVERIFY2(cuadroVisto && vueltasAlVolver > 0, "el bucle de eventos se paró mientras se calculaba la clave");
        QVERIFY(CuadroOcupado() == nullptr);
        if (b.ventana)
            QCOMPARE(b.Campo("LEPSWSSID1")->text(), contrasena);
        QCOMPARE(CuadrosMensaje::Mostrados().size(), mensaje.isEmpty() ? 0 : 1);
        if (!mensaje.isEmpty())
            QVERIFY2(CuadrosMensaje::Mostrados().first().texto.contains(mensaje),
                     qPrintable(CuadrosMensaje::Mostrados().first().texto));
        // Lo que se canceló no deja la frase para el siguiente archivo.
        QVERIFY(!b.p->archivo->Frases().ConoceAlguna());
    }

    // "Guardar plan para otro equipo...": una copia con las contraseñas
    // selladas con la frase, que otra cuenta abre con ella; la tabla de este
    // equipo no cambia.
    void planParaOtroEquipo()
    {
        QTemporaryDir dir;
        QFile plan(dir.filePath("plan.csv"));
        QVERIFY(plan.open(QIODevice::WriteOnly));
        plan.write("MAC;ARCHIVO;WIFI/CONT1\r\n00:1E:C0:30:00:01;a.qrl;clave-sitio-1\r\n");
        plan.close();
        QFile qrl(dir.filePath("a.qrl"));
        QVERIFY(qrl.open(QIODevice::WriteOnly));
        qrl.write("[COMUNICADOR]\r\nMOD=QRL-AIR2\r\n[Servidor]\r\nServidor1=central.example.com\r\n");
        qrl.close();

        Montaje a(casa_.filePath("clave-a"));
        a.ventana->findChild<QAction*>(QStringLiteral("ProgramarVarias1"))->trigger();
        QVERIFY(QTest::qWaitForWindowExposed(a.lote));
        DialogosArchivo::PonSiguienteRespuesta(dir.filePath("plan.csv"));
        QTest::mouseClick(a.lote->findChild<QPushButton*>(QStringLiteral("BAbrirPlan")), Qt::LeftButton);
        DialogosArchivo::PonSiguienteRespuesta(dir.filePath("otro-equipo.csv"));
        DialogoFrase::PonSiguienteRespuesta(kFrase);
        QTest::mouseClick(a.lote->findChild<QPushButton*>(QStringLiteral("BPlanFrase")), Qt::LeftButton);
        QTRY_VERIFY(QFileInfo::exists(dir.filePath("otro-equipo.csv")));
        const QByteArray guardado = Lee(dir.filePath("otro-equipo.csv"));
        QVERIFY2(!guardado.contains("clave-sitio") && guardado.count("QRL-FRASE-1:") == 1, guardado.constData());
        QVERIFY(DialogoFrase::Pedidos().first().nueva);
        auto* tabla = a.lote->findChild<QTableWidget*>(QStringLiteral("GridPlan"));
        QVERIFY(tabla);
        bool sigue = false;
        for (int c = 0; c < tabla->columnCount(); ++c)
            sigue = sigue || (tabla->item(0, c) && tabla->item(0, c)->text() == QLatin1String("clave-sitio-1"));
        QVERIFY(sigue);

        // Otra cuenta, con la frase.
        Montaje b(casa_.filePath("clave-c"));
        b.p->archivo->Frases().PonPeticion(nullptr);
        QString texto = kFrase;
        b.p->archivo->Frases().Conoce(FraseSecreta::DeTexto(texto));
        PlanLote leido;
        QString error;
        QVERIFY2(AnalizaPlanLote(guardado, dir.path(), &leido, &error), qPrintable(error));
        const InformePlan informe = PreparaConfiguraciones(leido, *b.p->archivo);
        QVERIFY2(informe.ok, qPrintable(informe.error));
        QCOMPARE(leido.filas.at(0).configuracion->Texto("LEPSWSSID1"), QStringLiteral("clave-sitio-1"));
    }
};

QTEST_MAIN(TstuiFrase)
#include "tstui_frase.moc"

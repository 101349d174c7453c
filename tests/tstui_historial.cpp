// La ventana del historial con el programa de verdad frente a una placa
// simulada por loopback: lo que se hace desde la ventana queda anotado y se
// ve en Herramientas > Historial; los filtros eligen; una operación vuelve a
// los campos como configuración, contraseñas incluidas; se exporta a CSV con
// el diálogo de archivo de verdad; y una base que no se puede escribir se
// avisa una sola vez mientras se sigue programando.
#include <QtTest>

#include <QAction>
#include <QCalendarWidget>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScopeGuard>
#include <QTableView>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTimer>

#include "apoyo/ClavePrueba.h"
#include "apoyo/EscenaLoopback.h"
#include "app/CuadrosMensaje.h"
#include "app/UActividad.h"
#include "app/UHistorial.h"
#include "app/UPrincipal.h"
#include "app/VistaVentana.h"
#include "base/Controles.h"
#include "discovery/BuscarPlaca.h"
#include "historial/Historial.h"

namespace {
const QString kMacPlaca = QStringLiteral("00:1E:C0:4F:21:7A");

// El programa con su ventana y su historial, reloj real y la placa en loopback.
struct Programa {
    explicit Programa(const QString& rutaHistorial) : historial(rutaHistorial)
    {
        p = std::make_unique<Programador>(vista, reloj, AjustesLoopback());
        historial.Vigila(*p, QStringLiteral("ventana"));
        p->form.PonElementos(ControlBuscar::Red, {QStringLiteral("127.0.0.1")});
        ventana = std::make_unique<TForm1>(*p);
        ventana->CreaVentanas(&vista);
        ventana->PonHistorial(&historial);
    }
    ~Programa()
    {
        if (placa)
            placa->Detiene();
        placa.reset();
        vista.PonCerrando(true);
        ventana.reset();
        p.reset();
    }
    bool MuestraYConecta()
    {
        ventana->show();
        if (!QTest::qWaitForWindowExposed(ventana.get()) || !p->enlace->escucha)
            return false;
        OpcionesPlaca o = OpcionesLoopback(QStringLiteral("QRL-AIR2"));
        o.puerto = p->enlace->WSocketServer2().Puerto();
        placa = std::make_unique<PlacaSimulada>(o, Ajustes());
        if (!placa->Arranca())
            return false;
        PreparaPlaca(*placa);
        return EsperaQue([this] { return p->cadena.Autorizado; }, 10000);
    }
    // Pulsa como el usuario y espera a que la acción vuelva a "Ninguna".
    bool Hace(const QString& control)
    {
        // Con la cadena quieta, la pulsación se atiende en el acto.
        if (!EsperaQue([this] { return !p->pausa.HayQueEsperar(); }, 5000))
            return false;
        CuadrosMensaje::PonSiguienteRespuesta(QMessageBox::Yes);
        auto* boton = ventana->findChild<QAbstractButton*>(control);
        if (boton != nullptr)
            boton->click();
        else
            ventana->findChild<QAction*>(control)->trigger();
        if (p->form.Estado(1) == QStringLiteral("Acción: Ninguna "))
            return false;
        return EsperaQue(
            [this] {
                return !p->cadena.global && !p->pausa.EnPausa() && p->form.Estado(1) == QStringLiteral("Acción: Ninguna ");
            },
            30000);
    }
    TFHistorial* AbreHistorial()
    {
        ventana->findChild<QAction*>(Control::MenuHistorial)->trigger();
        return ventana->VentanaHistorial();
    }
    template <class W>
    W* En(TFHistorial* h, QLatin1String nombre)
    {
        return h->findChild<W*>(nombre);
    }
    bool Mostrado(const QString& empieza) const
    {
        for (const CuadrosMensaje::Mostrado& c : CuadrosMensaje::Mostrados())
            if (c.texto.startsWith(empieza))
                return true;
        return false;
    }

    PlanificadorReal reloj;
    VistaVentana vista;
    Historial historial;
    std::unique_ptr<Programador> p;
    std::unique_ptr<TForm1> ventana;
    std::unique_ptr<PlacaSimulada> placa;
};

QStringList Columna(QTableWidget* t, int columna)
{
    QStringList r;
    for (int i = 0; i < t->rowCount(); ++i)
        r.append(t->item(i, columna) ? t->item(i, columna)->text() : QString());
    return r;
}

// Contesta el diálogo de archivo que se abra con ese nombre, como el usuario.
void ContestaDialogoArchivo(const QString& ruta)
{
    QTimer::singleShot(0, [ruta] {
        for (int i = 0; i < 200; ++i) {
            if (auto* d = qobject_cast<QFileDialog*>(QApplication::activeModalWidget())) {
                d->selectFile(ruta);
                QMetaObject::invokeMethod(d, "accept");
                return;
            }
            QTest::qWait(10);
        }
    });
}
}

class TstuiHistorial : public QObject {
    Q_OBJECT
private slots:
    void init()
    {
        CuadrosMensaje::Reinicia();
        CuadrosMensaje::PonRespuestaPorOmision(QMessageBox::Ok);
    }
    void cleanupTestCase() { CuadrosMensaje::Reinicia(); }

    void loHechoEnLaVentanaSeVeYSeReabre()
    {
        ClavePrueba clave;
        QTemporaryDir dir;
        // El diálogo propone la carpeta de documentos: la de la prueba.
        const QByteArray casa = qgetenv("HOME");
        qputenv("HOME", dir.path().toUtf8());
        const auto restaura = qScopeGuard([&casa] { qputenv("HOME", casa); });
        Programa m(dir.filePath(QStringLiteral("historial.sqlite")));
        QVERIFY(m.MuestraYConecta());

        // Lectura global y un envío de la ficha Servidor con otro servidor.
        QVERIFY(m.Hace(Control::BarraLeerTarjeta));
        const QString leidoServidor = m.p->Campo(Control::Servidor1);
        QCOMPARE(leidoServidor, QStringLiteral("central.example.net"));
        QCOMPARE(m.p->Campo(Control::ClaveWifi1), QStringLiteral("WifiClave1"));
        m.ventana->findChild<QLineEdit*>(Control::Servidor1)->setText(QStringLiteral("nuevo.example.org"));
        QVERIFY(m.Hace(Control::BotonEnviarFichaServidor));
        QCOMPARE(m.placa->Valor(QStringLiteral("001")), QStringLiteral("nuevo.example.org"));

        TFHistorial* h = m.AbreHistorial();
        QVERIFY(h && h->isVisible());
        auto* tabla = m.En<QTableWidget>(h, Control::TablaHistorial);
        QVERIFY(EsperaQue([&] { return tabla->rowCount() == 2; }, 5000));
        QCOMPARE(Columna(tabla, 2), (QStringList{"Envío de ficha (Servidor)", "Lectura global"}));
        QCOMPARE(Columna(tabla, 1), (QStringList{"ventana", "ventana"}));
        QCOMPARE(Columna(tabla, 3), (QStringList{kMacPlaca, kMacPlaca}));
        QCOMPARE(Columna(tabla, 8), (QStringList{"Correcta", "Correcta"}));
        QCOMPARE(m.En<QLabel>(h, Control::EtiquetaCuentaHistorial)->text(), QStringLiteral("2 operaciones"));

        // Filtros.
        auto* mac = m.En<QLineEdit>(h, Control::FiltroMacHistorial);
        mac->setText(QStringLiteral("00:1E:C0:00:00:00"));
        QCOMPARE(tabla->rowCount(), 0);
        mac->setText(QStringLiteral("4f:21:7a"));
        QCOMPARE(tabla->rowCount(), 2);
        m.En<QComboBox>(h, Control::FiltroResultadoHistorial)->setCurrentIndex(2);  // fallidas
        QCOMPARE(tabla->rowCount(), 0);
        m.En<QComboBox>(h, Control::FiltroResultadoHistorial)->setCurrentIndex(0);
        m.En<QDateEdit>(h, Control::FechaDesdeHistorial)->setDate(QDate::currentDate().addDays(1));
        m.En<QCheckBox>(h, Control::MarcaDesdeHistorial)->setChecked(true);
        QCOMPARE(tabla->rowCount(), 0);
        m.En<QDateEdit>(h, Control::FechaDesdeHistorial)->setDate(QDate::currentDate());
        QCOMPARE(tabla->rowCount(), 2);
        m.En<QLineEdit>(h, Control::FiltroSerieHistorial)->setText(QStringLiteral("QS2607"));
        QCOMPARE(tabla->rowCount(), 2);

        // Los valores de la lectura: la contraseña solo con su huella.
        tabla->selectRow(1);
        auto* valores = m.En<QTableWidget>(h, Control::TablaValoresHistorial);
        QVERIFY(valores->rowCount() > 20);
        const QStringList vistos = Columna(valores, 4);
        QVERIFY(vistos.contains(QStringLiteral("central.example.net")));
        QVERIFY(!vistos.join(u' ').contains(QStringLiteral("WifiClave1")));
        QVERIFY(!vistos.filter(QStringLiteral("(secreto, huella ")).isEmpty());
        auto* abrir = m.En<QPushButton>(h, Control::BotonAbrirConfiguracionHistorial);
        QVERIFY(abrir->isEnabled());

        // Exportar lo que se ve, con el diálogo de archivo de verdad.
        const QString csv = dir.filePath(QStringLiteral("exportado.csv"));
        ContestaDialogoArchivo(csv);
        m.En<QPushButton>(h, Control::BotonExportarHistorial)->click();
        QFile f(csv);
        QVERIFY(f.open(QIODevice::ReadOnly));
        const QByteArray bytes = f.readAll();
        QVERIFY(bytes.startsWith("\xEF\xBB\xBF"
                                 "fecha;programa;operacion;"));
        QCOMPARE(bytes.count("\r\n"), 3);
        QVERIFY(bytes.contains("001=central.example.net"));
        QVERIFY(!bytes.contains("WifiClave1"));
        QVERIFY(!m.Mostrado(QStringLiteral("No se pudo exportar")));

        // Abrir la lectura como configuración: vuelve lo que tenía la placa,
        // contraseñas incluidas; nada se envía.
        auto* servidor = m.ventana->findChild<QLineEdit*>(Control::Servidor1);
        QCOMPARE(servidor->text(), QStringLiteral("nuevo.example.org"));
        m.ventana->findChild<QLineEdit*>(Control::ClaveWifi1)->setText(QStringLiteral("otra"));
        abrir->click();
        QVERIFY(!h->isVisible());
        QCOMPARE(servidor->text(), leidoServidor);
        QCOMPARE(m.p->Campo(Control::ClaveWifi1), QStringLiteral("WifiClave1"));
        QCOMPARE(m.placa->Valor(QStringLiteral("001")), QStringLiteral("nuevo.example.org"));

        // Lo que se anota con la ventana abierta aparece solo.
        m.ventana->findChild<QAction*>(Control::MenuHistorial)->trigger();
        mac->clear();
        QVERIFY(m.Hace(Control::BotonLeerFichaNtp));
        QVERIFY(EsperaQue([&] { return tabla->rowCount() == 3; }, 5000));
        QCOMPARE(tabla->item(0, 2)->text(), QStringLiteral("Lectura de ficha (NTP)"));
        QVERIFY(!m.Mostrado(QStringLiteral("No se pudo anotar")));
    }

    // Una carpeta del historial que no se puede usar: un aviso, en el
    // registro y en un cuadro, y la placa se lee y se programa igual.
    void calendarioConElTeclado_data()
    {
        QTest::addColumn<int>("tecla");
        QTest::addColumn<int>("modificadores");
        QTest::newRow("F4") << int(Qt::Key_F4) << int(Qt::NoModifier);
        QTest::newRow("Alt+Flecha abajo") << int(Qt::Key_Down) << int(Qt::AltModifier);
    }
    // El calendario de una fecha se abre sin ratón, como la lista de un
    // desplegable, con la fecha elegida; Intro toma el día y lo cierra.
    void calendarioConElTeclado()
    {
        QFETCH(int, tecla);
        QFETCH(int, modificadores);
        QTemporaryDir dir;
        Programa m(dir.filePath(QStringLiteral("historial.sqlite")));
        m.ventana->show();
        QVERIFY(QTest::qWaitForWindowExposed(m.ventana.get()));
        TFHistorial* h = m.AbreHistorial();
        QVERIFY(h);
        m.En<QCheckBox>(h, Control::MarcaDesdeHistorial)->setChecked(true);
        auto* desde = m.En<QDateEdit>(h, Control::FechaDesdeHistorial);
        QVERIFY(desde->isEnabled());
        const QDate antes = desde->date();
        QTest::keyClick(desde, Qt::Key(tecla), Qt::KeyboardModifiers(modificadores));
        QCalendarWidget* calendario = desde->calendarWidget();
        QVERIFY(calendario);
        QTRY_VERIFY(calendario->isVisible());
        QCOMPARE(calendario->selectedDate(), antes);
        auto* dias = calendario->findChild<QTableView*>();
        QVERIFY(dias);
        QTest::keyClick(dias, Qt::Key_Right);
        QTest::keyClick(dias, Qt::Key_Return);
        QTRY_VERIFY(!calendario->isVisible());
        QCOMPARE(desde->date(), antes.addDays(1));
    }

    void sinHistorialSeAvisaUnaVez()
    {
        ClavePrueba clave;
        QTemporaryDir dir;
        QFile ocupado(dir.filePath(QStringLiteral("ocupado")));
        QVERIFY(ocupado.open(QIODevice::WriteOnly));
        Programa m(dir.filePath(QStringLiteral("ocupado/historial.sqlite")));
        QVERIFY(m.MuestraYConecta());
        QVERIFY(m.Hace(Control::BarraLeerTarjeta));
        QVERIFY(m.Hace(Control::BotonEnviarFichaServidor));
        QVERIFY(m.Hace(Control::BotonLeerFichaNtp));
        QVERIFY(EsperaQue([&] { return m.Mostrado(QStringLiteral("No se pudo anotar en el historial")); }, 5000));
        QTest::qWait(100);
        int avisos = 0;
        for (const CuadrosMensaje::Mostrado& c : CuadrosMensaje::Mostrados())
            avisos += c.texto.startsWith(QStringLiteral("No se pudo anotar en el historial")) ? 1 : 0;
        QCOMPARE(avisos, 1);
        const QString registro = m.ventana->ventanas().FActividad->MemoLog()->toPlainText();
        QCOMPARE(registro.count(QStringLiteral("No se pudo anotar en el historial")), 1);
        QCOMPARE(m.p->form.Estado(1), QStringLiteral("Acción: Ninguna "));

        // La ventana del historial dice que no puede leer, sin cuadros.
        TFHistorial* h = m.AbreHistorial();
        QCOMPARE(m.En<QTableWidget>(h, Control::TablaHistorial)->rowCount(), 0);
    }
};

QTEST_MAIN(TstuiHistorial)
#include "tstui_historial.moc"

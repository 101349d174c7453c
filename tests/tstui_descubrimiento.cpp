// Ventanas de búsqueda y de espera: reflejan el núcleo, le pasan lo que hace
// el usuario y se colocan sobre la ventana principal.
#include <QComboBox>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QRandomGenerator>
#include <QScreen>
#include <QTreeView>
#include <QUdpSocket>
#include <QtTest>

#include "apoyo/Banco.h"
#include "app/IndicadorOcupado.h"
#include "app/UBuscarPlaca.h"
#include "app/UEsperaPlaca.h"
#include "discovery/BuscarPlaca.h"
#include "discovery/Colocacion.h"
#include "discovery/EsperaPlaca.h"

namespace {
// Picks a random UDP port from 30000 to 59999 that can be bound on every IPv4 interface at this
// moment, trying up to 50 times. The probe socket is destroyed on return, so the port is only free
// when checked and is not held for the test.
quint16 PuertoLibre()
{
    for (int intento = 0; intento < 50; ++intento) {
        const quint16 p = quint16(QRandomGenerator::global()->bounded(30000, 60000));
        QUdpSocket prueba;
        if (prueba.bind(QHostAddress::AnyIPv4, p))
            return p;
    }
    // Zero means all 50 attempts failed; init turns it into a test failure instead of writing zero
    // into the settings.
    return 0;
}

// Expected top-left corner of a child window, worked out with PosicionSobrePrincipal from the main
// window's frame, whether it counts as shown (visible and not minimized), the child's frame size
// and the main window's screen. The tests compare real positions with this instead of fixed
// coordinates.
QPoint Esperada(QWidget* ventana, QWidget* principal)
{
    return PosicionSobrePrincipal(principal->frameGeometry(), principal->isVisible() && !principal->isMinimized(),
                                  ventana->frameGeometry().size(), principal->screen()->geometry());
}
}

class TstUiDescubrimiento : public QObject {
    Q_OBJECT

    std::unique_ptr<Banco> b;
    // The main window is the parent of the indicator and both dialogs, so resetting it deletes
    // them. The raw pointers below do not own anything and are stale between cleanup and the next
    // init.
    std::unique_ptr<QWidget> principal;
    TFBuscarPlaca* buscar = nullptr;
    TFEsperaPlaca* espera = nullptr;
    IndicadorOcupado* indicador = nullptr;

    // Finds a named descendant. Q_ASSERT stops a debug build on a wrong name, while a release
    // build returns null.
    template <typename T>
    T* Hijo(QWidget* w, const char* nombre)
    {
        T* h = w->findChild<T*>(QString::fromLatin1(nombre));
        Q_ASSERT(h);
        return h;
    }

private slots:
    void init()
    {
        // Each test gets a newly probed UDP port, so its listener does not collide with a port an
        // earlier test or another process still holds.
        const quint16 puerto = PuertoLibre();
        QVERIFY(puerto != 0);
        Ajustes a;
        a.Pon(Clave::PuertoUdp, puerto);
        a.Pon(Clave::PuertoTcp, 0);
        b = std::make_unique<Banco>(a);
        // Two loopback addresses in the network list let eleccionDeRedYCierre move between them
        // with the Down and Up keys.
        b->p->form.PonElementos(ControlBuscar::Red, {QStringLiteral("127.0.0.1"), QStringLiteral("127.0.0.2")});
        principal = std::make_unique<QWidget>();
        // A fixed geometry keeps the placement checks reproducible from run to run.
        principal->setGeometry(100, 80, 740, 618);
        indicador = new IndicadorOcupado(principal.get());
        indicador->Sigue(b->p->form);
        buscar = new TFBuscarPlaca(*b->p, principal.get());
        espera = new TFEsperaPlaca(*b->p, principal.get());
        principal->show();
        QVERIFY(QTest::qWaitForWindowExposed(principal.get()));
    }

    // The main window and its dialogs are destroyed first, because the dialogs were built on a
    // reference to *b->p. The Banco that holds that Programador must outlive them.
    void cleanup()
    {
        principal.reset();
        b.reset();
    }

    void busquedaDePuntaAPunta()
    {
        Programador& p = *b->p;
        QVERIFY(!buscar->isVisible());
        QVERIFY(p.espera->Pulsa(QStringLiteral("ToolButton8")));
        QVERIFY(buscar->isVisible());
        QVERIFY(buscar->isModal());
        QCOMPARE(buscar->windowTitle(), QStringLiteral("Buscar Placa"));
        QCOMPARE(buscar->pos(), Esperada(buscar, principal.get()));

        auto* estado = Hijo<QLabel>(buscar, "LblEstado");
        auto* lista = Hijo<QTreeView>(buscar, "LVTarjetas");
        auto* conectar = Hijo<QPushButton>(buscar, "BConectar");
        auto* avance = Hijo<QProgressBar>(buscar, "ProgressBar1");
        QCOMPARE(estado->text(), QStringLiteral("Buscando tarjetas..."));
        QVERIFY(!conectar->isEnabled());
        QVERIFY(!lista->isEnabled());
        QVERIFY(Hijo<QPushButton>(buscar, "Button2")->isEnabled());
        QCOMPARE(lista->model()->headerData(0, Qt::Horizontal).toString(), MARCA_ESCRITA);
        QCOMPARE(lista->columnWidth(1), 130);

        // Discovery replies are injected straight into the searcher together with a sender
        // address, without going through the network. The first row stays current as more rows
        // arrive.
        p.buscador->UDPRead("QUOREL_INFO:aa:00:00:00:00:01;QRL-LAN1;2.10;Q1;127.0.0.9", QStringLiteral("127.0.0.9"));
        p.buscador->UDPRead("QUOREL_INFO:bb:00:00:00:00:02;QRL-AIR2;2.10;Q2;127.0.0.8", QStringLiteral("127.0.0.8"));
        QCOMPARE(lista->model()->rowCount(), 2);
        QCOMPARE(lista->model()->index(1, 2).data().toString(), QStringLiteral("QRL-AIR2"));
        QCOMPARE(lista->currentIndex().row(), 0);
        // With the fake clock, 1500 ms moves the progress bar to 50 and another 1500 ms moves it
        // to 100. Only then are the list and Conectar enabled.
        b->reloj.Avanza(1500);
        QCOMPARE(avance->value(), 50);
        b->reloj.Avanza(1500);
        QCOMPARE(avance->value(), 100);
        QVERIFY(conectar->isEnabled());
        QVERIFY(lista->isEnabled());
        QCOMPARE(estado->text(), QStringLiteral("2 tarjeta(s) encontrada(s). Seleccione una y presione Conectar."));

        // El usuario elige la segunda fila con el ratón y pulsa Conectar.
        QTest::mouseClick(lista->viewport(), Qt::LeftButton, {}, lista->visualRect(lista->model()->index(1, 1)).center());
        QCOMPARE(p.buscador->Tarjetas().Seleccion(), 1);
        QTest::mouseClick(conectar, Qt::LeftButton);
        // The connect message is the second-to-last log entry, with the card's address in upper
        // case.
        QCOMPARE(b->vista.registro.at(b->vista.registro.size() - 2), QStringLiteral("Conectando tarjeta BB:00:00:00:00:02"));
        QVERIFY(!buscar->isVisible());
        QVERIFY(indicador->isVisible());
        QVERIFY(indicador->Animando());

        // Conecta una placa: fuera el indicador, aparece la espera sobre la principal.
        b->Conecta();
        QVERIFY(!indicador->isVisible());
        QVERIFY(!indicador->Animando());
        QVERIFY(espera->isVisible());
        QCOMPARE(espera->pos(), Esperada(espera, principal.get()));
        // After 2000 ms the waiting label counts (2). A further 30000 ms on the same clock and the
        // wait window is hidden.
        b->reloj.Avanza(2000);
        QCOMPARE(Hijo<QLabel>(espera, "lblMensaje")->text(), QStringLiteral("Identificando placa... (2)"));
        b->reloj.Avanza(30000);
        QVERIFY(!espera->isVisible());
    }

    void eleccionDeRedYCierre()
    {
        Programador& p = *b->p;
        p.form.PonVisible(ControlBuscar::Ventana, true);
        auto* red = Hijo<QComboBox>(buscar, "RedIPBuscar");
        QCOMPARE(red->count(), 2);
        QCOMPARE(red->currentText(), QStringLiteral("127.0.0.1"));
        // Durante la búsqueda elegir otra red no arranca nada.
        QTest::keyClick(red, Qt::Key_Down);
        // While a search runs, changing the network only updates the field. A new search is logged
        // only after the 3000 ms search ends and the selection changes again.
        QCOMPARE(p.Campo(ControlBuscar::Red), QStringLiteral("127.0.0.2"));
        QCOMPARE(b->vista.registro.count(QStringLiteral("Buscando tarjetas: 127.0.0.2;")), 0);
        b->reloj.Avanza(3000);
        QTest::keyClick(red, Qt::Key_Up);
        QCOMPARE(b->vista.registro.last(), QStringLiteral("Buscando tarjetas: 127.0.0.1;"));
        QVERIFY(p.buscador->Buscando());
        // Lo que teclea el usuario es la red.
        red->setEditText(QStringLiteral("127.0.0.3"));
        QCOMPARE(p.Campo(ControlBuscar::Red), QStringLiteral("127.0.0.3"));
        // Una placa de otra red hace que el núcleo cambie la elección y la lista lo refleja.
        p.buscador->UDPRead("QUOREL_INFO:aa:00:00:00:00:01;M;F;S;127.0.0.9", QStringLiteral("127.0.0.9"));
        QCOMPARE(red->currentText(), QStringLiteral("127.0.0.3"));

        // Esc cierra como la cruz: el núcleo hace sus pasos de cierre.
        QTest::keyClick(buscar, Qt::Key_Escape);
        QVERIFY(!buscar->isVisible());
        QVERIFY(!p.form.Visible(ControlBuscar::Ventana));
        QVERIFY(!p.buscador->EscuchaActiva());
        QVERIFY(!p.buscador->Buscando());
    }

    void esperaSigueALaPrincipal()
    {
        b->p->espera->MuestraEsperaPlaca();
        QVERIFY(espera->isVisible());
        // The wait window has a fixed 651x60 size and no frame, so its frame size equals its size
        // in the centring check below.
        QCOMPARE(espera->size(), QSize(651, 60));
        QVERIFY(espera->windowFlags().testFlag(Qt::FramelessWindowHint));
        QCOMPARE(espera->pos(), Esperada(espera, principal.get()));
        principal->move(300, 200);
        // QTRY_COMPARE polls, because the wait window follows moves and resizes of the main window
        // through events, not within the same call.
        QTRY_COMPARE(espera->pos(), Esperada(espera, principal.get()));
        principal->resize(500, 300);
        QTRY_COMPARE(espera->pos(), Esperada(espera, principal.get()));
        // Más ancha que la principal: termina 10 píxeles dentro de su borde derecho.
        QCOMPARE(espera->frameGeometry().right() + 1,
                 principal->frameGeometry().left() + principal->frameGeometry().width() - MARGEN_COLOCACION);
        principal->hide();
        // With the main window hidden, placement falls back to the centre of the screen. For
        // example, on a 1920x1080 screen at the origin, a 651x60 window goes to (634, 510).
        QTRY_COMPARE(espera->pos(), Esperada(espera, principal.get()));
        const QRect pantalla = principal->screen()->geometry();
        QCOMPARE(espera->pos(),
                 QPoint(pantalla.x() + (pantalla.width() - espera->frameGeometry().width()) / 2,
                        pantalla.y() + (pantalla.height() - espera->frameGeometry().height()) / 2));
        b->p->espera->CierraEsperaPlaca();
        QVERIFY(!espera->isVisible());
    }
};

QTEST_MAIN(TstUiDescubrimiento)
#include "tstui_descubrimiento.moc"

// La ventana de verdad frente a una placa simulada por loopback, en tiempo
// real: conexión directa con las fichas bloqueadas hasta identificarla, el
// aviso al apagarse la placa, y el camino completo buscar, conectar,
// identificar y trabajar con los botones de la ventana.
#include <QtTest>

#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QToolButton>
#include <QTreeView>

#include "apoyo/EscenaLoopback.h"
#include "app/CuadrosMensaje.h"
#include "app/UAcercade.h"
#include "app/UActividad.h"
#include "app/UBuscarPlaca.h"
#include "app/UConexion.h"
#include "app/UEsperaPlaca.h"
#include "app/UPrincipal.h"
#include "app/VistaVentana.h"
#include "discovery/BuscarPlaca.h"

namespace {
const QString kDesconectada = QStringLiteral("Placa desconectada: 127.0.0.1");

// El programa con todas sus ventanas, reloj real y la red en loopback.
struct Programa {
    explicit Programa(quint16 puertoUdp)
    {
        Ajustes a = AjustesLoopback();
        a.Pon(Clave::PuertoUdp, puertoUdp);
        p = std::make_unique<Programador>(vista, reloj, a);
        // Antes de la primera vez que se muestra, que añade las redes del PC
        // detrás: la búsqueda sale por loopback.
        p->form.PonElementos(ControlBuscar::Red, {QStringLiteral("127.0.0.1")});
        ventana = std::make_unique<TForm1>(*p);
        const TForm1::Ventanas& v = ventana->CreaVentanas(&vista);
        actividad = v.FActividad;
        espera = v.FEsperaPlaca;
        buscar = v.FBuscarPlaca;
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
    bool Muestra()
    {
        ventana->show();
        if (!QTest::qWaitForWindowExposed(ventana.get()) || !p->enlace->escucha)
            return false;
        // Al reabrirse con la búsqueda, la escucha vuelve al mismo puerto.
        p->ajustes.Pon(Clave::PuertoTcp, p->enlace->WSocketServer2().Puerto());
        return true;
    }
    template <class W = QWidget>
    W* Control(const QString& nombre) const
    {
        return ventana->findChild<W*>(nombre);
    }
    QString Panel(int n) const { return Control<QLabel>(QStringLiteral("StatusBar1.%1").arg(n))->text(); }
    QTabWidget* Fichas() const { return Control<QTabWidget>(QStringLiteral("PageControl1")); }
    bool FichaVisible(const QString& nombre) const { return Fichas()->isTabVisible(Fichas()->indexOf(Control(nombre))); }
    bool Mostrado(const QString& texto) const
    {
        for (const CuadrosMensaje::Mostrado& c : CuadrosMensaje::Mostrados())
            if (c.texto == texto)
                return true;
        return false;
    }
    PlacaSimulada& CreaPlaca(OpcionesPlaca o)
    {
        o.host = QStringLiteral("127.0.0.1");
        o.puerto = p->enlace->WSocketServer2().Puerto();
        placa = std::make_unique<PlacaSimulada>(o, Ajustes());
        return *placa;
    }

    PlanificadorReal reloj;
    VistaVentana vista;
    std::unique_ptr<Programador> p;
    std::unique_ptr<TForm1> ventana;
    std::unique_ptr<PlacaSimulada> placa;
    TFActividad* actividad = nullptr;
    TFEsperaPlaca* espera = nullptr;
    TFBuscarPlaca* buscar = nullptr;
};
}

class TstuiExtremoAExtremo : public QObject {
    Q_OBJECT
private slots:
    void init()
    {
        // Cada aviso se anota y se acepta; ninguno llega a abrirse.
        CuadrosMensaje::Reinicia();
        CuadrosMensaje::PonRespuestaPorOmision(QMessageBox::Ok);
    }

    // Placa de dirección fija: se conecta en cuanto la ventana escucha.
    void conexionDirecta()
    {
        Programa m(PuertoUdpLibre());
        QVERIFY(m.Muestra());
        QCOMPARE(m.Panel(0), QStringLiteral("Esperando Tarjeta "));
        m.CreaPlaca(OpcionesLoopback(QStringLiteral("QRL-AIR2")));
        QVERIFY(m.placa->Arranca());

        QVERIFY(EsperaQue([&] { return m.p->cadena.cliente_tarjeta; }, 10000));
        QCOMPARE(m.Panel(0), QStringLiteral("Placa Conectada"));
        QVERIFY(!m.Fichas()->isEnabled());
        QVERIFY(m.espera->isVisible());
        QVERIFY(m.Control<QToolButton>(QStringLiteral("ToolButton10"))->isEnabled());
        QVERIFY(!m.Control<QToolButton>(QStringLiteral("ToolButton8"))->isEnabled());

        // Identificada y autorizada: la ventana de espera se va y las fichas se usan.
        QVERIFY(EsperaQue([&] { return m.p->cadena.Autorizado; }, 10000));
        QVERIFY(EsperaQue([&] { return !m.espera->isVisible(); }, 2000));
        QVERIFY(m.Fichas()->isEnabled());
        QVERIFY(m.FichaVisible(QStringLiteral("Wifi")));
        QVERIFY(!m.FichaVisible(QStringLiteral("Celular")));
        QCOMPARE(m.ventana->windowTitle(),
                 QStringLiteral("Programador Quorel 2.10 V261006 Placa: QRL-AIR2 "
                                "Firmware: 2.4.9 Mac: 00:1E:C0:4F:21:7A"));
        QCOMPARE(m.Panel(0), QStringLiteral("Placa Conectada"));
        QVERIFY(m.actividad->MemoLog()->toPlainText().contains(QStringLiteral("Código de verificación correcto")));

        // La placa se apaga: aviso con su dirección y la ventana vuelve a esperar.
        m.placa->Detiene();
        QVERIFY(EsperaQue([&] { return !m.p->cadena.cliente_tarjeta; }, 5000));
        QVERIFY(m.Mostrado(kDesconectada));
        QCOMPARE(m.Panel(0), QStringLiteral("Esperando Tarjeta "));
        QVERIFY(m.Control<QToolButton>(QStringLiteral("ToolButton8"))->isEnabled());
        QVERIFY(m.actividad->MemoLog()->toPlainText().contains(QStringLiteral("Placa Desconectada 127.0.0.1")));
    }

    // Buscar con el botón de la barra, elegir la placa de la lista, Conectar,
    // y leerla entera con el botón de lectura global.
    void buscarConectarYLeer()
    {
        const quint16 puertoUdp = PuertoUdpLibre();
        QVERIFY(puertoUdp != 0);
        Programa m(puertoUdp);
        QVERIFY(m.Muestra());
        OpcionesPlaca o = OpcionesLoopback(QStringLiteral("QRL-GSM3-D"));
        o.directo = false;
        o.escuchaUdp = true;
        o.hostUdp = kIpPlacaUdp;
        o.puertoUdp = puertoUdp;
        m.CreaPlaca(o);
        QVERIFY2(m.placa->Arranca(), qPrintable(m.placa->Error()));
        PreparaPlaca(*m.placa);

        m.Control<QToolButton>(QStringLiteral("ToolButton8"))->click();
        QVERIFY(EsperaQue([&] { return m.buscar->isVisible(); }, 2000));
        auto* lista = m.buscar->findChild<QTreeView*>(QStringLiteral("LVTarjetas"));
        QVERIFY(lista);
        QVERIFY(EsperaQue([&] { return lista->model()->rowCount() == 1; }, 5000));
        QCOMPARE(lista->model()->index(0, 1).data().toString(), QStringLiteral("00:1E:C0:4F:21:7A"));
        QCOMPARE(lista->model()->index(0, 2).data().toString(), QStringLiteral("QRL-GSM3-D"));
        auto* conectar = m.buscar->findChild<QPushButton*>(QStringLiteral("BConectar"));
        QVERIFY(EsperaQue([&] { return conectar->isEnabled(); }, 5000));
        conectar->click();

        QVERIFY(EsperaQue([&] { return m.p->cadena.cliente_tarjeta; }, 10000));
        QVERIFY(!m.buscar->isVisible());
        QCOMPARE(m.Panel(0), QStringLiteral("Placa Conectada"));
        QVERIFY(!m.Fichas()->isEnabled());
        QVERIFY(EsperaQue([&] { return m.p->cadena.Autorizado; }, 10000));
        QVERIFY(m.Fichas()->isEnabled());
        QVERIFY(m.FichaVisible(QStringLiteral("Celular")));
        QVERIFY(m.FichaVisible(QStringLiteral("BusDatos")));
        QVERIFY(!m.FichaVisible(QStringLiteral("Wifi")));

        // "Lectura Global" desde la barra: la pregunta se contesta Sí.
        CuadrosMensaje::PonSiguienteRespuesta(QMessageBox::Yes);
        m.Control<QToolButton>(QStringLiteral("ToolButton3"))->click();
        QVERIFY(m.p->cadena.global);
        QVERIFY(EsperaQue([&] { return !m.p->cadena.global && !m.p->pausa.EnPausa(); }, 30000));
        QCOMPARE(DiferenciasConPlaca(*m.p, *m.placa), QStringList());
        QCOMPARE(m.Control<QLineEdit>(QStringLiteral("LabeledEdit1"))->text(), QStringLiteral("central.example.net"));
        QCOMPARE(m.Control<QLineEdit>(QStringLiteral("LabeledEdit17"))->text(), QStringLiteral("apn.uno.example"));
        QCOMPARE(m.Panel(1), QStringLiteral("Acción: Ninguna "));
        QVERIFY(!m.Mostrado(kDesconectada));

        // Cómo acabó, en la barra (en el sitio de la acción) y en el registro.
        const QRegularExpression leidos(QStringLiteral("^Lectura global terminada: (\\d+) parámetros$"));
        const QRegularExpressionMatch lectura = leidos.match(m.Panel(3));
        QVERIFY2(lectura.hasMatch(), qPrintable(m.Panel(3)));
        QVERIFY(lectura.captured(1).toInt() > 30);
        QVERIFY(m.Control<QLabel>(QStringLiteral("StatusBar1.3"))->isVisible());
        QVERIFY(!m.Control<QLabel>(QStringLiteral("StatusBar1.1"))->isVisible());
        QVERIFY(m.actividad->MemoLog()->toPlainText().contains(lectura.captured(0)));

        // Una acción nueva quita el resultado anterior; al acabar dice el suyo.
        CuadrosMensaje::PonSiguienteRespuesta(QMessageBox::Yes);
        m.Control<QToolButton>(QStringLiteral("ToolButton4"))->click();
        QVERIFY(m.p->cadena.global);
        QCOMPARE(m.Panel(3), QString());
        QVERIFY(m.Control<QLabel>(QStringLiteral("StatusBar1.1"))->isVisible());
        QVERIFY(EsperaQue([&] { return !m.p->cadena.global && !m.p->pausa.EnPausa(); }, 30000));
        const QRegularExpression confirmados(QStringLiteral("^Programación terminada: (\\d+) de (\\d+) confirmados$"));
        const QRegularExpressionMatch programacion = confirmados.match(m.Panel(3));
        QVERIFY2(programacion.hasMatch(), qPrintable(m.Panel(3)));
        QCOMPARE(programacion.captured(1), programacion.captured(2));
        QVERIFY(programacion.captured(1).toInt() > 30);
    }
};

QTEST_MAIN(TstuiExtremoAExtremo)
#include "tstui_extremo_a_extremo.moc"

// La ventana del historial con "Toda la empresa": sin [HistorialCentral] no
// se puede elegir y dice por qué; con un servidor que rechaza la conexión o
// que no contesta, la ventana sigue respondiendo mientras espera y después
// dice que no llega al servidor. Servidores de verdad en loopback.
#include <QtTest>

#include <QComboBox>
#include <QElapsedTimer>
#include <QHeaderView>
#include <QLabel>
#include <QMainWindow>
#include <QStatusBar>
#include <QTableWidget>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QTimer>

#include "app/AvisoEnvioCentral.h"
#include "app/UHistorial.h"
#include "app/VistaVentana.h"
#include "base/Ajustes.h"
#include "base/Controles.h"
#include "historial/EnvioCentral.h"
#include "historial/Historial.h"
#include "motor/Programador.h"

namespace {
// La ventana del historial sola, con la conexión al servidor que se le dé.
struct VentanaHistorial {
    explicit VentanaHistorial(const QString& conexion) : historial(dir.filePath(QStringLiteral("historial.sqlite")))
    {
        Ajustes ajustes;
        if (!conexion.isEmpty())
            ajustes.Pon(Clave::HistorialConexion, conexion);
        p = std::make_unique<Programador>(vista, reloj, ajustes);
        ventana = std::make_unique<TFHistorial>(*p, historial);
    }
    ~VentanaHistorial() { vista.PonCerrando(true); }
    template <class T>
    T* En(QLatin1String nombre) const
    {
        return ventana->findChild<T*>(nombre);
    }
    QString Cuenta() const { return En<QLabel>(Control::EtiquetaCuentaHistorial)->text(); }

    QTemporaryDir dir;
    PlanificadorReal reloj;
    VistaVentana vista;
    Historial historial;
    std::unique_ptr<Programador> p;
    std::unique_ptr<TFHistorial> ventana;
};

RegistroOperacion Operacion(int n)
{
    RegistroOperacion r;
    r.tipo = TipoOperacion::ProgramacionGlobal;
    r.programa = QStringLiteral("ventana");
    r.inicio = QDateTime::currentDateTime().addSecs(n);
    r.mac = QStringLiteral("00:1E:C0:10:00:%1").arg(n, 2, 10, QLatin1Char('0'));
    r.correcta = true;
    return r;
}

// Un puerto de loopback en el que nadie escucha: la conexión se rechaza.
quint16 PuertoCerrado()
{
    QTcpServer s;
    s.listen(QHostAddress::LocalHost);
    return s.serverPort();
}
}

class TstuiHistorialEmpresa : public QObject {
    Q_OBJECT
private slots:
    void sinSeccionNoSeElige()
    {
        VentanaHistorial v{QString()};
        auto* origen = v.En<QComboBox>(Control::OrigenHistorial);
        QVERIFY(origen != nullptr);
        QVERIFY(!origen->isEnabled());
        QVERIFY2(origen->toolTip().contains(QLatin1String("[HistorialCentral]")), qPrintable(origen->toolTip()));
        QVERIFY(!v.ventana->EsDeLaEmpresa());
    }

    // Rechazada o sin respuesta, la ventana no se queda esperando: cambia al
    // momento, sigue atendiendo su bucle de eventos, y al rendirse la lectura
    // dice que no llega al servidor.
    void servidorInalcanzable_data()
    {
        QTest::addColumn<bool>("mudo");
        QTest::newRow("conexión rechazada") << false;
        QTest::newRow("servidor que no contesta") << true;
    }
    void servidorInalcanzable()
    {
        QFETCH(bool, mudo);
        QTcpServer servidor;
        QList<QTcpSocket*> aceptadas;
        quint16 puerto = 0;
        if (mudo) {
            QVERIFY(servidor.listen(QHostAddress::LocalHost));
            // Acepta y calla: libpq espera su respuesta hasta connect_timeout.
            connect(&servidor, &QTcpServer::newConnection, this, [&] { aceptadas.append(servidor.nextPendingConnection()); });
            puerto = servidor.serverPort();
        } else {
            puerto = PuertoCerrado();
        }
        VentanaHistorial v(QStringLiteral("host=127.0.0.1 port=%1 dbname=quorel user=quorel connect_timeout=2").arg(puerto));
        v.ventana->show();
        QVERIFY(QTest::qWaitForWindowExposed(v.ventana.get()));
        auto* origen = v.En<QComboBox>(Control::OrigenHistorial);
        QVERIFY(origen->isEnabled());

        QElapsedTimer reloj;
        reloj.start();
        origen->setCurrentIndex(1);
        QVERIFY2(reloj.elapsed() < 500, qPrintable(QString::number(reloj.elapsed())));
        QVERIFY(v.ventana->EsDeLaEmpresa());
        QCOMPARE(v.Cuenta(), QStringLiteral("Leyendo el historial de la empresa..."));
        auto* tabla = v.En<QTableWidget>(Control::TablaHistorial);
        QCOMPARE(tabla->horizontalHeaderItem(12)->text(), QStringLiteral("Técnico"));
        QCOMPARE(tabla->horizontalHeaderItem(13)->text(), QStringLiteral("PC"));
        QVERIFY(!tabla->isColumnHidden(12) && !tabla->isColumnHidden(13));

        int latidos = 0;
        QTimer latido;
        connect(&latido, &QTimer::timeout, this, [&] { ++latidos; });
        latido.start(50);
        QTRY_VERIFY_WITH_TIMEOUT(v.Cuenta() != QStringLiteral("Leyendo el historial de la empresa..."), 10000);
        QVERIFY2(v.Cuenta().startsWith(QStringLiteral("No se pudo leer el historial de la empresa: no se llega al servidor")),
                 qPrintable(v.Cuenta()));
        QCOMPARE(tabla->rowCount(), 0);
        if (mudo) {
            // Unos dos segundos esperando al servidor, y el bucle siguió latiendo.
            QVERIFY2(reloj.elapsed() >= 1500, qPrintable(QString::number(reloj.elapsed())));
            QVERIFY2(latidos >= 20, qPrintable(QString::number(latidos)));
            QVERIFY(!aceptadas.isEmpty());
        }

        // De vuelta a este PC: sin las columnas de quién y desde dónde.
        origen->setCurrentIndex(0);
        QVERIFY(tabla->isColumnHidden(12) && tabla->isColumnHidden(13));
        QCOMPARE(v.Cuenta(), QStringLiteral("0 operaciones"));
    }

    // Lo que no se pudo enviar se ve en la barra de estado, con el motivo en
    // la ayuda; cuando ya no queda nada, el aviso se va.
    void avisoDePendientesEnLaBarra()
    {
        QTemporaryDir dir;
        const QString ruta = dir.filePath(QStringLiteral("historial.sqlite"));
        {
            Historial h(ruta);
            for (int i = 0; i < 3; ++i)
                h.Anota(Operacion(i));
            h.EsperaEscrituras();
        }
        PlanificadorReal reloj;
        QMainWindow ventana;
        EnvioCentral envio(ruta, QStringLiteral("host=127.0.0.1 port=%1 dbname=quorel connect_timeout=2").arg(PuertoCerrado()),
                           reloj);
        AvisoEnvioCentral* aviso = PonAvisoEnvioCentral(ventana, envio);
        ventana.show();
        QVERIFY(QTest::qWaitForWindowExposed(&ventana));
        QVERIFY(!aviso->isVisible());
        envio.Envia();
        QTRY_VERIFY_WITH_TIMEOUT(aviso->isVisible(), 10000);
        QCOMPARE(aviso->parentWidget(), ventana.statusBar());
        QCOMPARE(aviso->text(), QStringLiteral("3 operaciones pendientes de enviar al historial de la empresa"));
        QVERIFY2(aviso->toolTip().contains(QLatin1String("no se llega al servidor")), qPrintable(aviso->toolTip()));

        ResultadoEnvio todoEnviado;
        todoEnviado.enviadas = 3;
        aviso->Pon(todoEnviado);
        QVERIFY(!aviso->isVisible());
    }
};

QTEST_MAIN(TstuiHistorialEmpresa)
#include "tstui_historial_empresa.moc"

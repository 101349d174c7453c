// La ventana mientras corre una secuencia: lo que arrancaría otra está
// apagado (botones, menús, barra), "Detener" y Esc la cortan, y lo que solo
// mira o abre archivos sigue a mano.
#include <QtTest>

#include <QAbstractButton>
#include <QAction>
#include <QLabel>

#include "apoyo/Banco.h"
#include "apoyo/MontajeVentana.h"
#include "app/UPrincipal.h"
#include "app/VistaVentana.h"
#include "base/Controles.h"
#include "base/Planificador.h"
#include "motor/Programador.h"

namespace {
// La conexión falsa, antes que el programa que la usa: se destruye después.
struct ConPlaca {
    ConexionFalsa placa;
};

struct Montaje : ConPlaca, MontajeVentana<> {
    // Una placa ya identificada y autorizada.
    void ConectaPlaca()
    {
        p->AlConectar(&placa);
        p->PonCampo(Control::ModeloPlaca, QStringLiteral("QRL-LAN1"));
        Cambia(p->cadena, [](CamposCadena& c) {
            c.Autorizado = true;
            c.VerificacionHecha = true;
            c.Leyendo_Tarjeta = false;
        });
        p->form.PonHabilitado(Control::Fichas, true);
        p->form.PonVisible(Control::VentanaEsperaPlaca, false);
    }
    void Responde(const QString& indice, const QString& valor)
    {
        p->AlRecibirLinea(&placa, Banco::TramaRespuesta(indice, valor));
    }
    bool Habilitado(const QString& nombre) const
    {
        if (auto* a = ventana->findChild<QAction*>(nombre))
            return a->isEnabled();
        auto* w = ventana->findChild<QWidget*>(nombre);
        return w != nullptr && w->isEnabled();
    }
    QString Accion() const { return p->form.Estado(1); }
    void Pulsa(const QString& nombre) { ventana->findChild<QAbstractButton*>(nombre)->click(); }
};

const QStringList kApagadasEnMarcha = {
    Control::BarraLeerTarjeta,       Control::MenuLecturaGlobal,     Control::BarraProgramarTarjeta,
    Control::MenuProgramacionGlobal, Control::BarraValoresFabrica,   Control::MenuValoresFabrica,
    Control::BotonLeerFichaNtp,      Control::BotonEnviarFichaNtp,   Control::BotonLeerFichaServidor,
    Control::BotonEnviarServidor1,   Control::BarraDesconectarPlaca, Control::MenuDesconectarPlaca,
    Control::MenuCompararPlaca};
const QStringList kSiempreAMano = {Control::MenuAbrir,         Control::MenuGuardar,  Control::MenuActividad,
                                   Control::BarraVerActividad, Control::MenuAcercaDe, Control::MenuConexion,
                                   Control::MenuHistorial};
const QStringList kDetener = {Control::BarraDetener, Control::MenuDetener};
}

class TstuiUnaSecuencia : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { QStandardPaths::setTestModeEnabled(true); }

    // Durante la lectura de una ficha: todo lo que arrancaría otra secuencia,
    // apagado; "Detener", encendido; Esc la corta, el estado lo dice y todo
    // vuelve a como estaba.
    void ordenesApagadasYEscDetiene()
    {
        Montaje m;
        m.ventana->show();
        QVERIFY(QTest::qWaitForWindowExposed(m.ventana.get()));
        m.ConectaPlaca();
        for (const QString& c : kApagadasEnMarcha + kSiempreAMano)
            QVERIFY2(m.Habilitado(c), qPrintable(c));
        for (const QString& c : kDetener)
            QVERIFY2(!m.Habilitado(c), qPrintable(c));

        m.Pulsa(Control::BotonLeerFichaNtp);
        QVERIFY(m.p->EsSecuenciaEnMarcha());
        m.Responde(QStringLiteral("013"), QStringLiteral("pool.ntp.org"));
        QVERIFY(m.p->pausa.EnPausa());
        for (const QString& c : kApagadasEnMarcha)
            QVERIFY2(!m.Habilitado(c), qPrintable(c));
        for (const QString& c : kSiempreAMano + kDetener)
            QVERIFY2(m.Habilitado(c), qPrintable(c));

        m.ventana->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(m.ventana.get()));
        QTest::keyClick(m.ventana.get(), Qt::Key_Escape);
        QCOMPARE(m.Accion(), QStringLiteral("Lectura de la ficha detenida: se leyeron 1 de 2 parámetros"));
        QVERIFY(!m.p->EsSecuenciaEnMarcha());
        for (const QString& c : kApagadasEnMarcha + kSiempreAMano)
            QVERIFY2(m.Habilitado(c), qPrintable(c));
        for (const QString& c : kDetener)
            QVERIFY2(!m.Habilitado(c), qPrintable(c));
        m.reloj.Avanza(5000);
        QCOMPARE(m.placa.enviado.size(), 1);
    }

    // El botón "Detener" de la barra hace lo mismo que Esc; y una secuencia
    // que termina sola también vuelve a encender las órdenes.
    void botonDetenerYFinalNormal()
    {
        Montaje m;
        m.ConectaPlaca();
        m.Pulsa(Control::BotonLeerFichaNtp);
        m.Pulsa(Control::BarraDetener);
        QVERIFY(m.Accion().startsWith(QStringLiteral("Lectura de la ficha detenida")));
        QVERIFY(m.Habilitado(Control::BotonLeerFichaNtp));

        m.Pulsa(Control::BotonLeerFichaNtp);
        QVERIFY(!m.Habilitado(Control::BarraLeerTarjeta));
        // La lectura detenida seguía sin respuesta: la suya se descarta y,
        // como la nueva pide lo mismo, antes sale una lectura separadora.
        m.Responde(QStringLiteral("013"), QStringLiteral("pool.ntp.org"));
        QVERIFY(!m.Habilitado(Control::BarraLeerTarjeta));
        m.Responde(QStringLiteral("016"), QStringLiteral("846203917"));
        m.Responde(QStringLiteral("013"), QStringLiteral("pool.ntp.org"));
        m.reloj.Avanza(m.p->ajustes.Entero(Clave::PausaMs));
        QVERIFY(!m.Habilitado(Control::BarraLeerTarjeta));
        m.Responde(QStringLiteral("014"), QStringLiteral("123"));
        QCOMPARE(m.Accion(), QStringLiteral("Acción: Ninguna "));
        QVERIFY(m.Habilitado(Control::BarraLeerTarjeta));
        QVERIFY(!m.Habilitado(Control::BarraDetener));
    }
};

QTEST_MAIN(TstuiUnaSecuencia)
#include "tstui_una_secuencia.moc"

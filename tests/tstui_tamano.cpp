// La ventana principal en su tamaño más chico: cada ficha se desplaza en vez
// de encimar o esconder sus controles.
#include <QtTest>

#include <QLineEdit>
#include <QMenuBar>
#include <QScrollArea>
#include <QTabWidget>

#include "apoyo/MontajeVentana.h"
#include "app/EtiquetaRecortable.h"
#include "app/UPrincipal.h"
#include "app/VistaVentana.h"
#include "base/Controles.h"
#include "base/Planificador.h"
#include "motor/Programador.h"
#include "params/ModelosPlaca.h"

namespace {
using Montaje = MontajeVentana<>;

QString Nombre(const QWidget* w)
{
    return w->objectName().isEmpty() ? QString::fromLatin1(w->metaObject()->className()) : w->objectName();
}

// Pares de hermanos a la vista que se pisan, bajo raiz.
QStringList Encimados(QWidget* raiz)
{
    QStringList r;
    QList<QWidget*> hijos;
    for (QObject* o : raiz->children())
        if (auto* w = qobject_cast<QWidget*>(o); w && !w->isWindow() && w->isVisible())
            hijos << w;
    for (int i = 0; i < hijos.size(); ++i) {
        for (int j = i + 1; j < hijos.size(); ++j)
            if (hijos[i]->geometry().intersects(hijos[j]->geometry()))
                r << Nombre(hijos[i]) + QStringLiteral(" / ") + Nombre(hijos[j]);
        r << Encimados(hijos[i]);
    }
    return r;
}
}  // namespace

class TstuiTamano : public QObject {
    Q_OBJECT
private slots:
    void fichas_data()
    {
        QTest::addColumn<QString>("ficha");
        for (const char* f :
             {"Servidor", "Ethernet", "NTP", "Cuenta", "BusDatos", "Salidas", "Entradas", "Celular", "Wifi", "Placa"})
            QTest::newRow(f) << QString::fromLatin1(f);
    }
    // En el tamaño mínimo nada se pisa y lo que no cabe se alcanza desplazando.
    void fichas()
    {
        QFETCH(QString, ficha);
        Montaje m;
        m.ventana->show();
        QVERIFY(QTest::qWaitForWindowExposed(m.ventana.get()));
        m.ventana->resize(m.ventana->minimumSize());
        QCOMPARE(m.ventana->minimumSize(), QSize(TForm1::kAnchoMinimo, TForm1::kAltoMinimo));
        auto* fichas = m.ventana->findChild<QTabWidget*>(QStringLiteral("PageControl1"));
        auto* pagina = m.ventana->findChild<QScrollArea*>(ficha);
        QVERIFY2(pagina, "la ficha no se desplaza");
        fichas->setTabVisible(fichas->indexOf(pagina), true);
        fichas->setCurrentWidget(pagina);
        QTRY_VERIFY(pagina->isVisible());
        QCoreApplication::processEvents();
        QWidget* contenido = pagina->widget();
        QCOMPARE(Encimados(contenido), QStringList());
        // El contenido nunca queda más chico de lo que necesita.
        QVERIFY(contenido->width() >= contenido->minimumSizeHint().width());
        QVERIFY(contenido->height() >= contenido->minimumSizeHint().height());
    }

    // La descripción más larga de un modelo se lee entera en "Tipo Placa" con
    // la ventana en su tamaño de siempre.
    void tipoPlacaEntero()
    {
        Montaje m;
        QVERIFY(m.Muestra());
        QString larga;
        for (const QString& modelo : CodigosModelos())
            if (DescripcionModelo(modelo).size() > larga.size())
                larga = DescripcionModelo(modelo);
        m.p->PonCampo(Control::TipoPlaca, larga);
        auto* fichas = m.Busca<QTabWidget>(Control::Fichas);
        auto* pagina = m.Busca<QScrollArea>(Control::FichaPlaca);
        fichas->setCurrentWidget(pagina);
        QTRY_VERIFY(pagina->isVisible());
        auto* tipo = m.Busca<QLineEdit>(Control::TipoPlaca);
        QCOMPARE(tipo->text(), larga);
        QVERIFY2(tipo->width() > tipo->fontMetrics().horizontalAdvance(larga) + 8,
                 qPrintable(QStringLiteral("%1 para %2").arg(tipo->width()).arg(tipo->fontMetrics().horizontalAdvance(larga))));
    }

    void resultadoEntero_data()
    {
        QTest::addColumn<bool>("minima");
        QTest::addColumn<QString>("resultado");
        QTest::addColumn<QString>("visible");
        const QString lectura = QStringLiteral("Lectura global terminada: 42 parámetros");
        const QString programacion = QStringLiteral("Programación terminada: 36 de 36 confirmados");
        const QString guardada = QStringLiteral("Configuración guardada en \"/home/instalador/Documentos/Quorel/obras/"
                                                "Las Lomas/1234_001A2B3C4D5E_261217.qrl\"");
        for (bool minima : {false, true}) {
            const char* tamano = minima ? "mínimo" : "de siempre";
            QTest::addRow("lectura, tamaño %s", tamano) << minima << lectura << lectura;
            QTest::addRow("programación, tamaño %s", tamano) << minima << programacion << programacion;
            // De una ruta larga se ve dónde empieza y el archivo.
            QTest::addRow("guardada, tamaño %s", tamano)
                << minima << guardada << QStringLiteral("1234_001A2B3C4D5E_261217.qrl\"");
        }
    }
    // Cómo acabó lo último se lee entero en la barra de estado, en el tamaño
    // de siempre y en el mínimo, y la hora sigue a la vista.
    void resultadoEntero()
    {
        QFETCH(bool, minima);
        QFETCH(QString, resultado);
        QFETCH(QString, visible);
        Montaje m;
        QVERIFY(m.Muestra());
        if (minima)
            m.ventana->resize(m.ventana->minimumSize());
        m.p->PonEstado(0, QStringLiteral("Placa Conectada"));
        m.p->PonEstado(1, QStringLiteral("Acción: Ninguna "));
        m.p->PonEstado(2, QStringLiteral("miércoles 30 de septiembre del 2026 12:58:58 pm"));
        m.p->PonEstado(TForm1::kPanelResultado, resultado);
        auto* panel = m.Busca<EtiquetaRecortable>(Control::PanelEstado(TForm1::kPanelResultado));
        auto* fecha = m.Busca<EtiquetaRecortable>(Control::PanelEstado(2));
        QVERIFY(panel && fecha);
        QTRY_VERIFY(panel->isVisible());
        QTRY_VERIFY2(panel->TextoVisible().endsWith(visible), qPrintable(panel->TextoVisible()));
        QVERIFY(panel->TextoVisible().startsWith(resultado.left(20)));
        QVERIFY2(fecha->TextoVisible().endsWith(QStringLiteral("12:58:58 pm")), qPrintable(fecha->TextoVisible()));
        // Sin resultado, la fecha vuelve entera.
        m.p->PonEstado(1, QStringLiteral("Acción: Programando "));
        QTRY_COMPARE(fecha->TextoVisible(), QStringLiteral("miércoles 30 de septiembre del 2026 12:58:58 pm"));
    }

    void accionEntera_data()
    {
        QTest::addColumn<QString>("accion");
        QTest::newRow("código incorrecto") << QStringLiteral("Acción: Código de verificación incorrecto ");
        QTest::newRow("bloqueada") << QStringLiteral("Acción: Bloqueada, código de verificación incorrecto ");
        QTest::newRow("envío detenido") << QStringLiteral("Acción: Envío detenido, valor que no se puede enviar ");
    }
    // Por qué la placa no deja seguir se lee entero en el tamaño de siempre,
    // junto al estado más largo de la conexión, y la hora sigue a la vista.
    void accionEntera()
    {
        QFETCH(QString, accion);
        Montaje m;
        QVERIFY(m.Muestra());
        m.p->PonEstado(0, QStringLiteral("Placa Conectada - Bloqueada"));
        m.p->PonEstado(2, QStringLiteral("miércoles 30 de septiembre del 2026 12:58:58 pm"));
        m.p->PonEstado(1, accion);
        auto* panel = m.Busca<EtiquetaRecortable>(Control::PanelEstado(1));
        auto* fecha = m.Busca<EtiquetaRecortable>(Control::PanelEstado(2));
        QVERIFY(panel && fecha);
        QTRY_COMPARE(panel->TextoVisible(), EtiquetaRecortable::SinBlancosFinales(accion));
        QVERIFY2(fecha->TextoVisible().endsWith(QStringLiteral("12:58:58 pm")), qPrintable(fecha->TextoVisible()));
    }
};

QTEST_MAIN(TstuiTamano)
#include "tstui_tamano.moc"

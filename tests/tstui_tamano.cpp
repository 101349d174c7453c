// La ventana principal en su tamaño más chico: cada ficha se desplaza en vez
// de encimar o esconder sus controles.
#include <QtTest>

#include <QMenuBar>
#include <QScrollArea>
#include <QTabWidget>

#include "apoyo/MontajeVentana.h"
#include "app/UPrincipal.h"
#include "app/VistaVentana.h"
#include "base/Planificador.h"
#include "motor/Programador.h"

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
};

QTEST_MAIN(TstuiTamano)
#include "tstui_tamano.moc"

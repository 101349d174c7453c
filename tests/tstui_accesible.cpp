// Cada control de cada ventana tiene nombre accesible (el de su etiqueta):
// la prueba dice cuáles no lo tienen.
#include <QtTest>

#include <QAccessible>
#include <QAction>
#include <QLineEdit>

#include "apoyo/MontajeVentana.h"
#include "app/NombresAccesibles.h"
#include "app/UActividad.h"
#include "app/UComparar.h"
#include "app/UConexion.h"
#include "app/ULote.h"
#include "app/UPrincipal.h"
#include "app/VistaVentana.h"
#include "base/Planificador.h"
#include "motor/Programador.h"

namespace {
using Montaje = MontajeVentana<>;
}  // namespace

class TstuiAccesible : public QObject {
    Q_OBJECT
private slots:
    // One row per window object name. "Form1" is the main window itself; the others are looked up
    // as its descendants.
    void ventanas_data()
    {
        QTest::addColumn<QString>("ventana");
        for (const char* v : {"Form1", "FLote", "FBuscarPlaca", "FActividad", "FConexion", "FAcercade"})
            QTest::newRow(v) << QString::fromLatin1(v);
    }
    void ventanas()
    {
        QFETCH(QString, ventana);
        Montaje m;
        // `findChild` searches recursively, so a nested window is found by its object name.
        QWidget* w = ventana == QLatin1String("Form1") ? m.ventana.get() : m.ventana->findChild<QWidget*>(ventana);
        QVERIFY(w);
        // On failure, the message lists the names of the controls that have no accessible name,
        // separated by spaces.
        const QStringList sin = ControlesSinNombreAccesible(w);
        QVERIFY2(sin.isEmpty(), qPrintable(sin.join(u' ')));
    }

    void campoConSuEtiqueta()
    {
        Montaje m;
        auto* servidor = m.ventana->findChild<QLineEdit*>(QStringLiteral("LabeledEdit1"));
        // The line edit's accessible name must be the text of its label, "Servidor".
        QAccessibleInterface* i = QAccessible::queryAccessibleInterface(servidor);
        QCOMPARE(i->text(QAccessible::Name), QStringLiteral("Servidor"));
    }
};

QTEST_MAIN(TstuiAccesible)
#include "tstui_accesible.moc"

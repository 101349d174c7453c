// La ventana "Comparar con la placa" frente a una placa simulada por loopback:
// Herramientas la abre y lee sin tocar el formulario; la tabla dice qué
// difiere (de una contraseña, solo si es igual); "Enviar diferencias" escribe
// solo esas, "Tomar valores de la placa" las trae al formulario, cerrar
// durante la lectura la cancela y, durante el envío, lo detiene.
#include <QtTest>

#include <QAction>
#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>

#include "apoyo/EscenaLoopback.h"
#include "app/CuadrosMensaje.h"
#include "app/UComparar.h"
#include "app/UPrincipal.h"
#include "app/VistaVentana.h"
#include "verify/Comparador.h"

namespace {
const QString kModelo = QStringLiteral("QRL-AIR2");

// La ventana de verdad y una placa directa ya identificada, con el
// formulario y la placa distintos en el servidor principal y en la
// contraseña de la red principal, e iguales en su SSID.
struct Programa {
    Programa()
    {
        p = std::make_unique<Programador>(vista, reloj, AjustesLoopback());
        ventana = std::make_unique<TForm1>(*p);
        ventana->CreaVentanas(&vista);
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
    bool Prepara()
    {
        ventana->show();
        if (!QTest::qWaitForWindowExposed(ventana.get()) || !p->enlace->escucha)
            return false;
        OpcionesPlaca o = OpcionesLoopback(kModelo);
        o.puerto = p->enlace->WSocketServer2().Puerto();
        placa = std::make_unique<PlacaSimulada>(o, Ajustes());
        if (!placa->Arranca())
            return false;
        if (!EsperaQue([this] { return p->cadena.Autorizado && !p->cadena.Leyendo_Tarjeta; }, 10000))
            return false;
        placa->PonValor(QStringLiteral("001"), QStringLiteral("viejo.example.com"));
        placa->PonValor(QStringLiteral("046"), QStringLiteral("de-la-placa"));
        placa->PonValor(QStringLiteral("045"), QStringLiteral("Casa"));
        const QList<QPair<const char*, const char*>> campos = {{"LabeledEdit1", "nuevo.example.com"},
                                                               {"LESSID1", "Casa"},
                                                               {"LEPSWSSID1", "del-formulario"},
                                                               {"LESSID2", "Oficina"},
                                                               {"LEPSWSSID2", "clave-oficina"}};
        for (const auto& c : campos)
            p->PonCampo(QString::fromUtf8(c.first), QString::fromUtf8(c.second));
        return true;
    }
    // Herramientas > Comparar con la placa.
    TFComparar* AbreComparar()
    {
        ventana->findChild<QAction*>(QStringLiteral("CompararPlaca1"))->trigger();
        return ventana->findChild<TFComparar*>(QStringLiteral("FComparar"));
    }
    template <class W>
    static W* De(QWidget* ventana, const char* nombre)
    {
        return ventana->findChild<W*>(QString::fromLatin1(nombre));
    }
    // Fila de la tabla de esa clave del archivo; -1 si no está.
    static int Fila(QTableWidget* t, const QString& clave)
    {
        for (int i = 0; i < t->rowCount(); ++i)
            if (t->item(i, 2)->text() == clave)
                return i;
        return -1;
    }
    static bool EsperaEstado(QWidget* d, const QString& texto)
    {
        return EsperaQue([&] { return De<QLabel>(d, "LblComparar")->text().contains(texto); }, 15000);
    }

    PlanificadorReal reloj;
    VistaVentana vista;
    std::unique_ptr<Programador> p;
    std::unique_ptr<TForm1> ventana;
    std::unique_ptr<PlacaSimulada> placa;
};
}

class TstuiComparar : public QObject {
    Q_OBJECT
private slots:
    void init()
    {
        // Ningún cuadro llega a abrirse; una pregunta sin guion sería un No.
        CuadrosMensaje::Reinicia();
        CuadrosMensaje::PonRespuestaPorOmision(QMessageBox::Ok);
    }

    void comparaYEnviaLasDiferencias()
    {
        Programa m;
        QVERIFY(m.Prepara());
        TFComparar* d = m.AbreComparar();
        QVERIFY(d && d->isVisible());
        QCOMPARE(Programa::De<QPushButton>(d, "BCerrarComparar")->text(), "&Cancelar");
        QVERIFY(Programa::EsperaEstado(d, "diferencia(s) entre el formulario y la placa"));
        QCOMPARE(Programa::De<QPushButton>(d, "BCerrarComparar")->text(), "&Cerrar");
        // El formulario no cambió por leer.
        QCOMPARE(m.p->Campo("LabeledEdit1"), "nuevo.example.com");
        QCOMPARE(m.p->Campo("LEPSWSSID1"), "del-formulario");

        auto* tabla = Programa::De<QTableWidget>(d, "SGComparar");
        const int servidor = Programa::Fila(tabla, "Servidor/Servidor1");
        QVERIFY(servidor >= 0);
        QCOMPARE(tabla->item(servidor, 0)->text(), "Servidor");
        QCOMPARE(tabla->item(servidor, 3)->text(), "nuevo.example.com");
        QCOMPARE(tabla->item(servidor, 4)->text(), "viejo.example.com");
        QCOMPARE(tabla->item(servidor, 5)->text(), "distinto");
        const int clave = Programa::Fila(tabla, "WIFI/CONT1");
        QVERIFY(clave >= 0);
        QCOMPARE(tabla->item(clave, 5)->text(), "distinta");
        for (int i = 0; i < tabla->rowCount(); ++i)
            for (int c = 0; c < tabla->columnCount(); ++c)
                QVERIFY(!tabla->item(i, c)->text().contains("de-la-placa")
                        && !tabla->item(i, c)->text().contains("del-formulario"));
        const int distintas = tabla->rowCount();

        // El interruptor muestra todos: los del modelo, también los iguales.
        Programa::De<QCheckBox>(d, "CBTodosParametros")->setChecked(true);
        QCOMPARE(tabla->rowCount(), 31);
        QCOMPARE(tabla->item(Programa::Fila(tabla, "WIFI/SSID1"), 5)->text(), "igual");
        Programa::De<QCheckBox>(d, "CBTodosParametros")->setChecked(false);
        QCOMPARE(tabla->rowCount(), distintas);

        // Solo las diferencias viajan, cada una confirmada.
        m.placa->LimpiaPeticiones();
        const QStringList indices = m.p->comparador->Resultado().IndicesDistintos();
        QVERIFY(indices.contains("001") && indices.contains("046"));
        // Primero se pregunta: con "No" nada viaja.
        CuadrosMensaje::PonSiguienteRespuesta(QMessageBox::No);
        QTest::mouseClick(Programa::De<QPushButton>(d, "BEnviarDiferencias"), Qt::LeftButton);
        QCOMPARE(CuadrosMensaje::Mostrados().size(), 1);
        QVERIFY(CuadrosMensaje::Mostrados().constLast().texto.contains(QStringLiteral("%1 parámetro(s)").arg(indices.size())));
        QVERIFY(Programa::De<QPushButton>(d, "BEnviarDiferencias")->isEnabled());
        QCoreApplication::processEvents();
        QVERIFY(m.placa->Peticiones().isEmpty());
        // Con "Sí" viajan, y después se compara otra vez y se ve el resultado nuevo.
        CuadrosMensaje::PonSiguienteRespuesta(QMessageBox::Yes);
        QTest::mouseClick(Programa::De<QPushButton>(d, "BEnviarDiferencias"), Qt::LeftButton);
        QVERIFY(Programa::EsperaEstado(d,
                                       QStringLiteral("La placa confirmó %1 parámetro(s). La placa tiene los valores del "
                                                      "formulario.")
                                           .arg(indices.size())));
        QStringList escritas;
        for (const PeticionPlaca& pe : m.placa->Peticiones())
            if (pe.escritura)
                escritas.append(pe.indice);
        QCOMPARE(escritas, indices);
        QCOMPARE(m.placa->Valor("001"), "nuevo.example.com");
        QCOMPARE(m.placa->Valor("046"), "del-formulario");
        QVERIFY(!Programa::De<QPushButton>(d, "BEnviarDiferencias")->isEnabled());
        QCOMPARE(CuadrosMensaje::Mostrados().size(), 2);

        QTest::mouseClick(Programa::De<QPushButton>(d, "BCerrarComparar"), Qt::LeftButton);
        QVERIFY(EsperaQue([&] { return m.ventana->findChild<TFComparar*>() == nullptr; }, 2000));
    }

    // Sin ratón: al terminar de leer el foco se ve (en la primera fila) y Tab
    // sale de la tabla hacia los botones en vez de recorrer sus celdas.
    void conElTeclado()
    {
        Programa m;
        QVERIFY(m.Prepara());
        TFComparar* d = m.AbreComparar();
        QVERIFY(Programa::EsperaEstado(d, "diferencia(s) entre el formulario y la placa"));
        auto* tabla = Programa::De<QTableWidget>(d, "SGComparar");
        QCOMPARE(d->focusWidget(), tabla);
        QCOMPARE(tabla->currentRow(), 0);
        QTest::keyClick(tabla, Qt::Key_Tab);
        QCOMPARE(d->focusWidget(), Programa::De<QCheckBox>(d, "CBTodosParametros"));
        QTest::keyClick(d->focusWidget(), Qt::Key_Tab);
        QCOMPARE(d->focusWidget(), Programa::De<QPushButton>(d, "BEnviarDiferencias"));
    }

    void tomaLosValoresDeLaPlaca()
    {
        Programa m;
        QVERIFY(m.Prepara());
        TFComparar* d = m.AbreComparar();
        QVERIFY(Programa::EsperaEstado(d, "diferencia(s) entre el formulario y la placa"));
        QTest::mouseClick(Programa::De<QPushButton>(d, "BTomarDePlaca"), Qt::LeftButton);
        QCOMPARE(m.p->Campo("LabeledEdit1"), "viejo.example.com");
        QCOMPARE(m.p->Campo("LEPSWSSID1"), "de-la-placa");
        QVERIFY(Programa::De<QLabel>(d, "LblComparar")->text().contains("valores de la placa"));
        QCOMPARE(Programa::De<QTableWidget>(d, "SGComparar")->rowCount(), 0);
        QVERIFY(!Programa::De<QPushButton>(d, "BEnviarDiferencias")->isEnabled());
        // Nada se escribió en la placa.
        for (const PeticionPlaca& pe : m.placa->Peticiones())
            QVERIFY(!pe.escritura);
    }

    // La ventana es modal: mientras envía, el "Detener" de la principal no se
    // alcanza. Esc, su botón o cerrarla detienen el envío en el acto, y la
    // ventana sigue abierta diciendo hasta dónde llegó.
    void detenerElEnvioDeDiferencias_data()
    {
        QTest::addColumn<int>("como");
        QTest::newRow("Esc") << 0;
        QTest::newRow("botón") << 1;
        QTest::newRow("cerrar la ventana") << 2;
    }
    void detenerElEnvioDeDiferencias()
    {
        QFETCH(int, como);
        Programa m;
        QVERIFY(m.Prepara());
        TFComparar* d = m.AbreComparar();
        QVERIFY(Programa::EsperaEstado(d, "diferencia(s) entre el formulario y la placa"));
        QVERIFY(m.p->comparador->Resultado().IndicesDistintos().size() >= 2);
        m.placa->LimpiaPeticiones();
        CuadrosMensaje::PonSiguienteRespuesta(QMessageBox::Yes);
        auto* cerrar = Programa::De<QPushButton>(d, "BCerrarComparar");
        QTest::mouseClick(Programa::De<QPushButton>(d, "BEnviarDiferencias"), Qt::LeftButton);
        QVERIFY(m.p->EsSecuenciaEnMarcha());
        QCOMPARE(cerrar->text(), "&Detener");

        if (como == 0)
            QTest::keyClick(d, Qt::Key_Escape);
        else if (como == 1)
            QTest::mouseClick(cerrar, Qt::LeftButton);
        else
            d->close();
        QVERIFY(!m.p->EsSecuenciaEnMarcha());
        QVERIFY(m.p->form.Estado(1).contains("detenido"));
        QVERIFY(d->isVisible());
        QVERIFY(Programa::De<QLabel>(d, "LblComparar")->text().contains("detenido"));
        QCOMPARE(cerrar->text(), "&Cerrar");
        // Lo que ya iba hacia la placa llega; nada sale después.
        const auto escrituras = [&] {
            int n = 0;
            for (const PeticionPlaca& pe : m.placa->Peticiones())
                n += pe.escritura ? 1 : 0;
            return n;
        };
        QVERIFY(EsperaQue([&] { return escrituras() == 1; }, 5000));
        EsperaQue([] { return false; }, 300);
        QCOMPARE(escrituras(), 1);
        QVERIFY(!m.p->EsSecuenciaEnMarcha());
        // Detenido el envío, la ventana se cierra como siempre.
        QTest::mouseClick(cerrar, Qt::LeftButton);
        QVERIFY(EsperaQue([&] { return m.ventana->findChild<TFComparar*>() == nullptr; }, 2000));
    }

    void cerrarCancelaLaLectura()
    {
        Programa m;
        QVERIFY(m.Prepara());
        TFComparar* d = m.AbreComparar();
        QVERIFY(m.p->cadena.LecturaAparte);
        QTest::mouseClick(Programa::De<QPushButton>(d, "BCerrarComparar"), Qt::LeftButton);
        QVERIFY(!m.p->cadena.LecturaAparte && !m.p->cadena.global);
        // Cerrar es "Detener": la barra dice hasta dónde llegó la lectura.
        QVERIFY2(m.p->form.Estado(1).startsWith(QStringLiteral("Comparación detenida: se leyeron ")),
                 qPrintable(m.p->form.Estado(1)));
        QVERIFY(EsperaQue([&] { return m.ventana->findChild<TFComparar*>() == nullptr; }, 2000));
        // La placa sigue atendida: una lectura global llena el formulario como siempre.
        CuadrosMensaje::PonSiguienteRespuesta(QMessageBox::Yes);
        QVERIFY(m.p->Pulsa("ToolButton3"));
        QVERIFY(EsperaQue([&] { return !m.p->cadena.global; }, 15000));
        QCOMPARE(m.p->Campo("LabeledEdit1"), "viejo.example.com");
    }
};

QTEST_MAIN(TstuiComparar)
#include "tstui_comparar.moc"

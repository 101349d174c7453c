// Ventana principal: barra, menús, fichas y controles, enlace con el estado
// de los controles, registro de actividad, reloj y cierre.
#include <QtTest>

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QStackedWidget>
#include <QStatusBar>
#include <QTabBar>
#include <QTabWidget>
#include <QTcpSocket>
#include <QToolBar>
#include <QToolButton>

#include "apoyo/Banco.h"
#include "app/CuadrosMensaje.h"
#include "app/Enlazador.h"
#include "app/EtiquetaRecortable.h"
#include "app/FlechasArribaAbajo.h"
#include "app/UAcercade.h"
#include "app/UActividad.h"
#include "app/UBuscarPlaca.h"
#include "app/UConexion.h"
#include "app/UEsperaPlaca.h"
#include "app/UPrincipal.h"
#include "app/VistaVentana.h"
#include "base/Planificador.h"
#include "link/EnlacePlaca.h"
#include "motor/Programador.h"
#include "motor/RelojEstado.h"

namespace {
// El programa entero con tiempo virtual y la escucha en un puerto libre de loopback.
struct Montaje {
    // Builds the whole core before the window so the window can bind to state that already exists.
    // The reloj and vista members are declared before p, so they are fully constructed before the
    // constructor body passes them to Programador by reference.
    explicit Montaje(const std::function<void(Programador&)>& antesDeLaVentana = {})
    {
        // The settings keep listening and broadcast traffic on loopback. Port 0 lets the listener
        // take whatever free port it is given, so several Montaje objects in one run never clash
        // over a fixed port.
        Ajustes a;
        a.Pon(Clave::DireccionEscucha, QStringLiteral("127.0.0.1"));
        a.Pon(Clave::PuertoTcp, 0);
        a.Pon(Clave::DifusionGeneral, QStringLiteral("127.255.255.255"));
        a.Pon(Clave::DifusionSubred, false);
        // Programador receives vista and reloj by reference. Both are members declared earlier, so
        // they outlive p as long as the destructor releases p explicitly.
        p = std::make_unique<Programador>(vista, reloj, a);
        // The optional hook runs with the core built but no window yet.
        // alEnlazarElNucleoConocidoManda uses it to seed core values and then check which side
        // wins when the widgets bind.
        if (antesDeLaVentana)
            antesDeLaVentana(*p);
        // The window is built from *p after any seeding. Every binding it sets up therefore sees
        // the core state as the hook left it.
        ventana = std::make_unique<TForm1>(*p);
        // CreaVentanas builds the secondary windows over the same vista. Only the activity window
        // pointer is kept; it is not owned here.
        actividad = ventana->CreaVentanas(&vista).FActividad;
    }
    // Teardown order matters: vista is marked as closing first, the window goes next, and the core
    // it was built from goes last.
    ~Montaje()
    {
        // While closing, the view opens no boxes and answers every question No, as
        // cuadrosDeLaVista checks. Without this step, destroying the window could raise a dialog
        // during teardown.
        vista.PonCerrando(true);
        // The window goes before p because it was constructed from *p. Releasing the core first
        // would leave the window bound to a destroyed object.
        ventana.reset();
        p.reset();
    }
    // Returns false if the window is not exposed within QTest's default timeout. Every caller
    // wraps it in QVERIFY, so a headless failure stops the test early.
    bool Muestra()
    {
        ventana->show();
        return QTest::qWaitForWindowExposed(ventana.get());
    }
    // findChild searches recursively by objectName and returns nullptr when no child matches or
    // the match is not a W. Callers dereference the result directly, so a misspelt name crashes
    // the test instead of failing it.
    template <class W = QWidget>
    W* Control(const QString& nombre) const
    {
        return ventana->findChild<W*>(nombre);
    }
    // The tab widget is looked up by name each time, so it reflects the live window and nothing is
    // cached.
    QTabWidget* Fichas() const { return Control<QTabWidget>(QStringLiteral("PageControl1")); }
    // Looks up the page widget by name and asks the tab widget for its index. The result is -1
    // when the name is not one of its pages.
    int IndiceFicha(const QString& nombre) const { return Fichas()->indexOf(Control(nombre)); }

    // A virtual scheduler: time only moves when a test calls Avanza. This is what lets the clock
    // test assert exact seconds.
    PlanificadorVirtual reloj;
    // The view that the core talks to. Tests call it directly for boxes, focus and the log.
    VistaVentana vista;
    // Owned through unique_ptr so the destructor can release it at a chosen point, after the
    // window.
    std::unique_ptr<Programador> p;
    // Also a unique_ptr, so it can be destroyed before p regardless of member order.
    std::unique_ptr<TForm1> ventana;
    // Non-owning pointer. The activity window is a child of the main window, so it dies with
    // ventana.
    TFActividad* actividad = nullptr;
};

// Texto que acompaña a un control: su etiqueta, su rótulo o su título.
QString Rotulo(QWidget* w)
{
    // The checks run in order, and the first match wins. Any QAbstractButton, including check
    // boxes, radio buttons and tool buttons, yields its own text, and a group box yields its
    // title.
    if (auto* b = qobject_cast<QAbstractButton*>(w))
        return b->text();
    if (auto* g = qobject_cast<QGroupBox*>(w))
        return g->title();
    // A label with no buddy is its own caption; this covers plain labels such as LblTecladoHW. A
    // label that has a buddy falls through to the buddy search below.
    if (auto* l = qobject_cast<QLabel*>(w); l != nullptr && l->buddy() == nullptr)
        return l->text();
    // The search spans the whole top-level window, not just the parent. A caption placed outside
    // the field's group box is still found. When nothing matches, the result is an empty string.
    const QList<QLabel*> etiquetas = w->window()->findChildren<QLabel*>();
    for (QLabel* l : etiquetas)
        if (l->buddy() == w)
            return l->text();
    return {};
}

// Nombre de la página y del grupo que contienen al control.
QString Ubicacion(QWidget* w)
{
    // Walks up the ancestors, keeping the name of the nearest enclosing QGroupBox. It stops at the
    // widget whose parent is a QStackedWidget, which is how QTabWidget holds its pages, and
    // returns "page/group".
    QString grupo;
    for (QWidget* a = w->parentWidget(); a != nullptr; a = a->parentWidget()) {
        // The isEmpty guard keeps only the innermost group box. An outer box further up never
        // overwrites it.
        if (qobject_cast<QGroupBox*>(a) != nullptr && grupo.isEmpty())
            grupo = a->objectName();
        // Example: LabeledEdit1 sits in GroupBox1 on page Servidor, which gives
        // "Servidor/GroupBox1". GroupBox1 itself is not its own ancestor, so its walk hits the
        // page with the group still empty and gives "Servidor/".
        if (qobject_cast<QStackedWidget*>(a->parentWidget()) != nullptr)
            return a->objectName() + QLatin1Char('/') + grupo;
    }
    // Reached only when no ancestor sits in a stacked widget, that is, controls outside the tabs.
    // The page part is then empty.
    return QLatin1Char('/') + grupo;
}
}

// Qt Test runs the private slots in declaration order. A slot paired with a *_data slot runs once
// per row of that table.
class TstuiVentanaPrincipal : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void init();

    void ventanasYTamanos();
    void barraDeHerramientas();
    void menus();
    void habilitadosAlArrancar_data();
    void habilitadosAlArrancar();
    void diezFichasEnOrden();
    void controles_data();
    void controles();
    void detallesDeControles();
    void redimensionaConSensatez();

    void enlaceDelNucleoALaVentana();
    void enlaceDeLaVentanaAlNucleo();
    void largoMaximoSoloParaLoTecleado();
    void alEnlazarElNucleoConocidoManda();
    void pulsacionesYSalidasDeCampo();
    void enfocaCampoTraeSuFicha();
    void cuadrosDeLaVista();

    void relojAlMostrarYCadaSegundo();
    void registroDeActividad();
    void cierre_data();
    void cierre();
    void cierreConPlacaRealConectada();
    // Frees the single window that controles() built lazily and shared across all of its rows.
    void cleanupTestCase() { tabla_.reset(); }

private:
    // Shared fixture for the controles table only. It is created on the first row and reused, so
    // about a hundred rows do not each build a full window.
    std::unique_ptr<Montaje> tabla_;
};

// Runs once before any test.
void TstuiVentanaPrincipal::initTestCase()
{
    // Ningún cuadro sin respuesta preparada llega a abrirse en las pruebas.
    CuadrosMensaje::PonRespuestaPorOmision(QMessageBox::No);
}

// Qt Test calls init before each test function and before each data row. Reinicia is followed by
// setting the default again, so every row starts with an empty box record and No as the fallback
// answer.
void TstuiVentanaPrincipal::init()
{
    CuadrosMensaje::Reinicia();
    CuadrosMensaje::PonRespuestaPorOmision(QMessageBox::No);
}

// Checks the main window's name, sizes and stacking, the status bar panels, and the hidden
// activity window's look.
void TstuiVentanaPrincipal::ventanasYTamanos()
{
    Montaje m;
    QVERIFY(m.Muestra());
    QCOMPARE(m.ventana->objectName(), QStringLiteral("Form1"));
    QCOMPARE(m.ventana->windowTitle(), QStringLiteral("Programador Quorel 2.10 V261006"));
    // Área de cliente 740 × 618 bajo el menú.
    QCOMPARE(m.ventana->width(), 740);
    // The 618 pixels exclude the menu bar. Subtracting its height keeps the check independent of
    // the platform's menu bar size.
    QCOMPARE(m.ventana->height() - m.ventana->menuBar()->height(), 618);
    QCOMPARE(m.Control(QStringLiteral("ToolBar1"))->height(), 54);
    QCOMPARE(m.Control(QStringLiteral("Panel4"))->height(), 43);
    QCOMPARE(m.Control<QProgressBar>(QStringLiteral("ProgressBar1"))->height(), 6);
    QVERIFY(m.Control(QStringLiteral("Image1"))->isVisible());
    QVERIFY(!m.Control(QStringLiteral("LoadingIndicator"))->isVisible());
    QVERIFY(!m.Control(QStringLiteral("Label3"))->isVisible());
    QVERIFY(qobject_cast<QStatusBar*>(m.Control(QStringLiteral("StatusBar1"))) != nullptr);
    // Only the date panel is checked for right alignment.
    QVERIFY(m.Control<QLabel>(QStringLiteral("StatusBar1.2"))->alignment().testFlag(Qt::AlignRight));
    // Cada panel con su sitio al tamaño de partida: la conexión y la fecha caben
    // enteras, la acción se queda con lo que hay entre ambas y no las pisa.
    {
        auto* conexion = m.Control<QLabel>(QStringLiteral("StatusBar1.0"));
        auto* accion = m.Control<QLabel>(QStringLiteral("StatusBar1.1"));
        auto* fecha = m.Control<QLabel>(QStringLiteral("StatusBar1.2"));
        // Writes through the window's own p, the same core object the Montaje holds. The status
        // panels therefore change the way they do in real use.
        m.ventana->p.PonEstado(0, QStringLiteral("Placa Conectada - Bloqueada"));
        m.ventana->p.PonEstado(1, QStringLiteral("Acción: Programando ... "));
        m.ventana->p.PonEstado(2, TextoReloj(QDateTime(QDate(2026, 9, 30), QTime(12, 58, 58))));
        // Lets the status bar lay out the new texts before geometry and font metrics are read.
        QCoreApplication::processEvents();
        // A panel "fits" when the pixel width of its text, with trailing blanks stripped, is
        // within the content width minus the indent. The clock text ends in spaces that would
        // otherwise count against it.
        const auto cabe = [](QLabel* l) {
            const QString visible = EtiquetaRecortable::SinBlancosFinales(l->text());
            return l->fontMetrics().horizontalAdvance(visible) <= l->contentsRect().width() - l->indent();
        };
        QVERIFY(cabe(conexion));
        QVERIFY(cabe(accion));
        QVERIFY(cabe(fecha));
        // The strict < checks require a gap between neighbouring panels, not just no overlap, and
        // the date must end inside the status bar.
        QVERIFY(conexion->geometry().right() < accion->geometry().left());
        QVERIFY(accion->geometry().right() < fecha->geometry().left());
        QVERIFY(fecha->geometry().right() <= fecha->parentWidget()->width());
        // Un texto que no cabe se recorta con "…" y se lee entero en la ayuda.
        m.ventana->p.PonEstado(1, QStringLiteral("Acción: Bloqueada, código de verificación incorrecto ").repeated(2));
        QCoreApplication::processEvents();
        QVERIFY(accion->geometry().right() < fecha->geometry().left());
        // The static_cast assumes the action panel is an EtiquetaRecortable. TextoVisible is the
        // drawn text; it must end in U+2026, while text() keeps the full string.
        QVERIFY(static_cast<EtiquetaRecortable*>(accion)->TextoVisible().endsWith(QChar(0x2026)));
    }

    // Orden vertical: barra, encabezado, fichas, barra de estado.
    const auto y = [&](const char* n) { return m.Control(QString::fromLatin1(n))->mapTo(m.ventana.get(), QPoint()).y(); };
    QVERIFY(y("ToolBar1") < y("Panel4"));
    QVERIFY(y("Panel4") < y("PageControl1"));
    QVERIFY(y("PageControl1") < y("StatusBar1"));

    // The activity window exists from construction but stays hidden until it is asked for.
    TFActividad* a = m.actividad;
    QCOMPARE(a->windowTitle(), QStringLiteral("Histórico de Actividad"));
    QCOMPARE(a->size(), QSize(635, 432));
    QVERIFY(!a->isVisible());
    auto* titulo = a->findChild<QLabel*>(QStringLiteral("Label1"));
    QCOMPARE(titulo->text(), QStringLiteral("Actividad"));
    QVERIFY(titulo->font().bold() && titulo->font().italic());
    QCOMPARE(titulo->palette().color(QPalette::WindowText), QColor(Qt::blue));
    QCOMPARE(a->findChild<QToolButton*>(QStringLiteral("ToolButton1"))->toolTip(), QStringLiteral("Limpiar consola"));
    // The log is checked to be editable, and its vertical scroll bar is always shown.
    QVERIFY(!a->MemoLog()->isReadOnly());
    QCOMPARE(a->MemoLog()->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);
}

// Checks the toolbar's order, separators, tooltips, button sizes and icons.
void TstuiVentanaPrincipal::barraDeHerramientas()
{
    Montaje m;
    auto* barra = m.Control<QToolBar>(QStringLiteral("ToolBar1"));
    // Nombres de botón en orden; "|" un separador, "_" el hueco del separador ancho.
    QStringList orden;
    // Each toolbar action is turned into a token. Separators become "|", a nameless widget (the
    // wide spacer) becomes "_", and any other widget gives its objectName.
    for (QAction* a : barra->actions()) {
        QWidget* w = barra->widgetForAction(a);
        orden.append(a->isSeparator() ? QStringLiteral("|") : w->objectName().isEmpty() ? QStringLiteral("_") : w->objectName());
    }
    QCOMPARE(orden.join(QLatin1Char(' ')),
             QStringLiteral("ToolButton1 | ToolButton8 ToolButton10 | ToolButton3 ToolButton4 ToolButton7 ToolButtonDetener _ | "
                            "ToolButton6"));

    const QList<QPair<QString, QString>> pistas = {
        {"ToolButton1", "Salir Programa"},
        {"ToolButton8", "Buscar Placa"},
        {"ToolButton10", "Desconectar Placa"},
        {"ToolButton3", "Leer Tarjeta Completa"},
        {"ToolButton4", "Programar Tarjeta Completa"},
        {"ToolButton7", "Volver a valores de fábrica"},
        {"ToolButtonDetener", "Detener la secuencia en curso (Esc)"},
        {"ToolButton6", "Ver Actividad"},
    };
    // Every one of the eight buttons must exist with its tooltip, a 55×54 size, a 48×48 icon and
    // no text shown.
    for (const auto& [nombre, pista] : pistas) {
        auto* b = m.Control<QToolButton>(nombre);
        QVERIFY2(b != nullptr, qPrintable(nombre));
        QCOMPARE(b->toolTip(), pista);
        QCOMPARE(b->size(), QSize(55, 54));
        QCOMPARE(b->iconSize(), QSize(48, 48));
        QCOMPARE(b->toolButtonStyle(), Qt::ToolButtonIconOnly);
        QVERIFY(b->text().isEmpty() || b->toolButtonStyle() == Qt::ToolButtonIconOnly);
        // Un icono dibujado y con algo de color, no un cuadro vacío.
        const QImage img = b->icon().pixmap(48, 48).toImage();
        QCOMPARE(img.size(), QSize(48, 48));
        int opacos = 0;
        for (int yy = 0; yy < 48; ++yy)
            for (int xx = 0; xx < 48; ++xx)
                opacos += qAlpha(img.pixel(xx, yy)) > 128;
        QVERIFY2(opacos > 200, qPrintable(nombre));
    }
}

// Flattens the menu bar to one string per top-level menu, in the form "title:name=text,...", with
// "-" for separators. Names, captions, mnemonics and order are all compared in one step.
void TstuiVentanaPrincipal::menus()
{
    Montaje m;
    QStringList menus;
    for (QAction* raiz : m.ventana->menuBar()->actions()) {
        QStringList elementos;
        for (QAction* a : raiz->menu()->actions())
            elementos.append(a->isSeparator() ? QStringLiteral("-") : a->objectName() + QLatin1Char('=') + a->text());
        menus.append(raiz->text() + QLatin1Char(':') + elementos.join(QLatin1Char(',')));
    }
    const QStringList esperados = {
        "&Archivo:Abrir1=&Abrir,Guardar1=&Guardar,Exportar1=&Exportar para otro equipo...,-,S1=&Salir",
        "&Comandos:BuscarPlaca1=&Buscar Placa,DesconectarPlaca1=&Desconectar Placa,-,LecturaGlobal1=&Lectura Global,-,"
        "ProgramacinGlobal1=&Programación Global,-,Reinicio=Reinicio a &Valores de Fábrica,-,Detener1=De&tener",
        "&Herramientas:Actividad1=&Actividad,CompararPlaca1=&Comparar con la placa,ProgramarVarias1=Programar &varias "
        "placas,Historial1=&Historial",
        "Ay&uda:Acercade3=&Acerca de...,Conexion1=&Conexión",
    };
    QCOMPARE(menus, esperados);
    QCOMPARE(m.ventana->menuBar()->objectName(), QStringLiteral("MainMenu1"));
}

// Each row is named after the control and gives its expected enabled state at start-up: eighteen
// enabled, six disabled.
void TstuiVentanaPrincipal::habilitadosAlArrancar_data()
{
    QTest::addColumn<QString>("control");
    QTest::addColumn<bool>("habilitado");
    for (const char* c : {"ToolButton8", "BuscarPlaca1", "ToolButton3", "ToolButton4", "ToolButton6", "Abrir1", "Guardar1",
                          "Conexion1", "LecturaGlobal1", "ProgramacinGlobal1", "Actividad1", "ToolButton1", "ToolButton7", "S1",
                          "Reinicio", "Acercade3", "PageControl1", "ProgramarVarias1"})
        QTest::newRow(c) << QString::fromLatin1(c) << true;
    for (const char* c : {"ToolButton10", "DesconectarPlaca1", "Button25", "Button27", "ToolButtonDetener", "Detener1"})
        QTest::newRow(c) << QString::fromLatin1(c) << false;
}

// The state is checked in two places, the Qt object and the core's Formulario. The two must agree
// right after binding.
void TstuiVentanaPrincipal::habilitadosAlArrancar()
{
    QFETCH(QString, control);
    QFETCH(bool, habilitado);
    Montaje m;
    QVERIFY(m.Muestra());
    QObject* o = m.ventana->findChild<QObject*>(control);
    QVERIFY(o != nullptr);
    // A control can be a menu QAction or a widget. Anything that is not an action is read as a
    // QWidget.
    const bool real =
        qobject_cast<QAction*>(o) != nullptr ? static_cast<QAction*>(o)->isEnabled() : static_cast<QWidget*>(o)->isEnabled();
    QCOMPARE(real, habilitado);
    QCOMPARE(m.p->form.Habilitado(control), habilitado);
}

// All ten pages exist in order, but only six are visible at start. BusDatos, Salidas, Celular and
// Wifi are present with their tabs hidden.
void TstuiVentanaPrincipal::diezFichasEnOrden()
{
    Montaje m;
    QVERIFY(m.Muestra());
    QTabWidget* f = m.Fichas();
    QStringList titulos, nombres, visibles;
    for (int i = 0; i < f->count(); ++i) {
        titulos.append(f->tabText(i));
        nombres.append(f->widget(i)->objectName());
        if (f->isTabVisible(i))
            visibles.append(f->widget(i)->objectName());
    }
    // Tab titles and page objectNames differ only for "Bus de Datos" versus BusDatos. The core
    // reports pages by objectName.
    QCOMPARE(titulos,
             (QStringList{"Servidor", "Ethernet", "NTP", "Cuenta", "Bus de Datos", "Salidas", "Entradas", "Celular", "Wifi",
                          "Placa"}));
    QCOMPARE(
        nombres,
        (QStringList{"Servidor", "Ethernet", "NTP", "Cuenta", "BusDatos", "Salidas", "Entradas", "Celular", "Wifi", "Placa"}));
    QCOMPARE(visibles, (QStringList{"Servidor", "Ethernet", "NTP", "Cuenta", "Entradas", "Placa"}));
    QCOMPARE(f->currentWidget()->objectName(), QStringLiteral("Servidor"));
    // The core's text for PageControl1 is the current page's objectName, not its tab title.
    QCOMPARE(m.p->form.Texto(QStringLiteral("PageControl1")), QStringLiteral("Servidor"));
    QVERIFY(!m.p->form.Visible(QStringLiteral("Wifi")));
    QVERIFY(m.p->form.Visible(QStringLiteral("Placa")));
}

// One row per control. The row name is the objectName, and the remaining columns are the expected
// class, location, caption, tooltip, max length and placeholder.
void TstuiVentanaPrincipal::controles_data()
{
    QTest::addColumn<QString>("tipo");
    QTest::addColumn<QString>("ubicacion");  // página/grupo
    QTest::addColumn<QString>("rotulo");     // etiqueta, rótulo o título
    QTest::addColumn<QString>("pista");
    QTest::addColumn<int>("maximo");       // largo máximo de un campo; 0 sin límite
    QTest::addColumn<QString>("muestra");  // texto de ayuda dentro del campo

    // Empty strings and 0 are the defaults, and controles() skips any check whose value is empty.
    // A 0 maximum means QLineEdit's default limit.
    const auto fila = [](const char* nombre, const char* tipo, const char* ubicacion, const char* rotulo, const char* pista = "",
                         int maximo = 0, const char* muestra = "") {
        QTest::newRow(nombre) << QString::fromUtf8(tipo) << QString::fromUtf8(ubicacion) << QString::fromUtf8(rotulo)
                              << QString::fromUtf8(pista) << maximo << QString::fromUtf8(muestra);
    };
    // Servidor
    fila("GroupBox1", "QGroupBox", "Servidor/", "Servidor Principal");
    fila("LabeledEdit1", "QLineEdit", "Servidor/GroupBox1", "Servidor");
    fila("LabeledEdit2", "QLineEdit", "Servidor/GroupBox1", "Puerto", "", 5);
    fila("Button2", "QPushButton", "Servidor/GroupBox1", "Enviar");
    fila("RadioButton1", "QRadioButton", "Servidor/GroupBox1", "Protocolo SIA DC-07");
    fila("RadioButton2", "QRadioButton", "Servidor/GroupBox1", "Protocolo KORVA");
    fila("GroupBox3", "QGroupBox", "Servidor/", "Servidor Respaldo");
    fila("LabeledEdit5", "QLineEdit", "Servidor/GroupBox3", "Servidor");
    fila("LabeledEdit6", "QLineEdit", "Servidor/GroupBox3", "Puerto", "", 5);
    fila("Button4", "QPushButton", "Servidor/GroupBox3", "Enviar");
    fila("RadioButton3", "QRadioButton", "Servidor/GroupBox3", "Protocolo SIA DC-07");
    fila("RadioButton4", "QRadioButton", "Servidor/GroupBox3", "Protocolo KORVA");
    fila("GroupBox4", "QGroupBox", "Servidor/", "Servidor Alternativo");
    fila("LabeledEdit7", "QLineEdit", "Servidor/GroupBox4", "Servidor");
    fila("LabeledEdit8", "QLineEdit", "Servidor/GroupBox4", "Puerto", "", 5);
    fila("Button5", "QPushButton", "Servidor/GroupBox4", "Enviar");
    fila("RadioButton5", "QRadioButton", "Servidor/GroupBox4", "Protocolo SIA DC-07");
    fila("RadioButton6", "QRadioButton", "Servidor/GroupBox4", "Protocolo KORVA");
    fila("GBKeepAlive", "QGroupBox", "Servidor/", "Conexión con el servidor");
    fila("LEKeepAlive", "QLineEdit", "Servidor/GBKeepAlive", "Tiempo Keep Alive", "", 5);
    fila("UDKeepAlive", "FlechasArribaAbajo", "Servidor/GBKeepAlive", "");
    fila("BEnviarKeepAlive", "QPushButton", "Servidor/GBKeepAlive", "Enviar", "Programa solo el Tiempo Keep Alive");
    fila("Button7", "QPushButton", "Servidor/", "Leer Ficha", "Leer todos los valores ficha Servidor");
    fila("Button6", "QPushButton", "Servidor/", "Enviar Ficha", "Programa todos los valores ficha Servidor");
    // Ethernet
    fila("GroupBox5", "QGroupBox", "Ethernet/", "Configuración de Red");
    fila("CheckBox2", "QCheckBox", "Ethernet/GroupBox5", "DHCP");
    fila("LabeledEdit9", "QLineEdit", "Ethernet/GroupBox5", "Dirección IP", "", 0, "Nombre o Dirección IP");
    fila("LabeledEdit10", "QLineEdit", "Ethernet/GroupBox5", "Puerta de Enlace", "", 0, "192.168.15.254");
    fila("LabeledEdit11", "QLineEdit", "Ethernet/GroupBox5", "DNS Principal", "", 0, "8.8.8.8");
    fila("LabeledEdit12", "QLineEdit", "Ethernet/GroupBox5", "DNS Secundario", "", 0, "8.8.4.4");
    fila("LabeledEdit13", "QLineEdit", "Ethernet/GroupBox5", "Máscara de Subred", "", 0, "255.255.255.0");
    fila("Button9", "QPushButton", "Ethernet/", "Leer Ficha", "Leer todos los valores ficha Red");
    fila("Button8", "QPushButton", "Ethernet/", "Enviar Ficha", "Programa todos los valores ficha Red");
    // NTP
    fila("GroupBox6", "QGroupBox", "NTP/", "Servidor de Tiempo");
    fila("LabeledEdit14", "QLineEdit", "NTP/GroupBox6", "Servidor de Tiempo");
    fila("LabeledEdit15", "QLineEdit", "NTP/GroupBox6", "Puerto");
    fila("ComboBox1", "QComboBox", "NTP/GroupBox6", "Zona Horaria.");
    fila("Button11", "QPushButton", "NTP/", "Leer Ficha", "Leer todos los valores ficha NTP");
    fila("Button10", "QPushButton", "NTP/", "Enviar Ficha", "Programa todos los valores ficha NTP");
    // Cuenta
    fila("GroupBox7", "QGroupBox", "Cuenta/", "Cuenta");
    fila("LabeledEdit16", "QLineEdit", "Cuenta/GroupBox7", "Cuenta", "", 4, "FFFF");
    fila("LECodigoVerificacion", "QLineEdit", "Cuenta/GroupBox7", "Código de Verificación para programación", "", 9);
    fila("SpeedButton3", "QToolButton", "Cuenta/GroupBox7", "");
    fila("CBCuenta", "QCheckBox", "Cuenta/GroupBox7", "Partición 1 siempre reporta con esta cuenta");
    fila("Button13", "QPushButton", "Cuenta/", "Leer Ficha", "Leer todos los valores ficha Cuenta");
    fila("BeFP3", "QPushButton", "Cuenta/", "Enviar Ficha", "Programar todos los valores ficha Cuenta");
    // Bus de Datos
    fila("GBTecladoBus", "QGroupBox", "BusDatos/", "Teclado");
    fila("LETecladoHW", "QLineEdit", "BusDatos/GBTecladoBus", "Dirección del teclado HW", "", 2, "17");
    fila("LblTecladoHW", "QLabel", "BusDatos/GBTecladoBus",
         "Paneles Honeywell Vista 48: direcciones 17 a 23. Otros paneles pueden usar otra dirección.");
    fila("GBParticionesBus", "QGroupBox", "BusDatos/", "Cuentas por partición");
    // Generates LECuentaP2 through LECuentaP8, seven rows. Each temporary QByteArray lives until
    // the end of the full expression, so constData stays valid through the fila call.
    for (int n = 2; n <= 8; ++n)
        fila(("LECuentaP" + QByteArray::number(n)).constData(), "QLineEdit", "BusDatos/GBParticionesBus",
             ("Cuenta partición " + QByteArray::number(n)).constData(), "", 4, "FFFF");
    fila("LblParticionesBus", "QLabel", "BusDatos/GBParticionesBus",
         "La partición 1 usa la cuenta de la ficha Cuenta. Deje vacías las particiones que no se usen.");
    fila("BLeerBus", "QPushButton", "BusDatos/", "Leer Ficha", "Leer todos los valores ficha Bus de Datos");
    fila("BEnviarBus", "QPushButton", "BusDatos/", "Enviar Ficha", "Programar todos los valores ficha Bus de Datos");
    // Salidas
    fila("GroupBox13", "QGroupBox", "Salidas/", "Códigos de reporte al accionar las salidas");
    fila("LabeledEdit27", "QLineEdit", "Salidas/GroupBox13", "Código Salida 1");
    fila("LabeledEdit28", "QLineEdit", "Salidas/GroupBox13", "Código Salida 2");
    // Entradas
    fila("GroupBox14", "QGroupBox", "Entradas/", "Entrada 1");
    fila("LabeledEdit29", "QLineEdit", "Entradas/GroupBox14", "Código de Reporte", "", 3);
    fila("LabeledEdit30", "QLineEdit", "Entradas/GroupBox14", "Partición", "", 2);
    fila("LabeledEdit31", "QLineEdit", "Entradas/GroupBox14", "Zona", "", 3);
    fila("GroupBox15", "QGroupBox", "Entradas/", "Entrada 2");
    fila("LabeledEdit32", "QLineEdit", "Entradas/GroupBox15", "Código de Reporte", "", 3);
    fila("LabeledEdit33", "QLineEdit", "Entradas/GroupBox15", "Partición", "", 2);
    fila("LabeledEdit34", "QLineEdit", "Entradas/GroupBox15", "Zona", "", 3);
    fila("Button19", "QPushButton", "Entradas/", "Leer Ficha");
    fila("Button20", "QPushButton", "Entradas/", "Enviar Ficha");
    // Celular
    fila("GroupBox8", "QGroupBox", "Celular/", "APN 1");
    fila("LabeledEdit17", "QLineEdit", "Celular/GroupBox8", "APN 1");
    fila("LabeledEdit18", "QLineEdit", "Celular/GroupBox8", "Usuario");
    fila("LabeledEdit19", "QLineEdit", "Celular/GroupBox8", "Contraseña");
    fila("GroupBox9", "QGroupBox", "Celular/", "APN 2");
    fila("LabeledEdit20", "QLineEdit", "Celular/GroupBox9", "APN 2");
    fila("LabeledEdit21", "QLineEdit", "Celular/GroupBox9", "Usuario");
    fila("LabeledEdit22", "QLineEdit", "Celular/GroupBox9", "Contraseña");
    fila("CBGSM", "QCheckBox", "Celular/", "Modulo celular activo");
    fila("Button1", "QPushButton", "Celular/", "Leer Ficha");
    fila("Button12", "QPushButton", "Celular/", "Enviar Ficha");
    // Wifi
    fila("GroupBox10", "QGroupBox", "Wifi/", "Red Wifi Principal");
    fila("LESSID1", "QLineEdit", "Wifi/GroupBox10", "SSID");
    fila("LEPSWSSID1", "QLineEdit", "Wifi/GroupBox10", "Contraseña");
    fila("SpeedButton1", "QToolButton", "Wifi/GroupBox10", "");
    fila("Button25", "QPushButton", "Wifi/GroupBox10", "Probar Conexión",
         "La placa prueba la red guardada. Si cambió la red, primero envíela.");
    fila("Button26", "QPushButton", "Wifi/GroupBox10", "Enviar", "Programa solo la red Wifi principal (SSID y contraseña)");
    fila("LblTestWifi1", "QLabel", "Wifi/GroupBox10", "");
    fila("GroupBox11", "QGroupBox", "Wifi/", "Red Wifi Secundaria");
    fila("LESSID2", "QLineEdit", "Wifi/GroupBox11", "SSID");
    fila("LEPSWSSID2", "QLineEdit", "Wifi/GroupBox11", "Contraseña");
    fila("SpeedButton2", "QToolButton", "Wifi/GroupBox11", "");
    fila("Button27", "QPushButton", "Wifi/GroupBox11", "Probar Conexión",
         "La placa prueba la red guardada. Si cambió la red, primero envíela.");
    fila("Button28", "QPushButton", "Wifi/GroupBox11", "Enviar", "Programa solo la red Wifi secundaria (SSID y contraseña)");
    fila("LblTestWifi2", "QLabel", "Wifi/GroupBox11", "");
    fila("GroupBox12", "QGroupBox", "Wifi/", "Redes Wifi Disponibles");
    // The row expects the Wifi grid to inherit a class named RejillaWifi.
    fila("StringGrid1", "RejillaWifi", "Wifi/GroupBox12", "");
    fila("Label1", "QLabel", "Wifi/GroupBox12", "SSID");
    fila("Label2", "QLabel", "Wifi/GroupBox12", "Señal");
    fila("RadioButton7", "QRadioButton", "Wifi/GroupBox12", "Selección de Red Wifi Principal");
    fila("RadioButton8", "QRadioButton", "Wifi/GroupBox12", "Selección de Red Wifi Secundaria");
    fila("Button14", "QPushButton", "Wifi/GroupBox12", "Buscar Redes");
    fila("Button21", "QPushButton", "Wifi/GroupBox12", "Borrar Redes");
    fila("Button15", "QPushButton", "Wifi/", "Leer Ficha");
    fila("Button16", "QPushButton", "Wifi/", "Enviar Ficha");
    // Placa
    fila("GroupBox16", "QGroupBox", "Placa/", "Información de la placa");
    fila("MemoPlaca", "QPlainTextEdit", "Placa/GroupBox16", "");
    fila("LabeledEdit3", "QLineEdit", "Placa/", "Modelo Placa:");
    fila("LabeledEdit4", "QLineEdit", "Placa/", "Tipo  Placa:");
    fila("LabeledEdit35", "QLineEdit", "Placa/", "Serie Quorel:");
    fila("LESerieKORVA", "QLineEdit", "Placa/", "Serie KORVA:");
    fila("LabeledEdit37", "QLineEdit", "Placa/", "Mac Address Lan:");
}

// Runs once per controles_data row against the shared window. It checks the class, page and group,
// caption, tooltip, and line-edit limits.
void TstuiVentanaPrincipal::controles()
{
    QFETCH(QString, tipo);
    QFETCH(QString, ubicacion);
    QFETCH(QString, rotulo);
    QFETCH(QString, pista);
    QFETCH(int, maximo);
    QFETCH(QString, muestra);
    // Una sola ventana para toda la tabla.
    if (!tabla_)
        tabla_ = std::make_unique<Montaje>();
    const Montaje* m = tabla_.get();
    // The data tag is the control's objectName, so the tag and the name cannot drift apart.
    const QString nombre = QString::fromLatin1(QTest::currentDataTag());
    // Only same-named widgets in the main window are kept, and exactly one is required. The
    // activity window has its own Label1 and ToolButton1, which would otherwise collide with the
    // Wifi label and the toolbar button.
    QList<QWidget*> iguales = m->ventana->findChildren<QWidget*>(nombre);
    // Las otras ventanas son hijas de la principal pero sus nombres son suyos.
    iguales.removeIf([&](QWidget* w) { return w->window() != m->ventana.get(); });
    QCOMPARE(iguales.size(), 1);
    QWidget* w = iguales.first();
    // inherits also accepts subclasses. On failure, the message prints the actual class name.
    QVERIFY2(w->inherits(tipo.toLatin1()), w->metaObject()->className());
    QCOMPARE(Ubicacion(w), ubicacion);
    if (!rotulo.isEmpty())
        QCOMPARE(Rotulo(w), rotulo);
    if (!pista.isEmpty())
        QCOMPARE(w->toolTip(), pista);
    if (auto* campo = qobject_cast<QLineEdit*>(w)) {
        // Example: LabeledEdit2 expects 5, while a row with maximo 0 expects 32767, which is
        // QLineEdit's default maxLength.
        QCOMPARE(campo->maxLength(), maximo > 0 ? maximo : 32767);
        QCOMPARE(campo->placeholderText(), muestra);
    }
}

// Checks the finer behaviour of individual controls on a shown window.
void TstuiVentanaPrincipal::detallesDeControles()
{
    Montaje m;
    QVERIFY(m.Muestra());
    // Secretos tapados; las contraseñas de APN sin botón de ojo.
    for (const char* secreto : {"LEPSWSSID1", "LEPSWSSID2", "LECodigoVerificacion", "LabeledEdit19", "LabeledEdit22"})
        QCOMPARE(m.Control<QLineEdit>(QString::fromLatin1(secreto))->echoMode(), QLineEdit::Password);
    // Exactly three tool buttons have a name starting with SpeedButton. The loop below then checks
    // those same three.
    QCOMPARE(m.ventana->findChildren<QToolButton*>(QRegularExpression(QStringLiteral("^SpeedButton"))).size(), 3);
    for (const char* ojo : {"SpeedButton1", "SpeedButton2", "SpeedButton3"}) {
        auto* b = m.Control<QToolButton>(QString::fromLatin1(ojo));
        QCOMPARE(b->size(), QSize(28, 22));
        QVERIFY(b->autoRaise());
        QVERIFY(b->text().isEmpty());
    }
    // Lo que existe pero no se ve.
    QVERIFY(m.Control(QStringLiteral("LabeledEdit15"))->isHidden());
    QVERIFY(m.Control(QStringLiteral("CBGSM"))->isHidden());
    QVERIFY(!m.p->form.Visible(QStringLiteral("LabeledEdit15")));
    // La ficha Placa es de solo lectura.
    for (const char* c : {"LabeledEdit3", "LabeledEdit4", "LabeledEdit35", "LESerieKORVA", "LabeledEdit37"})
        QVERIFY(m.Control<QLineEdit>(QString::fromLatin1(c))->isReadOnly());
    QVERIFY(m.Control<QPlainTextEdit>(QStringLiteral("MemoPlaca"))->isReadOnly());
    QCOMPARE(m.Control<QPlainTextEdit>(QStringLiteral("MemoPlaca"))->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);
    // Flechas del Keep Alive: 5 a 32767, sin separador de miles.
    auto* ud = m.Control<FlechasArribaAbajo>(QStringLiteral("UDKeepAlive"));
    QCOMPARE(ud->Minimo(), 5);
    QCOMPARE(ud->Maximo(), 32767);
    // Trace: 32766 goes up to 32767, and a second step up stays at 32767, so the top bound clamps.
    m.p->PonCampo(QStringLiteral("LEKeepAlive"), QStringLiteral("32766"));
    ud->Sube();
    QCOMPARE(m.p->Campo(QStringLiteral("LEKeepAlive")), QStringLiteral("32767"));
    ud->Sube();
    QCOMPARE(m.p->Campo(QStringLiteral("LEKeepAlive")), QStringLiteral("32767"));
    // Trace: 6 goes down to 5, and a second step down stays at 5, so the minimum clamps as well.
    m.p->PonCampo(QStringLiteral("LEKeepAlive"), QStringLiteral("6"));
    ud->Baja();
    ud->Baja();
    QCOMPARE(m.p->Campo(QStringLiteral("LEKeepAlive")), QStringLiteral("5"));
    // También con las flechas del teclado dentro del campo, y desde un texto que no es número.
    auto* keepAlive = m.Control<QLineEdit>(QStringLiteral("LEKeepAlive"));
    // The Up key inside the field steps like the arrow button: from 5 to 6.
    QTest::keyClick(keepAlive, Qt::Key_Up);
    QCOMPARE(m.p->Campo(QStringLiteral("LEKeepAlive")), QStringLiteral("6"));
    // The field is set to the non-number "x". Down then lands on the minimum, 5.
    m.p->PonCampo(QStringLiteral("LEKeepAlive"), QStringLiteral("x"));
    QTest::keyClick(keepAlive, Qt::Key_Down);
    QCOMPARE(m.p->Campo(QStringLiteral("LEKeepAlive")), QStringLiteral("5"));
    // La zona horaria se elige, no se teclea.
    auto* zona = m.Control<QComboBox>(QStringLiteral("ComboBox1"));
    // The combo gets a single item, and that item is made current.
    m.p->form.PonElementos(QStringLiteral("ComboBox1"), {QStringLiteral("(UTC-06:00)\tMéxico Zona Centro")});
    m.p->PonCampo(QStringLiteral("ComboBox1"), QStringLiteral("(UTC-06:00)\tMéxico Zona Centro"));
    // Typing and Backspace into the combo's line edit must leave the core value unchanged. Only
    // picking from the list changes it.
    QTest::keyClicks(zona->lineEdit(), QStringLiteral("abc"));
    QTest::keyClick(zona->lineEdit(), Qt::Key_Backspace);
    QCOMPARE(m.p->Campo(QStringLiteral("ComboBox1")), QStringLiteral("(UTC-06:00)\tMéxico Zona Centro"));
    // Los dos botones de protocolo de cada servidor se excluyen solo entre sí.
    m.p->form.PonMarcado(QStringLiteral("RadioButton1"), true);
    m.p->form.PonMarcado(QStringLiteral("RadioButton3"), true);
    m.p->form.PonMarcado(QStringLiteral("RadioButton7"), true);
    QVERIFY(m.Control<QRadioButton>(QStringLiteral("RadioButton1"))->isChecked());
    QVERIFY(m.Control<QRadioButton>(QStringLiteral("RadioButton3"))->isChecked());
    QVERIFY(m.Control<QRadioButton>(QStringLiteral("RadioButton7"))->isChecked());
}

// Grows the window by 200×100. It then checks that wide fields stretch, short fields keep their
// width, and the tabs absorb the extra height.
void TstuiVentanaPrincipal::redimensionaConSensatez()
{
    Montaje m;
    QVERIFY(m.Muestra());
    auto* servidor = m.Control(QStringLiteral("LabeledEdit1"));
    auto* puerto = m.Control(QStringLiteral("LabeledEdit2"));
    auto* fichas = m.Fichas();
    const int anchoServidor = servidor->width();
    const int anchoPuerto = puerto->width();
    const int altoFichas = fichas->height();
    m.ventana->resize(m.ventana->width() + 200, m.ventana->height() + 100);
    // QTRY waits because the layouts react to the resize through queued events.
    QTRY_VERIFY(servidor->width() > anchoServidor);
    // Los campos cortos no crecen; las fichas toman el alto que sobra.
    QCOMPARE(puerto->width(), anchoPuerto);
    // The tabs take all 100 extra pixels of height, and the header panel stays at 43.
    QTRY_COMPARE(fichas->height(), altoFichas + 100);
    QCOMPARE(m.Control(QStringLiteral("Panel4"))->height(), 43);
    // "Enviar Ficha" sigue abajo a la derecha y "Leer Ficha" abajo a la izquierda.
    QWidget* pagina = m.Control(QStringLiteral("Servidor"));
    auto* enviar = m.Control(QStringLiteral("Button6"));
    auto* leer = m.Control(QStringLiteral("Button7"));
    // geometry().right() + 1 is the first x past the button. Both buttons must end within 20
    // pixels of the page's bottom corners.
    QVERIFY(pagina->width() - (enviar->geometry().right() + 1) < 20);
    QVERIFY(leer->geometry().left() < 20);
    QVERIFY(pagina->height() - (enviar->geometry().bottom() + 1) < 20);
}

// Writes go into Formulario and must show up in the matching widgets straight away, without
// processing events.
void TstuiVentanaPrincipal::enlaceDelNucleoALaVentana()
{
    Montaje m;
    QVERIFY(m.Muestra());
    Formulario& f = m.p->form;

    f.PonTexto(QStringLiteral("LabeledEdit1"), QStringLiteral("monitoreo.ejemplo.com"));
    QCOMPARE(m.Control<QLineEdit>(QStringLiteral("LabeledEdit1"))->text(), QStringLiteral("monitoreo.ejemplo.com"));

    // Protocolos: uno excluye al otro, y "ninguno" también se puede mostrar.
    auto* sia = m.Control<QRadioButton>(QStringLiteral("RadioButton1"));
    auto* korva = m.Control<QRadioButton>(QStringLiteral("RadioButton2"));
    // Checking KORVA in the core clears SIA, both in the widget and in the core.
    f.PonMarcado(QStringLiteral("RadioButton2"), true);
    QVERIFY(korva->isChecked());
    QVERIFY(!sia->isChecked());
    QVERIFY(!f.Marcado(QStringLiteral("RadioButton1")));
    // Unchecking the only checked button leaves neither checked, although the buttons are still
    // auto-exclusive. A user click could not produce that state.
    f.PonMarcado(QStringLiteral("RadioButton2"), false);
    QVERIFY(!korva->isChecked());
    QVERIFY(!sia->isChecked());
    QVERIFY(korva->autoExclusive());

    f.PonMarcado(QStringLiteral("CheckBox2"), true);
    QVERIFY(m.Control<QCheckBox>(QStringLiteral("CheckBox2"))->isChecked());
    f.PonHabilitado(QStringLiteral("LabeledEdit9"), false);
    QVERIFY(!m.Control(QStringLiteral("LabeledEdit9"))->isEnabled());

    // Fichas por nombre de página: visibles, al frente, y todas deshabilitadas a la vez.
    f.PonVisible(QStringLiteral("Wifi"), true);
    QVERIFY(m.Fichas()->isTabVisible(m.IndiceFicha(QStringLiteral("Wifi"))));
    f.PonTexto(QStringLiteral("PageControl1"), QStringLiteral("Wifi"));
    QCOMPARE(m.Fichas()->currentWidget()->objectName(), QStringLiteral("Wifi"));
    // Hiding the current page makes Qt switch to another page. The core's PageControl1 text must
    // follow whichever page Qt chose.
    f.PonVisible(QStringLiteral("Wifi"), false);
    QVERIFY(!m.Fichas()->isTabVisible(m.IndiceFicha(QStringLiteral("Wifi"))));
    QCOMPARE(f.Texto(QStringLiteral("PageControl1")), m.Fichas()->currentWidget()->objectName());
    // Disabling PageControl1 disables the tab widget, and with it every field on every page.
    f.PonHabilitado(QStringLiteral("PageControl1"), false);
    QVERIFY(!m.Fichas()->isEnabled());
    QVERIFY(!m.Control(QStringLiteral("LabeledEdit1"))->isEnabled());
    f.PonHabilitado(QStringLiteral("PageControl1"), true);
    QVERIFY(m.Control(QStringLiteral("LabeledEdit1"))->isEnabled());

    f.PonPosicion(QStringLiteral("ProgressBar1"), 40);
    QCOMPARE(m.Control<QProgressBar>(QStringLiteral("ProgressBar1"))->value(), 40);
    m.p->PonEstado(0, QStringLiteral("Placa Conectada"));
    m.p->PonEstado(1, QStringLiteral("Acción: Leyendo ... "));
    QCOMPARE(m.Control<QLabel>(QStringLiteral("StatusBar1.0"))->text(), QStringLiteral("Placa Conectada"));
    QCOMPARE(m.Control<QLabel>(QStringLiteral("StatusBar1.1"))->text(), QStringLiteral("Acción: Leyendo ... "));
    // PonTexto on Form1 sets the window title, and the expected value is TituloBase plus the
    // suffix.
    f.PonTexto(QStringLiteral("Form1"), Programador::TituloBase() + QStringLiteral(" Placa: QRL-AIR2 Firmware: 3.1"));
    QCOMPARE(m.ventana->windowTitle(), QStringLiteral("Programador Quorel 2.10 V261006 Placa: QRL-AIR2 Firmware: 3.1"));
    // On a button, PonTexto sets its caption. On MemoPlaca it sets the whole multi-line text.
    f.PonTexto(QStringLiteral("Button14"), QStringLiteral("5"));
    QCOMPARE(m.Control<QPushButton>(QStringLiteral("Button14"))->text(), QStringLiteral("5"));
    f.PonTexto(QStringLiteral("MemoPlaca"), QStringLiteral("línea 1\nlínea 2"));
    QCOMPARE(m.Control<QPlainTextEdit>(QStringLiteral("MemoPlaca"))->toPlainText(), QStringLiteral("línea 1\nlínea 2"));
    f.PonVisible(QStringLiteral("LoadingIndicator"), true);
    QVERIFY(m.Control(QStringLiteral("LoadingIndicator"))->isVisible());
    f.PonVisible(QStringLiteral("LoadingIndicator"), false);
    QVERIFY(!m.Control(QStringLiteral("LoadingIndicator"))->isVisible());

    // Lista de zonas: elementos, un elemento elegido y un texto que no está en la lista.
    auto* zona = m.Control<QComboBox>(QStringLiteral("ComboBox1"));
    const QStringList zonas = {QStringLiteral("(UTC-06:00)\tMéxico Zona Centro"), QStringLiteral("(UTC 00:00)\tLondres")};
    f.PonElementos(QStringLiteral("ComboBox1"), zonas);
    f.PonTexto(QStringLiteral("ComboBox1"), zonas.at(1));
    QCOMPARE(zona->count(), 2);
    QCOMPARE(zona->currentIndex(), 1);
    // A text missing from the list is still shown as the combo's current text, and the core reads
    // it back unchanged.
    f.PonTexto(QStringLiteral("ComboBox1"), QStringLiteral("(UTC+05:30)"));
    QCOMPARE(zona->currentText(), QStringLiteral("(UTC+05:30)"));
    QCOMPARE(f.Texto(QStringLiteral("ComboBox1")), QStringLiteral("(UTC+05:30)"));
    // Cambiar la lista conserva el texto.
    f.PonElementos(QStringLiteral("ComboBox1"), zonas.mid(0, 1));
    QCOMPARE(zona->currentText(), QStringLiteral("(UTC+05:30)"));
    QCOMPARE(f.Texto(QStringLiteral("ComboBox1")), QStringLiteral("(UTC+05:30)"));
}

// The reverse direction: user input on widgets must reach Formulario and raise Cambiado.
void TstuiVentanaPrincipal::enlaceDeLaVentanaAlNucleo()
{
    Montaje m;
    QVERIFY(m.Muestra());
    // Keyboard events need an active window and focus. Without this wait, keyClicks could be lost.
    QVERIFY(QTest::qWaitForWindowActive(m.ventana.get()));
    Formulario& f = m.p->form;
    QStringList cambios;
    // Records the name of every control Cambiado reports. The connection uses f as its context
    // object.
    connect(&f, &Formulario::Cambiado, &f, [&](const QString& c, Propiedad) { cambios.append(c); });

    auto* servidor = m.Control<QLineEdit>(QStringLiteral("LabeledEdit1"));
    servidor->setFocus();
    servidor->clear();
    QTest::keyClicks(servidor, QStringLiteral("mi.servidor"));
    QCOMPARE(f.Texto(QStringLiteral("LabeledEdit1")), QStringLiteral("mi.servidor"));
    QVERIFY(cambios.contains(QStringLiteral("LabeledEdit1")));

    // A real mouse click on KORVA updates both radio states in the core.
    QTest::mouseClick(m.Control(QStringLiteral("RadioButton2")), Qt::LeftButton);
    QVERIFY(f.Marcado(QStringLiteral("RadioButton2")));
    QVERIFY(!f.Marcado(QStringLiteral("RadioButton1")));

    QTabBar* pestanas = m.Fichas()->tabBar();
    const int ethernet = m.IndiceFicha(QStringLiteral("Ethernet"));
    // Clicks the centre of the Ethernet tab. The core's page text must become that page's
    // objectName.
    QTest::mouseClick(pestanas, Qt::LeftButton, {}, pestanas->tabRect(ethernet).center());
    QCOMPARE(f.Texto(QStringLiteral("PageControl1")), QStringLiteral("Ethernet"));

    auto* dhcp = m.Control<QCheckBox>(QStringLiteral("CheckBox2"));
    const bool antes = dhcp->isChecked();
    // A programmatic click toggles the check box. The core must hold the opposite of the earlier
    // state.
    dhcp->click();
    QCOMPARE(f.Marcado(QStringLiteral("CheckBox2")), !antes);

    // La lista elegida por el usuario.
    f.PonElementos(QStringLiteral("ComboBox1"), {QStringLiteral("uno"), QStringLiteral("dos")});
    // A programmatic index change also reaches the core, not only keyboard or mouse input.
    m.Control<QComboBox>(QStringLiteral("ComboBox1"))->setCurrentIndex(1);
    QCOMPARE(f.Texto(QStringLiteral("ComboBox1")), QStringLiteral("dos"));
}

// The five-character limit on Puerto applies to typing, not to values the program sets.
void TstuiVentanaPrincipal::largoMaximoSoloParaLoTecleado()
{
    Montaje m;
    QVERIFY(m.Muestra());
    QVERIFY(QTest::qWaitForWindowActive(m.ventana.get()));
    auto* puerto = m.Control<QLineEdit>(QStringLiteral("LabeledEdit2"));
    // Lo que pone el programa no se corta...
    m.p->PonCampo(QStringLiteral("LabeledEdit2"), QStringLiteral("1234567"));
    QCOMPARE(puerto->text(), QStringLiteral("1234567"));
    QCOMPARE(m.p->Campo(QStringLiteral("LabeledEdit2")), QStringLiteral("1234567"));
    // ...lo que teclea el usuario sí: al volver a caber rige otra vez el máximo.
    puerto->setFocus();
    // Select all plus Backspace empties the field. Of the eight typed digits, only the first five,
    // "98765", are accepted.
    puerto->selectAll();
    QTest::keyClick(puerto, Qt::Key_Backspace);
    QTest::keyClicks(puerto, QStringLiteral("98765432"));
    QCOMPARE(puerto->text(), QStringLiteral("98765"));
    QCOMPARE(m.p->Campo(QStringLiteral("LabeledEdit2")), QStringLiteral("98765"));
}

// The hook seeds the core before the window exists. Binding must then let the core's known values
// win.
void TstuiVentanaPrincipal::alEnlazarElNucleoConocidoManda()
{
    Montaje m([](Programador& p) {
        p.PonCampo(QStringLiteral("LabeledEdit1"), QStringLiteral("previo"));
        p.form.PonMarcado(QStringLiteral("CBCuenta"), true);
        p.form.PonHabilitado(QStringLiteral("Button14"), false);
        p.form.PonVisible(QStringLiteral("Button21"), false);
    });
    // Conocidos: el widget toma el valor del núcleo.
    QCOMPARE(m.Control<QLineEdit>(QStringLiteral("LabeledEdit1"))->text(), QStringLiteral("previo"));
    QVERIFY(m.Control<QCheckBox>(QStringLiteral("CBCuenta"))->isChecked());
    QVERIFY(!m.Control(QStringLiteral("Button14"))->isEnabled());
    QVERIFY(m.Control(QStringLiteral("Button21"))->isHidden());
    // ...pero un rótulo que el núcleo nunca escribió no se borra: se le da al núcleo.
    QCOMPARE(m.Control<QPushButton>(QStringLiteral("Button14"))->text(), QStringLiteral("Buscar Redes"));
    QCOMPARE(m.p->form.Texto(QStringLiteral("Button14")), QStringLiteral("Buscar Redes"));
    // Desconocidos: el núcleo se siembra con lo que muestra el widget.
    QVERIFY(m.p->form.Conoce(QStringLiteral("LabeledEdit29")));
    QCOMPARE(m.p->form.Texto(QStringLiteral("Button7")), QStringLiteral("Leer Ficha"));
    // Button25 starts disabled and CBGSM hidden, and the core reads both states from the widgets.
    QVERIFY(!m.p->form.Habilitado(QStringLiteral("Button25")));
    QVERIFY(!m.p->form.Visible(QStringLiteral("CBGSM")));
    QVERIFY(m.p->form.Visible(QStringLiteral("LabeledEdit1")));
    QCOMPARE(m.p->form.Texto(QStringLiteral("Form1")), Programador::TituloBase());
    // Los títulos de la ventana de actividad no se mezclan con los de la principal.
    QCOMPARE(m.p->form.Texto(QStringLiteral("Label1")), QStringLiteral("SSID"));
}

// Enlazador reports button presses through Pulsado and leaving a field through Salio, each
// carrying the control's name.
void TstuiVentanaPrincipal::pulsacionesYSalidasDeCampo()
{
    Montaje m;
    QVERIFY(m.Muestra());
    QVERIFY(QTest::qWaitForWindowActive(m.ventana.get()));
    Enlazador* e = m.ventana->enlace();
    QSignalSpy pulsados(e, &Enlazador::Pulsado);
    QSignalSpy salidas(e, &Enlazador::Salio);

    // Botones de ficha, opciones de menú y botones de barra llegan al núcleo por su nombre.
    QTest::mouseClick(m.Control(QStringLiteral("Button7")), Qt::LeftButton);
    m.ventana->findChild<QAction*>(QStringLiteral("LecturaGlobal1"))->trigger();
    QTest::mouseClick(m.Control(QStringLiteral("ToolButton3")), Qt::LeftButton);
    QTest::mouseClick(m.Control(QStringLiteral("Button2")), Qt::LeftButton);
    // Los que son solo de la ventana, no.
    QTest::mouseClick(m.Control(QStringLiteral("ToolButton6")), Qt::LeftButton);
    m.ventana->findChild<QAction*>(QStringLiteral("Acercade3"))->trigger();
    // Un botón deshabilitado no pulsa.
    QTest::mouseClick(m.Control(QStringLiteral("ToolButton10")), Qt::LeftButton);
    QStringList nombres;
    for (const auto& s : pulsados)
        nombres.append(s.at(0).toString());
    QCOMPARE(nombres, (QStringList{"Button7", "LecturaGlobal1", "ToolButton3", "Button2"}));
    QVERIFY(m.actividad->isVisible());

    // Salir de un campo pasa por las reglas del núcleo con su nombre.
    m.p->form.PonTexto(QStringLiteral("PageControl1"), QStringLiteral("Cuenta"));
    auto* cuenta = m.Control<QLineEdit>(QStringLiteral("LabeledEdit16"));
    auto* codigo = m.Control<QLineEdit>(QStringLiteral("LECodigoVerificacion"));
    // Opening the activity window may have taken activation. Focus changes only count once the
    // main window is active again.
    m.ventana->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(m.ventana.get()));
    cuenta->setFocus(Qt::MouseFocusReason);
    QTRY_VERIFY(cuenta->hasFocus());
    // Giving focus to Cuenta may itself have reported leaving another field. Clearing the spy
    // isolates the move to the code field.
    salidas.clear();
    codigo->setFocus(Qt::TabFocusReason);
    // Moving focus from Cuenta to the code field gives exactly one Salio, carrying the name of the
    // field that was left.
    QCOMPARE(salidas.size(), 1);
    QCOMPARE(salidas.at(0).at(0).toString(), QStringLiteral("LabeledEdit16"));
}

// EnfocaCampo must switch to the field's page, update the core's page, and then focus the field.
void TstuiVentanaPrincipal::enfocaCampoTraeSuFicha()
{
    Montaje m;
    QVERIFY(m.Muestra());
    QVERIFY(QTest::qWaitForWindowActive(m.ventana.get()));
    m.vista.EnfocaCampo(QStringLiteral("LabeledEdit16"));
    QCOMPARE(m.Fichas()->currentWidget()->objectName(), QStringLiteral("Cuenta"));
    QCOMPARE(m.p->form.Texto(QStringLiteral("PageControl1")), QStringLiteral("Cuenta"));
    // QTRY waits because focus arrives through events after the page switch.
    QTRY_VERIFY(m.Control(QStringLiteral("LabeledEdit16"))->hasFocus());
    m.vista.EnfocaCampo(QStringLiteral("LabeledEdit2"));
    QCOMPARE(m.Fichas()->currentWidget()->objectName(), QStringLiteral("Servidor"));
    QTRY_VERIFY(m.Control(QStringLiteral("LabeledEdit2"))->hasFocus());
}

// Each queued answer is used by the next box. CuadrosMensaje records every box shown with its
// text, title, icon and buttons.
void TstuiVentanaPrincipal::cuadrosDeLaVista()
{
    Montaje m;
    CuadrosMensaje::Reinicia();
    CuadrosMensaje::PonSiguienteRespuesta(QMessageBox::Ok);
    m.vista.Mensaje(QStringLiteral("No hay placa conectada. ¡Verifique!"));
    CuadrosMensaje::PonSiguienteRespuesta(QMessageBox::Yes);
    QVERIFY(
        m.vista.Pregunta(QStringLiteral("¿Sin respuesta de placa, desea intentar nuevamente?"), QStringLiteral("Confirmación")));
    CuadrosMensaje::PonSiguienteRespuesta(QMessageBox::No);
    QVERIFY(!m.vista.Pregunta(QStringLiteral("¿Otra?"), QStringLiteral("Confirmación")));
    // This is a reference into the live record. Reading it again after the later calls shows
    // whether anything was added.
    const auto& vistos = CuadrosMensaje::Mostrados();
    QCOMPARE(vistos.size(), 3);
    QCOMPARE(vistos.at(0).texto, QStringLiteral("No hay placa conectada. ¡Verifique!"));
    QCOMPARE(vistos.at(0).icono, QMessageBox::Information);
    QCOMPARE(vistos.at(1).titulo, QStringLiteral("Confirmación"));
    QCOMPARE(vistos.at(1).icono, QMessageBox::Question);
    QCOMPARE(vistos.at(1).botones, QMessageBox::Yes | QMessageBox::No);
    // Cerrando, ya no se abre nada y las preguntas se responden No.
    m.vista.PonCerrando(true);
    CuadrosMensaje::PonSiguienteRespuesta(QMessageBox::Yes);
    m.vista.Mensaje(QStringLiteral("Placa desconectada: 127.0.0.1"));
    QVERIFY(!m.vista.Pregunta(QStringLiteral("¿?"), QStringLiteral("Confirmación")));
    QCOMPARE(vistos.size(), 3);
}

// The clock panel is written when the window is shown and then on every virtual second.
void TstuiVentanaPrincipal::relojAlMostrarYCadaSegundo()
{
    Montaje m;
    m.reloj.Avanza(300);  // 9:30:00,3 del 6 de octubre de 2026
    QVERIFY(m.Muestra());
    auto* panel = m.Control<QLabel>(QStringLiteral("StatusBar1.2"));
    // On first show the seconds read "0" without padding. On each tick that follows, the time is
    // zero-padded.
    QCOMPARE(panel->text(), QStringLiteral("martes 6 de octubre del 2026      9:30:0 am          "));
    QCOMPARE(m.Control<QLabel>(QStringLiteral("StatusBar1.0"))->text(), QStringLiteral("Esperando Tarjeta "));
    QCOMPARE(m.Control<QLabel>(QStringLiteral("StatusBar1.1"))->text(), QStringLiteral("Acción: Ninguna "));
    // Trace: 300 ms plus 700 ms is one full second, so the seconds read 01.
    m.reloj.Avanza(700);
    QCOMPARE(panel->text(), QStringLiteral("martes 6 de octubre del 2026      09:30:01 am          "));
    // Another 9000 ms brings the total to ten seconds, so the seconds read 10.
    m.reloj.Avanza(9000);
    QCOMPARE(panel->text(), QStringLiteral("martes 6 de octubre del 2026      09:30:10 am          "));
}

// Covers the activity log's content, its placement and its clear button.
void TstuiVentanaPrincipal::registroDeActividad()
{
    Montaje m;
    // A line logged before show is gone once the window appears. The log starts empty when the
    // window is shown.
    m.vista.Registra(QStringLiteral("antes de mostrar"));
    QVERIFY(m.Muestra());
    // Al mostrarse la ventana el registro empieza vacío.
    QCOMPARE(m.actividad->MemoLog()->toPlainText(), QString());
    // Lines are joined with newlines and carry no prefix.
    m.p->Registra(QStringLiteral("Placa Conectada"));
    m.p->Registra(QStringLiteral("Mensaje enviado a: 127.0.0.1"));
    QCOMPARE(m.actividad->MemoLog()->toPlainText(), QStringLiteral("Placa Conectada\nMensaje enviado a: 127.0.0.1"));

    // "Ver Actividad" la centra sobre la ventana principal, también tras moverla.
    m.ventana->move(m.ventana->pos() + QPoint(37, 21));
    QTest::mouseClick(m.Control(QStringLiteral("ToolButton6")), Qt::LeftButton);
    QVERIFY(QTest::qWaitForWindowExposed(m.actividad));
    const QRect principal = m.ventana->frameGeometry();
    const QRect log = m.actividad->frameGeometry();
    // Integer division, with both frames measured including decoration.
    QCOMPARE(log.left(), principal.left() + (principal.width() - log.width()) / 2);
    QCOMPARE(log.top(), principal.top() + (principal.height() - log.height()) / 2);

    // "Limpiar consola" la vacía y la siguiente línea entra en un registro vacío.
    QTest::mouseClick(m.actividad->findChild<QToolButton*>(QStringLiteral("ToolButton1")), Qt::LeftButton);
    QCOMPARE(m.actividad->MemoLog()->toPlainText(), QString());
    m.p->Registra(QStringLiteral("Placa Desconectada 127.0.0.1"));
    QCOMPARE(m.actividad->MemoLog()->toPlainText(), QStringLiteral("Placa Desconectada 127.0.0.1"));
    // Cerrar la ventana de actividad la oculta; conserva su contenido.
    m.actividad->close();
    QVERIFY(!m.actividad->isVisible());
    QCOMPARE(m.actividad->MemoLog()->toPlainText(), QStringLiteral("Placa Desconectada 127.0.0.1"));
}

// Each row gives whether a board is marked as connected, the answer to the box, and how the close
// starts: the window cross, the S1 menu action, or ToolButton1.
void TstuiVentanaPrincipal::cierre_data()
{
    QTest::addColumn<bool>("conectada");
    QTest::addColumn<bool>("si");
    QTest::addColumn<QString>("como");  // "cruz", "S1" o "ToolButton1"
    QTest::newRow("sin placa, No") << false << false << "cruz";
    QTest::newRow("sin placa, Sí") << false << true << "cruz";
    QTest::newRow("sin placa, Salir del menú") << false << true << "S1";
    QTest::newRow("con placa, No") << true << false << "ToolButton1";
    QTest::newRow("con placa, Sí") << true << true << "cruz";
}

// Every close path must show exactly one confirmation box. The answer decides between a full
// shutdown and no change at all.
void TstuiVentanaPrincipal::cierre()
{
    QFETCH(bool, conectada);
    QFETCH(bool, si);
    QFETCH(QString, como);
    Montaje m;
    QVERIFY(m.Muestra());
    QVERIFY(m.p->enlace->escucha);
    // Marks a board as connected in the core without any socket.
    Cambia(m.p->cadena, [&](CamposCadena& c) { c.cliente_tarjeta = conectada; });
    QSignalSpy terminado(m.ventana.get(), &TForm1::Terminado);
    // The status text is saved to prove that a No answer leaves it as it was.
    const QString estado0 = m.p->form.Estado(0);

    CuadrosMensaje::Reinicia();
    // Only one answer is queued. A second box would get the default No instead.
    CuadrosMensaje::PonSiguienteRespuesta(si ? QMessageBox::Yes : QMessageBox::No);
    if (como == QLatin1String("cruz"))
        m.ventana->close();
    else if (como == QLatin1String("S1"))
        m.ventana->findChild<QAction*>(como)->trigger();
    else
        QTest::mouseClick(m.Control(como), Qt::LeftButton);

    QCOMPARE(CuadrosMensaje::Mostrados().size(), 1);
    const CuadrosMensaje::Mostrado& cuadro = CuadrosMensaje::Mostrados().first();
    QCOMPARE(cuadro.botones, QMessageBox::Yes | QMessageBox::No);
    // With a board connected, the box has its own title, text, warning icon and No as the default
    // button.
    if (conectada) {
        QCOMPARE(cuadro.titulo, QStringLiteral("Placa conectada"));
        QCOMPARE(cuadro.texto,
                 QStringLiteral("Hay una placa conectada.\r\n¿Desea cerrar el programa?\r\n\r\n"
                                "Sí = cerrar el programa      No = seguir con la placa conectada"));
        QCOMPARE(cuadro.icono, QMessageBox::Warning);
        QCOMPARE(cuadro.porOmision, QMessageBox::No);
    } else {
        QCOMPARE(cuadro.titulo, QStringLiteral("Confirmación"));
        QCOMPARE(cuadro.texto, QStringLiteral("¿Realmente desea Cerrar la Aplicación?"));
        QCOMPARE(cuadro.icono, QMessageBox::Question);
    }
    // Yes must emit Terminado exactly once, stop the listener, hide the window and mark the view
    // as closing.
    if (si) {
        QCOMPARE(terminado.size(), 1);
        QVERIFY(!m.p->enlace->escucha);
        QVERIFY(!m.ventana->isVisible());
        QVERIFY(m.vista.Cerrando());
    } else {
        // No: todo sigue exactamente igual.
        QCOMPARE(terminado.size(), 0);
        QVERIFY(m.p->enlace->escucha);
        QVERIFY(m.ventana->isVisible());
        QCOMPARE(m.p->cadena.cliente_tarjeta, conectada);
        QCOMPARE(m.p->form.Estado(0), estado0);
        QVERIFY(!m.vista.Cerrando());
    }
}

// Same flow as cierre, but with a real TCP client, so the disconnect happens on an actual socket.
void TstuiVentanaPrincipal::cierreConPlacaRealConectada()
{
    Montaje m;
    QVERIFY(m.Muestra());
    QVERIFY(m.p->enlace->escucha);
    QTcpSocket placa;
    // Connects to the port the listener actually bound, as read back from it, since the settings
    // asked for port 0.
    placa.connectToHost(QHostAddress::LocalHost, m.p->enlace->WSocketServer2().Puerto());
    QVERIFY(placa.waitForConnected(5000));
    // QTRY waits for the server side to accept and register the client.
    QTRY_VERIFY(m.p->cadena.cliente_tarjeta);
    QCOMPARE(m.p->form.Estado(0), QStringLiteral("Placa Conectada"));

    // No: la placa sigue conectada y el programa en marcha.
    CuadrosMensaje::Reinicia();
    CuadrosMensaje::PonSiguienteRespuesta(QMessageBox::No);
    m.ventana->close();
    QVERIFY(m.ventana->isVisible());
    QVERIFY(m.p->cadena.cliente_tarjeta);
    QCOMPARE(placa.state(), QAbstractSocket::ConnectedState);

    // Sí: se cierra la escucha, la placa queda desconectada y ningún aviso frena la salida.
    QSignalSpy terminado(m.ventana.get(), &TForm1::Terminado);
    CuadrosMensaje::Reinicia();
    CuadrosMensaje::PonSiguienteRespuesta(QMessageBox::Yes);
    m.ventana->close();
    QCOMPARE(terminado.size(), 1);
    QVERIFY(!m.p->enlace->escucha);
    QVERIFY(!m.p->cadena.cliente_tarjeta);
    // Still exactly one box, the confirmation. The disconnect caused by shutting down adds no
    // notice.
    QCOMPARE(CuadrosMensaje::Mostrados().size(), 1);
    // The client notices the close asynchronously, so QTRY polls until it is unconnected.
    QTRY_COMPARE(placa.state(), QAbstractSocket::UnconnectedState);
}

// Creates the application object and runs every slot. The .moc include is needed because the
// Q_OBJECT class is defined in this .cpp file.
QTEST_MAIN(TstuiVentanaPrincipal)
#include "tstui_ventana_principal.moc"

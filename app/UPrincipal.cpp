#include "app/UPrincipal.h"

#include "app/EtiquetasPruebaWifi.h"
#include "discovery/BuscarPlaca.h"
#include "tabs/RedesWifi.h"

#include <QApplication>
#include <QCloseEvent>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QPainter>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QScreen>
#include <QStatusBar>
#include <QTabWidget>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

#include "app/CuadrosMensaje.h"
#include "app/Enlazador.h"
#include "app/EtiquetaRecortable.h"
#include "app/IconosBarra.h"
#include "app/IndicadorOcupado.h"
#include "app/OjosContrasena.h"
#include "app/PaginasConfiguracion.h"
#include "app/UAcercade.h"
#include "app/UActividad.h"
#include "app/UBuscarPlaca.h"
#include "app/UConexion.h"
#include "app/UEsperaPlaca.h"
#include "app/VistaVentana.h"
#include "link/EnlacePlaca.h"
#include "motor/Programador.h"
#include "motor/RelojEstado.h"
#include "persist/ArchivoConfiguracion.h"
#include "persist/ValoresFabrica.h"

#include "app/FiltrosCampos.h"

namespace {
// Sangría del texto de cada panel de la barra de estado.
constexpr int kMargenPanel = 3;

QString T(const char* texto) { return QString::fromUtf8(texto); }

// Imagen que se centra y se escala sin deformarse al cambiar de tamaño la ventana.
class ImagenAjustada : public QWidget {
public:
    ImagenAjustada(const QPixmap& imagen, QWidget* padre) : QWidget(padre), imagen_(imagen)
    {
        setMinimumSize(1, 1);
        setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Ignored);
    }
    QSize sizeHint() const override { return imagen_.deviceIndependentSize().toSize(); }

protected:
    void paintEvent(QPaintEvent*) override
    {
        const QSizeF natural = imagen_.deviceIndependentSize();
        QSizeF lado = natural.scaled(QSizeF(size()), Qt::KeepAspectRatio);
        if (lado.width() > natural.width())
            lado = natural;
        const QRectF destino(QPointF((width() - lado.width()) / 2, (height() - lado.height()) / 2), lado);
        QPainter pintor(this);
        pintor.setRenderHint(QPainter::SmoothPixmapTransform);
        pintor.drawPixmap(destino, imagen_, QRectF(imagen_.rect()));
    }

private:
    QPixmap imagen_;
};

struct BotonBarra {
    const char* nombre;
    const char* pista;
    QIcon (*icono)();
};

// Páginas que se ven al arrancar, antes de saber qué placa se conecta.
const char* const kPaginasAlArrancar[] = {"Servidor", "Ethernet", "NTP", "Cuenta", "Entradas", "Placa"};
const char* const kPaginasDeModelo[] = {"Celular", "Wifi", "Salidas", "BusDatos"};
}

TForm1::TForm1(Programador& p_, QWidget* padre) : QMainWindow(padre), p(p_)
{
    setObjectName(QStringLiteral("Form1"));
    setWindowIcon(IconosBarra::Aplicacion());
    CreaMenu();
    CreaBarra();

    auto* centro = new QWidget(this);
    auto* columna = new QVBoxLayout(centro);
    columna->setContentsMargins(0, 0, 0, 0);
    columna->setSpacing(0);
    columna->addWidget(CreaPanel4());
    PageControl1_ = CreaPageControl1(p, centro);
    auto* margen = new QVBoxLayout;
    margen->setContentsMargins(4, 4, 4, 2);
    margen->addWidget(PageControl1_);
    columna->addLayout(margen, 1);
    setCentralWidget(centro);
    CreaBarraEstado();

    // 740 × 618 de área de cliente: el menú va aparte, como en Windows.
    resize(740, 618 + menuBar()->sizeHint().height());
    if (QScreen* pantalla = QGuiApplication::primaryScreen()) {
        QRect marco(QPoint(0, 0), size());
        marco.moveCenter(pantalla->availableGeometry().center());
        move(marco.topLeft());
    }
    FormCreate();
}

TForm1::~TForm1() = default;

void TForm1::CreaMenu()
{
    QMenuBar* barra = menuBar();
    barra->setObjectName(QStringLiteral("MainMenu1"));
    struct Opcion {
        const char* nombre;
        const char* texto;
        QIcon (*icono)();
    };
    const auto menu = [this, barra](const char* titulo, std::initializer_list<Opcion> opciones) {
        QMenu* m = barra->addMenu(T(titulo));
        for (const Opcion& o : opciones) {
            if (o.nombre == nullptr) {
                m->addSeparator();
                continue;
            }
            QAction* a = m->addAction(T(o.texto));
            a->setObjectName(T(o.nombre));
            if (o.icono != nullptr)
                a->setIcon(o.icono());
        }
        return m;
    };
    menu("Archivo",
         {{"Abrir1", "Abrir", nullptr},
          {"Guardar1", "Guardar", nullptr},
          {nullptr, nullptr, nullptr},
          {"S1", "Salir", &IconosBarra::Salir}});
    menu("Comandos",
         {{"BuscarPlaca1", "Buscar Placa", &IconosBarra::BuscarPlaca},
          {"DesconectarPlaca1", "Desconectar Placa", &IconosBarra::DesconectarPlaca},
          {nullptr, nullptr, nullptr},
          {"LecturaGlobal1", "Lectura Global", &IconosBarra::LeerTarjeta},
          {nullptr, nullptr, nullptr},
          {"ProgramacinGlobal1", "Programaciòn Global", &IconosBarra::ProgramarTarjeta},
          {nullptr, nullptr, nullptr},
          {"Reinicio", "Reinicio a Valores de Fábrica", &IconosBarra::ValoresFabrica}});
    menu("Herramientas", {{"Actividad1", "Actividad", &IconosBarra::VerActividad}});
    menu("Ayuda", {{"Acercade3", "Acerca de...", nullptr}, {"Conexion1", "Conexion", nullptr}});

    connect(findChild<QAction*>(QStringLiteral("S1")), &QAction::triggered, this, &QWidget::close);
    connect(findChild<QAction*>(QStringLiteral("Actividad1")), &QAction::triggered, this, &TForm1::Actividad1Click);
    connect(findChild<QAction*>(QStringLiteral("Acercade3")), &QAction::triggered, this, &TForm1::Acercade3Click);
    connect(findChild<QAction*>(QStringLiteral("Conexion1")), &QAction::triggered, this, &TForm1::Conexion1Click);
}

void TForm1::CreaBarra()
{
    ToolBar1_ = new QToolBar(this);
    ToolBar1_->setObjectName(QStringLiteral("ToolBar1"));
    ToolBar1_->setMovable(false);
    ToolBar1_->setFloatable(false);
    ToolBar1_->setIconSize(QSize(48, 48));
    ToolBar1_->setFixedHeight(54);
    ToolBar1_->setContextMenuPolicy(Qt::PreventContextMenu);
    ToolBar1_->setStyleSheet(
        QStringLiteral("QToolBar#ToolBar1 { background: white; border: none; spacing: 0px; padding: 0px; }"
                       "QToolBar#ToolBar1::separator { background: #c8d0d4; width: 1px; margin: 8px 5px; }"));
    addToolBar(Qt::TopToolBarArea, ToolBar1_);

    const auto boton = [this](const BotonBarra& b) {
        auto* t = new QToolButton(ToolBar1_);
        t->setObjectName(T(b.nombre));
        t->setToolTip(T(b.pista));
        t->setIcon(b.icono());
        t->setIconSize(QSize(48, 48));
        t->setFixedSize(55, 54);
        t->setAutoRaise(true);
        t->setToolButtonStyle(Qt::ToolButtonIconOnly);
        t->setFocusPolicy(Qt::NoFocus);
        ToolBar1_->addWidget(t);
        return t;
    };
    QToolButton* salir = boton({"ToolButton1", "Salir Programa", &IconosBarra::Salir});
    ToolBar1_->addSeparator();
    boton({"ToolButton8", "Bustar Placa", &IconosBarra::BuscarPlaca});
    boton({"ToolButton10", "Desconectar Placa", &IconosBarra::DesconectarPlaca});
    ToolBar1_->addSeparator();
    boton({"ToolButton3", "Leer Tarjeta Completa", &IconosBarra::LeerTarjeta});
    boton({"ToolButton4", "Programar Tarjeta Completa", &IconosBarra::ProgramarTarjeta});
    boton({"ToolButton7", "Volver a valores de fábrica", &IconosBarra::ValoresFabrica});
    // Separador ancho antes del registro de actividad.
    auto* hueco = new QWidget(ToolBar1_);
    hueco->setFixedWidth(28);
    ToolBar1_->addWidget(hueco);
    ToolBar1_->addSeparator();
    QToolButton* actividad = boton({"ToolButton6", "Ver Actividad", &IconosBarra::VerActividad});

    connect(salir, &QToolButton::clicked, this, &QWidget::close);
    connect(actividad, &QToolButton::clicked, this, &TForm1::ToolButton6Click);
}

QWidget* TForm1::CreaPanel4()
{
    auto* panel = new QWidget(this);
    panel->setObjectName(QStringLiteral("Panel4"));
    panel->setFixedHeight(43);
    panel->setAutoFillBackground(true);
    QPalette blanco = panel->palette();
    blanco.setColor(QPalette::Window, Qt::white);
    panel->setPalette(blanco);

    auto* rejilla = new QGridLayout(panel);
    rejilla->setContentsMargins(3, 2, 3, 0);
    rejilla->setSpacing(2);
    auto* imagen = new ImagenAjustada(IconosBarra::Banner(), panel);
    imagen->setObjectName(QStringLiteral("Image1"));
    rejilla->addWidget(imagen, 0, 0);

    LoadingIndicator_ = new IndicadorOcupado(panel);
    LoadingIndicator_->setObjectName(QStringLiteral("LoadingIndicator"));
    LoadingIndicator_->hide();
    rejilla->addWidget(LoadingIndicator_, 0, 0, Qt::AlignRight | Qt::AlignVCenter);

    Label3_ = new QLabel(panel);
    Label3_->setObjectName(QStringLiteral("Label3"));
    Label3_->setTextFormat(Qt::PlainText);
    Label3_->hide();
    rejilla->addWidget(Label3_, 0, 0, Qt::AlignLeft | Qt::AlignVCenter);

    ProgressBar1_ = new QProgressBar(panel);
    ProgressBar1_->setObjectName(QStringLiteral("ProgressBar1"));
    ProgressBar1_->setRange(0, 100);
    ProgressBar1_->setValue(0);
    ProgressBar1_->setTextVisible(false);
    ProgressBar1_->setFixedHeight(6);
    rejilla->addWidget(ProgressBar1_, 1, 0);
    rejilla->setRowStretch(0, 1);
    return panel;
}

void TForm1::CreaBarraEstado()
{
    StatusBar1_ = new QStatusBar(this);
    StatusBar1_->setObjectName(QStringLiteral("StatusBar1"));
    StatusBar1_->setFixedHeight(std::max(19, fontMetrics().height() + 6));
    setStatusBar(StatusBar1_);
    // Cada panel con su sitio: la conexión y la fecha con el ancho de su texto
    // más largo; la acción se queda con el resto, y si no cabe se recorta con
    // "…" en vez de pisar la fecha.
    const QFontMetrics medida(font());
    const auto anchoDe = [&medida](const QStringList& textos) {
        int ancho = 0;
        for (const QString& t : textos)
            ancho = std::max(ancho, medida.horizontalAdvance(EtiquetaRecortable::SinBlancosFinales(t)));
        return ancho + 2 * kMargenPanel;
    };
    const int anchoConexion = anchoDe({QStringLiteral("Esperado Tarjeta "), QStringLiteral("Placa Conectada - Bloqueada")});
    // El día y el mes de nombre más largo, a la hora más ancha.
    const int anchoFecha = anchoDe({TextoReloj(QDateTime(QDate(2026, 9, 30), QTime(12, 58, 58)))});
    struct Panel {
        int ancho;
        int estirar;
        Qt::Alignment alineado;
    };
    const Panel paneles[] = {
        {anchoConexion, 0, Qt::AlignLeft | Qt::AlignVCenter},
        {0, 1, Qt::AlignLeft | Qt::AlignVCenter},
        {anchoFecha, 0, Qt::AlignRight | Qt::AlignVCenter},
    };
    for (int i = 0; i < 3; ++i) {
        QLabel* l = i == 0 ? new QLabel(StatusBar1_) : new EtiquetaRecortable(StatusBar1_);
        l->setObjectName(QStringLiteral("StatusBar1.%1").arg(i));
        l->setTextFormat(Qt::PlainText);
        l->setAlignment(paneles[i].alineado);
        l->setIndent(kMargenPanel);
        if (paneles[i].ancho > 0) {
            l->setFixedWidth(paneles[i].ancho);
            l->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Preferred);
        }
        StatusBar1_->addWidget(l, paneles[i].estirar);
    }
}

void TForm1::FormCreate()
{
    p.cadena.Reinicia();

    InstalaFiltrosCampos(this);
    // Secretos tapados desde el principio; los tres con ojo los gobierna OjosContrasena.
    for (const char* secreto : {"LEPSWSSID1", "LEPSWSSID2", "LECodigoVerificacion", "LabeledEdit19", "LabeledEdit22"})
        findChild<QLineEdit*>(T(secreto))->setEchoMode(QLineEdit::Password);
    ojos_ = new OjosContrasena(this);
    EnlazaEtiquetasPruebaWifi(p, this);

    enlace_ = new Enlazador(p, this);
    enlace_->PonSoloVentana({QStringLiteral("ToolButton1"), QStringLiteral("S1"), QStringLiteral("ToolButton6"),
                             QStringLiteral("Actividad1"), QStringLiteral("Acercade3"), QStringLiteral("Conexion1"),
                             QStringLiteral("SpeedButton1"), QStringLiteral("SpeedButton2"), QStringLiteral("SpeedButton3")});
    enlace_->Enlaza();
    p.form.PonTexto(QStringLiteral("Panel4"), QString());
    p.form.PonTexto(QStringLiteral("Form1"), Programador::TituloBase());
    p.buscador->ConfiguraUDPyAbre();

    // El indicador anima mientras está a la vista.
    connect(&p.form, &Formulario::Cambiado, this, [this](const QString& control, Propiedad propiedad) {
        if (control != QLatin1String("LoadingIndicator") || propiedad != Propiedad::Visible)
            return;
        if (p.form.Visible(control))
            LoadingIndicator_->Inicia();
        else
            LoadingIndicator_->Detiene();
    });

    reloj_ = std::make_unique<RelojEstado>(p.entorno);
}

void TForm1::PonVentanas(const Ventanas& ventanas)
{
    ventanas_ = ventanas;
    if (ventanas_.vista != nullptr)
        ventanas_.vista->PonVentanas(this, ventanas_.FActividad != nullptr ? ventanas_.FActividad->MemoLog() : nullptr);
}

const TForm1::Ventanas& TForm1::CreaVentanas(VistaVentana* vista)
{
    Ventanas v;
    v.FActividad = new TFActividad(this);
    v.FAcercade = new TFAcercade(this);
    v.FConexion = new TFConexion(this);
    v.FEsperaPlaca = new TFEsperaPlaca(p, this);
    v.FBuscarPlaca = new TFBuscarPlaca(p, this);
    v.vista = vista;
    PonVentanas(v);
    return ventanas_;
}

void TForm1::showEvent(QShowEvent* evento)
{
    QMainWindow::showEvent(evento);
    if (mostrada_)
        return;
    mostrada_ = true;
    FormShow();
    // Después de los valores de fábrica y de vaciar el registro, que si no
    // taparían lo cargado; y ya en pantalla, por si hay que avisar de algo.
    if (!archivoInicial_.isEmpty())
        QTimer::singleShot(0, this, [this, ruta = archivoInicial_] { p.archivo->AbreConfiguracion(ruta); });
}

void TForm1::Habilitabotones()
{
    for (const char* c : {"ToolButton3", "ToolButton4", "ToolButton6", "Abrir1", "Guardar1", "Conexion1", "LecturaGlobal1",
                          "ProgramacinGlobal1", "Actividad1"})
        p.form.PonHabilitado(T(c), true);
}

void TForm1::FormShow()
{
    Formulario& f = p.form;
    Habilitabotones();
    p.wifi->ActualizaBotonesProbarWifi();
    p.wifi->TWifi.Detiene();
    p.wifi->ContWifi = 5;
    f.PonMarcado(QStringLiteral("RadioButton7"), true);
    f.PonMarcado(QStringLiteral("RadioButton8"), false);
    CentraActividad();

    f.PonHabilitado(QStringLiteral("ToolButton10"), false);
    f.PonHabilitado(QStringLiteral("DesconectarPlaca1"), false);
    f.PonHabilitado(QStringLiteral("ToolButton8"), true);
    f.PonHabilitado(QStringLiteral("BuscarPlaca1"), true);
    p.buscador->AgregaRedesLocales();

    const bool dhcp = f.Marcado(QStringLiteral("CheckBox2"));
    for (int i = 9; i <= 13; ++i)
        f.PonHabilitado(QStringLiteral("LabeledEdit%1").arg(i), !dhcp);

    p.PonEstado(0, QStringLiteral("Esperado Tarjeta "));
    p.PonEstado(1, QStringLiteral("Accción: Ninguna "));
    reloj_->MuestraPrimeraVez();

    f.PonTexto(QStringLiteral("LabeledEdit3"), QString());

    f.PonTexto(QStringLiteral("PageControl1"), QStringLiteral("Servidor"));
    for (const char* pagina : kPaginasAlArrancar)
        f.PonVisible(T(pagina), true);
    for (const char* pagina : kPaginasDeModelo)
        f.PonVisible(T(pagina), false);

    f.PonTexto(QStringLiteral("MemoPlaca"), QString());
    p.enlace->IniciaEscuchaTarjeta();
    if (ventanas_.FActividad != nullptr)
        ventanas_.FActividad->MemoLog()->clear();

    for (const char* marcado : {"RadioButton1", "RadioButton3", "RadioButton5"})
        f.PonMarcado(T(marcado), true);
    for (const char* desmarcado : {"RadioButton2", "RadioButton4", "RadioButton6"})
        f.PonMarcado(T(desmarcado), false);

    p.fabrica->datosiniciales();
}

void TForm1::CentraActividad()
{
    QWidget* log = ventanas_.FActividad;
    if (log == nullptr)
        return;
    // Con los tamaños exteriores; las divisiones truncan hacia cero.
    const QRect principal = frameGeometry();
    const QRect ventana = log->frameGeometry();
    const int izquierda = principal.left() + (principal.width() - ventana.width()) / 2;
    const int arriba = principal.top() + (principal.height() - ventana.height()) / 2;
    log->move(izquierda, arriba);
}

void TForm1::Actividad1Click()
{
    if (ventanas_.FActividad == nullptr)
        return;
    CentraActividad();
    ventanas_.FActividad->show();
    // La primera vez el marco solo se conoce ya mostrada.
    CentraActividad();
    ventanas_.FActividad->raise();
    ventanas_.FActividad->activateWindow();
}

namespace {
void CentraEnPantalla(QWidget* ventana, QWidget* principal)
{
    QScreen* pantalla = principal->screen() != nullptr ? principal->screen() : QGuiApplication::primaryScreen();
    if (pantalla == nullptr)
        return;
    QRect marco = ventana->frameGeometry();
    marco.moveCenter(pantalla->availableGeometry().center());
    ventana->move(marco.topLeft());
}

void MuestraCentradaEnPantalla(QWidget* ventana, QWidget* principal)
{
    if (ventana == nullptr)
        return;
    CentraEnPantalla(ventana, principal);
    ventana->show();
    CentraEnPantalla(ventana, principal);
    ventana->raise();
    ventana->activateWindow();
}
}

void TForm1::Acercade3Click() { MuestraCentradaEnPantalla(ventanas_.FAcercade, this); }

void TForm1::Conexion1Click() { MuestraCentradaEnPantalla(ventanas_.FConexion, this); }

bool TForm1::ConfirmaCierre()
{
    if (p.cadena.cliente_tarjeta)
        return CuadrosMensaje::Pregunta(this, QStringLiteral("Placa conectada"),
                                        QStringLiteral("Hay una placa conectada.\r\n"
                                                       "¿Desea cerrar el programa?\r\n"
                                                       "\r\n"
                                                       "Sí = cerrar el programa      No = seguir con la placa conectada"),
                                        QMessageBox::Warning, QMessageBox::No);
    return CuadrosMensaje::Pregunta(this, QStringLiteral("Confirmación"),
                                    QStringLiteral("¿Realmente desea Cerrar la Aplicacion?"));
}

void TForm1::closeEvent(QCloseEvent* evento)
{
    if (cerrando_) {
        evento->accept();
        return;
    }
    // Como cualquier orden: durante la pausa de una cadena, después de su paso.
    if (p.pausa.HayQueEsperar()) {
        evento->ignore();
        p.pausa.CuandoLibre([this] { close(); });
        return;
    }
    if (!ConfirmaCierre()) {
        evento->ignore();
        return;
    }
    cerrando_ = true;
    // Las placas se desconectan al cerrar la escucha: sin avisos que frenen la salida.
    if (ventanas_.vista != nullptr)
        ventanas_.vista->PonCerrando(true);
    p.enlace->FinalizaEscuchaTarjeta();
    evento->accept();
    emit Terminado();
}

#include "app/UPrincipal.h"
#include "app/NombresAccesibles.h"

#include "app/EtiquetasPruebaWifi.h"
#include "base/Controles.h"
#include "discovery/BuscarPlaca.h"
#include "tabs/RedesWifi.h"

#include <QApplication>
#include <QCloseEvent>
#include <QGridLayout>
#include <QKeySequence>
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

#include "app/Atajos.h"
#include "app/CuadroDerivacion.h"
#include "app/CuadrosMensaje.h"
#include "app/DialogoFrase.h"
#include "app/Enlazador.h"
#include "app/EtiquetaRecortable.h"
#include "app/IconosBarra.h"
#include "app/IndicadorOcupado.h"
#include "app/OjosContrasena.h"
#include "app/PaginasConfiguracion.h"
#include "app/ResumenOperacion.h"
#include "app/UAcercade.h"
#include "app/UActividad.h"
#include "app/UBuscarPlaca.h"
#include "app/UComparar.h"
#include "app/UConexion.h"
#include "app/UEsperaPlaca.h"
#include "app/UHistorial.h"
#include "app/ULote.h"
#include "app/VistaVentana.h"
#include "historial/Historial.h"
#include "link/EnlacePlaca.h"
#include "motor/ObservadorOperaciones.h"
#include "motor/Programador.h"
#include "motor/RelojEstado.h"
#include "persist/ArchivoConfiguracion.h"
#include "persist/FrasesSesion.h"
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
    QLatin1String nombre;
    const char* pista;
    QIcon (*icono)();
};

// Páginas que se ven al arrancar, antes de saber qué placa se conecta.
constexpr QLatin1String kPaginasAlArrancar[] = {Control::FichaServidor, Control::FichaEthernet, Control::FichaNtp,
                                                Control::FichaCuenta,   Control::FichaEntradas, Control::FichaPlaca};
constexpr QLatin1String kPaginasDeModelo[] = {Control::FichaCelular, Control::FichaWifi, Control::FichaSalidas,
                                              Control::FichaBusDatos};
}

TForm1::TForm1(Programador& p_, QWidget* padre) : QMainWindow(padre), p(p_)
{
    setObjectName(Control::VentanaPrincipal);
    setWindowIcon(IconosBarra::Aplicacion());
    // La frase de los archivos para otro equipo: una vez por archivo al
    // abrirlo, dos veces (y no una débil) al exportar.
    p.archivo->Frases().PonPeticion(
        [this](const PeticionFrase& q) { return DialogoFrase::PideParaAbrir(this, q.origen, q.otra); });
    p.archivo->PonPeticionFraseNueva([this] { return DialogoFrase::PideNueva(this); });
    // Calcular la clave cuesta segundos en un PC cargado: en otro hilo.
    p.archivo->Frases().PonDerivacion([this](const FraseSecreta& frase, const ParametrosFrase& parametros) {
        return DerivaEnOtroHilo(frase, parametros, [this](std::function<void()> cancela) {
            return CuadroDerivacion::Muestra(this, std::move(cancela));
        });
    });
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

    // Más chica, la barra de herramientas ya no cabe; las fichas se desplazan.
    setMinimumSize(kAnchoMinimo, kAltoMinimo);
    // 740 × 618 de área de cliente: el menú va aparte, como en Windows.
    resize(740, 618 + menuBar()->sizeHint().height());
    if (QScreen* pantalla = QGuiApplication::primaryScreen()) {
        QRect marco(QPoint(0, 0), size());
        marco.moveCenter(pantalla->availableGeometry().center());
        move(marco.topLeft());
    }
    FormCreate();
}

TForm1::~TForm1()
{
    // El núcleo puede vivir más que la ventana (las pruebas la cierran antes).
    p.archivo->Frases().PonPeticion(nullptr);
    p.archivo->Frases().PonDerivacion(nullptr);
    p.archivo->PonPeticionFraseNueva(nullptr);
}

void TForm1::CreaMenu()
{
    QMenuBar* barra = menuBar();
    barra->setObjectName(Control::MenuPrincipal);
    struct Opcion {
        QLatin1String nombre;
        const char* texto;
        QIcon (*icono)();
    };
    const auto menu = [this, barra](const char* titulo, std::initializer_list<Opcion> opciones) {
        QMenu* m = barra->addMenu(T(titulo));
        for (const Opcion& o : opciones) {
            if (o.nombre.isNull()) {
                m->addSeparator();
                continue;
            }
            QAction* a = m->addAction(T(o.texto));
            a->setObjectName(o.nombre);
            if (o.icono != nullptr)
                a->setIcon(o.icono());
        }
        return m;
    };
    // Cada menú y cada opción con su letra (Alt+letra), distinta dentro de su menú.
    menu("&Archivo",
         {{Control::MenuAbrir, "&Abrir", nullptr},
          {Control::MenuGuardar, "&Guardar", nullptr},
          {Control::MenuExportar, "&Exportar para otro equipo...", nullptr},
          {{}, nullptr, nullptr},
          {Control::MenuSalir, "&Salir", &IconosBarra::Salir}});
    menu("&Comandos",
         {{Control::MenuBuscarPlaca, "&Buscar Placa", &IconosBarra::BuscarPlaca},
          {Control::MenuDesconectarPlaca, "&Desconectar Placa", &IconosBarra::DesconectarPlaca},
          {{}, nullptr, nullptr},
          {Control::MenuLecturaGlobal, "&Lectura Global", &IconosBarra::LeerTarjeta},
          {{}, nullptr, nullptr},
          {Control::MenuProgramacionGlobal, "&Programación Global", &IconosBarra::ProgramarTarjeta},
          {{}, nullptr, nullptr},
          {Control::MenuValoresFabrica, "Reinicio a &Valores de Fábrica", &IconosBarra::ValoresFabrica},
          {{}, nullptr, nullptr},
          {Control::MenuDetener, "De&tener", &IconosBarra::Detener}});
    menu("&Herramientas",
         {{Control::MenuActividad, "&Actividad", &IconosBarra::VerActividad},
          {Control::MenuCompararPlaca, "&Comparar con la placa", nullptr},
          {Control::MenuProgramarVarias, "Programar &varias placas", nullptr},
          {Control::MenuHistorial, "&Historial", nullptr}});
    menu("Ay&uda", {{Control::MenuAcercaDe, "&Acerca de...", nullptr}, {Control::MenuConexion, "&Conexión", nullptr}});
    // Las teclas se ven junto a cada opción y valen en toda la ventana, también
    // con el cursor en un campo.
    for (const Atajo& a : AtajosVentana())
        findChild<QAction*>(a.accion)->setShortcut(a.tecla);

    connect(findChild<QAction*>(Control::MenuSalir), &QAction::triggered, this, &QWidget::close);
    connect(findChild<QAction*>(Control::MenuActividad), &QAction::triggered, this, &TForm1::Actividad1Click);
    connect(findChild<QAction*>(Control::MenuCompararPlaca), &QAction::triggered, this, &TForm1::CompararPlaca1Click);
    connect(findChild<QAction*>(Control::MenuHistorial), &QAction::triggered, this, &TForm1::Historial1Click);
    connect(findChild<QAction*>(Control::MenuProgramarVarias), &QAction::triggered, this, &TForm1::ProgramarVarias1Click);
    connect(findChild<QAction*>(Control::MenuAcercaDe), &QAction::triggered, this, &TForm1::Acercade3Click);
    connect(findChild<QAction*>(Control::MenuConexion), &QAction::triggered, this, &TForm1::Conexion1Click);
}

void TForm1::CreaBarra()
{
    ToolBar1_ = new QToolBar(this);
    ToolBar1_->setObjectName(Control::BarraHerramientas);
    ToolBar1_->setMovable(false);
    ToolBar1_->setFloatable(false);
    ToolBar1_->setIconSize(QSize(48, 48));
    ToolBar1_->setFixedHeight(54);
    ToolBar1_->setContextMenuPolicy(Qt::PreventContextMenu);
    ToolBar1_->setStyleSheet(QStringLiteral("QToolBar#%1 { background: white; border: none; spacing: 0px; padding: 0px; }"
                                            "QToolBar#%1::separator { background: #c8d0d4; width: 1px; margin: 8px 5px; }")
                                 .arg(Control::BarraHerramientas));
    addToolBar(Qt::TopToolBarArea, ToolBar1_);

    const auto boton = [this](const BotonBarra& b) {
        auto* t = new QToolButton(ToolBar1_);
        t->setObjectName(b.nombre);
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
    QToolButton* salir = boton({Control::BarraSalir, "Salir Programa", &IconosBarra::Salir});
    ToolBar1_->addSeparator();
    boton({Control::BarraBuscarPlaca, "Buscar Placa", &IconosBarra::BuscarPlaca});
    boton({Control::BarraDesconectarPlaca, "Desconectar Placa", &IconosBarra::DesconectarPlaca});
    ToolBar1_->addSeparator();
    boton({Control::BarraLeerTarjeta, "Leer Tarjeta Completa", &IconosBarra::LeerTarjeta});
    boton({Control::BarraProgramarTarjeta, "Programar Tarjeta Completa", &IconosBarra::ProgramarTarjeta});
    boton({Control::BarraValoresFabrica, "Volver a valores de fábrica", &IconosBarra::ValoresFabrica});
    boton({Control::BarraDetener, "Detener la secuencia en curso (Esc)", &IconosBarra::Detener});
    // Separador ancho antes del registro de actividad.
    auto* hueco = new QWidget(ToolBar1_);
    hueco->setFixedWidth(28);
    ToolBar1_->addWidget(hueco);
    ToolBar1_->addSeparator();
    QToolButton* actividad = boton({Control::BarraVerActividad, "Ver Actividad", &IconosBarra::VerActividad});

    connect(salir, &QToolButton::clicked, this, &QWidget::close);
    connect(actividad, &QToolButton::clicked, this, &TForm1::ToolButton6Click);
}

QWidget* TForm1::CreaPanel4()
{
    auto* panel = new QWidget(this);
    panel->setObjectName(Control::PanelCabecera);
    panel->setFixedHeight(43);
    panel->setAutoFillBackground(true);
    QPalette blanco = panel->palette();
    blanco.setColor(QPalette::Window, Qt::white);
    panel->setPalette(blanco);

    auto* rejilla = new QGridLayout(panel);
    rejilla->setContentsMargins(3, 2, 3, 0);
    rejilla->setSpacing(2);
    auto* imagen = new ImagenAjustada(IconosBarra::Banner(), panel);
    imagen->setObjectName(Control::ImagenCabecera);
    rejilla->addWidget(imagen, 0, 0);

    LoadingIndicator_ = new IndicadorOcupado(panel);
    LoadingIndicator_->setObjectName(Control::IndicadorEspera);
    LoadingIndicator_->hide();
    rejilla->addWidget(LoadingIndicator_, 0, 0, Qt::AlignRight | Qt::AlignVCenter);

    Label3_ = new QLabel(panel);
    Label3_->setObjectName(Control::ContadorPasos);
    Label3_->setTextFormat(Qt::PlainText);
    Label3_->hide();
    rejilla->addWidget(Label3_, 0, 0, Qt::AlignLeft | Qt::AlignVCenter);

    ProgressBar1_ = new QProgressBar(panel);
    ProgressBar1_->setObjectName(Control::Avance);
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
    StatusBar1_->setObjectName(Control::BarraEstado);
    StatusBar1_->setFixedHeight(std::max(19, fontMetrics().height() + 6));
    setStatusBar(StatusBar1_);
    // La conexión con el ancho de su texto de ahora; la acción se queda con el
    // resto, y si no cabe se recorta con "…" en vez de pisar la fecha. El
    // resultado de lo último se lee entero: la fecha le cede sitio desde la
    // izquierda, hasta dejar solo la hora.
    const QFontMetrics medida(font());
    const auto anchoDe = [&medida](const QStringList& textos) {
        int ancho = 0;
        for (const QString& t : textos)
            ancho = std::max(ancho, medida.horizontalAdvance(EtiquetaRecortable::SinBlancosFinales(t)));
        return ancho + 2 * kMargenPanel;
    };
    // El día y el mes de nombre más largo, a la hora más ancha.
    const QDateTime masAncha(QDate(2026, 9, 30), QTime(12, 58, 58));
    const int anchoFecha = anchoDe({TextoReloj(masAncha)});
    // La hora y su "am"/"pm", al final del texto del reloj.
    const QStringList partes = TextoReloj(masAncha).split(u' ', Qt::SkipEmptyParts);
    const int anchoHora = anchoDe({QStringLiteral("…") + partes.mid(partes.size() - 2).join(u' ')});
    // Lo más largo que se quiere leer entero: una cuenta, dónde se guardó
    // (el nombre que propone "Guardar"; las carpetas se recortan) o por qué
    // la placa no deja seguir.
    anchoResultado_ = anchoDe({QStringLiteral("Programación terminada: 999 de 999 confirmados"),
                               QStringLiteral("Configuración guardada en \"…/1234_001A2B3C4D5E_261217.qrl\""),
                               QStringLiteral("Acción: Bloqueada, código de verificación incorrecto")});

    auto* conexion = new QLabel(StatusBar1_);
    conexion->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Preferred);
    auto* accion = new EtiquetaRecortable(StatusBar1_);
    auto* fecha = new EtiquetaRecortable(StatusBar1_);
    fecha->PonRecorte(Qt::ElideLeft);
    fecha->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    fecha->setMinimumWidth(anchoHora);
    fecha->setMaximumWidth(anchoFecha);
    const Qt::Alignment alineados[] = {Qt::AlignLeft | Qt::AlignVCenter, Qt::AlignLeft | Qt::AlignVCenter,
                                       Qt::AlignRight | Qt::AlignVCenter};
    int i = 0;
    for (QLabel* l : {static_cast<QLabel*>(conexion), static_cast<QLabel*>(accion), static_cast<QLabel*>(fecha)}) {
        l->setObjectName(Control::PanelEstado(i));
        l->setTextFormat(Qt::PlainText);
        l->setAlignment(alineados[i]);
        l->setIndent(kMargenPanel);
        StatusBar1_->addWidget(l, l == accion ? 1 : 0);
        ++i;
    }
    // Cómo acabó lo último (una lectura, una programación, un archivo
    // guardado): ocupa el sitio de "Acción: Ninguna" hasta la acción siguiente.
    // Una ruta larga se recorta por el medio: se ve dónde empieza y el archivo.
    auto* resultado = new EtiquetaRecortable(StatusBar1_);
    resultado->setObjectName(Control::PanelEstado(kPanelResultado));
    resultado->setTextFormat(Qt::PlainText);
    resultado->setIndent(kMargenPanel);
    resultado->PonRecorte(Qt::ElideMiddle);
    resultado->hide();
    StatusBar1_->insertWidget(2, resultado, 1);
}

void TForm1::EnfocaFicha()
{
    // Si el foco está en un control que sigue a mano, es del usuario.
    if (QWidget* foco = focusWidget(); foco != nullptr && foco->isEnabled() && foco->isVisible())
        return;
    QWidget* pagina = PageControl1_->currentWidget();
    if (pagina == nullptr)
        return;
    for (QWidget* w = pagina->nextInFocusChain(); w != pagina && w != nullptr; w = w->nextInFocusChain()) {
        if (pagina->isAncestorOf(w) && w->isEnabled() && w->isVisibleTo(pagina) && (w->focusPolicy() & Qt::TabFocus)) {
            w->setFocus(Qt::TabFocusReason);
            return;
        }
    }
}

void TForm1::MuestraResultado()
{
    const QString accion = p.form.Estado(1);
    const bool libre = accion == QStringLiteral("Acción: Ninguna ");
    if (!libre && !p.form.Estado(kPanelResultado).isEmpty()) {
        p.PonEstado(kPanelResultado, QString());
        return;
    }
    const bool conResultado = libre && !p.form.Estado(kPanelResultado).isEmpty();
    // La acción también se lee entera (por qué no deja seguir la placa): la
    // fecha le cede sitio igual que al resultado.
    auto* panelAccion = findChild<QLabel*>(Control::PanelEstado(1));
    const int anchoAccion = fontMetrics().horizontalAdvance(EtiquetaRecortable::SinBlancosFinales(accion));
    panelAccion->setMinimumWidth(std::min(anchoAccion + 2 * kMargenPanel, anchoResultado_));
    panelAccion->setVisible(!conResultado);
    auto* resultado = findChild<QLabel*>(Control::PanelEstado(kPanelResultado));
    // Lo que pide el texto entero, sin pasar del resumen más largo: una ruta
    // larga no ensancha la ventana.
    const int ancho = fontMetrics().horizontalAdvance(EtiquetaRecortable::SinBlancosFinales(p.form.Estado(kPanelResultado)));
    resultado->setMinimumWidth(std::min(ancho + 2 * kMargenPanel, anchoResultado_));
    resultado->setVisible(conResultado);
}

void TForm1::FormCreate()
{
    p.cadena.Reinicia();

    InstalaFiltrosCampos(this);
    // Secretos tapados desde el principio; los tres con ojo los gobierna OjosContrasena.
    for (QLatin1String secreto : Control::CamposSecretos)
        findChild<QLineEdit*>(secreto)->setEchoMode(QLineEdit::Password);
    ojos_ = new OjosContrasena(this);
    EnlazaEtiquetasPruebaWifi(p, this);

    enlace_ = new Enlazador(p, this);
    enlace_->PonSoloVentana({Control::BarraSalir, Control::MenuSalir, Control::BarraVerActividad, Control::MenuActividad,
                             Control::MenuHistorial, Control::MenuProgramarVarias, Control::MenuAcercaDe, Control::MenuConexion,
                             Control::OjoClaveWifi1, Control::OjoClaveWifi2, Control::OjoCodigo, Control::MenuCompararPlaca});
    enlace_->Enlaza();
    // Mientras corre una secuencia, lo que arrancaría otra se apaga y "Detener" se enciende.
    connect(&p, &Programador::SecuenciaCambiada, enlace_, &Enlazador::RefrescaHabilitado);
    // Después del Enlazador, que ya encendió las fichas.
    connect(&p.form, &Formulario::Cambiado, this, [this](const QString& control, Propiedad propiedad) {
        if (control == Control::Fichas && propiedad == Propiedad::Habilitado && p.form.Habilitado(control))
            EnfocaFicha();
    });
    p.form.PonTexto(Control::PanelCabecera, QString());
    p.form.PonTexto(Control::VentanaPrincipal, Programador::TituloBase());
    p.buscador->ConfiguraUDPyAbre();

    // El indicador anima mientras está a la vista.
    connect(&p.form, &Formulario::Cambiado, this, [this](const QString& control, Propiedad propiedad) {
        if (control != Control::IndicadorEspera || propiedad != Propiedad::Visible)
            return;
        if (p.form.Visible(control))
            LoadingIndicator_->Inicia();
        else
            LoadingIndicator_->Detiene();
    });

    reloj_ = std::make_unique<RelojEstado>(p.entorno);

    // Lo que termina se dice en la barra y en el registro, con su cuenta.
    connect(p.operaciones.get(), &ObservadorOperaciones::OperacionTerminada, this, [this](const RegistroOperacion& r) {
        const QString resumen = ResumenOperacion(r);
        p.Registra(resumen);
        p.PonEstado(kPanelResultado, resumen);
    });
    connect(&p.form, &Formulario::Cambiado, this, [this](const QString& control, Propiedad propiedad) {
        if (propiedad == Propiedad::Texto
            && (control == Control::PanelEstado(1) || control == Control::PanelEstado(kPanelResultado)))
            MuestraResultado();
    });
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
    v.FLote = new TFLote(p, this);
    v.vista = vista;
    PonVentanas(v);
    for (QWidget* ventana :
         std::initializer_list<QWidget*>{this, v.FActividad, v.FAcercade, v.FConexion, v.FEsperaPlaca, v.FBuscarPlaca, v.FLote})
        CompletaNombresAccesibles(ventana);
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

void TForm1::RecibeArchivo(const QString& ruta)
{
    if (isMinimized())
        showNormal();
    raise();
    activateWindow();
    if (ruta.isEmpty())
        return;
    if (!mostrada_)
        archivoInicial_ = ruta;
    else
        p.archivo->AbreConfiguracion(ruta);
}

void TForm1::Habilitabotones()
{
    for (QLatin1String c : {Control::BarraLeerTarjeta, Control::BarraProgramarTarjeta, Control::BarraVerActividad,
                            Control::MenuAbrir, Control::MenuGuardar, Control::MenuExportar, Control::MenuConexion,
                            Control::MenuLecturaGlobal, Control::MenuProgramacionGlobal, Control::MenuActividad})
        p.form.PonHabilitado(c, true);
}

void TForm1::FormShow()
{
    Formulario& f = p.form;
    Habilitabotones();
    p.wifi->ActualizaBotonesProbarWifi();
    p.wifi->TWifi.Detiene();
    p.wifi->ContWifi = 5;
    f.PonMarcado(Control::RadioEligeWifi1, true);
    f.PonMarcado(Control::RadioEligeWifi2, false);
    CentraActividad();

    f.PonHabilitado(Control::BarraDesconectarPlaca, false);
    f.PonHabilitado(Control::MenuDesconectarPlaca, false);
    f.PonHabilitado(Control::BarraBuscarPlaca, true);
    f.PonHabilitado(Control::MenuBuscarPlaca, true);
    p.buscador->AgregaRedesLocales();

    const bool dhcp = f.Marcado(Control::MarcaDhcp);
    for (QLatin1String campo : Control::CamposDireccionFija)
        f.PonHabilitado(campo, !dhcp);

    p.PonEstado(0, QStringLiteral("Esperando Tarjeta "));
    p.PonEstado(1, QStringLiteral("Acción: Ninguna "));
    reloj_->MuestraPrimeraVez();

    f.PonTexto(Control::ModeloPlaca, QString());

    f.PonTexto(Control::Fichas, Control::FichaServidor);
    for (QLatin1String pagina : kPaginasAlArrancar)
        f.PonVisible(pagina, true);
    for (QLatin1String pagina : kPaginasDeModelo)
        f.PonVisible(pagina, false);

    f.PonTexto(Control::HistorialPlacas, QString());
    p.enlace->IniciaEscuchaTarjeta();
    if (ventanas_.FActividad != nullptr)
        ventanas_.FActividad->MemoLog()->clear();

    for (QLatin1String marcado : {Control::RadioSia1, Control::RadioSia2, Control::RadioSia3})
        f.PonMarcado(marcado, true);
    for (QLatin1String desmarcado : {Control::RadioKorva1, Control::RadioKorva2, Control::RadioKorva3})
        f.PonMarcado(desmarcado, false);

    p.fabrica->datosiniciales();
}

void TForm1::CompararPlaca1Click()
{
    auto* comparar = new TFComparar(p, this);
    comparar->setAttribute(Qt::WA_DeleteOnClose);
    comparar->open();
    comparar->Inicia();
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

void TForm1::ProgramarVarias1Click() { MuestraCentradaEnPantalla(ventanas_.FLote, this); }

void TForm1::Acercade3Click() { MuestraCentradaEnPantalla(ventanas_.FAcercade, this); }

void TForm1::PonHistorial(Historial* historial)
{
    historial_ = historial;
    if (ventanas_.FLote != nullptr)
        ventanas_.FLote->PonHistorial(historial);
    if (historial_ == nullptr)
        return;
    // La programación sigue: el aviso no detiene nada.
    connect(historial_, &Historial::Aviso, this, [this](const QString& aviso) {
        if (ventanas_.vista == nullptr)
            return;
        ventanas_.vista->Registra(aviso);
        ventanas_.vista->Mensaje(aviso);
    });
}

void TForm1::Historial1Click()
{
    if (historial_ == nullptr)
        return;
    if (FHistorial_ == nullptr)
        FHistorial_ = new TFHistorial(p, *historial_, this);
    MuestraCentradaEnPantalla(FHistorial_, this);
}

void TForm1::Conexion1Click() { MuestraCentradaEnPantalla(ventanas_.FConexion, this); }

bool TForm1::ConfirmaCierre()
{
    if (ventanas_.FLote != nullptr && ventanas_.FLote->EnMarcha())
        return CuadrosMensaje::Pregunta(this, QStringLiteral("Placas en programación"),
                                        QStringLiteral("Hay varias placas programándose (Programar varias placas).\r\n"
                                                       "¿Desea cerrar el programa? Las que van a medias pueden quedar "
                                                       "programadas en parte."),
                                        QMessageBox::Warning, QMessageBox::No);
    if (p.cadena.cliente_tarjeta)
        return CuadrosMensaje::Pregunta(this, QStringLiteral("Placa conectada"),
                                        QStringLiteral("Hay una placa conectada.\r\n"
                                                       "¿Desea cerrar el programa?\r\n"
                                                       "\r\n"
                                                       "Sí = cerrar el programa      No = seguir con la placa conectada"),
                                        QMessageBox::Warning, QMessageBox::No);
    return CuadrosMensaje::Pregunta(this, QStringLiteral("Confirmación"),
                                    QStringLiteral("¿Realmente desea Cerrar la Aplicación?"));
}

void TForm1::closeEvent(QCloseEvent* evento)
{
    if (cerrando_) {
        evento->accept();
        return;
    }
    // Como cualquier orden: durante la pausa de una cadena, después de su
    // paso. Cuando le toca, no vuelve a la cola (lo que espera detrás no la
    // adelantaría nunca).
    if (!cierreEnSuTurno_ && p.pausa.HayQueEsperar()) {
        evento->ignore();
        p.pausa.CuandoLibre([this] {
            cierreEnSuTurno_ = true;
            close();
            cierreEnSuTurno_ = false;
        });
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

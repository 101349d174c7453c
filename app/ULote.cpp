/*
 * Runs the window that edits a plan of boards and programs them all in one run. The plan is a
 * table with one row per board. The plan's own columns come first and three result columns follow
 * (state, progress, result), and columnasPlan_ marks where one set ends and the other begins.
 * Plans are read from and written to CSV. Passwords are protected either with this account's key
 * from the desktop key store or with a phrase, and each key store step waits for its CuandoLista
 * callback. Inicia and Arranca hand the board port from the main window to a Lote. FilaCambiada
 * updates rows through filaEnTabla_. On Terminado the finished Lote is kept for export and the
 * port goes back.
 */
#include "app/ULote.h"

#include <QAccessible>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QSaveFile>
#include <QStackedWidget>
#include <QStyledItemDelegate>
#include <QTabWidget>
#include <QTableWidget>
#include <QVBoxLayout>

#include "app/CuadrosMensaje.h"
#include "app/DialogoFrase.h"
#include "app/DialogosArchivo.h"
#include "base/Controles.h"
#include "discovery/BuscarPlaca.h"
#include "link/EnlacePlaca.h"
#include "lote/ConfiguracionesPlan.h"
#include "lote/Lote.h"
#include "lote/PlanConFrase.h"
#include "lote/PlanLote.h"
#include "lote/RevisionProgramacion.h"
#include "motor/Programador.h"
#include "persist/AlmacenClave.h"
#include "persist/ArchivoConfiguracion.h"
#include "persist/Csv.h"
#include "persist/FrasesSesion.h"
#include "persist/Secretos.h"

namespace {
// Window title, also the caption of every message box raised by Falla and by the
// protected-passwords notice in Arranca.
const QString kTitulo = QStringLiteral("Programar varias placas");
const QString kTipoPlan = QStringLiteral("Plan de placas (*.csv)");
const QString kTipoQrl = QStringLiteral("Archivo Quorel (*.qrl)");
// Columnas de la tabla después de las del plan.
enum { kEstado, kAvance, kResultado, kColumnasResultado };

// Every button gets an object name and has autoDefault turned off, so it never acts as a dialog's
// default button for Enter.
QPushButton* Boton(QWidget* padre, QLatin1String nombre, const QString& texto)
{
    auto* b = new QPushButton(texto, padre);
    b->setObjectName(nombre);
    b->setAutoDefault(false);
    return b;
}

// Las contraseñas del plan no se ven en la tabla, ni al escribirlas.
class DelegadoSecreto : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    // Any non-empty value shows as eight bullets whatever its length, so not even the length is
    // visible. An empty cell stays blank, so a missing password still shows up.
    QString displayText(const QVariant& valor, const QLocale&) const override
    {
        return valor.toString().isEmpty() ? QString() : QString(8, QChar(0x25CF));
    }
    // For text cells the default editor is a QLineEdit, which is switched to password echo. Any
    // other editor is returned unchanged.
    QWidget* createEditor(QWidget* padre, const QStyleOptionViewItem& opcion, const QModelIndex& indice) const override
    {
        QWidget* editor = QStyledItemDelegate::createEditor(padre, opcion, indice);
        if (auto* campo = qobject_cast<QLineEdit*>(editor))
            campo->setEchoMode(QLineEdit::Password);
        return editor;
    }
};

// Lo que se lee en la ventana principal junto al campo que guarda esa clave:
// su ficha y su etiqueta ("Wifi: SSID"); vacío si no está a la vista.
QString EtiquetaEnVentana(const QWidget* principal, QLatin1String campo)
{
    // The field is found by its object name; w stays null when principal is null or no child has
    // that name.
    const QWidget* w = principal ? principal->findChild<QWidget*>(campo) : nullptr;
    // The accessible name is used as the label text the user sees next to the field.
    QAccessibleInterface* i = w ? QAccessible::queryAccessibleInterface(const_cast<QWidget*>(w)) : nullptr;
    // Mnemonic ampersands and colons are dropped, so "&SSID:" becomes "SSID".
    const QString etiqueta = i ? i->text(QAccessible::Name).remove(u'&').remove(u':').trimmed() : QString();
    if (etiqueta.isEmpty())
        return {};
    // A QTabWidget keeps its pages inside an internal QStackedWidget, so a tab page is an ancestor
    // whose parent is a stack whose own parent is the tab widget. The innermost such tab wins,
    // giving for example "Wifi: SSID".
    for (const QWidget* a = w; a && a->parentWidget(); a = a->parentWidget()) {
        auto* pila = qobject_cast<const QStackedWidget*>(a->parentWidget());
        auto* fichas = pila ? qobject_cast<const QTabWidget*>(pila->parentWidget()) : nullptr;
        if (fichas)
            return fichas->tabText(fichas->indexOf(const_cast<QWidget*>(a))).remove(u'&') + QStringLiteral(": ") + etiqueta;
    }
    // A field that is not inside any tab gives just its label.
    return etiqueta;
}

// Besides the state column, this text is used to size that column in PreparaColumnas and as the
// state written by Exporta.
QString TextoFase(FaseFila fase)
{
    switch (fase) {
    case FaseFila::Esperando:
        return QStringLiteral("Esperando");
    case FaseFila::Identificando:
        return QStringLiteral("Identificando");
    case FaseFila::Programando:
        return QStringLiteral("Programando");
    case FaseFila::Hecha:
        return QStringLiteral("Programada");
    case FaseFila::Fallida:
        return QStringLiteral("Falló");
    }
    // Only reached for a value outside the listed phases.
    return {};
}
}

// Qt::Window makes this a separate top-level window that is still owned by the main window.
// CreaControles must run before PonTabla, which fills GridPlan_. The plan starts as
// TablaPlanNueva, and Habilita sets the first enabled states.
TFLote::TFLote(Programador& p, QWidget* principal) : QWidget(principal, Qt::Window), p_(p), principal_(principal)
{
    setObjectName(Control::VentanaLote);
    setWindowTitle(kTitulo);
    resize(900, 560);
    CreaControles();
    PonTabla(TablaPlanNueva());
    Habilita();
}

// lote_ is destroyed after this body runs. Cutting its connections first stops its signals from
// reaching slots of a window that is being torn down.
TFLote::~TFLote()
{
    // Solo al cerrar el programa: el puerto ya no vuelve a nadie.
    if (lote_)
        lote_->disconnect(this);
}

void TFLote::CreaControles()
{
    BAbrirPlan_ = Boton(this, Control::BotonAbrirPlan, QStringLiteral("&Abrir plan..."));
    BGuardarPlan_ = Boton(this, Control::BotonGuardarPlan, QStringLiteral("&Guardar plan..."));
    BGuardarPlanFrase_ = Boton(this, Control::BotonPlanFrase, QStringLiteral("Guardar plan para &otro equipo..."));
    BGuardarPlanFrase_->setToolTip(QStringLiteral("Guarda una copia del plan con sus contraseñas protegidas con una frase, "
                                                  "para abrirlo en otro PC"));
    BAgregarPlaca_ = Boton(this, Control::BotonAgregarPlaca, QStringLiteral("Agregar &placa"));
    BQuitarPlaca_ = Boton(this, Control::BotonQuitarPlaca, QStringLiteral("&Quitar placa"));
    BArchivoPlaca_ = Boton(this, Control::BotonArchivoPlaca, QStringLiteral("A&rchivo .qrl..."));
    BArchivoPlaca_->setToolTip(QStringLiteral("Elige el archivo de configuración de las placas elegidas"));
    CBClaveColumna_ = new QComboBox(this);
    CBClaveColumna_->setObjectName(Control::ClaveColumnaNueva);
    CBClaveColumna_->setToolTip(QStringLiteral("Clave del archivo .qrl que cambia de una placa a otra, o el código de "
                                               "acceso que tiene ahora cada placa (para repetir un lote)"));
    // Identity keys are left out of the list. Each item's data holds the raw key name, which
    // AgregaColumna uses as the column header.
    for (const ClaveQrl& c : ClavesQrl())
        if (c.forma != FormaClave::Identidad)
            CBClaveColumna_->addItem(c.Nombre(), c.Nombre());
    // One extra entry adds the column for the access code each board has now.
    CBClaveColumna_->addItem(QLatin1String(kColumnaCodigoActual), QString(QLatin1String(kColumnaCodigoActual)));
    BAgregarColumna_ = Boton(this, Control::BotonAgregarColumna, QStringLiteral("Agregar &columna"));
    BQuitarColumna_ = Boton(this, Control::BotonQuitarColumna, QStringLiteral("Q&uitar columna"));

    GridPlan_ = new QTableWidget(this);
    GridPlan_->setObjectName(Control::TablaPlanLote);
    // Single cells can be selected, so a selection may span rows and columns; FilasElegidas
    // collapses it to rows.
    GridPlan_->setSelectionBehavior(QAbstractItemView::SelectItems);
    GridPlan_->horizontalHeader()->setStretchLastSection(true);
    GridPlan_->verticalHeader()->setToolTip(QStringLiteral("Línea del plan (la 1 es la cabecera)"));

    // Index 0 means connecting to each MAC and index 1 means waiting for direct connections.
    // Arranca and Habilita both test these indices.
    CBLlegada_ = new QComboBox(this);
    CBLlegada_->setObjectName(Control::LlegadaLote);
    CBLlegada_->addItem(QStringLiteral("Orden de conexión a cada MAC del plan"));
    CBLlegada_->addItem(QStringLiteral("Solo esperar (placas con conexión directa)"));
    CBRed_ = new QComboBox(this);
    CBRed_->setObjectName(Control::RedLote);
    // The combo is editable so an address missing from the list can be typed, and NoInsert keeps
    // typed text out of the list.
    CBRed_->setEditable(true);
    CBRed_->setInsertPolicy(QComboBox::NoInsert);
    CBRed_->setMinimumWidth(140);
    LECodigo_ = new QLineEdit(this);
    LECodigo_->setObjectName(Control::CodigoLote);
    LECodigo_->setEchoMode(QLineEdit::Password);
    LECodigo_->setPlaceholderText(QStringLiteral("el de fábrica"));
    LECodigo_->setMaxLength(9);
    CBSi_ = new QCheckBox(QStringLiteral("Contestar &Sí a las preguntas de la programación"), this);
    CBSi_->setObjectName(Control::MarcaSiLote);

    BIniciar_ = Boton(this, Control::BotonIniciarLote, QStringLiteral("&Iniciar"));
    BDetener_ = Boton(this, Control::BotonDetenerLote, QStringLiteral("&Detener"));
    BExportar_ = Boton(this, Control::BotonExportarLote, QStringLiteral("&Exportar resultados..."));
    LblEstado_ = new QLabel(this);
    LblEstado_->setObjectName(Control::EtiquetaEstadoLote);
    LblEstado_->setTextFormat(Qt::PlainText);
    LblEstado_->setWordWrap(true);
    MemoLote_ = new QPlainTextEdit(this);
    MemoLote_->setObjectName(Control::RegistroLote);
    MemoLote_->setReadOnly(true);
    MemoLote_->setLineWrapMode(QPlainTextEdit::NoWrap);
    // The log keeps at most 5000 lines; older lines are dropped from the top, so a long run does
    // not grow without limit.
    MemoLote_->setMaximumBlockCount(5000);

    // En dos filas cada grupo: la ventana cabe en una pantalla de 800 × 600.
    const auto fila = [](std::initializer_list<QWidget*> controles) {
        auto* f = new QHBoxLayout;
        for (QWidget* w : controles)
            f->addWidget(w);
        f->addStretch(1);
        return f;
    };
    auto* plan = fila({BAbrirPlan_, BGuardarPlan_, BGuardarPlanFrase_});
    auto* filas = fila({BAgregarPlaca_, BQuitarPlaca_, BArchivoPlaca_});
    // filas holds three buttons at positions 0 to 2 and its stretch at 3. The spacing goes in at 3
    // and the combo and column buttons at 4 to 6, so the stretch stays last.
    filas->insertSpacing(3, 12);
    filas->insertWidget(4, CBClaveColumna_);
    filas->insertWidget(5, BAgregarColumna_);
    filas->insertWidget(6, BQuitarColumna_);

    // El código cabe entero, también su "el de fábrica" cuando está vacío.
    LECodigo_->setMinimumWidth(LECodigo_->fontMetrics().horizontalAdvance(LECodigo_->placeholderText() + QStringLiteral("MMM")));
    auto* llegada =
        fila({new QLabel(QStringLiteral("Llegada:"), this), CBLlegada_, new QLabel(QStringLiteral("Red del PC:"), this), CBRed_});
    auto* codigo = fila({new QLabel(QStringLiteral("Código de verificación:"), this), LECodigo_, CBSi_});

    auto* marcha = new QHBoxLayout;
    marcha->addWidget(BIniciar_);
    marcha->addWidget(BDetener_);
    marcha->addWidget(BExportar_);
    marcha->addWidget(LblEstado_, 1);

    // The table has stretch 3 and the log 1, so the table takes three quarters of any extra
    // height.
    auto* columna = new QVBoxLayout(this);
    columna->addLayout(plan);
    columna->addLayout(filas);
    columna->addWidget(GridPlan_, 3);
    columna->addLayout(llegada);
    columna->addLayout(codigo);
    columna->addLayout(marcha);
    columna->addWidget(MemoLote_, 1);

    connect(BAbrirPlan_, &QPushButton::clicked, this, &TFLote::AbrePlan);
    connect(BGuardarPlan_, &QPushButton::clicked, this, &TFLote::GuardaPlan);
    connect(BGuardarPlanFrase_, &QPushButton::clicked, this, &TFLote::GuardaPlanConFrase);
    connect(BAgregarPlaca_, &QPushButton::clicked, this, &TFLote::AgregaPlaca);
    connect(BQuitarPlaca_, &QPushButton::clicked, this, &TFLote::QuitaPlacas);
    connect(BArchivoPlaca_, &QPushButton::clicked, this, &TFLote::EligeArchivo);
    connect(BAgregarColumna_, &QPushButton::clicked, this, &TFLote::AgregaColumna);
    connect(BQuitarColumna_, &QPushButton::clicked, this, &TFLote::QuitaColumna);
    connect(BIniciar_, &QPushButton::clicked, this, &TFLote::Inicia);
    connect(BDetener_, &QPushButton::clicked, this, &TFLote::Detiene);
    connect(BExportar_, &QPushButton::clicked, this, &TFLote::Exporta);
    // Changing the arrival mode re-runs Habilita, which enables the PC network box only for mode
    // 0.
    connect(CBLlegada_, &QComboBox::currentIndexChanged, this, &TFLote::Habilita);
}

void TFLote::showEvent(QShowEvent* evento)
{
    QWidget::showEvent(evento);
    // Run on every show, because the labels are read from the main window's controls.
    PonEtiquetasColumnas();
    // Las redes del PC pueden haber cambiado desde la última vez.
    if (CBRed_->count() == 0) {
        QStringList redes;
        LocalIPList(redes);
        CBRed_->addItems(redes);
    }
    // Con la razón de Tab el estilo dibuja el marco del foco: quien llega con
    // el teclado ve desde dónde empieza.
    setAttribute(Qt::WA_KeyboardFocusChange);
    BAbrirPlan_->setFocus(Qt::TabFocusReason);
}

// Esc la cierra como a un diálogo mientras no haya un lote en marcha; con el
// lote corriendo no hace nada: cortarlo es cosa de "Detener", y la ventana
// es la que dice cómo va.
void TFLote::keyPressEvent(QKeyEvent* evento)
{
    // Only a plain Esc is handled here; Esc with a modifier goes to the base class.
    if (evento->key() == Qt::Key_Escape && evento->modifiers() == Qt::NoModifier) {
        if (!EnMarcha())
            close();
        // Esc is consumed even while a run is active, so it never reaches the base class.
        return;
    }
    QWidget::keyPressEvent(evento);
}

// Cuando la ventana principal ya tiene sus etiquetas: cada clave con el nombre
// que el instalador conoce de ella, y la clave del .qrl en su pista.
void TFLote::PonEtiquetasColumnas()
{
    // Only the visible text changes; item data keeps the raw key name that AgregaColumna reads.
    for (int i = 0; i < CBClaveColumna_->count(); ++i) {
        const QString clave = CBClaveColumna_->itemData(i).toString();
        // The raw name is split at its first '/': "A/B/C" gives section "A" and key "B/C". A name
        // that finds no key keeps its raw text.
        const ClaveQrl* c = BuscaClaveQrl(clave.section(u'/', 0, 0), clave.section(u'/', 1));
        const QString etiqueta = c ? EtiquetaEnVentana(principal_, c->campo) : QString();
        // The shown text is "Label (key)", or the key alone when no label could be found.
        CBClaveColumna_->setItemText(i, etiqueta.isEmpty() ? clave : etiqueta + QStringLiteral(" (") + clave + u')');
        CBClaveColumna_->setItemData(i, QStringLiteral("Columna %1 del plan").arg(clave), Qt::ToolTipRole);
    }
}

// --- La tabla ------------------------------------------------------------------

int TFLote::ColumnaEstado() const { return columnasPlan_ + kEstado; }

// Only the plan columns are read, with text trimmed and missing items read as empty, so result
// columns never reach a saved or parsed plan.
TablaPlan TFLote::Tabla() const
{
    TablaPlan t;
    for (int c = 0; c < columnasPlan_; ++c)
        t.cabecera.append(GridPlan_->horizontalHeaderItem(c)->text());
    for (int f = 0; f < GridPlan_->rowCount(); ++f) {
        QStringList celdas;
        for (int c = 0; c < columnasPlan_; ++c) {
            const QTableWidgetItem* i = GridPlan_->item(f, c);
            celdas.append(i ? i->text().trimmed() : QString());
        }
        t.filas.append(celdas);
    }
    return t;
}

// clear() drops every item and header, including the result cells and progress state of a previous
// run.
void TFLote::PonTabla(const TablaPlan& tabla)
{
    GridPlan_->clear();
    columnasPlan_ = int(tabla.cabecera.size());
    GridPlan_->setColumnCount(columnasPlan_ + kColumnasResultado);
    GridPlan_->setRowCount(int(tabla.filas.size()));
    QStringList titulos = tabla.cabecera;
    titulos << QStringLiteral("Estado") << QStringLiteral("Avance") << QStringLiteral("Resultado");
    GridPlan_->setHorizontalHeaderLabels(titulos);
    for (int f = 0; f < tabla.filas.size(); ++f)
        for (int c = 0; c < columnasPlan_; ++c)
            GridPlan_->setItem(f, c, new QTableWidgetItem(tabla.filas.at(f).value(c)));
    // Delegates, result cells and row numbers depend on the new columns, so they are rebuilt here.
    PreparaColumnas();
}

void TFLote::PreparaColumnas()
{
    const TablaPlan t = Tabla();
    for (int c = 0; c < GridPlan_->columnCount(); ++c) {
        // The view does not own its delegates. The new one is set before the old one is deleted,
        // so the view never holds a deleted pointer; non-secret columns get null.
        QAbstractItemDelegate* anterior = GridPlan_->itemDelegateForColumn(c);
        GridPlan_->setItemDelegateForColumn(
            c, c < columnasPlan_ && t.EsColumnaSecreta(c) ? new DelegadoSecreto(GridPlan_) : nullptr);
        delete anterior;
    }
    QStringList lineas;
    for (int f = 0; f < GridPlan_->rowCount(); ++f) {
        // La línea que tendrá en el CSV: la que nombran los mensajes del plan.
        lineas.append(QString::number(f + 2));
        // Result cells are created without ItemIsEditable. Inicia and MuestraFila then always find
        // an item there without creating one.
        for (int c = columnasPlan_; c < GridPlan_->columnCount(); ++c) {
            if (!GridPlan_->item(f, c)) {
                auto* i = new QTableWidgetItem;
                i->setFlags(Qt::ItemIsSelectable | Qt::ItemIsEnabled);
                GridPlan_->setItem(f, c, i);
            }
        }
    }
    GridPlan_->setVerticalHeaderLabels(lineas);
    GridPlan_->resizeColumnsToContents();
    // Lo que se escribirá después, entero: una MAC y el estado más largo.
    const QFontMetrics medida(GridPlan_->font());
    // The margin is derived from the style's focus frame margin, so widened columns still show
    // their whole text inside the frame.
    const int margen = 4 * GridPlan_->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, GridPlan_) + 8;
    const auto ensancha = [this](int c, int ancho) {
        // A column is only ever widened. A negative index, for example when the plan has no MAC
        // column, is ignored.
        if (c >= 0 && GridPlan_->columnWidth(c) < ancho)
            GridPlan_->setColumnWidth(c, ancho);
    };
    ensancha(t.Columna(QStringLiteral("MAC")), medida.horizontalAdvance(QStringLiteral("00:00:00:00:00:00")) + margen);
    int estado = 0;
    // The state column fits the widest of all the phase texts, not just the ones showing now.
    for (FaseFila f : {FaseFila::Esperando, FaseFila::Identificando, FaseFila::Programando, FaseFila::Hecha, FaseFila::Fallida})
        estado = std::max(estado, medida.horizontalAdvance(TextoFase(f)));
    ensancha(ColumnaEstado(), estado + margen);
}

// Used as the start folder of the dialogs and as the base for relative .qrl paths; the data path
// applies while the plan has never been saved or opened.
QString TFLote::Carpeta() const { return rutaPlan_.isEmpty() ? GetQuorelDataPath() : QFileInfo(rutaPlan_).absolutePath(); }

void TFLote::AbrePlan()
{
    if (EnMarcha())
        return;
    const QString ruta = DialogosArchivo::Abre(this, QStringLiteral("Abrir plan"), Carpeta(), kTipoPlan);
    if (ruta.isEmpty())
        return;
    QFile f(ruta);
    TablaPlan t;
    QString error;
    // A file over 1 MiB is refused with the same message as one that cannot be opened.
    if (!f.open(QIODevice::ReadOnly) || f.size() > 1024 * 1024) {
        Falla(QStringLiteral("No se puede leer el plan \"%1\".").arg(QDir::toNativeSeparators(ruta)));
        return;
    }
    if (!LeeTablaPlan(f.readAll(), &t, &error)) {
        Falla(QStringLiteral("Plan \"%1\": %2").arg(QDir::toNativeSeparators(ruta), error));
        return;
    }
    // The path is kept only after a successful parse, so Carpeta changes only then.
    rutaPlan_ = ruta;
    PonTabla(t);
    LblEstado_->setText(QStringLiteral("Plan \"%1\": %2 placa(s).").arg(QFileInfo(ruta).fileName()).arg(t.filas.size()));
    Habilita();
}

void TFLote::GuardaPlanConFrase()
{
    // The proposed name is the plan's base name plus "-otro-equipo.csv", for example "lote.csv"
    // gives "lote-otro-equipo.csv". An unsaved plan gives "plan-otro-equipo.csv".
    const QString propuesto =
        QDir(Carpeta()).filePath((rutaPlan_.isEmpty() ? QStringLiteral("plan") : QFileInfo(rutaPlan_).completeBaseName())
                                 + QStringLiteral("-otro-equipo.csv"));
    const QString ruta = DialogosArchivo::Guarda(this, QStringLiteral("Guardar plan para otro equipo"), propuesto, kTipoPlan);
    if (ruta.isEmpty())
        return;
    // A cancelled phrase dialog ends here without touching the key store.
    const std::unique_ptr<FraseSecreta> frase = DialogoFrase::PideNueva(this);
    if (!frase)
        return;
    // Las celdas ya protegidas con la clave de esta cuenta se abren primero.
    AlmacenClave& almacen = p_.archivo->Almacen();
    // The key store is asynchronous. Prepara starts it, AvisaSiTarda logs a hint if it is slow,
    // and CuandoLista runs the work once it is ready, tied to this window.
    almacen.Prepara(AlmacenClave::Uso::Leer);
    almacen.AvisaSiTarda(AlmacenClave::Uso::Leer, this, [this] {
        Anota(QStringLiteral("Esperando al almacén de claves del escritorio (desbloquéelo si lo pide)..."));
    });
    // frase is released when this method returns, maybe before the store is ready, so the lambda
    // keeps its own copy. The table is read inside the lambda, so edits made while waiting are
    // included.
    almacen.CuandoLista(AlmacenClave::Uso::Leer, this, [this, ruta, f = std::shared_ptr<FraseSecreta>(frase->Copia())] {
        TablaPlan t = Tabla();
        const ParametrosFrase parametros = ParametrosFrase::Medidos();
        const ClaveDerivada derivada = p_.archivo->Frases().Deriva(*f, parametros);
        const std::shared_ptr<ClaveFrase> clave = derivada.clave;
        QList<QByteArray> claves = p_.archivo->Almacen().ClavesLectura();
        // motivo is preset for a derivation that was cancelled or gave no key. SellaPlanConFrase
        // may replace it with its own reason.
        QString motivo = derivada.cancelada ? QStringLiteral("se canceló")
                                            : QStringLiteral("no hubo memoria para proteger las contraseñas con la frase");
        // Gives -1 when no key was derived; otherwise it is the number of passwords sealed with
        // the phrase.
        const int selladas = clave ? SellaPlanConFrase(t, claves, p_.archivo->Frases(), *clave, parametros, &motivo) : -1;
        // The read keys are wiped and the phrases forgotten whether or not sealing worked.
        for (QByteArray& c : claves)
            BorraSecreto(c);
        p_.archivo->Frases().Olvida();
        if (selladas < 0) {
            Falla(QStringLiteral("No se guardó el plan para otro equipo: %1.").arg(motivo));
            return;
        }
        // QSaveFile writes to a temporary file, and commit replaces the target only when
        // everything was written, so a failed save leaves any older file untouched.
        QSaveFile salida(ruta);
        const QByteArray bytes = EscribeTablaPlan(t);
        if (!salida.open(QIODevice::WriteOnly) || salida.write(bytes) != bytes.size() || !salida.commit()) {
            Falla(QStringLiteral("No se pudo guardar el plan en \"%1\".").arg(QDir::toNativeSeparators(ruta)));
            return;
        }
        // La tabla sigue siendo la de este equipo: la copia es para el otro.
        LblEstado_->setText(QStringLiteral("Plan para otro equipo guardado en \"%1\" (%2 contraseña(s) con la frase).")
                                .arg(QDir::toNativeSeparators(ruta))
                                .arg(selladas));
    });
}

void TFLote::GuardaPlan()
{
    // A plan that was already saved proposes its own path, so saving again overwrites it after the
    // dialog.
    const QString propuesto = rutaPlan_.isEmpty() ? QDir(Carpeta()).filePath(QStringLiteral("plan.csv")) : rutaPlan_;
    const QString ruta = DialogosArchivo::Guarda(this, QStringLiteral("Guardar plan"), propuesto, kTipoPlan);
    if (ruta.isEmpty())
        return;
    AlmacenClave& almacen = p_.archivo->Almacen();
    almacen.Prepara(AlmacenClave::Uso::Escribir);
    almacen.AvisaSiTarda(AlmacenClave::Uso::Escribir, this, [this] {
        Anota(QStringLiteral("Esperando al almacén de claves del escritorio (desbloquéelo si lo pide)..."));
    });
    almacen.CuandoLista(AlmacenClave::Uso::Escribir, this, [this, ruta] {
        TablaPlan t = Tabla();
        QByteArray clave = p_.archivo->Almacen().ClaveEscritura();
        // Returns how many passwords were protected with this account's key, and a negative value
        // when the key could not be used.
        const int protegidas = ProtegeSecretos(t, clave);
        // The key is wiped straight after use, before any error is reported.
        BorraSecreto(clave);
        if (protegidas < 0) {
            Falla(QStringLiteral("No se guardó el plan: no se pudo obtener la clave de esta cuenta de usuario que "
                                 "protege las contraseñas."));
            return;
        }
        QSaveFile salida(ruta);
        const QByteArray bytes = EscribeTablaPlan(t);
        if (!salida.open(QIODevice::WriteOnly) || salida.write(bytes) != bytes.size() || !salida.commit()) {
            Falla(QStringLiteral("No se pudo guardar el plan en \"%1\".").arg(QDir::toNativeSeparators(ruta)));
            return;
        }
        // Lo que queda en la tabla es lo guardado: ya protegido.
        if (protegidas > 0)
            PonTabla(t);
        // Updated only after a successful write, so Carpeta and the next proposed path follow the
        // saved file.
        rutaPlan_ = ruta;
        LblEstado_->setText(protegidas > 0 ? QStringLiteral("Plan guardado en \"%1\", con %2 contraseña(s) protegida(s).")
                                                 .arg(QDir::toNativeSeparators(ruta))
                                                 .arg(protegidas)
                                           : QStringLiteral("Plan guardado en \"%1\".").arg(QDir::toNativeSeparators(ruta)));
    });
}

void TFLote::AgregaPlaca()
{
    if (EnMarcha())
        return;
    // The new row gets empty plan cells. PreparaColumnas then adds its result cells and renumbers
    // the plan lines.
    GridPlan_->insertRow(GridPlan_->rowCount());
    for (int c = 0; c < columnasPlan_; ++c)
        GridPlan_->setItem(GridPlan_->rowCount() - 1, c, new QTableWidgetItem);
    PreparaColumnas();
    GridPlan_->setCurrentCell(GridPlan_->rowCount() - 1, 0);
}

// Each row appears once, in the order of the selection, and not sorted.
QList<int> TFLote::FilasElegidas() const
{
    QList<int> filas;
    for (const QTableWidgetItem* i : GridPlan_->selectedItems())
        if (!filas.contains(i->row()))
            filas.append(i->row());
    return filas;
}

void TFLote::QuitaPlacas()
{
    if (EnMarcha())
        return;
    QList<int> filas = FilasElegidas();
    // Rows are removed from the bottom up so earlier indices stay valid: for rows {2, 5}, row 5
    // goes first and row 2 is still row 2.
    std::sort(filas.begin(), filas.end(), std::greater<int>());
    for (int f : filas)
        GridPlan_->removeRow(f);
    PreparaColumnas();
}

void TFLote::EligeArchivo()
{
    if (EnMarcha())
        return;
    const QList<int> filas = FilasElegidas();
    if (filas.isEmpty())
        return;
    const QString ruta = DialogosArchivo::Abre(this, QStringLiteral("Archivo de configuración"), Carpeta(), kTipoQrl);
    if (ruta.isEmpty())
        return;
    // Junto al plan, relativa: el plan y sus archivos se pueden mover juntos.
    const QString relativa = QDir(Carpeta()).relativeFilePath(ruta);
    // A relative path starting with ".." lies outside the plan's folder, so the absolute path is
    // kept. With the plan in C:/p, C:/p/q/a.qrl becomes "q/a.qrl" while C:/x/a.qrl stays absolute.
    const QString texto = relativa.startsWith(QLatin1String("..")) ? ruta : relativa;
    // Without an ARCHIVO column nothing is written.
    const int c = Tabla().Columna(QStringLiteral("ARCHIVO"));
    if (c < 0)
        return;
    for (int f : std::as_const(filas))
        GridPlan_->item(f, c)->setText(texto);
}

void TFLote::AgregaColumna()
{
    if (EnMarcha())
        return;
    // Item data is read, not the shown label, so the header is the raw key name. A name already
    // present as a column is ignored.
    const QString nombre = CBClaveColumna_->currentData().toString();
    TablaPlan t = Tabla();
    if (nombre.isEmpty() || t.Columna(nombre) >= 0)
        return;
    t.cabecera.append(nombre);
    for (QStringList& f : t.filas)
        f.append(QString());
    // Rebuilding recomputes the delegates, since the new column may hold passwords, and clears the
    // result columns.
    PonTabla(t);
}

void TFLote::QuitaColumna()
{
    if (EnMarcha())
        return;
    // No current column, or a current column among the result columns, leaves the plan unchanged.
    const int c = GridPlan_->currentColumn();
    TablaPlan t = Tabla();
    // MAC y ARCHIVO hacen falta siempre.
    if (c < 0 || c >= columnasPlan_ || t.cabecera.at(c).compare(QLatin1String("MAC"), Qt::CaseInsensitive) == 0
        || t.cabecera.at(c).compare(QLatin1String("ARCHIVO"), Qt::CaseInsensitive) == 0)
        return;
    t.cabecera.removeAt(c);
    for (QStringList& f : t.filas)
        f.removeAt(c);
    PonTabla(t);
}

// --- El lote ---------------------------------------------------------------------

void TFLote::Inicia()
{
    if (EnMarcha())
        return;
    // A board still connected to the main window holds the port the run needs, so the run is
    // refused.
    if (p_.cadena.cliente_tarjeta) {
        Falla(QStringLiteral("Hay una placa conectada a la ventana principal: desconéctela antes de programar varias "
                             "placas."));
        return;
    }
    PlanLote plan;
    QString error;
    // The table is written to CSV and parsed exactly like a plan file, so the checks and line
    // numbers match those of a saved plan. Relative .qrl paths resolve against Carpeta.
    if (!AnalizaPlanLote(EscribeTablaPlan(Tabla()), Carpeta(), &plan, &error)) {
        Falla(QStringLiteral("El plan no sirve: %1").arg(error));
        return;
    }
    // The state, progress and result cells of an earlier run are emptied and its progress bars
    // removed.
    for (int f = 0; f < GridPlan_->rowCount(); ++f) {
        for (int k = kEstado; k < kColumnasResultado; ++k)
            GridPlan_->item(f, columnasPlan_ + k)->setText(QString());
        GridPlan_->removeCellWidget(f, columnasPlan_ + kAvance);
    }
    // Las contraseñas protegidas de los archivos y del plan se descifran con
    // la clave de esta cuenta, que puede estar en el almacén del escritorio.
    preparando_ = true;
    Habilita();
    AlmacenClave& almacen = p_.archivo->Almacen();
    almacen.Prepara(AlmacenClave::Uso::Leer);
    almacen.AvisaSiTarda(AlmacenClave::Uso::Leer, this, [this] {
        Anota(QStringLiteral("Esperando al almacén de claves del escritorio (desbloquéelo si lo pide)..."));
    });
    // The plan is moved into the callback, and mutable lets it be moved on to Arranca.
    almacen.CuandoLista(AlmacenClave::Uso::Leer, this, [this, plan = std::move(plan)]() mutable {
        preparando_ = false;
        Arranca(std::move(plan));
    });
}

void TFLote::Arranca(PlanLote plan)
{
    // Reads and decrypts each board's configuration with the key store now ready.
    const InformePlan informe = PreparaConfiguraciones(plan, *p_.archivo);
    // Las frases se pidieron una vez para todo el plan; ya no hacen falta.
    p_.archivo->Frases().Olvida();
    // Each early exit calls Habilita so the controls come back before the error is shown.
    if (!informe.ok) {
        Habilita();
        Falla(informe.error);
        return;
    }
    // Solo si están en un archivo: un plan que nunca se guardó no las deja en ninguna parte.
    if (!informe.AvisoSecretos().isEmpty() && !rutaPlan_.isEmpty()) {
        Anota(informe.AvisoSecretos());
        CuadrosMensaje::Informa(this, kTitulo, informe.AvisoSecretos());
    }
    Lote::Config config;
    // Index 1 of the arrival combo is the direct mode; index 0 maps to Llegada::Ninguna.
    const bool directo = CBLlegada_->currentIndex() == 1;
    config.llegada = directo ? Llegada::Directo : Llegada::Ninguna;
    config.red = CBRed_->currentText().trimmed();
    // The code is set only when something was typed; the field's placeholder stands for the empty
    // case.
    if (!LECodigo_->text().isEmpty())
        config.codigo = LECodigo_->text();
    config.si = CBSi_->isChecked();
    config.historial = historial_;
    config.aviso = [this](const QString& texto) { Anota(texto); };
    config.salidaPlacas.mensaje = [this](const QString& texto) { Anota(texto); };
    // A PC address is required only when the lote connects to each MAC.
    if (!directo && config.red.isEmpty()) {
        Habilita();
        Falla(QStringLiteral("Indique la dirección de este PC en la red de las placas (Red del PC)."));
        return;
    }
    // These checks run before the port is taken, so a plan that could not start never disturbs the
    // main window.
    const QString noArrancaria = RevisaProgramacionPlan(plan, p_.ajustes, config.codigo, config.si);
    if (!noArrancaria.isEmpty()) {
        Habilita();
        Falla(noArrancaria);
        return;
    }
    filaEnTabla_.clear();
    for (const FilaPlan& f : std::as_const(plan.filas))
        filaEnTabla_.append(f.linea - 2);

    // El puerto de las placas pasa de la ventana principal al lote.
    p_.enlace->FinalizaEscuchaTarjeta();
    for (QLatin1String c : {Control::BarraBuscarPlaca, Control::MenuBuscarPlaca})
        p_.form.PonHabilitado(c, false);
    // The previous run's results are dropped here, so export applies only to this run from now on.
    ultimo_.reset();
    lote_ = std::make_unique<Lote>(std::move(plan), p_.ajustes, p_.reloj, config);
    connect(lote_.get(), &Lote::FilaCambiada, this, &TFLote::MuestraFila);
    // The queued connection makes AlTerminar run from the event loop, after the Lote has returned
    // from the code that emitted Terminado.
    connect(lote_.get(), &Lote::Terminado, this, &TFLote::AlTerminar, Qt::QueuedConnection);
    QString error;
    // If listening or starting fails, the lote is destroyed and the port goes back to the main
    // window.
    if (!lote_->Escucha(&error) || !lote_->Inicia(&error)) {
        lote_.reset();
        DevuelveEscucha();
        Habilita();
        Falla(error);
        return;
    }
    // Every row shows its starting state at once, before any FilaCambiada arrives.
    for (int i = 0; i < lote_->Resultados().size(); ++i)
        MuestraFila(i);
    LblEstado_->setText(QStringLiteral("Programando %1 placa(s)...").arg(lote_->Resultados().size()));
    Habilita();
}

void TFLote::MuestraFila(int fila)
{
    const Lote* lote = LoteActual();
    // Rows outside the lote's results or the row map are ignored.
    if (!lote || fila < 0 || fila >= lote->Resultados().size() || fila >= filaEnTabla_.size())
        return;
    const ResultadoLote& r = lote->Resultados().at(fila);
    const int f = filaEnTabla_.at(fila);
    if (f < 0 || f >= GridPlan_->rowCount())
        return;
    QTableWidgetItem* estado = GridPlan_->item(f, columnasPlan_ + kEstado);
    QTableWidgetItem* resultado = GridPlan_->item(f, columnasPlan_ + kResultado);
    // Una placa que se fue a media identificación deja la fila esperando otra
    // vez: su resultado lo dice hasta que vuelva.
    const bool cortada = r.fase == FaseFila::Esperando && estado->data(Qt::UserRole).toInt() == int(FaseFila::Identificando);
    estado->setData(Qt::UserRole, int(r.fase));
    estado->setText(TextoFase(r.fase));
    const QColor fondo = r.fase == FaseFila::Hecha ? QColor(0xd8, 0xf0, 0xd8)
        : r.fase == FaseFila::Fallida              ? QColor(0xf8, 0xd8, 0xd8)
                                                   : QColor();
    estado->setBackground(fondo.isValid() ? QBrush(fondo) : QBrush());
    if (r.fase == FaseFila::Hecha)
        resultado->setText(
            QStringLiteral("Programada en %1 s. %2").arg(QString::number(r.ms / 1000.0, 'f', 1), r.NotaSinEfecto()).trimmed());
    else if (r.fase == FaseFila::Fallida)
        resultado->setText(r.mensaje.simplified());
    else if (cortada)
        resultado->setText(QStringLiteral("Se cortó la identificación; se espera otra vez a la placa."));
    else if (r.fase != FaseFila::Esperando)
        resultado->setText(QString());
    resultado->setToolTip(resultado->text());
    // The progress bar is created on the row's first update. Inicia removes it before the next
    // run.
    auto* barra = qobject_cast<QProgressBar*>(GridPlan_->cellWidget(f, columnasPlan_ + kAvance));
    if (!barra) {
        barra = new QProgressBar;
        barra->setRange(0, 100);
        barra->setTextVisible(true);
        GridPlan_->setCellWidget(f, columnasPlan_ + kAvance, barra);
    }
    barra->setValue(r.avance);
}

void TFLote::Detiene()
{
    // Only asks the lote to stop; the end of the run still arrives through Terminado and
    // AlTerminar.
    if (lote_)
        lote_->Detiene();
}

void TFLote::AlTerminar()
{
    if (!lote_)
        return;
    int hechas = 0, fallidas = 0;
    // Only results with code SalidaHecho count as programmed; every other result counts as failed.
    for (const ResultadoLote& r : lote_->Resultados())
        (r.codigo == SalidaHecho ? hechas : fallidas)++;
    LblEstado_->setText(QStringLiteral("Terminado: %1 programada(s), %2 con fallo.").arg(hechas).arg(fallidas));
    Anota(LblEstado_->text());
    // Se guarda para exportar sus resultados.
    ultimo_ = std::move(lote_);
    // The port goes back and the buttons follow whether the main window has a board connected.
    DevuelveEscucha();
    Habilita();
    emit Terminado();
}

void TFLote::DevuelveEscucha()
{
    // Restarts listening in the main window and sets its buttons from whether a board is
    // connected.
    p_.enlace->IniciaEscuchaTarjeta();
    p_.enlace->PonBotonesConectada(p_.cadena.cliente_tarjeta);
}

void TFLote::Exporta()
{
    const Lote* lote = LoteActual();
    if (!lote || EnMarcha())
        return;
    const QString propuesto = QDir(Carpeta()).filePath(QStringLiteral("resultados.csv"));
    const QString ruta =
        DialogosArchivo::Guarda(this, QStringLiteral("Exportar resultados"), propuesto, QStringLiteral("Resultados (*.csv)"));
    if (ruta.isEmpty())
        return;
    // The header row is fixed; each result adds one row in the same column order.
    QList<QStringList> filas = {{QStringLiteral("MAC"), QStringLiteral("Modelo"), QStringLiteral("Archivo"),
                                 QStringLiteral("Estado"), QStringLiteral("Resultado"), QStringLiteral("Codigo"),
                                 QStringLiteral("Segundos")}};
    for (const ResultadoLote& r : lote->Resultados()) {
        // A programmed board exports its programmed text; any other board exports its message.
        const QString resultado = r.codigo == SalidaHecho ? r.TextoProgramada() : r.mensaje;
        // A negative time leaves the seconds cell empty. Otherwise milliseconds become seconds
        // with one decimal.
        filas.append({r.mac, r.modelo, QDir::toNativeSeparators(r.archivo), TextoFase(r.fase), resultado,
                      QString::number(r.codigo), r.ms < 0 ? QString() : QString::number(r.ms / 1000.0, 'f', 1)});
    }
    QSaveFile salida(ruta);
    // Una hoja de cálculo no debe tomar por fórmula lo que contestó una placa.
    const QByteArray bytes = ArchivoCsv(filas, FormulasCsv::Protegidas);
    if (!salida.open(QIODevice::WriteOnly) || salida.write(bytes) != bytes.size() || !salida.commit()) {
        Falla(QStringLiteral("No se pudieron exportar los resultados a \"%1\".").arg(QDir::toNativeSeparators(ruta)));
        return;
    }
    LblEstado_->setText(QStringLiteral("Resultados exportados a \"%1\".").arg(QDir::toNativeSeparators(ruta)));
}

// --- Lo demás ----------------------------------------------------------------------

void TFLote::Anota(const QString& texto) { MemoLote_->appendPlainText(texto); }

// The same text goes to the status label, the log and a message box, in that order.
void TFLote::Falla(const QString& texto)
{
    LblEstado_->setText(texto);
    Anota(texto);
    CuadrosMensaje::Informa(this, kTitulo, texto);
}

void TFLote::Habilita()
{
    const bool marcha = EnMarcha();
    for (QWidget* w :
         {static_cast<QWidget*>(BAbrirPlan_), static_cast<QWidget*>(BAgregarPlaca_), static_cast<QWidget*>(BQuitarPlaca_),
          static_cast<QWidget*>(BArchivoPlaca_), static_cast<QWidget*>(CBClaveColumna_), static_cast<QWidget*>(BAgregarColumna_),
          static_cast<QWidget*>(BQuitarColumna_), static_cast<QWidget*>(CBLlegada_), static_cast<QWidget*>(LECodigo_),
          static_cast<QWidget*>(CBSi_), static_cast<QWidget*>(BIniciar_)})
        w->setEnabled(!marcha);
    // The PC network box is used only in mode 0, so it is disabled in direct mode and while a run
    // is active.
    CBRed_->setEnabled(!marcha && CBLlegada_->currentIndex() == 0);
    // Stop is available whenever a lote exists, regardless of the other controls.
    BDetener_->setEnabled(lote_ != nullptr);
    // Export needs a finished lote that was kept and no run in progress.
    BExportar_->setEnabled(!marcha && ultimo_ != nullptr);
    // Cells cannot be edited while running, so the plan being programmed cannot change under the
    // lote.
    GridPlan_->setEditTriggers(marcha ? QAbstractItemView::NoEditTriggers : QAbstractItemView::AllEditTriggers);
}

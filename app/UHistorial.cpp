/*
 * A history browser window. The filter controls build a FiltroHistorial, and Actualiza searches
 * either the local history file directly or, on a worker thread, the central server named in the
 * settings. Muestra fills the operations table and keeps the previously selected operation
 * selected when it is still listed. Selecting a row makes AlElegir load that operation's values
 * into the lower table, from where they can be copied into the form fields. Two counters, lectura_
 * and lecturaValores_, drop worker results that a newer request has replaced.
 */
#include "app/UHistorial.h"
#include "app/NombresAccesibles.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QDateEdit>
#include <QDir>
#include <QFileDialog>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QSaveFile>
#include <QSplitter>
#include <QTableWidget>
#include <QThreadPool>
#include <QVBoxLayout>
#include <functional>

#include "app/CalendarioTeclado.h"
#include "app/CuadrosMensaje.h"
#include "base/Ajustes.h"
#include "base/Controles.h"
#include "historial/ConfiguracionHistorial.h"
#include "historial/ConsultaHistorial.h"
#include "historial/ExportaHistorial.h"
#include "historial/Historial.h"
#include "motor/Programador.h"
#include "persist/ArchivoConfiguracion.h"
#include "persist/Csv.h"

namespace {
// Días que abarca el filtro "Desde" la primera vez que se marca.
constexpr int kDiasPorOmision = 30;

// Every table is read-only with single-row selection; its column count comes from the header list,
// so the headers and the cells written later must stay in the same order.
QTableWidget* Tabla(const QStringList& columnas, QLatin1String nombre, QWidget* padre)
{
    auto* t = new QTableWidget(0, int(columnas.size()), padre);
    t->setObjectName(nombre);
    t->setHorizontalHeaderLabels(columnas);
    t->setEditTriggers(QAbstractItemView::NoEditTriggers);
    t->setSelectionBehavior(QAbstractItemView::SelectRows);
    t->setSelectionMode(QAbstractItemView::SingleSelection);
    t->verticalHeader()->setVisible(false);
    t->horizontalHeader()->setStretchLastSection(true);
    t->setWordWrap(false);
    return t;
}

// The tooltip repeats the text because word wrap is off, so text cut short in a narrow column can
// still be read.
QTableWidgetItem* Celda(const QString& texto)
{
    auto* c = new QTableWidgetItem(texto);
    c->setToolTip(texto);
    return c;
}

// Las columnas de quién y desde dónde, que solo tiene el historial de la empresa.
constexpr int kColumnaTecnico = 12;
// Indexes 12 and 13 must match the places of "Técnico" and "PC" in the header list the constructor
// passes and in the cell list built by Muestra. These columns are hidden unless the company origin
// is chosen.
constexpr int kColumnaEquipo = 13;

// Lo lee en otro hilo y lo entrega en el de la ventana, si aún existe: el
// servidor puede tardar lo que tarde en contestar o en rendirse.
void LeeAparte(QObject* ventana, std::function<ResultadoHistorial()> trabajo,
               std::function<void(const ResultadoHistorial&)> entrega)
{
    // The QPointer becomes null if the window is destroyed while the worker runs, so entrega is
    // skipped instead of touching a deleted object.
    QPointer<QObject> sigue(ventana);
    // trabajo runs on a global pool thread, so it must not touch widgets; callers give it copies
    // of the connection string, the filter or the uuid, never this.
    QThreadPool::globalInstance()->start([sigue, trabajo = std::move(trabajo), entrega = std::move(entrega)] {
        const ResultadoHistorial r = trabajo();
        // The result is copied into a lambda queued on qApp, so entrega runs in the main thread's
        // event loop; qApp is used as the context so delivery does not depend on the window still
        // existing.
        QMetaObject::invokeMethod(
            qApp,
            [sigue, entrega, r] {
                if (sigue)
                    entrega(r);
            },
            Qt::QueuedConnection);
    });
}

// Two entries count as the same operation only when both id and uuid match.
bool MismaOperacion(const EntradaHistorial& a, const EntradaHistorial& b) { return a.id == b.id && a.uuid == b.uuid; }

QString NombreFicha(const QString& ficha) { return ficha == Control::FichaBusDatos ? QStringLiteral("Bus de Datos") : ficha; }
}

// The central connection string is read once here; a later change in the settings is not seen by
// this window.
TFHistorial::TFHistorial(Programador& p, Historial& historial, QWidget* padre)
    : QWidget(padre, Qt::Window), p_(p), historial_(historial), conexionCentral_(p.ajustes.Texto(Clave::HistorialConexion))
{
    setObjectName(Control::VentanaHistorial);
    setWindowTitle(QStringLiteral("Historial"));
    resize(960, 600);

    mac_ = new QLineEdit(this);
    mac_->setObjectName(Control::FiltroMacHistorial);
    mac_->setPlaceholderText(QStringLiteral("00:1A:2B:3C:4D:5E o parte"));
    mac_->setClearButtonEnabled(true);
    serie_ = new QLineEdit(this);
    serie_->setObjectName(Control::FiltroSerieHistorial);
    serie_->setClearButtonEnabled(true);
    const QDate hoy = QDate::currentDate();
    // Each date field starts disabled; only its checkbox enables it, through the toggled
    // connection made below.
    const auto fecha = [this](QLatin1String nombre, const QDate& dia) {
        auto* d = new QDateEdit(dia, this);
        d->setObjectName(nombre);
        d->setCalendarPopup(true);
        d->setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
        d->setEnabled(false);
        AbreCalendarioConTeclado(d);
        return d;
    };
    marcaDesde_ = new QCheckBox(QStringLiteral("&Desde"), this);
    marcaDesde_->setObjectName(Control::MarcaDesdeHistorial);
    // The "Desde" field starts kDiasPorOmision days before today, so a window opened on the 31st
    // of a 30-day-ago month boundary shows a date 30 days earlier, not a month earlier.
    desde_ = fecha(Control::FechaDesdeHistorial, hoy.addDays(-kDiasPorOmision));
    marcaHasta_ = new QCheckBox(QStringLiteral("&Hasta"), this);
    marcaHasta_->setObjectName(Control::MarcaHastaHistorial);
    hasta_ = fecha(Control::FechaHastaHistorial, hoy);
    resultado_ = new QComboBox(this);
    resultado_->setObjectName(Control::FiltroResultadoHistorial);
    resultado_->addItems({QStringLiteral("Todas"), QStringLiteral("Correctas"), QStringLiteral("Fallidas")});

    origen_ = new QComboBox(this);
    origen_->setObjectName(Control::OrigenHistorial);
    origen_->addItems({QStringLiteral("Este PC"), QStringLiteral("Toda la empresa")});
    // With no connection string, the company origin cannot be chosen, and the tooltip names the
    // settings file where the section has to be added.
    if (conexionCentral_.isEmpty()) {
        origen_->setEnabled(false);
        origen_->setToolTip(QStringLiteral("Para ver el historial de toda la empresa, añada a los ajustes (%1) la sección "
                                           "[HistorialCentral] con Conexion=... (la cadena de conexión del servidor)")
                                .arg(QDir::toNativeSeparators(Ajustes::RutaDelUsuario())));
    } else {
        origen_->setToolTip(QStringLiteral("Este PC: lo anotado aquí. Toda la empresa: lo que llegó al servidor desde "
                                           "todos los PC, con el técnico y el PC de cada operación"));
    }

    // The origin selector is placed in grid row 2, below the MAC, serie and result filters in row
    // 0 and the date filters in row 1.
    auto* filtros = new QGridLayout;
    auto* etiquetaOrigen = new QLabel(QStringLiteral("Historial de:"), this);
    etiquetaOrigen->setBuddy(origen_);
    filtros->addWidget(etiquetaOrigen, 2, 0);
    filtros->addWidget(origen_, 2, 1);
    filtros->addWidget(new QLabel(QStringLiteral("MAC:"), this), 0, 0);
    filtros->addWidget(mac_, 0, 1);
    filtros->addWidget(new QLabel(QStringLiteral("Serie:"), this), 0, 2);
    filtros->addWidget(serie_, 0, 3);
    filtros->addWidget(new QLabel(QStringLiteral("Resultado:"), this), 0, 4);
    filtros->addWidget(resultado_, 0, 5);
    filtros->addWidget(marcaDesde_, 1, 0);
    filtros->addWidget(desde_, 1, 1);
    filtros->addWidget(marcaHasta_, 1, 2);
    filtros->addWidget(hasta_, 1, 3);
    filtros->setColumnStretch(1, 1);
    filtros->setColumnStretch(3, 1);

    operaciones_ = Tabla({QStringLiteral("Fecha"), QStringLiteral("Programa"), QStringLiteral("Operación"), QStringLiteral("MAC"),
                          QStringLiteral("Modelo"), QStringLiteral("Serie"), QStringLiteral("Firmware"), QStringLiteral("IP"),
                          QStringLiteral("Resultado"), QStringLiteral("Segundos"), QStringLiteral("Mensaje"),
                          QStringLiteral("Archivo"), QStringLiteral("Técnico"), QStringLiteral("PC")},
                         Control::TablaHistorial, this);
    operaciones_->setColumnHidden(kColumnaTecnico, true);
    operaciones_->setColumnHidden(kColumnaEquipo, true);
    valores_ = Tabla({QStringLiteral("Índice"), QStringLiteral("Ficha"), QStringLiteral("Parámetro"), QStringLiteral("Sentido"),
                      QStringLiteral("Valor"), QStringLiteral("Confirmado")},
                     Control::TablaValoresHistorial, this);
    auto* division = new QSplitter(Qt::Vertical, this);
    division->addWidget(operaciones_);
    division->addWidget(valores_);
    division->setStretchFactor(0, 3);
    division->setStretchFactor(1, 2);

    cuenta_ = new QLabel(this);
    cuenta_->setObjectName(Control::EtiquetaCuentaHistorial);
    cuenta_->setTextInteractionFlags(Qt::TextSelectableByMouse);
    abrir_ = new QPushButton(QStringLiteral("A&brir como configuración"), this);
    abrir_->setObjectName(Control::BotonAbrirConfiguracionHistorial);
    abrir_->setToolTip(QStringLiteral("Pasa a los campos lo que se leyó o escribió en esta operación, como al abrir un "
                                      "archivo. No se envía nada a la placa."));
    abrir_->setEnabled(false);
    exportar_ = new QPushButton(QStringLiteral("E&xportar CSV..."), this);
    exportar_->setObjectName(Control::BotonExportarHistorial);
    exportar_->setToolTip(QStringLiteral("Guarda las operaciones que se ven, con sus valores, en un archivo CSV"));
    auto* cerrar = new QPushButton(QStringLiteral("&Cerrar"), this);
    cerrar->setObjectName(Control::BotonCerrarHistorial);

    auto* botones = new QHBoxLayout;
    botones->addWidget(cuenta_, 1);
    botones->addWidget(abrir_);
    botones->addWidget(exportar_);
    botones->addWidget(cerrar);

    auto* columna = new QVBoxLayout(this);
    columna->addLayout(filtros);
    columna->addWidget(division, 1);
    columna->addLayout(botones);

    // Tab sigue a la vista, fila a fila de los filtros, y no al orden en que se crearon.
    QWidget* anterior = mac_;
    // Each widget in the list comes after the previous one in the Tab order, starting from mac_. A
    // new widget must be inserted here, or it takes its place in the order in which it was
    // created.
    for (QWidget* w : std::initializer_list<QWidget*>{serie_, resultado_, marcaDesde_, desde_, marcaHasta_, hasta_, origen_,
                                                      operaciones_, valores_, abrir_, exportar_, cerrar}) {
        setTabOrder(anterior, w);
        anterior = w;
    }

    connect(mac_, &QLineEdit::textChanged, this, &TFHistorial::Actualiza);
    connect(serie_, &QLineEdit::textChanged, this, &TFHistorial::Actualiza);
    connect(resultado_, &QComboBox::currentIndexChanged, this, &TFHistorial::Actualiza);
    connect(origen_, &QComboBox::currentIndexChanged, this, &TFHistorial::AlCambiarOrigen);
    for (const auto& par : {std::pair{marcaDesde_, desde_}, std::pair{marcaHasta_, hasta_}}) {
        // Copias con nombre: una lambda no puede capturar un enlace estructurado en C++20.
        QCheckBox* marca = par.first;
        QDateEdit* dia = par.second;
        connect(marca, &QCheckBox::toggled, dia, &QWidget::setEnabled);
        connect(marca, &QCheckBox::toggled, this, &TFHistorial::Actualiza);
        // A date change refreshes only while its checkbox is checked, because an unchecked date is
        // not part of the filter.
        connect(dia, &QDateEdit::dateChanged, this, [this, marca] {
            if (marca->isChecked())
                Actualiza();
        });
    }
    connect(operaciones_, &QTableWidget::itemSelectionChanged, this, &TFHistorial::AlElegir);
    connect(abrir_, &QPushButton::clicked, this, &TFHistorial::AbreComoConfiguracion);
    connect(exportar_, &QPushButton::clicked, this, &TFHistorial::ExportaCsv);
    // Cerrar only hides the window, so filters and selection stay as they were for the next time
    // it is shown.
    connect(cerrar, &QPushButton::clicked, this, &QWidget::hide);
    // A new entry refreshes the list only while the window is shown; a hidden window catches up in
    // showEvent.
    connect(&historial_, &Historial::Anotada, this, [this] {
        if (isVisible())
            Actualiza();
    });
    CompletaNombresAccesibles(this);
}

void TFHistorial::showEvent(QShowEvent* evento)
{
    QWidget::showEvent(evento);
    // Each time the window is shown, the search runs again so the list includes entries added
    // while it was hidden.
    Actualiza();
}

// Esc la cierra como a un diálogo: es solo para mirar, no hay nada a medias.
void TFHistorial::keyPressEvent(QKeyEvent* evento)
{
    // Only a plain Esc closes; Esc with modifiers goes on to the base handler.
    if (evento->key() == Qt::Key_Escape && evento->modifiers() == Qt::NoModifier) {
        hide();
        return;
    }
    QWidget::keyPressEvent(evento);
}

// Unchecked dates are left unset. The result index is cast directly, so the combo's item order
// must match the values of FiltroHistorial::Resultado.
FiltroHistorial TFHistorial::Filtro() const
{
    FiltroHistorial f;
    f.mac = mac_->text();
    f.serie = serie_->text();
    if (marcaDesde_->isChecked())
        f.desde = desde_->date();
    if (marcaHasta_->isChecked())
        f.hasta = hasta_->date();
    f.resultado = static_cast<FiltroHistorial::Resultado>(resultado_->currentIndex());
    return f;
}

// Returns -1 when nothing is selected; with single selection, the top row of the first range is
// the selected row.
int TFHistorial::FilaElegida() const
{
    const QList<QTableWidgetSelectionRange> rangos = operaciones_->selectedRanges();
    return rangos.isEmpty() ? -1 : rangos.first().topRow();
}

// Index 1 is "Toda la empresa"; this depends on the order in which origen_ gets its items.
bool TFHistorial::EsDeLaEmpresa() const { return origen_->currentIndex() == 1; }

// Shows or hides the author columns, clears the old rows before the new source answers, and
// disables export for the company source, since ExportaCsv reads only the local file.
void TFHistorial::AlCambiarOrigen()
{
    const bool empresa = EsDeLaEmpresa();
    operaciones_->setColumnHidden(kColumnaTecnico, !empresa);
    operaciones_->setColumnHidden(kColumnaEquipo, !empresa);
    // Lo de un historial no se queda a la vista mientras llega el otro.
    Muestra(ResultadoHistorial());
    exportar_->setEnabled(!empresa);
    exportar_->setToolTip(empresa ? QStringLiteral("El historial de la empresa se exporta con quorel historial --central --csv")
                                  : QStringLiteral("Guarda las operaciones que se ven, con sus valores, en un archivo CSV"));
    Actualiza();
}

// lectura_ also goes up for local searches. Example: company read 5 is still running, the user
// switches to "Este PC" and read 6 is shown. When read 5 arrives, 5 differs from 6 and it is
// dropped.
void TFHistorial::Actualiza()
{
    const int lectura = ++lectura_;
    if (!EsDeLaEmpresa()) {
        Muestra(BuscaEnHistorial(historial_.Ruta(), Filtro(), false));
        return;
    }
    cuenta_->setText(QStringLiteral("Leyendo el historial de la empresa..."));
    // The filter is copied when the request is made, so later edits do not change a read already
    // in flight; they start their own.
    LeeAparte(
        this, [conexion = conexionCentral_, filtro = Filtro()] { return BuscaEnHistorialCentral(conexion, filtro, false); },
        [this, lectura](const ResultadoHistorial& r) {
            if (lectura == lectura_)
                Muestra(r);
        });
}

// The selected entry is saved before entradas_ is replaced, because the same row index in the new
// list can be a different operation.
void TFHistorial::Muestra(const ResultadoHistorial& r)
{
    const int fila = FilaElegida();
    const EntradaHistorial elegida = fila >= 0 && fila < entradas_.size() ? entradas_.at(fila) : EntradaHistorial();
    entradas_ = r.entradas;

    // Signals are blocked so clearSelection and selectRow do not call AlElegir once per change; it
    // is called once, at the end.
    const QSignalBlocker quieto(operaciones_);
    operaciones_->clearSelection();
    operaciones_->setRowCount(int(entradas_.size()));
    int nuevaFila = -1;
    for (int i = 0; i < entradas_.size(); ++i) {
        const RegistroOperacion& o = entradas_.at(i).registro;
        const QStringList celdas = {TextoFecha(o.inicio),
                                    o.programa,
                                    TextoOperacion(o),
                                    o.mac,
                                    o.modelo,
                                    o.serie,
                                    o.firmware,
                                    o.ip,
                                    TextoResultado(o),
                                    SegundosHistorial(o.duracionMs),
                                    o.mensaje.simplified(),
                                    o.archivo,
                                    entradas_.at(i).autor.tecnico,
                                    entradas_.at(i).autor.equipo};
        for (int c = 0; c < celdas.size(); ++c) {
            QTableWidgetItem* celda = Celda(celdas.at(c));
            // En rojo solo lo que falló: una operación detenida o una
            // comparación con diferencias son resultados.
            if (ResultadoDe(o) == ResultadoOperacion::Fallida)
                celda->setForeground(QColor(180, 0, 0));
            operaciones_->setItem(i, c, celda);
        }
        // Matching is skipped when nothing was selected (id -1 and no uuid), so an empty
        // EntradaHistorial does not pick up some row.
        if (elegida.id != -1 || !elegida.uuid.isEmpty())
            if (MismaOperacion(entradas_.at(i), elegida))
                nuevaFila = i;
    }
    operaciones_->resizeColumnsToContents();
    // On an error, the error text replaces the count, but the rows that came with the result are
    // still shown.
    if (!r.ok)
        cuenta_->setText(r.error);
    else if (entradas_.size() == 1)
        cuenta_->setText(QStringLiteral("1 operación"));
    else
        cuenta_->setText(QStringLiteral("%1 operaciones").arg(entradas_.size()));
    // If the previous operation is no longer in the list, nothing is selected and AlElegir clears
    // the values table.
    if (nuevaFila >= 0)
        operaciones_->selectRow(nuevaFila);
    AlElegir();
}

void TFHistorial::AlElegir()
{
    // The counter goes up before every check, including for local or empty selections, so a late
    // server reply for a row that is no longer selected is dropped.
    const int lectura = ++lecturaValores_;
    const int fila = FilaElegida();
    if (fila < 0 || fila >= entradas_.size()) {
        MuestraValores({});
        return;
    }
    const EntradaHistorial& e = entradas_.at(fila);
    if (!EsDeLaEmpresa()) {
        // For a local entry the values are looked up by id at once; a failed or empty lookup shows
        // an empty table.
        const ResultadoHistorial r = ValoresEnHistorial(historial_.Ruta(), e.id);
        MuestraValores(r.ok && !r.entradas.isEmpty() ? r.entradas.first().registro.valores : QList<ValorOperacion>());
        return;
    }
    // The old values are cleared before the server answers, so a different operation's values
    // never sit under the new selection; a failed reply leaves the table empty.
    MuestraValores({});
    LeeAparte(
        this, [conexion = conexionCentral_, uuid = e.uuid] { return ValoresEnHistorialCentral(conexion, uuid); },
        [this, lectura](const ResultadoHistorial& r) {
            if (lectura == lecturaValores_ && r.ok && !r.entradas.isEmpty())
                MuestraValores(r.entradas.first().registro.valores);
        });
}

void TFHistorial::MuestraValores(const QList<ValorOperacion>& valores)
{
    valoresElegida_ = valores;
    valores_->setRowCount(int(valoresElegida_.size()));
    for (int i = 0; i < valoresElegida_.size(); ++i) {
        const ValorOperacion& v = valoresElegida_.at(i);
        QString confirmado;
        // "Confirmado" applies only to written values; read values leave the cell blank.
        if (v.sentido == SentidoValor::Escrito)
            confirmado = v.confirmado ? QStringLiteral("Sí") : QStringLiteral("No");
        const QStringList celdas = {v.indice,  NombreFicha(v.ficha), v.significado, TextoSentidoValor(v.sentido), TextoValor(v),
                                    confirmado};
        for (int c = 0; c < celdas.size(); ++c)
            valores_->setItem(i, c, Celda(celdas.at(c)));
    }
    valores_->resizeColumnsToContents();
    // Opening as a configuration is enabled or disabled here on every refresh, following
    // TieneConfiguracion for the values just shown.
    abrir_->setEnabled(TieneConfiguracion(valoresElegida_));
}

void TFHistorial::AbreComoConfiguracion()
{
    const int fila = FilaElegida();
    // The checks run again because the selection or the loaded values may have changed since the
    // button was enabled.
    if (fila < 0 || fila >= entradas_.size() || !TieneConfiguracion(valoresElegida_))
        return;
    const RegistroOperacion& o = entradas_.at(fila).registro;
    // The :: prefix calls the free function of the same name, not this member, which would call
    // itself.
    const AperturaHistorial a = ::AbreComoConfiguracion(valoresElegida_, p_.form, historial_.ClavesLectura());
    p_.Registra(QStringLiteral("Historial: %1 valor(es) de \"%2\" del %3 (MAC %4) pasados a los campos")
                    .arg(a.campos)
                    .arg(TextoOperacion(o), TextoFecha(o.inicio), o.mac));
    // Como al abrir un archivo: que nadie programe creyendo que las contraseñas están puestas.
    if (a.secretosIlegibles > 0)
        p_.Registra(QStringLiteral("Historial: %1 contraseña(s) protegida(s) no se pudieron recuperar y quedaron vacías")
                        .arg(a.secretosIlegibles));
    // The window hides afterwards so the fields just filled in the main window can be seen.
    hide();
}

void TFHistorial::ExportaCsv()
{
    // The suggested name is historial- followed by today's date as yyyyMMdd, inside the data
    // folder.
    const QString propuesto = QStringLiteral("historial-%1.csv").arg(QDate::currentDate().toString(QStringLiteral("yyyyMMdd")));
    QFileDialog dialogo(this, QStringLiteral("Exportar historial"), QDir(GetQuorelDataPath()).filePath(propuesto),
                        QStringLiteral("Archivo CSV (*.csv)"));
    dialogo.setAcceptMode(QFileDialog::AcceptSave);
    dialogo.setDefaultSuffix(QStringLiteral("csv"));
    dialogo.setOption(QFileDialog::DontUseNativeDialog, true);
    if (dialogo.exec() != QDialog::Accepted || dialogo.selectedFiles().isEmpty())
        return;
    const QString ruta = dialogo.selectedFiles().constFirst();
    const QString aviso = QStringLiteral("No se pudo exportar el historial a \"%1\"").arg(QDir::toNativeSeparators(ruta));
    // The export runs the search again on the local file with the current filter, instead of
    // copying the table, and passes true where Muestra's searches pass false.
    const ResultadoHistorial r = BuscaEnHistorial(historial_.Ruta(), Filtro(), true);
    if (!r.ok) {
        CuadrosMensaje::Informa(this, QStringLiteral("Historial"), aviso + QStringLiteral(": ") + r.error);
        return;
    }
    // QSaveFile writes to a temporary file and replaces the target only on commit, so a failed
    // export leaves an existing file as it was.
    QSaveFile salida(ruta);
    const QByteArray bytes = ArchivoCsv(FilasCsvHistorial(r.entradas), FormulasCsv::Protegidas);
    // A short write counts as a failure, just like an open or commit error.
    if (!salida.open(QIODevice::WriteOnly) || salida.write(bytes) != bytes.size() || !salida.commit()) {
        CuadrosMensaje::Informa(this, QStringLiteral("Historial"), aviso + QStringLiteral(": ") + salida.errorString() + u'.');
        return;
    }
    const QString hecho = QStringLiteral("Historial: %1 operación(es) exportadas a \"%2\"")
                              .arg(r.entradas.size())
                              .arg(QDir::toNativeSeparators(ruta));
    p_.Registra(hecho);
    // The same message goes to both the log and the result panel.
    p_.PonEstado(ArchivoConfiguracion::kPanelResultado, hecho);
}

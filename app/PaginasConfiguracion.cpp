/*
 * Builds the tabbed configuration area. CreaPageControl1 adds ten pages in a fixed order:
 * Servidor, Ethernet, NTP, Cuenta, Bus de Datos, Salidas, Entradas, Celular, Wifi, Placa. Each
 * page is a scroll area whose content widget holds group boxes laid out as label/field grids.
 * Every control comes from a small factory helper that sets its objectName from a Control
 * constant. Field lengths come from ReglaDeCampo, and every label is made the buddy of its field.
 * Once all pages exist, SaltaFichasOcultas hooks tab changes so that keyboard tab switching passes
 * over hidden pages.
 */
#include "app/PaginasConfiguracion.h"

#include <algorithm>

#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>
#include <memory>

#include "app/FlechasArribaAbajo.h"
#include "app/RejillaWifi.h"
#include "base/Controles.h"
#include "tabs/ReglasValor.h"

namespace {
// Turns the UTF-8 literals used for titles and labels (which contain accented letters) into
// QString.
QString T(const char* texto) { return QString::fromUtf8(texto); }

// Ancho de un campo para n caracteres, con holgura para el marco.
int AnchoPara(const QWidget* w, int n) { return w->fontMetrics().horizontalAdvance(QLatin1Char('W')) * n + 16; }

// Ancho de un campo corto (números, cuentas hexadecimales) para n caracteres.
int AnchoCorto(const QWidget* w, int n) { return std::max(w->fontMetrics().horizontalAdvance(QLatin1Char('F')) * n + 18, 44); }

// El largo máximo sale de las reglas de los campos, las mismas con que se
// revisa un archivo: un solo sitio. (El de una trama, en los campos de texto
// libre, lo pone el filtro de tecleo.)
int LargoMaximo(QLatin1String nombre)
{
    // Fields with no rule get null here, so the result is 0, which callers treat as no limit.
    const ReglaValor* r = ReglaDeCampo(nombre);
    return r ? r->maximo : 0;
}

// The objectName is the Control name; that name is also the key for its length rule. The max
// length is set only when the rule gives a positive value; otherwise QLineEdit keeps its own
// default.
QLineEdit* Campo(QWidget* padre, QLatin1String nombre, const char* muestra = nullptr)
{
    auto* e = new QLineEdit(padre);
    e->setObjectName(nombre);
    if (const int maximo = LargoMaximo(nombre); maximo > 0)
        e->setMaxLength(maximo);
    if (muestra != nullptr)
        e->setPlaceholderText(T(muestra));
    return e;
}

// Campo corto: no crece con la ventana; ancho para el largo máximo, o para
// tres caracteres si no tiene.
QLineEdit* CampoCorto(QWidget* padre, QLatin1String nombre, const char* muestra = nullptr)
{
    // Width is for the maximum length plus one character, with a floor of three. For example, a
    // maximum of 4 gives 5 widths of 'F' plus 18, never below 44 px. With no rule, max(0,3)+1
    // gives 4 characters.
    QLineEdit* e = Campo(padre, nombre, muestra);
    e->setFixedWidth(AnchoCorto(e, std::max(LargoMaximo(nombre), 3) + 1));
    return e;
}

QLineEdit* CampoSecreto(QWidget* padre, QLatin1String nombre)
{
    QLineEdit* e = Campo(padre, nombre);
    // Starts in password mode. OjosContrasena later sets the mask character and switches the echo
    // mode of the fields that have an eye button.
    e->setEchoMode(QLineEdit::Password);
    return e;
}

QLabel* Etiqueta(QWidget* padre, const char* texto, QWidget* campo = nullptr)
{
    auto* l = new QLabel(T(texto), padre);
    // Plain text, so that label text is never interpreted as rich text.
    l->setTextFormat(Qt::PlainText);
    // The buddy link is what a mnemonic uses to move focus to the field. It is also the first
    // source NombresAccesibles checks for an accessible name.
    if (campo != nullptr)
        l->setBuddy(campo);
    return l;
}

// Etiqueta y campo en dos columnas seguidas de una rejilla.
void FilaConEtiqueta(QGridLayout* r, int fila, int col, QWidget* padre, const char* texto, QWidget* campo,
                     Qt::Alignment alineacion = {})
{
    r->addWidget(Etiqueta(padre, texto, campo), fila, col);
    r->addWidget(campo, fila, col + 1, alineacion);
}

QLabel* Nota(QWidget* padre, QLatin1String nombre, const char* texto)
{
    QLabel* l = Etiqueta(padre, texto);
    l->setObjectName(nombre);
    l->setWordWrap(true);
    QPalette gris = l->palette();
    // Gray-blue text marks the note as help rather than as a field label.
    gris.setColor(QPalette::WindowText, QColor(0x45, 0x5a, 0x64));
    l->setPalette(gris);
    return l;
}

QPushButton* Boton(QWidget* padre, QLatin1String nombre, const char* texto, const char* pista = nullptr)
{
    auto* b = new QPushButton(T(texto), padre);
    b->setObjectName(nombre);
    // Stops the button from becoming the default button, which the Enter key would trigger while
    // it has focus.
    b->setAutoDefault(false);
    if (pista != nullptr)
        b->setToolTip(T(pista));
    return b;
}

QGroupBox* Grupo(QWidget* padre, QLatin1String nombre, const char* titulo)
{
    auto* g = new QGroupBox(T(titulo), padre);
    g->setObjectName(nombre);
    return g;
}

QRadioButton* Opcion(QWidget* padre, QLatin1String nombre, const char* texto)
{
    auto* r = new QRadioButton(T(texto), padre);
    r->setObjectName(nombre);
    return r;
}

QCheckBox* Marca(QWidget* padre, QLatin1String nombre, const char* texto)
{
    auto* c = new QCheckBox(T(texto), padre);
    c->setObjectName(nombre);
    return c;
}

// Botón de ojo junto a un campo secreto; su icono y su pista los pone OjosContrasena.
QToolButton* Ojo(QWidget* padre, QLatin1String nombre)
{
    auto* b = new QToolButton(padre);
    b->setObjectName(nombre);
    // The same 28×22 size that OjosContrasena applies. NoFocus keeps Tab from stopping on it. The
    // tooltip is replaced by OjosContrasena with the show/hide hint.
    b->setFixedSize(28, 22);
    b->setAutoRaise(true);
    b->setFocusPolicy(Qt::NoFocus);
    b->setToolTip(QStringLiteral("Ver/Ocultar"));
    return b;
}

// Un clic en el texto de una lista de solo lectura la despliega, como en una
// lista no editable.
class DespliegaAlPulsar : public QObject {
public:
    // Parented to the combo box, so it is deleted with it. It needs lineEdit(), which exists only
    // once the combo box is editable. For that reason PaginaNTP calls setEditable before creating
    // this filter.
    explicit DespliegaAlPulsar(QComboBox* lista) : QObject(lista), lista_(lista) { lista->lineEdit()->installEventFilter(this); }

protected:
    bool eventFilter(QObject* objeto, QEvent* evento) override
    {
        // Consumes the press so the read-only line edit does not start a text selection. A
        // disabled combo box gets the normal handling instead.
        if (evento->type() == QEvent::MouseButtonPress && lista_->isEnabled()) {
            lista_->showPopup();
            return true;
        }
        return QObject::eventFilter(objeto, evento);
    }

private:
    QComboBox* lista_;
};

// La ficha es un área con barras de desplazamiento: si la ventana queda más
// chica que su contenido, se desplaza en vez de encimar o esconder campos.
// Devuelve el contenido, donde van los controles.
QWidget* Pagina(QTabWidget* fichas, QLatin1String nombre, const char* titulo)
{
    // Created without a parent; addTab reparents it to the tab widget.
    auto* area = new QScrollArea;
    area->setObjectName(nombre);
    // Lets the content widget follow the viewport size. Scroll bars appear only when the content's
    // minimum size no longer fits.
    area->setWidgetResizable(true);
    area->setFrameShape(QFrame::NoFrame);
    // Both the viewport and the content are left unpainted, so the tab page background shows
    // through.
    area->viewport()->setAutoFillBackground(false);
    auto* contenido = new QWidget(area);
    contenido->setAutoFillBackground(false);
    area->setWidget(contenido);
    fichas->addTab(area, T(titulo));
    return contenido;
}

struct BotonFicha {
    QLatin1String nombre;
    const char* pista;
};

// "Leer Ficha" abajo a la izquierda y "Enviar Ficha" abajo a la derecha; lo
// que sobra de alto queda encima, salvo que la página ya lo reparta.
void BotonesFicha(QVBoxLayout* columna, QWidget* pagina, BotonFicha leer, BotonFicha enviar, bool empujar = true)
{
    // The stretch pushes the button row to the bottom. The Wifi page passes false because its own
    // row already takes the spare height.
    if (empujar)
        columna->addStretch(1);
    auto* fila = new QHBoxLayout;
    QPushButton* l = Boton(pagina, leer.nombre, "Leer Ficha", leer.pista);
    QPushButton* e = Boton(pagina, enviar.nombre, "Enviar Ficha", enviar.pista);
    // A common minimum width, so both buttons match whatever their text.
    for (QPushButton* b : {l, e})
        b->setMinimumWidth(120);
    fila->addWidget(l);
    fila->addStretch(1);
    fila->addWidget(e);
    columna->addLayout(fila);
}

QVBoxLayout* Columna(QWidget* pagina)
{
    auto* c = new QVBoxLayout(pagina);
    // These margins and spacing are shared by every page's main column.
    c->setContentsMargins(10, 10, 10, 8);
    c->setSpacing(8);
    return c;
}

// Rejilla de etiqueta y campo; la última columna absorbe lo que sobra.
QGridLayout* Rejilla(QWidget* grupo)
{
    auto* r = new QGridLayout(grupo);
    r->setHorizontalSpacing(8);
    r->setVerticalSpacing(6);
    return r;
}

// --- Servidor ---

struct NombresServidor {
    QLatin1String grupo;
    const char* titulo;
    QLatin1String servidor;
    QLatin1String puerto;
    QLatin1String enviar;
    QLatin1String sia;
    QLatin1String korva;
};

QGroupBox* GrupoServidor(QWidget* pagina, const NombresServidor& n)
{
    QGroupBox* g = Grupo(pagina, n.grupo, n.titulo);
    QGridLayout* r = Rejilla(g);
    QLineEdit* servidor = Campo(g, n.servidor);
    QLineEdit* puerto = CampoCorto(g, n.puerto);
    FilaConEtiqueta(r, 0, 0, g, "Servidor", servidor);
    FilaConEtiqueta(r, 0, 2, g, "Puerto", puerto);
    QPushButton* enviar = Boton(g, n.enviar, "Enviar");
    enviar->setMinimumWidth(90);
    r->addWidget(enviar, 0, 4);
    // Los dos protocolos comparten padre: se excluyen entre sí y con nadie más.
    auto* protocolos = new QHBoxLayout;
    protocolos->addWidget(Opcion(g, n.sia, "Protocolo SIA DC-07"));
    protocolos->addSpacing(24);
    protocolos->addWidget(Opcion(g, n.korva, "Protocolo KORVA"));
    protocolos->addStretch(1);
    // Row 1 spans columns 1 to 4, under the server field, port and send button. Column 0 is left
    // for the labels.
    r->addLayout(protocolos, 1, 1, 1, 4);
    // Only the server field's column grows; the port and button keep their width.
    r->setColumnStretch(1, 1);
    return g;
}

void PaginaServidor(QTabWidget* fichas)
{
    // Three groups with the same layout and different names; their order sets the top-to-bottom
    // order on the page.
    QWidget* pagina = Pagina(fichas, Control::FichaServidor, "Servidor");
    QVBoxLayout* c = Columna(pagina);
    c->addWidget(GrupoServidor(pagina,
                               {Control::GrupoServidor1, "Servidor Principal", Control::Servidor1, Control::Puerto1,
                                Control::BotonEnviarServidor1, Control::RadioSia1, Control::RadioKorva1}));
    c->addWidget(GrupoServidor(pagina,
                               {Control::GrupoServidor2, "Servidor Respaldo", Control::Servidor2, Control::Puerto2,
                                Control::BotonEnviarServidor2, Control::RadioSia2, Control::RadioKorva2}));
    c->addWidget(GrupoServidor(pagina,
                               {Control::GrupoServidor3, "Servidor Alternativo", Control::Servidor3, Control::Puerto3,
                                Control::BotonEnviarServidor3, Control::RadioSia3, Control::RadioKorva3}));

    QGroupBox* g = Grupo(pagina, Control::GrupoKeepAlive, "Conexión con el servidor");
    auto* fila = new QHBoxLayout(g);
    QLineEdit* keepAlive = CampoCorto(g, Control::KeepAlive);
    auto* flechas = new FlechasArribaAbajo(keepAlive, 5, 32767, g);
    flechas->setObjectName(Control::FlechasKeepAlive);
    fila->addWidget(Etiqueta(g, "Tiempo Keep Alive", keepAlive));
    // Las flechas pegadas al campo, como una sola pieza.
    auto* pegados = new QHBoxLayout;
    // One pixel between the field and its arrows.
    pegados->setSpacing(1);
    pegados->addWidget(keepAlive);
    pegados->addWidget(flechas);
    fila->addLayout(pegados);
    fila->addWidget(Etiqueta(g, "segundos"));
    fila->addStretch(1);
    QPushButton* enviar = Boton(g, Control::BotonEnviarKeepAlive, "Enviar", "Programa solo el Tiempo Keep Alive");
    enviar->setMinimumWidth(90);
    fila->addWidget(enviar);
    c->addWidget(g);

    // Read on the left and send on the right, below a stretch that pushes them to the bottom.
    BotonesFicha(c, pagina, {Control::BotonLeerFichaServidor, "Leer todos los valores ficha Servidor"},
                 {Control::BotonEnviarFichaServidor, "Programa todos los valores ficha Servidor"});
}

// --- Ethernet ---

void PaginaEthernet(QTabWidget* fichas)
{
    QWidget* pagina = Pagina(fichas, Control::FichaEthernet, "Ethernet");
    QVBoxLayout* c = Columna(pagina);
    QGroupBox* g = Grupo(pagina, Control::GrupoRed, "Configuración de Red");
    QGridLayout* r = Rejilla(g);
    // The DHCP check box takes row 0 across the label and field columns, so the address rows begin
    // at 1.
    r->addWidget(Marca(g, Control::MarcaDhcp, "DHCP"), 0, 0, 1, 2);
    struct Fila {
        QLatin1String nombre;
        const char* etiqueta;
        const char* muestra;
    };
    static const Fila filas[] = {
        {Control::DireccionIp, "Dirección IP", "Nombre o Dirección IP"},
        {Control::PuertaEnlace, "Puerta de Enlace", "192.168.15.254"},
        {Control::DnsPrincipal, "DNS Principal", "8.8.8.8"},
        {Control::DnsSecundario, "DNS Secundario", "8.8.4.4"},
        {Control::MascaraSubred, "Máscara de Subred", "255.255.255.0"},
    };
    // Row counter starting under the DHCP row. The table's order sets the order of the rows on
    // screen.
    int i = 1;
    for (const Fila& f : filas) {
        QLineEdit* e = Campo(g, f.nombre, f.muestra);
        // Each field is between 16 and 26 widths of 'W', so an address fits without the field
        // stretching across the window.
        e->setMinimumWidth(AnchoPara(e, 16));
        e->setMaximumWidth(AnchoPara(e, 26));
        FilaConEtiqueta(r, i, 0, g, f.etiqueta, e);
        ++i;
    }
    // The empty column 2 takes the extra width, so the fields keep their maximum and stay beside
    // their labels.
    r->setColumnStretch(2, 1);
    c->addWidget(g);
    BotonesFicha(c, pagina, {Control::BotonLeerFichaEthernet, "Leer todos los valores ficha Red"},
                 {Control::BotonEnviarFichaEthernet, "Programa todos los valores ficha Red"});
}

// --- NTP ---

void PaginaNTP(QTabWidget* fichas)
{
    QWidget* pagina = Pagina(fichas, Control::FichaNtp, "NTP");
    QVBoxLayout* c = Columna(pagina);
    QGroupBox* g = Grupo(pagina, Control::GrupoTiempo, "Servidor de Tiempo");
    QGridLayout* r = Rejilla(g);
    QLineEdit* servidor = Campo(g, Control::ServidorTiempo);
    FilaConEtiqueta(r, 0, 0, g, "Servidor de Tiempo", servidor);
    // El puerto del servidor de tiempo no se usa: existe, oculto.
    QLineEdit* puerto = CampoCorto(g, Control::PuertoTiempo);
    QLabel* etiquetaPuerto = Etiqueta(g, "Puerto", puerto);
    r->addWidget(etiquetaPuerto, 0, 2);
    r->addWidget(puerto, 0, 3);
    // Hidden rather than left out: the field and its label still exist by name, and hidden widgets
    // take no room in the grid.
    puerto->hide();
    etiquetaPuerto->hide();
    // Editable para poder mostrar una zona que llega de la placa y no está en
    // la lista, pero sin teclear en ella: la zona se elige de la lista.
    auto* zona = new QComboBox(g);
    zona->setObjectName(Control::ZonaHoraria);
    // Order matters: setEditable creates the line edit that readOnly and DespliegaAlPulsar then
    // use. NoInsert keeps the current text from being added as a new entry.
    zona->setEditable(true);
    zona->setInsertPolicy(QComboBox::NoInsert);
    zona->lineEdit()->setReadOnly(true);
    new DespliegaAlPulsar(zona);
    zona->setMaxVisibleItems(20);
    FilaConEtiqueta(r, 1, 0, g, "Zona Horaria.", zona);
    r->setColumnStretch(1, 1);
    c->addWidget(g);
    BotonesFicha(c, pagina, {Control::BotonLeerFichaNtp, "Leer todos los valores ficha NTP"},
                 {Control::BotonEnviarFichaNtp, "Programa todos los valores ficha NTP"});
}

// --- Cuenta ---

void PaginaCuenta(QTabWidget* fichas)
{
    QWidget* pagina = Pagina(fichas, Control::FichaCuenta, "Cuenta");
    QVBoxLayout* c = Columna(pagina);
    QGroupBox* g = Grupo(pagina, Control::GrupoCuenta, "Cuenta");
    QGridLayout* r = Rejilla(g);
    QLineEdit* cuenta = CampoCorto(g, Control::Cuenta, "FFFF");
    FilaConEtiqueta(r, 0, 0, g, "Cuenta", cuenta, Qt::AlignLeft);
    QLineEdit* codigo = CampoSecreto(g, Control::CodigoVerificacion);
    // The code field has a fixed width of 12 'W' widths. The stretch after the eye keeps the
    // button right next to the field.
    codigo->setFixedWidth(AnchoPara(codigo, 12));
    auto* conOjo = new QHBoxLayout;
    conOjo->setSpacing(2);
    conOjo->addWidget(codigo);
    conOjo->addWidget(Ojo(g, Control::OjoCodigo));
    conOjo->addStretch(1);
    // The label points at the code field itself, while column 1 holds the field-plus-eye layout.
    r->addWidget(Etiqueta(g, "Código de Verificación para programación", codigo), 1, 0);
    r->addLayout(conOjo, 1, 1);
    // The check box spans the label and field columns.
    r->addWidget(Marca(g, Control::MarcaCuentaParticion1, "Partición 1 siempre reporta con esta cuenta"), 2, 0, 1, 2);
    r->setColumnStretch(1, 1);
    c->addWidget(g);
    BotonesFicha(c, pagina, {Control::BotonLeerFichaCuenta, "Leer todos los valores ficha Cuenta"},
                 {Control::BotonEnviarFichaCuenta, "Programar todos los valores ficha Cuenta"});
}

// --- Bus de Datos ---

void PaginaBusDatos(QTabWidget* fichas)
{
    QWidget* pagina = Pagina(fichas, Control::FichaBusDatos, "Bus de Datos");
    QVBoxLayout* c = Columna(pagina);

    QGroupBox* teclado = Grupo(pagina, Control::GrupoTeclado, "Teclado");
    QGridLayout* rt = Rejilla(teclado);
    QLineEdit* direccion = CampoCorto(teclado, Control::DireccionTeclado, "17");
    FilaConEtiqueta(rt, 0, 0, teclado, "Dirección del teclado HW", direccion, Qt::AlignLeft);
    rt->addWidget(Nota(teclado, Control::EtiquetaAyudaTeclado,
                       "Paneles Honeywell Vista 48: direcciones 17 a 23. Otros paneles pueden usar otra dirección."),
                  1, 0, 1, 3);
    rt->setColumnStretch(2, 1);
    c->addWidget(teclado);

    QGroupBox* particiones = Grupo(pagina, Control::GrupoParticiones, "Cuentas por partición");
    QGridLayout* rp = Rejilla(particiones);
    rp->setHorizontalSpacing(10);
    // Dos columnas: particiones 2 a 5 y 6 a 8.
    for (int n = 2; n <= 8; ++n) {
        // Built as bytes because Etiqueta takes a const char* in UTF-8. Etiqueta converts it right
        // away, so the buffer only has to live through that call.
        const QByteArray etiqueta = "Cuenta partición " + QByteArray::number(n);
        QLineEdit* e = CampoCorto(particiones, Control::CuentaParticion(n), "FFFF");
        // Two blocks of four rows. For example, n=2 goes to row 0 column 0, n=5 to row 3 column 0,
        // n=6 to row 0 column 3, and n=8 to row 2 column 3.
        const int fila = (n - 2) % 4;
        const int col = (n - 2) / 4 * 3;
        FilaConEtiqueta(rp, fila, col, particiones, etiqueta.constData(), e);
    }
    // Column 2 is the gap between the two blocks (columns 0–1 and 3–4). Column 5 takes the extra
    // width.
    rp->setColumnMinimumWidth(2, 40);
    rp->setColumnStretch(5, 1);
    // The note goes in row 4, under the four account rows, across all six columns.
    rp->addWidget(Nota(particiones, Control::EtiquetaAyudaParticiones,
                       "La partición 1 usa la cuenta de la ficha Cuenta. Deje vacías las particiones que no se usen."),
                  4, 0, 1, 6);
    c->addWidget(particiones);

    BotonesFicha(c, pagina, {Control::BotonLeerFichaBus, "Leer todos los valores ficha Bus de Datos"},
                 {Control::BotonEnviarFichaBus, "Programar todos los valores ficha Bus de Datos"});
}

// --- Salidas (nunca visible; sus valores viajan en los archivos) ---

void PaginaSalidas(QTabWidget* fichas)
{
    QWidget* pagina = Pagina(fichas, Control::FichaSalidas, "Salidas");
    QVBoxLayout* c = Columna(pagina);
    QGroupBox* g = Grupo(pagina, Control::GrupoSalidas, "Códigos de reporte al accionar las salidas");
    QGridLayout* r = Rejilla(g);
    QLineEdit* s1 = CampoCorto(g, Control::CodigoSalida1);
    QLineEdit* s2 = CampoCorto(g, Control::CodigoSalida2);
    FilaConEtiqueta(r, 0, 0, g, "Código Salida 1", s1);
    FilaConEtiqueta(r, 1, 0, g, "Código Salida 2", s2);
    r->setColumnStretch(2, 1);
    c->addWidget(g);
    // This page adds no read/send buttons, so it pushes its content up with its own stretch.
    c->addStretch(1);
}

// --- Entradas ---

QGroupBox* GrupoEntrada(QWidget* pagina, QLatin1String grupo, const char* titulo, QLatin1String codigo, QLatin1String particion,
                        QLatin1String zona)
{
    QGroupBox* g = Grupo(pagina, grupo, titulo);
    QGridLayout* r = Rejilla(g);
    QLineEdit* ec = CampoCorto(g, codigo);
    QLineEdit* ep = CampoCorto(g, particion);
    QLineEdit* ez = CampoCorto(g, zona);
    FilaConEtiqueta(r, 0, 0, g, "Código de Reporte", ec);
    FilaConEtiqueta(r, 1, 0, g, "Partición", ep);
    FilaConEtiqueta(r, 2, 0, g, "Zona", ez);
    r->setColumnStretch(2, 1);
    return g;
}

void PaginaEntradas(QTabWidget* fichas)
{
    QWidget* pagina = Pagina(fichas, Control::FichaEntradas, "Entradas");
    QVBoxLayout* c = Columna(pagina);
    auto* fila = new QHBoxLayout;
    fila->setSpacing(10);
    fila->addWidget(GrupoEntrada(pagina, Control::GrupoEntrada1, "Entrada 1", Control::CodigoReporteEntrada1,
                                 Control::ParticionEntrada1, Control::ZonaEntrada1));
    fila->addWidget(GrupoEntrada(pagina, Control::GrupoEntrada2, "Entrada 2", Control::CodigoReporteEntrada2,
                                 Control::ParticionEntrada2, Control::ZonaEntrada2));
    c->addLayout(fila);
    // nullptr hints mean these two buttons get no tooltip, because Boton only sets one when given.
    BotonesFicha(c, pagina, {Control::BotonLeerFichaEntradas, nullptr}, {Control::BotonEnviarFichaEntradas, nullptr});
}

// --- Celular ---

QGroupBox* GrupoApn(QWidget* pagina, QLatin1String grupo, const char* titulo, QLatin1String apn, QLatin1String usuario,
                    QLatin1String clave)
{
    QGroupBox* g = Grupo(pagina, grupo, titulo);
    QGridLayout* r = Rejilla(g);
    QLineEdit* ea = Campo(g, apn);
    QLineEdit* eu = Campo(g, usuario);
    // Tapada siempre, sin botón de ojo.
    QLineEdit* ec = CampoSecreto(g, clave);
    // The APN field's label is the group's own title, for example "APN 1".
    FilaConEtiqueta(r, 0, 0, g, titulo, ea);
    FilaConEtiqueta(r, 1, 0, g, "Usuario", eu);
    FilaConEtiqueta(r, 2, 0, g, "Contraseña", ec);
    r->setColumnStretch(1, 1);
    return g;
}

void PaginaCelular(QTabWidget* fichas)
{
    QWidget* pagina = Pagina(fichas, Control::FichaCelular, "Celular");
    QVBoxLayout* c = Columna(pagina);
    auto* fila = new QHBoxLayout;
    fila->setSpacing(10);
    fila->addWidget(GrupoApn(pagina, Control::GrupoApn1, "APN 1", Control::Apn1, Control::UsuarioApn1, Control::ClaveApn1));
    fila->addWidget(GrupoApn(pagina, Control::GrupoApn2, "APN 2", Control::Apn2, Control::UsuarioApn2, Control::ClaveApn2));
    c->addLayout(fila);
    // Casilla que la placa no usa; se conserva oculta.
    Marca(pagina, Control::MarcaModuloCelular, "Modulo celular activo")->hide();
    BotonesFicha(c, pagina, {Control::BotonLeerFichaCelular, nullptr}, {Control::BotonEnviarFichaCelular, nullptr});
}

// --- Wifi ---

struct NombresRed {
    QLatin1String grupo;
    const char* titulo;
    QLatin1String ssid;
    QLatin1String clave;
    const char* etiquetaClave;
    QLatin1String ojo;
    QLatin1String probar;
    QLatin1String enviar;
    const char* pistaEnviar;
    QLatin1String resultado;
};

QGroupBox* GrupoRed(QWidget* pagina, const NombresRed& n)
{
    QGroupBox* g = Grupo(pagina, n.grupo, n.titulo);
    QGridLayout* r = Rejilla(g);
    QLineEdit* ssid = Campo(g, n.ssid);
    QLineEdit* clave = CampoSecreto(g, n.clave);
    FilaConEtiqueta(r, 0, 0, g, "SSID", ssid);
    FilaConEtiqueta(r, 1, 0, g, n.etiquetaClave, clave);
    // The eye sits in column 2 of the password row, just right of the field.
    r->addWidget(Ojo(g, n.ojo), 1, 2);
    // Misma columna de etiquetas en los dos grupos, aunque sus rótulos difieran.
    r->setColumnMinimumWidth(0, g->fontMetrics().horizontalAdvance(QStringLiteral("Contraseña")) + 6);

    QPushButton* probar =
        Boton(g, n.probar, "Probar Conexión", "La placa prueba la red guardada. Si cambió la red, primero envíela.");
    // The test button starts disabled.
    probar->setEnabled(false);
    QPushButton* enviar = Boton(g, n.enviar, "Enviar", n.pistaEnviar);
    auto* botones = new QHBoxLayout;
    botones->addWidget(probar);
    botones->addStretch(1);
    botones->addWidget(enviar);
    r->addLayout(botones, 2, 0, 1, 3);

    auto* resultado = new QLabel(g);
    resultado->setObjectName(n.resultado);
    resultado->setTextFormat(Qt::PlainText);
    resultado->setWordWrap(true);
    // A bold font family named explicitly. If that family is missing, Qt substitutes another.
    QFont negrita(QStringLiteral("DejaVu Sans"));
    negrita.setBold(true);
    resultado->setFont(negrita);
    QPalette marino = resultado->palette();
    marino.setColor(QPalette::WindowText, QColor(0, 0, 128));
    resultado->setPalette(marino);
    // Reserves two lines of height, so the group keeps its size when a result is written in or
    // cleared.
    resultado->setMinimumHeight(resultado->fontMetrics().lineSpacing() * 2);
    resultado->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    // Spans all three columns under the buttons; AlignTop keeps a one-line result at the top of
    // the reserved space.
    r->addWidget(resultado, 3, 0, 1, 3);
    r->setColumnStretch(1, 1);
    return g;
}

void PaginaWifi(Programador& p, QTabWidget* fichas)
{
    QWidget* pagina = Pagina(fichas, Control::FichaWifi, "Wifi");
    QVBoxLayout* c = Columna(pagina);
    auto* fila = new QHBoxLayout;
    fila->setSpacing(10);

    auto* redes = new QVBoxLayout;
    redes->addWidget(GrupoRed(pagina,
                              {Control::GrupoWifi1, "Red Wifi Principal", Control::Ssid1, Control::ClaveWifi1, "Contraseña",
                               Control::OjoClaveWifi1, Control::BotonProbarWifi1, Control::BotonEnviarWifi1,
                               "Programa solo la red Wifi principal (SSID y contraseña)", Control::EtiquetaPruebaWifi1}));
    redes->addWidget(GrupoRed(pagina,
                              {Control::GrupoWifi2, "Red Wifi Secundaria", Control::Ssid2, Control::ClaveWifi2, "Contraseña",
                               Control::OjoClaveWifi2, Control::BotonProbarWifi2, Control::BotonEnviarWifi2,
                               "Programa solo la red Wifi secundaria (SSID y contraseña)", Control::EtiquetaPruebaWifi2}));
    redes->addStretch(1);
    // The network groups column takes the extra width; the available-networks group (stretch 0)
    // keeps its preferred width.
    fila->addLayout(redes, 1);

    QGroupBox* g = Grupo(pagina, Control::GrupoRedesDisponibles, "Redes Wifi Disponibles");
    auto* r = new QVBoxLayout(g);
    r->setSpacing(6);
    auto* rejilla = new RejillaWifi(p, g);
    rejilla->setObjectName(Control::RejillaRedes);
    // Títulos sobre las columnas de 200 y 120 píxeles de la rejilla.
    auto* titulos = new QHBoxLayout;
    titulos->setSpacing(0);
    QFont grande(QStringLiteral("DejaVu Sans"));
    grande.setBold(true);
    grande.setPointSizeF(grande.pointSizeF() * 1.15);
    // Captures the layout and the font by reference. It is called only within this function, so
    // both are still alive.
    const auto titulo = [&](QLatin1String nombre, const char* texto, int ancho) {
        QLabel* l = Etiqueta(g, texto);
        l->setObjectName(nombre);
        l->setFont(grande);
        l->setFixedWidth(ancho);
        l->setIndent(4);
        titulos->addWidget(l);
    };
    titulo(Control::EtiquetaColumnaSsid, "SSID", 200);
    titulo(Control::EtiquetaColumnaSenal, "Señal", 120);
    titulos->addStretch(1);
    r->addLayout(titulos);
    // The two column widths plus 22 px, that is 200 + 120 + 22 = 342 px minimum.
    rejilla->setMinimumWidth(200 + 120 + 22);
    // Stretch 1 gives the grid the group's extra height, below the headings and above the radio
    // buttons.
    r->addWidget(rejilla, 1);
    r->addWidget(Opcion(g, Control::RadioEligeWifi1, "Selección de Red Wifi Principal"));
    r->addWidget(Opcion(g, Control::RadioEligeWifi2, "Selección de Red Wifi Secundaria"));
    auto* botones = new QHBoxLayout;
    botones->addWidget(Boton(g, Control::BotonBuscarRedes, "Buscar Redes"));
    botones->addStretch(1);
    botones->addWidget(Boton(g, Control::BotonBorrarRedes, "Borrar Redes"));
    r->addLayout(botones);
    fila->addWidget(g, 0);

    // This row takes the page's extra height, so BotonesFicha is called with empujar false.
    c->addLayout(fila, 1);
    BotonesFicha(c, pagina, {Control::BotonLeerFichaWifi, nullptr}, {Control::BotonEnviarFichaWifi, nullptr}, false);
}

// --- Placa (solo lectura) ---

void PaginaPlaca(QTabWidget* fichas)
{
    QWidget* pagina = Pagina(fichas, Control::FichaPlaca, "Placa");
    QVBoxLayout* c = Columna(pagina);
    auto* r = new QGridLayout;
    r->setHorizontalSpacing(8);
    r->setVerticalSpacing(6);
    struct Fila {
        QLatin1String nombre;
        const char* etiqueta;
        int fila;
        int col;
    };
    // El tipo, en su propia fila a lo ancho: su descripción más larga
    // ("... y Celular a bus de datos") se lee entera en el tamaño de siempre.
    static const Fila filas[] = {
        {Control::ModeloPlaca, "Modelo Placa:", 0, 0}, {Control::TipoPlaca, "Tipo  Placa:", 1, 0},
        {Control::SerieQuorel, "Serie Quorel:", 2, 0}, {Control::SerieKorva, "Serie KORVA:", 2, 2},
        {Control::MacPlaca, "Mac Address Lan:", 3, 0},
    };
    // These fields belong directly to the page, with no group box, and are read-only. Their
    // content is only displayed.
    for (const Fila& f : filas) {
        QLineEdit* e = Campo(pagina, f.nombre);
        e->setReadOnly(true);
        // The board type fills columns 1 to 3 of row 1, so a long description gets the full width.
        if (f.nombre == Control::TipoPlaca) {
            r->addWidget(Etiqueta(pagina, f.etiqueta, e), f.fila, f.col);
            r->addWidget(e, f.fila, f.col + 1, 1, 3);
        } else {
            FilaConEtiqueta(r, f.fila, f.col, pagina, f.etiqueta, e);
        }
    }
    r->setColumnStretch(1, 1);
    // Both field columns (1 and 3) share the extra width equally. Column 2 holds only the second
    // label of row 2.
    r->setColumnStretch(3, 1);
    r->setColumnMinimumWidth(2, 0);

    QGroupBox* g = Grupo(pagina, Control::GrupoInformacionPlaca, "Información de la placa");
    auto* rg = new QVBoxLayout(g);
    auto* memo = new QPlainTextEdit(g);
    memo->setObjectName(Control::HistorialPlacas);
    memo->setReadOnly(true);
    memo->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    rg->addWidget(memo);
    // The grid first, then the history group with stretch 1, so the read-only text takes the rest
    // of the height.
    c->addLayout(r);
    c->addWidget(g, 1);
}
}

namespace {
// Ctrl+Tab y Ctrl+Mayús+Tab de Qt saltan las fichas apagadas pero no las que
// el modelo conectado oculta: se sigue, en el mismo sentido, hasta la
// siguiente a la vista.
void SaltaFichasOcultas(QTabWidget* fichas)
{
    // Shared so that the lambda, which holds a copy, keeps a previous index it can change. Because
    // this runs after all pages are added, the starting value is the current tab.
    auto anterior = std::make_shared<int>(fichas->currentIndex());
    QObject::connect(fichas, &QTabWidget::currentChanged, fichas, [fichas, anterior](int i) {
        const int n = fichas->count();
        if (i >= 0 && *anterior >= 0 && !fichas->isTabVisible(i)) {
            // Guesses the direction from the jump, wrapping around. With 10 tabs, going from 2 to
            // hidden 3 gives (3−2+10)%10=1, which is ≤5, so it moves forward. Going from 0 to 9
            // gives 9, which is >5, so it moves backward.
            const int paso = (i - *anterior + n) % n <= n / 2 ? 1 : -1;
            for (int j = (i + paso + n) % n; j != i; j = (j + paso + n) % n) {
                if (fichas->isTabVisible(j) && fichas->isTabEnabled(j)) {
                    // Changing the tab emits currentChanged again with a visible index. That
                    // nested call records the new previous index, so this one returns without
                    // doing it.
                    fichas->setCurrentIndex(j);
                    return;
                }
            }
        }
        *anterior = i;
    });
}
}

QTabWidget* CreaPageControl1(Programador& p, QWidget* padre)
{
    auto* fichas = new QTabWidget(padre);
    fichas->setObjectName(Control::Fichas);
    // Keeps the framed tab style rather than the document-mode look.
    fichas->setDocumentMode(false);
    PaginaServidor(fichas);
    PaginaEthernet(fichas);
    PaginaNTP(fichas);
    PaginaCuenta(fichas);
    PaginaBusDatos(fichas);
    PaginaSalidas(fichas);
    PaginaEntradas(fichas);
    PaginaCelular(fichas);
    PaginaWifi(p, fichas);
    PaginaPlaca(fichas);
    // Installed after every page exists, so the starting index and the count cover all ten tabs.
    SaltaFichasOcultas(fichas);
    return fichas;
}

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
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

#include "app/FlechasArribaAbajo.h"
#include "app/RejillaWifi.h"

namespace {
QString T(const char* texto) { return QString::fromUtf8(texto); }

// Ancho de un campo para n caracteres, con holgura para el marco.
int AnchoPara(const QWidget* w, int n) { return w->fontMetrics().horizontalAdvance(QLatin1Char('W')) * n + 16; }

// Ancho de un campo corto (números, cuentas hexadecimales) para n caracteres.
int AnchoCorto(const QWidget* w, int n) { return std::max(w->fontMetrics().horizontalAdvance(QLatin1Char('F')) * n + 18, 44); }

QLineEdit* Campo(QWidget* padre, const char* nombre, int maximo = 0, const char* muestra = nullptr)
{
    auto* e = new QLineEdit(padre);
    e->setObjectName(T(nombre));
    if (maximo > 0)
        e->setMaxLength(maximo);
    if (muestra != nullptr)
        e->setPlaceholderText(T(muestra));
    return e;
}

// Campo corto: no crece con la ventana.
QLineEdit* CampoCorto(QWidget* padre, const char* nombre, int maximo, const char* muestra = nullptr)
{
    QLineEdit* e = Campo(padre, nombre, maximo, muestra);
    e->setFixedWidth(AnchoCorto(e, std::max(maximo, 3) + 1));
    return e;
}

QLineEdit* CampoSecreto(QWidget* padre, const char* nombre, int maximo = 0)
{
    QLineEdit* e = Campo(padre, nombre, maximo);
    e->setEchoMode(QLineEdit::Password);
    return e;
}

QLabel* Etiqueta(QWidget* padre, const char* texto, QWidget* campo = nullptr)
{
    auto* l = new QLabel(T(texto), padre);
    l->setTextFormat(Qt::PlainText);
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

QLabel* Nota(QWidget* padre, const char* nombre, const char* texto)
{
    QLabel* l = Etiqueta(padre, texto);
    l->setObjectName(T(nombre));
    l->setWordWrap(true);
    QPalette gris = l->palette();
    gris.setColor(QPalette::WindowText, QColor(0x45, 0x5a, 0x64));
    l->setPalette(gris);
    return l;
}

QPushButton* Boton(QWidget* padre, const char* nombre, const char* texto, const char* pista = nullptr)
{
    auto* b = new QPushButton(T(texto), padre);
    b->setObjectName(T(nombre));
    b->setAutoDefault(false);
    if (pista != nullptr)
        b->setToolTip(T(pista));
    return b;
}

QGroupBox* Grupo(QWidget* padre, const char* nombre, const char* titulo)
{
    auto* g = new QGroupBox(T(titulo), padre);
    g->setObjectName(T(nombre));
    return g;
}

QRadioButton* Opcion(QWidget* padre, const char* nombre, const char* texto)
{
    auto* r = new QRadioButton(T(texto), padre);
    r->setObjectName(T(nombre));
    return r;
}

QCheckBox* Marca(QWidget* padre, const char* nombre, const char* texto)
{
    auto* c = new QCheckBox(T(texto), padre);
    c->setObjectName(T(nombre));
    return c;
}

// Botón de ojo junto a un campo secreto; su icono y su pista los pone OjosContrasena.
QToolButton* Ojo(QWidget* padre, const char* nombre)
{
    auto* b = new QToolButton(padre);
    b->setObjectName(T(nombre));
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
    explicit DespliegaAlPulsar(QComboBox* lista) : QObject(lista), lista_(lista) { lista->lineEdit()->installEventFilter(this); }

protected:
    bool eventFilter(QObject* objeto, QEvent* evento) override
    {
        if (evento->type() == QEvent::MouseButtonPress && lista_->isEnabled()) {
            lista_->showPopup();
            return true;
        }
        return QObject::eventFilter(objeto, evento);
    }

private:
    QComboBox* lista_;
};

QWidget* Pagina(QTabWidget* fichas, const char* nombre, const char* titulo)
{
    auto* pagina = new QWidget;
    pagina->setObjectName(T(nombre));
    fichas->addTab(pagina, T(titulo));
    return pagina;
}

struct BotonFicha {
    const char* nombre;
    const char* pista;
};

// "Leer Ficha" abajo a la izquierda y "Enviar Ficha" abajo a la derecha; lo
// que sobra de alto queda encima, salvo que la página ya lo reparta.
void BotonesFicha(QVBoxLayout* columna, QWidget* pagina, BotonFicha leer, BotonFicha enviar, bool empujar = true)
{
    if (empujar)
        columna->addStretch(1);
    auto* fila = new QHBoxLayout;
    QPushButton* l = Boton(pagina, leer.nombre, "Leer Ficha", leer.pista);
    QPushButton* e = Boton(pagina, enviar.nombre, "Enviar Ficha", enviar.pista);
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
    const char* grupo;
    const char* titulo;
    const char* servidor;
    const char* puerto;
    const char* enviar;
    const char* sia;
    const char* korva;
};

QGroupBox* GrupoServidor(QWidget* pagina, const NombresServidor& n)
{
    QGroupBox* g = Grupo(pagina, n.grupo, n.titulo);
    QGridLayout* r = Rejilla(g);
    QLineEdit* servidor = Campo(g, n.servidor);
    QLineEdit* puerto = CampoCorto(g, n.puerto, 5);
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
    r->addLayout(protocolos, 1, 1, 1, 4);
    r->setColumnStretch(1, 1);
    return g;
}

void PaginaServidor(QTabWidget* fichas)
{
    QWidget* pagina = Pagina(fichas, "Servidor", "Servidor");
    QVBoxLayout* c = Columna(pagina);
    c->addWidget(GrupoServidor(
        pagina, {"GroupBox1", "Servidor Principal", "LabeledEdit1", "LabeledEdit2", "Button2", "RadioButton1", "RadioButton2"}));
    c->addWidget(GrupoServidor(
        pagina, {"GroupBox3", "Servidor Respaldo", "LabeledEdit5", "LabeledEdit6", "Button4", "RadioButton3", "RadioButton4"}));
    c->addWidget(GrupoServidor(
        pagina,
        {"GroupBox4", "Servidor Alternativo", "LabeledEdit7", "LabeledEdit8", "Button5", "RadioButton5", "RadioButton6"}));

    QGroupBox* g = Grupo(pagina, "GBKeepAlive", "Conexión con el servidor");
    auto* fila = new QHBoxLayout(g);
    QLineEdit* keepAlive = CampoCorto(g, "LEKeepAlive", 5);
    auto* flechas = new FlechasArribaAbajo(keepAlive, 5, 32767, g);
    flechas->setObjectName(QStringLiteral("UDKeepAlive"));
    fila->addWidget(Etiqueta(g, "Tiempo Keep Alive", keepAlive));
    // Las flechas pegadas al campo, como una sola pieza.
    auto* pegados = new QHBoxLayout;
    pegados->setSpacing(1);
    pegados->addWidget(keepAlive);
    pegados->addWidget(flechas);
    fila->addLayout(pegados);
    fila->addWidget(Etiqueta(g, "segundos"));
    fila->addStretch(1);
    QPushButton* enviar = Boton(g, "BEnviarKeepAlive", "Enviar", "Programa solo el Tiempo Keep Alive");
    enviar->setMinimumWidth(90);
    fila->addWidget(enviar);
    c->addWidget(g);

    BotonesFicha(c, pagina, {"Button7", "Leer todos los valores ficha Servidor"},
                 {"Button6", "Programa todos los valores ficha Servidor"});
}

// --- Ethernet ---

void PaginaEthernet(QTabWidget* fichas)
{
    QWidget* pagina = Pagina(fichas, "Ethernet", "Ethernet");
    QVBoxLayout* c = Columna(pagina);
    QGroupBox* g = Grupo(pagina, "GroupBox5", "Configuración de Red");
    QGridLayout* r = Rejilla(g);
    r->addWidget(Marca(g, "CheckBox2", "DHCP"), 0, 0, 1, 2);
    struct Fila {
        const char* nombre;
        const char* etiqueta;
        const char* muestra;
    };
    static const Fila filas[] = {
        {"LabeledEdit9", "Dirección IP", "Nombre o Direcciòn IP"},
        {"LabeledEdit10", "Puerta de Enlace", "192.168.15.254"},
        {"LabeledEdit11", "DNS Principal", "8.8.8.8"},
        {"LabeledEdit12", "DNS Secundario", "8.8.4.4"},
        {"LabeledEdit13", "Mascara de Subred", "255.255.255.0"},
    };
    int i = 1;
    for (const Fila& f : filas) {
        QLineEdit* e = Campo(g, f.nombre, 0, f.muestra);
        e->setMinimumWidth(AnchoPara(e, 16));
        e->setMaximumWidth(AnchoPara(e, 26));
        FilaConEtiqueta(r, i, 0, g, f.etiqueta, e);
        ++i;
    }
    r->setColumnStretch(2, 1);
    c->addWidget(g);
    BotonesFicha(c, pagina, {"Button9", "Leer todos los valores ficha Red"}, {"Button8", "Programa todos los valores ficha Red"});
}

// --- NTP ---

void PaginaNTP(QTabWidget* fichas)
{
    QWidget* pagina = Pagina(fichas, "NTP", "NTP");
    QVBoxLayout* c = Columna(pagina);
    QGroupBox* g = Grupo(pagina, "GroupBox6", "Servidor de Tiempo");
    QGridLayout* r = Rejilla(g);
    QLineEdit* servidor = Campo(g, "LabeledEdit14");
    FilaConEtiqueta(r, 0, 0, g, "Servidor de Tiempo", servidor);
    // El puerto del servidor de tiempo no se usa: existe, oculto.
    QLineEdit* puerto = CampoCorto(g, "LabeledEdit15", 0);
    QLabel* etiquetaPuerto = Etiqueta(g, "Puerto", puerto);
    r->addWidget(etiquetaPuerto, 0, 2);
    r->addWidget(puerto, 0, 3);
    puerto->hide();
    etiquetaPuerto->hide();
    // Editable para poder mostrar una zona que llega de la placa y no está en
    // la lista, pero sin teclear en ella: la zona se elige de la lista.
    auto* zona = new QComboBox(g);
    zona->setObjectName(QStringLiteral("ComboBox1"));
    zona->setEditable(true);
    zona->setInsertPolicy(QComboBox::NoInsert);
    zona->lineEdit()->setReadOnly(true);
    new DespliegaAlPulsar(zona);
    zona->setMaxVisibleItems(20);
    FilaConEtiqueta(r, 1, 0, g, "Zona Horaria.", zona);
    r->setColumnStretch(1, 1);
    c->addWidget(g);
    BotonesFicha(c, pagina, {"Button11", "Leer todos los valores ficha NTP"},
                 {"Button10", "Programa todos los valores ficha NTP"});
}

// --- Cuenta ---

void PaginaCuenta(QTabWidget* fichas)
{
    QWidget* pagina = Pagina(fichas, "Cuenta", "Cuenta");
    QVBoxLayout* c = Columna(pagina);
    QGroupBox* g = Grupo(pagina, "GroupBox7", "Cuenta");
    QGridLayout* r = Rejilla(g);
    QLineEdit* cuenta = CampoCorto(g, "LabeledEdit16", 4, "FFFF");
    FilaConEtiqueta(r, 0, 0, g, "Cuenta", cuenta, Qt::AlignLeft);
    QLineEdit* codigo = CampoSecreto(g, "LECodigoVerificacion", 9);
    codigo->setFixedWidth(AnchoPara(codigo, 12));
    auto* conOjo = new QHBoxLayout;
    conOjo->setSpacing(2);
    conOjo->addWidget(codigo);
    conOjo->addWidget(Ojo(g, "SpeedButton3"));
    conOjo->addStretch(1);
    r->addWidget(Etiqueta(g, "Código de Verificación para programación", codigo), 1, 0);
    r->addLayout(conOjo, 1, 1);
    r->addWidget(Marca(g, "CBCuenta", "Partición 1 siempre reporta con esta cuenta"), 2, 0, 1, 2);
    r->setColumnStretch(1, 1);
    c->addWidget(g);
    BotonesFicha(c, pagina, {"Button13", "Leer todos los valores ficha Cuenta"},
                 {"BeFP3", "Programar todos los valores ficha Cuenta"});
}

// --- Bus de Datos ---

void PaginaBusDatos(QTabWidget* fichas)
{
    QWidget* pagina = Pagina(fichas, "BusDatos", "Bus de Datos");
    QVBoxLayout* c = Columna(pagina);

    QGroupBox* teclado = Grupo(pagina, "GBTecladoBus", "Teclado");
    QGridLayout* rt = Rejilla(teclado);
    QLineEdit* direccion = CampoCorto(teclado, "LETecladoHW", 2, "17");
    FilaConEtiqueta(rt, 0, 0, teclado, "Dirección del teclado HW", direccion, Qt::AlignLeft);
    rt->addWidget(Nota(teclado, "LblTecladoHW",
                       "Paneles Honeywell Vista 48: direcciones 17 a 23. Otros paneles pueden usar otra dirección."),
                  1, 0, 1, 3);
    rt->setColumnStretch(2, 1);
    c->addWidget(teclado);

    QGroupBox* particiones = Grupo(pagina, "GBParticionesBus", "Cuentas por partición");
    QGridLayout* rp = Rejilla(particiones);
    rp->setHorizontalSpacing(10);
    // Dos columnas: particiones 2 a 5 y 6 a 8.
    for (int n = 2; n <= 8; ++n) {
        const QByteArray nombre = "LECuentaP" + QByteArray::number(n);
        const QByteArray etiqueta = "Cuenta partición " + QByteArray::number(n);
        QLineEdit* e = CampoCorto(particiones, nombre.constData(), 4, "FFFF");
        const int fila = (n - 2) % 4;
        const int col = (n - 2) / 4 * 3;
        FilaConEtiqueta(rp, fila, col, particiones, etiqueta.constData(), e);
    }
    rp->setColumnMinimumWidth(2, 40);
    rp->setColumnStretch(5, 1);
    rp->addWidget(Nota(particiones, "LblParticionesBus",
                       "La partición 1 usa la cuenta de la ficha Cuenta. Deje vacías las particiones que no se usen."),
                  4, 0, 1, 6);
    c->addWidget(particiones);

    BotonesFicha(c, pagina, {"BLeerBus", "Leer todos los valores ficha Bus de Datos"},
                 {"BEnviarBus", "Programar todos los valores ficha Bus de Datos"});
}

// --- Salidas (nunca visible; sus valores viajan en los archivos) ---

void PaginaSalidas(QTabWidget* fichas)
{
    QWidget* pagina = Pagina(fichas, "Salidas", "Salidas");
    QVBoxLayout* c = Columna(pagina);
    QGroupBox* g = Grupo(pagina, "GroupBox13", "Codigos de reporte al accionar las salidas");
    QGridLayout* r = Rejilla(g);
    QLineEdit* s1 = CampoCorto(g, "LabeledEdit27", 0);
    QLineEdit* s2 = CampoCorto(g, "LabeledEdit28", 0);
    FilaConEtiqueta(r, 0, 0, g, "Codigo Salida 1", s1);
    FilaConEtiqueta(r, 1, 0, g, "Codigo Salida 2", s2);
    r->setColumnStretch(2, 1);
    c->addWidget(g);
    c->addStretch(1);
}

// --- Entradas ---

QGroupBox* GrupoEntrada(QWidget* pagina, const char* grupo, const char* titulo, const char* codigo, const char* particion,
                        const char* zona)
{
    QGroupBox* g = Grupo(pagina, grupo, titulo);
    QGridLayout* r = Rejilla(g);
    QLineEdit* ec = CampoCorto(g, codigo, 3);
    QLineEdit* ep = CampoCorto(g, particion, 2);
    QLineEdit* ez = CampoCorto(g, zona, 3);
    FilaConEtiqueta(r, 0, 0, g, "Código de Reporte", ec);
    FilaConEtiqueta(r, 1, 0, g, "Partición", ep);
    FilaConEtiqueta(r, 2, 0, g, "Zona", ez);
    r->setColumnStretch(2, 1);
    return g;
}

void PaginaEntradas(QTabWidget* fichas)
{
    QWidget* pagina = Pagina(fichas, "Entradas", "Entradas");
    QVBoxLayout* c = Columna(pagina);
    auto* fila = new QHBoxLayout;
    fila->setSpacing(10);
    fila->addWidget(GrupoEntrada(pagina, "GroupBox14", "Entrada 1", "LabeledEdit29", "LabeledEdit30", "LabeledEdit31"));
    fila->addWidget(GrupoEntrada(pagina, "GroupBox15", "Entrada 2", "LabeledEdit32", "LabeledEdit33", "LabeledEdit34"));
    c->addLayout(fila);
    BotonesFicha(c, pagina, {"Button19", nullptr}, {"Button20", nullptr});
}

// --- Celular ---

QGroupBox* GrupoApn(QWidget* pagina, const char* grupo, const char* titulo, const char* apn, const char* usuario,
                    const char* clave)
{
    QGroupBox* g = Grupo(pagina, grupo, titulo);
    QGridLayout* r = Rejilla(g);
    QLineEdit* ea = Campo(g, apn);
    QLineEdit* eu = Campo(g, usuario);
    // Tapada siempre, sin botón de ojo.
    QLineEdit* ec = CampoSecreto(g, clave);
    FilaConEtiqueta(r, 0, 0, g, titulo, ea);
    FilaConEtiqueta(r, 1, 0, g, "Usuario", eu);
    FilaConEtiqueta(r, 2, 0, g, "Contraseña", ec);
    r->setColumnStretch(1, 1);
    return g;
}

void PaginaCelular(QTabWidget* fichas)
{
    QWidget* pagina = Pagina(fichas, "Celular", "Celular");
    QVBoxLayout* c = Columna(pagina);
    auto* fila = new QHBoxLayout;
    fila->setSpacing(10);
    fila->addWidget(GrupoApn(pagina, "GroupBox8", "APN 1", "LabeledEdit17", "LabeledEdit18", "LabeledEdit19"));
    fila->addWidget(GrupoApn(pagina, "GroupBox9", "APN 2", "LabeledEdit20", "LabeledEdit21", "LabeledEdit22"));
    c->addLayout(fila);
    // Casilla que la placa no usa; se conserva oculta.
    Marca(pagina, "CBGSM", "Modulo celular activo")->hide();
    BotonesFicha(c, pagina, {"Button1", nullptr}, {"Button12", nullptr});
}

// --- Wifi ---

struct NombresRed {
    const char* grupo;
    const char* titulo;
    const char* ssid;
    const char* clave;
    const char* etiquetaClave;
    const char* ojo;
    const char* probar;
    const char* enviar;
    const char* pistaEnviar;
    const char* resultado;
};

QGroupBox* GrupoRed(QWidget* pagina, const NombresRed& n)
{
    QGroupBox* g = Grupo(pagina, n.grupo, n.titulo);
    QGridLayout* r = Rejilla(g);
    QLineEdit* ssid = Campo(g, n.ssid);
    QLineEdit* clave = CampoSecreto(g, n.clave);
    FilaConEtiqueta(r, 0, 0, g, "SSID", ssid);
    FilaConEtiqueta(r, 1, 0, g, n.etiquetaClave, clave);
    r->addWidget(Ojo(g, n.ojo), 1, 2);
    // Misma columna de etiquetas en los dos grupos, aunque sus rótulos difieran.
    r->setColumnMinimumWidth(0, g->fontMetrics().horizontalAdvance(QStringLiteral("Constraseña")) + 6);

    QPushButton* probar =
        Boton(g, n.probar, "Probar Conexión", "La placa prueba la red guardada. Si cambió la red, primero envíela.");
    probar->setEnabled(false);
    QPushButton* enviar = Boton(g, n.enviar, "Enviar", n.pistaEnviar);
    auto* botones = new QHBoxLayout;
    botones->addWidget(probar);
    botones->addStretch(1);
    botones->addWidget(enviar);
    r->addLayout(botones, 2, 0, 1, 3);

    auto* resultado = new QLabel(g);
    resultado->setObjectName(T(n.resultado));
    resultado->setTextFormat(Qt::PlainText);
    resultado->setWordWrap(true);
    QFont negrita(QStringLiteral("DejaVu Sans"));
    negrita.setBold(true);
    resultado->setFont(negrita);
    QPalette marino = resultado->palette();
    marino.setColor(QPalette::WindowText, QColor(0, 0, 128));
    resultado->setPalette(marino);
    resultado->setMinimumHeight(resultado->fontMetrics().lineSpacing() * 2);
    resultado->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    r->addWidget(resultado, 3, 0, 1, 3);
    r->setColumnStretch(1, 1);
    return g;
}

void PaginaWifi(Programador& p, QTabWidget* fichas)
{
    QWidget* pagina = Pagina(fichas, "Wifi", "Wifi");
    QVBoxLayout* c = Columna(pagina);
    auto* fila = new QHBoxLayout;
    fila->setSpacing(10);

    auto* redes = new QVBoxLayout;
    redes->addWidget(
        GrupoRed(pagina,
                 {"GroupBox10", "Red Wifi Principal", "LESSID1", "LEPSWSSID1", "Constraseña", "SpeedButton1", "Button25",
                  "Button26", "Programa solo la red Wifi principal (SSID y contraseña)", "LblTestWifi1"}));
    redes->addWidget(
        GrupoRed(pagina,
                 {"GroupBox11", "Red Wifi Secundaria", "LESSID2", "LEPSWSSID2", "Contraseña", "SpeedButton2", "Button27",
                  "Button28", "Programa solo la red Wifi secundaria (SSID y contraseña)", "LblTestWifi2"}));
    redes->addStretch(1);
    fila->addLayout(redes, 1);

    QGroupBox* g = Grupo(pagina, "GroupBox12", "Redes Wifi Disponibles");
    auto* r = new QVBoxLayout(g);
    r->setSpacing(6);
    auto* rejilla = new RejillaWifi(p, g);
    rejilla->setObjectName(QStringLiteral("StringGrid1"));
    // Títulos sobre las columnas de 200 y 120 píxeles de la rejilla.
    auto* titulos = new QHBoxLayout;
    titulos->setSpacing(0);
    QFont grande(QStringLiteral("DejaVu Sans"));
    grande.setBold(true);
    grande.setPointSizeF(grande.pointSizeF() * 1.15);
    const auto titulo = [&](const char* nombre, const char* texto, int ancho) {
        QLabel* l = Etiqueta(g, texto);
        l->setObjectName(T(nombre));
        l->setFont(grande);
        l->setFixedWidth(ancho);
        l->setIndent(4);
        titulos->addWidget(l);
    };
    titulo("Label1", "SSID", 200);
    titulo("Label2", "Señal", 120);
    titulos->addStretch(1);
    r->addLayout(titulos);
    rejilla->setMinimumWidth(200 + 120 + 22);
    r->addWidget(rejilla, 1);
    r->addWidget(Opcion(g, "RadioButton7", "Selección de Red Wifi Principal"));
    r->addWidget(Opcion(g, "RadioButton8", "Selección de Red Wifi Secundaria"));
    auto* botones = new QHBoxLayout;
    botones->addWidget(Boton(g, "Button14", "Buscar Redes"));
    botones->addStretch(1);
    botones->addWidget(Boton(g, "Button21", "Borrar Redes"));
    r->addLayout(botones);
    fila->addWidget(g, 0);

    c->addLayout(fila, 1);
    BotonesFicha(c, pagina, {"Button15", nullptr}, {"Button16", nullptr}, false);
}

// --- Placa (solo lectura) ---

void PaginaPlaca(QTabWidget* fichas)
{
    QWidget* pagina = Pagina(fichas, "Placa", "Placa");
    QVBoxLayout* c = Columna(pagina);
    auto* r = new QGridLayout;
    r->setHorizontalSpacing(8);
    r->setVerticalSpacing(6);
    struct Fila {
        const char* nombre;
        const char* etiqueta;
        int fila;
        int col;
    };
    static const Fila filas[] = {
        {"LabeledEdit3", "Modelo Placa:", 0, 0},     {"LabeledEdit4", "Tipo  Placa:", 0, 2},
        {"LabeledEdit35", "Serie Quorel:", 1, 0},    {"LESerieKORVA", "Serie KORVA:", 1, 2},
        {"LabeledEdit37", "Mac Address Lan:", 2, 0},
    };
    for (const Fila& f : filas) {
        QLineEdit* e = Campo(pagina, f.nombre);
        e->setReadOnly(true);
        FilaConEtiqueta(r, f.fila, f.col, pagina, f.etiqueta, e);
    }
    r->setColumnStretch(1, 1);
    r->setColumnStretch(3, 1);
    r->setColumnMinimumWidth(2, 0);

    QGroupBox* g = Grupo(pagina, "GroupBox16", "Información de la placa");
    auto* rg = new QVBoxLayout(g);
    auto* memo = new QPlainTextEdit(g);
    memo->setObjectName(QStringLiteral("MemoPlaca"));
    memo->setReadOnly(true);
    memo->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    rg->addWidget(memo);
    c->addLayout(r);
    c->addWidget(g, 1);
}
}

QTabWidget* CreaPageControl1(Programador& p, QWidget* padre)
{
    auto* fichas = new QTabWidget(padre);
    fichas->setObjectName(QStringLiteral("PageControl1"));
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
    return fichas;
}

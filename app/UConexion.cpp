/*
 * Builds a read-only help window from one HTML string. Static tables of LED states and red-LED
 * error texts pass through small helpers that escape each text and wrap it as a heading,
 * paragraph, ordered list or table. TextoAyuda joins these in section order and ends with the
 * keyboard help. The constructor only creates the text view, loads that HTML once and centers the
 * window. Because TextoAyuda is static, the same text can also be built without a window.
 */
#include "app/UConexion.h"

#include <QTextEdit>
#include <QVBoxLayout>

#include <iterator>

#include "app/Atajos.h"
#include "app/CentraVentana.h"
#include "base/Controles.h"

namespace {

// Errores del LED rojo, por cantidad de destellos.
const char* const ErroresEthernet[] = {
    "Módulo Ethernet",
    "Configuración IP",
    "Error Conexión A Servidor Principal",
    "Error Conexión A Servidor Secundario",
    "Error Conexión A Servidor Alternativo",
    "Error ACK Servidor Principal",
    "Error ACK Servidor Secundario",
    "Error ACK Servidor Alternativo",
    "Error actualización por OTA",
};

// The position of an entry is its flash count: TablaErrores shows entry i as i + 1 flashes. Here
// the first entry is 1 flash and the last is 14; in the Ethernet table the last is 9. Inserting or
// reordering entries changes the count shown for every later error.
const char* const ErroresWifi[] = {
    "Falla de comunicación con Módulo Ethernet",
    "Falla de comunicación con Módulo Wifi",
    "Error de Configuración IP módulo Ethernet",
    "Error Conexión A Servidor Principal",
    "Error Conexión A Servidor Secundario",
    "Error Conexión A Servidor Alternativo",
    "SSID 1",
    "SSID 2",
    "Pérdida de señal de Wifi",
    "Error módulo Wifi",
    "Error ACK Servidor Principal",
    "Error ACK Servidor Secundario",
    "Error ACK Servidor Alternativo",
    "Error actualización por OTA",
};

// One LED pattern and what it means, both as UTF-8 literals. They are HTML-escaped only when
// TextoAyuda builds the text.
struct Led {
    const char* estado;
    const char* significado;
};

// Kept in display order; TextoAyuda turns each entry into one bullet item, with the state in bold
// before its meaning.
const Led Leds[] = {
    {"Rojo y verde destellando rápido", "Error en el cable de red."},
    {"Rojo y verde encendidos fijos", "Se está actualizando el firmware. No corte la alimentación de la placa."},
    {"Rojo destellando", "Hay un error; cuente los destellos y búsquelo en las tablas de abajo."},
    {"Rojo apagado", "Sin errores."},
    {"Verde destellando", "Conectando con los servidores."},
    {"Verde encendido fijo", "Conectado al servidor principal o a los servidores configurados; funcionamiento normal."},
    {"Verde encendido con apagones cortos", "Reenviando eventos a los servidores."},
};

// The text is escaped before it is wrapped, so a < or & in a title shows literally instead of
// becoming markup; Parrafo does the same for paragraphs.
QString Titulo(const QString& texto) { return QStringLiteral("<h3>%1</h3>").arg(texto.toHtmlEscaped()); }

QString Parrafo(const QString& texto) { return QStringLiteral("<p>%1</p>").arg(texto.toHtmlEscaped()); }

// The viewer numbers the items through the ol tag, so the literals carry no numbers. An empty
// etiqueta gives the list alone; otherwise the label comes first as its own escaped paragraph.
// Both the label and the items are read as UTF-8 so accented literals keep their characters.
QString Lista(const char* etiqueta, std::initializer_list<const char*> elementos)
{
    QString html = QStringLiteral("<ol>");
    for (const char* e : elementos)
        html += QStringLiteral("<li>%1</li>").arg(QString::fromUtf8(e).toHtmlEscaped());
    html += QStringLiteral("</ol>");
    return QString::fromUtf8(etiqueta).isEmpty() ? html : Parrafo(QString::fromUtf8(etiqueta)) + html;
}

// cantidad must not exceed the number of entries in textos, or the loop reads past the array. Rows
// are numbered from 1, so row 1 shows textos[0] and row cantidad shows the last entry.
QString TablaErrores(const QString& titulo, const char* const* textos, int cantidad)
{
    QString html = Titulo(titulo);
    html += QStringLiteral("<table border=\"1\" cellspacing=\"0\" cellpadding=\"3\">"
                           "<tr><th>Destellos</th><th>Error</th></tr>");
    for (int i = 0; i < cantidad; ++i)
        html += QStringLiteral("<tr><td align=\"center\">%1</td><td>%2</td></tr>")
                    .arg(i + 1)
                    .arg(QString::fromUtf8(textos[i]).toHtmlEscaped());
    return html + QStringLiteral("</table>");
}

}  // namespace

// Qt::Window makes this a separate top-level window even when it has a parent, instead of a child
// drawn inside that parent.
TFConexion::TFConexion(QWidget* padre) : QWidget(padre, Qt::Window)
{
    setObjectName(Control::VentanaConexion);
    setWindowTitle(QStringLiteral("C"));
    resize(531, 498);

    RichEdit1 = new QTextEdit(this);
    RichEdit1->setObjectName(Control::TextoConexion);
    RichEdit1->setReadOnly(true);
    // The vertical scroll bar is always on and the horizontal one off, so long lines wrap to the
    // window width instead of scrolling sideways.
    RichEdit1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    RichEdit1->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // The HTML is loaded only once, here; nothing refreshes it later.
    RichEdit1->setHtml(TextoAyuda());

    auto* capa = new QVBoxLayout(this);
    capa->setContentsMargins(0, 0, 0, 0);
    capa->addWidget(RichEdit1);

    // Called after resize so the window is centered using its final size.
    CentraEnPantalla(*this);
}

// Section numbers are typed into the headings themselves, so inserting a section means renumbering
// every later title by hand.
QString TFConexion::TextoAyuda()
{
    QString html;
    html += Titulo(QStringLiteral("Conexión de la placa con el programa"));
    html += Parrafo(QStringLiteral("Hay dos formas de programar una placa: buscándola en la red (Buscar Placa) o por conexión "
                                   "directa a la PC."));

    html += Titulo(QStringLiteral("1. Programar buscando la placa"));
    html += Lista("Se necesita:",
                  {"Una PC conectada a una red con DHCP.", "La placa conectada con su cable de red a la misma red.",
                   "Una fuente de alimentación de 12 V 1 A para la placa."});
    html += Lista("Pasos:",
                  {"Abra el Programador Quorel.", "Alimente la placa y espere a que el LED verde quede encendido fijo.",
                   "Presione \"Buscar Placa\".",
                   "En \"Red a buscar:\" elija la red en la que está la placa y presione \"Buscar tarjetas\".",
                   "Haga doble clic sobre la placa en la lista, o selecciónela y presione \"Conectar\".",
                   "Cuando el programa indique que la placa está conectada, configúrela.",
                   "Presione \"Desconectar Placa\". La placa se reinicia con la programación nueva."});

    html += Titulo(QStringLiteral("2. Programar por conexión directa"));
    html += Lista("Se necesita:",
                  {"Una PC con la dirección IP fija 192.168.15.150.",
                   "La placa conectada con su cable de red a la PC o al mismo switch que la PC.",
                   "Una fuente de alimentación de 12 V 1 A para la placa."});
    html += Lista("Pasos:",
                  {"Abra el Programador Quorel.",
                   "Alimente la placa y espere a que el programa indique que la placa está conectada.", "Configure la placa.",
                   "Cierre el programa. La placa sale del modo de programación y se reinicia con su "
                   "configuración."});

    html += Titulo(QStringLiteral("3. Indicaciones de los LED de la placa"));
    html += QStringLiteral("<ul>");
    for (const Led& led : Leds)
        html += QStringLiteral("<li><b>%1:</b> %2</li>")
                    .arg(QString::fromUtf8(led.estado).toHtmlEscaped(), QString::fromUtf8(led.significado).toHtmlEscaped());
    html += QStringLiteral("</ul>");

    html += Titulo(QStringLiteral("4. Errores indicados por el LED rojo"));
    html += Parrafo(QStringLiteral("El LED rojo destella una cantidad de veces, hace una pausa y repite. La cantidad de "
                                   "destellos indica el error:"));
    // std::size passes each array's real length, so adding an error text adds its table row
    // without touching this call.
    html += TablaErrores(QStringLiteral("Placas Ethernet"), ErroresEthernet, int(std::size(ErroresEthernet)));
    html += TablaErrores(QStringLiteral("Placas Wifi"), ErroresWifi, int(std::size(ErroresWifi)));

    html += Titulo(QStringLiteral("5. Teclado"));
    html += Parrafo(QStringLiteral("Todo el programa se maneja también sin ratón:"));
    // The keyboard section is appended exactly as AyudaTeclado returns it; it does not go through
    // the escaping helpers.
    html += AyudaTeclado();
    return html;
}

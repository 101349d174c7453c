/*
 * Holds one static table of keyboard shortcuts, in which each entry joins a menu action name, its
 * key sequence and a description for the help. The menu reads the keys from AtajosVentana.
 * AyudaTeclado turns the same table into an HTML list and adds fixed lines for Alt, Tab and
 * Ctrl+Tab, so the help text and the real keys come from a single source. Standard keys depend on
 * the platform Qt runs on.
 */
#include "app/Atajos.h"

#include "base/Controles.h"

namespace {
// La del escritorio; si el escritorio no tiene ninguna para esa orden, la de siempre.
QKeySequence Estandar(QKeySequence::StandardKey clave, QKeySequence deSiempre)
{
    // keyBindings gives an empty list when the platform has no binding for that command; the first
    // entry is the main one.
    const QList<QKeySequence> teclas = QKeySequence::keyBindings(clave);
    return teclas.isEmpty() ? deSiempre : teclas.first();
}
}

// The local static is built once, on the first call, and the returned reference stays valid until
// the program ends. Open, Save, Find and HelpContents take the platform's binding directly, which
// may be empty. Only Quit goes through Estandar and falls back to Ctrl+Q.
const QList<Atajo>& AtajosVentana()
{
    // Las estándar donde el escritorio tiene una; el resto, letras que no usa
    // ningún campo de texto (Ctrl+K, Ctrl+U... borran en un QLineEdit).
    static const QList<Atajo> atajos = {
        {Control::MenuAbrir, QKeySequence(QKeySequence::Open), "Abrir una configuración (.qrl)"},
        {Control::MenuGuardar, QKeySequence(QKeySequence::Save), "Guardar la configuración"},
        {Control::MenuExportar, QKeySequence(Qt::CTRL | Qt::Key_E), "Exportar para otro equipo"},
        {Control::MenuSalir, Estandar(QKeySequence::Quit, QKeySequence(Qt::CTRL | Qt::Key_Q)), "Salir del programa"},
        {Control::MenuBuscarPlaca, QKeySequence(QKeySequence::Find), "Buscar Placa"},
        {Control::MenuDesconectarPlaca, QKeySequence(Qt::CTRL | Qt::Key_D), "Desconectar Placa"},
        {Control::MenuLecturaGlobal, QKeySequence(Qt::CTRL | Qt::Key_L), "Lectura Global: leer toda la placa"},
        {Control::MenuProgramacionGlobal, QKeySequence(Qt::CTRL | Qt::Key_P), "Programación Global: programar toda la placa"},
        {Control::MenuDetener, QKeySequence(Qt::Key_Escape), "Detener la secuencia en curso"},
        {Control::MenuActividad, QKeySequence(Qt::CTRL | Qt::Key_J), "Ver la actividad"},
        {Control::MenuCompararPlaca, QKeySequence(Qt::CTRL | Qt::Key_M), "Comparar con la placa"},
        {Control::MenuProgramarVarias, QKeySequence(Qt::CTRL | Qt::Key_T), "Programar varias placas"},
        {Control::MenuHistorial, QKeySequence(Qt::CTRL | Qt::Key_H), "Historial"},
        {Control::MenuConexion, QKeySequence(QKeySequence::HelpContents), "Esta ayuda (Conexión)"},
    };
    return atajos;
}

// NativeText writes the key the way the platform shows it, for example "Ctrl+O" on most desktops
// or symbols on macOS.
QString TextoTecla(const QKeySequence& tecla) { return tecla.toString(QKeySequence::NativeText); }

QString AyudaTeclado()
{
    QString html = QStringLiteral("<ul>");
    // Both the key text and the description are escaped, so a '<' or '&' cannot break the list.
    // The descriptions are UTF-8 literals, which is why fromUtf8 is used.
    for (const Atajo& a : AtajosVentana())
        html += QStringLiteral("<li><b>%1</b>: %2</li>")
                    .arg(TextoTecla(a.tecla).toHtmlEscaped(), QString::fromUtf8(a.que).toHtmlEscaped());
    html += QStringLiteral("<li><b>Alt</b> y la letra subrayada: abre un menú o elige una opción</li>"
                           "<li><b>Tab</b> y <b>Mayús+Tab</b>: de un control al siguiente o al anterior</li>"
                           "<li><b>Ctrl+Tab</b> y <b>Ctrl+Mayús+Tab</b>: a la ficha siguiente o a la anterior</li>"
                           "</ul>");
    return html;
}

/*
 * A standalone window that shows the program's fixed terms-of-use text in a read-only box filling
 * the whole window. The text is built at compile time from the version and date macros and set
 * once in the constructor. The window is centred on the screen when it is created.
 */
#include "app/UAcercade.h"

#include <QPlainTextEdit>
#include <QVBoxLayout>

#include "app/CentraVentana.h"
#include "base/Controles.h"
#include "base/VersionPrograma.h"

// The Qt::Window flag makes this a separate top-level window even though it has a parent, and the
// parent still owns and deletes it.
TFAcercade::TFAcercade(QWidget* padre) : QWidget(padre, Qt::Window)
{
    setObjectName(Control::VentanaAcercaDe);
    setWindowTitle(QStringLiteral("Acerca del programa"));
    resize(635, 299);

    MemoAcercade = new QPlainTextEdit(this);
    MemoAcercade->setObjectName(Control::TextoAcercaDe);
    MemoAcercade->setReadOnly(true);
    // The vertical bar is always shown and the horizontal one is off. QPlainTextEdit wraps at the
    // widget width by default, so long paragraphs wrap instead of scrolling sideways.
    MemoAcercade->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    MemoAcercade->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // The text is set once, so the version shown is the one built in.
    MemoAcercade->setPlainText(TextoAcercade());

    auto* capa = new QVBoxLayout(this);
    // Zero margins let the text box fill the window edge to edge.
    capa->setContentsMargins(0, 0, 0, 0);
    capa->addWidget(MemoAcercade);

    // Called after resize, so the window is centred at its final 635×299 size.
    CentraEnPantalla(*this);
}

// This is static, so the text can be read without creating the window.
QString TFAcercade::TextoAcercade()
{
    // The macros are joined to the adjacent literals at compile time, so they must expand to
    // string literals. Sections are separated by an empty line.
    return QStringLiteral("Programador Quorel " QUOREL_VERSION " - Condiciones de uso\n"
                          "Versión " QUOREL_VERSION " - " QUOREL_FECHA_LEGIBLE "\n"
                          "\n"
                          "Este programa y su documentación son propiedad del fabricante de los comunicadores Quorel "
                          "y están protegidos por las leyes de propiedad intelectual. Al instalar o usar el programa "
                          "usted acepta las condiciones siguientes.\n"
                          "\n"
                          "1. Concesión de uso\n"
                          "Se le concede un derecho de uso no exclusivo e intransferible del programa, sin costo, con el "
                          "único fin de configurar, leer y programar comunicadores IP Quorel. Puede instalarlo en los "
                          "equipos que necesite para ese fin.\n"
                          "\n"
                          "2. Restricciones\n"
                          "No puede vender, alquilar ni sublicenciar el programa, ni modificarlo, descompilarlo o "
                          "desensamblarlo, salvo en la medida en que la ley aplicable lo permita expresamente. No puede "
                          "usarlo para acceder a comunicadores sobre los que no tenga autorización del propietario de la "
                          "instalación.\n"
                          "\n"
                          "3. Propiedad\n"
                          "El programa se licencia, no se vende. El fabricante conserva todos los derechos sobre el "
                          "programa, sus copias, marcas, logotipos y documentación. Estas condiciones no le transfieren "
                          "ningún derecho de propiedad.\n"
                          "\n"
                          "4. Garantía y responsabilidad\n"
                          "El programa se entrega \"tal cual\", sin garantías de ningún tipo, expresas o implícitas. El "
                          "instalador es responsable de comprobar que la configuración programada en cada comunicador es "
                          "correcta y de probar el reporte a la central de monitoreo. En ningún caso el fabricante será "
                          "responsable de daños directos o indirectos, pérdida de eventos, de datos o de servicio "
                          "derivados del uso o de la imposibilidad de uso del programa.\n"
                          "\n"
                          "5. Terminación\n"
                          "Este derecho de uso termina automáticamente si usted incumple cualquiera de estas condiciones. "
                          "Al terminar, debe dejar de usar el programa y eliminar todas sus copias.\n");
}

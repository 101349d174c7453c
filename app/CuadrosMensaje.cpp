/*
 * Sends every message box through Muestra, which first checks one process-wide script. When
 * answers are queued or a default answer is set, the box is recorded and answered without being
 * shown. Otherwise a real QMessageBox is built and run with exec. Informa and Pregunta only fill
 * in a Mostrado with their buttons and icon.
 */
#include "app/CuadrosMensaje.h"

namespace {
struct Guion {
    QList<QMessageBox::StandardButton> siguientes;
    QMessageBox::StandardButton porOmision = QMessageBox::NoButton;
    QList<CuadrosMensaje::Mostrado> mostrados;
};

Guion& ElGuion()
{
    // A function-local static shared by all callers for the whole run; only Reinicia empties it.
    static Guion guion;
    return guion;
}
}

QMessageBox::StandardButton CuadrosMensaje::Muestra(QWidget* padre, const Mostrado& cuadro)
{
    Guion& g = ElGuion();
    if (!g.siguientes.isEmpty() || g.porOmision != QMessageBox::NoButton) {
        g.mostrados.append(cuadro);
        // Queued answers are used first, in order, and the default only after the queue is empty.
        // With queue [No] and default Yes, the first box gets No and every later box gets Yes.
        return g.siguientes.isEmpty() ? g.porOmision : g.siguientes.takeFirst();
    }
    // Los textos llevan CR LF entre líneas; en pantalla cada CR LF es un salto.
    QString visible = cuadro.texto;
    // "uno\r\ndos" is shown as "uno\ndos", one line break per CR LF.
    visible.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    QMessageBox caja(cuadro.icono, cuadro.titulo, visible, cuadro.botones, padre);
    caja.setDefaultButton(cuadro.porOmision);
    // Escape equivale a No en las preguntas, como cerrar el cuadro.
    if (cuadro.botones.testFlag(QMessageBox::No))
        caja.setEscapeButton(QMessageBox::No);
    // exec returns the standard button that was clicked, as an int.
    return QMessageBox::StandardButton(caja.exec());
}

void CuadrosMensaje::Informa(QWidget* padre, const QString& titulo, const QString& texto)
{
    Muestra(padre, {titulo, texto, QMessageBox::Information, QMessageBox::Ok, QMessageBox::Ok});
}

bool CuadrosMensaje::Pregunta(QWidget* padre, const QString& titulo, const QString& texto, QMessageBox::Icon icono,
                              QMessageBox::StandardButton porOmision)
{
    const Mostrado cuadro{titulo, texto, icono, QMessageBox::Yes | QMessageBox::No, porOmision};
    return Muestra(padre, cuadro) == QMessageBox::Yes;
}

void CuadrosMensaje::PonSiguienteRespuesta(QMessageBox::StandardButton respuesta) { ElGuion().siguientes.append(respuesta); }

void CuadrosMensaje::PonRespuestaPorOmision(QMessageBox::StandardButton respuesta) { ElGuion().porOmision = respuesta; }

const QList<CuadrosMensaje::Mostrado>& CuadrosMensaje::Mostrados() { return ElGuion().mostrados; }

// Clears the queue, the default answer and the record of shown boxes together.
void CuadrosMensaje::Reinicia() { ElGuion() = Guion(); }

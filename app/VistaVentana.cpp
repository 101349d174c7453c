/*
 * Implements the windowed Vista. Until PonVentanas links the main window and the activity log, log
 * lines are held in pendientes_ and then written in their original order. Once cerrando_ is set,
 * every dialog call returns at once with false or an empty string, so callers treat it as a
 * refusal. Dialogs are parented to principal_, a QPointer that reads null if that window is
 * destroyed.
 */
#include "app/VistaVentana.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QLineEdit>
#include <QStackedWidget>
#include <QTabWidget>

#include "app/CuadrosMensaje.h"
#include "app/DialogoCodigo.h"

namespace {
const QString kTipoArchivo = QStringLiteral("Archivo Quorel (*.qrl)");
}

void MuestraYEnfoca(QWidget* control)
{
    if (control == nullptr)
        return;
    // Desde el control hacia arriba: cada página de pestañas que lo contenga, al frente.
    for (QWidget* w = control; w != nullptr && !w->isWindow(); w = w->parentWidget()) {
        // A QTabWidget keeps its pages inside an internal QStackedWidget, so a page's parent is
        // the stack and the stack's parent is the tab widget. indexOf confirms that w really is
        // one of its pages. The loop climbs to the top window, so nested tabs are all brought to
        // the front.
        auto* pila = qobject_cast<QStackedWidget*>(w->parentWidget());
        auto* fichas = pila != nullptr ? qobject_cast<QTabWidget*>(pila->parentWidget()) : nullptr;
        if (fichas != nullptr && fichas->indexOf(w) >= 0)
            fichas->setCurrentWidget(w);
    }
    control->setFocus(Qt::TabFocusReason);
    if (auto* campo = qobject_cast<QLineEdit*>(control))
        campo->selectAll();
}

void VistaVentana::PonVentanas(QWidget* principal, QPlainTextEdit* registro)
{
    principal_ = principal;
    registro_ = registro;
    if (registro_ != nullptr) {
        for (const QString& linea : std::as_const(pendientes_))
            registro_->appendPlainText(linea);
        // Clearing the list keeps the lines from being written twice if PonVentanas is called
        // again.
        pendientes_.clear();
    }
}

void VistaVentana::Mensaje(const QString& texto)
{
    if (cerrando_)
        return;
    CuadrosMensaje::Informa(principal_, TituloMensajes(), texto);
}

bool VistaVentana::Pregunta(const QString& texto, const QString& titulo)
{
    // While closing, this answers as if the user had declined.
    if (cerrando_)
        return false;
    return CuadrosMensaje::Pregunta(principal_, titulo, texto);
}

void VistaVentana::Registra(const QString& linea)
{
    if (registro_ != nullptr)
        registro_->appendPlainText(linea);
    else if (!cerrando_)
        pendientes_.append(linea);
}

void VistaVentana::EnfocaCampo(const QString& control)
{
    if (principal_ == nullptr || cerrando_)
        return;
    MuestraYEnfoca(principal_->findChild<QWidget*>(control));
}

void VistaVentana::ProcesaEventos()
{
    // Repintar y atender la red sí; que el usuario pulse otra cosa a mitad de
    // una cadena, no.
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

bool VistaVentana::PideCodigoVerificacion(QString& codigo)
{
    if (cerrando_)
        return false;
    return MuestraDialogoCodigo(principal_, codigo);
}

QString VistaVentana::PideArchivoGuardar(const QString& carpeta, const QString& propuesto)
{
    if (cerrando_)
        return {};
    QFileDialog dialogo(principal_, QString(), QDir(carpeta).filePath(propuesto), kTipoArchivo);
    dialogo.setAcceptMode(QFileDialog::AcceptSave);
    dialogo.setDefaultSuffix(QStringLiteral("qrl"));
    // Un archivo existente se actualiza sin preguntar.
    dialogo.setOption(QFileDialog::DontConfirmOverwrite, true);
    if (dialogo.exec() != QDialog::Accepted || dialogo.selectedFiles().isEmpty())
        return {};
    QString nombre = dialogo.selectedFiles().constFirst();
    // A name the dialog returns without a suffix gets one: "placa" becomes "placa.qrl", while
    // "placa.txt" is left as it is.
    if (QFileInfo(nombre).suffix().isEmpty())
        nombre += QStringLiteral(".qrl");
    return nombre;
}

QString VistaVentana::PideArchivoAbrir(const QString& carpeta)
{
    if (cerrando_)
        return {};
    QFileDialog dialogo(principal_, QString(), carpeta, kTipoArchivo);
    dialogo.setAcceptMode(QFileDialog::AcceptOpen);
    // Only a file that already exists can be accepted; cancelling returns an empty string.
    dialogo.setFileMode(QFileDialog::ExistingFile);
    if (dialogo.exec() != QDialog::Accepted || dialogo.selectedFiles().isEmpty())
        return {};
    return dialogo.selectedFiles().constFirst();
}

/*
 * Abre and Guarda first call HayGuion. If a path is queued, the request is recorded and that path
 * is used; otherwise a QFileDialog is run. Guarda adds the filter's extension to a path that has
 * no suffix, whether the path came from the script or from the dialog.
 */
#include "app/DialogosArchivo.h"

#include <QFileDialog>
#include <QFileInfo>
#include <QRegularExpression>

namespace {
struct Guion {
    QList<QString> siguientes;
    QList<DialogosArchivo::Pedido> pedidos;
};

Guion& ElGuion()
{
    static Guion guion;
    return guion;
}

// "Plan de placas (*.csv)" -> "csv".
QString Extension(const QString& filtro)
{
    // Only the first "*.ext" counts: "Planes (*.csv *.txt)" gives "csv". A filter with no match
    // gives an empty string.
    const QRegularExpressionMatch m = QRegularExpression(QStringLiteral("\\*\\.(\\w+)")).match(filtro);
    return m.hasMatch() ? m.captured(1) : QString();
}

bool HayGuion(const DialogosArchivo::Pedido& pedido, QString* ruta)
{
    Guion& g = ElGuion();
    if (g.siguientes.isEmpty())
        return false;
    // Requests are recorded only when the script answers them.
    g.pedidos.append(pedido);
    *ruta = g.siguientes.takeFirst();
    return true;
}
}

QString DialogosArchivo::Abre(QWidget* padre, const QString& titulo, const QString& carpeta, const QString& filtro)
{
    QString ruta;
    if (HayGuion({false, titulo, carpeta, filtro}, &ruta))
        return ruta;
    QFileDialog dialogo(padre, titulo, carpeta, filtro);
    dialogo.setAcceptMode(QFileDialog::AcceptOpen);
    dialogo.setFileMode(QFileDialog::ExistingFile);
    // ExistingFile only accepts a file that exists; Cancel returns an empty path.
    if (dialogo.exec() != QDialog::Accepted || dialogo.selectedFiles().isEmpty())
        return {};
    return dialogo.selectedFiles().constFirst();
}

QString DialogosArchivo::Guarda(QWidget* padre, const QString& titulo, const QString& propuesto, const QString& filtro)
{
    QString ruta;
    if (!HayGuion({true, titulo, propuesto, filtro}, &ruta)) {
        QFileDialog dialogo(padre, titulo, propuesto, filtro);
        dialogo.setAcceptMode(QFileDialog::AcceptSave);
        dialogo.setDefaultSuffix(Extension(filtro));
        if (dialogo.exec() != QDialog::Accepted || dialogo.selectedFiles().isEmpty())
            return {};
        ruta = dialogo.selectedFiles().constFirst();
    }
    // "/tmp/plan" with filter "(*.csv)" becomes "/tmp/plan.csv". "plan.txt" is kept as it is, and
    // an empty path, meaning Cancel, stays empty.
    if (!ruta.isEmpty() && QFileInfo(ruta).suffix().isEmpty() && !Extension(filtro).isEmpty())
        ruta += u'.' + Extension(filtro);
    return ruta;
}

void DialogosArchivo::PonSiguienteRespuesta(const QString& ruta) { ElGuion().siguientes.append(ruta); }

const QList<DialogosArchivo::Pedido>& DialogosArchivo::Pedidos() { return ElGuion().pedidos; }

void DialogosArchivo::Reinicia() { ElGuion() = Guion(); }

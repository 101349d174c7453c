#include "app/CuadroDerivacion.h"

#include <QApplication>
#include <QProgressDialog>

std::unique_ptr<QObject> CuadroDerivacion::Muestra(QWidget* principal, std::function<void()> cancela)
{
    // Sin padre: si la ventana que lo pidió se destruye, el cuadro no se va
    // con ella a medias; lo destruye quien espera.
    auto cuadro = std::make_unique<QProgressDialog>(CuadroDerivacion::Texto(), QStringLiteral("Cancelar"), 0, 0);
    cuadro->setWindowTitle(QStringLiteral("Programador Quorel"));
    cuadro->setWindowModality(Qt::ApplicationModal);
    cuadro->setMinimumDuration(0);
    cuadro->setAutoClose(false);
    cuadro->setAutoReset(false);
    QWidget* sobre = QApplication::activeWindow() ? QApplication::activeWindow() : principal;
    if (sobre != nullptr)
        cuadro->move(sobre->geometry().center() - cuadro->rect().center());
    QObject::connect(cuadro.get(), &QProgressDialog::canceled, cuadro.get(), cancela);
    if (principal != nullptr)
        QObject::connect(principal, &QObject::destroyed, cuadro.get(), cancela);
    cuadro->show();
    return cuadro;
}

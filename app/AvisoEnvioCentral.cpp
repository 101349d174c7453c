/*
 * A status-bar label that stays hidden from construction until Pon receives a positive pending
 * count. PonAvisoEnvioCentral connects it to EnvioCentral::Terminado, so every finished send
 * attempt updates it.
 */
#include "app/AvisoEnvioCentral.h"

#include <QMainWindow>
#include <QStatusBar>

AvisoEnvioCentral::AvisoEnvioCentral(QWidget* padre) : QLabel(padre) { hide(); }

void AvisoEnvioCentral::Pon(const ResultadoEnvio& r)
{
    // Zero or a negative count also clears the text and tooltip, so an old failure reason cannot
    // show up when the label appears again.
    if (r.pendientes <= 0) {
        clear();
        setToolTip(QString());
        hide();
        return;
    }
    setText(r.pendientes == 1
                ? QStringLiteral("1 operación pendiente de enviar al historial de la empresa")
                : QStringLiteral("%1 operaciones pendientes de enviar al historial de la empresa").arg(r.pendientes));
    // The failure reason appears only when the last attempt was not ok and the reason has text;
    // otherwise a generic "will be sent" tooltip is shown.
    setToolTip(r.ok || r.fallo.isEmpty() ? QStringLiteral("Se envían en cuanto se pueda")
                                         : QStringLiteral("El último envío falló: %1. Se reintenta solo.").arg(r.fallo));
    show();
}

AvisoEnvioCentral* PonAvisoEnvioCentral(QMainWindow& ventana, EnvioCentral& envio)
{
    // The status bar becomes the parent, so it owns and deletes the label.
    auto* aviso = new AvisoEnvioCentral(ventana.statusBar());
    ventana.statusBar()->addPermanentWidget(aviso);
    QObject::connect(&envio, &EnvioCentral::Terminado, aviso, &AvisoEnvioCentral::Pon);
    return aviso;
}

/*
 * Finds the two wifi test labels by name under principal, gives them bold, wrapped plain-text
 * styling, and loads their colour from p.wifi and their text from p.Campo. Two connections then
 * keep them current: colour from RedesWifi::ColorEtiquetaCambiado and text from
 * Formulario::Cambiado. A missing label is skipped, and the count returned is 0 to 2.
 */
#include "app/EtiquetasPruebaWifi.h"

#include <QLabel>

#include "base/Controles.h"
#include "motor/Programador.h"
#include "tabs/RedesWifi.h"

namespace {

void PonColor(QLabel* etiqueta, unsigned rgb)
{
    QPalette paleta = etiqueta->palette();
    // QColor::fromRgb with a QRgb ignores the alpha byte. Only the WindowText role changes, so the
    // background is untouched.
    paleta.setColor(QPalette::WindowText, QColor::fromRgb(QRgb(rgb)));
    etiqueta->setPalette(paleta);
}

}  // namespace

int EnlazaEtiquetasPruebaWifi(Programador& p, QWidget* principal)
{
    if (!principal)
        return 0;
    int enlazadas = 0;
    for (QLatin1String nombre : {Control::EtiquetaPruebaWifi1, Control::EtiquetaPruebaWifi2}) {
        auto* etiqueta = principal->findChild<QLabel*>(nombre);
        if (!etiqueta)
            continue;
        // La respuesta de la placa se muestra tal cual: nunca como texto enriquecido.
        etiqueta->setTextFormat(Qt::PlainText);
        etiqueta->setWordWrap(true);
        QFont letra = etiqueta->font();
        letra.setBold(true);
        etiqueta->setFont(letra);
        PonColor(etiqueta, p.wifi->ColorEtiqueta(nombre));
        // The shown text comes from p.Campo, not directly from the form.
        etiqueta->setText(p.Campo(nombre));
        // Con la etiqueta como contexto, las conexiones mueren con ella.
        QObject::connect(p.wifi.get(), &RedesWifi::ColorEtiquetaCambiado, etiqueta,
                         [etiqueta, nombre](const QString& cual, unsigned rgb) {
                             if (cual == nombre)
                                 PonColor(etiqueta, rgb);
                         });
        QObject::connect(&p.form, &Formulario::Cambiado, etiqueta,
                         [etiqueta, nombre, &p](const QString& control, Propiedad propiedad) {
                             // Only text changes of this label's own name refresh it.
                             if (control == nombre && propiedad == Propiedad::Texto)
                                 etiqueta->setText(p.Campo(nombre));
                         });
        ++enlazadas;
    }
    return enlazadas;
}

#pragma once
// Una etiqueta de una línea que, si su texto no cabe, lo muestra recortado con
// "…" y da el texto entero en la ayuda emergente, en vez de cortarlo a ras o
// de empujar a sus vecinas. Los blancos del final no se dibujan: en una
// etiqueta alineada a la derecha solo correrían el texto fuera de su sitio.
#include <QLabel>

class EtiquetaRecortable : public QLabel {
public:
    explicit EtiquetaRecortable(QWidget* padre = nullptr);

    QSize minimumSizeHint() const override;
    // Por dónde se recorta: el final (lo normal), el medio (una ruta, que
    // deja ver el nombre del archivo) o el principio (la hora de la fecha).
    void PonRecorte(Qt::TextElideMode recorte);
    // El texto tal como se ve con el ancho de ahora.
    static QString SinBlancosFinales(const QString& texto);
    QString TextoVisible() const;

protected:
    void paintEvent(QPaintEvent* evento) override;
    bool event(QEvent* evento) override;

private:
    Qt::TextElideMode recorte_ = Qt::ElideRight;
};

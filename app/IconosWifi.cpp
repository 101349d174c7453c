/*
 * Supplies six signal-level pixmaps, indexed 0 to 5. For each level, LoadWifiIcons tries wifiN.png
 * in a folder. If that file is missing or unreadable, it falls back to the bar graph drawn by
 * CreateBasicWifiIcon, with a mask built from its white pixels. deArchivo_ records which source
 * each level came from, and Icono returns references, with a static null pixmap for levels out of
 * range.
 */
#include "app/IconosWifi.h"

#include <QBitmap>
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QImageReader>
#include <QPainter>

namespace {

const QColor kBlanco(255, 255, 255);
const QColor kVerde(0, 128, 0);
const QColor kPlata(192, 192, 192);
const QColor kGris(128, 128, 128);

// Rectángulo al estilo del lienzo de la ventana: excluye el borde derecho y
// el inferior; contorno de un píxel con el lápiz y el interior con el relleno.
void Rectangulo(QPainter& pintor, int izquierda, int arriba, int derecha, int abajo, const QColor& lapiz, const QColor& relleno)
{
    // With a cosmetic pen, drawRect covers one pixel past the rectangle's right and bottom. The
    // outline therefore uses derecha-2 and abajo-2 so it lands on the same pixels as the fill,
    // which ends at derecha-1 and abajo-1.
    pintor.fillRect(QRect(QPoint(izquierda, arriba), QPoint(derecha - 1, abajo - 1)), relleno);
    pintor.setPen(QPen(lapiz, 0));
    pintor.setBrush(Qt::NoBrush);
    pintor.drawRect(QRect(QPoint(izquierda, arriba), QPoint(derecha - 2, abajo - 2)));
}

QPixmap ConBlancoTransparente(const QImage& imagen)
{
    QPixmap pixmap = QPixmap::fromImage(imagen);
    pixmap.setMask(QBitmap::fromImage(imagen.createMaskFromColor(kBlanco.rgb(), Qt::MaskInColor)));
    return pixmap;
}

}  // namespace

void CreateBasicWifiIcon(QImage& imagen, int nivel)
{
    QImage dibujo(kAnchoIconoWifi, kAltoIconoWifi, QImage::Format_RGB888);
    dibujo.fill(kBlanco);
    QPainter pintor(&dibujo);
    pintor.setRenderHint(QPainter::Antialiasing, false);
    // Bar i spans x 5i to 5i+3 and rows 20−4i to 23, so each bar is 4 rows taller than the one
    // before. Bars with i+1 ≤ nivel are green: level 0 is all silver, and level 3 turns bars 0 to
    // 2 green.
    for (int i = 0; i < 5; ++i) {
        const int izquierda = 5 * i;
        const int derecha = 5 * i + 4;
        const int arriba = 20 - 4 * i;
        const int abajo = 24;
        const QColor color = (i + 1 <= nivel) ? kVerde : kPlata;
        pintor.fillRect(QRect(QPoint(izquierda, arriba), QPoint(derecha - 1, abajo - 1)), color);
        Rectangulo(pintor, izquierda, arriba, derecha, abajo, kGris, color);
    }
    pintor.end();
    imagen = dibujo;
}

IconosWifi::IconosWifi(const QString& carpeta)
{
    LoadWifiIcons(carpeta.isEmpty() ? QCoreApplication::applicationDirPath() : carpeta);
}

IconosWifi::~IconosWifi() { FreeWifiIcons(); }

void IconosWifi::LoadWifiIcons(const QString& carpeta)
{
    const QDir dir(carpeta);
    for (int nivel = 0; nivel < kNivelesWifi; ++nivel) {
        // Each slot is reset first, so a reload leaves no stale pixmap or flag.
        FWifiIcons[nivel] = QPixmap();
        deArchivo_[nivel] = false;
        const QString ruta = dir.filePath(QStringLiteral("wifi%1.png").arg(nivel));
        // An empty folder skips the files; QDir would otherwise resolve them against the working
        // directory.
        if (!carpeta.isEmpty() && QFileInfo(ruta).isFile()) {
            QImageReader lector(ruta, "png");
            QImage imagen;
            if (lector.read(&imagen) && !imagen.isNull()) {
                FWifiIcons[nivel] = QPixmap::fromImage(imagen);
                deArchivo_[nivel] = true;
                continue;
            }
        }
        // Sin archivo, o uno que no se deja leer: el icono dibujado, sin aviso.
        QImage dibujo;
        CreateBasicWifiIcon(dibujo, nivel);
        FWifiIcons[nivel] = ConBlancoTransparente(dibujo);
    }
}

void IconosWifi::FreeWifiIcons()
{
    for (QPixmap& icono : FWifiIcons)
        icono = QPixmap();
    deArchivo_.fill(false);
}

const QPixmap& IconosWifi::Icono(int nivel) const
{
    static const QPixmap nulo;
    return (nivel >= 0 && nivel < kNivelesWifi) ? FWifiIcons[nivel] : nulo;
}

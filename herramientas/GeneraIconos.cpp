// genera-iconos CARPETA LADO...: escribe el icono del programa para
// instalarlo, con el mismo dibujo que usa la ventana: programador-quorel.svg
// y un PNG por cada lado pedido (CARPETA/16x16/programador-quorel.png, ...).
// Corre durante la compilación, sin pantalla; la lista de lados la lleva la
// regla de instalación, que es quien sabe qué archivos espera.
#include <QDir>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QSvgGenerator>
#include <QSvgRenderer>
#include <cstdio>

#include "app/IconosBarra.h"

namespace {
const QString kNombre = QStringLiteral("programador-quorel");

QImage Lienzo(int lado)
{
    QImage imagen(lado, lado, QImage::Format_ARGB32_Premultiplied);
    imagen.fill(Qt::transparent);
    return imagen;
}

QImage Dibujo(int lado)
{
    QImage imagen = Lienzo(lado);
    QPainter pintor(&imagen);
    pintor.setRenderHint(QPainter::Antialiasing);
    pintor.scale(qreal(lado) / IconosBarra::kLadoAplicacion, qreal(lado) / IconosBarra::kLadoAplicacion);
    IconosBarra::DibujaAplicacion(pintor);
    pintor.end();
    return imagen;
}

bool EscribePng(const QDir& carpeta, int lado)
{
    const QString sub = QStringLiteral("%1x%1").arg(lado);
    return carpeta.mkpath(sub) && Dibujo(lado).save(carpeta.filePath(sub + QLatin1Char('/') + kNombre + QStringLiteral(".png")));
}

// Fracción de píxeles en que dos imágenes del mismo tamaño difieren a simple vista.
double Diferencia(const QImage& a, const QImage& b)
{
    int distintos = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x) {
            const QRgb p = a.pixel(x, y), q = b.pixel(x, y);
            const int d = qMax(qMax(qAbs(qRed(p) - qRed(q)), qAbs(qGreen(p) - qGreen(q))),
                               qMax(qAbs(qBlue(p) - qBlue(q)), qAbs(qAlpha(p) - qAlpha(q))));
            if (d > 64)
                ++distintos;
        }
    return double(distintos) / (a.width() * a.height());
}

// El SVG no guarda todo lo que sabe pintar QPainter (degradados, efectos):
// leído de vuelta tiene que verse como el dibujo.
bool SvgComoElDibujo(const QString& ruta)
{
    constexpr int kLado = 128;
    QSvgRenderer lector(ruta);
    if (!lector.isValid())
        return false;
    QImage leido = Lienzo(kLado);
    QPainter pintor(&leido);
    lector.render(&pintor);
    pintor.end();
    const double diferencia = Diferencia(leido, Dibujo(kLado));
    if (diferencia > 0.01)
        std::fprintf(stderr, "genera-iconos: el SVG difiere del dibujo en el %.1f %% de los píxeles\n", 100 * diferencia);
    return diferencia <= 0.01;
}

bool EscribeSvg(const QDir& carpeta)
{
    const QString ruta = carpeta.filePath(kNombre + QStringLiteral(".svg"));
    const int lado = IconosBarra::kLadoAplicacion;
    QSvgGenerator svg;
    svg.setFileName(ruta);
    svg.setSize(QSize(lado, lado));
    svg.setResolution(96);  // lado en píxeles CSS
    svg.setViewBox(QRect(0, 0, lado, lado));
    svg.setTitle(QStringLiteral("Programador Quorel"));
    QPainter pintor;
    if (!pintor.begin(&svg))
        return false;
    pintor.setRenderHint(QPainter::Antialiasing);
    IconosBarra::DibujaAplicacion(pintor);
    return pintor.end() && SvgComoElDibujo(ruta);
}
}

int main(int argc, char* argv[])
{
    // Nunca muestra nada: que compile igual en una máquina sin escritorio.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    const QStringList args = QCoreApplication::arguments();
    if (args.size() < 3) {
        std::fputs("Uso: genera-iconos CARPETA LADO...\n", stderr);
        return 1;
    }
    const QDir carpeta(args.at(1));
    if (!carpeta.mkpath(QStringLiteral("."))) {
        std::fprintf(stderr, "genera-iconos: no se pudo crear %s\n", qPrintable(carpeta.path()));
        return 1;
    }
    for (const QString& texto : args.mid(2)) {
        bool ok = false;
        const int lado = texto.toInt(&ok);
        if (!ok || lado < 1 || lado > 1024) {
            std::fprintf(stderr, "genera-iconos: lado no válido: %s\n", qPrintable(texto));
            return 1;
        }
        if (!EscribePng(carpeta, lado)) {
            std::fprintf(stderr, "genera-iconos: no se pudo escribir el PNG de %d px\n", lado);
            return 1;
        }
    }
    if (!EscribeSvg(carpeta)) {
        std::fputs("genera-iconos: no se pudo escribir el SVG\n", stderr);
        return 1;
    }
    return 0;
}

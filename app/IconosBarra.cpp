/*
 * Draws every toolbar icon, the application logo and the header banner in code with QPainter. Each
 * public icon passes a drawing lambda to Icono, which paints it on a 48-unit grid at scale 1 and 2
 * and puts both pixmaps into one QIcon. Shared helpers build the pictures: Placa draws a board,
 * Logotipo puts the lettered circle on a board, and FlechaVertical draws an outlined arrow.
 * DibujaAplicacion and Banner both reuse Logotipo, at two sizes.
 */
#include "app/IconosBarra.h"

#include <QFont>
#include <QFontMetricsF>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QPolygonF>
#include <cmath>
#include <functional>
#include <numbers>

#include "base/VersionPrograma.h"

namespace {
constexpr int kLado = 48;

const QColor kVerdePlaca(0x2e, 0x7d, 0x32);
const QColor kVerdeOscuro(0x1b, 0x5e, 0x20);
const QColor kOro(0xff, 0xc1, 0x07);
const QColor kChip(0x26, 0x32, 0x38);
const QColor kAzul(0x19, 0x76, 0xd2);
const QColor kNaranja(0xef, 0x6c, 0x00);
const QColor kRojo(0xd3, 0x2f, 0x2f);
const QColor kGrisAzul(0x54, 0x6e, 0x7a);

// Dibuja el icono en su rejilla de 48 × 48 a tamaño normal y doble, para
// pantallas de alta densidad.
QIcon Icono(const std::function<void(QPainter&)>& dibujo)
{
    QIcon icono;
    // Scale 2 gives a 96×96 pixmap with device pixel ratio 2, so it keeps the 48×48 logical size
    // and is the one chosen on high-density screens. The painter scale lets the drawing code use
    // 48-unit coordinates both times.
    for (int escala : {1, 2}) {
        QPixmap px(kLado * escala, kLado * escala);
        px.fill(Qt::transparent);
        QPainter pintor(&px);
        pintor.setRenderHint(QPainter::Antialiasing);
        pintor.scale(escala, escala);
        dibujo(pintor);
        // The painter must release the pixmap before the pixmap's ratio is changed and it is
        // copied into the icon.
        pintor.end();
        px.setDevicePixelRatio(escala);
        icono.addPixmap(px);
    }
    return icono;
}

// Una placa comunicadora: circuito verde, chip central y pines dorados.
void Placa(QPainter& p, const QRectF& r)
{
    p.setPen(QPen(kVerdeOscuro, 1.5));
    p.setBrush(kVerdePlaca);
    p.drawRoundedRect(r, 3, 3);
    // Pistas.
    p.setPen(QPen(QColor(0x81, 0xc7, 0x84), 1.2));
    p.drawLine(QPointF(r.left() + 3, r.top() + r.height() * 0.3),
               QPointF(r.left() + r.width() * 0.3, r.top() + r.height() * 0.3));
    p.drawLine(QPointF(r.right() - 3, r.top() + r.height() * 0.7),
               QPointF(r.right() - r.width() * 0.3, r.top() + r.height() * 0.7));
    // Chip.
    const QRectF chip(r.center().x() - r.width() * 0.18, r.center().y() - r.height() * 0.25, r.width() * 0.36, r.height() * 0.5);
    p.setPen(QPen(QColor(0xb0, 0xbe, 0xc5), 1.2));
    // The three chip leads are drawn before the chip body, which then covers their middle, so only
    // 2-unit stubs show above and below.
    for (int i = 1; i <= 3; ++i) {
        const qreal x = chip.left() + chip.width() * i / 4.0;
        p.drawLine(QPointF(x, chip.top() - 2), QPointF(x, chip.bottom() + 2));
    }
    p.setPen(Qt::NoPen);
    p.setBrush(kChip);
    p.drawRect(chip);
    // Pines del conector.
    p.setBrush(kOro);
    // Each pin is 3 wide and pins are 6 units apart, starting 3 in. A 42-wide board gets 7 pins,
    // the last spanning left+39 to left+42.
    const int pines = int(r.width() / 6);
    for (int i = 0; i < pines; ++i)
        p.drawRect(QRectF(r.left() + 3 + i * 6, r.bottom() - 3, 3, 3));
}

// La placa con la "Q" en un círculo en su centro: icono del programa y banner.
void Logotipo(QPainter& p, const QRectF& placa, qreal radio, qreal borde, int letraPx)
{
    Placa(p, placa);
    const QPointF centro = placa.center();
    p.setPen(QPen(Qt::white, borde));
    p.setBrush(kAzul);
    p.drawEllipse(centro, radio, radio);
    // La letra va como trazo y no como texto: así el icono vectorial que se
    // instala no depende de las fuentes de quien lo muestra. Centrada como la
    // centraría drawText: el renglón entero, no el contorno de la letra.
    QFont letra(QStringLiteral("DejaVu Sans"));
    letra.setBold(true);
    letra.setPixelSize(letraPx);
    const QFontMetricsF medidas(letra);
    const QString q = QStringLiteral("Q");
    QPainterPath trazo;
    // The baseline sits at center − height/2 + ascent, which centers the whole ascent+descent line
    // box vertically. Half the advance width centers the letter horizontally.
    trazo.addText(QPointF(centro.x() - medidas.horizontalAdvance(q) / 2, centro.y() - medidas.height() / 2 + medidas.ascent()),
                  letra, q);
    p.setPen(Qt::NoPen);
    p.setBrush(Qt::white);
    p.drawPath(trazo);
}

// Flecha gruesa con borde blanco, de la punta "desde" a "hasta" en vertical.
void FlechaVertical(QPainter& p, qreal x, qreal desde, qreal hasta, const QColor& color)
{
    // sentido sets the direction of the head, so one polygon serves both ways. In LeerTarjeta, x
    // 24 from 30 to 2 gives cabeza −12, a 10-wide shaft from y 30 to 14 and a 24-wide head tipped
    // at y 2.
    const qreal sentido = hasta > desde ? 1 : -1;
    const qreal cabeza = 12 * sentido;
    QPolygonF f;
    f << QPointF(x - 5, desde) << QPointF(x + 5, desde) << QPointF(x + 5, hasta - cabeza) << QPointF(x + 12, hasta - cabeza)
      << QPointF(x, hasta) << QPointF(x - 12, hasta - cabeza) << QPointF(x - 5, hasta - cabeza);
    // The arrow is drawn in two passes: a 2.5-wide white pen with the fill makes a halo, then a
    // thin darker outline with no brush redraws the edge inside it.
    p.setPen(QPen(Qt::white, 2.5, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(color);
    p.drawPolygon(f);
    p.setPen(QPen(color.darker(140), 1));
    p.setBrush(Qt::NoBrush);
    p.drawPolygon(f);
}
}

namespace IconosBarra {

QIcon Salir()
{
    return Icono([](QPainter& p) {
        // Marco y hoja de la puerta entreabierta.
        p.setPen(QPen(QColor(0x4e, 0x34, 0x2e), 2));
        p.setBrush(QColor(0xef, 0xeb, 0xe9));
        p.drawRect(QRectF(6, 4, 24, 40));
        QPolygonF hoja;
        // The leaf hangs from the frame's left edge, and its bottom corner at y 48 runs past the
        // bottom of the frame at 44.
        hoja << QPointF(6, 4) << QPointF(20, 9) << QPointF(20, 48) << QPointF(6, 44);
        p.setBrush(QColor(0x8d, 0x6e, 0x63));
        p.drawPolygon(hoja);
        p.setBrush(kOro);
        p.setPen(Qt::NoPen);
        p.drawEllipse(QPointF(17, 27), 1.8, 1.8);
        // Flecha de salida.
        QPolygonF f;
        f << QPointF(22, 20) << QPointF(34, 20) << QPointF(34, 12) << QPointF(46, 24) << QPointF(34, 36) << QPointF(34, 28)
          << QPointF(22, 28);
        // This uses the same two-pass outline as FlechaVertical: a white halo first, then a darker
        // edge.
        p.setPen(QPen(Qt::white, 2.5, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        p.setBrush(kRojo);
        p.drawPolygon(f);
        p.setPen(QPen(kRojo.darker(140), 1));
        p.setBrush(Qt::NoBrush);
        p.drawPolygon(f);
    });
}

QIcon BuscarPlaca()
{
    return Icono([](QPainter& p) {
        Placa(p, QRectF(2, 6, 34, 24));
        // Lupa.
        p.setPen(QPen(QColor(0x37, 0x47, 0x4f), 6, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(QPointF(37, 36), QPointF(45, 45));
        p.setPen(QPen(QColor(0x37, 0x47, 0x4f), 3.5));
        // An alpha of 170 lets the board show through the lens.
        p.setBrush(QColor(0xbb, 0xde, 0xfb, 170));
        p.drawEllipse(QPointF(29, 28), 10, 10);
        p.setPen(QPen(Qt::white, 2, Qt::SolidLine, Qt::RoundCap));
        // Qt arc angles are in sixteenths of a degree, counted counterclockwise from 3 o'clock.
        // This highlight runs from 100° to 170°, at the upper left of the lens.
        p.drawArc(QRectF(23, 22, 12, 12), 100 * 16, 70 * 16);
    });
}

QIcon DesconectarPlaca()
{
    return Icono([](QPainter& p) {
        // Clavija a la izquierda, enchufe a la derecha, separados.
        p.setPen(QPen(kChip, 4, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(QPointF(1, 30), QPointF(6, 30));
        p.drawLine(QPointF(42, 18), QPointF(47, 18));
        p.setPen(QPen(kGrisAzul.darker(130), 1.5));
        p.setBrush(kGrisAzul);
        p.drawRoundedRect(QRectF(5, 22, 12, 16), 3, 3);
        p.drawRoundedRect(QRectF(31, 10, 12, 16), 3, 3);
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(0xcf, 0xd8, 0xdc));
        p.drawRect(QRectF(17, 25, 7, 3));
        p.drawRect(QRectF(17, 32, 7, 3));
        p.setBrush(kChip);
        p.drawRect(QRectF(31, 13, 3, 3));
        p.drawRect(QRectF(31, 20, 3, 3));
        // Chispa roja de corte.
        p.setPen(QPen(Qt::white, 7, Qt::SolidLine, Qt::RoundCap));
        // A 7-wide white stroke under the same 4-wide red stroke leaves a white border around the
        // spark.
        p.drawLine(QPointF(20, 44), QPointF(29, 4));
        p.setPen(QPen(kRojo, 4, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(QPointF(20, 44), QPointF(29, 4));
    });
}

QIcon LeerTarjeta()
{
    return Icono([](QPainter& p) {
        // Los datos salen de la placa hacia el programa.
        Placa(p, QRectF(3, 26, 42, 20));
        FlechaVertical(p, 24, 30, 2, kAzul);
    });
}

QIcon ProgramarTarjeta()
{
    return Icono([](QPainter& p) {
        // Los datos entran en la placa.
        Placa(p, QRectF(3, 26, 42, 20));
        // Running from y 1 to 32 puts the head base at 20 and the tip at 32, so the arrow overlaps
        // the top of the board at 26.
        FlechaVertical(p, 24, 1, 32, kNaranja);
    });
}

QIcon ValoresFabrica()
{
    return Icono([](QPainter& p) {
        // Flecha circular de reinicio.
        p.setPen(QPen(kNaranja, 5, Qt::SolidLine, Qt::FlatCap));
        p.setBrush(Qt::NoBrush);
        // The arc starts at 110° and sweeps 290°, ending at 40°. That leaves a 70° gap at the
        // upper right, and the triangle sits at the arc's start, at the upper left.
        p.drawArc(QRectF(5, 5, 38, 38), 110 * 16, 290 * 16);
        QPolygonF punta;
        punta << QPointF(10, 3) << QPointF(22, 9) << QPointF(11, 17);
        p.setPen(Qt::NoPen);
        p.setBrush(kNaranja);
        p.drawPolygon(punta);
        // Fábrica: tejado de sierra y chimenea.
        QPolygonF fabrica;
        // The saw roof has vertical rises at x 14, 19 and 24, each sloping down to the next. The
        // chimney rises from x 29 to 33 up to y 16.
        fabrica << QPointF(14, 34) << QPointF(14, 24) << QPointF(19, 28) << QPointF(19, 24) << QPointF(24, 28) << QPointF(24, 24)
                << QPointF(29, 28) << QPointF(29, 16) << QPointF(33, 16) << QPointF(33, 34);
        p.setPen(QPen(kChip, 1.2, Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin));
        p.setBrush(kGrisAzul);
        p.drawPolygon(fabrica);
        p.setPen(Qt::NoPen);
        p.setBrush(kOro);
        p.drawRect(QRectF(17, 29, 3, 3));
        p.drawRect(QRectF(23, 29, 3, 3));
    });
}

QIcon Detener()
{
    return Icono([](QPainter& p) {
        // Señal de alto: octógono rojo con una barra blanca.
        QPolygonF octogono;
        for (int i = 0; i < 8; ++i) {
            // Vertices start at 22.5° and step by 45°, so flat sides, not corners, face up, down,
            // left and right. They lie on radius 20 around (24,24).
            const qreal angulo = (22.5 + 45.0 * i) * std::numbers::pi / 180.0;
            octogono << QPointF(24 + 20 * std::cos(angulo), 24 + 20 * std::sin(angulo));
        }
        p.setPen(QPen(kRojo.darker(140), 1.5));
        p.setBrush(kRojo);
        p.drawPolygon(octogono);
        p.setPen(Qt::NoPen);
        p.setBrush(Qt::white);
        p.drawRoundedRect(QRectF(12, 20, 24, 8), 2, 2);
    });
}

QIcon VerActividad()
{
    return Icono([](QPainter& p) {
        // Hoja de registro con líneas y una esquina doblada.
        QPolygonF hoja;
        hoja << QPointF(8, 3) << QPointF(32, 3) << QPointF(41, 12) << QPointF(41, 45) << QPointF(8, 45);
        p.setPen(QPen(kGrisAzul, 2, Qt::SolidLine, Qt::SquareCap, Qt::RoundJoin));
        p.setBrush(Qt::white);
        p.drawPolygon(hoja);
        QPolygonF doblez;
        doblez << QPointF(32, 3) << QPointF(32, 12) << QPointF(41, 12);
        p.setBrush(QColor(0xcf, 0xd8, 0xdc));
        p.drawPolygon(doblez);
        // Six rows run from y 16 to 41. Bullets are green when i is 2 or 5 and blue otherwise;
        // lines end at x 36 on even rows and at x 30 on odd rows.
        for (int i = 0; i < 6; ++i) {
            const qreal y = 16 + i * 5;
            p.setPen(Qt::NoPen);
            p.setBrush(i % 3 == 2 ? kVerdePlaca : kAzul);
            p.drawEllipse(QPointF(14, y), 1.7, 1.7);
            p.setPen(QPen(QColor(0x78, 0x90, 0x9c), 2, Qt::SolidLine, Qt::RoundCap));
            p.drawLine(QPointF(18, y), QPointF(i % 2 ? 30 : 36, y));
        }
    });
}

QIcon LimpiarConsola()
{
    return Icono([](QPainter& p) {
        // Goma de borrar inclinada sobre un renglón.
        p.setPen(QPen(QColor(0x90, 0xa4, 0xae), 2, Qt::DashLine, Qt::RoundCap));
        p.drawLine(QPointF(4, 42), QPointF(44, 42));
        // save/restore limits the translate and the −35° rotation to the eraser, whose rectangles
        // are given around the point (24,22).
        p.save();
        p.translate(24, 22);
        p.rotate(-35);
        p.setPen(QPen(QColor(0x88, 0x0e, 0x4f), 1.5));
        p.setBrush(QColor(0xf0, 0x62, 0x92));
        p.drawRoundedRect(QRectF(-18, -8, 22, 16), 2, 2);
        p.setBrush(QColor(0xe3, 0xf2, 0xfd));
        p.drawRoundedRect(QRectF(4, -8, 14, 16), 2, 2);
        p.restore();
    });
}

// Callers other than Aplicacion scale the painter to their size, since these coordinates fit the
// 48-unit grid.
void DibujaAplicacion(QPainter& p) { Logotipo(p, QRectF(2, 8, 44, 32), 12, 2, 16); }

QIcon Aplicacion() { return Icono(&DibujaAplicacion); }

QPixmap Banner()
{
    const QSize tamano(734, 33);
    // The pixmap has twice the pixels but ratio 2, so every coordinate below stays in the 734×33
    // logical size and text is rendered at double density.
    QPixmap px(tamano * 2);
    px.setDevicePixelRatio(2);
    px.fill(Qt::white);
    QPainter p(&px);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);

    // Franja de color a la izquierda que se desvanece hacia el centro.
    QLinearGradient franja(0, 0, 420, 0);
    // The gradient and its fill rectangle both span x 0 to 420; to the right of that, the white
    // fill shows.
    franja.setColorAt(0, QColor(0xe3, 0xf2, 0xfd));
    franja.setColorAt(1, Qt::white);
    p.fillRect(QRectF(0, 0, 420, tamano.height()), franja);

    // This is the application logo shrunk: a 34×23 board, a circle of radius 8 and an 11 px
    // letter.
    Logotipo(p, QRectF(8, 5, 34, 23), 8, 1.5, 11);

    QFont letra(QStringLiteral("DejaVu Sans"));
    letra.setBold(true);
    letra.setPixelSize(19);
    p.setFont(letra);
    p.setPen(QColor(0x0d, 0x47, 0xa1));
    const QString nombre = QStringLiteral("Programador Quorel");
    p.drawText(QRectF(52, 0, 300, tamano.height()), Qt::AlignVCenter | Qt::AlignLeft, nombre);
    // The tagline starts 14 units after the end of the name, measured with the same bold 19 px
    // font.
    const qreal finNombre = 52 + QFontMetricsF(letra).horizontalAdvance(nombre);

    QFont lema(QStringLiteral("DejaVu Sans"));
    lema.setPixelSize(12);
    p.setFont(lema);
    p.setPen(QColor(0x60, 0x7d, 0x8b));
    p.drawText(QRectF(finNombre + 14, 0, 360, tamano.height()), Qt::AlignVCenter | Qt::AlignLeft,
               QStringLiteral("Comunicadores IP de alarma · Ethernet · WiFi · Celular"));

    // The tagline font is reused in bold for the QUOREL_VERSION text, right-aligned 10 units from
    // the right edge.
    lema.setBold(true);
    p.setFont(lema);
    p.setPen(QColor(0x90, 0xa4, 0xae));
    p.drawText(QRectF(0, 0, tamano.width() - 10, tamano.height()), Qt::AlignVCenter | Qt::AlignRight,
               QStringLiteral(QUOREL_VERSION));
    p.end();
    return px;
}

}

#include "app/OjosContrasena.h"

#include "base/Controles.h"

#include <QAbstractButton>
#include <QLineEdit>
#include <QPixmap>
#include <QPushButton>
#include <QToolButton>
#include <QWidget>

#include <cstdlib>

namespace {

// Trazado a mano, píxel a píxel, para que los iconos salgan iguales con
// cualquier estilo o escala: cajas con esquina superior izquierda incluida
// y la inferior derecha excluida; las líneas no pintan su último punto.
class Lienzo {
public:
    explicit Lienzo(QImage& imagen) : img_(imagen) {}

    void Rellena(QRgb color) { img_.fill(color); }

    // Elipse con contorno de `grosor` píxeles y relleno.
    void Elipse(int l, int t, int r, int b, QRgb contorno, QRgb relleno, int grosor = 1)
    {
        for (int y = t; y < b; ++y)
            for (int x = l; x < r; ++x) {
                if (!Dentro(x, y, l, t, r, b))
                    continue;
                const bool interior = Dentro(x, y, l + grosor, t + grosor, r - grosor, b - grosor);
                Pon(x, y, interior ? relleno : contorno);
            }
    }

    // Arco del contorno de la elipse, en sentido contrario a las agujas del
    // reloj desde el rayo que pasa por (x1, y1) hasta el que pasa por (x2, y2).
    // Los rayos incluyen sus extremos.
    void Arco(int l, int t, int r, int b, int x1, int y1, int x2, int y2, QRgb color, int grosor)
    {
        const Vector desde = Direccion(2 * x1, 2 * y1, l, t, r, b);
        const Vector hasta = Direccion(2 * x2, 2 * y2, l, t, r, b);
        for (int y = t; y < b; ++y)
            for (int x = l; x < r; ++x) {
                if (!Dentro(x, y, l, t, r, b) || Dentro(x, y, l + grosor, t + grosor, r - grosor, b - grosor))
                    continue;
                if (EnGiro(desde, hasta, Direccion(2 * x + 1, 2 * y + 1, l, t, r, b)))
                    Pon(x, y, color);
            }
    }

    // Línea de un píxel de ancho de (x0, y0) hacia (x1, y1), sin el punto final.
    void Linea(int x0, int y0, int x1, int y1, QRgb color)
    {
        const int dx = std::abs(x1 - x0), dy = -std::abs(y1 - y0);
        const int sx = x0 < x1 ? 1 : -1, sy = y0 < y1 ? 1 : -1;
        int error = dx + dy;
        while (x0 != x1 || y0 != y1) {
            Pon(x0, y0, color);
            const int e2 = 2 * error;
            if (e2 >= dy) {
                error += dy;
                x0 += sx;
            }
            if (e2 <= dx) {
                error += dx;
                y0 += sy;
            }
        }
    }

private:
    // Todo en coordenadas dobladas para que los centros de píxel sean enteros
    // y los casos justo en el borde se decidan siempre igual.
    struct Vector {
        long long x, y;
    };

    // El centro del píxel cae dentro de la elipse inscrita en la caja.
    static bool Dentro(int x, int y, int l, int t, int r, int b)
    {
        if (r <= l || b <= t)
            return false;
        const long long a = r - l, c = b - t;
        const long long dx = 2 * x + 1 - (l + r), dy = 2 * y + 1 - (t + b);
        return dx * dx * c * c + dy * dy * a * a <= a * a * c * c;
    }
    // Desde el centro de la caja hasta un punto doblado, con el eje y hacia arriba.
    static Vector Direccion(int x2, int y2, int l, int t, int r, int b) { return {x2 - (l + r), (t + b) - y2}; }
    static long long Cruz(Vector a, Vector b) { return a.x * b.y - a.y * b.x; }
    // v está en el giro antihorario que va de `desde` a `hasta`.
    static bool EnGiro(Vector desde, Vector hasta, Vector v)
    {
        if (Cruz(desde, hasta) >= 0)
            return Cruz(desde, v) >= 0 && Cruz(v, hasta) >= 0;
        return Cruz(desde, v) >= 0 || Cruz(v, hasta) >= 0;
    }
    void Pon(int x, int y, QRgb color)
    {
        if (img_.rect().contains(x, y))
            img_.setPixel(x, y, color);
    }

    QImage& img_;
};

constexpr QRgb Blanco = qRgb(255, 255, 255);
constexpr QRgb Negro = qRgb(0, 0, 0);
constexpr QRgb Gris = qRgb(128, 128, 128);
constexpr QRgb Crema = qRgb(248, 248, 232);

// El blanco del bitmap no se pinta: deja ver la cara del botón.
QIcon IconoTransparente(const QImage& bitmap)
{
    QImage conAlfa = bitmap.convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < conAlfa.height(); ++y)
        for (int x = 0; x < conAlfa.width(); ++x)
            if (conAlfa.pixel(x, y) == Blanco)
                conAlfa.setPixel(x, y, qRgba(255, 255, 255, 0));
    return QIcon(QPixmap::fromImage(conAlfa));
}

}  // namespace

const OjosContrasena::Ojo OjosContrasena::Ojos[3] = {
    {Control::ClaveWifi1, Control::OjoClaveWifi1, &OjosContrasena::FPasswordVisible1, "Mostrar contraseña", "Ocultar contraseña"},
    {Control::ClaveWifi2, Control::OjoClaveWifi2, &OjosContrasena::FPasswordVisible2, "Mostrar contraseña", "Ocultar contraseña"},
    {Control::CodigoVerificacion, Control::OjoCodigo, &OjosContrasena::FCodigoVisible, "Mostrar código", "Ocultar código"},
};

OjosContrasena::OjosContrasena(QWidget* principal) : QObject(principal), principal_(principal)
{
    setObjectName("OjosContrasena");
    CreateEyeIcons();
    PreparaControles();
}

void OjosContrasena::EnmascaraCampo(QLineEdit* campo)
{
    if (!campo)
        return;
    campo->setEchoMode(QLineEdit::Password);
    // Se añade a la hoja de estilo que ya tenga el campo, sin pisarla.
    static const QString propiedad = QStringLiteral("lineedit-password-character");
    if (!campo->styleSheet().contains(propiedad))
        campo->setStyleSheet(campo->styleSheet()
                             + QStringLiteral(" QLineEdit { %1: %2; }").arg(propiedad).arg(int(CaracterMascara)));
}

void OjosContrasena::PreparaControles()
{
    // Todos los secretos empiezan tapados; los que tienen ojo siguen su marca
    // (Aplica) y los demás, las contraseñas de APN, quedan tapados siempre.
    for (QLatin1String secreto : Control::CamposSecretos)
        EnmascaraCampo(Campo(secreto));
    for (const Ojo& ojo : Ojos) {
        if (QAbstractButton* boton = Boton(ojo.boton)) {
            boton->setFixedSize(28, 22);
            boton->setText(QString());
            boton->setIconSize(QSize(16, 16));
            boton->setFocusPolicy(Qt::NoFocus);
            if (auto* herramienta = qobject_cast<QToolButton*>(boton)) {
                herramienta->setAutoRaise(true);
                herramienta->setToolButtonStyle(Qt::ToolButtonIconOnly);
            } else if (auto* pulsador = qobject_cast<QPushButton*>(boton)) {
                pulsador->setFlat(true);
            }
        }
        Aplica(ojo);
    }
    // Conexiones únicas: volver a preparar no duplica los clics.
    if (auto* b = Boton(Ojos[0].boton))
        connect(b, &QAbstractButton::clicked, this, &OjosContrasena::SpeedButton1Click, Qt::UniqueConnection);
    if (auto* b = Boton(Ojos[1].boton))
        connect(b, &QAbstractButton::clicked, this, &OjosContrasena::SpeedButton2Click, Qt::UniqueConnection);
    if (auto* b = Boton(Ojos[2].boton))
        connect(b, &QAbstractButton::clicked, this, &OjosContrasena::SpeedButton3Click, Qt::UniqueConnection);
}

void OjosContrasena::CreateEyeIcons()
{
    FEyeOpenIcon = QImage(16, 16, QImage::Format_RGB888);
    {
        Lienzo l(FEyeOpenIcon);
        l.Rellena(Blanco);
        l.Elipse(1, 3, 15, 13, Gris, Crema);
        l.Elipse(6, 6, 10, 10, Negro, Negro);  // pupila
        // Brillo: en una caja de un píxel solo cabe el contorno, así que queda negro.
        l.Elipse(7, 7, 8, 8, Negro, Blanco);
        for (int x : {4, 8, 12})
            l.Linea(x, 3, x, 1, Negro);  // pestañas
    }

    FEyeClosedIcon = QImage(16, 16, QImage::Format_RGB888);
    {
        Lienzo l(FEyeClosedIcon);
        l.Rellena(Blanco);
        l.Arco(2, 5, 14, 13, 14, 7, 2, 7, Gris, 2);  // párpado: mitad superior
        l.Linea(3, 6, 13, 6, Negro);
        for (int x : {4, 8, 12})
            l.Linea(x, 6, x, 4, Negro);
    }

    iconoAbierto_ = IconoTransparente(FEyeOpenIcon);
    iconoCerrado_ = IconoTransparente(FEyeClosedIcon);
}

QLineEdit* OjosContrasena::Campo(QLatin1String nombre) const
{
    return principal_ ? principal_->findChild<QLineEdit*>(nombre) : nullptr;
}

QAbstractButton* OjosContrasena::Boton(QLatin1String nombre) const
{
    return principal_ ? principal_->findChild<QAbstractButton*>(nombre) : nullptr;
}

void OjosContrasena::Aplica(const Ojo& ojo)
{
    const bool visible = this->*ojo.visible;
    if (QLineEdit* campo = Campo(ojo.campo)) {
        // Solo cambia cómo se ve: el texto y el cursor se quedan como estaban.
        const int cursor = campo->cursorPosition();
        if (visible)
            campo->setEchoMode(QLineEdit::Normal);
        else
            EnmascaraCampo(campo);
        campo->setCursorPosition(cursor);
    }
    if (QAbstractButton* boton = Boton(ojo.boton)) {
        boton->setIcon(visible ? iconoCerrado_ : iconoAbierto_);
        boton->setToolTip(QString::fromUtf8(visible ? ojo.pistaVisible : ojo.pistaOculto));
    }
}

void OjosContrasena::Alterna(const Ojo& ojo)
{
    this->*ojo.visible = !(this->*ojo.visible);
    Aplica(ojo);
    QLineEdit* campo = Campo(ojo.campo);
    if (!campo)
        return;
    // Solo si el usuario puede llegar a él: en una ficha oculta o con el
    // campo deshabilitado el foco se queda donde estaba.
    if (campo->isVisible() && campo->isEnabled() && campo->focusPolicy() != Qt::NoFocus)
        campo->setFocus(Qt::OtherFocusReason);
    campo->setCursorPosition(campo->text().length());
}

void OjosContrasena::UpdatePasswordVisibility1() { Aplica(Ojos[0]); }
void OjosContrasena::UpdatePasswordVisibility2() { Aplica(Ojos[1]); }
void OjosContrasena::UpdateCodigoVisibility() { Aplica(Ojos[2]); }

void OjosContrasena::SpeedButton1Click() { Alterna(Ojos[0]); }
void OjosContrasena::SpeedButton2Click() { Alterna(Ojos[1]); }
void OjosContrasena::SpeedButton3Click() { Alterna(Ojos[2]); }

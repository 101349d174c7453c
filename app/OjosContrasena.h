#pragma once
// Botones de ojo que muestran u ocultan las contraseñas WiFi y el código.
//
// Los campos secretos (Control::CamposSecretos) se enmascaran con U+25CF. Al
// lado de las dos contraseñas WiFi y del código de acceso hay un botón plano
// con un ojo; las contraseñas de APN van siempre tapadas.
#include <QIcon>
#include <QImage>
#include <QObject>
#include <QString>

class QAbstractButton;
class QLineEdit;
class QWidget;

class OjosContrasena : public QObject {
    Q_OBJECT
public:
    // Busca por nombre en la ventana principal SpeedButton1..3 y sus campos.
    explicit OjosContrasena(QWidget* principal);

    // Carácter con que se tapan los secretos (círculo negro).
    static constexpr char16_t CaracterMascara = 0x25CF;
    // Tapa un campo con el carácter de máscara; sirve a cualquier QLineEdit.
    static void EnmascaraCampo(QLineEdit* campo);

    // Vuelve a buscar los controles y a prepararlos. Se puede llamar otra
    // vez si las páginas se construyen después: conserva el estado de cada ojo.
    void PreparaControles();

    // Dibuja los dos iconos de 16 × 16.
    void CreateEyeIcons();
    void UpdatePasswordVisibility1();
    void UpdatePasswordVisibility2();
    void UpdateCodigoVisibility();

    bool FPasswordVisible1 = false;
    bool FPasswordVisible2 = false;
    bool FCodigoVisible = false;
    // Bitmaps tal cual se dibujan, en color de 24 bits y fondo blanco.
    QImage FEyeOpenIcon;
    QImage FEyeClosedIcon;

public slots:
    void SpeedButton1Click();
    void SpeedButton2Click();
    void SpeedButton3Click();

private:
    struct Ojo {
        QLatin1String campo;
        QLatin1String boton;
        bool OjosContrasena::*visible;
        const char* pistaOculto;
        const char* pistaVisible;
    };
    static const Ojo Ojos[3];

    QLineEdit* Campo(QLatin1String nombre) const;
    QAbstractButton* Boton(QLatin1String nombre) const;
    void Aplica(const Ojo& ojo);
    void Alterna(const Ojo& ojo);

    QWidget* principal_;
    // Los mismos bitmaps con el blanco transparente, que es como se ven.
    QIcon iconoAbierto_;
    QIcon iconoCerrado_;
};

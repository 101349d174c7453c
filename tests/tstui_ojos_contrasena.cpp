// Botones de ojo de las contraseñas WiFi y del código de verificación.
#include <QtTest>

#include <QLineEdit>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

#include "app/OjosContrasena.h"

namespace {

// Mask character that a QLineEdit in Password echo mode is expected to show, one per character of
// its text.
const QChar Circulo(0x25CF);

// Builds the expected masked display as one mask character per UTF-16 unit of texto, e.g. "clave
// 9" (7 units) gives 7 mask characters, and an empty string gives an empty one.
QString Tapado(const QString& texto) { return QString(texto.size(), Circulo); }

// Los iconos, píxel a píxel: '.' blanco, 'g' gris (128, 128, 128),
// 'c' crema (248, 248, 232), 'k' negro.
const char* const OjoAbierto[16] = {
    "................", "................", "....k...k...k...", "....kgggkgg.k...", "...ggccccccgg...", "..gccccccccccg..",
    ".gccccckkcccccg.", ".gcccckkkkccccg.", ".gcccckkkkccccg.", ".gccccckkcccccg.", "..gccccccccccg..", "...ggccccccgg...",
    ".....gggggg.....", "................", "................", "................",
};

// Same legend as OjoAbierto: 16 rows of 16 characters.
const char* const OjoCerrado[16] = {
    "................", "................", "................", "................", "................", "....kgggkgg.k...",
    "...kkkkkkkkkk...", "...gg......gg...", "................", "................", "................", "................",
    "................", "................", "................", "................",
};

// Maps a legend letter to an opaque colour; '.' and any unknown letter fall to white.
QRgb ColorDe(char c)
{
    switch (c) {
    case 'g':
        return qRgb(128, 128, 128);
    case 'c':
        return qRgb(248, 248, 232);
    case 'k':
        return qRgb(0, 0, 0);
    default:
        return qRgb(255, 255, 255);
    }
}

// Inverse of ColorDe: the pixel's alpha is replaced by 255 before comparing, so only RGB matters;
// colours outside the legend give '?', which shows up in the text diff.
char LetraDe(QRgb color)
{
    for (char c : {'.', 'g', 'c', 'k'})
        if (ColorDe(c) == (color & 0xFFFFFF) + 0xFF000000u)
            return c;
    return '?';
}

// Turns an image into legend text, one line per row, so a failing QCOMPARE prints both pictures
// and the differing pixels can be read off directly.
QString Dibujo(const QImage& imagen)
{
    QString s;
    for (int y = 0; y < imagen.height(); ++y) {
        for (int x = 0; x < imagen.width(); ++x)
            s += QLatin1Char(LetraDe(imagen.pixel(x, y)));
        s += QLatin1Char('\n');
    }
    return s;
}

// Same text format from the 16 rows of a legend table, so it compares equal to Dibujo(QImage) when
// every pixel matches.
QString Dibujo(const char* const filas[16])
{
    QString s;
    for (int y = 0; y < 16; ++y)
        s += QLatin1String(filas[y]) + QLatin1Char('\n');
    return s;
}

// Lo que se ve en el botón: el blanco no se pinta, el resto tal cual.
void CompruebaIconoBoton(const QAbstractButton* boton, const char* const filas[16])
{
    // Converted to ARGB32 so pixel() carries alpha, which the '.' cells are checked against.
    const QImage visto = boton->icon().pixmap(QSize(16, 16)).toImage().convertToFormat(QImage::Format_ARGB32);
    // The pixmap can come back smaller than asked, so the size is pinned before indexing 16x16
    // pixels.
    QCOMPARE(visto.size(), QSize(16, 16));
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x) {
            const char c = filas[y][x];
            const QRgb p = visto.pixel(x, y);
            if (c == '.') {
                QVERIFY2(qAlpha(p) == 0, qPrintable(QStringLiteral("(%1, %2) debería ser transparente").arg(x).arg(y)));
            } else {
                // White cells must be fully transparent; every other cell must be opaque and
                // exactly its legend colour, with alpha forced to 255 to compare against the
                // opaque ColorDe value.
                QVERIFY2(qAlpha(p) == 255 && (p | 0xFF000000u) == ColorDe(c),
                         qPrintable(QStringLiteral("(%1, %2) debería ser '%3'").arg(x).arg(y).arg(c)));
            }
        }
}

// Una ventana con los controles que buscan los ojos, en fichas como la real.
struct Ventana {
    // Owns every widget built by the constructor as a child, so all are destroyed with the struct.
    QWidget principal;
    QTabWidget* fichas;
    QLineEdit* otro;

    Ventana()
    {
        principal.setObjectName("Form1");
        auto* capa = new QVBoxLayout(&principal);
        // Edit outside the tabs, used as a focus target that is neither of the toggled fields.
        otro = new QLineEdit(&principal);
        otro->setObjectName("LabeledEdit16");
        capa->addWidget(otro);
        fichas = new QTabWidget(&principal);
        fichas->setObjectName("PageControl1");
        capa->addWidget(fichas);
        // Each pair is an edit name and the name of the button placed after it.
        Ficha("Wifi", {{"LEPSWSSID1", "SpeedButton1"}, {"LEPSWSSID2", "SpeedButton2"}});
        Ficha("Cuenta", {{"LECodigoVerificacion", "SpeedButton3"}});
        // Edits with no button, used to check that fields without an eye stay masked.
        Ficha("Celular", {{"LabeledEdit19", nullptr}, {"LabeledEdit22", nullptr}});
    }

    // Creates a parentless page that addTab then reparents into fichas; the page's object name
    // equals its tab label, which MuestraFicha relies on.
    void Ficha(const char* nombre, std::initializer_list<std::pair<const char*, const char*>> controles)
    {
        auto* pagina = new QWidget;
        pagina->setObjectName(nombre);
        auto* capa = new QVBoxLayout(pagina);
        for (auto [campo, boton] : controles) {
            auto* edit = new QLineEdit(pagina);
            edit->setObjectName(campo);
            capa->addWidget(edit);
            if (boton) {
                auto* b = new QToolButton(pagina);
                b->setObjectName(boton);
                // Starts with text so the tests can see it cleared once OjosContrasena is
                // constructed.
                b->setText("...");
                capa->addWidget(b);
            }
        }
        fichas->addTab(pagina, nombre);
    }

    // findChild searches recursively, so fields inside the tab pages are found; a missing name
    // yields null.
    QLineEdit* Campo(const QString& nombre) { return principal.findChild<QLineEdit*>(nombre); }
    QToolButton* Boton(const QString& nombre) { return principal.findChild<QToolButton*>(nombre); }
    void MuestraFicha(const char* nombre) { fichas->setCurrentWidget(principal.findChild<QWidget*>(nombre)); }
};

// One edit/button pair with the tab it lives on, the OjosContrasena flag it drives (read as
// ojos.*bandera) and the tooltip expected while hidden and while shown.
struct Toggle {
    const char* campo;
    const char* boton;
    const char* ficha;
    bool OjosContrasena::*bandera;
    QString pistaOculto;
    QString pistaVisible;
};

// Rows are addressed by index 0 to 2 from the data functions, which hard-code that count.
const Toggle Toggles[] = {
    {"LEPSWSSID1", "SpeedButton1", "Wifi", &OjosContrasena::FPasswordVisible1, "Mostrar contraseña", "Ocultar contraseña"},
    {"LEPSWSSID2", "SpeedButton2", "Wifi", &OjosContrasena::FPasswordVisible2, "Mostrar contraseña", "Ocultar contraseña"},
    {"LECodigoVerificacion", "SpeedButton3", "Cuenta", &OjosContrasena::FCodigoVisible, "Mostrar código", "Ocultar código"},
};

}  // namespace

class TstOjosContrasena : public QObject {
    Q_OBJECT
private slots:
    void iconos()
    {
        QWidget vacia;
        // Built on an empty widget, so the icons are checked without any matching controls
        // present.
        OjosContrasena ojos(&vacia);
        for (const QImage* icono : {&ojos.FEyeOpenIcon, &ojos.FEyeClosedIcon}) {
            QCOMPARE(icono->size(), QSize(16, 16));
            // Depth 24 means the icons carry no alpha channel; transparency only appears once they
            // are shown on a button.
            QCOMPARE(icono->depth(), 24);
        }
        // Pixel-exact comparison through the legend text; any colour outside the legend appears as
        // '?'.
        QCOMPARE(Dibujo(ojos.FEyeOpenIcon), Dibujo(OjoAbierto));
        QCOMPARE(Dibujo(ojos.FEyeClosedIcon), Dibujo(OjoCerrado));
    }

    void estadoInicial_data() { Filas(); }
    void estadoInicial()
    {
        QFETCH(int, i);
        const Toggle& t = Toggles[i];
        Ventana v;
        // Text is set before OjosContrasena exists, so the masking of already present text on
        // construction is tested.
        v.Campo(t.campo)->setText("clave 9");
        OjosContrasena ojos(&v.principal);
        v.principal.show();

        QCOMPARE(ojos.*t.bandera, false);
        QLineEdit* campo = v.Campo(t.campo);
        QCOMPARE(campo->echoMode(), QLineEdit::Password);
        QCOMPARE(campo->displayText(), Tapado("clave 9"));
        QCOMPARE(campo->text(), QStringLiteral("clave 9"));

        QToolButton* boton = v.Boton(t.boton);
        // The button is resized, loses its "..." text and becomes auto-raised on construction.
        QCOMPARE(boton->size(), QSize(28, 22));
        QVERIFY(boton->text().isEmpty());
        QVERIFY(boton->autoRaise());
        QCOMPARE(boton->toolTip(), t.pistaOculto);
        CompruebaIconoBoton(boton, OjoAbierto);
        if (QTest::currentTestFailed())
            return;
    }

    // The APN edits have no button; clicking all three toggles must still leave them in Password
    // mode.
    void contrasenasApnSiempreTapadas()
    {
        Ventana v;
        OjosContrasena ojos(&v.principal);
        for (const char* nombre : {"LabeledEdit19", "LabeledEdit22"}) {
            QLineEdit* campo = v.Campo(nombre);
            campo->setText("apn-secreto");
            QCOMPARE(campo->displayText(), Tapado("apn-secreto"));
        }
        ojos.SpeedButton1Click();
        ojos.SpeedButton2Click();
        ojos.SpeedButton3Click();
        QCOMPARE(v.Campo("LabeledEdit19")->echoMode(), QLineEdit::Password);
        QCOMPARE(v.Campo("LabeledEdit22")->echoMode(), QLineEdit::Password);
    }

    // Clic, comprobación del estado visible, otro clic y vuelta a tapado.
    void alterna_data()
    {
        QTest::addColumn<int>("i");
        QTest::addColumn<QString>("texto");
        for (int i = 0; i < 3; ++i) {
            // Every toggle runs with non-ASCII text and with an empty one; empty text expects an
            // empty display and cursor position 0.
            QTest::addRow("%s con texto", Toggles[i].boton) << i << QStringLiteral("Ñandú#12");
            QTest::addRow("%s vacío", Toggles[i].boton) << i << QString();
        }
    }
    void alterna()
    {
        QFETCH(int, i);
        QFETCH(QString, texto);
        const Toggle& t = Toggles[i];
        Ventana v;
        OjosContrasena ojos(&v.principal);
        for (const Toggle& o : Toggles)
            v.Campo(o.campo)->setText(texto);
        v.MuestraFicha(t.ficha);
        v.principal.show();
        v.otro->setFocus();
        // Focus on another widget and cursor at the start make the later check for focus moving to
        // the field and the cursor going to the end meaningful.
        v.Campo(t.campo)->setCursorPosition(0);

        QLineEdit* campo = v.Campo(t.campo);
        QToolButton* boton = v.Boton(t.boton);
        // A real mouse click through the button rather than a direct slot call, so the signal
        // connection is exercised too.
        QTest::mouseClick(boton, Qt::LeftButton);

        QCOMPARE(ojos.*t.bandera, true);
        QCOMPARE(campo->echoMode(), QLineEdit::Normal);
        QCOMPARE(campo->displayText(), texto);
        QCOMPARE(boton->toolTip(), t.pistaVisible);
        CompruebaIconoBoton(boton, OjoCerrado);
        // Avoids stacking further failures once the icon check has failed inside the helper.
        if (QTest::currentTestFailed())
            return;
        QCOMPARE(v.principal.focusWidget(), campo);
        // Cursor goes to the end of the text, e.g. 8 for "Ñandú#12" and 0 for the empty row.
        QCOMPARE(campo->cursorPosition(), texto.size());
        // Los otros dos no se enteran.
        for (const Toggle& o : Toggles) {
            // Compared by address to skip the toggle under test.
            if (&o == &t)
                continue;
            QCOMPARE(ojos.*o.bandera, false);
            QCOMPARE(v.Campo(o.campo)->echoMode(), QLineEdit::Password);
            QCOMPARE(v.Boton(o.boton)->toolTip(), o.pistaOculto);
        }

        // Focus is taken away again so the second click must bring it back.
        v.otro->setFocus();
        QTest::mouseClick(boton, Qt::LeftButton);
        QCOMPARE(ojos.*t.bandera, false);
        QCOMPARE(campo->displayText(), Tapado(texto));
        QCOMPARE(campo->text(), texto);
        QCOMPARE(boton->toolTip(), t.pistaOculto);
        CompruebaIconoBoton(boton, OjoAbierto);
        QCOMPARE(v.principal.focusWidget(), campo);
        QCOMPARE(campo->cursorPosition(), texto.size());
    }

    // Un campo al que el usuario no puede llegar no se lleva el foco.
    void sinFocoSiNoSePuedeLlegar_data()
    {
        QTest::addColumn<bool>("fichaOculta");
        QTest::newRow("ficha oculta") << true;
        QTest::newRow("campo deshabilitado") << false;
    }
    // The field cannot be reached either because its tab is not current or because it is disabled;
    // visibility still toggles but focus stays on otro.
    void sinFocoSiNoSePuedeLlegar()
    {
        QFETCH(bool, fichaOculta);
        Ventana v;
        OjosContrasena ojos(&v.principal);
        QLineEdit* codigo = v.Campo("LECodigoVerificacion");
        codigo->setText("846203917");
        codigo->setCursorPosition(2);
        // Making Wifi current leaves the Cuenta page hidden.
        v.MuestraFicha(fichaOculta ? "Wifi" : "Cuenta");
        if (!fichaOculta)
            codigo->setEnabled(false);
        v.principal.show();
        v.otro->setFocus();

        ojos.SpeedButton3Click();
        QCOMPARE(ojos.FCodigoVisible, true);
        QCOMPARE(codigo->echoMode(), QLineEdit::Normal);
        QCOMPARE(v.principal.focusWidget(), v.otro);
        // The cursor still moves to the end even without focus: from 2 to 9 for the nine-digit
        // code.
        QCOMPARE(codigo->cursorPosition(), 9);
    }

    void aplicarNoTocaElTexto()
    {
        Ventana v;
        OjosContrasena ojos(&v.principal);
        QLineEdit* campo = v.Campo("LEPSWSSID2");
        campo->setText("abc def");
        ojos.FPasswordVisible2 = true;
        // Setting the flag and applying it directly must only change the echo mode and tooltip,
        // never the stored text.
        ojos.UpdatePasswordVisibility2();
        QCOMPARE(campo->displayText(), QStringLiteral("abc def"));
        QCOMPARE(v.Boton("SpeedButton2")->toolTip(), QStringLiteral("Ocultar contraseña"));
        ojos.FPasswordVisible2 = false;
        ojos.UpdatePasswordVisibility2();
        QCOMPARE(campo->displayText(), Tapado("abc def"));
        QCOMPARE(campo->text(), QStringLiteral("abc def"));
        // Lo que se teclea tapado se guarda en claro.
        QTest::keyClicks(campo, "xy");
        // Keys typed while masked are stored in clear text and shown masked.
        QCOMPARE(campo->text(), QStringLiteral("abc defxy"));
        QCOMPARE(campo->displayText(), Tapado("abc defxy"));
    }

    // Las fichas pueden construirse después: preparar otra vez no duplica clics.
    void controlesQueLleganDespues()
    {
        QWidget principal;
        // No controls exist yet; the slot and update calls must cope with missing widgets while
        // still flipping the flag.
        OjosContrasena ojos(&principal);
        ojos.SpeedButton1Click();
        ojos.UpdateCodigoVisibility();
        QCOMPARE(ojos.FPasswordVisible1, true);
        // Reset so that PreparaControles has to apply the hidden state to the new field.
        ojos.FPasswordVisible1 = false;

        auto* campo = new QLineEdit(&principal);
        campo->setObjectName("LEPSWSSID1");
        campo->setText("secreta");
        auto* boton = new QToolButton(&principal);
        boton->setObjectName("SpeedButton1");
        ojos.PreparaControles();
        // Called twice: a single click afterwards must leave the flag true, which would not hold
        // if the click were connected twice and toggled back.
        ojos.PreparaControles();
        QCOMPARE(campo->displayText(), Tapado("secreta"));
        QCOMPARE(boton->toolTip(), QStringLiteral("Mostrar contraseña"));

        principal.show();
        boton->click();
        QCOMPARE(ojos.FPasswordVisible1, true);
        QCOMPARE(campo->displayText(), QStringLiteral("secreta"));
    }

private:
    // Shared row set: one row per toggle index, named after its button.
    static void Filas()
    {
        QTest::addColumn<int>("i");
        for (int i = 0; i < 3; ++i)
            QTest::addRow("%s", Toggles[i].boton) << i;
    }
};

QTEST_MAIN(TstOjosContrasena)
#include "tstui_ojos_contrasena.moc"

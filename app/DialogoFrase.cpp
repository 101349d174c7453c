/*
 * Asks for the passphrase that protects passwords in files, either to open a file or to create a
 * new passphrase. Both public entry points first check a static script. A queued answer is used
 * up, recorded in pedidos and returned without showing a dialog; otherwise Muestra runs a modal
 * dialog. Typed text is moved out of the fields into a FraseSecreta, and the fields are emptied. A
 * new passphrase must pass MotivoNoSirve, in the real dialog and in the script alike.
 */
#include "app/DialogoFrase.h"

#include <QDialog>
#include <QDialogButtonBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "persist/FraseArchivo.h"

namespace {
// A frase of nullopt stands for Cancel.
struct Respuesta {
    std::optional<QString> frase;
    std::optional<QString> repetida;
};
struct Guion {
    QList<Respuesta> siguientes;
    QList<DialogoFrase::Pedido> pedidos;
};

Guion& ElGuion()
{
    static Guion guion;
    return guion;
}

// Lo que hay en el campo pasa a memoria protegida y el campo se vacía.
std::unique_ptr<FraseSecreta> SacaDe(QLineEdit* campo)
{
    // The field is emptied as soon as it is read, even if the passphrase is then rejected, so
    // after a rejection both fields must be typed again.
    QString texto = campo->text();
    campo->clear();
    return FraseSecreta::DeTexto(texto);
}

// nullopt gives nullptr, which callers read as a cancel.
std::unique_ptr<FraseSecreta> DeGuion(std::optional<QString>& texto) { return texto ? FraseSecreta::DeTexto(*texto) : nullptr; }

QLineEdit* CampoOculto(QWidget* padre, const char* nombre)
{
    auto* campo = new QLineEdit(padre);
    campo->setObjectName(QString::fromLatin1(nombre));
    campo->setEchoMode(QLineEdit::Password);
    return campo;
}

// El diálogo modal; nullptr si se canceló.
std::unique_ptr<FraseSecreta> Muestra(QWidget* padre, const QString& texto, bool nueva)
{
    // The dialog lives on the stack and is destroyed when Muestra returns.
    QDialog dialogo(padre,
                    Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::CustomizeWindowHint | Qt::WindowTitleHint
                        | Qt::WindowCloseButtonHint);
    dialogo.setObjectName(QStringLiteral("DialogoFrase"));
    dialogo.setWindowTitle(nueva ? QStringLiteral("Frase para otro equipo") : QStringLiteral("Frase del archivo"));
    auto* capa = new QVBoxLayout(&dialogo);
    auto* etiqueta = new QLabel(texto, &dialogo);
    etiqueta->setWordWrap(true);
    capa->addWidget(etiqueta);
    QLineEdit* frase = CampoOculto(&dialogo, "EditFrase");
    capa->addWidget(frase);
    QLineEdit* repetida = nullptr;
    if (nueva) {
        capa->addWidget(new QLabel(QStringLiteral("Repítala:"), &dialogo));
        repetida = CampoOculto(&dialogo, "EditFraseRepetida");
        capa->addWidget(repetida);
    }
    auto* motivo = new QLabel(&dialogo);
    motivo->setObjectName(QStringLiteral("LabelMotivoFrase"));
    motivo->setWordWrap(true);
    motivo->setStyleSheet(QStringLiteral("color: #a00000;"));
    capa->addWidget(motivo);
    auto* botones = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &dialogo);
    botones->button(QDialogButtonBox::Ok)->setText(QStringLiteral("Aceptar"));
    botones->button(QDialogButtonBox::Cancel)->setText(QStringLiteral("Cancelar"));
    capa->addWidget(botones);
    std::unique_ptr<FraseSecreta> hecha;
    QObject::connect(botones, &QDialogButtonBox::rejected, &dialogo, &QDialog::reject);
    // The lambda captures locals by reference. That works because exec runs the event loop inside
    // this function, so the slot can only run while those locals exist.
    QObject::connect(botones, &QDialogButtonBox::accepted, &dialogo, [&] {
        std::unique_ptr<FraseSecreta> f = SacaDe(frase);
        if (nueva) {
            const std::unique_ptr<FraseSecreta> r = SacaDe(repetida);
            const QString porque = DialogoFrase::MotivoNoSirve(*f, *r);
            // On rejection the dialog stays open, shows the reason in red and puts focus back on
            // the first field, which is already empty.
            if (!porque.isEmpty()) {
                motivo->setText(porque);
                frase->setFocus();
                return;
            }
        }
        // hecha is set only when the passphrase is accepted; accept then makes exec return
        // Accepted.
        hecha = std::move(f);
        dialogo.accept();
    });
    dialogo.setMinimumWidth(380);
    frase->setFocus(Qt::OtherFocusReason);
    // Cancel, Esc and the close button all end in reject, so Muestra returns nullptr.
    if (dialogo.exec() != QDialog::Accepted)
        return nullptr;
    return hecha;
}
}

// Weakness is checked before the match, so a weak passphrase that also differs from its repeat
// reports only the weakness, as "No sirve: <reason>.".
QString DialogoFrase::MotivoNoSirve(const FraseSecreta& frase, const FraseSecreta& repetida)
{
    const QString debil = MotivoFraseDebil(frase);
    if (!debil.isEmpty())
        return QStringLiteral("No sirve: %1.").arg(debil);
    if (!frase.EsIgual(repetida))
        return QStringLiteral("Las dos frases no coinciden.");
    return {};
}

std::unique_ptr<FraseSecreta> DialogoFrase::PideParaAbrir(QWidget* padre, const QString& origen, bool otra)
{
    Guion& g = ElGuion();
    // A scripted answer for opening is not checked. It is recorded with an empty rejection, and
    // nullopt returns nullptr.
    if (!g.siguientes.isEmpty()) {
        Respuesta r = g.siguientes.takeFirst();
        g.pedidos.append({false, origen, QString()});
        return DeGuion(r.frase);
    }
    // otra chooses the text shown after a passphrase given earlier failed to open the file.
    const QString texto = otra ? QStringLiteral("La frase que se dio antes no abre %1. Escriba su frase:").arg(origen)
                               : QStringLiteral("Las contraseñas de %1 están protegidas con una frase. Escríbala:").arg(origen);
    return Muestra(padre, texto, false);
}

std::unique_ptr<FraseSecreta> DialogoFrase::PideNueva(QWidget* padre)
{
    Guion& g = ElGuion();
    if (!g.siguientes.isEmpty()) {
        Respuesta r = g.siguientes.takeFirst();
        // A scripted cancel is recorded as a new-passphrase request with no rejection reason.
        if (!r.frase) {
            g.pedidos.append({true, QString(), QString()});
            return nullptr;
        }
        // When no repeat is given, the passphrase is compared with itself, so only weakness can
        // reject it.
        if (!r.repetida)
            r.repetida = r.frase;
        std::unique_ptr<FraseSecreta> f = DeGuion(r.frase);
        const std::unique_ptr<FraseSecreta> otra = DeGuion(r.repetida);
        const QString porque = MotivoNoSirve(*f, *otra);
        // The reason is recorded even when it is empty, which means the passphrase was accepted.
        g.pedidos.append({true, QString(), porque});
        if (!porque.isEmpty())
            return nullptr;
        return f;
    }
    return Muestra(padre,
                   QStringLiteral("Las contraseñas del archivo se protegerán con esta frase (al menos %1 caracteres). "
                                  "Désela a quien lo vaya a abrir en el otro equipo por otro camino que el archivo:")
                       .arg(kLargoMinimoFrase),
                   true);
}

// One queue serves both PideParaAbrir and PideNueva, in the order the answers are added.
void DialogoFrase::PonSiguienteRespuesta(std::optional<QString> frase, std::optional<QString> repetida)
{
    ElGuion().siguientes.append({std::move(frase), std::move(repetida)});
}

const QList<DialogoFrase::Pedido>& DialogoFrase::Pedidos() { return ElGuion().pedidos; }

void DialogoFrase::Reinicia() { ElGuion() = Guion(); }

/*
 * Obtains the passphrase for protected passwords from a file, from QUOREL_FRASE or by reading a
 * line without echo in the terminal. FraseIndicada gives --frase-archivo priority over the
 * variable; PreparaFrases hands a given phrase to FrasesSesion or, with a terminal on input,
 * installs a callback that asks when a file needs one. FraseNueva serves export: a given phrase is
 * only checked for strength, a typed one is checked and then asked again. Failures come back
 * through the error pointer; nullptr with no error means no phrase was given.
 */
#include "cli/FraseConsola.h"

#include <QFile>
#include <QFileInfo>

#include "base/Terminal.h"
#include "cli/Consola.h"
#include "cli/Opciones.h"
#include "persist/FrasesSesion.h"
#include "persist/Secretos.h"

namespace {
// Una frase cabe de sobra; un archivo mayor no es el de la frase.
constexpr qint64 kLargoMaximo = 4096;

std::unique_ptr<FraseSecreta> LeeDeArchivo(const QString& ruta, QString* error)
{
    QFile f(ruta);
    if (!QFileInfo(ruta).isFile() || !f.open(QIODevice::ReadOnly)) {
        *error = QStringLiteral("No se puede leer el archivo de la frase \"%1\".").arg(ruta);
        return nullptr;
    }
    // One byte past the limit is read so a 4097-byte result proves the file is too large without
    // reading all of it.
    QByteArray bytes = f.read(kLargoMaximo + 1);
    if (bytes.size() > kLargoMaximo) {
        // The oversized content is wiped before the error is returned.
        BorraSecreto(bytes);
        *error = QStringLiteral("El archivo de la frase \"%1\" es demasiado grande: se espera una línea.").arg(ruta);
        return nullptr;
    }
    // Solo la primera línea, sin su fin: así la deja cualquier editor. Lo que
    // sigue se borra antes de soltarlo.
    const qsizetype fin = bytes.indexOf('\n');
    if (fin >= 0) {
        for (qsizetype i = fin; i < bytes.size(); ++i)
            bytes[i] = '\0';
        bytes.truncate(fin);
    }
    // Files with CRLF endings: "frase\r\n" is cut at the newline to "frase\r", then the carriage
    // return is dropped.
    if (bytes.endsWith('\r'))
        bytes.chop(1);
    return FraseSecreta::DeBytes(bytes);
}

std::unique_ptr<FraseSecreta> Teclea(const QString& aviso)
{
    Consola::ErrorSinFin(aviso);
    std::optional<QByteArray> bytes = Terminal::LeeLineaSinEco();
    if (!bytes) {
        // Error of an empty string writes just a newline, ending the prompt line the unechoed
        // input left open.
        Consola::Error(QString());
        return nullptr;
    }
    return FraseSecreta::DeBytes(*bytes);
}
}

std::unique_ptr<FraseSecreta> FraseIndicada(const Opciones& o, QString* error)
{
    // When a file is given, QUOREL_FRASE is neither read nor removed from the environment.
    if (!o.fraseArchivo.isEmpty())
        return LeeDeArchivo(o.fraseArchivo, error);
    if (!qEnvironmentVariableIsSet("QUOREL_FRASE"))
        return nullptr;
    QByteArray bytes = qgetenv("QUOREL_FRASE");
    // Los procesos que se lancen después no la heredan.
    qunsetenv("QUOREL_FRASE");
    return FraseSecreta::DeBytes(bytes);
}

QString PreparaFrases(const Opciones& o, FrasesSesion& frases)
{
    QString error;
    std::unique_ptr<FraseSecreta> indicada = FraseIndicada(o, &error);
    // An unreadable or oversized file stops the command instead of falling back to asking.
    if (!error.isEmpty())
        return error;
    if (indicada) {
        frases.Conoce(std::move(indicada));
        return {};
    }
    // Without a given phrase and without a terminal no prompt is installed, and this still reports
    // success.
    if (!Terminal::EsTerminal(Terminal::Flujo::Entrada))
        return {};
    frases.PonPeticion([](const PeticionFrase& p) {
        // p.otra selects the retry wording used when an earlier phrase did not open this origin.
        return Teclea(
            p.otra ? QStringLiteral("quorel: La frase de antes no abre %1. Su frase: ").arg(p.origen)
                   : QStringLiteral("quorel: Las contraseñas de %1 están protegidas con una frase. Frase: ").arg(p.origen));
    });
    return {};
}

std::unique_ptr<FraseSecreta> FraseNueva(std::unique_ptr<FraseSecreta> indicada, QString* error)
{
    if (!indicada) {
        if (!Terminal::EsTerminal(Terminal::Flujo::Entrada)) {
            *error = QStringLiteral("Falta la frase que protegerá las contraseñas: indíquela con --frase-archivo RUTA o "
                                    "QUOREL_FRASE, o ejecute la orden en una terminal para teclearla.");
            return nullptr;
        }
        indicada = Teclea(QStringLiteral("quorel: Frase para el otro equipo (al menos %1 caracteres): ").arg(kLargoMinimoFrase));
        if (!indicada) {
            *error = QStringLiteral("No se tecleó la frase.");
            return nullptr;
        }
        // Strength is checked before the repeat so a weak phrase is rejected without typing it
        // twice.
        const QString motivo = MotivoFraseDebil(*indicada);
        if (!motivo.isEmpty()) {
            *error = QStringLiteral("No sirve: %1.").arg(motivo);
            return nullptr;
        }
        const std::unique_ptr<FraseSecreta> otra = Teclea(QStringLiteral("quorel: Repita la frase: "));
        // A failed second read counts the same as a mismatch.
        if (!otra || !otra->EsIgual(*indicada)) {
            *error = QStringLiteral("Las dos frases no coinciden; no se exportó nada.");
            return nullptr;
        }
        return indicada;
    }
    // A phrase from the file or the variable gets the same strength check but no confirmation.
    const QString motivo = MotivoFraseDebil(*indicada);
    if (!motivo.isEmpty()) {
        *error = QStringLiteral("La frase indicada no sirve: %1.").arg(motivo);
        return nullptr;
    }
    return indicada;
}

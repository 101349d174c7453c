/*
 * Keeps one live line in a static string and makes every other write step around it: erase it with
 * carriage return plus erase-to-end-of-line, write the message, then write the live text again so
 * it stays last. Every text passes through Imprimible or JsonImprimible before reaching the
 * stream, and each write is flushed at once. LineaViva does nothing unless the error stream is a
 * terminal, so elsewhere the live text stays empty and the erase sequence is never sent.
 */
#include "cli/Consola.h"

#include <QJsonObject>
#include <QtGlobal>
#include <cstdio>

#include "base/Terminal.h"
#include "base/TextoImprimible.h"

namespace {
QString& Viva()
{
    static QString texto;
    return texto;
}

void Escribe(FILE* f, const QString& texto)
{
    const QByteArray bytes = texto.toUtf8();
    std::fwrite(bytes.constData(), 1, size_t(bytes.size()), f);
    // Flushing each write keeps stdout and stderr output in the order it was produced and shows
    // the live line without waiting for a newline.
    std::fflush(f);
}

void BorraViva()
{
    if (!Viva().isEmpty())
        Escribe(stderr, QStringLiteral("\r\x1b[K"));
}

QString Hex(char16_t c, int cifras) { return QString::number(uint(c), 16).toUpper().rightJustified(cifras, u'0'); }
}

namespace Consola {
QString Imprimible(const QString& texto, bool conservaSaltos) { return TextoImprimible(texto, conservaSaltos); }

QString JsonImprimible(const QJsonDocument& documento)
{
    // Qt ya escapa dentro de las cadenas todo lo menor que U+0020; los saltos
    // que quedan son los del formato, fuera de las cadenas.
    const QString json = QString::fromUtf8(documento.toJson(QJsonDocument::Indented));
    QString r;
    r.reserve(json.size());
    for (const QChar qc : json) {
        const char16_t c = qc.unicode();
        // Newlines are kept because, per the note above, the only ones left are layout between
        // tokens.
        if (EsCaracterControl(c) && c != u'\n')
            r.append(QStringLiteral("\\u") + Hex(c, 4).toLower());  // como los escapes de Qt
        else
            r.append(qc);
    }
    return r;
}

bool ErroresEnTerminal()
{
    // Checked once on the first call and reused.
    static const bool terminal = Terminal::EsTerminal(Terminal::Flujo::Errores);
    return terminal;
}

void Salida(const QString& texto)
{
    BorraViva();
    Escribe(stdout, Imprimible(texto));
    if (!Viva().isEmpty())
        Escribe(stderr, Viva());
}

void SalidaJson(const QJsonDocument& documento)
{
    BorraViva();
    Escribe(stdout, JsonImprimible(documento));
    if (!Viva().isEmpty())
        Escribe(stderr, Viva());
}

void Error(const QString& lineas)
{
    BorraViva();
    QString t = lineas;
    // CRLF is folded first so the carriage return is not escaped into visible text by Imprimible.
    t.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    t = Imprimible(t);
    if (!t.endsWith(u'\n'))
        t.append(u'\n');
    // Ending in a newline first puts the redrawn live line on its own row below the message.
    Escribe(stderr, t + Viva());
}

void ErrorDeOrden(int codigo, const QString& mensaje, bool json)
{
    // With --json the error goes out twice: the object on stdout and the plain message on stderr.
    if (json)
        SalidaJson(QJsonDocument(QJsonObject{{QStringLiteral("codigo"), codigo}, {QStringLiteral("mensaje"), mensaje}}));
    Error(QStringLiteral("quorel: ") + mensaje);
}

void ErrorSinFin(const QString& texto)
{
    BorraViva();
    // Forgetting the live line keeps the next write from erasing the prompt the user is answering.
    Viva().clear();
    Escribe(stderr, Imprimible(texto));
}

void LineaViva(const QString& texto)
{
    if (!ErroresEnTerminal())
        return;
    BorraViva();
    // Newlines are escaped here so the live text is a single row that the erase sequence can fully
    // clear.
    Viva() = Imprimible(texto, false);
    Escribe(stderr, Viva());
}

void RecogeAvisosQt()
{
    qInstallMessageHandler([](QtMsgType, const QMessageLogContext& contexto, const QString& texto) {
        // El registro para soporte sale con el nombre de su categoría delante,
        // para que se pueda filtrar.
        const QString categoria = QString::fromLatin1(contexto.category ? contexto.category : "");
        if (categoria.startsWith(QLatin1String("quorel.")))
            Error(categoria + QStringLiteral(": ") + texto);
        else
            Error(QStringLiteral("quorel: ") + texto);
    });
}
}

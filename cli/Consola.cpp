#include "cli/Consola.h"

#include <cstdio>
#include <unistd.h>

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
    std::fflush(f);
}

void BorraViva()
{
    if (!Viva().isEmpty())
        Escribe(stderr, QStringLiteral("\r\x1b[K"));
}
}

namespace Consola {
bool EsTerminal(int descriptor) { return ::isatty(descriptor) == 1; }

bool ErroresEnTerminal()
{
    static const bool terminal = EsTerminal(STDERR_FILENO);
    return terminal;
}

void Salida(const QString& texto)
{
    BorraViva();
    Escribe(stdout, texto);
    if (!Viva().isEmpty())
        Escribe(stderr, Viva());
}

void Error(const QString& lineas)
{
    BorraViva();
    QString t = lineas;
    t.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    if (!t.endsWith(u'\n'))
        t.append(u'\n');
    Escribe(stderr, t + Viva());
}

void ErrorSinFin(const QString& texto)
{
    BorraViva();
    Viva().clear();
    Escribe(stderr, texto);
}

void LineaViva(const QString& texto)
{
    if (!ErroresEnTerminal())
        return;
    BorraViva();
    Viva() = texto;
    Escribe(stderr, texto);
}
}

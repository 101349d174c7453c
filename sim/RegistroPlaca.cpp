/*
 * Opens the log destination, either stderr unbuffered when the path is empty or a file opened for
 * appending text, and writes each line prefixed with the local time to the millisecond, flushing
 * after every line.
 */
#include "sim/RegistroPlaca.h"

#include <QDateTime>
#include <cstdio>

bool RegistroPlaca::Abre(const QString& ruta, QString* error)
{
    if (ruta.isEmpty())
        return archivo_.open(stderr, QIODevice::WriteOnly | QIODevice::Unbuffered);
    archivo_.setFileName(ruta);
    if (archivo_.open(QIODevice::WriteOnly | QIODevice::Append | QIODevice::Text))
        return true;
    if (error)
        *error = ruta + QStringLiteral(": ") + archivo_.errorString();
    return false;
}

void RegistroPlaca::Escribe(const QString& linea)
{
    if (!archivo_.isOpen())
        return;
    archivo_.write((QTime::currentTime().toString(QStringLiteral("HH:mm:ss.zzz ")) + linea + u'\n').toUtf8());
    archivo_.flush();
}

/*
 * Each call is appended to the view's public lists, and each answer is taken from the front of its
 * queue; an empty queue means No, cancel or an empty file name.
 */
#include "apoyo/VistaPrueba.h"

bool VistaPrueba::Pregunta(const QString& texto, const QString& titulo)
{
    preguntas.append(titulo + QLatin1Char('|') + texto);
    return respuestas.isEmpty() ? false : respuestas.takeFirst();
}

bool VistaPrueba::PideCodigoVerificacion(QString& codigo)
{
    // This records the code the dialog opened with, before any queued answer overwrites it.
    codigosMostrados.append(codigo);
    if (codigos.isEmpty())
        return false;
    codigo = codigos.takeFirst();
    return true;
}

QString VistaPrueba::PideArchivoGuardar(const QString&, const QString& propuesto)
{
    dialogos.append(QStringLiteral("guardar"));
    propuestoGuardar = propuesto;
    return archivos.isEmpty() ? QString() : archivos.takeFirst();
}

QString VistaPrueba::PideArchivoAbrir(const QString&)
{
    dialogos.append(QStringLiteral("abrir"));
    return archivos.isEmpty() ? QString() : archivos.takeFirst();
}

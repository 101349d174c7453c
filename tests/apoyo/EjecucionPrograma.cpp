#include "apoyo/EjecucionPrograma.h"

Ejecucion EjecucionQuorel(const QStringList& argumentos, const QProcessEnvironment& entorno, const QString& carpeta)
{
    Ejecucion e;
    e.programa = qEnvironmentVariable("QUOREL_CLI");
    e.argumentos = argumentos;
    e.entorno = entorno;
    e.carpeta = carpeta;
    return e;
}

void LanzaPrograma(QProcess& q, const Ejecucion& e)
{
    q.setProcessEnvironment(e.entorno);
    if (!e.carpeta.isEmpty())
        q.setWorkingDirectory(e.carpeta);
    if (e.sinEntrada)
        q.setStandardInputFile(QProcess::nullDevice());
    if (e.envoltorio.isEmpty())
        q.start(e.programa, e.argumentos);
    else
        q.start(e.envoltorio.first(), e.envoltorio.mid(1) + QStringList{e.programa} + e.argumentos);
    q.waitForStarted();
}

Resultado RecogePrograma(QProcess& q, int plazoMs)
{
    Resultado r;
    if (q.error() == QProcess::FailedToStart) {
        r.errores = QStringLiteral("%1 no arrancó").arg(q.program());
        return r;
    }
    if (!q.waitForFinished(plazoMs) && q.state() != QProcess::NotRunning) {
        q.kill();
        q.waitForFinished();
        r.errores = QStringLiteral("%1 no terminó").arg(q.program());
        return r;
    }
    r.codigo = q.exitStatus() == QProcess::NormalExit ? q.exitCode() : -2;
    r.salida = QString::fromUtf8(q.readAllStandardOutput());
    r.errores = QString::fromUtf8(q.readAllStandardError());
    return r;
}

Resultado EjecutaPrograma(const Ejecucion& e)
{
    QProcess q;
    LanzaPrograma(q, e);
    return RecogePrograma(q, e.plazoMs);
}

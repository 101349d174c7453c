/*
 * Runs project programs as child processes for tests. EjecucionQuorel builds the description,
 * LanzaPrograma starts the process, and RecogePrograma waits for it and collects its output and
 * exit code. PlacasSimuladas owns the simulator processes and stops any that are still running
 * when it is destroyed.
 */
#include "apoyo/EjecucionPrograma.h"

#include <QTcpServer>

Ejecucion EjecucionQuorel(const QStringList& argumentos, const QProcessEnvironment& entorno, const QString& carpeta)
{
    Ejecucion e;
    // Read from QUOREL_CLI on each call; it is empty if the variable is unset.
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
    // LanzaPrograma already waited for the start, so a failed launch shows up here.
    if (q.error() == QProcess::FailedToStart) {
        r.errores = QStringLiteral("%1 no arrancó").arg(q.program());
        return r;
    }
    // waitForFinished also returns false when the process had already ended, so the state check
    // tells the two cases apart.
    if (!q.waitForFinished(plazoMs) && q.state() != QProcess::NotRunning) {
        q.kill();
        q.waitForFinished();
        r.errores = QStringLiteral("%1 no terminó").arg(q.program());
        return r;
    }
    // A crashed process reports -2 instead of its exit code.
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

quint16 PuertoTcpLibre()
{
    QTcpServer s;
    // Port 0 lets the system choose. The server closes on return, so the port is only known to be
    // free at this moment. The result is 0 if listening fails.
    return s.listen(QHostAddress::LocalHost, 0) ? s.serverPort() : 0;
}

PlacasSimuladas::~PlacasSimuladas()
{
    for (auto& p : placas_) {
        if (p->state() == QProcess::NotRunning)
            continue;
        // Asks the process to stop first, kills it after 3 s, then waits up to 1 s more.
        p->terminate();
        if (!p->waitForFinished(3000))
            p->kill();
        p->waitForFinished(1000);
    }
}

bool PlacasSimuladas::EsperaTodas(int ms)
{
    for (auto& p : placas_)
        if (p->state() != QProcess::NotRunning && !p->waitForFinished(ms))
            return false;
    return true;
}

QProcess* PlacasSimuladas::Lanza(const QStringList& argumentos, const QProcessEnvironment& entorno)
{
    auto p = std::make_unique<QProcess>();
    p->setProcessEnvironment(entorno);
    // Only stderr is forwarded; stdout stays readable through the returned QProcess.
    p->setProcessChannelMode(QProcess::ForwardedErrorChannel);
    p->start(qEnvironmentVariable("QUOREL_PLACA_SIMULADA"), argumentos);
    p->waitForStarted();
    placas_.push_back(std::move(p));
    return placas_.back().get();
}

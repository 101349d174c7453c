/*
 * On Linux, a child started through this QProcess gets SIGTERM when its parent dies; elsewhere it
 * does nothing.
 */
#include "apoyo/ProcesoHijo.h"

#include <QProcess>

#ifdef Q_OS_LINUX
#include <csignal>
#include <sys/prctl.h>

void TerminaConLaPrueba(QProcess& proceso)
{
    proceso.setChildProcessModifier([] { prctl(PR_SET_PDEATHSIG, SIGTERM); });
}
#else
void TerminaConLaPrueba(QProcess&) {}
#endif

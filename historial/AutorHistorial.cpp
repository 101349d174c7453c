#include "historial/AutorHistorial.h"

#include <QSysInfo>
#include <pwd.h>
#include <unistd.h>

#include "base/Ajustes.h"

namespace {
QString UsuarioDelSistema()
{
    // La cuenta del proceso, no lo que diga el entorno: así lo anotado no
    // depende de cómo se arrancó el programa.
    if (const passwd* p = getpwuid(getuid()); p && p->pw_name)
        return QString::fromLocal8Bit(p->pw_name);
    return qEnvironmentVariable("USER");
}
}

AutorOperacion AutorDeAjustes(const Ajustes& ajustes)
{
    AutorOperacion a;
    a.tecnico = ajustes.Texto(Clave::HistorialTecnico).trimmed();
    if (a.tecnico.isEmpty())
        a.tecnico = UsuarioDelSistema();
    a.equipo = ajustes.Texto(Clave::HistorialEquipo).trimmed();
    if (a.equipo.isEmpty())
        a.equipo = QSysInfo::machineHostName();
    return a;
}

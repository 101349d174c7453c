/*
 * Dry-runs the start of global programming for each plan row before any board is called.
 * MotivoQueNoArrancaria builds a Programador on a virtual clock with a muted VistaSesion. It loads
 * factory data, then the code, the model and the configuration, and lets the global field check
 * decide. RevisaProgramacionPlan stops at the first row that would not start.
 */
#include "lote/RevisionProgramacion.h"

#include <QDir>

#include "base/Controles.h"
#include "base/Formulario.h"
#include "base/Planificador.h"
#include "lote/NombresCampo.h"
#include "lote/PlanLote.h"
#include "lote/VistaSesion.h"
#include "motor/Programador.h"
#include "persist/ArchivoConfiguracion.h"
#include "persist/ValoresFabrica.h"
#include "tabs/Global.h"

QString MotivoQueNoArrancaria(const Formulario& configuracion, const QString& modelo, const Ajustes& ajustes,
                              const std::optional<QString>& codigo, bool si)
{
    // Nadie escucha ni espera: el reloj no corre.
    PlanificadorVirtual reloj;
    VistaSesion::Config vc;
    vc.si = si;
    vc.mudo = true;
    VistaSesion vista(vc);
    // The program-everything question is answered Yes in every case; si only governs the other
    // questions.
    vista.Contesta(QStringLiteral("¿Desea Programar todo el equipo?"), true);
    Programador p(vista, reloj, ajustes);
    // Factory data goes first, so the code, the model and then the copied configuration overwrite
    // it.
    p.fabrica->datosiniciales();
    if (codigo)
        p.PonCampo(Control::CodigoVerificacion, *codigo);
    p.PonCampo(Control::ModeloPlaca, modelo);
    CopiaConfiguracion(configuracion, p.form);
    // Incidents from filling the fields are dropped, so the reason comes only from the check.
    vista.OlvidaIncidencias();
    if (p.globales->CompruebaCampos())
        return QString();
    QString motivo = vista.PreguntaSinContestar().isEmpty()
        ? vista.UltimoMensaje()
        : QStringLiteral("la programación pregunta \"%1\" y nadie contesta Sí").arg(vista.PreguntaSinContestar());
    if (motivo.isEmpty())
        motivo = QStringLiteral("la programación no arrancaría");
    // cierra ends the text with a period unless it already ends in '.' or '!': "falta SSID"
    // becomes "falta SSID." before " Campo ..." is appended and closed the same way.
    auto cierra = [&motivo] {
        if (!motivo.endsWith(u'.') && !motivo.endsWith(u'!'))
            motivo += u'.';
    };
    cierra();
    const QString campo = DescribeCampo(vista.UltimoFoco());
    if (!campo.isEmpty()) {
        motivo += QStringLiteral(" Campo ") + campo;
        cierra();
    }
    return motivo;
}

QString RevisaProgramacionPlan(const PlanLote& plan, const Ajustes& ajustes, const std::optional<QString>& codigo, bool si)
{
    for (const FilaPlan& f : plan.filas) {
        if (!f.configuracion)
            continue;
        const QString modelo = f.configuracion->Texto(Control::ModeloPlaca);
        // Sin modelo en el archivo, lo que se comprueba depende de la placa
        // que llegue: lo dirá ella.
        if (modelo.isEmpty())
            continue;
        const QString motivo = MotivoQueNoArrancaria(*f.configuracion, modelo, ajustes, codigo, si);
        if (motivo.isEmpty())
            continue;
        return QStringLiteral("Plan, línea %1 (%2), archivo \"%3\": %4 No se llamó a ninguna placa.")
            .arg(f.linea)
            .arg(f.mac, QDir::toNativeSeparators(f.archivo), motivo);
    }
    return QString();
}

#include "lote/ConfiguracionesPlan.h"

#include <QDir>
#include <memory>

#include "base/Formulario.h"
#include "base/TextoImprimible.h"
#include "link/Codigo1252.h"
#include "link/Trama.h"
#include "lote/PlanLote.h"
#include "lote/RevisionArchivo.h"
#include "lote/SecretoPlan.h"
#include "persist/AlmacenClave.h"
#include "persist/ArchivoConfiguracion.h"
#include "persist/FrasesSesion.h"
#include "persist/Secretos.h"
#include "tabs/RevisionCampos.h"

namespace {
QString DeFila(const FilaPlan& f) { return QStringLiteral("Plan, línea %1 (%2)").arg(f.linea).arg(f.mac); }

QString DeColumna(const FilaPlan& f, const ValorPlan& v) { return DeFila(f) + QStringLiteral(", columna %1: ").arg(v.columna); }

// Un problema de un campo, nombrado por la columna de la fila que le dio el
// valor o, si el valor viene del archivo, por su clave en el archivo.
QString DeProblema(const FilaPlan& f, const ProblemaCampo& p)
{
    const ClaveQrl* clave = ClaveQrlDeControl(p.control);
    for (const ValorPlan& v : f.valores)
        if (v.clave == clave)
            return DeColumna(f, v) + p.mensaje + u'.';
    const QString donde =
        clave ? QStringLiteral("[%1] %2").arg(QLatin1String(clave->seccion), QLatin1String(clave->clave)) : QString(p.control);
    return DeFila(f) + QStringLiteral(", archivo \"%1\", %2: ").arg(QDir::toNativeSeparators(f.archivo), donde) + p.mensaje
        + u'.';
}

// Un valor de protocolo o de casilla, sin distinguir mayúsculas: lo que se
// escribe en una hoja de cálculo.
bool EsIgual(const QString& valor, const char* esperado)
{
    return valor.compare(QLatin1String(esperado), Qt::CaseInsensitive) == 0;
}

// Pone el valor de la fila en el registro; vacío si se pudo, si no, por qué.
QString Aplica(const ValorPlan& v, Formulario& registro, const QList<QByteArray>& claves, FrasesSesion& frases, bool* enClaro)
{
    const ClaveQrl& c = *v.clave;
    switch (c.forma) {
    case FormaClave::Identidad:
        return QStringLiteral("es un dato de la placa y no se programa.");
    case FormaClave::Protocolo:
        if (EsIgual(v.valor, "SIA") || EsIgual(v.valor, "TALMO")) {
            const bool sia = EsIgual(v.valor, "SIA");
            registro.PonMarcado(c.campo, sia);
            registro.PonMarcado(c.campo2, !sia);
            return {};
        }
        return QStringLiteral("\"%1\" no es un protocolo: se espera SIA o TALMO.").arg(TextoImprimible(v.valor, false));
    case FormaClave::Marca:
        if (EsIgual(v.valor, c.si) || EsIgual(v.valor, c.no)) {
            registro.PonMarcado(c.campo, EsIgual(v.valor, c.si));
            return {};
        }
        return QStringLiteral("\"%1\" no vale: se espera %2 o %3.")
            .arg(TextoImprimible(v.valor, false), QString::fromLatin1(c.si), QString::fromLatin1(c.no));
    case FormaClave::Texto: {
        const QString motivo = MotivoDatosIntransmisibles(v.valor);
        if (!motivo.isEmpty())
            return QStringLiteral("el valor ") + motivo + u'.';
        registro.PonTexto(c.campo, v.valor);
        return {};
    }
    case FormaClave::Secreto: {
        const QByteArray contexto = QByteArray(c.seccion) + '/' + c.clave;
        const SecretoDePlan secreto = LeeSecretoDePlan(v.valor, contexto, claves, frases);
        if (!secreto.ok)
            return secreto.motivo + u'.';
        *enClaro = secreto.enClaro;
        // El motivo nunca repite el valor: es un secreto.
        const QString motivo = MotivoDatosIntransmisibles(secreto.texto, false);
        if (!motivo.isEmpty())
            return QStringLiteral("el valor ") + motivo + u'.';
        registro.PonTexto(c.campo, secreto.texto);
        return {};
    }
    }
    return {};
}
}

QString InformePlan::AvisoSecretos() const
{
    if (secretosEnClaro.isEmpty())
        return {};
    return QStringLiteral("El plan tiene contraseñas o códigos en claro (%1): cualquiera que lea el archivo los ve. "
                          "Guárdelo desde \"Programar varias placas\" para protegerlos, o bórrelo al terminar.")
        .arg(secretosEnClaro.join(QStringLiteral(", ")));
}

InformePlan PreparaConfiguraciones(PlanLote& plan, ArchivoConfiguracion& archivo)
{
    InformePlan informe;
    QList<QByteArray> claves;
    bool clavesPedidas = false;
    auto falla = [&](const QString& error) {
        for (QByteArray& c : claves)
            BorraSecreto(c);
        for (FilaPlan& f : plan.filas)
            f.configuracion.reset();
        informe.error = error;
        return informe;
    };
    for (FilaPlan& f : plan.filas) {
        const RevisionQrl r = RevisaArchivoQrl(f.archivo);
        if (!r.ok)
            return falla(DeFila(f) + QStringLiteral(": ") + r.mensaje);
        auto registro = std::make_shared<Formulario>();
        const EstadoArchivo leido = archivo.LeeConfiguracion(f.archivo, *registro);
        if (!leido.ok)
            return falla(DeFila(f) + QStringLiteral(": ") + leido.mensaje);
        // Programar contraseñas vacías creyendo que estaban en el archivo
        // dejaría la placa sin red: mejor no empezar.
        if (leido.secretosIlegibles > 0)
            return falla(DeFila(f) + QStringLiteral(": ") + leido.mensaje + QStringLiteral(" No se programa ninguna placa."));
        auto pideClaves = [&] {
            if (!clavesPedidas)
                claves = archivo.Almacen().ClavesLectura();
            clavesPedidas = true;
        };
        if (!f.celdaCodigo.isEmpty()) {
            pideClaves();
            // Protegido como el código de acceso del .qrl.
            const SecretoDePlan codigo =
                LeeSecretoDePlan(f.celdaCodigo, ContextoDeColumna(QLatin1String(kColumnaCodigoActual)), claves, archivo.Frases());
            if (!codigo.ok)
                return falla(DeFila(f) + QStringLiteral(", columna %1: ").arg(QLatin1String(kColumnaCodigoActual)) + codigo.motivo
                             + u'.');
            if (codigo.enClaro && !informe.secretosEnClaro.contains(QLatin1String(kColumnaCodigoActual)))
                informe.secretosEnClaro.append(QLatin1String(kColumnaCodigoActual));
            f.codigoAcceso = codigo.texto;
        }
        for (const ValorPlan& v : std::as_const(f.valores)) {
            if (v.clave->forma == FormaClave::Secreto)
                pideClaves();
            bool enClaro = false;
            const QString motivo = Aplica(v, *registro, claves, archivo.Frases(), &enClaro);
            if (!motivo.isEmpty())
                return falla(DeColumna(f, v) + motivo);
            if (enClaro && !informe.secretosEnClaro.contains(v.columna))
                informe.secretosEnClaro.append(v.columna);
        }
        // Las mismas reglas de los campos que la ventana, sobre lo que se va a
        // programar en esta placa: el archivo con los valores de su fila.
        const QList<ProblemaCampo> problemas = RevisaCampos(*registro);
        if (!problemas.isEmpty())
            return falla(DeProblema(f, problemas.first()));
        f.configuracion = std::move(registro);
    }
    for (QByteArray& c : claves)
        BorraSecreto(c);
    informe.ok = true;
    return informe;
}

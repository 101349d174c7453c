#include "lote/ConfiguracionesPlan.h"

#include <memory>

#include "base/Controles.h"
#include "base/Formulario.h"
#include "link/Codigo1252.h"
#include "lote/PlanLote.h"
#include "lote/RevisionArchivo.h"
#include "persist/AlmacenClave.h"
#include "persist/ArchivoConfiguracion.h"
#include "persist/Secretos.h"

namespace {
QString DeFila(const FilaPlan& f) { return QStringLiteral("Plan, línea %1 (%2)").arg(f.linea).arg(f.mac); }

QString DeColumna(const FilaPlan& f, const ValorPlan& v) { return DeFila(f) + QStringLiteral(", columna %1: ").arg(v.columna); }

// Un valor de protocolo o de casilla, sin distinguir mayúsculas: lo que se
// escribe en una hoja de cálculo.
bool EsIgual(const QString& valor, const char* esperado)
{
    return valor.compare(QLatin1String(esperado), Qt::CaseInsensitive) == 0;
}

// Pone el valor de la fila en el registro; vacío si se pudo, si no, por qué.
QString Aplica(const ValorPlan& v, Formulario& registro, const QList<QByteArray>& claves, bool* enClaro)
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
        return QStringLiteral("\"%1\" no es un protocolo: se espera SIA o TALMO.").arg(v.valor);
    case FormaClave::Marca:
        if (EsIgual(v.valor, c.si) || EsIgual(v.valor, c.no)) {
            registro.PonMarcado(c.campo, EsIgual(v.valor, c.si));
            return {};
        }
        return QStringLiteral("\"%1\" no vale: se espera %2 o %3.")
            .arg(v.valor, QString::fromLatin1(c.si), QString::fromLatin1(c.no));
    case FormaClave::Texto: {
        const QString motivo = MotivoQueNoViaja(v.valor, c.campo == Control::ZonaHoraria);
        if (!motivo.isEmpty())
            return motivo;
        registro.PonTexto(c.campo, v.valor);
        return {};
    }
    case FormaClave::Secreto: {
        QString texto = v.valor;
        const QByteArray guardado = ACodigo1252(v.valor);
        if (EsSecretoProtegido(guardado)) {
            // Con su nombre de siempre como dato asociado, igual que en el .qrl.
            const QByteArray contexto = QByteArray(c.seccion) + '/' + c.clave;
            bool recuperado = false;
            for (const QByteArray& clave : claves) {
                SecretoLeido s = DecodificaSecreto(guardado, contexto, clave);
                if (s.forma == FormaSecreto::Protegido) {
                    texto = QString::fromUtf8(s.texto);
                    BorraSecreto(s.texto);
                    recuperado = true;
                    break;
                }
            }
            if (!recuperado)
                return QStringLiteral("el valor protegido no se puede recuperar (se protegió en otra cuenta de usuario, "
                                      "en otra columna, o está alterado).");
        } else {
            *enClaro = true;
        }
        // El motivo nunca repite el valor: es un secreto.
        const QString motivo = MotivoQueNoViaja(texto);
        if (!motivo.isEmpty())
            return QStringLiteral("el valor no puede ir a la placa: tiene un salto de línea, un \"]\", un carácter de "
                                  "control o uno que la placa no puede recibir.");
        registro.PonTexto(c.campo, texto);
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

QString MotivoQueNoViaja(const QString& valor, bool admiteTabulador)
{
    if (valor.contains(u'\r') || valor.contains(u'\n'))
        return QStringLiteral("tiene un salto de línea, que no puede ir a la placa.");
    if (valor.contains(u']'))
        return QStringLiteral("tiene un \"]\", que cortaría la trama hacia la placa.");
    for (const QChar c : valor) {
        if (c == u'\t' && admiteTabulador)
            continue;
        if (c.unicode() < 0x20 || c.unicode() == 0x7f || (c.unicode() >= 0x80 && c.unicode() < 0xa0))
            return QStringLiteral("tiene un carácter de control (U+%1), que no puede ir a la placa.")
                .arg(QString::number(c.unicode(), 16).toUpper().rightJustified(4, u'0'));
    }
    // Viaja en Windows-1252: lo que no cabe llegaría cambiado por "?".
    if (DeCodigo1252(ACodigo1252(valor)) != valor) {
        for (const QChar c : valor)
            if (DeCodigo1252(ACodigo1252(QString(c))) != QString(c))
                return QStringLiteral("tiene el carácter «%1», que la placa no puede recibir.").arg(c);
        return QStringLiteral("tiene caracteres que la placa no puede recibir.");
    }
    return {};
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
        for (const ValorPlan& v : std::as_const(f.valores)) {
            if (v.clave->forma == FormaClave::Secreto && !clavesPedidas) {
                claves = archivo.Almacen().ClavesLectura();
                clavesPedidas = true;
            }
            bool enClaro = false;
            const QString motivo = Aplica(v, *registro, claves, &enClaro);
            if (!motivo.isEmpty())
                return falla(DeColumna(f, v) + motivo);
            if (enClaro && !informe.secretosEnClaro.contains(v.columna))
                informe.secretosEnClaro.append(v.columna);
        }
        f.configuracion = std::move(registro);
    }
    for (QByteArray& c : claves)
        BorraSecreto(c);
    informe.ok = true;
    return informe;
}

#include "params/Despachador.h"

#include "base/Registro.h"
#include "link/ConfirmacionEscritura.h"
#include "link/EnlacePlaca.h"
#include "link/Trama.h"
#include "params/Avance.h"
#include "params/Identificacion.h"

Despachador::Despachador(Entorno& e, EnlacePlaca& enlace, ConfirmacionEscritura& confirmacion, Avance& avance,
                         Identificacion& identificacion)
    : e_(e), confirmacion_(confirmacion), avance_(avance), identificacion_(identificacion), pasos_{e, enlace, avance, {}, {}}
{}

void Despachador::AtiendeLinea(const QString& linea)
{
    const ResultadoTrama r = RevisaTrama(linea, &dato);
    switch (r.tipo) {
    case TipoTrama::Nada:
        // Forma o CRC mal: se descarta sin rastro y se sigue esperando.
        break;
    case TipoTrama::Datos:
        ManejaRespuesta(r.Variable_Recibida, r.datos);
        break;
    case TipoTrama::Confirmacion:
        ManejaConfirmacion(r.Variable_Recibida);
        break;
    }
}

void Despachador::CuentaPasoGlobal()
{
    if (!e_.cadena.global)
        return;
    e_.cadena.CuentaPasoGlobal();
    avance_.AvanceGlobal();
}

bool Despachador::EsDeIdentificacion(const QString& indice) const
{
    const int n = indice.toInt();
    if (n >= 17 && n <= 22 && indice.size() == 3)
        return true;
    return indice == QLatin1String("036") && e_.cadena.Leyendo_Tarjeta && !e_.cadena.global;
}

bool Despachador::EsRepetida(const QString& indice) const
{
    return indice == contestada_ && pasos_.enlace.PeticionesEnviadas() == peticionesAlContestar_;
}

void Despachador::ManejaRespuesta(const QString& indice, const QString& valor)
{
    if (indice != e_.cadena.Variable_actual) {
        ANOTA_DETALLE(RegistroCadena,
                      QStringLiteral("se descarta la respuesta #%1: se espera #%2").arg(indice, e_.cadena.Variable_actual));
        return;
    }
    // Una escritura se contesta con su ACK: los datos del mismo índice son
    // la respuesta tardía o repetida de una lectura anterior (de una
    // secuencia detenida, por ejemplo), no la de esta escritura.
    // Una escritura vacía viaja como una lectura: esa sí se contesta con datos.
    if (confirmacion_.FTimerAck.Activo() && confirmacion_.FParamEsperandoAck == indice
        && !pasos_.enlace.UltimaEscritura().datos.isEmpty()) {
        ANOTA_DETALLE(RegistroCadena,
                      QStringLiteral("se descarta la respuesta #%1: se espera el ACK de su escritura").arg(indice));
        return;
    }
    // El índice esperado sigue puesto cuando su cadena ya terminó: una
    // respuesta repetida volvería a dar el paso y arrancaría peticiones
    // fuera de toda secuencia.
    if (EsRepetida(indice)) {
        ANOTA_DETALLE(RegistroCadena,
                      QStringLiteral("se descarta la respuesta #%1: repite una ya atendida, sin petición nueva").arg(indice));
        return;
    }
    CuentaPasoGlobal();
    // Cuenta como contestada solo si algo la atendió (una respuesta con el
    // contador equivocado no da paso y puede llegar la buena detrás), con las
    // peticiones de antes: una relectura del mismo índice se acepta.
    const quint64 antes = pasos_.enlace.PeticionesEnviadas();
    if (Atiende(indice, valor)) {
        contestada_ = indice;
        peticionesAlContestar_ = antes;
    }
}

bool Despachador::Atiende(const QString& indice, const QString& valor)
{
    if (EsDeIdentificacion(indice)) {
        identificacion_.ManejaRespuesta(indice, valor);
        return true;
    }
    for (const AtiendeRespuesta& atiende : std::as_const(respuestas_)) {
        if (atiende(indice, valor))
            return true;
    }
    return EjecutaPaso(pasos_, PasosLectura(), indice, valor);
}

void Despachador::ManejaConfirmacion(const QString& indice)
{
    // Un ACK de otro índice no detiene el temporizador: esa escritura sigue
    // sin confirmar y vencerá.
    if (indice != e_.cadena.Variable_actual) {
        ANOTA_DETALLE(RegistroCadena,
                      QStringLiteral("se descarta la confirmación #%1: se espera #%2").arg(indice, e_.cadena.Variable_actual));
        return;
    }
    // Solo confirma la escritura que espera su ACK: el ACK tardío de una
    // escritura anterior no contesta la lectura del mismo índice.
    if (!confirmacion_.FTimerAck.Activo() || confirmacion_.FParamEsperandoAck != indice) {
        ANOTA_DETALLE(RegistroCadena,
                      QStringLiteral("se descarta la confirmación #%1: no se espera la de ninguna escritura").arg(indice));
        return;
    }
    confirmacion_.FTimerAck.Detiene();
    confirmacion_.MarcaEscritura(true);
    e_.cadena.CuentaConfirmacion();
    CuentaPasoGlobal();

    for (const AtiendeConfirmacion& atiende : std::as_const(confirmaciones_)) {
        if (atiende(indice))
            return;
    }
    EjecutaPaso(pasos_, PasosEscritura(), indice, QString());
}

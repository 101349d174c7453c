/*
 * Turns received lines into requests and builds the board's reply bodies, applying the configured
 * faults. Interpreta checks a frame with the configured CRC rule and decides between read and
 * write. Atiende hands the request to AtiendeLectura or AtiendeEscritura, which both work on the
 * shared parameter store, and may then mark the reply for a corrupted CRC once per index.
 * TramaDePlaca wraps a body in a frame for sending, corrupting the CRC on request.
 */
#include "sim/RespondedorPlaca.h"

#include <QStringList>

#include "link/Trama.h"
#include "link/Unit_CRC.h"
#include "sim/AlmacenParametros.h"
#include "sim/OpcionesPlaca.h"
#include "sim/ParametrosPlaca.h"

namespace {
const QString kOk = QStringLiteral("OK");
const QString kError = QStringLiteral("ERROR");

// Log note for a refused write; Guardada yields an empty note.
QString NotaDeRechazo(ResultadoEscritura r)
{
    switch (r) {
    case ResultadoEscritura::Ajeno:
        return QStringLiteral("escritura rechazada: el modelo no tiene ese parámetro");
    case ResultadoEscritura::SoloLectura:
        return QStringLiteral("escritura rechazada: parámetro de solo lectura");
    case ResultadoEscritura::ValorInvalido:
        return QStringLiteral("escritura rechazada: valor inválido");
    case ResultadoEscritura::Guardada:
        break;
    }
    return {};
}

// ¿Está la red entre las que ve la placa? Lista "SSID,nivel|SSID,nivel".
bool RedVisible(const QString& lista, const QString& ssid)
{
    // For "Casa,-40|Taller,-70", "Taller" is visible; an item without exactly one comma never
    // matches.
    for (const QString& item : lista.split(u'|')) {
        const QStringList partes = item.split(u',');
        if (partes.size() == 2 && partes.first() == ssid)
            return true;
    }
    return false;
}
}

QString TramaDePlaca(const QString& cuerpo, bool crcMalo, ReglaCrc regla)
{
    QString trama = ArmaTrama(cuerpo, regla);
    if (crcMalo) {
        // El programa acepta cualquiera de las dos reglas: el malo no puede ser ninguna.
        const QString bueno = CrcCuerpo(cuerpo, ReglaCrc::Bytes), otro = CrcCuerpo(cuerpo, ReglaCrc::Caracter);
        // Flipping every bit of the Bytes-rule CRC, then stepping up while the value still equals
        // either rule's CRC text, gives a value that neither rule accepts; a good CRC of 0x1234
        // starts the search at 0xEDCB.
        uint16_t malo = uint16_t(bueno.toUShort(nullptr, 16) ^ 0xFFFF);
        while (TextoCrc(malo) == bueno || TextoCrc(malo) == otro)
            ++malo;
        // Characters 1 to 4 of the frame hold the CRC.
        trama.replace(1, 4, TextoCrc(malo));
    }
    return trama;
}

RespondedorPlaca::RespondedorPlaca(AlmacenParametros& almacen, const OpcionesPlaca& opciones)
    : almacen_(almacen), opciones_(opciones)
{}

bool RespondedorPlaca::EsEscribible(const QString& indice) const
{
    const ParametroPlaca* p = BuscaParametroPlaca(indice);
    // A parameter is writable when it is known, present in this model's store and of a type that
    // accepts writes; identity, scan and network-test parameters never are.
    return p && almacen_.Existe(indice)
        && (p->tipo == TipoParametroPlaca::Texto || p->tipo == TipoParametroPlaca::Interruptor
            || p->tipo == TipoParametroPlaca::Protocolo);
}

bool RespondedorPlaca::Interpreta(const QString& linea, PeticionPlaca* peticion) const
{
    const ResultadoTrama r = RevisaTrama(linea, opciones_.reglaCrc);
    // Only data frames with a three-digit index and a closing bracket count as requests.
    if (r.tipo != TipoTrama::Datos || !EsIndiceValido(r.Variable_Recibida) || !r.cuerpo.contains(u']'))
        return false;
    // En el cable una escritura vacía y una lectura son la misma trama.
    peticion->indice = r.Variable_Recibida;
    peticion->datos = r.datos;
    // An empty value is a read by default; with vacioEsEscritura it counts as a write of an empty
    // value when the parameter is writable.
    peticion->escritura = !r.datos.isEmpty() || (opciones_.vacioEsEscritura && EsEscribible(r.Variable_Recibida));
    return true;
}

RespuestaPlaca RespondedorPlaca::Atiende(const PeticionPlaca& peticion)
{
    RespuestaPlaca r = peticion.escritura ? AtiendeEscritura(peticion.indice, peticion.datos) : AtiendeLectura(peticion.indice);
    // The CRC fault applies only to the first reply with a body for each index; later replies to
    // that index go out with a good CRC.
    if (!r.cuerpo.isEmpty() && opciones_.fallos.CrcMalo(peticion.indice) && !crcGastado_.contains(peticion.indice)) {
        crcGastado_.insert(peticion.indice);
        r.crcMalo = true;
    }
    return r;
}

RespuestaPlaca RespondedorPlaca::AtiendeLectura(const QString& indice)
{
    RespuestaPlaca r;
    // A reply with no body is never sent, so the request goes unanswered and only the note is
    // logged.
    if (opciones_.fallos.SinRespuesta(indice)) {
        r.nota = QStringLiteral("lectura sin respuesta a propósito");
        return r;
    }
    QString valor = almacen_.Lectura(indice);
    r.retardoMs = opciones_.tiempos.retardoRespuestaMs;
    const ParametroPlaca* p = BuscaParametroPlaca(indice);
    // A parameter that this model lacks is answered with NULL rather than ignored.
    if (!almacen_.Existe(indice)) {
        valor = QStringLiteral("NULL");
        r.nota = QStringLiteral("el modelo no tiene ese parámetro");
    } else if (p->tipo == TipoParametroPlaca::Escaneo) {
        r.retardoMs = opciones_.tiempos.retardoEscaneoMs;
    } else if (p->tipo == TipoParametroPlaca::PruebaRed) {
        r.retardoMs = opciones_.tiempos.retardoPruebaMs;
        valor = ResultadoPrueba(indice);
    }
    r.cuerpo = QLatin1Char('#') + indice + QLatin1Char('[') + valor + QLatin1Char(']');
    return r;
}

RespuestaPlaca RespondedorPlaca::AtiendeEscritura(const QString& indice, const QString& datos)
{
    RespuestaPlaca r;
    // The old value is read before writing so that a deliberately ignored write can put it back.
    const QString anterior = almacen_.Valor(indice);
    const ResultadoEscritura e = almacen_.Escribe(indice, datos);
    if (e != ResultadoEscritura::Guardada) {
        r.nota = NotaDeRechazo(e);
        return r;
    }
    // Una escritura que la placa habría aceptado: la confirma igual, pero
    // la memoria se queda como estaba.
    const bool ignorada = opciones_.fallos.IgnoraEscritura(indice);
    if (ignorada)
        almacen_.Pon(indice, anterior);
    // guardado false tells the caller there is nothing new to persist.
    r.guardado = !ignorada;
    if (opciones_.fallos.SinAck(indice)) {
        r.nota = ignorada ? QStringLiteral("ignorada y sin confirmación a propósito")
                          : QStringLiteral("guardado, sin confirmación a propósito");
        return r;
    }
    const int tardio = opciones_.fallos.AckTardioMs(indice);
    // A delayed ack replaces the normal response delay rather than adding to it.
    r.retardoMs = tardio > 0 ? tardio : opciones_.tiempos.retardoRespuestaMs;
    QStringList notas;
    if (ignorada)
        notas << QStringLiteral("confirmada sin guardar a propósito");
    if (tardio > 0)
        notas << QStringLiteral("confirmación retrasada %1 ms").arg(tardio);
    r.nota = notas.join(QStringLiteral("; "));
    r.cuerpo = QStringLiteral("\"ACK\"#") + indice + QStringLiteral("[]");
    return r;
}

QString RespondedorPlaca::ResultadoPrueba(const QString& indice) const
{
    // An explicit result in the options wins; otherwise 062 checks network 1's SSID and key and
    // any other index checks network 2's, and the result is OK only when both are set and the SSID
    // appears in the scan list.
    if (opciones_.resultadoPrueba.contains(indice))
        return opciones_.resultadoPrueba.value(indice);
    const bool primaria = indice == IndicePlaca::Prueba1;
    const QString ssid = almacen_.Valor(primaria ? IndicePlaca::Ssid1 : IndicePlaca::Ssid2);
    const QString clave = almacen_.Valor(primaria ? IndicePlaca::Clave1 : IndicePlaca::Clave2);
    const bool conecta = !ssid.isEmpty() && !clave.isEmpty() && RedVisible(almacen_.Valor(IndicePlaca::Escaneo), ssid);
    return conecta ? kOk : kError;
}

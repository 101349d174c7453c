/*
 * Follows one operation on a board at a time, held in curso_. AlArrancar opens it, and link
 * requests (PeticionEnviada) and board lines add the values written and read. It closes when
 * status panel 1 changes, when the Avance bar fills, or on a disconnection, a cut chain or
 * Detener. Cierra moves the record out and clears curso_, and Emite protects secrets before
 * emitting OperacionTerminada. Comparisons never use curso_ and go straight to Emite.
 */
#include "motor/ObservadorOperaciones.h"

#include "base/Controles.h"
#include "base/DireccionMac.h"
#include "link/ConfirmacionEscritura.h"
#include "link/EnlacePlaca.h"
#include "link/Trama.h"
#include "params/Catalogo.h"
#include "persist/ArchivoConfiguracion.h"
#include "persist/Secretos.h"

#include <QHash>
#include <utility>

namespace {
// kNinguna and kNoConfirmada are compared with ==, trailing space included. kBloqueada and
// kReiniciando are only checked as prefixes.
const QString kNinguna = QStringLiteral("Acción: Ninguna ");
const QString kNoConfirmada = QStringLiteral("Acción: Escritura no confirmada ");
const QString kBloqueada = QStringLiteral("Acción: Bloqueada");
const QString kReiniciando = QStringLiteral("Acción: Reiniciando");

// Decides whether the summary counts confirmed writes, and whether the file defaults to the last
// one loaded.
bool EsEscritura(TipoOperacion t)
{
    return t == TipoOperacion::ProgramacionGlobal || t == TipoOperacion::Fabrica || t == TipoOperacion::EnvioFicha
        || t == TipoOperacion::EnvioGrupo || t == TipoOperacion::EnvioDiferencias;
}

// El título de la ficha tal como se ve en su pestaña.
QString TituloFicha(const QString& ficha)
{
    if (ficha == Control::FichaBusDatos)
        return QStringLiteral("Bus de Datos");
    return ficha;
}

// Qué grupo suelto se envió, por su primer índice.
QString GrupoDe(const QString& indice)
{
    static const QHash<QString, QString> grupos = {
        {QStringLiteral("001"), QStringLiteral("Servidor principal")},
        {QStringLiteral("003"), QStringLiteral("Servidor de respaldo")},
        {QStringLiteral("005"), QStringLiteral("Servidor alternativo")},
        {QStringLiteral("061"), QStringLiteral("Keep alive")},
        {QStringLiteral("045"), QStringLiteral("Red Wifi principal")},
        {QStringLiteral("048"), QStringLiteral("Red Wifi secundaria")},
    };
    return grupos.value(indice);
}

// 1 gives "1 parámetro", 3 gives "3 parámetros".
QString Parametros(qsizetype n) { return n == 1 ? QStringLiteral("1 parámetro") : QStringLiteral("%1 parámetros").arg(n); }
}

ValorOperacion ValorDeCatalogo(const QString& indice, SentidoValor sentido, const QString& valor)
{
    ValorOperacion v;
    v.indice = indice;
    v.sentido = sentido;
    v.valor = valor;
    // An index missing from the catalogue keeps ficha, campo, significado and secreto as
    // default-constructed.
    if (const Parametro* par = BuscaParametro(indice)) {
        v.ficha = par->ficha;
        v.campo = par->campo;
        v.significado = par->significado;
        v.secreto = Control::EsCampoSecreto(par->campo);
    }
    return v;
}

ObservadorOperaciones::ObservadorOperaciones(Entorno& e, EnlacePlaca& enlace, ConfirmacionEscritura& confirmacion,
                                             const ArchivoConfiguracion& archivo, QObject* padre)
    : QObject(padre), e_(e), enlace_(enlace), confirmacion_(confirmacion), archivoConfiguracion_(archivo)
{
    connect(&enlace_, &EnlacePlaca::PeticionEnviada, this, &ObservadorOperaciones::AlEnviar);
    connect(&enlace_, &EnlacePlaca::CadenaCortada, this, &ObservadorOperaciones::InterrumpeEnCurso);
    // Only two form changes matter: the text of status panel 1, and the Avance bar reaching
    // exactly 100.
    connect(&e_.form, &Formulario::Cambiado, this, [this](const QString& control, Propiedad propiedad) {
        if (propiedad == Propiedad::Texto && control == Control::PanelEstado(1))
            AlCambiarAccion();
        else if (propiedad == Propiedad::Posicion && control == Control::Avance && e_.form.Posicion(control) == 100)
            AlCompletarAvance();
    });
}

ObservadorOperaciones::~ObservadorOperaciones()
{
    // A pending revision captures this, so it must not run after destruction.
    if (revision_ != 0)
        e_.reloj.Cancela(revision_);
}

// --- Arranque ----------------------------------------------------------------

void ObservadorOperaciones::AlArrancar(ArranqueCadena arranque)
{
    std::optional<TipoOperacion> tipo;
    // tipo stays empty for Identificacion, EscaneoWifi and LecturaAparte, so no operation is
    // opened. Identificacion returns before closing anything.
    switch (arranque) {
    case ArranqueCadena::Identificacion:
        // Llega una placa nueva: lo de la anterior ya se cerró con su baja.
        return;
    case ArranqueCadena::EscaneoWifi:
    case ArranqueCadena::LecturaAparte:
        // No programa nada, pero cambia el índice esperado: la cadena que
        // corría ya no puede terminar. La lectura de una comparación la
        // anota quien compara, con su resultado.
        break;
    case ArranqueCadena::EnvioLista:
        tipo = TipoOperacion::EnvioDiferencias;
        break;
    case ArranqueCadena::LecturaGlobal:
        tipo = TipoOperacion::LecturaGlobal;
        break;
    case ArranqueCadena::EscrituraGlobal:
        // A global write started while the status still says "Reiniciando" is recorded as a
        // factory reset.
        tipo = e_.form.Estado(1).startsWith(kReiniciando) ? TipoOperacion::Fabrica : TipoOperacion::ProgramacionGlobal;
        break;
    case ArranqueCadena::LecturaFicha:
    case ArranqueCadena::LecturaBus:
        tipo = TipoOperacion::LecturaFicha;
        break;
    case ArranqueCadena::EscrituraFicha:
    case ArranqueCadena::EscrituraCelular:
        tipo = TipoOperacion::EnvioFicha;
        break;
    case ArranqueCadena::EnvioIndividual:
    case ArranqueCadena::EnvioKeepAlive:
    case ArranqueCadena::EnvioRedWifi:
        tipo = TipoOperacion::EnvioGrupo;
        break;
    case ArranqueCadena::PruebaWifi:
        tipo = TipoOperacion::PruebaWifi;
        break;
    }
    // Any operation still open ends as failed before the new one is opened.
    if (curso_)
        Cierra(false, QStringLiteral("No terminó: se empezó otra operación antes de que la placa contestara."));
    if (tipo)
        Abre(*tipo);
}

void ObservadorOperaciones::Abre(TipoOperacion tipo)
{
    EnCurso c;
    // numero keeps growing, so a delayed revision can tell whether its operation is still the
    // current one.
    c.numero = ++abiertas_;
    c.inicioMs = e_.reloj.AhoraMs();
    RegistroOperacion& r = c.r;
    r.inicio = e_.reloj.FechaHora();
    r.programa = programa_;
    r.tipo = tipo;
    if (!enlace_.ClientList.isEmpty())
        r.ip = enlace_.ClientList.first()->Ip();
    // If NormalizaMac yields empty, the raw MAC is stored instead.
    const QString mac = NormalizaMac(e_.placa.Mac_Add);
    r.mac = mac.isEmpty() ? e_.placa.Mac_Add : mac;
    r.modelo = e_.Campo(Control::ModeloPlaca);
    r.serie = e_.placa.Serie;
    r.firmware = e_.placa.VersionFirmware;
    // The file set with PonArchivo comes first. Otherwise writes other than Fabrica take the last
    // configuration file, and reads and factory resets get none.
    if (!archivo_.isEmpty())
        r.archivo = archivo_;
    else if (EsEscritura(tipo) && tipo != TipoOperacion::Fabrica)
        r.archivo = archivoConfiguracion_.UltimoArchivo();
    curso_ = std::move(c);
}

void ObservadorOperaciones::PonDetalle(const QString& indice)
{
    // Only the first index sets the detail, so later requests in the same chain leave it
    // unchanged. Callers must already have an open operation.
    if (!curso_->primerIndice.isEmpty())
        return;
    curso_->primerIndice = indice;
    RegistroOperacion& r = curso_->r;
    switch (r.tipo) {
    case TipoOperacion::LecturaFicha:
    case TipoOperacion::EnvioFicha:
        if (const Parametro* par = BuscaParametro(indice))
            r.detalle = TituloFicha(par->ficha);
        break;
    case TipoOperacion::EnvioGrupo:
        r.detalle = GrupoDe(indice);
        break;
    case TipoOperacion::PruebaWifi:
        // "063" is the secondary network; any other index counts as the principal one.
        r.detalle = indice == QLatin1String("063") ? QStringLiteral("Red Wifi secundaria") : QStringLiteral("Red Wifi principal");
        break;
    default:
        break;
    }
}

// --- Lo que viaja --------------------------------------------------------------

void ObservadorOperaciones::AlEnviar(const QString& indice, const QString& datos, bool escritura)
{
    // Requests sent while no operation is open are not recorded.
    if (!curso_)
        return;
    PonDetalle(indice);
    if (escritura)
        curso_->r.valores.append(ValorDeCatalogo(indice, SentidoValor::Escrito, datos));
    else
        curso_->lecturaPendiente = indice;
}

void ObservadorOperaciones::AlRecibirLinea(const QString& linea)
{
    if (!curso_)
        return;
    const ResultadoTrama t = RevisaTrama(linea);
    // A data frame counts only when it answers the pending index. Clearing that index stops a
    // repeated answer from being recorded twice.
    if (t.tipo == TipoTrama::Datos && !curso_->lecturaPendiente.isEmpty() && t.Variable_Recibida == curso_->lecturaPendiente) {
        curso_->lecturaPendiente.clear();
        curso_->r.valores.append(ValorDeCatalogo(t.Variable_Recibida, SentidoValor::Leido, t.datos));
    } else if (t.tipo == TipoTrama::Confirmacion) {
        QList<ValorOperacion>& valores = curso_->r.valores;
        // The search goes backwards, so if 045 was written twice, the ACK marks the second write.
        for (auto it = valores.rbegin(); it != valores.rend(); ++it) {
            if (it->sentido == SentidoValor::Escrito && it->indice == t.Variable_Recibida) {
                it->confirmado = true;
                break;
            }
        }
    }
}

// --- Final ---------------------------------------------------------------------

void ObservadorOperaciones::AlCambiarAccion()
{
    if (!curso_)
        return;
    const QString accion = e_.form.Estado(1);
    // Any other text, such as "Leyendo ...", leaves the operation open.
    if (accion == kNinguna) {
        if (curso_->r.tipo == TipoOperacion::PruebaWifi) {
            const QString etiqueta =
                e_.Campo(curso_->primerIndice == QLatin1String("063") ? QString(Control::EtiquetaPruebaWifi2)
                                                                      : QString(Control::EtiquetaPruebaWifi1));
            // The WiFi test succeeds only if its label starts with the check mark U+2714. The
            // label itself is the message.
            Cierra(etiqueta.startsWith(u'\u2714'), etiqueta);
            return;
        }
        Cierra(true, ResumenExito());
    } else if (accion == kNoConfirmada) {
        // With 5 writes sent and 3 acknowledged, the message reads "confirmó 3 de 5 enviados".
        qsizetype escritos = 0;
        qsizetype confirmados = 0;
        for (const ValorOperacion& v : std::as_const(curso_->r.valores)) {
            if (v.sentido != SentidoValor::Escrito)
                continue;
            ++escritos;
            confirmados += v.confirmado ? 1 : 0;
        }
        Cierra(false,
               QStringLiteral("La placa no confirmó la escritura del parámetro %1 (confirmó %2 de %3 enviados).")
                   .arg(confirmacion_.FParamEsperandoAck)
                   .arg(confirmados)
                   .arg(escritos));
    } else if (accion.startsWith(kBloqueada)) {
        // Variable_actual is the parameter the blocked chain did not send.
        Cierra(false,
               QStringLiteral("Placa bloqueada: el código de verificación no coincide; no se envió el parámetro %1.")
                   .arg(e_.cadena.Variable_actual));
    }
}

void ObservadorOperaciones::AlCompletarAvance()
{
    // La ficha Celular, leída o enviada, acaba con la barra llena pero sin
    // volver la acción a "Ninguna". Las demás vuelven en el mismo paso; para
    // cuando esto corre, ya se cerraron.
    if (!curso_ || (curso_->r.tipo != TipoOperacion::LecturaFicha && curso_->r.tipo != TipoOperacion::EnvioFicha))
        return;
    const int numero = curso_->numero;
    if (revision_ != 0)
        e_.reloj.Cancela(revision_);
    // Delay 0 lets the current step finish first, so LeerSoloFicha and ProgramaSoloFicha reflect
    // whether the chain continues. The check is skipped if another operation opened meanwhile or
    // the pause is active.
    revision_ = e_.reloj.Programa(0, [this, numero] {
        revision_ = 0;
        if (!curso_ || curso_->numero != numero || e_.pausa.EnPausa())
            return;
        const bool sigue = curso_->r.tipo == TipoOperacion::LecturaFicha ? e_.cadena.LeerSoloFicha : e_.cadena.ProgramaSoloFicha;
        if (!sigue)
            Cierra(true, ResumenExito());
    });
}

QString ObservadorOperaciones::ResumenExito() const
{
    // Requires an open operation. Every value that is not Escrito counts as read.
    qsizetype leidos = 0;
    qsizetype escritos = 0;
    for (const ValorOperacion& v : curso_->r.valores)
        (v.sentido == SentidoValor::Escrito ? escritos : leidos) += 1;
    if (EsEscritura(curso_->r.tipo))
        return QStringLiteral("La placa confirmó %1.").arg(Parametros(escritos));
    return QStringLiteral("Leídos %1.").arg(Parametros(leidos));
}

void ObservadorOperaciones::AlIrsePlaca(bool eraLaActiva, const QString& ip, const QString& programadaEnParte)
{
    // A board that was only waiting its turn does not affect the operation.
    if (!curso_ || !eraLaActiva)
        return;
    QString mensaje = QStringLiteral("La placa se desconectó (%1) antes de terminar.").arg(ip);
    if (!programadaEnParte.isEmpty())
        mensaje += u' ' + programadaEnParte;
    Cierra(false, mensaje);
}

void ObservadorOperaciones::InterrumpeEnCurso(const QString& motivo)
{
    if (curso_)
        Cierra(false, motivo);
}

void ObservadorOperaciones::DetieneEnCurso(const QString& hastaDonde)
{
    if (curso_)
        Cierra(false, kMensajeDetenida + u' ' + hastaDonde);
}

void ObservadorOperaciones::Cierra(bool correcta, const QString& mensaje)
{
    // El índice de lo que no llegó a salir (un envío bloqueado) dice de qué ficha era.
    PonDetalle(e_.cadena.Variable_actual);
    // The detail is set before the record is moved out. curso_ is cleared before Emite, so
    // handlers of OperacionTerminada already see no operation in course.
    RegistroOperacion r = std::move(curso_->r);
    r.duracionMs = e_.reloj.AhoraMs() - curso_->inicioMs;
    r.correcta = correcta;
    r.mensaje = mensaje;
    curso_.reset();
    Emite(std::move(r));
}

void ObservadorOperaciones::RegistraComparacion(const QString& archivo, bool hecha, const QString& mensaje,
                                                const QList<ValorOperacion>& valores, qint64 duracionMs)
{
    RegistroOperacion r;
    // The start time is worked back from the duration, for example 1500 ms earlier than now.
    r.inicio = e_.reloj.FechaHora().addMSecs(-duracionMs);
    r.duracionMs = duracionMs;
    r.programa = programa_;
    // exchange uses up the mark, so only the next comparison counts as a verification.
    r.tipo = std::exchange(verificacion_, false) ? TipoOperacion::Verificacion : TipoOperacion::Comparacion;
    if (!enlace_.ClientList.isEmpty())
        r.ip = enlace_.ClientList.first()->Ip();
    const QString mac = NormalizaMac(e_.placa.Mac_Add);
    r.mac = mac.isEmpty() ? e_.placa.Mac_Add : mac;
    r.modelo = e_.Campo(Control::ModeloPlaca);
    r.serie = e_.placa.Serie;
    r.firmware = e_.placa.VersionFirmware;
    // Sin archivo dicho, el de las operaciones que siguen o el último cargado:
    // con él se llenó el formulario con que se compara.
    r.archivo = !archivo.isEmpty() ? archivo : !archivo_.isEmpty() ? archivo_ : archivoConfiguracion_.UltimoArchivo();
    r.correcta = hecha;
    r.mensaje = mensaje;
    for (const ValorOperacion& v : valores)
        r.valores.append(ValorDeCatalogo(v.indice, v.sentido, v.valor));
    Emite(std::move(r));
}

void ObservadorOperaciones::Emite(RegistroOperacion r)
{
    // The key is requested at most once per record, and only when a secret value exists. A record
    // with no secrets never calls clave_.
    QByteArray clave;
    bool clavePedida = false;
    for (ValorOperacion& v : r.valores) {
        if (!v.secreto)
            continue;
        if (!clavePedida && clave_) {
            clave = clave_();
            clavePedida = true;
        }
        // The plain value is always removed. With no key, or an empty one, the value is left with
        // neither huella nor protegido. Each context comes from the field's campo.
        QByteArray claro = v.valor.toUtf8();
        v.valor.clear();
        if (!clave.isEmpty()) {
            const QByteArray contexto = ContextoSecretoHistorial(v.campo);
            v.huella = HuellaSecreto(claro, contexto, clave);
            v.protegido = QString::fromLatin1(CodificaSecreto(claro, contexto, clave));
        }
        BorraSecreto(claro);
    }
    BorraSecreto(clave);
    emit OperacionTerminada(r);
}

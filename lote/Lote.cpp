/*
 * Runs one batch: a single server accepts every board connection, and each connection gets its own
 * Motor (view, Programador and SesionPlaca), kept in motores_ under the connection pointer. Once a
 * session knows the board's MAC it asks ConfiguracionDe for that row's file and configuration.
 * Form changes move the row's phase and progress, and the session's Terminada signal ends in
 * AlTerminarMotor. resultados_ matches plan_.filas by index; each row goes Esperando,
 * Identificando, Programando, then Hecha or Fallida, and every change emits FilaCambiada. Revisa
 * is queued after each end or discard and calls Termina, which runs only once, when all rows are
 * finished or the wait has expired with no session still running.
 */
#include "lote/Lote.h"

#include <QHostAddress>

#include "base/Controles.h"
#include "base/Planificador.h"
#include "base/RecorteBlancos.h"
#include "base/TextoSegundos.h"
#include "discovery/BuscarPlaca.h"
#include "historial/Historial.h"
#include "link/PuertaCodigo.h"
#include "lote/SesionPlaca.h"
#include "motor/Programador.h"
#include "params/Catalogo.h"
#include "persist/ArchivoConfiguracion.h"
#include "persist/ValoresFabrica.h"

// Only values with a catalogue parameter can be reported: the first parameter whose main or
// alternate field matches decides, and its column is added once if that parameter does not exist
// in the model. With an empty model nothing is flagged.
QStringList ColumnasSinEfecto(const FilaPlan& fila, const QString& modelo)
{
    QStringList columnas;
    if (modelo.isEmpty())
        return columnas;
    for (const ValorPlan& v : fila.valores) {
        const QString campo = v.clave->campo;
        for (const Parametro& p : CatalogoParametros()) {
            if (p.campo != campo && p.campoAlterno != campo)
                continue;
            if (!ExisteEnModelo(p, modelo) && !columnas.contains(v.columna))
                columnas.append(v.columna);
            break;
        }
    }
    return columnas;
}

// Empty when no column was flagged; otherwise the model and the flagged columns, comma separated.
QString ResultadoLote::NotaSinEfecto() const
{
    if (sinEfecto.isEmpty())
        return {};
    return QStringLiteral("Columnas que no se aplican al modelo %1: %2.").arg(modelo, sinEfecto.join(QStringLiteral(", ")));
}

QString ResultadoLote::TextoProgramada() const
{
    const QString nota = NotaSinEfecto();
    return nota.isEmpty() ? QStringLiteral("Programada") : QStringLiteral("Programada. ") + nota;
}

// Destroying a Motor destroys the session before its Programador and view. The session and form
// lambdas capture a raw pointer to it, so it must outlive them in motores_ or retirados_.
struct Lote::Motor {
    // En este orden se destruyen al revés: la sesión antes que su Programador.
    std::unique_ptr<VistaSesion> vista;
    std::unique_ptr<Programador> p;
    std::unique_ptr<SesionPlaca> sesion;
    // Set to null in AlDesconectar, so later steps do not call Desconecta on a connection that is
    // already gone.
    ConexionPlaca* conexion = nullptr;
    QString prefijo;
    // The row claimed through ConfiguracionDe; -1 until then, which also marks a board that never
    // got a configuration.
    int fila = -1;
    // La fila de la MAC que la identificación ya leyó, antes de que la placa
    // pida su configuración.
    int filaVista = -1;
};

// One result per plan row at the same index, preset to "not connected", so a row no board ever
// reaches keeps that message. Lote itself is the server's listener.
Lote::Lote(PlanLote plan, Ajustes ajustes, Planificador& reloj, Config config, QObject* padre)
    : QObject(padre), plan_(std::move(plan)), ajustes_(std::move(ajustes)), reloj_(reloj), config_(std::move(config)),
      servidor_(*this)
{
    for (const FilaPlan& f : std::as_const(plan_.filas)) {
        ResultadoLote r;
        r.mac = f.mac;
        r.archivo = f.archivo;
        r.mensaje = QStringLiteral("No se conectó.");
        resultados_.append(r);
    }
}

// Cancels the pending wait so its callback cannot run on a destroyed object. Setting terminado_
// before closing the server makes AlConectar drop late connections and makes Revisa return early
// while the motors are released.
Lote::~Lote()
{
    if (plazo_ != 0)
        reloj_.Cancela(plazo_);
    for (auto& [conexion, m] : motores_)
        m->vista->Silencia();
    terminado_ = true;
    servidor_.Cierra();
    motores_.clear();
    retirados_.clear();
}

// Nothing is said in mute mode or when no aviso callback was given.
void Lote::Habla(const QString& texto)
{
    if (!config_.mudo && config_.aviso)
        config_.aviso(texto);
}

// error must be non-null. The address and port come from the settings; the 512 is the listen
// backlog.
bool Lote::Escucha(QString* error)
{
    const QString direccion = ajustes_.Texto(Clave::DireccionEscucha);
    const int puerto = ajustes_.Entero(Clave::PuertoTcp);
    // Cien placas llaman a la vez: una cola corta las haría reintentar al segundo.
    if (servidor_.Escucha(QHostAddress(direccion), quint16(puerto), 512))
        return true;
    *error = QStringLiteral("No se pudo escuchar a las placas en %1, puerto TCP %2 (¿lo usa otro programa?).")
                 .arg(direccion)
                 .arg(puerto);
    return false;
}

// Except in Directo mode, a throwaway view and Programador broadcast the connection orders: one
// with an empty MAC (any board) for Cualquiera, otherwise one per plan MAC. The first broadcast
// that fails aborts with the view's last message, and then the wait timer is never started.
bool Lote::Inicia(QString* error)
{
    if (config_.llegada != Llegada::Directo) {
        // Las órdenes salen por el mismo camino que las de la ventana.
        VistaSesion::Config vc;
        vc.mudo = config_.mudo;
        VistaSesion vista(vc, config_.salidaPlacas);
        Programador coordinador(vista, reloj_, ajustes_);
        QStringList macs;
        if (config_.llegada == Llegada::Cualquiera)
            macs.append(QString());
        else
            for (const FilaPlan& f : std::as_const(plan_.filas))
                macs.append(f.mac);
        for (const QString& mac : std::as_const(macs)) {
            if (!coordinador.buscador->DifundeOrden(MensajeConexion(config_.red, mac))) {
                *error = vista.UltimoMensaje();
                return false;
            }
        }
        Habla(config_.llegada == Llegada::Cualquiera
                  ? QStringLiteral("Orden de conexión enviada a cualquier placa (PC %1).").arg(config_.red)
                  : QStringLiteral("Órdenes de conexión enviadas a %1 placa(s) (PC %2).").arg(macs.size()).arg(config_.red));
    }
    Habla(QStringLiteral("Esperando %1 placa(s) en el puerto TCP %2...").arg(plan_.filas.size()).arg(Puerto()));
    // plazo_ is cleared first inside the callback, so Termina and the destructor do not cancel an
    // id that has already fired.
    plazo_ = reloj_.Programa(ajustes_.Entero(Clave::EsperaConexionMs), [this] {
        plazo_ = 0;
        VencePlazo();
    });
    return true;
}

// The view starts with the IP as prefix until the MAC is known. The optional order code is put
// into the form before the session exists. The session gets the row's data by calling
// configuracionDeMac with the MAC it read.
void Lote::AlConectar(ConexionPlaca* conexion)
{
    if (terminado_) {
        conexion->Desconecta();
        return;
    }
    auto m = std::make_unique<Motor>();
    Motor* mp = m.get();
    m->conexion = conexion;
    m->prefijo = QStringLiteral("[%1] ").arg(conexion->Ip());
    VistaSesion::Config vc;
    vc.si = config_.si;
    vc.verboso = config_.verboso;
    vc.mudo = config_.mudo;
    m->vista = std::make_unique<VistaSesion>(vc, config_.salidaPlacas);
    m->vista->PonPrefijo(m->prefijo);
    m->p = std::make_unique<Programador>(*m->vista, reloj_, ajustes_);
    if (config_.historial)
        config_.historial->Vigila(*m->p, QStringLiteral("lote"));
    m->p->fabrica->datosiniciales();
    if (config_.codigo)
        m->p->PonCampo(Control::CodigoVerificacion, *config_.codigo);

    EncargoPlaca encargo;
    encargo.trabajo = Trabajo::Programar;
    encargo.esperaRespuestaMs = config_.esperaRespuestaMs;
    encargo.verificar = config_.verificar;
    encargo.soloDiferencias = config_.soloDiferencias;
    encargo.configuracionDeMac = [this, mp](const QString& mac, QString* motivo) { return ConfiguracionDe(mp, mac, motivo); };
    m->sesion = std::make_unique<SesionPlaca>(*m->p, *m->vista, encargo);
    connect(m->sesion.get(), &SesionPlaca::Hito, this, [this, mp](const QString& texto) {
        // Identificada la placa, se la nombra por su MAC.
        if (!mp->sesion->Mac().isEmpty())
            NombraPorMac(mp, mp->sesion->Mac());
        Habla(VistaSesion::ConPrefijo(mp->prefijo, texto));
    });
    connect(m->sesion.get(), &SesionPlaca::Terminada, this, [this, mp] { AlTerminarMotor(mp); });
    connect(m->sesion.get(), &SesionPlaca::ConexionDescartada, this,
            [this, mp](const QString& aviso) { AlDescartar(mp, aviso); });
    connect(&m->p->form, &Formulario::Cambiado, this,
            [this, mp](const QString& control, Propiedad propiedad) { AlCambiarCampo(mp, control, propiedad); });
    // The motor goes into the map before the Programador sees the connection, so anything the
    // Programador triggers can already find it in motores_.
    motores_[conexion] = std::move(m);
    mp->p->AlConectar(conexion);
}

// Lines from connections whose motor was retired are dropped.
void Lote::AlRecibirLinea(ConexionPlaca* conexion, const QString& linea)
{
    const auto it = motores_.find(conexion);
    if (it != motores_.end())
        it->second->p->AlRecibirLinea(conexion, linea);
}

// Clears the motor's connection before the Programador reacts, so AlTerminarMotor or AlDescartar
// running afterwards will not disconnect it again.
void Lote::AlDesconectar(ConexionPlaca* conexion)
{
    const auto it = motores_.find(conexion);
    if (it == motores_.end())
        return;
    Motor* m = it->second.get();
    m->conexion = nullptr;
    m->p->AlDesconectar(conexion);
    Retira(conexion);
}

// The motor moves to retirados_ instead of being destroyed, because this can run inside one of its
// Programador's own calls. The queued clear frees it once control is back in the event loop, and
// the queued Revisa re-evaluates the batch.
void Lote::Retira(ConexionPlaca* conexion)
{
    const auto it = motores_.find(conexion);
    if (it == motores_.end())
        return;
    // Quizá estamos dentro de su Programador: se destruye al volver al bucle.
    retirados_.push_back(std::move(it->second));
    motores_.erase(it);
    QMetaObject::invokeMethod(
        this, [this] { retirados_.clear(); }, Qt::QueuedConnection);
    QMetaObject::invokeMethod(this, &Lote::Revisa, Qt::QueuedConnection);
}

// An empty configuration plus a reason rejects a MAC not in the plan, or a row already finished or
// in progress (a second board with the same MAC, or a reconnection). Otherwise the row is claimed:
// in progress, progress reset, bound to this motor and moved to Programando.
ConfiguracionLote Lote::ConfiguracionDe(Motor* m, const QString& mac, QString* motivo)
{
    const int i = plan_.Busca(mac);
    if (i < 0) {
        *motivo = QStringLiteral("La placa %1 no está en el plan: se desconecta sin tocarla.").arg(mac);
        return {};
    }
    ResultadoLote& r = resultados_[i];
    if (r.terminado || r.enCurso) {
        *motivo = QStringLiteral("La placa %1 ya se atendió en este lote: se desconecta.").arg(mac);
        return {};
    }
    r.enCurso = true;
    r.avance = 0;
    m->fila = i;
    PonFase(i, FaseFila::Programando);
    const FilaPlan& f = plan_.filas.at(i);
    return {f.archivo, f.configuracion};
}

// When the MAC text arrives on an unbound motor, the board is renamed and its entry code is set.
// If the row is still Esperando, it is marked Identificando, and filaVista remembers which row to
// put back if the board is dropped. Progress updates count only for the bound row while
// Programando, and only when the position actually changed, so repeated values emit nothing.
void Lote::AlCambiarCampo(Motor* m, const QString& control, Propiedad propiedad)
{
    if (control == Control::MacPlaca && propiedad == Propiedad::Texto && m->fila < 0) {
        // La identificación acaba de leer la MAC: ya se sabe qué fila es, y
        // lo que diga la placa desde ahora se nombra por ella.
        const QString mac = m->p->Campo(Control::MacPlaca);
        NombraPorMac(m, mac);
        const int i = plan_.Busca(mac);
        if (i >= 0)
            PonCodigoDeFila(m, plan_.filas.at(i));
        if (i >= 0 && resultados_.at(i).fase == FaseFila::Esperando) {
            m->filaVista = i;
            PonFase(i, FaseFila::Identificando);
        }
    } else if (control == Control::Avance && propiedad == Propiedad::Posicion && m->fila >= 0) {
        ResultadoLote& r = resultados_[m->fila];
        if (r.fase == FaseFila::Programando && r.avance != m->p->form.Posicion(Control::Avance)) {
            r.avance = m->p->form.Posicion(Control::Avance);
            emit FilaCambiada(m->fila);
        }
    }
}

// An empty MAC keeps the IP prefix.
void Lote::NombraPorMac(Motor* m, const QString& mac)
{
    if (mac.isEmpty())
        return;
    m->prefijo = QStringLiteral("[%1] ").arg(mac);
    m->vista->PonPrefijo(m->prefijo);
}

// Candidates in order are the row's code (or the order's when the row has none), then the code in
// the row's configuration. The first non-empty one equal to the board's code after trimming wins;
// if none matches, the first is used. Example: row code empty, order "1234", configuration "9999",
// board "9999" gives "9999".
void Lote::PonCodigoDeFila(Motor* m, const FilaPlan& fila)
{
    // El código con el que se entra: el de su fila (CODIGO ACTUAL) o, sin él,
    // el de la orden. Una placa que ya programó este mismo plan tiene el que
    // el plan le da (CUENTA/COVE de la fila o de su archivo): con ese se
    // entra también, y el lote se puede repetir tal cual para verificar o
    // enviar diferencias.
    QStringList candidatos{fila.codigoAcceso.isEmpty() ? m->p->Campo(Control::CodigoVerificacion) : fila.codigoAcceso};
    if (fila.configuracion)
        candidatos.append(fila.configuracion->Texto(Control::CodigoVerificacion));
    const QString dePlaca = RecortaBlancos(m->p->placa.CodigoVerificacion);
    QString codigo = candidatos.first();
    for (const QString& c : std::as_const(candidatos)) {
        if (!c.isEmpty() && RecortaBlancos(c) == dePlaca) {
            codigo = c;
            break;
        }
    }
    m->p->PonCampo(Control::CodigoVerificacion, codigo);
    // Una QRL-LAN1 compara el código antes de decir su MAC: si ya lo rechazó
    // con el de la orden, se le vuelve a dar, ahora el de su fila.
    if (m->p->cadena.VerificacionHecha && !m->p->cadena.Autorizado && RecortaBlancos(codigo) == dePlaca) {
        m->vista->PonCodigoConocido(codigo);
        m->p->puerta->SolicitaCodigoVerificacion();
        m->vista->PonCodigoConocido(QString());
    }
}

// A row that was only being identified goes back to Esperando, so another connection can still
// claim it.
void Lote::AlDescartar(Motor* m, const QString& aviso)
{
    // No era una placa del plan, o no llegó a decir cuál: ninguna fila cambia.
    if (m->filaVista >= 0 && resultados_.at(m->filaVista).fase == FaseFila::Identificando)
        PonFase(m->filaVista, FaseFila::Esperando);
    m->filaVista = -1;
    Habla(VistaSesion::ConPrefijo(m->prefijo, aviso));
    m->vista->Silencia();
    if (m->conexion)
        m->conexion->Desconecta();
    QMetaObject::invokeMethod(this, &Lote::Revisa, Qt::QueuedConnection);
}

// Every phase change goes through here, so each one emits FilaCambiada.
void Lote::PonFase(int fila, FaseFila fase)
{
    resultados_[fila].fase = fase;
    emit FilaCambiada(fila);
}

// A session that ended without claiming a row still counts for its row if it reported a MAC and
// the row is free, unless the session reports it as outside the plan.
void Lote::AlTerminarMotor(Motor* m)
{
    const int codigo = m->sesion->Codigo();
    const QString mensaje = m->sesion->Mensaje();
    int fila = m->fila;
    // Una placa del plan que falló antes de pedir su archivo (código
    // rechazado, por ejemplo) también cuenta para su fila.
    if (fila < 0 && codigo != SesionPlaca::kFueraDelPlan && !m->sesion->Mac().isEmpty()) {
        const int i = plan_.Busca(m->sesion->Mac());
        if (i >= 0 && !resultados_.at(i).terminado && !resultados_.at(i).enCurso)
            fila = i;
    }
    if (fila >= 0) {
        ResultadoLote& r = resultados_[fila];
        r.terminado = true;
        r.enCurso = false;
        r.codigo = codigo;
        r.mensaje = mensaje;
        r.modelo = m->sesion->Modelo();
        r.sinEfecto = ColumnasSinEfecto(plan_.filas.at(fila), r.modelo);
        r.ms = m->sesion->DuracionMs();
        // Only success forces progress to 100; a failure keeps the last position reached.
        if (codigo == SalidaHecho)
            r.avance = 100;
        PonFase(fila, codigo == SalidaHecho ? FaseFila::Hecha : FaseFila::Fallida);
    } else if (m->filaVista >= 0 && resultados_.at(m->filaVista).fase == FaseFila::Identificando) {
        PonFase(m->filaVista, FaseFila::Esperando);
    }
    if (codigo == SalidaHecho) {
        // Lo que el plan pedía y este modelo no tiene se dice en su fila.
        const QString nota = fila >= 0 ? resultados_.at(fila).NotaSinEfecto() : QString();
        // Duration is shown in seconds with one decimal: 12345 ms gives "12.3 s".
        Habla(m->prefijo + QStringLiteral("Programada en %1 s.").arg(m->sesion->DuracionMs() / 1000.0, 0, 'f', 1)
              + (nota.isEmpty() ? QString() : u' ' + nota));
    } else if (!m->vista->AcabaDeDecir(mensaje))
        Habla(VistaSesion::ConPrefijo(m->prefijo, mensaje));
    m->vista->Silencia();
    if (m->conexion)
        m->conexion->Desconecta();
    QMetaObject::invokeMethod(this, &Lote::Revisa, Qt::QueuedConnection);
}

void Lote::VencePlazo()
{
    plazoVencido_ = true;
    Revisa();
}

// The batch closes as soon as every row is finished. Before that, it waits both for the timer and
// for every session to finish, because a board still identifying may belong to a row. Then every
// unfinished row fails as not connected.
void Lote::Revisa()
{
    if (terminado_)
        return;
    bool todas = true;
    for (const ResultadoLote& r : std::as_const(resultados_))
        todas = todas && r.terminado;
    bool enCurso = false;
    for (const auto& [conexion, m] : motores_)
        enCurso = enCurso || !m->sesion->EstaTerminada();
    if (todas) {
        Termina();
        return;
    }
    // Vencida la espera, lo que aún se identifica puede ser una del plan.
    if (!plazoVencido_ || enCurso)
        return;
    const QString segundos = TextoSegundos(ajustes_.Entero(Clave::EsperaConexionMs) / 1000.0);
    for (ResultadoLote& r : resultados_) {
        if (r.terminado)
            continue;
        r.terminado = true;
        r.codigo = SalidaSinPlaca;
        r.mensaje = QStringLiteral("No se conectó en %1.").arg(segundos);
        r.fase = FaseFila::Fallida;
        Habla(QStringLiteral("[%1] ").arg(r.mac) + r.mensaje);
        // The row index is derived from the element's address within resultados_' contiguous
        // storage.
        emit FilaCambiada(int(&r - resultados_.data()));
    }
    Termina();
}

// Ending a session can close its connection and retire its motor, so running motors are collected
// first. Rows still unfinished after the sessions end are failed as never connected.
void Lote::Detiene()
{
    if (terminado_)
        return;
    detenido_ = true;
    // Terminar una sesión cierra su conexión y puede retirar su motor: la
    // lista se toma antes.
    std::vector<Motor*> enMarcha;
    for (auto& [conexion, m] : motores_)
        if (!m->sesion->EstaTerminada())
            enMarcha.push_back(m.get());
    for (Motor* m : enMarcha) {
        // The partial-programming warning is added only if the Programador was writing when
        // stopped.
        const QString enParte =
            m->p->cadena.Escribiendo ? QStringLiteral(" Puede haber quedado programada en parte.") : QString();
        m->sesion->Termina(SalidaEscrituraFallida, QStringLiteral("Lote detenido.") + enParte);
    }
    for (int i = 0; i < resultados_.size(); ++i) {
        ResultadoLote& r = resultados_[i];
        if (r.terminado)
            continue;
        r.terminado = true;
        r.enCurso = false;
        r.codigo = SalidaSinPlaca;
        r.mensaje = QStringLiteral("Lote detenido antes de que se conectara.");
        PonFase(i, FaseFila::Fallida);
    }
    Habla(QStringLiteral("Lote detenido."));
    Termina();
}

// The terminado_ guard makes this run once and emit Terminado once. Motors stay alive until
// retired or destroyed; only their output is silenced and the server closed.
void Lote::Termina()
{
    if (terminado_)
        return;
    terminado_ = true;
    if (plazo_ != 0) {
        reloj_.Cancela(plazo_);
        plazo_ = 0;
    }
    for (auto& [conexion, m] : motores_)
        m->vista->Silencia();
    servidor_.Cierra();
    emit Terminado();
}

// Scans in plan order: with results [success, SalidaSinPlaca, other failure] it returns
// SalidaSinPlaca.
int Lote::Codigo() const
{
    for (const ResultadoLote& r : resultados_)
        if (r.codigo != SalidaHecho)
            return r.codigo;
    return SalidaHecho;
}

/*
 * Programs a batch of boards against a plan of MAC and file rows, keeping one result per row that
 * starts as "not connected". A TCP server accepts boards, and each connection gets its own Motor:
 * a console view, a Programador and a SesionPlaca. Once a session knows its MAC, ArchivoDe claims
 * the matching row and hands back its file. AlTerminarMotor records the outcome on that row.
 * Revisa ends the batch, closes the server and emits Terminado when every row is done, or when the
 * wait has lapsed and no session is still running.
 */
#include "cli/Lote.h"

#include <QEventLoop>
#include <QHash>
#include <QHostAddress>
#include <QJsonDocument>
#include <QJsonObject>
#include <cmath>

#include "base/Controles.h"
#include "base/Planificador.h"
#include "base/TextoSegundos.h"
#include "cli/AjustesOrden.h"
#include "cli/Consola.h"
#include "cli/RevisionArchivo.h"
#include "cli/SesionPlaca.h"
#include "cli/TablaTexto.h"
#include "cli/VistaConsola.h"
#include "discovery/BuscarPlaca.h"
#include "motor/Programador.h"
#include "persist/ArchivoConfiguracion.h"
#include "persist/ValoresFabrica.h"

namespace {
// Los mensajes de la ventana traen saltos de línea; en una tabla, no.
QString EnUnaLinea(const QString& texto) { return texto.simplified(); }
}

struct Lote::Motor {
    // En este orden se destruyen al revés: la sesión antes que su Programador.
    std::unique_ptr<VistaConsola> vista;
    // vista is declared first, so it is destroyed last, after the Programador and session that
    // were built on it.
    std::unique_ptr<Programador> p;
    std::unique_ptr<SesionPlaca> sesion;
    // Set to null by AlDesconectar, so AlTerminarMotor does not call Desconecta on a connection
    // that is already gone.
    ConexionPlaca* conexion = nullptr;
    // Starts as "[IP] " and is replaced by "[MAC] " once the session has identified the board.
    QString prefijo;
    // Index into plan_.filas and resultados_; it stays -1 until ArchivoDe claims a row for this
    // board.
    int fila = -1;
};

Lote::Lote(PlanLote plan, Ajustes ajustes, Planificador& reloj, Config config, QObject* padre)
    : QObject(padre), plan_(std::move(plan)), ajustes_(std::move(ajustes)), reloj_(reloj), config_(std::move(config)),
      servidor_(*this)
{
    // resultados_ keeps the same order as plan_.filas, so an index from plan_.Busca addresses
    // both. A row whose board never shows keeps this default message.
    for (const FilaPlan& f : std::as_const(plan_.filas)) {
        ResultadoLote r;
        r.mac = f.mac;
        r.archivo = f.archivo;
        r.mensaje = QStringLiteral("No se conectó.");
        resultados_.append(r);
    }
}

Lote::~Lote()
{
    // The timer callback captures this, so a pending wait must be cancelled before destruction.
    if (plazo_ != 0)
        reloj_.Cancela(plazo_);
    for (auto& [conexion, m] : motores_)
        m->vista->Silencia();
    // Makes any later AlConectar refuse its board, and makes Revisa return at once.
    terminado_ = true;
    servidor_.Cierra();
    motores_.clear();
    retirados_.clear();
}

void Lote::Habla(const QString& texto)
{
    if (!config_.mudo)
        Consola::Error(texto);
}

bool Lote::Escucha(QString* error)
{
    // Both values come from the adjusted settings, and both are echoed in the failure message.
    const QString direccion = ajustes_.Texto(Clave::DireccionEscucha);
    const int puerto = ajustes_.Entero(Clave::PuertoTcp);
    if (servidor_.Escucha(QHostAddress(direccion), quint16(puerto), 64))
        return true;
    *error = QStringLiteral("No se pudo escuchar a las placas en %1, puerto TCP %2 (¿lo usa otro programa?).")
                 .arg(direccion)
                 .arg(puerto);
    return false;
}

bool Lote::Inicia(QString* error)
{
    // In direct mode, boards are expected to connect unprompted, so no order is broadcast.
    if (config_.llegada != Llegada::Directo) {
        // Las órdenes salen por el mismo camino que las de la ventana.
        VistaConsola::Config vc;
        vc.mudo = config_.mudo;
        VistaConsola vista(vc);
        // A throwaway Programador, built only to use its buscador to broadcast the connection
        // order.
        Programador coordinador(vista, reloj_, ajustes_);
        QStringList macs;
        // Cualquiera sends one order with an empty MAC. Otherwise one order goes to each plan row,
        // so a three-row plan sends three orders.
        if (config_.llegada == Llegada::Cualquiera)
            macs.append(QString());
        else
            for (const FilaPlan& f : std::as_const(plan_.filas))
                macs.append(f.mac);
        for (const QString& mac : std::as_const(macs)) {
            // Stops at the first broadcast that fails and reports the view's last message as the
            // error.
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
    plazo_ = reloj_.Programa(ajustes_.Entero(Clave::EsperaConexionMs), [this] {
        // Cleared before VencePlazo, so Termina and the destructor do not cancel a timer that has
        // already fired.
        plazo_ = 0;
        VencePlazo();
    });
    return true;
}

void Lote::AlConectar(ConexionPlaca* conexion)
{
    if (terminado_) {
        conexion->Desconecta();
        return;
    }
    // mp stays valid while the Motor lives in motores_ or retirados_. The lambdas are connected to
    // its session, so they go away together with it.
    auto m = std::make_unique<Motor>();
    Motor* mp = m.get();
    m->conexion = conexion;
    m->prefijo = QStringLiteral("[%1] ").arg(conexion->Ip());
    VistaConsola::Config vc;
    vc.si = config_.si;
    vc.verboso = config_.verboso;
    vc.mudo = config_.mudo;
    m->vista = std::make_unique<VistaConsola>(vc);
    m->vista->PonPrefijo(m->prefijo);
    m->p = std::make_unique<Programador>(*m->vista, reloj_, ajustes_);
    // Each board starts from factory values. The only override is the verification code, when one
    // was given.
    m->p->fabrica->datosiniciales();
    if (config_.codigo)
        m->p->PonCampo(Control::CodigoVerificacion, *config_.codigo);

    EncargoPlaca encargo;
    encargo.trabajo = Trabajo::Programar;
    encargo.esperaRespuestaMs = config_.esperaRespuestaMs;
    // The session asks for its file only once it knows the MAC. An empty return means the board is
    // to be dropped, with the reason in motivo.
    encargo.archivoDeMac = [this, mp](const QString& mac, QString* motivo) { return ArchivoDe(mp, mac, motivo); };
    m->sesion = std::make_unique<SesionPlaca>(*m->p, *m->vista, encargo);
    connect(m->sesion.get(), &SesionPlaca::Hito, this, [this, mp](const QString& texto) {
        // Identificada la placa, se la nombra por su MAC.
        if (!mp->sesion->Mac().isEmpty()) {
            mp->prefijo = QStringLiteral("[%1] ").arg(mp->sesion->Mac());
            mp->vista->PonPrefijo(mp->prefijo);
        }
        Habla(mp->prefijo + texto);
    });
    connect(m->sesion.get(), &SesionPlaca::Terminada, this, [this, mp] { AlTerminarMotor(mp); });
    // The Motor is stored before the Programador sees the connection, so anything that call
    // triggers can already find it in motores_.
    motores_[conexion] = std::move(m);
    mp->p->AlConectar(conexion);
}

void Lote::AlRecibirLinea(ConexionPlaca* conexion, const QString& linea)
{
    const auto it = motores_.find(conexion);
    if (it != motores_.end())
        it->second->p->AlRecibirLinea(conexion, linea);
}

void Lote::AlDesconectar(ConexionPlaca* conexion)
{
    const auto it = motores_.find(conexion);
    if (it == motores_.end())
        return;
    Motor* m = it->second.get();
    // Cleared first, in case AlDesconectar ends the session and AlTerminarMotor runs inside it.
    m->conexion = nullptr;
    m->p->AlDesconectar(conexion);
    Retira(conexion);
}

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
    // Queued, so the batch is re-checked only after the current call chain has unwound.
    QMetaObject::invokeMethod(this, &Lote::Revisa, Qt::QueuedConnection);
}

QString Lote::ArchivoDe(Motor* m, const QString& mac, QString* motivo)
{
    const int i = plan_.Busca(mac);
    // An empty string plus a motivo tells the session to disconnect the board.
    if (i < 0) {
        *motivo = QStringLiteral("La placa %1 no está en el plan: se desconecta sin tocarla.").arg(mac);
        return {};
    }
    ResultadoLote& r = resultados_[i];
    // A row already finished or in progress rejects any second board that reports the same MAC.
    if (r.terminado || r.enCurso) {
        *motivo = QStringLiteral("La placa %1 ya se atendió en este lote: se desconecta.").arg(mac);
        return {};
    }
    // For example, a MAC found at row 2 marks resultados_[2] as in progress, sets fila to 2 and
    // returns that row's file.
    r.enCurso = true;
    m->fila = i;
    return plan_.filas.at(i).archivo;
}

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
    // A board that matched no row leaves no trace in the results.
    if (fila >= 0) {
        ResultadoLote& r = resultados_[fila];
        r.terminado = true;
        r.enCurso = false;
        r.codigo = codigo;
        r.mensaje = mensaje;
        r.modelo = m->sesion->Modelo();
        r.ms = m->sesion->DuracionMs();
    }
    // Duration is shown with one decimal: 12345 ms prints as "12.3 s". A failure message is
    // repeated only if the view did not just print it.
    if (codigo == SalidaHecho)
        Habla(m->prefijo + QStringLiteral("Programada en %1 s.").arg(m->sesion->DuracionMs() / 1000.0, 0, 'f', 1));
    else if (!m->vista->AcabaDeDecir(mensaje))
        Habla(m->prefijo + mensaje);
    m->vista->Silencia();
    // Null when the board has already disconnected itself.
    if (m->conexion)
        m->conexion->Desconecta();
    QMetaObject::invokeMethod(this, &Lote::Revisa, Qt::QueuedConnection);
}

void Lote::VencePlazo()
{
    plazoVencido_ = true;
    Revisa();
}

void Lote::Revisa()
{
    if (terminado_)
        return;
    // An empty plan makes todas true, so the batch ends on the first check.
    bool todas = true;
    for (const ResultadoLote& r : std::as_const(resultados_))
        todas = todas && r.terminado;
    bool enCurso = false;
    for (const auto& [conexion, m] : motores_)
        enCurso = enCurso || !m->sesion->EstaTerminada();
    // When every row is done, the batch ends even before the wait expires.
    if (todas) {
        Termina();
        return;
    }
    // Vencida la espera, lo que aún se identifica puede ser una del plan.
    if (!plazoVencido_ || enCurso)
        return;
    // With an EsperaConexionMs of 30000, TextoSegundos receives 30.0 for the message.
    const QString segundos = TextoSegundos(ajustes_.Entero(Clave::EsperaConexionMs) / 1000.0);
    for (ResultadoLote& r : resultados_) {
        if (r.terminado)
            continue;
        r.terminado = true;
        r.codigo = SalidaSinPlaca;
        r.mensaje = QStringLiteral("No se conectó en %1.").arg(segundos);
        Habla(QStringLiteral("[%1] ").arg(r.mac) + r.mensaje);
    }
    Termina();
}

void Lote::Termina()
{
    // May be reached from both Revisa and the queued calls; only the first call acts.
    if (terminado_)
        return;
    terminado_ = true;
    if (plazo_ != 0) {
        reloj_.Cancela(plazo_);
        plazo_ = 0;
    }
    // Motors are not destroyed here; they live until the Lote itself is destroyed.
    for (auto& [conexion, m] : motores_)
        m->vista->Silencia();
    servidor_.Cierra();
    emit Terminado();
}

int Lote::Codigo() const
{
    // Returns the first non-success code in plan order, so the batch succeeds only if every row
    // succeeded.
    for (const ResultadoLote& r : resultados_)
        if (r.codigo != SalidaHecho)
            return r.codigo;
    return SalidaHecho;
}

QString Lote::Resumen() const
{
    QList<QStringList> filas;
    for (const ResultadoLote& r : resultados_)
        filas.append({r.mac, r.modelo.isEmpty() ? QStringLiteral("-") : r.modelo,
                      r.codigo == SalidaHecho ? QStringLiteral("Programada") : EnUnaLinea(r.mensaje),
                      r.ms < 0 ? QStringLiteral("-") : QString::number(r.ms / 1000.0, 'f', 1)});
    return TablaTexto({QStringLiteral("MAC"), QStringLiteral("Modelo"), QStringLiteral("Resultado"), QStringLiteral("Segundos")},
                      filas);
}

QJsonArray Lote::ResumenJson() const
{
    QJsonArray lista;
    for (const ResultadoLote& r : resultados_) {
        QJsonObject o{{QStringLiteral("mac"), r.mac},
                      {QStringLiteral("modelo"), r.modelo},
                      {QStringLiteral("archivo"), r.archivo},
                      {QStringLiteral("codigo"), r.codigo},
                      {QStringLiteral("resultado"), r.codigo == SalidaHecho ? QStringLiteral("Programada") : r.mensaje}};
        // Rounded to tenths of a second: 12345 ms gives round(123.45) / 10 = 12.3. A negative ms
        // becomes JSON null.
        o.insert(QStringLiteral("segundos"), r.ms < 0 ? QJsonValue() : QJsonValue(std::round(r.ms / 100.0) / 10.0));
        lista.append(o);
    }
    return lista;
}

int EjecutaLote(const Opciones& o, const Ajustes& ajustes)
{
    auto falla = [&o](int codigo, const QString& mensaje) {
        // In JSON mode stdout still gets an empty array, so the output parses even on failure.
        if (o.json)
            Consola::Salida(QStringLiteral("[]\n"));
        Consola::Error(QStringLiteral("quorel: ") + mensaje);
        return codigo;
    };
    PlanLote plan;
    QString error;
    if (!LeePlanLote(o.archivo, &plan, &error))
        return falla(SalidaArchivo, error);
    // Todos los archivos se revisan antes de llamar a ninguna placa, con las
    // mismas reglas con que se cargarán.
    {
        VistaConsola::Config vc;
        vc.mudo = true;
        VistaConsola vista(vc);
        PlanificadorReal reloj;
        // Built only so that RevisaValoresQrl can use its archivo with the same adjusted settings.
        Programador revisor(vista, reloj, AjustesDeOrden(o, ajustes));
        QHash<QString, RevisionQrl> revisados;
        for (const FilaPlan& f : std::as_const(plan.filas)) {
            // Each distinct file is checked once. Every row that names it reuses the cached
            // result, and the error cites that row's plan line and MAC.
            if (!revisados.contains(f.archivo)) {
                RevisionQrl r = RevisaArchivoQrl(f.archivo);
                if (r.ok)
                    r = RevisaValoresQrl(f.archivo, *revisor.archivo, [] {
                        Consola::Error(
                            QStringLiteral("Esperando al almacén de claves del escritorio (desbloquéelo si lo pide)..."));
                    });
                revisados.insert(f.archivo, r);
            }
            const RevisionQrl& r = revisados.value(f.archivo);
            if (!r.ok)
                return falla(SalidaArchivo, QStringLiteral("Plan, línea %1 (%2): %3").arg(f.linea).arg(f.mac, r.mensaje));
        }
    }
    Lote::Config config;
    config.llegada = o.llegada;
    config.codigo = o.codigo;
    config.si = o.si;
    config.verboso = o.verboso;
    // Seconds become whole milliseconds: 2.5 gives 2500.
    config.esperaRespuestaMs = int(std::lround(o.esperaRespuesta * 1000.0));
    if (o.llegada != Llegada::Directo) {
        // Broadcast modes need the PC's own address on the boards' network.
        config.red = RedDelPc(o);
        if (config.red.isEmpty())
            return falla(SalidaUso, QStringLiteral("Este PC no tiene ninguna red IPv4 activa: indique su dirección con --red."));
    }
    PlanificadorReal reloj;
    Lote lote(plan, AjustesDeOrden(o, ajustes), reloj, config);
    if (!lote.Escucha(&error))
        return falla(SalidaSinPlaca, error);
    if (!lote.Inicia(&error))
        return falla(SalidaSinPlaca, error);
    QEventLoop bucle;
    // Queued, so quit reaches the loop after the emitting call returns. If the batch ended
    // already, exec is skipped.
    QObject::connect(&lote, &Lote::Terminado, &bucle, &QEventLoop::quit, Qt::QueuedConnection);
    if (!lote.EstaTerminado())
        bucle.exec();
    if (o.json)
        Consola::SalidaJson(QJsonDocument(lote.ResumenJson()));
    else
        Consola::Salida(lote.Resumen());
    return lote.Codigo();
}

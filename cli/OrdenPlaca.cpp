/*
 * Runs single-board commands without the window: read, program, compare, factory and WiFi scan or
 * test. OrdenPlaca owns a Programador driven by a console view, a listening server and a
 * SesionPlaca that carries the job. Ejecuta checks files before any network use, starts listening
 * and then gets a board to connect: by listening only, by an order to any board, or by a search
 * followed by an order for one MAC. After that a nested event loop runs until the session ends. As
 * the server's listener, it lets exactly one connection reach the Programador at a time. Later
 * connections queue with up to 64 buffered lines each and get their turn when the current one
 * disconnects. A single deadline bounds the whole wait.
 */
#include "cli/OrdenPlaca.h"

#include <QDir>
#include <QHostAddress>
#include <QJsonArray>
#include <QJsonDocument>
#include <cmath>

#include "base/Controles.h"
#include "base/DireccionMac.h"
#include "base/Terminal.h"
#include "base/TextoSegundos.h"
#include "cli/AjustesOrden.h"
#include "cli/AvanceConsola.h"
#include "cli/Consola.h"
#include "cli/FraseConsola.h"
#include "cli/TablaTexto.h"
#include "discovery/BuscarPlaca.h"
#include "discovery/EsperaPlaca.h"
#include "historial/Historial.h"
#include "lote/RevisionArchivo.h"
#include "lote/RevisionProgramacion.h"
#include "lote/SesionPlaca.h"
#include "params/ModelosPlaca.h"
#include "persist/ArchivoConfiguracion.h"
#include "persist/ValoresFabrica.h"

namespace {
// Questions are interactive only when standard input is a terminal.
VistaConsola::Config ConfigVista(const Opciones& o)
{
    VistaConsola::Config c;
    c.si = o.si;
    c.verboso = o.verboso;
    c.interactivo = Terminal::EsTerminal(Terminal::Flujo::Entrada);
    return c;
}

// Any order not listed, including the WiFi test, maps to WifiProbar. The requested MAC is passed
// only for arrival by MAC, and the response wait is converted from seconds to rounded
// milliseconds.
EncargoPlaca Encargo(const Opciones& o)
{
    EncargoPlaca e;
    switch (o.orden) {
    case Orden::Leer:
        e.trabajo = Trabajo::Leer;
        break;
    case Orden::Programar:
        e.trabajo = Trabajo::Programar;
        break;
    case Orden::Comparar:
        e.trabajo = Trabajo::Comparar;
        break;
    case Orden::Fabrica:
        e.trabajo = Trabajo::Fabrica;
        break;
    case Orden::WifiEscanear:
        e.trabajo = Trabajo::WifiEscanear;
        break;
    default:
        e.trabajo = Trabajo::WifiProbar;
        break;
    }
    e.archivo = o.archivo;
    e.redWifi = o.redWifi;
    if (o.llegada == Llegada::Mac)
        e.macPedida = o.mac;
    e.esperaRespuestaMs = int(std::lround(o.esperaRespuesta * 1000.0));
    e.verificar = o.verificar;
    e.soloDiferencias = o.soloDiferencias;
    return e;
}

}

// Members initialize in declaration order, so ajustes_, reloj_ and vista_ exist before p_ receives
// them. plazo_ starts with a zero interval and does nothing until IniciaPlazo.
OrdenPlaca::OrdenPlaca(const Opciones& o, const Ajustes& delUsuario)
    : o_(o), ajustes_(AjustesDeOrden(o, delUsuario)), vista_(ConfigVista(o)), p_(vista_, reloj_, ajustes_), servidor_(*this),
      plazo_(reloj_, 0, [this] { VencePlazo(); })
{
    // Los campos empiezan como al abrir la ventana; el código, el indicado.
    p_.fabrica->datosiniciales();
    if (o_.codigo)
        p_.PonCampo(Control::CodigoVerificacion, *o_.codigo);
    // Lo que cambia o prueba la placa queda en el historial; escanear, no.
    if (o_.orden != Orden::WifiEscanear) {
        // Only the WiFi scan has no history.
        historial_ = std::make_unique<Historial>();
        historial_->Vigila(p_, QStringLiteral("quorel"));
        connect(historial_.get(), &Historial::Aviso, this,
                [](const QString& aviso) { Consola::Error(QStringLiteral("quorel: ") + aviso); });
    }
    sesion_ = std::make_unique<SesionPlaca>(p_, vista_, Encargo(o_));
    avance_ = std::make_unique<AvanceConsola>(p_, Consola::ErroresEnTerminal());
    // Quitting is queued, so it is handled by the running loop rather than inside the session's
    // own signal.
    connect(sesion_.get(), &SesionPlaca::Hito, this, [this](const QString& t) { avance_->Hito(t); });
    connect(sesion_.get(), &SesionPlaca::Terminada, this,
            [this] { QMetaObject::invokeMethod(&bucle_, &QEventLoop::quit, Qt::QueuedConnection); });
    connect(sesion_.get(), &SesionPlaca::PlacaAjena, this, &OrdenPlaca::SigueEsperando);
    connect(sesion_.get(), &SesionPlaca::ConexionDescartada, this, [this](const QString& aviso) {
        avance_->Hito(aviso);
        SigueEsperando();
    });
    // Once a board connects, the connection deadline stops counting.
    connect(&p_, &Programador::PlacaConectada, this, [this] { plazo_.Detiene(); });
}

// Silences the view before the other members are torn down, then closes the server before the
// session is destroyed.
OrdenPlaca::~OrdenPlaca()
{
    vista_.Silencia();
    avance_.reset();
    servidor_.Cierra();
    sesion_.reset();
}

int OrdenPlaca::Falla(int codigo, const QString& mensaje)
{
    Consola::ErrorDeOrden(codigo, mensaje, o_.json);
    return codigo;
}

int OrdenPlaca::Ejecuta()
{
    // Los archivos se revisan antes de tocar la red: un error de archivo no
    // debe costar la espera de una placa.
    if (o_.orden == Orden::Programar || o_.orden == Orden::Comparar) {
        // La frase, si el archivo la lleva, se pide aquí: con una placa
        // conectada no se espera a nadie que teclee.
        const QString sinFrase = PreparaFrases(o_, p_.archivo->Frases());
        if (!sinFrase.isEmpty())
            return Falla(SalidaUso, sinFrase);
        // Values are read only if the structural check passes. leido is filled by RevisaValoresQrl
        // and is then checked against the models.
        RevisionQrl r = RevisaArchivoQrl(o_.archivo);
        Formulario leido;
        if (r.ok)
            r = RevisaValoresQrl(
                o_.archivo, *p_.archivo,
                [this] {
                    avance_->Hito(QStringLiteral("Esperando al almacén de claves del escritorio (desbloquéelo si lo pide)..."));
                },
                &leido);
        if (!r.ok)
            return Falla(SalidaArchivo, r.mensaje);
        const QString motivo = MotivoArchivoNoPrograma(leido);
        if (!motivo.isEmpty())
            return Falla(SalidaArchivo,
                         QStringLiteral("El archivo \"%1\" no sirve para programar: %2 No se llamó a ninguna placa.")
                             .arg(QDir::toNativeSeparators(o_.archivo), motivo));
    } else if (o_.orden == Orden::Leer) {
        // For reading, only the destination file is checked.
        const QString motivo = RevisaDestinoQrl(o_.archivo);
        if (!motivo.isEmpty())
            return Falla(SalidaArchivo, motivo);
    }
    QString red;
    if (o_.llegada != Llegada::Directo) {
        red = RedDelPc(o_);
        if (red.isEmpty())
            return Falla(SalidaUso, QStringLiteral("Este PC no tiene ninguna red IPv4 activa: indique su dirección con --red."));
    }
    const QString direccion = ajustes_.Texto(Clave::DireccionEscucha);
    const int puerto = ajustes_.Entero(Clave::PuertoTcp);
    if (!servidor_.Escucha(QHostAddress(direccion), quint16(puerto), 15))
        return Falla(SalidaSinPlaca,
                     QStringLiteral("No se pudo escuchar a las placas en %1, puerto TCP %2 "
                                    "(¿lo usa otro programa?).")
                         .arg(direccion)
                         .arg(puerto));
    // When a failure occurs, the last message from the view is preferred over the generic text.
    if (!HaceLlegar(red))
        return Falla(SalidaSinPlaca,
                     vista_.UltimoMensaje().isEmpty() ? QStringLiteral("No se pudo enviar la orden de conexión.")
                                                      : vista_.UltimoMensaje());
    // If the session already ended during HaceLlegar, running the loop would wait for a Terminada
    // that has already passed.
    if (!sesion_->EstaTerminada())
        bucle_.exec();

    // Output stops, and the server closes, before history writes are awaited and the result is
    // printed.
    avance_->Termina();
    vista_.Silencia();
    servidor_.Cierra();
    if (historial_)
        historial_->EsperaEscrituras();
    MuestraResultado();
    return sesion_->Codigo();
}

// Starts the chosen way of getting a board to connect. It returns false when no order could be
// sent, and for Llegada::Ninguna.
bool OrdenPlaca::HaceLlegar(const QString& red)
{
    const qint64 espera = ajustes_.Entero(Clave::EsperaConexionMs);
    switch (o_.llegada) {
    case Llegada::Directo:
        avance_->Hito(
            QStringLiteral("Esperando que la placa se conecte al puerto TCP %1...").arg(ajustes_.Entero(Clave::PuertoTcp)));
        IniciaPlazo(espera);
        return true;
    case Llegada::Cualquiera:
        // The single network is put both in the form's list and in its field before the window's
        // search action runs. Success is judged only by whether espera is now waiting for a
        // connection.
        p_.form.PonElementos(ControlBuscar::Red, {red});
        p_.PonCampo(ControlBuscar::Red, red);
        p_.buscador->Button1Click();
        if (!p_.espera->EsperandoConexion())
            return false;
        avance_->Hito(QStringLiteral("Orden de conexión enviada a cualquier placa (PC %1); esperando...").arg(red));
        IniciaPlazo(espera);
        return true;
    case Llegada::Mac: {
        // La búsqueda de la ventana: si la placa contesta, la orden lleva la
        // dirección del PC en la red de la placa.
        QStringList redes;
        // Without --red, every local IPv4 address is offered to the search; with it, only that
        // network is offered.
        if (o_.red.isEmpty())
            LocalIPList(redes);
        else
            redes = {red};
        p_.form.PonElementos(ControlBuscar::Red, redes);
        avance_->Hito(QStringLiteral("Buscando la placa %1 desde %2...").arg(o_.mac, red));
        buscando_ = true;
        // The end of the search is detected when Buscar becomes enabled again and the searcher is
        // no longer busy. buscando_ makes this fire once, and the queued call lets the form update
        // finish before TrasBusqueda reads the results.
        connect(&p_.form, &Formulario::Cambiado, this, [this](const QString& control, Propiedad propiedad) {
            if (!buscando_ || control != ControlBuscar::Buscar || propiedad != Propiedad::Habilitado)
                return;
            if (!p_.form.Habilitado(ControlBuscar::Buscar) || p_.buscador->Buscando())
                return;
            buscando_ = false;
            QMetaObject::invokeMethod(
                this, [this] { TrasBusqueda(p_.Campo(ControlBuscar::Red)); }, Qt::QueuedConnection);
        });
        p_.form.PonVisible(ControlBuscar::Ventana, true);
        return true;
    }
    case Llegada::Ninguna:
        break;
    }
    return false;
}

// Selects the first found row whose MAC matches and connects through it. If none matches, it
// broadcasts the connection order for that MAC anyway. The wait given to espera is in whole
// seconds, so 30000 ms gives 30 and 2500 ms gives 2.
void OrdenPlaca::TrasBusqueda(const QString& red)
{
    const TarjetasEncontradas& t = p_.buscador->Tarjetas();
    int fila = -1;
    for (int i = 0; i < t.Cuenta() && fila < 0; ++i)
        if (MismaMac(t.Fila(i).MAC, o_.mac))
            fila = i;
    if (fila >= 0) {
        p_.buscador->Tarjetas().PonSeleccion(fila);
        p_.buscador->BConectarClick();
    } else {
        // Un datagrama se pierde: la orden para esa MAC sale igual.
        vista_.Mensaje(
            QStringLiteral("La placa %1 no contestó a la búsqueda; se le manda la orden de conexión igualmente.").arg(o_.mac));
        if (p_.buscador->DifundeOrden(MensajeConexion(red, o_.mac))) {
            p_.form.PonVisible(ControlBuscar::Ventana, false);
            p_.espera->StartProcess(ajustes_.Entero(Clave::EsperaConexionMs) / 1000);
        }
    }
    // If espera is not waiting and no board client exists, the order did not go out, and the
    // session ends with SalidaSinPlaca.
    if (!p_.espera->EsperandoConexion() && !p_.cadena.cliente_tarjeta) {
        p_.form.PonVisible(ControlBuscar::Ventana, false);
        sesion_->Termina(SalidaSinPlaca, QStringLiteral("No se pudo enviar la orden de conexión."));
        return;
    }
    avance_->Hito(
        QStringLiteral("Orden de conexión enviada a %1 (PC %2); esperando...").arg(o_.mac, p_.buscador->UltimaRedUsada()));
    IniciaPlazo(ajustes_.Entero(Clave::EsperaConexionMs));
}

// Keeps an absolute deadline so that SigueEsperando can resume with only the time that remains.
void OrdenPlaca::IniciaPlazo(qint64 ms)
{
    limite_ = reloj_.AhoraMs() + ms;
    plazo_.PonIntervalo(int(ms));
    plazo_.Inicia();
}

void OrdenPlaca::VencePlazo()
{
    // A timeout matters only while waiting for a connection. With a connection current or queued
    // it is deferred, and DaTurno applies it later if the deadline has passed.
    if (sesion_->FaseActual() != SesionPlaca::Fase::EsperandoConexion)
        return;
    // Una conexión que se está cerrando, o una placa que espera su turno: el
    // turno pasa primero (DaTurno vuelve a mirar el plazo).
    if (actual_ || !enEspera_.isEmpty())
        return;
    sesion_->TerminaSinPlaca(QStringLiteral("Ninguna placa se conectó en %1.").arg(TextoSegundos(o_.espera)));
}

// Resumes the timer with the remaining time: with a deadline at 30000 ms and the clock at 22000
// ms, 8000 ms remain. A passed deadline gives 0. Disconnecting the current board leads to DaTurno
// through AlDesconectar.
void OrdenPlaca::SigueEsperando()
{
    if (actual_)
        actual_->Desconecta();
    // La espera sigue donde iba: lo que no era la placa no da más tiempo. La
    // siguiente que ya esté esperando su turno pasa enseguida.
    plazo_.PonIntervalo(int(qMax<qint64>(0, limite_ - reloj_.AhoraMs())));
    plazo_.Inicia();
}

void OrdenPlaca::AlConectar(ConexionPlaca* conexion)
{
    // A board arriving after the session ended is dropped at once.
    if (sesion_->EstaTerminada()) {
        conexion->Desconecta();
        return;
    }
    // Busy, or no longer waiting: the connection is queued rather than given to the Programador.
    if (actual_ || sesion_->FaseActual() != SesionPlaca::Fase::EsperandoConexion) {
        vista_.Mensaje(QStringLiteral("Otra placa se conectó desde %1: espera su turno.").arg(conexion->Ip()));
        enEspera_.append(conexion);
        return;
    }
    actual_ = conexion;
    p_.AlConectar(conexion);
}

void OrdenPlaca::AlRecibirLinea(ConexionPlaca* conexion, const QString& linea)
{
    // Only the current connection reaches the Programador; lines from a queued connection are
    // buffered, at most 64 each, and anything beyond that is dropped.
    if (conexion == actual_) {
        p_.AlRecibirLinea(conexion, linea);
        return;
    }
    // Una placa en espera no debería hablar sin que le pregunten; lo poco
    // que diga se guarda para cuando le toque.
    QStringList& guardadas = lineasEnEspera_[conexion];
    if (enEspera_.contains(conexion) && guardadas.size() < 64)
        guardadas.append(linea);
}

void OrdenPlaca::AlDesconectar(ConexionPlaca* conexion)
{
    // Removing a queued or unknown connection ends here. Only the current connection clears
    // actual_ and schedules DaTurno, which is queued so the Programador finishes handling the
    // disconnection first.
    lineasEnEspera_.remove(conexion);
    if (enEspera_.removeAll(conexion) > 0 || conexion != actual_)
        return;
    actual_ = nullptr;
    p_.AlDesconectar(conexion);
    QMetaObject::invokeMethod(this, &OrdenPlaca::DaTurno, Qt::QueuedConnection);
}

void OrdenPlaca::DaTurno()
{
    // Does nothing while another connection is current or once the phase has moved on. With an
    // empty queue, it applies a timeout that VencePlazo deferred; limite_ > 0 means a deadline was
    // set.
    if (actual_ || sesion_->FaseActual() != SesionPlaca::Fase::EsperandoConexion)
        return;
    if (enEspera_.isEmpty()) {
        if (limite_ > 0 && reloj_.AhoraMs() >= limite_)
            VencePlazo();
        return;
    }
    actual_ = enEspera_.takeFirst();
    const QStringList guardadas = lineasEnEspera_.take(actual_);
    p_.AlConectar(actual_);
    // Buffered lines are replayed in order, and feeding stops if actual_ becomes null during the
    // replay.
    for (const QString& linea : guardadas)
        if (actual_)
            p_.AlRecibirLinea(actual_, linea);
}

// Adds the code and message to the session data. The message goes to the error stream only on
// failure, and only when the view did not just print the same text.
void OrdenPlaca::MuestraResultado()
{
    const int codigo = sesion_->Codigo();
    QJsonObject datos = sesion_->Datos();
    datos.insert(QStringLiteral("codigo"), codigo);
    datos.insert(QStringLiteral("mensaje"), sesion_->Mensaje());
    // Lo que el núcleo acaba de decir con el mismo texto no se repite.
    const bool dicho = vista_.AcabaDeDecir(sesion_->Mensaje());
    if (codigo != SalidaHecho && !dicho)
        Consola::Error(QStringLiteral("quorel: ") + sesion_->Mensaje());
    const QJsonArray diferencias = datos.value(QStringLiteral("diferencias")).toArray();
    // SalidaHecho or SalidaDiferencias means a comparison produced a result. In JSON a comparison
    // outputs only the differences array, while every other case outputs the full object.
    const bool comparada = codigo == SalidaHecho || codigo == SalidaDiferencias;
    // Comparar da la lista de diferencias; un error, el objeto de siempre. El
    // mensaje de una comparación sin diferencias va a la salida de errores.
    if (o_.orden == Orden::Comparar && codigo == SalidaHecho)
        Consola::Error(sesion_->Mensaje());
    if (o_.json) {
        if (o_.orden == Orden::Comparar && comparada)
            Consola::SalidaJson(QJsonDocument(diferencias));
        else
            Consola::SalidaJson(QJsonDocument(datos));
        return;
    }
    // Una línea por diferencia en la salida estándar, y nada más: lo demás,
    // a la de errores.
    if (comparada && (o_.orden == Orden::Comparar || codigo == SalidaDiferencias)) {
        QString t;
        for (const QJsonValue& d : diferencias)
            t += LineaDiferencia(d.toObject()) + u'\n';
        Consola::Salida(t);
        return;
    }
    // Una prueba WiFi que no pasó también tiene su resultado.
    if (codigo != SalidaHecho && codigo != SalidaPruebaFallida)
        return;
    QString t;
    if (o_.orden == Orden::WifiEscanear) {
        QList<QStringList> filas;
        for (const QJsonValue& v : datos.value(QStringLiteral("redes")).toArray()) {
            const QJsonObject r = v.toObject();
            filas.append({r.value(QStringLiteral("ssid")).toString(), QString::number(r.value(QStringLiteral("nivel")).toInt())});
        }
        t = TablaTexto({QStringLiteral("SSID"), QStringLiteral("Señal")}, filas);
    } else if (o_.orden == Orden::WifiProbar) {
        t = QStringLiteral("Red Wifi %1: %2\n").arg(o_.redWifi).arg(Valor(QStringLiteral("texto")));
    } else {
        t = QStringLiteral("Placa %1  MAC %2  Firmware %3  Serie %4  IP %5\n%6\n")
                .arg(Valor(QStringLiteral("modelo")), Valor(QStringLiteral("mac")), Valor(QStringLiteral("firmware")),
                     Valor(QStringLiteral("serie")), Valor(QStringLiteral("ip")), sesion_->Mensaje());
    }
    Consola::Salida(t);
}

// Returns an empty string as soon as one candidate model would start. Otherwise it returns the
// first reason found. An empty model in the file means every known model code is tried.
QString OrdenPlaca::MotivoArchivoNoPrograma(const Formulario& leido) const
{
    // Lo que la placa preguntaría se contesta luego con --si o no; aquí solo
    // cuenta lo que el archivo no trae. Sin modelo, el archivo tiene que
    // arrancar en alguno: que falle en todos no depende de la placa que llegue.
    const QString modelo = leido.Texto(Control::ModeloPlaca);
    QString primero;
    for (const QString& m : modelo.isEmpty() ? CodigosModelos() : QStringList{modelo}) {
        const QString motivo = MotivoQueNoArrancaria(leido, m, ajustes_, o_.codigo, true);
        if (motivo.isEmpty())
            return {};
        if (primero.isEmpty())
            primero = motivo;
    }
    return primero;
}

// Returns an empty string for a missing or non-string value, since toString gives its default.
QString OrdenPlaca::Valor(const QString& dato) const
{
    return Consola::Imprimible(sesion_->Datos().value(dato).toString(), false);
}

// The object lives on the stack, so its destructor tears down the server and session once Ejecuta
// returns.
int EjecutaOrdenPlaca(const Opciones& o, const Ajustes& ajustes)
{
    OrdenPlaca orden(o, ajustes);
    return orden.Ejecuta();
}

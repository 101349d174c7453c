/*
 * Builds a real-time loopback test scene: a Programador with its real listener and a PlacaSimulada
 * in the same process. The scene is driven by EsperaQue, which pumps the event loop until a
 * condition holds. Around the scene are helpers that predict what the board stores, list writable
 * parameters, snapshot every configuration field, and fill both the board and the fields with
 * values that differ from the startup ones. The usual order is: construct, CreaPlaca or
 * ConectaPlaca, EsperaIdentificada, then LecturaGlobal or EscrituraGlobal.
 */
#include "apoyo/EscenaLoopback.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QRandomGenerator>
#include <QTimer>
#include <QUdpSocket>

#include "params/Catalogo.h"
#include "persist/ValoresFabrica.h"
#include "tabs/Global.h"

Ajustes AjustesLoopback()
{
    Ajustes a;
    // Port 0 gives an ephemeral port; the constructor later writes the real one back into these
    // settings.
    a.Pon(Clave::DireccionEscucha, QStringLiteral("127.0.0.1"));
    a.Pon(Clave::PuertoTcp, 0);
    a.Pon(Clave::DifusionGeneral, kIpPlacaUdp);
    a.Pon(Clave::DifusionSubred, false);
    a.Pon(Clave::PausaMs, 5);
    a.Pon(Clave::PausaLargaMs, 10);
    a.Pon(Clave::AckMs, 1000);
    a.Pon(Clave::EsperaIdentificacionMs, 50);
    a.Pon(Clave::EsperaLimiteMs, 8000);
    a.Pon(Clave::EsperaConexionMs, 8000);
    a.Pon(Clave::BusquedaMs, 400);
    return a;
}

OpcionesPlaca OpcionesLoopback(const QString& modelo, const QString& codigo)
{
    OpcionesPlaca o;
    // A direct board dials the program's listener by itself. The identity is fixed, so every test
    // sees the same board.
    o.directo = true;
    o.identidad.modelo = modelo;
    o.identidad.mac = QStringLiteral("00:1E:C0:4F:21:7A");
    o.identidad.serie = QStringLiteral("QS2607001");
    o.identidad.firmware = QStringLiteral("2.4.9");
    o.identidad.codigo = codigo;
    o.identidad.serieKorva = QStringLiteral("KV607001");
    // Zero delays make the board answer at once. The retry limits keep the slow paths testable
    // within seconds.
    o.tiempos.retardoRespuestaMs = 0;
    o.tiempos.retardoEscaneoMs = 0;
    o.tiempos.retardoPruebaMs = 0;
    o.tiempos.retardoOrdenMs = 20;
    o.tiempos.reintentoMs = 50;
    o.tiempos.reintentoTotalMs = 15000;
    o.tiempos.plazoConexionMs = 2000;
    o.tiempos.reinicioMs = 100;
    return o;
}

bool EsperaQue(const std::function<bool()>& cumple, int ms)
{
    QElapsedTimer transcurrido;
    transcurrido.start();
    // Despierta al bucle aunque no llegue nada, para poder rendirse a tiempo.
    QTimer despertador;
    despertador.start(20);
    // The condition is tested before any wait, so an already true condition returns true even with
    // ms equal to 0.
    while (!cumple()) {
        if (transcurrido.elapsed() >= ms)
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
        // Objects released with deleteLater are destroyed during the wait, not just posted.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    return true;
}

EscenaLoopback::EscenaLoopback(Ajustes ajustes)
{
    // reloj and vista are declared before p, so they are built before it and outlive it.
    p = std::make_unique<Programador>(vista, reloj, std::move(ajustes));
    // Como el primer mostrado de la ventana: valores de arranque y escucha.
    p->fabrica->datosiniciales();
    p->enlace->IniciaEscuchaTarjeta();
    // Reabrir la escucha (búsqueda, desconexión) vuelve al mismo puerto: la
    // placa directa sigue sabiendo adónde llamar.
    if (p->enlace->escucha)
        p->ajustes.Pon(Clave::PuertoTcp, PuertoTcp());
}

EscenaLoopback::~EscenaLoopback()
{
    // The board is stopped before it is destroyed, and it goes before the Programador.
    if (placa)
        placa->Detiene();
    placa.reset();
    p.reset();
}

quint16 EscenaLoopback::PuertoTcp() const { return p->enlace->WSocketServer2().Puerto(); }

PlacaSimulada& EscenaLoopback::CreaPlaca(OpcionesPlaca opciones)
{
    // Any previous board is stopped before it is replaced.
    if (placa)
        placa->Detiene();
    // The host and port passed in are always overwritten with this scene's listener.
    opciones.host = QStringLiteral("127.0.0.1");
    opciones.puerto = PuertoTcp();
    placa = std::make_unique<PlacaSimulada>(opciones, Ajustes());
    // The connection uses the board as its context, so it disappears along with the board.
    QObject::connect(placa.get(), &PlacaSimulada::registro, placa.get(),
                     [this](const QString& linea) { registroPlaca.append(linea); });
    return *placa;
}

bool EscenaLoopback::ConectaPlaca(const OpcionesPlaca& opciones)
{
    CreaPlaca(opciones);
    // If Arranca fails, the function returns false without waiting.
    return placa->Arranca() && EsperaConectada();
}

bool EscenaLoopback::EsperaConectada(int ms)
{
    // Both sides must agree: the program has a board client and the board reports that it is
    // connected.
    return EsperaQue([this] { return p->cadena.cliente_tarjeta && placa && placa->EstaConectada(); }, ms);
}

bool EscenaLoopback::EsperaIdentificada(int ms)
{
    // Waits until verification has finished and no board read is still in progress.
    return EsperaQue([this] { return p->cadena.cliente_tarjeta && p->cadena.VerificacionHecha && !p->cadena.Leyendo_Tarjeta; },
                     ms);
}

bool EscenaLoopback::EsperaFinGlobal(int ms)
{
    // The sequence counts as finished only once the global flag is cleared and no pause remains
    // pending.
    return EsperaQue([this] { return !p->cadena.global && !p->pausa.EnPausa(); }, ms);
}

bool EscenaLoopback::LecturaGlobal(int ms)
{
    // Queues the answer true in vista.respuestas before starting, so the answer is there when the
    // command asks for it.
    vista.respuestas.append(true);
    p->globales->IniciaLecturaGlobal();
    // If the command did not start a global sequence, the function returns false without waiting.
    return p->cadena.global && EsperaFinGlobal(ms);
}

bool EscenaLoopback::EscrituraGlobal(int ms)
{
    vista.respuestas.append(true);
    p->globales->IniciaEscrituraGlobal();
    return p->cadena.global && EsperaFinGlobal(ms);
}

QString ComoLoGuardaLaPlaca(const QString& indice, const QString& valorEnviado)
{
    const Parametro* par = BuscaParametro(indice);
    // An index missing from the catalogue is returned as it was sent.
    if (!par)
        return valorEnviado;
    switch (par->conversion) {
    case Conversion::Dhcp:
    case Conversion::Interruptor:
        // For example, "ON" becomes "1", and "OFF" or any other text becomes "0".
        return valorEnviado == QLatin1String("ON") ? QStringLiteral("1") : QStringLiteral("0");
    case Conversion::Protocolo:
        // For example, "TALMO" becomes "1", and "SIA" or any other text becomes "0".
        return valorEnviado == QLatin1String("TALMO") ? QStringLiteral("1") : QStringLiteral("0");
    default:
        // Only the exact text "NULL" turns into an empty value; every other value is stored
        // unchanged.
        return valorEnviado == QLatin1String("NULL") ? QString() : valorEnviado;
    }
}

QStringList IndicesEscribibles(const QString& modelo)
{
    QStringList r;
    for (const Parametro& par : CatalogoParametros())
        if (!par.soloLectura && par.conversion != Conversion::Especial && ExisteEnModelo(par, modelo))
            r.append(par.indice);
    return r;
}

QStringList DiferenciasConPlaca(Programador& p, const PlacaSimulada& placa, const QStringList& excluir)
{
    QStringList diferencias;
    for (const QString& indice : IndicesEscribibles(placa.Almacen().Modelo())) {
        if (excluir.contains(indice))
            continue;
        bool enviar = false;
        // ValorParaPlaca gives the text the program would write now and reports through enviar
        // whether it would be sent at all.
        const QString enviado = ValorParaPlaca(p.form, indice, &enviar);
        // A value that would not be sent is compared as "<nada>", so it is reported unless the
        // board holds exactly that text. For example, a switch sent as "ON" matches a board that
        // holds "1".
        const QString esperado = enviar ? ComoLoGuardaLaPlaca(indice, enviado) : QStringLiteral("<nada>");
        if (esperado != placa.Valor(indice))
            diferencias.append(QStringLiteral("%1: campos=\"%2\" placa=\"%3\"").arg(indice, esperado, placa.Valor(indice)));
    }
    return diferencias;
}

// Todos los campos de la configuración, como los guarda un archivo.
QStringList CamposConfiguracion(const Programador& p)
{
    static const QStringList textos = {
        "LabeledEdit1",  "LabeledEdit2",  "LabeledEdit5",  "LabeledEdit6",         "LabeledEdit7",  "LabeledEdit8",
        "LEKeepAlive",   "LabeledEdit9",  "LabeledEdit10", "LabeledEdit11",        "LabeledEdit12", "LabeledEdit13",
        "LabeledEdit14", "ComboBox1",     "LabeledEdit16", "LECodigoVerificacion", "LabeledEdit27", "LabeledEdit28",
        "LabeledEdit29", "LabeledEdit30", "LabeledEdit31", "LabeledEdit32",        "LabeledEdit33", "LabeledEdit34",
        "LabeledEdit17", "LabeledEdit18", "LabeledEdit19", "LabeledEdit20",        "LabeledEdit21", "LabeledEdit22",
        "LESSID1",       "LEPSWSSID1",    "LESSID2",       "LEPSWSSID2",           "LETecladoHW",   "LECuentaP2",
        "LECuentaP3",    "LECuentaP4",    "LECuentaP5",    "LECuentaP6",           "LECuentaP7",    "LECuentaP8"};
    // Text fields come first, in the fixed list order, then the marks, so two snapshots line up
    // entry by entry.
    QStringList r;
    for (const QString& c : textos)
        r.append(c + QLatin1Char('=') + p.form.Texto(c));
    for (const char* c : {"CheckBox2", "CBCuenta", "RadioButton1", "RadioButton2", "RadioButton3", "RadioButton4", "RadioButton5",
                          "RadioButton6"})
        r.append(QString::fromLatin1(c) + (p.form.Marcado(QString::fromLatin1(c)) ? "=1" : "=0"));
    return r;
}

// Memoria de una placa que ya se programó antes: todo distinto de lo que el
// programa tiene al arrancar, para que la lectura se note.
static const QList<QPair<const char*, const char*>>& PlacaPreparada()
{
    static const QList<QPair<const char*, const char*>> valores = {
        {"001", "central.example.net"},
        {"002", "7443"},
        {"003", "respaldo.example.net"},
        {"004", "7444"},
        {"005", "alterno.example.net"},
        {"006", "7445"},
        {"007", "0"},
        {"008", "10.20.30.40"},
        {"009", "10.20.30.1"},
        {"010", "1.1.1.1"},
        {"011", "9.9.9.9"},
        {"012", "255.255.0.0"},
        {"013", "hora.example.net"},
        {"014", "+05:45"},
        {"015", "4321"},
        {"026", "0"},
        {"027", "apn.uno.example"},
        {"028", "usuario1"},
        {"029", "ApnClave1"},
        {"030", "apn.dos.example"},
        {"031", "usuario2"},
        {"032", "ApnClave2"},
        {"033", "1"},
        {"034", "0"},
        {"035", "1"},
        {"037", "131"},
        {"038", "132"},
        {"039", "02"},
        {"040", "03"},
        {"041", "011"},
        {"042", "012"},
        {"045", "RedCasa"},
        {"046", "WifiClave1"},
        {"048", "RedOficina"},
        {"049", "WifiClave2"},
        {"053", "18"},
        {"054", "1002"},
        {"055", "1003"},
        {"056", "1004"},
        {"057", "1005"},
        {"058", "1006"},
        {"059", "1007"},
        {"060", "1008"},
        {"061", "45"},
    };
    return valores;
}

void PreparaPlaca(PlacaSimulada& placa)
{
    // The same table serves every model: indices that the board's store lacks are skipped.
    for (const auto& [indice, valor] : PlacaPreparada())
        if (placa.Almacen().Existe(QString::fromLatin1(indice)))
            placa.PonValor(QString::fromLatin1(indice), QString::fromUtf8(valor));
}

// Lo que el instalador teclea para programarla de nuevo: todo distinto otra vez.
void CambiaCampos(Programador& p)
{
    static const QList<QPair<const char*, const char*>> textos = {
        {"LabeledEdit1", "nuevo.example.org"},
        {"LabeledEdit2", "8001"},
        {"LabeledEdit5", "nuevo2.example.org"},
        {"LabeledEdit6", "8002"},
        {"LabeledEdit7", "nuevo3.example.org"},
        {"LabeledEdit8", "8003"},
        {"LabeledEdit9", "172.16.5.20"},
        {"LabeledEdit10", "172.16.5.1"},
        {"LabeledEdit11", "208.67.222.222"},
        {"LabeledEdit12", "208.67.220.220"},
        {"LabeledEdit13", "255.255.255.128"},
        {"LabeledEdit14", "ntp.example.org"},
        {"LabeledEdit16", "5678"},
        {"LabeledEdit17", "apn.tres.example"},
        {"LabeledEdit18", "usuario3"},
        {"LabeledEdit19", "ApnClave3"},
        {"LabeledEdit20", "apn.cuatro.example"},
        {"LabeledEdit21", "usuario4"},
        {"LabeledEdit22", "ApnClave4"},
        {"LabeledEdit29", "133"},
        {"LabeledEdit30", "04"},
        {"LabeledEdit31", "021"},
        {"LabeledEdit32", "134"},
        {"LabeledEdit33", "05"},
        {"LabeledEdit34", "022"},
        {"LESSID1", "RedNueva1"},
        {"LEPSWSSID1", "WifiClave3"},
        {"LESSID2", "RedNueva2"},
        {"LEPSWSSID2", "WifiClave4"},
        {"LETecladoHW", "19"},
        {"LECuentaP2", "2002"},
        {"LECuentaP3", "2003"},
        {"LECuentaP4", "2004"},
        {"LECuentaP5", "2005"},
        {"LECuentaP6", "2006"},
        {"LECuentaP7", "2007"},
        {"LECuentaP8", "2008"},
        {"LEKeepAlive", "90"},
    };
    // Goes through PonCampo, the same path as setting a field from the test, while the marks below
    // are set directly on the form.
    for (const auto& [campo, valor] : textos)
        p.PonCampo(QString::fromLatin1(campo), QString::fromUtf8(valor));
    p.PonCampo(QStringLiteral("ComboBox1"), ZonasHorarias().at(22));  // Casablanca, " 00:00"
    // Reverses both marks: CheckBox2 is cleared and CBCuenta is set.
    p.form.PonMarcado(QStringLiteral("CheckBox2"), false);
    p.form.PonMarcado(QStringLiteral("CBCuenta"), true);
    // Traced: i = 1, 4 and 5 are marked, while 2, 3 and 6 are cleared.
    for (int i = 1; i <= 6; ++i)  // SIA, TALMO, SIA: al revés de lo leído
        p.form.PonMarcado(QStringLiteral("RadioButton%1").arg(i), (i == 1 || i == 4 || i == 5));
}

#include "motor/Programador.h"

#include "base/Controles.h"
#include "base/Registro.h"
#include "base/VersionPrograma.h"
#include "base/Vista.h"
#include "discovery/BuscarPlaca.h"
#include "discovery/EsperaPlaca.h"
#include "link/ConfirmacionEscritura.h"
#include "link/EnlacePlaca.h"
#include "link/PuertaCodigo.h"
#include "link/Unit_CRC.h"
#include "motor/ObservadorOperaciones.h"
#include "motor/SecuenciaEnMarcha.h"
#include "params/Avance.h"
#include "params/Catalogo.h"
#include "params/Despachador.h"
#include "params/Identificacion.h"
#include "persist/ArchivoConfiguracion.h"
#include "persist/ValoresFabrica.h"
#include "tabs/BusDatos.h"
#include "tabs/ComandosFicha.h"
#include "tabs/Global.h"
#include "tabs/RedesWifi.h"
#include "tabs/ReglasCampos.h"
#include "tabs/RespaldoLectura.h"
#include "verify/Comparador.h"
#include "verify/EnvioDiferencias.h"

namespace {
// "Acción: Leyendo ... ", "Acción: Programando ... ": algo está en marcha.
bool EsTextoEnCurso(const QString& texto) { return texto.trimmed().endsWith(QLatin1String("...")); }
}  // namespace

QString Programador::TituloBase() { return QStringLiteral("Programador Quorel " QUOREL_VERSION " " QUOREL_SELLO); }

Programador::Programador(Vista& vista_, Planificador& reloj_, Ajustes ajustes_, QObject* padre)
    : QObject(padre), vista(vista_), reloj(reloj_), ajustes(std::move(ajustes_)),
      pausa(reloj_), entorno{form, vista, reloj, ajustes, cadena, placa, pausa}
{
    init_crc16_tab();
    form.PonTexto(Control::VentanaPrincipal, TituloBase());
    form.PonEstado(0, QStringLiteral("Esperando Tarjeta "));
    form.PonEstado(1, QStringLiteral("Acción: Ninguna "));
    form.PonHabilitado(Control::BarraDesconectarPlaca, false);
    form.PonHabilitado(Control::MenuDesconectarPlaca, false);
    form.PonVisible(Control::VentanaEsperaPlaca, false);
    form.PonVisible(Control::VentanaBuscarPlaca, false);
    form.PonVisible(Control::IndicadorEspera, false);

    Entorno& e = entorno;
    confirmacion = std::make_unique<ConfirmacionEscritura>(e);
    enlace = std::make_unique<EnlacePlaca>(e, *confirmacion, *this);
    puerta = std::make_unique<PuertaCodigo>(e);
    avance = std::make_unique<Avance>(e);
    identificacion = std::make_unique<Identificacion>(e, *enlace, *puerta);
    despachador = std::make_unique<Despachador>(e, *enlace, *confirmacion, *avance, *identificacion);
    const ContextoFicha ficha{e, *enlace, *avance};
    fichas = std::make_unique<ComandosFicha>(ficha);
    reglas = std::make_unique<ReglasCampos>(e);
    bus = std::make_unique<BusDatos>(ficha);
    wifi = std::make_unique<RedesWifi>(ficha);
    globales = std::make_unique<Global>(e, *enlace, *puerta, *avance, *bus);
    espera = std::make_unique<EsperaPlaca>(e, *enlace, *identificacion);
    buscador = std::make_unique<BuscarPlaca>(e, *confirmacion, *espera);
    espera->PonBuscador(*buscador);
    archivo = std::make_unique<ArchivoConfiguracion>(e);
    fabrica = std::make_unique<ValoresFabrica>(e, *enlace, *puerta, *avance);
    comparador = std::make_unique<Comparador>(e, *globales);
    diferencias = std::make_unique<EnvioDiferencias>(e, *enlace, *avance);
    operaciones = std::make_unique<ObservadorOperaciones>(e, *enlace, *confirmacion, *archivo);
    secuencia = std::make_unique<SecuenciaEnMarcha>(e, *enlace, *confirmacion, *avance);
    cadena.PonAlArrancar([this](ArranqueCadena a) {
        ++arranques_;
        secuencia->AlArrancar(a);
        operaciones->AlArrancar(a);
        AlArrancarRespaldo(RespaldoLectura::De(form), a);
    });
    // Una lectura que se cierra sin terminar devuelve lo que vació y no leyó.
    connect(operaciones.get(), &ObservadorOperaciones::OperacionTerminada, this, [this](const RegistroOperacion& r) {
        RespaldoLectura& respaldo = RespaldoLectura::De(form);
        r.correcta ? respaldo.Olvida() : respaldo.Restaura();
    });
    secuencia->PonEsperaAparte([this] { return wifi->FTimerTestWifi.Activo(); });
    archivo->PonMotivoNoAbrir([this] {
        return secuencia->EsEnMarcha() ? QStringLiteral("Hay una operación en marcha: espere a que termine o pulse "
                                                        "\"Detener\" antes de abrir otro archivo.")
                                       : QString();
    });
    connect(secuencia.get(), &SecuenciaEnMarcha::Cambiada, this, &Programador::SecuenciaCambiada);
    // Cada final posible de una secuencia: un turno del reloj de la pausa, y
    // una acción que vuelve a reposo, a "no confirmada" o a "bloqueada".
    pausa.PonAlTerminarTurno([this] { secuencia->Revisa(); });
    connect(&form, &Formulario::Cambiado, this, [this](const QString& control, Propiedad propiedad) {
        // Un texto de "en curso" ("Acción: Leyendo ... ") lo pone quien
        // arranca, antes de su primera petición: no es un final.
        if (propiedad == Propiedad::Texto && control == Control::PanelEstado(1) && atendiendo_ == 0
            && !EsTextoEnCurso(form.Estado(1)))
            secuencia->Revisa();
    });

    // Lo que las capas de abajo dejan en manos de las de arriba.
    connect(enlace.get(), &EnlacePlaca::PeticionEnviada, this, &Programador::PeticionEnviada);
    // La petición retenida tras "Detener" salió (o no pudo salir).
    connect(enlace.get(), &EnlacePlaca::LineaLibre, this, [this] { secuencia->Revisa(); });
    // Una cadena cortada por el enlace no deja esperas propias en marcha: ni
    // el plazo de una prueba WiFi ni una comparación o un envío a medias.
    connect(enlace.get(), &EnlacePlaca::CadenaCortada, this, [this](const QString& motivo) {
        wifi->AlCortarseCadena();
        comparador->AlCortarseCadena(motivo);
        diferencias->Detiene(motivo);
    });
    enlace->PonValorVisible(&EsValorVisibleEnRegistro);
    identificacion->PonAlCerrarEspera([this] { espera->CierraEsperaPlaca(); });
    // La lista de diferencias va antes que el bus de datos, que toma como suyo
    // todo ACK de 053 a 060.
    despachador->RegistraConfirmaciones([this](const QString& i) { return diferencias->AtiendeConfirmacion(i); });
    despachador->RegistraRespuestas([this](const QString& i, const QString& v) { return wifi->AtiendeRespuesta(i, v); });
    despachador->RegistraRespuestas([this](const QString& i, const QString& v) { return bus->AtiendeRespuesta(i, v); });
    despachador->RegistraConfirmaciones([this](const QString& i) { return wifi->AtiendeConfirmacion(i); });
    despachador->RegistraConfirmaciones([this](const QString& i) { return bus->AtiendeConfirmacion(i); });
    despachador->Pasos().leeBus = [this] { bus->LeeParametroBus(PRIMER_PARAM_BUS); };
    despachador->Pasos().programaBus = [this] { bus->ProgramaParametroBus(PRIMER_PARAM_BUS); };
    avance->PonAlTerminarLecturaAparte([this] { comparador->AlTerminarLectura(); });
    confirmacion->PonAlNoConfirmar([this] { diferencias->AlNoConfirmar(); });
    connect(comparador.get(), &Comparador::Terminada, this, &Programador::AnotaComparacion);
}

void Programador::AnotaComparacion(bool hecha, const QString& motivo)
{
    QList<ValorOperacion> valores;
    // Cancelada con "Cancelar" o con "Detener": consta como detenida.
    QString mensaje = !hecha && comparador->EsCancelada() ? kMensajeDetenida + u' ' + motivo : motivo;
    if (hecha) {
        const ResultadoComparacion& r = comparador->Resultado();
        QStringList distintos;
        for (const QList<ParametroComparado>* lista : {&r.identidad, &r.parametros}) {
            for (const ParametroComparado& c : *lista) {
                if (c.estado == EstadoParametro::SinEnvio)
                    continue;
                if (c.estado == EstadoParametro::Distinto)
                    distintos.append(c.Nombre());
                // De un secreto la comparación no guarda valores: solo si era igual.
                if (c.secreto)
                    continue;
                valores.append(ValorDeCatalogo(c.indice, SentidoValor::Leido, c.valorPlaca));
                if (c.estado == EstadoParametro::Distinto)
                    valores.append(ValorDeCatalogo(c.indice, SentidoValor::Esperado, c.valorConfiguracion));
            }
        }
        mensaje = distintos.isEmpty() ? kMensajeSinDiferencias
                                      : QStringLiteral("%1 diferencia(s): %2.").arg(distintos.size()).arg(distintos.join(u", "));
    }
    operaciones->RegistraComparacion(QString(), hecha, mensaje, valores, comparador->DuracionMs());
}

Programador::~Programador()
{
    cadena.PonAlArrancar({});
    pausa.PonAlTerminarTurno({});
    pausa.Anula();
    // El servidor avisa bajas mientras se destruye: que no encuentre componentes a medias.
    enlace.reset();
    operaciones.reset();
}

void Programador::Registra(const QString& linea) { vista.Registra(linea); }

void Programador::AlRecibirLinea(ConexionPlaca* conexion, const QString& linea)
{
    ANOTA_DETALLE(
        RegistroEnlace,
        QStringLiteral("recibe de %1: %2")
            .arg(conexion ? conexion->Ip() : QStringLiteral("?"), DescribeLinea(linea, enlace->ValorVisibleEnRegistro())));
    emit LineaRecibida(linea);
    // La respuesta de una petición detenida no es de la secuencia en curso
    // ni de la operación que se anota.
    if (enlace->TomaLineaDetenida(conexion, linea)) {
        secuencia->Revisa();
        return;
    }
    operaciones->AlRecibirLinea(linea);
    pausa.AtiendeLinea([this, linea, arranques = arranques_] {
        // Una línea que esperó en la cola mientras arrancaba otra cadena
        // llegó antes de su primera petición: no puede ser su respuesta (un
        // ACK viejo confirmaría una escritura que la placa aún no vio).
        if (arranques != arranques_) {
            ANOTA_DETALLE(RegistroCadena, QStringLiteral("se descarta una línea que llegó antes de arrancar la cadena en curso"));
            return;
        }
        secuencia->AlRecibirLinea(linea);
        despachador->AtiendeLinea(linea);
    });
    secuencia->Revisa();
}

void Programador::AlConectar(ConexionPlaca* conexion)
{
    if (!enlace->ClientList.isEmpty()) {
        // Ya se atiende una placa: la que llega espera su turno sin quitarle
        // a la atendida su autorización ni su identificación.
        enlace->ClientList.append(conexion);
        Registra(QStringLiteral("Otra placa se conectó (%1): espera a que se desconecte la atendida").arg(conexion->Ip()));
        return;
    }
    form.PonVisible(Control::VentanaBuscarPlaca, false);
    enlace->OlvidaPeticiones();
    enlace->ClientList.append(conexion);
    form.PonEstado(0, QStringLiteral("Placa Conectada"));
    Registra(QStringLiteral("Placa Conectada"));
    form.PonTexto(Control::VentanaPrincipal, TituloBase());
    cadena.Conecta();
    placa.CodigoVerificacion.clear();
    placa.ModeloTarjeta.clear();
    placa.Serie.clear();
    placa.Mac_Add.clear();
    for (QLatin1String c :
         {Control::ModeloPlaca, Control::TipoPlaca, Control::SerieQuorel, Control::SerieKorva, Control::MacPlaca})
        PonCampo(c, QString());
    espera->StopProcess();
    enlace->PonBotonesConectada(true);
    form.PonHabilitado(Control::Fichas, false);
    espera->MuestraEsperaPlaca();
    espera->AlConectarPlaca();
    emit PlacaConectada();
}

void Programador::AlDesconectar(ConexionPlaca* conexion)
{
    const QString ip = conexion->Ip();
    const bool eraLaActiva = !enlace->ClientList.isEmpty() && enlace->ClientList.first() == conexion;
    if (!eraLaActiva) {
        // Una placa que esperaba su turno: la atendida sigue como estaba.
        enlace->ClientList.removeAll(conexion);
        Registra(QStringLiteral("Placa Desconectada ") + ip);
        emit PlacaDesconectada(ip);
        return;
    }
    // Una escritura sin confirmar o la pausa antes de la siguiente: la placa
    // se fue con la cadena de escritura a medias.
    const bool aMedias = cadena.Escribiendo && (confirmacion->FTimerAck.Activo() || pausa.EnPausa());
    programadaEnParte_ = aMedias ? TextoProgramadaEnParte() : QString();
    // Antes de que la barra vuelva a "Ninguna": lo que hacía no terminó bien.
    operaciones->AlIrsePlaca(true, ip, programadaEnParte_);
    ++placasIdas_;
    enlace->ClientList.removeAll(conexion);
    enlace->OlvidaPeticiones();
    cadena.SeVaPlaca(true);
    // La cadena de esa conexión no sigue; y el plazo del ACK de una
    // escritura perdida (o el de una prueba WiFi) vencería sobre la conexión
    // nueva con un aviso falso.
    pausa.Anula();
    confirmacion->FTimerAck.Detiene();
    wifi->AlPerderPlaca();
    secuencia->Termina();
    // Lo que hacía ya no sigue: la barra no debe decir que sigue leyendo.
    form.PonEstado(1, QStringLiteral("Acción: Ninguna "));
    enlace->PonBotonesConectada(false);
    Registra(QStringLiteral("Placa Desconectada ") + ip);
    if (aMedias) {
        Registra(programadaEnParte_);
        confirmacion->MarcaEscritura(false);
    }
    form.PonEstado(0, QStringLiteral("Esperando Tarjeta "));
    cadena.Desconecta();
    form.PonTexto(Control::VentanaPrincipal, TituloBase());
    comparador->AlPerderPlaca();
    diferencias->AlPerderPlaca();
    emit PlacaDesconectada(ip);
    vista.Mensaje(QStringLiteral("Placa desconectada: ") + ip
                  + (aMedias ? QStringLiteral("\r\n") + programadaEnParte_ : QString()));
}

QString Programador::TextoProgramadaEnParte() const
{
    const int hechos = cadena.ParametrosConfirmados;
    const int total = avance->TotalEnCurso();
    const QString cuantos = total > 0 ? QStringLiteral("%1 de %2").arg(hechos).arg(total) : QString::number(hechos);
    const QString parametros = (total > 0 ? total : hechos) == 1 ? QStringLiteral("parámetro") : QStringLiteral("parámetros");
    return QStringLiteral("La placa quedó programada en parte: confirmó %1 %2 antes de desconectarse.").arg(cuantos, parametros);
}

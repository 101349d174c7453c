// Acciones contra el motor entero: los bytes son una secuencia de sucesos
// (pulsaciones de la ventana, líneas de la placa, placas que llegan y se van,
// el reloj que avanza) y después de cada uno se comprueba que el motor sigue
// sano:
//   trabajo-sin-fin      cada suceso hace un trabajo acotado (tareas del
//                        reloj y vueltas de la cola de la pausa);
//   dos-pendientes       nunca sale una petición mientras otra espera respuesta
//                        (aunque el motor la olvide, hasta su plazo);
//   no-termina           con una placa que contesta todo, lo que arrancó
//                        termina en un tiempo virtual acotado;
//   placa-no-autorizada  a una placa sin código comprobado solo le llega la
//                        identificación;
//   accion-ninguna       la barra dice "Acción: Ninguna " solo cuando nada
//                        corre, y nunca "... " (en curso) cuando nada corre;
//   bloqueo-falso        el motor no bloquea una petición a la placa atendida
//                        cuyo código ya comprobó.
//
// Con clang y -DQUOREL_FUZZ=ON es el objetivo de libFuzzer fuzz_acciones.
// Compilado con QUOREL_REPITE_ACCIONES es el programa repite-acciones: repasa
// una carpeta de secuencias y después prueba secuencias al azar; de una que
// falla busca la más corta que sigue fallando, la muestra y la guarda.
//
// Las secuencias se escriben también como texto, un suceso por línea, tras
// una primera línea "acciones" (ver fuzz/corpus/acciones).
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QList>
#include <QLoggingCategory>
#include <QRandomGenerator>
#include <QString>
#include <QStringList>
#include <QTextStream>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <map>
#include <memory>

#include "apoyo/Banco.h"
#include "apoyo/VistaPrueba.h"
#include "base/Controles.h"
#include "base/Planificador.h"
#include "base/TextoImprimible.h"
#include "discovery/BuscarPlaca.h"
#include "link/Codigo1252.h"
#include "link/ConfirmacionEscritura.h"
#include "link/EnlacePlaca.h"
#include "motor/Programador.h"
#include "sim/AlmacenParametros.h"
#include "sim/OpcionesPlaca.h"
#include "sim/RespondedorPlaca.h"
#include "tabs/Global.h"
#include "tabs/RedesWifi.h"
#include "verify/Comparador.h"
#include "verify/EnvioDiferencias.h"

#ifdef QUOREL_REPITE_ACCIONES
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>
#endif

namespace {

// --- Límites ---
constexpr int kMaxSucesos = 256;
constexpr int kTopeTareasPorSuceso = 20000;
constexpr int kTopeAnotacionesPorSuceso = 200000;
constexpr qint64 kPlazoFinMs = 30LL * 60 * 1000;  // lo más que puede tardar en terminar lo que corre
constexpr int kTopePasosFin = 5000;
constexpr int kMaxMs = 4000;  // lo más que avanza el reloj en un suceso
constexpr int kMaxPlacas = 3;
const QString kOtroCodigo = QStringLiteral("123456789");
const QString kAccionNinguna = QStringLiteral("Acción: Ninguna ");

// ============================================================================
// Lo que el motor dice de sí mismo.
// ============================================================================

// Una secuencia del usuario en curso, como la cuenta el motor (la
// identificación no lo es: no la arranca nadie). Con ella se decide qué
// pulsaciones se rechazan y cuándo "Detener" está encendido.
bool EsSecuenciaEnCurso(const Programador& p) { return p.EsSecuenciaEnMarcha(); }

// Un texto de la barra que dice que algo está en marcha ("Acción: Leyendo ... ").
bool EsTextoEnCurso(const QString& texto) { return texto.trimmed().endsWith(QLatin1String("...")); }

// ============================================================================
// El reloj virtual, con un tope de tareas por suceso.
// ============================================================================
class RelojAcotado final : public Planificador {
public:
    qint64 AhoraMs() const override { return ahora_; }
    QDateTime FechaHora() const override { return QDateTime(QDate(2026, 10, 6), QTime(9, 30)).addMSecs(ahora_); }
    int Programa(int ms, Tarea tarea) override
    {
        const int id = siguiente_++;
        const qint64 vence = ahora_ + qMax(0, ms);
        tareas_.emplace(std::make_pair(vence, id), std::move(tarea));
        vencimientos_.insert(id, vence);
        return id;
    }
    void Cancela(int id) override
    {
        const auto it = vencimientos_.find(id);
        if (it == vencimientos_.end())
            return;
        tareas_.erase(std::make_pair(it.value(), id));
        vencimientos_.erase(it);
    }
    // Avanza ms; false si se acabó el tope de tareas del suceso.
    bool Avanza(qint64 ms)
    {
        const qint64 destino = ahora_ + qMax<qint64>(0, ms);
        while (!tareas_.empty() && tareas_.begin()->first.first <= destino) {
            if (++tareas >= kTopeTareasPorSuceso)
                return false;
            auto nodo = tareas_.extract(tareas_.begin());
            vencimientos_.remove(nodo.key().second);
            ahora_ = qMax(ahora_, nodo.key().first);
            nodo.mapped()();
            if (trasTarea)
                trasTarea();
        }
        ahora_ = destino;
        return true;
    }
    qint64 ProximoVencimiento() const { return tareas_.empty() ? -1 : tareas_.begin()->first.first; }

    int tareas = 0;  // en el suceso en curso
    std::function<void()> trasTarea;

private:
    qint64 ahora_ = 0;
    int siguiente_ = 1;
    std::map<std::pair<qint64, int>, Tarea> tareas_;
    QHash<int, qint64> vencimientos_;
};

// ============================================================================
// La vista: contesta las preguntas con Sí salvo que la secuencia diga otra
// cosa, y el diálogo del código con el código preparado (una vez) o Cancelar.
// ============================================================================
class VistaAcciones final : public VistaPrueba {
public:
    bool Pregunta(const QString& texto, const QString& titulo) override
    {
        preguntas.append(titulo + QLatin1Char('|') + texto);
        return contestaSi;
    }
    bool PideCodigoVerificacion(QString& codigo) override
    {
        if (codigoPreparado.isEmpty())
            return false;
        codigo = codigoPreparado;
        codigoPreparado.clear();
        return true;
    }
    bool contestaSi = true;
    QString codigoPreparado;
};

// ============================================================================
// Una placa con guion: la memoria y el firmware de la placa simulada, sin
// sockets. Contesta lo que le piden cuando la secuencia lo dice.
// ============================================================================
struct PlacaGuion {
    PlacaGuion(const QString& modelo, int numero, bool otroCodigo, const Ajustes& ajustes)
        : conexion(QStringLiteral("127.0.0.%1").arg(10 + numero))
    {
        opciones.identidad.modelo = modelo;
        opciones.identidad.mac = QStringLiteral("00:1A:2B:3C:4D:%1").arg(numero, 2, 16, QLatin1Char('0')).toUpper();
        opciones.identidad.serie = QStringLiteral("%1").arg(100 + numero, 6, 10, QLatin1Char('0'));
        opciones.identidad.firmware = QStringLiteral("1.0.7");
        opciones.identidad.codigo = otroCodigo ? kOtroCodigo : ajustes.Texto(Clave::CodigoFabrica);
        opciones.redes = QStringLiteral("Casa,3|Taller,1");
        almacen = AlmacenParametros::DeFabrica(opciones.identidad, ajustes);
        respondedor = std::make_unique<RespondedorPlaca>(almacen, opciones);
    }
    ConexionFalsa conexion;
    OpcionesPlaca opciones;
    AlmacenParametros almacen;
    std::unique_ptr<RespondedorPlaca> respondedor;
    qsizetype leidas = 0;             // tramas de conexion.enviado ya vistas
    QList<PeticionPlaca> pendientes;  // sin contestar, en orden
    QString ultimaRespuesta;          // la última trama que mandó
    bool identificada = false;        // contestó la lectura del código (016)
    bool autorizada = false;          // y el motor la dio por buena
    bool fuera = false;               // se desconectó
};

// ============================================================================
// El alfabeto: cada suceso posible, en una tabla. Un botón o una opción nueva
// se añade con una línea en kPulsables.
// ============================================================================
class Escena;
using Aplica = void (*)(Escena&, int argumento);

// Dónde está un control, para pulsarlo solo cuando la ventana lo dejaría.
enum class Lugar {
    Principal,  // menú y barra de la ventana principal
    Ficha,      // en una ficha: con las fichas habilitadas y la suya a la vista
    Busqueda,   // en la ventana de búsqueda (modal)
    Comparar,   // en la ventana de comparación (modal)
};

struct Pulsable {
    const char* nombre;  // el de la constante en base/Controles.h
    QString control;
    Lugar lugar;
    QString ficha;            // Lugar::Ficha: la ficha donde está
    Aplica propia = nullptr;  // lo que hace la ventana en vez de Programador::Pulsa
};

enum class Argumento { Ninguno, Milisegundos, Modelo };

struct Letra {
    QString nombre;
    Argumento argumento = Argumento::Ninguno;
    int peso = 1;  // en las secuencias al azar
    Aplica aplica = nullptr;
    int pulsable = -1;  // índice en Pulsables(), o -1
};

const QStringList& Modelos()
{
    static const QStringList m = {QStringLiteral("QRL-AIR2-D"), QStringLiteral("QRL-GSM3-D"), QStringLiteral("QRL-LAN1"),
                                  QStringLiteral("QRL-AIR2"),   QStringLiteral("QRL-GSM3"),   QStringLiteral("QRL-LAN1-D")};
    return m;
}

// --- La escena: el motor, su reloj, su vista y las placas ---

struct Fallo {
    QString invariante;  // vacío: sin fallo
    QString detalle;
    int suceso = -1;  // índice del suceso tras el que se vio; el total si fue al terminar
    bool Hay() const { return !invariante.isEmpty(); }
};

struct Suceso {
    int letra = 0;
    int argumento = 0;
    bool operator==(const Suceso&) const = default;
};

const QList<Letra>& Alfabeto();
const QList<Pulsable>& Pulsables();
QString TextoSuceso(const Suceso& s);

// Lo que no se puede devolver: un trabajo sin fin dentro de un solo suceso.
// En libFuzzer aborta; en repite-acciones termina el proceso hijo.
std::function<void(const Fallo&)> g_sinRemedio;
int g_anotaciones = 0;
int g_sucesoEnCurso = -1;
bool g_traza = false;             // repite-acciones --traza
bool g_sinPulsarEnCurso = false;  // repite-acciones --sin-pulsar-en-curso
QtMessageHandler g_manejadorAnterior = nullptr;

void CuentaAnotacion(QtMsgType, const QMessageLogContext& contexto, const QString& texto)
{
    if (g_traza)
        fprintf(stderr, "            %s: %s\n", contexto.category, qPrintable(texto));
    // Cada vuelta de la cola de la pausa deja una anotación de la cadena: si
    // no paran, el suceso no termina nunca.
    if (qstrcmp(contexto.category, "quorel.cadena") != 0)
        return;
    if (++g_anotaciones == kTopeAnotacionesPorSuceso && g_sinRemedio)
        g_sinRemedio({QStringLiteral("trabajo-sin-fin"),
                      QStringLiteral("más de %1 vueltas de la cadena en un solo suceso").arg(kTopeAnotacionesPorSuceso),
                      g_sucesoEnCurso});
}

class Escena {
public:
    Escena()
    {
        Ajustes ajustes;
        ajustes.Pon(Clave::DireccionEscucha, QStringLiteral("127.0.0.1"));
        ajustes.Pon(Clave::DifusionGeneral, QStringLiteral("127.255.255.255"));
        ajustes.Pon(Clave::DifusionSubred, false);
        ajustes.Pon(Clave::PuertoTcp, 39880);
        ajustes.Pon(Clave::PuertoUdp, 39881);
        ajustes_ = ajustes;
        p = std::make_unique<Programador>(vista, reloj, ajustes);
        // Como la ventana al arrancar: el código de fábrica en su campo.
        p->PonCampo(Control::CodigoVerificacion, ajustes.Texto(Clave::CodigoFabrica));
        QObject::connect(p.get(), &Programador::PeticionEnviada, p.get(), [this] { Recoge(); });
        reloj.trasTarea = [this] { TrasPaso(); };
    }
    ~Escena()
    {
        reloj.trasTarea = nullptr;
        p.reset();
    }
    Escena(const Escena&) = delete;
    Escena& operator=(const Escena&) = delete;

    Fallo Procesa(const Suceso& s, int n)
    {
        g_sucesoEnCurso = n;
        g_anotaciones = 0;
        reloj.tareas = 0;
        const Letra& letra = Alfabeto().at(s.letra);
        letra.aplica(*this, letra.pulsable >= 0 ? letra.pulsable : s.argumento);
        TrasPaso();
        if (g_traza)
            Traza(TextoSuceso(s));
        Fallo f = Revisa();
        f.suceso = n;
        return f;
    }

    // Para entender una secuencia: el estado del motor después de cada suceso.
    void Traza(const QString& suceso) const
    {
        fprintf(stderr, "%8lld ms  %-28s barra «%s»  espera #%s%s%s%s  peticiones:%s\n", static_cast<long long>(reloj.AhoraMs()),
                qPrintable(suceso), qPrintable(p->form.Estado(1).trimmed()), qPrintable(p->cadena.Variable_actual),
                p->cadena.Leyendo_Tarjeta ? " identificando" : "", p->cadena.Autorizado ? " autorizada" : "",
                p->pausa.EnPausa() ? " en pausa" : "", qPrintable(Pendientes()));
    }
    QString Pendientes() const
    {
        QString r;
        for (const auto& placa : placas_)
            for (const PeticionPlaca& pe : placa->pendientes)
                r += QLatin1Char(' ') + (pe.escritura ? QStringLiteral("W") : QStringLiteral("R")) + pe.indice;
        return r;
    }

    // Con una placa que contesta todo, lo que corre tiene que terminar.
    Fallo Termina(int n)
    {
        g_sucesoEnCurso = n;
        g_anotaciones = 0;
        reloj.tareas = 0;
        Fallo f = SigueHastaTerminar();
        if (!f.Hay())
            f = Revisa();
        f.suceso = n;
        return f;
    }

    // --- Lo que hacen los sucesos ---
    void Pulsa(int i)
    {
        const Pulsable& b = Pulsables().at(i);
        if (!EsAlcanzable(b) || (g_sinPulsarEnCurso && (EnCurso() || p->pausa.HayQueEsperar())))
            return;
        if (b.propia)
            b.propia(*this, i);
        else
            p->Pulsa(b.control);
    }
    void Conecta(int argumento)
    {
        if (placas_.size() >= 8 || Conectadas() >= kMaxPlacas)
            return;
        const QString modelo = Modelos().at(argumento % Modelos().size());
        placas_.push_back(std::make_unique<PlacaGuion>(modelo, int(placas_.size()) + 1, argumento >= 128, ajustes_));
        p->AlConectar(&placas_.back()->conexion);
    }
    void SeVa(bool laAtendida)
    {
        PlacaGuion* a = Atendida();
        for (auto it = placas_.rbegin(); it != placas_.rend(); ++it) {
            PlacaGuion* placa = it->get();
            if (placa->fuera || (placa == a) != laAtendida)
                continue;
            placa->fuera = true;
            placa->conexion.conectada = false;
            if (pendienteDe_ == placa)
                pendienteDe_ = nullptr;
            p->AlDesconectar(&placa->conexion);
            return;
        }
    }
    // La placa atendida contesta su petición más antigua, como debe.
    bool Responde(bool crcMalo = false)
    {
        PlacaGuion* a = Atendida();
        if (!a || a->pendientes.isEmpty())
            return false;
        const PeticionPlaca pe = crcMalo ? a->pendientes.first() : a->pendientes.takeFirst();
        const RespuestaPlaca r = a->respondedor->Atiende(pe);
        if (r.cuerpo.isEmpty())
            return true;
        const QString trama = TramaDePlaca(r.cuerpo, crcMalo);
        if (!crcMalo) {
            a->ultimaRespuesta = trama;
            if (!pe.escritura && pe.indice == QLatin1String("016"))
                a->identificada = true;
            if (pendienteDe_ == a && pendiente_.indice == pe.indice)
                pendienteDe_ = nullptr;
        }
        Linea(a, trama);
        return true;
    }
    void Repite()
    {
        if (PlacaGuion* a = Atendida(); a && !a->ultimaRespuesta.isEmpty())
            Linea(a, a->ultimaRespuesta);
    }
    void ConfirmaOtro()
    {
        // Un ACK de un índice que nadie espera ahora: el del último escrito, o uno cualquiera.
        PlacaGuion* a = Atendida();
        if (!a)
            return;
        const QString indice =
            p->enlace->UltimaEscritura().indice.isEmpty() ? QStringLiteral("001") : p->enlace->UltimaEscritura().indice;
        // Si esa escritura es justo la que espera su ACK, este la contesta:
        // la placa ya no debe nada.
        if (pendienteDe_ == a && pendiente_.escritura && pendiente_.indice == indice) {
            for (qsizetype i = 0; i < a->pendientes.size(); ++i) {
                if (a->pendientes.at(i).escritura && a->pendientes.at(i).indice == indice) {
                    a->respondedor->Atiende(a->pendientes.takeAt(i));
                    break;
                }
            }
            pendienteDe_ = nullptr;
        }
        Linea(a, ArmaTrama(QStringLiteral("\"ACK\"#") + indice + QStringLiteral("[]")));
    }
    void Basura()
    {
        if (PlacaGuion* a = Atendida())
            Linea(a, QStringLiteral("\n\u00e9#[x]]]\r"));
    }
    void Avanza(qint64 ms)
    {
        if (!reloj.Avanza(ms))
            agotado_ = true;
    }
    void AvanzaAlPlazo()
    {
        const qint64 proximo = reloj.ProximoVencimiento();
        if (proximo >= 0 && proximo - reloj.AhoraMs() <= 60000)
            Avanza(proximo - reloj.AhoraMs());
    }
    // Hasta que la placa atendida quede identificada y autorizada (o no haya cómo).
    void Identifica()
    {
        for (int i = 0; i < 200 && !agotado_; ++i) {
            PlacaGuion* a = Atendida();
            if (!a || (a->autorizada && !p->cadena.Leyendo_Tarjeta && a->pendientes.isEmpty()))
                return;
            if (!Responde())
                AvanzaAlPlazo();
        }
    }
    void Sigue()
    {
        if (const Fallo f = SigueHastaTerminar(); f.Hay() && !falloPendiente_.Hay())
            falloPendiente_ = f;
    }
    // El usuario escribe las dos redes WiFi (así se pueden probar).
    void EscribeRedesWifi()
    {
        p->PonCampo(Control::Ssid1, QStringLiteral("Casa"));
        p->PonCampo(Control::ClaveWifi1, QStringLiteral("clave-casa"));
        p->PonCampo(Control::Ssid2, QStringLiteral("Taller"));
        p->PonCampo(Control::ClaveWifi2, QStringLiteral("clave-taller"));
    }
    // El servidor de respaldo sin protocolo elegido (así llega de un
    // archivo o de una placa que no lo tiene): su envío no tiene qué mandar.
    void QuitaProtocolo()
    {
        p->form.PonMarcado(Control::RadioSia2, false);
        p->form.PonMarcado(Control::RadioKorva2, false);
    }
    void Compara()
    {
        // La ventana de comparación se abre igual; si otra secuencia está en
        // marcha dice por qué no lee.
        comparando_ = true;
        p->Compara(p->form);
    }
    void CierraComparacion()
    {
        // Como la ventana: cerrar mientras lee es "Detener".
        if (p->comparador->EstaLeyendo() && !p->Detiene())
            p->comparador->Cancela();
        comparando_ = false;
    }
    void EnviaDiferencias()
    {
        const QStringList indices = p->comparador->Resultado().IndicesDistintos();
        if (p->comparador->EstaLeyendo() || !p->comparador->HayLectura() || indices.isEmpty() || enviandoDiferencias_)
            return;
        if (!p->globales->CompruebaCampos())
            return;
        enviandoDiferencias_ = p->EnviaDiferencias(indices);
    }
    void TomaValores()
    {
        if (!p->comparador->EstaLeyendo() && p->comparador->HayLectura())
            p->comparador->TomaValoresDeLaPlaca();
    }

    RelojAcotado reloj;
    VistaAcciones vista;
    std::unique_ptr<Programador> p;

private:
    bool EsAlcanzable(const Pulsable& b) const
    {
        const bool buscando = p->form.Visible(Control::VentanaBuscarPlaca);
        switch (b.lugar) {
        case Lugar::Principal:
            return !buscando && !comparando_ && p->form.Habilitado(b.control);
        case Lugar::Ficha:
            return !buscando && !comparando_ && p->form.Habilitado(Control::Fichas) && p->form.Visible(b.ficha)
                && p->form.Habilitado(b.control);
        case Lugar::Busqueda:
            return buscando;
        case Lugar::Comparar:
            return comparando_;
        }
        return false;
    }
    bool EnCurso() const { return EsSecuenciaEnCurso(*p); }
    int Conectadas() const
    {
        int n = 0;
        for (const auto& placa : placas_)
            n += placa->fuera ? 0 : 1;
        return n;
    }
    PlacaGuion* Atendida() const
    {
        if (p->enlace->ClientList.isEmpty())
            return nullptr;
        for (const auto& placa : placas_)
            if (&placa->conexion == p->enlace->ClientList.first() && !placa->fuera)
                return placa.get();
        return nullptr;
    }
    // Lo que el motor envía al atender la línea sale en ese momento: la placa
    // lo tiene pendiente desde ya (y puede contestarlo en el mismo paso).
    void Linea(PlacaGuion* a, const QString& trama)
    {
        p->AlRecibirLinea(&a->conexion, trama);
        Recoge();
    }

    // Las tramas nuevas que salieron hacia cada placa, con las comprobaciones
    // de cada envío.
    void Recoge()
    {
        ActualizaAutorizacion();
        for (const auto& placa : placas_) {
            while (placa->leidas < placa->conexion.enviado.size()) {
                const QString linea = DeCodigo1252(placa->conexion.enviado.at(placa->leidas++));
                PeticionPlaca pe;
                if (!placa->respondedor->Interpreta(linea, &pe)) {
                    if (g_traza)
                        fprintf(stderr, "          la placa %s no entiende %s\n", qPrintable(placa->conexion.Ip()),
                                qPrintable(TextoImprimible(linea)));
                    continue;
                }
                AlLlegar(placa.get(), pe);
            }
        }
    }
    void AlLlegar(PlacaGuion* placa, const PeticionPlaca& pe)
    {
        static const QStringList identificacion = {QStringLiteral("016"), QStringLiteral("017"), QStringLiteral("018"),
                                                   QStringLiteral("019"), QStringLiteral("020"), QStringLiteral("021"),
                                                   QStringLiteral("022"), QStringLiteral("036")};
        const QString texto = (pe.escritura ? QStringLiteral("escritura #") : QStringLiteral("lectura #")) + pe.indice;
        if (!placa->autorizada && (pe.escritura || !identificacion.contains(pe.indice)))
            Anota({QStringLiteral("placa-no-autorizada"),
                   QStringLiteral("%1 a la placa %2, cuyo código no se comprobó").arg(texto, placa->conexion.Ip())});
        // La que venció en esta misma tarea (la que envía la siguiente), o
        // una petición del mismo índice pasado el plazo de la anterior: el
        // motor ya no espera aquella, aunque el índice coincida.
        OlvidaPendienteVencida(pendiente_.indice == pe.indice);
        if (pendienteDe_ != nullptr)
            Anota({QStringLiteral("dos-pendientes"),
                   QStringLiteral("sale la %1 con la %2 de %3 sin contestar")
                       .arg(texto,
                            (pendiente_.escritura ? QStringLiteral("escritura #") : QStringLiteral("lectura #"))
                                + pendiente_.indice,
                            pendienteDe_->conexion.Ip())});
        placa->pendientes.append(pe);
        pendiente_ = pe;
        pendienteDe_ = placa;
        pendienteDesdeMs_ = reloj.AhoraMs();
    }
    void ActualizaAutorizacion()
    {
        PlacaGuion* a = Atendida();
        if (a && a->identificada && p->cadena.Autorizado)
            a->autorizada = true;
    }
    // Lo que el motor dejó de esperar ya no está pendiente si venció su
    // plazo. Antes, aunque el motor lo olvide ("Detener"), la placa todavía
    // lo debe: lo siguiente no puede salir.
    void OlvidaPendienteVencida(bool vuelveASalir = false)
    {
        if (!pendienteDe_ || reloj.AhoraMs() - pendienteDesdeMs_ < PlazoDe(pendiente_))
            return;
        // Con una petición retenida, lo que el motor espera es la suya, que
        // aún no salió (aunque sea del mismo índice que la vencida).
        const bool laEspera = !p->enlace->HayPeticionRetenida()
            && (pendiente_.indice == p->cadena.Variable_actual || (pendiente_.escritura && p->confirmacion->FTimerAck.Activo()));
        if (!laEspera || vuelveASalir)
            pendienteDe_ = nullptr;
    }
    // Lo que la placa puede tardar en contestar: la búsqueda y la prueba de
    // redes WiFi, su propio plazo; lo demás, el de un ACK.
    int PlazoDe(const PeticionPlaca& pe) const
    {
        if (!pe.escritura && pe.indice == QLatin1String("047"))
            return ajustes_.Entero(Clave::EscaneoWifiMs);
        if (pe.indice == QLatin1String("062") || pe.indice == QLatin1String("063"))
            return ajustes_.Entero(Clave::PruebaWifiMs);
        return ajustes_.Entero(Clave::AckMs);
    }
    // Después de cada tarea del reloj y de cada suceso.
    void TrasPaso()
    {
        Recoge();
        OlvidaPendienteVencida();
        if (!p->diferencias->EstaEnviando())
            enviandoDiferencias_ = false;
    }
    void Anota(const Fallo& f)
    {
        if (!falloPendiente_.Hay())
            falloPendiente_ = f;
    }

    Fallo Revisa()
    {
        if (agotado_ || reloj.tareas >= kTopeTareasPorSuceso)
            return {QStringLiteral("trabajo-sin-fin"),
                    QStringLiteral("más de %1 tareas del reloj en un solo suceso").arg(kTopeTareasPorSuceso)};
        if (falloPendiente_.Hay())
            return falloPendiente_;
        if (const Fallo f = RevisaBloqueos(); f.Hay())
            return f;
        return RevisaBarra();
    }
    // El motor no bloquea una petición a la placa atendida cuyo código ya se
    // comprobó (que llegue o se vaya otra placa no cambia su código).
    Fallo RevisaBloqueos()
    {
        const PlacaGuion* a = Atendida();
        for (; registroVisto_ < vista.registro.size(); ++registroVisto_) {
            const QString& linea = vista.registro.at(registroVisto_);
            if (a && a->autorizada && linea.startsWith(QLatin1String("Bloqueado #")))
                return {QStringLiteral("bloqueo-falso"),
                        QStringLiteral("«%1» con la placa %2, cuyo código ya se comprobó").arg(linea, a->conexion.Ip())};
        }
        return {};
    }
    // "Acción: Ninguna " exactamente cuando nada corre.
    Fallo RevisaBarra() const
    {
        const QString barra = p->form.Estado(1);
        const bool enCurso = EnCurso();
        if (enCurso && barra == kAccionNinguna)
            return {QStringLiteral("accion-ninguna"),
                    QStringLiteral("la barra dice «%1» con una secuencia en curso (espera #%2)")
                        .arg(barra.trimmed(), p->cadena.Variable_actual)};
        if (!enCurso && EsTextoEnCurso(barra))
            return {QStringLiteral("accion-ninguna"),
                    QStringLiteral("la barra dice «%1» y no corre nada (espera #%2, que nadie le va a contestar)")
                        .arg(barra.trimmed(), p->cadena.Variable_actual)};
        return {};
    }

    // La placa atendida contesta todo y el reloj corre hasta que no quede nada
    // en marcha.
    Fallo SigueHastaTerminar()
    {
        const qint64 inicio = reloj.AhoraMs();
        for (int paso = 0; paso < kTopePasosFin; ++paso) {
            if (agotado_ || falloPendiente_.Hay())
                return {};
            if (!EnCurso() && !p->pausa.HayQueEsperar())
                return {};
            if (reloj.AhoraMs() - inicio > kPlazoFinMs)
                break;
            reloj.tareas = 0;
            g_anotaciones = 0;
            if (Responde())
                continue;
            const qint64 proximo = reloj.ProximoVencimiento();
            if (proximo < 0) {
                return {QStringLiteral("no-termina"),
                        QStringLiteral("la secuencia espera #%1, la placa ya contestó todo y no queda ningún plazo")
                            .arg(p->cadena.Variable_actual)};
            }
            Avanza(proximo - reloj.AhoraMs());
        }
        return {QStringLiteral("no-termina"),
                QStringLiteral("con una placa que contesta todo, la secuencia sigue en curso tras %1 s y %2 pasos (espera #%3)")
                    .arg((reloj.AhoraMs() - inicio) / 1000)
                    .arg(kTopePasosFin)
                    .arg(p->cadena.Variable_actual)};
    }

    Ajustes ajustes_;
    std::vector<std::unique_ptr<PlacaGuion>> placas_;
    PlacaGuion* pendienteDe_ = nullptr;  // la placa con la petición que el motor espera
    PeticionPlaca pendiente_;
    qint64 pendienteDesdeMs_ = 0;
    Fallo falloPendiente_;
    qsizetype registroVisto_ = 0;
    bool agotado_ = false;
    bool comparando_ = false;
    bool enviandoDiferencias_ = false;
};

const QList<Pulsable>& Pulsables()
{
    using C = Lugar;
    // clang-format off
    static const QList<Pulsable> tabla = {
#define PRINCIPAL(n) {#n, Control::n, C::Principal, {}}
#define EN_FICHA(n, f) {#n, Control::n, C::Ficha, Control::f}
        PRINCIPAL(MenuAbrir), PRINCIPAL(MenuGuardar),
        PRINCIPAL(MenuBuscarPlaca), PRINCIPAL(BarraBuscarPlaca),
        PRINCIPAL(MenuDesconectarPlaca), PRINCIPAL(BarraDesconectarPlaca),
        PRINCIPAL(MenuLecturaGlobal), PRINCIPAL(BarraLeerTarjeta),
        PRINCIPAL(MenuProgramacionGlobal), PRINCIPAL(BarraProgramarTarjeta),
        PRINCIPAL(MenuValoresFabrica), PRINCIPAL(BarraValoresFabrica),
        PRINCIPAL(MenuDetener), PRINCIPAL(BarraDetener),
        {"MenuCompararPlaca", Control::MenuCompararPlaca, C::Principal, {}, [](Escena& e, int) { e.Compara(); }},
        EN_FICHA(BotonEnviarServidor1, FichaServidor), EN_FICHA(BotonEnviarServidor2, FichaServidor),
        EN_FICHA(BotonEnviarServidor3, FichaServidor), EN_FICHA(BotonEnviarKeepAlive, FichaServidor),
        EN_FICHA(BotonLeerFichaServidor, FichaServidor), EN_FICHA(BotonEnviarFichaServidor, FichaServidor),
        EN_FICHA(BotonLeerFichaEthernet, FichaEthernet), EN_FICHA(BotonEnviarFichaEthernet, FichaEthernet),
        EN_FICHA(BotonLeerFichaNtp, FichaNtp), EN_FICHA(BotonEnviarFichaNtp, FichaNtp),
        EN_FICHA(BotonLeerFichaCuenta, FichaCuenta), EN_FICHA(BotonEnviarFichaCuenta, FichaCuenta),
        EN_FICHA(BotonLeerFichaBus, FichaBusDatos), EN_FICHA(BotonEnviarFichaBus, FichaBusDatos),
        EN_FICHA(BotonLeerFichaEntradas, FichaEntradas), EN_FICHA(BotonEnviarFichaEntradas, FichaEntradas),
        EN_FICHA(BotonLeerFichaCelular, FichaCelular), EN_FICHA(BotonEnviarFichaCelular, FichaCelular),
        EN_FICHA(BotonProbarWifi1, FichaWifi), EN_FICHA(BotonEnviarWifi1, FichaWifi),
        EN_FICHA(BotonProbarWifi2, FichaWifi), EN_FICHA(BotonEnviarWifi2, FichaWifi),
        EN_FICHA(BotonBuscarRedes, FichaWifi), EN_FICHA(BotonBorrarRedes, FichaWifi),
        EN_FICHA(BotonLeerFichaWifi, FichaWifi), EN_FICHA(BotonEnviarFichaWifi, FichaWifi),
        {"BotonBuscarTarjetas", ControlBuscar::Buscar, C::Busqueda, {}},
        {"BotonConectar", ControlBuscar::Conectar, C::Busqueda, {}},
        {"ListaTarjetas", ControlBuscar::Lista, C::Busqueda, {}},
        {"BotonConectarCualquiera", ControlBuscar::ConectarCualquiera, C::Busqueda, {}},
        {"BotonCancelarBusqueda", ControlBuscar::Cancelar, C::Busqueda, {}},
        {"BotonEnviarDiferencias", Control::BotonEnviarDiferencias, C::Comparar, {}, [](Escena& e, int) { e.EnviaDiferencias(); }},
        {"BotonTomarDePlaca", Control::BotonTomarDePlaca, C::Comparar, {}, [](Escena& e, int) { e.TomaValores(); }},
        {"BotonCerrarComparar", Control::BotonCerrarComparar, C::Comparar, {}, [](Escena& e, int) { e.CierraComparacion(); }},
#undef PRINCIPAL
#undef EN_FICHA
    };
    // clang-format on
    return tabla;
}

const QList<Letra>& Alfabeto()
{
    static const QList<Letra> letras = [] {
        // clang-format off
        QList<Letra> l = {
            {QStringLiteral("conecta"), Argumento::Modelo, 3, [](Escena& e, int a) { e.Conecta(a); }},
            {QStringLiteral("se-va-otra"), Argumento::Ninguno, 1, [](Escena& e, int) { e.SeVa(false); }},
            {QStringLiteral("se-va-placa"), Argumento::Ninguno, 1, [](Escena& e, int) { e.SeVa(true); }},
            {QStringLiteral("identifica"), Argumento::Ninguno, 3, [](Escena& e, int) { e.Identifica(); }},
            {QStringLiteral("responde"), Argumento::Ninguno, 30, [](Escena& e, int) { e.Responde(); }},
            {QStringLiteral("crc-malo"), Argumento::Ninguno, 2, [](Escena& e, int) { e.Responde(true); }},
            {QStringLiteral("repite"), Argumento::Ninguno, 2, [](Escena& e, int) { e.Repite(); }},
            {QStringLiteral("ack-ajeno"), Argumento::Ninguno, 2, [](Escena& e, int) { e.ConfirmaOtro(); }},
            {QStringLiteral("basura"), Argumento::Ninguno, 1, [](Escena& e, int) { e.Basura(); }},
            {QStringLiteral("avanza"), Argumento::Milisegundos, 12, [](Escena& e, int a) { e.Avanza(a); }},
            {QStringLiteral("avanza-al-plazo"), Argumento::Ninguno, 4, [](Escena& e, int) { e.AvanzaAlPlazo(); }},
            {QStringLiteral("sigue"), Argumento::Ninguno, 4, [](Escena& e, int) { e.Sigue(); }},
            {QStringLiteral("contesta-si"), Argumento::Ninguno, 1, [](Escena& e, int) { e.vista.contestaSi = true; }},
            {QStringLiteral("contesta-no"), Argumento::Ninguno, 1, [](Escena& e, int) { e.vista.contestaSi = false; }},
            {QStringLiteral("escribe-redes-wifi"), Argumento::Ninguno, 1, [](Escena& e, int) { e.EscribeRedesWifi(); }},
            {QStringLiteral("da-otro-codigo"), Argumento::Ninguno, 1, [](Escena& e, int) { e.vista.codigoPreparado = kOtroCodigo; }},
            {QStringLiteral("quita-protocolo"), Argumento::Ninguno, 1, [](Escena& e, int) { e.QuitaProtocolo(); }},
        };
        // clang-format on
        for (int i = 0; i < Pulsables().size(); ++i)
            l.append({QString::fromLatin1(Pulsables().at(i).nombre), Argumento::Ninguno, 2,
                      [](Escena& e, int pulsable) { e.Pulsa(pulsable); }, i});
        return l;
    }();
    return letras;
}

// --- Secuencias: bytes, texto ---

const QByteArray kCabecera = QByteArrayLiteral("acciones\n");

int BuscaLetra(const QString& nombre)
{
    for (int i = 0; i < Alfabeto().size(); ++i)
        if (Alfabeto().at(i).nombre == nombre)
            return i;
    return -1;
}

// Texto: "acciones", y un suceso por línea ("avanza 500", "conecta QRL-AIR2-D
// otro-codigo", "BotonLeerFichaNtp"); "#" empieza un comentario. Bytes: un
// byte por suceso (su letra), y uno más para el argumento de los que lo llevan.
bool DesdeTexto(const QByteArray& datos, QList<Suceso>* salida, QString* error)
{
    const QList<QByteArray> lineas = datos.mid(kCabecera.size()).split('\n');
    for (int n = 0; n < lineas.size() && salida->size() < kMaxSucesos; ++n) {
        QString linea = QString::fromUtf8(lineas.at(n));
        if (const qsizetype c = linea.indexOf(QLatin1Char('#')); c >= 0)
            linea.truncate(c);
        const QStringList partes = linea.simplified().split(QLatin1Char(' '), Qt::SkipEmptyParts);
        if (partes.isEmpty())
            continue;
        Suceso s;
        s.letra = BuscaLetra(partes.at(0));
        if (s.letra < 0) {
            if (error)
                *error = QStringLiteral("línea %1: no hay ningún suceso «%2»").arg(n + 2).arg(partes.at(0));
            return false;
        }
        switch (Alfabeto().at(s.letra).argumento) {
        case Argumento::Ninguno:
            break;
        case Argumento::Milisegundos:
            s.argumento = qBound(0, partes.value(1).toInt(), kMaxMs);
            break;
        case Argumento::Modelo:
            s.argumento = qMax(0, int(Modelos().indexOf(partes.value(1))));
            if (partes.contains(QStringLiteral("otro-codigo")))
                s.argumento += 128;
            break;
        }
        salida->append(s);
    }
    return true;
}

QList<Suceso> DesdeBytes(const uint8_t* datos, size_t largo)
{
    QList<Suceso> r;
    if (QByteArrayView(datos, qsizetype(largo)).startsWith(kCabecera)) {
        DesdeTexto(QByteArray(reinterpret_cast<const char*>(datos), qsizetype(largo)), &r, nullptr);
        return r;
    }
    size_t i = 0;
    while (i < largo && r.size() < kMaxSucesos) {
        Suceso s;
        s.letra = datos[i++] % Alfabeto().size();
        const uint8_t arg = i < largo ? datos[i] : 0;
        switch (Alfabeto().at(s.letra).argumento) {
        case Argumento::Ninguno:
            break;
        case Argumento::Milisegundos:
            ++i;
            s.argumento = arg * kMaxMs / 255;
            break;
        case Argumento::Modelo:
            ++i;
            s.argumento = (arg & 0x7F) % Modelos().size() + (arg & 0x80);
            break;
        }
        r.append(s);
    }
    return r;
}

QString TextoSuceso(const Suceso& s)
{
    const Letra& l = Alfabeto().at(s.letra);
    switch (l.argumento) {
    case Argumento::Ninguno:
        return l.nombre;
    case Argumento::Milisegundos:
        return l.nombre + QLatin1Char(' ') + QString::number(s.argumento);
    case Argumento::Modelo:
        return l.nombre + QLatin1Char(' ') + Modelos().at((s.argumento & 0x7F) % Modelos().size())
            + (s.argumento >= 128 ? QStringLiteral(" otro-codigo") : QString());
    }
    return l.nombre;
}

QString ATexto(const QList<Suceso>& sucesos, const Fallo& f)
{
    QString t = QString::fromLatin1(kCabecera);
    if (f.Hay())
        t += QStringLiteral("# %1: %2\n").arg(f.invariante, f.detalle);
    for (int i = 0; i < sucesos.size(); ++i)
        t += TextoSuceso(sucesos.at(i)) + (i == f.suceso ? QStringLiteral("    # <- aquí\n") : QStringLiteral("\n"));
    return t;
}

// Corre la secuencia entera en una escena nueva; el primer fallo, o ninguno.
Fallo Ejecuta(const QList<Suceso>& sucesos)
{
    Escena escena;
    for (int i = 0; i < sucesos.size(); ++i) {
        const Fallo f = escena.Procesa(sucesos.at(i), i);
        if (f.Hay())
            return f;
    }
    return escena.Termina(int(sucesos.size()));
}

void Prepara()
{
    // Solo lo que hace falta para contar: ni los avisos ni el detalle salen.
    QLoggingCategory::setFilterRules(QStringLiteral("*.debug=false\nquorel.cadena.debug=true"));
    g_manejadorAnterior = qInstallMessageHandler(CuentaAnotacion);
}

}

#ifndef QUOREL_REPITE_ACCIONES
// ============================================================================
// libFuzzer
// ============================================================================
namespace {
QList<Suceso> g_enCurso;
}

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    static QCoreApplication app(*argc, *argv);
    Prepara();
    g_sinRemedio = [](const Fallo& f) {
        fprintf(stderr, "%s", qPrintable(ATexto(g_enCurso, f)));
        abort();
    };
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    g_enCurso = DesdeBytes(data, size);
    const Fallo f = Ejecuta(g_enCurso);
    if (f.Hay()) {
        fprintf(stderr, "%s", qPrintable(ATexto(g_enCurso, f)));
        abort();
    }
    return 0;
}

#else
// ============================================================================
// repite-acciones
// ============================================================================
namespace {

constexpr int kSegundosPorCorrida = 20;
int g_tuberia = -1;

// Cada corrida en un proceso hijo: un bucle sin fin o un fallo de memoria no
// se llevan al que busca la secuencia más corta.
Fallo CorreAparte(const QList<Suceso>& sucesos)
{
    int tubo[2];
    if (pipe(tubo) != 0)
        return {QStringLiteral("error"), QStringLiteral("no se pudo crear la tubería")};
    fflush(nullptr);
    const pid_t hijo = fork();
    if (hijo == 0) {
        close(tubo[0]);
        g_tuberia = tubo[1];
        alarm(kSegundosPorCorrida);
        const Fallo f = Ejecuta(sucesos);
        const QByteArray texto =
            (f.invariante + QLatin1Char('\t') + QString::number(f.suceso) + QLatin1Char('\t') + f.detalle).toUtf8();
        if (write(g_tuberia, texto.constData(), size_t(texto.size())) < 0)
            _exit(2);
        _exit(0);
    }
    close(tubo[1]);
    QByteArray leido;
    char bufer[4096];
    for (;;) {
        const ssize_t n = read(tubo[0], bufer, sizeof bufer);
        if (n <= 0)
            break;
        leido.append(bufer, n);
    }
    close(tubo[0]);
    int estado = 0;
    waitpid(hijo, &estado, 0);
    if (leido.isEmpty()) {
        if (WIFSIGNALED(estado) && WTERMSIG(estado) == SIGALRM)
            return {QStringLiteral("trabajo-sin-fin"), QStringLiteral("la corrida no terminó en %1 s").arg(kSegundosPorCorrida),
                    -1};
        return {QStringLiteral("se-cae"),
                WIFSIGNALED(estado) ? QStringLiteral("el proceso murió con la señal %1").arg(WTERMSIG(estado))
                                    : QStringLiteral("el proceso terminó con %1 sin decir nada").arg(WEXITSTATUS(estado)),
                -1};
    }
    const QStringList partes = QString::fromUtf8(leido).split(QLatin1Char('\t'));
    return {partes.value(0), partes.value(2), partes.value(1).toInt()};
}

// Quita sucesos mientras siga fallando lo mismo.
QList<Suceso> Acorta(QList<Suceso> sucesos, Fallo* fallo, int* corridas)
{
    if (fallo->suceso >= 0 && fallo->suceso < sucesos.size())
        sucesos = sucesos.mid(0, fallo->suceso + 1);
    for (qsizetype trozo = qMax<qsizetype>(1, sucesos.size() / 2); trozo >= 1; trozo /= 2) {
        bool quito = true;
        while (quito && *corridas < 3000) {
            quito = false;
            for (qsizetype i = 0; i + trozo <= sucesos.size() && *corridas < 3000;) {
                QList<Suceso> prueba = sucesos;
                prueba.remove(i, trozo);
                ++*corridas;
                const Fallo f = CorreAparte(prueba);
                if (f.invariante == fallo->invariante) {
                    sucesos = prueba;
                    *fallo = f;
                    if (f.suceso >= 0 && f.suceso < sucesos.size())
                        sucesos = sucesos.mid(0, f.suceso + 1);
                    quito = true;
                } else {
                    i += trozo;
                }
            }
        }
    }
    return sucesos;
}

QList<Suceso> AlAzar(QRandomGenerator& azar)
{
    int total = 0;
    for (const Letra& l : Alfabeto())
        total += l.peso;
    QList<Suceso> r;
    // Casi siempre, una placa identificada antes de nada: lo interesante pasa con ella.
    if (azar.bounded(10) < 8) {
        r.append({BuscaLetra(QStringLiteral("conecta")), int(azar.bounded(int(Modelos().size())))});
        r.append({BuscaLetra(QStringLiteral("identifica")), 0});
    }
    const int largo = 1 + int(azar.bounded(60));
    for (int n = 0; n < largo; ++n) {
        int x = int(azar.bounded(total));
        int i = 0;
        while (x >= Alfabeto().at(i).peso)
            x -= Alfabeto().at(i++).peso;
        Suceso s{i, 0};
        if (Alfabeto().at(i).argumento == Argumento::Milisegundos)
            s.argumento = azar.bounded(4) == 0 ? int(azar.bounded(kMaxMs + 1)) : int(azar.bounded(700));
        else if (Alfabeto().at(i).argumento == Argumento::Modelo)
            s.argumento = int(azar.bounded(int(Modelos().size()))) + (azar.bounded(4) == 0 ? 128 : 0);
        r.append(s);
    }
    return r;
}

int Informa(const QString& origen, const QList<Suceso>& sucesos, Fallo f, const QString& salida)
{
    QTextStream err(stderr);
    err << "repite-acciones: " << origen << " falla: " << f.invariante << ": " << f.detalle << "\n";
    err << "Buscando la secuencia más corta que falla igual (" << sucesos.size() << " sucesos)...\n";
    err.flush();
    int corridas = 0;
    g_traza = false;
    const QList<Suceso> corta = Acorta(sucesos, &f, &corridas);
    const QString texto = ATexto(corta, f);
    err << texto;
    QDir().mkpath(salida);
    const QString ruta = QDir(salida).filePath(QStringLiteral("acciones-%1.txt").arg(f.invariante));
    QFile archivo(ruta);
    if (archivo.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
        archivo.write(texto.toUtf8());
        err << "Guardada en " << ruta << " (" << corridas << " corridas para acortarla)\n";
    }
    return 1;
}

QStringList ArchivosDe(const QString& ruta)
{
    const QFileInfo info(ruta);
    if (!info.isDir())
        return {ruta};
    QStringList r;
    for (const QFileInfo& f : QDir(ruta).entryInfoList(QDir::Files, QDir::Name))
        r.append(f.filePath());
    return r;
}

const char* const kAyuda =
    "Uso: repite-acciones [--segundos N] [--semilla S] [--salida CARPETA] [--muestra] [--traza]\n"
    "                      [--sin-pulsar-en-curso] [CARPETA|ARCHIVO]...\n"
    "Repasa las secuencias de acciones de cada carpeta o archivo contra el motor (placas con guion y\n"
    "reloj virtual) y después prueba secuencias al azar durante N segundos (0 por omisión) desde la\n"
    "semilla S. De la primera que rompe una regla busca la secuencia más corta que la sigue rompiendo,\n"
    "la escribe y la guarda en CARPETA (la actual por omisión); entonces sale con 1.\n"
    "--muestra escribe cada archivo como texto, sin correrlo; --traza, el estado del motor tras cada suceso y lo que anota.\n"
    "--sin-pulsar-en-curso no pulsa nada mientras corre una secuencia (como una ventana que apaga sus\n"
    "órdenes): deja ver los fallos que no vienen de un clic a destiempo.\n";

}

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QCoreApplication app(argc, argv);
    Prepara();
    g_sinRemedio = [](const Fallo& f) {
        const QByteArray texto =
            (f.invariante + QLatin1Char('\t') + QString::number(f.suceso) + QLatin1Char('\t') + f.detalle).toUtf8();
        if (g_tuberia >= 0 && write(g_tuberia, texto.constData(), size_t(texto.size())) < 0)
            _exit(2);
        _exit(3);
    };
    QStringList args = app.arguments().mid(1);
    int segundos = 0;
    quint32 semilla = 1;
    QString salida = QStringLiteral(".");
    bool muestra = false;
    QStringList entradas;
    for (int i = 0; i < args.size(); ++i) {
        const QString& a = args.at(i);
        if (a == QLatin1String("--help") || a == QLatin1String("-h")) {
            fputs(kAyuda, stdout);
            return 0;
        }
        if ((a == QLatin1String("--segundos") || a == QLatin1String("--semilla") || a == QLatin1String("--salida"))
            && i + 1 < args.size()) {
            const QString v = args.at(++i);
            bool ok = true;
            if (a == QLatin1String("--segundos"))
                segundos = v.toInt(&ok);
            else if (a == QLatin1String("--semilla"))
                semilla = v.toUInt(&ok);
            else
                salida = v;
            if (!ok || segundos < 0) {
                fprintf(stderr, "repite-acciones: valor no válido para %s: %s\n", qPrintable(a), qPrintable(v));
                return 2;
            }
        } else if (a == QLatin1String("--muestra")) {
            muestra = true;
        } else if (a == QLatin1String("--traza")) {
            // También lo que anota el motor, entre suceso y suceso.
            g_traza = true;
            QLoggingCategory::setFilterRules(QStringLiteral("*.debug=false\nquorel.*.debug=true"));
        } else if (a == QLatin1String("--sin-pulsar-en-curso")) {
            g_sinPulsarEnCurso = true;
        } else if (a.startsWith(QLatin1String("--"))) {
            fprintf(stderr, "repite-acciones: opción desconocida %s\n%s", qPrintable(a), kAyuda);
            return 2;
        } else {
            entradas.append(a);
        }
    }

    int repasadas = 0;
    for (const QString& entrada : std::as_const(entradas)) {
        for (const QString& ruta : ArchivosDe(entrada)) {
            QFile f(ruta);
            if (!f.open(QIODevice::ReadOnly)) {
                fprintf(stderr, "repite-acciones: no se pudo leer %s\n", qPrintable(ruta));
                return 2;
            }
            const QByteArray datos = f.readAll();
            QList<Suceso> sucesos;
            if (datos.startsWith(kCabecera)) {
                QString error;
                if (!DesdeTexto(datos, &sucesos, &error)) {
                    fprintf(stderr, "repite-acciones: %s: %s\n", qPrintable(ruta), qPrintable(error));
                    return 2;
                }
            } else {
                sucesos = DesdeBytes(reinterpret_cast<const uint8_t*>(datos.constData()), size_t(datos.size()));
            }
            if (muestra) {
                printf("== %s\n%s", qPrintable(ruta), qPrintable(ATexto(sucesos, {})));
                continue;
            }
            const Fallo fallo = CorreAparte(sucesos);
            if (fallo.Hay())
                return Informa(ruta, sucesos, fallo, salida);
            ++repasadas;
        }
    }
    if (muestra)
        return 0;

    QRandomGenerator azar(semilla);
    QElapsedTimer reloj;
    reloj.start();
    int alAzar = 0;
    while (reloj.elapsed() < qint64(segundos) * 1000) {
        const QList<Suceso> sucesos = AlAzar(azar);
        ++alAzar;
        const Fallo fallo = CorreAparte(sucesos);
        if (fallo.Hay())
            return Informa(QStringLiteral("la secuencia al azar %1 (semilla %2)").arg(alAzar).arg(semilla), sucesos, fallo,
                           salida);
    }
    printf("repite-acciones: %d secuencia(s) repasada(s) y %d al azar, sin fallos\n", repasadas, alAzar);
    return 0;
}
#endif

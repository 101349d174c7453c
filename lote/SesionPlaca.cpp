#include "lote/SesionPlaca.h"

#include <QDir>
#include <QFileInfo>
#include <QJsonArray>

#include "base/Controles.h"
#include "base/DireccionMac.h"
#include "base/TextoImprimible.h"
#include "base/TextoSegundos.h"
#include "discovery/EsperaPlaca.h"
#include "link/ConfirmacionEscritura.h"
#include "link/EnlacePlaca.h"
#include "lote/CodigoSalida.h"
#include "lote/NombresCampo.h"
#include "lote/RevisionArchivo.h"
#include "lote/VistaSesion.h"
#include "motor/ObservadorOperaciones.h"
#include "motor/Programador.h"
#include "params/ModelosPlaca.h"
#include "persist/AlmacenClave.h"
#include "persist/ArchivoConfiguracion.h"
#include "persist/FrasesSesion.h"
#include "persist/ValoresFabrica.h"
#include "tabs/Global.h"
#include "tabs/RedesWifi.h"
#include "verify/Comparador.h"
#include "verify/EnvioDiferencias.h"

namespace {
const QString kNinguna = QStringLiteral("Acción: Ninguna ");
const QString kNoConfirmada = QStringLiteral("Acción: Escritura no confirmada ");
const QString kBloqueada = QStringLiteral("Acción: Bloqueada");
const QString kProbando = QStringLiteral("Probando conexión...");

bool EsModeloConocido(const QString& m) { return EsModeloSoloEthernet(m) || EsModeloWifi(m) || EsModeloCelular(m); }

QString Nativa(const QString& ruta) { return QDir::toNativeSeparators(ruta); }

// El texto de la etiqueta de la prueba WiFi, de vuelta a lo que contestó la placa.
QString ResultadoDePrueba(const QString& etiqueta)
{
    if (etiqueta.startsWith(u'\u2714'))
        return QStringLiteral("OK");
    if (etiqueta.startsWith(u'\u2716'))
        return QStringLiteral("ERROR");
    const QString respuesta = QStringLiteral("Respuesta: ");
    if (etiqueta.startsWith(respuesta))
        return etiqueta.mid(respuesta.size());
    return {};
}

// Lo que dijo la placa (o un valor que se compara con ella) en una sola
// línea, con los caracteres de control escritos: un salto de línea en un
// valor no puede fingir otra línea de la salida.
QString DePlaca(const QString& valor) { return TextoImprimible(valor, false); }

QString Comillas(const QString& t) { return QStringLiteral("«") + DePlaca(t) + QStringLiteral("»"); }
}

QJsonObject JsonDiferencia(const ParametroComparado& p)
{
    QJsonObject o{{QStringLiteral("seccion"), p.seccion},   {QStringLiteral("clave"), p.clave},
                  {QStringLiteral("indice"), p.indice},     {QStringLiteral("ficha"), p.ficha},
                  {QStringLiteral("etiqueta"), p.etiqueta}, {QStringLiteral("estado"), p.TextoEstado()}};
    // De un secreto, solo si es igual o no: su valor no sale nunca.
    if (!p.secreto) {
        o.insert(QStringLiteral("archivo"), p.textoConfiguracion);
        o.insert(QStringLiteral("placa"), p.textoPlaca);
    }
    return o;
}

QString LineaDiferencia(const QJsonObject& o)
{
    const QString nombre = o.value(QStringLiteral("seccion")).toString() + u'/' + o.value(QStringLiteral("clave")).toString();
    if (!o.contains(QStringLiteral("archivo")))
        return nombre + QStringLiteral(": ") + o.value(QStringLiteral("estado")).toString();
    return QStringLiteral("%1: archivo %2, placa %3")
        .arg(nombre, Comillas(o.value(QStringLiteral("archivo")).toString()),
             Comillas(o.value(QStringLiteral("placa")).toString()));
}

SesionPlaca::SesionPlaca(Programador& p, VistaSesion& vista, EncargoPlaca encargo, QObject* padre)
    : QObject(padre), p_(p), vista_(vista), encargo_(std::move(encargo)),
      silencio_(p.reloj, encargo_.esperaRespuestaMs, [this] { VenceSilencio(); })
{
    conexiones_ << connect(&p_, &Programador::PlacaConectada, this, &SesionPlaca::AlConectar);
    conexiones_ << connect(&p_, &Programador::PlacaDesconectada, this, &SesionPlaca::AlDesconectar);
    conexiones_ << connect(&p_, &Programador::PeticionEnviada, this,
                           [this](const QString& indice, const QString&, bool) { AlEnviar(indice); });
    conexiones_ << connect(&p_, &Programador::LineaRecibida, this, [this] {
        ++lineasDesdeEnvio_;
        PideRevision();
    });
    conexiones_ << connect(p_.comparador.get(), &Comparador::Terminada, this, &SesionPlaca::AlTerminarComparacion);
    conexiones_ << connect(p_.diferencias.get(), &EnvioDiferencias::Terminado, this, &SesionPlaca::AlTerminarDiferencias);
    conexiones_ << connect(&p_.form, &Formulario::Cambiado, this, [this](const QString& control, Propiedad) {
        if (!etiquetaPrueba_.isEmpty() && control == etiquetaPrueba_)
            AlCambiarPrueba();
        PideRevision();
    });
    // La clave de las contraseñas puede venir del almacén del escritorio: se le
    // pregunta ya, mientras se espera a la placa. En el lote cada configuración
    // llega ya leída.
    if ((encargo_.trabajo == Trabajo::Programar && !encargo_.configuracionDeMac) || encargo_.trabajo == Trabajo::Comparar)
        p_.archivo->Almacen().Prepara(AlmacenClave::Uso::Leer);
    else if (encargo_.trabajo == Trabajo::Leer)
        p_.archivo->Almacen().Prepara(AlmacenClave::Uso::Escribir);
}

SesionPlaca::~SesionPlaca()
{
    for (const QMetaObject::Connection& c : std::as_const(conexiones_))
        disconnect(c);
    if (revision_ != 0)
        p_.reloj.Cancela(revision_);
    if (envioDiferido_ != 0)
        p_.reloj.Cancela(envioDiferido_);
}

QString SesionPlaca::Mac() const { return datos_.value(QStringLiteral("mac")).toString(); }

QString SesionPlaca::Modelo() const { return datos_.value(QStringLiteral("modelo")).toString(); }

qint64 SesionPlaca::DuracionMs() const
{
    if (conectadaMs_ < 0)
        return 0;
    return (finMs_ >= 0 ? finMs_ : p_.reloj.AhoraMs()) - conectadaMs_;
}

void SesionPlaca::Termina(int codigo, const QString& mensaje)
{
    if (fase_ == Fase::Terminada)
        return;
    fase_ = Fase::Terminada;
    codigo_ = codigo;
    mensaje_ = mensaje;
    finMs_ = p_.reloj.AhoraMs();
    silencio_.Detiene();
    // Como al abrir en la ventana: la frase del archivo, y su clave, sirvieron
    // para esta placa; no se quedan en memoria hasta que el programa salga.
    p_.archivo->Frases().Olvida();
    datos_.insert(QStringLiteral("codigo"), codigo);
    datos_.insert(QStringLiteral("mensaje"), mensaje);
    emit Terminada(codigo, mensaje);
}

// --- Lo que hace la placa ----------------------------------------------------

void SesionPlaca::AlConectar()
{
    if (fase_ != Fase::EsperandoConexion)
        return;
    fase_ = Fase::Identificando;
    ajenaSaliendo_ = false;
    conectadaMs_ = p_.reloj.AhoraMs();
    const QString ip = p_.enlace->ClientList.isEmpty() ? QString() : p_.enlace->ClientList.first()->Ip();
    datos_.insert(QStringLiteral("ip"), ip);
    emit Hito(QStringLiteral("Placa Conectada desde %1; identificándola...").arg(ip));
    // Hasta la primera petición pasa la espera de identificación.
    silencio_.PonIntervalo(p_.ajustes.Entero(Clave::EsperaIdentificacionMs) + encargo_.esperaRespuestaMs);
    silencio_.Inicia();
    lineasDesdeEnvio_ = 0;
    ultimoIndice_.clear();
}

void SesionPlaca::AlDesconectar(const QString& ip)
{
    if (ajenaSaliendo_) {
        ajenaSaliendo_ = false;
        return;
    }
    if (fase_ == Fase::Identificando) {
        // Un escáner de puertos entra y sale sin decir nada.
        Descarta(QStringLiteral("La placa se desconectó (%1) antes de terminar.").arg(ip), false);
        return;
    }
    if (fase_ == Fase::Trabajando)
        Termina(SalidaEscrituraFallida,
                QStringLiteral("La placa se desconectó (%1) antes de terminar.").arg(ip)
                    + (p_.ProgramadaEnParte().isEmpty() ? QString() : u' ' + p_.ProgramadaEnParte()));
}

void SesionPlaca::Descarta(const QString& mensaje, bool sigueConectada)
{
    const QString ip = datos_.value(QStringLiteral("ip")).toString();
    fase_ = Fase::EsperandoConexion;
    silencio_.Detiene();
    ajenaSaliendo_ = sigueConectada;
    descarte_ = mensaje;
    datos_ = QJsonObject();
    conectadaMs_ = -1;
    ultimoIndice_.clear();
    lineasDesdeEnvio_ = 0;
    // La ventana de espera de esa conexión ya arrancó su identificación: la
    // siguiente necesita la suya, con la cuenta desde cero.
    p_.espera->CierraEsperaPlaca();
    emit ConexionDescartada(
        QStringLiteral("Se descarta la conexión de %1, que no se identificó como placa; se sigue esperando.").arg(ip));
}

void SesionPlaca::TerminaSinPlaca(const QString& mensaje)
{
    // Si solo llegó algo que no se identificó, lo que le pasó a eso es el resultado.
    if (!descarte_.isEmpty())
        Termina(SalidaEscrituraFallida, descarte_);
    else if (!ajenas_.isEmpty())
        // La placa que vino no es la elegida: no se la atiende como si lo fuera.
        Termina(SalidaSinPlaca,
                mensaje
                    + QStringLiteral(" Solo se conectó %1, que no es la pedida (%2); para atender a la que "
                                     "llegue, use --cualquiera.")
                          .arg(ajenas_.join(QStringLiteral(", ")), encargo_.macPedida));
    else
        Termina(SalidaSinPlaca, mensaje);
}

void SesionPlaca::AlEnviar(const QString& indice)
{
    if (fase_ == Fase::Terminada || fase_ == Fase::EsperandoConexion)
        return;
    ultimoIndice_ = indice;
    lineasDesdeEnvio_ = 0;
    // La prueba de una red tarda lo que tarda la placa en probarla.
    const bool prueba = indice == QLatin1String("062") || indice == QLatin1String("063");
    // La búsqueda de redes, lo que dura su cuenta atrás: la juzga ese plazo.
    const bool escaneo = indice == QLatin1String("047");
    silencio_.PonIntervalo(encargo_.esperaRespuestaMs + (prueba ? p_.ajustes.Entero(Clave::PruebaWifiMs) : 0)
                           + (escaneo ? p_.ajustes.Entero(Clave::EscaneoWifiMs) : 0));
    silencio_.Inicia();
}

void SesionPlaca::VenceSilencio()
{
    if (fase_ == Fase::Terminada || fase_ == Fase::EsperandoConexion)
        return;
    // Una escritura sin confirmar la juzga su propio plazo, con su mensaje.
    if (p_.confirmacion->FTimerAck.Activo()) {
        silencio_.PonIntervalo(p_.confirmacion->FTimerAck.Intervalo());
        silencio_.Inicia();
        return;
    }
    const QString segundos = TextoSegundos(encargo_.esperaRespuestaMs / 1000.0);
    QString mensaje;
    if (ultimoIndice_.isEmpty())
        mensaje = QStringLiteral("La placa se conectó pero no empezó la identificación.");
    else if (lineasDesdeEnvio_ > 0)
        mensaje = QStringLiteral("La placa contestó al parámetro %1 con tramas que no se entienden: se da por perdida.")
                      .arg(ultimoIndice_);
    else
        mensaje = QStringLiteral("La placa no contestó al parámetro %1 en %2: se da por perdida.").arg(ultimoIndice_, segundos);
    // Lo que no contesta la identificación puede no ser una placa (un
    // escáner, otro equipo): se deja y se atiende a la siguiente.
    if (fase_ == Fase::Identificando) {
        Descarta(mensaje, true);
        return;
    }
    // El núcleo no tiene plazo para una lectura: lo que estaba haciendo queda
    // anotado como no terminado, con este motivo.
    p_.operaciones->InterrumpeEnCurso(mensaje);
    Termina(SalidaEscrituraFallida, mensaje);
}

// --- Revisión del estado -------------------------------------------------------

void SesionPlaca::PideRevision()
{
    // Se revisa cuando el núcleo termina lo que está haciendo, nunca en medio
    // de un manejador.
    if (revision_ != 0 || fase_ == Fase::Terminada)
        return;
    revision_ = p_.reloj.Programa(0, [this] {
        revision_ = 0;
        Revisa();
    });
}

void SesionPlaca::Revisa()
{
    switch (fase_) {
    case Fase::Identificando:
        if (p_.cadena.VerificacionHecha && !p_.cadena.Leyendo_Tarjeta)
            IdentificacionHecha();
        break;
    case Fase::Trabajando:
        if (globalEnCurso_)
            RevisaGlobal();
        break;
    case Fase::EsperandoConexion:
    case Fase::Terminada:
        break;
    }
}

void SesionPlaca::IdentificacionHecha()
{
    const QString modelo = p_.Campo(Control::ModeloPlaca);
    datos_.insert(QStringLiteral("mac"), p_.placa.Mac_Add);
    datos_.insert(QStringLiteral("modelo"), modelo);
    datos_.insert(QStringLiteral("firmware"), p_.placa.VersionFirmware);
    datos_.insert(QStringLiteral("serie"), p_.placa.Serie);
    if (!encargo_.macPedida.isEmpty() && !MismaMac(p_.placa.Mac_Add, encargo_.macPedida)) {
        vista_.Mensaje(QStringLiteral("Se conectó la placa %1, que no es la pedida (%2): se desconecta y se sigue "
                                      "esperando.")
                           .arg(DePlaca(p_.placa.Mac_Add), encargo_.macPedida));
        if (!ajenas_.contains(p_.placa.Mac_Add))
            ajenas_.append(p_.placa.Mac_Add);
        fase_ = Fase::EsperandoConexion;
        silencio_.Detiene();
        ajenaSaliendo_ = true;
        datos_ = QJsonObject();
        conectadaMs_ = -1;
        emit PlacaAjena();
        return;
    }
    if (!p_.cadena.Autorizado) {
        Termina(SalidaCodigoRechazado,
                QStringLiteral("La placa %1 rechazó el código de verificación: indique el correcto con --codigo%2.")
                    .arg(DePlaca(p_.placa.Mac_Add),
                         encargo_.configuracionDeMac ? QStringLiteral(" o en la columna CODIGO ACTUAL del plan") : QString()));
        return;
    }
    emit Hito(QStringLiteral("Placa %1, MAC %2, firmware %3, serie %4: código de verificación correcto.")
                  .arg(DePlaca(modelo), DePlaca(p_.placa.Mac_Add), DePlaca(p_.placa.VersionFirmware), DePlaca(p_.placa.Serie)));
    if (!EsModeloConocido(modelo)) {
        Termina(SalidaEscrituraFallida, QStringLiteral("La placa contestó un modelo desconocido: \"%1\".").arg(DePlaca(modelo)));
        return;
    }
    fase_ = Fase::Trabajando;
    Trabaja();
}

void SesionPlaca::Trabaja()
{
    vista_.OlvidaIncidencias();
    switch (encargo_.trabajo) {
    case Trabajo::Leer:
        archivo_ = encargo_.archivo;
        p_.operaciones->PonArchivo(QFileInfo(archivo_).absoluteFilePath());
        vista_.Contesta(QStringLiteral("¿Desea Leer todo el equipo?"), true);
        p_.globales->IniciaLecturaGlobal();
        globalEnCurso_ = p_.cadena.global;
        if (!globalEnCurso_)
            ExplicaQueNoArranco(SalidaEscrituraFallida);
        break;
    case Trabajo::Programar:
        EmpiezaProgramacion();
        break;
    case Trabajo::Comparar:
        EmpiezaComparacion();
        break;
    case Trabajo::Fabrica:
        // La pregunta la contesta --si, sin el cual la orden no llega aquí.
        p_.fabrica->ReinicioFabrica();
        globalEnCurso_ = p_.cadena.global;
        if (!globalEnCurso_)
            ExplicaQueNoArranco(SalidaEscrituraFallida);
        break;
    case Trabajo::WifiEscanear:
        EmpiezaEscaneo();
        break;
    case Trabajo::WifiProbar:
        EmpiezaPrueba();
        break;
    }
}

void SesionPlaca::EmpiezaProgramacion()
{
    const QString modeloPlaca = p_.Campo(Control::ModeloPlaca);
    archivo_ = encargo_.archivo;
    std::shared_ptr<const Formulario> registro;
    if (encargo_.configuracionDeMac) {
        QString motivo;
        const ConfiguracionLote c = encargo_.configuracionDeMac(p_.placa.Mac_Add, &motivo);
        if (c.archivo.isEmpty()) {
            Termina(kFueraDelPlan, motivo);
            return;
        }
        archivo_ = c.archivo;
        registro = c.registro;
    }
    datos_.insert(QStringLiteral("archivo"), QFileInfo(archivo_).absoluteFilePath());
    p_.operaciones->PonArchivo(QFileInfo(archivo_).absoluteFilePath());
    if (registro) {
        // Ya leída y revisada antes de llamar a las placas: solo falta ver
        // que sea de este modelo y pasarla a los campos de esta placa.
        const QString modeloArchivo = registro->Texto(Control::ModeloPlaca);
        if (!modeloArchivo.isEmpty() && modeloArchivo != modeloPlaca) {
            Termina(SalidaArchivo, MensajeOtroModelo(archivo_, modeloArchivo, modeloPlaca));
            return;
        }
        CopiaConfiguracion(*registro, p_.form);
        Programa();
        return;
    }
    const RevisionQrl r = RevisaArchivoQrl(archivo_);
    if (!r.ok) {
        Termina(SalidaArchivo, r.mensaje);
        return;
    }
    if (!r.modelo.isEmpty() && r.modelo != modeloPlaca) {
        Termina(SalidaArchivo, MensajeOtroModelo(archivo_, r.modelo, modeloPlaca));
        return;
    }
    EsperaClave(AlmacenClave::Uso::Leer, [this] { CargaYPrograma(); });
}

void SesionPlaca::CargaYPrograma()
{
    const EstadoArchivo carga = p_.archivo->CargaConfiguracion(archivo_);
    if (!carga.ok) {
        Termina(SalidaArchivo, carga.mensaje);
        return;
    }
    // Programar contraseñas vacías creyendo que estaban en el archivo dejaría
    // la placa sin red: mejor no empezar.
    if (carga.secretosIlegibles > 0) {
        Termina(SalidaArchivo, carga.mensaje + QStringLiteral(" No se programa la placa."));
        return;
    }
    Programa();
}

void SesionPlaca::Programa()
{
    if (encargo_.soloDiferencias) {
        // Los campos se revisan como para programarlo todo, antes de leer: un
        // archivo que no sirve no debe costar la lectura de la placa.
        vista_.OlvidaIncidencias();
        if (!p_.globales->CompruebaCampos()) {
            ExplicaQueNoArranco(SalidaArchivo);
            return;
        }
        emit Hito(QStringLiteral("Leyendo la placa para escribir solo lo que difiere de \"%1\"...").arg(Nativa(archivo_)));
        Compara(Comparacion::AntesDeEscribir, p_.form);
        return;
    }
    emit Hito(QStringLiteral("Programando la placa con \"%1\"...").arg(Nativa(archivo_)));
    vista_.Contesta(QStringLiteral("¿Desea Programar todo el equipo?"), true);
    vista_.OlvidaIncidencias();
    p_.globales->IniciaEscrituraGlobal();
    globalEnCurso_ = p_.cadena.global;
    if (!globalEnCurso_)
        ExplicaQueNoArranco(SalidaArchivo);
}

void SesionPlaca::EsperaClave(AlmacenClave::Uso uso, std::function<void()> sigue)
{
    // Si el almacén aún no contestó (quizá pide desbloquearse), la placa no
    // cuenta como callada mientras tanto: no se le está pidiendo nada.
    AlmacenClave& almacen = p_.archivo->Almacen();
    almacen.Prepara(uso);
    if (!almacen.EstaLista(uso)) {
        silencio_.Detiene();
        almacen.AvisaSiTarda(uso, this, [this] {
            emit Hito(QStringLiteral("Esperando al almacén de claves del escritorio (desbloquéelo si lo pide)..."));
        });
    }
    almacen.CuandoLista(uso, this, [this, sigue = std::move(sigue)] {
        if (fase_ != Fase::Terminada)
            sigue();
    });
}

void SesionPlaca::ExplicaQueNoArranco(int codigoCampos)
{
    const QString campo = DescribeCampo(vista_.UltimoFoco());
    if (!vista_.PreguntaSinContestar().isEmpty()) {
        QString texto = QStringLiteral("La programación pregunta \"%1\"").arg(vista_.PreguntaSinContestar());
        if (!campo.isEmpty())
            texto += QStringLiteral(" por el campo ") + campo;
        Termina(SalidaUso, texto + QStringLiteral(": contéstela con --si o complete el campo. No se envió nada."));
        return;
    }
    QString texto = vista_.UltimoMensaje();
    if (texto.isEmpty())
        texto = QStringLiteral("La secuencia no arrancó (%1).").arg(p_.form.Estado(1).trimmed());
    if (!campo.isEmpty()) {
        if (!texto.endsWith(u'.') && !texto.endsWith(u'!'))
            texto += u'.';
        texto += QStringLiteral(" Campo ") + campo + QLatin1Char('.');
    }
    if (codigoCampos == SalidaArchivo && !archivo_.isEmpty())
        texto = QStringLiteral("El archivo \"%1\" no sirve para programar: ").arg(Nativa(archivo_)) + texto;
    Termina(codigoCampos, texto + QStringLiteral(" No se envió nada."));
}

void SesionPlaca::RevisaGlobal()
{
    if (p_.cadena.global)
        return;
    globalEnCurso_ = false;
    const QString accion = p_.form.Estado(1);
    if (accion == kNinguna) {
        TerminaGlobal();
    } else if (accion == kNoConfirmada) {
        QString texto = vista_.UltimoMensaje();
        if (texto.isEmpty())
            texto = accion.trimmed();
        Termina(SalidaEscrituraFallida, texto);
    } else if (accion.startsWith(kBloqueada)) {
        Termina(SalidaCodigoRechazado, QStringLiteral("La placa quedó bloqueada: código de verificación incorrecto."));
    } else {
        Termina(SalidaEscrituraFallida, QStringLiteral("La secuencia se cortó: %1.").arg(accion.trimmed()));
    }
}

void SesionPlaca::TerminaGlobal()
{
    switch (encargo_.trabajo) {
    case Trabajo::Leer:
        EsperaClave(AlmacenClave::Uso::Escribir, [this] {
            const EstadoArchivo e = p_.archivo->GuardaConfiguracion(archivo_);
            datos_.insert(QStringLiteral("archivo"), QFileInfo(archivo_).absoluteFilePath());
            // Lo que la placa mandó y no se pudo guardar tal cual no se calla.
            Termina(e.ok && e.sinGuardar.isEmpty() ? SalidaHecho : SalidaArchivo, e.mensaje);
        });
        break;
    case Trabajo::Programar:
        if (encargo_.verificar) {
            Verifica();
            break;
        }
        Termina(SalidaHecho, QStringLiteral("Placa %1 programada con \"%2\".").arg(DePlaca(p_.placa.Mac_Add), Nativa(archivo_)));
        break;
    case Trabajo::Comparar:
        break;
    case Trabajo::Fabrica:
        Termina(SalidaHecho, QStringLiteral("Placa %1 devuelta a valores de fábrica.").arg(DePlaca(p_.placa.Mac_Add)));
        break;
    case Trabajo::WifiEscanear:
    case Trabajo::WifiProbar:
        break;
    }
}

// --- Comparar y verificar ---------------------------------------------------------

void SesionPlaca::EmpiezaComparacion()
{
    archivo_ = encargo_.archivo;
    datos_.insert(QStringLiteral("archivo"), QFileInfo(archivo_).absoluteFilePath());
    // El historial anota la comparación con el archivo con que se hizo.
    p_.operaciones->PonArchivo(QFileInfo(archivo_).absoluteFilePath());
    // Un archivo de otra placa o de otro modelo no es un error aquí: la
    // comparación lo dice antes que nada.
    const RevisionQrl r = RevisaArchivoQrl(archivo_);
    if (!r.ok) {
        Termina(SalidaArchivo, r.mensaje);
        return;
    }
    EsperaClave(AlmacenClave::Uso::Leer, [this] { LeeArchivoYCompara(); });
}

void SesionPlaca::LeeArchivoYCompara()
{
    delArchivo_ = std::make_unique<Formulario>();
    const EstadoArchivo lectura = p_.archivo->LeeConfiguracion(archivo_, *delArchivo_);
    if (!lectura.ok) {
        Termina(SalidaArchivo, lectura.mensaje);
        return;
    }
    // Una contraseña que no se pudo recuperar saldría "distinta" sin serlo.
    if (lectura.secretosIlegibles > 0) {
        Termina(SalidaArchivo, lectura.mensaje + QStringLiteral(" No se compara."));
        return;
    }
    emit Hito(QStringLiteral("Leyendo la placa para compararla con \"%1\"...").arg(Nativa(archivo_)));
    Compara(Comparacion::Archivo, *delArchivo_);
}

void SesionPlaca::Verifica()
{
    emit Hito(QStringLiteral("Leyendo la placa para verificar lo que guardó..."));
    vista_.OlvidaIncidencias();
    p_.operaciones->MarcaVerificacion();
    Compara(Comparacion::Verificacion, p_.form);
}

void SesionPlaca::Compara(Comparacion para, const Formulario& configuracion)
{
    comparacion_ = para;
    p_.comparador->Compara(configuracion);
}

void SesionPlaca::GuardaDiferencias()
{
    QJsonArray lista;
    for (const ParametroComparado& d : p_.comparador->Resultado().Diferencias())
        lista.append(JsonDiferencia(d));
    datos_.insert(QStringLiteral("diferencias"), lista);
}

void SesionPlaca::AlTerminarComparacion(bool hecha, const QString& motivo)
{
    if (fase_ != Fase::Trabajando || comparacion_ == Comparacion::Ninguna)
        return;
    const Comparacion para = comparacion_;
    comparacion_ = Comparacion::Ninguna;
    if (!hecha) {
        Termina(SalidaEscrituraFallida, motivo);
        return;
    }
    const ResultadoComparacion& r = p_.comparador->Resultado();
    const QList<ParametroComparado> distintas = r.Diferencias();
    const QString mac = DePlaca(p_.placa.Mac_Add);
    switch (para) {
    case Comparacion::Archivo:
        GuardaDiferencias();
        if (distintas.isEmpty())
            Termina(SalidaHecho, QStringLiteral("La placa %1 tiene los valores de \"%2\".").arg(mac, Nativa(archivo_)));
        else
            Termina(SalidaDiferencias,
                    QStringLiteral("La placa %1 no tiene los valores de \"%2\": %3 diferencia(s).")
                        .arg(mac, Nativa(archivo_))
                        .arg(distintas.size()));
        break;
    case Comparacion::AntesDeEscribir: {
        const QStringList indices = r.IndicesDistintos();
        if (indices.isEmpty()) {
            Termina(SalidaHecho,
                    QStringLiteral("La placa %1 ya tiene los valores de \"%2\": no se envió nada.").arg(mac, Nativa(archivo_)));
            break;
        }
        QStringList nombres;
        for (const ParametroComparado& d : distintas)
            nombres.append(d.Nombre());
        emit Hito(QStringLiteral("%1 parámetro(s) distintos (%2): enviándolos...").arg(indices.size()).arg(nombres.join(u", ")));
        vista_.OlvidaIncidencias();
        // Cuando el último paso de la lectura acabe de cerrar su cadena.
        envioDiferido_ = p_.reloj.Programa(0, [this, indices] {
            envioDiferido_ = 0;
            if (fase_ == Fase::Trabajando)
                p_.diferencias->Envia(indices);
        });
        break;
    }
    case Comparacion::Verificacion: {
        GuardaDiferencias();
        if (distintas.isEmpty()) {
            Termina(SalidaHecho,
                    QStringLiteral("Placa %1 programada con \"%2\" y verificada: guarda todos los valores.")
                        .arg(mac, Nativa(archivo_)));
            break;
        }
        QStringList nombres;
        for (const ParametroComparado& d : distintas)
            nombres.append(QStringLiteral("%1 (%2)").arg(d.indice, d.Nombre()));
        Termina(SalidaDiferencias,
                QStringLiteral("La placa %1 confirmó la escritura y no guarda el valor de: %2.")
                    .arg(mac, nombres.join(QStringLiteral(", "))));
        break;
    }
    case Comparacion::Ninguna:
        break;
    }
}

void SesionPlaca::AlTerminarDiferencias(bool hecho, const QString& motivo)
{
    if (fase_ != Fase::Trabajando || encargo_.trabajo != Trabajo::Programar)
        return;
    if (!hecho) {
        // El aviso de la confirmación de escrituras ya dice cuál y en cuánto.
        const QString dicho = vista_.UltimoMensaje();
        Termina(SalidaEscrituraFallida, p_.form.Estado(1) == kNoConfirmada && !dicho.isEmpty() ? dicho : motivo);
        return;
    }
    if (encargo_.verificar) {
        Verifica();
        return;
    }
    Termina(SalidaHecho,
            QStringLiteral("Placa %1 programada con \"%2\": %3 parámetro(s) distintos enviados.")
                .arg(DePlaca(p_.placa.Mac_Add), Nativa(archivo_))
                .arg(p_.diferencias->Confirmados().size()));
}

// --- WiFi -----------------------------------------------------------------------

void SesionPlaca::EmpiezaEscaneo()
{
    const QString modelo = p_.Campo(Control::ModeloPlaca);
    if (!EsModeloWifi(modelo)) {
        Termina(SalidaUso, QStringLiteral("La placa %1 no tiene WiFi.").arg(DePlaca(modelo)));
        return;
    }
    emit Hito(QStringLiteral("Buscando redes Wifi..."));
    // "Buscar Redes" de la ficha. Vacía la lista antes de pedir: solo cuenta
    // la lista que llega después, con la respuesta de la placa.
    p_.wifi->BuscaRedes();
    conexiones_ << connect(p_.wifi.get(), &RedesWifi::RedesCambiadas, this, &SesionPlaca::AlRecibirRedes);
    // La cuenta atrás de "Buscar Redes" es el plazo de la búsqueda: cuando
    // vuelve a habilitarlo con 047 aún esperado, la placa no contestó.
    conexiones_ << connect(&p_.form, &Formulario::Cambiado, this, [this](const QString& control, Propiedad propiedad) {
        if (control == Control::BotonBuscarRedes && propiedad == Propiedad::Habilitado && p_.form.Habilitado(control)
            && p_.cadena.Variable_actual == QLatin1String("047"))
            VenceEscaneo();
    });
}

void SesionPlaca::VenceEscaneo()
{
    if (fase_ != Fase::Trabajando || encargo_.trabajo != Trabajo::WifiEscanear)
        return;
    const QString segundos = TextoSegundos(p_.ajustes.Entero(Clave::EscaneoWifiMs) / 1000.0);
    Termina(SalidaEscrituraFallida, QStringLiteral("La placa no contestó la búsqueda de redes WiFi en %1.").arg(segundos));
}

void SesionPlaca::AlRecibirRedes()
{
    if (fase_ != Fase::Trabajando || encargo_.trabajo != Trabajo::WifiEscanear)
        return;
    QJsonArray redes;
    for (const RedWifi& r : p_.wifi->Redes())
        redes.append(QJsonObject{{QStringLiteral("ssid"), r.ssid}, {QStringLiteral("nivel"), r.nivel}});
    datos_.insert(QStringLiteral("redes"), redes);
    Termina(SalidaHecho, QStringLiteral("%1 red(es) Wifi.").arg(redes.size()));
}

void SesionPlaca::EmpiezaPrueba()
{
    const QString modelo = p_.Campo(Control::ModeloPlaca);
    if (!EsModeloWifi(modelo)) {
        Termina(SalidaUso, QStringLiteral("La placa %1 no tiene WiFi.").arg(DePlaca(modelo)));
        return;
    }
    const QString indice = encargo_.redWifi == 2 ? QStringLiteral("063") : QStringLiteral("062");
    etiquetaPrueba_ = encargo_.redWifi == 2 ? Control::EtiquetaPruebaWifi2 : Control::EtiquetaPruebaWifi1;
    datos_.insert(QStringLiteral("red"), encargo_.redWifi);
    emit Hito(QStringLiteral("Probando la red Wifi %1 guardada en la placa...").arg(encargo_.redWifi));
    p_.wifi->ProbarRedWifi(indice);
}

void SesionPlaca::AlCambiarPrueba()
{
    if (fase_ != Fase::Trabajando || encargo_.trabajo != Trabajo::WifiProbar)
        return;
    const QString texto = p_.Campo(etiquetaPrueba_);
    if (texto.isEmpty() || texto == kProbando)
        return;
    const QString resultado = ResultadoDePrueba(texto);
    datos_.insert(QStringLiteral("resultado"), resultado);
    datos_.insert(QStringLiteral("texto"), texto);
    // Sin respuesta en el plazo de la prueba es una placa que no contesta; una
    // respuesta que no es OK es una prueba que no pasó.
    int codigo = SalidaHecho;
    if (resultado.isEmpty())
        codigo = SalidaEscrituraFallida;
    else if (resultado.compare(QLatin1String("OK"), Qt::CaseInsensitive) != 0)
        codigo = SalidaPruebaFallida;
    Termina(codigo, QStringLiteral("Prueba red Wifi %1: %2").arg(encargo_.redWifi).arg(DePlaca(texto)));
}

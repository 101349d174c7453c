/*
 * Holds the flags of the request chain that is running against the connected board in a
 * CamposCadena, c_, and changes them only through named transitions. Each Inicia* first clears
 * LecturaAparte and EnviandoLista, either directly through DejaLoAparte or through
 * IniciaEscritura. It then sets the flags and counter for its kind and calls Avisa with the
 * matching ArranqueCadena last, so every flag is already set when Avisa runs. The Termina* methods
 * and Corta undo a chain's flags. A Variable_actual of "000" means no reply index is awaited.
 * Conecta, SeVaPlaca, Desconecta, Autoriza and Desautoriza handle the connection and authorisation
 * flags.
 */
#include "base/EstadoCadena.h"

#include "base/Registro.h"

// Because every Inicia* passes through here, IniciaLecturaGlobalAparte and IniciaEnvioLista set
// their own flag only after this call. Setting it before would be wiped out.
void EstadoCadena::DejaLoAparte()
{
    c_.LecturaAparte = false;
    c_.EnviandoLista = false;
}

// Every write starts here. Zeroing the count means CuentaConfirmacion only counts acknowledgements
// that belong to this chain.
void EstadoCadena::IniciaEscritura()
{
    DejaLoAparte();
    c_.Escribiendo = true;
    c_.ParametrosConfirmados = 0;
}

// Nothing caps this count. It goes back to 0 only in IniciaEscritura.
void EstadoCadena::CuentaConfirmacion() { ++c_.ParametrosConfirmados; }

// A new connection always starts unauthorised and unverified. Only Autoriza and
// MarcaVerificacionHecha set those flags again.
void EstadoCadena::Conecta()
{
    ANOTA_DETALLE(RegistroCadena, QStringLiteral("llega una placa: sin verificar ni autorizar"));
    c_.cliente_tarjeta = true;
    c_.Autorizado = false;
    c_.VerificacionHecha = false;
}

// EnviandoRedWifi is cleared whichever connection leaves. The other chain flags are cleared only
// when the leaving board was the one being served.
void EstadoCadena::SeVaPlaca(bool eraLaActiva)
{
    ANOTA_DETALLE(RegistroCadena,
                  eraLaActiva ? QStringLiteral("se va la placa atendida: su cadena termina")
                              : QStringLiteral("se va una placa que no era la atendida"));
    c_.EnviandoRedWifi = 0;
    if (eraLaActiva) {
        // La cadena que corría era de esa conexión y no va a seguir. Si la
        // lectura quedara en marcha, una placa que vuelve a llamar enseguida se
        // identificaría por el camino de la lectura global y nunca terminaría.
        c_.global = false;
        c_.LeerSoloFicha = false;
        c_.Variable_actual = QStringLiteral("000");
        DejaLoAparte();
    }
}

// Clears only the connection and authorisation flags. Chain flags stay as they are.
void EstadoCadena::Desconecta()
{
    ANOTA_DETALLE(RegistroCadena, QStringLiteral("ya no hay placa conectada"));
    c_.cliente_tarjeta = false;
    c_.Autorizado = false;
    c_.VerificacionHecha = false;
}

// Cleared again only by Conecta, Desconecta and Reinicia. Desautoriza leaves it set.
void EstadoCadena::MarcaVerificacionHecha() { c_.VerificacionHecha = true; }

void EstadoCadena::Autoriza()
{
    ANOTA_DETALLE(RegistroCadena, QStringLiteral("placa autorizada: las peticiones pasan"));
    c_.Autorizado = true;
}

void EstadoCadena::Desautoriza()
{
    ANOTA_DETALLE(RegistroCadena, QStringLiteral("placa bloqueada hasta que se dé el código de verificación correcto"));
    c_.Autorizado = false;
}

// Leaves Escribiendo, Leyendo_Tarjeta, ProgramaSoloFicha, Variable_actual and
// ParametrosConfirmados as they were.
void EstadoCadena::Reinicia()
{
    DejaLoAparte();
    c_.Contador_Variable = 0;
    c_.Cant_Datos = 0;
    c_.EnviandoRedWifi = 0;
    c_.cliente_tarjeta = false;
    c_.Boton_Individual = false;
    c_.global = false;
    c_.LeerSoloFicha = false;
    c_.Autorizado = false;
    c_.VerificacionHecha = false;
}

// Waits for index "016" at counter 0. Leyendo_Tarjeta stays true until TerminaIdentificacion.
void EstadoCadena::IniciaIdentificacion()
{
    ANOTA_DETALLE(RegistroCadena, QStringLiteral("arranca la identificación"));
    DejaLoAparte();
    c_.Escribiendo = false;
    c_.Variable_actual = QStringLiteral("016");
    c_.Contador_Variable = 0;
    // Antes de pedir: el control de envío solo deja pasar 016 si ya se está identificando.
    c_.Leyendo_Tarjeta = true;
    Avisa(ArranqueCadena::Identificacion);
}

void EstadoCadena::TerminaIdentificacion()
{
    ANOTA_DETALLE(RegistroCadena, QStringLiteral("termina la identificación"));
    c_.Leyendo_Tarjeta = false;
}

void EstadoCadena::IniciaLecturaGlobal()
{
    ANOTA_DETALLE(RegistroCadena, QStringLiteral("arranca la lectura global"));
    DejaLoAparte();
    c_.Escribiendo = false;
    c_.global = true;
    Avisa(ArranqueCadena::LecturaGlobal);
}

// Differs from IniciaLecturaGlobal only in setting LecturaAparte after DejaLoAparte has cleared
// it.
void EstadoCadena::IniciaLecturaGlobalAparte()
{
    ANOTA_DETALLE(RegistroCadena, QStringLiteral("arranca la lectura global a un registro aparte"));
    DejaLoAparte();
    c_.Escribiendo = false;
    c_.global = true;
    c_.LecturaAparte = true;
    Avisa(ArranqueCadena::LecturaAparte);
}

// Starts at index "001" with counter 0. It clears the individual and single-ficha write modes, so
// only the global steps run.
void EstadoCadena::IniciaEscrituraGlobal()
{
    ANOTA_DETALLE(RegistroCadena, QStringLiteral("arranca la programación global"));
    IniciaEscritura();
    c_.Boton_Individual = false;
    c_.ProgramaSoloFicha = false;
    c_.global = true;
    c_.Variable_actual = QStringLiteral("001");
    c_.Contador_Variable = 0;
    Avisa(ArranqueCadena::EscrituraGlobal);
}

// global is left untouched, so a ficha read inside a global read keeps the global path. With
// soloFicha false, a LeerSoloFicha that an earlier chain left set stays set.
void EstadoCadena::IniciaLecturaFicha(bool soloFicha)
{
    ANOTA_DETALLE(RegistroCadena,
                  QStringLiteral("arranca la lectura de una ficha%1").arg(soloFicha ? QStringLiteral(" (sola)") : QString()));
    DejaLoAparte();
    c_.Escribiendo = false;
    // Las fichas que la lectura global también recorre (Servidor, Ethernet,
    // NTP) se leen sin LeerSoloFicha: sus pasos miran si hay lectura global.
    if (soloFicha)
        c_.LeerSoloFicha = true;
    c_.Contador_Variable = 0;
    Avisa(ArranqueCadena::LecturaFicha);
}

// Unlike IniciaLecturaFicha, this forces global off and LeerSoloFicha on whatever the earlier
// state was.
void EstadoCadena::IniciaLecturaBus()
{
    ANOTA_DETALLE(RegistroCadena, QStringLiteral("arranca la lectura de la ficha Bus de Datos"));
    DejaLoAparte();
    c_.Escribiendo = false;
    c_.global = false;
    c_.LeerSoloFicha = true;
    c_.Contador_Variable = 0;
    Avisa(ArranqueCadena::LecturaBus);
}

void EstadoCadena::IniciaEscrituraFicha()
{
    ANOTA_DETALLE(RegistroCadena, QStringLiteral("arranca el envío de una ficha"));
    IniciaEscritura();
    c_.Boton_Individual = false;
    c_.global = false;
    c_.ProgramaSoloFicha = true;
    c_.Contador_Variable = 0;
    Avisa(ArranqueCadena::EscrituraFicha);
}

// Unlike IniciaEscrituraFicha, this leaves Boton_Individual and global as they were.
void EstadoCadena::IniciaEscrituraCelular()
{
    ANOTA_DETALLE(RegistroCadena, QStringLiteral("arranca el envío de la ficha Celular"));
    IniciaEscritura();
    c_.ProgramaSoloFicha = true;
    c_.Contador_Variable = 0;
    Avisa(ArranqueCadena::EscrituraCelular);
}

// The counter lets the send start partway through the sequence. IniciaEnvioIndividual(5) begins at
// Contador_Variable 5, not 0.
void EstadoCadena::IniciaEnvioIndividual(int contador)
{
    ANOTA_DETALLE(RegistroCadena, QStringLiteral("arranca el envío de un grupo de campos (paso %1)").arg(contador));
    IniciaEscritura();
    c_.Boton_Individual = true;
    c_.ProgramaSoloFicha = false;
    c_.global = false;
    c_.Contador_Variable = contador;
    Avisa(ArranqueCadena::EnvioIndividual);
}

void EstadoCadena::IniciaEnvioKeepAlive()
{
    ANOTA_DETALLE(RegistroCadena, QStringLiteral("arranca el envío del keep alive"));
    IniciaEscritura();
    c_.Boton_Individual = false;
    c_.ProgramaSoloFicha = false;
    c_.global = false;
    c_.Contador_Variable = 0;
    c_.Variable_actual = QStringLiteral("061");
    Avisa(ArranqueCadena::EnvioKeepAlive);
}

void EstadoCadena::IniciaEscaneoWifi()
{
    ANOTA_DETALLE(RegistroCadena, QStringLiteral("arranca el escaneo de redes WiFi"));
    DejaLoAparte();
    c_.Escribiendo = false;
    c_.Contador_Variable = 0;
    Avisa(ArranqueCadena::EscaneoWifi);
}

void EstadoCadena::IniciaPruebaWifi()
{
    ANOTA_DETALLE(RegistroCadena, QStringLiteral("arranca la prueba de una red WiFi"));
    DejaLoAparte();
    c_.Escribiendo = false;
    c_.global = false;
    c_.LeerSoloFicha = false;
    c_.Contador_Variable = 0;
    Avisa(ArranqueCadena::PruebaWifi);
}

// 0 in EnviandoRedWifi means no network is being sent. SeVaPlaca, Reinicia and the Termina*
// methods use that value to clear it.
void EstadoCadena::IniciaEnvioRedWifi(int red)
{
    ANOTA_DETALLE(RegistroCadena, QStringLiteral("arranca el envío de la red WiFi %1").arg(red));
    IniciaEscritura();
    c_.Boton_Individual = false;
    c_.ProgramaSoloFicha = false;
    c_.global = false;
    c_.Contador_Variable = 0;
    c_.EnviandoRedWifi = red;
    Avisa(ArranqueCadena::EnvioRedWifi);
}

void EstadoCadena::IniciaEnvioLista()
{
    ANOTA_DETALLE(RegistroCadena, QStringLiteral("arranca el envío de una lista de parámetros"));
    IniciaEscritura();
    c_.Boton_Individual = false;
    c_.ProgramaSoloFicha = false;
    c_.global = false;
    c_.LeerSoloFicha = false;
    c_.EnviandoRedWifi = 0;
    c_.Contador_Variable = 0;
    // Set after IniciaEscritura, because the DejaLoAparte inside it clears this flag.
    c_.EnviandoLista = true;
    Avisa(ArranqueCadena::EnvioLista);
}

// Leaves Variable_actual as it was. TerminaLecturaAparte also resets it to "000".
void EstadoCadena::TerminaGlobal()
{
    ANOTA_DETALLE(RegistroCadena, QStringLiteral("termina la secuencia global"));
    c_.LecturaAparte = false;
    c_.global = false;
    c_.Contador_Variable = 0;
}

void EstadoCadena::TerminaFichaBus(bool escritura)
{
    ANOTA_DETALLE(RegistroCadena,
                  escritura ? QStringLiteral("termina el envío de la ficha Bus de Datos")
                            : QStringLiteral("termina la lectura de la ficha Bus de Datos"));
    // The escritura argument picks which single-ficha flag is dropped. The other flag stays as it
    // was.
    if (escritura)
        c_.ProgramaSoloFicha = false;
    else
        c_.LeerSoloFicha = false;
    c_.Contador_Variable = 0;
}

void EstadoCadena::TerminaEnvioRedWifi()
{
    ANOTA_DETALLE(RegistroCadena, QStringLiteral("termina el envío de la red WiFi"));
    c_.EnviandoRedWifi = 0;
    c_.Contador_Variable = 0;
}

void EstadoCadena::TerminaEnvioLista()
{
    ANOTA_DETALLE(RegistroCadena, QStringLiteral("termina el envío de la lista de parámetros"));
    c_.EnviandoLista = false;
    c_.Contador_Variable = 0;
}

void EstadoCadena::TerminaLecturaAparte()
{
    ANOTA_DETALLE(RegistroCadena, QStringLiteral("termina la lectura aparte"));
    c_.LecturaAparte = false;
    c_.global = false;
    c_.Contador_Variable = 0;
    c_.Variable_actual = QStringLiteral("000");
}

// Clears EnviandoLista directly instead of through DejaLoAparte, so LecturaAparte is kept.
// Escribiendo and ParametrosConfirmados also keep their values.
void EstadoCadena::TerminaEscrituraSinConfirmar()
{
    ANOTA_DETALLE(RegistroCadena, QStringLiteral("la cadena se corta: escritura sin confirmar"));
    c_.EnviandoLista = false;
    c_.EnviandoRedWifi = 0;
    c_.global = false;
    c_.ProgramaSoloFicha = false;
    c_.Boton_Individual = false;
    c_.Contador_Variable = 0;
    // Ningún ACK trae este índice: uno tardío ya no se acepta.
    c_.Variable_actual = QStringLiteral("000");
}

namespace {
// Ninguna cadena sigue: lo que comparten un bloqueo y "Detener".
void SueltaModos(CamposCadena& c)
{
    c.global = false;
    c.LeerSoloFicha = false;
    c.ProgramaSoloFicha = false;
    c.Boton_Individual = false;
    c.EnviandoRedWifi = 0;
}
}  // namespace

// Unlike Corta, this keeps Contador_Variable and Variable_actual.
void EstadoCadena::TerminaPorBloqueo()
{
    ANOTA_DETALLE(RegistroCadena, QStringLiteral("la cadena se corta: petición bloqueada por el código de verificación"));
    DejaLoAparte();
    SueltaModos(c_);
}

// Same effect as Corta, with Escribiendo kept. TerminaPorUsuario also clears Escribiendo.
void EstadoCadena::TerminaPorValorIntransmisible() { Corta(QStringLiteral("el enlace no envió la petición")); }

void EstadoCadena::TerminaPorUsuario()
{
    Corta(QStringLiteral("la detuvo el usuario"));
    c_.Escribiendo = false;
}

// Lo mismo que deja un bloqueo, sin anotar un bloqueo que no hubo, y sin
// nada que esperar.
void EstadoCadena::Corta(const QString& motivo)
{
    ANOTA_DETALLE(RegistroCadena, QStringLiteral("la cadena se corta: ") + motivo);
    DejaLoAparte();
    SueltaModos(c_);
    c_.Contador_Variable = 0;
    c_.Variable_actual = QStringLiteral("000");
}

// The index of the reply being waited for. "000" is the value that stands for none.
void EstadoCadena::Espera(const QString& indice) { c_.Variable_actual = indice; }

void EstadoCadena::NoEsperaNada() { c_.Variable_actual = QStringLiteral("000"); }

void EstadoCadena::AvanzaContador() { ++c_.Contador_Variable; }

// Unlike AvanzaContador, this jumps to any step. Nothing here checks n.
void EstadoCadena::PonContador(int n) { c_.Contador_Variable = n; }

void EstadoCadena::QuitaLeerSoloFicha() { c_.LeerSoloFicha = false; }

void EstadoCadena::QuitaProgramaSoloFicha() { c_.ProgramaSoloFicha = false; }

void EstadoCadena::QuitaBotonIndividual() { c_.Boton_Individual = false; }

// PasoGlobal counts up from 0 through CuentaPasoGlobal. Nothing here stops it at total.
void EstadoCadena::IniciaCuentaGlobal(int total)
{
    ANOTA_DETALLE(RegistroCadena, QStringLiteral("la secuencia global tiene %1 pasos").arg(total));
    c_.PasoGlobal = 0;
    c_.TotalGlobal = total;
}

void EstadoCadena::CuentaPasoGlobal() { ++c_.PasoGlobal; }

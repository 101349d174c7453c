/*
 * Describes each board parameter by its three-digit index: tab, description, form field and
 * alternate radio, conversion, empty-value rule, families and, for read-only entries, the
 * DatosPlaca identity name. The list is built once into a static, and BuscaParametro searches it
 * linearly; every function below starts from that search. Writing goes EnviaParametro →
 * ValorParaPlaca → ValorEnCable, which turns form values into wire text such as "ON"/"OFF",
 * "SIA"/"TALMO", "NULL" or "0000". Reading goes GuardaDesdePlaca → PonValorEnRegistro, which with
 * escrito set also replays written values into a form. The Keep Alive is floored at
 * KEEPALIVE_MINIMO, both in the form and on the wire.
 */
#include "params/Catalogo.h"

#include "base/Controles.h"
#include "link/EnlacePlaca.h"
#include "params/ModelosPlaca.h"

#include <QHash>

namespace {
using C = Conversion;
using V = Vacio;
// Family bits. ExisteEnModelo treats E as present on every model and checks W, Cel and D against
// the model code.
constexpr unsigned E = FamiliaE, W = FamiliaW, Cel = FamiliaC, D = FamiliaD;

// The descriptions carry accented text, hence the UTF-8 decoding.
QString L(const char* s) { return QString::fromUtf8(s); }

// A writable entry: soloLectura is false and there is no identity name. The alternate field is
// given only for the protocol radios 033–035.
Parametro P(const char* indice, QLatin1String ficha, const char* significado, QLatin1String campo, Conversion conv, Vacio vacio,
            unsigned familias, QLatin1String alterno = {})
{
    return Parametro{L(indice), ficha, L(significado), campo, alterno, conv, vacio, familias, false};
}

// Sin campo: el valor solo queda en la identidad de la placa o lo atiende su ficha.
Parametro RO(const char* indice, QLatin1String ficha, const char* significado, QLatin1String campo, Conversion conv,
             unsigned familias, const char* identidad = "")
{
    // Read-only entries are never sent, because ValorEnCable checks soloLectura. A non-empty
    // identity name selects the DatosPlaca member that GuardaDesdePlaca fills.
    return Parametro{L(indice), ficha, L(significado), campo, QString(), conv, V::Ninguna, familias, true, L(identidad)};
}

// Indices that are not listed (023–025, 043, 044, 050–052) make BuscaParametro return null. They
// are then never sent, and MotivoSinValor says the board lacks them. The list is not in index
// order (026 follows 022 and 061 follows 060); this matters only to code that walks the list.
QList<Parametro> ArmaCatalogo()
{
    QList<Parametro> t = {
        P("001", Control::FichaServidor, "servidor principal, nombre o dirección IP", Control::Servidor1, C::Texto, V::Ninguna,
          E),
        P("002", Control::FichaServidor, "puerto del servidor principal", Control::Puerto1, C::Texto, V::Ninguna, E),
        P("003", Control::FichaServidor, "servidor de respaldo, nombre o dirección IP", Control::Servidor2, C::Texto,
          V::NullAmbos, E),
        P("004", Control::FichaServidor, "puerto del servidor de respaldo", Control::Puerto2, C::Texto, V::CerosEscritura, E),
        P("005", Control::FichaServidor, "servidor alternativo, nombre o dirección IP", Control::Servidor3, C::Texto,
          V::NullAmbos, E),
        P("006", Control::FichaServidor, "puerto del servidor alternativo", Control::Puerto3, C::Texto, V::CerosEscritura, E),
        P("007", Control::FichaEthernet, "dirección por DHCP", Control::MarcaDhcp, C::Dhcp, V::Ninguna, E),
        P("008", Control::FichaEthernet, "dirección IP fija", Control::DireccionIp, C::Texto, V::Ninguna, E),
        P("009", Control::FichaEthernet, "puerta de enlace", Control::PuertaEnlace, C::Texto, V::Ninguna, E),
        P("010", Control::FichaEthernet, "DNS principal", Control::DnsPrincipal, C::Texto, V::Ninguna, E),
        P("011", Control::FichaEthernet, "DNS secundario", Control::DnsSecundario, C::Texto, V::Ninguna, E),
        P("012", Control::FichaEthernet, "máscara de subred", Control::MascaraSubred, C::Texto, V::Ninguna, E),
        P("013", Control::FichaNtp, "servidor de tiempo", Control::ServidorTiempo, C::Texto, V::Ninguna, E),
        P("014", Control::FichaNtp, "zona horaria como desfase de UTC", Control::ZonaHoraria, C::ZonaHoraria, V::Ninguna, E),
        P("015", Control::FichaCuenta, "número de cuenta", Control::Cuenta, C::Texto, V::Ninguna, E),
        P("016", Control::FichaCuenta, "código de acceso de programación", Control::CodigoVerificacion, C::CodigoAcceso,
          V::Ninguna, E),
        RO("017", Control::FichaPlaca, "código de modelo", Control::ModeloPlaca, C::Identidad, E, "ModeloTarjeta"),
        RO("018", Control::FichaPlaca, "versión de firmware", {}, C::Identidad, E, "VersionFirmware"),
        RO("019", Control::FichaPlaca, "servidor informado por la placa", {}, C::Identidad, E, "ServidorVigia"),
        RO("020", Control::FichaPlaca, "puerto del servidor informado", {}, C::Identidad, E, "PuertoVigia"),
        RO("021", Control::FichaPlaca, "número de serie", Control::SerieQuorel, C::Identidad, E, "Serie"),
        RO("022", Control::FichaPlaca, "dirección MAC del puerto LAN", Control::MacPlaca, C::Identidad, E, "Mac_Add"),
        P("026", Control::FichaCuenta, "la partición 1 siempre reporta con esta cuenta", Control::MarcaCuentaParticion1,
          C::Interruptor, V::Ninguna, E),
        P("027", Control::FichaCelular, "APN 1", Control::Apn1, C::Texto, V::NullLectura, Cel),
        P("028", Control::FichaCelular, "usuario del APN 1", Control::UsuarioApn1, C::Texto, V::NullAmbos, Cel),
        P("029", Control::FichaCelular, "contraseña del APN 1", Control::ClaveApn1, C::Texto, V::NullAmbos, Cel),
        P("030", Control::FichaCelular, "APN 2", Control::Apn2, C::Texto, V::NullAmbos, Cel),
        P("031", Control::FichaCelular, "usuario del APN 2", Control::UsuarioApn2, C::Texto, V::NullAmbos, Cel),
        P("032", Control::FichaCelular, "contraseña del APN 2", Control::ClaveApn2, C::Texto, V::NullAmbos, Cel),
        P("033", Control::FichaServidor, "protocolo del servidor principal", Control::RadioSia1, C::Protocolo, V::Ninguna, E,
          Control::RadioKorva1),
        P("034", Control::FichaServidor, "protocolo del servidor de respaldo", Control::RadioSia2, C::Protocolo, V::Ninguna, E,
          Control::RadioKorva2),
        P("035", Control::FichaServidor, "protocolo del servidor alternativo", Control::RadioSia3, C::Protocolo, V::Ninguna, E,
          Control::RadioKorva3),
        RO("036", Control::FichaPlaca, "número de serie del protocolo KORVA", Control::SerieKorva, C::Identidad, E),
        P("037", Control::FichaEntradas, "código de reporte de la entrada 1", Control::CodigoReporteEntrada1, C::Texto,
          V::Ninguna, E),
        P("038", Control::FichaEntradas, "código de reporte de la entrada 2", Control::CodigoReporteEntrada2, C::Texto,
          V::Ninguna, E),
        P("039", Control::FichaEntradas, "partición de la entrada 1", Control::ParticionEntrada1, C::Texto, V::Ninguna, E),
        P("040", Control::FichaEntradas, "partición de la entrada 2", Control::ParticionEntrada2, C::Texto, V::Ninguna, E),
        P("041", Control::FichaEntradas, "zona de la entrada 1", Control::ZonaEntrada1, C::Texto, V::Ninguna, E),
        P("042", Control::FichaEntradas, "zona de la entrada 2", Control::ZonaEntrada2, C::Texto, V::Ninguna, E),
        P("045", Control::FichaWifi, "SSID de la red principal", Control::Ssid1, C::Texto, V::NullAmbos, W),
        P("046", Control::FichaWifi, "contraseña de la red principal", Control::ClaveWifi1, C::Texto, V::NullAmbos, W),
        RO("047", Control::FichaWifi, "redes que ve la placa", {}, C::Especial, W),
        P("048", Control::FichaWifi, "SSID de la red secundaria", Control::Ssid2, C::Texto, V::NullAmbos, W),
        P("049", Control::FichaWifi, "contraseña de la red secundaria", Control::ClaveWifi2, C::Texto, V::NullAmbos, W),
        P("053", Control::FichaBusDatos, "dirección del teclado en el bus del panel", Control::DireccionTeclado,
          C::TextoRecortado, V::NullAmbos, D),
    };
    // Adds 054–060 for partitions 2 to 8. For n = 54, IndiceParametro gives "054", and n − 52 = 2
    // picks Control::CuentaParticion(2) and the text "cuenta de la partición 2".
    for (int n = 54; n <= 60; ++n) {
        const QString campo = Control::CuentaParticion(n - 52);
        t.append(Parametro{IndiceParametro(n), Control::FichaBusDatos, QStringLiteral("cuenta de la partición %1").arg(n - 52),
                           campo, QString(), C::TextoRecortado, V::NullAmbos, D, false});
    }
    // NullLectura: a "NULL" read empties the field, but an empty field is not written as "NULL";
    // ValorEnCable raises it to the minimum instead.
    t.append(P("061", Control::FichaServidor, "tiempo de keep alive hacia el servidor, en segundos", Control::KeepAlive,
               C::KeepAlive, V::NullLectura, E));
    // 062 and 063 have no form field and are Especial. ValorEnCable never sends them, and
    // PonValorEnRegistro returns false for them.
    t.append(RO("062", Control::FichaWifi, "prueba de la red principal guardada", {}, C::Especial, W));
    t.append(RO("063", Control::FichaWifi, "prueba de la red secundaria guardada", {}, C::Especial, W));
    return t;
}

// Returns the address of the named member inside the given placa, or null for any other name,
// including the empty one of 036.
QString* CampoIdentidad(DatosPlaca& placa, const QString& nombre)
{
    static const QHash<QString, QString DatosPlaca::*> campos = {
        {QStringLiteral("ModeloTarjeta"), &DatosPlaca::ModeloTarjeta},
        {QStringLiteral("VersionFirmware"), &DatosPlaca::VersionFirmware},
        {QStringLiteral("ServidorVigia"), &DatosPlaca::ServidorVigia},
        {QStringLiteral("PuertoVigia"), &DatosPlaca::PuertoVigia},
        {QStringLiteral("Serie"), &DatosPlaca::Serie},
        {QStringLiteral("Mac_Add"), &DatosPlaca::Mac_Add},
    };
    const auto it = campos.constFind(nombre);
    return it == campos.constEnd() ? nullptr : &(placa.*(it.value()));
}

// The two rules under which a "NULL" read from the board means an empty field.
bool VaciaConNull(Vacio v) { return v == Vacio::NullAmbos || v == Vacio::NullLectura; }

const QString kNull = QStringLiteral("NULL");

// Un Keep Alive que no es un número, o que es menor que el mínimo, vale el mínimo.
bool LlegaAlMinimo(const QString& keepAlive)
{
    bool esNumero = false;
    // The text is trimmed and parsed in base 10. " 45 " parses; "45s" and an empty text fail, and
    // a failed parse returns false whatever the minimum is.
    const int segundos = keepAlive.trimmed().toInt(&esNumero, 10);
    return esNumero && segundos >= KEEPALIVE_MINIMO;
}

QString KeepAliveEnMinimo(const QString& keepAlive)
{
    // A value at or above the minimum goes out as typed, only trimmed, so "0120" is not rewritten
    // as "120". Anything else becomes the minimum.
    return LlegaAlMinimo(keepAlive) ? keepAlive.trimmed() : QString::number(KEEPALIVE_MINIMO);
}
}

// Three digits with leading zeros: 7 gives "007" and 54 gives "054". Longer numbers are not cut.
QString IndiceParametro(int numero) { return QStringLiteral("%1").arg(numero, 3, 10, QLatin1Char('0')); }

const QList<Parametro>& CatalogoParametros()
{
    static const QList<Parametro> tabla = ArmaCatalogo();
    return tabla;
}

const Parametro* BuscaParametro(const QString& indice)
{
    // Linear scan that returns the first exact match as a pointer into the static catalog, or
    // null. Callers must pass the three-digit form.
    for (const Parametro& par : CatalogoParametros())
        if (par.indice == indice)
            return &par;
    return nullptr;
}

bool EsValorVisibleEnRegistro(const QString& indice)
{
    const Parametro* p = BuscaParametro(indice);
    // False for an unknown index. Otherwise, true only when neither the field nor the alternate
    // radio is marked secret by Control::EsCampoSecreto.
    return p && !Control::EsCampoSecreto(p->campo) && !Control::EsCampoSecreto(p->campoAlterno);
}

bool ExisteEnModelo(const Parametro& parametro, const QString& modelo)
{
    // The E bit alone is enough, whatever other bits are set. Otherwise any one matching family
    // bit will do.
    if (parametro.familias & FamiliaE)
        return true;
    return ((parametro.familias & FamiliaW) && EsModeloWifi(modelo))
        || ((parametro.familias & FamiliaC) && EsModeloCelular(modelo))
        || ((parametro.familias & FamiliaD) && EsModeloBus(modelo));
}

QString ValorEnCable(const Formulario& form, const QString& indice, bool* enviar)
{
    bool envia = true;
    QString valor;
    const Parametro* par = BuscaParametro(indice);
    // An unknown index or a read-only entry sends nothing and returns an empty string.
    if (!par || par->soloLectura) {
        envia = false;
    } else {
        switch (par->conversion) {
        case C::Texto:
        case C::TextoRecortado: {
            valor = form.Texto(par->campo);
            if (par->conversion == C::TextoRecortado)
                valor = RecortaBlancos(valor);
            // Empty text goes out as "NULL" under NullAmbos, and as "0000" under CerosEscritura
            // (ports 004 and 006). Under NullLectura or Ninguna it goes out empty.
            if (valor.isEmpty()) {
                if (par->vacio == V::NullAmbos)
                    valor = kNull;
                else if (par->vacio == V::CerosEscritura)
                    valor = QStringLiteral("0000");
            }
            break;
        }
        case C::Dhcp:
        case C::Interruptor:
            valor = form.Marcado(par->campo) ? QStringLiteral("ON") : QStringLiteral("OFF");
            break;
        case C::Protocolo:
            // If neither radio is checked, nothing is sent; MotivoSinValor then asks the user to
            // choose one.
            if (form.Marcado(par->campo))
                valor = QStringLiteral("SIA");
            else if (form.Marcado(par->campoAlterno))
                valor = QStringLiteral("TALMO");
            else
                envia = false;
            break;
        case C::ZonaHoraria:
            // "(UTC-06:00)<tab>México..." → "-06:00"; el blanco de " 00:00" viaja.
            valor = form.Texto(par->campo).mid(4, 6);
            break;
        case C::CodigoAcceso:
            valor = form.Texto(par->campo);
            break;
        case C::KeepAlive:
            // Sends the floored value without touching the form; ValorParaPlaca is what writes the
            // floor back.
            valor = KeepAliveEnMinimo(form.Texto(par->campo));
            break;
        case C::Identidad:
        case C::Especial:
            envia = false;
            break;
        }
    }
    // enviar may be null when the caller wants only the text.
    if (enviar)
        *enviar = envia;
    // Tal cual: un valor que no puede viajar no se arregla aquí quitándole
    // caracteres (la placa guardaría otra cosa que la que se ve); el enlace
    // se niega a enviarlo.
    return envia ? valor : QString();
}

QString ValorParaPlaca(Formulario& form, const QString& indice, bool* enviar)
{
    // Lo que se envía es lo que queda en el campo: el Keep Alive sube a su mínimo.
    const Parametro* par = BuscaParametro(indice);
    // Floors the form field first, so that the value sent and the value shown are the same.
    if (par && par->conversion == C::KeepAlive)
        AjustaKeepAliveMinimo(form);
    return ValorEnCable(form, indice, enviar);
}

bool PonValorEnRegistro(Formulario& registro, const QString& indice, const QString& valor, bool escrito)
{
    const Parametro* par = BuscaParametro(indice);
    // Returns false for an unknown index, an entry with no field (018–020, 047, 062, 063), and
    // Identidad or Especial. Otherwise it returns true, even when the value was not recognised and
    // nothing changed.
    if (!par || par->campo.isEmpty())
        return false;
    switch (par->conversion) {
    case C::Texto:
    case C::TextoRecortado:
    case C::KeepAlive: {
        // Leído, "NULL" es vacío donde la placa lo usa así; escrito, donde un
        // campo vacío se escribe "NULL" o "0000".
        bool vacio = valor == kNull && VaciaConNull(par->vacio);
        // Example: port 004 written as "0000" empties the field, mirroring ValorEnCable, while
        // "0000" read back stays "0000". A "NULL" read for 061 (NullLectura) empties it.
        if (escrito)
            vacio = (valor == kNull && par->vacio == V::NullAmbos)
                || (valor == QLatin1String("0000") && par->vacio == V::CerosEscritura);
        registro.PonTexto(par->campo, vacio ? QString() : valor);
        return true;
    }
    case C::Dhcp:
        // Only an exact "ON" (written) or "1" (read) checks the box; any other text clears it.
        registro.PonMarcado(par->campo, valor == (escrito ? QLatin1String("ON") : QLatin1String("1")));
        return true;
    case C::Interruptor:
        // Unlike Dhcp, a value that is not recognised leaves the box as it was.
        if (valor == (escrito ? QLatin1String("ON") : QLatin1String("1")))
            registro.PonMarcado(par->campo, true);
        else if (valor == (escrito ? QLatin1String("OFF") : QLatin1String("0")))
            registro.PonMarcado(par->campo, false);
        return true;
    case C::Protocolo:
        // A read "0" or a written "SIA" checks the main radio, and "1" or "TALMO" checks the
        // alternate; each one clears the other. Any other text changes neither.
        if (valor == (escrito ? QLatin1String("SIA") : QLatin1String("0"))
            || valor == (escrito ? QLatin1String("TALMO") : QLatin1String("1"))) {
            const bool segundo = valor == (escrito ? QLatin1String("TALMO") : QLatin1String("1"));
            registro.PonMarcado(par->campo, !segundo);
            registro.PonMarcado(par->campoAlterno, segundo);
        }
        return true;
    case C::ZonaHoraria:
        // Rebuilds only the prefix: "-06:00" becomes "(UTC-06:00)", without the rest that
        // ValorEnCable dropped.
        registro.PonTexto(par->campo, QStringLiteral("(UTC") + valor + QLatin1Char(')'));
        return true;
    case C::CodigoAcceso:
        registro.PonTexto(par->campo, valor);
        return true;
    case C::Identidad:
    case C::Especial:
        break;
    }
    return false;
}

void GuardaDesdePlaca(Entorno& e, const QString& indice, const QString& valor)
{
    const Parametro* par = BuscaParametro(indice);
    if (!par)
        return;
    // Reads go to the form returned by e.DestinoLecturas(); an unknown index is ignored.
    Formulario& f = e.DestinoLecturas();
    switch (par->conversion) {
    case C::CodigoAcceso:
        // Durante la identificación el código tecleado por el usuario se conserva:
        // es el que se compara con el de la placa.
        e.placa.CodigoVerificacion = valor;
        if (!e.cadena.Leyendo_Tarjeta)
            f.PonTexto(par->campo, valor);
        break;
    case C::Identidad:
        // The member is set only for names that CampoIdentidad knows. The form field is set too
        // when the entry has one (017, 021, 022, 036).
        if (QString* identidad = CampoIdentidad(e.placa, par->identidad))
            *identidad = valor;
        if (!par->campo.isEmpty())
            f.PonTexto(par->campo, valor);
        break;
    default:
        // Stored as a read value: "1"/"0" for switches, and "NULL" emptied only where the rule
        // allows it.
        PonValorEnRegistro(f, indice, valor, false);
        break;
    }
}

namespace {
// Por qué un parámetro de una cadena de escritura no tiene valor que enviar.
QString MotivoSinValor(const QString& indice)
{
    const Parametro* par = BuscaParametro(indice);
    if (!par)
        return QStringLiteral("la placa no tiene ese parámetro");
    if (par->conversion == C::Protocolo)
        return QStringLiteral("no hay ningún %1 elegido. Elija uno y vuelva a enviar").arg(par->significado);
    return QStringLiteral("%1 no se escribe en la placa").arg(par->significado);
}
}

// ValorParaPlaca runs first and may raise the Keep Alive in e.form. e.cadena.Espera(indice) is
// then called in both branches, before the value is sent or the chain is cut with MotivoSinValor.
// The return value says whether anything was sent.
bool EnviaParametro(Entorno& e, EnlacePlaca& enlace, const QString& indice)
{
    bool enviar = true;
    const QString v = ValorParaPlaca(e.form, indice, &enviar);
    e.cadena.Espera(indice);
    if (enviar)
        enlace.programa_QRL(indice, v);
    else
        enlace.CortaSinValor(indice, MotivoSinValor(indice));
    return enviar;
}

void AjustaKeepAliveMinimo(Formulario& form)
{
    const QString campo = Control::KeepAlive;
    // Replaces only a value that is not a number or is below the minimum; a valid value stays
    // exactly as typed, blanks included.
    if (!LlegaAlMinimo(form.Texto(campo)))
        form.PonTexto(campo, QString::number(KEEPALIVE_MINIMO));
}

QString ValorKeepAlive(Formulario& form)
{
    // Floors the field first, then returns its trimmed text, so the form and the returned value
    // agree.
    AjustaKeepAliveMinimo(form);
    return form.Texto(Control::KeepAlive).trimmed();
}

#include "params/Catalogo.h"

#include "link/EnlacePlaca.h"
#include "params/ModelosPlaca.h"

#include <QHash>

namespace {
using C = Conversion;
using V = Vacio;
constexpr unsigned E = FamiliaE, W = FamiliaW, Cel = FamiliaC, D = FamiliaD;

QString L(const char* s) { return QString::fromUtf8(s); }

Parametro P(const char* indice, const char* ficha, const char* significado, const char* campo, Conversion conv, Vacio vacio,
            unsigned familias, const char* alterno = "")
{
    return Parametro{L(indice), L(ficha), L(significado), L(campo), L(alterno), conv, vacio, familias, false};
}

Parametro RO(const char* indice, const char* ficha, const char* significado, const char* campo, Conversion conv,
             unsigned familias, const char* identidad = "")
{
    return Parametro{L(indice), L(ficha), L(significado), L(campo), QString(), conv, V::Ninguna, familias, true, L(identidad)};
}

QList<Parametro> ArmaCatalogo()
{
    QList<Parametro> t = {
        P("001", "Servidor", "servidor principal, nombre o dirección IP", "LabeledEdit1", C::Texto, V::Ninguna, E),
        P("002", "Servidor", "puerto del servidor principal", "LabeledEdit2", C::Texto, V::Ninguna, E),
        P("003", "Servidor", "servidor de respaldo, nombre o dirección IP", "LabeledEdit5", C::Texto, V::NullAmbos, E),
        P("004", "Servidor", "puerto del servidor de respaldo", "LabeledEdit6", C::Texto, V::CerosEscritura, E),
        P("005", "Servidor", "servidor alternativo, nombre o dirección IP", "LabeledEdit7", C::Texto, V::NullAmbos, E),
        P("006", "Servidor", "puerto del servidor alternativo", "LabeledEdit8", C::Texto, V::CerosEscritura, E),
        P("007", "Ethernet", "dirección por DHCP", "CheckBox2", C::Dhcp, V::Ninguna, E),
        P("008", "Ethernet", "dirección IP fija", "LabeledEdit9", C::Texto, V::Ninguna, E),
        P("009", "Ethernet", "puerta de enlace", "LabeledEdit10", C::Texto, V::Ninguna, E),
        P("010", "Ethernet", "DNS principal", "LabeledEdit11", C::Texto, V::Ninguna, E),
        P("011", "Ethernet", "DNS secundario", "LabeledEdit12", C::Texto, V::Ninguna, E),
        P("012", "Ethernet", "máscara de subred", "LabeledEdit13", C::Texto, V::Ninguna, E),
        P("013", "NTP", "servidor de tiempo", "LabeledEdit14", C::Texto, V::Ninguna, E),
        P("014", "NTP", "zona horaria como desfase de UTC", "ComboBox1", C::ZonaHoraria, V::Ninguna, E),
        P("015", "Cuenta", "número de cuenta", "LabeledEdit16", C::Texto, V::Ninguna, E),
        P("016", "Cuenta", "código de acceso de programación", "LECodigoVerificacion", C::CodigoAcceso, V::Ninguna, E),
        RO("017", "Placa", "código de modelo", "LabeledEdit3", C::Identidad, E, "ModeloTarjeta"),
        RO("018", "Placa", "versión de firmware", "", C::Identidad, E, "VersionFirmware"),
        RO("019", "Placa", "servidor informado por la placa", "", C::Identidad, E, "ServidorVigia"),
        RO("020", "Placa", "puerto del servidor informado", "", C::Identidad, E, "PuertoVigia"),
        RO("021", "Placa", "número de serie", "LabeledEdit35", C::Identidad, E, "Serie"),
        RO("022", "Placa", "dirección MAC del puerto LAN", "LabeledEdit37", C::Identidad, E, "Mac_Add"),
        P("026", "Cuenta", "la partición 1 siempre reporta con esta cuenta", "CBCuenta", C::Interruptor, V::Ninguna, E),
        P("027", "Celular", "APN 1", "LabeledEdit17", C::Texto, V::NullLectura, Cel),
        P("028", "Celular", "usuario del APN 1", "LabeledEdit18", C::Texto, V::NullAmbos, Cel),
        P("029", "Celular", "contraseña del APN 1", "LabeledEdit19", C::Texto, V::NullAmbos, Cel),
        P("030", "Celular", "APN 2", "LabeledEdit20", C::Texto, V::NullAmbos, Cel),
        P("031", "Celular", "usuario del APN 2", "LabeledEdit21", C::Texto, V::NullAmbos, Cel),
        P("032", "Celular", "contraseña del APN 2", "LabeledEdit22", C::Texto, V::NullAmbos, Cel),
        P("033", "Servidor", "protocolo del servidor principal", "RadioButton1", C::Protocolo, V::Ninguna, E, "RadioButton2"),
        P("034", "Servidor", "protocolo del servidor de respaldo", "RadioButton3", C::Protocolo, V::Ninguna, E, "RadioButton4"),
        P("035", "Servidor", "protocolo del servidor alternativo", "RadioButton5", C::Protocolo, V::Ninguna, E, "RadioButton6"),
        RO("036", "Placa", "número de serie del protocolo KORVA", "LESerieKORVA", C::Identidad, E),
        P("037", "Entradas", "código de reporte de la entrada 1", "LabeledEdit29", C::Texto, V::Ninguna, E),
        P("038", "Entradas", "código de reporte de la entrada 2", "LabeledEdit32", C::Texto, V::Ninguna, E),
        P("039", "Entradas", "partición de la entrada 1", "LabeledEdit30", C::Texto, V::Ninguna, E),
        P("040", "Entradas", "partición de la entrada 2", "LabeledEdit33", C::Texto, V::Ninguna, E),
        P("041", "Entradas", "zona de la entrada 1", "LabeledEdit31", C::Texto, V::Ninguna, E),
        P("042", "Entradas", "zona de la entrada 2", "LabeledEdit34", C::Texto, V::Ninguna, E),
        P("045", "Wifi", "SSID de la red principal", "LESSID1", C::Texto, V::NullAmbos, W),
        P("046", "Wifi", "contraseña de la red principal", "LEPSWSSID1", C::Texto, V::NullAmbos, W),
        RO("047", "Wifi", "redes que ve la placa", "", C::Especial, W),
        P("048", "Wifi", "SSID de la red secundaria", "LESSID2", C::Texto, V::NullAmbos, W),
        P("049", "Wifi", "contraseña de la red secundaria", "LEPSWSSID2", C::Texto, V::NullAmbos, W),
        P("053", "BusDatos", "dirección del teclado en el bus del panel", "LETecladoHW", C::TextoRecortado, V::NullAmbos, D),
    };
    for (int n = 54; n <= 60; ++n) {
        const QString campo = QStringLiteral("LECuentaP%1").arg(n - 52);
        t.append(Parametro{IndiceParametro(n), QStringLiteral("BusDatos"),
                           QStringLiteral("cuenta de la partición %1").arg(n - 52), campo, QString(), C::TextoRecortado,
                           V::NullAmbos, D, false});
    }
    t.append(P("061", "Servidor", "tiempo de keep alive hacia el servidor, en segundos", "LEKeepAlive", C::KeepAlive,
               V::NullLectura, E));
    t.append(RO("062", "Wifi", "prueba de la red principal guardada", "", C::Especial, W));
    t.append(RO("063", "Wifi", "prueba de la red secundaria guardada", "", C::Especial, W));
    return t;
}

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

bool VaciaConNull(Vacio v) { return v == Vacio::NullAmbos || v == Vacio::NullLectura; }

const QString kNull = QStringLiteral("NULL");

// La trama no admite un CR (cortaría la línea) ni un "]" (la placa lee el valor
// hasta el primero), y el largo del cuerpo cabe en tres cifras hexadecimales.
// Un texto así llega de un archivo editado a mano, no del teclado.
QString Transmisible(QString valor)
{
    valor.remove(QLatin1Char('\r'));
    valor.remove(QLatin1Char('\n'));
    valor.remove(QLatin1Char(']'));
    constexpr qsizetype kMaximo = 0xFFF - 6;  // "#", índice, "[" y "]"
    if (valor.size() > kMaximo)
        valor.truncate(kMaximo);
    return valor;
}
}

QString IndiceParametro(int numero) { return QStringLiteral("%1").arg(numero, 3, 10, QLatin1Char('0')); }

const QList<Parametro>& CatalogoParametros()
{
    static const QList<Parametro> tabla = ArmaCatalogo();
    return tabla;
}

const Parametro* BuscaParametro(const QString& indice)
{
    for (const Parametro& par : CatalogoParametros())
        if (par.indice == indice)
            return &par;
    return nullptr;
}

bool ExisteEnModelo(const Parametro& parametro, const QString& modelo)
{
    if (parametro.familias & FamiliaE)
        return true;
    return ((parametro.familias & FamiliaW) && EsModeloWifi(modelo))
        || ((parametro.familias & FamiliaC) && EsModeloCelular(modelo))
        || ((parametro.familias & FamiliaD) && EsModeloBus(modelo));
}

QString ValorParaPlaca(Formulario& form, const QString& indice, bool* enviar)
{
    bool envia = true;
    QString valor;
    const Parametro* par = BuscaParametro(indice);
    if (!par || par->soloLectura) {
        envia = false;
    } else {
        switch (par->conversion) {
        case C::Texto:
        case C::TextoRecortado: {
            valor = form.Texto(par->campo);
            if (par->conversion == C::TextoRecortado)
                valor = RecortaBlancos(valor);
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
            valor = ValorKeepAlive(form);
            break;
        case C::Identidad:
        case C::Especial:
            envia = false;
            break;
        }
    }
    if (enviar)
        *enviar = envia;
    return envia ? Transmisible(valor) : QString();
}

void GuardaDesdePlaca(Entorno& e, const QString& indice, const QString& valor)
{
    const Parametro* par = BuscaParametro(indice);
    if (!par)
        return;
    switch (par->conversion) {
    case C::Texto:
    case C::TextoRecortado:
    case C::KeepAlive:
        e.PonCampo(par->campo, VaciaConNull(par->vacio) && valor == kNull ? QString() : valor);
        break;
    case C::Dhcp:
        e.form.PonMarcado(par->campo, valor == QLatin1String("1"));
        break;
    case C::Interruptor:
        if (valor == QLatin1String("1"))
            e.form.PonMarcado(par->campo, true);
        else if (valor == QLatin1String("0"))
            e.form.PonMarcado(par->campo, false);
        break;
    case C::Protocolo:
        if (valor == QLatin1String("0") || valor == QLatin1String("1")) {
            const bool segundo = valor == QLatin1String("1");
            e.form.PonMarcado(par->campo, !segundo);
            e.form.PonMarcado(par->campoAlterno, segundo);
        }
        break;
    case C::ZonaHoraria:
        e.PonCampo(par->campo, QStringLiteral("(UTC") + valor + QLatin1Char(')'));
        break;
    case C::CodigoAcceso:
        // Durante la identificación el código tecleado por el usuario se conserva:
        // es el que se compara con el de la placa.
        e.placa.CodigoVerificacion = valor;
        if (!e.cadena.Leyendo_Tarjeta)
            e.PonCampo(par->campo, valor);
        break;
    case C::Identidad:
        if (QString* identidad = CampoIdentidad(e.placa, par->identidad))
            *identidad = valor;
        if (!par->campo.isEmpty())
            e.PonCampo(par->campo, valor);
        break;
    case C::Especial:
        break;
    }
}

bool EnviaParametro(Entorno& e, EnlacePlaca& enlace, const QString& indice)
{
    bool enviar = true;
    const QString v = ValorParaPlaca(e.form, indice, &enviar);
    e.cadena.Espera(indice);
    if (enviar)
        enlace.programa_QRL(indice, v);
    return enviar;
}

void AjustaKeepAliveMinimo(Formulario& form)
{
    const QString campo = QStringLiteral("LEKeepAlive");
    bool esNumero = false;
    int segundos = form.Texto(campo).trimmed().toInt(&esNumero, 10);
    if (!esNumero)
        segundos = 0;
    if (segundos < KEEPALIVE_MINIMO)
        form.PonTexto(campo, QString::number(KEEPALIVE_MINIMO));
}

QString ValorKeepAlive(Formulario& form)
{
    AjustaKeepAliveMinimo(form);
    return form.Texto(QStringLiteral("LEKeepAlive")).trimmed();
}

/*
 * Builds one fixed table of value rules for every field that goes to the board, and applies those
 * rules. Small builders set the character class, length and form for each kind of field.
 * ReglasValor builds the table once and caches it, and ReglaDeCampo looks fields up in it.
 * AdmiteAlTeclear and LargoMaximoAlTeclear answer keystroke questions. NormalizaComoAlSalir pads,
 * raises or uppercases a value the way leaving the field does. ProblemaDelValor then checks that
 * normalized value for a null character, the allowed characters, the length and, for the time zone
 * only, its shape.
 */
#include "tabs/ReglasValor.h"

#include "base/Controles.h"
#include "base/TextoImprimible.h"
#include "link/Codigo1252.h"
#include "link/Trama.h"
#include "params/Catalogo.h"

#include <QRegularExpression>

namespace {
using Car = Caracteres;

// Free text: maximo 0 leaves only the frame's own limit, any transmissible character is allowed,
// and nothing is uppercased.
ReglaValor Libre(QLatin1String control, const char* indice)
{
    return {control, 0, Car::Transmisibles, false, Forma::Libre, indice};
}
// Numeric fields accept digits only, up to maximo of them; the form decides whether leaving the
// field pads with zeros, applies the keep-alive minimum, or does nothing.
ReglaValor Numero(QLatin1String control, int maximo, Forma forma, const char* indice)
{
    return {control, maximo, Car::Digitos, false, forma, indice};
}
// Addresses accept any transmissible text; nothing in this file checks the dotted IPv4 shape.
ReglaValor Direccion(QLatin1String control, const char* indice)
{
    return {control, 0, Car::Transmisibles, false, Forma::Ipv4SinDhcp, indice};
}
// Account codes take at most 4 hex digits; typed a-f is accepted and the value is uppercased on
// leaving the field.
ReglaValor Cuenta(QLatin1String control, const char* indice)
{
    return {control, 4, Car::Hexadecimales, true, Forma::Cuenta, indice};
}

QList<ReglaValor> Arma()
{
    // Entries follow the order of the tabs, not of the indices; for example, input 2's report code
    // "038" comes after input 1's zone "041".
    QList<ReglaValor> t = {
        Libre(Control::Servidor1, "001"),
        Numero(Control::Puerto1, 5, Forma::Puerto, "002"),
        Libre(Control::Servidor2, "003"),
        Numero(Control::Puerto2, 5, Forma::PuertoOpcional, "004"),
        Libre(Control::Servidor3, "005"),
        Numero(Control::Puerto3, 5, Forma::PuertoOpcional, "006"),
        Numero(Control::KeepAlive, 5, Forma::KeepAlive, "061"),
        Direccion(Control::DireccionIp, "008"),
        Direccion(Control::PuertaEnlace, "009"),
        Direccion(Control::DnsPrincipal, "010"),
        Direccion(Control::DnsSecundario, "011"),
        Direccion(Control::MascaraSubred, "012"),
        Libre(Control::ServidorTiempo, "013"),
        {Control::ZonaHoraria, 0, Car::Ninguno, false, Forma::ZonaHoraria, "014"},
        Cuenta(Control::Cuenta, "015"),
        {Control::CodigoVerificacion, 9, Car::Transmisibles, false, Forma::Libre, "016"},
        Numero(Control::CodigoReporteEntrada1, 3, Forma::Cifras, "037"),
        Numero(Control::ParticionEntrada1, 2, Forma::Cifras, "039"),
        Numero(Control::ZonaEntrada1, 3, Forma::Cifras, "041"),
        Numero(Control::CodigoReporteEntrada2, 3, Forma::Cifras, "038"),
        Numero(Control::ParticionEntrada2, 2, Forma::Cifras, "040"),
        Numero(Control::ZonaEntrada2, 3, Forma::Cifras, "042"),
        Libre(Control::Apn1, "027"),
        Libre(Control::UsuarioApn1, "028"),
        Libre(Control::ClaveApn1, "029"),
        Libre(Control::Apn2, "030"),
        Libre(Control::UsuarioApn2, "031"),
        Libre(Control::ClaveApn2, "032"),
        Libre(Control::Ssid1, "045"),
        Libre(Control::ClaveWifi1, "046"),
        Libre(Control::Ssid2, "048"),
        Libre(Control::ClaveWifi2, "049"),
        Numero(Control::DireccionTeclado, 2, Forma::Cifras, "053"),
    };
    // The seven partition accounts take "054" to "060" in step with Control::CuentasParticion, so
    // the table ends with forty entries.
    static const char* const kIndicesParticion[] = {"054", "055", "056", "057", "058", "059", "060"};
    for (int i = 0; i < 7; ++i)
        t.append(Cuenta(Control::CuentasParticion[i], kIndicesParticion[i]));
    return t;
}

bool EsDigito(QChar c) { return c >= u'0' && c <= u'9'; }
// Lower-case a-f fails this test, so stored values must be uppercased before ProblemaDelValor sees
// them.
bool EsHexMayuscula(QChar c) { return EsDigito(c) || (c >= u'A' && c <= u'F'); }

bool TodoCumple(const QString& texto, bool (*cumple)(QChar))
{
    for (const QChar c : texto)
        if (!cumple(c))
            return false;
    return true;
}

// El valor entre comillas, para que el usuario lo reconozca; ni un secreto ni
// un texto que no cabría en un mensaje.
QString Cita(const ReglaValor& r, const QString& valor)
{
    constexpr qsizetype kCitaMaxima = 40;
    // Secret fields and anything over 40 characters are never quoted; a 41-character SSID, for
    // example, is reported as "el valor".
    if (Control::EsCampoSecreto(r.control) || valor.size() > kCitaMaxima)
        return QStringLiteral("el valor");
    return QStringLiteral("«%1»").arg(TextoImprimible(valor, false));
}

// Solo la zona horaria tiene una forma que comprobar: no se teclea, se elige
// de la lista o la pone la lectura de la placa.
QString ProblemaDeForma(const ReglaValor& r, const QString& valor)
{
    if (r.forma != Forma::ZonaHoraria)
        return {};
    // Solo "±hh:mm" viaja a la placa; lo que sigue al paréntesis es para el instalador.
    static const QRegularExpression zona(QStringLiteral("^\\(UTC[-+ ][0-9]{2}:[0-9]{2}\\)"));
    // The match is anchored only at the start, so "(UTC-06:00) Guadalajara" passes and "UTC-06:00"
    // fails; a space may stand in for the sign, as in "(UTC 00:00)".
    if (zona.match(valor).hasMatch())
        return {};
    return Cita(r, valor)
        + QStringLiteral(" no es una zona horaria: se espera como «(UTC-06:00)», con signo o blanco, horas y minutos");
}

// Un valor que no es un número, o que no llega al mínimo, vale el mínimo.
QString KeepAliveAlSalir(const QString& valor)
{
    bool esNumero = false;
    // A digit string too long for an int fails the conversion and becomes the minimum. A value at
    // or above the minimum is returned untouched, so leading zeros such as "0300" survive.
    const int segundos = valor.trimmed().toInt(&esNumero, 10);
    return esNumero && segundos >= KEEPALIVE_MINIMO ? valor : QString::number(KEEPALIVE_MINIMO);
}
}  // namespace

const QList<ReglaValor>& ReglasValor()
{
    // A function-local static is built once, on the first call, so references returned here and
    // pointers from ReglaDeCampo stay valid afterwards.
    static const QList<ReglaValor> tabla = Arma();
    return tabla;
}

const ReglaValor* ReglaDeCampo(QAnyStringView control)
{
    // A linear scan over the forty rules, where the first match wins.
    for (const ReglaValor& r : ReglasValor())
        if (QAnyStringView::equal(control, r.control))
            return &r;
    return nullptr;
}

const QList<OpcionExclusiva>& OpcionesExclusivas()
{
    // Each pair is one server's protocol radios; RevisaCampos reports a doubly marked pair against
    // the first radio only.
    static const QList<OpcionExclusiva> pares = {
        {Control::RadioSia1, Control::RadioKorva1},
        {Control::RadioSia2, Control::RadioKorva2},
        {Control::RadioSia3, Control::RadioKorva3},
    };
    return pares;
}

bool AdmiteAlTeclear(const ReglaValor& regla, QChar c)
{
    switch (regla.caracteres) {
    case Caracteres::Transmisibles:
        // ']' closes the data in a frame and CR/LF end a line, so they are excluded along with
        // NUL; every other character must exist in Windows-1252.
        return c != u']' && c != u'\r' && c != u'\n' && c != QChar(u'\0') && EsCaracter1252(c);
    case Caracteres::Digitos:
        return EsDigito(c);
    case Caracteres::Hexadecimales:
        // Lower-case letters pass here only because the field uppercases them; ProblemaDelValor
        // rejects them, so outside values need NormalizaComoAlSalir first.
        return EsHexMayuscula(c) || (c >= u'a' && c <= u'f');
    case Caracteres::Ninguno:
        return false;
    }
    return false;
}

int LargoMaximoAlTeclear(const ReglaValor& regla)
{
    // An explicit maximo wins; otherwise list-only fields give 0 and all others get the frame
    // limit kLargoMaximoDatos.
    if (regla.maximo > 0)
        return regla.maximo;
    return regla.caracteres == Caracteres::Ninguno ? 0 : kLargoMaximoDatos;
}

int LargoMaximoAlTeclear(QAnyStringView control)
{
    const ReglaValor* r = ReglaDeCampo(control);
    // An unknown control gives 0, the same answer as "no limit".
    return r ? LargoMaximoAlTeclear(*r) : 0;
}

QString NormalizaComoAlSalir(const ReglaValor& r, const QString& valor)
{
    // Empty stays empty, so an unfilled optional field is not padded into "000".
    if (valor.isEmpty())
        return valor;
    switch (r.forma) {
    case Forma::Cifras:
        // Non-digit text is left unchanged so that ProblemaDelValor can report it as it was
        // written.
        if (!TodoCumple(valor, EsDigito))
            return valor;
        // With maximo 3, "7" becomes "007"; "1234" stays as it is and is later reported as too
        // long.
        return valor.size() < r.maximo ? QString(r.maximo - valor.size(), u'0') + valor : valor;
    case Forma::KeepAlive:
        // Solo lo que se pudo teclear: letras en el keep alive no son un número bajo.
        return TodoCumple(valor, EsDigito) ? KeepAliveAlSalir(valor) : valor;
    case Forma::Cuenta:
        // For example "0a1f" becomes "0A1F"; accounts get no zero padding.
        return valor.toUpper();
    case Forma::Libre:
    case Forma::Puerto:
    case Forma::PuertoOpcional:
    case Forma::Ipv4SinDhcp:
    case Forma::ZonaHoraria:
        break;
    }
    return valor;
}

QString ProblemaDelValor(const ReglaValor& r, const QString& valor)
{
    if (valor.isEmpty())
        return {};
    // La palabra de la placa para "sin puerto" no son cifras, pero vale.
    if (r.forma == Forma::PuertoOpcional && valor == QLatin1String("NULL"))
        return {};
    const QString cita = Cita(r, valor);
    // Un nulo viaja, pero ni se teclea ni cabe en un archivo de texto.
    const qsizetype nulo = valor.indexOf(QChar(u'\0'));
    // The position is reported counting from 1, so a NUL at index 2 is reported as "el 3.º".
    if (nulo >= 0)
        return QStringLiteral("%1 lleva un carácter nulo (el %2.º)").arg(cita).arg(nulo + 1);
    switch (r.caracteres) {
    case Caracteres::Transmisibles: {
        // The frame and Windows-1252 checks are delegated to MotivoDatosIntransmisibles, which
        // returns an empty reason when the text can travel.
        const QString motivo = MotivoDatosIntransmisibles(valor, !Control::EsCampoSecreto(r.control));
        if (!motivo.isEmpty())
            return cita + u' ' + motivo;
        break;
    }
    case Caracteres::Digitos:
        if (!TodoCumple(valor, EsDigito))
            return cita + QStringLiteral(" solo puede llevar cifras (0 a 9)");
        break;
    case Caracteres::Hexadecimales:
        if (!TodoCumple(valor, EsHexMayuscula))
            return cita + QStringLiteral(" solo puede llevar cifras hexadecimales (0 a 9 y A a F)");
        break;
    case Caracteres::Ninguno:
        break;
    }
    // Length is checked after the characters, so an overlong value with bad characters reports the
    // characters first; size counts UTF-16 units.
    if (r.maximo > 0 && valor.size() > r.maximo)
        return cita + QStringLiteral(" tiene %1 caracteres y admite como máximo %2").arg(valor.size()).arg(r.maximo);
    // Reached only when every other check passed; only the time zone has a further check.
    return ProblemaDeForma(r, valor);
}

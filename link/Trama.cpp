/*
 * Builds and checks the board's line frames. A received line, CR included, is read at fixed
 * 1-based positions: LF, four CRC digits at 2..5, then the body from position 10. A '#' at 10 and
 * a '[' at 14 make a data frame; an 'A' at 11 with '#' at 15 and '[' at 19 make a confirmation.
 * The CRC is checked against one rule, or against either when none is given, and ArmaTrama uses
 * the same computation for sending.
 */
#include "link/Trama.h"

#include <optional>

#include "base/RecorteBlancos.h"
#include "link/Codigo1252.h"
#include "link/Unit_CRC.h"

namespace {
// Posiciones contadas desde 1, como en la descripción de la trama.
bool En(const QString& s, int pos, QChar c) { return pos >= 1 && pos <= s.size() && s.at(pos - 1) == c; }

// ¿Viaja cada carácter como su propio byte bajo? Entonces las dos reglas dan
// el mismo CRC y no hace falta pasar el texto a bytes.
bool ViajaComoByteBajo(const QString& texto)
{
    for (const QChar ch : texto) {
        const char16_t u = ch.unicode();
        // Below 0x80, and from 0xA0 to 0xFF, the Windows-1252 byte equals the code unit's low
        // byte; 0x80..0x9F and anything above 0xFF fall through to the byte encoding.
        if (u >= 0x80 && (u < 0xA0 || u > 0xFF))
            return false;
    }
    return true;
}

// Sin regla vale cualquiera de las dos.
bool CrcCoincide(const QString& linea, const QString& cuerpo, std::optional<ReglaCrc> regla)
{
    if (linea.size() < 5)
        return false;
    const QStringView recibido = QStringView(linea).mid(1, 4);
    if (regla)
        return recibido == CrcCuerpo(cuerpo, *regla);
    if (recibido == CRC16(cuerpo))
        return true;
    // The byte CRC is tried only when it could differ from the character CRC just computed.
    return !ViajaComoByteBajo(cuerpo) && recibido == CrcCuerpo(cuerpo, ReglaCrc::Bytes);
}

ResultadoTrama Revisa(const QString& line, std::optional<ReglaCrc> regla, QString* dato)
{
    if (dato)
        *dato = RecortaBlancos(line);
    ResultadoTrama r;
    if (line.size() < 2)
        return r;
    const QString s = line.left(line.size() - 1);
    // Example: for "#002[9001]" the body is those ten characters, the index is "002" and the data
    // is "9001".
    const QString cuerpo = s.size() >= 10 ? s.mid(9) : QString();

    if (En(s, 10, u'#') && En(s, 14, u'[') && CrcCoincide(s, cuerpo, regla)) {
        r.tipo = TipoTrama::Datos;
        r.Variable_Recibida = cuerpo.mid(1, 3);
        r.cuerpo = cuerpo;
        const qsizetype abre = cuerpo.indexOf(u'[');
        const qsizetype cierra = cuerpo.indexOf(u']');
        if (abre >= 0 && cierra > abre)
            r.datos = cuerpo.mid(abre + 1, cierra - abre - 1);
        return r;
    }
    if (En(s, 11, u'A') && En(s, 15, u'#') && En(s, 19, u'[') && CrcCoincide(s, cuerpo, regla)) {
        r.tipo = TipoTrama::Confirmacion;
        // In a confirmation the three-character index starts at body offset 6, after the '#' at
        // offset 5.
        r.Variable_Recibida = cuerpo.mid(6, 3);
        r.cuerpo = cuerpo;
    }
    return r;
}
}

QString MotivoDatosIntransmisibles(const QString& datos, bool muestraCaracter)
{
    // Checks run character by character, so the first offending character names the reason; length
    // is reported only when every character can travel.
    for (qsizetype i = 0; i < datos.size(); ++i) {
        const QChar c = datos.at(i);
        if (c == u']')
            return QStringLiteral("lleva «]», que en la trama marca el final del valor");
        if (c == u'\r' || c == u'\n')
            return QStringLiteral("lleva un salto de línea");
        if (!EsCaracter1252(c)) {
            if (!muestraCaracter)
                return QStringLiteral("lleva un carácter que la placa no puede recibir (solo los de Windows-1252)");
            // Un carácter fuera del plano básico son dos unidades UTF-16.
            const qsizetype largo = c.isHighSurrogate() && i + 1 < datos.size() ? 2 : 1;
            return QStringLiteral("lleva «%1», que la placa no puede recibir (solo los caracteres de Windows-1252)")
                .arg(datos.mid(i, largo));
        }
    }
    if (datos.size() > kLargoMaximoDatos)
        return QStringLiteral("tiene %1 caracteres y no cabe en una trama (como máximo %2)")
            .arg(datos.size())
            .arg(kLargoMaximoDatos);
    return {};
}

QString CrcCuerpo(const QString& cuerpo, ReglaCrc regla)
{
    if (regla == ReglaCrc::Caracter || ViajaComoByteBajo(cuerpo))
        return CRC16(cuerpo);
    return TextoCrc(CalculaCrcBytes(0, ACodigo1252(cuerpo)));
}

QString ArmaTrama(const QString& body, ReglaCrc regla)
{
    // Length in UTF-16 units as three uppercase hex digits: the six-character body "#001[]" gives
    // "006".
    const QString largo = QStringLiteral("%1").arg(body.size(), 3, 16, QLatin1Char('0')).toUpper();
    return QLatin1Char('\n') + CrcCuerpo(body, regla) + QLatin1Char('0') + largo + body + QLatin1Char('\r');
}

ResultadoTrama RevisaTrama(const QString& line, QString* dato) { return Revisa(line, std::nullopt, dato); }

ResultadoTrama RevisaTrama(const QString& line, ReglaCrc regla, QString* dato) { return Revisa(line, regla, dato); }

#include "link/Trama.h"

#include "base/RecorteBlancos.h"
#include "link/Unit_CRC.h"

namespace {
// Posiciones contadas desde 1, como en la descripción de la trama.
bool En(const QString& s, int pos, QChar c) { return pos >= 1 && pos <= s.size() && s.at(pos - 1) == c; }

bool CrcCoincide(const QString& linea, const QString& cuerpo)
{
    return linea.size() >= 5 && QStringView(linea).mid(1, 4) == CRC16(cuerpo);
}
}

QString ArmaTrama(const QString& body)
{
    const QString largo = QStringLiteral("%1").arg(body.size(), 3, 16, QLatin1Char('0')).toUpper();
    return QLatin1Char('\n') + CRC16(body) + QLatin1Char('0') + largo + body + QLatin1Char('\r');
}

ResultadoTrama RevisaTrama(const QString& line, QString* dato)
{
    if (dato)
        *dato = RecortaBlancos(line);
    ResultadoTrama r;
    if (line.size() < 2)
        return r;
    const QString s = line.left(line.size() - 1);
    const QString cuerpo = s.size() >= 10 ? s.mid(9) : QString();

    if (En(s, 10, u'#') && En(s, 14, u'[') && CrcCoincide(s, cuerpo)) {
        r.tipo = TipoTrama::Datos;
        r.Variable_Recibida = cuerpo.mid(1, 3);
        r.cuerpo = cuerpo;
        const qsizetype abre = cuerpo.indexOf(u'[');
        const qsizetype cierra = cuerpo.indexOf(u']');
        if (abre >= 0 && cierra > abre)
            r.datos = cuerpo.mid(abre + 1, cierra - abre - 1);
        return r;
    }
    if (En(s, 11, u'A') && En(s, 15, u'#') && En(s, 19, u'[') && CrcCoincide(s, cuerpo)) {
        r.tipo = TipoTrama::Confirmacion;
        r.Variable_Recibida = cuerpo.mid(6, 3);
        r.cuerpo = cuerpo;
    }
    return r;
}

#include "motor/RelojEstado.h"

namespace {
// El reloj muestra segundos: su tic es de un segundo por naturaleza, no un
// tiempo de protocolo que convenga ajustar.
constexpr int kTicRelojMs = 1000;

// Índice = QDate::dayOfWeek() (1 lunes ... 7 domingo).
const char* const kDias[] = {"", "lunes", "martes", "miércoles", "jueves", "viernes", "sábado", "domingo"};
// Índice = QDate::month() (1 enero ... 12 diciembre).
const char* const kMeses[] = {"",      "enero",  "febrero",    "marzo",   "abril",     "mayo",     "junio",
                              "julio", "agosto", "septiembre", "octubre", "noviembre", "diciembre"};

QString Fecha(const QDate& d)
{
    return QString::fromUtf8(kDias[d.dayOfWeek()]) + QLatin1Char(' ') + QString::number(d.day()) + QStringLiteral(" de ")
        + QString::fromUtf8(kMeses[d.month()]) + QStringLiteral(" del ")
        + QStringLiteral("%1").arg(d.year(), 4, 10, QLatin1Char('0')) + QStringLiteral("  ");
}

// Hora de 12 horas: de 00:00 a 00:59 es "12 am" y de 12:00 a 12:59 es "12 pm".
QString Hora(const QTime& t, int ancho)
{
    const int h12 = t.hour() % 12 == 0 ? 12 : t.hour() % 12;
    const auto cifras = [ancho](int n) { return QStringLiteral("%1").arg(n, ancho, 10, QLatin1Char('0')); };
    return QStringLiteral("    ") + cifras(h12) + QLatin1Char(':') + cifras(t.minute()) + QLatin1Char(':') + cifras(t.second())
        + (t.hour() < 12 ? QStringLiteral(" am") : QStringLiteral(" pm")) + QString(10, QLatin1Char(' '));
}
}

QString TextoReloj(const QDateTime& momento) { return Fecha(momento.date()) + Hora(momento.time(), 2); }

QString TextoRelojPrimeraVez(const QDateTime& momento) { return Fecha(momento.date()) + Hora(momento.time(), 1); }

RelojEstado::RelojEstado(Entorno& e)
    : Timer1(
        e.reloj, kTicRelojMs, [this] { Timer1Timer(); }, true),
      e_(e)
{
    Timer1.Inicia();
}

void RelojEstado::Timer1Timer() { e_.PonEstado(2, TextoReloj(e_.reloj.FechaHora())); }

void RelojEstado::MuestraPrimeraVez() { e_.PonEstado(2, TextoRelojPrimeraVez(e_.reloj.FechaHora())); }

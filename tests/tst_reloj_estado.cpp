// Reloj del panel 2 de la barra de estado.
#include <QtTest>

#include "apoyo/Banco.h"
#include "motor/RelojEstado.h"

// Checks the text that the status-bar clock writes into panel 2. TextoReloj gives the padded
// 12-hour form. TextoRelojPrimeraVez gives an unpadded form that is written once, before the first
// tick. RelojEstado refreshes the panel from a one-second timer. formato and nombresDeDiasYMeses
// are data-driven and call the two formatting functions directly. The two timing tests build a
// Banco whose virtual clock, b.reloj, drives the timer, so each Avanza call moves time forward and
// fires any ticks that fall due.
class TstRelojEstado : public QObject {
    Q_OBJECT
private slots:
    void formato_data();
    void formato();
    void nombresDeDiasYMeses_data();
    void nombresDeDiasYMeses();
    void marcaCadaSegundoDesdeQueSeCrea();
    void primeraVezHastaElPrimerTic();
};

namespace {
// Builds a local date-time from plain numbers so that each data row fits on one line. QTime takes
// hours 0–23, and the rows use that range to probe the 12-hour conversion.
QDateTime Momento(int anio, int mes, int dia, int h, int m, int s) { return QDateTime(QDate(anio, mes, dia), QTime(h, m, s)); }
}

void TstRelojEstado::formato_data()
{
    QTest::addColumn<QDateTime>("momento");
    QTest::addColumn<QString>("normal");
    QTest::addColumn<QString>("primeraVez");

    // Each expected text is the day name, day, month, year, six spaces, the time, am or pm and ten
    // trailing spaces. The second column differs only in dropping leading zeros from hour, minute
    // and second, so 09:05:03 becomes 9:5:3.
    QTest::newRow("mañana") << Momento(2026, 12, 14, 9, 5, 3) << "lunes 14 de diciembre del 2026      09:05:03 am          "
                            << "lunes 14 de diciembre del 2026      9:5:3 am          ";
    // Hour 0 shows as 12 am in both forms, never as 0 or 00.
    QTest::newRow("pasada la medianoche es 12 am")
        << Momento(2026, 12, 14, 0, 5, 9) << "lunes 14 de diciembre del 2026      12:05:09 am          "
        << "lunes 14 de diciembre del 2026      12:5:9 am          ";
    QTest::newRow("medianoche justa") << Momento(2026, 1, 1, 0, 0, 0) << "jueves 1 de enero del 2026      12:00:00 am          "
                                      << "jueves 1 de enero del 2026      12:0:0 am          ";
    // Hour 12 is pm and stays 12. At 12:59:59 no part has a leading zero, so both columns agree.
    QTest::newRow("mediodía es 12 pm") << Momento(2026, 7, 4, 12, 59, 59)
                                       << "sábado 4 de julio del 2026      12:59:59 pm          "
                                       << "sábado 4 de julio del 2026      12:59:59 pm          ";
    // Hour 13 becomes 01 pm, which is the 24-hour value minus 12.
    QTest::newRow("tarde") << Momento(2026, 10, 6, 13, 0, 10) << "martes 6 de octubre del 2026      01:00:10 pm          "
                           << "martes 6 de octubre del 2026      1:0:10 pm          ";
    QTest::newRow("último segundo del día") << Momento(2026, 12, 31, 23, 59, 59)
                                            << "jueves 31 de diciembre del 2026      11:59:59 pm          "
                                            << "jueves 31 de diciembre del 2026      11:59:59 pm          ";
    QTest::newRow("11 am no es pm") << Momento(2027, 2, 28, 11, 59, 59)
                                    << "domingo 28 de febrero del 2027      11:59:59 am          "
                                    << "domingo 28 de febrero del 2027      11:59:59 am          ";
}

void TstRelojEstado::formato()
{
    QFETCH(QDateTime, momento);
    QFETCH(QString, normal);
    QFETCH(QString, primeraVez);
    // Both functions get the same instant, so each row checks the padded and the unpadded form of
    // one moment.
    QCOMPARE(TextoReloj(momento), normal);
    QCOMPARE(TextoRelojPrimeraVez(momento), primeraVez);
}

void TstRelojEstado::nombresDeDiasYMeses_data()
{
    QTest::addColumn<QDate>("fecha");
    QTest::addColumn<QString>("prefijo");
    // Una semana entera y los doce meses, con acentos.
    QTest::newRow("lunes") << QDate(2026, 3, 2) << "lunes 2 de marzo del 2026  ";
    QTest::newRow("martes") << QDate(2026, 3, 3) << "martes 3 de marzo del 2026  ";
    QTest::newRow("miércoles") << QDate(2026, 3, 4) << "miércoles 4 de marzo del 2026  ";
    QTest::newRow("jueves") << QDate(2026, 3, 5) << "jueves 5 de marzo del 2026  ";
    QTest::newRow("viernes") << QDate(2026, 3, 6) << "viernes 6 de marzo del 2026  ";
    QTest::newRow("sábado") << QDate(2026, 3, 7) << "sábado 7 de marzo del 2026  ";
    QTest::newRow("domingo") << QDate(2026, 3, 8) << "domingo 8 de marzo del 2026  ";
    const char* const meses[] = {"enero", "febrero", "marzo",      "abril",   "mayo",      "junio",
                                 "julio", "agosto",  "septiembre", "octubre", "noviembre", "diciembre"};
    for (int m = 1; m <= 12; ++m) {
        // Day 15 of each month of 2026 covers all twelve month names while the weekday varies. The
        // weekday name is computed rather than written out.
        const QDate d(2026, m, 15);
        // QDate::dayOfWeek returns 1 for Monday through 7 for Sunday, so the empty first entry
        // lets that value index the names directly.
        const char* const dias[] = {"", "lunes", "martes", "miércoles", "jueves", "viernes", "sábado", "domingo"};
        QTest::newRow(meses[m - 1]) << d << QString::fromUtf8(dias[d.dayOfWeek()]) + " 15 de " + meses[m - 1] + " del 2026  ";
    }
}

void TstRelojEstado::nombresDeDiasYMeses()
{
    QFETCH(QDate, fecha);
    QFETCH(QString, prefijo);
    // The time is fixed at 08:00:00 so the expected suffix is the same for every row and only the
    // date prefix changes.
    const QString texto = TextoReloj(QDateTime(fecha, QTime(8, 0, 0)));
    // This checks a prefix rather than equality, so the trailing padding is not tested again here.
    // On failure the produced text is printed.
    QVERIFY2(texto.startsWith(prefijo + "    08:00:00 am"), qPrintable(texto));
}

void TstRelojEstado::marcaCadaSegundoDesdeQueSeCrea()
{
    Banco b;
    RelojEstado reloj(b.p->entorno);
    QVERIFY(reloj.Timer1.Activo());
    QCOMPARE(reloj.Timer1.Intervalo(), 1000);
    // Panel 2 is cleared first so the checks below can tell when the first tick has written to it.
    b.p->PonEstado(2, QString());

    // At 999 ms no tick has fired yet. The extra 1 ms reaches the 1000 ms interval, and the panel
    // must then show the current virtual time.
    b.reloj.Avanza(999);
    QCOMPARE(b.p->form.Estado(2), QString());
    b.reloj.Avanza(1);
    QCOMPARE(b.p->form.Estado(2), TextoReloj(b.reloj.FechaHora()));
    const QString primero = b.p->form.Estado(2);
    b.reloj.Avanza(1000);
    // One second later the seconds field has changed, so the text must differ from the first one.
    QVERIFY(b.p->form.Estado(2) != primero);
    QCOMPARE(b.p->form.Estado(2), TextoReloj(b.reloj.FechaHora()));
    // Sigue marcando sin que nadie lo reinicie.
    b.reloj.Avanza(60000);
    QCOMPARE(b.p->form.Estado(2), TextoReloj(b.reloj.FechaHora()));
}

void TstRelojEstado::primeraVezHastaElPrimerTic()
{
    // El banco empieza el 6 de octubre de 2026 a las 9:30:00.
    Banco b;
    RelojEstado reloj(b.p->entorno);
    b.reloj.Avanza(500);
    // This is called halfway through the first second, so the unpadded form shows 9:30:0. The next
    // 500 ms completes the 1000 ms interval, counted from when the clock was created. The tick
    // then overwrites the panel with the padded 09:30:01.
    reloj.MuestraPrimeraVez();
    QCOMPARE(b.p->form.Estado(2), QStringLiteral("martes 6 de octubre del 2026      9:30:0 am          "));
    b.reloj.Avanza(500);
    QCOMPARE(b.p->form.Estado(2), QStringLiteral("martes 6 de octubre del 2026      09:30:01 am          "));
}

QTEST_GUILESS_MAIN(TstRelojEstado)
#include "tst_reloj_estado.moc"

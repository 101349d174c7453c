// Código de acceso: comparación automática, diálogo, autorización y bloqueo.
#include <QtTest>

#include "apoyo/Banco.h"
#include "base/RecorteBlancos.h"
#include "link/PuertaCodigo.h"
#include "tabs/Global.h"

namespace {
// Expected locked status bar texts, compared exactly by EsperaBloqueada; the trailing space in
// kBloqueo1 must stay, just as "Acción: Ninguna " keeps its trailing space in EsperaAutorizada.
const QString kBloqueo0 = QStringLiteral("Placa Conectada - Bloqueada");
const QString kBloqueo1 = QStringLiteral("Acción: Código de verificación incorrecto ");
// The one message shown when the automatic comparison fails. The two sentences are joined with
// "\r\n", so any change to the separator breaks the exact QCOMPARE against b.vista.mensajes.
const QString kNoCoincide = QStringLiteral("El código de verificación del programa no coincide con el del comunicador.\r\n"
                                           "No se puede leer ni programar el comunicador hasta ingresar el código correcto.");
// Shown once for each rejected attempt inside the code dialog. Two wrong codes followed by a right
// one produce exactly two copies.
const QString kIncorrecto = QStringLiteral("Código de verificación incorrecto. Intente de nuevo.");
// Log lines written on authorize and on lock. codigoNuncaRegistrado relies on them never
// containing the plate code or the typed code.
const QString kLineaAutoriza = QStringLiteral("Código de verificación correcto");
const QString kLineaBloquea = QStringLiteral("Código de verificación incorrecto: comunicador bloqueado");
}

// Tests for the access-code gate: trimming, the one-time comparison after identification, the
// retry dialog, and how a lock blocks reads.
class TstPuertaCodigo : public QObject {
    Q_OBJECT

    // Placa recién conectada cuyo código ya se leyó (identificación en curso).
    static void PlacaConCodigo(Banco& b, const QString& placa, const QString& tecleado)
    {
        // Connects first and sets both codes afterwards, leaving the test at the point where the
        // code has been read but not yet compared.
        b.Conecta();
        b.p->placa.CodigoVerificacion = placa;
        b.p->PonCampo(QStringLiteral("LECodigoVerificacion"), tecleado);
        // Clears the log last, so that exact comparisons of b.vista.registro see only the lines
        // produced by the verification step under test.
        b.vista.registro.clear();
    }

    static void EsperaAutorizada(Banco& b)
    {
        // Authorized means both flags are set, PageControl1 is enabled and both status texts are
        // back to normal.
        QVERIFY(b.p->cadena.Autorizado);
        QVERIFY(b.p->cadena.VerificacionHecha);
        QVERIFY(b.p->form.Habilitado(QStringLiteral("PageControl1")));
        QCOMPARE(b.p->form.Estado(0), QStringLiteral("Placa Conectada"));
        QCOMPARE(b.p->form.Estado(1), QStringLiteral("Acción: Ninguna "));
    }

    static void EsperaBloqueada(Banco& b)
    {
        // Locked still counts as a finished verification, so VerificacionHecha is true while
        // Autorizado is false.
        QVERIFY(!b.p->cadena.Autorizado);
        QVERIFY(b.p->cadena.VerificacionHecha);
        QVERIFY(!b.p->form.Habilitado(QStringLiteral("PageControl1")));
        QCOMPARE(b.p->form.Estado(0), kBloqueo0);
        QCOMPARE(b.p->form.Estado(1), kBloqueo1);
    }

private slots:
    void recorte_data()
    {
        // The rows show that RecortaBlancos removes leading and trailing space and control
        // characters up to 0x1F, but keeps interior spaces, DEL (0x7F) and the non-breaking space
        // U+00A0. For example, "\t\r\n\x01abc\x7f\x1f" becomes "abc\x7f".
        QTest::addColumn<QString>("texto");
        QTest::addColumn<QString>("recortado");
        QTest::newRow("sin blancos") << "846203917"
                                     << "846203917";
        QTest::newRow("espacios") << "  84 62 "
                                  << "84 62";
        QTest::newRow("controles") << QStringLiteral("\t\r\n\x01"
                                                     "abc\x7f\x1f")
                                   << QStringLiteral("abc\x7f");
        // A string made only of blanks trims to nothing. QString equality treats null and empty
        // alike, so the expected QString() also covers an empty result.
        QTest::newRow("solo blancos") << QStringLiteral(" \t ") << QString();
        QTest::newRow("vacío") << QString() << QString();
        QTest::newRow("no separable se queda") << QStringLiteral("\u00a0abc") << QStringLiteral("\u00a0abc");
    }
    void recorte()
    {
        QFETCH(QString, texto);
        QFETCH(QString, recortado);
        QCOMPARE(RecortaBlancos(texto), recortado);
    }

    // La comparación tras identificar, con cada estado al que lleva.
    void comparacionAutomatica_data()
    {
        // Both sides are trimmed and then compared exactly and case-sensitively. "846203917 "
        // against "846203917" authorizes, "" against "   " authorizes because both trim to empty,
        // and "8462 03917" fails because the interior space is kept.
        QTest::addColumn<QString>("tecleado");
        QTest::addColumn<QString>("placa");
        QTest::addColumn<bool>("autorizada");
        QTest::newRow("iguales") << "846203917"
                                 << "846203917" << true;
        QTest::newRow("espacio final tecleado") << "846203917 "
                                                << "846203917" << true;
        QTest::newRow("blancos en la placa") << "ABC123" << QStringLiteral("\tABC123 \r") << true;
        QTest::newRow("ambos vacíos") << ""
                                      << "" << true;
        QTest::newRow("vacío contra blancos") << ""
                                              << "   " << true;
        QTest::newRow("mayúsculas distintas") << "abc123"
                                              << "ABC123" << false;
        QTest::newRow("distinto") << "846203917"
                                  << "111111111" << false;
        QTest::newRow("tecleado vacío") << ""
                                        << "846203917" << false;
        QTest::newRow("placa vacía") << "846203917"
                                     << "" << false;
        QTest::newRow("espacio interior cuenta") << "8462 03917"
                                                 << "846203917" << false;
    }
    void comparacionAutomatica()
    {
        QFETCH(QString, tecleado);
        QFETCH(QString, placa);
        QFETCH(bool, autorizada);
        Banco b;
        PlacaConCodigo(b, placa, tecleado);
        // b.vista.codigos is left empty here, so on a mismatch the dialog gets no answer and is
        // cancelled.
        b.p->puerta->VerificaCodigoAcceso();
        if (autorizada) {
            EsperaAutorizada(b);
            QCOMPARE(b.vista.registro, QStringList{kLineaAutoriza});
            QVERIFY(b.vista.mensajes.isEmpty());
            QVERIFY(b.vista.codigosMostrados.isEmpty());
        } else {
            // Sin respuesta preparada el diálogo se cancela: queda bloqueada.
            EsperaBloqueada(b);
            // A mismatch produces one kNoCoincide, one dialog opened with an empty initial text,
            // and kLineaBloquea logged twice.
            QCOMPARE(b.vista.mensajes, QStringList{kNoCoincide});
            QCOMPARE(b.vista.codigosMostrados, QStringList{QString()});
            QCOMPARE(b.vista.registro, QStringList({kLineaBloquea, kLineaBloquea}));
        }
        // Lo tecleado no cambia por la comparación.
        QCOMPARE(b.p->Campo(QStringLiteral("LECodigoVerificacion")), tecleado);
    }

    void comparacionUnaVezPorConexion()
    {
        Banco b;
        // The automatic comparison fails (111111111 against 846203917), and the prepared dialog
        // answer 111111111 then matches the plate.
        PlacaConCodigo(b, QStringLiteral("111111111"), QStringLiteral("846203917"));
        b.vista.codigos = {QStringLiteral("111111111")};
        b.p->puerta->VerificaCodigoAcceso();
        QVERIFY(b.p->cadena.Autorizado);
        // Ya hecha: un código distinto no vuelve a bloquear ni a preguntar.
        b.p->placa.CodigoVerificacion = QStringLiteral("222222222");
        // Counts messages before the second call, so an equal count afterwards proves no dialog or
        // message appeared.
        const int mensajes = b.vista.mensajes.size();
        b.p->puerta->VerificaCodigoAcceso();
        QVERIFY(b.p->cadena.Autorizado);
        QCOMPARE(b.vista.mensajes.size(), mensajes);

        // Una nueva conexión vuelve a comparar.
        b.Desconecta(b.conexiones.first());
        // Disconnecting resets VerificacionHecha, so the next connection compares again from
        // scratch.
        QVERIFY(!b.p->cadena.VerificacionHecha);
        PlacaConCodigo(b, QStringLiteral("333333333"), QStringLiteral("111111111"));
        b.p->puerta->VerificaCodigoAcceso();
        EsperaBloqueada(b);
    }

    void solicitaSinDialogo_data()
    {
        // Three early exits of SolicitaCodigoVerificacion that never open the dialog: already
        // authorized returns true; no plate returns false silently; connected but still
        // identifying returns false with a wait message.
        QTest::addColumn<bool>("conectada");
        QTest::addColumn<bool>("autorizada");
        QTest::addColumn<bool>("verificada");
        QTest::addColumn<bool>("resultado");
        QTest::addColumn<QStringList>("mensajes");
        QTest::newRow("autorizada") << true << true << true << true << QStringList();
        QTest::newRow("sin placa") << false << false << false << false << QStringList();
        QTest::newRow("identificando") << true << false << false << false
                                       << QStringList{QStringLiteral("Espere a que termine la identificación de la placa.")};
    }
    void solicitaSinDialogo()
    {
        QFETCH(bool, conectada);
        QFETCH(bool, autorizada);
        QFETCH(bool, verificada);
        QFETCH(bool, resultado);
        QFETCH(QStringList, mensajes);
        Banco b;
        if (conectada)
            b.Conecta();
        Cambia(b.p->cadena, [&](CamposCadena& c) {
            c.Autorizado = autorizada;
            c.VerificacionHecha = verificada;
        });
        // A code is prepared on purpose, so an empty codigosMostrados proves the dialog was never
        // opened, rather than opened with nothing to answer.
        b.vista.codigos = {QStringLiteral("846203917")};
        // Captured before the call to prove the status bar is left as it was.
        const QString estado0 = b.p->form.Estado(0);
        b.vista.registro.clear();
        QCOMPARE(b.p->puerta->SolicitaCodigoVerificacion(), resultado);
        QCOMPARE(b.vista.mensajes, mensajes);
        QVERIFY(b.vista.codigosMostrados.isEmpty());
        QVERIFY(b.vista.registro.isEmpty());
        QCOMPARE(b.p->form.Estado(0), estado0);
    }

    // Intentos fallidos, luego el código correcto con blancos alrededor.
    void solicitaReintentaHastaAcertar()
    {
        Banco b;
        PlacaConCodigo(b, QStringLiteral(" 55AA77 "), QStringLiteral("846203917"));
        // Marks identification as finished; otherwise, as solicitaSinDialogo shows, a connected
        // plate without VerificacionHecha only gets the wait message.
        Cambia(b.p->cadena, [&](CamposCadena& c) { c.VerificacionHecha = true; });
        // "55aa77" is rejected because case counts, "123" is rejected, and "  55AA77\t" matches
        // once trimmed. Both sides are trimmed, including the plate's " 55AA77 ".
        b.vista.codigos = {QStringLiteral("55aa77"), QStringLiteral("123"), QStringLiteral("  55AA77\t")};
        QVERIFY(b.p->puerta->SolicitaCodigoVerificacion());
        EsperaAutorizada(b);
        // El diálogo vuelve a mostrar lo rechazado.
        QCOMPARE(b.vista.codigosMostrados, QStringList({QString(), QStringLiteral("55aa77"), QStringLiteral("123")}));
        QCOMPARE(b.vista.mensajes, QStringList({kIncorrecto, kIncorrecto}));
        // The accepted code is stored trimmed in the field.
        QCOMPARE(b.p->Campo(QStringLiteral("LECodigoVerificacion")), QStringLiteral("55AA77"));
        QCOMPARE(b.vista.registro, QStringList{kLineaAutoriza});
    }

    void solicitaCanceladoBloquea()
    {
        Banco b;
        PlacaConCodigo(b, QStringLiteral("55AA77"), QStringLiteral("846203917"));
        Cambia(b.p->cadena, [&](CamposCadena& c) { c.VerificacionHecha = true; });
        b.vista.codigos = {QStringLiteral("999")};  // un intento y luego cancelar
        // Cancelling after one wrong attempt returns false. Unlike the automatic path, it logs
        // kLineaBloquea only once and keeps the previously typed field value.
        QVERIFY(!b.p->puerta->SolicitaCodigoVerificacion());
        EsperaBloqueada(b);
        QCOMPARE(b.vista.mensajes, QStringList{kIncorrecto});
        QCOMPARE(b.vista.registro, QStringList{kLineaBloquea});
        QCOMPARE(b.p->Campo(QStringLiteral("LECodigoVerificacion")), QStringLiteral("846203917"));
    }

    // Bloqueada, "Lectura Global" pide el código; al cancelar no se pregunta ni se lee nada.
    void lecturaGlobalCanceladaNoLee()
    {
        Banco b;
        PlacaConCodigo(b, QStringLiteral("55AA77"), QStringLiteral("846203917"));
        b.p->puerta->VerificaCodigoAcceso();
        EsperaBloqueada(b);
        // Drains the requests sent so far, so the later isEmpty checks only see requests made
        // after the lock.
        b.Nuevas();
        // A yes answer is prepared, so an empty preguntas shows the read confirmation was never
        // asked, not that it had no answer.
        b.vista.respuestas = {true};
        QVERIFY(b.p->globales->Pulsa(QStringLiteral("LecturaGlobal1")));
        EsperaBloqueada(b);
        QVERIFY(b.vista.preguntas.isEmpty());
        QVERIFY(b.Nuevas().isEmpty());
        QVERIFY(!b.p->cadena.global);

        // El bloqueo rechaza cualquier petición con su texto.
        b.p->enlace->Lee(QStringLiteral("001"));
        QVERIFY(b.Nuevas().isEmpty());
        QCOMPARE(b.vista.registro.last(), QStringLiteral("Bloqueado #001: código de verificación incorrecto"));
    }

    void lecturaGlobalTrasCodigoCorrecto()
    {
        Banco b;
        PlacaConCodigo(b, QStringLiteral("55AA77"), QStringLiteral("846203917"));
        b.p->puerta->VerificaCodigoAcceso();
        b.Nuevas();
        // The trailing space is trimmed away, so this dialog answer matches "55AA77". The yes
        // answer then confirms the global read, which starts with R001.
        b.vista.codigos = {QStringLiteral("55AA77 ")};
        b.vista.respuestas = {true};
        b.p->globales->IniciaLecturaGlobal();
        QVERIFY(b.p->cadena.Autorizado);
        QCOMPARE(b.p->form.Estado(0), QStringLiteral("Placa Conectada"));
        QCOMPARE(b.p->form.Estado(1), QStringLiteral("Acción: Leyendo ... "));
        QCOMPARE(b.vista.preguntas, QStringList{QStringLiteral("Confirmación|¿Desea Leer todo el equipo?")});
        QCOMPARE(b.NuevasTexto(), QStringList{QStringLiteral("R001")});
    }

    // Ni el código de la placa ni lo tecleado aparecen en el registro.
    void codigoNuncaRegistrado()
    {
        Banco b;
        // Distinct codes make any leak into logs, messages or status texts easy to spot with
        // contains().
        const QString placa = QStringLiteral("Z9Q4X7W2K");
        const QString falso = QStringLiteral("M3N8B1V6C");
        PlacaConCodigo(b, placa, falso);
        // falso first fails the automatic comparison and is then rejected once more in the dialog.
        // The next code is rejected, and placa is accepted.
        b.vista.codigos = {falso, QStringLiteral("P0O9I8U7Y"), placa};
        b.p->puerta->VerificaCodigoAcceso();
        QVERIFY(b.p->cadena.Autorizado);
        // Calling lock and authorize directly exercises their log lines as well.
        b.p->puerta->BloqueaComunicador();
        b.p->puerta->AutorizaComunicador();
        for (const QString& texto : b.vista.registro + b.vista.mensajes) {
            QVERIFY2(!texto.contains(placa), qPrintable(texto));
            QVERIFY2(!texto.contains(falso), qPrintable(texto));
            QVERIFY2(!texto.contains(QStringLiteral("P0O9I8U7Y")), qPrintable(texto));
        }
        // Status bar and window texts must not show the plate code either.
        for (const char* estado : {"StatusBar1.0", "StatusBar1.1", "Form1"})
            QVERIFY(!b.p->form.Texto(QString::fromLatin1(estado)).contains(placa));
    }
};

// Runs the tests with a QCoreApplication and no GUI; the .moc include is needed because the
// Q_OBJECT class is defined in this .cpp.
QTEST_GUILESS_MAIN(TstPuertaCodigo)
#include "tst_puerta_codigo.moc"

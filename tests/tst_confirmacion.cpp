// Confirmación de escrituras: plazo del ACK y marca de placa escrita.
#include <QtTest>

#include "apoyo/Banco.h"
#include "link/ConfirmacionEscritura.h"

namespace {
// Expected text when the write of parameter 002 goes unconfirmed; the tests advance the clock to
// exactly 3000 ms to produce it.
const QString kMensajeVencido = QStringLiteral(
    "La placa no confirmó la escritura del parámetro 002 en 3 segundos.\r\nLa tarjeta queda marcada como no escrita.");

// Una placa autorizada con su MAC y una escritura de la ficha Servidor en curso.
void EscribeServidor(Banco& b)
{
    Programador& p = *b.p;
    // Lowercase with a trailing blank, so the tests can show that marking stores the MAC trimmed
    // and in uppercase.
    p.placa.Mac_Add = QStringLiteral("aa:bb:cc:dd:ee:ff ");
    // Write flags that an expired deadline must clear (checked later in ackQueVence), with 002 as
    // the current index so the ACK and the message match the write.
    Cambia(p.cadena, [&](CamposCadena& c) {
        c.Boton_Individual = false;
        c.ProgramaSoloFicha = true;
        c.global = false;
        c.Contador_Variable = 1;
        c.Variable_actual = QStringLiteral("002");
    });
    // Starting the write of 002 arms FTimerAck; every test below measures the deadline from this
    // call.
    p.enlace->programa_QRL(QStringLiteral("002"), QStringLiteral("9001"));
}
}

class TstConfirmacion : public QObject {
    Q_OBJECT
private slots:
    void ackQueVence()
    {
        Banco b;
        b.ConectaAutorizada();
        Programador& p = *b.p;
        // Preloaded as already written, so the test can see the expiry remove it.
        p.confirmacion->FMacsEscritas = {QStringLiteral("AA:BB:CC:DD:EE:FF")};
        EscribeServidor(b);
        // Set after the write starts: the expiry must zero EnviandoRedWifi but leave the read flag
        // LeerSoloFicha alone.
        Cambia(p.cadena, [&](CamposCadena& c) {
            c.EnviandoRedWifi = 2;
            c.LeerSoloFicha = true;
        });
        // At 2999 ms nothing has fired; one more millisecond reaches the 3000 ms deadline.
        b.reloj.Avanza(2999);
        QVERIFY(b.vista.mensajes.isEmpty());
        b.reloj.Avanza(1);
        QCOMPARE(b.vista.mensajes, QStringList{kMensajeVencido});
        QCOMPARE(b.vista.registro.last(),
                 QStringLiteral("Sin confirmación de escritura del parámetro 002. Placa marcada como no escrita."));
        QCOMPARE(p.form.Estado(1), QStringLiteral("Acción: Escritura no confirmada "));
        QCOMPARE(p.cadena.Variable_actual, QStringLiteral("000"));
        QCOMPARE(p.cadena.Contador_Variable, 0);
        QCOMPARE(p.cadena.EnviandoRedWifi, 0);
        QVERIFY(!p.cadena.ProgramaSoloFicha && !p.cadena.global && !p.cadena.Boton_Individual);
        QVERIFY(p.cadena.LeerSoloFicha);  // solo se cortan las escrituras
        QVERIFY(!p.confirmacion->MacEscritaEnSesion(QStringLiteral("AA:BB:CC:DD:EE:FF")));
        QVERIFY(!p.confirmacion->FTimerAck.Activo());
        // Another 10 s adds no second message, so the timer fires only once per write.
        b.reloj.Avanza(10000);
        QCOMPARE(b.vista.mensajes.size(), 1);
    }

    void ackTardioNoCambiaNada()
    {
        Banco b;
        b.ConectaAutorizada();
        Programador& p = *b.p;
        EscribeServidor(b);
        // Drains what was already sent, so a later Nuevas() holds only what follows.
        b.Nuevas();
        b.reloj.Avanza(3500);
        QCOMPARE(b.vista.mensajes.size(), 1);
        // The ACK arrives at 3500 ms, after expiry: it must neither mark the MAC nor send the next
        // parameter.
        b.Confirma(QStringLiteral("002"));
        b.reloj.Avanza(5000);
        QVERIFY(b.Nuevas().isEmpty());
        QCOMPARE(p.cadena.Variable_actual, QStringLiteral("000"));
        QVERIFY(!p.confirmacion->MacEscritaEnSesion(QStringLiteral("AA:BB:CC:DD:EE:FF")));
        QCOMPARE(b.vista.mensajes.size(), 1);
    }

    void ackDeOtroIndiceNoDetieneElPlazo()
    {
        Banco b;
        b.ConectaAutorizada();
        Programador& p = *b.p;
        EscribeServidor(b);
        b.Nuevas();
        b.reloj.Avanza(1000);
        // ACK for 003 while 002 is awaited is ignored; the deadline still counts from the start,
        // so 1000 + 1999 ms is silent and 1 ms more expires it.
        b.Confirma(QStringLiteral("003"));
        QVERIFY(p.confirmacion->FTimerAck.Activo());
        QVERIFY(!p.confirmacion->MacEscritaEnSesion(QStringLiteral("AA:BB:CC:DD:EE:FF")));
        b.reloj.Avanza(1999);
        QVERIFY(b.vista.mensajes.isEmpty());
        b.reloj.Avanza(1);
        QCOMPARE(b.vista.mensajes, QStringList{kMensajeVencido});
        QVERIFY(b.Nuevas().isEmpty());
    }

    // El plazo solo corta la escritura que vigilaba: si ya se espera otra
    // cosa (aquí, la lectura de 005), al vencer no toca nada.
    void plazoSoloCortaSuEscritura()
    {
        Banco b;
        b.ConectaAutorizada();
        Programador& p = *b.p;
        p.confirmacion->FMacsEscritas = {QStringLiteral("AA:BB:CC:DD:EE:FF")};
        EscribeServidor(b);
        // Switches to reading 005 before the deadline, so the expiry at 3000 ms finds another
        // index awaited and leaves state, status text and the MAC mark untouched.
        Cambia(p.cadena, [&](CamposCadena& c) { c.Variable_actual = QStringLiteral("005"); });
        p.enlace->Lee(QStringLiteral("005"));
        p.PonEstado(1, QStringLiteral("Acción: Leyendo ... "));
        b.Nuevas();
        b.reloj.Avanza(3000);
        QVERIFY(!p.confirmacion->FTimerAck.Activo());
        QVERIFY(b.vista.mensajes.isEmpty());
        QCOMPARE(p.cadena.Variable_actual, QStringLiteral("005"));
        QCOMPARE(p.form.Estado(1), QStringLiteral("Acción: Leyendo ... "));
        QVERIFY(p.confirmacion->MacEscritaEnSesion(QStringLiteral("AA:BB:CC:DD:EE:FF")));
        QVERIFY(b.Nuevas().isEmpty());
    }

    // Un ACK solo confirma la escritura que lo espera: el del índice que se
    // está leyendo no marca la placa ni detiene nada.
    void ackDeUnaLecturaNoConfirma()
    {
        Banco b;
        b.ConectaAutorizada();
        Programador& p = *b.p;
        p.placa.Mac_Add = QStringLiteral("aa:bb:cc:dd:ee:ff");
        Cambia(p.cadena, [&](CamposCadena& c) { c.Variable_actual = QStringLiteral("002"); });
        // A read of 002 followed by an ACK of 002: not a write, so no mark, ParametrosConfirmados
        // stays 0 and no pause starts.
        p.enlace->Lee(QStringLiteral("002"));
        b.Confirma(QStringLiteral("002"));
        QVERIFY(!p.confirmacion->MacEscritaEnSesion(p.placa.Mac_Add));
        QCOMPARE(p.cadena.ParametrosConfirmados, 0);
        QVERIFY(!p.pausa.EnPausa());
        QCOMPARE(p.cadena.Variable_actual, QStringLiteral("002"));
    }

    void ackAtiempoConfirmaYMarca()
    {
        Banco b;
        b.ConectaAutorizada();
        Programador& p = *b.p;
        EscribeServidor(b);
        b.Nuevas();
        // Confirmed at 2900 ms, inside the 3000 ms deadline.
        b.reloj.Avanza(2900);
        b.Confirma(QStringLiteral("002"));
        QVERIFY(!p.confirmacion->FTimerAck.Activo());
        QVERIFY(p.confirmacion->MacEscritaEnSesion(QStringLiteral("AA:BB:CC:DD:EE:FF")));
        // The lookup matches regardless of case and surrounding blanks.
        QVERIFY(p.confirmacion->MacEscritaEnSesion(QStringLiteral(" aa:bb:cc:dd:ee:ff")));
        QCOMPARE(p.confirmacion->FMacsEscritas, QStringList{"AA:BB:CC:DD:EE:FF"});
        // After a confirmed write, the next write (W003=NULL) is sent 500 ms later: nothing at 499
        // ms, sent at 500 ms.
        b.reloj.Avanza(499);
        QVERIFY(b.Nuevas().isEmpty());
        b.reloj.Avanza(1);
        QCOMPARE(b.NuevasTexto(), QStringList{"W003=NULL"});
        QVERIFY(b.vista.mensajes.isEmpty());
    }

    void cadaEscrituraReiniciaElPlazo()
    {
        Banco b;
        b.ConectaAutorizada();
        Programador& p = *b.p;
        p.enlace->programa_QRL(QStringLiteral("001"), QStringLiteral("a"));
        b.reloj.Avanza(2000);
        Cambia(p.cadena, [&](CamposCadena& c) { c.Variable_actual = QStringLiteral("002"); });
        p.enlace->programa_QRL(QStringLiteral("002"), QStringLiteral("b"));
        b.reloj.Avanza(2500);  // 4,5 s de la primera, 2,5 s de la segunda
        QVERIFY(b.vista.mensajes.isEmpty());
        b.Confirma(QStringLiteral("002"));
        b.reloj.Avanza(10000);
        QVERIFY(b.vista.mensajes.isEmpty());
        // After its ACK, FParamEsperandoAck still reads 002 and no later expiry reports anything.
        QCOMPARE(p.confirmacion->FParamEsperandoAck, QStringLiteral("002"));
    }

    void placaDesconectadaTerminaEnSilencio()
    {
        Banco b;
        ConexionFalsa* c = b.ConectaAutorizada();
        Programador& p = *b.p;
        p.confirmacion->FMacsEscritas = {QStringLiteral("AA:BB:CC:DD:EE:FF")};
        EscribeServidor(b);
        // After disconnection the expiry shows and logs nothing, and it neither unmarks the MAC
        // nor clears the write flags.
        b.Desconecta(c);
        const QStringList mensajes = b.vista.mensajes;
        const QStringList registro = b.vista.registro;
        b.reloj.Avanza(3000);
        QCOMPARE(b.vista.mensajes, mensajes);
        QCOMPARE(b.vista.registro, registro);
        QVERIFY(p.confirmacion->MacEscritaEnSesion(QStringLiteral("aa:bb:cc:dd:ee:ff")));
        QVERIFY(p.cadena.ProgramaSoloFicha);
    }

    void marcaEscritura()
    {
        Banco b;
        Programador& p = *b.p;
        ConfirmacionEscritura& c = *p.confirmacion;
        // An empty MAC is never reported as written.
        QVERIFY(!c.MacEscritaEnSesion(QString()));
        p.placa.Mac_Add = QStringLiteral("  ");
        // A MAC that is only blanks is not stored.
        c.MarcaEscritura(true);
        QVERIFY(c.FMacsEscritas.isEmpty());
        p.placa.Mac_Add = QStringLiteral("aa:bb:cc:dd:ee:ff ");
        c.MarcaEscritura(true);
        // Marking twice stores the normalised MAC once.
        c.MarcaEscritura(true);
        QCOMPARE(c.FMacsEscritas, QStringList{"AA:BB:CC:DD:EE:FF"});
        QVERIFY(c.MacEscritaEnSesion(QStringLiteral("AA:BB:CC:DD:EE:FF")));
        // Only case and blanks are normalised; dashes instead of colons do not match.
        QVERIFY(!c.MacEscritaEnSesion(QStringLiteral("AA-BB-CC-DD-EE-FF")));
        c.MarcaEscritura(false);
        QVERIFY(c.FMacsEscritas.isEmpty());
        // Unmarking when the list is already empty is harmless, and marking again restores the
        // entry.
        c.MarcaEscritura(false);
        c.MarcaEscritura(true);
        QVERIFY(c.MacEscritaEnSesion(QStringLiteral("aa:bb:cc:dd:ee:ff")));
    }
};

// No application object is created; time in these tests advances only through b.reloj.
QTEST_APPLESS_MAIN(TstConfirmacion)
#include "tst_confirmacion.moc"

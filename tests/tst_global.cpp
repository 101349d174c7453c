// Lectura y programación global: comprobaciones previas y primera petición.
#include <QtTest>

#include "apoyo/Banco.h"
#include "tabs/Global.h"

namespace {
// Compared whole against b.vista.preguntas, in the order the questions are asked, so any change of
// wording or punctuation in the global read or write breaks these tests.
const QString kPreguntaLeer = QStringLiteral("Confirmación|¿Desea Leer todo el equipo?");
const QString kPreguntaProgramar = QStringLiteral("Confirmación|¿Desea Programar todo el equipo?");
// Asked only for models that have WiFi and only when the principal SSID is empty; "wifi, borrar
// ambas" shows it comes before the secondary one.
const QString kPreguntaSsid1 = QStringLiteral("Confirmación|¿No hay SSID Principal, desea borrar el parámetro?");
const QString kPreguntaSsid2 = QStringLiteral("Confirmación|¿No hay SSID Secundario, desea borrar el parámetro?");
// Shown only after a Yes to the first question; with a No, sinPlaca expects no message at all.
const QString kSinPlaca = QStringLiteral("No hay placa conectada. ¡Verifique!");
// Status bar texts read from form.Estado(1); the trailing space belongs to the expected text.
const QString kProgramando = QStringLiteral("Acción: Programando ... ");
const QString kNinguna = QStringLiteral("Acción: Ninguna ");

// Un formulario que pasa todas las comprobaciones.
void LlenaCampos(Programador& p)
{
    // Each value passes its check: distinct SSIDs, no «]» or line break, and only Windows-1252
    // characters, so any failure in a test comes from the one field that test changes.
    const QList<QPair<const char*, const char*>> campos = {
        {"LabeledEdit1", "monitoreo.example.com"},
        {"LabeledEdit2", "9001"},
        {"LabeledEdit5", "respaldo.example.com"},
        {"LabeledEdit6", "9002"},
        {"LabeledEdit9", "172.16.15.1"},
        {"LabeledEdit10", "172.16.15.254"},
        {"LabeledEdit11", "8.8.8.8"},
        {"LabeledEdit12", "8.8.4.4"},
        {"LabeledEdit13", "255.255.255.0"},
        {"LabeledEdit14", "pool.ntp.org"},
        {"ComboBox1", "(UTC-06:00)\tMéxico Zona Centro"},
        {"LabeledEdit16", "1A2B"},
        {"LECodigoVerificacion", "846203917"},
        {"LESSID1", "Casa"},
        {"LEPSWSSID1", "clave-casa"},
        {"LESSID2", "Oficina"},
        {"LEPSWSSID2", "clave-oficina"},
        {"LabeledEdit17", "internet.apn"},
        {"LEKeepAlive", "30"},
        {"LETecladoHW", "17"},
    };
    // Fields are set by object name through the Programador, the same path the tests use to empty
    // or alter them later.
    for (const auto& c : campos)
        p.PonCampo(QString::fromUtf8(c.first), QString::fromUtf8(c.second));
    // CheckBox2 is the DHCP box (compruebaEscritura sets it from its dhcp column); left off, the
    // fixed IP, gateway, DNS and mask checks apply.
    p.form.PonMarcado(QStringLiteral("CheckBox2"), false);
}
}

// Each slot builds its own Banco, so no state carries from one test or data row to the next.
class TstGlobal : public QObject {
    Q_OBJECT
private slots:
    // Sin placa: primero la pregunta; el aviso solo tras un Sí.
    void sinPlaca_data()
    {
        QTest::addColumn<QString>("boton");
        QTest::addColumn<QString>("pregunta");
        QTest::addColumn<bool>("respuesta");
        // Each action has two buttons, toolbar and menu; the rows alternate them so both names are
        // covered once, with each answer.
        QTest::newRow("leer, sí") << "ToolButton3" << kPreguntaLeer << true;
        QTest::newRow("leer, no") << "LecturaGlobal1" << kPreguntaLeer << false;
        QTest::newRow("programar, sí") << "ToolButton4" << kPreguntaProgramar << true;
        QTest::newRow("programar, no") << "ProgramacinGlobal1" << kPreguntaProgramar << false;
    }
    void sinPlaca()
    {
        QFETCH(QString, boton);
        QFETCH(QString, pregunta);
        QFETCH(bool, respuesta);
        Banco b;
        // Answers are taken from this queue one per question asked, in order.
        b.vista.respuestas = {respuesta};
        QVERIFY(b.p->globales->Pulsa(boton));
        QCOMPARE(b.vista.preguntas, QStringList{pregunta});
        QCOMPARE(b.vista.mensajes, respuesta ? QStringList{kSinPlaca} : QStringList());
        QVERIFY(b.vista.codigosMostrados.isEmpty());
        // The chain never starts: no global flag, no request, no code shown and the status stays
        // at Ninguna.
        QVERIFY(!b.p->cadena.global);
        QVERIFY(b.Peticiones().isEmpty());
        QCOMPARE(b.p->form.Estado(1), kNinguna);
    }

    void botonAjeno()
    {
        Banco b;
        // Pulsa returns false for a button the global tab does not own, the empty name included,
        // and then asks nothing.
        QVERIFY(!b.p->globales->Pulsa(QStringLiteral("ToolButton5")));
        QVERIFY(!b.p->globales->Pulsa(QString()));
        QVERIFY(b.vista.preguntas.isEmpty());
    }

    // Con la identificación en curso no se pregunta nada.
    void duranteIdentificacion()
    {
        Banco b;
        // Connected but not yet identified; the two queued Yes answers stay unused because both
        // actions stop before their question.
        b.Conecta();
        b.vista.respuestas = {true, true};
        b.p->globales->IniciaLecturaGlobal();
        b.p->globales->IniciaEscrituraGlobal();
        QVERIFY(b.vista.preguntas.isEmpty());
        QCOMPARE(b.vista.mensajes, QStringList(2, QStringLiteral("Espere a que termine la identificación de la placa.")));
        QVERIFY(b.Peticiones().isEmpty());
    }

    void lecturaGlobal()
    {
        Banco b;
        // Authorized as QRL-AIR2, which also puts the model name into LabeledEdit3, checked at the
        // end.
        b.ConectaAutorizada(QStringLiteral("QRL-AIR2"));
        LlenaCampos(*b.p);
        b.p->form.PonMarcado(QStringLiteral("CheckBox2"), true);
        b.p->form.PonMarcado(QStringLiteral("RadioButton2"), true);
        b.p->PonCampo(QStringLiteral("LETecladoHW"), QStringLiteral("17"));
        b.p->PonCampo(QStringLiteral("LECuentaP8"), QStringLiteral("FFFF"));
        b.p->PonCampo(QStringLiteral("RedIPBuscar"), QStringLiteral("172.16.1.37"));
        // Chain fields are set away from their start values so the test proves the read resets
        // them to 001 and 0.
        Cambia(b.p->cadena, [&](CamposCadena& c) {
            c.Variable_actual = QStringLiteral("045");
            c.Contador_Variable = 3;
        });
        b.vista.respuestas = {true};
        // Cleared so that first() below is the entry written by this press.
        b.vista.registro.clear();
        QVERIFY(b.p->globales->Pulsa(QStringLiteral("ToolButton3")));

        QCOMPARE(b.vista.preguntas, QStringList{kPreguntaLeer});
        QVERIFY(b.p->cadena.global);
        QCOMPARE(b.p->cadena.Variable_actual, QStringLiteral("001"));
        QCOMPARE(b.p->cadena.Contador_Variable, 0);
        QCOMPARE(b.p->form.Estado(1), QStringLiteral("Acción: Leyendo ... "));
        QCOMPARE(b.vista.registro.first(), QStringLiteral("Lectura global"));
        // The read processes pending events exactly once before the first request goes out.
        QCOMPARE(b.vista.eventosProcesados, 1);
        // The global read begins with a single read request for parameter 001.
        QCOMPARE(b.NuevasTexto(), QStringList{QStringLiteral("R001")});
        // Every listed field is emptied before reading, including those set just above, so values
        // read back are not mixed with old ones.
        for (const char* c :
             {"LabeledEdit1", "LabeledEdit2", "LabeledEdit5", "LabeledEdit9", "LabeledEdit14", "LabeledEdit16", "LabeledEdit17",
              "LESSID1", "LEPSWSSID2", "LETecladoHW", "LECuentaP8", "LEKeepAlive", "RedIPBuscar"})
            QVERIFY2(b.p->Campo(QString::fromLatin1(c)).isEmpty(), c);
        // Lo que no se vacía.
        QCOMPARE(b.p->Campo(QStringLiteral("LECodigoVerificacion")), QStringLiteral("846203917"));
        // Time zone, verification code, DHCP box, RadioButton2 and the model field survive the
        // clearing.
        QCOMPARE(b.p->Campo(QStringLiteral("ComboBox1")), QStringLiteral("(UTC-06:00)\tMéxico Zona Centro"));
        QVERIFY(b.p->form.Marcado(QStringLiteral("CheckBox2")));
        QVERIFY(b.p->form.Marcado(QStringLiteral("RadioButton2")));
        QCOMPARE(b.p->Campo(QStringLiteral("LabeledEdit3")), QStringLiteral("QRL-AIR2"));
    }

    void lecturaGlobalRespondidaNo()
    {
        Banco b;
        // No answer is queued, and the test expects the question to count as declined: nothing
        // sent and LabeledEdit1 untouched.
        b.ConectaAutorizada();
        LlenaCampos(*b.p);
        b.p->globales->IniciaLecturaGlobal();
        QCOMPARE(b.vista.preguntas, QStringList{kPreguntaLeer});
        QVERIFY(!b.p->cadena.global);
        QVERIFY(b.Nuevas().isEmpty());
        QCOMPARE(b.p->Campo(QStringLiteral("LabeledEdit1")), QStringLiteral("monitoreo.example.com"));
    }

    // Cada comprobación de la programación global: mensaje, ficha al frente y foco.
    void compruebaEscritura_data()
    {
        QTest::addColumn<QString>("modelo");
        QTest::addColumn<bool>("dhcp");
        QTest::addColumn<QStringList>("vacios");
        // Each listed field receives the value of LESSID1, so a name here makes both networks the
        // same.
        QTest::addColumn<QStringList>("iguales");     // LESSID2 := LESSID1
        // Answers for the questions that follow the first confirmation; the first Yes is added in
        // compruebaEscritura.
        QTest::addColumn<QList<bool>>("respuestas");  // tras "¿Desea Programar...?"
        QTest::addColumn<QString>("mensaje");
        QTest::addColumn<QString>("ficha");
        QTest::addColumn<QString>("foco");
        QTest::addColumn<QString>("estado");
        // Applied before the emptied fields, splitting at the first '=' so a value may itself hold
        // '='.
        QTest::addColumn<QStringList>("puestos");  // "campo=valor"
        const QString gsm = QStringLiteral("QRL-GSM3");
        const QString air = QStringLiteral("QRL-AIR2-D");
        const QList<bool> nada;
        // Helper with iguales and puestos as optional trailing arguments, so the argument order
        // differs from the column order.
        auto fila = [&](const char* nombre, const QString& modelo, bool dhcp, const QStringList& vacios,
                        const QList<bool>& respuestas, const QString& mensaje, const char* ficha, const char* foco,
                        const QString& estado, const QStringList& iguales = {}, const QStringList& puestos = {}) {
            QTest::newRow(nombre) << modelo << dhcp << vacios << iguales << respuestas << mensaje << QString::fromLatin1(ficha)
                                  << QString::fromLatin1(foco) << estado << puestos;
        };
        fila("servidor 1", gsm, false, {"LabeledEdit1"}, nada, "Revisar dirección Servidor 1", "Servidor", "LabeledEdit1",
             kNinguna);
        fila("puerto 1", gsm, false, {"LabeledEdit2"}, nada, "Revisar dirección Puerto 1", "Servidor", "LabeledEdit2", kNinguna);
        fila("ip", gsm, false, {"LabeledEdit9"}, nada, "Revisar dirección IP.", "Ethernet", "LabeledEdit9", kNinguna);
        fila("puerta de enlace", gsm, false, {"LabeledEdit10"}, nada, "Revisar dirección Puerta de Enlace.", "Ethernet",
             "LabeledEdit10", kNinguna);
        fila("dns 1", gsm, false, {"LabeledEdit11"}, nada, "Revisar dirección DNS 1", "Ethernet", "LabeledEdit11", kNinguna);
        fila("dns 2", gsm, false, {"LabeledEdit12"}, nada, "Revisar dirección DNS 2", "Ethernet", "LabeledEdit12", kNinguna);
        fila("máscara", gsm, false, {"LabeledEdit13"}, nada, "Revisar dirección Máscara de Sub Red", "Ethernet", "LabeledEdit13",
             kNinguna);
        fila("servidor de tiempo", gsm, false, {"LabeledEdit14"}, nada, "Revisar dirección servidor.", "NTP", "LabeledEdit14",
             kNinguna);
        fila("zona horaria", gsm, false, {"ComboBox1"}, nada, "Revisar zona horaria.", "NTP", "ComboBox1", kNinguna);
        fila("cuenta", gsm, false, {"LabeledEdit16"}, nada, "Revisar número de cuenta.", "Cuenta", "LabeledEdit16", kNinguna);
        fila("código", gsm, false, {"LECodigoVerificacion"}, nada, "Revisar código de verificación de cuenta.", "Cuenta",
             "LECodigoVerificacion", kNinguna);
        // La primera que falla manda.
        fila("varias vacías", gsm, false, {"LabeledEdit16", "LabeledEdit10", "LabeledEdit2"}, nada, "Revisar dirección Puerto 1",
             "Servidor", "LabeledEdit2", kNinguna);
        // Con DHCP las direcciones fijas no cuentan; una comprobación que para
        // la programación no deja "Programando" en la barra.
        fila("dhcp sin ip, falta tiempo", gsm, true, {"LabeledEdit9", "LabeledEdit13", "LabeledEdit14"}, nada,
             "Revisar dirección servidor.", "NTP", "LabeledEdit14", kNinguna);
        // With DHCP the empty account still stops programming: only the fixed addresses are
        // skipped.
        fila("dhcp, falta cuenta", gsm, true, {"LabeledEdit16"}, nada, "Revisar número de cuenta.", "Cuenta", "LabeledEdit16",
             kNinguna);
        fila("dhcp, falta servidor", gsm, true, {"LabeledEdit1"}, nada, "Revisar dirección Servidor 1", "Servidor",
             "LabeledEdit1", kNinguna);
        // WiFi.
        fila("ssid 1 vacío, no", air, false, {"LESSID1"}, {false}, QString(), "Wifi", "LESSID1", kNinguna);
        // Yes deletes the empty principal network, then No for the empty secondary one stops with
        // focus on LESSID2 and no message.
        fila("ssid 1 vacío sí, ssid 2 vacío no", air, false, {"LESSID1", "LEPSWSSID1", "LESSID2"}, {true, false}, QString(),
             "Wifi", "LESSID2", kNinguna);
        // An SSID with an empty password is rejected outright, without a question.
        fila("contraseña 1", air, false, {"LEPSWSSID1"}, nada, "Revisar Contraseña del Wifi principal.", "Wifi", "LEPSWSSID1",
             kNinguna);
        fila("contraseña 2", air, false, {"LEPSWSSID2"}, nada, "Revisar Contraseña del Wifi secundaria.", "Wifi", "LEPSWSSID2",
             kNinguna);
        fila("ssid 2 vacío, no", air, false, {"LESSID2", "LEPSWSSID2"}, {false}, QString(), "Wifi", "LESSID2", kNinguna);
        // LESSID2 receives the same name as LESSID1, which the checks reject.
        fila("redes iguales", air, false, {}, nada, "La Red Secundaria debe ser diferente a la Red Principal. ¡Verifique!",
             "Wifi", "LESSID2", kNinguna, {"LESSID2"});
        // Form fields are checked before WiFi: the empty account wins and no SSID question is
        // asked, since preguntas holds only the first.
        fila("campos antes que wifi", air, false, {"LabeledEdit16", "LESSID1"}, nada, "Revisar número de cuenta.", "Cuenta",
             "LabeledEdit16", kNinguna);
        // Un valor que no viaja tal cual: no se empieza, antes que dejar la
        // placa programada a medias o con otro valor.
        fila("SSID con corchete", air, false, {}, nada,
             "No se puede programar: el valor de SSID de la red principal (parámetro 045) lleva «]», que en la trama marca el "
             "final del valor.",
             "Wifi", "LESSID1", kNinguna, {}, {"LESSID1=Mi]Red"});
        // The «]» check covers every parameter sent, not only WiFi ones; here the account code,
        // parameter 016.
        fila("código con corchete", gsm, false, {}, nada,
             "No se puede programar: el valor de código de acceso de programación (parámetro 016) lleva «]», que en la trama "
             "marca el final del valor.",
             "Cuenta", "LECodigoVerificacion", kNinguna, {}, {"LECodigoVerificacion=abc]defgh"});
        // A trailing line break is enough to refuse the fixed IP, parameter 008.
        fila("IP con salto de línea", gsm, false, {}, nada,
             "No se puede programar: el valor de dirección IP fija (parámetro 008) lleva un salto de línea.", "Ethernet",
             "LabeledEdit9", kNinguna, {}, {"LabeledEdit9=10.0.0.1\n"});
        // The snowman is outside Windows-1252, the only character set the board can receive.
        fila("contraseña fuera de Windows-1252", air, false, {}, nada,
             "No se puede programar: el valor de contraseña de la red principal (parámetro 046) lleva un carácter que la placa "
             "no puede recibir (solo los de Windows-1252).",
             "Wifi", "LEPSWSSID1", kNinguna, {}, {"LEPSWSSID1=clave☃"});
    }
    void compruebaEscritura()
    {
        QFETCH(QString, modelo);
        QFETCH(bool, dhcp);
        QFETCH(QStringList, vacios);
        QFETCH(QStringList, iguales);
        QFETCH(QList<bool>, respuestas);
        QFETCH(QString, mensaje);
        QFETCH(QString, ficha);
        QFETCH(QString, foco);
        QFETCH(QString, estado);
        QFETCH(QStringList, puestos);
        Banco b;
        b.ConectaAutorizada(modelo);
        LlenaCampos(*b.p);
        for (const QString& c : puestos)
            b.p->PonCampo(c.section(u'=', 0, 0), c.section(u'=', 1));
        b.p->form.PonMarcado(QStringLiteral("CheckBox2"), dhcp);
        for (const QString& c : vacios)
            b.p->PonCampo(c, QString());
        for (const QString& c : iguales)
            b.p->PonCampo(c, b.p->Campo(QStringLiteral("LESSID1")));
        // Another tab is put in front first, so the test can see the failing check bring its own
        // tab forward.
        b.p->PonCampo(QStringLiteral("PageControl1"), QStringLiteral("Placa"));
        b.vista.respuestas = QList<bool>{true} + respuestas;
        b.vista.registro.clear();

        QVERIFY(b.p->globales->Pulsa(QStringLiteral("ProgramacinGlobal1")));
        QCOMPARE(b.vista.mensajes, mensaje.isEmpty() ? QStringList() : QStringList{mensaje});
        QCOMPARE(b.p->Campo(QStringLiteral("PageControl1")), ficha);
        QCOMPARE(b.vista.foco, foco);
        QCOMPARE(b.p->form.Estado(1), estado);
        // One confirmation plus one question per queued row answer, and the next line proves every
        // answer was consumed.
        QCOMPARE(b.vista.preguntas.size(), 1 + respuestas.size());
        QVERIFY(b.vista.respuestas.isEmpty());
        QVERIFY(b.Nuevas().isEmpty());
        QVERIFY(!b.p->cadena.global);
        // A check that stops programming logs nothing, unlike "Escritura global" when the chain
        // starts.
        QVERIFY(b.vista.registro.isEmpty());
    }

    // Comprobaciones superadas: arranca la cadena con la escritura de 001.
    void escrituraArranca_data()
    {
        QTest::addColumn<QString>("modelo");
        QTest::addColumn<QStringList>("vacios");
        QTest::addColumn<QStringList>("preguntas");
        // A cellular model without WiFi asks no SSID question even with every WiFi field empty;
        // the unknown model behaves the same.
        QTest::newRow("celular sin wifi") << "QRL-GSM3-D" << QStringList({"LESSID1", "LEPSWSSID1", "LESSID2", "LEPSWSSID2"})
                                          << QStringList{kPreguntaProgramar};
        QTest::newRow("ethernet") << "QRL-LAN1" << QStringList() << QStringList{kPreguntaProgramar};
        QTest::newRow("wifi completo") << "QRL-AIR2" << QStringList() << QStringList{kPreguntaProgramar};
        QTest::newRow("wifi, borrar ambas") << "QRL-AIR2" << QStringList({"LESSID1", "LEPSWSSID1", "LESSID2", "LEPSWSSID2"})
                                            << QStringList({kPreguntaProgramar, kPreguntaSsid1, kPreguntaSsid2});
        // The secondary network is still filled, so only the principal one is questioned.
        QTest::newRow("wifi, borrar la principal")
            << "QRL-AIR2" << QStringList({"LESSID1", "LEPSWSSID1"}) << QStringList({kPreguntaProgramar, kPreguntaSsid1});
        QTest::newRow("modelo desconocido") << "OTRO" << QStringList({"LESSID1", "LESSID2"}) << QStringList{kPreguntaProgramar};
    }
    void escrituraArranca()
    {
        QFETCH(QString, modelo);
        QFETCH(QStringList, vacios);
        QFETCH(QStringList, preguntas);
        Banco b;
        b.ConectaAutorizada(modelo);
        LlenaCampos(*b.p);
        for (const QString& c : vacios)
            b.p->PonCampo(c, QString());
        // Flags from an earlier single or tab-only write are set so the test proves a global write
        // clears them and restarts the counter.
        Cambia(b.p->cadena, [&](CamposCadena& c) {
            c.Boton_Individual = true;
            c.ProgramaSoloFicha = true;
            c.Contador_Variable = 5;
        });
        // More Yes answers than some rows need; leftovers are not checked here.
        b.vista.respuestas = {true, true, true};
        b.vista.registro.clear();
        b.p->globales->IniciaEscrituraGlobal();

        QCOMPARE(b.vista.preguntas, preguntas);
        QVERIFY(b.vista.mensajes.isEmpty());
        QVERIFY(b.p->cadena.global);
        QVERIFY(!b.p->cadena.Boton_Individual);
        QVERIFY(!b.p->cadena.ProgramaSoloFicha);
        QCOMPARE(b.p->cadena.Variable_actual, QStringLiteral("001"));
        QCOMPARE(b.p->cadena.Contador_Variable, 0);
        QCOMPARE(b.p->form.Estado(1), kProgramando);
        QCOMPARE(b.vista.registro.first(), QStringLiteral("Escritura global"));
        const QList<Peticion> enviadas = b.Nuevas();
        // Exactly one request: a write of parameter 001, the start of the chain.
        QCOMPARE(enviadas.size(), 1);
        QVERIFY(enviadas.first().escritura);
        QCOMPARE(enviadas.first().indice, QStringLiteral("001"));
    }

    // Una secuencia nueva anula la pausa pendiente de la anterior.
    void anulaPausaPendiente()
    {
        Banco b;
        b.ConectaAutorizada(QStringLiteral("QRL-LAN1"));
        LlenaCampos(*b.p);
        bool corrio = false;
        // A pause pending from an earlier sequence, due after 500 ms of the test clock.
        b.p->pausa.Pausa(500, [&] { corrio = true; });
        b.vista.respuestas = {true};
        b.p->globales->IniciaLecturaGlobal();
        // Moving the clock past the pause must not run it: starting the global read cancels it,
        // and the chain stays at 001.
        b.reloj.Avanza(1000);
        QVERIFY(!corrio);
        QCOMPARE(b.p->cadena.Variable_actual, QStringLiteral("001"));
    }
};

QTEST_GUILESS_MAIN(TstGlobal)
#include "tst_global.moc"

// Valores de fábrica, lista de zonas horarias y vuelta a fábrica.
#include <QtTest>

#include "apoyo/Banco.h"
#include "link/ConfirmacionEscritura.h"
#include "persist/AlmacenClave.h"
#include "persist/ArchivoConfiguracion.h"
#include "persist/ArchivoIni.h"
#include "persist/ValoresFabrica.h"

namespace {
// Compared verbatim against the whole list of questions the view records, so any change in
// wording, or a second question, makes the reset tests fail.
const QString kPregunta = QStringLiteral("Confirmación|¿Desea regresar a valores de fábrica el equipo?");
// The entry at index kZonaPorOmision, which both datosiniciales and the reset put in ComboBox1;
// its characters 5 to 10, "-06:00", are what parameter 014 carries to the board.
const QString kZona25 = QStringLiteral("(UTC-06:00)\tMéxico Zona Centro");

// Ajustes de una empresa que cambió servidores y código sin recompilar.
Ajustes AjustesEmpresa()
{
    // Overrides three keys so that tests built with Banco(AjustesEmpresa()) can tell whether the
    // main server, the time server and the factory code come from the settings rather than from
    // fixed values.
    Ajustes a;
    a.Pon(Clave::ServidorPrincipal, QStringLiteral("central.ejemplo.mx"));
    a.Pon(Clave::ServidorTiempo, QStringLiteral("hora.ejemplo.mx"));
    a.Pon(Clave::CodigoFabrica, QStringLiteral("111222333"));
    return a;
}

// Campos que solo el reinicio toca, con otro valor para ver si cambian.
const QStringList kSoloReinicio = {"LabeledEdit17", "LabeledEdit18", "LabeledEdit19", "LabeledEdit20", "LabeledEdit21",
                                   "LabeledEdit22", "LESSID1",       "LEPSWSSID1",    "LESSID2",       "LEPSWSSID2",
                                   "LETecladoHW",   "LECuentaP2",    "LECuentaP3",    "LECuentaP4",    "LECuentaP5",
                                   "LECuentaP6",    "LECuentaP7",    "LECuentaP8"};
// Campos que ninguno de los dos toca.
const QStringList kNuncaTocados = {"LabeledEdit27", "LabeledEdit28", "LabeledEdit15", "LabeledEdit3",
                                   "LabeledEdit35", "LabeledEdit37", "LESerieKORVA"};

// Puts every field in a state that differs from its factory value, so each test can see exactly
// which fields an operation touched and which it left alone.
void LlenaConBasura(Programador& p)
{
    // Each field in both lists gets "previo-" plus its own name, for example "previo-LESSID1", so
    // a later comparison also shows which field a stray value came from.
    for (const QString& c : kSoloReinicio + kNuncaTocados)
        p.PonCampo(c, QStringLiteral("previo-") + c);
    // Fields that datosiniciales is expected to overwrite get "x", which differs from every
    // expected value, including the empty ones.
    for (const char* c : {"LabeledEdit1", "LabeledEdit2", "LabeledEdit5", "LabeledEdit9", "LabeledEdit12", "LabeledEdit16",
                          "LECodigoVerificacion", "LabeledEdit31", "ComboBox1"})
        p.PonCampo(QString::fromLatin1(c), QStringLiteral("x"));
    // These marks are the opposite of what datosinicialesMarcasYLoQueNoToca expects afterwards: 2,
    // 4 and 6 on here, and off there.
    for (const char* c : {"RadioButton2", "RadioButton4", "RadioButton6"})
        p.form.PonMarcado(QString::fromLatin1(c), true);
    for (const char* c : {"RadioButton1", "RadioButton3", "RadioButton5", "CheckBox2", "CBCuenta"})
        p.form.PonMarcado(QString::fromLatin1(c), false);
    // A single foreign entry, so a later comparison with ZonasHorarias() only passes if the item
    // list was actually rebuilt.
    p.form.PonElementos(QStringLiteral("ComboBox1"), {QStringLiteral("(UTC+01:00)\tsobra")});
}
}

// Each slot builds its own Banco, so no form, connection or view state carries over from one case
// to the next.
class TstValoresFabrica : public QObject {
    Q_OBJECT
private slots:
    void zonasHorarias()
    {
        const QStringList& z = ZonasHorarias();
        // The indices checked below depend on this exact count and order.
        QCOMPARE(z.size(), 63);
        // Each entry is "(UTC", then a sign that is '+', '-' or a space, then hh:mm and ")", then
        // a tab and a name that contains no further tab.
        static const QRegularExpression forma(QStringLiteral("^\\(UTC[+\\- ]\\d\\d:\\d\\d\\)\\t[^\\t]+$"));
        for (const QString& e : z)
            QVERIFY2(forma.match(e).hasMatch(), qPrintable(e));
        QCOMPARE(z.at(0), QStringLiteral("(UTC+04:00)\tAbu Dhabi, Muscat"));
        // The default index must land on the Mexico central zone; kZona25 holds the full text.
        QCOMPARE(z.at(kZonaPorOmision), kZona25);
        QCOMPARE(z.at(1), QStringLiteral("(UTC+01:00)\tÁfrica Central Occidental"));
        QCOMPARE(z.at(62), QStringLiteral("(UTC+03:00)\tMinsk"));
        // Las repetidas se conservan: de ellas depende el índice 25.
        for (int i : {1, 39, 44, 50})
            QCOMPARE(z.at(i), z.at(i + 1));
        // Lo que 014 manda a la placa: caracteres 5 a 10.
        QCOMPARE(z.at(25).mid(4, 6), QStringLiteral("-06:00"));
        // Casablanca uses a space instead of a sign, so mid(4, 6) yields " 00:00" with a leading
        // space, as the next line checks.
        QCOMPARE(z.at(22), QStringLiteral("(UTC 00:00)\tCasablanca"));
        QCOMPARE(z.at(22).mid(4, 6), QStringLiteral(" 00:00"));
        // Offsets that are not whole hours, such as +05:45 and -04:30, are kept exactly as
        // written.
        QCOMPARE(z.at(59).mid(4, 6), QStringLiteral("+05:45"));
        QCOMPARE(z.at(21).mid(4, 6), QStringLiteral("-04:30"));
        // "EE. UU." lleva un espacio de no separación, y solo en esas cuatro.
        for (int i = 0; i < z.size(); ++i) {
            // Only indices 47, 49, 50 and 51 may contain the abbreviation, and only with U+00A0
            // between the two parts; the next check rejects the ordinary space anywhere in the
            // list.
            const bool conEEUU = i == 47 || i == 49 || i == 50 || i == 51;
            QCOMPARE(z.at(i).contains(QStringLiteral("EE.\u00A0UU.")), conEEUU);
            QVERIFY(!z.at(i).contains(QStringLiteral("EE. UU.")));
        }
        QCOMPARE(z.at(49), QStringLiteral("(UTC-05:00)\tHora del este (EE.\u00A0UU. y Canadá)"));
    }

    // InsertaUTC replaces ComboBox1's items with the full list but keeps the current text, even
    // though "(UTC+05:30)" is not itself one of the 63 entries.
    void insertaUTCRehaceLaListaSinElegir()
    {
        Banco b;
        b.p->form.PonElementos(QStringLiteral("ComboBox1"), {QStringLiteral("a"), QStringLiteral("b")});
        b.p->PonCampo(QStringLiteral("ComboBox1"), QStringLiteral("(UTC+05:30)"));
        b.p->fabrica->InsertaUTC();
        QCOMPARE(b.p->form.Elementos(QStringLiteral("ComboBox1")), ZonasHorarias());
        QCOMPARE(b.p->Campo(QStringLiteral("ComboBox1")), QStringLiteral("(UTC+05:30)"));
    }

    // One row per field with its value after datosiniciales; the rows marked "(ajuste)" expect the
    // values from AjustesEmpresa, and the empty ones expect "x" to be cleared.
    void datosiniciales_data()
    {
        QTest::addColumn<QString>("campo");
        QTest::addColumn<QString>("valor");
        QTest::newRow("servidor principal (ajuste)") << "LabeledEdit1"
                                                     << "central.ejemplo.mx";
        QTest::newRow("puerto principal") << "LabeledEdit2"
                                          << "7070";
        QTest::newRow("servidor respaldo") << "LabeledEdit5"
                                           << "";
        QTest::newRow("puerto respaldo") << "LabeledEdit6"
                                         << "80";
        QTest::newRow("servidor alterno") << "LabeledEdit7"
                                          << "";
        QTest::newRow("puerto alterno") << "LabeledEdit8"
                                        << "80";
        QTest::newRow("keep alive") << "LEKeepAlive"
                                    << "300";
        QTest::newRow("IP fija") << "LabeledEdit9"
                                 << "192.168.1.1";
        QTest::newRow("puerta de enlace") << "LabeledEdit10"
                                          << "192.168.1.254";
        QTest::newRow("DNS principal") << "LabeledEdit11"
                                       << "8.8.8.8";
        QTest::newRow("DNS secundario") << "LabeledEdit12"
                                        << "4.4.4.4";
        QTest::newRow("máscara") << "LabeledEdit13"
                                 << "255.255.255.0";
        QTest::newRow("servidor de tiempo (ajuste)") << "LabeledEdit14"
                                                     << "hora.ejemplo.mx";
        QTest::newRow("zona horaria") << "ComboBox1" << kZona25;
        QTest::newRow("cuenta") << "LabeledEdit16"
                                << "FFFF";
        QTest::newRow("código de fábrica (ajuste)") << "LECodigoVerificacion"
                                                    << "111222333";
        QTest::newRow("entrada 1 código") << "LabeledEdit29"
                                          << "130";
        QTest::newRow("entrada 1 partición") << "LabeledEdit30"
                                             << "01";
        QTest::newRow("entrada 1 zona") << "LabeledEdit31"
                                        << "009";
        QTest::newRow("entrada 2 código") << "LabeledEdit32"
                                          << "130";
        QTest::newRow("entrada 2 partición") << "LabeledEdit33"
                                             << "01";
        QTest::newRow("entrada 2 zona") << "LabeledEdit34"
                                        << "010";
    }
    // Every row starts from a fresh Banco filled by LlenaConBasura, so each expected value can
    // only come from datosiniciales.
    void datosiniciales()
    {
        QFETCH(QString, campo);
        QFETCH(QString, valor);
        Banco b(AjustesEmpresa());
        LlenaConBasura(*b.p);
        b.p->fabrica->datosiniciales();
        QCOMPARE(b.p->Campo(campo), valor);
    }

    // Uses the default settings, so "846203917" here, against "111222333" with AjustesEmpresa,
    // shows that the code field follows Clave::CodigoFabrica.
    void datosinicialesMarcasYLoQueNoToca()
    {
        Banco b;
        LlenaConBasura(*b.p);
        b.p->fabrica->datosiniciales();
        Formulario& f = b.p->form;
        QCOMPARE(b.p->Campo("LabeledEdit1"), Ajustes::PorOmision(Clave::ServidorPrincipal).toString());
        QCOMPARE(b.p->Campo("LabeledEdit14"), Ajustes::PorOmision(Clave::ServidorTiempo).toString());
        QCOMPARE(b.p->Campo("LECodigoVerificacion"), QStringLiteral("846203917"));
        for (const char* c : {"RadioButton1", "RadioButton3", "RadioButton5", "CheckBox2", "CBCuenta"})
            QVERIFY2(f.Marcado(QString::fromLatin1(c)), c);
        for (const char* c : {"RadioButton2", "RadioButton4", "RadioButton6"})
            QVERIFY2(!f.Marcado(QString::fromLatin1(c)), c);
        QCOMPARE(f.Elementos("ComboBox1"), ZonasHorarias());
        // datosiniciales must leave every reset-only and never-touched field at its "previo-"
        // value.
        for (const QString& c : kSoloReinicio + kNuncaTocados)
            QCOMPARE(b.p->Campo(c), QStringLiteral("previo-") + c);
        // Ni se envía, ni se muestra, ni se registra nada.
        QVERIFY(b.Peticiones().isEmpty());
        QVERIFY(b.vista.mensajes.isEmpty());
        QVERIFY(b.vista.preguntas.isEmpty());
        QVERIFY(b.vista.registro.isEmpty());
    }

    // Any change notification issued while datosiniciales runs fails the test if both radios of a
    // pair are checked at that moment, so the order in which each pair is switched matters.
    void losRadiosNuncaQuedanAmbosEncendidos()
    {
        Banco b;
        LlenaConBasura(*b.p);
        bool ambos = false;
        // Connected after LlenaConBasura, so only changes made by datosiniciales are observed.
        QObject::connect(&b.p->form, &Formulario::Cambiado, [&](const QString&, Propiedad) {
            const Formulario& f = b.p->form;
            ambos = ambos || (f.Marcado("RadioButton1") && f.Marcado("RadioButton2"))
                || (f.Marcado("RadioButton3") && f.Marcado("RadioButton4"))
                || (f.Marcado("RadioButton5") && f.Marcado("RadioButton6"));
        });
        b.p->fabrica->datosiniciales();
        QVERIFY(!ambos);
    }

    // Answering yes leads to the no-board notice right after the question; answering no shows
    // nothing more.
    void reinicioSinPlaca_data()
    {
        QTest::addColumn<bool>("respuesta");
        QTest::addColumn<QStringList>("mensajes");
        QTest::newRow("Sí") << true << QStringList{"No hay placa conectada. ¡Verifique!"};
        QTest::newRow("No") << false << QStringList{};
    }
    void reinicioSinPlaca()
    {
        QFETCH(bool, respuesta);
        QFETCH(QStringList, mensajes);
        // No board is connected, so no confirmed answer can change fields, set cadena.global or
        // produce requests.
        Banco b;
        LlenaConBasura(*b.p);
        b.vista.respuestas = {respuesta};
        b.p->fabrica->ReinicioFabrica();
        // La pregunta va antes que el aviso de que no hay placa.
        QCOMPARE(b.vista.preguntas, QStringList{kPregunta});
        QCOMPARE(b.vista.mensajes, mensajes);
        QCOMPARE(b.p->Campo("LabeledEdit1"), QStringLiteral("x"));
        QCOMPARE(b.p->Campo("LETecladoHW"), QStringLiteral("previo-LETecladoHW"));
        QVERIFY(!b.p->cadena.global);
        QVERIFY(b.Peticiones().isEmpty());
        QVERIFY(b.vista.registro.isEmpty());
    }

    // Connects an authorized board of model "QRL-AIR2" and answers no; nothing may be sent or
    // changed.
    void reinicioConPlacaRespuestaNo()
    {
        Banco b;
        b.ConectaAutorizada(QStringLiteral("QRL-AIR2"));
        LlenaConBasura(*b.p);
        // Taken after connecting and filling, so the log lines from the connection itself are not
        // counted as changes.
        const QStringList registroAntes = b.vista.registro;
        b.vista.respuestas = {false};
        b.p->fabrica->ReinicioFabrica();
        QCOMPARE(b.vista.preguntas, QStringList{kPregunta});
        QVERIFY(b.vista.mensajes.isEmpty());
        QCOMPARE(b.p->Campo("LESSID1"), QStringLiteral("previo-LESSID1"));
        QVERIFY(b.Nuevas().isEmpty());
        QCOMPARE(b.vista.registro, registroAntes);
    }

    // An unauthorized board is connected, so the reset must not ask at all; any requests that do
    // occur must be reads.
    void reinicioConPlacaBloqueadaNoPregunta()
    {
        Banco b;
        b.Conecta();
        Cambia(b.p->cadena, [&](CamposCadena& c) {
            // The board counts as identified, but not with the expected code.
            c.VerificacionHecha = true;  // identificada, pero con otro código
        });
        LlenaConBasura(*b.p);
        b.vista.respuestas = {true};
        b.p->fabrica->ReinicioFabrica();
        QVERIFY(!b.vista.preguntas.contains(kPregunta));
        QCOMPARE(b.p->Campo("LabeledEdit1"), QStringLiteral("x"));
        QVERIFY(!b.p->cadena.global);
        for (const Peticion& pe : b.Peticiones())
            QVERIFY(!pe.escritura);
    }

    void reinicioConPlaca()
    {
        Banco b(AjustesEmpresa());
        b.ConectaAutorizada(QStringLiteral("QRL-AIR2"));
        LlenaConBasura(*b.p);
        // Sets these flags and the counter to non-default values, so the checks further down prove
        // the reset clears them.
        Cambia(b.p->cadena, [&](CamposCadena& c) {
            c.Boton_Individual = true;
            c.ProgramaSoloFicha = true;
            c.Contador_Variable = 7;
        });
        b.vista.respuestas = {true};
        b.p->fabrica->ReinicioFabrica();

        QCOMPARE(b.vista.preguntas, QStringList{kPregunta});
        QVERIFY(b.vista.mensajes.isEmpty());
        // Valores de la columna del reinicio.
        QCOMPARE(b.p->Campo("LabeledEdit1"), QStringLiteral("central.ejemplo.mx"));
        QCOMPARE(b.p->Campo("LabeledEdit14"), QStringLiteral("hora.ejemplo.mx"));
        QCOMPARE(b.p->Campo("LECodigoVerificacion"), QStringLiteral("111222333"));
        QCOMPARE(b.p->Campo("ComboBox1"), kZona25);
        QCOMPARE(b.p->form.Elementos("ComboBox1").size(), 63);
        QVERIFY(b.p->form.Marcado("CheckBox2"));
        QVERIFY(b.p->form.Marcado("RadioButton3") && !b.p->form.Marcado("RadioButton4"));
        // Every reset-only field is emptied except LETecladoHW, which gets "17".
        for (const QString& c : kSoloReinicio)
            QCOMPARE(b.p->Campo(c), c == QLatin1String("LETecladoHW") ? QStringLiteral("17") : QString());
        QCOMPARE(b.p->Campo("LabeledEdit27"), QStringLiteral("previo-LabeledEdit27"));
        QCOMPARE(b.p->Campo("LabeledEdit28"), QStringLiteral("previo-LabeledEdit28"));
        QCOMPARE(b.p->Campo("LabeledEdit15"), QStringLiteral("previo-LabeledEdit15"));
        QCOMPARE(b.p->Campo("LabeledEdit3"), QStringLiteral("previo-LabeledEdit3"));
        // Gobierno de la escritura global.
        QVERIFY(b.p->cadena.global);
        QVERIFY(!b.p->cadena.Boton_Individual);
        QVERIFY(!b.p->cadena.ProgramaSoloFicha);
        QCOMPARE(b.p->cadena.Variable_actual, QStringLiteral("001"));
        QCOMPARE(b.p->cadena.Contador_Variable, 0);
        QCOMPARE(b.p->form.Estado(1), QStringLiteral("Acción: Reiniciando a Fábrica ... "));
        QVERIFY(b.vista.registro.contains(QStringLiteral("Reiniciando a Fábrica ...")));
        // La primera escritura, sin revisar los campos, y su plazo de confirmación en marcha.
        QCOMPARE(b.NuevasTexto(), QStringList{"W001=central.ejemplo.mx"});
        QCOMPARE(b.p->confirmacion->FParamEsperandoAck, QStringLiteral("001"));
        QVERIFY(b.p->confirmacion->FTimerAck.Activo());
    }

    // A pause left pending before the reset must not fire its callback, even after twice the
    // normal pause has elapsed.
    void reinicioAnulaLaPausaDeLaCadenaAnterior()
    {
        Banco b;
        b.ConectaAutorizada();
        bool siguio = false;
        b.p->pausa.Pausa(b.p->entorno.PausaNormal(), [&] { siguio = true; });
        b.vista.respuestas = {true};
        b.p->fabrica->ReinicioFabrica();
        b.reloj.Avanza(b.p->entorno.PausaNormal() * 2);
        QVERIFY(!siguio);
    }

    // La cadena después de 001 la lleva el despachador; aquí se comprueba que
    // con los valores de fábrica recorre la programación global de una placa WiFi.
    void reinicioProgramaTodaLaPlacaWifi()
    {
        Banco b;
        b.ConectaAutorizada(QStringLiteral("QRL-AIR2"));
        b.p->fabrica->datosiniciales();
        // These Wi-Fi values are set after datosiniciales but are cleared by the reset, so no
        // value of theirs appears in the expected writes.
        b.p->PonCampo("LESSID1", QStringLiteral("CasaInstalador"));
        b.p->PonCampo("LEPSWSSID1", QStringLiteral("secreta"));
        b.vista.respuestas = {true};
        b.p->fabrica->ReinicioFabrica();
        QStringList enviadas = b.NuevasTexto();
        // Each round acknowledges the last write (for "W001=..." mid(1, 3) gives "001"), lets one
        // normal pause pass and collects what is sent next; it stops when nothing new is sent, or
        // after 60 rounds.
        for (int vuelta = 0; vuelta < 60 && !enviadas.isEmpty(); ++vuelta) {
            const QString ultimo = enviadas.last().mid(1, 3);
            b.Confirma(ultimo);
            b.reloj.Avanza(b.p->entorno.PausaNormal());
            const QStringList nuevas = b.NuevasTexto();
            if (nuevas.isEmpty())
                break;
            enviadas += nuevas;
        }
        const QStringList esperadas = {"W001=" + Ajustes::PorOmision(Clave::ServidorPrincipal).toString(),
                                       "W002=7070",
                                       "W003=NULL",
                                       "W004=80",
                                       "W005=NULL",
                                       "W006=80",
                                       "W033=SIA",
                                       "W034=SIA",
                                       "W035=SIA",
                                       "W061=300",
                                       "W007=ON",
                                       "W013=" + Ajustes::PorOmision(Clave::ServidorTiempo).toString(),
                                       "W014=-06:00",
                                       "W015=FFFF",
                                       "W026=ON",
                                       "W016=846203917",
                                       "W037=130",
                                       "W038=130",
                                       "W039=01",
                                       "W040=01",
                                       "W041=009",
                                       "W042=010",
                                       "W045=NULL",
                                       "W046=NULL",
                                       "W048=NULL",
                                       "W049=NULL"};
        // Compares order as well as content; empty values are sent as "NULL", and W014 carries
        // kZona25's "-06:00".
        QCOMPARE(enviadas, esperadas);
    }

    void reinicioYDespuesGuardarDejaLosValoresDeFabrica()
    {
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        Banco b;
        // Gives the file a key store inside the temporary folder, so saving can write COVE in
        // protected form, as the last check requires.
        b.p->archivo->PonAlmacenClave(std::make_unique<AlmacenClave>(AlmacenClave::Opciones{dir.filePath("clave"), false}));
        b.ConectaAutorizada(QStringLiteral("QRL-GSM3-D"));
        LlenaConBasura(*b.p);
        b.vista.respuestas = {true};
        b.p->fabrica->ReinicioFabrica();
        const QString ruta = dir.filePath("fabrica.qrl");
        QVERIFY(b.p->archivo->GuardaConfiguracion(ruta).ok);
        QFile f(ruta);
        QVERIFY(f.open(QIODevice::ReadOnly));
        // Reads the saved file back as INI, to confirm that the factory values survive saving, not
        // just that they appear in the form.
        const ArchivoIni ini = ArchivoIni::DesdeBytes(f.readAll());
        QCOMPARE(ini.Lee("Servidor", "Puerto1"), QStringLiteral("7070"));
        QCOMPARE(ini.Lee("Servidor", "Protocolo2"), QStringLiteral("SIA"));
        QCOMPARE(ini.Lee("Red", "DHCP"), QStringLiteral("ON"));
        QCOMPARE(ini.Lee("Red", "DNSS"), QStringLiteral("4.4.4.4"));
        QCOMPARE(ini.Lee("NTP", "TZ"), kZona25);
        QCOMPARE(ini.Lee("CUENTA", "REPA1"), QStringLiteral("SI"));
        QCOMPARE(ini.Lee("BUS", "TECLADO"), QStringLiteral("17"));
        // A cellular field, which the reset leaves empty, is saved as an empty value.
        QCOMPARE(ini.Lee("CELULAR", "CONT1"), QString());
        QVERIFY(ini.Lee("CUENTA", "COVE").startsWith(QLatin1String("QRL-CIFRADO-1:")));
    }

    void pulsaciones_data()
    {
        QTest::addColumn<QString>("control");
        QTest::addColumn<bool>("suyo");
        // ToolButton7 and the "Reinicio" item belong to the factory module: Pulsa returns true for
        // them and asks the question; any other control returns false and asks nothing.
        QTest::newRow("barra") << "ToolButton7" << true;
        QTest::newRow("menú") << "Reinicio" << true;
        QTest::newRow("ajeno") << "ToolButton4" << false;
    }
    void pulsaciones()
    {
        QFETCH(QString, control);
        QFETCH(bool, suyo);
        Banco b;
        QCOMPARE(b.p->fabrica->Pulsa(control), suyo);
        QCOMPARE(b.vista.preguntas, suyo ? QStringList{kPregunta} : QStringList{});
    }
};

// No GUI is needed because the form and the view are test objects; the .moc include is needed
// because the Q_OBJECT class is declared in this .cpp file.
QTEST_GUILESS_MAIN(TstValoresFabrica)
#include "tst_valores_fabrica.moc"

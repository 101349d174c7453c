// Identificación de la placa y familias de modelos.
#include <QtTest>

#include "apoyo/Banco.h"
#include "link/PuertaCodigo.h"
#include "params/Identificacion.h"
#include "params/ModelosPlaca.h"

namespace {
// The code the identity reports by default, and the value most tests type into the verification
// field, so the two match. It is not written to the log.
const QString kFabrica = QStringLiteral("846203917");
// Tabs FichasDeArranque leaves visible; every known model keeps them.
const QStringList kFichasFijas = {QStringLiteral("Servidor"), QStringLiteral("Ethernet"), QStringLiteral("NTP"),
                                  QStringLiteral("Cuenta"), QStringLiteral("Entradas")};
// Tabs shown only by some models, as listed in ModelosYFichas.
const QStringList kFichasOpcionales = {QStringLiteral("Wifi"), QStringLiteral("Celular"), QStringLiteral("BusDatos"),
                                       QStringLiteral("Salidas")};

// Values fed to the identification: codigo answers 016, then modelo through korva answer 017 to
// 022 and 036, in the order Identifica uses.
struct Identidad {
    QString codigo = kFabrica;
    QString modelo;
    QString firmware = QStringLiteral("2.10.7");
    QString vigia = QStringLiteral("vigia.example.net");
    QString puertoVigia = QStringLiteral("7001");
    QString serie = QStringLiteral("QS-000123");
    QString mac = QStringLiteral("00:1A:2B:3C:4D:5E");
    QString korva = QStringLiteral("K-778899");
};

// Los seis modelos y las fichas opcionales que la placa deja ver con cada uno.
const QList<QPair<QString, QStringList>>& ModelosYFichas()
{
    // Rows of the data tables take their names from mid(4); for example "QRL-AIR2-D" becomes the
    // row "AIR2-D".
    static const QList<QPair<QString, QStringList>> tabla = {
        {"QRL-LAN1", {}},          {"QRL-LAN1-D", {"BusDatos"}},
        {"QRL-AIR2", {"Wifi"}},    {"QRL-AIR2-D", {"Wifi", "BusDatos"}},
        {"QRL-GSM3", {"Celular"}}, {"QRL-GSM3-D", {"Celular", "BusDatos"}},
    };
    return tabla;
}

// Quita las líneas de envío, que no interesan aquí.
QStringList SinEnvios(const QStringList& registro)
{
    // Keeps every line except those starting with "Mensaje enviado a: ".
    QStringList r;
    for (const QString& l : registro)
        if (!l.startsWith(QStringLiteral("Mensaje enviado a: ")))
            r.append(l);
    return r;
}
}

class TstIdentificacion : public QObject {
    Q_OBJECT

    // Lo que el despachador hace con 016 en la identificación: guarda el
    // código, pausa y pide 017.
    static void Responde016(Banco& b, const QString& codigo)
    {
        // A call made when 016 is not pending fails here, so an ordering error shows at its
        // source.
        QCOMPARE(b.p->cadena.Variable_actual, QStringLiteral("016"));
        b.p->placa.CodigoVerificacion = codigo;
        b.p->enlace->Lee(QStringLiteral("017"));
    }

    static bool Responde(Banco& b, const QString& indice, const QString& valor)
    {
        // An answer for an index other than the pending one is refused, making the caller's
        // QVERIFY fail.
        if (indice != b.p->cadena.Variable_actual)
            return false;
        return b.p->identificacion->ManejaRespuesta(indice, valor);
    }

    static void Identifica(Banco& b, const Identidad& id)
    {
        // Answers go in the order 016, 017 to 022, then 036, the same order as the expected
        // R016…R036 request list.
        b.p->identificacion->LeeModeloTarjeta();
        Responde016(b, id.codigo);
        QVERIFY(Responde(b, QStringLiteral("017"), id.modelo));
        QVERIFY(Responde(b, QStringLiteral("018"), id.firmware));
        QVERIFY(Responde(b, QStringLiteral("019"), id.vigia));
        QVERIFY(Responde(b, QStringLiteral("020"), id.puertoVigia));
        QVERIFY(Responde(b, QStringLiteral("021"), id.serie));
        QVERIFY(Responde(b, QStringLiteral("022"), id.mac));
        QVERIFY(Responde(b, QStringLiteral("036"), id.korva));
    }

    // Returns visible tabs in fixed-then-optional order; callers sort before comparing.
    static QStringList FichasVisibles(Banco& b)
    {
        QStringList r;
        for (const QString& f : kFichasFijas + kFichasOpcionales)
            if (b.p->form.Visible(f))
                r.append(f);
        return r;
    }

    // Como al arrancar la ventana: sin fichas opcionales.
    static void FichasDeArranque(Banco& b)
    {
        for (const QString& f : kFichasFijas)
            b.p->form.PonVisible(f, true);
        for (const QString& f : kFichasOpcionales)
            b.p->form.PonVisible(f, false);
    }

private slots:
    // Only exact model names count. Lowercase, a trailing space, an empty name or an extra suffix
    // all give false for every family and an empty description. A -D model appends " a bus de
    // datos" to its family's text.
    void familias_data()
    {
        QTest::addColumn<QString>("modelo");
        QTest::addColumn<bool>("ethernet");
        QTest::addColumn<bool>("wifi");
        QTest::addColumn<bool>("celular");
        QTest::addColumn<bool>("bus");
        QTest::addColumn<QString>("descripcion");
        const QString e = QStringLiteral("Comunicador Quorel IP con puerto Ethernet");
        const QString w = QStringLiteral("Comunicador Quorel IP con puerto Ethernet y Wifi");
        const QString c = QStringLiteral("Comunicador Quorel IP con puerto Ethernet y Celular");
        const QString d = QStringLiteral(" a bus de datos");
        QTest::newRow("LAN1") << "QRL-LAN1" << true << false << false << false << e;
        QTest::newRow("LAN1-D") << "QRL-LAN1-D" << true << false << false << true << e + d;
        QTest::newRow("AIR2") << "QRL-AIR2" << false << true << false << false << w;
        QTest::newRow("AIR2-D") << "QRL-AIR2-D" << false << true << false << true << w + d;
        QTest::newRow("GSM3") << "QRL-GSM3" << false << false << true << false << c;
        QTest::newRow("GSM3-D") << "QRL-GSM3-D" << false << false << true << true << c + d;
        QTest::newRow("minúsculas") << "qrl-air2-d" << false << false << false << false << QString();
        QTest::newRow("espacio final") << "QRL-LAN1 " << false << false << false << false << QString();
        QTest::newRow("vacío") << "" << false << false << false << false << QString();
        QTest::newRow("solo sufijo") << "QRL-LAN1-DX" << false << false << false << false << QString();
    }
    void familias()
    {
        QFETCH(QString, modelo);
        QFETCH(bool, ethernet);
        QFETCH(bool, wifi);
        QFETCH(bool, celular);
        QFETCH(bool, bus);
        QFETCH(QString, descripcion);
        QCOMPARE(EsModeloSoloEthernet(modelo), ethernet);
        QCOMPARE(EsModeloWifi(modelo), wifi);
        QCOMPARE(EsModeloCelular(modelo), celular);
        QCOMPARE(EsModeloBus(modelo), bus);
        QCOMPARE(DescripcionModelo(modelo), descripcion);
    }

    // El inicio debe poder pasar el control de envío sin código aceptado.
    void inicioPide016()
    {
        // The counter starts at 7 and the index at 042, to show LeeModeloTarjeta resets both.
        Banco b;
        b.Conecta();
        Cambia(b.p->cadena, [&](CamposCadena& c) {
            c.Contador_Variable = 7;
            c.Variable_actual = QStringLiteral("042");
        });
        b.vista.registro.clear();
        b.p->identificacion->LeeModeloTarjeta();
        QCOMPARE(b.p->cadena.Variable_actual, QStringLiteral("016"));
        QCOMPARE(b.p->cadena.Contador_Variable, 0);
        QVERIFY(b.p->cadena.Leyendo_Tarjeta);
        QCOMPARE(b.NuevasTexto(), QStringList{QStringLiteral("R016")});
        // Apart from send lines, the log stays empty.
        QVERIFY(SinEnvios(b.vista.registro).isEmpty());
    }

    // Cada modelo: orden de peticiones, identidad, fichas y comprobación del código.
    void identificacionCompleta_data()
    {
        QTest::addColumn<QString>("modelo");
        QTest::addColumn<QStringList>("opcionales");
        // Each of the six models gets a row, plus an unknown model that must identify without
        // changing tabs.
        for (const auto& [modelo, opcionales] : ModelosYFichas())
            QTest::newRow(qPrintable(modelo.mid(4))) << modelo << opcionales;
        QTest::newRow("desconocido") << "QRL-XYZ9" << QStringList();
    }
    void identificacionCompleta()
    {
        QFETCH(QString, modelo);
        QFETCH(QStringList, opcionales);
        Banco b;
        FichasDeArranque(b);
        // The typed code equals the identity's code, so verification at the end succeeds.
        b.p->PonCampo(QStringLiteral("LECodigoVerificacion"), kFabrica);
        b.Conecta();
        QVERIFY(b.p->form.Visible(QStringLiteral("FEsperaPlaca")));
        b.vista.registro.clear();

        // En el momento de pedir 018 ningún modelo está autorizado todavía:
        // una orden saldría con la identificación a medias.
        bool autorizadaAl018 = false;
        bool esperaVisibleAl018 = true;
        // Records state at the moment 018 is sent. Authorisation must still be off and the waiting
        // panel still visible.
        QObject::connect(b.p.get(), &Programador::PeticionEnviada, b.p.get(), [&](const QString& indice, const QString&, bool) {
            if (indice == QLatin1String("018")) {
                autorizadaAl018 = b.p->cadena.Autorizado;
                esperaVisibleAl018 = b.p->form.Visible(QStringLiteral("FEsperaPlaca"));
            }
        });

        Identidad id;
        id.modelo = modelo;
        Identifica(b, id);

        // Eight requests in this exact order.
        QCOMPARE(b.NuevasTexto(), QStringList({"R016", "R017", "R018", "R019", "R020", "R021", "R022", "R036"}));
        QVERIFY(!autorizadaAl018);
        QVERIFY(esperaVisibleAl018);

        QCOMPARE(b.p->placa.ModeloTarjeta, modelo);
        QCOMPARE(b.p->Campo(QStringLiteral("LabeledEdit3")), modelo);
        QCOMPARE(b.p->placa.VersionFirmware, id.firmware);
        QCOMPARE(b.p->placa.ServidorVigia, id.vigia);
        QCOMPARE(b.p->placa.PuertoVigia, id.puertoVigia);
        QCOMPARE(b.p->placa.Serie, id.serie);
        QCOMPARE(b.p->Campo(QStringLiteral("LabeledEdit35")), id.serie);
        QCOMPARE(b.p->placa.Mac_Add, id.mac);
        QCOMPARE(b.p->Campo(QStringLiteral("LabeledEdit37")), id.mac);
        QCOMPARE(b.p->Campo(QStringLiteral("LESerieKORVA")), id.korva);
        QCOMPARE(b.p->Campo(QStringLiteral("LabeledEdit4")), DescripcionModelo(modelo));
        // The window title combines the model with firmware and MAC; for example "… Placa:
        // QRL-AIR2 Firmware: 2.10.7 Mac: 00:1A:2B:3C:4D:5E".
        QCOMPARE(b.p->form.Texto(QStringLiteral("Form1")),
                 QStringLiteral("Programador Quorel 2.10 V261006 Placa: ") + modelo
                     + QStringLiteral(" Firmware: 2.10.7 Mac: 00:1A:2B:3C:4D:5E"));
        QCOMPARE(b.p->Campo(QStringLiteral("MemoPlaca")),
                 QStringLiteral("Modelo placa: ") + modelo
                     + QStringLiteral("   Serie KORVA: K-778899   Mac Address: 00:1A:2B:3C:4D:5E"));

        // After 036 the identification is closed, the counter is 1, the waiting panel is hidden
        // and the page control is enabled.
        QVERIFY(!b.p->cadena.Leyendo_Tarjeta);
        QCOMPARE(b.p->cadena.Contador_Variable, 1);
        QVERIFY(!b.p->form.Visible(QStringLiteral("FEsperaPlaca")));
        QVERIFY(b.p->cadena.Autorizado);
        QVERIFY(b.p->form.Habilitado(QStringLiteral("PageControl1")));

        QStringList esperadas = kFichasFijas + opcionales;
        // A model in no family leaves the startup tabs as they were.
        if (!EsModeloSoloEthernet(modelo) && !EsModeloWifi(modelo) && !EsModeloCelular(modelo))
            esperadas = kFichasFijas;  // un modelo desconocido deja las fichas de arranque
        QStringList visibles = FichasVisibles(b);
        visibles.sort();
        esperadas.sort();
        QCOMPARE(visibles, esperadas);

        const QStringList registro = {QStringLiteral("Modelo placa: ") + modelo,
                                      QStringLiteral("Versión Firmware: 2.10.7"),
                                      QStringLiteral("Serie: QS-000123"),
                                      QStringLiteral("Mac Address: 00:1A:2B:3C:4D:5E"),
                                      QStringLiteral("Recibido: Serie Protocolo KORVA: K-778899"),
                                      QStringLiteral("Código de verificación correcto")};
        // Log lines in this order, with the verification result last and no message boxes.
        QCOMPARE(SinEnvios(b.vista.registro), registro);
        QVERIFY(b.vista.mensajes.isEmpty());
        // The typed code is left as typed.
        QCOMPARE(b.p->Campo(QStringLiteral("LECodigoVerificacion")), kFabrica);
    }

    // LAN1 con código distinto: nada en 017; la cadena sigue y el bloqueo y
    // el diálogo llegan en 036, una sola vez.
    void lan1ConCodigoDistinto()
    {
        Banco b;
        b.p->PonCampo(QStringLiteral("LECodigoVerificacion"), kFabrica);
        b.Conecta();
        b.p->identificacion->LeeModeloTarjeta();
        // The board reports 4321, which differs from the typed kFabrica.
        Responde016(b, QStringLiteral("4321"));
        QVERIFY(Responde(b, QStringLiteral("017"), QStringLiteral("QRL-LAN1")));
        QVERIFY(!b.p->cadena.VerificacionHecha);
        QVERIFY(b.vista.codigosMostrados.isEmpty());
        // The chain moves on to 018 despite the mismatch.
        QCOMPARE(b.p->cadena.Variable_actual, QStringLiteral("018"));
        QVERIFY(Responde(b, QStringLiteral("018"), QStringLiteral("1")));
        QVERIFY(Responde(b, QStringLiteral("019"), QStringLiteral("v")));
        QVERIFY(Responde(b, QStringLiteral("020"), QStringLiteral("1")));
        QVERIFY(Responde(b, QStringLiteral("021"), QStringLiteral("s")));
        QVERIFY(Responde(b, QStringLiteral("022"), QStringLiteral("m")));
        QVERIFY(Responde(b, QStringLiteral("036"), QStringLiteral("k")));
        QCOMPARE(b.NuevasTexto(), QStringList({"R016", "R017", "R018", "R019", "R020", "R021", "R022", "R036"}));
        // The blocked status appears only after 036, with exactly one code dialog and one message.
        QCOMPARE(b.p->form.Estado(0), QStringLiteral("Placa Conectada - Bloqueada"));
        QCOMPARE(b.vista.codigosMostrados.size(), 1);
        QCOMPARE(b.vista.mensajes.size(), 1);
        QVERIFY(!b.p->cadena.Autorizado);
        QVERIFY(!b.p->cadena.Leyendo_Tarjeta);
        // The board's wrong code never reaches the log.
        QVERIFY(b.vista.registro.filter(QStringLiteral("4321")).isEmpty());
    }

    // Otros modelos no comprueban hasta 036; con código distinto, bloqueo al final.
    void otroModeloCompruebaAlFinal()
    {
        Banco b;
        b.p->PonCampo(QStringLiteral("LECodigoVerificacion"), kFabrica);
        b.Conecta();
        Identidad id;
        id.modelo = QStringLiteral("QRL-AIR2");
        // The board reports 000000000. The test expects the verification field to end holding that
        // value, so it is the answer given to the dialog.
        id.codigo = QStringLiteral("000000000");
        b.vista.codigos = {QStringLiteral("000000000")};
        b.p->identificacion->LeeModeloTarjeta();
        Responde016(b, id.codigo);
        QVERIFY(Responde(b, QStringLiteral("017"), id.modelo));
        // Nothing is checked at 017 for this model.
        QVERIFY(!b.p->cadena.VerificacionHecha);
        QVERIFY(b.vista.codigosMostrados.isEmpty());
        QVERIFY(Responde(b, QStringLiteral("018"), id.firmware));
        QVERIFY(Responde(b, QStringLiteral("019"), id.vigia));
        QVERIFY(Responde(b, QStringLiteral("020"), id.puertoVigia));
        QVERIFY(Responde(b, QStringLiteral("021"), id.serie));
        QVERIFY(Responde(b, QStringLiteral("022"), id.mac));
        QVERIFY(Responde(b, QStringLiteral("036"), id.korva));
        // El diálogo se abrió en 036 y el código correcto autorizó la placa.
        QCOMPARE(b.vista.codigosMostrados.size(), 1);
        QVERIFY(b.p->cadena.Autorizado);
        QCOMPARE(b.p->Campo(QStringLiteral("LECodigoVerificacion")), QStringLiteral("000000000"));
    }

    // Respuestas que no son del paso esperado no se atienden.
    void rechazaFueraDePaso()
    {
        Banco b;
        b.Conecta();
        b.p->identificacion->LeeModeloTarjeta();
        Responde016(b, kFabrica);
        b.Nuevas();
        // No es la esperada.
        QVERIFY(!b.p->identificacion->ManejaRespuesta(QStringLiteral("018"), QStringLiteral("x")));
        // Contador distinto de 0.
        Cambia(b.p->cadena, [&](CamposCadena& c) { c.Contador_Variable = 1; });
        // With the counter at 1, even the pending index is refused and nothing is stored or
        // requested.
        QVERIFY(!b.p->identificacion->ManejaRespuesta(QStringLiteral("017"), QStringLiteral("QRL-LAN1")));
        QVERIFY(b.p->placa.ModeloTarjeta.isEmpty());
        QVERIFY(b.Nuevas().isEmpty());
        // 036 fuera de la identificación es de la lectura global.
        Cambia(b.p->cadena, [&](CamposCadena& c) {
            c.Contador_Variable = 0;
            c.Variable_actual = QStringLiteral("036");
            c.Leyendo_Tarjeta = false;
        });
        // 036 without Leyendo_Tarjeta is refused, and also with global set, and the KORVA field
        // stays empty.
        QVERIFY(!b.p->identificacion->ManejaRespuesta(QStringLiteral("036"), QStringLiteral("k")));
        Cambia(b.p->cadena, [&](CamposCadena& c) {
            c.Leyendo_Tarjeta = true;
            c.global = true;
        });
        QVERIFY(!b.p->identificacion->ManejaRespuesta(QStringLiteral("036"), QStringLiteral("k")));
        QVERIFY(b.p->Campo(QStringLiteral("LESerieKORVA")).isEmpty());
        // Índices que no son de la identificación.
        Cambia(b.p->cadena, [&](CamposCadena& c) {
            c.global = false;
            c.Variable_actual = QStringLiteral("016");
        });
        // 016 is never handled by ManejaRespuesta, even when it is the pending index.
        QVERIFY(!b.p->identificacion->ManejaRespuesta(QStringLiteral("016"), kFabrica));
    }

    // Sin Leyendo_Tarjeta (lectura global de un modelo sin familia): 017, 018, 021 y nada más.
    void sinIdentificacionEnCurso()
    {
        Banco b;
        // An authorised connection with the family-less model "RARO".
        b.ConectaAutorizada(QStringLiteral("RARO"));
        Cambia(b.p->cadena, [&](CamposCadena& c) {
            c.Leyendo_Tarjeta = false;
            c.global = true;
            c.Contador_Variable = 0;
        });
        b.p->enlace->Lee(QStringLiteral("017"));
        QVERIFY(Responde(b, QStringLiteral("017"), QStringLiteral("RARO")));
        QVERIFY(Responde(b, QStringLiteral("018"), QStringLiteral("3.0")));
        QVERIFY(Responde(b, QStringLiteral("021"), QStringLiteral("S1")));
        // Only 017, 018 and 021 are requested. After 018 the chain jumps to 021, and after 021 it
        // stops.
        QCOMPARE(b.NuevasTexto(), QStringList({"R017", "R018", "R021"}));
        QCOMPARE(b.p->Campo(QStringLiteral("LabeledEdit35")), QStringLiteral("S1"));
        QVERIFY(b.p->cadena.global);
        // The global flag stays set and MemoPlaca gets no line.
        QVERIFY(b.p->Campo(QStringLiteral("MemoPlaca")).isEmpty());
    }

    void cambioDeModeloYFichas_data()
    {
        QTest::addColumn<QString>("modelo");
        QTest::addColumn<QStringList>("opcionales");
        QTest::addColumn<bool>("cambia");
        for (const auto& [modelo, opcionales] : ModelosYFichas())
            QTest::newRow(qPrintable(modelo.mid(4))) << modelo << opcionales << true;
        // Unrecognised names leave every tab visible and the earlier description and KORVA value
        // untouched.
        QTest::newRow("minúsculas") << "qrl-gsm3-d" << QStringList() << false;
        QTest::newRow("vacío") << "" << QStringList() << false;
        QTest::newRow("desconocido") << "QRL-NUEVO" << QStringList() << false;
    }
    // Parte de las fichas de otra placa (todas visibles, Salidas incluida).
    void cambioDeModeloYFichas()
    {
        QFETCH(QString, modelo);
        QFETCH(QStringList, opcionales);
        QFETCH(bool, cambia);
        Banco b;
        for (const QString& f : kFichasFijas + kFichasOpcionales)
            b.p->form.PonVisible(f, true);
        b.p->PonCampo(QStringLiteral("LabeledEdit3"), QStringLiteral("algo previo"));
        b.p->PonCampo(QStringLiteral("LabeledEdit4"), QStringLiteral("descripción previa"));
        b.p->PonCampo(QStringLiteral("LESerieKORVA"), QStringLiteral("K1"));
        // Setting the model field last is what triggers the tab and description update; the
        // earlier values are set first so the test can see whether they change.
        b.p->PonCampo(QStringLiteral("LabeledEdit3"), modelo);
        QStringList visibles = FichasVisibles(b);
        visibles.sort();
        QStringList esperadas = cambia ? kFichasFijas + opcionales : kFichasFijas + kFichasOpcionales;
        esperadas.sort();
        QCOMPARE(visibles, esperadas);
        QCOMPARE(b.p->Campo(QStringLiteral("LabeledEdit4")),
                 cambia ? DescripcionModelo(modelo) : QStringLiteral("descripción previa"));
        // A recognised model clears the KORVA field.
        QCOMPARE(b.p->Campo(QStringLiteral("LESerieKORVA")), cambia ? QString() : QStringLiteral("K1"));
    }

    // Al conectar otra placa se vacía el modelo, pero las fichas de la anterior
    // se quedan hasta leer el nuevo.
    void nuevaConexionConservaFichas()
    {
        Banco b;
        FichasDeArranque(b);
        b.Conecta();
        Identidad id;
        id.modelo = QStringLiteral("QRL-GSM3-D");
        Identifica(b, id);
        // Drops the first connection and connects again, emptying the model field.
        b.Desconecta(b.conexiones.first());
        b.Conecta();
        QVERIFY(b.p->Campo(QStringLiteral("LabeledEdit3")).isEmpty());
        // The GSM3-D tabs stay visible until the new board's model is read.
        QVERIFY(b.p->form.Visible(QStringLiteral("Celular")));
        QVERIFY(b.p->form.Visible(QStringLiteral("BusDatos")));
        QVERIFY(!b.p->form.Visible(QStringLiteral("Wifi")));

        id.modelo = QStringLiteral("QRL-AIR2");
        id.mac = QStringLiteral("AA:BB:CC:DD:EE:FF");
        id.korva = QStringLiteral("K2");
        Identifica(b, id);
        QVERIFY(b.p->form.Visible(QStringLiteral("Wifi")));
        QVERIFY(!b.p->form.Visible(QStringLiteral("Celular")));
        QVERIFY(!b.p->form.Visible(QStringLiteral("BusDatos")));
        // Una línea por placa identificada, la más antigua primero.
        QCOMPARE(b.p->Campo(QStringLiteral("MemoPlaca")).split(QLatin1Char('\n')),
                 QStringList({QStringLiteral("Modelo placa: QRL-GSM3-D   Serie KORVA: K-778899   Mac Address: 00:1A:2B:3C:4D:5E"),
                              QStringLiteral("Modelo placa: QRL-AIR2   Serie KORVA: K2   Mac Address: AA:BB:CC:DD:EE:FF")}));
    }

    // Ni el código leído ni lo tecleado salen al registro; lo tecleado no cambia.
    void codigoNoSeRegistra()
    {
        Banco b;
        // The typed code and the board's code differ, so a leak of either one can be told apart.
        b.p->PonCampo(QStringLiteral("LECodigoVerificacion"), QStringLiteral("T3CL3AD0X"));
        b.Conecta();
        Identidad id;
        id.modelo = QStringLiteral("QRL-LAN1");
        id.codigo = QStringLiteral("L31D0PL4C");
        Identifica(b, id);
        for (const QString& l : b.vista.registro + b.vista.mensajes) {
            QVERIFY2(!l.contains(QStringLiteral("L31D0PL4C")), qPrintable(l));
            QVERIFY2(!l.contains(QStringLiteral("T3CL3AD0X")), qPrintable(l));
        }
        QVERIFY(!b.p->Campo(QStringLiteral("MemoPlaca")).contains(QStringLiteral("L31D0PL4C")));
        QCOMPARE(b.p->Campo(QStringLiteral("LECodigoVerificacion")), QStringLiteral("T3CL3AD0X"));
    }
};

QTEST_GUILESS_MAIN(TstIdentificacion)
#include "tst_identificacion.moc"

// De punta a punta por loopback, en tiempo real: el programa escucha, una
// placa simulada se conecta, se identifica, se lee y se programa entera, se
// guarda y se carga un archivo, se vuelve a fábrica, un código distinto la
// bloquea y una búsqueda UDP la encuentra y la hace conectarse.
#include <QtTest>

#include <QFile>
#include <QTemporaryDir>

#include "apoyo/ClavePrueba.h"
#include "apoyo/EscenaLoopback.h"
#include "discovery/BuscarPlaca.h"
#include "discovery/EsperaPlaca.h"
#include "params/Catalogo.h"
#include "persist/ArchivoConfiguracion.h"
#include "persist/ValoresFabrica.h"

namespace {
const QString kCodigoFabrica = QStringLiteral("846203917");
const QString kNinguna = QStringLiteral("Acción: Ninguna ");
}

class TstExtremoAExtremo : public QObject {
    Q_OBJECT

    ClavePrueba clave_;

private slots:
    void initTestCase() { QVERIFY(clave_.EsValida()); }

    // Conexión, identificación, lectura y programación global de cada modelo,
    // y después un código distinto que bloquea hasta teclear el correcto.
    void cicloCompleto_data()
    {
        QTest::addColumn<QString>("modelo");
        QTest::addColumn<QStringList>("fichas");  // fichas opcionales visibles
        for (const char* m : {"QRL-LAN1", "QRL-LAN1-D", "QRL-AIR2", "QRL-AIR2-D", "QRL-GSM3", "QRL-GSM3-D"}) {
            const QString modelo = QString::fromLatin1(m);
            QStringList fichas;
            if (modelo.startsWith("QRL-AIR2"))
                fichas << "Wifi";
            if (modelo.startsWith("QRL-GSM3"))
                fichas << "Celular";
            if (modelo.endsWith("-D"))
                fichas << "BusDatos";
            QTest::newRow(m) << modelo << fichas;
        }
    }
    void cicloCompleto()
    {
        QFETCH(QString, modelo);
        QFETCH(QStringList, fichas);
        EscenaLoopback e;
        Programador& p = *e.p;
        QVERIFY(p.enlace->escucha);
        QVERIFY(e.PuertoTcp() != 0);

        // Conexión: fichas deshabilitadas y ventana de espera a la vista.
        e.CreaPlaca(OpcionesLoopback(modelo));
        QVERIFY(e.placa->Arranca());
        PreparaPlaca(*e.placa);
        QVERIFY(e.EsperaConectada());
        QCOMPARE(p.form.Estado(0), QStringLiteral("Placa Conectada"));
        QVERIFY(!p.form.Habilitado("PageControl1"));
        QVERIFY(p.form.Visible("FEsperaPlaca"));

        // Identificación pasado el tiempo de espera; el código de fábrica autoriza.
        QVERIFY(e.EsperaIdentificada());
        QVERIFY(p.cadena.Autorizado);
        QVERIFY(p.form.Habilitado("PageControl1"));
        QVERIFY(!p.form.Visible("FEsperaPlaca"));
        QCOMPARE(p.Campo("LabeledEdit3"), modelo);
        QCOMPARE(p.Campo("LabeledEdit37"), QStringLiteral("00:1E:C0:4F:21:7A"));
        QCOMPARE(p.Campo("LabeledEdit35"), QStringLiteral("QS2607001"));
        QCOMPARE(p.Campo("LESerieKORVA"), QStringLiteral("KV607001"));
        QCOMPARE(p.form.Texto("Form1"),
                 QStringLiteral("Programador Quorel 2.10 V261006 Placa: %1 Firmware: 2.4.9 Mac: "
                                "00:1E:C0:4F:21:7A")
                     .arg(modelo));
        for (const char* f : {"Wifi", "Celular", "BusDatos"})
            QCOMPARE(p.form.Visible(QString::fromLatin1(f)), fichas.contains(QString::fromLatin1(f)));
        QVERIFY(e.vista.registro.contains("Código de verificación correcto"));

        // Lectura global: los campos quedan con lo que la placa tiene.
        QVERIFY(e.LecturaGlobal());
        QCOMPARE(p.form.Estado(1), kNinguna);
        QCOMPARE(p.form.Posicion("ProgressBar1"), 100);
        QCOMPARE(DiferenciasConPlaca(p, *e.placa), QStringList());
        QCOMPARE(p.Campo("LabeledEdit1"), QStringLiteral("central.example.net"));
        QCOMPARE(p.Campo("ComboBox1"), QStringLiteral("(UTC+05:45)"));
        QVERIFY(!p.form.Marcado("CheckBox2"));
        QVERIFY(p.form.Marcado("RadioButton2"));
        QCOMPARE(p.Campo("LEKeepAlive"), QStringLiteral("45"));
        QCOMPARE(p.Campo("LESSID1"), modelo.startsWith("QRL-AIR2") ? QStringLiteral("RedCasa") : QString());
        QCOMPARE(p.Campo("LabeledEdit17"), modelo.startsWith("QRL-GSM3") ? QStringLiteral("apn.uno.example") : QString());
        QCOMPARE(p.Campo("LECuentaP8"), modelo.endsWith("-D") ? QStringLiteral("1008") : QString());

        // Programación global: la placa queda con lo que muestran los campos.
        CambiaCampos(p);
        QVERIFY(e.EscrituraGlobal());
        QCOMPARE(p.form.Estado(1), kNinguna);
        QCOMPARE(p.form.Posicion("ProgressBar1"), 100);
        QCOMPARE(DiferenciasConPlaca(p, *e.placa), QStringList());
        QCOMPARE(e.placa->Valor("001"), QStringLiteral("nuevo.example.org"));
        QCOMPARE(e.placa->Valor("014"), QStringLiteral(" 00:00"));
        QCOMPARE(e.placa->Valor("007"), QStringLiteral("0"));
        QCOMPARE(e.placa->Valor("008"), QStringLiteral("172.16.5.20"));
        QCOMPARE(e.placa->TramasInvalidas(), 0);
        QCOMPARE(e.vista.mensajes, QStringList());
        QCOMPARE(e.vista.preguntas,
                 (QStringList{"Confirmación|¿Desea Leer todo el equipo?", "Confirmación|¿Desea Programar todo el equipo?"}));

        // Otro código tecleado: al volver a conectarse la placa queda bloqueada.
        p.PonCampo("LECodigoVerificacion", "111111111");
        p.enlace->FinalizaEscuchaTarjeta();
        QVERIFY(!p.cadena.cliente_tarjeta);
        QCOMPARE(e.vista.mensajes, QStringList{"Placa desconectada: 127.0.0.1"});
        p.enlace->IniciaEscuchaTarjeta();
        QVERIFY(e.EsperaConectada());
        QVERIFY(e.EsperaIdentificada());
        QVERIFY(!p.cadena.Autorizado);
        QCOMPARE(p.form.Estado(0), QStringLiteral("Placa Conectada - Bloqueada"));
        QVERIFY(!p.form.Habilitado("PageControl1"));
        QCOMPARE(e.vista.mensajes.last(),
                 QStringLiteral("El código de verificación del programa no coincide con el del comunicador.\r\n"
                                "No se puede leer ni programar el comunicador hasta ingresar el código correcto."));
        QCOMPARE(e.vista.codigosMostrados, QStringList{QString()});  // cancelado

        // Nada llega a la placa mientras está bloqueada.
        e.placa->LimpiaPeticiones();
        p.enlace->Lee("001");
        QTest::qWait(50);
        QVERIFY(e.placa->Peticiones().isEmpty());
        QCOMPARE(e.vista.registro.last(), QStringLiteral("Bloqueado #001: código de verificación incorrecto"));

        // El diálogo deja entrar con el código correcto tras uno equivocado.
        e.vista.codigos = {QStringLiteral("222222222"), kCodigoFabrica};
        e.vista.mensajes.clear();
        QVERIFY(e.LecturaGlobal());
        QCOMPARE(e.vista.codigosMostrados, (QStringList{QString(), QString(), "222222222"}));
        QCOMPARE(e.vista.mensajes, QStringList{"Código de verificación incorrecto. Intente de nuevo."});
        QVERIFY(p.cadena.Autorizado);
        QCOMPARE(p.Campo("LECodigoVerificacion"), kCodigoFabrica);
        QVERIFY(p.form.Habilitado("PageControl1"));
        QCOMPARE(DiferenciasConPlaca(p, *e.placa), QStringList());
        QCOMPARE(p.Campo("LabeledEdit1"), QStringLiteral("nuevo.example.org"));
    }

    // Archivo y valores de fábrica con una placa WiFi con bus de datos.
    void archivoYFabrica()
    {
        QTemporaryDir carpeta;
        QVERIFY(carpeta.isValid());
        const QString ruta = carpeta.filePath("air2d.qrl");
        const QString codigo = QStringLiteral("Zk4q7Wm2x");
        EscenaLoopback e;
        Programador& p = *e.p;
        p.PonCampo("LECodigoVerificacion", codigo);
        e.CreaPlaca(OpcionesLoopback(QStringLiteral("QRL-AIR2-D"), codigo));
        QVERIFY(e.placa->Arranca());
        PreparaPlaca(*e.placa);
        QVERIFY(e.EsperaIdentificada());
        QVERIFY(p.cadena.Autorizado);

        QVERIFY(e.LecturaGlobal());
        QCOMPARE(DiferenciasConPlaca(p, *e.placa), QStringList());
        // Los campos del celular no son de esta placa, pero el archivo los guarda igual.
        p.PonCampo("LabeledEdit19", "ApnSecreta9");
        p.PonCampo("LabeledEdit22", "ApnSecreta8");
        const QStringList leido = CamposConfiguracion(p);
        QVERIFY(p.archivo->GuardaConfiguracion(ruta).ok);

        // Ningún secreto se puede leer en el archivo.
        QFile f(ruta);
        QVERIFY(f.open(QIODevice::ReadOnly));
        const QByteArray contenido = f.readAll();
        for (const QString& secreto : {codigo, QStringLiteral("WifiClave1"), QStringLiteral("WifiClave2"),
                                       QStringLiteral("ApnSecreta9"), QStringLiteral("ApnSecreta8")})
            QVERIFY2(!contenido.contains(secreto.toUtf8()), qPrintable(secreto));
        QVERIFY(contenido.contains("SSID1=RedCasa"));
        QVERIFY(contenido.contains("Servidor1=central.example.net"));

        // Cambiar todo y cargar devuelve lo guardado.
        CambiaCampos(p);
        p.PonCampo("LECodigoVerificacion", "cambiado");
        QVERIFY(CamposConfiguracion(p) != leido);
        const EstadoArchivo carga = p.archivo->CargaConfiguracion(ruta);
        QVERIFY(carga.ok);
        QCOMPARE(carga.secretosIlegibles, 0);
        QCOMPARE(CamposConfiguracion(p), leido);

        // Programar lo cargado deja la placa igual que el archivo.
        e.placa->PonValor("002", "1");
        e.placa->PonValor("046", "otra");
        QVERIFY(e.EscrituraGlobal());
        QCOMPARE(DiferenciasConPlaca(p, *e.placa), QStringList());
        QCOMPARE(CamposConfiguracion(p), leido);
        QCOMPARE(e.placa->Valor("002"), QStringLiteral("7443"));
        QCOMPARE(e.placa->Valor("046"), QStringLiteral("WifiClave1"));
        QCOMPARE(e.placa->Valor("016"), codigo);

        // Vuelta a fábrica: la placa queda con los valores de fábrica del programa.
        // Con DHCP las direcciones fijas no se envían y la placa conserva las suyas.
        e.vista.respuestas = {true};
        p.fabrica->ReinicioFabrica();
        QVERIFY(p.cadena.global);
        QVERIFY(e.EsperaFinGlobal());
        QCOMPARE(p.form.Estado(1), kNinguna);
        QCOMPARE(DiferenciasConPlaca(p, *e.placa, {"008", "009", "010", "011", "012"}), QStringList());
        const QList<QPair<const char*, const char*>> fabrica = {
            {"002", "7070"}, {"004", "80"},        {"007", "1"}, {"008", "10.20.30.40"}, {"014", "-06:00"},
            {"015", "FFFF"}, {"016", "846203917"}, {"026", "1"}, {"033", "0"},           {"045", ""},
            {"046", ""},     {"053", "17"},        {"054", ""},  {"061", "300"},         {"037", "130"}};
        for (const auto& [indice, valor] : fabrica)
            QCOMPARE(e.placa->Valor(QString::fromLatin1(indice)), QString::fromLatin1(valor));
        QCOMPARE(e.placa->TramasInvalidas(), 0);
        QCOMPARE(e.vista.mensajes, QStringList());
    }

    // Búsqueda por UDP en loopback: la placa aparece en la lista y "Conectar"
    // hace que se conecte, se identifique y quede autorizada.
    void busquedaYConexion()
    {
        const quint16 puertoUdp = PuertoUdpLibre();
        QVERIFY(puertoUdp != 0);
        Ajustes a = AjustesLoopback();
        a.Pon(Clave::PuertoUdp, puertoUdp);
        EscenaLoopback e(a);
        Programador& p = *e.p;
        p.form.PonElementos(ControlBuscar::Red, {QStringLiteral("127.0.0.1")});

        OpcionesPlaca o = OpcionesLoopback(QStringLiteral("QRL-GSM3-D"));
        o.directo = false;
        o.escuchaUdp = true;
        o.hostUdp = kIpPlacaUdp;
        o.puertoUdp = puertoUdp;
        e.CreaPlaca(o);
        QVERIFY2(e.placa->Arranca(), qPrintable(e.placa->Error()));
        QTest::qWait(100);
        QVERIFY(!e.placa->EstaConectada());  // sin orden no llama a nadie

        QVERIFY(p.espera->Pulsa(QStringLiteral("ToolButton8")));
        QVERIFY(p.form.Visible(ControlBuscar::Ventana));
        QTRY_COMPARE_WITH_TIMEOUT(p.buscador->Tarjetas().Cuenta(), 1, 5000);
        const TarjetaEncontrada t = p.buscador->Tarjetas().Fila(0);
        QCOMPARE(t.MAC, QStringLiteral("00:1E:C0:4F:21:7A"));
        QCOMPARE(t.Modelo, QStringLiteral("QRL-GSM3-D"));
        QCOMPARE(t.IP, kIpPlacaUdp);
        QTRY_VERIFY_WITH_TIMEOUT(p.form.Habilitado(ControlBuscar::Conectar), 5000);

        QVERIFY(p.buscador->Pulsa(ControlBuscar::Conectar));
        QVERIFY(!p.form.Visible(ControlBuscar::Ventana));
        QVERIFY(e.EsperaConectada());
        QVERIFY(!p.espera->EsperandoConexion());
        QVERIFY(e.EsperaIdentificada());
        QVERIFY(p.cadena.Autorizado);
        QVERIFY(p.form.Visible("Celular"));
        QVERIFY(p.form.Visible("BusDatos"));
        QCOMPARE(p.placa.Mac_Add, t.MAC);

        // Tras programar algo, una búsqueda nueva la marca como escrita.
        CambiaCampos(p);
        QVERIFY(e.EscrituraGlobal());
        QCOMPARE(DiferenciasConPlaca(p, *e.placa), QStringList());
        p.enlace->FinalizaEscuchaTarjeta();
        QTRY_VERIFY(!e.placa->EstaConectada());
        QVERIFY(p.espera->Pulsa(QStringLiteral("ToolButton8")));
        QTRY_COMPARE_WITH_TIMEOUT(p.buscador->Tarjetas().Cuenta(), 1, 5000);
        QCOMPARE(p.buscador->Tarjetas().Fila(0).Marca, MARCA_ESCRITA);
        p.buscador->Button2Click();
        QCOMPARE(e.vista.preguntas.filter("intentar").size(), 0);
    }
};

QTEST_GUILESS_MAIN(TstExtremoAExtremo)
#include "tst_extremo_a_extremo.moc"

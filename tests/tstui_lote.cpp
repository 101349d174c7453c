// La ventana "Programar varias placas" de verdad, con la ventana principal y
// placas simuladas por loopback en tiempo real: abrir el plan, cambiar una
// celda, programar, ver cada fila, exportar, guardar con las contraseñas
// protegidas, detener, y lo que no deja empezar. Los diálogos de archivo y los
// cuadros de mensaje van por guion.
#include <QtTest>

#include <QAction>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QStyledItemDelegate>
#include <QTableWidget>
#include <QTcpServer>
#include <QTemporaryDir>

#include "apoyo/ClavePrueba.h"
#include "apoyo/EscenaLoopback.h"
#include "app/CuadrosMensaje.h"
#include "app/DialogosArchivo.h"
#include "app/ULote.h"
#include "app/UPrincipal.h"
#include "app/VistaVentana.h"
#include "link/Codigo1252.h"
#include "link/EnlacePlaca.h"
#include "lote/ConfiguracionesPlan.h"
#include "lote/Lote.h"
#include "lote/PlanLote.h"
#include "persist/ArchivoConfiguracion.h"

namespace {
const QString kMac1 = QStringLiteral("00:1E:C0:20:00:01");
const QString kMac2 = QStringLiteral("00:1E:C0:20:00:02");

quint16 PuertoTcpLibre()
{
    QTcpServer s;
    return s.listen(QHostAddress::LocalHost, 0) ? s.serverPort() : 0;
}

// Un .qrl de una QRL-AIR2 como lo guarda la ventana, con las contraseñas en claro
// (todos sus campos con algo: una escritura vacía viaja igual que una lectura).
QByteArray QrlAir2()
{
    return ACodigo1252(QStringLiteral(
        "[COMUNICADOR]\r\nMOD=QRL-AIR2\r\n"
        "[Servidor]\r\nServidor1=central.example.com\r\nPuerto1=7001\r\nProtocolo1=SIA\r\nServidor2=\r\nPuerto2=80\r\n"
        "Protocolo2=SIA\r\nServidor3=\r\nPuerto3=80\r\nProtocolo3=SIA\r\nKEEPALIVE=120\r\n"
        "[Red]\r\nDHCP=ON\r\n[NTP]\r\nNTPS=pool.ntp.org\r\nTZ=(UTC-06:00)\r\n"
        "[CUENTA]\r\nCUENTA=5555\r\nCOVE=123123123\r\nREPA1=SI\r\n"
        "[ENTRADA]\r\nCORE1=130\r\nCODPA1=01\r\nCODZO1=009\r\nCORE2=130\r\nCODPA2=01\r\nCODZO2=010\r\n"
        "[WIFI]\r\nSSID1=Oficina\r\nCONT1=clave-oficina\r\nSSID2=Taller\r\nCONT2=clave-taller\r\n"));
}

// El programa con todas sus ventanas; el lote escucha en el puerto de la principal.
struct Programa {
    Programa()
    {
        Ajustes a = AjustesLoopback();
        a.Pon(Clave::PuertoTcp, PuertoTcpLibre());
        p = std::make_unique<Programador>(vista, reloj, a);
        ventana = std::make_unique<TForm1>(*p);
        lote = ventana->CreaVentanas(&vista).FLote;
    }
    ~Programa()
    {
        for (auto& placa : placas)
            placa->Detiene();
        placas.clear();
        vista.PonCerrando(true);
        ventana.reset();
        p.reset();
    }
    bool Muestra()
    {
        ventana->show();
        if (!QTest::qWaitForWindowExposed(ventana.get()) || !p->enlace->escucha)
            return false;
        ventana->findChild<QAction*>(QStringLiteral("ProgramarVarias1"))->trigger();
        return QTest::qWaitForWindowExposed(lote);
    }
    template <class W = QWidget>
    W* Control(const QString& nombre) const
    {
        return lote->findChild<W*>(nombre);
    }
    void Pulsa(const QString& boton) { QTest::mouseClick(Control<QPushButton>(boton), Qt::LeftButton); }
    QTableWidget* Tabla() const { return Control<QTableWidget>(QStringLiteral("GridPlan")); }
    // La columna de la tabla con ese título.
    int Columna(const QString& titulo) const
    {
        for (int c = 0; c < Tabla()->columnCount(); ++c)
            if (Tabla()->horizontalHeaderItem(c)->text() == titulo)
                return c;
        return -1;
    }
    QString Celda(int fila, const QString& titulo) const { return Tabla()->item(fila, Columna(titulo))->text(); }
    PlacaSimulada& Placa(const QString& mac, int retardoMs = 0)
    {
        OpcionesPlaca o = OpcionesLoopback(QStringLiteral("QRL-AIR2"));
        o.identidad.mac = mac;
        o.tiempos.retardoRespuestaMs = retardoMs;
        o.host = QStringLiteral("127.0.0.1");
        o.puerto = quint16(p->ajustes.Entero(Clave::PuertoTcp));
        placas.push_back(std::make_unique<PlacaSimulada>(o, Ajustes()));
        return *placas.back();
    }
    bool Mostrado(const QString& trozo) const
    {
        for (const CuadrosMensaje::Mostrado& c : CuadrosMensaje::Mostrados())
            if (c.texto.contains(trozo))
                return true;
        return false;
    }
    bool EsperaFin(int ms = 20000)
    {
        return EsperaQue([this] { return !lote->EnMarcha() && lote->LoteActual() != nullptr; }, ms);
    }

    ClavePrueba clave;
    PlanificadorReal reloj;
    VistaVentana vista;
    std::unique_ptr<Programador> p;
    std::unique_ptr<TForm1> ventana;
    TFLote* lote = nullptr;
    std::vector<std::unique_ptr<PlacaSimulada>> placas;
};

QByteArray Lee(const QString& ruta)
{
    QFile f(ruta);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

void Escribe(const QString& ruta, const QByteArray& bytes)
{
    QFile f(ruta);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}
}

class TstuiLote : public QObject {
    Q_OBJECT
private slots:
    void init()
    {
        CuadrosMensaje::Reinicia();
        CuadrosMensaje::PonRespuestaPorOmision(QMessageBox::Ok);
        DialogosArchivo::Reinicia();
    }

    // Un plan hecho en la ventana y nunca guardado: las columnas se eligen por
    // la etiqueta de la ventana principal (la clave, en la pista), la MAC y
    // el estado caben enteros, y sus contraseñas no están en ningún archivo:
    // no hay aviso de contraseñas en claro.
    void planHechoEnLaVentana()
    {
        QTemporaryDir dir;
        Escribe(dir.filePath("air2.qrl"), QrlAir2());
        Programa m;
        QVERIFY(m.Muestra());
        auto* claves = m.Control<QComboBox>("CBClaveColumna");
        const int i = claves->findData(QStringLiteral("WIFI/CONT1"));
        QVERIFY(i >= 0);
        QVERIFY2(claves->itemText(i).startsWith(QStringLiteral("Wifi: ")) && claves->itemText(i).endsWith("(WIFI/CONT1)"),
                 qPrintable(claves->itemText(i)));
        QVERIFY(claves->itemData(i, Qt::ToolTipRole).toString().contains("WIFI/CONT1"));
        claves->setCurrentIndex(i);
        m.Pulsa("BAgregarColumna");
        m.Pulsa("BAgregarPlaca");
        QCOMPARE(m.Tabla()->rowCount(), 1);
        m.Tabla()->item(0, m.Columna("MAC"))->setText(kMac1);
        m.Tabla()->item(0, m.Columna("ARCHIVO"))->setText(dir.filePath("air2.qrl"));
        m.Tabla()->item(0, m.Columna("WIFI/CONT1"))->setText("clave-en-la-tabla");

        const QFontMetrics medida(m.Tabla()->font());
        QVERIFY(m.Tabla()->columnWidth(m.Columna("MAC")) > medida.horizontalAdvance(kMac1));
        QVERIFY(m.Tabla()->columnWidth(m.Columna("Estado")) > medida.horizontalAdvance("Identificando"));

        m.Control<QComboBox>("CBLlegadaLote")->setCurrentIndex(1);  // solo esperar
        m.Pulsa("BIniciarLote");
        QVERIFY(EsperaQue([&] { return m.lote->LoteActual() != nullptr; }, 5000));
        QVERIFY(!m.Mostrado("en claro"));
        m.Pulsa("BDetenerLote");
        QVERIFY(m.EsperaFin());
    }

    // La ventana cabe en una pantalla de 800 × 600, y el código de las placas
    // deja leer entero su "el de fábrica".
    void cabeEnUnaPantallaChica()
    {
        Programa m;
        QVERIFY(m.Muestra());
        const QSize minimo = m.lote->minimumSizeHint();
        QVERIFY2(minimo.width() <= 780 && minimo.height() <= 560,
                 qPrintable(QStringLiteral("%1 × %2").arg(minimo.width()).arg(minimo.height())));
        auto* codigo = m.Control<QLineEdit>(QStringLiteral("LECodigoLote"));
        QVERIFY(codigo);
        QCOMPARE(codigo->placeholderText(), QStringLiteral("el de fábrica"));
        QVERIFY(codigo->width() > codigo->fontMetrics().horizontalAdvance(codigo->placeholderText()) + 10);
    }

    // La placa se va a media identificación: su fila vuelve a esperar y lo dice.
    void identificacionCortada()
    {
        QTemporaryDir dir;
        Escribe(dir.filePath("air2.qrl"), QrlAir2());
        Escribe(dir.filePath("plan.csv"), QStringLiteral("MAC;ARCHIVO\r\n%1;air2.qrl\r\n").arg(kMac1).toUtf8());
        Programa m;
        QVERIFY(m.Muestra());
        DialogosArchivo::PonSiguienteRespuesta(dir.filePath("plan.csv"));
        m.Pulsa("BAbrirPlan");
        m.Control<QComboBox>("CBLlegadaLote")->setCurrentIndex(1);  // solo esperar
        m.Pulsa("BIniciarLote");
        QVERIFY(EsperaQue([&] { return m.lote->LoteActual() != nullptr; }, 5000));
        PlacaSimulada& placa = m.Placa(kMac1, 300);
        QVERIFY(placa.Arranca());
        QVERIFY(EsperaQue([&] { return m.Celda(0, "Estado") == "Identificando"; }, 20000));
        placa.Detiene();
        QVERIFY(EsperaQue([&] { return m.Celda(0, "Estado") == "Esperando"; }, 20000));
        QCOMPARE(m.Celda(0, "Resultado"), "Se cortó la identificación; se espera otra vez a la placa.");
        m.Pulsa("BDetenerLote");
        QVERIFY(m.EsperaFin());
    }

    // Del plan en disco a dos placas programadas, cada una con lo suyo; los
    // resultados exportados y el plan guardado sin contraseñas en claro. La
    // cuenta de partición de la segunda no existe en una QRL-AIR2: su fila lo dice.
    void programaDosPlacas()
    {
        QTemporaryDir dir;
        Escribe(dir.filePath("air2.qrl"), QrlAir2());
        Escribe(dir.filePath("plan.csv"),
                QStringLiteral("MAC;ARCHIVO;CUENTA/CUENTA;WIFI/CONT1;BUS/CTAP2\r\n%1;air2.qrl;4101;clave-sitio-1;\r\n"
                               "%2;air2.qrl;4101;clave-sitio-2;2002\r\n")
                    .arg(kMac1, kMac2)
                    .toUtf8());
        Programa m;
        QVERIFY(m.Muestra());

        DialogosArchivo::PonSiguienteRespuesta(dir.filePath("plan.csv"));
        m.Pulsa("BAbrirPlan");
        QCOMPARE(m.Tabla()->rowCount(), 2);
        QCOMPARE(m.Celda(1, "MAC"), kMac2);
        // La contraseña no se ve en la tabla.
        const int clave = m.Columna("WIFI/CONT1");
        QVERIFY(clave >= 0);
        auto* delegado = qobject_cast<QStyledItemDelegate*>(m.Tabla()->itemDelegateForColumn(clave));
        QVERIFY(delegado);
        QVERIFY(!delegado->displayText(m.Celda(0, "WIFI/CONT1"), QLocale()).contains("clave"));
        QCOMPARE(m.Celda(0, "WIFI/CONT1"), "clave-sitio-1");
        // El instalador corrige la cuenta de la segunda en la tabla.
        m.Tabla()->item(1, m.Columna("CUENTA/CUENTA"))->setText("4202");
        m.Control<QComboBox>("CBLlegadaLote")->setCurrentIndex(1);  // solo esperar
        m.Pulsa("BIniciarLote");

        QVERIFY(EsperaQue([&] { return m.lote->LoteActual() != nullptr; }, 5000));
        // Un aviso por las contraseñas en claro del plan.
        QVERIFY(m.Mostrado("contraseñas o códigos en claro (WIFI/CONT1)"));
        // El puerto de las placas es del lote mientras tanto.
        QVERIFY(!m.p->enlace->escucha);
        QVERIFY(!m.p->form.Habilitado("ToolButton8"));
        QCOMPARE(m.Celda(0, "Estado"), "Esperando");
        QVERIFY(!m.Control<QPushButton>("BIniciarLote")->isEnabled());
        QVERIFY(m.Control<QPushButton>("BDetenerLote")->isEnabled());

        for (const QString& mac : {kMac1, kMac2})
            QVERIFY(m.Placa(mac).Arranca());
        QVERIFY(m.EsperaFin());
        for (int f = 0; f < 2; ++f) {
            QCOMPARE(m.Celda(f, "Estado"), "Programada");
            QVERIFY2(m.Celda(f, "Resultado").startsWith("Programada en "), qPrintable(m.Celda(f, "Resultado")));
            QCOMPARE(m.Celda(f, "Resultado").endsWith(" s. Columnas que no se aplican al modelo QRL-AIR2: BUS/CTAP2."), f == 1);
            auto* barra = qobject_cast<QProgressBar*>(m.Tabla()->cellWidget(f, m.Columna("Avance")));
            QVERIFY(barra);
            QCOMPARE(barra->value(), 100);
        }
        QCOMPARE(m.placas.at(0)->Valor("015"), "4101");
        QCOMPARE(m.placas.at(1)->Valor("015"), "4202");
        QCOMPARE(m.placas.at(0)->Valor("046"), "clave-sitio-1");
        QCOMPARE(m.placas.at(1)->Valor("046"), "clave-sitio-2");
        QVERIFY(m.Control<QLabel>("LblEstadoLote")->text().contains("2 programada(s), 0 con fallo"));
        // Terminado, la ventana principal vuelve a escuchar.
        QVERIFY(m.p->enlace->escucha);
        QVERIFY(m.p->form.Habilitado("ToolButton8"));

        DialogosArchivo::PonSiguienteRespuesta(dir.filePath("resultados"));
        m.Pulsa("BExportarLote");
        const QByteArray resultados = Lee(dir.filePath("resultados.csv"));
        QVERIFY(resultados.startsWith("\xEF\xBB\xBFMAC;Modelo;"));
        const QStringList lineas = QString::fromUtf8(resultados).split("\r\n", Qt::SkipEmptyParts);
        QCOMPARE(lineas.size(), 3);
        QVERIFY2(lineas.at(1).startsWith(kMac1 + ";QRL-AIR2;") && lineas.at(1).contains(";Programada;Programada;0;"),
                 qPrintable(lineas.at(1)));

        DialogosArchivo::PonSiguienteRespuesta(dir.filePath("guardado.csv"));
        m.Pulsa("BGuardarPlan");
        const QByteArray guardado = Lee(dir.filePath("guardado.csv"));
        QVERIFY(guardado.startsWith("\xEF\xBB\xBFMAC;"));
        QVERIFY2(!guardado.contains("clave-sitio") && guardado.count("QRL-CIFRADO-1:") == 2, guardado.constData());
        QVERIFY(guardado.contains("4202"));
        // Guardado así, el plan da las mismas contraseñas en esta cuenta.
        PlanLote plan;
        QString error;
        QVERIFY2(AnalizaPlanLote(guardado, dir.path(), &plan, &error), qPrintable(error));
        const InformePlan informe = PreparaConfiguraciones(plan, *m.p->archivo);
        QVERIFY2(informe.ok, qPrintable(informe.error));
        QVERIFY(informe.secretosEnClaro.isEmpty());
        QCOMPARE(plan.filas.at(1).configuracion->Texto("LEPSWSSID1"), "clave-sitio-2");
    }

    // Lo que no deja empezar: la ventana principal sigue escuchando y la tabla
    // señala el problema.
    void noEmpieza_data()
    {
        QTest::addColumn<QByteArray>("plan");
        QTest::addColumn<bool>("placaEnLaPrincipal");
        QTest::addColumn<QString>("mensaje");
        QTest::newRow("valor que no viaja") << QByteArray("MAC;ARCHIVO;WIFI/SSID1\r\n00:1E:C0:20:00:01;air2.qrl;Red]1\r\n")
                                            << false
                                            << "Plan, línea 2 (00:1E:C0:20:00:01), columna WIFI/SSID1: el valor lleva «]»";
        QTest::newRow("columna desconocida") << QByteArray("MAC;ARCHIVO;WIFI/SSID7\r\n00:1E:C0:20:00:01;air2.qrl;Casa\r\n")
                                             << false << "El plan no sirve: la columna 3 (WIFI/SSID7)";
        // Lo que la programación global de esa fila no dejaría empezar.
        QTest::newRow("la misma red dos veces") << QByteArray("MAC;ARCHIVO;WIFI/SSID1\r\n00:1E:C0:20:00:01;air2.qrl;Taller\r\n")
                                                << false << "Plan, línea 2 (00:1E:C0:20:00:01), archivo";
        QTest::newRow("placa en la ventana principal") << QByteArray("MAC;ARCHIVO\r\n00:1E:C0:20:00:01;air2.qrl\r\n") << true
                                                       << "Hay una placa conectada a la ventana principal";
    }
    void noEmpieza()
    {
        QFETCH(QByteArray, plan);
        QFETCH(bool, placaEnLaPrincipal);
        QFETCH(QString, mensaje);
        QTemporaryDir dir;
        Escribe(dir.filePath("air2.qrl"), QrlAir2());
        Escribe(dir.filePath("plan.csv"), plan);
        Programa m;
        QVERIFY(m.Muestra());
        if (placaEnLaPrincipal) {
            QVERIFY(m.Placa(kMac2).Arranca());
            QVERIFY(EsperaQue([&] { return m.p->cadena.cliente_tarjeta; }, 5000));
        }
        DialogosArchivo::PonSiguienteRespuesta(dir.filePath("plan.csv"));
        m.Pulsa("BAbrirPlan");
        m.Pulsa("BIniciarLote");
        QVERIFY(EsperaQue([&] { return m.Mostrado(mensaje); }, 2000));
        QVERIFY(!m.lote->EnMarcha());
        QVERIFY(m.lote->LoteActual() == nullptr);
        QVERIFY(m.p->enlace->escucha);
        QVERIFY(m.Control<QPushButton>("BIniciarLote")->isEnabled());
    }

    // Detener a media programación: la que iba a medias y la que no llegó
    // quedan con su motivo, y la ventana principal vuelve a escuchar.
    void detiene()
    {
        QTemporaryDir dir;
        Escribe(dir.filePath("air2.qrl"), QrlAir2());
        Programa m;
        QVERIFY(m.Muestra());
        TablaPlan t = TablaPlanNueva();
        t.filas = {{kMac1, dir.filePath("air2.qrl")}, {kMac2, dir.filePath("air2.qrl")}};
        m.lote->PonTabla(t);
        m.Control<QComboBox>("CBLlegadaLote")->setCurrentIndex(1);
        m.Pulsa("BIniciarLote");
        QVERIFY(EsperaQue([&] { return m.lote->LoteActual() != nullptr; }, 5000));
        QVERIFY(m.Placa(kMac1, 40).Arranca());
        QVERIFY(EsperaQue([&] { return m.Celda(0, "Estado") == "Programando"; }, 10000));
        // Cerrar el programa a media programación se pregunta; con No, sigue.
        CuadrosMensaje::PonSiguienteRespuesta(QMessageBox::No);
        QVERIFY(!m.ventana->close());
        QVERIFY(m.Mostrado("Hay varias placas programándose"));
        QVERIFY(m.lote->EnMarcha());
        // Esc no la cierra a media marcha: eso es "Detener", y la ventana dice cómo va.
        QTest::keyClick(m.lote, Qt::Key_Escape);
        QVERIFY(m.lote->isVisible());
        QVERIFY(m.lote->EnMarcha());
        m.Pulsa("BDetenerLote");
        QVERIFY(m.EsperaFin(5000));
        QCOMPARE(m.Celda(0, "Estado"), "Falló");
        QVERIFY2(m.Celda(0, "Resultado").startsWith("Lote detenido."), qPrintable(m.Celda(0, "Resultado")));
        QCOMPARE(m.Celda(1, "Resultado"), "Lote detenido antes de que se conectara.");
        QVERIFY(m.p->enlace->escucha);
    }
};

QTEST_MAIN(TstuiLote)
#include "tstui_lote.moc"

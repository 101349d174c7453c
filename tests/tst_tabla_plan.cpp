// El plan como tabla (lo que edita la ventana del lote): leído de un CSV,
// vuelto a escribir y revisado da lo mismo; las contraseñas se protegen al
// guardar y se recuperan con la clave de la misma cuenta.
#include <QtTest>

#include "apoyo/Banco.h"
#include "apoyo/ClavePrueba.h"
#include "lote/ConfiguracionesPlan.h"
#include "lote/PlanLote.h"
#include "lote/TablaPlan.h"
#include "persist/AlmacenClave.h"
#include "persist/ArchivoConfiguracion.h"
#include "persist/Secretos.h"

class TstTablaPlan : public QObject {
    Q_OBJECT
private slots:
    // Separadores, comillas y filas en blanco pasan por la tabla sin cambiar
    // lo que el plan dice.
    void idaYVuelta()
    {
        const QByteArray csv = "# obra 12\r\n"
                               "MAC,ARCHIVO,WIFI/SSID1,Cuenta/Cuenta\r\n"
                               "00:1E:C0:30:00:01,a.qrl,\"Sitio; sala \"\"B\"\"\",4101\r\n"
                               ",,,\r\n"
                               "00:1E:C0:30:00:02,b.qrl,,4202,\r\n";
        TablaPlan t;
        QString error;
        QVERIFY2(LeeTablaPlan(csv, &t, &error), qPrintable(error));
        QCOMPARE(t.cabecera, QStringList({"MAC", "ARCHIVO", "WIFI/SSID1", "Cuenta/Cuenta"}));
        QCOMPARE(t.filas.size(), 3);
        QCOMPARE(t.filas.at(0).at(2), "Sitio; sala \"B\"");
        QCOMPARE(t.filas.at(2).size(), 4);

        PlanLote antes, despues;
        QVERIFY2(AnalizaPlanLote(csv, "/obra", &antes, &error), qPrintable(error));
        QVERIFY2(AnalizaPlanLote(EscribeTablaPlan(t), "/obra", &despues, &error), qPrintable(error));
        QCOMPARE(despues.filas.size(), 2);
        QCOMPARE(despues.columnas, antes.columnas);
        for (int i = 0; i < 2; ++i) {
            QCOMPARE(despues.filas.at(i).mac, antes.filas.at(i).mac);
            QCOMPARE(despues.filas.at(i).archivo, antes.filas.at(i).archivo);
            QCOMPARE(despues.filas.at(i).valores.size(), antes.filas.at(i).valores.size());
            for (int k = 0; k < antes.filas.at(i).valores.size(); ++k)
                QCOMPARE(despues.filas.at(i).valores.at(k).valor, antes.filas.at(i).valores.at(k).valor);
        }
        // La fila en blanco de la tabla no es una placa, pero sí una línea.
        QCOMPARE(despues.filas.at(1).linea, 4);
    }

    // Guardar protege lo que está en claro en las columnas secretas y deja lo
    // demás; el plan protegido da las mismas contraseñas en esta cuenta.
    void protegeLasContrasenas()
    {
        ClavePrueba carpeta;
        QTemporaryDir dir;
        QFile qrl(dir.filePath("a.qrl"));
        QVERIFY(qrl.open(QIODevice::WriteOnly));
        qrl.write("[COMUNICADOR]\r\nMOD=QRL-AIR2\r\n[Servidor]\r\nServidor1=central.example.com\r\n");
        qrl.close();
        Banco b;
        QByteArray clave = b.p->archivo->Almacen().ClaveEscritura();
        QVERIFY(!clave.isEmpty());
        const QString yaProtegida = QString::fromLatin1(CodificaSecreto("clave-tres", "WIFI/CONT1", clave));

        TablaPlan t = TablaPlanNueva();
        t.cabecera << "wifi/cont1"
                   << "WIFI/SSID1";
        t.filas = {{"00:1E:C0:30:00:01", "a.qrl", "clave-uno", "Red 1"},
                   {"00:1E:C0:30:00:02", "a.qrl", "", "Red 2"},
                   {"00:1E:C0:30:00:03", "a.qrl", yaProtegida, "Red 3"}};
        QVERIFY(t.EsColumnaSecreta(2));
        QVERIFY(!t.EsColumnaSecreta(3));
        QCOMPARE(ProtegeSecretos(t, clave), 1);
        BorraSecreto(clave);
        QVERIFY(t.filas.at(0).at(2).startsWith("QRL-CIFRADO-1:"));
        QCOMPARE(t.filas.at(1).at(2), "");
        QCOMPARE(t.filas.at(2).at(2), yaProtegida);
        QCOMPARE(t.filas.at(0).at(3), "Red 1");
        const QByteArray guardado = EscribeTablaPlan(t);
        QVERIFY(!guardado.contains("clave-uno"));

        PlanLote plan;
        QString error;
        QVERIFY2(AnalizaPlanLote(guardado, dir.path(), &plan, &error), qPrintable(error));
        const InformePlan informe = PreparaConfiguraciones(plan, *b.p->archivo);
        QVERIFY2(informe.ok, qPrintable(informe.error));
        QVERIFY(informe.AvisoSecretos().isEmpty());
        QCOMPARE(plan.filas.at(0).configuracion->Texto("LEPSWSSID1"), "clave-uno");
        QCOMPARE(plan.filas.at(2).configuracion->Texto("LEPSWSSID1"), "clave-tres");
        // Cada fila con su registro: la vacía se queda con la del archivo.
        QCOMPARE(plan.filas.at(1).configuracion->Texto("LEPSWSSID1"), "");
        QCOMPARE(plan.filas.at(1).configuracion->Texto("LESSID1"), "Red 2");
    }
};

QTEST_GUILESS_MAIN(TstTablaPlan)
#include "tst_tabla_plan.moc"

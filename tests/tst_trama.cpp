// Códec de tramas y CRC.
#include <QtTest>

#include "link/Codigo1252.h"
#include "link/Trama.h"
#include "link/Unit_CRC.h"

class TstTrama : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { init_crc16_tab(); }

    void tabla()
    {
        QCOMPARE(crc_tab16[0], uint16_t(0));
        QCOMPARE(crc_tab16[1], uint16_t(0xC0C1));
        QCOMPARE(crc_tab16[255], uint16_t(0x4040));
    }

    void crc_data()
    {
        QTest::addColumn<QString>("texto");
        QTest::addColumn<QString>("crc");
        QTest::newRow("valor de comprobación") << "123456789"
                                               << "BB3D";
        QTest::newRow("vacío") << ""
                               << "0000";
        QTest::newRow("lectura 001") << "#001[]"
                                     << "51E3";
        QTest::newRow("escritura 002") << "#002[9001]"
                                       << "FBFF";
        QTest::newRow("ack 002") << "\"ACK\"#002[]"
                                 << "8A82";
    }
    void crc()
    {
        QFETCH(QString, texto);
        QFETCH(QString, crc);
        QCOMPARE(CRC16(texto), crc);
    }

    void soloByteBajo()
    {
        QCOMPARE(CRC16(QString(QChar(0x20AC))), CRC16(QString(QChar(0x00AC))));
        QCOMPARE(Calcu_crc_16(0x1234, QString()), uint16_t(0x1234));
    }

    void armaTrama()
    {
        QCOMPARE(ACodigo1252(ArmaTrama("#001[]")), QByteArray::fromHex("0A3531453330303036233030315B5D0D"));
        QCOMPARE(ArmaTrama("#002[9001]"), QString("\nFBFF000A#002[9001]\r"));
    }

    void revisa_data()
    {
        QTest::addColumn<QString>("linea");
        QTest::addColumn<int>("tipo");
        QTest::addColumn<QString>("indice");
        QTest::addColumn<QString>("datos");
        const int nada = int(TipoTrama::Nada), dat = int(TipoTrama::Datos), ack = int(TipoTrama::Confirmacion);
        QTest::newRow("respuesta") << ArmaTrama("#001[hola]") << dat << "001"
                                   << "hola";
        QTest::newRow("respuesta vacía") << "\n51E30006#001[]\r" << dat << "001"
                                         << "";
        QTest::newRow("ack") << "\n8A82000B\"ACK\"#002[]\r" << ack << "002"
                             << "";
        QTest::newRow("crc minúsculas") << "\n51e30006#001[]\r" << nada << ""
                                        << "";
        QTest::newRow("sin LF") << "51E30006#001[]\r" << nada << ""
                                << "";
        QTest::newRow("sin ]") << ArmaTrama("#001[abc") << dat << "001"
                               << "";
        QTest::newRow("largo erróneo") << QString("\n51E30FFF#001[]\r") << dat << "001"
                                       << "";
        QTest::newRow("primer ]") << ArmaTrama("#001[ab]c]") << dat << "001"
                                  << "ab";
        QTest::newRow("corta") << "\r" << nada << ""
                               << "";
        QTest::newRow("vacía") << "" << nada << ""
                               << "";
        QTest::newRow("crc malo") << "\n0000"
                                     "0006#001[]\r"
                                  << nada << ""
                                  << "";
        QTest::newRow("basura tras ]") << ArmaTrama("#005[x]zz") << dat << "005"
                                       << "x";
    }
    void revisa()
    {
        QFETCH(QString, linea);
        QFETCH(int, tipo);
        QFETCH(QString, indice);
        QFETCH(QString, datos);
        const ResultadoTrama r = RevisaTrama(linea);
        QCOMPARE(int(r.tipo), tipo);
        if (r.tipo != TipoTrama::Nada) {
            QCOMPARE(r.Variable_Recibida, indice);
            QCOMPARE(r.datos, datos);
        }
    }

    void guardaDato()
    {
        QString dato;
        RevisaTrama(QString("\n51E30006#001[]\r"), &dato);
        QCOMPARE(dato, QString("51E30006#001[]"));
    }

    void codigo1252IdaYVuelta()
    {
        QByteArray todos;
        for (int i = 0; i < 256; ++i)
            todos.append(char(i));
        QCOMPARE(ACodigo1252(DeCodigo1252(todos)), todos);
        QCOMPARE(DeCodigo1252(QByteArray("\x80")), QString(QChar(0x20AC)));
        QCOMPARE(ACodigo1252(QString::fromUtf8("ñ€☃")), QByteArray("\xF1\x80?"));
    }
};

QTEST_APPLESS_MAIN(TstTrama)
#include "tst_trama.moc"

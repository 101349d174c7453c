// Códec de tramas y CRC.
#include <QtTest>

#include <optional>

#include "link/Codigo1252.h"
#include "link/RegistroTramas.h"
#include "link/Trama.h"
#include "link/Unit_CRC.h"

class TstTrama : public QObject {
    Q_OBJECT
private slots:
    // The CRC lookup table is a global that must be filled before any test reads crc_tab16 or
    // computes a CRC.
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
        // The character-based CRC uses only the low byte of each QChar, so U+20AC and U+00AC give
        // the same result. An empty string leaves the starting value unchanged.
        QCOMPARE(CRC16(QString(QChar(0x20AC))), CRC16(QString(QChar(0x00AC))));
        QCOMPARE(Calcu_crc_16(0x1234, QString()), uint16_t(0x1234));
    }

    void armaTrama()
    {
        // The frame is converted to Windows-1252 bytes so the comparison is against what goes on
        // the wire.
        QCOMPARE(ACodigo1252(ArmaTrama("#001[]")), QByteArray::fromHex("0A3531453330303036233030315B5D0D"));
        // Layout: LF, four hex digits of CRC, four hex digits of body length, the body, CR.
        // "#002[9001]" has 10 characters, hence 000A.
        QCOMPARE(ArmaTrama("#002[9001]"), QString("\nFBFF000A#002[9001]\r"));
        // El apóstrofo tipográfico viaja como 0x92: el CRC es el de ese byte, no el de 0x19.
        QCOMPARE(ArmaTrama(QString::fromUtf8("#045[Mi’red]")), QString::fromUtf8("\nF1D9000C#045[Mi’red]\r"));
        // The Caracter rule hashes the low byte of U+2019 (0x19), not the byte 0x92, so it
        // produces a different CRC from the default.
        QCOMPARE(ArmaTrama(QString::fromUtf8("#045[Mi’red]"), ReglaCrc::Caracter), QString::fromUtf8("\nEE7D000C#045[Mi’red]\r"));
        // Lo que el cable no puede llevar sale como "?", y el CRC es el de "?".
        QCOMPARE(ArmaTrama(QString::fromUtf8("#045[☃]")).mid(1, 4), CRC16("#045[?]"));
    }

    // Cada uno de los 256 bytes dentro de una respuesta y de una confirmación:
    // la trama armada lleva el CRC de los bytes, se acepta con el de los bytes
    // y con el de cada carácter, y se rechaza con otro cualquiera.
    void crcDeCadaByte_data()
    {
        QTest::addColumn<int>("byte");
        QTest::addColumn<bool>("difieren");
        // € ‚ ƒ „ … † ‡ ˆ ‰ Š ‹ Œ Ž ‘ ’ “ ” • – — ˜ ™ š › œ ž Ÿ
        const QList<int> distintos = {0x80, 0x82, 0x83, 0x84, 0x85, 0x86, 0x87, 0x88, 0x89, 0x8A, 0x8B, 0x8C, 0x8E, 0x91,
                                      0x92, 0x93, 0x94, 0x95, 0x96, 0x97, 0x98, 0x99, 0x9A, 0x9B, 0x9C, 0x9E, 0x9F};
        // This guards the hand-written list: it must hold exactly the 27 bytes whose Windows-1252
        // character has a low byte different from the byte itself. Every other byte must give
        // equal CRCs under both rules.
        QCOMPARE(distintos.size(), 27);
        for (int b = 0; b < 256; ++b)
            QTest::addRow("0x%02X", b) << b << distintos.contains(b);
    }
    void crcDeCadaByte()
    {
        QFETCH(int, byte);
        QFETCH(bool, difieren);
        // One template is a data response and one is an ACK. The underscore is replaced by the
        // byte under test, so both frame kinds are checked for every byte.
        for (const QByteArray& molde : {QByteArray("#045[a_z]"), QByteArray("\"ACK\"#045[_]")}) {
            QByteArray bytes = molde;
            bytes.replace('_', QByteArray(1, char(byte)));
            const QString cuerpo = DeCodigo1252(bytes);
            const QString deBytes = TextoCrc(CalculaCrcBytes(0, bytes));
            const QString deCaracter = CRC16(cuerpo);
            QCOMPARE(deBytes != deCaracter, difieren);

            const QString armada = ArmaTrama(cuerpo);
            QCOMPARE(armada.mid(1, 4), deBytes);
            // The body starts at offset 9, after LF (1) + CRC (4) + length (4). This checks that
            // the byte survives the round trip through QString unchanged.
            QCOMPARE(ACodigo1252(armada).mid(9, bytes.size()), bytes);

            const TipoTrama tipo = molde.startsWith('#') ? TipoTrama::Datos : TipoTrama::Confirmacion;
            // Replaces the 4-character CRC field after the LF, leaving the body and length
            // untouched.
            auto conCrc = [&](const QString& crc) { return QString(armada).replace(1, 4, crc); };
            const ResultadoTrama r = RevisaTrama(armada);
            QCOMPARE(r.tipo, tipo);
            QCOMPARE(r.Variable_Recibida, QString("045"));
            QCOMPARE(r.cuerpo, cuerpo);
            // With no rule given, RevisaTrama accepts either CRC, because a board may use either
            // method.
            QCOMPARE(RevisaTrama(conCrc(deCaracter)).tipo, tipo);
            QCOMPARE(RevisaTrama(conCrc(deBytes)).tipo, tipo);

            // Una placa conoce una sola regla.
            QCOMPARE(RevisaTrama(conCrc(deBytes), ReglaCrc::Bytes).tipo, tipo);
            QCOMPARE(RevisaTrama(conCrc(deCaracter), ReglaCrc::Caracter).tipo, tipo);
            // A fixed rule accepts the other method's CRC only when the two coincide, which is the
            // case for every byte outside the list.
            QCOMPARE(RevisaTrama(conCrc(deBytes), ReglaCrc::Caracter).tipo, difieren ? TipoTrama::Nada : tipo);
            QCOMPARE(RevisaTrama(conCrc(deCaracter), ReglaCrc::Bytes).tipo, difieren ? TipoTrama::Nada : tipo);

            // Un CRC que no es ninguno de los dos.
            uint16_t malo = CalculaCrcBytes(0, bytes) ^ 0x0101;
            // XOR with 0x0101 usually gives a third value. The loop still steps past any collision
            // with either valid CRC, so the bad CRC is guaranteed to be wrong under both rules.
            while (TextoCrc(malo) == deCaracter || TextoCrc(malo) == deBytes)
                ++malo;
            for (const std::optional<ReglaCrc> regla :
                 {std::optional<ReglaCrc>(), std::optional(ReglaCrc::Bytes), std::optional(ReglaCrc::Caracter)})
                QCOMPARE((regla ? RevisaTrama(conCrc(TextoCrc(malo)), *regla) : RevisaTrama(conCrc(TextoCrc(malo)))).tipo,
                         TipoTrama::Nada);
            // Ni en minúsculas, aunque sea el correcto.
            if (deBytes != deBytes.toLower())
                QCOMPARE(RevisaTrama(conCrc(deBytes.toLower())).tipo, TipoTrama::Nada);
        }
    }

    // Rows with an empty index and empty data are rejections. Accepted rows show that the length
    // field is not checked, that data ends at the first "]", and that anything after it is
    // ignored.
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
        // Index and data are only meaningful when the frame was accepted; for rejected rows they
        // are placeholders.
        if (r.tipo != TipoTrama::Nada) {
            QCOMPARE(r.Variable_Recibida, indice);
            QCOMPARE(r.datos, datos);
        }
    }

    void guardaDato()
    {
        QString dato;
        // The optional out parameter receives the line with the leading LF and trailing CR
        // removed.
        RevisaTrama(QString("\n51E30006#001[]\r"), &dato);
        QCOMPARE(dato, QString("51E30006#001[]"));
    }

    // Lo que el registro para soporte cuenta de una línea o de una petición:
    // el valor solo si la regla lo deja ver, y nunca lo que no es una trama.
    void descripcionParaElRegistro_data()
    {
        QTest::addColumn<QString>("descripcion");
        QTest::addColumn<QString>("esperada");
        // The rule decides which indexes may show their value; here only 001 and 045. A
        // default-constructed ValorVisible hides every value.
        const ValorVisible soloDel001Y045 = [](const QString& i) { return i == "001" || i == "045"; };
        QTest::newRow("respuesta visible") << DescribeLinea(ArmaTrama("#001[central.example.com]"), soloDel001Y045)
                                           << "#001 «central.example.com»";
        QTest::newRow("respuesta secreta") << DescribeLinea(ArmaTrama("#046[ClaveWifi9]"), soloDel001Y045)
                                           << "#046 (oculto, 10 caracteres)";
        QTest::newRow("sin regla") << DescribeLinea(ArmaTrama("#001[central]"), ValorVisible()) << "#001 (oculto, 7 caracteres)";
        QTest::newRow("controles escritos") << DescribeLinea(ArmaTrama("#045[Casa\x1b[2J\r]"), soloDel001Y045)
                                            << "#045 «Casa\\e[2J\\r»";
        // A frame with a bad CRC is reported only by its length. The 26 counts LF, the 8 header
        // characters, the 16-character body and CR, so nothing from the body is trusted or shown.
        QTest::newRow("confirmación") << DescribeLinea("\n8A82000B\"ACK\"#002[]\r", soloDel001Y045) << "confirmación #002";
        // Con el CRC mal no se sabe qué es: ni el índice se cree.
        QTest::newRow("CRC mal") << DescribeLinea("\n00000010#001[ClaveWifi9]\r", soloDel001Y045)
                                 << "línea de 26 caracteres que no es una trama válida (mal formada o con el CRC mal)";
        QTest::newRow("lectura") << DescribePeticion("016", QString(), false, soloDel001Y045) << "lectura #016";
        QTest::newRow("escritura visible") << DescribePeticion("045", "Oficina", true, soloDel001Y045)
                                           << "escritura #045: «Oficina»";
        QTest::newRow("escritura secreta") << DescribePeticion("016", "123456789", true, soloDel001Y045)
                                           << "escritura #016: (oculto, 9 caracteres)";
    }
    void descripcionParaElRegistro()
    {
        QFETCH(QString, descripcion);
        QFETCH(QString, esperada);
        QCOMPARE(descripcion, esperada);
    }

    void codigo1252IdaYVuelta()
    {
        QByteArray todos;
        for (int i = 0; i < 256; ++i)
            todos.append(char(i));
        // All 256 bytes must survive a decode/encode round trip, including positions with no
        // assigned Windows-1252 character. Characters outside the code page encode as "?".
        QCOMPARE(ACodigo1252(DeCodigo1252(todos)), todos);
        QCOMPARE(DeCodigo1252(QByteArray("\x80")), QString(QChar(0x20AC)));
        QCOMPARE(ACodigo1252(QString::fromUtf8("ñ€☃")), QByteArray("\xF1\x80?"));
    }
};

// APPLESS creates no application object; this file's tests need no event loop.
QTEST_APPLESS_MAIN(TstTrama)
#include "tst_trama.moc"

// Los textos que se ven: errores del sistema en castellano, segundos en
// singular y plural, y lo que quorel escribe, que es solo texto imprimible
// aunque la placa mande secuencias de escape (también en JSON y en tablas).
#include <QtTest>

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <QUdpSocket>

#include "base/TextoSegundos.h"
#include "base/TextosError.h"
#include "cli/Consola.h"
#include "cli/TablaTexto.h"

Q_DECLARE_METATYPE(QFileDevice::FileError)

namespace {
// Lo que una terminal interpretaría en vez de mostrar.
bool TieneControles(const QString& t, bool salvoSaltos)
{
    // Iterating QChar walks UTF-16 code units, so each half of a surrogate pair is checked on its
    // own; none of them falls inside the tested ranges.
    for (const QChar c : t) {
        const char16_t u = c.unicode();
        if (u == u'\n' && salvoSaltos)
            continue;
        if (u < 0x20 || (u >= 0x7F && u <= 0x9F) || (u >= 0x202A && u <= 0x202E) || (u >= 0x2066 && u <= 0x2069))
            return true;
    }
    return false;
}
}

class TstTextosConsola : public QObject {
    Q_OBJECT
private slots:
    // Each OS socket error is paired with the exact Spanish sentence TextoErrorSocket must return.
    // UnknownSocketError covers the generic fallback.
    void erroresDeSocket_data()
    {
        QTest::addColumn<QAbstractSocket::SocketError>("error");
        QTest::addColumn<QString>("texto");
        QTest::newRow("puerto ocupado") << QAbstractSocket::AddressInUseError << "la dirección ya está en uso por otro programa";
        QTest::newRow("sin permiso") << QAbstractSocket::SocketAccessError
                                     << "el sistema no da permiso para usar ese puerto o esa dirección";
        QTest::newRow("dirección ajena") << QAbstractSocket::SocketAddressNotAvailableError
                                         << "la dirección no pertenece a este equipo";
        QTest::newRow("sin red") << QAbstractSocket::NetworkError << "la red no está disponible";
        QTest::newRow("rechazada") << QAbstractSocket::ConnectionRefusedError << "el otro equipo rechazó la conexión";
        QTest::newRow("cerrada") << QAbstractSocket::RemoteHostClosedError << "el otro equipo cerró la conexión";
        QTest::newRow("datagrama grande") << QAbstractSocket::DatagramTooLargeError << "el datagrama es demasiado grande";
        QTest::newRow("desconocido") << QAbstractSocket::UnknownSocketError << "error de red desconocido";
    }
    void erroresDeSocket()
    {
        QFETCH(QAbstractSocket::SocketError, error);
        QFETCH(QString, texto);
        QCOMPARE(TextoErrorSocket(error), texto);
    }

    // Un socket de verdad con el puerto tomado: el error que da el sistema
    // llega en castellano, no como "The bound address is already in use".
    void puertoOcupadoDeVerdad()
    {
        // Binding to port 0 lets the system choose a free port. DontShareAddress on both sockets
        // keeps the second bind from sharing that port, so it has to fail.
        QUdpSocket ocupante;
        QVERIFY(ocupante.bind(QHostAddress::LocalHost, 0, QUdpSocket::DontShareAddress));
        QUdpSocket otro;
        QVERIFY(!otro.bind(QHostAddress::LocalHost, ocupante.localPort(), QUdpSocket::DontShareAddress));
        // The error comes from the real failed bind, not from a chosen enum value. This checks
        // that what the system reports on the test machine maps to the Spanish sentence.
        QCOMPARE(TextoErrorSocket(otro.error()), QStringLiteral("la dirección ya está en uso por otro programa"));
    }

    // The same FileError code can carry different system wording, so the original string is tried
    // first. The two permission rows show Linux and Windows wording giving one sentence;
    // unrecognised wording falls back to the error code; NoError yields an empty string.
    void erroresDeArchivo_data()
    {
        QTest::addColumn<QFileDevice::FileError>("error");
        QTest::addColumn<QString>("original");
        QTest::addColumn<QString>("texto");
        QTest::newRow("sin permiso, Linux") << QFileDevice::OpenError << "Permission denied"
                                            << "no hay permiso para usar el archivo";
        QTest::newRow("sin permiso, Windows") << QFileDevice::OpenError << "Access is denied."
                                              << "no hay permiso para usar el archivo";
        QTest::newRow("no existe") << QFileDevice::OpenError << "No such file or directory"
                                   << "el archivo no existe";
        QTest::newRow("carpeta") << QFileDevice::ReadError << "Is a directory"
                                 << "es una carpeta";
        QTest::newRow("disco lleno") << QFileDevice::WriteError << "No space left on device"
                                     << "no queda espacio en el disco";
        QTest::newRow("solo lectura") << QFileDevice::OpenError << "Read-only file system"
                                      << "el disco es de solo lectura";
        QTest::newRow("original desconocido: por el código") << QFileDevice::OpenError << "Something odd"
                                                             << "no se pudo abrir el archivo";
        QTest::newRow("sin original") << QFileDevice::ResourceError << ""
                                      << "no quedan recursos (disco lleno o demasiados archivos abiertos)";
        QTest::newRow("sin error") << QFileDevice::NoError << ""
                                   << "";
    }
    void erroresDeArchivo()
    {
        QFETCH(QFileDevice::FileError, error);
        QFETCH(QString, original);
        QFETCH(QString, texto);
        QCOMPARE(TextoErrorArchivo(error, original), texto);
    }

    // Lo que devuelve un QFile de verdad al abrir una carpeta y un archivo que no está.
    void archivoDeVerdad()
    {
        // A fresh temporary directory guarantees that no-esta.qrl does not exist, so opening it
        // fails with the real error code and system message.
        QTemporaryDir dir;
        QFile falta(dir.filePath(QStringLiteral("no-esta.qrl")));
        QVERIFY(!falta.open(QIODevice::ReadOnly));
        QCOMPARE(TextoErrorArchivo(falta.error(), falta.errorString()), QStringLiteral("el archivo no existe"));
    }

    // Only exactly 1.0 takes the singular. Both 0 and 0.5 are plural, and whole values print with
    // no decimal part.
    void segundos_data()
    {
        QTest::addColumn<double>("segundos");
        QTest::addColumn<QString>("texto");
        QTest::newRow("uno") << 1.0 << "1 segundo";
        QTest::newRow("medio") << 0.5 << "0.5 segundos";
        QTest::newRow("uno y medio") << 1.5 << "1.5 segundos";
        QTest::newRow("tres") << 3.0 << "3 segundos";
        QTest::newRow("cero") << 0.0 << "0 segundos";
    }
    void segundos()
    {
        QFETCH(double, segundos);
        QFETCH(QString, texto);
        QCOMPARE(TextoSegundos(segundos), texto);
    }

    void imprimible_data()
    {
        QTest::addColumn<QString>("texto");
        QTest::addColumn<bool>("saltos");
        QTest::addColumn<QString>("visto");
        QTest::newRow("texto normal con acentos")
            << "Configuración guardada en «ñandú»." << true << "Configuración guardada en «ñandú».";
        QTest::newRow("borrar pantalla") << "S\x1b[2JX" << true << "S\\e[2JX";
        QTest::newRow("título de la terminal") << "\x1b]0;hola\x07" << true << "\\e]0;hola\\a";
        QTest::newRow("retorno de carro") << "100 %\rFalso" << true << "100 %\\rFalso";
        QTest::newRow("tabulador y retroceso") << "a\tb\bc" << true << "a\\tb\\bc";
        QTest::newRow("saltos que se conservan") << "línea 1\nlínea 2" << true << "línea 1\nlínea 2";
        QTest::newRow("saltos en una celda") << "línea 1\nlínea 2" << false << "línea 1\\nlínea 2";
        // The explicit length of 5 is needed because the embedded U+0000 would otherwise end the
        // UTF-16 literal after "a".
        QTest::newRow("nulo y DEL") << QString::fromUtf16(u"a\u0000b\u007Fc", 5) << true << "a\\x00b\\x7Fc";
        QTest::newRow("CSI de 8 bits") << QString::fromUtf16(u"\u009B2J") << true << "\\x9B2J";
        QTest::newRow("texto al revés") << QString::fromUtf16(u"abc\u202Efdp.exe") << true << "abc\\u202Efdp.exe";
        QTest::newRow("separador de línea") << QString::fromUtf16(u"a\u2028b") << true << "a\\u2028b";
    }
    void imprimible()
    {
        QFETCH(QString, texto);
        QFETCH(bool, saltos);
        QFETCH(QString, visto);
        QCOMPARE(Consola::Imprimible(texto, saltos), visto);
        // This second check uses the independent helper, so any control the expected string might
        // miss still fails the test.
        QVERIFY(!TieneControles(Consola::Imprimible(texto, saltos), saltos));
    }

    // El JSON sigue siendo JSON, sin controles, y dice lo mismo que antes.
    void jsonImprimible()
    {
        // The SSID packs ESC, BEL, DEL, the 8-bit CSI, a right-to-left override and a trailing
        // newline. Every one of these must come out escaped.
        const QString ssid = QString::fromUtf16(u"Casa\u001b[2J\u0007\u007f\u009b\u202e\n");
        const QJsonDocument doc(QJsonObject{{QStringLiteral("redes"), QJsonArray{QJsonObject{{QStringLiteral("ssid"), ssid}}}},
                                            {QStringLiteral("serie"), QStringLiteral("QS\u00f1")}});
        const QString texto = Consola::JsonImprimible(doc);
        QVERIFY2(!TieneControles(texto, true), qPrintable(texto));
        QJsonParseError error{};
        // Parsing the printable text back and comparing it with the original document shows the
        // escapes are valid JSON. They change how the text looks, not what it says.
        const QJsonDocument leido = QJsonDocument::fromJson(texto.toUtf8(), &error);
        QCOMPARE(error.error, QJsonParseError::NoError);
        QCOMPARE(leido, doc);
    }

    // Las columnas se alinean con lo que se ve, no con lo que llegó.
    void tablaConControles()
    {
        const QString t = TablaTexto({QStringLiteral("SSID"), QStringLiteral("Señal")},
                                     {{QStringLiteral("Casa\x1b[2J"), QStringLiteral("5")},
                                      {QStringLiteral("Dos\nlíneas"), QStringLiteral("3")},
                                      {QStringLiteral("Oficina"), QStringLiteral("1")}});
        QVERIFY2(!TieneControles(t, true), qPrintable(t));
        // SkipEmptyParts drops the empty piece after the final newline. That leaves the header
        // plus one line per row: 4 lines.
        const QStringList lineas = t.split(u'\n', Qt::SkipEmptyParts);
        QCOMPARE(lineas.size(), 4);
        // Widths use the escaped text. "Casa\e[2J" is 9 visible characters and "Dos\nlíneas" is
        // 11, so the first column is 11 wide plus 2 spaces of gap. That gives 4 and 2 spaces of
        // padding respectively.
        QCOMPARE(lineas.at(1), QStringLiteral("Casa\\e[2J    5"));
        QCOMPARE(lineas.at(2), QStringLiteral("Dos\\nlíneas  3"));
        const qsizetype columna = lineas.first().indexOf(QStringLiteral("Señal"));
        for (qsizetype i = 1; i < lineas.size(); ++i)
            QCOMPARE(lineas.at(i).size() - 1, columna);
    }
};

QTEST_GUILESS_MAIN(TstTextosConsola)
#include "tst_textos_consola.moc"

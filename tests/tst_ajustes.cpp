// Ajustes del programa leídos de un archivo real: lo que vale, lo que no
// sirve y se dice nombrando la clave, y el archivo que no se puede leer.
// También la forma de las direcciones IPv4 que admiten ajustes y opciones.
// Solo se lee texto: aquí no se abre ningún socket, así que las direcciones
// de difusión de las tablas nunca se usan como destino.
#include <QtTest>

#include <QTemporaryDir>
#include <sys/stat.h>

#include "base/Ajustes.h"
#include "base/DireccionIpv4.h"

// This lets Clave be used as a QTest data column and read with QFETCH.
Q_DECLARE_METATYPE(Clave)

namespace {
// Un valor de ajuste como texto, para comparar en las tablas.
QString Texto(const QVariant& v)
{
    // Booleans become exactly "true" or "false", so rows spelled "no" or "Sí" in the file are
    // compared against the value as read.
    if (v.typeId() == QMetaType::Bool)
        return v.toBool() ? QStringLiteral("true") : QStringLiteral("false");
    // Other values use QVariant's own conversion; for example, a port read as 19880 becomes
    // "19880".
    return v.toString();
}

// Guarda el entorno de una variable y lo devuelve al salir.
class EntornoGuardado {
public:
    // Whether the variable existed is stored separately from its value, because an unset variable
    // and an empty one both read as an empty QByteArray.
    explicit EntornoGuardado(const char* nombre) : nombre_(nombre), habia_(qEnvironmentVariableIsSet(nombre))
    {
        valor_ = qgetenv(nombre);
    }
    ~EntornoGuardado()
    {
        // This restores the exact earlier state, rewriting the old value or unsetting the
        // variable, so later tests see the environment as it was.
        if (habia_)
            qputenv(nombre_, valor_);
        else
            qunsetenv(nombre_);
    }

private:
    // This points at the caller's string, which must outlive the guard; the string literals used
    // here do.
    const char* nombre_;
    bool habia_;
    QByteArray valor_;
};
}

class TstAjustes : public QObject {
    Q_OBJECT
private:
    // There is one temporary directory for the whole test object, holding every written file,
    // folder, FIFO and config path; it is removed when the object is destroyed.
    QTemporaryDir dir_;

    // The path is returned even if opening fails, so the later read reports the problem. WriteOnly
    // truncates, so a row reusing a name such as mal.ini starts from an empty file.
    QString Escribe(const QString& nombre, const QByteArray& bytes)
    {
        const QString ruta = dir_.filePath(nombre);
        QFile f(ruta);
        if (f.open(QIODevice::WriteOnly))
            f.write(bytes);
        return ruta;
    }

private slots:
    void valoresQueSirven_data()
    {
        // Each row gives a whole file, the key to inspect, and the expected value as text through
        // Texto().
        QTest::addColumn<QByteArray>("archivo");
        QTest::addColumn<Clave>("clave");
        QTest::addColumn<QString>("valor");
        QTest::newRow("puerto") << QByteArray("[Red]\nPuertoTcp=19880\n") << Clave::PuertoTcp << "19880";
        QTest::newRow("puerto con blancos") << QByteArray("[Red]\n  PuertoUdp =  15000  \n") << Clave::PuertoUdp << "15000";
        QTest::newRow("difusión en loopback")
            << QByteArray("[Red]\nDifusionGeneral=127.255.255.255\n") << Clave::DifusionGeneral << "127.255.255.255";
        QTest::newRow("escucha en todas") << QByteArray("[Red]\nDireccionEscucha=0.0.0.0\n") << Clave::DireccionEscucha
                                          << "0.0.0.0";
        // These rows cover the boolean spellings that are accepted: "no" and "false" give false,
        // and "Sí" gives true.
        QTest::newRow("no") << QByteArray("[Red]\nDifusionSubred=no\n") << Clave::DifusionSubred << "false";
        QTest::newRow("Sí") << QByteArray("[Red]\nDifusionSubred=Sí\n") << Clave::DifusionSubred << "true";
        QTest::newRow("false") << QByteArray("[Red]\nDifusionSubred=false\n") << Clave::DifusionSubred << "false";
        // Zero lies inside the PausaMs range, which the failing rows state as 0 to 10000.
        QTest::newRow("pausa cero") << QByteArray("[Tiempos]\nPausaMs=0\n") << Clave::PausaMs << "0";
        // Surrounding double quotes are removed from the value.
        QTest::newRow("servidor entre comillas") << QByteArray("[Fabrica]\nServidorPrincipal=\"central.example.com\"\n")
                                                 << Clave::ServidorPrincipal << "central.example.com";
        // A BOM, CRLF endings, and both ';' and '#' comment lines are tolerated. The file key
        // CodigoAcceso is read into Clave::CodigoFabrica, so file names and enum names need not
        // match.
        QTest::newRow("CR LF, BOM y comentarios")
            << QByteArray("\xEF\xBB\xBF; ajustes de la empresa\r\n[Fabrica]\r\n# código\r\nCodigoAcceso=123456789\r\n")
            << Clave::CodigoFabrica << "123456789";
        const QByteArray central("[HistorialCentral]\n");
        // The value keeps its inner '=' signs, so only the first '=' on the line separates key
        // from value.
        QTest::newRow("conexión libpq") << central + "Conexion=host=127.0.0.1 port=5433 dbname=quorel sslmode=disable\n"
                                        << Clave::HistorialConexion << "host=127.0.0.1 port=5433 dbname=quorel sslmode=disable";
        QTest::newRow("conexión por servicio") << central + "Conexion=service=empresa\n"
                                               << Clave::HistorialConexion << "service=empresa";
        // Free text with spaces and non-ASCII letters is kept as written.
        QTest::newRow("técnico") << central + "Tecnico=Ana Pérez\n" << Clave::HistorialTecnico << "Ana Pérez";
        QTest::newRow("equipo") << central + "Equipo=portátil 3\n" << Clave::HistorialEquipo << "portátil 3";
    }
    void valoresQueSirven()
    {
        QFETCH(QByteArray, archivo);
        QFETCH(Clave, clave);
        QFETCH(QString, valor);
        // The final true means the file must exist. A good file must leave the report empty and
        // not marked unreadable.
        InformeAjustes informe;
        const Ajustes a = Ajustes::DesdeArchivo(Escribe(QStringLiteral("bien.ini"), archivo), &informe, true);
        QVERIFY2(informe.Vacio(), qPrintable(informe.Texto()));
        QVERIFY(!informe.ilegible);
        QCOMPARE(Texto(a.Valor(clave)), valor);
    }

    // Cada valor que no sirve se dice con su línea, su clave y lo que se usa
    // en su lugar, que es el valor por omisión; el resto del archivo vale.
    void valoresQueNoSirven_data()
    {
        QTest::addColumn<QByteArray>("linea");
        QTest::addColumn<Clave>("clave");  // la que queda por omisión
        QTest::addColumn<QString>("problema");
        const QByteArray red("[Red]\n");
        QTest::newRow("puerto 0") << red + "PuertoTcp=0" << Clave::PuertoTcp
                                  << "línea 4: Red/PuertoTcp=0 no sirve: se espera un puerto entre 1 y 65535. Se usa 9880.";
        // Shorter expected texts only need to appear somewhere in the message, because the check
        // uses contains().
        QTest::newRow("puerto 70000") << red + "PuertoTcp=70000" << Clave::PuertoTcp << "Red/PuertoTcp=70000 no sirve";
        QTest::newRow("puerto -5") << red + "PuertoUdp=-5" << Clave::PuertoUdp
                                   << "Red/PuertoUdp=-5 no sirve: se espera un puerto entre 1 y 65535. Se usa 5000.";
        QTest::newRow("puerto abc") << red + "PuertoUdp=abc" << Clave::PuertoUdp << "Red/PuertoUdp=abc no sirve";
        // An empty value gets its own wording ("está vacío") instead of "no sirve".
        QTest::newRow("puerto vacío") << red + "PuertoTcp=" << Clave::PuertoTcp << "Red/PuertoTcp está vacío";
        // A decimal number is refused; a port must be a plain integer.
        QTest::newRow("puerto con decimales") << red + "PuertoTcp=98.80" << Clave::PuertoTcp << "Red/PuertoTcp=98.80";
        QTest::newRow("difusión corta") << red + "DifusionGeneral=1.2.3" << Clave::DifusionGeneral
                                        << "Red/DifusionGeneral=1.2.3 no sirve: se espera una dirección IPv4 de difusión o "
                                           "de un equipo, como 255.255.255.255 o 192.168.1.255. Se usa 255.255.255.255.";
        QTest::newRow("difusión a nadie") << red + "DifusionGeneral=0.0.0.0" << Clave::DifusionGeneral
                                          << "Red/DifusionGeneral=0.0.0.0 no sirve";
        QTest::newRow("difusión multidifusión")
            << red + "DifusionGeneral=239.1.1.1" << Clave::DifusionGeneral << "Red/DifusionGeneral=239.1.1.1 no sirve";
        QTest::newRow("escucha en difusión") << red + "DireccionEscucha=255.255.255.255" << Clave::DireccionEscucha
                                             << "Red/DireccionEscucha=255.255.255.255 no sirve";
        QTest::newRow("lógico dudoso") << red + "DifusionSubred=quizá" << Clave::DifusionSubred
                                       << "Red/DifusionSubred=quizá no sirve: se espera true o false. Se usa true.";
        QTest::newRow("pausa enorme") << QByteArray("[Tiempos]\n") + "PausaMs=20000" << Clave::PausaMs
                                      << "Tiempos/PausaMs=20000 no sirve: se espera un número entero de milisegundos "
                                         "entre 0 y 10000. Se usa 500.";
        // AckMs=5 is refused; only the start of the message is checked.
        QTest::newRow("confirmación imposible")
            << QByteArray("[Tiempos]\n") + "AckMs=5" << Clave::AckMs << "Tiempos/AckMs=5 no sirve";
        // A host name containing a space is refused.
        QTest::newRow("servidor con espacios") << QByteArray("[Fabrica]\n") + "ServidorPrincipal=mi servidor"
                                               << Clave::ServidorPrincipal << "Fabrica/ServidorPrincipal=mi servidor no sirve";
        // Ten characters exceed the 1 to 9 character limit stated in the message.
        QTest::newRow("código largo") << QByteArray("[Fabrica]\n") + "CodigoAcceso=1234567890" << Clave::CodigoFabrica
                                      << "Fabrica/CodigoAcceso=1234567890 no sirve: se espera un código de 1 a 9 caracteres.";
        // An unknown key, such as a typo, is reported with its line and skipped, so PuertoTcp
        // keeps its default.
        QTest::newRow("clave con errata") << red + "PuertoTPC=9990" << Clave::PuertoTcp
                                          << "línea 4: Red/PuertoTPC no es un ajuste conocido; se ignora.";
        // A known key under the wrong section counts as unknown, because keys are matched by
        // section and name together.
        QTest::newRow("clave fuera de su sección")
            << QByteArray("[Tiempos]\n") + "PuertoTcp=9990" << Clave::PuertoTcp << "Tiempos/PuertoTcp no es un ajuste conocido";
        // A line with no '=' that is not a section header is skipped with its own message.
        QTest::newRow("línea rara") << red + "PuertoTcp 9990" << Clave::PuertoTcp
                                    << "línea 4: no es ni una sección ni \"clave=valor\"; se ignora.";
        // Dos veces la misma clave, aunque sea en otra sección [Red] más abajo:
        // vale la última (aquí, la de omisión; la primera no), y se dice.
        QTest::newRow("clave repetida") << red + "PuertoTcp=9990\nPuertoTcp=9880" << Clave::PuertoTcp
                                        << "línea 5: Red/PuertoTcp se da dos veces (líneas 4 y 5); la de la línea 4 no "
                                           "se usa.";
        QTest::newRow("clave repetida en otra sección igual")
            << red + "PuertoTcp=9990\n[Tiempos]\nPausaMs=500\n[Red]\nPuertoTcp=9880" << Clave::PuertoTcp
            << "línea 8: Red/PuertoTcp se da dos veces (líneas 4 y 8)";
        // This must be the only problem, and PuertoTcp must keep its default, so the key after the
        // broken header is neither applied nor reported on its own.
        QTest::newRow("sección sin cerrar") << QByteArray("[Red\n") + "PuertoTcp=9990" << Clave::PuertoTcp
                                            << "línea 3: la sección no se cierra con \"]\"";
    }
    // Una contraseña en la conexión no se usa ni se repite en el aviso: el
    // archivo de ajustes no es sitio para ella.
    void contrasenaEnConexion_data()
    {
        // Rows place the password in key=value form (with blanks, quotes or upper case), and in
        // the user part and the query of a postgresql URI.
        QTest::addColumn<QByteArray>("conexion");
        QTest::newRow("clave") << QByteArray("host=db user=ana password=Secreta9");
        QTest::newRow("clave con blancos") << QByteArray("host=db password = Secreta9 user=ana");
        QTest::newRow("entre comillas") << QByteArray("host=db password='Secreta9 x'");
        QTest::newRow("mayúsculas") << QByteArray("PASSWORD=Secreta9 host=db");
        QTest::newRow("en la URI") << QByteArray("postgresql://ana:Secreta9@db/quorel");
        QTest::newRow("parámetro de la URI") << QByteArray("postgresql://db/quorel?user=ana&password=Secreta9");
    }
    void contrasenaEnConexion()
    {
        QFETCH(QByteArray, conexion);
        InformeAjustes informe;
        const Ajustes a = Ajustes::DesdeArchivo(
            Escribe(QStringLiteral("clave.ini"), "[HistorialCentral]\nConexion=" + conexion + "\n"), &informe, true);
        // The whole connection string is dropped, not just the password, so the key reads empty.
        QCOMPARE(a.Texto(Clave::HistorialConexion), QString());
        // There is exactly one problem; it names the key, points to ~/.pgpass, and never repeats
        // the password text.
        QCOMPARE(informe.problemas.size(), 1);
        const QString problema = informe.problemas.first();
        QVERIFY2(problema.contains(QStringLiteral("HistorialCentral/Conexion=")), qPrintable(problema));
        QVERIFY2(problema.contains(QStringLiteral("~/.pgpass")), qPrintable(problema));
        QVERIFY2(!problema.contains(QStringLiteral("Secreta9")), qPrintable(problema));
        // OcultaContrasenaConexion is checked on the same inputs: its output must not contain the
        // password.
        QVERIFY(!OcultaContrasenaConexion(QString::fromUtf8(conexion)).contains(QStringLiteral("Secreta9")));
    }

    void valoresQueNoSirven()
    {
        QFETCH(QByteArray, linea);
        QFETCH(Clave, clave);
        QFETCH(QString, problema);
        // Las dos primeras líneas valen: un problema no tira el archivo entero.
        InformeAjustes informe;
        const Ajustes a = Ajustes::DesdeArchivo(
            Escribe(QStringLiteral("mal.ini"), "[Fabrica]\nServidorTiempo=hora.example.com\n" + linea), &informe, true);
        QCOMPARE(informe.problemas.size(), 1);
        QVERIFY2(informe.problemas.first().contains(problema), qPrintable(informe.problemas.first()));
        // Each message also carries the file path with native separators.
        QVERIFY2(informe.problemas.first().contains(QDir::toNativeSeparators(dir_.filePath(QStringLiteral("mal.ini")))),
                 qPrintable(informe.problemas.first()));
        QVERIFY(!informe.ilegible);
        // Whatever the row, the bad key falls back to Ajustes::PorOmision.
        QCOMPARE(a.Valor(clave), Ajustes::PorOmision(clave));
        QCOMPARE(a.Texto(Clave::ServidorTiempo), QStringLiteral("hora.example.com"));
    }

    // Un archivo que no se puede leer no aporta nada, y se dice.
    void archivoIlegible_data()
    {
        QTest::addColumn<QString>("caso");
        QTest::addColumn<bool>("debeExistir");
        QTest::addColumn<bool>("ilegible");
        QTest::addColumn<QString>("problema");  // vacío: ninguno
        // debeExistir decides the missing-file case: an absent file that was named is an
        // unreadable error, while an absent default file is silent.
        QTest::newRow("nombrado y no existe") << "falta" << true << true << "no existe.";
        QTest::newRow("el de siempre y no existe") << "falta" << false << false << "";
        // A folder is unreadable even when the file was not required to exist.
        QTest::newRow("una carpeta") << "carpeta" << false << true << "es una carpeta.";
        QTest::newRow("binario") << "binario" << true << true << "no es un archivo de texto (tiene datos binarios).";
        // Over 2 MiB of ';' comment text, which would otherwise parse, is refused on size alone.
        QTest::newRow("enorme") << "enorme" << true << true << "es demasiado grande para ser un archivo de ajustes.";
        // Leer una tubería espera sin fin a quien escriba en ella.
        QTest::newRow("tubería") << "tuberia" << true << true
                                 << "no es un archivo normal (es una tubería, un dispositivo o algo parecido).";
        // /dev/zero is used as given because the case starts with '/'. It gets the same message as
        // the FIFO.
        QTest::newRow("dispositivo") << "/dev/zero" << false << true
                                     << "no es un archivo normal (es una tubería, un dispositivo o algo parecido).";
    }
    void archivoIlegible()
    {
        QFETCH(QString, caso);
        QFETCH(bool, debeExistir);
        QFETCH(bool, ilegible);
        QFETCH(QString, problema);
        // Absolute cases are used as they are; the others go inside the temporary directory,
        // where, for example, "falta" is never created.
        QString ruta = caso.startsWith(u'/') ? caso : dir_.filePath(caso);
        if (caso == QLatin1String("carpeta"))
            QVERIFY(QDir(dir_.path()).mkpath(caso));
        else if (caso == QLatin1String("binario"))
            ruta = Escribe(caso, QByteArray("[Red]\nPuertoTcp=1\n\x00\x01\x02", 21));
        else if (caso == QLatin1String("enorme"))
            ruta = Escribe(caso, QByteArray("[Red]\n") + QByteArray(2 * 1024 * 1024, ';'));
        else if (caso == QLatin1String("tuberia"))
            QCOMPARE(mkfifo(QFile::encodeName(ruta).constData(), 0600), 0);
        InformeAjustes informe;
        const Ajustes a = Ajustes::DesdeArchivo(ruta, &informe, debeExistir);
        QCOMPARE(informe.ilegible, ilegible);
        if (problema.isEmpty()) {
            QVERIFY2(informe.Vacio(), qPrintable(informe.Texto()));
        } else {
            QCOMPARE(informe.problemas.size(), 1);
            // The whole message is compared exactly: the fixed prefix, the quoted native path,
            // then the reason.
            QCOMPARE(informe.problemas.first(),
                     QStringLiteral("No se pudo leer el archivo de ajustes \"%1\": ").arg(QDir::toNativeSeparators(ruta))
                         + problema);
            // La ventana lo dice con lo que eso supone.
            QVERIFY2(informe.Texto().endsWith(QStringLiteral("Se usan los valores por omisión (difusión a 255.255.255.255).")),
                     qPrintable(informe.Texto()));
        }
        // Whatever went wrong, the result holds defaults, so PuertoTcp is 9880.
        QCOMPARE(a.Entero(Clave::PuertoTcp), 9880);
    }

    // QUOREL_AJUSTES nombra un archivo que debe existir; el de siempre, no.
    void delUsuario()
    {
        // Both variables are saved first and restored when the guards go out of scope, including
        // when a failing check returns early.
        EntornoGuardado ajustes("QUOREL_AJUSTES");
        EntornoGuardado configuracion("XDG_CONFIG_HOME");
        // The config home points inside the temporary directory, so the real user's configuration
        // is out of reach.
        qputenv("XDG_CONFIG_HOME", dir_.filePath(QStringLiteral("config")).toUtf8());
        qunsetenv("QUOREL_AJUSTES");
        InformeAjustes informe;
        // With no override variable, the default file need not exist, and its absence leaves the
        // report empty.
        Ajustes::DelUsuario(&informe);
        QVERIFY2(informe.Vacio() && !informe.ilegible, qPrintable(informe.Texto()));

        qputenv("QUOREL_AJUSTES", dir_.filePath(QStringLiteral("no-esta.ini")).toUtf8());
        // The same report object is reused; the third call expects it empty again, so each call
        // must start it afresh.
        Ajustes::DelUsuario(&informe);
        QVERIFY(informe.ilegible);
        QVERIFY2(informe.Texto().contains(QStringLiteral("no-esta.ini\": no existe.")), qPrintable(informe.Texto()));

        // Escribe returns the path, which goes straight into the variable.
        qputenv("QUOREL_AJUSTES", Escribe(QStringLiteral("usuario.ini"), "[Red]\nPuertoUdp=15001\n").toUtf8());
        const Ajustes a = Ajustes::DelUsuario(&informe);
        QVERIFY2(informe.Vacio(), qPrintable(informe.Texto()));
        QCOMPARE(a.Entero(Clave::PuertoUdp), 15001);
    }

    // Lo que se admite por escrito es lo mismo para el archivo y las opciones.
    void interpreta_data()
    {
        // Ajustes::Interpreta parses one key's text by the same rules as the file: decimal ports
        // from 1 to 65535, and IPv4 addresses without leading zeros.
        QTest::addColumn<Clave>("clave");
        QTest::addColumn<QString>("texto");
        QTest::addColumn<QString>("valor");  // vacío: no sirve
        QTest::newRow("puerto 1") << Clave::PuertoTcp << "1"
                                  << "1";
        QTest::newRow("puerto 65535") << Clave::PuertoUdp << "65535"
                                      << "65535";
        // 65536 is one past the largest port.
        QTest::newRow("puerto 65536") << Clave::PuertoUdp << "65536"
                                      << "";
        // Hexadecimal is refused, even though 0x50 is 80.
        QTest::newRow("puerto hexadecimal") << Clave::PuertoUdp << "0x50"
                                            << "";
        QTest::newRow("difusión general") << Clave::DifusionGeneral << "255.255.255.255"
                                          << "255.255.255.255";
        // A leading zero in an octet ("001") is refused, as in the octal row of the ipv4 table.
        QTest::newRow("difusión con ceros") << Clave::DifusionGeneral << "192.168.001.255"
                                            << "";
    }
    void interpreta()
    {
        QFETCH(Clave, clave);
        QFETCH(QString, texto);
        QFETCH(QString, valor);
        // nullopt means the text was refused; an empty expected value in the table stands for
        // that.
        const std::optional<QVariant> v = Ajustes::Interpreta(clave, texto);
        QCOMPARE(v.has_value(), !valor.isEmpty());
        if (v)
            QCOMPARE(Texto(*v), valor);
    }

    void ipv4_data()
    {
        // valida means LeeIpv4 accepts the text; unicast means EsIpv4Unicast holds for the parsed
        // address.
        QTest::addColumn<QString>("texto");
        QTest::addColumn<bool>("valida");
        QTest::addColumn<bool>("unicast");
        QTest::newRow("normal") << "192.168.1.10" << true << true;
        QTest::newRow("loopback") << "127.0.0.1" << true << true;
        // Blanks around the address are trimmed.
        QTest::newRow("blancos alrededor") << " 10.0.0.5 " << true << true;
        // Short forms, a single 32-bit number, leading-zero octets and hexadecimal are all
        // refused; only four plain decimal parts from 0 to 255 pass.
        QTest::newRow("tres números: 1.2.0.3 para el sistema") << "1.2.3" << false << false;
        QTest::newRow("dos números") << "10.1" << false << false;
        QTest::newRow("un número") << "16909060" << false << false;
        QTest::newRow("cero a la izquierda: octal para unos") << "010.0.0.1" << false << false;
        QTest::newRow("256") << "192.168.1.256" << false << false;
        QTest::newRow("punto final") << "192.168.1.1." << false << false;
        QTest::newRow("hexadecimal") << "0x7f.0.0.1" << false << false;
        QTest::newRow("con puerto") << "10.0.0.1:80" << false << false;
        QTest::newRow("IPv6") << "::1" << false << false;
        QTest::newRow("vacía") << "" << false << false;
        QTest::newRow("esta red") << "0.0.0.0" << true << false;
        QTest::newRow("difusión general") << "255.255.255.255" << true << false;
        QTest::newRow("multidifusión") << "224.0.0.1" << true << false;
        QTest::newRow("reservada") << "240.0.0.1" << true << false;
    }
    void ipv4()
    {
        QFETCH(QString, texto);
        QFETCH(bool, valida);
        QFETCH(bool, unicast);
        const std::optional<quint32> d = LeeIpv4(texto);
        QCOMPARE(d.has_value(), valida);
        // Unicast is checked only for text that parsed.
        if (d)
            QCOMPARE(EsIpv4Unicast(*d), unicast);
    }
};

// This runs without a GUI application, since these tests only read text and files.
QTEST_GUILESS_MAIN(TstAjustes)
#include "tst_ajustes.moc"

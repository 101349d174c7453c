// Opciones de quorel: lo que se acepta, lo que se rechaza y con qué mensaje,
// y las direcciones MAC tal como las teclea un instalador.
#include <QtTest>

#include "base/AjusteColumnas.h"
#include "base/DireccionMac.h"
#include "base/VersionPrograma.h"
#include "cli/Opciones.h"

// Checks AnalizaOpciones, the command-line parser, from both sides: argument lists that must parse
// to a given order, arrival mode and first file, and lists that must fail with an error containing
// a given fragment. Each slot ending in _data feeds rows to the slot of the same name, and Orden
// and Llegada are registered as metatypes so they can serve as row columns. Other slots cover
// defaults, the QUOREL_CODIGO environment variable, the decimal comma in seconds, --json,
// --version and --help, the 80-column help text built with AjustaColumnas, and MAC handling
// through NormalizaMac, EsMac and MismaMac. Slots that set QUOREL_CODIGO unset it before any
// check, so the other slots run without it.
Q_DECLARE_METATYPE(Orden)
Q_DECLARE_METATYPE(Llegada)

class TstOpcionesCli : public QObject {
    Q_OBJECT
private slots:
    // Each row gives the arguments, the expected order, the expected arrival mode and the expected
    // first positional file, which is empty for orders that take none.
    void validas_data()
    {
        // The column types must match the types fetched in validas, because QFETCH asserts on a
        // type mismatch.
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<Orden>("orden");
        QTest::addColumn<Llegada>("llegada");
        QTest::addColumn<QString>("archivo");

        // A bare order with no arrival option parses as Llegada::Ninguna with no file.
        QTest::newRow("buscar") << QStringList{"buscar"} << Orden::Buscar << Llegada::Ninguna << "";
        QTest::newRow("buscar con red y json") << QStringList{"buscar", "--red", "10.0.0.5", "--segundos", "1.5", "--json"}
                                               << Orden::Buscar << Llegada::Ninguna << "";
        // The first argument after the order that is not an option becomes archivo.
        QTest::newRow("leer directo") << QStringList{"leer", "a.qrl", "--directo"} << Orden::Leer << Llegada::Directo << "a.qrl";
        // Options may come before the order word: the parser still takes "programar" as the order
        // and "b.qrl" as its file.
        QTest::newRow("opciones antes de la orden")
            << QStringList{"--cualquiera", "programar", "b.qrl", "--si"} << Orden::Programar << Llegada::Cualquiera << "b.qrl";
        // Twelve hex digits with no separators are a valid MAC and select Llegada::Mac.
        QTest::newRow("mac sin separadores")
            << QStringList{"leer", "a.qrl", "--mac", "001a2b3c4d5e"} << Orden::Leer << Llegada::Mac << "a.qrl";
        // The "--option=value" form must behave like the separated form, both for --mac and for a
        // seconds value.
        QTest::newRow("valor pegado con =") << QStringList{"leer", "a.qrl", "--mac=00-1A-2B-3C-4D-5E", "--espera=2"}
                                            << Orden::Leer << Llegada::Mac << "a.qrl";
        // fabrica is accepted only with --si; the invalid rows include the same order without it.
        QTest::newRow("fabrica con --si") << QStringList{"fabrica", "--si", "--directo"} << Orden::Fabrica << Llegada::Directo
                                          << "";
        QTest::newRow("wifi escanear") << QStringList{"wifi", "escanear", "--directo"} << Orden::WifiEscanear << Llegada::Directo
                                       << "";
        // The Wi-Fi network index is the second positional. The valid rows accept 1 and 2, and the
        // invalid rows reject 3.
        QTest::newRow("wifi probar 2") << QStringList{"wifi", "probar", "2", "--cualquiera"} << Orden::WifiProbar
                                       << Llegada::Cualquiera << "";
        // lote needs no arrival option because it takes the MACs from its plan; giving it --mac is
        // an error in the invalid rows.
        QTest::newRow("lote sin llegada: orden por MAC")
            << QStringList{"lote", "plan.csv"} << Orden::Lote << Llegada::Ninguna << "plan.csv";
        QTest::newRow("lote directo") << QStringList{"lote", "plan.csv", "--directo"} << Orden::Lote << Llegada::Directo
                                      << "plan.csv";
        QTest::newRow("comparar") << QStringList{"comparar", "a.qrl", "--mac", "001a2b3c4d5e", "--json"} << Orden::Comparar
                                  << Llegada::Mac << "a.qrl";
        QTest::newRow("programar solo diferencias y verificando")
            << QStringList{"programar", "a.qrl", "--directo", "--solo-diferencias", "--verificar"} << Orden::Programar
            << Llegada::Directo << "a.qrl";
        // --verificar does not force an arrival option on lote; validas also checks that the flag
        // is set.
        QTest::newRow("lote verificando") << QStringList{"lote", "plan.csv", "--verificar"} << Orden::Lote << Llegada::Ninguna
                                          << "plan.csv";
        QTest::newRow("historial") << QStringList{"historial"} << Orden::Historial << Llegada::Ninguna << "";
        // For historial, --mac is only a filter but still yields Llegada::Mac, even though
        // historial rejects --directo because it calls no board.
        QTest::newRow("historial de una placa, desde un día, en CSV")
            << QStringList{"historial", "--mac", "001a2b3c4d5e", "--desde", "2026-10-01", "--csv"} << Orden::Historial
            << Llegada::Mac << "";
        // exportar takes two positionals. archivo holds the first, and this slot does not check
        // the second, the destination.
        QTest::newRow("exportar") << QStringList{"exportar", "a.qrl", "otro.qrl"} << Orden::Exportar << Llegada::Ninguna
                                  << "a.qrl";
        // The phrase may reach lote only through a file; the invalid rows reject it as an inline
        // value.
        QTest::newRow("lote con la frase en un archivo")
            << QStringList{"lote", "plan.csv", "--frase-archivo", "frase.txt"} << Orden::Lote << Llegada::Ninguna << "plan.csv";
        // After "--", an argument that begins with a dash is taken as the file, not as an option.
        QTest::newRow("archivo que empieza con guion, tras --")
            << QStringList{"leer", "--directo", "--", "-raro.qrl"} << Orden::Leer << Llegada::Directo << "-raro.qrl";
    }
    // Besides the fetched columns, the verificar and soloDiferencias flags must be true exactly
    // when the literal flag appears in args, so a row that spelled them another way would fail
    // here.
    void validas()
    {
        QFETCH(QStringList, args);
        QFETCH(Orden, orden);
        QFETCH(Llegada, llegada);
        QFETCH(QString, archivo);
        const AnalisisOpciones r = AnalizaOpciones(args);
        // QVERIFY2 prints the parser's message, so a valid row that now fails shows why.
        QVERIFY2(r.error.isEmpty(), qPrintable(r.error));
        QCOMPARE(r.opciones.orden, orden);
        QCOMPARE(r.opciones.llegada, llegada);
        QCOMPARE(r.opciones.archivo, archivo);
        QCOMPARE(r.opciones.verificar, args.contains("--verificar"));
        QCOMPARE(r.opciones.soloDiferencias, args.contains("--solo-diferencias"));
    }

    void valores()
    {
        // Every option that takes a value appears in one call, to check how each value is
        // converted and stored. "wifi probar 1" is used because that order accepts them all
        // together.
        const AnalisisOpciones r = AnalizaOpciones({"wifi",
                                                    "probar",
                                                    "1",
                                                    "--mac",
                                                    "00:1a:2b:3c:4d:5e",
                                                    "--codigo",
                                                    "123",
                                                    "--puerto-tcp",
                                                    "9990",
                                                    "--puerto-udp",
                                                    "5050",
                                                    "--difusion",
                                                    "127.0.0.2",
                                                    "--red",
                                                    "127.0.0.1",
                                                    "--espera",
                                                    "0.5",
                                                    "--espera-identificacion",
                                                    "0.25",
                                                    "--espera-respuesta",
                                                    "2",
                                                    "--si",
                                                    "--json",
                                                    "--verboso"});
        QVERIFY2(r.error.isEmpty(), qPrintable(r.error));
        const Opciones& o = r.opciones;
        QCOMPARE(o.redWifi, 1);
        // A lowercase, colon-separated MAC is stored in uppercase with colons.
        QCOMPARE(o.mac, "00:1A:2B:3C:4D:5E");
        // codigo and both ports are optionals. The fallback passed to value_or can never equal the
        // expected value, so an absent option fails the comparison.
        QCOMPARE(o.codigo.value_or(""), "123");
        QCOMPARE(o.puertoTcp.value_or(0), 9990);
        QCOMPARE(o.puertoUdp.value_or(0), 5050);
        QCOMPARE(o.difusion, "127.0.0.2");
        QCOMPARE(o.red, "127.0.0.1");
        QCOMPARE(o.espera, 0.5);
        QCOMPARE(o.esperaIdentificacion, 0.25);
        // An integer seconds value such as "2" is read as 2.0.
        QCOMPARE(o.esperaRespuesta, 2.0);
        QVERIFY(o.si && o.json && o.verboso);
    }

    // El historial: la MAC es el filtro, la fecha queda leída, y el código de
    // QUOREL_CODIGO no le hace falta.
    void historial()
    {
        // A ten-digit code in the environment makes leer fail in codigoDelEntorno. Here the error
        // must be empty and codigo unset, so historial does not read the variable at all. The
        // variable is unset right after the parse so it cannot leak into later slots.
        qputenv("QUOREL_CODIGO", "1234567890");
        const AnalisisOpciones r = AnalizaOpciones({"historial", "--mac", "00-1a-2b-3c-4d-5e", "--desde=2026-10-01", "--json"});
        qunsetenv("QUOREL_CODIGO");
        QVERIFY2(r.error.isEmpty(), qPrintable(r.error));
        QCOMPARE(r.opciones.mac, "00:1A:2B:3C:4D:5E");
        // --desde given with "=" is parsed into a QDate.
        QCOMPARE(r.opciones.desde, QDate(2026, 10, 1));
        // --json alone leaves csv false; the two together are rejected in the invalid rows.
        QVERIFY(r.opciones.json && !r.opciones.csv && !r.opciones.codigo);
    }

    // Defaults when no option is given: espera 30, esperaIdentificacion 13 and segundos 3. The
    // check that codigo is absent relies on QUOREL_CODIGO being unset in the environment.
    void porOmision()
    {
        const Opciones o = AnalizaOpciones({"leer", "a.qrl", "--directo"}).opciones;
        // QCOMPARE on doubles uses Qt's fuzzy comparison, so literal defaults compare reliably.
        QCOMPARE(o.espera, 30.0);
        QCOMPARE(o.esperaIdentificacion, 13.0);
        QCOMPARE(o.segundos, 3.0);
        QVERIFY(!o.codigo && !o.puertoTcp && !o.puertoUdp && o.difusion.isEmpty());
        QVERIFY(!o.si && !o.json);
    }

    // When --codigo is absent, the environment supplies codigo, and an explicit --codigo wins over
    // the environment. A ten-digit code taken from the environment gets the same "at most 9"
    // message as one typed on the command line. The variable is unset before any QCOMPARE, because
    // a failing QCOMPARE returns from the slot and would leave it set.
    void codigoDelEntorno()
    {
        qputenv("QUOREL_CODIGO", "555666");
        const Opciones delEntorno = AnalizaOpciones({"leer", "a.qrl", "--directo"}).opciones;
        const Opciones dada = AnalizaOpciones({"leer", "a.qrl", "--directo", "--codigo", "123"}).opciones;
        qputenv("QUOREL_CODIGO", "1234567890");
        const AnalisisOpciones largo = AnalizaOpciones({"leer", "a.qrl", "--directo"});
        qunsetenv("QUOREL_CODIGO");
        QCOMPARE(delEntorno.codigo.value_or(""), "555666");
        QCOMPARE(dada.codigo.value_or(""), "123");
        QVERIFY2(largo.error.contains("como máximo 9"), qPrintable(largo.error));
    }

    // Each mensaje is matched with contains. A short fragment allows any text around it, and a
    // full sentence pins the whole message, punctuation included.
    void invalidas_data()
    {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<QString>("mensaje");

        // An empty argument list gets its own message, separate from an unknown order.
        QTest::newRow("sin orden") << QStringList{} << "Falta la orden";
        QTest::newRow("orden desconocida") << QStringList{"borrar"}
                                           << "Orden desconocida: borrar (las órdenes son buscar, leer, programar, comparar, "
                                              "fabrica, wifi, lote, exportar e historial).";
        QTest::newRow("opción desconocida") << QStringList{"buscar", "--rapido"} << "Opción desconocida: --rapido";
        QTest::newRow("leer sin archivo") << QStringList{"leer", "--directo"} << "Uso: quorel leer";
        QTest::newRow("programar con dos archivos") << QStringList{"programar", "a", "b", "--directo"} << "Uso: quorel programar";
        // leer without any arrival option must name the three ways to reach a board.
        QTest::newRow("sin cómo llegar") << QStringList{"leer", "a.qrl"} << "--mac MAC, --cualquiera o --directo";
        QTest::newRow("dos llegadas") << QStringList{"leer", "a.qrl", "--directo", "--cualquiera"} << "solo una";
        // A MAC with only three octets is rejected like any other malformed value.
        QTest::newRow("mac mala") << QStringList{"leer", "a.qrl", "--mac", "00:1A:2B"} << "--mac necesita";
        // Colons and hyphens must not be mixed in one MAC.
        QTest::newRow("mac con separadores mezclados")
            << QStringList{"leer", "a.qrl", "--mac", "00:1A-2B:3C:4D:5E"} << "--mac necesita";
        // --mac as the last argument gets the plain "needs a value" message. Compare the rows
        // where the next argument is another option.
        QTest::newRow("mac sin valor") << QStringList{"leer", "a.qrl", "--mac"} << "--mac necesita un valor";
        // Nine digits is the longest code accepted on the command line; the same limit holds for
        // the environment in codigoDelEntorno.
        QTest::newRow("código largo") << QStringList{"leer", "a.qrl", "--directo", "--codigo", "1234567890"} << "como máximo 9";
        // Port 0 and 70000 fall outside 1 to 65535 and share one message.
        QTest::newRow("puerto cero") << QStringList{"buscar", "--puerto-udp", "0"} << "entre 1 y 65535";
        QTest::newRow("puerto enorme") << QStringList{"buscar", "--puerto-tcp", "70000"} << "entre 1 y 65535";
        QTest::newRow("difusión que no es IPv4") << QStringList{"buscar", "--difusion", "todos"} << "dirección IPv4";
        // "-1" is taken as the value of --espera and reported as out of range, not treated as an
        // option; "-h" in a later row is treated the other way.
        QTest::newRow("espera negativa") << QStringList{
            "leer", "a.qrl", "--directo", "--espera",
            "-1"} << "--espera necesita un número de segundos entre 0.001 y 86400 (como 2.5 o 2,5), no «-1».";
        QTest::newRow("espera de texto") << QStringList{"leer", "a.qrl", "--directo", "--espera", "mucho"}
                                         << "--espera necesita un número de segundos entre 0.001 y 86400";
        QTest::newRow("espera de más de un día")
            << QStringList{"leer", "a.qrl", "--directo", "--espera", "90000"}
            << "--espera necesita un número de segundos entre 0.001 y 86400 (como 2.5 o 2,5), no «90000».";
        // Only one decimal separator is allowed, so "2,5,1" is not a number.
        QTest::newRow("espera con dos comas") << QStringList{"leer", "a.qrl", "--directo", "--espera=2,5,1"}
                                              << "--espera necesita un número de segundos entre 0.001 y 86400";
        // 0,0001 is below the one-millisecond minimum, even though it is written with a valid
        // decimal comma.
        QTest::newRow("respuesta de menos de un milisegundo")
            << QStringList{"leer", "a.qrl", "--directo", "--espera-respuesta", "0,0001"}
            << "--espera-respuesta necesita un número de segundos entre 0.001 y 86400";
        // The textual infinity "inf" must be rejected like any value without a finite upper bound.
        QTest::newRow("búsqueda infinita") << QStringList{"buscar", "--segundos", "inf"}
                                           << "--segundos necesita un número de segundos entre 0.001 y 86400";
        // When the next argument starts with dashes, the message names it as another option and
        // suggests the "=" form, which valorConGuionesPegado exercises.
        QTest::newRow("código olvidado") << QStringList{"leer", "a.qrl", "--codigo", "--directo"}
                                         << "--codigo necesita un valor, y «--directo» es otra opción (un valor que empiece "
                                            "por guiones se escribe --codigo=VALOR).";
        QTest::newRow("mac olvidada") << QStringList{"leer", "a.qrl", "--mac", "--si"} << "--mac necesita un valor, y «--si»";
        // "-h" after --espera is taken as an option, not a value, unlike "-1" and "-5".
        QTest::newRow("valor que es -h") << QStringList{"leer", "a.qrl", "--directo", "--espera", "-h"}
                                         << "--espera necesita un valor, y «-h» es otra opción";
        // An empty order word gets its own message listing the orders, instead of "Orden
        // desconocida".
        QTest::newRow("orden vacía") << QStringList{"", "--directo"}
                                     << "La orden está vacía: las órdenes son buscar, leer, programar, comparar, fabrica, "
                                        "wifi, lote, exportar e historial.";
        // An order made only of spaces counts as empty.
        QTest::newRow("orden en blanco") << QStringList{"  "} << "La orden está vacía";
        // "-5" is taken as the port value and reported with the value quoted back.
        QTest::newRow("puerto negativo") << QStringList{"buscar", "--puerto-udp", "-5"}
                                         << "--puerto-udp necesita un puerto entre 1 y 65535, no «-5».";
        QTest::newRow("puerto de texto") << QStringList{"buscar", "--puerto-tcp", "abc"}
                                         << "--puerto-tcp necesita un puerto entre 1 y 65535, no «abc».";
        // --red must be a usable host IPv4 address of this PC. The following rows reject
        // three-part addresses, the unspecified address, limited broadcast, multicast and octets
        // with a leading zero.
        QTest::newRow("red de tres números")
            << QStringList{"buscar", "--red", "1.2.3"} << "--red necesita la dirección IPv4 de este PC en la red de las placas";
        QTest::newRow("red 0.0.0.0") << QStringList{"buscar", "--red", "0.0.0.0"} << "no «0.0.0.0»";
        QTest::newRow("red de difusión") << QStringList{"leer", "a.qrl", "--cualquiera", "--red", "255.255.255.255"}
                                         << "no «255.255.255.255»";
        QTest::newRow("red de multidifusión") << QStringList{"buscar", "--red", "224.0.0.1"} << "no «224.0.0.1»";
        QTest::newRow("red con cero a la izquierda") << QStringList{"buscar", "--red", "010.0.0.1"} << "no «010.0.0.1»";
        // --difusion accepts a broadcast address or a host address but, as the next row shows, not
        // the unspecified one.
        QTest::newRow("difusión de tres números") << QStringList{"buscar", "--difusion", "1.2.3"}
                                                  << "--difusion necesita una dirección IPv4 de difusión o de un equipo";
        QTest::newRow("difusión a 0.0.0.0") << QStringList{"buscar", "--difusion", "0.0.0.0"} << "no «0.0.0.0»";
        // Switches such as --si accept no "=value".
        QTest::newRow("interruptor con valor") << QStringList{"leer", "a.qrl", "--directo", "--si=no"} << "no lleva valor";
        // buscar takes neither an arrival option nor positional arguments.
        QTest::newRow("buscar con llegada") << QStringList{"buscar", "--directo"} << "«buscar» no usa";
        QTest::newRow("buscar con argumento") << QStringList{"buscar", "10.0.0.1"} << "no lleva argumentos";
        QTest::newRow("lote con --mac") << QStringList{"lote", "p.csv", "--mac", "001A2B3C4D5E"} << "toma las MAC del plan";
        QTest::newRow("fábrica sin --si") << QStringList{"fabrica", "--directo"} << "confírmelo con --si";
        QTest::newRow("wifi sin suborden") << QStringList{"wifi", "--directo"} << "Uso: quorel wifi";
        // Network index 3 is outside what "wifi probar" accepts.
        QTest::newRow("wifi probar 3") << QStringList{"wifi", "probar", "3", "--directo"} << "Uso: quorel wifi";
        QTest::newRow("comparar sin archivo") << QStringList{"comparar", "--directo"} << "Uso: quorel comparar ARCHIVO.qrl";
        // --verificar and --solo-diferencias are accepted only with programar and lote.
        QTest::newRow("verificar una lectura")
            << QStringList{"leer", "a.qrl", "--directo", "--verificar"} << "--verificar es de «programar» y de «lote».";
        QTest::newRow("solo diferencias al comparar") << QStringList{"comparar", "a.qrl", "--directo", "--solo-diferencias"}
                                                      << "--solo-diferencias es de «programar» y de «lote».";
        // historial takes no positionals. The message points to --mac and --desde for filtering.
        QTest::newRow("historial con argumento")
            << QStringList{"historial", "00:1A:2B:3C:4D:5E"} << "«historial» no lleva argumentos: filtre con --mac y --desde.";
        QTest::newRow("historial con llegada") << QStringList{"historial", "--directo"} << "no llama a ninguna placa";
        QTest::newRow("historial en JSON y CSV")
            << QStringList{"historial", "--json", "--csv"} << "Use solo una de --json o --csv.";
        // A date in the right format but naming a day that does not exist is rejected with the
        // format message.
        QTest::newRow("fecha que no existe")
            << QStringList{"historial", "--desde", "2026-02-30"}
            << "--desde necesita una fecha AAAA-MM-DD (por ejemplo 2026-10-06), no «2026-02-30».";
        QTest::newRow("fecha al revés") << QStringList{"historial", "--desde", "01/10/2026"} << "no «01/10/2026»";
        // Un año con signo, o fuera de lo que pudo anotarse, no es una fecha del historial.
        QTest::newRow("año negativo") << QStringList{"historial", "--desde", "-2026-01-01"}
                                      << "--desde necesita una fecha AAAA-MM-DD (por ejemplo 2026-10-06), no «-2026-01-01».";
        QTest::newRow("año con +") << QStringList{"historial", "--desde", "+2026-01-01"} << "no «+2026-01-01»";
        // A well-formed year outside the accepted range gets the range message instead of the
        // format message.
        QTest::newRow("año 0001") << QStringList{"historial", "--desde", "0001-01-01"}
                                  << "--desde necesita una fecha entre 2000-01-01 y 2100-12-31, no «0001-01-01».";
        QTest::newRow("año 9999") << QStringList{"historial", "--desde=9999-12-31"}
                                  << "--desde necesita una fecha entre 2000-01-01 y 2100-12-31, no «9999-12-31».";
        // --desde and --csv are tied to historial, and so are --central and --pendientes.
        QTest::newRow("--desde en otra orden")
            << QStringList{"leer", "a.qrl", "--directo", "--desde", "2026-10-01"} << "--desde y --csv son solo para «historial».";
        QTest::newRow("--csv en otra orden") << QStringList{"buscar", "--csv"} << "--desde y --csv son solo para «historial».";
        QTest::newRow("--central en otra orden")
            << QStringList{"buscar", "--central"} << "--central y --pendientes son solo para «historial».";
        // --pendientes cannot be combined with a filter such as --mac or with --central.
        QTest::newRow("--pendientes con filtro")
            << QStringList{"historial", "--pendientes", "--mac", "001a2b3c4d5e"} << "--pendientes solo cuenta lo que espera";
        QTest::newRow("--pendientes y --central")
            << QStringList{"historial", "--pendientes", "--central"} << "--pendientes solo cuenta lo que espera";
        // exportar needs both a source and a destination, and it rejects arrival options because
        // it calls no board.
        QTest::newRow("exportar sin destino") << QStringList{"exportar", "a.qrl"} << "Uso: quorel exportar";
        QTest::newRow("exportar con llegada")
            << QStringList{"exportar", "a.qrl", "b.qrl", "--directo"} << "«exportar» no llama a ninguna placa";
        // La frase nunca en la línea de órdenes: la vería quien liste procesos.
        QTest::newRow("frase como valor") << QStringList{"exportar", "a.qrl", "b.qrl", "--frase", "una frase bien larga"}
                                          << "La frase no se escribe en la línea de órdenes";
        // The glued "--frase=" form is rejected just like the separated one.
        QTest::newRow("frase pegada") << QStringList{"programar", "a.qrl", "--directo", "--frase=una frase bien larga"}
                                      << "La frase no se escribe en la línea de órdenes";
        // --frase-archivo is limited to the four orders named in the message; leer is not one of
        // them.
        QTest::newRow("--frase-archivo en leer") << QStringList{"leer", "a.qrl", "--directo", "--frase-archivo", "f"}
                                                 << "--frase-archivo es de «programar», «comparar», «lote» y «exportar».";
    }
    // Only the error text is checked. The parsed options of a failing row are not examined here,
    // apart from json in jsonAunqueFalle.
    void invalidas()
    {
        QFETCH(QStringList, args);
        QFETCH(QString, mensaje);
        const AnalisisOpciones r = AnalizaOpciones(args);
        QVERIFY2(r.error.contains(mensaje), qPrintable(r.error));
    }

    // Los segundos con coma decimal, como se escriben en castellano.
    void segundos_data()
    {
        // Each seconds option is tried with both decimal separators, and both bounds are tried as
        // well: 86400 and 0,001 must be accepted, so the range is inclusive.
        QTest::addColumn<QString>("opcion");
        QTest::addColumn<QString>("valor");
        QTest::addColumn<double>("segundos");
        QTest::newRow("coma") << "--espera"
                              << "2,5" << 2.5;
        QTest::newRow("punto") << "--espera"
                               << "2.5" << 2.5;
        QTest::newRow("coma en la búsqueda") << "--segundos"
                                             << "0,5" << 0.5;
        QTest::newRow("coma en la identificación") << "--espera-identificacion"
                                                   << "0,25" << 0.25;
        QTest::newRow("coma en la respuesta") << "--espera-respuesta"
                                              << "1,5" << 1.5;
        QTest::newRow("un día justo") << "--espera"
                                      << "86400" << 86400.0;
        QTest::newRow("un milisegundo") << "--espera"
                                        << "0,001" << 0.001;
    }
    // Every row runs with "leer a.qrl --directo", so each seconds option, --segundos included,
    // must be accepted with leer.
    void segundos()
    {
        QFETCH(QString, opcion);
        QFETCH(QString, valor);
        QFETCH(double, segundos);
        const AnalisisOpciones r = AnalizaOpciones({"leer", "a.qrl", "--directo", opcion, valor});
        QVERIFY2(r.error.isEmpty(), qPrintable(r.error));
        const Opciones& o = r.opciones;
        // Maps the option name to its field. Any name not listed falls through to esperaRespuesta,
        // so a row for a new option would compare the wrong field unless this chain is extended.
        const double leido = opcion == QLatin1String("--espera") ? o.espera
            : opcion == QLatin1String("--segundos")              ? o.segundos
            : opcion == QLatin1String("--espera-identificacion") ? o.esperaIdentificacion
                                                                 : o.esperaRespuesta;
        QCOMPARE(leido, segundos);
    }

    // Un valor que empieza por guiones se puede dar pegado con "=".
    void valorConGuionesPegado()
    {
        // With "=", a value that starts with dashes is kept whole, and the code is stored as text,
        // leading dashes included.
        const AnalisisOpciones r = AnalizaOpciones({"leer", "a.qrl", "--directo", "--codigo=--12"});
        QVERIFY2(r.error.isEmpty(), qPrintable(r.error));
        QCOMPARE(r.opciones.codigo.value_or(""), "--12");
    }

    // Con --json, el error de uso también sale en JSON: se sabe aunque el
    // análisis se corte antes de llegar a la opción.
    void jsonAunqueFalle()
    {
        // json must be set even when parsing stops earlier: at the unknown order "borrar", or at a
        // bad --espera value, before --json is reached.
        QVERIFY(AnalizaOpciones({"borrar", "--json"}).opciones.json);
        QVERIFY(AnalizaOpciones({"leer", "a.qrl", "--espera", "x", "--json"}).opciones.json);
        // After "--", "--json" is a positional, so json stays false.
        QVERIFY(!AnalizaOpciones({"leer", "--directo", "--", "--json"}).opciones.json);
    }

    void version()
    {
        // --version wins over an unknown order: the error is empty and the order is
        // Orden::Version.
        const AnalisisOpciones r = AnalizaOpciones({"borrar", "--version"});
        QCOMPARE(r.opciones.orden, Orden::Version);
        QVERIFY(r.error.isEmpty());
        // The expected text joins the QUOREL_VERSION macro by literal concatenation and ends with
        // a newline.
        QCOMPARE(TextoVersion(), QStringLiteral("quorel (Programador Quorel) " QUOREL_VERSION "\n"));
        QVERIFY(TextoAyuda().contains("--version"));
    }

    void ajusteA80Columnas_data()
    {
        QTest::addColumn<QString>("texto");
        QTest::addColumn<QString>("ajustado");
        // An option line wider than 80 columns. Before "de", the line is 79 characters long, and
        // adding " de" would make it 82. The continuation is therefore indented by 25 spaces, the
        // column where the description starts.
        const QString larga = QStringLiteral("  --codigo C             Código de verificación (por omisión QUOREL_CODIGO o el "
                                             "de fábrica de los ajustes).");
        QTest::newRow("opción: sigue bajo la descripción")
            << larga
            << QStringLiteral("  --codigo C             Código de verificación (por omisión QUOREL_CODIGO o el\n"
                              "                         de fábrica de los ajustes).");
        // A paragraph without indentation wraps to column 0. "…, que" ends at 73 characters, and "
        // también" would make it 81, one more than 80.
        QTest::newRow("párrafo sin sangría")
            << QStringLiteral("QT_LOGGING_RULES (por ejemplo QT_LOGGING_RULES=\"quorel.enlace=true\"), que también vale")
            << QStringLiteral("QT_LOGGING_RULES (por ejemplo QT_LOGGING_RULES=\"quorel.enlace=true\"), que\ntambién vale");
        // A line that fits is returned unchanged, trailing newline included.
        QTest::newRow("cabe: igual") << QStringLiteral("  -h, --help   Esta ayuda.\n")
                                     << QStringLiteral("  -h, --help   Esta ayuda.\n");
        // A 90-character word cannot be broken, so it is kept whole even though it exceeds the
        // width.
        const QString palabra(90, u'x');
        QTest::newRow("una palabra más ancha: entera") << palabra << palabra;
    }
    void ajusteA80Columnas()
    {
        QFETCH(QString, texto);
        QFETCH(QString, ajustado);
        QCOMPARE(AjustaColumnas(texto), ajustado);
    }
    // Every help line must be at most 80 characters, counted in QString units, so each accented
    // letter counts as one.
    void ayudaCabeEn80Columnas()
    {
        for (const QString& linea : TextoAyuda().split(u'\n'))
            QVERIFY2(linea.size() <= 80, qPrintable(linea));
    }

    void ayudaGanaAUnError()
    {
        // --help also wins over an unknown order, with an empty error.
        const AnalisisOpciones r = AnalizaOpciones({"borrar", "--help"});
        QCOMPARE(r.opciones.orden, Orden::Ayuda);
        QVERIFY(r.error.isEmpty());
        // La ayuda documenta cada código de salida.
        for (const char* linea :
             {"0  hecho", "1  uso incorrecto", "2  ninguna placa", "3  código de verificación", "4  escritura no confirmada",
              "5  problema con un archivo", "6  la placa no tiene los valores del archivo"})
            QVERIFY2(TextoAyuda().contains(QString::fromUtf8(linea)), linea);
    }

    // An empty normalizada marks input that is not a MAC.
    void macs_data()
    {
        QTest::addColumn<QString>("texto");
        QTest::addColumn<QString>("normalizada");
        QTest::newRow("dos puntos") << "00:1A:2B:3C:4D:5E"
                                    << "00:1A:2B:3C:4D:5E";
        QTest::newRow("guiones y minúsculas") << "00-1a-2b-3c-4d-5e"
                                              << "00:1A:2B:3C:4D:5E";
        QTest::newRow("sin separadores") << "001a2b3c4d5e"
                                         << "00:1A:2B:3C:4D:5E";
        // Whitespace around a MAC is ignored.
        QTest::newRow("blancos alrededor") << " 00:1A:2B:3C:4D:5E "
                                           << "00:1A:2B:3C:4D:5E";
        QTest::newRow("corta") << "00:1A:2B:3C:4D"
                               << "";
        QTest::newRow("letra que no es hex") << "00:1A:2B:3C:4D:5G"
                                             << "";
        // Separators must appear between every octet or not at all.
        QTest::newRow("separadores a medias") << "001A:2B3C4D5E"
                                              << "";
        QTest::newRow("vacía") << ""
                               << "";
    }
    // EsMac must be true exactly when NormalizaMac returns a non-empty string. Each valid MAC must
    // also equal its lowercase form without colons; for example, "00:1A:2B:3C:4D:5E" is compared
    // with "001a2b3c4d5e".
    void macs()
    {
        QFETCH(QString, texto);
        QFETCH(QString, normalizada);
        QCOMPARE(NormalizaMac(texto), normalizada);
        QCOMPARE(EsMac(texto), !normalizada.isEmpty());
        if (!normalizada.isEmpty())
            QVERIFY(MismaMac(texto, normalizada.toLower().remove(u':')));
    }
};

// QTEST_APPLESS_MAIN runs the slots without creating an application object. The .moc include
// supplies the meta-object code for a Q_OBJECT class defined in a .cpp file.
QTEST_APPLESS_MAIN(TstOpcionesCli)
#include "tst_opciones_cli.moc"

// Comparar con la placa y escribir solo lo que difiere, en el reloj virtual:
// la lectura aparte (las mismas peticiones que la lectura global, el
// formulario sin tocar), las reglas de la comparación según el catálogo, la
// identidad del archivo, y la cadena que escribe una lista de parámetros con
// su pausa, su confirmación y su plazo.
#include <QtTest>

#include <QSignalSpy>

#include "apoyo/Banco.h"
#include "apoyo/ConductorCadenas.h"
#include "apoyo/EscenaLoopback.h"
#include "base/Controles.h"
#include "link/ConfirmacionEscritura.h"
#include "persist/ArchivoConfiguracion.h"
#include "tabs/Global.h"
#include "verify/Comparador.h"
#include "verify/EnvioDiferencias.h"

namespace {
// Checks, on a virtual clock, the comparator that reads every parameter of the connected board
// into a separate copy without touching the form, and the sender that writes only a chosen list of
// differences. Escena builds a bench (Banco) with an authorized board whose MAC matches the form.
// Its Compara method drives a ConductorCadenas that answers each read request, records the
// requested indices and returns the outcome reported by the Terminada signal. Data-driven cases
// cover the per-parameter comparison rules, which parameters each model compares, identity rows
// first, taking board values into the form, abandoned reads and refusals to start. The write chain
// is checked for its 500 ms pause, ACK confirmation and 3000 ms timeout.
const QString kMac = QStringLiteral("00:1A:2B:3C:4D:5E");
// Status-bar text expected once no action is running; the trailing blank is part of the compared
// text.
const QString kNinguna = QStringLiteral("Acción: Ninguna ");

// Configuración que pasa las comprobaciones de la programación global.
void LlenaCampos(Programador& p)
{
    // Pairs of control name and text. The backup server and port (LabeledEdit5, LabeledEdit6) are
    // left empty so the rows about NULL versus empty start from an empty field.
    const QList<QPair<const char*, const char*>> campos = {
        {"LabeledEdit1", "monitoreo.example.com"},
        {"LabeledEdit2", "9001"},
        {"LabeledEdit5", ""},
        {"LabeledEdit6", ""},
        {"LabeledEdit14", "pool.ntp.org"},
        {"ComboBox1", "(UTC-06:00)\tMéxico Zona Centro"},
        {"LabeledEdit16", "1A2B"},
        {"LECodigoVerificacion", "846203917"},
        {"LESSID1", "Casa"},
        {"LEPSWSSID1", "clave-casa"},
        {"LESSID2", "Oficina"},
        {"LEPSWSSID2", "clave-oficina"},
        {"LEKeepAlive", "30"},
        {"LETecladoHW", "17"},
    };
    // Texts go through PonCampo; the marks below are set straight on the form.
    for (const auto& c : campos)
        p.PonCampo(QString::fromUtf8(c.first), QString::fromUtf8(c.second));
    // CheckBox2 on is what the cases read as DHCP (index 007), so the fixed IP row 008 ends up as
    // not sent.
    p.form.PonMarcado(QStringLiteral("CheckBox2"), true);
    // RadioButton1 on and RadioButton2 off make index 033 show SIA on the configuration side; a
    // board answering 0 compares equal.
    p.form.PonMarcado(QStringLiteral("RadioButton1"), true);
    p.form.PonMarcado(QStringLiteral("RadioButton2"), false);
}

// Un banco con una placa autorizada de ese modelo y su MAC.
struct Escena {
    // MAC is set both on the board (Mac_Add) and in the form field LabeledEdit37, so by default
    // the identity check finds the same board. The trailing Nuevas takes the requests made while
    // connecting, so Compara only sees its own reads.
    explicit Escena(const QString& modelo = QStringLiteral("QRL-AIR2-D"))
    {
        b.ConectaAutorizada(modelo);
        b.p->placa.Mac_Add = kMac;
        b.p->PonCampo(QStringLiteral("LabeledEdit37"), kMac);
        LlenaCampos(*b.p);
        b.Nuevas();
    }
    // Compara config con una placa que contesta valores (o "v" + índice).
    bool Compara(const Formulario& config, const QHash<QString, QString>& valores)
    {
        // Unlisted indices are answered by the conductor's default, and every read is answered
        // until the chain stops.
        ConductorCadenas placa(b);
        placa.valores = valores;
        // The spy is attached before Compara because Terminada can be emitted inside the call
        // itself, as noArranca shows.
        QSignalSpy fin(b.p->comparador.get(), &Comparador::Terminada);
        b.p->comparador->Compara(config);
        placa.Corre();
        leidas = placa.Indices();
        // True only when Terminada fired exactly once and its first argument is true; a second
        // emission or a failed comparison both give false.
        return fin.size() == 1 && fin.first().at(0).toBool();
    }
    // Linear search over the result rows for the first one with that index; nullptr when the model
    // compares no such parameter.
    const ParametroComparado* Fila(const QString& indice) const
    {
        for (const ParametroComparado& f : b.p->comparador->Resultado().parametros)
            if (f.indice == indice)
                return &f;
        return nullptr;
    }

    // Bench with the virtual clock, the link, the view and the program under test (b.p).
    Banco b;
    // Requests seen by the last Compara, in order and as sent, e.g. "R001".
    QStringList leidas;
};

// Maps the state to the Spanish labels used in the data table. Distinto rows are checked through
// TextoEstado instead, because secrets read "distinta".
QString Estado(EstadoParametro e)
{
    switch (e) {
    case EstadoParametro::Igual:
        return QStringLiteral("igual");
    case EstadoParametro::Distinto:
        return QStringLiteral("distinto");
    case EstadoParametro::SinEnvio:
        return QStringLiteral("sin envío");
    }
    // Only reached with a value outside the three enumerators.
    return {};
}
}

// Each slot builds its own Escena or Banco, so no state carries over between cases.
class TstComparacion : public QObject {
    Q_OBJECT
private slots:
    // La lectura aparte pide lo mismo que la lectura global, sin pregunta, y
    // no toca ningún campo de la configuración: el formulario ni se entera.
    void leeTodoSinTocarElFormulario()
    {
        Escena e;
        // Snapshot of the configuration fields as "control=value" strings; control names are cut
        // at the first '=' below.
        const QStringList antes = CamposConfiguracion(*e.b.p);
        QStringList tocados;
        // Records every control that emits Cambiado during the comparison, whatever the property.
        QObject::connect(&e.b.p->form, &Formulario::Cambiado, &e.b.p->form,
                         [&](const QString& control, Propiedad) { tocados.append(control); });
        // Two answers differ from the form (001 and 046); all other indices get the conductor's
        // default.
        QVERIFY(e.Compara(e.b.p->form, {{"001", "otro.example.com"}, {"046", "otra-clave"}}));
        // A read of the whole board asks the user nothing.
        QVERIFY(e.b.vista.preguntas.isEmpty());
        QCOMPARE(CamposConfiguracion(*e.b.p), antes);
        for (const QString& c : antes)
            QVERIFY2(!tocados.contains(c.section(u'=', 0, 0)), qPrintable(c));
        // Las de la lectura global de un QRL-AIR2-D, en su orden.
        QStringList global;
        // Expected order of the global read for this model. 026 comes between 015 and 016, and 061
        // between 035 and 036, so the list is not sorted.
        for (const char* i : {"001", "002", "003", "004", "005", "006", "007", "008", "009", "010", "011", "012", "013", "014",
                              "015", "026", "016", "033", "034", "035", "061", "036", "037", "038", "039", "040", "041", "042",
                              "045", "046", "048", "049", "053", "054", "055", "056", "057", "058", "059", "060"})
            global.append(QStringLiteral("R") + QString::fromLatin1(i));
        QCOMPARE(e.leidas, global);
        // At the end the status returns to no action and the progress bar shows 100.
        QCOMPARE(e.b.p->form.Estado(1), kNinguna);
        QCOMPARE(e.b.p->form.Posicion(QStringLiteral("ProgressBar1")), 100);
        // Both chain flags are cleared, so the link is free for other chains.
        QVERIFY(!e.b.p->cadena.global && !e.b.p->cadena.LecturaAparte);
        // Lo leído quedó aparte.
        QCOMPARE(e.b.p->comparador->LeidoDeLaPlaca().Texto("LabeledEdit1"), "otro.example.com");
        // 001 is Distinto because the board answered "otro.example.com" against
        // "monitoreo.example.com" in the form.
        QCOMPARE(e.Fila("001")->estado, EstadoParametro::Distinto);
    }

    // Cada parámetro, comparado como lo escribiría la programación global.
    void reglasDeComparacion_data()
    {
        QTest::addColumn<QString>("modelo");
        QTest::addColumn<QString>("campo");   // control de la configuración
        QTest::addColumn<QString>("valor");   // su texto, o "1"/"0" en una marca; "radios:" + los dos
        QTest::addColumn<QString>("indice");  // parámetro que se mira
        QTest::addColumn<QString>("placa");   // lo que contesta la placa
        QTest::addColumn<QString>("estado");
        QTest::addColumn<QString>("enConfiguracion");  // valores que se muestran
        QTest::addColumn<QString>("enPlaca");
        // Default model for most rows; "QRL-GSM3" rows cover parameters of the other model.
        const QString air = QStringLiteral("QRL-AIR2-D");
        // NULL y vacío: iguales donde el catálogo escribe NULL por el vacío.
        QTest::newRow("respaldo NULL y vacío") << air << "LabeledEdit5"
                                               << ""
                                               << "003"
                                               << "NULL"
                                               << "igual"
                                               << "NULL"
                                               << "NULL";
        // Un puerto vacío viaja como 0000 y una placa de fábrica dice NULL:
        // los dos son "sin puerto".
        QTest::newRow("puerto de respaldo NULL y vacío") << air << "LabeledEdit6"
                                                         << ""
                                                         << "004"
                                                         << "NULL"
                                                         << "igual"
                                                         << "0000"
                                                         << "NULL";
        // A board already storing 0000 also matches an empty port, and both sides display 0000.
        QTest::newRow("puerto de respaldo 0000 y vacío") << air << "LabeledEdit6"
                                                         << ""
                                                         << "004"
                                                         << "0000"
                                                         << "igual"
                                                         << "0000"
                                                         << "0000";
        // For the primary server, empty is not sent as NULL, so NULL on the board differs; the
        // form side is shown as "".
        QTest::newRow("servidor principal NULL") << air << "LabeledEdit1"
                                                 << ""
                                                 << "001"
                                                 << "NULL"
                                                 << "distinto"
                                                 << ""
                                                 << "NULL";
        // For APN 1, empty and NULL compare equal, and both sides are displayed empty.
        QTest::newRow("APN 1 NULL y vacío") << "QRL-GSM3"
                                            << "LabeledEdit17"
                                            << ""
                                            << "027"
                                            << "NULL"
                                            << "igual"
                                            << ""
                                            << "";
        // Empty keyboard field and NULL from the board are equal and shown as NULL on both sides.
        QTest::newRow("teclado NULL y vacío") << air << "LETecladoHW"
                                              << ""
                                              << "053"
                                              << "NULL"
                                              << "igual"
                                              << "NULL"
                                              << "NULL";
        // Blanks around the typed value are trimmed before comparing: " 17 " matches 17.
        QTest::newRow("teclado con blancos") << air << "LETecladoHW"
                                             << " 17 "
                                             << "053"
                                             << "17"
                                             << "igual"
                                             << "17"
                                             << "17";
        // La zona: la lista de la ventana frente al desfase de la placa.
        QTest::newRow("zona horaria igual") << air << "ComboBox1"
                                            << "(UTC-06:00)\tMéxico Zona Centro"
                                            << "014"
                                            << "-06:00"
                                            << "igual"
                                            << "-06:00"
                                            << "-06:00";
        // Same zone entry against a different offset: "-06:00" versus "-05:00" is Distinto.
        QTest::newRow("zona horaria distinta") << air << "ComboBox1"
                                               << "(UTC-06:00)\tMéxico Zona Centro"
                                               << "014"
                                               << "-05:00"
                                               << "distinto"
                                               << "-06:00"
                                               << "-05:00";
        // The offset keeps its leading blank: "(UTC 00:00)" compares and displays as " 00:00".
        QTest::newRow("zona UTC con su blanco") << air << "ComboBox1"
                                                << "(UTC 00:00)\tLondres"
                                                << "014"
                                                << " 00:00"
                                                << "igual"
                                                << " 00:00"
                                                << " 00:00";
        // Los radios frente a lo que guarda la placa.
        QTest::newRow("SIA y 0") << air << "radios"
                                 << "10"
                                 << "033"
                                 << "0"
                                 << "igual"
                                 << "SIA"
                                 << "SIA";
        // Radios "10" mean RadioButton1 on; a board answer of 1 is displayed as TALMO and differs
        // from SIA.
        QTest::newRow("SIA y 1") << air << "radios"
                                 << "10"
                                 << "033"
                                 << "1"
                                 << "distinto"
                                 << "SIA"
                                 << "TALMO";
        QTest::newRow("TALMO y 1") << air << "radios"
                                   << "01"
                                   << "033"
                                   << "1"
                                   << "igual"
                                   << "TALMO"
                                   << "TALMO";
        // An answer other than 0 or 1 leaves the board side empty and counts as different.
        QTest::newRow("la placa no dice 0 ni 1") << air << "radios"
                                                 << "01"
                                                 << "033"
                                                 << "2"
                                                 << "distinto"
                                                 << "TALMO"
                                                 << "";
        // With neither radio marked there is nothing to write, so the row is "sin envío" with an
        // empty configuration side.
        QTest::newRow("sin radio no se envía") << air << "radios"
                                               << "00"
                                               << "033"
                                               << "1"
                                               << "sin envío"
                                               << ""
                                               << "TALMO";
        QTest::newRow("DHCP igual") << air << "CheckBox2"
                                    << "1"
                                    << "007"
                                    << "1"
                                    << "igual"
                                    << "ON"
                                    << "ON";
        // The board answering "ON" is displayed as OFF, so only "1" reads as on; against a checked
        // box this is Distinto.
        QTest::newRow("DHCP apagado en la placa") << air << "CheckBox2"
                                                  << "1"
                                                  << "007"
                                                  << "ON"
                                                  << "distinto"
                                                  << "ON"
                                                  << "OFF";
        // CheckBox2 stays on from LlenaCampos, so 008 is not sent although both values are shown
        // and differ.
        QTest::newRow("IP fija con DHCP no se envía") << air << "LabeledEdit9"
                                                      << "10.0.0.1"
                                                      << "008"
                                                      << "10.0.0.2"
                                                      << "sin envío"
                                                      << "10.0.0.1"
                                                      << "10.0.0.2";
        // CBCuenta checked is index 026; a board answer of 0 shows OFF and differs.
        QTest::newRow("partición 1 con su cuenta") << air << "CBCuenta"
                                                   << "1"
                                                   << "026"
                                                   << "0"
                                                   << "distinto"
                                                   << "ON"
                                                   << "OFF";
        // El Keep Alive va en su mínimo, y el campo no cambia por compararlo.
        QTest::newRow("keep alive bajo el mínimo") << air << "LEKeepAlive"
                                                   << "3"
                                                   << "061"
                                                   << "5"
                                                   << "igual"
                                                   << "5"
                                                   << "5";
        // 30 against 60 is over the minimum, so the typed value is compared as is.
        QTest::newRow("keep alive distinto") << air << "LEKeepAlive"
                                             << "30"
                                             << "061"
                                             << "60"
                                             << "distinto"
                                             << "30"
                                             << "60";
        // Los secretos se comparan, pero sus valores no quedan en el resultado.
        QTest::newRow("contraseña igual") << air << "LEPSWSSID1"
                                          << "clave-casa"
                                          << "046"
                                          << "clave-casa"
                                          << "igual"
                                          << ""
                                          << "";
        // A differing secret reads "distinta", and both displayed values stay empty.
        QTest::newRow("contraseña distinta") << air << "LEPSWSSID1"
                                             << "clave-casa"
                                             << "046"
                                             << "clave-vieja"
                                             << "distinta"
                                             << ""
                                             << "";
        // The APN password on the cellular model: NULL on the board differs from a set password,
        // with values hidden.
        QTest::newRow("contraseña del APN distinta") << "QRL-GSM3"
                                                     << "LabeledEdit19"
                                                     << "apn-clave"
                                                     << "029"
                                                     << "NULL"
                                                     << "distinta"
                                                     << ""
                                                     << "";
        // The access code (016) is handled as a secret too: compared, but never shown.
        QTest::newRow("código de acceso distinto") << air << "LECodigoVerificacion"
                                                   << "846203917"
                                                   << "016"
                                                   << "111222333"
                                                   << "distinta"
                                                   << ""
                                                   << "";
    }
    // Sets one control per row on top of the LlenaCampos values, answers only the row's index, and
    // checks state, displayed values and membership in the difference list.
    void reglasDeComparacion()
    {
        QFETCH(QString, modelo);
        QFETCH(QString, campo);
        QFETCH(QString, valor);
        QFETCH(QString, indice);
        QFETCH(QString, placa);
        QFETCH(QString, estado);
        QFETCH(QString, enConfiguracion);
        QFETCH(QString, enPlaca);
        Escena e(modelo);
        Formulario& f = e.b.p->form;
        // valor holds two characters, one per radio: "10", "01" or "00".
        if (campo == QLatin1String("radios")) {
            f.PonMarcado("RadioButton1", valor.at(0) == u'1');
            f.PonMarcado("RadioButton2", valor.at(1) == u'1');
        } else if (campo == QLatin1String("CheckBox2") || campo == QLatin1String("CBCuenta")) {
            // Marks take "1" as checked and anything else as unchecked.
            f.PonMarcado(campo, valor == QLatin1String("1"));
        } else {
            f.PonTexto(campo, valor);
        }
        // Only the row's index gets the given answer; the others get the conductor's default.
        QVERIFY(e.Compara(f, {{indice, placa}}));
        const ParametroComparado* fila = e.Fila(indice);
        QVERIFY(fila);
        // TextoEstado is read only for Distinto rows, where it yields "distinto" or "distinta";
        // the other states go through Estado.
        QCOMPARE(fila->estado == EstadoParametro::Distinto ? fila->TextoEstado() : Estado(fila->estado), estado);
        QCOMPARE(fila->valorConfiguracion, enConfiguracion);
        QCOMPARE(fila->valorPlaca, enPlaca);
        // The prefix "distint" covers both genders. "sin envío" rows stay out of IndicesDistintos
        // even when their values differ, as in the fixed IP row.
        QCOMPARE(e.b.p->comparador->Resultado().IndicesDistintos().contains(indice), estado.startsWith("distint"));
        // Comparar no sube el Keep Alive de la configuración.
        if (indice == QLatin1String("061"))
            QCOMPARE(f.Texto("LEKeepAlive"), valor);
    }

    // Solo los parámetros del modelo de la placa que se escriben, en el orden
    // de la programación global.
    void parametrosDelModelo_data()
    {
        QTest::addColumn<QString>("modelo");
        QTest::addColumn<int>("cuantos");
        QTest::addColumn<QString>("ultimo");
        // Row count and last index for each model; the first row is 001 for all three.
        QTest::newRow("solo Ethernet") << "QRL-LAN1" << 27 << "042";
        QTest::newRow("WiFi y bus") << "QRL-AIR2-D" << 39 << "060";
        QTest::newRow("celular") << "QRL-GSM3" << 33 << "032";
    }
    void parametrosDelModelo()
    {
        QFETCH(QString, modelo);
        QFETCH(int, cuantos);
        QFETCH(QString, ultimo);
        Escena e(modelo);
        // Empty answer map: every index gets the conductor's default, which is enough to produce
        // all the rows.
        QVERIFY(e.Compara(e.b.p->form, {}));
        const QList<ParametroComparado>& filas = e.b.p->comparador->Resultado().parametros;
        QCOMPARE(filas.size(), cuantos);
        QCOMPARE(filas.first().indice, "001");
        // The seventh row is 033 on all three models.
        QCOMPARE(filas.at(6).indice, "033");
        QCOMPARE(filas.last().indice, ultimo);
        // Every row carries its section, key, label and tab; 036, 047 and 017 never appear as
        // rows.
        for (const ParametroComparado& f : filas) {
            QVERIFY2(!f.seccion.isEmpty() && !f.clave.isEmpty() && !f.etiqueta.isEmpty() && !f.ficha.isEmpty(),
                     qPrintable(f.indice));
            QVERIFY2(f.indice != "036" && f.indice != "047" && f.indice != "017", qPrintable(f.indice));
        }
    }

    // Un archivo de otra placa o de otro modelo se dice antes que nada.
    void identidadPrimero_data()
    {
        QTest::addColumn<QString>("modelo");
        QTest::addColumn<QString>("mac");
        QTest::addColumn<QStringList>("identidad");
        // The file's MAC equals the board's, so no identity row.
        QTest::newRow("la misma placa") << "QRL-AIR2-D" << kMac << QStringList{};
        // Dashes and lowercase still match the board's MAC: the comparison ignores separator and
        // case.
        QTest::newRow("la misma, otra escritura de la MAC") << "QRL-AIR2-D"
                                                            << "00-1a-2b-3c-4d-5e" << QStringList{};
        // A file with empty model and MAC yields no identity rows.
        QTest::newRow("sin identidad") << ""
                                       << "" << QStringList{};
        QTest::newRow("otra placa") << "QRL-AIR2-D"
                                    << "00:1A:2B:3C:4D:5F" << QStringList{"COMUNICADOR/MAC"};
        // With both different, the model row comes before the MAC row.
        QTest::newRow("otro modelo y otra placa") << "QRL-LAN1"
                                                  << "00:1A:2B:3C:4D:5F" << QStringList{"COMUNICADOR/MOD", "COMUNICADOR/MAC"};
    }
    void identidadPrimero()
    {
        QFETCH(QString, modelo);
        QFETCH(QString, mac);
        QFETCH(QStringList, identidad);
        // The bench always holds the default model with kMac; only the file's identity varies.
        Escena e;
        // El archivo, aparte: lo que tiene el formulario y su identidad.
        Formulario archivo;
        // The file starts as a copy of the form, then gets its own model, MAC and server.
        CopiaConfiguracion(e.b.p->form, archivo);
        archivo.PonTexto("LabeledEdit3", modelo);
        archivo.PonTexto("LabeledEdit37", mac);
        archivo.PonTexto("LabeledEdit1", "otro.example.com");
        // The board answers 001 with the form's original value, so Servidor1 differs from the
        // file's "otro.example.com" in every row.
        QVERIFY(e.Compara(archivo, {{"001", "monitoreo.example.com"}}));
        const QList<ParametroComparado> d = e.b.p->comparador->Resultado().Diferencias();
        QStringList nombres;
        for (const ParametroComparado& f : d)
            nombres.append(f.Nombre());
        // Identity rows head the differences, before any parameter row.
        QCOMPARE(nombres.mid(0, identidad.size()), identidad);
        QVERIFY(nombres.contains("Servidor/Servidor1"));
        if (identidad.contains("COMUNICADOR/MAC")) {
            // The MAC row is the last identity row: the file's MAC on the configuration side and
            // kMac on the board side.
            QCOMPARE(d.at(identidad.size() - 1).valorConfiguracion, mac);
            QCOMPARE(d.at(identidad.size() - 1).valorPlaca, kMac);
        }
        // La identidad no se escribe nunca.
        QVERIFY(!e.b.p->comparador->Resultado().IndicesDistintos().contains("022"));
    }

    // "Tomar valores de la placa": lo leído pasa al formulario, como tecleado.
    void tomaLosValoresDeLaPlaca()
    {
        Escena e;
        // Answers chosen to change a text, the radios, DHCP, a fixed IP, the zone, a secret and a
        // NULL backup server.
        QVERIFY(e.Compara(e.b.p->form,
                          {{"001", "otro.example.com"},
                           {"033", "1"},
                           {"007", "0"},
                           {"008", "10.0.0.7"},
                           {"014", "+05:30"},
                           {"046", "de-la-placa"},
                           {"003", "NULL"}}));
        QVERIFY(e.b.p->comparador->Resultado().HayDiferencias());
        // Copies what was read into the form as if it were typed, so the form's enabling rules
        // run.
        e.b.p->comparador->TomaValoresDeLaPlaca();
        Formulario& f = e.b.p->form;
        QCOMPARE(f.Texto("LabeledEdit1"), "otro.example.com");
        // 033 answered 1, so the second radio ends up marked and the first unmarked.
        QVERIFY(!f.Marcado("RadioButton1") && f.Marcado("RadioButton2"));
        // 007 answered 0, which turns DHCP off.
        QVERIFY(!f.Marcado("CheckBox2"));
        // Sin DHCP, las direcciones fijas se habilitan (las reglas corren) y vienen de la placa.
        QVERIFY(f.Habilitado("LabeledEdit9"));
        QCOMPARE(f.Texto("LabeledEdit9"), "10.0.0.7");
        // The offset "+05:30" becomes "(UTC+05:30)" with no city after it.
        QCOMPARE(f.Texto("ComboBox1"), "(UTC+05:30)");
        QCOMPARE(f.Texto("LEPSWSSID1"), "de-la-placa");
        // NULL for the backup server becomes an empty field.
        QCOMPARE(f.Texto("LabeledEdit5"), "");
        // After taking the values, the result no longer reports differences.
        QVERIFY(!e.b.p->comparador->Resultado().HayDiferencias());
    }

    // Una lectura aparte que se deja (cancelada, la placa se va, o empieza
    // otra cadena) no se lleva nada más: lo que llega después va donde va
    // siempre, o a ninguna parte.
    void lecturaQueSeDeja_data()
    {
        // How the read is abandoned: Cancela, a disconnect, or another chain started after
        // BarraDetener.
        QTest::addColumn<QString>("como");
        QTest::newRow("cancelada") << "cancela";
        QTest::newRow("la placa se va") << "desconecta";
        QTest::newRow("otra cadena") << "lee ficha";
    }
    void lecturaQueSeDeja()
    {
        QFETCH(QString, como);
        Escena e;
        // Spy attached before Compara so an ending during the call is counted.
        QSignalSpy fin(e.b.p->comparador.get(), &Comparador::Terminada);
        e.b.p->comparador->Compara(e.b.p->form);
        // Reads go one at a time: only R001 is out until it is answered.
        QCOMPARE(e.b.NuevasTexto(), QStringList{"R001"});
        // After this answer, R002 is not out yet: the pause before the next read is still running.
        e.b.Responde("001", "leido.example.com");
        if (como == "cancela") {
            e.b.p->comparador->Cancela();
        } else if (como == "desconecta") {
            e.b.Desconecta(e.b.conexiones.first());
        } else {
            // The 500 ms pause lets R002 go out; Nuevas takes it so later checks only see new
            // requests.
            e.b.reloj.Avanza(500);
            e.b.Nuevas();
            // "Leer Ficha" de Servidor no arranca mientras se compara; tras
            // "Detener", sí: otra cadena desde 001.
            QVERIFY(e.b.p->Pulsa("Button7"));
            QVERIFY(e.b.Nuevas().isEmpty());
            // Stopping ends the comparison and frees Button7 to start its own chain.
            QVERIFY(e.b.p->Pulsa(Control::BarraDetener));
            QVERIFY(e.b.p->Pulsa("Button7"));
            // La lectura #002 de la comparación sigue sin contestar: la
            // ficha espera su respuesta (que no es de nadie) y sale después.
            QVERIFY(e.b.Nuevas().isEmpty());
            // The answer to 002 belongs to no chain, yet it releases the link so the tab's read
            // starts at 001.
            e.b.Responde("002", "9001");
            QCOMPARE(e.b.NuevasTexto(), QStringList{"R001"});
            e.b.Responde("001", "de.la.ficha.example.com");
            // The tab's answer goes into the form, while the comparison's copy keeps what it had
            // read before.
            QCOMPARE(e.b.p->Campo("LabeledEdit1"), "de.la.ficha.example.com");
            QCOMPARE(e.b.p->comparador->LeidoDeLaPlaca().Texto("LabeledEdit1"), "leido.example.com");
            return;
        }
        // Cancel and disconnect end with one Terminada carrying false and a non-empty reason.
        QCOMPARE(fin.size(), 1);
        QVERIFY(!fin.first().at(0).toBool());
        QVERIFY(!fin.first().at(1).toString().isEmpty());
        QVERIFY(!e.b.p->cadena.LecturaAparte && !e.b.p->cadena.global);
        // After the pause at most one more request may show up; nothing follows it.
        e.b.reloj.Avanza(1000);
        QVERIFY(e.b.Nuevas().size() <= 1);
        // A late 002 answer changes neither the form (still 9001) nor the separate copy (still
        // empty).
        e.b.Responde("002", "1234");
        QCOMPARE(e.b.p->Campo("LabeledEdit2"), "9001");
        QCOMPARE(e.b.p->comparador->LeidoDeLaPlaca().Texto("LabeledEdit2"), "");
        // 001 was read aside only, so the form keeps its own server.
        QCOMPARE(e.b.p->Campo("LabeledEdit1"), "monitoreo.example.com");
    }

    // Sin placa, o con un modelo que no se sabe leer entero: no arranca y lo dice.
    void noArranca_data()
    {
        QTest::addColumn<QString>("modelo");  // vacío: sin placa
        QTest::addColumn<QString>("mensaje");
        QTest::newRow("sin placa") << ""
                                   << "No hay placa conectada. ¡Verifique!";
        QTest::newRow("modelo desconocido") << "QRL-XYZ9"
                                            << "no se puede comparar";
    }
    void noArranca()
    {
        QFETCH(QString, modelo);
        QFETCH(QString, mensaje);
        // Bare bench: no Escena, so no MAC and no filled fields.
        Banco b;
        // An empty model leaves the bench without a board.
        if (!modelo.isEmpty())
            b.ConectaAutorizada(modelo);
        QSignalSpy fin(b.p->comparador.get(), &Comparador::Terminada);
        b.p->comparador->Compara(b.p->form);
        // Refusal is reported during the call: one Terminada with false.
        QCOMPARE(fin.size(), 1);
        QVERIFY(!fin.first().at(0).toBool());
        // Exactly one message, containing the row's text.
        QCOMPARE(b.vista.mensajes.size(), 1);
        QVERIFY2(b.vista.mensajes.first().contains(mensaje), qPrintable(b.vista.mensajes.first()));
        // No request reached the link, and LecturaAparte was never left set.
        QVERIFY(b.Peticiones().isEmpty());
        QVERIFY(!b.p->cadena.LecturaAparte);
    }

    // Enviar diferencias: cada una con el valor del catálogo, confirmada y con
    // la pausa entre el ACK y la siguiente; la placa queda marcada. Un
    // parámetro del bus de datos sigue en la lista (no se lo lleva su ficha).
    void enviaSoloLasDiferencias()
    {
        Escena e;
        // The conductor confirms each write with an ACK and records send and answer times.
        ConductorCadenas placa(e.b);
        QSignalSpy fin(e.b.p->diferencias.get(), &EnvioDiferencias::Terminado);
        // An empty partition-3 account is written as NULL (W055=NULL).
        e.b.p->PonCampo("LECuentaP3", "");
        // Keep Alive 2 is below the minimum, so 5 is written (W061=5).
        e.b.p->PonCampo("LEKeepAlive", "2");
        // Writes go out in the order of the list, not in the global order.
        e.b.p->diferencias->Envia({"001", "061", "046", "055", "016"});
        placa.Corre();
        QCOMPARE(placa.Texto(),
                 (QStringList{"W001=monitoreo.example.com", "W061=5", "W046=clave-casa", "W055=NULL", "W016=846203917"}));
        // For each write after the first, its send time is at least 500 ms after the previous ACK.
        for (int i = 1; i < placa.salidas.size(); ++i)
            QVERIFY2(placa.salidas.at(i).enviadaMs - placa.salidas.at(i).respuestaAnteriorMs >= 500,
                     qPrintable(QString::number(i)));
        // También tras el último ACK, antes de dar la lista por terminada.
        QCOMPARE(fin.size(), 1);
        // The 500 ms also elapses after the last ACK before Terminado fires.
        QVERIFY(e.b.reloj.AhoraMs() - placa.salidas.last().enviadaMs >= 500);
        QVERIFY(fin.first().at(0).toBool());
        // All five indices confirmed, in send order.
        QCOMPARE(e.b.p->diferencias->Confirmados(), (QStringList{"001", "061", "046", "055", "016"}));
        // A confirmed write marks the board's MAC as written in this session.
        QVERIFY(e.b.p->confirmacion->MacEscritaEnSesion(kMac));
        QCOMPARE(e.b.p->form.Estado(1), kNinguna);
        QCOMPARE(e.b.p->form.Posicion("ProgressBar1"), 100);
        // Writing 016 also updates the access code held for the board.
        QCOMPARE(e.b.p->placa.CodigoVerificacion, "846203917");
        // The list flag is cleared at the end, like the other chain flags.
        QVERIFY(!e.b.p->cadena.EnviandoLista);
        // Lo que la ficha del bus hace con su ACK no pasó: ni su registro ni su siguiente.
        QVERIFY(!e.b.vista.registro.contains("Programado: Cuenta partición 3"));
    }

    // Un ACK que no llega: el plazo de siempre avisa, la lista se corta y la
    // placa deja de estar marcada.
    void sinConfirmacionSeCorta()
    {
        Escena e;
        QSignalSpy fin(e.b.p->diferencias.get(), &EnvioDiferencias::Terminado);
        e.b.p->diferencias->Envia({"001", "002", "015"});
        // The first write goes out at once, with no pause before it.
        QCOMPARE(e.b.NuevasTexto(), QStringList{"W001=monitoreo.example.com"});
        // ACK for 001, then the 500 ms pause before W002.
        e.b.Confirma("001");
        e.b.reloj.Avanza(500);
        QCOMPARE(e.b.NuevasTexto(), QStringList{"W002=9001"});
        // The mark already holds after the first confirmed write.
        QVERIFY(e.b.p->confirmacion->MacEscritaEnSesion(kMac));
        // W002 went out at 500; 2999 ms later the list is still waiting.
        e.b.reloj.Avanza(2999);
        QCOMPARE(fin.size(), 0);
        // The timeout fires 3000 ms after W002 was sent.
        e.b.reloj.Avanza(1);
        QCOMPARE(fin.size(), 1);
        QVERIFY(!fin.first().at(0).toBool());
        QVERIFY2(fin.first().at(1).toString().contains("002"), qPrintable(fin.first().at(1).toString()));
        QVERIFY(e.b.vista.mensajes.last().startsWith("La placa no confirmó la escritura del parámetro 002"));
        // A cut list removes the mark from the board's MAC.
        QVERIFY(!e.b.p->confirmacion->MacEscritaEnSesion(kMac));
        QCOMPARE(e.b.p->form.Estado(1), "Acción: Escritura no confirmada ");
        // Un ACK tardío no sigue la lista.
        e.b.Confirma("002");
        e.b.reloj.Avanza(1000);
        QVERIFY(e.b.Nuevas().isEmpty());
        QCOMPARE(e.b.p->diferencias->Confirmados(), QStringList{"001"});
    }

    // Se va la placa a media lista: el aviso de siempre dice cuánto confirmó de cuánto.
    void seVaAMediaLista()
    {
        Escena e;
        QSignalSpy fin(e.b.p->diferencias.get(), &EnvioDiferencias::Terminado);
        e.b.p->diferencias->Envia({"001", "002", "015"});
        QCOMPARE(e.b.NuevasTexto(), QStringList{"W001=monitoreo.example.com"});
        e.b.Confirma("001");
        // Disconnect after the first ACK, during the pause before W002.
        e.b.Desconecta(e.b.conexiones.first());
        // The list ends during the disconnect with false.
        QCOMPARE(fin.size(), 1);
        QVERIFY(!fin.first().at(0).toBool());
        // The reason counts confirmed against requested: 1 of 3.
        QVERIFY2(fin.first().at(1).toString().contains("1 de 3"), qPrintable(fin.first().at(1).toString()));
        QVERIFY2(e.b.vista.mensajes.last().contains("confirmó 1 de 3 parámetros"), qPrintable(e.b.vista.mensajes.last()));
        // Long enough for any pending pause; nothing else is written.
        e.b.reloj.Avanza(5000);
        QVERIFY(e.b.Nuevas().isEmpty());
    }

    // An empty list ends at once as a success without touching the link.
    void listaVaciaNoEnviaNada()
    {
        Escena e;
        QSignalSpy fin(e.b.p->diferencias.get(), &EnvioDiferencias::Terminado);
        e.b.p->diferencias->Envia({});
        QCOMPARE(fin.size(), 1);
        QVERIFY(fin.first().at(0).toBool());
        QVERIFY(e.b.Peticiones().isEmpty());
    }
};

// Runs the slots without a GUI application; the form is handled only through its own methods.
QTEST_GUILESS_MAIN(TstComparacion)
#include "tst_comparacion.moc"

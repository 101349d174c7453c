// La ayuda, la página de manual y el completado de bash de quorel salen de
// la misma tabla de órdenes: cada opción y cada orden está en los tres, y un
// bash de verdad completa lo que el analizador acepta.
#include <QtTest>

#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>

#include "cli/Opciones.h"
#include "cli/TablaOrdenes.h"
#include "cli/TextosOrdenes.h"

namespace {
// Returns an empty string when the file cannot be opened, so a missing data file shows up as
// failed content checks rather than as an error here; the contents are decoded as UTF-8.
QString Lee(const QString& ruta)
{
    QFile f(ruta);
    return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
}

// El texto de la página sin las marcas de roff que separan los guiones.
QString ManualLlano()
{
    // GeneraManual fills in the page template. roff writes a literal hyphen as "\-", and turning
    // it back into "-" lets "--option" be searched exactly as it is written in the help.
    QString t = GeneraManual(Lee(QFINDTESTDATA("../datos/man/quorel.1")));
    return t.replace(QStringLiteral("\\-"), QStringLiteral("-"));
}

// Only names longer than one character are kept, each with a "--" prefix. For example, names {"v",
// "verboso"} give {"--verboso"}, so single-letter forms are never checked against the documents.
QStringList NombresLargos(const DefinicionOpcion& o)
{
    QStringList r;
    for (const QString& n : o.nombres)
        if (n.size() > 1)
            r.append(QStringLiteral("--") + n);
    return r;
}

bool Nombra(const QString& texto, const QString& palabra)
{
    // The word counts only when it is not next to a lowercase letter, digit or hyphen, so "leer"
    // does not match inside "releer" and "--csv" does not match inside "--csv-x". Escaping makes
    // dots and other characters in the word match literally.
    return texto.contains(
        QRegularExpression(QStringLiteral("(^|[^a-z0-9-])%1([^a-z0-9-]|$)").arg(QRegularExpression::escape(palabra))));
}
}

class TstDocumentosQuorel : public QObject {
    Q_OBJECT
private slots:
    // Builds the folder used by the bash completion cases: a.qrl, b.csv, c.txt and the subfolder
    // sub. The generated completion script goes to "quorel" in the temporary root, outside
    // "carpeta", so it never shows up among the completed file names.
    void initTestCase()
    {
        QVERIFY(dir.isValid());
        QVERIFY(QDir(dir.path()).mkpath(QStringLiteral("carpeta/sub")));
        for (const char* nombre : {"a.qrl", "b.csv", "c.txt"}) {
            QFile f(dir.filePath(QStringLiteral("carpeta/") + QString::fromLatin1(nombre)));
            QVERIFY(f.open(QIODevice::WriteOnly));
        }
        QFile f(dir.filePath(QStringLiteral("quorel")));
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(GeneraCompletado(Lee(QFINDTESTDATA("../datos/completado/quorel.in"))).toUtf8());
    }

    // Ninguna lista escrita a mano que se pueda quedar atrás.
    void cadaOpcionEnTodas()
    {
        const QString ayuda = TextoAyuda();
        const QString manual = ManualLlano();
        const QString completado = Lee(dir.filePath(QStringLiteral("quorel")));
        // The template markers must not survive generation: neither the roff comment marker in the
        // page nor the table marker in the script.
        QVERIFY(!manual.contains(QStringLiteral(".\\\" [")));
        QVERIFY(!completado.contains(QStringLiteral("# [tabla]")));
        for (const DefinicionOpcion& o : TablaOpciones()) {
            for (const QString& n : NombresLargos(o)) {
                QVERIFY2(Nombra(ayuda, n), qPrintable(n));
                QVERIFY2(Nombra(manual, n), qPrintable(n));
                QVERIFY2(Nombra(completado, n), qPrintable(n));
            }
        }
        for (const DefinicionOrden& orden : TablaOrdenes()) {
            QVERIFY2(Nombra(ayuda, orden.nombre), qPrintable(orden.nombre));
            // In the page, each command must appear in its own ".B quorel <name>" line, not merely
            // mentioned somewhere in the text.
            QVERIFY2(manual.contains(QStringLiteral(".B quorel ") + orden.nombre), qPrintable(orden.nombre));
            QVERIFY2(Nombra(completado, orden.nombre), qPrintable(orden.nombre));
        }
    }

    // La ayuda de cada orden cabe en 80 columnas y nombra solo lo que la orden admite.
    void ayudaDeCadaOrden()
    {
        for (const DefinicionOrden& orden : TablaOrdenes()) {
            const QString ayuda = TextoAyuda(orden.nombre);
            QVERIFY2(ayuda.contains(QStringLiteral("quorel ") + orden.nombre), qPrintable(ayuda));
            for (const QString& linea : ayuda.split(u'\n'))
                QVERIFY2(linea.size() <= 80, qPrintable(linea));
            // An option's signature, indented by two spaces, must appear in a command's help
            // exactly when Rechazo returns empty for it, meaning the command accepts that option.
            for (const DefinicionOpcion& o : TablaOpciones())
                QCOMPARE(ayuda.contains(QStringLiteral("  ") + o.Firma()), orden.Rechazo(o).isEmpty());
        }
        // Tras la orden, --help da la suya; antes de una orden, la general.
        QCOMPARE(AnalizaOpciones({"historial", "--help"}).opciones.ordenAyuda, QStringLiteral("historial"));
        // With "borrar" before "--help", ordenAyuda stays empty, so the general help is chosen.
        QCOMPARE(AnalizaOpciones({"borrar", "--help"}).opciones.ordenAyuda, QString());
    }

    // groff la lee sin un aviso.
    void manualSinAvisos()
    {
        if (QStandardPaths::findExecutable(QStringLiteral("groff")).isEmpty())
            QSKIP("sin groff");
        QProcess groff;
        // groff reads man macros in UTF-8 with every warning enabled (-ww). -z throws away the
        // formatted output, so only stderr matters.
        groff.start(QStringLiteral("groff"), {"-man", "-Tutf8", "-K", "utf8", "-ww", "-z"});
        groff.write(GeneraManual(Lee(QFINDTESTDATA("../datos/man/quorel.1"))).toUtf8());
        groff.closeWriteChannel();
        QVERIFY(groff.waitForFinished(30000));
        // Any warning at all fails the test, because stderr must be exactly empty.
        QCOMPARE(QString::fromUtf8(groff.readAllStandardError()), QString());
    }

    // Un bash de verdad con el completado generado, con bash-completion y sin él.
    void completadoEnBash_data()
    {
        QTest::addColumn<QString>("linea");
        QTest::addColumn<QString>("esperado");
        // The expected list is in alphabetical order because the script pipes its replies through
        // sort before joining them with xargs.
        const QString ordenes = QStringLiteral("buscar comparar exportar fabrica historial leer lote programar wifi");
        QTest::newRow("la orden") << "quorel " << ordenes;
        QTest::newRow("tras una opción con valor") << "quorel --espera=5 " << ordenes;
        // An empty expected string means bash must offer nothing at all.
        QTest::newRow("el valor lo escribe el usuario") << "quorel --espera "
                                                        << "";
        QTest::newRow("wifi") << "quorel wifi "
                              << "escanear probar";
        QTest::newRow("wifi probar") << "quorel wifi probar "
                                     << "1 2";
        QTest::newRow("wifi escanear no lleva más") << "quorel wifi escanear "
                                                    << "";
        // Only .qrl files and folders are offered. b.csv and c.txt are left out, and "sub" is the
        // folder.
        QTest::newRow("leer: un .qrl") << "quorel leer "
                                       << "a.qrl sub";
        QTest::newRow("opción antes de la orden") << "quorel --directo programar "
                                                  << "a.qrl sub";
        QTest::newRow("lote: un .csv") << "quorel lote "
                                       << "b.csv sub";
        QTest::newRow("exportar: el destino") << "quorel exportar a.qrl "
                                              << "a.qrl sub";
        // Once the source and the destination are given, exportar completes nothing more.
        QTest::newRow("exportar: nada más") << "quorel exportar a.qrl b.qrl "
                                            << "";
        QTest::newRow("la frase: cualquier archivo") << "quorel programar a.qrl --frase-archivo "
                                                     << "a.qrl b.csv c.txt sub";
        // Solo las opciones que la orden admite.
        QTest::newRow("historial --c") << "quorel historial --c"
                                       << "--central --codigo --csv";
        QTest::newRow("buscar --d") << "quorel buscar --d"
                                    << "--difusion";
        // lote accepts no option starting with "--m", so nothing is offered.
        QTest::newRow("lote --m") << "quorel lote --m"
                                  << "";
        QTest::newRow("sin orden, todas") << "quorel --v"
                                          << "--verboso --verificar --version";
        QTest::newRow("tras --, archivos") << "quorel leer -- "
                                           << "a.qrl sub";
    }
    void completadoEnBash()
    {
        QFETCH(QString, linea);
        QFETCH(QString, esperado);
        // The second pass runs only if the bash-completion package is installed at this path.
        // Otherwise only the bare bash pass is checked.
        const QString bashCompletion = QStringLiteral("/usr/share/bash-completion/bash_completion");
        for (const bool conBashCompletion : {false, true}) {
            if (conBashCompletion && !QFileInfo::exists(bashCompletion))
                continue;
            // Como lo hace bash al pulsar el tabulador: parte también por ":" y "=".
            const QString guion = QStringLiteral(
                R"([ -n "$3" ] && . "$3"
. "$1"
COMP_LINE=$2
COMP_POINT=${#COMP_LINE}
read -ra COMP_WORDS < <(sed "s/[:=]/ & /g" <<<"$COMP_LINE")
[[ $COMP_LINE == *" " ]] && COMP_WORDS+=("")
COMP_CWORD=$((${#COMP_WORDS[@]} - 1))
_quorel quorel "${COMP_WORDS[COMP_CWORD]}" "${COMP_WORDS[COMP_CWORD - 1]}"
printf "%s\n" "${COMPREPLY[@]}" | sort | xargs)");
            // The script receives $0 "_", $1 the generated completion file, $2 the line and $3 the
            // bash-completion path, or empty. It splits ":" and "=" into separate words and adds
            // an empty word when the line ends in a space, then calls _quorel.
            QProcess bash;
            // Runs inside "carpeta" so that file completion sees a.qrl, b.csv, c.txt and sub.
            bash.setWorkingDirectory(dir.filePath(QStringLiteral("carpeta")));
            bash.start(QStringLiteral("bash"),
                       {"--norc", "--noprofile", "-c", guion, "_", dir.filePath(QStringLiteral("quorel")), linea,
                        conBashCompletion ? bashCompletion : QString()});
            QVERIFY(bash.waitForFinished(30000));
            QVERIFY2(bash.exitCode() == 0, bash.readAllStandardError().constData());
            // xargs joins the sorted replies with single spaces, for example "a.qrl sub". Trimming
            // drops the final newline, so an empty reply compares equal to "".
            QCOMPARE(QString::fromUtf8(bash.readAllStandardOutput()).trimmed(), esperado);
        }
    }

private:
    // The temporary folder lasts as long as the test object and holds both the completion script
    // and the file tree.
    QTemporaryDir dir;
};

QTEST_GUILESS_MAIN(TstDocumentosQuorel)
#include "tst_documentos_quorel.moc"

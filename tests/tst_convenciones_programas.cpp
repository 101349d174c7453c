// Los tres programas siguen las mismas convenciones de GNU, sin pantalla
// ninguna: --version con la versión al final de la primera línea, --help en
// 80 columnas y un error de uso con el mismo código en los tres.
#include <QtTest>

#include <QProcess>

#include "base/VersionPrograma.h"
#include "lote/CodigoSalida.h"

namespace {
struct Salida {
    int codigo = -1;
    QString salida;
    QString errores;
};

Salida Ejecuta(const QString& programa, const QStringList& args)
{
    QProcessEnvironment entorno = QProcessEnvironment::systemEnvironment();
    for (const char* v : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"})
        entorno.remove(QString::fromLatin1(v));
    QProcess p;
    p.setProcessEnvironment(entorno);
    p.setStandardInputFile(QProcess::nullDevice());
    p.start(programa, args);
    Salida s;
    if (!p.waitForFinished(30000) || p.exitStatus() != QProcess::NormalExit)
        return s;
    s.codigo = p.exitCode();
    s.salida = QString::fromUtf8(p.readAllStandardOutput());
    s.errores = QString::fromUtf8(p.readAllStandardError());
    return s;
}
}

class TstConvencionesProgramas : public QObject {
    Q_OBJECT
private slots:
    void convenciones_data()
    {
        QTest::addColumn<QString>("nombre");
        QTest::addColumn<QString>("variable");  // dónde está el programa compilado
        QTest::newRow("quorel") << "quorel"
                                << "QUOREL_CLI";
        QTest::newRow("programador-quorel") << "programador-quorel"
                                            << "QUOREL_VENTANA";
        QTest::newRow("placa-simulada") << "placa-simulada"
                                        << "QUOREL_PLACA_SIMULADA";
    }
    void convenciones()
    {
        QFETCH(QString, nombre);
        QFETCH(QString, variable);
        const QString programa = qEnvironmentVariable(variable.toLatin1().constData());
        QVERIFY2(QFileInfo::exists(programa), qPrintable(variable));

        const Salida version = Ejecuta(programa, {"--version"});
        QCOMPARE(version.codigo, 0);
        const QString primera = version.salida.section(u'\n', 0, 0);
        QVERIFY2(primera.startsWith(nombre + u' ') && primera.endsWith(QStringLiteral(" " QUOREL_VERSION)), qPrintable(primera));

        const Salida ayuda = Ejecuta(programa, {"--help"});
        QCOMPARE(ayuda.codigo, 0);
        QVERIFY(ayuda.salida.startsWith(QStringLiteral("Uso: ") + nombre));
        for (const QString& linea : ayuda.salida.split(u'\n'))
            QVERIFY2(linea.size() <= 80, qPrintable(linea));

        // Sin pantalla, la ventana tampoco aborta: dice el error y sale con el de uso.
        const Salida mal = Ejecuta(programa, {"--opcion-que-no-existe"});
        QVERIFY2(mal.codigo == SalidaUso, qPrintable(mal.errores));
        QVERIFY2(mal.errores.startsWith(nombre + QStringLiteral(": ")), qPrintable(mal.errores));
        QVERIFY2(mal.errores.contains(QStringLiteral("opcion-que-no-existe")), qPrintable(mal.errores));
        QVERIFY(mal.salida.isEmpty());
    }
};

QTEST_GUILESS_MAIN(TstConvencionesProgramas)
#include "tst_convenciones_programas.moc"

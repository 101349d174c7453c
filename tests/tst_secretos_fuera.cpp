// Ningún secreto sale del programa: una sesión completa contra una placa
// simulada (código equivocado y correcto, lectura y programación global con
// contraseñas, archivo guardado y cargado, desconexión) y después se busca el
// código de acceso y cada contraseña en todo lo que el programa escribió:
// registro de actividad, mensajes, preguntas, stdout, stderr, mensajes de Qt
// y archivos. El cable hacia la placa los lleva por fuerza: no se mira.
#include <QtTest>

#include <QDirIterator>
#include <QTemporaryDir>
#include <cstdio>

#include "apoyo/ClavePrueba.h"
#include "apoyo/DesvioSalida.h"
#include "apoyo/EscenaLoopback.h"
#include "persist/ArchivoConfiguracion.h"

namespace {
// Desvía stdout y stderr del proceso a un archivo y anota todo mensaje de Qt
// mientras vive.
class CapturaSalida {
public:
    explicit CapturaSalida(const QString& ruta) : ruta_(ruta), desvio_(ruta)
    {
        mensajes_().clear();
        anterior_() = qInstallMessageHandler(&CapturaSalida::Anota);
    }
    ~CapturaSalida() { Termina(); }

    void Termina()
    {
        if (terminada_)
            return;
        terminada_ = true;
        qInstallMessageHandler(anterior_());
        desvio_.Termina();
        // Un fallo dentro de la captura se habría escrito en el archivo: se repite a la vista.
        if (QTest::currentTestFailed())
            std::fputs(Salida().constData(), stdout);
    }
    QByteArray Salida() const
    {
        QFile f(ruta_);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    static QStringList Mensajes() { return mensajes_(); }

private:
    static void Anota(QtMsgType tipo, const QMessageLogContext& contexto, const QString& texto)
    {
        mensajes_().append(texto);
        if (anterior_())
            anterior_()(tipo, contexto, texto);
    }
    static QStringList& mensajes_()
    {
        static QStringList m;
        return m;
    }
    static QtMessageHandler& anterior_()
    {
        static QtMessageHandler h = nullptr;
        return h;
    }

    QString ruta_;
    DesvioSalida desvio_;
    bool terminada_ = false;
};

// Todo lo escrito en una carpeta, archivo por archivo.
QList<QPair<QString, QByteArray>> Archivos(const QString& carpeta)
{
    QList<QPair<QString, QByteArray>> r;
    QDirIterator it(carpeta, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        QFile f(it.next());
        if (f.open(QIODevice::ReadOnly))
            r.append({f.fileName(), f.readAll()});
    }
    return r;
}

// Cada secreto, en claro y en las formas en que podría colarse.
QList<QByteArray> Formas(const QString& secreto)
{
    return {secreto.toUtf8(), secreto.toLatin1(), secreto.toUtf8().toBase64(), secreto.toUtf8().toHex()};
}
}

class TstSecretosFuera : public QObject {
    Q_OBJECT

    ClavePrueba clave_;

private slots:
    void initTestCase() { QVERIFY(clave_.EsValida()); }

    void ningunSecretoSale_data()
    {
        QTest::addColumn<QString>("modelo");
        QTest::addColumn<QStringList>("camposClave");  // campos de contraseña del modelo
        QTest::addColumn<QStringList>("indicesClave");
        QTest::newRow("WiFi") << "QRL-AIR2-D" << QStringList{"LEPSWSSID1", "LEPSWSSID2"} << QStringList{"046", "049"};
        QTest::newRow("celular") << "QRL-GSM3-D" << QStringList{"LabeledEdit19", "LabeledEdit22"} << QStringList{"029", "032"};
    }
    void ningunSecretoSale()
    {
        QFETCH(QString, modelo);
        QFETCH(QStringList, camposClave);
        QFETCH(QStringList, indicesClave);
        const QString codigo = QStringLiteral("Qv8pZ2rW5");
        const QString tecleado = QStringLiteral("Xx9Yy8Zz7");
        const QString otroEquivocado = QStringLiteral("Mn4Bv6Cx3");
        const QStringList deLaPlaca = {QStringLiteral("PlSecreta1A"), QStringLiteral("PlSecreta2B")};
        const QStringList nuevas = {QStringLiteral("NvSecreta3C"), QStringLiteral("NvSecreta4D")};
        const QStringList secretos = QStringList{codigo, tecleado, otroEquivocado} + deLaPlaca + nuevas;

        QTemporaryDir carpeta;
        QVERIFY(carpeta.isValid());
        QStringList registroPlaca;
        {
            CapturaSalida captura(carpeta.filePath("salida.txt"));
            EscenaLoopback e;
            Programador& p = *e.p;
            p.PonCampo("LECodigoVerificacion", tecleado);
            e.CreaPlaca(OpcionesLoopback(modelo, codigo));
            QVERIFY(e.placa->Arranca());
            PreparaPlaca(*e.placa);
            for (int i = 0; i < 2; ++i)
                e.placa->PonValor(indicesClave.at(i), deLaPlaca.at(i));

            // Código equivocado: bloqueada; luego el diálogo con uno malo y el bueno.
            QVERIFY(e.EsperaIdentificada());
            QVERIFY(!p.cadena.Autorizado);
            e.vista.codigos = {otroEquivocado, codigo};
            QVERIFY(e.LecturaGlobal());
            QVERIFY(p.cadena.Autorizado);
            QCOMPARE(p.Campo(camposClave.at(0)), deLaPlaca.at(0));

            // Contraseñas nuevas a la placa, archivo guardado y cargado.
            for (int i = 0; i < 2; ++i)
                p.PonCampo(camposClave.at(i), nuevas.at(i));
            QVERIFY(e.EscrituraGlobal());
            QCOMPARE(e.placa->Valor(indicesClave.at(1)), nuevas.at(1));
            QCOMPARE(e.placa->Valor("016"), codigo);
            const QString ruta = carpeta.filePath("datos/sesion.qrl");
            QVERIFY(p.archivo->GuardaConfiguracion(ruta).ok);
            for (const QString& c : camposClave)
                p.PonCampo(c, QString());
            const EstadoArchivo carga = p.archivo->CargaConfiguracion(ruta);
            QVERIFY(carga.ok);
            QCOMPARE(p.Campo(camposClave.at(1)), nuevas.at(1));
            QVERIFY(!carga.mensaje.contains(nuevas.at(1)));
            QVERIFY(!p.archivo->CargaConfiguracion(carpeta.filePath("no-existe.qrl")).ok);

            p.enlace->FinalizaEscuchaTarjeta();
            registroPlaca = e.registroPlaca;
            // Lo que ya se vio, antes de que la escena desaparezca.
            const QString todo = (e.vista.registro + e.vista.mensajes + e.vista.preguntas).join(QLatin1Char('\n'));
            QVERIFY(e.vista.registro.contains(QStringLiteral("Código de Verificación:  XXXXXXXXX")));
            QVERIFY(e.vista.mensajes.contains(QStringLiteral("Código de verificación incorrecto. Intente de nuevo.")));
            for (const QString& s : secretos)
                QVERIFY2(!todo.contains(s), qPrintable(QStringLiteral("registro, mensajes o preguntas: ") + s));
            captura.Termina();

            const QByteArray salida = captura.Salida();
            const QString mensajesQt = CapturaSalida::Mensajes().join(QLatin1Char('\n'));
            for (const QString& s : secretos) {
                for (const QByteArray& forma : Formas(s))
                    QVERIFY2(!salida.contains(forma), qPrintable(QStringLiteral("stdout/stderr: ") + s));
                QVERIFY2(!mensajesQt.contains(s), qPrintable(QStringLiteral("mensajes de Qt: ") + s));
            }
        }

        // Archivos: la configuración guardada y la clave que la protege.
        const auto archivos = Archivos(carpeta.path()) + Archivos(clave_.Carpeta());
        QVERIFY(archivos.size() >= 2);
        for (const auto& [nombre, contenido] : archivos)
            for (const QString& s : secretos)
                for (const QByteArray& forma : Formas(s))
                    QVERIFY2(!contenido.contains(forma), qPrintable(nombre + QStringLiteral(": ") + s));

        // El registro del simulador tampoco los cuenta, aunque los lleve el cable.
        const QString placa = registroPlaca.join(QLatin1Char('\n'));
        QVERIFY(placa.contains(QStringLiteral("recibe escritura ") + indicesClave.at(1)));
        for (const QString& s : secretos)
            QVERIFY2(!placa.contains(s), qPrintable(QStringLiteral("registro de la placa simulada: ") + s));
    }
};

QTEST_GUILESS_MAIN(TstSecretosFuera)
#include "tst_secretos_fuera.moc"

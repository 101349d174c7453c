// Órdenes que llegan durante la pausa de una cadena: esperan a que corra la
// continuación del paso y después se atienden, en el orden en que llegaron;
// las que arrancarían otra secuencia no se atienden mientras corre una.
#include <QtTest>

#include "apoyo/Banco.h"
#include "apoyo/ConductorCadenas.h"
#include "link/ConfirmacionEscritura.h"

namespace {
const QString kMac = QStringLiteral("00:1A:2B:3C:4D:5E");

void LlenaCampos(Programador& p)
{
    const QList<QPair<const char*, const char*>> campos = {
        {"LabeledEdit1", "monitoreo.example.com"},
        {"LabeledEdit2", "9001"},
        {"LabeledEdit14", "pool.ntp.org"},
        {"ComboBox1", "(UTC-06:00)\tMéxico Zona Centro"},
        {"LabeledEdit16", "1A2B"},
        {"LECodigoVerificacion", "846203917"},
        {"LEKeepAlive", "30"},
    };
    for (const auto& c : campos)
        p.PonCampo(QString::fromUtf8(c.first), QString::fromUtf8(c.second));
    p.form.PonMarcado(QStringLiteral("CheckBox2"), true);
}

// Lo que falta de la pausa en curso, y un poco más: la continuación corre.
void TerminaPausa(Banco& b)
{
    while (b.p->pausa.EnPausa())
        b.reloj.Avanza(qMax<qint64>(0, b.reloj.ProximoVencimiento() - b.reloj.AhoraMs()));
}

QStringList Textos(const QList<Peticion>& peticiones)
{
    QStringList r;
    for (const Peticion& p : peticiones)
        r.append((p.escritura ? QStringLiteral("W") : QStringLiteral("R")) + p.indice);
    return r;
}
}

class TstOrdenesEnPausa : public QObject {
    Q_OBJECT
private slots:
    // La cola guarda el orden de llegada de líneas y órdenes, y lo que llega
    // mientras se vacía va detrás.
    void colaEnOrdenDeLlegada()
    {
        PlanificadorVirtual reloj;
        PausaCadena pausa(reloj);
        QStringList hecho;
        pausa.Pausa(500, [&] { hecho << "continuación"; });
        pausa.AtiendeLinea([&] { hecho << "línea 1"; });
        pausa.CuandoLibre([&] {
            hecho << "orden";
            pausa.CuandoLibre([&] { hecho << "orden dentro de la orden"; });
        });
        pausa.AtiendeLinea([&] { hecho << "línea 2"; });
        QVERIFY(hecho.isEmpty());
        reloj.Avanza(499);
        QVERIFY(hecho.isEmpty());
        reloj.Avanza(1);
        QCOMPARE(hecho, (QStringList{"continuación", "línea 1", "orden", "línea 2", "orden dentro de la orden"}));
        // Sin pausa, todo va en el acto.
        pausa.CuandoLibre([&] { hecho << "ya"; });
        QCOMPARE(hecho.last(), QStringLiteral("ya"));
    }

    // Un paso de la cola que pone otra pausa detiene la cola hasta que esa acabe.
    void unaLineaQuePausaDetieneLaCola()
    {
        PlanificadorVirtual reloj;
        PausaCadena pausa(reloj);
        QStringList hecho;
        pausa.Pausa(500, [&] { hecho << "paso 1"; });
        pausa.AtiendeLinea([&] {
            hecho << "línea";
            pausa.Pausa(500, [&] { hecho << "paso 2"; });
        });
        pausa.CuandoLibre([&] { hecho << "orden"; });
        reloj.Avanza(500);
        QCOMPARE(hecho, (QStringList{"paso 1", "línea"}));
        reloj.Avanza(500);
        QCOMPARE(hecho, (QStringList{"paso 1", "línea", "paso 2", "orden"}));
    }

    // Si la placa se va durante la pausa, la continuación y las líneas se
    // descartan; las órdenes que esperaban se atienden después, sin placa.
    void anularDescartaLineasPeroNoOrdenes()
    {
        PlanificadorVirtual reloj;
        PausaCadena pausa(reloj);
        QStringList hecho;
        pausa.Pausa(500, [&] { hecho << "continuación"; });
        pausa.AtiendeLinea([&] { hecho << "línea"; });
        pausa.CuandoLibre([&] { hecho << "orden"; });
        pausa.Anula();
        QVERIFY(hecho.isEmpty());
        reloj.EjecutaPendientes();
        QCOMPARE(hecho, QStringList{"orden"});
        reloj.Avanza(1000);
        QCOMPARE(hecho, QStringList{"orden"});
    }

    // Programación global, ACK de 001 y "Leer Ficha" de Servidor a 100 ms de la
    // pausa: la lectura no se atiende (hay una secuencia en marcha) y la
    // escritura sigue con 002 como si nada; su ACK se acepta.
    void leerFichaDuranteProgramacionGlobal()
    {
        Banco b;
        b.ConectaAutorizada(QStringLiteral("QRL-LAN1"));
        b.p->placa.Mac_Add = kMac;
        LlenaCampos(*b.p);
        b.vista.respuestas = {true};
        QVERIFY(b.p->Pulsa(QStringLiteral("ToolButton4")));
        QCOMPARE(Textos(b.Nuevas()), QStringList{"W001"});
        b.Confirma(QStringLiteral("001"));
        QVERIFY(b.p->confirmacion->MacEscritaEnSesion(kMac));
        QVERIFY(b.p->pausa.EnPausa());
        b.reloj.Avanza(100);
        QVERIFY(b.p->Pulsa(QStringLiteral("Button7")));
        QVERIFY(b.Nuevas().isEmpty());
        QCOMPARE(b.vista.mensajes.size(), 1);
        QVERIFY2(b.vista.mensajes.first().startsWith(QStringLiteral("Hay una secuencia en marcha")),
                 qPrintable(b.vista.mensajes.first()));
        TerminaPausa(b);
        QCOMPARE(Textos(b.Nuevas()), QStringList{"W002"});

        b.Confirma(QStringLiteral("002"));
        b.reloj.Avanza(b.p->ajustes.Entero(Clave::AckMs));
        QVERIFY(b.p->confirmacion->MacEscritaEnSesion(kMac));
        QVERIFY(b.p->cadena.global);
        QCOMPARE(b.vista.mensajes.size(), 1);
    }

    // "Leer Ficha" de WiFi y "Buscar Redes" a 200 ms de la respuesta de 049: la
    // lectura termina (4 de 4, LeerSoloFicha apagado, estado en reposo) sin
    // escaneo, que se rechazó; pulsado después, sale.
    void buscarRedesAlFinalDeLeerFichaWifi()
    {
        Banco b;
        b.ConectaAutorizada(QStringLiteral("QRL-AIR2"));
        QVERIFY(b.p->Pulsa(QStringLiteral("Button15")));
        for (const char* indice : {"045", "046", "048"}) {
            QCOMPARE(Textos(b.Nuevas()), QStringList{QString::fromLatin1(indice).prepend(u'R')});
            b.Responde(QString::fromLatin1(indice), QStringLiteral("red"));
            TerminaPausa(b);
        }
        QCOMPARE(Textos(b.Nuevas()), QStringList{"R049"});
        b.Responde(QStringLiteral("049"), QStringLiteral("clave"));
        b.reloj.Avanza(200);
        QVERIFY(b.p->Pulsa(QStringLiteral("Button14")));
        TerminaPausa(b);
        QVERIFY(b.Nuevas().isEmpty());
        QVERIFY(!b.p->cadena.LeerSoloFicha);
        QCOMPARE(b.p->Campo(QStringLiteral("Label3")), QStringLiteral("4 / 4"));
        QCOMPARE(b.p->form.Posicion(QStringLiteral("ProgressBar1")), 100);
        QCOMPARE(b.p->form.Estado(1), QStringLiteral("Acción: Ninguna "));
        QVERIFY(b.p->Pulsa(QStringLiteral("Button14")));
        QCOMPARE(Textos(b.Nuevas()), QStringList{"R047"});
    }

    // "Leer Ficha" de Cuenta y, en la pausa tras 016, "Leer Ficha" de Servidor:
    // la segunda no se atiende y la primera termina; pulsada después, la de
    // Servidor termina también, y una "Lectura Global" después pide cada
    // parámetro una sola vez, con una sola petición pendiente a la vez.
    void dosLecturasDeFichaYDespuesLaGlobal()
    {
        Banco b;
        b.ConectaAutorizada(QStringLiteral("QRL-GSM3"));
        QVERIFY(b.p->Pulsa(QStringLiteral("Button13")));
        for (const char* indice : {"015", "026"}) {
            QCOMPARE(Textos(b.Nuevas()), QStringList{QString::fromLatin1(indice).prepend(u'R')});
            b.Responde(QString::fromLatin1(indice), QStringLiteral("1"));
            TerminaPausa(b);
        }
        QCOMPARE(Textos(b.Nuevas()), QStringList{"R016"});
        b.Responde(QStringLiteral("016"), QStringLiteral("846203917"));
        QVERIFY(b.p->pausa.EnPausa());
        QVERIFY(b.p->Pulsa(QStringLiteral("Button7")));
        TerminaPausa(b);
        QVERIFY(!b.p->cadena.LeerSoloFicha);
        QVERIFY(b.Nuevas().isEmpty());
        QVERIFY(b.p->Pulsa(QStringLiteral("Button7")));

        ConductorCadenas servidor(b);
        b.Nuevas();
        // La lectura de Servidor ya pidió 001: se contesta y sigue sola.
        b.Responde(QStringLiteral("001"), QStringLiteral("monitoreo.example.com"));
        servidor.AvanzaHastaPeticion(0);
        servidor.Corre();
        QCOMPARE(servidor.Indices().last(), QStringLiteral("R061"));
        QCOMPARE(b.p->form.Estado(1), QStringLiteral("Acción: Ninguna "));

        ConductorCadenas global(b);
        b.vista.respuestas = {true};
        QVERIFY(b.p->Pulsa(QStringLiteral("ToolButton3")));
        global.Corre();
        const QStringList pedidos = global.Indices();
        QVERIFY(pedidos.size() > 20);
        QCOMPARE(QSet<QString>(pedidos.cbegin(), pedidos.cend()).size(), pedidos.size());
        for (const auto& s : global.salidas)
            QVERIFY2(s.respuestaAnteriorMs >= 0 || &s == &global.salidas.first(), qPrintable(s.peticion.Texto()));
        QVERIFY(!b.p->cadena.global);
    }

    // Un botón que arrancaría otra lectura, pulsado durante la pausa, no se
    // atiende: solo sale el paso en curso.
    void pulsarEnPausaNoArrancaOtraLectura()
    {
        Banco b;
        b.ConectaAutorizada(QStringLiteral("QRL-LAN1"));
        QVERIFY(b.p->Pulsa(QStringLiteral("Button11")));
        b.Responde(QStringLiteral("013"), QStringLiteral("pool.ntp.org"));
        b.Nuevas();
        QVERIFY(b.p->pausa.EnPausa());
        QVERIFY(b.p->Pulsa(QStringLiteral("Button9")));
        QVERIFY(b.Nuevas().isEmpty());
        TerminaPausa(b);
        QCOMPARE(Textos(b.Nuevas()), QStringList{"R014"});
    }
};

QTEST_GUILESS_MAIN(TstOrdenesEnPausa)
#include "tst_ordenes_en_pausa.moc"

// placa-simulada: una placa comunicadora de mentira para formar instaladores
// y para las pruebas. --help lista las opciones.
#include <QCoreApplication>
#include <cstdio>

#include "base/Ajustes.h"
#include "base/Senales.h"
#include "base/TextoImprimible.h"
#include "sim/OpcionesPlaca.h"
#include "sim/PlacaSimulada.h"
#include "sim/RegistroPlaca.h"

namespace {
// Un error de uso sale con 1, como en quorel y programador-quorel.
enum Salida { Bien = 0, ErrorDeUso = 1, Fallo = 2 };  // Fallo: no arrancó o no pudo conectarse

// Como quorel: lo que viene de las opciones o de un archivo sale escrito, sin
// controles que la terminal interprete.
void Imprime(FILE* f, const QString& texto)
{
    std::fputs(TextoImprimible(texto).toLocal8Bit().constData(), f);
    std::fflush(f);
}
}

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("placa-simulada"));

    InformeAjustes informe;
    const Ajustes ajustes = Ajustes::DelUsuario(&informe);
    OpcionesPlaca opciones;
    QString mensaje;
    const ResultadoOpciones resultado = AnalizaOpciones(QCoreApplication::arguments(), ajustes, &opciones, &mensaje);
    switch (resultado) {
    case ResultadoOpciones::Ayuda:
    case ResultadoOpciones::Version:
        Imprime(stdout, mensaje);
        return Bien;
    case ResultadoOpciones::Error:
    case ResultadoOpciones::Seguir:
        break;
    }
    // Como quorel: un archivo de ajustes que no se pudo leer detiene todo (con
    // los valores por omisión la placa llamaría a otro puerto), y un valor que
    // no sirve se avisa.
    for (const QString& problema : std::as_const(informe.problemas))
        Imprime(stderr, QStringLiteral("placa-simulada: %1\n").arg(problema));
    if (informe.ilegible)
        return ErrorDeUso;
    if (resultado == ResultadoOpciones::Error) {
        Imprime(stderr, QStringLiteral("placa-simulada: %1\n(--help para ver las opciones)\n").arg(mensaje));
        return ErrorDeUso;
    }

    RegistroPlaca registro;
    if (!registro.Abre(opciones.registro, &mensaje)) {
        Imprime(stderr, QStringLiteral("placa-simulada: %1\n").arg(mensaje));
        return ErrorDeUso;
    }

    PlacaSimulada placa(opciones, ajustes);
    QObject::connect(&placa, &PlacaSimulada::registro, &app, [&registro](const QString& l) { registro.Escribe(l); });

    SenalesTerminacion senales;
    senales.Instala();
    QObject::connect(&senales, &SenalesTerminacion::recibida, &app, [&](int senal) {
        registro.Escribe(QStringLiteral("señal %1: se apaga").arg(senal));
        placa.Detiene();
        app.exit(Bien);
    });
    QObject::connect(&placa, &PlacaSimulada::terminada, &app, [&] {
        placa.Detiene();
        app.exit(Bien);
    });
    // Sin escucha UDP no queda nada que esperar tras rendirse.
    QObject::connect(&placa, &PlacaSimulada::rendida, &app, [&] {
        if (opciones.escuchaUdp)
            return;
        placa.Detiene();
        app.exit(Fallo);
    });

    if (!placa.Arranca()) {
        Imprime(stderr, QStringLiteral("placa-simulada: %1\n").arg(placa.Error()));
        return Fallo;
    }
    const int codigo = app.exec();
    placa.Detiene();
    return codigo;
}

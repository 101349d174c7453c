// placa-simulada: una placa comunicadora de mentira para formar instaladores
// y para las pruebas. --help lista las opciones.
#include <QCoreApplication>
#include <cstdio>

#include "base/Ajustes.h"
#include "base/Senales.h"
#include "sim/OpcionesPlaca.h"
#include "sim/PlacaSimulada.h"
#include "sim/RegistroPlaca.h"

namespace {
// Un error de uso sale con 1, como en quorel y programador-quorel.
enum Salida { Bien = 0, ErrorDeUso = 1, Fallo = 2 };  // Fallo: no arrancó o no pudo conectarse

void Imprime(FILE* f, const QString& texto)
{
    std::fputs(texto.toLocal8Bit().constData(), f);
    std::fflush(f);
}
}

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("placa-simulada"));

    const Ajustes ajustes = Ajustes::DelUsuario();
    OpcionesPlaca opciones;
    QString mensaje;
    switch (AnalizaOpciones(QCoreApplication::arguments(), ajustes, &opciones, &mensaje)) {
    case ResultadoOpciones::Ayuda:
    case ResultadoOpciones::Version:
        Imprime(stdout, mensaje);
        return Bien;
    case ResultadoOpciones::Error:
        Imprime(stderr, QStringLiteral("placa-simulada: %1\n(--help para ver las opciones)\n").arg(mensaje));
        return ErrorDeUso;
    case ResultadoOpciones::Seguir:
        break;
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

#pragma once
// Un programa del proyecto (quorel, placa-simulada) lanzado por una prueba
// como lo lanzaría un usuario: su entorno, su carpeta de trabajo, y lo que
// escribió y con qué código terminó.
#include <QProcess>
#include <QString>
#include <QStringList>
#include <memory>
#include <vector>

struct Resultado {
    int codigo = -1;  // -2: terminó por una señal
    QString salida;
    QString errores;
    QString Todo() const { return QStringLiteral("salida:\n") + salida + QStringLiteral("\nerrores:\n") + errores; }
};

struct Ejecucion {
    QString programa;
    QStringList argumentos;
    QProcessEnvironment entorno = QProcessEnvironment::systemEnvironment();
    QString carpeta;
    // Con envoltorio, el programa corre dentro de ese otro (unshare...).
    QStringList envoltorio;
    // Sin terminal: nada se puede teclear.
    bool sinEntrada = false;
    int plazoMs = 60000;
};

// quorel (QUOREL_CLI) con esos argumentos, ese entorno y en esa carpeta.
Ejecucion EjecucionQuorel(const QStringList& argumentos, const QProcessEnvironment& entorno, const QString& carpeta);

// Lo lanza sin esperar a que termine.
void LanzaPrograma(QProcess& q, const Ejecucion& e);
// Espera a que termine (o lo mata al acabar el plazo) y recoge lo que escribió.
Resultado RecogePrograma(QProcess& q, int plazoMs = 60000);
// Las dos cosas.
Resultado EjecutaPrograma(const Ejecucion& e);

// Un puerto TCP de loopback que ahora está libre.
quint16 PuertoTcpLibre();

// Las placas simuladas (QUOREL_PLACA_SIMULADA) que lanza una prueba; al
// destruirse termina las que sigan en marcha.
class PlacasSimuladas {
public:
    PlacasSimuladas() = default;
    PlacasSimuladas(const PlacasSimuladas&) = delete;
    PlacasSimuladas& operator=(const PlacasSimuladas&) = delete;
    ~PlacasSimuladas();
    // Su salida de errores va a la de la prueba.
    QProcess* Lanza(const QStringList& argumentos, const QProcessEnvironment& entorno = QProcessEnvironment::systemEnvironment());
    int Cuantas() const { return int(placas_.size()); }
    // true si todas terminaron dentro de ms cada una.
    bool EsperaTodas(int ms);

private:
    std::vector<std::unique_ptr<QProcess>> placas_;
};

#define VERIFICA_SALIDA(r, esperado)                                                                                             \
    QVERIFY2((r).codigo == (esperado),                                                                                           \
             qPrintable(QStringLiteral("código %1, esperado %2\n").arg((r).codigo).arg(esperado) + (r).Todo()))

#pragma once
// Las órdenes de una sola placa: leer, programar, fabrica y wifi. Escucha,
// hace llegar la placa (búsqueda y orden para su MAC, orden para cualquiera o
// solo escuchar), la atiende con una SesionPlaca y da el resultado.
#include <QEventLoop>
#include <QHash>
#include <QList>
#include <QObject>
#include <QStringList>
#include <memory>

#include "base/Ajustes.h"
#include "base/Planificador.h"
#include "cli/Opciones.h"
#include "cli/VistaConsola.h"
#include "link/ServidorEnlace.h"
#include "motor/Programador.h"

class AvanceConsola;
class Historial;
class SesionPlaca;

class OrdenPlaca : public QObject, public OyenteEnlace {
    Q_OBJECT
public:
    OrdenPlaca(const Opciones& o, const Ajustes& delUsuario);
    ~OrdenPlaca() override;

    // Corre la orden hasta el final; el código de salida.
    int Ejecuta();

    // OyenteEnlace: la primera placa va al Programador; las que lleguen
    // mientras tanto esperan su turno (la primera puede no ser la pedida).
    void AlConectar(ConexionPlaca* conexion) override;
    void AlRecibirLinea(ConexionPlaca* conexion, const QString& linea) override;
    void AlDesconectar(ConexionPlaca* conexion) override;

private:
    int Falla(int codigo, const QString& mensaje);
    bool HaceLlegar(const QString& red);
    void TrasBusqueda(const QString& red);
    void IniciaPlazo(qint64 ms);
    void VencePlazo();
    // Lo conectado no era (la placa pedida, o una placa): se cierra y se
    // sigue con la siguiente en espera, o esperando.
    void SigueEsperando();
    void DaTurno();
    void MuestraResultado();
    // Lo que diría la programación al empezar con lo leído del archivo; vacío
    // si arrancaría.
    QString MotivoArchivoNoPrograma(const Formulario& leido) const;
    // Un dato de la placa en una sola línea, para el resultado en texto.
    QString Valor(const QString& dato) const;

    Opciones o_;
    Ajustes ajustes_;
    PlanificadorReal reloj_;
    VistaConsola vista_;
    Programador p_;
    ServidorEnlace servidor_;
    std::unique_ptr<SesionPlaca> sesion_;
    std::unique_ptr<AvanceConsola> avance_;
    std::unique_ptr<Historial> historial_;
    ConexionPlaca* actual_ = nullptr;
    QList<ConexionPlaca*> enEspera_;
    QHash<ConexionPlaca*, QStringList> lineasEnEspera_;
    Temporizador plazo_;
    qint64 limite_ = 0;
    bool buscando_ = false;
    QEventLoop bucle_;
};

int EjecutaOrdenPlaca(const Opciones& o, const Ajustes& ajustes);

#pragma once
// Programación por lotes: un único servidor escucha a todas las placas y cada
// conexión tiene su propio Programador (su propio motor, con sus cadenas,
// pausas y confirmaciones), que la identifica, busca su MAC en el plan, carga
// su archivo y hace la programación global. Las placas avanzan a la vez.
#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>
#include <functional>
#include <map>
#include <memory>
#include <optional>

#include "base/Ajustes.h"
#include "base/Formulario.h"
#include "link/ServidorEnlace.h"
#include "lote/CodigoSalida.h"
#include "lote/PlanLote.h"
#include "lote/SesionPlaca.h"
#include "lote/VistaSesion.h"

class Historial;
class Planificador;
class Programador;

// Por dónde va cada placa del plan.
enum class FaseFila { Esperando, Identificando, Programando, Hecha, Fallida };

struct ResultadoLote {
    QString mac;
    QString modelo;
    QString archivo;
    int codigo = SalidaSinPlaca;
    QString mensaje;
    qint64 ms = -1;  // de la conexión al final; -1 si no se conectó
    bool terminado = false;
    bool enCurso = false;
    FaseFila fase = FaseFila::Esperando;
    int avance = 0;  // de la programación, 0..100
    // Columnas del plan con valor en esta fila que su modelo no tiene (una
    // cuenta de partición en una placa sin bus de datos): no se programaron.
    QStringList sinEfecto;
    // "Columnas que no se aplican al modelo QRL-LAN1: BUS/CTAP2."; vacía si
    // no hay ninguna.
    QString NotaSinEfecto() const;
    // "Programada", con la nota si la hay.
    QString TextoProgramada() const;
};

// Las columnas de la fila con valor cuyo parámetro no existe en ese modelo.
QStringList ColumnasSinEfecto(const FilaPlan& fila, const QString& modelo);

class Lote : public QObject, public OyenteEnlace {
    Q_OBJECT
public:
    struct Config {
        Llegada llegada = Llegada::Ninguna;  // Ninguna: una orden por MAC
        QString red;                         // dirección del PC en las órdenes
        std::optional<QString> codigo;
        bool si = false;
        bool verboso = false;
        bool mudo = false;  // nada a la salida (bancos)
        int esperaRespuestaMs = 10000;
        bool verificar = false;          // cada placa se lee y compara después
        bool soloDiferencias = false;    // cada placa se lee antes y recibe solo lo que difiere
        Historial* historial = nullptr;  // dónde se anota lo hecho con cada placa
        // Lo que dice el lote ("Esperando 3 placa(s)...") y lo que dice cada
        // placa, con su prefijo "[MAC] ".
        std::function<void(const QString& texto)> aviso;
        VistaSesion::Salida salidaPlacas;
    };

    Lote(PlanLote plan, Ajustes ajustes, Planificador& reloj, Config config, QObject* padre = nullptr);
    ~Lote() override;

    bool Escucha(QString* error);
    quint16 Puerto() const { return servidor_.Puerto(); }
    // Manda las órdenes de conexión y arranca la espera; false si no salieron.
    bool Inicia(QString* error);

    // Para todo: las placas a medias se desconectan (pueden quedar
    // programadas en parte) y las que faltan ya no se esperan.
    void Detiene();

    bool EstaTerminado() const { return terminado_; }
    const PlanLote& Plan() const { return plan_; }
    // 0 si todas salieron bien; si no, el de la primera del plan que falló.
    int Codigo() const;
    const QList<ResultadoLote>& Resultados() const { return resultados_; }

    // OyenteEnlace
    void AlConectar(ConexionPlaca* conexion) override;
    void AlRecibirLinea(ConexionPlaca* conexion, const QString& linea) override;
    void AlDesconectar(ConexionPlaca* conexion) override;

signals:
    // La fase, el avance o el resultado de esa fila cambió.
    void FilaCambiada(int fila);
    void Terminado();

private:
    struct Motor;
    void Habla(const QString& texto);
    ConfiguracionLote ConfiguracionDe(Motor* m, const QString& mac, QString* motivo);
    void AlCambiarCampo(Motor* m, const QString& control, Propiedad propiedad);
    void AlDescartar(Motor* m, const QString& aviso);
    void NombraPorMac(Motor* m, const QString& mac);
    void PonCodigoDeFila(Motor* m, const FilaPlan& fila);
    void PonFase(int fila, FaseFila fase);
    void AlTerminarMotor(Motor* m);
    void Retira(ConexionPlaca* conexion);
    void VencePlazo();
    void Revisa();
    void Termina();

    PlanLote plan_;
    Ajustes ajustes_;
    Planificador& reloj_;
    Config config_;
    ServidorEnlace servidor_;
    QList<ResultadoLote> resultados_;
    std::map<ConexionPlaca*, std::unique_ptr<Motor>> motores_;
    std::vector<std::unique_ptr<Motor>> retirados_;
    int plazo_ = 0;
    bool plazoVencido_ = false;
    bool detenido_ = false;
    bool terminado_ = false;
};

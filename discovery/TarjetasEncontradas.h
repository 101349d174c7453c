#pragma once
// Placas que contestaron a la búsqueda: una fila por MAC, en orden de llegada,
// con la fila elegida. La ventana de búsqueda la muestra tal cual (LVTarjetas);
// la línea de órdenes y las pruebas la leen sin ventana.
#include <QAbstractTableModel>
#include <QHash>
#include <QList>
#include <QString>

struct TarjetaEncontrada {
    QString Marca;  // "✔" si ya se le escribió algo en esta sesión
    QString MAC;
    QString Modelo;
    QString Firmware;
    QString Serie;
    QString IP;
    QString RedPC;  // por qué red del PC llegó la respuesta: "192.168.1.10 (wlan0)"
};

class TarjetasEncontradas : public QAbstractTableModel {
    Q_OBJECT
public:
    enum Columna { ColMarca, ColMac, ColModelo, ColFirmware, ColSerie, ColIp, ColRedPc, NumColumnas };

    // Una LAN de verdad no llega ni de lejos; el tope solo frena a quien
    // inunda el puerto con MACs inventadas.
    static constexpr int MAX_TARJETAS = 10000;

    explicit TarjetasEncontradas(QObject* padre = nullptr);

    void Vacia();
    // Alta o actualización en su sitio de la fila de esa MAC; solo avisa de
    // las celdas que cambian. Devuelve la fila, o -1 si la lista está llena.
    int Actualiza(const TarjetaEncontrada& t);
    int Busca(const QString& MAC) const { return indice_.value(MAC, -1); }
    int Cuenta() const { return int(filas_.size()); }

    // Altas en tanda: entre AbreTanda y CierraTanda las filas nuevas ya están
    // en la lista (Busca, Cuenta y Fila las ven) pero la vista se entera de
    // todas juntas al cerrar, con un solo aviso. Con miles de respuestas
    // seguidas, un aviso por fila hace que la vista recoloque la lista entera
    // miles de veces.
    void AbreTanda() { enTanda_ = true; }
    void CierraTanda();
    bool EnTanda() const { return enTanda_; }
    const TarjetaEncontrada& Fila(int fila) const { return filas_.at(fila); }

    // Fila elegida por el usuario (o la primera al llegar la primera respuesta); -1 ninguna.
    int Seleccion() const { return seleccion_; }
    void PonSeleccion(int fila);

    static QString Titulo(int columna);
    static int Ancho(int columna);

    // QAbstractTableModel
    int rowCount(const QModelIndex& padre = {}) const override;
    int columnCount(const QModelIndex& padre = {}) const override;
    QVariant data(const QModelIndex& indice, int rol = Qt::DisplayRole) const override;
    QVariant headerData(int seccion, Qt::Orientation orientacion, int rol = Qt::DisplayRole) const override;

signals:
    void SeleccionCambiada(int fila);

private:
    static QString Celda(const TarjetaEncontrada& t, int columna);
    QList<TarjetaEncontrada> filas_;
    QHash<QString, int> indice_;
    int seleccion_ = -1;
    int visibles_ = 0;  // las filas de las que la vista ya sabe
    bool enTanda_ = false;
};

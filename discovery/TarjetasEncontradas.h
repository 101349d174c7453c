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
};

class TarjetasEncontradas : public QAbstractTableModel {
    Q_OBJECT
public:
    enum Columna { ColMarca, ColMac, ColModelo, ColFirmware, ColSerie, ColIp, NumColumnas };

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
};

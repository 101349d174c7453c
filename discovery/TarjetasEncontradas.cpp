/*
 * Holds the boards that answered as a table model, one row per MAC, in a list with a MAC-to-row
 * hash beside it. Actualiza adds or updates rows. Inside a batch, new rows go into filas_ while
 * rowCount still reports only visibles_, so the view learns of them all at once in CierraTanda.
 * Vacia resets everything and then clears the selection; PonSeleccion emits only on a real change.
 */
#include "discovery/TarjetasEncontradas.h"

namespace {
struct DefColumna {
    const char* titulo;
    int ancho;
};
// Títulos y anchos de LVTarjetas, de izquierda a derecha.
const DefColumna kColumnas[TarjetasEncontradas::NumColumnas] = {
    {"\u2714", 30}, {"MAC", 130}, {"Modelo", 120}, {"Firmware", 80}, {"Serie", 100}, {"IP", 115}, {"Red del PC", 170},
};
}

TarjetasEncontradas::TarjetasEncontradas(QObject* padre) : QAbstractTableModel(padre) {}

void TarjetasEncontradas::Vacia()
{
    // With no rows and no selection there is nothing to reset, so the view is not reset or
    // repainted.
    if (filas_.isEmpty() && seleccion_ < 0)
        return;
    beginResetModel();
    filas_.clear();
    indice_.clear();
    visibles_ = 0;
    endResetModel();
    // This runs after the reset, so listeners see the selection drop to -1 once the rows are
    // already gone.
    PonSeleccion(-1);
}

QString TarjetasEncontradas::Celda(const TarjetaEncontrada& t, int columna)
{
    switch (columna) {
    case ColMarca:
        return t.Marca;
    case ColMac:
        return t.MAC;
    case ColModelo:
        return t.Modelo;
    case ColFirmware:
        return t.Firmware;
    case ColSerie:
        return t.Serie;
    case ColIp:
        return t.IP;
    case ColRedPc:
        return t.RedPC;
    default:
        return {};
    }
}

int TarjetasEncontradas::Actualiza(const TarjetaEncontrada& t)
{
    int fila = Busca(t.MAC);
    if (fila < 0) {
        // Only new MACs hit the cap; an existing MAC still updates when the list is full.
        if (filas_.size() >= MAX_TARJETAS)
            return -1;
        fila = int(filas_.size());
        TarjetaEncontrada nueva = t;
        // In a batch the row is stored without telling the view, and visibles_ lags behind until
        // CierraTanda.
        if (!enTanda_)
            beginInsertRows({}, fila, fila);
        filas_.append(nueva);
        indice_.insert(t.MAC, fila);
        if (!enTanda_) {
            visibles_ = int(filas_.size());
            endInsertRows();
        }
        return fila;
    }
    // Una respuesta repetida no toca nada: sin repintado.
    TarjetaEncontrada& f = filas_[fila];
    // Holds the leftmost and rightmost changed columns, because pon is called in column order. If
    // only Firmware and IP change, one dataChanged covers columns 3 to 5, including Serie.
    int primera = -1, ultima = -1;
    auto pon = [&](QString& campo, const QString& valor, int columna) {
        if (campo == valor)
            return;
        campo = valor;
        if (primera < 0)
            primera = columna;
        ultima = columna;
    };
    pon(f.Marca, t.Marca, ColMarca);
    pon(f.Modelo, t.Modelo, ColModelo);
    pon(f.Firmware, t.Firmware, ColFirmware);
    pon(f.Serie, t.Serie, ColSerie);
    pon(f.IP, t.IP, ColIp);
    pon(f.RedPC, t.RedPC, ColRedPc);
    // Rows still hidden by an open batch emit nothing, since the view hears of them as inserts
    // instead.
    if (primera >= 0 && fila < visibles_)
        emit dataChanged(index(fila, primera), index(fila, ultima), {Qt::DisplayRole});
    return fila;
}

void TarjetasEncontradas::CierraTanda()
{
    enTanda_ = false;
    // Example: with visibles_ at 2 and five stored rows, one insert announces rows 2 to 4.
    if (visibles_ == filas_.size())
        return;
    beginInsertRows({}, visibles_, int(filas_.size()) - 1);
    visibles_ = int(filas_.size());
    endInsertRows();
}

void TarjetasEncontradas::PonSeleccion(int fila)
{
    // Any out-of-range row means no selection.
    if (fila < -1 || fila >= filas_.size())
        fila = -1;
    if (fila == seleccion_)
        return;
    seleccion_ = fila;
    emit SeleccionCambiada(fila);
}

QString TarjetasEncontradas::Titulo(int columna)
{
    return columna >= 0 && columna < NumColumnas ? QString::fromUtf8(kColumnas[columna].titulo) : QString();
}

int TarjetasEncontradas::Ancho(int columna) { return columna >= 0 && columna < NumColumnas ? kColumnas[columna].ancho : 0; }

int TarjetasEncontradas::rowCount(const QModelIndex& padre) const { return padre.isValid() ? 0 : visibles_; }

int TarjetasEncontradas::columnCount(const QModelIndex& padre) const { return padre.isValid() ? 0 : NumColumnas; }

QVariant TarjetasEncontradas::data(const QModelIndex& indice, int rol) const
{
    // Rows stored during an open batch stay invisible here until CierraTanda.
    if (!indice.isValid() || indice.row() >= visibles_ || rol != Qt::DisplayRole)
        return {};
    return Celda(filas_.at(indice.row()), indice.column());
}

QVariant TarjetasEncontradas::headerData(int seccion, Qt::Orientation orientacion, int rol) const
{
    if (orientacion != Qt::Horizontal || rol != Qt::DisplayRole)
        return {};
    return Titulo(seccion);
}

/*
 * A two-column grid of the WiFi networks held in p_.wifi, with the SSID as text on the left and
 * the signal level as an icon on the right. A custom delegate paints every cell, taking the icons
 * from iconos_. The constructor sets up the grid, fills it from p_.wifi->Redes() and refills it
 * whenever RedesWifi emits RedesCambiadas. A click or Return/Enter hands currentRow() back to
 * UpdateSSIDFromSelectedRow, so the row order must follow the order of Redes().
 */
#include "app/RejillaWifi.h"

#include <QHeaderView>
#include <QKeyEvent>
#include <QPainter>
#include <QStyledItemDelegate>

#include "base/Controles.h"
#include "motor/Programador.h"
#include "tabs/RedesWifi.h"

namespace {

constexpr int kColumnaSsid = 0;
constexpr int kColumnaSenal = 1;
constexpr int kAltoFila = 30;

// StringGrid1DrawCell: toda la celda se pinta aquí, sin el dibujo del estilo.
class DibujoCeldaWifi : public QStyledItemDelegate {
public:
    DibujoCeldaWifi(const IconosWifi& iconos, QObject* padre) : QStyledItemDelegate(padre), iconos_(iconos) {}

    // The background is the highlight colour for the selected row and white otherwise. In the
    // signal column, the text is read as a base-10 integer: "3" draws icon 3, while "" or "abc"
    // becomes -1. A level with no icon gets plain white even on the selected row, so that cell
    // shows no highlight.
    void paint(QPainter* pintor, const QStyleOptionViewItem& opcion, const QModelIndex& indice) const override
    {
        const QRect celda = opcion.rect;
        const bool seleccionada = opcion.state.testFlag(QStyle::State_Selected);
        const QColor fondo = seleccionada ? ColorRejillaWifi::Resaltado : QColor(Qt::white);
        const QString texto = indice.data(Qt::DisplayRole).toString();

        pintor->save();
        pintor->setClipRect(celda);
        if (indice.column() == kColumnaSenal) {
            bool esNumero = false;
            int nivel = texto.toInt(&esNumero, 10);
            if (!esNumero)
                nivel = -1;
            if (iconos_.Existe(nivel)) {
                const QPixmap& icono = iconos_.Icono(nivel);
                pintor->fillRect(celda, fondo);
                // Centres the icon in the cell. For example, a 120-pixel-wide cell and a 32-pixel
                // icon give x = left + 44.
                const int x = celda.left() + (celda.width() - icono.width()) / 2;
                const int y = celda.top() + (celda.height() - icono.height()) / 2;
                pintor->drawPixmap(x, y, icono);
            } else {
                // Un nivel fuera de 0..5 se ve como celda vacía.
                pintor->fillRect(celda, Qt::white);
            }
        } else {
            pintor->fillRect(celda, fondo);
            pintor->setPen(Qt::black);
            pintor->setFont(opcion.font);
            // The text is inset 4 px from the left and 6 px from the top and aligned to the top
            // rather than centred vertically. It is clipped to one line by the clip rectangle set
            // above.
            pintor->drawText(QRect(celda.left() + 4, celda.top() + 6, celda.width() - 4, celda.height() - 6),
                             Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine, texto);
        }
        // A pen width of 0 gives a cosmetic one-pixel line. Because setShowGrid(false) turns off
        // the view's own grid, each cell draws its own right and bottom lines.
        pintor->setPen(QPen(ColorRejillaWifi::Linea, 0));
        // The last row skips its bottom line, so the grid has no closing line under the final row.
        const bool ultimaFila = indice.row() == indice.model()->rowCount(indice.parent()) - 1;
        if (!ultimaFila)
            pintor->drawLine(celda.left(), celda.bottom(), celda.right(), celda.bottom());
        pintor->drawLine(celda.right(), celda.top(), celda.right(), celda.bottom());
        // Restoring the painter undoes the clip, pen and font, so the next cell starts from the
        // view's state.
        pintor->restore();
    }

private:
    // This is a reference to the grid's iconos_. The delegate is parented to the grid, so it is
    // destroyed along with the icons it reads.
    const IconosWifi& iconos_;
};

}  // namespace

RejillaWifi::RejillaWifi(Programador& p, QWidget* padre, const QString& carpetaIconos)
    : QTableWidget(padre), p_(p), iconos_(carpetaIconos)
{
    setObjectName(Control::RejillaRedes);
    ConfigurarStringGrid();
    // Using this as the context object disconnects the lambda when the grid is destroyed, even if
    // p_.wifi lives on.
    connect(p_.wifi.get(), &RedesWifi::RedesCambiadas, this, [this] { DisplayNetworksInGrid(p_.wifi->Redes()); });
    // StringGrid1Click
    connect(this, &QTableWidget::cellClicked, this, [this](int, int) { p_.wifi->UpdateSSIDFromSelectedRow(currentRow()); });
    DisplayNetworksInGrid(p_.wifi->Redes());
}

void RejillaWifi::ConfigurarStringGrid()
{
    setColumnCount(2);
    // Starts with one row, the same minimum that DisplayNetworksInGrid keeps.
    setRowCount(1);
    horizontalHeader()->hide();
    verticalHeader()->hide();
    horizontalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    verticalHeader()->setDefaultSectionSize(kAltoFila);
    verticalHeader()->setMinimumSectionSize(1);
    setColumnWidth(kColumnaSsid, 200);
    setColumnWidth(kColumnaSenal, 120);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::SingleSelection);
    // Cells can't be edited, so a click only selects and triggers the SSID choice.
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setShowGrid(false);
    setWordWrap(false);
    // The grid owns the delegate through its parent.
    setItemDelegate(new DibujoCeldaWifi(iconos_, this));
}

void RejillaWifi::DisplayNetworksInGrid(const QList<RedWifi>& redes)
{
    // An empty list still gets one blank row. For example, 0 networks give 1 row of two empty
    // cells, and 3 networks give 3 rows.
    const int filas = std::max<qsizetype>(1, redes.size());
    // clearContents deletes the old items before the rows are resized and refilled.
    clearContents();
    setRowCount(filas);
    for (int fila = 0; fila < filas; ++fila) {
        const bool hayRed = fila < redes.size();
        for (int columna = 0; columna < 2; ++columna) {
            QString texto;
            if (hayRed)
                texto = columna == kColumnaSsid ? redes.at(fila).ssid : QString::number(redes.at(fila).nivel);
            auto* celda = new QTableWidgetItem(texto);
            // These flags leave out ItemIsEditable, which keeps each item read-only as well.
            celda->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
            setItem(fila, columna, celda);
        }
        setRowHeight(fila, kAltoFila);
    }
    // Como en una rejilla de la ventana, siempre hay una fila actual.
    if (currentRow() < 0 || currentRow() >= filas)
        setCurrentCell(0, 0);
    // Forces a repaint so every row is redrawn by the delegate with the new data.
    viewport()->update();
}

// Any other key goes to QTableWidget, so the arrow keys still move the current row that
// Return/Enter uses.
void RejillaWifi::keyPressEvent(QKeyEvent* evento)
{
    // StringGrid1KeyPress: Intro elige la red y no sigue su camino.
    if (evento->key() == Qt::Key_Return || evento->key() == Qt::Key_Enter) {
        p_.wifi->UpdateSSIDFromSelectedRow(currentRow());
        evento->accept();
        return;
    }
    QTableWidget::keyPressEvent(evento);
}

#pragma once

#include "features/inventario/services/recepcion_lineas.h"

#include <QAbstractTableModel>
#include <QStyledItemDelegate>
#include <QTableView>

// The reception's lines as the grid's rows, newest first. Every change of the lines goes
// through here, so the grid and the totals follow at once; while locked nothing changes.
class RecepcionLineasModelo : public QAbstractTableModel {
    Q_OBJECT
public:
    enum Columna { Numero, Clave, Descripcion, Stock, Cantidad, NuevoStock, Costo, Subtotal, Quitar, kColumnas };
    static constexpr int kAnchos[kColumnas] = {36, 110, 0, 90, 140, 110, 130, 110, 44};

    explicit RecepcionLineasModelo(QObject *parent = nullptr);

    const LineasRecepcion &lineas() const { return m_lineas; }
    const ItemRecepcion &item(int fila) const { return m_lineas.items().at(fila); }
    // Locked: the grid is read-only and no line is added, changed or removed.
    void setBloqueado(bool bloqueado);
    bool bloqueado() const { return m_bloqueado; }

    // False, with nothing done, while locked.
    bool agregarOIncrementar(const ProductoRecepcion &producto, double cantidad, std::optional<double> costo,
                             LineasRecepcion::Cambio *cambio = nullptr);
    // A purchase file's rows in one change of the grid. False, with nothing done, while locked.
    bool agregarLote(const QList<AgregadoRecepcion> &agregados);
    bool mas(int fila);
    bool menos(int fila);
    bool quitar(int fila);
    // Empties the list, locked or not.
    void vaciar();

    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    bool setData(const QModelIndex &index, const QVariant &value, int role) override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

Q_SIGNALS:
    // Any change of the lines: the totals, the card and the bar follow.
    void cambiaron();

private:
    void filaCambio(int fila);

    LineasRecepcion m_lineas;
    bool m_bloqueado = false;
};

// Paints a row's cells (no widget per row) and opens a number field only for the cell
// being edited; the minus, plus and bin are painted and answered here.
class RecepcionLineasDelegado : public QStyledItemDelegate {
    Q_OBJECT
public:
    static constexpr int kAlto = 56;

    using QStyledItemDelegate::QStyledItemDelegate;

    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override;
    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override;
    QWidget *createEditor(QWidget *parent, const QStyleOptionViewItem &option, const QModelIndex &index) const override;
    void setEditorData(QWidget *editor, const QModelIndex &index) const override;
    void setModelData(QWidget *editor, QAbstractItemModel *model, const QModelIndex &index) const override;
    void updateEditorGeometry(QWidget *editor, const QStyleOptionViewItem &option,
                              const QModelIndex &index) const override;

    // Where a cell's parts lie (tests click them).
    static QRect campo(const QRect &celda, int columna);
    static QRect botonMenos(const QRect &celda);
    static QRect botonMas(const QRect &celda);
    static QRect botonQuitar(const QRect &celda);
};

// The grid: a fixed title row and the lines below it, the description taking the width
// left. A click on a painted button or cell is answered here, also the first click after
// an edit of the same cell (the view itself would take that one as closing the editor).
class RejillaRecepcion : public QTableView {
    Q_OBJECT
public:
    RejillaRecepcion(RecepcionLineasModelo *modelo, QWidget *parent);

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;

private:
    enum class Parte { Nada, Menos, Mas, Quitar, Campo };
    Parte parteEn(const QPoint &punto, QModelIndex *index) const;

    RecepcionLineasModelo *m_modelo;
    Parte m_pulsada = Parte::Nada;
    QPersistentModelIndex m_indexPulsado;
};

#pragma once

#include <QAbstractTableModel>
#include <QStyledItemDelegate>

#include <vector>

class ValuacionInventario;

// The products in view as the wide table's rows (eleven columns) and the narrow list's
// cards; both read the valuation and the positions the screen holds.
class ValuacionModelo : public QAbstractTableModel {
    Q_OBJECT
public:
    ValuacionModelo(const ValuacionInventario &valuacion, const std::vector<int> &vista, QObject *parent = nullptr);

    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
    // Rows reach the views a part at a time as they scroll: a change of the rows in view
    // costs what the first part does, however many there are.
    bool canFetchMore(const QModelIndex &parent) const override;
    void fetchMore(const QModelIndex &parent) override;
    void refrescar();
    static constexpr int kParte = 200;

private:
    int m_entregadas = 0;
    const ValuacionInventario &m_valuacion;
    const std::vector<int> &m_vista;
};

// One cell of the wide table, painted from the product itself: the style's item drawing
// (and its style sheet pass) would cost more than the text on every repaint.
class ValuacionCeldaDelegado : public QStyledItemDelegate {
    Q_OBJECT
public:
    static constexpr int kMargen = 6;

    ValuacionCeldaDelegado(const ValuacionInventario &valuacion, const std::vector<int> &vista,
                           QObject *parent = nullptr);
    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override;

private:
    const ValuacionInventario &m_valuacion;
    const std::vector<int> &m_vista;
};

// One narrow card: code tag and description; category, location and stock; then cost,
// sale and profit columns.
class ValuacionTarjetaDelegado : public QStyledItemDelegate {
    Q_OBJECT
public:
    static constexpr int kAlto = 142;
    static constexpr int kSeparacion = 10;

    ValuacionTarjetaDelegado(const ValuacionInventario &valuacion, const std::vector<int> &vista,
                             QObject *parent = nullptr);
    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override;
    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override;

private:
    const ValuacionInventario &m_valuacion;
    const std::vector<int> &m_vista;
};

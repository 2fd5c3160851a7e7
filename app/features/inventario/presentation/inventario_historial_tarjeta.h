#pragma once

#include "core/database/inventario/historial_inventario.h"

#include <QAbstractListModel>
#include <QColor>
#include <QHash>
#include <QPixmap>
#include <QStyledItemDelegate>

#include <functional>

// What one card of the ledger view says.
struct TarjetaMovimiento {
    HistorialInventario::Clase clase = HistorialInventario::Clase::Entrada;
    QString titulo;   // the description, or "Producto"
    QString cifra;    // "+3", "0", "-2.5"
    bool cifraVerde = true;
    QString detalle;  // "Entrada / Ajuste • SKU: F-1 • Ajuste"
    QString referencia; // "Ref: VTA-1", empty when there is none
    QString stock;    // "Stock: 4 → 7"
    QString fecha;    // dd/MM/yyyy HH:mm, else the stored text
};
TarjetaMovimiento tarjetaMovimiento(const HistorialInventario::Movimiento &m);

// The ledger rows read so far; the view asks for more as it nears the end.
class HistorialModelo : public QAbstractListModel {
    Q_OBJECT
public:
    explicit HistorialModelo(QObject *parent = nullptr) : QAbstractListModel(parent) {}

    int rowCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    bool canFetchMore(const QModelIndex &parent) const override;
    void fetchMore(const QModelIndex &parent) override;

    const QList<HistorialInventario::Movimiento> &filas() const { return m_filas; }
    void poner(const QList<HistorialInventario::Movimiento> &filas, bool hayMas);
    void anexar(const QList<HistorialInventario::Movimiento> &filas, bool hayMas);
    bool hayMas() const { return m_hayMas; }
    // Reads the next page; set by the screen.
    std::function<void()> pedirMas;

private:
    QList<HistorialInventario::Movimiento> m_filas;
    bool m_hayMas = false;
};

// Paints one movement card: the kind's icon on its tint, the description and the badge of
// the difference, the kind, code and reason, the reference, the stock move and the date.
class HistorialDelegado : public QStyledItemDelegate {
    Q_OBJECT
public:
    static constexpr int kAnchoMaximo = 720;
    static constexpr int kSeparacion = 10;

    explicit HistorialDelegado(const HistorialModelo &modelo, QObject *parent = nullptr);

    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override;
    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override;
    static QColor color(HistorialInventario::Clase clase);

private:
    const HistorialModelo &m_modelo;
    QHash<int, QPixmap> m_iconos; // by kind, drawn once
};

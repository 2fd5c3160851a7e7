#pragma once

#include <QAbstractListModel>
#include <QColor>
#include <QPixmap>
#include <QStyledItemDelegate>

class MiniaturasProducto;
class ProductosListScreen;

// The shown products of the product list as a list model, read from the screen; the view
// draws only the cards in sight.
class ProductosListaModelo : public QAbstractListModel {
    Q_OBJECT
public:
    explicit ProductosListaModelo(const ProductosListScreen &pantalla, QObject *parent = nullptr);

    int rowCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    void refrescar();
    void fotoLista();

private:
    const ProductosListScreen &m_pantalla;
};

// Colours of a card's stock pill.
struct ColoresPastilla {
    QColor texto;
    QColor fondo;
};
ColoresPastilla coloresPastilla(double stock);

// Paints one product card: photo, description, code and location, compatibility, price
// and the stock pill. The whole card is one tap target.
class ProductosListaDelegado : public QStyledItemDelegate {
    Q_OBJECT
public:
    static constexpr int kAlto = 104;
    static constexpr int kSeparacion = 10;
    static constexpr int kLadoFoto = 54;
    static constexpr int kAnchoUbicacion = 85;

    ProductosListaDelegado(const ProductosListScreen &pantalla, MiniaturasProducto &miniaturas,
                           QObject *parent = nullptr);

    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override;
    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override;
    // The card inside an item of a list `anchoLista` wide: centred, at most 720 wide.
    static QRect rectTarjeta(const QRect &item, int anchoLista);

private:
    // The card's two glyphs, drawn once.
    QPixmap m_icono;
    QPixmap m_pin;
    const ProductosListScreen &m_pantalla;
    MiniaturasProducto &m_miniaturas;
};

#pragma once

#include <QAbstractListModel>
#include <QStyledItemDelegate>

class MiniaturasProducto;
class PosEstado;
struct ProductoPos;

// The shown products of the sale screen as a list model: one row per shown product, read
// from the state; the view builds only the cards in sight.
class PosCatalogoModelo : public QAbstractListModel {
    Q_OBJECT
public:
    explicit PosCatalogoModelo(const PosEstado &estado, QObject *parent = nullptr);

    int rowCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    ProductoPos producto(int fila) const;
    // After the state's shown products changed.
    void refrescar();
    // A thumbnail became ready: the cards that show it are drawn again.
    void fotoLista(const QString &referencia);

private:
    const PosEstado &m_estado;
};

// Draws a product card: thumbnail, code and stock chips, description, compatibility,
// price and the add button; a press on the button asks to add the product.
class PosCatalogoDelegado : public QStyledItemDelegate {
    Q_OBJECT
public:
    static constexpr int kAlto = 108;      // the card
    static constexpr int kSeparacion = 10; // between cards
    static constexpr int kLadoFoto = 50;
    static constexpr int kLadoBoton = 42;

    PosCatalogoDelegado(const PosEstado &estado, MiniaturasProducto &miniaturas, QObject *parent = nullptr);

    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override;
    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override;
    bool editorEvent(QEvent *event, QAbstractItemModel *model, const QStyleOptionViewItem &option,
                     const QModelIndex &index) override;

    // Where the add button of a card drawn in `celda` lies.
    static QRect rectBoton(const QRect &celda);
    // Where its thumbnail lies.
    static QRect rectFoto(const QRect &celda);

Q_SIGNALS:
    void agregar(int fila);
    void verFoto(int fila);

private:
    const PosEstado &m_estado;
    MiniaturasProducto &m_miniaturas;
};

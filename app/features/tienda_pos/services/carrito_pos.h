#pragma once

#include "database/ventas/venta_types.h"
#include "features/tienda_pos/services/pos_item.h"

#include <QList>
#include <QString>

#include <optional>

class CatalogoPos;
struct ProductoPos;

// The cart of the sale being rung up: its lines in order of addition, the stock policy's
// refusals and the amounts. The amounts come from the sale's one rule (VentaTotales), so
// the cart shows what the store will charge. In memory only.
class CarritoPos {
public:
    enum class Resultado { Agregado, Agotado, Insuficiente, Invalido };
    struct Agregar {
        Resultado resultado = Resultado::Agregado;
        QString mensaje; // the refusal's sentence; empty when added
    };

    // One piece of a catalogue product: raises its line or appends one at its price. In
    // strict mode a product without stock, or one whose line already holds all of it, is
    // refused; a price that is not a finite amount of at least 0 is always refused. A
    // refusal leaves the cart as it was.
    Agregar agregar(const ProductoPos &producto, bool permitirVentaSinStock);

    // Adds `paso` pieces to the line at `indice` (+1 or −1 from the views); a line that
    // falls below 1 piece goes. In strict mode raising a product line beyond the stock it
    // holds is refused: the sentence comes back and nothing changes. An index outside the
    // cart does nothing.
    QString modificarCantidad(qsizetype indice, int paso, bool permitirVentaSinStock);
    // The removed line; none for an index outside the cart.
    std::optional<PosItem> eliminar(qsizetype indice);
    void vaciar() { m_lineas.clear(); }

    // Lines of a linked document. Throws RechazoVenta, leaving the cart as it was, when a
    // quantity or price is not a finite amount of at least 0.
    void reemplazar(const QList<PosItem> &lineas);
    // Catalogue lines take their product's price again; service lines, lines whose product
    // is not in the catalogue and lines whose catalogue price is not a valid amount keep
    // theirs.
    void recalcularPrecios(const CatalogoPos &catalogo);

    const QList<PosItem> &lineas() const { return m_lineas; }
    bool vacio() const { return m_lineas.isEmpty(); }

    // The lines as the sale stores them.
    QList<LineaVenta> lineasVenta() const;
    static LineaVenta lineaVenta(const PosItem &item);
    // Subtotal, discount, the deposit of a linked order and total, in cents, by the sale's
    // rule. Throws RechazoVenta for a percentage outside 0..100.
    TotalesVenta totales(double porcentajeDescuento, qint64 anticipo = 0) const;

    // A quantity as the cashier reads it: "3", "2.7", "0.5".
    static QString textoCantidad(double cantidad);

private:
    QList<PosItem> m_lineas;
};

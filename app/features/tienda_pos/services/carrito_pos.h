#pragma once

#include "features/tienda_pos/services/pos_item.h"

#include <QList>
#include <QString>

class CatalogoPos;
struct ProductoPos;

// The cart of the sale being rung up: its lines in order of addition, the stock policy's
// refusals and the amounts, summed in cents. In memory only.
class CarritoPos {
public:
    enum class Resultado { Agregado, Agotado, Insuficiente };
    struct Agregar {
        Resultado resultado = Resultado::Agregado;
        QString mensaje; // the refusal's sentence; empty when added
    };

    // One piece of a catalogue product: raises its line or appends one at its price. In
    // strict mode a product without stock, or one whose line already holds all of it, is
    // refused and the cart does not change.
    Agregar agregar(const ProductoPos &producto, bool permitirVentaSinStock);
    void reemplazar(const QList<PosItem> &lineas) { m_lineas = lineas; }
    void vaciar() { m_lineas.clear(); }
    // Catalogue lines take their product's price again; service lines and lines whose
    // product is not in the catalogue keep theirs.
    void recalcularPrecios(const CatalogoPos &catalogo);

    const QList<PosItem> &lineas() const { return m_lineas; }
    bool vacio() const { return m_lineas.isEmpty(); }

    double totalArticulos() const;
    qint64 subtotalCentavos() const;
    qint64 descuentoCentavos(double porcentaje) const;
    qint64 totalCentavos(double porcentaje) const; // never below 0

    // A quantity as the cashier reads it: "3", "2.7", "0.5".
    static QString textoCantidad(double cantidad);

private:
    QList<PosItem> m_lineas;
};

#pragma once

#include <QString>

#include <optional>

// One line of the counter's cart.
struct PosItem {
    qint64 idProducto = 0; // 0 for a line without a catalogue product
    QString clave;
    QString descripcion;
    double precio = 0.0; // unit price in pesos
    // As the document or the cashier gives it: a linked line keeps 2.7 litres or half a
    // litre as they stand, so it is charged for what was used.
    double cantidad = 0.0;
    // Stock of the product when the line was made; kStockSinProducto for a linked line
    // whose product is not in the catalogue.
    double stock = 0.0;
    bool esServicio = false; // a labour or service line taken over from a quote or order
    std::optional<QString> foto;
    // A service order's line whose part the order already took out of stock: the sale
    // must not take it out again.
    bool descontadoInventario = false;

    static constexpr double kStockSinProducto = 9999.0;
};

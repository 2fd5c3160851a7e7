#pragma once

#include "database/row.h"

#include <QString>

#include <optional>

// A product's selling price: the first value above 0 of `preciodeventa`, `precio1`
// (or `precio_publico`), `precio2` (or `precio_taller`) and `precio3`; 0 when none is.
double precioVenta(const Row &producto);

// A product's prices as stored; none for NULL or a missing column.
struct PreciosProducto {
    std::optional<double> preciodeventa;
    std::optional<double> precio1;
    std::optional<double> precioPublico;
    std::optional<double> precio2;
    std::optional<double> precioTaller;
    std::optional<double> precio3;
};

// The counter's selling price: the first of `preciodeventa`, `precio1` and `precio2` above
// 0, where `precio1` falls back to `precio_publico` and `precio2` to `precio_taller` only
// when it is none (a stored 0 is a price of its own); else `precio3` as stored, 0 when none.
double precioMostrador(const PreciosProducto &precios);
double precioMostrador(const Row &producto);
// The same rule as an SQL expression over a `productos` row, for reads that take the price
// alone (one value per row instead of six); it must answer as precioMostrador does.
QString sqlPrecioMostrador();

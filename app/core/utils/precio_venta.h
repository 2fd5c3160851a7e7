#pragma once

#include "database/row.h"

// A product's selling price: the first value above 0 of `preciodeventa`, `precio1`
// (or `precio_publico`), `precio2` (or `precio_taller`) and `precio3`; 0 when none is.
double precioVenta(const Row &producto);

#pragma once

#include "database/row.h"

#include <QtGlobal>

// The money of a quote, one rule for the editor, the stored header and the detail: every
// line's amount is rounded to cents once and the sums are whole cents. A part line is one of
// type "refaccion" (or none), a labour line one of type "mano_obra"; any other type counts in
// no sum. Labour counts whole as profit: its cost is never subtracted.
struct TotalesCotizacion {
    qint64 subtotalRefacciones = 0; // cents
    qint64 costoRefacciones = 0;
    qint64 subtotalManoObra = 0;

    qint64 utilidadRefacciones() const { return subtotalRefacciones - costoRefacciones; }
    qint64 utilidadTotal() const { return utilidadRefacciones() + subtotalManoObra; }
    qint64 total() const { return subtotalRefacciones + subtotalManoObra; }
    // Total profit over total in percent; 0 for a total not above 0.
    double margen() const;

    // From line maps with `tipo`, `cantidad`, `precio_unitario` and `costo_unitario`.
    static TotalesCotizacion deLineas(const Rows &lineas);
    // The header columns a save stores, in pesos.
    Row columnas() const;

    enum class Clase { Refaccion, ManoObra, Otra };
    static Clase clase(const Row &linea);
    // A line's amount: its `importe` when stored, else quantity (1) × unit price (0), in cents.
    static qint64 importe(const Row &linea);
};

// What the quote detail shows: the sums of its stored lines, each falling back to the header's
// stored column when not above 0; the general total and the cost are the header's.
struct TotalesDetalleCotizacion {
    qint64 refacciones = 0;
    qint64 manoObra = 0;
    qint64 total = 0;
    qint64 costo = 0;
    // (total − cost) ÷ total × 100 when the total is above 0, else 0.
    double margen() const;

    static TotalesDetalleCotizacion de(const Row &cotizacion, const Rows &lineas);
};

#pragma once

// Pieces shared by the service-order and quote operations of DatabaseHelper.

#include "database/row.h"

#include <QString>

#include <functional>
#include <optional>

class Database;

namespace OrdenComun {

// Numbers read from a caller's map: absent or null gives the fallback; a value that is
// not a finite number throws DbError, so a bad map never reaches the stock ledger.
double numero(const Row &row, const QString &column, double fallback);
qint64 entero(const Row &row, const QString &column, qint64 fallback);
bool tieneValor(const Row &row, const QString &column);

// The customer's name for ledger notes; "Cliente" when there is none.
QString nombreCliente(Database &db, qint64 clienteId);

// A line that moves store stock: a part ("refaccion", any case; missing counts as one)
// of a product, with a quantity above 0, not ordered from a supplier.
bool tomaStock(const Row &linea, qint64 productoId, double cantidad);

// Inserts a new row under a folio: the caller's folio when it gave one, otherwise the
// next number; a UNIQUE conflict takes the next number and tries once more.
QString insertarConFolio(Database &db, const QString &table, const QString &prefix, const QString &pedido,
                         const std::function<void(const QString &folio)> &insertar);


// Money kept in cents, so a settled balance is exactly 0.
double centavos(double amount);

// The money of an order as its lines give it, in cents.
struct TotalesOrden {
    qint64 costoRefacciones = 0;
    qint64 ventaRefacciones = 0;
    qint64 manoObra = 0;
    qint64 total = 0;
    bool conProveedor = false;       // some line is ordered from a supplier
    bool esperandoProveedor = false; // some such line has not arrived yet
};

// The one rule of an order's totals: a "refaccion" line (any case; no kind counts as one)
// is a part, every other kind is labour; a line's amount is cantidad × precio_unitario
// (cost: × costo_unitario) in cents, a missing quantity counting 1 and a missing price 0.
// The lines' stored `importe` is not used.
TotalesOrden totalesDeLineas(const Rows &lineas);

// A line's amount as the totals count it, in pesos rounded to cents.
double importeDeLinea(const Row &linea);

// What the customer still owes: total − deposit and payments − the part moved to a
// credit account at a delivery on credit, never below 0, in cents.
double saldoPendiente(double total, double anticipo, double abonadoACredito);

// The order's row with `columnas`; throws NoEncontrado ("Orden no encontrada") when no
// order that is not deleted has that id.
Row ordenExistente(Database &db, qint64 ordenId, const QString &columnas);

} // namespace OrdenComun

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

// "<expresion> LIKE ? ESCAPE '\'" for a typed search text bound to SqlBusqueda::contiene():
// the value folded by SqlBusqueda::normalizada. LIKE itself ignores the case of ASCII
// letters, which is all the fold does to a value of plain ASCII text, so only values
// with other characters pay for the fold (the order list runs this per keystroke).
QString comoBusqueda(const QString &expresion);

// Money kept in cents, so a settled balance is exactly 0.
double centavos(double amount);

} // namespace OrdenComun

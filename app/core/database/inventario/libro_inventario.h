#pragma once

#include "database/row.h"

#include <QString>

#include <optional>

class Database;

// The stock ledger `inventario_movimientos`. Every operation that moves stock writes its
// row here, inside the caller's transaction; the table's trigger then adds the row's
// difference to the product's stock. Nothing else inserts ledger rows.
namespace LibroInventario {

// The product columns a ledger row needs (`clave`, `descripcion`, `stock`), or nothing
// when the product is gone.
std::optional<Row> producto(Database &db, qint64 productoId);

// One ledger row of `diferencia` (positive puts stock in) against the product's stock
// as `producto` holds it. The kind follows the sign: "entrada" or "salida".
void registrar(Database &db, qint64 productoId, const Row &producto, double diferencia, const QString &motivo,
               const QString &folio, const QString &notas, const QString &fecha);

// As above with the kind the caller names ("cancelacion_venta", "devolucion"), which the
// sign does not tell; `diferencia` may be 0 (pieces recorded but not put back).
void registrar(Database &db, qint64 productoId, const Row &producto, double diferencia, const QString &motivo,
               const QString &folio, const QString &notas, const QString &fecha, const QString &tipo);

} // namespace LibroInventario

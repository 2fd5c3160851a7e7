#pragma once

#include "database/row.h"

#include <QList>
#include <QString>
#include <QVariant>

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

// One row of the ledger as `registrar` writes it.
struct Movimiento {
    qint64 productoId = 0;
    QVariant clave; // as the product holds them; invalid writes NULL
    QVariant descripcion;
    QString tipo;        // "entrada", "salida", or the caller's kind
    double anterior = 0; // the product's stock before this row
    double diferencia = 0;
    QString motivo;
    QString folio;
    QString notas;
    QString fecha;
};

// Several rows at once (a sale's lines), in their order; each row's stock follows from
// the one before it for the same product, which the caller works out.
void registrar(Database &db, const QList<Movimiento> &movimientos);

} // namespace LibroInventario

/*
 * Reads the product fields a ledger row needs and inserts rows into the stock ledger. The
 * single-row forms of `registrar` lead into one another: the first picks the kind from the sign,
 * the second builds a Movimiento, and the list form runs the INSERT. None of them opens a
 * transaction, so the caller must keep the stock read and the insert within one.
 */
#include "database/inventario/libro_inventario.h"

#include "database/database.h"

using namespace Qt::Literals::StringLiterals;

namespace LibroInventario {

std::optional<Row> producto(Database &db, qint64 productoId)
{
    // Stays empty when no row has the id, which differs from a Row lacking some keys.
    std::optional<Row> producto;
    db.leer(u"SELECT clave, descripcion, stock FROM productos WHERE id = ?"_s, {productoId}, [&producto](const Fila &f) {
        Row row;
        // As a map read gives them: a NULL column is absent.
        for (int i = 0; i < 3; ++i) {
            // The index follows the SELECT's column order and picks the key.
            if (!f.nulo(i))
                row.insert(i == 0 ? u"clave"_s : i == 1 ? u"descripcion"_s : u"stock"_s, f.valor(i));
        }
        producto = std::move(row);
    });
    return producto;
}

void registrar(Database &db, qint64 productoId, const Row &producto, double diferencia, const QString &motivo,
               const QString &folio, const QString &notas, const QString &fecha)
{
    registrar(db, productoId, producto, diferencia, motivo, folio, notas, fecha,
              diferencia >= 0 ? u"entrada"_s : u"salida"_s);
}

void registrar(Database &db, qint64 productoId, const Row &producto, double diferencia, const QString &motivo,
               const QString &folio, const QString &notas, const QString &fecha, const QString &tipo)
{
    // A Row without `stock` counts as 0 before the movement.
    registrar(db, {Movimiento{productoId, producto.value(u"clave"_s), producto.value(u"descripcion"_s), tipo,
                              rowDouble(producto, u"stock"_s, 0.0), diferencia, motivo, folio, notas, fecha}});
}

void registrar(Database &db, const QList<Movimiento> &movimientos)
{
    QList<QVariantList> filas;
    filas.reserve(movimientos.size());
    for (const Movimiento &m : movimientos) {
        // The values follow the column list of the INSERT below. The new quantity is worked out
        // here: 10 before and a difference of -3 give 7. Rows are not chained to each other;
        // `anterior` is taken as given.
        filas << QVariantList{m.productoId, m.clave,  m.descripcion, m.tipo,  m.anterior, m.anterior + m.diferencia,
                              m.diferencia, m.motivo, m.folio,       m.notas, m.fecha};
    }
    // Constant SQL: the same few prepared statements serve every sale and order.
    db.insertarFilas(u"INSERT INTO inventario_movimientos (producto_id, clave, descripcion, tipo, cantidad_anterior, "
                     "cantidad_nueva, diferencia, motivo, folio_referencia, notas, fecha) VALUES "_s,
                     u"(?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"_s, filas);
}

} // namespace LibroInventario

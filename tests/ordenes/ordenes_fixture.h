/*
 * Writes rows straight into the test database and reads them back, so an order test can set up its
 * workshop and then check what an operation left there. Database access goes through the single
 * DatabaseHelper instance, and the inserting helpers return the id that later calls take: a
 * customer first, then its motorcycle and its order. linea and orden only build rows in memory for
 * the caller to save. For before and after checks, a test takes ultimoMovimiento or foto first and
 * compares once the operation is done.
 */
#pragma once

// A small workshop for the service-order tests: customers, motorcycles, products with
// stock, mechanics, and readers of the stock ledger.

#include "database/database_helper.h"
#include "database/ordenes/orden_types.h"

#include <QStringList>

using namespace Qt::Literals::StringLiterals;

namespace Taller {

inline DatabaseHelper &helper()
{
    return DatabaseHelper::instance();
}

inline Database &db()
{
    return DatabaseHelper::instance().database();
}

inline qint64 cliente(const QString &nombre, const QString &telefono = {})
{
    // The registration date is fixed, so the stored row does not depend on the day the tests run.
    return db().insert(
        u"clientes"_s,
        Row{{u"nombre"_s, nombre}, {u"telefono"_s, telefono}, {u"fecha_registro"_s, u"2025-01-01T00:00:00.000"_s}});
}

inline qint64 moto(qint64 clienteId, const QString &modelo, const QString &placas)
{
    return db().insert(u"motocicletas"_s, Row{{u"cliente_id"_s, clienteId},
                                              {u"marca_modelo"_s, modelo},
                                              {u"placas"_s, placas},
                                              {u"fecha_registro"_s, u"2025-01-01T00:00:00.000"_s}});
}

inline qint64 producto(const QString &clave, double stock)
{
    // The stock is written directly, with no ledger row, so the first movement kardex lists comes
    // from the operation under test. The QString around the sum makes it a plain string; with Qt's
    // string builder it could be an expression object, which a row cannot hold.
    return db().insert(u"productos"_s, Row{{u"clave"_s, clave},
                                           {u"descripcion"_s, QString(u"Pieza "_s + clave)},
                                           {u"precio_publico"_s, 100},
                                           {u"stock"_s, stock}});
}

inline double stock(qint64 productoId)
{
    return db().scalar(u"SELECT stock FROM productos WHERE id = ?"_s, {productoId}).toDouble();
}

inline qint64 mecanico(const QString &nombre, const QString &nivel)
{
    return db().insert(u"mecanicos"_s, Row{{u"nombre"_s, nombre},
                                           {u"telefono"_s, u"555-0101"_s},
                                           {u"tipo_nivel"_s, nivel},
                                           {u"descripcion_nivel"_s, QString(u"Nivel "_s + nivel)},
                                           {u"especialidad"_s, u"Motor"_s}});
}

// A line as the order form passes it; `productoId` 0 means no product.
inline Row linea(const QString &descripcion, double cantidad, double precio, const QString &tipo = u"refaccion"_s,
                 qint64 productoId = 0)
{
    // The cost is set at 60% of the price and the amount is quantity times price: 2 pieces at 100
    // give a unit cost of 60 and an amount of 200. The line starts as not yet taken from stock.
    Row row{{u"descripcion"_s, descripcion},     {u"cantidad"_s, cantidad},         {u"precio_unitario"_s, precio},
            {u"costo_unitario"_s, precio * 0.6}, {u"importe"_s, cantidad * precio}, {u"tipo"_s, tipo},
            {u"descontado_inventario"_s, 0}};
    // For 0 the key is left out altogether, so the line does not point at a product with id 0.
    if (productoId > 0)
        row.insert(u"producto_id"_s, productoId);
    return row;
}

inline Row orden(qint64 clienteId, const Row &extra = {})
{
    Row row{{u"cliente_id"_s, clienteId},
            {u"fecha_ingreso"_s, u"2025-03-09T10:30:00.000"_s},
            {u"estado"_s, u"recepcion"_s},
            {u"total"_s, 0.0}};
    // insert replaces a value already under the same key, so extra wins over the defaults: an
    // estado of "en_proceso" takes the place of "recepcion".
    for (auto it = extra.constBegin(); it != extra.constEnd(); ++it)
        row.insert(it.key(), it.value());
    return row;
}

inline Row ordenGuardada(qint64 ordenId)
{
    const Rows rows = db().rawQuery(u"SELECT * FROM ordenes_servicio WHERE id = ?"_s, {ordenId});
    // An unknown id gives an empty row, so a test can check with isEmpty that an order is gone.
    return rows.isEmpty() ? Row{} : rows.constFirst();
}

inline Rows lineasGuardadas(qint64 ordenId)
{
    return db().rawQuery(u"SELECT * FROM orden_servicio_detalles WHERE orden_id = ? ORDER BY id"_s, {ordenId});
}

// Ledger rows from `desdeId` on, one text each:
// "<clave> <anterior>→<nueva> (<diferencia>) <tipo> | <motivo> | <notas>".
inline QStringList kardex(qint64 desdeId = 0)
{
    QStringList rows;
    // The comparison is strict: the row with id desdeId is left out. Pass the value
    // ultimoMovimiento gave before an operation to get just the rows added since.
    for (const Row &row :
         db().rawQuery(u"SELECT * FROM inventario_movimientos WHERE id > ? ORDER BY id"_s, {desdeId})) {
        // Whole numbers print without decimals, so a row holding 10, 8 and -2 reads "10→8 (-2)".
        // The three closing texts go in with one arg call, so a percent sign and digit inside one
        // of them is not taken for a placeholder.
        rows << u"%1 %2→%3 (%4) %5 | %6 | %7"_s.arg(rowText(row, u"clave"_s))
                    .arg(rowDouble(row, u"cantidad_anterior"_s))
                    .arg(rowDouble(row, u"cantidad_nueva"_s))
                    .arg(rowDouble(row, u"diferencia"_s))
                    .arg(rowText(row, u"tipo"_s), rowText(row, u"motivo"_s), rowText(row, u"notas"_s));
    }
    return rows;
}

inline qint64 ultimoMovimiento()
{
    // An empty ledger gives 0, which kardex reads as "from the start".
    return db().scalar(u"SELECT COALESCE(MAX(id), 0) FROM inventario_movimientos"_s).toLongLong();
}

// Every row the order operations write, as text: equal snapshots mean nothing changed.
inline QString foto()
{
    QStringList parts;
    for (const QString &table :
         {u"ordenes_servicio"_s, u"orden_servicio_detalles"_s, u"orden_servicio_abonos"_s,
          u"orden_servicio_mecanicos"_s, u"inventario_movimientos"_s, u"cotizaciones"_s, u"cotizacion_detalles"_s,
          u"caja_movimientos"_s}) {
        // A table name cannot be a bound parameter, so it is put into the text; it comes from the
        // fixed list above. Sorting by id keeps two snapshots of the same data equal.
        for (const Row &row : db().rawQuery(u"SELECT * FROM %1 ORDER BY id"_s.arg(table))) {
            QStringList fields;
            for (auto it = row.constBegin(); it != row.constEnd(); ++it)
                fields << it.key() + u"="_s + it.value().toString();
            parts << table + u": "_s + fields.join(u", "_s);
        }
    }
    // Products add only their stock, so a changed price or description does not show in the
    // snapshot.
    for (const Row &row : db().rawQuery(u"SELECT id, stock FROM productos ORDER BY id"_s))
        parts << u"stock %1=%2"_s.arg(rowText(row, u"id"_s), rowText(row, u"stock"_s));
    return parts.join(u"\n"_s);
}

} // namespace Taller

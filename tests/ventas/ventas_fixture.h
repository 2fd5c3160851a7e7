/*
 * Seeds rows straight into the database of the DatabaseHelper singleton, builds sales in memory
 * and reads tables back as rows or text. A test usually calls producto() and cliente() first,
 * passes linea() or servicio() to venta(), registers the result and checks it with fila(),
 * stock(), kardex() or foto(). All the database helpers share that one database, so the test's
 * environment has to exist before the first call.
 */
#pragma once

// A small shop for the sale tests: products with stock, customers, the settings row, and
// readers of what a sale writes.

#include "database/database_helper.h"
#include "database/ventas/venta_types.h"
#include "database/ventas/ventas_db.h"
#include "utils/clock.h"

#include <QStringList>

using namespace Qt::Literals::StringLiterals;

namespace Tienda {

inline DatabaseHelper &helper()
{
    return DatabaseHelper::instance();
}

inline Database &db()
{
    return DatabaseHelper::instance().database();
}

// The description is built as in linea(), so "A" gives "Pieza A" in both the product and the sale
// line. The outer QString() fixes the type where string concatenation is set to build lazily.
inline qint64 producto(const QString &clave, double stock, double precio = 100)
{
    return db().insert(u"productos"_s, Row{{u"clave"_s, clave},
                                           {u"descripcion"_s, QString(u"Pieza "_s + clave)},
                                           {u"precio_publico"_s, precio},
                                           {u"stock"_s, stock}});
}

inline double stock(qint64 productoId)
{
    return db().scalar(u"SELECT stock FROM productos WHERE id = ?"_s, {productoId}).toDouble();
}

// `diasCredito` invalid stores NULL in the column.
inline qint64 cliente(const QString &nombre, const QVariant &diasCredito = 15)
{
    return db().insert(u"clientes"_s, Row{{u"nombre"_s, nombre},
                                          {u"dias_credito"_s, diasCredito},
                                          {u"fecha_registro"_s, u"2025-01-01T00:00:00.000"_s}});
}

inline void permitirVentasSinStock(bool permitir)
{
    // The UPDATE has no WHERE and changes only rows that exist; on an empty table it would do
    // nothing and report no error. The settings are therefore read first.
    helper().getConfiguracion();
    db().execute(u"UPDATE configuracion SET permitir_ventas_sin_stock = ?"_s, {permitir ? 1 : 0});
}

inline LineaVenta linea(qint64 productoId, const QString &clave, double cantidad, double precio)
{
    LineaVenta l;
    l.productoId = productoId;
    l.clave = clave;
    l.descripcion = u"Pieza "_s + clave;
    l.cantidad = cantidad;
    l.precioUnitario = precio;
    return l;
}

// Sets no product and no quantity, so the line keeps the default quantity of LineaVenta. The order
// tests rely on it counting as one: 700 of the 1,500.
inline LineaVenta servicio(const QString &descripcion, double precio)
{
    LineaVenta l;
    l.descripcion = descripcion;
    l.precioUnitario = precio;
    l.esServicio = true;
    return l;
}

// Customer, link and discount stay at their defaults; tests that need them set them on the result.
inline NuevaVenta venta(const QList<LineaVenta> &lineas, FormaPago forma = FormaPago::Efectivo, double recibido = 0)
{
    NuevaVenta v;
    v.lineas = lineas;
    v.pago.forma = forma;
    v.pago.recibido = recibido;
    return v;
}

inline Row fila(const QString &tabla, qint64 id)
{
    // A table name cannot be bound as a parameter, so it goes into the text, while the id is
    // bound. An id that is not found gives an empty Row.
    const Rows rows = db().rawQuery(u"SELECT * FROM %1 WHERE id = ?"_s.arg(tabla), {id});
    return rows.isEmpty() ? Row{} : rows.constFirst();
}

inline int contar(const QString &tabla)
{
    return db().scalar(u"SELECT COUNT(*) FROM %1"_s.arg(tabla)).toInt();
}

// The sale's folio as the clock gives it: "VTA-" and the milliseconds from the eighth digit.
inline QString folioDelReloj()
{
    // A present-day time has 13 digits, so skipping 7 leaves 6: 1741521600000 gives VTA-600000.
    // Call it while the clock still shows the time of the sale.
    return u"VTA-"_s + QString::number(Clock::now().toMSecsSinceEpoch()).mid(7);
}

// Ledger rows from `desdeId` on, one text each:
// "<clave> <anterior>→<nueva> (<diferencia>) <tipo> | <motivo> | <folio> | <notas>".
inline QStringList kardex(qint64 desdeId = 0)
{
    // The comparison is strict: the row with id `desdeId` itself is left out, so passing
    // ultimoMovimiento() gives just what came later. Whole numbers print without decimals, as in
    // "B 5→4 (-1)".
    QStringList rows;
    for (const Row &row :
         db().rawQuery(u"SELECT * FROM inventario_movimientos WHERE id > ? ORDER BY id"_s, {desdeId})) {
        rows << u"%1 %2→%3 (%4) %5 | %6 | %7 | %8"_s.arg(rowText(row, u"clave"_s))
                    .arg(rowDouble(row, u"cantidad_anterior"_s))
                    .arg(rowDouble(row, u"cantidad_nueva"_s))
                    .arg(rowDouble(row, u"diferencia"_s))
                    .arg(rowText(row, u"tipo"_s), rowText(row, u"motivo"_s), rowText(row, u"folio_referencia"_s),
                         rowText(row, u"notas"_s));
    }
    return rows;
}

inline qint64 ultimoMovimiento()
{
    // An empty ledger gives 0, the same start as the default of kardex().
    return db().scalar(u"SELECT COALESCE(MAX(id), 0) FROM inventario_movimientos"_s).toLongLong();
}

// Every row a sale may write or change, as text: equal snapshots mean nothing changed.
inline QString foto()
{
    // Rows are ordered by id so that two snapshots can be compared as text. A table missing from
    // this list goes unnoticed, so one that a sale starts to write must be added.
    QStringList parts;
    for (const QString &table : {u"ventas"_s, u"venta_detalles"_s, u"inventario_movimientos"_s, u"creditos_cuentas"_s,
                                 u"clientes"_s, u"productos"_s, u"cotizaciones"_s, u"ordenes_servicio"_s,
                                 u"orden_servicio_detalles"_s, u"orden_servicio_abonos"_s}) {
        for (const Row &row : db().rawQuery(u"SELECT * FROM %1 ORDER BY id"_s.arg(table))) {
            QStringList fields;
            for (auto it = row.constBegin(); it != row.constEnd(); ++it)
                fields << it.key() + u"="_s + it.value().toString();
            parts << table + u": "_s + fields.join(u", "_s);
        }
    }
    return parts.join(u"\n"_s);
}

} // namespace Tienda

// Data of the inventory, receivables and workshop productivity reports.

#include "database/reportes/reportes_db.h"

#include "database/caja/caja_types.h"
#include "database/reportes/periodo_reporte.h"
#include "database/reportes/rotacion_vendidos.h"
#include "database/sql_busqueda.h"
#include "utils/clock.h"

#include <QHash>

#include <algorithm>

using namespace Qt::Literals::StringLiterals;

namespace {
// A NULL flag counts as not deleted. The text names the alias o, so a query using it must give
// ordenes_servicio that alias; the parentheses keep its OR from loosening the neighbouring AND
// terms.
const QString kReporteOrdenViva = u"(o.is_deleted = 0 OR o.is_deleted IS NULL)"_s;

// A sum of money in whole cents, back in pesos; NULL over no rows, as SUM gives.
QString reporteSumaDinero(const QString &expresion)
{
    // Each row is rounded to cents before the sum, so binary fractions don't pile up: 10.10 and
    // 20.20 become 1010 + 2020 = 3030, then 30.3. Dividing by 100.0 rather than 100 keeps the
    // decimals.
    return u"(SUM(CAST(ROUND((%1) * 100) AS INTEGER)) / 100.0)"_s.arg(expresion);
}

// The period as a condition on the intake or the real delivery date, with its values.
QString reportePeriodo(const QString &periodo, QVariantList &params)
{
    // Values are appended to params in the order of the placeholders returned, two for a bounded
    // period and none otherwise. The caller must place the text once per query that binds params.
    const QDate hoy = Clock::today();
    if (periodo == u"Hoy"_s || periodo == u"Este Mes"_s) {
        // The pattern is a prefix such as "2024-05%", which matches a column holding a date alone
        // or a date with a time.
        const QString patron =
            SqlBusqueda::escapar(hoy.toString(periodo == u"Hoy"_s ? u"yyyy-MM-dd"_s : u"yyyy-MM"_s)) + u"%"_s;
        params << patron << patron;
        const QLatin1String escape(SqlBusqueda::kEscape);
        return u" AND (o.fecha_ingreso LIKE ?"_s + escape + u" OR o.fecha_entrega_real LIKE ?"_s + escape + u")"_s;
    }
    if (periodo == u"Esta Semana"_s) {
        // Day 1 is Monday, so on a Thursday this goes back three days. date() drops the time of
        // day from the column before comparing, and an order without a delivery date can still
        // match by its intake date.
        const QString lunes = hoy.addDays(1 - hoy.dayOfWeek()).toString(u"yyyy-MM-dd"_s);
        params << lunes << lunes;
        return u" AND (date(o.fecha_ingreso) >= date(?) OR date(o.fecha_entrega_real) >= date(?))"_s;
    }
    return {};
}
} // namespace

// The overload without a connection uses the class's own database. The one taking a Database runs
// the same queries on whichever connection it is given, such as the one LecturaAparte passes to
// its read.
Row ReportesDb::getReporteInventarioRotacion()
{
    return getReporteInventarioRotacion(database());
}

Row ReportesDb::getReporteInventarioRotacion(Database &db)
{
    const QVariantList top = RotacionVendidos::leer(db, 50);
    // An aggregate without GROUP BY returns one row even when no product is live: the count is
    // then 0 and the sums are NULL.
    const Rows almacen = db.rawQuery(u"SELECT COUNT(*) AS total_items, SUM(stock) AS total_piezas, "_s +
                                     reporteSumaDinero(u"stock * costo"_s) + u" AS costo_total_almacen, "_s +
                                     reporteSumaDinero(u"stock * precio_publico"_s) +
                                     u" AS venta_total_almacen FROM productos "
                                     "WHERE is_deleted = 0 OR is_deleted IS NULL"_s);
    // Stock equal to the minimum already counts as low. The scarcest come first, and the list
    // stops at 50.
    const Rows bajo = db.rawQuery(u"SELECT * FROM productos WHERE (is_deleted = 0 OR is_deleted IS NULL) "
                                  "AND stock <= stock_minimo ORDER BY stock ASC LIMIT 50"_s);
    return Row{
        {u"topVendidos"_s, top},
        {u"resumenAlmacen"_s, almacen.isEmpty() ? Row() : almacen.constFirst()},
        {u"stockBajo"_s, comoLista(bajo)},
    };
}

OrdenesPorCobrar ReportesDb::getReporteCuentasPorCobrar()
{
    return getReporteCuentasPorCobrar(database());
}

// The inner join with clientes leaves out an order whose client row does not exist, while the left
// join keeps one without a motorcycle. The largest balances come first.
OrdenesPorCobrar ReportesDb::getReporteCuentasPorCobrar(Database &db)
{
    // Typed as read: a shop owing on every order lists thousands of them.
    OrdenesPorCobrar ordenes;
    // Keeps a NULL apart from an empty text, for the client's name and the motorcycle's model; the
    // other text columns are read directly.
    const auto talVez = [](const Fila &f, int i) { return f.nulo(i) ? std::nullopt : std::optional(f.texto(i)); };
    db.leer(u"SELECT o.id, o.folio, o.cliente_id, c.nombre, c.telefono, o.fecha_ingreso, o.fecha_estimada_entrega, "
            "o.total, o.anticipo, o.saldo_pendiente, o.estado, m.marca_modelo, m.placas "
            "FROM ordenes_servicio o JOIN clientes c ON c.id = o.cliente_id "
            "LEFT JOIN motocicletas m ON m.id = o.motocicleta_id "
            "WHERE o.saldo_pendiente > 0 AND o.estado NOT IN ('cancelado', 'cancelada') AND "_s +
                kReporteOrdenViva + u" ORDER BY o.saldo_pendiente DESC"_s,
            {}, [&](const Fila &f) {
                // Columns are read by position, so the SELECT list, these indexes and the field
                // order of OrdenPorCobrar must change together.
                ordenes.append(OrdenPorCobrar{f.entero(0), f.texto(1), f.entero(2), talVez(f, 3), f.texto(4),
                                              f.texto(5), f.texto(6), f.real(7), f.real(8), f.real(9), f.texto(10),
                                              talVez(f, 11), f.texto(12)});
            });
    return ordenes;
}

Row ReportesDb::getReporteTallerProductividad(const QString &periodo)
{
    return getReporteTallerProductividad(database(), periodo);
}

// Three queries share one period condition and the same values: finished orders per mechanic, all
// orders that are not cancelled per state, and the totals of the finished ones. The mechanic comes
// from the active assignments, else from the order's own field, else 'Taller General'. The active
// test sits in the ON clause, so an order with only inactive assignments keeps its row and reaches
// those fallbacks.
Row ReportesDb::getReporteTallerProductividad(Database &db, const QString &periodo)
{
    QVariantList params;
    // Fills params as it builds the text, so it must run before the queries that bind them.
    const QString enPeriodo = reportePeriodo(periodo, params);
    // One row per order and mechanic name, so that a name assigned twice to the same
    // order does not add the order's amounts twice.
    const Rows mecanicos =
        db.rawQuery(u"WITH participacion AS (SELECT DISTINCT o.id AS orden_id, CASE "
                    "WHEN a.mecanico_nombre IS NOT NULL AND a.mecanico_nombre <> '' THEN a.mecanico_nombre "
                    "WHEN o.mecanico_asignado IS NOT NULL AND o.mecanico_asignado <> '' THEN o.mecanico_asignado "
                    "ELSE 'Taller General' END AS mecanico "
                    "FROM ordenes_servicio o LEFT JOIN orden_servicio_mecanicos a "
                    "ON a.orden_id = o.id AND (a.activo = 1 OR a.activo IS NULL) "
                    "WHERE o.estado IN ('terminado', 'entregado') AND "_s +
                        kReporteOrdenViva + enPeriodo + u") SELECT p.mecanico, COUNT(*) AS total_ordenes, "_s +
                        reporteSumaDinero(u"o.mano_obra"_s) + u" AS total_mano_obra, "_s +
                        reporteSumaDinero(u"o.venta_refacciones"_s) + u" AS total_refacciones, "_s +
                        reporteSumaDinero(u"o.total"_s) +
                        u" AS total_facturado "
                        "FROM participacion p JOIN ordenes_servicio o ON o.id = p.orden_id "
                        "GROUP BY p.mecanico ORDER BY total_facturado DESC"_s,
                    params);
    // Unlike the other two queries, this one also counts orders still in progress, one row per
    // state.
    const Rows resumen =
        db.rawQuery(u"SELECT o.estado, COUNT(*) AS cantidad, "_s + reporteSumaDinero(u"o.total"_s) +
                        u" AS importe "
                        "FROM ordenes_servicio o WHERE o.estado NOT IN ('cancelada', 'cancelado') AND "_s +
                        kReporteOrdenViva + enPeriodo + u" GROUP BY o.estado"_s,
                    params);
    // The workshop's own totals count each finished order once, however many mechanics
    // share it (the mechanic rows credit it to each of them).
    const Rows concluidas =
        db.rawQuery(u"SELECT COUNT(*) AS total_ordenes, "_s + reporteSumaDinero(u"o.mano_obra"_s) +
                        u" AS total_mano_obra, "_s + reporteSumaDinero(u"o.venta_refacciones"_s) +
                        u" AS total_refacciones, "_s + reporteSumaDinero(u"o.total"_s) +
                        u" AS total_facturado FROM ordenes_servicio o "
                        "WHERE o.estado IN ('terminado', 'entregado') AND "_s +
                        kReporteOrdenViva + enPeriodo,
                    params);
    return Row{{u"productividadMecanicos"_s, comoLista(mecanicos)},
               {u"resumenOrdenes"_s, comoLista(resumen)},
               {u"totalesConcluidas"_s, concluidas.isEmpty() ? Row() : concluidas.constFirst()}};
}

BalanceReporte ReportesDb::getReporteBalance(const QString &periodo, const QDate &hoy)
{
    return getReporteBalance(database(), periodo, hoy);
}

// Gathers the whole balance on one connection, with money as whole cents and not as the decimal
// pesos of the other reports here. The day is a parameter, so the conditions on sales, orders and
// payments are built from the same date.
BalanceReporte ReportesDb::getReporteBalance(Database &db, const QString &periodo, const QDate &hoy)
{
    using PeriodoReporte::Condicion;
    // An open period has an empty condition, and adding AND to it would break the SQL, so the
    // joining word appears only when there is something to join.
    const auto y = [](const Condicion &c) { return c.sql.isEmpty() ? QString() : u" AND "_s + c.sql; };
    // The prefixes v, os and a are the aliases used in the queries below; renaming one there means
    // renaming it here.
    const Condicion cv = PeriodoReporte::condicion(periodo, u"v.fecha"_s, hoy);
    const Condicion co = PeriodoReporte::condicionDoble(periodo, u"os.fecha_ingreso"_s, u"os.fecha_entrega_real"_s, hoy);
    const Condicion ca = PeriodoReporte::condicion(periodo, u"a.fecha"_s, hoy);
    // COALESCE keeps rows with a NULL state, which NOT IN alone would drop. This text already
    // carries the period's placeholders, so a query that includes it must bind cv.valores, and one
    // that includes ordenViva must bind co.valores.
    const QString ventaViva = u"COALESCE(v.estado, '') NOT IN ('cancelada', 'cancelado')"_s + y(cv);
    const QString ordenViva = u"COALESCE(os.estado, '') NOT IN ('cancelada', 'cancelado') AND "
                              "(os.is_deleted = 0 OR os.is_deleted IS NULL)"_s +
                              y(co);
    // ROUND comes before CAST because CAST truncates: 19.9 * 100 can land just below 1990 and
    // would become 1989. The outer COALESCE gives 0 when there are no rows.
    const auto centavos = [](const QString &e) { return u"COALESCE(SUM(CAST(ROUND((%1) * 100) AS INTEGER)), 0)"_s.arg(e); };

    BalanceReporte b;
    // Sales and payments per method text, each text then read by the one classifier.
    const auto repartir = [&b](const QVariant &metodo, qint64 monto) {
        switch (clasificarMetodoPago(metodo)) {
        case MetodoPago::Tarjeta:
            b.tarjeta += monto;
            break;
        case MetodoPago::Transferencia:
            b.transferencia += monto;
            break;
        case MetodoPago::Credito:
            b.credito += monto;
            break;
        case MetodoPago::Efectivo:
            b.efectivo += monto;
            break;
        }
    };
    db.leer(u"SELECT v.forma_pago, COUNT(*), "_s + centavos(u"COALESCE(v.total, 0)"_s) +
                u" FROM ventas v WHERE "_s + ventaViva + u" GROUP BY v.forma_pago"_s,
            cv.valores, [&](const Fila &f) {
                // Runs once per distinct payment text, so the totals are accumulated. Several
                // texts may fall under the same method, and the payments read later add to those
                // same method amounts.
                b.numeroVentas += int(f.entero(1));
                b.ventas += f.entero(2);
                repartir(f.valor(0), f.entero(2));
            });
    db.leer(u"SELECT "_s + centavos(u"COALESCE(os.mano_obra, 0)"_s) + u", "_s +
                centavos(u"COALESCE(os.venta_refacciones, 0)"_s) + u", "_s +
                centavos(u"COALESCE(os.costo_refacciones, 0)"_s) +
                u", COALESCE(SUM(CASE WHEN lower(COALESCE(os.estado, '')) IN ('terminado', 'entregado') "
                "THEN 1 ELSE 0 END), 0) FROM ordenes_servicio os WHERE "_s +
                ordenViva,
            co.valores, [&](const Fila &f) {
                // Plain assignment is enough, because the query has no GROUP BY and returns a
                // single row.
                b.manoObra = f.entero(0);
                b.refacciones = f.entero(1);
                b.costoRefacciones = f.entero(2);
                b.ordenesTerminadas = int(f.entero(3));
            });
    // Every payment of the period, whatever became of its order.
    db.leer(u"SELECT a.metodo_pago, "_s + centavos(u"COALESCE(a.monto, 0)"_s) +
                u" FROM orden_servicio_abonos a WHERE 1 = 1"_s + y(ca) + u" GROUP BY a.metodo_pago"_s,
            ca.valores, [&](const Fila &f) { repartir(f.valor(0), f.entero(1)); });
    // The sale lines once: their cost and their share of the top items together. Each
    // line's amount and cost are rounded to cents before they are added.
    QHash<QString, BalanceReporte::Articulo> porDescripcion;
    // The left join keeps lines whose product is not found, at cost 0. The cost is the one the
    // product has now, times the quantity of the line. MAX picks one code when lines with the same
    // description carry different ones.
    db.leer(u"SELECT d.descripcion, MAX(d.clave), SUM(d.cantidad), "_s + centavos(u"COALESCE(d.importe, 0)"_s) + u", "_s +
                centavos(u"d.cantidad * COALESCE(p.costo, 0)"_s) +
                u" FROM venta_detalles d JOIN ventas v ON v.id = d.venta_id "
                "LEFT JOIN productos p ON p.id = d.producto_id WHERE "_s +
                ventaViva + u" GROUP BY d.descripcion"_s,
            cv.valores, [&](const Fila &f) {
                porDescripcion.insert(f.texto(0), {f.texto(1), f.texto(0), f.real(2), f.entero(3)});
                b.costoVentas += f.entero(4);
            });
    db.leer(u"SELECT l.descripcion, SUM(l.cantidad), "_s + centavos(u"COALESCE(l.importe, 0)"_s) +
                u" FROM orden_servicio_detalles l JOIN ordenes_servicio os ON os.id = l.orden_id WHERE "_s + ordenViva +
                u" GROUP BY l.descripcion"_s,
            co.valores, [&](const Fila &f) {
                // Order lines join the sold item of the same description, so 3 sold at the counter
                // and 2 used in orders make 5. A description seen only in orders gets a new entry
                // here, with its code left empty. The sale lines must be read first, since their
                // insert would replace an entry already present.
                BalanceReporte::Articulo &a = porDescripcion[f.texto(0)];
                a.descripcion = f.texto(0);
                a.cantidad += f.real(1);
                a.importe += f.entero(2);
            });
    QList<BalanceReporte::Articulo> articulos = porDescripcion.values();
    // The hash gives its values in no fixed order; the description breaks ties so that equal
    // quantities list the same way each time.
    std::sort(articulos.begin(), articulos.end(), [](const auto &x, const auto &y) {
        return x.cantidad != y.cantidad ? x.cantidad > y.cantidad : x.descripcion < y.descripcion;
    });
    // With fewer than six items, mid returns those there are.
    b.articulos = articulos.mid(0, 6);
    // DISTINCT leaves one row per order and mechanic, so a name assigned twice to an order counts
    // once. Two different mechanics on an order with labour of 500 are each credited with 500, so
    // these rows can add up to more than manoObra. lower() also accepts states written with
    // capitals.
    db.leer(u"WITH participacion AS (SELECT DISTINCT os.id AS orden_id, os.mano_obra AS mano_obra, CASE "
            "WHEN m.mecanico_nombre IS NOT NULL AND m.mecanico_nombre <> '' THEN m.mecanico_nombre "
            "WHEN os.mecanico_asignado IS NOT NULL AND os.mecanico_asignado <> '' THEN os.mecanico_asignado "
            "ELSE 'Taller General' END AS mecanico FROM ordenes_servicio os "
            "LEFT JOIN orden_servicio_mecanicos m ON m.orden_id = os.id AND (m.activo = 1 OR m.activo IS NULL) "
            "WHERE lower(COALESCE(os.estado, '')) IN ('terminado', 'entregado') AND "_s +
                ordenViva + u") SELECT mecanico, COUNT(*) AS total_ots, "_s + centavos(u"COALESCE(mano_obra, 0)"_s) +
                u" FROM participacion GROUP BY mecanico ORDER BY total_ots DESC, mecanico ASC LIMIT 6"_s,
            co.valores, [&](const Fila &f) {
                b.mecanicos.append({f.texto(0), int(f.entero(1)), f.entero(2)});
            });
    return b;
}

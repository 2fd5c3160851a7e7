/*
 * Turns the loosely typed values of a row into checked numbers, and order lines into the money an
 * order stores. Each line's amount is rounded to whole cents once, the cents are added as
 * integers, and pesos come back only at the end, so sums carry no fractions of a cent. A value
 * that is not a finite number ends the call with DbError before a total is built on it. Nothing is
 * kept between calls; the functions that read or write use the Database they are given, so they
 * work inside the caller's transaction.
 */
#include "database/ordenes/orden_comun.h"

#include "database/database.h"
#include "database/folios.h"
#include "database/sql_busqueda.h"
#include "utils/dinero.h"

#include <cmath>

using namespace Qt::Literals::StringLiterals;

namespace OrdenComun {

bool tieneValor(const Row &row, const QString &column)
{
    const auto it = row.constFind(column);
    return it != row.constEnd() && it->isValid() && !it->isNull();
}

double numero(const Row &row, const QString &column, double fallback)
{
    if (!tieneValor(row, column))
        return fallback;
    const QVariant value = row.value(column);
    bool ok = false;
    double number = 0.0;
    // Text is accepted with blanks around it: " 2.5 " gives 2.5. An empty text is a value, not a
    // missing one, so it fails the conversion and throws instead of giving the fallback.
    if (value.typeId() == QMetaType::QString) {
        number = value.toString().trimmed().toDouble(&ok);
    } else if (value.typeId() == QMetaType::Bool) {
        number = value.toBool() ? 1.0 : 0.0;
        ok = true;
    } else {
        number = value.toDouble(&ok);
    }
    if (!ok || !std::isfinite(number))
        throw DbError(u"El valor de %1 no es un número: %2"_s.arg(column, value.toString()));
    return number;
}

qint64 entero(const Row &row, const QString &column, qint64 fallback)
{
    // The fraction is cut, not rounded: 2.9 becomes 2.
    return tieneValor(row, column) ? qint64(numero(row, column, 0.0)) : fallback;
}

QString nombreCliente(Database &db, qint64 clienteId)
{
    if (clienteId < 1)
        return u"Cliente"_s;
    const QVariant nombre = db.scalar(u"SELECT nombre FROM clientes WHERE id = ?"_s, {clienteId});
    return nombre.isValid() && !nombre.isNull() ? nombre.toString() : u"Cliente"_s;
}

bool tomaStock(const Row &linea, qint64 productoId, double cantidad)
{
    // A part ordered from a supplier arrives for the order and never was store stock.
    return rowText(linea, u"tipo"_s, u"refaccion"_s).toLower() == u"refaccion"_s && productoId > 0 && cantidad > 0 &&
           rowText(linea, u"tipo_origen"_s) != u"sobre_pedido"_s;
}

QString insertarConFolio(Database &db, const QString &table, const QString &prefix, const QString &pedido,
                         const std::function<void(const QString &folio)> &insertar)
{
    if (pedido.trimmed().isEmpty())
        return Folios::conReintento(db, table, u"folio"_s, prefix, insertar);
    try {
        // `insertar` may run twice, so it must set the folio afresh on each run. A conflict on the
        // second run goes to the caller.
        insertar(pedido);
        return pedido;
    } catch (const DbError &error) {
        // Another form saved this folio first: the order takes the next free number.
        if (!error.esConflictoUnico())
            throw;
    }
    const QString siguiente = Folios::siguiente(db, table, u"folio"_s, prefix);
    insertar(siguiente);
    return siguiente;
}

double centavos(double amount)
{
    return Dinero::redondear(amount);
}

namespace {
qint64 centavosDe(double cantidad, double unitario)
{
    // The product is rounded, not the unit price: 0.5 × 25.30 gives 1265 cents.
    return Dinero::aCentavos(cantidad * unitario);
}
} // namespace

TotalesOrden totalesDeLineas(const Rows &lineas)
{
    TotalesOrden totales;
    for (const Row &linea : lineas) {
        const double cantidad = numero(linea, u"cantidad"_s, 1.0);
        const qint64 venta = centavosDe(cantidad, numero(linea, u"precio_unitario"_s, 0.0));
        if (rowText(linea, u"tipo"_s, u"refaccion"_s).toLower() == u"refaccion"_s) {
            totales.costoRefacciones += centavosDe(cantidad, numero(linea, u"costo_unitario"_s, 0.0));
            totales.ventaRefacciones += venta;
        } else {
            totales.manoObra += venta;
        }
        if (rowText(linea, u"tipo_origen"_s) == u"sobre_pedido"_s) {
            totales.conProveedor = true;
            // A line without `surtido_proveedor` counts as not arrived; one such line is enough to
            // make the whole order wait.
            if (entero(linea, u"surtido_proveedor"_s, 0) == 0)
                totales.esperandoProveedor = true;
        }
    }
    totales.total = totales.ventaRefacciones + totales.manoObra;
    return totales;
}

double importeDeLinea(const Row &linea)
{
    return Dinero::aPesos(centavosDe(numero(linea, u"cantidad"_s, 1.0), numero(linea, u"precio_unitario"_s, 0.0)));
}

double saldoPendiente(double total, double anticipo, double abonadoACredito)
{
    // Each amount becomes cents before the subtraction: 1500.00 − 500.00 − 1000.00 leaves exactly
    // 0, and an overpaid order also gives 0.
    const qint64 saldo = Dinero::aCentavos(total) - Dinero::aCentavos(anticipo) - Dinero::aCentavos(abonadoACredito);
    return Dinero::aPesos(qMax<qint64>(0, saldo));
}

Row ordenExistente(Database &db, qint64 ordenId, const QString &columnas)
{
    // `columnas` becomes part of the SQL text, so callers pass fixed column lists; only the id is
    // bound.
    const Rows rows = db.rawQuery(
        u"SELECT %1 FROM ordenes_servicio WHERE id = ? AND COALESCE(is_deleted, 0) = 0"_s.arg(columnas), {ordenId});
    if (rows.isEmpty())
        throw NoEncontrado(u"Orden no encontrada"_s);
    return rows.constFirst();
}

} // namespace OrdenComun

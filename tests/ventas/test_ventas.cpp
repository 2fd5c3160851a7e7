/*
 * Sells carts through registrarVenta and reads back what was written: the sale and its lines, the
 * stock ledger, the product's stock, the credit account and the customer's balance. A test starts
 * with the new TestEnv that init() built, adds products and customers, sells, then checks both the
 * returned VentaRegistrada and the stored columns. Where nothing may be stored, foto() is taken
 * before the attempt and compared after it. The returned totals are in cents and the columns hold
 * decimals, so 45450 and 454.5 are the same amount.
 */
#include "ventas_fixture.h"

#include "support/test_env.h"

#include <QTest>

#include <limits>
#include <memory>

using namespace Tienda;

// Lets a whole cart be a table column that QFETCH reads back in refusalsStoreNothing. The macro
// specialises a Qt template, so it has to stay at global scope.
Q_DECLARE_METATYPE(NuevaVenta)

// The sale transaction: what one sale stores, and that a refused or failed sale stores nothing.
class TestVentas : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Qt Test calls this before every test and again for every row of its table, but after the
    // _data method has run. A _data method therefore has no TestEnv of its own row to work with
    // and should only build values.
    void init()
    {
        // The assignment below builds the new object before it lets go of the old one; without
        // this reset two environments could exist at the same time.
        m_env.reset();
        m_env = std::make_unique<TestEnv>();
    }
    void cleanup() { m_env.reset(); }

    void cashSaleStoresItsRows();
    void discountedSaleStoresTheTotalsRule();
    void cardAndTransferReceiveTheTotal_data();
    void cardAndTransferReceiveTheTotal();
    void creditSaleOpensAnAccountAndRaisesTheBalance_data();
    void creditSaleOpensAnAccountAndRaisesTheBalance();
    void servicesAndLinesWithoutProductTakeNoStock();
    void repeatedProductChainsItsLedgerRows();
    void laxStockSellsBelowZero();
    void goneProductStillGetsItsLedgerRow();
    void strictStockRefusesWhatTheShelfCannotCover_data();
    void strictStockRefusesWhatTheShelfCannotCover();
    void refusalsStoreNothing_data();
    void refusalsStoreNothing();
    void anyFailedWriteRollsBackEverything_data();
    void anyFailedWriteRollsBackEverything();
    void folioInUseTakesTheNextFreeNumber_data();
    void folioInUseTakesTheNextFreeNumber();

private:
    // Owned for the length of one row; null between cleanup() and the next init().
    std::unique_ptr<TestEnv> m_env;
};

void TestVentas::cashSaleStoresItsRows()
{
    const qint64 id = producto(u"BAL-1"_s, 10);
    // One piece at 149.5 paid with 200, so the change is 50.5.
    const VentaRegistrada r =
        helper().ventas().registrarVenta(venta({linea(id, u"BAL-1"_s, 1, 149.5)}, FormaPago::Efectivo, 200));

    const QString folio = folioDelReloj();
    QCOMPARE(r.folio, folio);
    // Exact equality with the present time holds because the test clock stands still between the
    // sale and the checks. The same goes for the three time columns below.
    QCOMPARE(r.fecha, Clock::nowIso());
    QCOMPARE(r.recibido, 200.0);
    QCOMPARE(r.cambio, 50.5);
    const Row v = fila(u"ventas"_s, r.id);
    QCOMPARE(rowText(v, u"folio"_s), folio);
    QCOMPARE(rowText(v, u"fecha"_s), Clock::nowIso());
    QCOMPARE(rowText(v, u"created_at"_s), Clock::nowIso());
    QCOMPARE(rowText(v, u"updated_at"_s), Clock::nowIso());
    QCOMPARE(rowDouble(v, u"subtotal"_s), 149.5);
    QCOMPARE(rowDouble(v, u"descuento"_s), 0.0);
    QCOMPARE(rowDouble(v, u"total"_s), 149.5);
    QCOMPARE(rowText(v, u"forma_pago"_s), u"Efectivo"_s);
    QCOMPARE(rowDouble(v, u"recibido"_s), 200.0);
    QCOMPARE(rowDouble(v, u"cambio"_s), 50.5);
    QCOMPARE(rowText(v, u"estado"_s), u"completada"_s);
    QCOMPARE(rowText(v, u"tipo_precio"_s), u"precio1"_s);
    // A link that was not set is expected as a missing key, not as a key holding 0: this sale has
    // no customer, no cut, no quote and no order.
    QVERIFY(!v.contains(u"cliente_id"_s));
    QVERIFY(!v.contains(u"corte_id"_s));
    QVERIFY(!v.contains(u"cotizacion_id"_s));
    QVERIFY(!v.contains(u"orden_servicio_id"_s));

    const Rows detalles = db().rawQuery(u"SELECT * FROM venta_detalles WHERE venta_id = ?"_s, {r.id});
    QCOMPARE(detalles.size(), 1);
    QCOMPARE(rowInt(detalles[0], u"producto_id"_s), id);
    QCOMPARE(rowText(detalles[0], u"clave"_s), u"BAL-1"_s);
    QCOMPARE(rowDouble(detalles[0], u"cantidad"_s), 1.0);
    QCOMPARE(rowDouble(detalles[0], u"precio_unitario"_s), 149.5);
    QCOMPARE(rowDouble(detalles[0], u"importe"_s), 149.5);
    // Starts at 0 and is raised by later returns and by a cancellation, so it must not be left
    // unset by the sale.
    QCOMPARE(rowDouble(detalles[0], u"cantidad_devuelta"_s), 0.0);

    // A ledger entry reads: key, stock before and after, signed change, type, reason, folio, note.
    // The folio stands in two places, and a single arg() fills every %1.
    QCOMPARE(kardex(),
             QStringList{u"BAL-1 10→9 (-1) salida | Venta en mostrador | %1 | Ticket: %1 (Efectivo)"_s.arg(folio)});
    QCOMPARE(db().scalar(u"SELECT fecha FROM inventario_movimientos"_s).toString(), Clock::nowIso());
    QCOMPARE(stock(id), 9.0);
}

void TestVentas::discountedSaleStoresTheTotalsRule()
{
    const qint64 a = producto(u"A"_s, 10);
    const qint64 b = producto(u"B"_s, 10);
    // 2 x 180 + 145 = 505, less 10 % is 454.5. The cash given is exactly that, so the change must
    // be 0 with no stray cent.
    NuevaVenta v = venta({linea(a, u"A"_s, 2, 180), linea(b, u"B"_s, 1, 145)}, FormaPago::Efectivo, 454.5);
    v.porcentajeDescuento = 10;
    v.tipoPrecio = u"precio2"_s;
    const VentaRegistrada r = helper().ventas().registrarVenta(v);
    QCOMPARE(r.totales.subtotal, qint64(50500));
    QCOMPARE(r.totales.descuento, qint64(5050));
    QCOMPARE(r.totales.total, qint64(45450));
    // The variable takes the name of the fixture function, which is then hidden even in its own
    // initialiser; hence the Tienda:: in front.
    const Row fila = Tienda::fila(u"ventas"_s, r.id);
    QCOMPARE(rowDouble(fila, u"subtotal"_s), 505.0);
    QCOMPARE(rowDouble(fila, u"descuento"_s), 50.5);
    QCOMPARE(rowDouble(fila, u"total"_s), 454.5);
    QCOMPARE(rowDouble(fila, u"cambio"_s), 0.0);
    QCOMPARE(rowDouble(fila, u"porcentaje_descuento"_s), 10.0);
    QCOMPARE(rowText(fila, u"tipo_precio"_s), u"precio2"_s);
    // The lines keep their amounts before the discount, 360 + 145. The discount is stored in the
    // sale row alone, so adding up the lines gives the subtotal and not the total.
    QCOMPARE(db().scalar(u"SELECT SUM(importe) FROM venta_detalles"_s).toDouble(), 505.0);
}

void TestVentas::cardAndTransferReceiveTheTotal_data()
{
    // The payment form travels through the table as an int and is cast back to FormaPago in the
    // test.
    QTest::addColumn<int>("forma");
    QTest::addColumn<QString>("texto");
    QTest::newRow("card") << int(FormaPago::Tarjeta) << u"Tarjeta"_s;
    QTest::newRow("transfer") << int(FormaPago::Transferencia) << u"Transferencia"_s;
}

void TestVentas::cardAndTransferReceiveTheTotal()
{
    QFETCH(int, forma);
    const qint64 id = producto(u"A"_s, 5);
    // Whatever the cash field held, a card or a transfer receives exactly the total.
    const VentaRegistrada r =
        helper().ventas().registrarVenta(venta({linea(id, u"A"_s, 2, 60.25)}, FormaPago(forma), 999));
    const Row v = fila(u"ventas"_s, r.id);
    QTEST(rowText(v, u"forma_pago"_s), "texto");
    // 2 x 60.25 = 120.5. The 999 passed as cash must leave no trace, neither in recibido nor as
    // change.
    QCOMPARE(rowDouble(v, u"total"_s), 120.5);
    QCOMPARE(rowDouble(v, u"recibido"_s), 120.5);
    QCOMPARE(rowDouble(v, u"cambio"_s), 0.0);
    // value(0) gives an empty string when the ledger has no entry, so a missing row fails the
    // comparison instead of reading past the end of the list.
    QCOMPARE(kardex().value(0).endsWith(u"Ticket: %1 (%2)"_s.arg(r.folio, rowText(v, u"forma_pago"_s))), true);
    QCOMPARE(contar(u"creditos_cuentas"_s), 0);
}

void TestVentas::creditSaleOpensAnAccountAndRaisesTheBalance_data()
{
    QTest::addColumn<QVariant>("diasCredito");
    QTest::addColumn<QString>("nombreEnVenta");
    QTest::addColumn<QString>("vence");
    QTest::addColumn<QString>("nombreCuenta");
    // The due date counts from the day of the sale, here 2025-03-09: 30 days later is 2025-04-08,
    // and the 15 days taken when the customer has no dias_credito end on 2025-03-24.
    QTest::newRow("30 days") << QVariant(30) << u"Juan López"_s << u"2025-04-08"_s << u"Juan López"_s;
    QTest::newRow("no credit days: 15") << QVariant() << u"Juan López"_s << u"2025-03-24"_s << u"Juan López"_s;
    // The customer's own row does have a name, but the account takes the name carried by the sale,
    // or this fixed text when that is empty.
    QTest::newRow("no name in the sale") << QVariant(30) << QString() << u"2025-04-08"_s << u"Cliente Registrado"_s;
}

void TestVentas::creditSaleOpensAnAccountAndRaisesTheBalance()
{
    QFETCH(QVariant, diasCredito);
    QFETCH(QString, nombreEnVenta);
    const qint64 clienteId = cliente(u"Juan López"_s, diasCredito);
    // An account already open: the new balance adds to it.
    db().insert(u"creditos_cuentas"_s, Row{{u"cliente_id"_s, clienteId},
                                           {u"cliente_nombre"_s, u"Juan López"_s},
                                           {u"origen"_s, u"TALLER"_s},
                                           {u"folio"_s, u"OT-0001"_s},
                                           {u"monto_total"_s, 100.0},
                                           {u"saldo_pendiente"_s, 100.0},
                                           {u"fecha_emision"_s, u"2025-03-01T10:00:00.000"_s},
                                           {u"fecha_vencimiento"_s, u"2025-03-16"_s},
                                           {u"estado"_s, u"PENDIENTE"_s}});
    // Three products, 5 x 10 each, make a sale of 150. With the 100 of the account inserted above,
    // the customer must end at 250.
    QList<LineaVenta> lineas;
    for (const QString &clave : {u"A"_s, u"B"_s, u"C"_s})
        lineas << linea(producto(clave, 20), clave, 5, 10);
    // The 500 is ignored: a sale on credit receives no cash, so recibido and cambio are both
    // stored as 0.
    NuevaVenta v = venta(lineas, FormaPago::Credito, 500);
    v.cliente = {clienteId, nombreEnVenta};
    const VentaRegistrada r = helper().ventas().registrarVenta(v);

    const Row fila = Tienda::fila(u"ventas"_s, r.id);
    QCOMPARE(rowText(fila, u"forma_pago"_s), u"Crédito"_s);
    QCOMPARE(rowDouble(fila, u"recibido"_s), 0.0);
    QCOMPARE(rowDouble(fila, u"cambio"_s), 0.0);
    QCOMPARE(rowInt(fila, u"cliente_id"_s), clienteId);

    // creditoId names the account this sale opened. The older one of 100 stays beside it, so a
    // look-up by customer could find the wrong row.
    const Row cuenta = Tienda::fila(u"creditos_cuentas"_s, r.creditoId);
    QCOMPARE(rowInt(cuenta, u"cliente_id"_s), clienteId);
    QTEST(rowText(cuenta, u"cliente_nombre"_s), "nombreCuenta");
    QCOMPARE(rowText(cuenta, u"origen"_s), u"TIENDA"_s);
    // Leads from the account back to the sale; origen says which kind of document the id belongs
    // to.
    QCOMPARE(rowInt(cuenta, u"referencia_id"_s), r.id);
    QCOMPARE(rowText(cuenta, u"folio"_s), r.folio);
    // Three lines of five pieces: the concept counts lines.
    QCOMPARE(rowText(cuenta, u"concepto"_s), u"Venta mostrador ticket %1 (3 productos)"_s.arg(r.folio));
    QCOMPARE(rowDouble(cuenta, u"monto_total"_s), 150.0);
    QCOMPARE(rowDouble(cuenta, u"saldo_pendiente"_s), 150.0);
    QCOMPARE(rowText(cuenta, u"fecha_emision"_s), r.fecha);
    QTEST(rowText(cuenta, u"fecha_vencimiento"_s), "vence");
    QCOMPARE(rowText(cuenta, u"estado"_s), u"PENDIENTE"_s);

    QCOMPARE(r.saldoCliente, 250.0);
    const Row c = Tienda::fila(u"clientes"_s, clienteId);
    QCOMPARE(rowDouble(c, u"saldo_actual"_s), 250.0);
    // The customer's row carries the same moment as the sale, which shows that both come from one
    // reading of the time.
    QCOMPARE(rowText(c, u"updated_at"_s), r.fecha);
}

void TestVentas::servicesAndLinesWithoutProductTakeNoStock()
{
    const qint64 id = producto(u"A"_s, 10);
    // Neither a product nor marked as a service: it must be stored as a line with a NULL
    // producto_id and leave stock and ledger alone.
    LineaVenta suelta;
    suelta.descripcion = u"Pieza suelta"_s;
    suelta.cantidad = 1;
    suelta.precioUnitario = 30;
    // The reverse case: it has a product id, but the service mark wins and no stock is taken for
    // it.
    LineaVenta servicioDeProducto = linea(id, u"A"_s, 1, 50);
    servicioDeProducto.esServicio = true;
    const VentaRegistrada r = helper().ventas().registrarVenta(
        venta({linea(id, u"A"_s, 2, 100), servicio(u"Mano de obra"_s, 250), suelta, servicioDeProducto},
              FormaPago::Efectivo, 1000));
    QCOMPARE(db().scalar(u"SELECT COUNT(*) FROM venta_detalles WHERE venta_id = ?"_s, {r.id}).toInt(), 4);
    // The loose piece and the labour. The service that names a product keeps its producto_id, so
    // it is not among the NULL ones.
    QCOMPARE(db().scalar(u"SELECT COUNT(*) FROM venta_detalles WHERE producto_id IS NULL"_s).toInt(), 2);
    // Of four lines one moves stock: 10 - 2 = 8. Had the service with a product id counted too,
    // the stock would end at 7.
    QCOMPARE(kardex().size(), 1);
    QVERIFY(kardex().constFirst().startsWith(u"A 10→8 (-2) salida"_s));
    QCOMPARE(stock(id), 8.0);
    // 200 + 250 + 30 + 50 = 530: the lines that move no stock are charged like the others.
    QCOMPARE(r.totales.total, qint64(53000));
}

void TestVentas::repeatedProductChainsItsLedgerRows()
{
    const qint64 id = producto(u"A"_s, 10);
    const qint64 otro = producto(u"B"_s, 4);
    // The product comes back in the third line with another in between, so its stock must be
    // carried from line to line and not just from the line before.
    const VentaRegistrada r = helper().ventas().registrarVenta(venta(
        {linea(id, u"A"_s, 2, 10), linea(otro, u"B"_s, 1, 10), linea(id, u"A"_s, 3, 10)}, FormaPago::Efectivo, 60));
    const QString notas = u"Venta en mostrador | %1 | Ticket: %1 (Efectivo)"_s.arg(r.folio);
    // The third entry starts at 8, where the first one ended. If each line used the stock read
    // before the sale, it would say 10→7 and the ledger would no longer lead to the final 5. The
    // extra parentheses keep the commas inside the braces from splitting the macro's arguments.
    QCOMPARE(kardex(), (QStringList{u"A 10→8 (-2) salida | "_s + notas, u"B 4→3 (-1) salida | "_s + notas,
                                    u"A 8→5 (-3) salida | "_s + notas}));
    QCOMPARE(stock(id), 5.0);
    QCOMPARE(stock(otro), 3.0);
}

void TestVentas::laxStockSellsBelowZero()
{
    // Without this setting the sale of a product with no stock is refused, as the strict test
    // below shows; it must be in place before the sale.
    permitirVentasSinStock(true);
    const qint64 id = producto(u"A"_s, 0);
    helper().ventas().registrarVenta(venta({linea(id, u"A"_s, 1, 10)}, FormaPago::Efectivo, 10));
    QVERIFY(kardex().constFirst().startsWith(u"A 0→-1 (-1) salida"_s));
    QCOMPARE(stock(id), -1.0);
}

void TestVentas::goneProductStillGetsItsLedgerRow()
{
    permitirVentasSinStock(true);
    const qint64 otro = producto(u"B"_s, 7);
    // An id that no product has. The key for the ledger comes from the line, and the stock before
    // is taken as 0, which gives 0→-2.
    helper().ventas().registrarVenta(venta({linea(otro + 50, u"X-9"_s, 2, 10)}, FormaPago::Efectivo, 20));
    QVERIFY(kardex().constFirst().startsWith(u"X-9 0→-2 (-2) salida"_s));
    // The product that does exist must not take the movement in place of the missing one.
    QCOMPARE(stock(otro), 7.0);
}

void TestVentas::strictStockRefusesWhatTheShelfCannotCover_data()
{
    QTest::addColumn<double>("stock");
    QTest::addColumn<QList<double>>("cantidades");
    QTest::addColumn<QString>("mensaje");
    QTest::newRow("sold out") << 0.0 << QList<double>{1}
                              << u"⛔ Stock agotado (0 pzas) de \"Pieza A\". La regla de configuración impide vender "
                                 "sin existencias."_s;
    // Either line alone fits in a stock of 3; together they ask for 4. The check has to add the
    // quantities of a product over the whole cart before it compares.
    QTest::newRow("two lines of one product add up")
        << 3.0 << QList<double>{2, 2}
        << u"⛔ Existencias insuficientes. Solo hay 3 pzas disponibles en almacén de \"Pieza A\"."_s;
    // An empty message marks the row that must be sold: 2 + 1 uses up the 3 pieces.
    QTest::newRow("all of it passes") << 3.0 << QList<double>{2, 1} << QString();
}

void TestVentas::strictStockRefusesWhatTheShelfCannotCover()
{
    QFETCH(double, stock);
    QFETCH(QList<double>, cantidades);
    QFETCH(QString, mensaje);
    const qint64 id = producto(u"A"_s, stock);
    QList<LineaVenta> lineas;
    for (double cantidad : cantidades)
        lineas << linea(id, u"A"_s, cantidad, 10);
    // Taken once the product exists, so that any difference afterwards comes from the attempted
    // sale.
    const QString antes = foto();
    try {
        helper().ventas().registrarVenta(venta(lineas, FormaPago::Tarjeta));
        // Getting here means the sale was stored, which is right for the row without a message and
        // a failure for the others.
        QVERIFY(mensaje.isEmpty());
        // The fetched variable hides the fixture function of the same name, hence the Tienda:: in
        // front.
        QCOMPARE(Tienda::stock(id), 0.0);
    } catch (const RechazoVenta &rechazo) {
        QCOMPARE(rechazo.message(), mensaje);
        QCOMPARE(foto(), antes);
    }
}

void TestVentas::refusalsStoreNothing_data()
{
    // These rows are built before init() runs, so no product or customer can be created here.
    // Their ids are written as 1, and the test must make them the first ones in a new environment.
    QTest::addColumn<NuevaVenta>("venta");
    QTest::addColumn<QString>("mensaje");

    // Product 1 has 10 pieces; customer 1 exists.
    const LineaVenta buena = linea(1, u"A"_s, 1, 100);
    QTest::newRow("empty cart") << venta({}) << u"El carrito está vacío."_s;
    QTest::newRow("credit without customer")
        << venta({buena}, FormaPago::Credito)
        << u"Para vender a crédito es obligatorio seleccionar un cliente registrado (no se puede otorgar crédito a "
           "\"Público General\")."_s;
    // One cent short is already refused.
    QTest::newRow("short cash") << venta({buena}, FormaPago::Efectivo, 99.99)
                                << u"El efectivo recibido ($99.99) no cubre el total de la venta ($100.00)."_s;
    // NaN < total is false, so the comparison for short cash would accept it; it needs a check and
    // a message of its own.
    QTest::newRow("cash not a number") << venta({buena}, FormaPago::Efectivo, std::numeric_limits<double>::quiet_NaN())
                                       << u"El efectivo recibido no es un número válido."_s;
    // The invalid line comes second, after one that could be sold: no part of the first may be
    // stored before the refusal.
    LineaVenta sinPrecio = buena;
    sinPrecio.precioUnitario = std::numeric_limits<double>::infinity();
    QTest::newRow("price not finite") << venta({buena, sinPrecio}, FormaPago::Tarjeta)
                                      << u"El precio de \"Pieza A\" no es válido."_s;
    NuevaVenta descuento = venta({buena}, FormaPago::Tarjeta);
    descuento.porcentajeDescuento = 150;
    QTest::newRow("discount over 100 %") << descuento << u"El descuento debe estar entre 0% y 100%."_s;
    // The mark says that an order took the piece from stock earlier. In a sale with no order
    // linked it would hand out a piece that no ledger entry accounts for.
    LineaVenta tomada = buena;
    tomada.stockTomadoPorOrden = true;
    QTest::newRow("stock taken without an order")
        << venta({tomada}, FormaPago::Tarjeta)
        << u"Solo una orden de servicio entrega partidas ya descontadas del inventario."_s;
    // This sale does name a customer, so it passes the check for one; the refusal comes from
    // finding no row with id 99.
    NuevaVenta otroCliente = venta({buena}, FormaPago::Credito);
    otroCliente.cliente = {99, u"Nadie"_s};
    QTest::newRow("credit customer gone") << otroCliente << u"Cliente no encontrado"_s;
    // Nothing creates quote 42 or order 42. A link to a missing document has to stop the whole
    // sale, not merely be dropped.
    NuevaVenta cotizacion = venta({buena}, FormaPago::Tarjeta);
    cotizacion.vinculo = VinculoVenta::cotizacion(42, u"COT-0042"_s);
    QTest::newRow("quote gone") << cotizacion << u"Cotización no encontrada"_s;
    NuevaVenta orden = venta({buena}, FormaPago::Tarjeta);
    orden.vinculo = VinculoVenta::orden(42, u"OT-0042"_s);
    QTest::newRow("order gone") << orden << u"Orden no encontrada"_s;
}

void TestVentas::refusalsStoreNothing()
{
    QFETCH(NuevaVenta, venta);
    QFETCH(QString, mensaje);
    // The first product and the first customer, so both get the id 1 that the table's carts use.
    // They must exist before the snapshot, or its comparison would fail on them.
    producto(u"A"_s, 10);
    cliente(u"Juan López"_s);
    const QString antes = foto();
    try {
        helper().ventas().registrarVenta(venta);
        QFAIL("not refused");
    } catch (const Rechazo &rechazo) {
        QCOMPARE(rechazo.message(), mensaje);
    }
    QCOMPARE(foto(), antes);
}

void TestVentas::anyFailedWriteRollsBackEverything_data()
{
    // A piece of SQL text that picks the statement to fail. It has to match what registrarVenta
    // really sends: once a query is reworded its row no longer triggers, and the test stops at its
    // first QFAIL.
    QTest::addColumn<QString>("fragmento");
    // Reads are in the table too: an error while reading must end the sale just as a failed write
    // does, not pass for an empty result.
    QTest::newRow("settings read") << u"SELECT permitir_ventas_sin_stock"_s;
    QTest::newRow("folio look-up") << u"SELECT folio FROM ventas WHERE folio"_s;
    QTest::newRow("sale row") << u"INSERT INTO ventas "_s;
    QTest::newRow("sale line") << u"INSERT INTO venta_detalles"_s;
    QTest::newRow("stock read") << u"SELECT id, stock FROM productos WHERE id IN"_s;
    QTest::newRow("ledger row") << u"INSERT INTO inventario_movimientos"_s;
    QTest::newRow("credit days") << u"SELECT dias_credito FROM clientes"_s;
    QTest::newRow("credit account") << u"INSERT INTO creditos_cuentas"_s;
    QTest::newRow("customer balance") << u"UPDATE clientes"_s;
    QTest::newRow("quote state") << u"UPDATE cotizaciones"_s;
}

void TestVentas::anyFailedWriteRollsBackEverything()
{
    QFETCH(QString, fragmento);
    const qint64 a = producto(u"A"_s, 10);
    const qint64 b = producto(u"B"_s, 10);
    const qint64 clienteId = cliente(u"Juan López"_s);
    const qint64 cotizacionId = db().insert(u"cotizaciones"_s, Row{{u"folio"_s, u"COT-0001"_s},
                                                                   {u"cliente_id"_s, clienteId},
                                                                   {u"fecha"_s, u"2025-03-01T10:00:00.000"_s},
                                                                   {u"total"_s, 500.0},
                                                                   {u"estado"_s, u"pendiente"_s}});
    // Sold on credit, tied to a quote and with one product in two lines, so that every statement
    // in the table is really run. With a cash sale the rows for the account and the balance would
    // have nothing to fail.
    NuevaVenta v =
        venta({linea(a, u"A"_s, 2, 100), linea(b, u"B"_s, 1, 100), linea(a, u"A"_s, 1, 100)}, FormaPago::Credito);
    v.cliente = {clienteId, u"Juan López"_s};
    v.vinculo = VinculoVenta::cotizacion(cotizacionId, u"COT-0001"_s);
    const QString antes = foto();

    // Set after the preparation and the snapshot, so it cannot hit the inserts above. It strikes
    // once: the second sale below goes through without it being cleared.
    db().injectFailure(fragmento);
    try {
        helper().ventas().registrarVenta(v);
        QFAIL("the failure did not reach the caller");
    } catch (const Rechazo &) {
        QFAIL("a failure told as a refusal");
    } catch (const DbError &error) {
        // The caller receives the database error with its own code, which keeps it apart from a
        // refusal that could be shown as a reason to the user.
        QCOMPARE(error.codigo(), 10);
    }
    QCOMPARE(foto(), antes);
    QCOMPARE(stock(a), 10.0);
    QCOMPARE(contar(u"ventas"_s), 0);
    QCOMPARE(contar(u"creditos_cuentas"_s), 0);
    QCOMPARE(db().scalar(u"SELECT estado FROM cotizaciones"_s).toString(), u"pendiente"_s);

    // The same cart goes through on the next try.
    const VentaRegistrada r = helper().ventas().registrarVenta(v);
    // 10 - 2 - 1 = 7, and the balance is 4 x 100 = 400. Any remnant of the failed try would show
    // here as less stock or a higher balance.
    QCOMPARE(stock(a), 7.0);
    QCOMPARE(rowDouble(fila(u"clientes"_s, clienteId), u"saldo_actual"_s), 400.0);
    QCOMPARE(db().scalar(u"SELECT estado FROM cotizaciones"_s).toString(), u"Convertida"_s);
    QCOMPARE(r.totales.total, qint64(40000));
}

void TestVentas::folioInUseTakesTheNextFreeNumber_data()
{
    QTest::addColumn<qint64>("reloj");
    QTest::addColumn<QStringList>("ocupados");
    QTest::addColumn<QString>("folio");
    // The number is the last six digits of the clock's milliseconds: 1766710386123 gives 386123.
    QTest::newRow("the clock's six digits") << qint64(1'766'710'386'123) << QStringList() << u"VTA-386123"_s;
    QTest::newRow("in use: the next") << qint64(1'766'710'386'123) << QStringList{u"VTA-386123"_s} << u"VTA-386124"_s;
    QTest::newRow("a run in use") << qint64(1'766'710'386'123)
                                  << QStringList{u"VTA-386123"_s, u"VTA-386124"_s, u"VTA-386125"_s} << u"VTA-386126"_s;
    // The search wraps round within six digits instead of growing to a seventh.
    QTest::newRow("past 999999 comes 000000")
        << qint64(1'766'710'999'999) << QStringList{u"VTA-999999"_s} << u"VTA-000000"_s;
    // A longer number and a lower-case prefix are not folios of this form, so they neither block a
    // number nor shift the search.
    QTest::newRow("other forms do not count")
        << qint64(1'766'710'386'123) << QStringList{u"VTA-1766710386123"_s, u"vta-386124"_s} << u"VTA-386123"_s;

    // Runs longer than one read of the taken numbers, with folios of another form among them.
    auto corrida = [](qint64 desde, int cuantos) {
        QStringList folios;
        // Padded with zeros to six digits, so that counting from 0 gives VTA-000000 and not VTA-0.
        for (int i = 0; i < cuantos; ++i)
            folios << u"VTA-%1"_s.arg(desde + i, 6, 10, QLatin1Char('0'));
        return folios;
    };
    // The first extra form has nine digits, VTA-386123000 and on, which sort as text between
    // VTA-386123 and VTA-386124; the second has seven, VTA-3861300 and on, and falls after
    // VTA-386130. A search that reads folios in text order meets them in the middle of the run and
    // must step over them without taking the gap for a free number.
    QStringList mezclados = corrida(386123, 150);
    for (int i = 0; i < 100; ++i)
        mezclados << u"VTA-3861%1"_s.arg(23000 + i) << u"VTA-38613%1"_s.arg(i, 2, 10, QLatin1Char('0'));
    // The run fills 386123 to 386272, so the first free number is 386123 + 150 = 386273.
    QTest::newRow("a run of 150 in use") << qint64(1'766'710'386'123) << corrida(386123, 150) << u"VTA-386273"_s;
    QTest::newRow("a run with other forms sorted among it")
        << qint64(1'766'710'386'123) << mezclados << u"VTA-386273"_s;
    // 999900 to 999999 are taken, then 000000 to 000069 after the wrap; 000070 is the first free
    // one.
    QTest::newRow("a run to 999999 goes on from the first free after 000000")
        << qint64(1'766'710'999'900) << corrida(999900, 100) + corrida(0, 70) << u"VTA-000070"_s;
}

void TestVentas::folioInUseTakesTheNextFreeNumber()
{
    QFETCH(qint64, reloj);
    QFETCH(QStringList, ocupados);
    // The folio comes from the clock, so this has to precede the sale.
    Clock::setFixed(QDateTime::fromMSecsSinceEpoch(reloj));
    // Inserted directly, because selling would pick free folios and could never produce the odd
    // forms in the table.
    for (const QString &folio : ocupados)
        db().insert(u"ventas"_s, Row{{u"folio"_s, folio},
                                     {u"fecha"_s, u"2025-03-01T10:00:00.000"_s},
                                     {u"subtotal"_s, 1.0},
                                     {u"total"_s, 1.0}});
    const qint64 id = producto(u"A"_s, 10);
    const VentaRegistrada r = helper().ventas().registrarVenta(venta({linea(id, u"A"_s, 1, 10)}, FormaPago::Tarjeta));
    QTEST(r.folio, "folio");
    QTEST(rowText(fila(u"ventas"_s, r.id), u"folio"_s), "folio");
    // The folio finally chosen must also reach the ledger, as reference and in the note; one built
    // from the first candidate would point at another sale.
    QVERIFY(kardex().constFirst().contains(u" | "_s + r.folio + u" | Ticket: "_s + r.folio));
}

// Each of these test files has its own main, so each is built as a separate program.
QTEST_GUILESS_MAIN(TestVentas)
#include "test_ventas.moc"

/*
 * Registers sales that carry a link to a quote or to a service order and checks what each one
 * leaves in the database. Most tests start from ordenDePrueba(), which seeds one order and keeps
 * the ids in members, and then build the matching sale with ventaDeLaOrden(). After
 * registrarVenta() they read the sale, the stock ledger, the order and its payments, then the
 * shift summary and the cash cut. Tests of refusals and failures compare foto() before and after
 * instead, so that a half-written sale shows up.
 */
#include "ventas_fixture.h"

#include "database/caja/caja_db.h"
#include "database/caja/caja_types.h"
#include "database/ordenes/ordenes_db.h"
#include "support/test_env.h"

#include <QTest>

#include <memory>

using namespace Tienda;

// A sale linked to a quote or to a service order handed over to be charged, followed
// through the open shift, the day summary and the cash cut: the money appears once.
class TestVentasVinculos : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init()
    {
        // Qt Test calls init() before every test and every data row. The old environment is
        // dropped first because make_unique would otherwise build the new one while the old one
        // still exists.
        m_env.reset();
        m_env = std::make_unique<TestEnv>();
    }
    void cleanup() { m_env.reset(); }

    void quoteHandOverConvertsTheQuoteAndCountsOnce();
    void orderHandOverSettlesTheOrderAndCountsOnce_data();
    void orderHandOverSettlesTheOrderAndCountsOnce();
    void productsAddedToAnOrderAreSoldOnTop();
    void orderRefusalsStoreNothing_data();
    void orderRefusalsStoreNothing();
    void failedOrderWritesRollBackTheSale_data();
    void failedOrderWritesRollBackTheSale();
    void orderChargeIsReadAsTheSaleCharges();

private:
    // An order of the customer: part A (2 × 300) taken from stock when it was saved, labour
    // 700, part B (1 × 200) added without taking stock; 500 paid in cash at intake, so
    // 1,000 is pending. A quote bears the same id as the order.
    void ordenDePrueba();
    // The order's lines as the sale charges them, with A first and B last; the refusal cases
    // change first() and last() and depend on that order.
    QList<LineaVenta> lineasDeLaOrden() const;
    NuevaVenta ventaDeLaOrden(FormaPago forma, double recibido) const;
    static QStringList folios(const QVariant &lista);

    // One test object serves all the tests, so the ids below outlive the environment they belong
    // to. They mean something only after ordenDePrueba() has run in the current test.
    std::unique_ptr<TestEnv> m_env;
    qint64 m_cliente = 0;
    qint64 m_a = 0;
    qint64 m_b = 0;
    qint64 m_orden = 0;
    qint64 m_cotizacion = 0;
};

void TestVentasVinculos::ordenDePrueba()
{
    m_cliente = cliente(u"Juan López"_s);
    m_a = producto(u"A"_s, 10, 300);
    m_b = producto(u"B"_s, 5, 200);
    // A product id of 0 leaves producto_id out of the row, as for labour, which points at no
    // product.
    const auto lineaOrden = [](const QString &descripcion, double cantidad, double precio, const QString &tipo,
                               qint64 productoId) {
        Row row{{u"descripcion"_s, descripcion}, {u"cantidad"_s, cantidad}, {u"precio_unitario"_s, precio},
                {u"costo_unitario"_s, 0.0},      {u"tipo"_s, tipo},         {u"descontado_inventario"_s, 0}};
        if (productoId > 0)
            row.insert(u"producto_id"_s, productoId);
        return row;
    };
    // The total goes in as 0.0, yet the balance checked below is 600 + 700 + 200 − 500 = 1,000, so
    // it follows from the lines and the deposit. The state starts as "terminado" so that a change
    // to "entregado" can be seen after the sale.
    const Row orden{{u"cliente_id"_s, m_cliente},  {u"fecha_ingreso"_s, u"2025-03-09T08:00:00.000"_s},
                    {u"estado"_s, u"terminado"_s}, {u"total"_s, 0.0},
                    {u"anticipo"_s, 500.0},        {u"metodo_anticipo"_s, u"Efectivo"_s}};
    // The last argument is true here and false for part B below. That is what makes the two parts
    // differ: A drops from 10 to 8 now, while B stays at 5 until the sale.
    m_orden = helper().ordenes().saveOrdenServicio(orden,
                                                   {lineaOrden(u"Pieza A"_s, 2, 300, u"refaccion"_s, m_a),
                                                    lineaOrden(u"Mano de obra"_s, 1, 700, u"mano_obra"_s, 0)},
                                                   true);
    helper().ordenes().agregarPartidaAOrden(m_orden, lineaOrden(u"Pieza B"_s, 1, 200, u"refaccion"_s, m_b), false);
    QCOMPARE(rowDouble(fila(u"ordenes_servicio"_s, m_orden), u"saldo_pendiente"_s), 1000.0);
    QCOMPARE(stock(m_a), 8.0);
    // Sharing the id with the order makes a mix-up visible: a sale that took its order id for a
    // quote id would convert this quote.
    m_cotizacion = db().insert(u"cotizaciones"_s, Row{{u"id"_s, m_orden},
                                                      {u"folio"_s, u"COT-0001"_s},
                                                      {u"cliente_id"_s, m_cliente},
                                                      {u"fecha"_s, u"2025-03-01T10:00:00.000"_s},
                                                      {u"total"_s, 500.0},
                                                      {u"estado"_s, u"pendiente"_s}});
}

// Only A is marked as already taken by the order, so the sale must charge its two pieces without
// moving stock again. B carries no mark and leaves stock with the sale.
QList<LineaVenta> TestVentasVinculos::lineasDeLaOrden() const
{
    LineaVenta a = linea(m_a, u"A"_s, 2, 300);
    a.stockTomadoPorOrden = true;
    return {a, servicio(u"Mano de obra"_s, 700), linea(m_b, u"B"_s, 1, 200)};
}

// Needs ordenDePrueba() first, for the ids. The folio OT-0001 is the one the first order gets in a
// new environment.
NuevaVenta TestVentasVinculos::ventaDeLaOrden(FormaPago forma, double recibido) const
{
    NuevaVenta v = venta(lineasDeLaOrden(), forma, recibido);
    v.cliente = {m_cliente, u"Juan López"_s};
    v.vinculo = VinculoVenta::orden(m_orden, u"OT-0001"_s);
    return v;
}

QStringList TestVentasVinculos::folios(const QVariant &lista)
{
    QStringList out;
    for (const QVariant &fila : lista.toList())
        out << fila.toMap().value(u"folio_abono"_s).toString();
    return out;
}

// Sells two pieces at 300 by card under a quote of 600, then checks that the quote changes state
// and that the 600 appears once, as sales money and not as workshop money.
void TestVentasVinculos::quoteHandOverConvertsTheQuoteAndCountsOnce()
{
    const qint64 clienteId = cliente(u"Ana Ruiz"_s);
    const qint64 a = producto(u"A"_s, 10, 300);
    const qint64 cotizacionId = db().insert(u"cotizaciones"_s, Row{{u"folio"_s, u"COT-0007"_s},
                                                                   {u"cliente_id"_s, clienteId},
                                                                   {u"fecha"_s, u"2025-03-01T10:00:00.000"_s},
                                                                   {u"total"_s, 600.0},
                                                                   {u"estado"_s, u"pendiente"_s}});
    NuevaVenta v = venta({linea(a, u"A"_s, 2, 300)}, FormaPago::Tarjeta);
    v.cliente = {clienteId, u"Ana Ruiz"_s};
    v.vinculo = VinculoVenta::cotizacion(cotizacionId, u"COT-0007"_s);
    // Moves the clock a minute on, so the time of the sale differs from the time of the setup.
    Clock::advance(60'000);
    const VentaRegistrada r = helper().ventas().registrarVenta(v);

    const Row venta = fila(u"ventas"_s, r.id);
    QCOMPARE(rowInt(venta, u"cotizacion_id"_s), cotizacionId);
    QCOMPARE(rowText(venta, u"cotizacion_folio"_s), u"COT-0007"_s);
    // The order test reads this same column from a linked sale. Here the key must be missing from
    // the row altogether, not merely hold zero.
    QVERIFY(!venta.contains(u"orden_servicio_id"_s));
    // The notes are the last field of a ledger text, which is why endsWith() is enough to check
    // them.
    QVERIFY(kardex().constFirst().endsWith(u"Ticket: %1 (Tarjeta) · Cotización: COT-0007"_s.arg(r.folio)));
    const Row cotizacion = fila(u"cotizaciones"_s, cotizacionId);
    QCOMPARE(rowText(cotizacion, u"estado"_s), u"Convertida"_s);
    // An exact match, which holds only while the clock stands still between the sale and this
    // line.
    QCOMPARE(rowText(cotizacion, u"updated_at"_s), Clock::nowIso());

    const Row turno = helper().caja().getResumenTurnoActual();
    QCOMPARE(rowInt(turno, u"ticketsCompletados"_s), 1);
    QCOMPARE(rowDouble(turno, u"totalVentasCobrado"_s), 600.0);
    QCOMPARE(rowDouble(turno, u"ventasTarjeta"_s), 600.0);
    QCOMPARE(rowDouble(turno, u"totalTallerCobrado"_s), 0.0);
    // The second argument is the cash counted in the drawer: 0, because the whole sale went on the
    // card.
    const Row corte = helper().caja().cerrarCorteCaja(QString(), 0.0);
    QCOMPARE(rowDouble(corte, u"total_ventas"_s), 600.0);
    QCOMPARE(rowDouble(corte, u"total_taller"_s), 0.0);
    QCOMPARE(rowInt(corte, u"total_tickets"_s), 1);
    // The sale is read again because the row fetched above dates from before the cut, which is
    // what writes corte_id.
    QCOMPARE(rowInt(fila(u"ventas"_s, r.id), u"corte_id"_s), rowInt(corte, u"id"_s));
}

// The two rows differ in where the 1,000 must appear: as money charged for cash, or as a credit
// sale and a debt of the customer for credit. Each column named here is also looked up by name in
// the QTEST checks.
void TestVentasVinculos::orderHandOverSettlesTheOrderAndCountsOnce_data()
{
    QTest::addColumn<int>("forma");
    QTest::addColumn<QString>("metodo");
    QTest::addColumn<double>("ventasCobrado");
    QTest::addColumn<double>("ventasCredito");
    QTest::addColumn<double>("saldoCliente");
    // The deposit's 500 is workshop money taken at intake; the sale brings the rest.
    QTest::newRow("cash") << int(FormaPago::Efectivo) << u"Efectivo"_s << 1000.0 << 0.0 << 0.0;
    QTest::newRow("credit") << int(FormaPago::Credito) << u"Crédito"_s << 0.0 << 1000.0 << 1000.0;
}

// Charges the order's balance and follows it through the sale, the ledger, the order, the
// customer, both summaries and the cut. The 500 deposit must stay workshop money and the 1,000
// must count as sales only, although the order stores both as payments.
void TestVentasVinculos::orderHandOverSettlesTheOrderAndCountsOnce()
{
    QFETCH(int, forma);
    QFETCH(QString, metodo);
    QFETCH(double, ventasCobrado);
    ordenDePrueba();
    // Saving the order already moved stock, so the ledger is read from this point on and shows the
    // sale's movements alone.
    const qint64 desde = ultimoMovimiento();
    Clock::advance(60'000);
    const VentaRegistrada r = helper().ventas().registrarVenta(ventaDeLaOrden(FormaPago(forma), 1000));

    // The balance is charged, not the whole order.
    QCOMPARE(r.totales.subtotal, qint64(150000));
    // The returned totals are whole numbers in hundredths: 150000 − 50000 = 100000. The stored row
    // holds the same amounts as 1500.0, 500.0 and 1000.0.
    QCOMPARE(r.totales.anticipo, qint64(50000));
    QCOMPARE(r.totales.total, qint64(100000));
    const Row venta = fila(u"ventas"_s, r.id);
    QCOMPARE(rowDouble(venta, u"subtotal"_s), 1500.0);
    QCOMPARE(rowDouble(venta, u"anticipo"_s), 500.0);
    QCOMPARE(rowDouble(venta, u"total"_s), 1000.0);
    QCOMPARE(rowInt(venta, u"orden_servicio_id"_s), m_orden);
    QCOMPARE(rowText(venta, u"orden_servicio_folio"_s), u"OT-0001"_s);
    QVERIFY(!venta.contains(u"cotizacion_id"_s));
    QVERIFY(!venta.contains(u"cotizacion_folio"_s));

    // The part the order took leaves stock once; the other part leaves with the sale.
    QCOMPARE(kardex(desde),
             QStringList{u"B 5→4 (-1) salida | Venta en mostrador | %1 | Ticket: %1 (%2) · Orden: OT-0001"_s.arg(
                 r.folio, metodo)});
    // Still the 8 left when the order was saved; taking the two pieces again would give 6.
    QCOMPARE(stock(m_a), 8.0);
    QCOMPARE(stock(m_b), 4.0);

    // The order records the payment in the same transaction; no quote is touched.
    const Row orden = fila(u"ordenes_servicio"_s, m_orden);
    // Holds for credit too: the order counts as settled and the debt moves to the customer's
    // account. The deposit field grows from 500 to 1,500 because the payment is added to it.
    QCOMPARE(rowDouble(orden, u"saldo_pendiente"_s), 0.0);
    QCOMPARE(rowDouble(orden, u"anticipo"_s), 1500.0);
    QCOMPARE(rowText(orden, u"estado"_s), u"entregado"_s);
    // The first payment is the deposit from intake, the second the one made by the sale. It bears
    // the sale's folio and id, which tie the two records together.
    const Rows abonos = helper().ordenes().getAbonosOrdenServicio(m_orden);
    QCOMPARE(abonos.size(), 2);
    QCOMPARE(rowText(abonos[1], u"folio_abono"_s), r.folio);
    QCOMPARE(rowInt(abonos[1], u"venta_id"_s), r.id);
    QCOMPARE(rowDouble(abonos[1], u"monto"_s), 1000.0);
    QCOMPARE(rowText(abonos[1], u"metodo_pago"_s), metodo);
    QCOMPARE(rowInt(abonos[1], u"id"_s), r.abonoOrdenId);
    // The quote with the same id must stay as it was.
    QCOMPARE(rowText(fila(u"cotizaciones"_s, m_cotizacion), u"estado"_s), u"pendiente"_s);
    QTEST(rowDouble(fila(u"clientes"_s, m_cliente), u"saldo_actual"_s), "saldoCliente");

    // The open shift and the day summary have to agree, so both go through the same checks. The
    // sale must fall on 2025-03-09 for the second one to include it.
    for (const Row &resumen :
         {helper().caja().getResumenTurnoActual(), helper().caja().getResumenCorteCaja(u"2025-03-09"_s)}) {
        QCOMPARE(rowInt(resumen, u"ticketsCompletados"_s), 1);
        QTEST(rowDouble(resumen, u"totalVentasCobrado"_s), "ventasCobrado");
        QTEST(rowDouble(resumen, u"ventasEfectivo"_s), "ventasCobrado");
        QTEST(rowDouble(resumen, u"ventasCredito"_s), "ventasCredito");
        // Stays at 500 in both rows. Counting the payment made by the sale here as well would show
        // 1,500 and report the same 1,000 twice.
        QCOMPARE(rowDouble(resumen, u"totalTallerCobrado"_s), 500.0);
        QCOMPARE(rowDouble(resumen, u"tallerEfectivo"_s), 500.0);
        QCOMPARE(rowDouble(resumen, u"tallerCredito"_s), 0.0);
        QCOMPARE(rowInt(resumen, u"abonosTallerCount"_s), 1);
        QCOMPARE(folios(resumen.value(u"listaAbonosTaller"_s)), QStringList{u"ANT-OT-0001"_s});
        // The drawer should hold the cash deposit plus the cash of the sale: 500 + 1,000 = 1,500
        // for cash, and 500 + 0 = 500 for credit.
        QCOMPARE(rowDouble(resumen, u"efectivoEsperadoEnCaja"_s), 500.0 + ventasCobrado);
    }
    // The most that may be taken out in cash equals the cash expected in the drawer, so money sold
    // on credit does not raise it.
    const Row tope = helper().caja().validarSalidaDinero(u"efectivo"_s, 500.0 + ventasCobrado);
    QCOMPARE(rowDouble(tope, u"maximoPermitido"_s), 500.0 + ventasCobrado);

    // The counted cash passed in is exactly the expected amount, so the difference has to be 0.
    const Row corte = helper().caja().cerrarCorteCaja(QString(), 500.0 + ventasCobrado);
    QCOMPARE(rowDouble(corte, u"total_ventas"_s), ventasCobrado);
    QCOMPARE(rowDouble(corte, u"ventas_efectivo"_s), ventasCobrado);
    QCOMPARE(rowDouble(corte, u"total_taller"_s), 500.0);
    QCOMPARE(rowDouble(corte, u"efectivo_esperado"_s), 500.0 + ventasCobrado);
    QCOMPARE(rowDouble(corte, u"diferencia"_s), 0.0);
    // The cut stamps the payment made by the sale too, so the next shift starts empty.
    const qint64 corteId = rowInt(corte, u"id"_s);
    // Two payments, the deposit and the one from the sale. If the second stayed without a cut, it
    // could turn up again in the next shift.
    QCOMPARE(db().scalar(u"SELECT COUNT(*) FROM orden_servicio_abonos WHERE corte_id = ?"_s, {corteId}).toInt(), 2);
    QCOMPARE(db().scalar(u"SELECT COUNT(*) FROM ventas WHERE corte_id = ?"_s, {corteId}).toInt(), 1);
    const Row siguiente = helper().caja().getResumenTurnoActual();
    QCOMPARE(rowDouble(siguiente, u"totalVentasCobrado"_s), 0.0);
    QCOMPARE(rowDouble(siguiente, u"totalTallerCobrado"_s), 0.0);
    QCOMPARE(rowInt(siguiente, u"abonosTallerPorVentaCount"_s), 0);
    // Nothing has moved since the cut, so a second one is refused with an exception and not stored
    // as an empty cut.
    QVERIFY_THROWS_EXCEPTION(TurnoYaCerrado, helper().caja().cerrarCorteCaja(QString(), 0.0));
}

// Adds a product the order never had. The total becomes 1,500 + 100 − 500 = 1,100, of which the
// order may receive only its balance.
void TestVentasVinculos::productsAddedToAnOrderAreSoldOnTop()
{
    ordenDePrueba();
    const qint64 c = producto(u"C"_s, 3, 100);
    NuevaVenta v = ventaDeLaOrden(FormaPago::Tarjeta, 0);
    v.lineas << linea(c, u"C"_s, 1, 100);
    const VentaRegistrada r = helper().ventas().registrarVenta(v);
    QCOMPARE(r.totales.total, qint64(110000));
    // The order is paid its balance; the rest is a plain sale.
    QCOMPARE(rowDouble(fila(u"orden_servicio_abonos"_s, r.abonoOrdenId), u"monto"_s), 1000.0);
    QCOMPARE(rowDouble(fila(u"ordenes_servicio"_s, m_orden), u"saldo_pendiente"_s), 0.0);
    const Row turno = helper().caja().getResumenTurnoActual();
    // The whole 1,100 counts as sales, and the workshop figure keeps just the deposit.
    QCOMPARE(rowDouble(turno, u"totalVentasCobrado"_s), 1100.0);
    QCOMPARE(rowDouble(turno, u"totalTallerCobrado"_s), 500.0);
    QCOMPARE(stock(c), 2.0);
}

// The first column picks the branch that spoils the sale or the order in the test; the second is
// the exact message expected. A name no branch knows would leave a valid sale, which ends in "not
// refused".
void TestVentasVinculos::orderRefusalsStoreNothing_data()
{
    QTest::addColumn<QString>("caso");
    QTest::addColumn<QString>("mensaje");
    // 10 % off 1,500 leaves 1,350; less the deposit of 500 that is 850, short of the 1,000
    // pending.
    QTest::newRow("discount leaves the balance short")
        << u"descuento"_s
        << u"El total de la venta ($850.00) no cubre el saldo pendiente de la orden OT-0001 ($1,000.00)."_s;
    // Without B the lines add up to 1,300, and 1,300 − 500 = 800.
    QTest::newRow("a line left out") << u"sin B"_s
                                     << u"El total de la venta ($800.00) no cubre el saldo pendiente de la orden "
                                        "OT-0001 ($1,000.00)."_s;
    QTest::newRow("a part the order did not take")
        << u"B tomada"_s << u"La orden OT-0001 no descontó del inventario 1 pza de \"Pieza B\"."_s;
    // A third piece raises the total to 1,300, which covers the balance, so only the count of
    // pieces taken can cause this refusal: the order took 2.
    QTest::newRow("more pieces than the order took")
        << u"3 A"_s << u"La orden OT-0001 no descontó del inventario 3 pzas de \"Pieza A\"."_s;
    QTest::newRow("cancelled order") << u"cancelada"_s << u"No se puede cobrar una orden cancelada."_s;
    QTest::newRow("settled order") << u"pagada"_s << u"La orden ya no tiene saldo pendiente por cobrar."_s;
}

// Spoils one thing per row, then checks both the message and that no row changed.
void TestVentasVinculos::orderRefusalsStoreNothing()
{
    QFETCH(QString, caso);
    QFETCH(QString, mensaje);
    ordenDePrueba();
    NuevaVenta v = ventaDeLaOrden(FormaPago::Tarjeta, 0);
    if (caso == u"descuento"_s)
        v.porcentajeDescuento = 10;
    else if (caso == u"sin B"_s)
        v.lineas.removeLast();
    else if (caso == u"B tomada"_s)
        v.lineas.last().stockTomadoPorOrden = true;
    else if (caso == u"3 A"_s)
        v.lineas.first().cantidad = 3;
    else if (caso == u"cancelada"_s)
        helper().ordenes().cancelarOrdenServicio(m_orden);
    else if (caso == u"pagada"_s)
        helper().ordenes().registrarAbonoOrdenServicio(m_orden, 1000, u"Efectivo"_s, QString());
    // Taken after the branches above, since cancelling or paying the order writes to the same
    // tables and would look like a change made by the sale.
    const QString antes = foto();
    // A try block and not QVERIFY_THROWS_EXCEPTION, because the message has to be compared as
    // well.
    try {
        helper().ventas().registrarVenta(v);
        QFAIL("not refused");
    } catch (const RechazoVenta &rechazo) {
        QCOMPARE(rechazo.message(), mensaje);
    }
    QCOMPARE(foto(), antes);
}

// Each row is a piece of the SQL text of one step the sale takes on the order: two reads, then two
// writes. If these statements are reworded, the fragments must follow.
void TestVentasVinculos::failedOrderWritesRollBackTheSale_data()
{
    QTest::addColumn<QString>("fragmento");
    QTest::newRow("order read") << u"FROM ordenes_servicio WHERE id"_s;
    QTest::newRow("parts the order took") << u"FROM orden_servicio_detalles"_s;
    QTest::newRow("order payment") << u"INSERT INTO orden_servicio_abonos"_s;
    QTest::newRow("order balance") << u"UPDATE ordenes_servicio"_s;
}

// Makes one statement of the sale fail and checks that everything written before it is undone,
// stock included.
void TestVentasVinculos::failedOrderWritesRollBackTheSale()
{
    QFETCH(QString, fragmento);
    ordenDePrueba();
    const QString antes = foto();
    // Armed after the setup and the snapshot, because those send matching statements too. The
    // failure must also be used up by the sale: foto() and fila() below read with the texts of the
    // first two rows and have to succeed.
    db().injectFailure(fragmento);
    QVERIFY_THROWS_EXCEPTION(DbError, helper().ventas().registrarVenta(ventaDeLaOrden(FormaPago::Efectivo, 1000)));
    QCOMPARE(foto(), antes);
    QCOMPARE(stock(m_b), 5.0);
    QCOMPARE(contar(u"ventas"_s), 0);
    QCOMPARE(rowDouble(fila(u"ordenes_servicio"_s, m_orden), u"saldo_pendiente"_s), 1000.0);
}

// cobroDeOrden() gives the balance and deposit before a sale exists. It must write nothing and
// must agree with what registrarVenta() charges afterwards.
void TestVentasVinculos::orderChargeIsReadAsTheSaleCharges()
{
    ordenDePrueba();
    const QString antes = foto();
    const CobroOrden cobro = helper().ventas().cobroDeOrden(m_orden);
    QCOMPARE(cobro.folio, u"OT-0001"_s);
    // In hundredths, like the sale's totals: 100000 stands for 1,000.00.
    QCOMPARE(cobro.saldo, qint64(100000));
    QCOMPARE(cobro.anticipo, qint64(50000));
    QCOMPARE(foto(), antes);
    // What the screen shows is what the sale charges.
    const VentaRegistrada r = helper().ventas().registrarVenta(ventaDeLaOrden(FormaPago::Tarjeta, 0));
    QCOMPARE(r.totales.anticipo, cobro.anticipo);
    QCOMPARE(r.totales.total, cobro.saldo);
    // Settled now: it cannot be charged again, and a gone order is told as gone.
    QVERIFY_THROWS_EXCEPTION(RechazoVenta, helper().ventas().cobroDeOrden(m_orden));
    QVERIFY_THROWS_EXCEPTION(NoEncontrado, helper().ventas().cobroDeOrden(m_orden + 100));
}

// These tests use no widgets, so an application object without a GUI is enough. The moc file is
// included below because the Q_OBJECT class is declared in this source file.
QTEST_GUILESS_MAIN(TestVentasVinculos)
#include "test_ventas_vinculos.moc"

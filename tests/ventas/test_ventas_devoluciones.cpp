#include "ventas_fixture.h"

#include "database/caja/caja_db.h"
#include "database/creditos/creditos_db.h"
#include "support/test_env.h"

#include <QTest>

#include <memory>

using namespace Tienda;

namespace {

// The cash movements from `desdeId` on: "<tipo> <concepto> <monto> <forma> | <motivo>".
QStringList movimientos(qint64 desdeId = 0)
{
    QStringList out;
    // Strictly greater, so passing the id of the last row already seen gives the newer ones, and
    // the default 0 gives them all.
    for (const Row &m : db().rawQuery(u"SELECT * FROM caja_movimientos WHERE id > ? ORDER BY id"_s, {desdeId})) {
        // Each arg() call fills the lowest markers left: the first two texts, then the amount as a
        // number, then the last two texts. Reordering the calls would mix up the columns.
        out << u"%1 %2 %3 %4 | %5"_s.arg(rowText(m, u"tipo"_s), rowText(m, u"concepto_nombre"_s))
                   .arg(rowDouble(m, u"monto"_s))
                   .arg(rowText(m, u"forma_pago"_s), rowText(m, u"motivo"_s));
    }
    return out;
}

// Every row a cancellation or a return may write, the cash movements included.
QString todo()
{
    // foto() does not show the cash movements by itself, so they are added here; without them a
    // refund left behind by a refused operation would go unseen.
    QStringList parts{foto()};
    for (const Row &row : db().rawQuery(u"SELECT * FROM caja_movimientos ORDER BY id"_s)) {
        QStringList fields;
        // Every column is written with its name, so a change to any field makes the text differ,
        // not just a new or missing row.
        for (auto it = row.constBegin(); it != row.constEnd(); ++it)
            fields << it.key() + u"="_s + it.value().toString();
        parts << fields.join(u", "_s);
    }
    return parts.join(u"\n"_s);
}

double devuelta(qint64 lineaId)
{
    return db().scalar(u"SELECT cantidad_devuelta FROM venta_detalles WHERE id = ?"_s, {lineaId}).toDouble();
}

// The tests use the result by position, lineas[0] being the first line of the cart; they depend on
// detalleVenta listing the lines in the order they were sold.
QList<qint64> lineasDe(qint64 ventaId)
{
    QList<qint64> ids;
    for (const LineaHistorial &l : helper().ventas().detalleVenta(ventaId).lineas)
        ids << l.id;
    return ids;
}

// By default an ordinary reason with the pieces going back to stock, so a test spells out just
// what it is about.
Devolucion devolucion(qint64 lineaId, double cantidad, const QString &motivo = u"Equivocación del cliente"_s,
                      bool reintegrar = true)
{
    // The braces fill the fields by position, so this order must follow the one in Devolucion.
    return Devolucion{lineaId, cantidad, motivo, reintegrar};
}

} // namespace

// Cancelling a stored sale and returning pieces of it: the stock ledger, the returned
// quantities, the credit account, the money handed back and the shift it shows in.
class TestVentasDevoluciones : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Returns add up on the same line, so a row of a table must never find the sale of the row
    // before.
    void init()
    {
        m_env.reset();
        m_env = std::make_unique<TestEnv>();
    }
    void cleanup() { m_env.reset(); }

    void cancellationPutsBackOnlyPendingPieces();
    void blankReasonIsStoredAsTotalCancellation();
    void returnWritesOneLedgerRow_data();
    void returnWritesOneLedgerRow();
    void damagedReasonTurnsRestockOff_data();
    void damagedReasonTurnsRestockOff();
    void refundsAndTheShiftSummary_data();
    void refundsAndTheShiftSummary();
    void refundsFollowTheSaleDiscount();
    void cancelAfterReturnOnTheCut();
    void secondCancellationIsRefused();
    void capitalisedCancelledStateReadsAsTheSummaries();
    void creditSaleWithoutItsAccountIsRefused();
    void cancelledSaleTakesNoReturn();
    void morePiecesThanPendingAreRefused_data();
    void morePiecesThanPendingAreRefused();
    void goneSaleOrLineIsNotFound();
    void saleThatSettledAnOrderIsRefused();
    void goneProductRecordsZeroStock();
    void anyFailedWriteRollsBackEverything_data();
    void anyFailedWriteRollsBackEverything();

private:
    std::unique_ptr<TestEnv> m_env;
};

void TestVentasDevoluciones::cancellationPutsBackOnlyPendingPieces()
{
    const qint64 a = producto(u"BAL-1"_s, 10);
    const qint64 b = producto(u"FIL-2"_s, 5);
    // Stock goes from 10 to 7 and from 5 to 4; the service moves none. The total is 300 + 40 + 60
    // = 400.
    const VentaRegistrada r = helper().ventas().registrarVenta(
        venta({linea(a, u"BAL-1"_s, 3, 100), linea(b, u"FIL-2"_s, 1, 40), servicio(u"Ajuste"_s, 60)},
              FormaPago::Efectivo, 400));
    const QList<qint64> lineas = lineasDe(r.id);
    helper().ventas().devolverPiezas(devolucion(lineas[0], 1));
    // Returned as damaged and not restocked: the line is settled, but its stock stays at 4.
    helper().ventas().devolverPiezas(devolucion(lineas[1], 1, u"Garantía / Defecto"_s, false));
    QCOMPARE(stock(a), 8.0);
    QCOMPARE(stock(b), 4.0);

    // Moves the time on, so that cancelada_en, checked below, cannot be the time of the sale by
    // accident.
    Clock::advance(60'000);
    // Read after the two returns, so the ledger listed below holds what the cancellation wrote and
    // nothing older.
    const qint64 desde = ultimoMovimiento();
    const ResultadoDevolucion c = helper().ventas().cancelarVenta(r.id, u"  Error de cobro  "_s);

    const QString f = r.folio;
    // Two entries for three lines. The first line has 3 - 1 = 2 pieces pending, 8→10; the second
    // has none and writes nothing; the service is entered under N/A as 0→1. The spaces around the
    // reason have been trimmed.
    QCOMPARE(kardex(desde),
             (QStringList{u"BAL-1 8→10 (2) cancelacion_venta | Cancelación ticket %1: Error de cobro | %1 | Ticket "
                          "anulado por completo"_s.arg(f),
                          u"N/A 0→1 (1) cancelacion_venta | Cancelación ticket %1: Error de cobro | %1 | Ticket "
                          "anulado por completo"_s.arg(f)}));
    // The service's entry is the last one and carries 0 in place of a product id.
    QCOMPARE(db().scalar(u"SELECT producto_id FROM inventario_movimientos ORDER BY id DESC LIMIT 1"_s).toLongLong(), 0);
    QCOMPARE(stock(a), 10.0);
    QCOMPARE(stock(b), 4.0); // the damaged piece stays out
    // All lines end with their full quantity returned, whichever way the pieces got there, so
    // nothing stays pending on a cancelled sale.
    QCOMPARE(devuelta(lineas[0]), 3.0);
    QCOMPARE(devuelta(lineas[1]), 1.0);
    QCOMPARE(devuelta(lineas[2]), 1.0);
    const Row v = fila(u"ventas"_s, r.id);
    QCOMPARE(rowText(v, u"estado"_s), u"cancelada"_s);
    QCOMPARE(rowText(v, u"cancelada_motivo"_s), u"Error de cobro"_s);
    QCOMPARE(rowText(v, u"cancelada_en"_s), Clock::nowIso());
    QCOMPARE(rowDouble(v, u"total"_s), 400.0); // the sale keeps its totals
    // Two pieces of the first line and the service. At 200 + 60 they are worth 260.00, the part
    // not returned before.
    QCOMPARE(c.piezas, 3.0);
    QCOMPARE(c.valor, 26000); // 400 less the two pieces returned before (100 + 40)
    QCOMPARE(c.reembolso, 26000);
}

void TestVentasDevoluciones::blankReasonIsStoredAsTotalCancellation()
{
    const qint64 a = producto(u"BAL-1"_s, 10);
    const VentaRegistrada r =
        helper().ventas().registrarVenta(venta({linea(a, u"BAL-1"_s, 1, 100)}, FormaPago::Tarjeta));
    // Spaces alone count as no reason; the default text goes both to the sale and to the ledger.
    helper().ventas().cancelarVenta(r.id, u"   "_s);
    QCOMPARE(rowText(fila(u"ventas"_s, r.id), u"cancelada_motivo"_s), u"Cancelación total"_s);
    // kardex() lists what comes after the given id, so the last id less one leaves just the newest
    // entry.
    QCOMPARE(kardex(ultimoMovimiento() - 1).constFirst(),
             u"BAL-1 9→10 (1) cancelacion_venta | Cancelación ticket %1: Cancelación total | %1 | Ticket anulado por "
             "completo"_s.arg(r.folio));
}

void TestVentasDevoluciones::returnWritesOneLedgerRow_data()
{
    QTest::addColumn<double>("cantidad");
    QTest::addColumn<QString>("motivo");
    QTest::addColumn<bool>("reintegrar");
    // %1 stands for the folio, which is known once the test has made its sale.
    QTest::addColumn<QString>("kardex");
    QTest::addColumn<double>("stockFinal");
    QTest::newRow("restocked")
        << 2.0 << u"Pieza no compatible"_s << true
        << u"BAL-1 7→9 (2) devolucion | Devolución parcial: Pieza no compatible | %1 | Ticket: %1 • Reintegrada a "
           "almacén"_s
        << 9.0;
    // Damaged pieces still get an entry, with a change of 0 and 7→7: the return is on record
    // although the stock does not move.
    QTest::newRow("damaged, not restocked")
        << 2.0 << u"Garantía / Defecto"_s << false
        << u"BAL-1 7→7 (0) devolucion | Devolución parcial: Garantía / Defecto | %1 | Ticket: %1 • Merma/Garantía no "
           "disponible"_s
        << 7.0;
    // A part of a piece can be returned; quantities are not forced to whole numbers.
    QTest::newRow("a decimal quantity")
        << 0.5 << u"Equivocación del cliente"_s << true
        << u"BAL-1 7→7.5 (0.5) devolucion | Devolución parcial: Equivocación del cliente | %1 | Ticket: %1 • "
           "Reintegrada a almacén"_s
        << 7.5;
}

void TestVentasDevoluciones::returnWritesOneLedgerRow()
{
    QFETCH(double, cantidad);
    QFETCH(QString, motivo);
    QFETCH(bool, reintegrar);
    QFETCH(QString, kardex);
    QFETCH(double, stockFinal);
    const qint64 a = producto(u"BAL-1"_s, 10);
    const VentaRegistrada r =
        helper().ventas().registrarVenta(venta({linea(a, u"BAL-1"_s, 3, 100)}, FormaPago::Efectivo, 300));
    const qint64 lineaId = lineasDe(r.id).constFirst();
    // Leaves out the entry that the sale itself wrote, 10→7.
    const qint64 desde = ultimoMovimiento();
    helper().ventas().devolverPiezas(devolucion(lineaId, cantidad, motivo, reintegrar));
    // The column of this name hides the fixture function, hence the Tienda:: in front; arg() fills
    // both places of the folio.
    QCOMPARE(Tienda::kardex(desde), QStringList{kardex.arg(r.folio)});
    QCOMPARE(db().scalar(u"SELECT fecha FROM inventario_movimientos WHERE id > ?"_s, {desde}).toString(),
             Clock::nowIso());
    QCOMPARE(stock(a), stockFinal);
    // The quantity rises whether or not the pieces were restocked: it limits further returns,
    // while stock is a separate matter.
    QCOMPARE(devuelta(lineaId), cantidad);
    // A return of some of the pieces does not change the state of the sale.
    QCOMPARE(rowText(fila(u"ventas"_s, r.id), u"estado"_s), u"completada"_s);
}

void TestVentasDevoluciones::damagedReasonTurnsRestockOff_data()
{
    QTest::addColumn<QString>("motivo");
    QTest::addColumn<bool>("apaga");
    const QStringList motivos = VentaDevoluciones::motivos();
    // Fixes the texts and their order. The reason is compared as text, so rewording the damaged
    // one in a single place would break the link.
    QCOMPARE(motivos, (QStringList{u"Equivocación del cliente"_s, u"Pieza no compatible"_s, u"Garantía / Defecto"_s,
                                   u"Cancelación solicitada"_s}));
    // Rows come from the list itself, so a new reason is tested at once, with restocking expected
    // to stay on.
    for (const QString &m : motivos)
        QTest::newRow(m.toUtf8().constData()) << m << (m == u"Garantía / Defecto"_s);
}

void TestVentasDevoluciones::damagedReasonTurnsRestockOff()
{
    QFETCH(QString, motivo);
    QFETCH(bool, apaga);
    QCOMPARE(VentaDevoluciones::apagaReintegro(motivo), apaga);
}

void TestVentasDevoluciones::refundsAndTheShiftSummary_data()
{
    // One product at 100; a sale of 2 pieces (200) by `forma`; a credit customer's payment
    // of `pagado` in cash; the shift closed after the sale when `corte`; then `devolver`
    // pieces returned and the ticket cancelled when `cancelar`.
    QTest::addColumn<int>("forma");
    QTest::addColumn<double>("pagado");
    QTest::addColumn<bool>("corte");
    QTest::addColumn<double>("devolver");
    QTest::addColumn<bool>("cancelar");
    // Open shift afterwards.
    QTest::addColumn<double>("ventasEfectivo");
    QTest::addColumn<double>("ventasTarjeta");
    QTest::addColumn<double>("totalEntradas");
    QTest::addColumn<double>("salidasEfectivo");
    QTest::addColumn<double>("totalSalidas");
    QTest::addColumn<double>("esperado");
    QTest::addColumn<QStringList>("movs");
    // The credit account and the customer's balance (credit sales only).
    QTest::addColumn<QString>("cuenta");
    QTest::addColumn<double>("saldoCliente");
    QTest::addColumn<qint64>("rebaja");
    QTest::addColumn<qint64>("reembolso");

    const int efectivo = int(FormaPago::Efectivo);
    const int tarjeta = int(FormaPago::Tarjeta);
    const int credito = int(FormaPago::Credito);
    // The %1 is kept as it is here and replaced by the folio in the test, after the sale.
    const QString c = u"Devolución/Cancelación %1"_s;
    // Selling and cancelling in one shift books no movement, since the sale is no longer counted.
    // The caller is still told to hand back 200.00.
    QTest::newRow("cash, open shift, cancelled: the summary leaves it out")
        << efectivo << 0.0 << false << 0.0 << true << 0.0 << 0.0 << 0.0 << 0.0 << 0.0 << 0.0 << QStringList{}
        << QString() << 0.0 << qint64(0) << qint64(20000);
    // The sale stays in the summary at 200 and the refund stands against it as a withdrawal: 200 -
    // 100 = 100 expected in the drawer.
    QTest::newRow("cash, open shift, one piece returned")
        << efectivo << 0.0 << false << 1.0 << false << 200.0 << 0.0 << 0.0 << 100.0 << 100.0 << 100.0
        << QStringList{u"salida "_s + c + u" 100 efectivo | Devolución parcial: Pieza no compatible"_s} << QString()
        << 0.0 << qint64(0) << qint64(10000);
    // The shift drops the cancelled sale whole, its return's refund with it: no entry and
    // no withdrawal that the drawer never saw.
    QTest::newRow("cash, open shift, returned then cancelled: nothing overstated")
        << efectivo << 0.0 << false << 1.0 << true << 0.0 << 0.0 << 0.0 << 0.0 << 0.0 << 0.0 << QStringList{}
        << QString() << 0.0 << qint64(0) << qint64(10000);
    // 100.00 was refunded with the return, so the cancellation reports the other 100.00. The
    // withdrawal the return had booked disappears together with the sale.
    QTest::newRow("card, open shift, returned then cancelled: nothing overstated")
        << tarjeta << 0.0 << false << 1.0 << true << 0.0 << 0.0 << 0.0 << 0.0 << 0.0 << 0.0 << QStringList{}
        << QString() << 0.0 << qint64(0) << qint64(10000);
    // The sale was counted in the cut already closed and cannot be left out any more. The money
    // leaves the new shift, which had none, so the expected cash is -200.
    QTest::newRow("cash, closed cut, cancelled: the withdrawal shows in the open shift")
        << efectivo << 0.0 << true << 0.0 << true << 0.0 << 0.0 << 0.0 << 200.0 << 200.0 << -200.0
        << QStringList{u"salida "_s + c + u" 200 efectivo | Cancelación: Error de cobro"_s} << QString() << 0.0
        << qint64(0) << qint64(20000);
    // After a cut both refunds stay booked, 100 + 100. The result of the cancellation covers the
    // second one alone.
    QTest::newRow("cash, closed cut, returned after the cut, then cancelled")
        << efectivo << 0.0 << true << 1.0 << true << 0.0 << 0.0 << 0.0 << 200.0 << 200.0 << -200.0
        << QStringList{u"salida "_s + c + u" 100 efectivo | Devolución parcial: Pieza no compatible"_s,
                       u"salida "_s + c + u" 100 efectivo | Cancelación: Error de cobro"_s}
        << QString() << 0.0 << qint64(0) << qint64(10000);
    // The withdrawal counts in totalSalidas but not in salidasEfectivo, so the expected cash stays
    // at 0; the card sales still show 200.
    QTest::newRow("card, open shift, one piece returned: a card withdrawal, no cash")
        << tarjeta << 0.0 << false << 1.0 << false << 0.0 << 200.0 << 0.0 << 0.0 << 100.0 << 0.0
        << QStringList{u"salida "_s + c + u" 100 tarjeta | Devolución parcial: Pieza no compatible"_s} << QString()
        << 0.0 << qint64(0) << qint64(10000);
    // With nothing paid the whole 200 comes off the debt. The account is closed as cancelled and
    // the drawer is not touched.
    QTest::newRow("credit, nothing paid, cancelled: the debt is dropped, no money")
        << credito << 0.0 << false << 0.0 << true << 0.0 << 0.0 << 0.0 << 0.0 << 0.0 << 0.0 << QStringList{}
        << u"CANCELADO 0"_s << 0.0 << qint64(20000) << qint64(0);
    QTest::newRow("credit, nothing paid, one piece returned: the debt lowered, no money")
        << credito << 0.0 << false << 1.0 << false << 0.0 << 0.0 << 0.0 << 0.0 << 0.0 << 0.0 << QStringList{}
        << u"PENDIENTE 100"_s << 100.0 << qint64(10000) << qint64(0);
    // 150 of 200 paid leaves 50 owed. The returned piece is worth 100: the first 50 clear the debt
    // and the other 50 go back in cash. The drawer holds 150 - 50 = 100.
    QTest::newRow("credit, 150 paid, one piece returned: 50 off the debt, 50 handed back")
        << credito << 150.0 << false << 1.0 << false << 0.0 << 0.0 << 0.0 << 50.0 << 50.0 << 100.0
        << QStringList{u"salida "_s + c + u" 50 efectivo | Devolución parcial: Pieza no compatible"_s} << u"PAGADO 0"_s
        << 0.0 << qint64(5000) << qint64(5000);
    // 50 paid, 150 owed. Cancelling takes the 150 off the debt and hands back the 50, which leaves
    // the drawer at 0.
    QTest::newRow("credit, 50 paid, cancelled: the rest dropped, the 50 handed back")
        << credito << 50.0 << false << 0.0 << true << 0.0 << 0.0 << 0.0 << 50.0 << 50.0 << 0.0
        << QStringList{u"salida "_s + c + u" 50 efectivo | Cancelación: Error de cobro"_s} << u"CANCELADO 0"_s << 0.0
        << qint64(15000) << qint64(5000);
    // Nothing is owed any more, so the full 100 goes back as money: 200 - 100 = 100. The account
    // stays paid, not cancelled, because the sale still stands.
    QTest::newRow("credit, paid off, one piece returned: all of it handed back")
        << credito << 200.0 << false << 1.0 << false << 0.0 << 0.0 << 0.0 << 100.0 << 100.0 << 100.0
        << QStringList{u"salida "_s + c + u" 100 efectivo | Devolución parcial: Pieza no compatible"_s} << u"PAGADO 0"_s
        << 0.0 << qint64(0) << qint64(10000);
}

void TestVentasDevoluciones::refundsAndTheShiftSummary()
{
    QFETCH(int, forma);
    QFETCH(double, pagado);
    QFETCH(bool, corte);
    QFETCH(double, devolver);
    QFETCH(bool, cancelar);
    QFETCH(double, ventasEfectivo);
    QFETCH(double, ventasTarjeta);
    QFETCH(double, totalEntradas);
    QFETCH(double, salidasEfectivo);
    QFETCH(double, totalSalidas);
    QFETCH(double, esperado);
    QFETCH(QStringList, movs);
    QFETCH(QString, cuenta);
    QFETCH(double, saldoCliente);
    QFETCH(qint64, rebaja);
    QFETCH(qint64, reembolso);

    const qint64 p = producto(u"BAL-1"_s, 10);
    const qint64 clienteId = cliente(u"Ana"_s);
    // The 200 covers the total for the cash rows; card and credit sales do not use it.
    NuevaVenta v = venta({linea(p, u"BAL-1"_s, 2, 100)}, FormaPago(forma), 200);
    v.cliente = {clienteId, u"Ana"_s};
    const VentaRegistrada r = helper().ventas().registrarVenta(v);
    // The payment must come before the cut and before the return: it decides how much of the value
    // is debt and how much is money to give back.
    if (pagado > 0)
        helper().creditos().registrarAbonoCredito(clienteId, r.creditoId, u"Efectivo"_s, {}, pagado);
    if (corte)
        helper().caja().cerrarCorteCaja({}, 200);
    // Puts the return or cancellation at a later time than the sale and the cut, so it falls
    // clearly into the shift that follows.
    Clock::advance(60'000);

    // Keeps the result of the last operation. In a row that returns and then cancels, rebaja and
    // reembolso describe the cancellation alone.
    ResultadoDevolucion ultimo;
    if (devolver > 0) {
        ultimo = helper().ventas().devolverPiezas(
            devolucion(lineasDe(r.id).constFirst(), devolver, u"Pieza no compatible"_s));
    }
    if (cancelar)
        ultimo = helper().ventas().cancelarVenta(r.id, u"Error de cobro"_s);

    QCOMPARE(ultimo.rebajaCredito, rebaja);
    QCOMPARE(ultimo.reembolso, reembolso);
    // replaceInStrings changes the list in place and returns it, so the folio is filled into the
    // expected texts right here.
    QCOMPARE(movimientos(), movs.replaceInStrings(u"%1"_s, r.folio));
    const Row turno = helper().caja().getResumenTurnoActual();
    QCOMPARE(rowDouble(turno, u"ventasEfectivo"_s), ventasEfectivo);
    QCOMPARE(rowDouble(turno, u"ventasTarjeta"_s), ventasTarjeta);
    QCOMPARE(rowDouble(turno, u"totalEntradas"_s), totalEntradas);
    QCOMPARE(rowDouble(turno, u"salidasEfectivo"_s), salidasEfectivo);
    QCOMPARE(rowDouble(turno, u"totalSalidas"_s), totalSalidas);
    QCOMPARE(rowDouble(turno, u"efectivoEsperadoEnCaja"_s), esperado);
    // The open shift counts a cancelled ticket as its own when it also made the sale; one sold
    // before the cut belongs to the shift that was closed.
    QCOMPARE(rowInt(turno, u"ticketsCancelados"_s), qint64(cancelar && !corte ? 1 : 0));
    // Empty for cash and card, which open no account and so have none to look up.
    if (!cuenta.isEmpty()) {
        const Row c = fila(u"creditos_cuentas"_s, r.creditoId);
        QCOMPARE(u"%1 %2"_s.arg(rowText(c, u"estado"_s)).arg(rowDouble(c, u"saldo_pendiente"_s)), cuenta);
        // The account keeps the amount of the original sale; returns and cancellations lower the
        // pending balance alone.
        QCOMPARE(rowDouble(c, u"monto_total"_s), 200.0);
    }
    QCOMPARE(rowDouble(fila(u"clientes"_s, clienteId), u"saldo_actual"_s), saldoCliente);
}

// The cut of a shift where a returned sale was then cancelled: its entries and withdrawals
// are the shift's own movements, and the counted cash matches.
void TestVentasDevoluciones::cancelAfterReturnOnTheCut()
{
    // A second sale, an entry and a withdrawal are added so that the checks can tell apart what
    // belongs to the cancelled sale, which must go, from what has nothing to do with it, which
    // must stay.
    const qint64 p = producto(u"BAL-1"_s, 10);
    const VentaRegistrada otra =
        helper().ventas().registrarVenta(venta({linea(p, u"BAL-1"_s, 1, 100)}, FormaPago::Efectivo, 100));
    const VentaRegistrada r =
        helper().ventas().registrarVenta(venta({linea(p, u"BAL-1"_s, 3, 100)}, FormaPago::Efectivo, 300));
    helper().caja().insertMovimientoCaja(Row{{u"tipo"_s, u"entrada"_s},
                                             {u"concepto_nombre"_s, u"Fondo de caja"_s},
                                             {u"monto"_s, 50.0},
                                             {u"forma_pago"_s, u"efectivo"_s}});
    helper().caja().insertMovimientoCaja(Row{{u"tipo"_s, u"salida"_s},
                                             {u"concepto_nombre"_s, u"Pago de garrafón"_s},
                                             {u"monto"_s, 20.0},
                                             {u"forma_pago"_s, u"efectivo"_s}});
    Clock::advance(60'000);
    const ResultadoDevolucion devuelto =
        helper().ventas().devolverPiezas(devolucion(lineasDe(r.id).constFirst(), 1, u"Pieza no compatible"_s));
    QCOMPARE(devuelto.reembolso, qint64(10000));
    const ResultadoDevolucion cancelado = helper().ventas().cancelarVenta(r.id, u"Error de cobro"_s);
    QCOMPARE(cancelado.reembolso, qint64(20000)); // handed back now: 300 paid, 100 given back before

    // In the drawer: 100 + 300 + 50 − 20 − 100 − 200 = 130.
    const Row turno = helper().caja().getResumenTurnoActual();
    // Just the entry and the withdrawal made by hand. The 100 that the return had booked as a
    // withdrawal is gone, as is the sale it belonged to.
    QCOMPARE(rowDouble(turno, u"totalEntradas"_s), 50.0);
    QCOMPARE(rowDouble(turno, u"totalSalidas"_s), 20.0);
    // The summary reaches the same 130 by a shorter way, with the cancelled sale left out on both
    // sides: 100 + 50 - 20.
    QCOMPARE(rowDouble(turno, u"efectivoEsperadoEnCaja"_s), 130.0);
    // The lists must agree with the sums: a leftover movement would show here even if its amount
    // were kept out of the totals.
    QCOMPARE(turno.value(u"listaEntradas"_s).toList().size(), 1);
    QCOMPARE(turno.value(u"listaSalidas"_s).toList().size(), 1);
    // The counted cash passed in is the 130 really in the drawer, so the difference must be 0.
    const Row corte = helper().caja().cerrarCorteCaja(QString(), 130.0);
    // The other sale alone; likewise just one ticket is counted.
    QCOMPARE(rowDouble(corte, u"ventas_efectivo"_s), 100.0);
    QCOMPARE(rowDouble(corte, u"total_ventas"_s), 100.0);
    QCOMPARE(rowDouble(corte, u"entradas_efectivo"_s), 50.0);
    QCOMPARE(rowDouble(corte, u"salidas_efectivo"_s), 20.0);
    QCOMPARE(rowDouble(corte, u"efectivo_esperado"_s), 130.0);
    QCOMPARE(rowDouble(corte, u"diferencia"_s), 0.0);
    QCOMPARE(rowInt(corte, u"total_tickets"_s), qint64(1));
    Q_UNUSED(otra);
    // Nothing of the cancelled sale is left in the cash book.
    QVERIFY(movimientos().filter(r.folio).isEmpty());
}

void TestVentasDevoluciones::refundsFollowTheSaleDiscount()
{
    const qint64 p = producto(u"BAL-1"_s, 10);
    // 3 x 33.33 = 99.99, and 10 % of that is 9.999, rounded to 10.00.
    NuevaVenta v = venta({linea(p, u"BAL-1"_s, 3, 33.33)}, FormaPago::Efectivo, 100);
    v.porcentajeDescuento = 10;
    const VentaRegistrada r = helper().ventas().registrarVenta(v);
    QCOMPARE(r.totales.total, 8999); // 99.99 less 10.00
    const qint64 lineaId = lineasDe(r.id).constFirst();
    // Rounding each piece by itself would give 29.997, so 30.00 three times, 90.00 in all and one
    // cent more than was paid. The expected refunds match steps between rounded running totals:
    // 30.00, 59.99 and 89.99, which means a refund depends on the pieces returned before it.
    qint64 suma = 0;
    QList<qint64> reembolsos;
    for (int i = 0; i < 3; ++i) {
        const ResultadoDevolucion d = helper().ventas().devolverPiezas(devolucion(lineaId, 1));
        reembolsos << d.reembolso;
        suma += d.reembolso;
    }
    // Each piece is worth its price less the ticket's discount; the refunds add up to
    // exactly what was paid.
    QCOMPARE(reembolsos, (QList<qint64>{3000, 2999, 3000}));
    QCOMPARE(suma, r.totales.total);
    // The shift shows the same 89.99 as withdrawn, so no cent is lost between the result and the
    // cash book.
    QCOMPARE(rowDouble(helper().caja().getResumenTurnoActual(), u"salidasEfectivo"_s), 89.99);
}

void TestVentasDevoluciones::secondCancellationIsRefused()
{
    const qint64 p = producto(u"BAL-1"_s, 10);
    const VentaRegistrada r =
        helper().ventas().registrarVenta(venta({linea(p, u"BAL-1"_s, 2, 100)}, FormaPago::Efectivo, 200));
    helper().ventas().cancelarVenta(r.id, u"Error"_s);
    // Taken after the first cancellation, whose changes are valid and must remain as they are.
    const QString antes = todo();
    try {
        helper().ventas().cancelarVenta(r.id, u"Otra vez"_s);
        QFAIL("a cancelled sale was cancelled again");
    } catch (const RechazoVenta &e) {
        QCOMPARE(e.message(), u"El ticket %1 ya está cancelado."_s.arg(r.folio));
    }
    QCOMPARE(todo(), antes);
    // 10 and not 12: the two pieces went back once.
    QCOMPARE(stock(p), 10.0);
}

void TestVentasDevoluciones::capitalisedCancelledStateReadsAsTheSummaries()
{
    const qint64 p = producto(u"BAL-1"_s, 10);
    const VentaRegistrada r =
        helper().ventas().registrarVenta(venta({linea(p, u"BAL-1"_s, 2, 100)}, FormaPago::Efectivo, 200));
    helper().caja().cerrarCorteCaja({}, 200);
    // As an older program wrote it: the summaries leave it out already.
    db().execute(u"UPDATE ventas SET estado = 'Cancelada' WHERE id = ?"_s, {r.id});
    // The summary already reads this spelling as cancelled. If cancelarVenta compared the letters
    // exactly, it would take the sale for a live one and refund it.
    QCOMPARE(rowInt(helper().caja().getResumenCorteCaja(Clock::todayKey()), u"ticketsCancelados"_s), 1);
    const QString antes = todo();
    try {
        helper().ventas().cancelarVenta(r.id, u"x"_s);
        QFAIL("a cancelled sale was cancelled again, refund and all");
    } catch (const RechazoVenta &e) {
        QCOMPARE(e.message(), u"El ticket %1 ya está cancelado."_s.arg(r.folio));
    }
    QCOMPARE(todo(), antes);
    // The detail, the search and the history page each decide on the state by themselves, so each
    // is asked: the sale must be among the cancelled ones and not among the completed.
    QVERIFY(helper().ventas().detalleVenta(r.id).venta.cancelada());
    BuscadorVentas buscador;
    // Loaded after the state was changed, so that the search works on the new spelling.
    buscador.cargar(db());
    QCOMPARE(buscador.filtrar({}, FiltroEstadoVenta::Canceladas), QList<qint64>{r.id});
    QVERIFY(buscador.filtrar({}, FiltroEstadoVenta::Completadas).isEmpty());
    QCOMPARE(helper().ventas().paginaHistorial(FiltroEstadoVenta::Canceladas, 10).size(), 1);
    QVERIFY(helper().ventas().paginaHistorial(FiltroEstadoVenta::Completadas, 10).isEmpty());
}

void TestVentasDevoluciones::creditSaleWithoutItsAccountIsRefused()
{
    const qint64 p = producto(u"BAL-1"_s, 10);
    const qint64 clienteId = cliente(u"Ana"_s);
    NuevaVenta v = venta({linea(p, u"BAL-1"_s, 2, 100)}, FormaPago::Credito);
    v.cliente = {clienteId, u"Ana"_s};
    const VentaRegistrada r = helper().ventas().registrarVenta(v);
    // The sale remains and still says it was on credit, but the account with its pending balance
    // is gone.
    db().execute(u"DELETE FROM creditos_cuentas WHERE id = ?"_s, {r.creditoId});
    const QString antes = todo();
    // Without the account, what was paid is unknown: nothing is handed back on a guess.
    for (int intento = 0; intento < 2; ++intento) {
        // The first turn cancels and the second returns a piece; both need the account and must
        // stop before they write anything.
        try {
            if (intento == 0)
                helper().ventas().cancelarVenta(r.id, u"x"_s);
            else
                helper().ventas().devolverPiezas(devolucion(lineasDe(r.id).constFirst(), 1));
            QFAIL("a credit sale without its account was changed");
        } catch (const NoEncontrado &e) {
            QCOMPARE(e.message(), u"Cuenta de crédito no encontrada"_s);
        }
        // Inside the loop, so that a trace left by the first turn is not blamed on the second.
        QCOMPARE(todo(), antes);
    }
}

void TestVentasDevoluciones::cancelledSaleTakesNoReturn()
{
    const qint64 p = producto(u"BAL-1"_s, 10);
    const VentaRegistrada r =
        helper().ventas().registrarVenta(venta({linea(p, u"BAL-1"_s, 2, 100)}, FormaPago::Efectivo, 200));
    const qint64 lineaId = lineasDe(r.id).constFirst();
    // A line whose returned quantity an older program left below its quantity.
    helper().ventas().cancelarVenta(r.id, u"Error"_s);
    // The cancellation had set the quantity to 2. Back at 0 there are pieces pending again, so the
    // refusal can come from nothing but the state of the sale.
    db().execute(u"UPDATE venta_detalles SET cantidad_devuelta = 0 WHERE id = ?"_s, {lineaId});
    const QString antes = todo();
    try {
        helper().ventas().devolverPiezas(devolucion(lineaId, 1));
        QFAIL("a cancelled sale took a return");
    } catch (const RechazoVenta &e) {
        QCOMPARE(e.message(), u"El ticket %1 está cancelado: ya no admite devoluciones."_s.arg(r.folio));
    }
    QCOMPARE(todo(), antes);
}

void TestVentasDevoluciones::morePiecesThanPendingAreRefused_data()
{
    QTest::addColumn<double>("primera");
    QTest::addColumn<double>("segunda");
    QTest::addColumn<QString>("mensaje");
    // Two dialogs opened on the same 3 pieces: the second finds what the first left.
    QTest::newRow("two returns of 2") << 2.0 << 2.0 << u"Solo queda 1 pieza por devolver de \"Pieza BAL-1\"."_s;
    // The wording follows the number: singular for 1, plural for 0 and for 3.
    QTest::newRow("all then one more") << 3.0 << 1.0 << u"Solo quedan 0 piezas por devolver de \"Pieza BAL-1\"."_s;
    // A first quantity of 0 means no earlier return, so all 3 pieces are still pending.
    QTest::newRow("more than sold") << 0.0 << 4.0 << u"Solo quedan 3 piezas por devolver de \"Pieza BAL-1\"."_s;
    QTest::newRow("zero") << 0.0 << 0.0 << u"La cantidad a devolver debe ser mayor a cero."_s;
    QTest::newRow("negative") << 0.0 << -1.0 << u"La cantidad a devolver debe ser mayor a cero."_s;
    // NaN is neither above nor below zero, so the check has to ask whether the quantity is greater
    // than 0 and refuse everything else, rather than look for values of 0 or less.
    QTest::newRow("not a number") << 0.0 << qQNaN() << u"La cantidad a devolver debe ser mayor a cero."_s;
}

void TestVentasDevoluciones::morePiecesThanPendingAreRefused()
{
    QFETCH(double, primera);
    QFETCH(double, segunda);
    QFETCH(QString, mensaje);
    const qint64 p = producto(u"BAL-1"_s, 10);
    const VentaRegistrada r =
        helper().ventas().registrarVenta(venta({linea(p, u"BAL-1"_s, 3, 100)}, FormaPago::Efectivo, 300));
    const qint64 lineaId = lineasDe(r.id).constFirst();
    // Skipped for 0, since that return would itself be refused, outside the try block below.
    if (primera > 0)
        helper().ventas().devolverPiezas(devolucion(lineaId, primera));
    // Taken after the first return, which is valid and has to survive the refusal of the second.
    const QString antes = todo();
    try {
        helper().ventas().devolverPiezas(devolucion(lineaId, segunda));
        QFAIL("a return beyond the pending pieces was written");
    } catch (const RechazoVenta &e) {
        QCOMPARE(e.message(), mensaje);
    }
    QCOMPARE(todo(), antes);
}

void TestVentasDevoluciones::goneSaleOrLineIsNotFound()
{
    try {
        // No sale or line has the id 777. A missing row is told as NoEncontrado, a different type
        // from the RechazoVenta used for a broken rule.
        helper().ventas().cancelarVenta(777, u"x"_s);
        QFAIL("a gone sale was cancelled");
    } catch (const NoEncontrado &e) {
        QCOMPARE(e.message(), u"Venta no encontrada"_s);
    }
    try {
        helper().ventas().devolverPiezas(devolucion(777, 1));
        QFAIL("a gone line took a return");
    } catch (const NoEncontrado &e) {
        QCOMPARE(e.message(), u"Partida no encontrada"_s);
    }
}

void TestVentasDevoluciones::saleThatSettledAnOrderIsRefused()
{
    const qint64 p = producto(u"BAL-1"_s, 10);
    const VentaRegistrada r =
        helper().ventas().registrarVenta(venta({linea(p, u"BAL-1"_s, 1, 100)}, FormaPago::Efectivo, 100));
    // The link is written straight into the sale; no order 5 has to exist, since the sale's own
    // columns, folio included, are enough for the refusal and its text.
    db().execute(u"UPDATE ventas SET orden_servicio_id = 5, orden_servicio_folio = 'OT-0005' WHERE id = ?"_s, {r.id});
    const QString antes = todo();
    const QString mensaje = u"Esta venta cobró la orden de servicio OT-0005; no se puede cancelar ni devolver desde el "
                            "historial."_s;
    try {
        helper().ventas().cancelarVenta(r.id, u"x"_s);
        QFAIL("cancelled");
    } catch (const RechazoVenta &e) {
        QCOMPARE(e.message(), mensaje);
    }
    // The return goes its own way through a line id, so it needs the same check as the
    // cancellation above.
    try {
        helper().ventas().devolverPiezas(devolucion(lineasDe(r.id).constFirst(), 1));
        QFAIL("returned");
    } catch (const RechazoVenta &e) {
        QCOMPARE(e.message(), mensaje);
    }
    QCOMPARE(todo(), antes);
}

void TestVentasDevoluciones::goneProductRecordsZeroStock()
{
    const qint64 p = producto(u"BAL-1"_s, 10);
    const VentaRegistrada r =
        helper().ventas().registrarVenta(venta({linea(p, u"BAL-1"_s, 2, 100)}, FormaPago::Efectivo, 200));
    // The sale's line is still there with its key, which is where BAL-1 in the ledger comes from.
    db().execute(u"DELETE FROM productos WHERE id = ?"_s, {p});
    const qint64 desde = ultimoMovimiento();
    helper().ventas().devolverPiezas(devolucion(lineasDe(r.id).constFirst(), 1));
    helper().ventas().cancelarVenta(r.id, u"x"_s);
    const QStringList k = kardex(desde);
    QCOMPARE(k.size(), 2);
    QVERIFY2(k[0].startsWith(u"BAL-1 0→1 (1) devolucion"_s), qPrintable(k[0]));
    // Again 0→1 and not 1→2: with no product row, the piece returned before was not kept anywhere,
    // so each entry starts from 0.
    QVERIFY2(k[1].startsWith(u"BAL-1 0→1 (1) cancelacion_venta"_s), qPrintable(k[1]));
    // Putting pieces back must not bring the deleted product into being again.
    QCOMPARE(contar(u"productos"_s), 0);
}

void TestVentasDevoluciones::anyFailedWriteRollsBackEverything_data()
{
    QTest::addColumn<bool>("cancelar");
    QTest::addColumn<int>("forma");
    QTest::addColumn<QString>("fragmento");
    const int efectivo = int(FormaPago::Efectivo);
    const int credito = int(FormaPago::Credito);
    QTest::newRow("cancel: the sale's state") << true << efectivo << u"UPDATE ventas SET estado"_s;
    // Cancelling sets the returned quantity to the full one, while a return adds to what is there;
    // the two fragments differ because the statements do.
    QTest::newRow("cancel: a line") << true << efectivo << u"SET cantidad_devuelta = cantidad"_s;
    QTest::newRow("cancel: the ledger") << true << efectivo << u"INSERT INTO inventario_movimientos"_s;
    // The bare table name matches any statement that mentions the cash movements, whether it reads
    // or writes.
    QTest::newRow("cancel: the refund") << true << efectivo << u"caja_movimientos"_s;
    QTest::newRow("cancel: the account") << true << credito << u"UPDATE creditos_cuentas"_s;
    QTest::newRow("cancel: the balance") << true << credito << u"UPDATE clientes"_s;
    QTest::newRow("return: the line") << false << efectivo << u"SET cantidad_devuelta = COALESCE"_s;
    QTest::newRow("return: the ledger") << false << efectivo << u"INSERT INTO inventario_movimientos"_s;
    QTest::newRow("return: the refund") << false << efectivo << u"caja_movimientos"_s;
    QTest::newRow("return: the account") << false << credito << u"UPDATE creditos_cuentas"_s;
    // Needs both kinds of settlement in one return: 2 pieces are worth 200 and 50 is still owed,
    // so 50 comes off the debt and 150 has to be booked as cash.
    QTest::newRow("return: the refund of a paid credit") << false << credito << u"caja_movimientos"_s;
}

void TestVentasDevoluciones::anyFailedWriteRollsBackEverything()
{
    QFETCH(bool, cancelar);
    QFETCH(int, forma);
    QFETCH(QString, fragmento);
    const qint64 p = producto(u"BAL-1"_s, 10);
    const qint64 clienteId = cliente(u"Ana"_s);
    NuevaVenta v = venta({linea(p, u"BAL-1"_s, 3, 100)}, FormaPago(forma), 300);
    v.cliente = {clienteId, u"Ana"_s};
    const VentaRegistrada r = helper().ventas().registrarVenta(v);
    // A credit sale partly paid, so every step has something to write; the shift closed,
    // so a cancellation books its refund.
    if (FormaPago(forma) == FormaPago::Credito)
        helper().creditos().registrarAbonoCredito(clienteId, r.creditoId, u"Efectivo"_s, {}, 250);
    // Must come before the snapshot, because the cut writes rows too.
    helper().caja().cerrarCorteCaja({}, 300);
    const QString antes = todo();

    // Last step before the attempt, so that none of the preparation above can use up the failure.
    db().injectFailure(fragmento);
    bool fallo = false;
    try {
        if (cancelar)
            helper().ventas().cancelarVenta(r.id, u"x"_s);
        else
            helper().ventas().devolverPiezas(devolucion(lineasDe(r.id).constFirst(), 2));
    } catch (const DbError &e) {
        // A refusal caught here does not count: it would mean that the operation stopped at a rule
        // and never reached the statement meant to fail.
        fallo = !dynamic_cast<const Rechazo *>(&e);
    }
    // Also false when nothing was thrown, for example when the fragment no longer matches any
    // statement, so such a row cannot pass unnoticed.
    QVERIFY(fallo);
    QCOMPARE(todo(), antes);
    // 10 - 3 = 7, the stock as the sale left it: no piece came back.
    QCOMPARE(stock(p), 7.0);
}

QTEST_GUILESS_MAIN(TestVentasDevoluciones)
#include "test_ventas_devoluciones.moc"

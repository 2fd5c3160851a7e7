/*
 * Checks what the cash register reports for a calendar day and for the open shift, how much may be
 * withdrawn, and what closing a shift stores. The day summary picks rows by date, whereas the
 * shift takes the rows whose corte_id is still unset, whatever their date. cerrarCorteCaja turns
 * the shift summary into a row of cortes_caja and stamps its id on four tables, which starts the
 * next shift. Most tests share one fixture and its figures. The clock is expected to stand at
 * 2025-03-09 10:30 and moves here only through Clock::advance.
 */
#include "database/caja/caja_types.h"
#include "database/database_helper.h"
#include "database/caja/caja_db.h"
#include "support/test_env.h"
#include "utils/clock.h"

#include <QTest>

#include <memory>

using namespace Qt::Literals::StringLiterals;

// One shop day (2025-03-09) with money in every form:
//   sales: cash 1,000 and 200, card 200, transfer 50, credit 70, a cancelled cash 300
//   workshop payments: cash 300, card 120, transfer 80, credit 60
//   credit payments: cash 150, card 90
//   movements: cash float 500, card entry 40, cash withdrawal 400, transfer withdrawal 25
// Expected cash: 500 + 1,200 + 300 - 400 = 1,600 for the day; + 150 = 1,750 for the shift.
class TestCajaResumen : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init()
    {
        // Ends the previous environment before the next one begins, since the tests reach the
        // database through one shared instance.
        m_env.reset();
        m_env = std::make_unique<TestEnv>();
        // Sales and credit payments draw on the same counter. The fixture's sales are V-1 to V-6
        // because they start from zero and come before the credit payments.
        m_folio = 0;
    }
    void cleanup() { m_env.reset(); }

    void paymentMethodClassification_data();
    void paymentMethodClassification();
    void emptyShopSummaries();
    void daySummaryOfTheFixture();
    void openShiftSummaryOfTheFixture();
    void withdrawalCeiling_data();
    void withdrawalCeiling();
    void noTakingsRefusesEveryWithdrawal();
    void unstampedRowsOfEarlierDaysBelongToTheShift();
    void failedReadsFailTheSummaries_data();
    void failedReadsFailTheSummaries();
    void summariesAddUpInCents();

    void cutStoresTheShiftAndStampsEveryRow();
    void cutOpensTheNextShift();
    void emptyShiftCannotBeClosed_data();
    void emptyShiftCannotBeClosed();
    void shiftOfCreditPaymentsOnlyCanBeClosed();
    void failedCutLeavesNothingStamped_data();
    void failedCutLeavesNothingStamped();
    void historyKeepsTheFiftyNewest();

private:
    DatabaseHelper &helper() { return DatabaseHelper::instance(); }
    Database &db() { return helper().database(); }
    void venta(double total, const QString &forma, const QString &fecha = u"2025-03-09T09:00:00.000"_s,
               const QString &estado = u"completada"_s);
    void abonoTaller(double monto, const QString &metodo, const QString &fecha = u"2025-03-09T09:10:00.000"_s);
    void abonoCredito(double monto, const QString &metodo, const QString &fecha = u"2025-03-09T09:20:00.000"_s);
    void movimiento(const QString &tipo, const QString &concepto, double monto, const QString &forma,
                    const QString &fecha = u"2025-03-09T08:00:00.000"_s);
    void fixture();
    int stamped(const QString &table, qint64 corteId);
    int openRows();

    std::unique_ptr<TestEnv> m_env;
    int m_folio = 0;
};

// Writes a sale straight into the table without a corte_id, so it belongs to the open shift until
// a close stamps it. Subtotal equals total, and the default time is 09:00 on the fixture's day.
void TestCajaResumen::venta(double total, const QString &forma, const QString &fecha, const QString &estado)
{
    db().insert(u"ventas"_s, Row{{u"folio"_s, u"V-%1"_s.arg(++m_folio)},
                                 {u"fecha"_s, fecha},
                                 {u"subtotal"_s, total},
                                 {u"total"_s, total},
                                 {u"forma_pago"_s, forma},
                                 {u"estado"_s, estado}});
}

void TestCajaResumen::abonoTaller(double monto, const QString &metodo, const QString &fecha)
{
    // The payments hang on one order with a fixed id, so it is created by the first call only. Its
    // folio, OT-0007, is what the day summary must show next to each payment.
    if (!db().scalar(u"SELECT 1 FROM ordenes_servicio WHERE id = 7"_s).isValid())
        db().execute(u"INSERT INTO ordenes_servicio (id, folio, cliente_id, fecha_ingreso) "
                     "VALUES (7, 'OT-0007', 1, '2025-03-01T10:00:00.000')"_s);
    db().insert(u"orden_servicio_abonos"_s,
                Row{{u"orden_id"_s, 7}, {u"monto"_s, monto}, {u"metodo_pago"_s, metodo}, {u"fecha"_s, fecha}});
}

void TestCajaResumen::abonoCredito(double monto, const QString &metodo, const QString &fecha)
{
    // The balances do not run on from one payment to the next: each starts at 1000. The tests here
    // look at the amount, the method and the stamp.
    db().insert(u"creditos_abonos"_s, Row{{u"cliente_id"_s, 1},
                                          {u"cliente_nombre"_s, u"Juan López"_s},
                                          {u"folio_abono"_s, u"ABO-CR-1-%1"_s.arg(++m_folio)},
                                          {u"monto"_s, monto},
                                          {u"metodo_pago"_s, metodo},
                                          {u"saldo_anterior"_s, 1000.0},
                                          {u"saldo_restante"_s, 1000.0 - monto},
                                          {u"fecha"_s, fecha}});
}

void TestCajaResumen::movimiento(const QString &tipo, const QString &concepto, double monto, const QString &forma,
                                 const QString &fecha)
{
    // Unlike the other helpers this one goes through the register's own insert function instead of
    // writing to the table.
    helper().caja().insertMovimientoCaja(Row{{u"tipo"_s, tipo},
                                      {u"concepto_nombre"_s, concepto},
                                      {u"monto"_s, monto},
                                      {u"forma_pago"_s, forma},
                                      {u"fecha"_s, fecha}});
}

// The payment methods vary in case and wording, so the sums also rest on the classification:
// "TARJETA débito" is card and "Transf. SPEI" is transfer. Insert order differs from time order,
// which is what gives the list order checks their meaning.
void TestCajaResumen::fixture()
{
    venta(1000, u"Efectivo"_s, u"2025-03-09T09:00:00.000"_s);
    venta(200, u"efectivo"_s, u"2025-03-09T09:30:00.000"_s);
    venta(200, u"Tarjeta"_s);
    venta(50, u"Transferencia"_s);
    venta(70, u"Crédito"_s);
    // Capitalised here, lower case in emptyShiftCannotBeClosed: both must count as a cancelled
    // ticket and bring no money.
    venta(300, u"Efectivo"_s, u"2025-03-09T09:45:00.000"_s, u"Cancelada"_s);
    abonoTaller(300, u"Efectivo"_s, u"2025-03-09T09:15:00.000"_s);
    abonoTaller(120, u"TARJETA débito"_s, u"2025-03-09T09:05:00.000"_s);
    abonoTaller(80, u"Transf. SPEI"_s);
    abonoTaller(60, u"Crédito"_s);
    abonoCredito(150, u"efectivo"_s);
    abonoCredito(90, u"tarjeta"_s);
    movimiento(u"entrada"_s, u"Fondo Inicial de Caja (Apertura)"_s, 500, u"efectivo"_s, u"2025-03-09T08:00:00.000"_s);
    movimiento(u"entrada"_s, u"Otro Ingreso"_s, 40, u"Tarjeta"_s, u"2025-03-09T08:30:00.000"_s);
    movimiento(u"salida"_s, u"Pago a Proveedor"_s, 400, u"efectivo"_s, u"2025-03-09T10:00:00.000"_s);
    // A "retiro" is money going out just like a "salida", so the outgoing total is 400 + 25 = 425.
    movimiento(u"retiro"_s, u"Servicios (Luz, Agua, Internet)"_s, 25, u"transferencia"_s, u"2025-03-09T10:10:00.000"_s);
}

int TestCajaResumen::stamped(const QString &table, qint64 corteId)
{
    // A table name cannot be a bound value, so it is placed in the text, while the id is bound.
    return db().scalar(u"SELECT COUNT(*) FROM %1 WHERE corte_id = ?"_s.arg(table), {corteId}).toInt();
}

// Counts the rows of the four tables that no cut has taken yet. NULL and 0 both mean open. After
// the fixture the result is 6 + 4 + 4 + 2 = 16.
int TestCajaResumen::openRows()
{
    int n = 0;
    for (const QString &table : {u"ventas"_s, u"caja_movimientos"_s, u"orden_servicio_abonos"_s, u"creditos_abonos"_s})
        n += db().scalar(u"SELECT COUNT(*) FROM %1 WHERE corte_id IS NULL OR corte_id = 0"_s.arg(table)).toInt();
    return n;
}

// Picks one column of a result list and keeps the order, so one comparison checks both content and
// sorting.
static QStringList valores(const QVariant &list, const QString &column)
{
    QStringList out;
    for (const QVariant &row : list.toList())
        out << rowText(row.toMap(), column);
    return out;
}

void TestCajaResumen::paymentMethodClassification_data()
{
    // The column is a QVariant so that a row can carry a missing method, which a QString could not
    // tell from an empty one as clearly.
    QTest::addColumn<QVariant>("metodo");
    QTest::addColumn<int>("esperado");
    // The enum travels as an int, which Qt Test can store and print without further registration.
    const auto m = [](MetodoPago p) { return int(p); };
    QTest::newRow("efectivo") << QVariant(u"Efectivo"_s) << m(MetodoPago::Efectivo);
    QTest::newRow("missing") << QVariant() << m(MetodoPago::Efectivo);
    QTest::newRow("empty") << QVariant(u""_s) << m(MetodoPago::Efectivo);
    // An unrecognised method is treated as cash, like a missing or an empty one, so it raises the
    // cash expected in the drawer.
    QTest::newRow("unknown") << QVariant(u"Vales"_s) << m(MetodoPago::Efectivo);
    QTest::newRow("card any case") << QVariant(u"TARJETA"_s) << m(MetodoPago::Tarjeta);
    // The text holds the words for card and for credit, and card has to win: such a payment is
    // collected money, while a credit sale is not.
    QTest::newRow("credit card is card") << QVariant(u"Tarjeta de Crédito"_s) << m(MetodoPago::Tarjeta);
    QTest::newRow("transfer") << QVariant(u"Transf. SPEI"_s) << m(MetodoPago::Transferencia);
    QTest::newRow("credit accented") << QVariant(u"Crédito"_s) << m(MetodoPago::Credito);
    // Accented capitals must be folded as well, and the words after the method must not matter.
    QTest::newRow("credit upper accented") << QVariant(u"CRÉDITO 30 DÍAS"_s) << m(MetodoPago::Credito);
    QTest::newRow("credit plain") << QVariant(u"credito"_s) << m(MetodoPago::Credito);
}

void TestCajaResumen::paymentMethodClassification()
{
    QFETCH(QVariant, metodo);
    QFETCH(int, esperado);
    QCOMPARE(int(clasificarMetodoPago(metodo)), esperado);
}

void TestCajaResumen::emptyShopSummaries()
{
    const Row dia = helper().caja().getResumenCorteCaja(u"2025-03-09"_s);
    QCOMPARE(rowText(dia, u"fecha"_s), u"2025-03-09"_s);
    // The fallback of -1 differs from the expected 0, so a key left out of the summary cannot pass
    // for a zero.
    for (const QString &key : {u"ticketsTotal"_s, u"totalVentasCobrado"_s, u"totalTallerCobrado"_s, u"totalEntradas"_s,
                               u"totalSalidas"_s, u"efectivoEsperadoEnCaja"_s})
        QCOMPARE(rowDouble(dia, key, -1), 0.0);
    QVERIFY(dia.value(u"movimientos"_s).toList().isEmpty());

    const Row turno = helper().caja().getResumenTurnoActual();
    // Without an earlier cut the shift has no opening time, and the summary leaves it empty
    // instead of filling in the current time.
    QCOMPARE(rowText(turno, u"fechaApertura"_s), u""_s);
    QCOMPARE(rowText(turno, u"fechaConsulta"_s), u"2025-03-09T10:30:00.000"_s);
    QCOMPARE(rowDouble(turno, u"totalCreditoCobrado"_s, -1), 0.0);
    QCOMPARE(rowDouble(turno, u"efectivoEsperadoEnCaja"_s, -1), 0.0);
    QVERIFY(turno.value(u"ventas"_s).toList().isEmpty());
}

void TestCajaResumen::daySummaryOfTheFixture()
{
    fixture();
    venta(999, u"Efectivo"_s, u"2025-03-08T19:00:00.000"_s); // another day
    const Row r = helper().caja().getResumenCorteCaja(u"2025-03-09"_s);
    // The cancelled ticket stays in the count of six but is not one of the five completed, and its
    // 300 are missing from the figures below.
    QCOMPARE(rowInt(r, u"ticketsTotal"_s), 6);
    QCOMPARE(rowInt(r, u"ticketsCompletados"_s), 5);
    QCOMPARE(rowInt(r, u"ticketsCancelados"_s), 1);
    // Credit brought no money: it is its own figure and in no collected total.
    QCOMPARE(rowDouble(r, u"totalVentasCobrado"_s), 1450.0);
    QCOMPARE(rowDouble(r, u"ventasEfectivo"_s), 1200.0);
    QCOMPARE(rowDouble(r, u"ventasTarjeta"_s), 200.0);
    QCOMPARE(rowDouble(r, u"ventasTransferencia"_s), 50.0);
    QCOMPARE(rowDouble(r, u"ventasCredito"_s), 70.0);
    QCOMPARE(rowDouble(r, u"totalTallerCobrado"_s), 500.0);
    QCOMPARE(rowDouble(r, u"tallerEfectivo"_s), 300.0);
    QCOMPARE(rowDouble(r, u"tallerTarjeta"_s), 120.0);
    QCOMPARE(rowDouble(r, u"tallerTransferencia"_s), 80.0);
    QCOMPARE(rowDouble(r, u"tallerCredito"_s), 60.0);
    QCOMPARE(rowInt(r, u"abonosTallerCount"_s), 4);
    // The folio comes from the order, not from the payment row, so this also checks that each of
    // the four payments finds its order.
    QCOMPARE(valores(r.value(u"listaAbonosTaller"_s), u"orden_folio"_s), QStringList(4, u"OT-0007"_s));
    // 500 of float and 40 by card. The float is part of the incoming cash, so it must not be added
    // a second time to the expected cash.
    QCOMPARE(rowDouble(r, u"totalEntradas"_s), 540.0);
    QCOMPARE(rowDouble(r, u"entradasEfectivo"_s), 500.0);
    QCOMPARE(rowDouble(r, u"entradasOtros"_s), 40.0);
    QCOMPARE(rowDouble(r, u"fondoInicial"_s), 500.0);
    QCOMPARE(rowDouble(r, u"totalSalidas"_s), 425.0);
    QCOMPARE(rowDouble(r, u"salidasEfectivo"_s), 400.0);
    QCOMPARE(rowDouble(r, u"salidasOtros"_s), 25.0);
    // The 150 of credit payments in cash are not part of this figure, so the day stays 150 below
    // the shift.
    QCOMPARE(rowDouble(r, u"efectivoEsperadoEnCaja"_s), 1600.0);
    // Credit payments and the list of sales belong to the shift summary; the day must not offer
    // them, not even as zero or empty.
    QVERIFY(!r.contains(u"totalCreditoCobrado"_s));
    QVERIFY(!r.contains(u"ventas"_s));
    // The day lists its newest movement first: 10:10, 10:00, 08:30, 08:00. The shift returns the
    // same rows the other way round.
    QCOMPARE(valores(r.value(u"movimientos"_s), u"monto"_s), (QStringList{u"25"_s, u"400"_s, u"40"_s, u"500"_s}));
    QCOMPARE(valores(r.value(u"listaEntradas"_s), u"monto"_s), (QStringList{u"40"_s, u"500"_s}));
    QCOMPARE(valores(r.value(u"listaSalidas"_s), u"concepto_nombre"_s),
             (QStringList{u"Servicios (Luz, Agua, Internet)"_s, u"Pago a Proveedor"_s}));
}

void TestCajaResumen::openShiftSummaryOfTheFixture()
{
    fixture();
    const Row r = helper().caja().getResumenTurnoActual();
    QCOMPARE(rowInt(r, u"ticketsTotal"_s), 6);
    QCOMPARE(rowInt(r, u"ticketsCompletados"_s), 5);
    QCOMPARE(rowDouble(r, u"totalVentasCobrado"_s), 1450.0);
    QCOMPARE(rowDouble(r, u"ventasCredito"_s), 70.0);
    QCOMPARE(rowDouble(r, u"totalTallerCobrado"_s), 500.0);
    QCOMPARE(rowDouble(r, u"tallerCredito"_s), 60.0);
    // 150 in cash and 90 by card, reported apart from sales and workshop payments.
    QCOMPARE(rowDouble(r, u"totalCreditoCobrado"_s), 240.0);
    QCOMPARE(rowDouble(r, u"creditoEfectivo"_s), 150.0);
    QCOMPARE(rowDouble(r, u"creditoTarjeta"_s), 90.0);
    QCOMPARE(rowDouble(r, u"creditoTransferencia"_s), 0.0);
    QCOMPARE(rowInt(r, u"abonosCreditoCount"_s), 2);
    QCOMPARE(rowDouble(r, u"fondoInicial"_s), 500.0);
    // 500 + 1200 + 300 + 150 - 400. Only the cash part of the credit payments counts, since the 90
    // by card are not in the drawer.
    QCOMPARE(rowDouble(r, u"efectivoEsperadoEnCaja"_s), 1750.0);
    // Every list of the shift runs oldest first.
    QCOMPARE(valores(r.value(u"listaAbonosTaller"_s), u"monto"_s), (QStringList{u"120"_s, u"80"_s, u"60"_s, u"300"_s}));
    QCOMPARE(valores(r.value(u"movimientos"_s), u"monto"_s), (QStringList{u"500"_s, u"40"_s, u"400"_s, u"25"_s}));
    // V-1, V-3, V-4 and V-5 share 09:00 and follow in insert order, then come V-2 at 09:30 and the
    // cancelled V-6 at 09:45.
    QCOMPARE(valores(r.value(u"ventas"_s), u"folio"_s),
             (QStringList{u"V-1"_s, u"V-3"_s, u"V-4"_s, u"V-5"_s, u"V-2"_s, u"V-6"_s}));
}

void TestCajaResumen::withdrawalCeiling_data()
{
    QTest::addColumn<QString>("forma");
    QTest::addColumn<double>("monto");
    QTest::addColumn<bool>("valido");
    QTest::addColumn<double>("maximo");
    // Cash: 1,200 sales + 300 workshop - 400 withdrawn; all forms: 1,450 + 500 - 425.
    // Credit sales and payments (70, 60) raise neither.
    QTest::newRow("cash at the ceiling") << u"efectivo"_s << 1100.0 << true << 1100.0;
    // The blanks and the capital must still be read as cash; otherwise the higher ceiling of 1525
    // would apply.
    QTest::newRow("cash a cent above") << u" Efectivo "_s << 1100.01 << false << 1100.0;
    // Zero lies below the ceiling and is refused all the same, so validity is more than a
    // comparison with the maximum.
    QTest::newRow("cash zero") << u"efectivo"_s << 0.0 << false << 1100.0;
    // A method other than cash is measured against the takings of all forms, 1450 + 500 - 425 =
    // 1525, not against the 50 + 80 received by transfer.
    QTest::newRow("transfer at the ceiling") << u"transferencia"_s << 1525.0 << true << 1525.0;
    QTest::newRow("transfer above") << u"transferencia"_s << 1525.01 << false << 1525.0;
}

void TestCajaResumen::withdrawalCeiling()
{
    QFETCH(QString, forma);
    QFETCH(double, monto);
    QFETCH(bool, valido);
    QFETCH(double, maximo);
    fixture();
    const Row r = helper().caja().validarSalidaDinero(forma, monto);
    QCOMPARE(rowBool(r, u"valido"_s), valido);
    QCOMPARE(rowDouble(r, u"maximoPermitido"_s), maximo);
    // Sales and workshop payments together, before withdrawals: 1450 + 500. The cash figure below
    // is 1200 + 300.
    QCOMPARE(rowDouble(r, u"ventasTotalesDia"_s), 1950.0);
    QCOMPARE(rowDouble(r, u"ventasEfectivoDia"_s), 1500.0);
    QCOMPARE(rowDouble(r, u"salidasEfectivoPrevias"_s), 400.0);
    QCOMPARE(rowDouble(r, u"totalSalidasPrevias"_s), 425.0);
    // The drawer holds 1600 because it includes the float of 500. The cash ceiling is 1100: the
    // float may not be withdrawn as if it were takings.
    QCOMPARE(rowDouble(r, u"efectivoEnCaja"_s), 1600.0);
}

void TestCajaResumen::noTakingsRefusesEveryWithdrawal()
{
    // The float puts 500 in the drawer and yet allows no withdrawal, because it was not earned
    // that day.
    movimiento(u"entrada"_s, u"Fondo Inicial de Caja (Apertura)"_s, 500, u"efectivo"_s);
    venta(800, u"Crédito"_s);
    // The ceiling follows the calendar day and not the shift, so this sale does not raise it.
    venta(900, u"Efectivo"_s, u"2025-03-08T12:00:00.000"_s); // yesterday, still in the open shift
    for (const QString &forma : {u"efectivo"_s, u"tarjeta"_s}) {
        const Row r = helper().caja().validarSalidaDinero(forma, 1.0);
        // The fallbacks, true and -1, are the opposite of what is expected, so a missing key fails
        // the test.
        QCOMPARE(rowBool(r, u"valido"_s, true), false);
        QCOMPARE(rowDouble(r, u"maximoPermitido"_s, -1), 0.0);
    }
}

void TestCajaResumen::unstampedRowsOfEarlierDaysBelongToTheShift()
{
    venta(400, u"Efectivo"_s, u"2025-03-08T18:00:00.000"_s);
    venta(100, u"Efectivo"_s, u"2025-03-09T09:00:00.000"_s);
    // The shift takes 400 + 100 because neither sale is stamped; the day below sees just the 100
    // of the 9th.
    QCOMPARE(rowDouble(helper().caja().getResumenTurnoActual(), u"ventasEfectivo"_s), 500.0);
    QCOMPARE(rowDouble(helper().caja().getResumenCorteCaja(u"2025-03-09"_s), u"ventasEfectivo"_s), 100.0);
    // Stamps both sales, the one of the day before included, and so empties the shift.
    helper().caja().cerrarCorteCaja(QString(), 500);
    // One minute in milliseconds: the clock reaches 10:31, the time of the next sale.
    Clock::advance(60'000);
    venta(30, u"Efectivo"_s, u"2025-03-09T10:31:00.000"_s);
    QCOMPARE(rowDouble(helper().caja().getResumenTurnoActual(), u"ventasEfectivo"_s), 30.0);
    // 100 + 30: the day ignores stamps, while the shift above has only the 30 that came after the
    // cut.
    QCOMPARE(rowDouble(helper().caja().getResumenCorteCaja(u"2025-03-09"_s), u"ventasEfectivo"_s), 130.0);
}

void TestCajaResumen::failedReadsFailTheSummaries_data()
{
    QTest::addColumn<QString>("operacion"); // "dia", "turno" or "salida"
    QTest::addColumn<QString>("fragmento");
    // All three operations read these three tables, so the loop yields nine rows. The two rows
    // after it concern reads of the shift alone.
    for (const QString &tabla : {u"FROM ventas"_s, u"FROM orden_servicio_abonos"_s, u"FROM caja_movimientos"_s}) {
        QTest::addRow("day summary: %s", qPrintable(tabla)) << u"dia"_s << tabla;
        QTest::addRow("open shift: %s", qPrintable(tabla)) << u"turno"_s << tabla;
        QTest::addRow("withdrawal check: %s", qPrintable(tabla)) << u"salida"_s << tabla;
    }
    // A shift without its credit payments would show less cash than the drawer holds.
    QTest::newRow("open shift: credit payments") << u"turno"_s << u"FROM creditos_abonos"_s;
    // The last cut supplies the opening time of the shift, so failing to read it must not pass for
    // a shop without cuts.
    QTest::newRow("open shift: last cut") << u"turno"_s << u"FROM cortes_caja"_s;
}

void TestCajaResumen::failedReadsFailTheSummaries()
{
    QFETCH(QString, operacion);
    QFETCH(QString, fragmento);
    // The fixture comes first, so that the fault meets the reads under test and not the
    // preparation.
    fixture();
    db().injectFailure(fragmento);
    if (operacion == u"dia"_s)
        QVERIFY_THROWS_EXCEPTION(DbError, helper().caja().getResumenCorteCaja(u"2025-03-09"_s));
    else if (operacion == u"turno"_s)
        QVERIFY_THROWS_EXCEPTION(DbError, helper().caja().getResumenTurnoActual());
    else
        QVERIFY_THROWS_EXCEPTION(DbError, helper().caja().validarSalidaDinero(u"efectivo"_s, 10));
    // Nothing here clears the fault, so it has to be spent by the call that threw. The same reads
    // then succeed, and the figure shows that the failed call changed nothing.
    QCOMPARE(rowDouble(helper().caja().getResumenTurnoActual(), u"efectivoEsperadoEnCaja"_s), 1750.0);
}

// Exact text of a figure: a sum that drifted off the cent shows here, where a fuzzy compare
// would let it pass.
static QString exacto(double pesos)
{
    // Seventeen significant digits are enough to tell two neighbouring doubles apart, so equal
    // texts mean the same value.
    return QString::number(pesos, 'g', 17);
}

void TestCajaResumen::summariesAddUpInCents()
{
    // In binary 0.1 + 0.2 is not 0.3; every figure is summed in cents.
    for (const double monto : {0.1, 0.2}) {
        venta(monto, u"Efectivo"_s);
        abonoTaller(monto, u"Efectivo"_s);
        abonoCredito(monto, u"efectivo"_s);
        movimiento(u"entrada"_s, u"Otro Ingreso"_s, monto, u"efectivo"_s);
        // Half of each amount gives withdrawals of 0.05 + 0.10 = 0.15, which the expected cash
        // must subtract without drifting.
        movimiento(u"salida"_s, u"Otro Gasto"_s, monto / 2, u"efectivo"_s); // 0.05 and 0.10
    }
    const Row dia = helper().caja().getResumenCorteCaja(u"2025-03-09"_s);
    QCOMPARE(exacto(rowDouble(dia, u"totalVentasCobrado"_s)), exacto(0.3));
    QCOMPARE(exacto(rowDouble(dia, u"tallerEfectivo"_s)), exacto(0.3));
    QCOMPARE(exacto(rowDouble(dia, u"totalEntradas"_s)), exacto(0.3));
    QCOMPARE(exacto(rowDouble(dia, u"salidasEfectivo"_s)), exacto(0.15));
    // Sales 0.3, workshop 0.3 and entries 0.3, less 0.15. The credit payments of 0.3 join only in
    // the shift, which reaches 1.05 below.
    QCOMPARE(exacto(rowDouble(dia, u"efectivoEsperadoEnCaja"_s)), exacto(0.75));

    // Asks for exactly the ceiling, 0.3 + 0.3 - 0.15. A maximum that had drifted slightly below
    // 0.45 would refuse it.
    const Row salida = helper().caja().validarSalidaDinero(u"efectivo"_s, 0.45);
    QCOMPARE(exacto(rowDouble(salida, u"maximoPermitido"_s)), exacto(0.45));
    QCOMPARE(exacto(rowDouble(salida, u"ventasEfectivoDia"_s)), exacto(0.6));
    QVERIFY(rowBool(salida, u"valido"_s));

    const Row turno = helper().caja().getResumenTurnoActual();
    QCOMPARE(exacto(rowDouble(turno, u"totalCreditoCobrado"_s)), exacto(0.3));
    QCOMPARE(exacto(rowDouble(turno, u"efectivoEsperadoEnCaja"_s)), exacto(1.05));

    // The counted cash is stored in cents, and so is the difference.
    const Row corte = helper().caja().cerrarCorteCaja(QString(), 1.004);
    QCOMPARE(exacto(rowDouble(corte, u"total_ventas"_s)), exacto(0.3));
    QCOMPARE(exacto(rowDouble(corte, u"efectivo_esperado"_s)), exacto(1.05));
    // 1.004 becomes 1.00, and the difference is taken from the rounded figure: 1.00 - 1.05 =
    // -0.05. From the raw input it would be -0.046.
    QCOMPARE(exacto(rowDouble(corte, u"efectivo_real"_s)), exacto(1.0));
    QCOMPARE(exacto(rowDouble(corte, u"diferencia"_s)), exacto(-0.05));
}

void TestCajaResumen::cutStoresTheShiftAndStampsEveryRow()
{
    fixture();
    // Taken before the close, to be compared at the end with the day as it reads after the
    // stamping.
    const Row dia = helper().caja().getResumenCorteCaja(u"2025-03-09"_s);
    const Row corte = helper().caja().cerrarCorteCaja(u"Faltan 50"_s, 1700);
    const qint64 id = rowInt(corte, u"id"_s);
    QVERIFY(id > 0);
    // The folio is the closing moment down to the second, so two cuts within one second would
    // carry the same one. failedCutLeavesNothingStamped uses that.
    QCOMPARE(rowText(corte, u"folio"_s), u"CORTE-20250309-103000"_s);
    QCOMPARE(rowText(corte, u"fecha_cierre"_s), u"2025-03-09T10:30:00.000"_s);
    QCOMPARE(rowText(corte, u"fecha_apertura"_s), u"2025-03-09T10:30:00.000"_s); // the first cut
    QCOMPARE(rowText(corte, u"created_at"_s), u"2025-03-09T10:30:00.000"_s);
    QCOMPARE(rowText(corte, u"usuario"_s), u"Cajero Principal"_s);
    QCOMPARE(rowText(corte, u"estado"_s), u"cerrado"_s);
    QCOMPARE(rowText(corte, u"observaciones"_s), u"Faltan 50"_s);
    QCOMPARE(rowDouble(corte, u"fondo_inicial"_s), 500.0);
    QCOMPARE(rowDouble(corte, u"ventas_efectivo"_s), 1200.0);
    QCOMPARE(rowDouble(corte, u"ventas_tarjeta"_s), 200.0);
    QCOMPARE(rowDouble(corte, u"ventas_transferencia"_s), 50.0);
    QCOMPARE(rowDouble(corte, u"total_ventas"_s), 1450.0);
    QCOMPARE(rowDouble(corte, u"taller_efectivo"_s), 300.0);
    QCOMPARE(rowDouble(corte, u"total_taller"_s), 500.0);
    QCOMPARE(rowDouble(corte, u"entradas_efectivo"_s), 500.0);
    QCOMPARE(rowDouble(corte, u"salidas_efectivo"_s), 400.0);
    // The cut stores the shift's figure of 1750, credit payments included, and not the day's 1600.
    QCOMPARE(rowDouble(corte, u"efectivo_esperado"_s), 1750.0);
    QCOMPARE(rowDouble(corte, u"efectivo_real"_s), 1700.0);
    // Counted minus expected, 1700 - 1750, so a negative value means that cash is short.
    QCOMPARE(rowDouble(corte, u"diferencia"_s), -50.0);
    // Completed tickets only. The stamp count that follows is 6, because the cancelled ticket is
    // closed with the shift as well.
    QCOMPARE(rowInt(corte, u"total_tickets"_s), 5);

    // Every row of the shift carries the cut, the cancelled ticket and the credit ones too.
    QCOMPARE(stamped(u"ventas"_s, id), 6);
    QCOMPARE(stamped(u"caja_movimientos"_s, id), 4);
    QCOMPARE(stamped(u"orden_servicio_abonos"_s, id), 4);
    QCOMPARE(stamped(u"creditos_abonos"_s, id), 2);
    QCOMPARE(openRows(), 0);

    const Row turno = helper().caja().getResumenTurnoActual();
    // The new shift opens at the moment the cut closed, even before it has rows of its own.
    QCOMPARE(rowText(turno, u"fechaApertura"_s), u"2025-03-09T10:30:00.000"_s);
    QCOMPARE(rowInt(turno, u"ticketsTotal"_s, -1), 0);
    QCOMPARE(rowDouble(turno, u"efectivoEsperadoEnCaja"_s, -1), 0.0);
    QCOMPARE(rowInt(turno, u"abonosCreditoCount"_s, -1), 0);
    // The day is the day, whatever was cut (its listed rows now carry the cut's id).
    const Row despues = helper().caja().getResumenCorteCaja(u"2025-03-09"_s);
    // The figures read before the close must come back unchanged. Lists are skipped, because their
    // rows have gained a corte_id.
    for (auto it = dia.constBegin(); it != dia.constEnd(); ++it) {
        if (it->typeId() != QMetaType::QVariantList)
            QCOMPARE(despues.value(it.key()), it.value());
    }
}

void TestCajaResumen::cutOpensTheNextShift()
{
    fixture();
    const Row primero = helper().caja().cerrarCorteCaja(QString(), 1750);
    // One hour, which gives the second cut a folio and a closing time of its own.
    Clock::advance(3'600'000);
    venta(45, u"Tarjeta"_s, Clock::nowIso());
    const Row segundo = helper().caja().cerrarCorteCaja(u"Tarde"_s, 0);
    QCOMPARE(rowText(segundo, u"folio"_s), u"CORTE-20250309-113000"_s);
    // Shifts join without a gap: the opening time of a cut is the closing time of the one before.
    QCOMPARE(rowText(segundo, u"fecha_apertura"_s), rowText(primero, u"fecha_cierre"_s));
    QCOMPARE(rowText(segundo, u"fecha_cierre"_s), u"2025-03-09T11:30:00.000"_s);
    QCOMPARE(rowDouble(segundo, u"total_ventas"_s), 45.0);
    QCOMPARE(rowInt(segundo, u"total_tickets"_s), 1);
    QCOMPARE(stamped(u"ventas"_s, rowInt(segundo, u"id"_s)), 1);
    // The second cut takes only unstamped rows, so the six sales of the first keep their id.
    QCOMPARE(stamped(u"ventas"_s, rowInt(primero, u"id"_s)), 6);
    QCOMPARE(rowText(helper().caja().getHistorialCortes().value(0), u"folio"_s), u"CORTE-20250309-113000"_s);
}

void TestCajaResumen::emptyShiftCannotBeClosed_data()
{
    QTest::addColumn<bool>("cancelada");
    QTest::newRow("no rows at all") << false;
    QTest::newRow("only a cancelled ticket") << true;
}

void TestCajaResumen::emptyShiftCannotBeClosed()
{
    QFETCH(bool, cancelada);
    // A cancelled ticket is a row of the shift but not an operation worth a cut, so alone it must
    // not allow the close.
    if (cancelada)
        venta(300, u"Efectivo"_s, u"2025-03-09T09:00:00.000"_s, u"cancelada"_s);
    // QFAIL leaves the function, so a close that succeeds ends the test there. An exception of
    // another type is not caught here and fails the test as well.
    try {
        helper().caja().cerrarCorteCaja(QString(), 0);
        QFAIL("an empty shift was closed");
    } catch (const TurnoYaCerrado &error) {
        // Told by its type; the message is the user's sentence alone.
        QCOMPARE(error.message(), u"El turno actual ya se encuentra cerrado y no existen operaciones pendientes."_s);
        QCOMPARE(mensajeParaUsuario(error), error.message());
    }
    QCOMPARE(db().scalar(u"SELECT COUNT(*) FROM cortes_caja"_s).toInt(), 0);
    // The refused close must not stamp the cancelled ticket; it stays open for the next real cut.
    QCOMPARE(openRows(), cancelada ? 1 : 0);
}

void TestCajaResumen::shiftOfCreditPaymentsOnlyCanBeClosed()
{
    // There is no ticket and no movement, yet payments towards credit are operations and make the
    // shift closable.
    abonoCredito(150, u"efectivo"_s);
    abonoCredito(90, u"tarjeta"_s);
    // A counted cash that is not a number would store no difference at all.
    try {
        helper().caja().cerrarCorteCaja(QString(), qQNaN());
        QFAIL("a cut without a counted cash was closed");
    } catch (const RechazoCaja &error) {
        QVERIFY(!dynamic_cast<const TurnoYaCerrado *>(&error)); // another refusal, not a closed shift
    }
    // The refusal came before anything was stamped, so the same shift can be closed properly
    // below.
    QCOMPARE(openRows(), 2);
    const Row corte = helper().caja().cerrarCorteCaja(QString(), 150);
    // Only the 150 in cash are expected in the drawer; the 90 by card are stamped too but not
    // counted as cash.
    QCOMPARE(rowDouble(corte, u"efectivo_esperado"_s), 150.0);
    QCOMPARE(rowDouble(corte, u"diferencia"_s), 0.0);
    QCOMPARE(stamped(u"creditos_abonos"_s, rowInt(corte, u"id"_s)), 2);
}

void TestCajaResumen::failedCutLeavesNothingStamped_data()
{
    QTest::addColumn<QString>("fragmento");
    // The rows walk through the writes of a close, the cut itself and then the four stamps. The
    // later the failure, the more has to be undone.
    QTest::newRow("cut row") << u"INSERT INTO cortes_caja"_s;
    QTest::newRow("sales stamp") << u"UPDATE ventas SET corte_id"_s;
    QTest::newRow("movements stamp") << u"UPDATE caja_movimientos SET corte_id"_s;
    QTest::newRow("workshop payments stamp") << u"UPDATE orden_servicio_abonos SET corte_id"_s;
    QTest::newRow("credit payments stamp") << u"UPDATE creditos_abonos SET corte_id"_s;
    QTest::newRow("credit payments read") << u"FROM creditos_abonos"_s;
    // The empty text means that no fault is injected: the error comes from the folio that the
    // earlier cut already uses.
    QTest::newRow("second cut in the same second") << QString();
}

void TestCajaResumen::failedCutLeavesNothingStamped()
{
    QFETCH(QString, fragmento);
    int cortesAntes = 0;
    // The clock stands still, so this cut takes the folio of the current second. Its sale of 10 is
    // stamped and does not disturb the count of open rows below.
    if (fragmento.isEmpty()) {
        venta(10, u"Efectivo"_s);
        helper().caja().cerrarCorteCaja(QString(), 10); // takes CORTE-20250309-103000
        cortesAntes = 1;
    }
    fixture();
    if (!fragmento.isEmpty())
        db().injectFailure(fragmento);
    QVERIFY_THROWS_EXCEPTION(DbError, helper().caja().cerrarCorteCaja(QString(), 1750));
    QCOMPARE(db().scalar(u"SELECT COUNT(*) FROM cortes_caja"_s).toInt(), cortesAntes);
    // All 16 rows of the fixture are open again, including those stamped before the step that
    // failed.
    QCOMPARE(openRows(), 16);
    // The failed close must also end its transaction; one left open would carry over into the
    // retry.
    QVERIFY(!db().inTransaction());
    // Once the fault is gone the same shift closes whole.
    Clock::advance(1'000);
    // The extra second gives this cut a folio of its own, which the collision row needs. The
    // figure proves that the failed attempt lost no row.
    const Row corte = helper().caja().cerrarCorteCaja(QString(), 1750);
    QCOMPARE(rowDouble(corte, u"efectivo_esperado"_s), 1750.0);
    QCOMPARE(openRows(), 0);
}

void TestCajaResumen::historyKeepsTheFiftyNewest()
{
    // The 55 cuts share one closing time, so the time alone cannot order them and the newest must
    // be told by id.
    for (int i = 1; i <= 55; ++i) {
        db().insert(u"cortes_caja"_s,
                    Row{{u"folio"_s, u"CORTE-%1"_s.arg(i)}, {u"fecha_cierre"_s, u"2025-03-01T10:00:00.000"_s}});
    }
    const Rows historial = helper().caja().getHistorialCortes();
    QCOMPARE(historial.size(), 50);
    QCOMPARE(rowInt(historial.constFirst(), u"id"_s), 55);
    // The ids 55 down to 6 are fifty rows; the five oldest are cut off.
    QCOMPARE(rowInt(historial.constLast(), u"id"_s), 6);
}

// Supplies main without a GUI application. The moc file included next holds the meta-object code
// of the class defined above.
QTEST_GUILESS_MAIN(TestCajaResumen)
#include "test_caja_resumen.moc"

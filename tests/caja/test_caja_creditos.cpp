/*
 * Tests how CreditosDb charges customers, takes their payments and reports what they owe. Before
 * each test init() builds a fresh TestEnv with customers 12 and 13; the helpers cliente() and
 * cuenta() add rows directly, and the operation under test then runs through DatabaseHelper.
 * Results are read back from the tables with fila() and saldoCliente(), not only from what the
 * operation returns. Tests of refusals and failures compare huella() before and after to show that
 * nothing was written. The test clock stands at 2025-03-09 10:30 unless a test moves it, and due
 * dates are judged against that day.
 */
#include "database/caja/caja_db.h"
#include "database/caja/caja_types.h"
#include "database/creditos/creditos_db.h"
#include "database/database_helper.h"
#include "support/test_env.h"
#include "utils/clock.h"
#include "utils/dinero.h"

#include <QHash>
#include <QTest>

#include <limits>
#include <memory>

using namespace Qt::Literals::StringLiterals;

// One account of a data row. The default state lets most rows give just a due date and a balance.
struct CuentaPrueba {
    QString vence;
    double saldo;
    QString estado = u"PENDIENTE"_s;
};
using CuentasPrueba = QList<CuentaPrueba>;
using Saldos = QList<std::pair<double, QString>>;
// QTest keeps its columns as QVariant values, which needs these types declared. The aliases are
// needed too: the comma in std::pair<double, QString> would split the macro's argument in two.
Q_DECLARE_METATYPE(CuentasPrueba)
Q_DECLARE_METATYPE(Saldos)

class TestCajaCreditos : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init();
    void cleanup() { m_env.reset(); }

    void chargeOpensAnAccountDueAfterTheCreditDays();
    void chargeRefusals_data();
    void chargeRefusals();
    void chargeInsideACallersTransaction_data();
    void chargeInsideACallersTransaction();
    void spreadPaymentSettlesOldestDueFirst_data();
    void spreadPaymentSettlesOldestDueFirst();
    void spreadPaymentStoresItsRowAndReceipt();
    void paymentToOneAccount_data();
    void paymentToOneAccount();
    void paymentRefusalsWriteNothing_data();
    void paymentRefusalsWriteNothing();
    void paymentFailuresWriteNothing_data();
    void paymentFailuresWriteNothing();
    void customerBalanceIsItsOpenAccounts_data();
    void customerBalanceIsItsOpenAccounts();
    void paymentFolioCountsTheCustomersPayments();
    void customersAccountsAndGlobalFigures();
    void globalFiguresAddUpInCents();
    void searchesFoldAndEscape_data();
    void searchesFoldAndEscape();
    void configOfAnUnknownCustomerIsNotFound();
    void failingReadsThrow_data();
    void failingReadsThrow();

private:
    DatabaseHelper &helper() { return DatabaseHelper::instance(); }
    Database &db() { return helper().database(); }
    void cliente(qint64 id, const QString &nombre, double saldo, const QString &telefono = QString(), int borrado = 0);
    qint64 cuenta(qint64 clienteId, const QString &vence, double saldo, const QString &estado = u"PENDIENTE"_s);
    double saldoCliente(qint64 id)
    {
        return db().scalar(u"SELECT saldo_actual FROM clientes WHERE id = ?"_s, {id}).toDouble();
    }
    Row fila(const QString &table, qint64 id)
    {
        // The table name goes into the text because a placeholder can only stand for a value. When
        // no row has that id, value(0) gives an empty Row instead of failing.
        return db().rawQuery(u"SELECT * FROM %1 WHERE id = ?"_s.arg(table), {id}).value(0);
    }
    // The sum of the pending balances of the customer's open accounts, in cents.
    qint64 abiertoCentavos(qint64 clienteId)
    {
        // Each balance is rounded to whole cents before the sum, so the total is an exact integer.
        // COALESCE turns the NULL of a customer without open accounts into 0.
        return db()
            .scalar(u"SELECT COALESCE(SUM(CAST(ROUND(saldo_pendiente * 100) AS INTEGER)), 0) "
                    "FROM creditos_cuentas WHERE cliente_id = ? AND estado NOT IN ('PAGADO', 'CANCELADO')"_s,
                    {clienteId})
            .toLongLong();
    }
    QString huella();
    std::unique_ptr<TestEnv> m_env;
};

void TestCajaCreditos::init()
{
    // Needed before the next line: make_unique would otherwise build the new environment while an
    // old one was still alive.
    m_env.reset();
    m_env = std::make_unique<TestEnv>();
    // These balances have no accounts behind them. A test that needs the two to agree adds the
    // accounts or sets the balance itself.
    cliente(12, u"Juan López"_s, 900);
    cliente(13, u"Ana Ruiz"_s, 300);
}

void TestCajaCreditos::cliente(qint64 id, const QString &nombre, double saldo, const QString &telefono, int borrado)
{
    db().insert(u"clientes"_s, Row{{u"id"_s, id},
                                   {u"nombre"_s, nombre},
                                   {u"telefono"_s, telefono},
                                   {u"saldo_actual"_s, saldo},
                                   {u"is_deleted"_s, borrado},
                                   {u"fecha_registro"_s, u"2025-01-01T00:00:00.000"_s}});
}

// Inserts the account alone and leaves the customer's saldo_actual as it was. The full amount is
// still pending, and the folio comes from the due date, so two accounts due the same day share
// one. Returns the new id.
qint64 TestCajaCreditos::cuenta(qint64 clienteId, const QString &vence, double saldo, const QString &estado)
{
    return db().insert(u"creditos_cuentas"_s, Row{{u"cliente_id"_s, clienteId},
                                                  {u"cliente_nombre"_s, u"Cliente %1"_s.arg(clienteId)},
                                                  {u"origen"_s, u"TALLER"_s},
                                                  {u"folio"_s, u"OT-%1"_s.arg(vence)},
                                                  {u"concepto"_s, u"Servicio"_s},
                                                  {u"monto_total"_s, saldo},
                                                  {u"saldo_pendiente"_s, saldo},
                                                  {u"fecha_emision"_s, u"2025-02-01T10:00:00.000"_s},
                                                  {u"fecha_vencimiento"_s, vence},
                                                  {u"estado"_s, estado}});
}

// Exact text of a figure: a sum that drifted off the cent shows here, where a fuzzy compare
// would let it pass.
static QString exacto(double pesos)
{
    // Seventeen significant digits tell any two doubles apart: 0.1 + 0.2 prints as
    // 0.30000000000000004, while 0.3 prints as 0.29999999999999999.
    return QString::number(pesos, 'g', 17);
}

// Everything a credit operation may write, to show that a refusal wrote nothing.
QString TestCajaCreditos::huella()
{
    // updated_at is included, so an operation that only touched a row without changing its balance
    // would show as well. Ordering by id keeps two prints of the same data equal.
    QStringList parts;
    for (const QString &sql : {u"SELECT id, saldo_pendiente, estado, updated_at FROM creditos_cuentas ORDER BY id"_s,
                               u"SELECT id, saldo_actual, updated_at FROM clientes ORDER BY id"_s,
                               u"SELECT * FROM creditos_abonos ORDER BY id"_s}) {
        for (const Row &row : db().rawQuery(sql)) {
            for (auto it = row.constBegin(); it != row.constEnd(); ++it)
                parts << it.key() + u"="_s + it.value().toString();
        }
    }
    return parts.join(u';');
}

void TestCajaCreditos::chargeOpensAnAccountDueAfterTheCreditDays()
{
    // A charge of 15 days made on 7 March falls due on 22 March. The late hour checks that the due
    // date is counted from the day, while the issue date keeps the time.
    Clock::setFixed(QDateTime(QDate(2025, 3, 7), QTime(18, 45)));
    cuenta(12, u"2025-03-01"_s, 200);
    // Makes the stored balance agree with the account of 200, so the charge of 1500 must leave
    // 1700.
    db().execute(u"UPDATE clientes SET saldo_actual = 200 WHERE id = 12"_s);
    const qint64 id = helper().creditos().registrarCargoCredito(12, u"Juan López"_s, u"Servicio de Taller OT OT-0042"_s, 15,
                                                     u"OT-0042"_s, 1500, 42);
    const Row c = fila(u"creditos_cuentas"_s, id);
    QCOMPARE(rowText(c, u"fecha_vencimiento"_s), u"2025-03-22"_s);
    QCOMPARE(rowText(c, u"fecha_emision"_s), u"2025-03-07T18:45:00.000"_s);
    QCOMPARE(rowText(c, u"estado"_s), u"PENDIENTE"_s);
    QCOMPARE(rowText(c, u"origen"_s), u"TALLER"_s);
    QCOMPARE(rowDouble(c, u"monto_total"_s), 1500.0);
    QCOMPARE(rowDouble(c, u"saldo_pendiente"_s), 1500.0);
    QCOMPARE(rowInt(c, u"referencia_id"_s), 42);
    QCOMPARE(rowText(c, u"cliente_nombre"_s), u"Juan López"_s);
    QCOMPARE(saldoCliente(12), 1700.0);
    QCOMPARE(rowText(fila(u"clientes"_s, 12), u"updated_at"_s), u"2025-03-07T18:45:00.000"_s);
}

void TestCajaCreditos::chargeRefusals_data()
{
    QTest::addColumn<qint64>("clienteId");
    QTest::addColumn<QString>("nombre");
    QTest::addColumn<double>("monto");
    QTest::addColumn<QString>("mensaje"); // of a refusal; empty when the database refuses
    QTest::addColumn<bool>("noEncontrado");
    QTest::newRow("unknown customer") << qint64(99) << u"Nadie"_s << 100.0 << u"Cliente no encontrado"_s << true;
    QTest::newRow("zero") << qint64(12) << u"Juan López"_s << 0.0 << u"mayor a cero"_s << false;
    // Rounds to 0 cents, so it is refused just like zero.
    QTest::newRow("less than a cent") << qint64(12) << u"Juan López"_s << 0.004 << u"mayor a cero"_s << false;
    QTest::newRow("negative") << qint64(12) << u"Juan López"_s << -50.0 << u"mayor a cero"_s << false;
    // NaN compares false with everything, so a check written as "monto <= 0" would let it through.
    QTest::newRow("not a number") << qint64(12) << u"Juan López"_s << std::numeric_limits<double>::quiet_NaN()
                                  << u"mayor a cero"_s << false;
    // A null QString, not an empty one. The expected error is a DbError that is not a Rechazo,
    // which is what the empty message stands for.
    QTest::newRow("null name") << qint64(12) << QString() << 100.0 << QString() << false;
}

void TestCajaCreditos::chargeRefusals()
{
    QFETCH(qint64, clienteId);
    QFETCH(QString, nombre);
    QFETCH(double, monto);
    QFETCH(QString, mensaje);
    QFETCH(bool, noEncontrado);
    const QString antes = huella();
    try {
        helper().creditos().registrarCargoCredito(clienteId, nombre, u"X"_s, 15, u"OT-1"_s, monto, 1);
        // QFAIL leaves the test here, so the comparisons below run only after an exception.
        QFAIL("the charge was accepted");
    } catch (const DbError &error) {
        // Refusals and database errors arrive in the same handler, so the dynamic type tells them
        // apart. An unknown customer must be both a Rechazo and a NoEncontrado.
        const bool rechazo = dynamic_cast<const Rechazo *>(&error) != nullptr;
        QCOMPARE(rechazo, !mensaje.isEmpty());
        QCOMPARE(dynamic_cast<const NoEncontrado *>(&error) != nullptr, noEncontrado);
        if (rechazo)
            QVERIFY2(error.message().contains(mensaje), qPrintable(error.message()));
    }
    QCOMPARE(huella(), antes);
    QCOMPARE(db().scalar(u"SELECT COUNT(*) FROM creditos_cuentas"_s).toInt(), 0);
}

void TestCajaCreditos::chargeInsideACallersTransaction_data()
{
    QTest::addColumn<bool>("fallaDespues"); // the caller's own work fails after the charge
    QTest::newRow("committed with the caller") << false;
    QTest::newRow("rolled back with the caller") << true;
}

// A credit sale writes its account inside the sale's transaction, at the sale's time.
void TestCajaCreditos::chargeInsideACallersTransaction()
{
    QFETCH(bool, fallaDespues);
    // Backs the 900 the customer already owes, so the balance after the charge is 900 + 450.26 =
    // 1350.26.
    const qint64 previa = cuenta(12, u"2025-03-01"_s, 900);
    const QString antes = huella();
    CargoCredito cargo;
    cargo.clienteId = 12;
    cargo.clienteNombre = u"Juan López"_s;
    cargo.concepto = u"Venta VTA-1741537800000"_s;
    cargo.diasCredito = 30;
    cargo.folio = u"VTA-1741537800000"_s;
    // Half a cent over 450.25. The account's total, its pending balance and the customer's balance
    // must all use 450.26.
    cargo.monto = 450.255;
    cargo.referenciaId = 77;
    cargo.origen = u"TIENDA"_s;
    // Earlier than the test clock's 10:30, so the dates read back show that this time was used and
    // not the clock's. Thirty days from 9 March is 8 April.
    cargo.momento = QDateTime(QDate(2025, 3, 9), QTime(9, 15));
    qint64 id = 0;
    try {
        db().transaction([&](Database &tx) {
            db().insert(u"ventas"_s, Row{{u"folio"_s, cargo.folio},
                                         {u"fecha"_s, u"2025-03-09T09:15:00.000"_s},
                                         {u"subtotal"_s, 450.26},
                                         {u"total"_s, 450.26},
                                         {u"forma_pago"_s, u"Crédito"_s}});
            id = CreditosDb::registrarCargo(tx, cargo);
            // The charge must join the caller's transaction and not close it, or the failure
            // thrown next could no longer undo it. If this check fails it leaves the lambda only,
            // not the test.
            QVERIFY(tx.inTransaction());
            if (fallaDespues)
                throw DbError(u"disk I/O error"_s, 10);
        });
        // Together with the check in the handler, this shows that the error reaches the caller
        // exactly when one was thrown and is not swallowed by transaction().
        QVERIFY(!fallaDespues);
    } catch (const DbError &) {
        QVERIFY(fallaDespues);
    }
    QVERIFY(!db().inTransaction());
    if (fallaDespues) {
        // The charge and the sale must disappear together, along with the change to the customer's
        // balance.
        QCOMPARE(huella(), antes);
        QCOMPARE(db().scalar(u"SELECT COUNT(*) FROM ventas"_s).toInt(), 0);
        return;
    }
    const Row c = fila(u"creditos_cuentas"_s, id);
    QCOMPARE(rowText(c, u"origen"_s), u"TIENDA"_s);
    QCOMPARE(rowInt(c, u"referencia_id"_s), 77);
    QCOMPARE(rowText(c, u"fecha_emision"_s), u"2025-03-09T09:15:00.000"_s);
    QCOMPARE(rowText(c, u"fecha_vencimiento"_s), u"2025-04-08"_s);
    QCOMPARE(exacto(rowDouble(c, u"monto_total"_s)), exacto(450.26));
    QCOMPARE(exacto(rowDouble(c, u"saldo_pendiente"_s)), exacto(450.26));
    QCOMPARE(exacto(saldoCliente(12)), exacto(1350.26));
    QCOMPARE(rowText(fila(u"clientes"_s, 12), u"updated_at"_s), u"2025-03-09T09:15:00.000"_s);
    // A charge opens its own account and leaves earlier ones alone.
    QCOMPARE(rowDouble(fila(u"creditos_cuentas"_s, previa), u"saldo_pendiente"_s), 900.0);
}

void TestCajaCreditos::spreadPaymentSettlesOldestDueFirst_data()
{
    QTest::addColumn<CuentasPrueba>("cuentas");
    QTest::addColumn<double>("monto");
    QTest::addColumn<Saldos>("esperado"); // per account, in the order given
    // The account of 1 March comes second in the list but is paid first: 500 of the 700 settle it,
    // and the other 200 bring the 400 down to 200.
    QTest::newRow("oldest due first") << CuentasPrueba{{u"2025-03-10"_s, 400}, {u"2025-03-01"_s, 500}} << 700.0
                                      << Saldos{{200, u"PENDIENTE"_s}, {0, u"PAGADO"_s}};
    // With equal due dates the lower id goes first: 300 settle the first account and 100 bring the
    // second down to 200.
    QTest::newRow("same due day by id") << CuentasPrueba{{u"2025-03-10"_s, 300}, {u"2025-03-10"_s, 300}} << 400.0
                                        << Saldos{{0, u"PAGADO"_s}, {200, u"PENDIENTE"_s}};
    // A remainder of one cent counts as settled, yet the cent stays in saldo_pendiente. The next
    // row shows that two cents keep the account open.
    QTest::newRow("a cent left is paid") << CuentasPrueba{{u"2025-03-01"_s, 100.01}} << 100.0
                                         << Saldos{{0.01, u"PAGADO"_s}};
    QTest::newRow("two cents left is pending")
        << CuentasPrueba{{u"2025-03-01"_s, 100.02}} << 100.0 << Saldos{{0.02, u"PENDIENTE"_s}};
    // The two older accounts are passed over: one is cancelled, the other holds a single cent and
    // keeps its state. The whole 150 goes to the account of 200.
    QTest::newRow("cancelled and settled accounts are skipped")
        << CuentasPrueba{{u"2025-02-01"_s, 300, u"CANCELADO"_s}, {u"2025-02-02"_s, 0.01}, {u"2025-03-05"_s, 200}}
        << 150.0 << Saldos{{300, u"CANCELADO"_s}, {0.01, u"PENDIENTE"_s}, {50, u"PENDIENTE"_s}};
}

void TestCajaCreditos::spreadPaymentSettlesOldestDueFirst()
{
    QFETCH(CuentasPrueba, cuentas);
    QFETCH(double, monto);
    QFETCH(Saldos, esperado);
    QList<qint64> ids;
    for (const CuentaPrueba &c : cuentas)
        ids << cuenta(12, c.vence, c.saldo, c.estado);
    // Account id 0 means no account was named, so the payment is spread over the open ones.
    helper().creditos().registrarAbonoCredito(12, 0, u"efectivo"_s, QString(), monto);
    for (qsizetype i = 0; i < ids.size(); ++i) {
        const Row c = fila(u"creditos_cuentas"_s, ids.at(i));
        QCOMPARE(rowDouble(c, u"saldo_pendiente"_s), esperado.at(i).first);
        QCOMPARE(rowText(c, u"estado"_s), esperado.at(i).second);
    }
    // The customer owes what its open accounts still hold.
    Dinero::Suma abierto;
    // A cent left in a paid account is no longer owed, but one in a pending account still is. In
    // the last data row the customer therefore owes 0.01 + 50 = 50.01, whatever the 900 from
    // init() said.
    for (const auto &[saldo, estado] : esperado) {
        if (estado != u"PAGADO"_s && estado != u"CANCELADO"_s)
            abierto += saldo;
    }
    QCOMPARE(exacto(saldoCliente(12)), exacto(abierto.pesos()));
}

void TestCajaCreditos::spreadPaymentStoresItsRowAndReceipt()
{
    cuenta(12, u"2025-03-01"_s, 500);
    cuenta(12, u"2025-03-10"_s, 400);
    Clock::advance(5'000);
    // One cent above the 900 owed is accepted and leaves 0, not a negative balance. A negative
    // account id spreads the payment just as 0 does.
    const Row recibo = helper().creditos().registrarAbonoCredito(12, -1, u"transferencia"_s, QString(), 900.01);
    QCOMPARE(rowText(recibo, u"folio_abono"_s), u"ABO-CR-12-1"_s);
    QCOMPARE(rowText(recibo, u"cliente_nombre"_s), u"Juan López"_s);
    QCOMPARE(rowDouble(recibo, u"monto"_s), 900.01);
    QCOMPARE(rowDouble(recibo, u"saldo_anterior"_s), 900.0);
    QCOMPARE(rowDouble(recibo, u"saldo_restante"_s), 0.0);
    QCOMPARE(rowText(recibo, u"fecha"_s), u"2025-03-09T10:30:05.000"_s);
    // The receipt has the key with a null value, while a row read from the table leaves NULL
    // columns out. That is why the checks on `abono` below look for missing keys.
    QVERIFY(recibo.contains(u"notas"_s) && recibo.value(u"notas"_s).isNull());
    const Row abono = fila(u"creditos_abonos"_s, rowInt(recibo, u"id"_s));
    QVERIFY(!abono.contains(u"credito_id"_s));
    QVERIFY(!abono.contains(u"corte_id"_s));
    QVERIFY(!abono.contains(u"notas"_s));
    QCOMPARE(rowText(abono, u"metodo_pago"_s), u"transferencia"_s);
    QCOMPARE(rowText(abono, u"created_at"_s), u"2025-03-09T10:30:05.000"_s);
    QCOMPARE(saldoCliente(12), 0.0);
    // The 900 of the two accounts are covered in full, so both end as paid.
    QCOMPARE(db().scalar(u"SELECT COUNT(*) FROM creditos_cuentas WHERE estado = 'PAGADO'"_s).toInt(), 2);
    // It waits in the open shift.
    QCOMPARE(rowDouble(helper().caja().getResumenTurnoActual(), u"creditoTransferencia"_s), 900.01);
}

void TestCajaCreditos::paymentToOneAccount_data()
{
    QTest::addColumn<double>("monto");
    QTest::addColumn<double>("saldoCuenta");
    QTest::addColumn<QString>("estado");
    QTest::addColumn<double>("saldoCliente"); // the other account keeps its 500
    QTest::newRow("part of the account") << 60.0 << 40.0 << u"PENDIENTE"_s << 540.0;
    QTest::newRow("the whole account") << 100.0 << 0.0 << u"PAGADO"_s << 500.0;
    // The account can absorb only 100 of the 100.01, so the customer's balance falls from 600 to
    // 500 and not to 499.99.
    QTest::newRow("a cent above the account") << 100.01 << 0.0 << u"PAGADO"_s << 500.0;
}

// Only the named account moves, and the customer's balance falls by what it absorbed.
void TestCajaCreditos::paymentToOneAccount()
{
    QFETCH(double, monto);
    QFETCH(double, saldoCuenta);
    QFETCH(QString, estado);
    QFETCH(double, saldoCliente);
    // Due before the chosen account, so a spread payment would have reached it first. Its
    // unchanged 500 shows that naming an account turns the spreading off.
    const qint64 otra = cuenta(12, u"2025-03-01"_s, 500);
    const qint64 elegida = cuenta(12, u"2025-03-20"_s, 100);
    const Row recibo =
        helper().creditos().registrarAbonoCredito(12, elegida, u"efectivo"_s, u"Pago en mostrador"_s, monto);
    QCOMPARE(rowDouble(fila(u"creditos_cuentas"_s, elegida), u"saldo_pendiente"_s), saldoCuenta);
    QCOMPARE(rowText(fila(u"creditos_cuentas"_s, elegida), u"estado"_s), estado);
    QCOMPARE(rowDouble(fila(u"creditos_cuentas"_s, otra), u"saldo_pendiente"_s), 500.0);
    // The fetched column hides the method of the same name, so this-> is needed to call it.
    QCOMPARE(exacto(this->saldoCliente(12)), exacto(saldoCliente));
    // Taken from the open accounts, 500 + 100, and not from the 900 that init() stored for the
    // customer.
    QCOMPARE(rowDouble(recibo, u"saldo_anterior"_s), 600.0);
    QCOMPARE(exacto(rowDouble(recibo, u"saldo_restante"_s)), exacto(saldoCliente));
    const Row abono = fila(u"creditos_abonos"_s, rowInt(recibo, u"id"_s));
    QCOMPARE(rowInt(abono, u"credito_id"_s), elegida);
    // The payment row keeps the money received, 100.01 in the last case, even though the account
    // absorbed only 100.
    QCOMPARE(exacto(rowDouble(abono, u"monto"_s)), exacto(monto));
    QCOMPARE(exacto(rowDouble(abono, u"saldo_restante"_s)), exacto(saldoCliente));
    QCOMPARE(rowText(abono, u"notas"_s), u"Pago en mostrador"_s);
}

void TestCajaCreditos::paymentRefusalsWriteNothing_data()
{
    QTest::addColumn<qint64>("clienteId");
    QTest::addColumn<QString>("cuentaDe"); // an account of the fixture, "inexistente", or "" to spread
    QTest::addColumn<double>("monto");
    QTest::addColumn<QString>("mensaje");
    QTest::addColumn<bool>("noEncontrado"); // else a RechazoCaja
    // Customer 12 owes 300: accounts of 100 ("primera") and 200.
    QTest::newRow("zero") << qint64(12) << QString() << 0.0 << u"mayor a cero"_s << false;
    QTest::newRow("less than a cent") << qint64(12) << QString() << 0.004 << u"mayor a cero"_s << false;
    QTest::newRow("negative") << qint64(12) << u"primera"_s << -10.0 << u"mayor a cero"_s << false;
    QTest::newRow("not a number") << qint64(12) << QString() << std::numeric_limits<double>::quiet_NaN()
                                  << u"mayor a cero"_s << false;
    // Refused with the same message as zero, so infinity must be caught before the comparison with
    // the customer's balance.
    QTest::newRow("infinite") << qint64(12) << QString() << std::numeric_limits<double>::infinity() << u"mayor a cero"_s
                              << false;
    // The customer owes 300. One cent over would pass, as other tests show, so 300.02 is the first
    // amount refused.
    QTest::newRow("above the balance by two cents")
        << qint64(12) << QString() << 300.02 << u"supera el saldo pendiente del cliente"_s << false;
    // 150 is within the 300 the customer owes but above the 100 of the named account, so the
    // account's own limit is what refuses it.
    QTest::newRow("above the named account")
        << qint64(12) << u"primera"_s << 150.0 << u"supera el saldo pendiente de la cuenta"_s << false;
    QTest::newRow("above the named account by two cents")
        << qint64(12) << u"primera"_s << 100.02 << u"supera el saldo pendiente de la cuenta"_s << false;
    QTest::newRow("another customer's account") << qint64(12) << u"ajena"_s << 50.0 << u"no pertenece"_s << false;
    QTest::newRow("cancelled account") << qint64(12) << u"cancelada"_s << 50.0 << u"cancelada"_s << false;
    QTest::newRow("paid account") << qint64(12) << u"pagada"_s << 50.0 << u"ya está pagada"_s << false;
    QTest::newRow("unknown account") << qint64(12) << u"inexistente"_s << 50.0 << u"Cuenta de crédito no encontrada"_s
                                     << true;
    QTest::newRow("unknown customer") << qint64(77) << QString() << 50.0 << u"Cliente no encontrado"_s << true;
}

void TestCajaCreditos::paymentRefusalsWriteNothing()
{
    QFETCH(qint64, clienteId);
    QFETCH(QString, cuentaDe);
    QFETCH(double, monto);
    QFETCH(QString, mensaje);
    QFETCH(bool, noEncontrado);
    // Matches the two open accounts, 100 + 200. The cancelled and the paid one created below add
    // nothing to what is owed.
    db().execute(u"UPDATE clientes SET saldo_actual = 300 WHERE id = 12"_s);
    const QHash<QString, qint64> cuentas{
        {u"primera"_s, cuenta(12, u"2025-03-01"_s, 100)},
        {u"segunda"_s, cuenta(12, u"2025-03-05"_s, 200)},
        {u"ajena"_s, cuenta(13, u"2025-03-01"_s, 300)},
        {u"cancelada"_s, cuenta(12, u"2025-03-02"_s, 100, u"CANCELADO"_s)},
        {u"pagada"_s, cuenta(12, u"2025-02-02"_s, 0, u"PAGADO"_s)},
        {u"inexistente"_s, 999},
    };
    // The empty name is not in the hash, so it gives 0 and the payment is spread. "inexistente"
    // gives 999, an id that no account has.
    const qint64 id = cuentas.value(cuentaDe, 0);
    const QString antes = huella();
    try {
        helper().creditos().registrarAbonoCredito(clienteId, id, u"efectivo"_s, QString(), monto);
        QFAIL("the payment was accepted");
    } catch (const Rechazo &error) {
        QVERIFY2(error.message().contains(mensaje), qPrintable(error.message()));
        if (noEncontrado)
            QVERIFY(dynamic_cast<const NoEncontrado *>(&error));
        else
            QVERIFY(dynamic_cast<const RechazoCaja *>(&error));
    }
    QCOMPARE(huella(), antes);
    // A transaction left open by a refusal would take in whatever the next operation writes.
    QVERIFY(!db().inTransaction());
}

void TestCajaCreditos::paymentFailuresWriteNothing_data()
{
    // A piece of the SQL of one step of the payment. The rows cover the count behind the folio and
    // each of the three writes.
    QTest::addColumn<QString>("fragmento");
    QTest::newRow("folio count") << u"COUNT(*) FROM creditos_abonos"_s;
    QTest::newRow("account balance") << u"UPDATE creditos_cuentas"_s;
    QTest::newRow("customer balance") << u"UPDATE clientes"_s;
    QTest::newRow("payment row") << u"INSERT INTO creditos_abonos"_s;
}

// A payment whose folio cannot be counted, or any of whose writes fails, is not taken.
void TestCajaCreditos::paymentFailuresWriteNothing()
{
    QFETCH(QString, fragmento);
    cuenta(12, u"2025-03-01"_s, 900);
    const QString antes = huella();
    db().injectFailure(fragmento);
    QVERIFY_THROWS_EXCEPTION(DbError, helper().creditos().registrarAbonoCredito(12, 0, u"efectivo"_s, QString(), 100));
    QCOMPARE(huella(), antes);
    QVERIFY(!db().inTransaction());
    // The same payment now goes through, so the injected failure acts only once. Its folio ends in
    // 1, which shows that the failed attempt used up no number.
    QCOMPARE(rowText(helper().creditos().registrarAbonoCredito(12, 0, u"efectivo"_s, QString(), 100), u"folio_abono"_s),
             u"ABO-CR-12-1"_s);
}

void TestCajaCreditos::customerBalanceIsItsOpenAccounts_data()
{
    // Steps: "cargo <monto>", "abono <monto>" (spread) or "abono#<n> <monto>" (the n-th
    // account charged, from 1); after each, the balance expected.
    QTest::addColumn<QStringList>("pasos");
    QTest::addColumn<QList<double>>("saldos");
    // The fixture's customer "owes" 900 with no account behind it.
    QTest::newRow("a stale balance is replaced on the next charge")
        << QStringList{u"cargo 100"_s} << QList<double>{100};
    // The first account absorbs 100 of the 100.01, which leaves the 200 of the second. The spread
    // payment of 50 then brings it to 150.
    QTest::newRow("a named account absorbs less than was paid")
        << QStringList{u"cargo 100"_s, u"cargo 200"_s, u"abono#1 100.01"_s, u"abono 50"_s}
        << QList<double>{100, 300, 200, 150};
    // The 0.3 settles the first two accounts, 0.1 + 0.2, and leaves the third with 0.1, which the
    // last step pays. A sum kept in doubles would drift here, and exacto() would show it.
    QTest::newRow("cents add up exactly")
        << QStringList{u"cargo 0.1"_s, u"cargo 0.2"_s, u"cargo 0.1"_s, u"abono 0.3"_s, u"abono#3 0.1"_s}
        << QList<double>{0.1, 0.3, 0.4, 0.1, 0};
    // Paying 100 leaves one cent in the first account, which closes it. The cent is no longer
    // owed, so the balance is 50 and not 50.01.
    QTest::newRow("what is left of a cent settles the account")
        << QStringList{u"cargo 100.01"_s, u"cargo 50"_s, u"abono#1 100"_s} << QList<double>{100.01, 150.01, 50};
}

void TestCajaCreditos::customerBalanceIsItsOpenAccounts()
{
    QFETCH(QStringList, pasos);
    QFETCH(QList<double>, saldos);
    QList<qint64> cargos;
    for (qsizetype i = 0; i < pasos.size(); ++i) {
        const QStringList partes = pasos.at(i).split(u' ');
        const double monto = partes.at(1).toDouble();
        if (partes.at(0) == u"cargo"_s) {
            // The step's index serves as folio number and reference, so each charge is distinct.
            // Its id is kept in order of charging, for the "abono#<n>" steps.
            cargos << helper().creditos().registrarCargoCredito(12, u"Juan López"_s, u"Servicio"_s, 15,
                                                                u"OT-%1"_s.arg(i), monto, i);
        } else {
            // "abono#" has six characters, so mid(6) is the account's number. It counts from 1 and
            // the list from 0, hence the subtraction; a plain "abono" gets 0 and is spread.
            const qint64 cuentaId =
                partes.at(0).startsWith(u"abono#"_s) ? cargos.at(partes.at(0).mid(6).toInt() - 1) : 0;
            const Row recibo = helper().creditos().registrarAbonoCredito(12, cuentaId, u"efectivo"_s, QString(), monto);
            QCOMPARE(exacto(rowDouble(recibo, u"saldo_restante"_s)), exacto(saldos.at(i)));
        }
        QCOMPARE(exacto(saldoCliente(12)), exacto(saldos.at(i)));
        // A second check that does not rely on the expected list: the stored balance must equal
        // the open accounts added up in cents by SQL.
        QCOMPARE(Dinero::aCentavos(saldoCliente(12)), abiertoCentavos(12));
    }
}

void TestCajaCreditos::paymentFolioCountsTheCustomersPayments()
{
    cuenta(12, u"2025-03-01"_s, 900);
    cuenta(13, u"2025-03-01"_s, 300);
    helper().creditos().registrarAbonoCredito(12, 0, u"efectivo"_s, QString(), 100);
    helper().creditos().registrarAbonoCredito(13, 0, u"efectivo"_s, QString(), 100);
    helper().creditos().registrarAbonoCredito(12, 0, u"tarjeta"_s, QString(), 100);
    // The payment by customer 13 in between must not count: customer 12 has two earlier payments,
    // so this one is number 3.
    QCOMPARE(rowText(helper().creditos().registrarAbonoCredito(12, 0, u"efectivo"_s, QString(), 100), u"folio_abono"_s),
             u"ABO-CR-12-3"_s);
    // The clock stands still in this test, so the four payments have the same time. The last one
    // taken must still come first in the history.
    QCOMPARE(rowText(helper().creditos().getHistorialAbonosCredito().value(0), u"folio_abono"_s), u"ABO-CR-12-3"_s);
    QCOMPARE(helper().creditos().getHistorialAbonosCredito().size(), 4);
}

void TestCajaCreditos::customersAccountsAndGlobalFigures()
{
    // Today is 2025-03-09.
    cliente(14, u"Pedro Lopez"_s, 0, u"5512345678"_s);
    // The telephone contains "lopez" and the balance is not zero, so this customer would appear in
    // the searches below if deleted ones were not left out.
    cliente(15, u"Luis"_s, 50, u"55lopez"_s, 1); // soft-deleted
    cliente(16, u"Marta Gómez"_s, 120, u"5599"_s);
    db().execute(u"UPDATE clientes SET correo = 'juan.lopez@correo.mx' WHERE id = 12"_s);
    const qint64 vencida = cuenta(12, u"2025-03-08"_s, 400);
    // Together with the accounts of 400 and 300, this adds up to the 900 customer 12 has from
    // init().
    cuenta(12, u"2025-03-01"_s, 200);
    cuenta(12, u"2025-03-09"_s, 300); // due today: not overdue
    cuenta(12, u"2025-02-01"_s, 0, u"PAGADO"_s);
    cuenta(13, u"2025-02-01"_s, 250, u"CANCELADO"_s);
    cuenta(16, u"2025-04-01"_s, 120);
    db().execute(u"UPDATE creditos_cuentas SET concepto = 'Refacciones tienda' WHERE id = ?"_s, {vencida});
    helper().creditos().registrarAbonoCredito(16, 0, u"efectivo"_s, QString(), 20);
    // Two payments of the day before, one of them in its last millisecond, and one at the first
    // instant of the next day. None may enter cobrado_hoy, which is then just the 20 paid above.
    db().execute(u"INSERT INTO creditos_abonos (cliente_id, folio_abono, monto, saldo_anterior, saldo_restante, "
                 "fecha) VALUES (13, 'OLD', 75, 0, 0, '2025-03-08T12:00:00.000'), "
                 "(13, 'ANTES', 5, 0, 0, '2025-03-08T23:59:59.999'), (13, 'MANANA', 33, 0, 0, '2025-03-10T00:00:00.000')"_s);

    // With true, only customers who owe something are listed. Pedro has a balance of 0 and Luis is
    // deleted, so neither appears.
    const Rows deudores = helper().creditos().getClientesCredito(QString(), true);
    QStringList nombres;
    for (const Row &c : deudores)
        nombres << rowText(c, u"nombre"_s);
    QCOMPARE(nombres, (QStringList{u"Juan López"_s, u"Ana Ruiz"_s, u"Marta Gómez"_s}));
    QCOMPARE(rowInt(deudores.at(0), u"cuentas_vencidas"_s), 2);
    // The earliest due date among the open accounts. The paid account of 1 February is older and
    // must not be taken.
    QCOMPARE(rowText(deudores.at(0), u"fecha_proximo_vencimiento"_s), u"2025-03-01"_s);
    // The fallback of -1 tells a real 0 from a missing column. Ana's only account is cancelled, so
    // she has no overdue account and no next due date.
    QCOMPARE(rowInt(deudores.at(1), u"cuentas_vencidas"_s, -1), 0);
    QVERIFY(!deudores.at(1).contains(u"fecha_proximo_vencimiento"_s));

    QStringList lopez;
    // The spaces around the text must be ignored, and the unaccented word must find "López" too.
    for (const Row &c : helper().creditos().getClientesCredito(u" lopez "_s, false))
        lopez << rowText(c, u"nombre"_s);
    QCOMPARE(lopez, (QStringList{u"Juan López"_s, u"Pedro Lopez"_s})); // e-mail and name; the deleted one is out

    // The cancelled account of customer 13 is in no list.
    QCOMPARE(helper().creditos().getTodasCuentasCredito(u"TODAS"_s, QString()).size(), 5);
    QCOMPARE(helper().creditos().getTodasCuentasCredito(u"CANCELADO"_s, QString()).size(), 0);
    QVERIFY(helper().creditos().getCuentasCliente(13).isEmpty());
    QCOMPARE(helper().creditos().getTodasCuentasCredito(u"PAGADO"_s, QString()).size(), 1);
    // The state is compared exactly, so a lower-case filter finds nothing.
    QCOMPARE(helper().creditos().getTodasCuentasCredito(u"pagado"_s, QString()).size(), 0);
    QCOMPARE(helper().creditos().getTodasCuentasCredito(QString(), u"tienda"_s).size(), 1);
    const Rows deJuan = helper().creditos().getCuentasCliente(12);
    QStringList vencimientos;
    for (const Row &c : deJuan)
        vencimientos << rowText(c, u"fecha_vencimiento"_s);
    // By due date, not in the order they were created, with the paid account included.
    QCOMPARE(vencimientos, (QStringList{u"2025-02-01"_s, u"2025-03-01"_s, u"2025-03-08"_s, u"2025-03-09"_s}));

    const Row g = helper().creditos().getCreditosResumenGlobal();
    QCOMPARE(rowDouble(g, u"total_por_cobrar"_s), 1000.0); // 400 + 200 + 300 + 100
    QCOMPARE(rowInt(g, u"cuentas_activas"_s), 4);
    // Counted from the customers' balances and not from the accounts: customer 13 still has a
    // balance of 300 although the only account is cancelled.
    QCOMPARE(rowInt(g, u"clientes_con_deuda"_s), 4); // 12, 13, 15 (deleted) and 16
    QCOMPARE(rowInt(g, u"cuentas_vencidas"_s), 2);
    // The accounts of 8 March (400) and 1 March (200). The 300 due today is not overdue yet.
    QCOMPARE(rowDouble(g, u"total_vencido"_s), 600.0);
    QCOMPARE(rowDouble(g, u"cobrado_hoy"_s), 20.0);

    // Returns the number of customers changed. The arguments are the days of credit, whether
    // credit is active, and the limit.
    QCOMPARE(helper().creditos().actualizarConfigCreditoCliente(14, 30, true, 8000), 1);
    const Row pedro = fila(u"clientes"_s, 14);
    QCOMPARE(rowInt(pedro, u"dias_credito"_s), 30);
    QCOMPARE(rowInt(pedro, u"credito_activo"_s), 1);
    QCOMPARE(rowDouble(pedro, u"limite_credito"_s), 8000.0);
}

void TestCajaCreditos::globalFiguresAddUpInCents()
{
    // 0.1 + 0.2 in binary is not 0.3: figures are summed in cents.
    cuenta(12, u"2025-03-01"_s, 0.1);
    cuenta(12, u"2025-03-02"_s, 0.2);
    // Not due until April, so it counts in the 0.4 to be collected but not in the 0.3 overdue.
    cuenta(13, u"2025-04-01"_s, 0.1);
    for (const double monto : {0.1, 0.2}) {
        db().insert(u"creditos_abonos"_s, Row{{u"cliente_id"_s, 13},
                                              {u"folio_abono"_s, u"ABO-%1"_s.arg(monto)},
                                              {u"monto"_s, monto},
                                              {u"saldo_anterior"_s, 0},
                                              {u"saldo_restante"_s, 0},
                                              {u"fecha"_s, u"2025-03-09T09:00:00.000"_s}});
    }
    const Row g = helper().creditos().getCreditosResumenGlobal();
    QCOMPARE(exacto(rowDouble(g, u"total_por_cobrar"_s)), exacto(0.4));
    QCOMPARE(exacto(rowDouble(g, u"total_vencido"_s)), exacto(0.3));
    QCOMPARE(exacto(rowDouble(g, u"cobrado_hoy"_s)), exacto(0.3));
}

void TestCajaCreditos::searchesFoldAndEscape_data()
{
    QTest::addColumn<QString>("lista"); // "cuentas" (by name, folio, concept) or "clientes" (name, phone, e-mail)
    QTest::addColumn<QString>("texto");
    QTest::addColumn<QStringList>("esperados"); // account concepts or customer names, in list order
    QTest::newRow("account: accents and case folded")
        << u"cuentas"_s << u"JOSE LOPEZ"_s << QStringList{u"Descuento 100%"_s};
    QTest::newRow("account: typed accents fold too")
        << u"cuentas"_s << u"jóse lópez"_s << QStringList{u"Descuento 100%"_s};
    // Read as a wildcard, the percent sign would also bring in "Servicio 1000".
    QTest::newRow("account: percent is literal") << u"cuentas"_s << u"100%"_s << QStringList{u"Descuento 100%"_s};
    // Read as a wildcard, the underscore would stand for any character and "Balatadelantera" would
    // be found as well.
    QTest::newRow("account: underscore is literal")
        << u"cuentas"_s << u"balata_"_s << QStringList{u"Balata_delantera"_s};
    // Finds the second account created by the test. This relies on account ids starting at 1 in a
    // fresh database, since the folios are made from them.
    QTest::newRow("account: by folio") << u"cuentas"_s << u"ot-0002"_s << QStringList{u"Servicio 1000"_s};
    QTest::newRow("customer: accented capitals fold")
        << u"clientes"_s << u"LÓPEZ"_s << QStringList{u"Juan López"_s, u"Pedro Lopez"_s};
    // No customer has a percent sign in the searched fields. An unescaped one would match them
    // all.
    QTest::newRow("customer: percent alone finds nothing") << u"clientes"_s << u"%"_s << QStringList{};
    // Matches the e-mail "ana_ruiz". As a wildcard it would also match "juanaxruiz", the e-mail
    // the test gives to Juan.
    QTest::newRow("customer: underscore is literal") << u"clientes"_s << u"ana_r"_s << QStringList{u"Ana Ruiz"_s};
}

void TestCajaCreditos::searchesFoldAndEscape()
{
    QFETCH(QString, lista);
    QFETCH(QString, texto);
    QFETCH(QStringList, esperados);
    cliente(14, u"Pedro Lopez"_s, 0, u"5512345678"_s);
    db().execute(u"UPDATE clientes SET correo = 'ana_ruiz@correo.mx' WHERE id = 13"_s);
    db().execute(u"UPDATE clientes SET correo = 'juanaxruiz@correo.mx' WHERE id = 12"_s);
    const QList<std::pair<QString, QString>> cuentas{{u"José López"_s, u"Descuento 100%"_s},
                                                     {u"Marta"_s, u"Servicio 1000"_s},
                                                     {u"Marta"_s, u"Balata_delantera"_s},
                                                     {u"Marta"_s, u"Balatadelantera"_s}};
    for (const auto &[nombre, concepto] : cuentas) {
        // All four accounts belong to customer 12, and the name is overwritten on the account
        // alone. A match by name therefore comes from the account's own cliente_nombre.
        const qint64 id = cuenta(12, u"2025-03-01"_s, 10);
        db().execute(u"UPDATE creditos_cuentas SET cliente_nombre = ?, concepto = ?, folio = ? WHERE id = ?"_s,
                     {nombre, concepto, u"OT-%1"_s.arg(id, 4, 10, QLatin1Char('0')), id});
    }
    QStringList encontrados;
    if (lista == u"cuentas"_s) {
        for (const Row &row : helper().creditos().getTodasCuentasCredito(u"TODAS"_s, texto))
            encontrados << rowText(row, u"concepto"_s);
    } else {
        for (const Row &row : helper().creditos().getClientesCredito(texto, false))
            encontrados << rowText(row, u"nombre"_s);
    }
    QCOMPARE(encontrados, esperados);
}

void TestCajaCreditos::configOfAnUnknownCustomerIsNotFound()
{
    const QString antes = huella();
    QVERIFY_THROWS_EXCEPTION(NoEncontrado, helper().creditos().actualizarConfigCreditoCliente(99, 30, true, 8000));
    QCOMPARE(huella(), antes);
    // Stored in cents.
    QCOMPARE(helper().creditos().actualizarConfigCreditoCliente(12, 30, true, 8000.126), 1);
    QCOMPARE(exacto(rowDouble(fila(u"clientes"_s, 12), u"limite_credito"_s)), exacto(8000.13));
}

void TestCajaCreditos::failingReadsThrow_data()
{
    QTest::addColumn<QString>("operacion");
    QTest::addColumn<QString>("fragmento");
    QTest::newRow("accounts of a customer") << u"getCuentasCliente"_s << u"creditos_cuentas"_s;
    QTest::newRow("all accounts") << u"getTodasCuentasCredito"_s << u"creditos_cuentas"_s;
    QTest::newRow("customers") << u"getClientesCredito"_s << u"FROM clientes"_s;
    QTest::newRow("payment history") << u"getHistorialAbonosCredito"_s << u"creditos_abonos"_s;
    // The global figures come from three tables, and each has a row here: one failed query must
    // not leave its figure at zero beside good ones.
    QTest::newRow("global figures: accounts") << u"getCreditosResumenGlobal"_s << u"FROM creditos_cuentas"_s;
    QTest::newRow("global figures: debtors") << u"getCreditosResumenGlobal"_s << u"FROM clientes"_s;
    QTest::newRow("global figures: collected today") << u"getCreditosResumenGlobal"_s << u"FROM creditos_abonos"_s;
}

// A read that fails is told as a failure, never as an empty list or zeros.
void TestCajaCreditos::failingReadsThrow()
{
    QFETCH(QString, operacion);
    QFETCH(QString, fragmento);
    cuenta(12, u"2025-03-01"_s, 900);
    // Runs the chosen read and gives its size, which is enough to tell a full answer from an empty
    // one. For the global figures it is the number of columns in the single row.
    const auto leer = [&]() -> qsizetype {
        CreditosDb &c = helper().creditos();
        if (operacion == u"getCuentasCliente"_s)
            return c.getCuentasCliente(12).size();
        if (operacion == u"getTodasCuentasCredito"_s)
            return c.getTodasCuentasCredito(u"TODAS"_s, QString()).size();
        if (operacion == u"getClientesCredito"_s)
            return c.getClientesCredito(QString(), false).size();
        if (operacion == u"getHistorialAbonosCredito"_s)
            return c.getHistorialAbonosCredito().size();
        return c.getCreditosResumenGlobal().size();
    };
    const qsizetype bien = leer();
    // No payment is made in this test, so an empty history is right. The other reads must return
    // something, or the last comparison would prove nothing.
    QVERIFY(bien > 0 || operacion == u"getHistorialAbonosCredito"_s);
    db().injectFailure(fragmento);
    QVERIFY_THROWS_EXCEPTION(DbError, leer());
    // The injected failure is spent by now, so the same read works again and gives what it gave
    // before.
    QCOMPARE(leer(), bien);
}

// Runs under a QCoreApplication, so these tests need no display.
QTEST_GUILESS_MAIN(TestCajaCreditos)
#include "test_caja_creditos.moc"

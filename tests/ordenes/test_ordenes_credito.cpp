// An order delivered on credit: one write that opens the account, delivers the order and
// moves its balance there, so the debt is owed and reported once.

#include "database/caja/caja_types.h"
#include "database/creditos/creditos_db.h"
#include "database/ordenes/ordenes_db.h"
#include "database/reportes/reportes_db.h"
#include "database/ventas/ventas_db.h"
#include "ordenes_fixture.h"
#include "support/test_env.h"
#include "utils/clock.h"

#include <QTest>

#include <memory>

using namespace Taller;

// Follows an order's unpaid balance from the order into a customer credit account and checks that
// the amount is owed in one place at a time. Most tests start with ordenTerminada(), which leaves
// a finished order with 1500 pending, and then deliver it with entregarACredito() or charge it
// directly through the credit store. Tests of refusals and failures compare fotoConCredito()
// before and after, so orders, accounts and customer balances are checked together. init() builds
// a new environment for every test and data row, which keeps the folio OT-0001 and the account
// counts predictable.
class TestOrdenesCredito : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init();
    void cleanup() { m_env.reset(); }

    void entregaACredito();
    void diasDeCredito_data();
    void diasDeCredito();
    void entregaRechazada_data();
    void entregaRechazada();
    void diasNegativosEnCualquierCargo_data();
    void diasNegativosEnCualquierCargo();
    void fallaNoDejaNada_data();
    void fallaNoDejaNada();
    void segundoCargoRechazado_data();
    void segundoCargoRechazado();
    void guardarLaOrdenEntregadaNoDevuelveElSaldo();
    void entregadaACreditoNoSeReabreNiCancela();

private:
    // OT-0001 of Ana on her Italika: 2 × 500 parts and 1,000 labour, 500 paid at intake.
    qint64 ordenTerminada(const QString &estado = u"terminado"_s);
    // The order rows plus the credit accounts and the customers' balances.
    static QString fotoConCredito();
    qint64 m_ana = 0;
    std::unique_ptr<TestEnv> m_env;
};

void TestOrdenesCredito::init()
{
    // Drops the old environment before the new one is constructed, so that two never exist at
    // once.
    m_env.reset();
    m_env = std::make_unique<TestEnv>();
    m_ana = cliente(u"Ana López"_s, u"5512345678"_s);
}

// Creates the motorcycle and the order, then forces the state. The lines add up to 2 × 500 + 1000
// = 2000, and the advance of 500 leaves 1500 pending, the amount the tests rely on. It is meant to
// be called once per test: a second call would add another motorcycle and take another folio.
qint64 TestOrdenesCredito::ordenTerminada(const QString &estado)
{
    const qint64 motoId = moto(m_ana, u"Italika FT150"_s, u"ABC123"_s);
    const qint64 id = helper().ordenes().saveOrdenServicio(
        orden(m_ana, {{u"motocicleta_id"_s, motoId}, {u"anticipo"_s, 500.0}}),
        {linea(u"Kit de arrastre"_s, 2, 500), linea(u"Servicio mayor"_s, 1, 1000, u"mano_obra"_s)}, true);
    // Written by SQL, so the state is set without going through the order store's own state
    // changes. This also lets a test begin with a cancelled order.
    db().execute(u"UPDATE ordenes_servicio SET estado = ? WHERE id = ?"_s, {estado, id});
    return id;
}

// Extends foto() with one text line per account and per customer, sorted by id so that two
// snapshots can be compared as strings. Accounts and customers show just their id and balance, so
// a change in another of their columns, such as the credit days, needs its own check.
QString TestOrdenesCredito::fotoConCredito()
{
    QStringList parts{foto()};
    for (const Row &row : db().rawQuery(u"SELECT * FROM creditos_cuentas ORDER BY id"_s))
        parts << u"cuenta %1 %2"_s.arg(rowText(row, u"id"_s), rowText(row, u"saldo_pendiente"_s));
    for (const Row &row : db().rawQuery(u"SELECT id, saldo_actual FROM clientes ORDER BY id"_s))
        parts << u"cliente %1 %2"_s.arg(rowText(row, u"id"_s), rowText(row, u"saldo_actual"_s));
    return parts.join(u'\n');
}

// Checks the same 1500 from every side: the returned result, the account, the customer's balance,
// the order and the reports.
void TestOrdenesCredito::entregaACredito()
{
    const qint64 id = ordenTerminada();
    QCOMPARE(rowDouble(ordenGuardada(id), u"saldo_pendiente"_s), 1500.0);
    // Before: the order's balance is the one receivable.
    QCOMPARE(helper().reportes().getReporteCuentasPorCobrar().size(), 1);

    const EntregaACredito hecho = helper().ordenes().entregarACredito(id, 30);
    QCOMPARE(hecho.monto, 1500.0);
    // The customer owed nothing before, so the new balance equals the amount charged.
    QCOMPARE(hecho.saldoCliente, 1500.0);
    QCOMPARE(hecho.folio, u"OT-0001"_s);

    const Rows cuentas = helper().creditos().getCuentasCliente(m_ana);
    QCOMPARE(cuentas.size(), 1);
    const Row &cuenta = cuentas.constFirst();
    QCOMPARE(rowInt(cuenta, u"id"_s), hecho.creditoId);
    QCOMPARE(rowText(cuenta, u"origen"_s), u"TALLER"_s);
    QCOMPARE(rowInt(cuenta, u"referencia_id"_s), id);
    QCOMPARE(rowText(cuenta, u"folio"_s), u"OT-0001"_s);
    QCOMPARE(rowText(cuenta, u"concepto"_s), u"Servicio de Taller OT OT-0001 · Italika FT150 (ABC123)"_s);
    QCOMPARE(rowText(cuenta, u"cliente_nombre"_s), u"Ana López"_s);
    QCOMPARE(rowDouble(cuenta, u"monto_total"_s), 1500.0);
    QCOMPARE(rowDouble(cuenta, u"saldo_pendiente"_s), 1500.0);
    QCOMPARE(rowText(cuenta, u"estado"_s), u"PENDIENTE"_s);
    QCOMPARE(rowText(cuenta, u"fecha_vencimiento"_s), Clock::today().addDays(30).toString(u"yyyy-MM-dd"_s));
    QCOMPARE(db().scalar(u"SELECT saldo_actual FROM clientes WHERE id = ?"_s, {m_ana}).toDouble(), 1500.0);

    const Row o = ordenGuardada(id);
    QCOMPARE(rowText(o, u"estado"_s), u"entregado"_s);
    // An exact match works because the test clock stands still unless a test advances it.
    QCOMPARE(rowText(o, u"fecha_entrega_real"_s), Clock::nowIso());
    QCOMPARE(rowDouble(o, u"saldo_pendiente"_s), 0.0);
    // The amount moves and does not vanish: advance 500 + moved to credit 1500 still make up the
    // order's 2000.
    QCOMPARE(rowDouble(o, u"saldo_a_credito"_s), 1500.0);
    QCOMPARE(rowInt(o, u"credito_id"_s), hecho.creditoId);
    QCOMPARE(rowDouble(o, u"anticipo"_s), 500.0);

    // Counted once: the account owes it, the order no longer does.
    QVERIFY(helper().reportes().getReporteCuentasPorCobrar().isEmpty());
    QCOMPARE(rowDouble(helper().creditos().getCreditosResumenGlobal(), u"total_por_cobrar"_s), 1500.0);
    // Nothing is left to charge at the counter or as a payment of the order.
    QVERIFY_THROWS_EXCEPTION(Rechazo, helper().ventas().cobroDeOrden(id));
    QVERIFY_THROWS_EXCEPTION(RechazoOrden, helper().ordenes().registrarAbonoOrdenServicio(id, 100, u"Efectivo"_s, {}));
}

void TestOrdenesCredito::diasDeCredito_data()
{
    QTest::addColumn<int>("dias");
    QTest::newRow("0: vence hoy") << 0;
    QTest::newRow("15") << 15;
    QTest::newRow("30") << 30;
}

// The due date is today plus the given days, so 0 falls due on the same day and is a valid term,
// unlike the negative ones refused below.
void TestOrdenesCredito::diasDeCredito()
{
    QFETCH(int, dias);
    const qint64 id = ordenTerminada();
    helper().ordenes().entregarACredito(id, dias);
    // No filter is needed: in a fresh database the delivery has created the one account there is.
    QCOMPARE(db().scalar(u"SELECT fecha_vencimiento FROM creditos_cuentas"_s).toString(),
             Clock::today().addDays(dias).toString(u"yyyy-MM-dd"_s));
}

// The text in caso selects the set-up in entregaRechazada() and must match its branches. The row
// for negative days uses terminado, which has no branch, since there just the term is wrong.
void TestOrdenesCredito::entregaRechazada_data()
{
    QTest::addColumn<QString>("caso");
    QTest::addColumn<int>("dias");
    QTest::addColumn<QString>("mensaje");
    QTest::newRow("segundo cargo") << u"segundo"_s << 15 << u"Esta orden ya fue entregada a crédito."_s;
    QTest::newRow("días negativos") << u"terminado"_s << -1 << u"Los días de crédito no pueden ser negativos."_s;
    QTest::newRow("sin cliente") << u"sin cliente"_s << 15
                                 << u"Esta orden no tiene un cliente registrado para vincular el crédito. "
                                    "Edita la orden y asigna un cliente."_s;
    QTest::newRow("sin saldo") << u"liquidada"_s << 15 << u"La orden ya no tiene saldo pendiente por cobrar."_s;
    QTest::newRow("cancelada") << u"cancelado"_s << 15 << u"Una orden cancelada no puede cambiar de estado"_s;
}

void TestOrdenesCredito::entregaRechazada()
{
    QFETCH(QString, caso);
    QFETCH(int, dias);
    QFETCH(QString, mensaje);
    // A cancelled order is the one case that needs another initial state; the other cases begin
    // finished and are altered below.
    const qint64 id = ordenTerminada(caso == u"cancelado"_s ? caso : u"terminado"_s);
    if (caso == u"segundo"_s)
        helper().ordenes().entregarACredito(id, 15);
    else if (caso == u"sin cliente"_s)
        db().execute(u"UPDATE ordenes_servicio SET cliente_id = 0 WHERE id = ?"_s, {id});
    else if (caso == u"liquidada"_s)
        helper().ordenes().registrarAbonoOrdenServicio(id, 1500, u"Efectivo"_s, {});
    // Taken after the case is prepared, so the first delivery or the payment belongs to the
    // expected state.
    const QString antes = fotoConCredito();
    try {
        helper().ordenes().entregarACredito(id, dias);
        QFAIL("the delivery on credit was made");
    } catch (const Rechazo &rechazo) {
        QCOMPARE(rechazo.message(), mensaje);
    }
    QCOMPARE(fotoConCredito(), antes);
    // In the repeated delivery the first account has to remain, hence 1; in the other cases none
    // may have been opened.
    QCOMPARE(db().scalar(u"SELECT COUNT(*) FROM creditos_cuentas"_s).toInt(), caso == u"segundo"_s ? 1 : 0);
}

// Two ways to hand in a negative term: with a charge, or as the customer's credit settings.
void TestOrdenesCredito::diasNegativosEnCualquierCargo_data()
{
    QTest::addColumn<QString>("via");
    QTest::newRow("cargo directo") << u"cargo"_s;
    QTest::newRow("configuración del cliente") << u"configuracion"_s;
}

// The account's writer refuses the term itself, whoever asks for the charge.
void TestOrdenesCredito::diasNegativosEnCualquierCargo()
{
    QFETCH(QString, via);
    const QString antes = fotoConCredito();
    try {
        if (via == u"cargo"_s)
            helper().creditos().registrarCargoCredito(m_ana, u"Ana López"_s, u"Venta"_s, -3, u"VTA-1"_s, 100, 1);
        else
            helper().creditos().actualizarConfigCreditoCliente(m_ana, -3, true, 5000);
        QFAIL("negative days were taken");
    } catch (const Rechazo &rechazo) {
        QCOMPARE(rechazo.message(), u"Los días de crédito no pueden ser negativos."_s);
    }
    QCOMPARE(fotoConCredito(), antes);
    // The snapshot does not show the credit days, so they are read separately. The customer starts
    // with 15, and the refused -3 must not have replaced it.
    QCOMPARE(db().scalar(u"SELECT dias_credito FROM clientes WHERE id = ?"_s, {m_ana}).toInt(), 15);
}

// One row for each of the three tables that a delivery on credit writes, so a failure is tried at
// each of them.
void TestOrdenesCredito::fallaNoDejaNada_data()
{
    QTest::addColumn<QString>("fragmento");
    QTest::newRow("la cuenta") << u"INSERT INTO creditos_cuentas"_s;
    QTest::newRow("el saldo del cliente") << u"UPDATE clientes"_s;
    QTest::newRow("la orden") << u"UPDATE ordenes_servicio"_s;
}

void TestOrdenesCredito::fallaNoDejaNada()
{
    QFETCH(QString, fragmento);
    const qint64 id = ordenTerminada();
    const QString antes = fotoConCredito();
    // Must come after ordenTerminada(), which itself runs an UPDATE on ordenes_servicio and would
    // trip the third row's failure during the set-up.
    db().injectFailure(fragmento);
    QVERIFY_THROWS_EXCEPTION(DbError, helper().ordenes().entregarACredito(id, 15));
    // Whichever write fails, the others must be undone too: no account, no customer debt, and the
    // order still with its 1500.
    QCOMPARE(fotoConCredito(), antes);
}

// The rows combine how the order was first charged, whether that debt was paid, and who asks
// again. The paid row shows that an existing account blocks a new charge even when its balance is
// zero.
void TestOrdenesCredito::segundoCargoRechazado_data()
{
    QTest::addColumn<QString>("primero"); // how the order got its account
    QTest::addColumn<bool>("pagada");     // that account settled before the second charge
    QTest::addColumn<QString>("segundo"); // who asks for the second one
    QTest::newRow("cargo directo tras la entrega") << u"entrega"_s << false << u"cargo"_s;
    QTest::newRow("dos cargos directos") << u"cargo"_s << false << u"cargo"_s;
    QTest::newRow("entrega tras un cargo directo") << u"cargo"_s << false << u"entrega"_s;
    QTest::newRow("la cuenta ya pagada") << u"entrega"_s << true << u"cargo"_s;
}

// One workshop account per order, whoever charges it: the customer never owes it twice.
void TestOrdenesCredito::segundoCargoRechazado()
{
    QFETCH(QString, primero);
    QFETCH(bool, pagada);
    QFETCH(QString, segundo);
    const qint64 id = ordenTerminada();
    // Charges the order directly in the credit store, without delivering it. The order's id is
    // passed as the reference, and that is what ties this account to the order.
    const auto cargar = [&] {
        return helper().creditos().registrarCargoCredito(m_ana, u"Ana López"_s, u"Servicio de Taller OT OT-0001"_s,
                                                         15, u"OT-0001"_s, 1500, id);
    };
    if (primero == u"entrega"_s)
        helper().ordenes().entregarACredito(id, 15);
    else
        cargar();
    if (pagada)
        helper().creditos().registrarAbonoCredito(m_ana, 0, u"efectivo"_s, QString(), 1500);
    const QString antes = fotoConCredito();
    try {
        if (segundo == u"cargo"_s)
            cargar();
        else
            helper().ordenes().entregarACredito(id, 15);
        QFAIL("the order was charged twice");
    } catch (const RechazoCaja &rechazo) {
        QCOMPARE(rechazo.message(), u"La orden OT-0001 ya tiene su cuenta de crédito: no se puede cargar dos veces."_s);
    }
    QCOMPARE(fotoConCredito(), antes);
    QCOMPARE(db().scalar(u"SELECT COUNT(*) FROM creditos_cuentas"_s).toInt(), 1);
    QCOMPARE(db().scalar(u"SELECT saldo_actual FROM clientes WHERE id = ?"_s, {m_ana}).toDouble(), pagada ? 0.0 : 1500.0);

    // Another order, and a counter sale that happens to bear the order's id, are charged.
    helper().creditos().registrarCargoCredito(m_ana, u"Ana López"_s, u"Otra"_s, 15, u"OT-0002"_s, 100, id + 1);
    // Filled in by hand because registrarCargoCredito() has no parameter for the origin, and the
    // origin is what this case varies.
    CargoCredito venta;
    venta.clienteId = m_ana;
    venta.clienteNombre = u"Ana López"_s;
    venta.concepto = u"Venta"_s;
    venta.folio = u"VTA-1"_s;
    venta.monto = 50;
    venta.referenciaId = id;
    // The reference is the order's id again, but the accounts of deliveries carry TALLER.
    // Uniqueness therefore rests on origin and reference together, not on the number alone.
    venta.origen = u"TIENDA"_s;
    CreditosDb::registrarCargo(db(), venta);
    // The account of the order, the one for id + 1 and the sale make 3.
    QCOMPARE(db().scalar(u"SELECT COUNT(*) FROM creditos_cuentas"_s).toInt(), 3);
}

// Saving recalculates the totals, and 2000 - 500 would put 1500 back on the order while the
// account still claims it. The amount moved to credit has to be subtracted as well: 2000 - 500 -
// 1500 = 0.
void TestOrdenesCredito::guardarLaOrdenEntregadaNoDevuelveElSaldo()
{
    const qint64 id = ordenTerminada();
    helper().ordenes().entregarACredito(id, 15);
    // The header of a delivered order may still be edited; its totals are recalculated.
    helper().ordenes().saveOrdenServicio(Row{{u"id"_s, id}, {u"diagnostico"_s, u"Cadena cambiada"_s}},
                                         lineasGuardadas(id), false);
    const Row o = ordenGuardada(id);
    QCOMPARE(rowText(o, u"diagnostico"_s), u"Cadena cambiada"_s);
    QCOMPARE(rowDouble(o, u"saldo_pendiente"_s), 0.0);
    QVERIFY(helper().reportes().getReporteCuentasPorCobrar().isEmpty());
}

// One more test body follows below. That works because main and the moc code need just the slot's
// declaration in the class, not its definition.
QTEST_GUILESS_MAIN(TestOrdenesCredito)
#include "test_ordenes_credito.moc"

// Moved back and then cancelled, the order would leave its debt open in the account.
void TestOrdenesCredito::entregadaACreditoNoSeReabreNiCancela()
{
    const qint64 id = ordenTerminada();
    // From here the 1500 is owed through the account, and the order itself shows no balance.
    helper().ordenes().entregarACredito(id, 30);
    const QString antes = fotoConCredito();
    // Cancelling is tried by two routes, as a state change here and through
    // cancelarOrdenServicio() below. Each refusal has to leave the order untouched, so one order
    // serves for all the attempts.
    for (const QString &estado : {u"terminado"_s, u"en_proceso"_s, u"cancelado"_s})
        QVERIFY_THROWS_EXCEPTION(RechazoOrden, helper().ordenes().updateEstadoOrdenServicio(id, estado));
    QVERIFY_THROWS_EXCEPTION(RechazoOrden, helper().ordenes().cancelarOrdenServicio(id, u"Error"_s));
    QCOMPARE(fotoConCredito(), antes);
    // Delivered it stays: the same state again is no move.
    helper().ordenes().updateEstadoOrdenServicio(id, u"entregado"_s);
    QCOMPARE(rowText(ordenGuardada(id), u"estado"_s), u"entregado"_s);
}

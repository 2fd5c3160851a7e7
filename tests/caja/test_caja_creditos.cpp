#include "database/caja/caja_types.h"
#include "database/database_helper.h"
#include "database/caja/caja_db.h"
#include "database/creditos/creditos_db.h"
#include "support/test_env.h"
#include "utils/clock.h"

#include <QTest>

#include <limits>
#include <memory>

using namespace Qt::Literals::StringLiterals;

struct CuentaPrueba {
    QString vence;
    double saldo;
    QString estado = u"PENDIENTE"_s;
};
using CuentasPrueba = QList<CuentaPrueba>;
using Saldos = QList<std::pair<double, QString>>;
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
    void spreadPaymentSettlesOldestDueFirst_data();
    void spreadPaymentSettlesOldestDueFirst();
    void spreadPaymentStoresItsRowAndReceipt();
    void paymentToOneAccount();
    void paymentRefusalsWriteNothing_data();
    void paymentRefusalsWriteNothing();
    void paymentFolioCountsTheCustomersPayments();
    void customersAccountsAndGlobalFigures();
    void failingReadsGiveEmptyResults();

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
        return db().rawQuery(u"SELECT * FROM %1 WHERE id = ?"_s.arg(table), {id}).value(0);
    }
    QString huella();
    std::unique_ptr<TestEnv> m_env;
};

void TestCajaCreditos::init()
{
    m_env.reset();
    m_env = std::make_unique<TestEnv>();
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

// Everything a credit operation may write, to show that a refusal wrote nothing.
QString TestCajaCreditos::huella()
{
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
    Clock::setFixed(QDateTime(QDate(2025, 3, 7), QTime(18, 45)));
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
    QTest::newRow("unknown customer") << qint64(99) << u"Nadie"_s << 100.0;
    QTest::newRow("zero") << qint64(12) << u"Juan López"_s << 0.0;
    QTest::newRow("negative") << qint64(12) << u"Juan López"_s << -50.0;
    QTest::newRow("not a number") << qint64(12) << u"Juan López"_s << std::numeric_limits<double>::quiet_NaN();
    QTest::newRow("null name") << qint64(12) << QString() << 100.0;
}

void TestCajaCreditos::chargeRefusals()
{
    QFETCH(qint64, clienteId);
    QFETCH(QString, nombre);
    QFETCH(double, monto);
    const QString antes = huella();
    QVERIFY_THROWS_EXCEPTION(DbError,
                             helper().creditos().registrarCargoCredito(clienteId, nombre, u"X"_s, 15, u"OT-1"_s, monto, 1));
    QCOMPARE(huella(), antes);
    QCOMPARE(db().scalar(u"SELECT COUNT(*) FROM creditos_cuentas"_s).toInt(), 0);
}

void TestCajaCreditos::spreadPaymentSettlesOldestDueFirst_data()
{
    QTest::addColumn<CuentasPrueba>("cuentas");
    QTest::addColumn<double>("monto");
    QTest::addColumn<Saldos>("esperado"); // per account, in the order given
    QTest::newRow("oldest due first") << CuentasPrueba{{u"2025-03-10"_s, 400}, {u"2025-03-01"_s, 500}} << 700.0
                                      << Saldos{{200, u"PENDIENTE"_s}, {0, u"PAGADO"_s}};
    QTest::newRow("same due day by id") << CuentasPrueba{{u"2025-03-10"_s, 300}, {u"2025-03-10"_s, 300}} << 400.0
                                        << Saldos{{0, u"PAGADO"_s}, {200, u"PENDIENTE"_s}};
    QTest::newRow("half a cent left is paid")
        << CuentasPrueba{{u"2025-03-01"_s, 100.005}} << 100.0 << Saldos{{0.005, u"PAGADO"_s}};
    QTest::newRow("two cents left is pending")
        << CuentasPrueba{{u"2025-03-01"_s, 100.02}} << 100.0 << Saldos{{0.02, u"PENDIENTE"_s}};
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
    helper().creditos().registrarAbonoCredito(12, 0, u"efectivo"_s, QString(), monto);
    for (qsizetype i = 0; i < ids.size(); ++i) {
        const Row c = fila(u"creditos_cuentas"_s, ids.at(i));
        QCOMPARE(rowDouble(c, u"saldo_pendiente"_s), esperado.at(i).first);
        QCOMPARE(rowText(c, u"estado"_s), esperado.at(i).second);
    }
    QCOMPARE(saldoCliente(12), 900.0 - monto);
}

void TestCajaCreditos::spreadPaymentStoresItsRowAndReceipt()
{
    cuenta(12, u"2025-03-01"_s, 500);
    cuenta(12, u"2025-03-10"_s, 400);
    Clock::advance(5'000);
    const Row recibo = helper().creditos().registrarAbonoCredito(12, -1, u"transferencia"_s, QString(), 900.01);
    QCOMPARE(rowText(recibo, u"folio_abono"_s), u"ABO-CR-12-1"_s);
    QCOMPARE(rowText(recibo, u"cliente_nombre"_s), u"Juan López"_s);
    QCOMPARE(rowDouble(recibo, u"monto"_s), 900.01);
    QCOMPARE(rowDouble(recibo, u"saldo_anterior"_s), 900.0);
    QCOMPARE(rowDouble(recibo, u"saldo_restante"_s), 0.0);
    QCOMPARE(rowText(recibo, u"fecha"_s), u"2025-03-09T10:30:05.000"_s);
    QVERIFY(recibo.contains(u"notas"_s) && recibo.value(u"notas"_s).isNull());
    const Row abono = fila(u"creditos_abonos"_s, rowInt(recibo, u"id"_s));
    QVERIFY(!abono.contains(u"credito_id"_s));
    QVERIFY(!abono.contains(u"corte_id"_s));
    QVERIFY(!abono.contains(u"notas"_s));
    QCOMPARE(rowText(abono, u"metodo_pago"_s), u"transferencia"_s);
    QCOMPARE(rowText(abono, u"created_at"_s), u"2025-03-09T10:30:05.000"_s);
    QCOMPARE(saldoCliente(12), 0.0);
    QCOMPARE(db().scalar(u"SELECT COUNT(*) FROM creditos_cuentas WHERE estado = 'PAGADO'"_s).toInt(), 2);
    // It waits in the open shift.
    QCOMPARE(rowDouble(helper().caja().getResumenTurnoActual(), u"creditoTransferencia"_s), 900.01);
}

void TestCajaCreditos::paymentToOneAccount()
{
    const qint64 otra = cuenta(12, u"2025-03-01"_s, 500);
    const qint64 elegida = cuenta(12, u"2025-03-20"_s, 100);
    const Row recibo = helper().creditos().registrarAbonoCredito(12, elegida, u"efectivo"_s, u"Pago en mostrador"_s, 300);
    QCOMPARE(rowDouble(fila(u"creditos_cuentas"_s, elegida), u"saldo_pendiente"_s), 0.0);
    QCOMPARE(rowText(fila(u"creditos_cuentas"_s, elegida), u"estado"_s), u"PAGADO"_s);
    QCOMPARE(rowDouble(fila(u"creditos_cuentas"_s, otra), u"saldo_pendiente"_s), 500.0);
    QCOMPARE(saldoCliente(12), 600.0);
    const Row abono = fila(u"creditos_abonos"_s, rowInt(recibo, u"id"_s));
    QCOMPARE(rowInt(abono, u"credito_id"_s), elegida);
    QCOMPARE(rowText(abono, u"notas"_s), u"Pago en mostrador"_s);
}

void TestCajaCreditos::paymentRefusalsWriteNothing_data()
{
    QTest::addColumn<qint64>("clienteId");
    QTest::addColumn<QString>("cuentaDe"); // "propia", "ajena", "cancelada", "inexistente" or "" to spread
    QTest::addColumn<double>("monto");
    QTest::addColumn<QString>("mensaje");
    QTest::newRow("zero") << qint64(12) << QString() << 0.0 << u"mayor a cero"_s;
    QTest::newRow("negative") << qint64(12) << u"propia"_s << -10.0 << u"mayor a cero"_s;
    QTest::newRow("not a number") << qint64(12) << QString() << std::numeric_limits<double>::quiet_NaN()
                                  << u"mayor a cero"_s;
    QTest::newRow("infinite") << qint64(12) << QString() << std::numeric_limits<double>::infinity()
                              << u"mayor a cero"_s;
    QTest::newRow("above the balance by two cents")
        << qint64(12) << QString() << 900.02 << u"supera el saldo pendiente"_s;
    QTest::newRow("another customer's account") << qint64(12) << u"ajena"_s << 50.0 << u"no pertenece"_s;
    QTest::newRow("cancelled account") << qint64(12) << u"cancelada"_s << 50.0 << u"cancelada"_s;
    QTest::newRow("unknown account") << qint64(12) << u"inexistente"_s << 50.0 << u"no encontrada"_s;
    QTest::newRow("unknown customer") << qint64(77) << QString() << 50.0 << u"Cliente no encontrado"_s;
}

void TestCajaCreditos::paymentRefusalsWriteNothing()
{
    QFETCH(qint64, clienteId);
    QFETCH(QString, cuentaDe);
    QFETCH(double, monto);
    QFETCH(QString, mensaje);
    const qint64 propia = cuenta(12, u"2025-03-01"_s, 900);
    const qint64 ajena = cuenta(13, u"2025-03-01"_s, 300);
    const qint64 cancelada = cuenta(12, u"2025-03-02"_s, 100, u"CANCELADO"_s);
    const qint64 id = cuentaDe == u"propia"_s        ? propia
                      : cuentaDe == u"ajena"_s       ? ajena
                      : cuentaDe == u"cancelada"_s   ? cancelada
                      : cuentaDe == u"inexistente"_s ? 999
                                                     : 0;
    const QString antes = huella();
    try {
        helper().creditos().registrarAbonoCredito(clienteId, id, u"efectivo"_s, QString(), monto);
        QFAIL("the payment was accepted");
    } catch (const RechazoCaja &error) {
        QVERIFY2(error.message().contains(mensaje), qPrintable(error.message()));
    }
    QCOMPARE(huella(), antes);
    QVERIFY(!db().inTransaction());
}

void TestCajaCreditos::paymentFolioCountsTheCustomersPayments()
{
    cuenta(12, u"2025-03-01"_s, 900);
    cuenta(13, u"2025-03-01"_s, 300);
    helper().creditos().registrarAbonoCredito(12, 0, u"efectivo"_s, QString(), 100);
    helper().creditos().registrarAbonoCredito(13, 0, u"efectivo"_s, QString(), 100);
    helper().creditos().registrarAbonoCredito(12, 0, u"tarjeta"_s, QString(), 100);
    QCOMPARE(rowText(helper().creditos().registrarAbonoCredito(12, 0, u"efectivo"_s, QString(), 100), u"folio_abono"_s),
             u"ABO-CR-12-3"_s);
    QCOMPARE(rowText(helper().creditos().getHistorialAbonosCredito().value(0), u"folio_abono"_s), u"ABO-CR-12-3"_s);
    QCOMPARE(helper().creditos().getHistorialAbonosCredito().size(), 4);
}

void TestCajaCreditos::customersAccountsAndGlobalFigures()
{
    // Today is 2025-03-09.
    cliente(14, u"Pedro Lopez"_s, 0, u"5512345678"_s);
    cliente(15, u"Luis"_s, 50, u"55lopez"_s, 1); // soft-deleted
    cliente(16, u"Marta Gómez"_s, 120, u"5599"_s);
    db().execute(u"UPDATE clientes SET correo = 'juan.lopez@correo.mx' WHERE id = 12"_s);
    const qint64 vencida = cuenta(12, u"2025-03-08"_s, 400);
    cuenta(12, u"2025-03-01"_s, 200);
    cuenta(12, u"2025-03-09"_s, 300); // due today: not overdue
    cuenta(12, u"2025-02-01"_s, 0, u"PAGADO"_s);
    cuenta(13, u"2025-02-01"_s, 250, u"CANCELADO"_s);
    cuenta(16, u"2025-04-01"_s, 120);
    db().execute(u"UPDATE creditos_cuentas SET concepto = 'Refacciones tienda' WHERE id = ?"_s, {vencida});
    helper().creditos().registrarAbonoCredito(16, 0, u"efectivo"_s, QString(), 20);
    db().execute(u"INSERT INTO creditos_abonos (cliente_id, folio_abono, monto, saldo_anterior, saldo_restante, "
                 "fecha) VALUES (13, 'OLD', 75, 0, 0, '2025-03-08T12:00:00.000')"_s);

    const Rows deudores = helper().creditos().getClientesCredito(QString(), true);
    QStringList nombres;
    for (const Row &c : deudores)
        nombres << rowText(c, u"nombre"_s);
    QCOMPARE(nombres, (QStringList{u"Juan López"_s, u"Ana Ruiz"_s, u"Marta Gómez"_s}));
    QCOMPARE(rowInt(deudores.at(0), u"cuentas_vencidas"_s), 2);
    QCOMPARE(rowText(deudores.at(0), u"fecha_proximo_vencimiento"_s), u"2025-03-01"_s);
    QCOMPARE(rowInt(deudores.at(1), u"cuentas_vencidas"_s, -1), 0);
    QVERIFY(!deudores.at(1).contains(u"fecha_proximo_vencimiento"_s));

    QStringList lopez;
    for (const Row &c : helper().creditos().getClientesCredito(u" lopez "_s, false))
        lopez << rowText(c, u"nombre"_s);
    QCOMPARE(lopez, (QStringList{u"Juan López"_s, u"Pedro Lopez"_s})); // e-mail and name; the deleted one is out

    QCOMPARE(helper().creditos().getTodasCuentasCredito(u"TODAS"_s, QString()).size(), 6);
    QCOMPARE(helper().creditos().getTodasCuentasCredito(u"PAGADO"_s, QString()).size(), 1);
    QCOMPARE(helper().creditos().getTodasCuentasCredito(u"pagado"_s, QString()).size(), 0);
    QCOMPARE(helper().creditos().getTodasCuentasCredito(QString(), u"tienda"_s).size(), 1);
    const Rows deJuan = helper().creditos().getCuentasCliente(12);
    QStringList vencimientos;
    for (const Row &c : deJuan)
        vencimientos << rowText(c, u"fecha_vencimiento"_s);
    QCOMPARE(vencimientos, (QStringList{u"2025-02-01"_s, u"2025-03-01"_s, u"2025-03-08"_s, u"2025-03-09"_s}));

    const Row g = helper().creditos().getCreditosResumenGlobal();
    QCOMPARE(rowDouble(g, u"total_por_cobrar"_s), 1000.0); // 400 + 200 + 300 + 100
    QCOMPARE(rowInt(g, u"cuentas_activas"_s), 4);
    QCOMPARE(rowInt(g, u"clientes_con_deuda"_s), 4); // 12, 13, 15 (deleted) and 16
    QCOMPARE(rowInt(g, u"cuentas_vencidas"_s), 2);
    QCOMPARE(rowDouble(g, u"total_vencido"_s), 600.0);
    QCOMPARE(rowDouble(g, u"cobrado_hoy"_s), 20.0);

    QCOMPARE(helper().creditos().actualizarConfigCreditoCliente(14, 30, true, 8000), 1);
    const Row pedro = fila(u"clientes"_s, 14);
    QCOMPARE(rowInt(pedro, u"dias_credito"_s), 30);
    QCOMPARE(rowInt(pedro, u"credito_activo"_s), 1);
    QCOMPARE(rowDouble(pedro, u"limite_credito"_s), 8000.0);
}

void TestCajaCreditos::failingReadsGiveEmptyResults()
{
    cuenta(12, u"2025-03-01"_s, 900);
    db().injectFailure(u"creditos_cuentas"_s);
    QVERIFY(helper().creditos().getCuentasCliente(12).isEmpty());
    db().injectFailure(u"creditos_cuentas"_s);
    const Row g = helper().creditos().getCreditosResumenGlobal();
    QCOMPARE(g.size(), 6);
    QCOMPARE(rowDouble(g, u"total_por_cobrar"_s, -1), 0.0);
    QCOMPARE(rowInt(g, u"cuentas_activas"_s, -1), 0);
    QCOMPARE(helper().creditos().getCuentasCliente(12).size(), 1);
}

QTEST_GUILESS_MAIN(TestCajaCreditos)
#include "test_caja_creditos.moc"

/*
 * Checks that inserting a row into inventario_movimientos changes the product's stock through a
 * database trigger, and that the two stand or fall together. Each test starts from two products
 * written by init() and adds movements through movimiento(), then reads productos back to see what
 * the trigger did. The last tests undo movements by a rollback, a refused row and a failed nested
 * transaction, and expect the stock to follow.
 */
#include "database/database_helper.h"
#include "support/test_env.h"

#include <QTest>

#include <memory>

using namespace Qt::Literals::StringLiterals;

class TestStockLedger : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init();
    void cleanup() { m_env.reset(); }

    void movementMovesStock_data();
    void movementMovesStock();
    void rolledBackMovementLeavesNoTrace();
    void incompleteRowIsRefused();
    void transactionRollsBackWhole();

private:
    Database &db() { return DatabaseHelper::instance().database(); }
    // Inserts one movement and returns its id; the stock is never written here. It goes through
    // db(), so inside a transaction callback it takes part in the transaction open there.
    qint64 movimiento(qint64 producto, const QString &tipo, double diferencia, const QString &fecha);
    std::unique_ptr<TestEnv> m_env;
};

void TestStockLedger::init()
{
    m_env.reset();
    m_env = std::make_unique<TestEnv>();
    // Product 2 has a NULL stock on purpose, and both carry an old updated_at so that a change by
    // the trigger shows.
    db().execute(u"INSERT INTO productos (id, clave, descripcion, precio_publico, stock, updated_at) VALUES "
                 "(1, 'BAL-001', 'Balata delantera', 180, 10, '2025-01-01T00:00:00.000'), "
                 "(2, 'ACE-201', 'Aceite 4T', 120, NULL, '2025-01-01T00:00:00.000')"_s);
}

qint64 TestStockLedger::movimiento(qint64 producto, const QString &tipo, double diferencia, const QString &fecha)
{
    // Before and after are the writer's record only; the trigger moves by the difference.
    return db().insert(u"inventario_movimientos"_s, Row{{u"producto_id"_s, producto},
                                                         {u"tipo"_s, tipo},
                                                         {u"cantidad_anterior"_s, 999},
                                                         {u"cantidad_nueva"_s, -999},
                                                         {u"diferencia"_s, diferencia},
                                                         {u"motivo"_s, u"Prueba"_s},
                                                         {u"fecha"_s, fecha}});
}

void TestStockLedger::movementMovesStock_data()
{
    QTest::addColumn<qint64>("producto");
    QTest::addColumn<QString>("tipo");
    QTest::addColumn<double>("diferencia");
    QTest::addColumn<QVariant>("stockFinal");  // invalid = product does not exist
    QTest::newRow("salida") << qint64(1) << u"salida"_s << -3.0 << QVariant(7.0);
    QTest::newRow("entrada") << qint64(1) << u"entrada"_s << 2.5 << QVariant(12.5);
    // In SQL NULL + 4 is NULL, so the trigger has to count the missing stock as 0 to reach 4.
    QTest::newRow("stock nulo cuenta como cero") << qint64(2) << u"entrada"_s << 4.0 << QVariant(4.0);
    QTest::newRow("producto inexistente") << qint64(77) << u"salida"_s << -1.0 << QVariant();
}

void TestStockLedger::movementMovesStock()
{
    QFETCH(qint64, producto);
    QFETCH(QString, tipo);
    QFETCH(double, diferencia);
    QFETCH(QVariant, stockFinal);
    const QString fecha = u"2025-03-09T12:34:56.789"_s;
    QVERIFY(movimiento(producto, tipo, diferencia, fecha) > 0);
    const Rows rows = db().rawQuery(u"SELECT id, stock, updated_at FROM productos WHERE id = ?"_s, {producto});
    // A movement of an unknown product is accepted and kept, but creates no product and touches no
    // other. The sum is still 10 because SUM skips the NULL of product 2.
    if (!stockFinal.isValid()) {
        QVERIFY(rows.isEmpty());
        QCOMPARE(db().scalar(u"SELECT SUM(stock) FROM productos"_s).toDouble(), 10.0);
        QCOMPARE(db().scalar(u"SELECT COUNT(*) FROM inventario_movimientos"_s).toInt(), 1);
        return;
    }
    QCOMPARE(rowDouble(rows[0], u"stock"_s), stockFinal.toDouble());
    // updated_at takes the movement's own date and not the clock's, so it can be compared exactly.
    QCOMPARE(rowText(rows[0], u"updated_at"_s), fecha);
}

void TestStockLedger::rolledBackMovementLeavesNoTrace()
{
    QVERIFY_THROWS_EXCEPTION(DbError, db().transaction([this](Database &tx) {
        movimiento(1, u"salida"_s, -5, u"2025-03-09T12:00:00.000"_s);
        // Read before the throw, this shows that the trigger had already taken 5 from 10. Without
        // it, a trigger that never ran would pass the checks after the rollback.
        QCOMPARE(tx.scalar(u"SELECT stock FROM productos WHERE id = 1"_s).toDouble(), 5.0);
        throw DbError(u"cancelado"_s);
    }));
    QCOMPARE(db().scalar(u"SELECT stock FROM productos WHERE id = 1"_s).toDouble(), 10.0);
    QCOMPARE(db().scalar(u"SELECT COUNT(*) FROM inventario_movimientos"_s).toInt(), 0);
}

void TestStockLedger::incompleteRowIsRefused()
{
    // The row lacks the quantities, motivo and fecha. It must be refused as a whole, leaving the
    // stock at 10.
    QVERIFY_THROWS_EXCEPTION(DbError, db().insert(u"inventario_movimientos"_s,
                                                  Row{{u"producto_id"_s, 1}, {u"tipo"_s, u"salida"_s},
                                                      {u"diferencia"_s, -1.0}}));
    QCOMPARE(db().scalar(u"SELECT stock FROM productos WHERE id = 1"_s).toDouble(), 10.0);
}

void TestStockLedger::transactionRollsBackWhole()
{
    // A nested step that fails undoes only itself when the outer one catches it.
    db().transaction([this](Database &tx) {
        movimiento(1, u"salida"_s, -1, u"2025-03-09T12:00:00.000"_s);
        try {
            tx.transaction([this](Database &) {
                movimiento(1, u"salida"_s, -4, u"2025-03-09T12:00:01.000"_s);
                throw DbError(u"falla"_s);
            });
        } catch (const DbError &) {
        }
    });
    // Only the outer movement counts: 10 - 1 = 9. The nested one had taken 4 more, which went back
    // with its savepoint.
    QCOMPARE(db().scalar(u"SELECT stock FROM productos WHERE id = 1"_s).toDouble(), 9.0);
    QVERIFY(!db().inTransaction());
}

QTEST_GUILESS_MAIN(TestStockLedger)
#include "test_stock_ledger.moc"

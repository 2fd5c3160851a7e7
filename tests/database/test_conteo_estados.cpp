// The counts of orders and quotes by state that the triggers keep: after every kind of
// write they equal a count of the rows themselves.
#include "database/conteo_estados.h"
#include "database/database_helper.h"
#include "support/test_env.h"

#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTest>

#include <memory>

using namespace Qt::Literals::StringLiterals;

// Each test starts from the same four orders and three quotes, writes by one route (single
// statements, a bulk insert, another connection, a reopen) and then sets the kept counts against
// contados().
class TestConteoEstados : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init();
    void cleanup() { m_env.reset(); }

    void countsFollowEveryWrite_data();
    void countsFollowEveryWrite();
    void bulkAndRolledBackWrites();
    void writeOfAnotherConnectionCounts();
    void openCountsAgain();

private:
    // Asks the helper each time instead of keeping a reference, because openCountsAgain() closes
    // the database and the next call has to open it again.
    static Database &db() { return DatabaseHelper::instance().database(); }
    // What the triggers keep must equal this walk of every row.
    static QMap<QString, int> contados(const QString &tabla);
    static void comparar();
    std::unique_ptr<TestEnv> m_env;
};

void TestConteoEstados::init()
{
    m_env = std::make_unique<TestEnv>();
    // The client that every order and quote below refers to with cliente_id 1.
    db().execute(u"INSERT INTO clientes (id, nombre, fecha_registro) VALUES (1, 'Ana', '2025-01-01')"_s);
    // Ids 1 to 4. Two spellings of one state are there on purpose: counted without regard to case,
    // they give recepcion 1, terminado 2, entregado 1. The subquery numbers the folios OT-1 to
    // OT-4, since folio is unique.
    for (const QString &estado : {u"recepcion"_s, u"terminado"_s, u"Terminado"_s, u"entregado"_s})
        db().execute(u"INSERT INTO ordenes_servicio (folio, cliente_id, fecha_ingreso, estado) VALUES "
                     "('OT-' || (SELECT COUNT(*) + 1 FROM ordenes_servicio), 1, 'x', ?)"_s,
                     {estado});
    for (const QString &estado : {u"borrador"_s, u"Enviada"_s, u"aprobada"_s})
        db().execute(u"INSERT INTO cotizaciones (folio, cliente_id, fecha, total, estado) VALUES "
                     "('COT-' || (SELECT COUNT(*) + 1 FROM cotizaciones), 1, 'x', 0, ?)"_s,
                     {estado});
}

QMap<QString, int> TestConteoEstados::contados(const QString &tabla)
{
    // SQL groups 'terminado' and 'Terminado' apart; toLower() brings them under one key, so the
    // counts must be added with +=, not assigned. The filter differs by table because NULL = 0 is
    // not true in SQL: a quote with a NULL flag drops out, while COALESCE keeps such an order.
    QMap<QString, int> conteo;
    for (const Row &row :
         db().rawQuery(u"SELECT estado, COUNT(*) AS n FROM %1 WHERE %2 GROUP BY estado"_s.arg(
             tabla, tabla == u"ordenes_servicio"_s ? u"COALESCE(is_deleted, 0) = 0"_s : u"is_deleted = 0"_s)))
        conteo[rowText(row, u"estado"_s).toLower()] += int(rowInt(row, u"n"_s));
    return conteo;
}

void TestConteoEstados::comparar()
{
    // The maps must have the same keys as well as the same numbers, so a state that no row holds
    // any more must be gone from porEstado(), not listed with 0. A failed QCOMPARE leaves this
    // function alone; the calling test goes on.
    for (const QString &tabla : ConteoEstados::tablasContadas())
        QCOMPARE(ConteoEstados::porEstado(db(), tabla), contados(tabla));
}

void TestConteoEstados::countsFollowEveryWrite_data()
{
    QTest::addColumn<QStringList>("escrituras");
    // Gives the same statement for both tables, orders first, so a row of test data covers the
    // triggers of each.
    const auto dos = [](const QString &sql) {
        return QStringList{sql.arg(u"ordenes_servicio"_s), sql.arg(u"cotizaciones"_s)};
    };
    QTest::newRow("nada") << QStringList{};
    QTest::newRow("cambio de estado") << dos(u"UPDATE %1 SET estado = 'diagnostico' WHERE id = 1"_s);
    // For order 2 the old and new state fold to the same key, so terminado must stay at 2.
    QTest::newRow("solo mayúsculas") << dos(u"UPDATE %1 SET estado = 'TERMINADO' WHERE id = 2"_s);
    // Touches every row without changing a state: what a trigger takes off it must put back.
    QTest::newRow("el mismo estado") << dos(u"UPDATE %1 SET estado = estado"_s);
    QTest::newRow("otra columna") << QStringList{u"UPDATE ordenes_servicio SET total = 5"_s,
                                                 u"UPDATE cotizaciones SET total = 5"_s};
    // Both tables hold a state always (NOT NULL); an empty one counts under the empty text.
    QTest::newRow("estado vacío") << dos(u"UPDATE %1 SET estado = '' WHERE id = 1"_s);
    // Orders 1 and 2 leave the counts and 2 comes back, so terminado goes 2, 1, 2.
    QTest::newRow("borrado suave y de vuelta")
        << dos(u"UPDATE %1 SET is_deleted = 1 WHERE id IN (1, 2)"_s) + dos(u"UPDATE %1 SET is_deleted = 0 WHERE id = 2"_s);
    // A deleted row has already left its count: the later change of state must neither subtract it
    // again nor add it to cancelado.
    QTest::newRow("borrada cambia de estado")
        << dos(u"UPDATE %1 SET is_deleted = 1 WHERE id = 1"_s) + dos(u"UPDATE %1 SET estado = 'cancelado' WHERE id = 1"_s);
    // The row must leave the state it had, not the one it gets: terminado goes from 2 to 1 and
    // otro never appears.
    QTest::newRow("borrado y estado a la vez") << dos(u"UPDATE %1 SET is_deleted = 1, estado = 'otro' WHERE id = 3"_s);
    // An order whose flag is NULL stays live; a quote's does not count.
    QTest::newRow("is_deleted nulo") << dos(u"UPDATE %1 SET is_deleted = NULL WHERE id = 3"_s);
    // Walks the flag through NULL, 1 and NULL again. The order leaves and returns; the quote
    // leaves at the first step and must not be subtracted a second time.
    QTest::newRow("is_deleted nulo, borrada y de vuelta")
        << dos(u"UPDATE %1 SET is_deleted = NULL WHERE id IN (1, 3)"_s) + dos(u"UPDATE %1 SET is_deleted = 1 WHERE id = 1"_s) +
               dos(u"UPDATE %1 SET is_deleted = NULL WHERE id = 1"_s) + dos(u"UPDATE %1 SET estado = 'x' WHERE id = 3"_s);
    // Deletes one row and then the rest, so both maps must end empty.
    QTest::newRow("borrado de verdad") << dos(u"DELETE FROM %1 WHERE id = 2"_s) + dos(u"DELETE FROM %1"_s);
    QTest::newRow("alta ya borrada")
        << QStringList{u"INSERT INTO ordenes_servicio (folio, cliente_id, fecha_ingreso, estado, is_deleted) "
                       "VALUES ('OT-90', 1, 'x', 'recepcion', 1)"_s,
                       u"INSERT INTO cotizaciones (folio, cliente_id, fecha, total, is_deleted) "
                       "VALUES ('COT-90', 1, 'x', 0, 1)"_s};
    QTest::newRow("alta con is_deleted nulo")
        << QStringList{u"INSERT INTO ordenes_servicio (folio, cliente_id, fecha_ingreso, estado, is_deleted) "
                       "VALUES ('OT-92', 1, 'x', 'recepcion', NULL)"_s,
                       u"INSERT INTO cotizaciones (folio, cliente_id, fecha, total, is_deleted) "
                       "VALUES ('COT-92', 1, 'x', 0, NULL)"_s};
    // The statement names no state, so the trigger has to count the one the column default
    // supplies.
    QTest::newRow("alta con el estado por defecto")
        << QStringList{u"INSERT INTO ordenes_servicio (folio, cliente_id, fecha_ingreso) VALUES ('OT-91', 1, 'x')"_s,
                       u"INSERT INTO cotizaciones (folio, cliente_id, fecha, total) VALUES ('COT-91', 1, 'x', 0)"_s};
}

void TestConteoEstados::countsFollowEveryWrite()
{
    QFETCH(QStringList, escrituras);
    // Checks the seeded rows first, then compares after each statement, so that an error which a
    // later statement cancels out is still seen.
    comparar();
    for (const QString &sql : escrituras) {
        db().execute(sql);
        comparar();
    }
}

void TestConteoEstados::bulkAndRolledBackWrites()
{
    QList<QVariantList> filas;
    // i % 3 is not zero for 200 of the 300 rows. The other 100 have capitals and a trailing space;
    // case is folded but the space is kept, so they count under a key of their own.
    for (int i = 0; i < 300; ++i)
        filas << QVariantList{u"OT-M%1"_s.arg(i), 1, u"x"_s, i % 3 ? u"en_proceso"_s : u"En_Proceso "_s};
    db().insertarMuchos(u"ordenes_servicio"_s, {u"folio"_s, u"cliente_id"_s, u"fecha_ingreso"_s, u"estado"_s}, filas);
    comparar();
    QCOMPARE(ConteoEstados::porEstado(db(), u"ordenes_servicio"_s).value(u"en_proceso"_s), 200);

    // A failed bulk insert and a transaction rolled back leave the counts as they were.
    const QMap<QString, int> antes = contados(u"ordenes_servicio"_s);
    // OT-M1 is already stored and folio is unique, so the second row fails. The first must go with
    // it, or terminado would read 3 instead of 2.
    QVERIFY_THROWS_EXCEPTION(DbError, db().insertarMuchos(u"ordenes_servicio"_s, {u"folio"_s, u"cliente_id"_s,
                                                                                  u"fecha_ingreso"_s, u"estado"_s},
                                                          {{u"OT-N1"_s, 1, u"x"_s, u"terminado"_s},
                                                           {u"OT-M1"_s, 1, u"x"_s, u"terminado"_s}}));
    try {
        db().transaction([](Database &tx) {
            // Inside the transaction the triggers move every live order to cancelado; the rollback
            // has to undo the counts together with the rows.
            tx.execute(u"UPDATE ordenes_servicio SET estado = 'cancelado'"_s);
            throw Rechazo(u"no"_s);
        });
    } catch (const Rechazo &) {
    }
    QCOMPARE(ConteoEstados::porEstado(db(), u"ordenes_servicio"_s), antes);
}

void TestConteoEstados::writeOfAnotherConnectionCounts()
{
    // Any writer of the file goes through the triggers, whoever opened it.
    const QString ruta = DatabaseHelper::instance().databasePath();
    {
        // A named connection leaves the helper's own one in place. The block ends before
        // removeDatabase(), because Qt wants no QSqlDatabase or QSqlQuery still using a connection
        // that is removed.
        QSqlDatabase otra = QSqlDatabase::addDatabase(u"QSQLITE"_s, u"otra"_s);
        otra.setDatabaseName(ruta);
        QVERIFY(otra.open());
        QSqlQuery q(otra);
        QVERIFY(q.exec(u"UPDATE ordenes_servicio SET estado = 'entregado' WHERE estado = 'recepcion'"_s));
        QVERIFY(q.exec(u"UPDATE cotizaciones SET is_deleted = 1 WHERE estado = 'borrador'"_s));
        otra.close();
    }
    QSqlDatabase::removeDatabase(u"otra"_s);
    comparar();
    // Order 1 joins order 4, and the helper's connection, open all along, sees it.
    QCOMPARE(ConteoEstados::porEstado(db(), u"ordenes_servicio"_s).value(u"entregado"_s), 2);
}

void TestConteoEstados::openCountsAgain()
{
    // Counts gone wrong (a file written with the triggers missing) are right after the next open.
    db().execute(u"DROP TRIGGER trg_conteo_ordenes_servicio_alta"_s);
    // With the insert trigger gone, this order is in the table but not in the counts: recepcion
    // has two rows and a count of 1.
    db().execute(u"INSERT INTO ordenes_servicio (folio, cliente_id, fecha_ingreso, estado) VALUES ('OT-X', 1, 'x', 'recepcion')"_s);
    db().execute(u"UPDATE conteo_estados SET total = 40 WHERE tabla = 'cotizaciones'"_s);
    db().execute(u"UPDATE ordenes_servicio SET is_deleted = NULL WHERE id = 1"_s);
    // Shows that the counts really are wrong before the reopen; without this the check after it
    // would prove nothing.
    QVERIFY(ConteoEstados::porEstado(db(), u"ordenes_servicio"_s) != contados(u"ordenes_servicio"_s));
    DatabaseHelper::instance().closeForTests();
    comparar();
    // The recount at open takes the order whose flag is NULL as live.
    QCOMPARE(ConteoEstados::porEstado(db(), u"ordenes_servicio"_s).value(u"recepcion"_s), 2);
    // The dropped trigger is back too, and the insert below shows that it counts.
    QCOMPARE(db().scalar(u"SELECT COUNT(*) FROM sqlite_master WHERE type = 'trigger' AND name LIKE 'trg_conteo_%'"_s)
                 .toInt(),
             6);
    db().execute(u"INSERT INTO ordenes_servicio (folio, cliente_id, fecha_ingreso, estado) VALUES ('OT-Y', 1, 'x', 'recepcion')"_s);
    comparar();
    // A table without kept counts is an error, not an empty map that would read as "no rows".
    QVERIFY_THROWS_EXCEPTION(DbError, ConteoEstados::porEstado(db(), u"ventas"_s));
}

QTEST_GUILESS_MAIN(TestConteoEstados)
#include "test_conteo_estados.moc"

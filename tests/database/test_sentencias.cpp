// The kept prepared statements, the column-indexed reads and the bulk insert of Database.
#include "database/database_helper.h"
#include "support/test_env.h"

#include <QSqlQuery>
#include <QTest>

#include <memory>

using namespace Qt::Literals::StringLiterals;

// Qt Test calls the private slots as tests and runs each one once per row that its _data()
// function adds. Between init() and cleanup() every run has its own TestEnv, so no test may count
// on rows, kept statements or settings left by the one before.
class TestSentencias : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init();
    // Qt Test calls this after each run, failed ones included, so a test that stops half-way still
    // gives up its environment.
    void cleanup() { m_env.reset(); }

    // The cache after a change of the schema and after a failure.
    void cachedSelectFollowsSchema_data();
    void cachedSelectFollowsSchema();
    void failedExecDoesNotPoisonStatement_data();
    void failedExecDoesNotPoisonStatement();
    void writesAnswerTheirIdsAndCounts();
    void failedStepDoesNotPoisonRead_data();
    void failedStepDoesNotPoisonRead();
    void nestedUseOfSameStatement();
    void savepointsStillNest();
    void cacheStaysBounded();

    // Column-indexed reads against the row maps.
    void typedReadMatchesMapRead();
    void typedReadPassesCallbackFailure();
    void typedReadBindsAsMapRead_data();
    void typedReadBindsAsMapRead();

    // Bulk insert.
    void bulkInsertWritesEveryRow();
    void bulkInsertRefusesBeforeWriting_data();
    void bulkInsertRefusesBeforeWriting();
    void bulkInsertRollsBackWhole();
    void bulkInsertInsideTransactionIsSavepoint();
    void bulkInsertStoresAsTheDriver_data();
    void bulkInsertStoresAsTheDriver();

    // Rows in statements of several rows each.
    void rowsInBlocksKeepOrderAndValues_data();
    void rowsInBlocksKeepOrderAndValues();
    void rowsInBlocksRefuseWrongWidth();
    void wideRowsInSmallerBlocks();
    void rowsInBlocksOutsideTransactionAllOrNone();

private:
    // Asked for at each use and not stored, since init() replaces the environment between runs.
    Database &db() { return DatabaseHelper::instance().database(); }
    // Only the presence of the variable counts: set to nothing, or to 0, it still sends the reads
    // through the driver.
    static bool porDriver() { return qEnvironmentVariableIsSet("RAVELTO_LECTURAS_POR_DRIVER"); }
    QStringList keysOfSelectStar(const QString &how);
    std::unique_ptr<TestEnv> m_env;
};

void TestSentencias::init()
{
    // Assigning the new TestEnv directly would build it while the old one still lived. The reset
    // first means two never exist together.
    m_env.reset();
    m_env = std::make_unique<TestEnv>();
    // The second run of this test keeps typed reads on the driver, as on Windows.
    if (porDriver())
        db().permitirLecturasDirectas(false);
    // Each constraint is there to be broken by some test: NOT NULL, UNIQUE on nombre and the CHECK
    // on valor. Without AUTOINCREMENT the next id is the highest one plus 1, so the first row a
    // test adds gets id 3.
    db().execute(u"CREATE TABLE prueba (id INTEGER PRIMARY KEY, nombre TEXT NOT NULL UNIQUE, valor REAL, "
                 "CHECK (valor IS NULL OR valor >= 0))"_s);
    // The later counts start from these two rows, and 'uno' and 'dos' are the taken names that
    // conflict tests insert again. The NULL in row 2 covers reads and updates of a missing value.
    db().execute(u"INSERT INTO prueba (id, nombre, valor) VALUES (1, 'uno', 1.5), (2, 'dos', NULL)"_s);
}

// The column names of the first row of `SELECT * FROM prueba`, read the way `how` says.
QStringList TestSentencias::keysOfSelectStar(const QString &how)
{
    // Here the names come from the row handed to the callback, so a table without rows gives an
    // empty list, as the map reads below do. Sorting makes the three ways comparable whatever
    // order each one gives.
    if (how == u"leer"_s) {
        QStringList names;
        db().leer(u"SELECT * FROM prueba ORDER BY id LIMIT 1"_s, {},
                  [&](const Fila &fila) { names = fila.columnas(); });
        names.sort();
        return names;
    }
    // Any `how` other than "leer" or "query" ends in rawQuery(). The read must take row 1, which
    // has no NULL: maps leave NULL columns out, so row 2 would appear to lack valor.
    const Rows rows = how == u"query"_s ? db().query(u"prueba"_s, QueryArgs{{}, {}, {}, u"id"_s, 1})
                                        : db().rawQuery(u"SELECT * FROM prueba ORDER BY id LIMIT 1"_s);
    if (rows.isEmpty())
        return {};
    QStringList keys = rows.first().keys();
    keys.sort();
    return keys;
}

void TestSentencias::cachedSelectFollowsSchema_data()
{
    QTest::addColumn<QStringList>("change");   // statements run after the first reads
    QTest::addColumn<bool>("outside");         // run on the raw connection, then forgetSchema()
    QTest::addColumn<QStringList>("expected"); // columns of the first row after the change
    const QStringList added{u"extra"_s, u"id"_s, u"nombre"_s, u"valor"_s};
    const QStringList recreated{u"clave"_s, u"id"_s, u"nombre"_s};
    // The default fills the rows already there. Without it extra would be NULL in row 1 and the
    // map reads would not show the column at all.
    const QStringList add{u"ALTER TABLE prueba ADD COLUMN extra TEXT DEFAULT 'x'"_s};
    // The new table has three columns like the old one, so comparing the number of columns is not
    // enough to notice the change.
    const QStringList recreate{u"DROP TABLE prueba"_s,
                               u"CREATE TABLE prueba (id INTEGER PRIMARY KEY, clave TEXT, nombre TEXT)"_s,
                               u"INSERT INTO prueba VALUES (7, 'k', 'siete')"_s};
    QTest::newRow("add column") << add << false << added;
    QTest::newRow("drop and recreate") << recreate << false << recreated;
    QTest::newRow("add column outside") << add << true << added;
    QTest::newRow("recreate outside") << recreate << true << recreated;
}

void TestSentencias::cachedSelectFollowsSchema()
{
    QFETCH(QStringList, change);
    QFETCH(bool, outside);
    QFETCH(QStringList, expected);
    const QStringList before{u"id"_s, u"nombre"_s, u"valor"_s};
    // These reads run the same three SELECTs before the change, so that the later ones meet
    // statements prepared against the old columns.
    for (const QString &how : {u"raw"_s, u"query"_s, u"leer"_s})
        QCOMPARE(keysOfSelectStar(how), before);
    QCOMPARE(db().columnsOf(u"prueba"_s).size(), 3);
    for (const QString &sql : change) {
        // The raw connection bypasses Database, which cannot see the change by itself. That is why
        // this path needs forgetSchema() before reading again, while execute() has to be enough on
        // the other.
        if (outside)
            QVERIFY(QSqlQuery(db().connection()).exec(sql));
        else
            db().execute(sql);
    }
    if (outside)
        db().forgetSchema();
    for (const QString &how : {u"raw"_s, u"query"_s, u"leer"_s})
        QCOMPARE(keysOfSelectStar(how), expected);
    // The table's columns are read again too: an insert keeps the new column.
    const QString nueva = expected.contains(u"extra"_s) ? u"extra"_s : u"clave"_s;
    // Id 50 is clear of the ids in both versions of the table (1 and 2, or 7). If insert() still
    // worked from the old column list, the value for the new column would be refused or lost.
    const qint64 id = db().insert(u"prueba"_s, Row{{u"id"_s, 50}, {u"nombre"_s, u"cincuenta"_s}, {nueva, u"n"_s}});
    // A column name cannot be bound as a value, so it is put into the text; the id returned by the
    // insert is bound.
    QCOMPARE(db().scalar(u"SELECT %1 FROM prueba WHERE id = ?"_s.arg(nueva), {id}).toString(), u"n"_s);
}

void TestSentencias::failedExecDoesNotPoisonStatement_data()
{
    QTest::addColumn<QString>("sql");
    QTest::addColumn<QVariantList>("warm"); // a good first use, so the failing one takes the kept statement
    QTest::addColumn<QVariantList>("bad");
    QTest::addColumn<QVariantList>("good");
    const QString insert = u"INSERT INTO prueba (nombre, valor) VALUES (?, ?)"_s;
    const QVariantList warm{u"previo"_s, 0.5};
    const QVariantList good{u"tres"_s, 3.0};
    // The word "conflict" in a row's name is part of the test: the test expects esConflictoUnico()
    // to be true for exactly the names that contain it. Renaming a row can change what is expected
    // of it.
    QTest::newRow("unique conflict") << insert << warm << QVariantList{u"uno"_s, 1.0} << good;
    QTest::newRow("not null") << insert << warm << QVariantList{QVariant(), 1.0} << good;
    QTest::newRow("check") << insert << warm << QVariantList{u"tres"_s, -1.0} << good;
    QTest::newRow("too few values") << insert << warm << QVariantList{u"tres"_s} << good;
    QTest::newRow("too many values") << insert << warm << QVariantList{u"tres"_s, 3.0, 4.0} << good;
    const QString update = u"UPDATE prueba SET nombre = ?, valor = ? WHERE id = ?"_s;
    // The warm use renames row 1 to 'previo', the bad one tries to give it the name held by row 2,
    // and the good one must still be able to turn it into 'tres'.
    QTest::newRow("update conflict") << update << QVariantList{u"previo"_s, 0.5, 1} << QVariantList{u"dos"_s, 3.0, 1}
                                     << QVariantList{u"tres"_s, 3.0, 1};
}

void TestSentencias::failedExecDoesNotPoisonStatement()
{
    QFETCH(QString, sql);
    QFETCH(QVariantList, warm);
    QFETCH(QVariantList, bad);
    QFETCH(QVariantList, good);
    QCOMPARE(db().rawUpdate(sql, warm), 1);
    try {
        db().rawUpdate(sql, bad);
        // Reached only if the bad values were accepted. An exception of a type other than DbError
        // is not caught below and fails the test too.
        QFAIL("the bad values must fail");
    } catch (const DbError &error) {
        // Callers tell a taken key by the code, whichever way the statement ran.
        QCOMPARE(error.esConflictoUnico(), QByteArray(QTest::currentDataTag()).contains("conflict"));
    }
    QCOMPARE(db().rawUpdate(sql, good), 1);
    // The good values were written, none of the bad ones.
    QCOMPARE(db().scalar(u"SELECT COUNT(*) FROM prueba WHERE nombre = 'tres' AND valor = 3"_s).toInt(), 1);
    // The inserts leave the two first rows plus the warm and the good one, 4 in all. The update
    // only changes row 1, so there are still 2.
    QCOMPARE(db().scalar(u"SELECT COUNT(*) FROM prueba"_s).toInt(), sql.startsWith(u"INSERT"_s) ? 4 : 2);
}

void TestSentencias::writesAnswerTheirIdsAndCounts()
{
    // An invalid value stores NULL, a null text the empty text, as the reads give them back.
    const qint64 id = db().rawInsert(u"INSERT INTO prueba (nombre, valor) VALUES (?, ?)"_s, {QString(), QVariant()});
    QCOMPARE(id, qint64(3));
    // One query checks all three conditions, and the result is 1 only if all hold. IS NOT NULL is
    // asked as well because comparing NULL with '' gives NULL, not false.
    QCOMPARE(db().scalar(u"SELECT nombre IS NOT NULL AND nombre = '' AND valor IS NULL FROM prueba WHERE id = ?"_s,
                         {id})
                 .toInt(),
             1);
    QCOMPARE(db().insert(u"prueba"_s, Row{{u"nombre"_s, u"cuatro"_s}, {u"valor"_s, 4.0}}), qint64(4));
    // Rows 1 and 4 have a value, so two rows change: 1.5 becomes 2.5 and 4.0 becomes 5.0. Rows 2
    // and 3 are NULL and are not counted.
    QCOMPARE(db().rawUpdate(u"UPDATE prueba SET valor = valor + 1 WHERE valor IS NOT NULL"_s), 2);
    // An update that matches no row answers 0; it is not an error.
    QCOMPARE(db().rawUpdate(u"UPDATE prueba SET valor = 0 WHERE id = ?"_s, {99}), 0);
    QCOMPARE(db().update(u"prueba"_s, Row{{u"valor"_s, 7.0}}, u"id = ?"_s, {2}), 1);
    QCOMPARE(db().remove(u"prueba"_s, u"id > ?"_s, {2}), 2);
    // Rows 3 and 4 are gone by now, and each remaining value shows one earlier write: 2.5 from the
    // raw update, 7.0 from update().
    QCOMPARE(db().scalar(u"SELECT group_concat(id || ':' || ifnull(valor, '-'), ',') FROM prueba"_s).toString(),
             u"1:2.5,2:7.0"_s);
}

void TestSentencias::failedStepDoesNotPoisonRead_data()
{
    QTest::addColumn<QString>("how");
    QTest::newRow("rawQuery") << u"rawQuery"_s;
    QTest::newRow("leer") << u"leer"_s;
    QTest::newRow("scalar") << u"scalar"_s;
}

void TestSentencias::failedStepDoesNotPoisonRead()
{
    QFETCH(QString, how);
    // abs() of the smallest integer fails while stepping, on the third row.
    db().execute(u"INSERT INTO prueba (id, nombre, valor) VALUES (3, 'tres', NULL)"_s);
    // The smallest 64-bit integer is written as a subtraction because SQLite would read its digits
    // without the sign as too large for an integer and make them a real. abs() has no integer
    // result for it, so the step fails on the row whose id is bound.
    const QString sql = u"SELECT abs(CASE WHEN id = ? THEN -9223372036854775807 - 1 ELSE id END) FROM prueba "
                        "ORDER BY id"_s;
    const auto read = [&](qint64 failing) {
        QList<qint64> values;
        if (how == u"rawQuery"_s) {
            // The column is a bare expression with no alias, so its value is taken by the map's
            // only key.
            for (const Row &row : db().rawQuery(sql, {failing}))
                values << rowInt(row, row.firstKey());
        } else if (how == u"leer"_s) {
            db().leer(sql, {failing}, [&](const Fila &fila) { values << fila.entero(0); });
        } else {
            // scalar() gives only the first row's value, so this way the list has one element.
            values << db().scalar(sql, {failing}).toLongLong();
        }
        return values;
    };
    const QList<qint64> all{1, 2, 3};
    // Id 0 matches no row, so nothing fails and the ids come back unchanged. This first read also
    // puts the statement to use before the failing one.
    QCOMPARE(read(0), how == u"scalar"_s ? QList<qint64>{1} : all);
    // With 3, two good rows are stepped before the error. scalar() stops at the first row and
    // would never reach the third, so for it the failing row has to be 1.
    QVERIFY_THROWS_EXCEPTION(DbError, read(how == u"scalar"_s ? 1 : 3));
    QCOMPARE(read(0), how == u"scalar"_s ? QList<qint64>{1} : all);
    // Nor does it leave a statement open that keeps a write out.
    db().transaction([](Database &tx) { tx.execute(u"DELETE FROM prueba WHERE id = 3"_s); });
    QCOMPARE(db().scalar(u"SELECT COUNT(*) FROM prueba"_s).toInt(), 2);
}

void TestSentencias::nestedUseOfSameStatement()
{
    // A row callback that runs the statement it is walking gets its own statement.
    const QString sql = u"SELECT id, nombre FROM prueba WHERE id >= ? ORDER BY id"_s;
    QStringList seen;
    db().leer(sql, {1}, [&](const Fila &fila) {
        seen << fila.texto(1);
        db().leer(sql, {fila.entero(0)}, [&](const Fila &inner) { seen << u"+"_s + inner.texto(1); });
    });
    // The outer walk gives 'uno', and the inner one from id 1 gives both rows. The outer then goes
    // on to 'dos', and the inner from id 2 gives only that. Sharing one statement would reset the
    // outer walk or cut it short.
    QCOMPARE(seen, (QStringList{u"uno"_s, u"+uno"_s, u"+dos"_s, u"dos"_s, u"+dos"_s}));
    QCOMPARE(db().rawQuery(sql, {2}).size(), 1);
}

void TestSentencias::savepointsStillNest()
{
    // Twice, so the second round runs the kept BEGIN/SAVEPOINT/RELEASE statements.
    for (int round = 0; round < 2; ++round) {
        db().transaction([&](Database &tx) {
            tx.insert(u"prueba"_s, Row{{u"nombre"_s, u"fuera %1"_s.arg(round)}});
            try {
                tx.transaction([&](Database &inner) {
                    inner.insert(u"prueba"_s, Row{{u"nombre"_s, u"dentro %1"_s.arg(round)}});
                    // This innermost savepoint ends well and is released before the throw below.
                    // Its row must still vanish, since releasing a savepoint only hands its
                    // changes to the enclosing level.
                    inner.transaction([&](Database &deepest) {
                        deepest.insert(u"prueba"_s, Row{{u"nombre"_s, u"hondo %1"_s.arg(round)}});
                    });
                    throw DbError(u"falla"_s);
                });
            } catch (const DbError &) {
            }
            // A new savepoint after the undone one shows that the outer transaction is still open
            // and usable.
            tx.transaction([&](Database &inner) {
                inner.insert(u"prueba"_s, Row{{u"nombre"_s, u"despues %1"_s.arg(round)}});
            });
        });
        QVERIFY(!db().inTransaction());
    }
    const Rows rows = db().rawQuery(u"SELECT nombre FROM prueba WHERE id > 2 ORDER BY id"_s);
    QStringList names;
    for (const Row &row : rows)
        names << rowText(row, u"nombre"_s);
    // Each round keeps the outer row and the one added after the failure, while 'dentro' and
    // 'hondo' are undone together.
    QCOMPARE(names, (QStringList{u"fuera 0"_s, u"despues 0"_s, u"fuera 1"_s, u"despues 1"_s}));
}

void TestSentencias::cacheStaysBounded()
{
    // Every number makes a different SQL text, three times as many as may be kept, so old
    // statements have to be dropped. The sum i + 1 shows that each text got its own statement.
    for (int i = 0; i < Database::kMaxSentencias * 3; ++i)
        QCOMPARE(db().scalar(u"SELECT %1 + ?"_s.arg(i), {1}).toInt(), i + 1);
    QVERIFY(db().sentenciasGuardadas() <= Database::kMaxSentencias);
    // The typed reads' own statements too.
    for (int i = 0; i < Database::kMaxSentencias * 3; ++i) {
        int valor = 0;
        db().leer(u"SELECT %1 + ?"_s.arg(i), {1}, [&valor](const Fila &f) { valor = int(f.entero(0)); });
        QCOMPARE(valor, i + 1);
    }
    // Typed reads have a count of their own, held to the same limit, so the check above does not
    // cover them.
    QVERIFY(db().lecturasGuardadas() <= Database::kMaxSentencias);
    // The same text again reuses its statement instead of keeping a second one.
    const int kept = db().sentenciasGuardadas();
    // This is the last text of the loops above, the one with i = kMaxSentencias * 3 - 1, so adding
    // 1 gives kMaxSentencias * 3.
    for (int i = 0; i < 3; ++i)
        QCOMPARE(db().scalar(u"SELECT %1 + ?"_s.arg(Database::kMaxSentencias * 3 - 1), {1}).toInt(),
                 Database::kMaxSentencias * 3);
    QCOMPARE(db().sentenciasGuardadas(), kept);
}

void TestSentencias::typedReadMatchesMapRead()
{
#if defined(Q_OS_LINUX)
    // Debian's Qt driver runs on the system SQLite the program links: both paths are tested.
    QCOMPARE(db().lecturasDirectas(), !porDriver());
#endif
    db().execute(u"CREATE TABLE mezcla (id INTEGER PRIMARY KEY, t TEXT, r REAL, e INTEGER, n NUMERIC, b BLOB)"_s);
    // The values make SQLite convert by column type: '3.75' and ' 42 ' become numbers in n while
    // 'abc' stays text, and 12 becomes text in t. 9007199254740993 is 2^53 + 1, which a double
    // cannot hold, so an integer read by way of a double would show.
    db().execute(u"INSERT INTO mezcla (id, t, r, e, n, b) VALUES "
                 "(1, 'Balata ñ 🏍', 12.5, 7, '3.75', x'00ff41'), "
                 "(2, NULL, NULL, NULL, NULL, NULL), "
                 "(3, '', 0, 0, ' 42 ', x''), "
                 "(4, '18.9', -0.01, -3, 'abc', '7'), "
                 "(5, 'x', 1e300, 9007199254740993, 2.5, 0.1), "
                 "(6, 12, '1.5', '8', 0.30000000000000004, 'true')"_s);
    const QString sql = u"SELECT id, t, r, e, n, b FROM mezcla ORDER BY id"_s;
    const Rows maps = db().rawQuery(sql);
    const QStringList names{u"id"_s, u"t"_s, u"r"_s, u"e"_s, u"n"_s, u"b"_s};
    int index = 0;
    db().leer(sql, {}, [&](const Fila &fila) {
        // Guards maps.at() in case the typed read gives more rows than the map read.
        QVERIFY(index < maps.size());
        const Row &row = maps.at(index++);
        for (int i = 0; i < names.size(); ++i) {
            const QString &name = names.at(i);
            // A NULL has no key in the map, so nulo() must be true exactly when the key is
            // missing. The reads below are compared for NULLs too: both paths must give the same
            // default.
            QCOMPARE(fila.nulo(i), !row.contains(name));
            QCOMPARE(fila.texto(i), rowText(row, name));
            QCOMPARE(fila.real(i), rowDouble(row, name));
            QCOMPARE(fila.entero(i), rowInt(row, name));
            QCOMPARE(fila.logico(i), rowBool(row, name));
            if (row.contains(name))
                QCOMPARE(fila.valor(i), row.value(name));
        }
    });
    // Catches a typed read that stops early, which the checks inside the callback cannot notice.
    QCOMPARE(index, maps.size());
    QCOMPARE(maps.size(), 6);
    // The rows read as maps through the typed path are the same maps, NULLs left out.
    QCOMPARE(db().leerFilas(sql), maps);
    QCOMPARE(db().leerFilas(u"SELECT t AS texto FROM mezcla WHERE id > ? ORDER BY id"_s, {4}),
             db().rawQuery(u"SELECT t AS texto FROM mezcla WHERE id > ? ORDER BY id"_s, {4}));
}

// bulkInsertStoresAsTheDriver() takes its rows from here too, so a value added here is tested for
// storing as well as for reading.
void TestSentencias::typedReadBindsAsMapRead_data()
{
    QTest::addColumn<QVariant>("valor");
    QTest::newRow("inválido es NULL") << QVariant();
    QTest::newRow("texto nulo es vacío") << QVariant(QString());
    QTest::newRow("texto") << QVariant(u"Frenos ñ 🏍"_s);
    QTest::newRow("verdadero") << QVariant(true);
    QTest::newRow("entero") << QVariant(42);
    QTest::newRow("entero largo") << QVariant(qint64(9007199254740993));
    QTest::newRow("real") << QVariant(12.5);
    // The zero byte at the start would end a C string, so these bytes survive only if they are
    // bound with their length.
    QTest::newRow("bytes") << QVariant(QByteArray::fromHex("00ff41"));
    QTest::newRow("fecha") << QVariant(QDate(2025, 3, 9));
}

void TestSentencias::typedReadBindsAsMapRead()
{
    QFETCH(QVariant, valor);
    // typeof() gives the type SQLite received and quote() its content as a literal, which tells
    // NULL from '' and text from bytes. The value is bound twice, once for each placeholder.
    const QString sql = u"SELECT typeof(?) AS tipo, quote(?) AS citado"_s;
    const Row mapa = db().rawQuery(sql, {valor, valor}).value(0);
    QStringList leido;
    db().leer(sql, {valor, valor}, [&](const Fila &fila) { leido << fila.texto(0) << fila.texto(1); });
    QCOMPARE(leido, (QStringList{rowText(mapa, u"tipo"_s), rowText(mapa, u"citado"_s)}));
}

void TestSentencias::typedReadPassesCallbackFailure()
{
    int calls = 0;
    // The callback's exception must come out of leer() with its own type; turned into a DbError it
    // would fail this check.
    QVERIFY_THROWS_EXCEPTION(Rechazo, db().leer(u"SELECT id FROM prueba ORDER BY id"_s, {}, [&](const Fila &) {
        ++calls;
        throw Rechazo(u"alto"_s);
    }));
    QCOMPARE(calls, 1);
    // The statement left half-walked is not handed out again mid-way.
    QList<qint64> ids;
    // The same text as above, so a statement taken up where the throw left it would start at id 2
    // instead of 1.
    db().leer(u"SELECT id FROM prueba ORDER BY id"_s, {}, [&](const Fila &fila) { ids << fila.entero(0); });
    QCOMPARE(ids, (QList<qint64>{1, 2}));
}

void TestSentencias::bulkInsertWritesEveryRow()
{
    const QStringList columns{u"nombre"_s, u"valor"_s};
    QList<QVariantList> rows;
    // Every seventh value is missing: i = 0, 7, ... 497, which makes the 72 NULLs counted below.
    // The others are i / 2, so 'masivo 3' holds 1.5.
    for (int i = 0; i < 500; ++i)
        rows << QVariantList{u"masivo %1"_s.arg(i), i % 7 == 0 ? QVariant() : QVariant(i * 0.5)};
    QCOMPARE(db().insertarMuchos(u"prueba"_s, columns, rows), 500);
    QCOMPARE(db().scalar(u"SELECT COUNT(*) FROM prueba WHERE nombre LIKE 'masivo %'"_s).toInt(), 500);
    QCOMPARE(db().scalar(u"SELECT COUNT(*) FROM prueba WHERE nombre LIKE 'masivo %' AND valor IS NULL"_s).toInt(), 72);
    QCOMPARE(db().scalar(u"SELECT valor FROM prueba WHERE nombre = 'masivo 3'"_s).toDouble(), 1.5);
    QVERIFY(!db().inTransaction());
    // Ignoring conflicts keeps the rows that fit and skips the rest.
    QCOMPARE(db().insertarMuchos(u"prueba"_s, columns, {{u"uno"_s, 9.0}, {u"nuevo"_s, 9.0}}, OnConflict::Ignore), 2);
    QCOMPARE(db().scalar(u"SELECT valor FROM prueba WHERE nombre = 'uno'"_s).toDouble(), 1.5);
    QCOMPARE(db().scalar(u"SELECT valor FROM prueba WHERE nombre = 'nuevo'"_s).toDouble(), 9.0);
}

void TestSentencias::bulkInsertRefusesBeforeWriting_data()
{
    QTest::addColumn<QString>("table");
    QTest::addColumn<QStringList>("columns");
    QTest::addColumn<QList<QVariantList>>("rows");
    const QList<QVariantList> good{{u"a"_s, 1.0}, {u"b"_s, 2.0}};
    QTest::newRow("unknown column") << u"prueba"_s << QStringList{u"nombre"_s, u"precio"_s} << good;
    QTest::newRow("unknown table") << u"no_existe"_s << QStringList{u"nombre"_s, u"valor"_s} << good;
    QTest::newRow("bad identifier") << u"prueba; DROP TABLE prueba"_s << QStringList{u"nombre"_s} << good;
    // Two empty rows match an empty column list in width, so a check of widths alone would let
    // this through.
    QTest::newRow("no columns") << u"prueba"_s << QStringList{} << QList<QVariantList>{{}, {}};
    // The first row is good and only the second is short, so looking at the first row's width is
    // not enough.
    QTest::newRow("short row") << u"prueba"_s << QStringList{u"nombre"_s, u"valor"_s}
                               << QList<QVariantList>{{u"a"_s, 1.0}, {u"b"_s}};
    QTest::newRow("long row") << u"prueba"_s << QStringList{u"nombre"_s, u"valor"_s}
                              << QList<QVariantList>{{u"a"_s, 1.0, 3}, {u"b"_s, 2.0}};
}

void TestSentencias::bulkInsertRefusesBeforeWriting()
{
    QFETCH(QString, table);
    QFETCH(QStringList, columns);
    QFETCH(QList<QVariantList>, rows);
    QVERIFY_THROWS_EXCEPTION(DbError, db().insertarMuchos(table, columns, rows));
    QCOMPARE(db().scalar(u"SELECT COUNT(*) FROM prueba"_s).toInt(), 2);
    QVERIFY(!db().inTransaction());
}

void TestSentencias::bulkInsertRollsBackWhole()
{
    const QStringList columns{u"nombre"_s, u"valor"_s};
    // The third row takes the name of an existing one, so the failure comes with two good rows
    // before it and one after; none of the four may stay.
    const QList<QVariantList> rows{{u"a"_s, 1.0}, {u"b"_s, 2.0}, {u"uno"_s, 3.0}, {u"c"_s, 4.0}};
    try {
        db().insertarMuchos(u"prueba"_s, columns, rows);
        QFAIL("a conflicting row must fail the insert");
    } catch (const DbError &error) {
        QVERIFY(error.esConflictoUnico());
    }
    QCOMPARE(db().scalar(u"SELECT COUNT(*) FROM prueba"_s).toInt(), 2);
    QVERIFY(!db().inTransaction());
    // The statement of the failed run is not reused half-way: the same insert then works.
    QCOMPARE(db().insertarMuchos(u"prueba"_s, columns, {{u"a"_s, 1.0}, {u"b"_s, 2.0}}), 2);
    QCOMPARE(db().scalar(u"SELECT COUNT(*) FROM prueba"_s).toInt(), 4);
}

void TestSentencias::bulkInsertInsideTransactionIsSavepoint()
{
    const QStringList columns{u"nombre"_s, u"valor"_s};
    db().transaction([&](Database &tx) {
        tx.insert(u"prueba"_s, Row{{u"nombre"_s, u"antes"_s}});
        // The macro catches the error inside the callback, so the outer transaction goes on. 'x'
        // was good but shares its call with the taken 'dos', and is undone with it.
        QVERIFY_THROWS_EXCEPTION(DbError, tx.insertarMuchos(u"prueba"_s, columns, {{u"x"_s, 1.0}, {u"dos"_s, 1.0}}));
        tx.insertarMuchos(u"prueba"_s, columns, {{u"y"_s, 1.0}});
    });
    // The two first rows plus 'antes' and 'y'.
    QCOMPARE(db().scalar(u"SELECT COUNT(*) FROM prueba"_s).toInt(), 4);
    QCOMPARE(db().scalar(u"SELECT COUNT(*) FROM prueba WHERE nombre = 'x'"_s).toInt(), 0);
}

void TestSentencias::bulkInsertStoresAsTheDriver_data()
{
    typedReadBindsAsMapRead_data();
}

// Each kind of value stored by the bulk insert on SQLite's C API is stored as the driver
// stores it: the same type and the same value.
void TestSentencias::bulkInsertStoresAsTheDriver()
{
    QFETCH(QVariant, valor);
    // Column v has no declared type, so SQLite stores what it is given without converting it. A
    // typed column could make two different bindings look equal.
    db().execute(u"CREATE TABLE tipos (via TEXT, v)"_s);
    // Two rows of the same value, so the second one, written by a statement already used for the
    // first, is compared as well.
    db().insertarMuchos(u"tipos"_s, {u"via"_s, u"v"_s}, {{u"directa"_s, valor}, {u"directa"_s, valor}});
    // Has to come after the insert above and before the next one, since it is what sends the
    // 'driver' row another way.
    db().permitirLecturasDirectas(false);
    db().insertarMuchos(u"tipos"_s, {u"via"_s, u"v"_s}, {{u"driver"_s, valor}});
    const auto guardado = [this](const QString &via) {
        return db().rawQuery(u"SELECT typeof(v) AS tipo, quote(v) AS valor FROM tipos WHERE via = ?"_s, {via});
    };
    const Rows directa = guardado(u"directa"_s);
    QCOMPARE(directa.size(), 2);
    QCOMPARE(directa.at(0), guardado(u"driver"_s).value(0));
    QCOMPARE(directa.at(1), directa.at(0));
}

void TestSentencias::rowsInBlocksKeepOrderAndValues_data()
{
    QTest::addColumn<int>("filas");
    // Around the block sizes: one statement, exactly one block, a block and one, several.
    for (int n : {0, 1, 2, 7, 15, 16, 17, 40})
        QTest::addRow("%d", n) << n;
}

void TestSentencias::rowsInBlocksKeepOrderAndValues()
{
    QFETCH(int, filas);
    QList<QVariantList> rows;
    for (int i = 0; i < filas; ++i)
        rows << QVariantList{u"fila %1"_s.arg(i, 2, 10, QLatin1Char('0')), i % 3 == 0 ? QVariant() : QVariant(i * 0.5)};
    // The caller gives the text up to VALUES and the group for one row; insertarFilas() repeats
    // the group for as many rows as a statement takes. With no rows it must write nothing and not
    // fail.
    db().insertarFilas(u"INSERT INTO prueba (nombre, valor) VALUES "_s, u"(?, ?)"_s, rows);
    QVERIFY(!db().inTransaction());
    QList<qint64> ids;
    QStringList nombres;
    QVariantList valores;
    db().leer(u"SELECT id, nombre, valor FROM prueba WHERE id > 2 ORDER BY id"_s, {}, [&](const Fila &f) {
        ids << f.entero(0);
        nombres << f.texto(1);
        valores << (f.nulo(2) ? QVariant() : QVariant(f.real(2)));
    });
    QCOMPARE(nombres.size(), filas);
    for (int i = 0; i < filas; ++i) {
        // The ids follow on from the two first rows, so row i gets i + 3. A block written out of
        // order would break this.
        QCOMPARE(ids.at(i), i + 3); // in the order given
        QCOMPARE(nombres.at(i), rows.at(i).at(0).toString());
        // Validity is compared first because an invalid QVariant converts to 0.0, which would let
        // a NULL pass for a zero.
        QCOMPARE(valores.at(i).isValid(), rows.at(i).at(1).isValid());
        if (valores.at(i).isValid())
            QCOMPARE(valores.at(i).toDouble(), rows.at(i).at(1).toDouble());
    }
}

void TestSentencias::rowsInBlocksRefuseWrongWidth()
{
    for (const QList<QVariantList> &rows :
         {QList<QVariantList>{{u"a"_s, 1.0}, {u"b"_s}}, QList<QVariantList>{{u"a"_s, 1.0}, {u"b"_s, 2.0, 3}}}) {
        // A short row next to a long one would otherwise shift values into the wrong rows.
        QVERIFY_THROWS_EXCEPTION(
            DbError, db().insertarFilas(u"INSERT INTO prueba (nombre, valor) VALUES "_s, u"(?, ?)"_s, rows));
        // Inside a transaction the refusal is caught and the transaction then commits, so a row
        // written before the refusal would stay and be counted below.
        db().transaction([&](Database &tx) {
            QVERIFY_THROWS_EXCEPTION(
                DbError, tx.insertarFilas(u"INSERT INTO prueba (nombre, valor) VALUES "_s, u"(?, ?)"_s, rows));
        });
        QCOMPARE(db().scalar(u"SELECT COUNT(*) FROM prueba"_s).toInt(), 2);
    }
}

void TestSentencias::wideRowsInSmallerBlocks()
{
    // 70 values a row: 16 rows would pass the 999 values older SQLite builds take.
    QStringList columnas;
    for (int c = 0; c < 70; ++c)
        columnas << u"c%1"_s.arg(c);
    // The separator carries the type of the column before it, so the last column needs its own
    // INTEGER at the end.
    db().execute(u"CREATE TABLE ancha (id INTEGER PRIMARY KEY, "_s + columnas.join(u" INTEGER, "_s) + u" INTEGER)"_s);
    QList<QVariantList> rows;
    for (int r = 0; r < 33; ++r) {
        QVariantList fila;
        // The column number stays below 100, so each value tells its row and column: 3269 is row
        // 32, column 69.
        for (int c = 0; c < 70; ++c)
            fila << r * 100 + c;
        rows << fila;
    }
    // At 70 values a row, 14 rows make 980 values and 15 would make 1050, so 33 rows need at least
    // three statements under a limit of 999.
    db().insertarFilas(u"INSERT INTO ancha ("_s + columnas.join(u", "_s) + u") VALUES "_s,
                       u"("_s + QStringList(70, u"?"_s).join(u", "_s) + u")"_s, rows);
    QCOMPARE(db().scalar(u"SELECT COUNT(*) FROM ancha"_s).toInt(), 33);
    QCOMPARE(db().scalar(u"SELECT c69 FROM ancha WHERE id = 33"_s).toInt(), 3269);
    // c0 holds 100 times the row number, and 0 + 1 + ... + 32 is 528, so the sum is 52800. A row
    // lost or written twice would change it.
    QCOMPARE(db().scalar(u"SELECT SUM(c0) FROM ancha"_s).toInt(), 100 * (32 * 33 / 2));
}

void TestSentencias::rowsInBlocksOutsideTransactionAllOrNone()
{
    // The 17th row repeats a name: the second statement fails after the first wrote 16 rows.
    QList<QVariantList> rows;
    for (int i = 0; i < 16; ++i)
        rows << QVariantList{u"bloque %1"_s.arg(i), 1.0};
    rows << QVariantList{u"bloque 0"_s, 1.0};
    try {
        // No transaction is open here, so insertarFilas() itself has to tie its statements
        // together for the first 16 rows to be undone.
        db().insertarFilas(u"INSERT INTO prueba (nombre, valor) VALUES "_s, u"(?, ?)"_s, rows);
        QFAIL("a repeated name must fail the insert");
    } catch (const DbError &error) {
        QVERIFY(error.esConflictoUnico());
    }
    QCOMPARE(db().scalar(u"SELECT COUNT(*) FROM prueba"_s).toInt(), 2);
    QVERIFY(!db().inTransaction());
}

QTEST_GUILESS_MAIN(TestSentencias)
#include "test_sentencias.moc"

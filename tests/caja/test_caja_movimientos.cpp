/*
 * Checks the store's side of cash movements and their concepts by calling the caja() methods and
 * reading the tables back with plain SQL, with no widgets involved. The writes are tested for what
 * they fill in, trim, round or refuse, and the reads for their filters and order. Each case starts
 * from a new TestEnv with the twelve seeded concepts and no movements, so the counts and id
 * lookups rest on that. Failures arrive as exceptions, and their types tell a missing row, a
 * refused delete and a database error apart.
 */
#include "database/caja/caja_types.h"
#include "database/database_helper.h"
#include "database/caja/caja_db.h"
#include "support/test_env.h"
#include "utils/clock.h"

#include <QTest>

#include <memory>

using namespace Qt::Literals::StringLiterals;

// The tests share no rows: init() and cleanup() replace the environment around each function and
// each data row. helper() and db() are therefore called at each use rather than kept in a member.
class TestCajaMovimientos : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init() { m_env = std::make_unique<TestEnv>(); }
    void cleanup() { m_env.reset(); }

    void folioAndTimesOfANewMovement_data();
    void folioAndTimesOfANewMovement();
    void givenKeysAreKeptAndNullsRefused();
    void movementFilters_data();
    void movementFilters();
    void seededConceptsInCatalogueOrder();
    void conceptAddRenameToggle();
    void deleteRefusesAMovementOfAClosedCut();
    void writesOnAMissingRowAreNotFound_data();
    void writesOnAMissingRowAreNotFound();
    void amountStoredInCents();

private:
    DatabaseHelper &helper() { return DatabaseHelper::instance(); }
    Database &db() { return helper().database(); }
    static QStringList folios(const Rows &rows);
    static QStringList nombres(const Rows &rows);
    std::unique_ptr<TestEnv> m_env;
};

// Reduces rows to their folios in the order received, so one comparison checks both which rows
// came back and how they were sorted.
QStringList TestCajaMovimientos::folios(const Rows &rows)
{
    QStringList list;
    for (const Row &row : rows)
        list << rowText(row, u"folio"_s);
    return list;
}

// The same for concepts, by name.
QStringList TestCajaMovimientos::nombres(const Rows &rows)
{
    QStringList list;
    for (const Row &row : rows)
        list << rowText(row, u"nombre"_s);
    return list;
}

void TestCajaMovimientos::folioAndTimesOfANewMovement_data()
{
    QTest::addColumn<QString>("tipo");
    QTest::addColumn<QString>("folio");
    // 2025-03-09 10:30:12.345 local is 1741537812345 ms: the folio keeps its last five digits.
    QTest::newRow("salida") << u"salida"_s << u"SAL-20250309-12345"_s;
    // Entries get ING and withdrawals SAL; the rest of the folio is built the same way for both.
    QTest::newRow("entrada") << u"entrada"_s << u"ING-20250309-12345"_s;
    // The prefix is chosen by an exact comparison with "salida", so a capital letter is enough to
    // get ING. The filters on reading are looser: they trim and lower the type first.
    QTest::newRow("Salida is not exactly salida") << u"Salida"_s << u"ING-20250309-12345"_s;
}

void TestCajaMovimientos::folioAndTimesOfANewMovement()
{
    QFETCH(QString, tipo);
    QFETCH(QString, folio);
    // The clock starts at 10:30:00.000, whose milliseconds end in 00000. Moving it on by 12,345
    // gives both the seconds 12.345 in the dates and the digits 12345 in the folio.
    Clock::advance(12'345);
    // Leaves out folio, fecha, created_at and forma_pago so that they must be filled in. The key
    // no_es_columna matches no column and has to be dropped, or the insert itself would fail.
    const Row mov{{u"tipo"_s, tipo},      {u"concepto_id"_s, 1},       {u"concepto_nombre"_s, u"Pago a Proveedor"_s},
                  {u"monto"_s, 250.0},    {u"motivo"_s, u"Balatas"_s}, {u"usuario"_s, u"Cajero / Mostrador"_s},
                  {u"no_es_columna"_s, 1}};
    const qint64 id = helper().caja().insertMovimientoCaja(mov);
    const Row stored = db().rawQuery(u"SELECT * FROM caja_movimientos WHERE id = ?"_s, {id}).value(0);
    QCOMPARE(rowText(stored, u"folio"_s), folio);
    QCOMPARE(rowText(stored, u"fecha"_s), u"2025-03-09T10:30:12.345"_s);
    QCOMPARE(rowText(stored, u"created_at"_s), u"2025-03-09T10:30:12.345"_s);
    QCOMPARE(rowText(stored, u"forma_pago"_s), u"efectivo"_s); // column default
    // A new movement belongs to no cut, and an unset column is absent from the row read back
    // rather than present with a null.
    QVERIFY(!stored.contains(u"corte_id"_s));
}

void TestCajaMovimientos::givenKeysAreKeptAndNullsRefused()
{
    // The three values a new movement would otherwise be given, folio, fecha and created_at, are
    // set here to ones that differ from the clock, so an overwrite would show.
    const Row mov{{u"tipo"_s, u"salida"_s},
                  {u"concepto_nombre"_s, u"Otro Gasto"_s},
                  {u"monto"_s, 10.0},
                  {u"folio"_s, u"MANUAL-1"_s},
                  {u"fecha"_s, u"2025-03-01T08:00:00.000"_s},
                  {u"created_at"_s, u"2025-03-01T08:00:01.000"_s}};
    const qint64 id = helper().caja().insertMovimientoCaja(mov);
    const Row stored = db().rawQuery(u"SELECT * FROM caja_movimientos WHERE id = ?"_s, {id}).value(0);
    QCOMPARE(rowText(stored, u"folio"_s), u"MANUAL-1"_s);
    QCOMPARE(rowText(stored, u"fecha"_s), u"2025-03-01T08:00:00.000"_s);
    QCOMPARE(rowText(stored, u"created_at"_s), u"2025-03-01T08:00:01.000"_s);

    // A present but null date is not filled in: the NOT NULL column refuses it.
    Row sinFecha = mov;
    // Replaces the date with a null but keeps the key. Filling in depends on whether the key is
    // there, not on its value, so the null reaches the database.
    sinFecha.insert(u"fecha"_s, QVariant());
    QVERIFY_THROWS_EXCEPTION(DbError, helper().caja().insertMovimientoCaja(sinFecha));
    // A missing amount, unlike a missing date, has no value to fall back on and is refused.
    Row sinMonto = mov;
    sinMonto.remove(u"monto"_s);
    QVERIFY_THROWS_EXCEPTION(DbError, helper().caja().insertMovimientoCaja(sinMonto));
    // The first insert is the one row left: the two refused ones wrote nothing.
    QCOMPARE(db().scalar(u"SELECT COUNT(*) FROM caja_movimientos"_s).toInt(), 1);
}

// The expected folios refer to the seven movements M1 to M7 that movementFilters() inserts. An
// empty text stands for a filter that is not given.
void TestCajaMovimientos::movementFilters_data()
{
    QTest::addColumn<QString>("prefijo");
    QTest::addColumn<QString>("inicio");
    QTest::addColumn<QString>("fin");
    QTest::addColumn<QString>("tipo");
    QTest::addColumn<QStringList>("esperados"); // newest first
    QTest::newRow("month") << u"2025-03"_s << QString() << QString() << QString()
                           << QStringList{u"M6"_s, u"M5"_s, u"M4"_s, u"M3"_s, u"M2"_s};
    QTest::newRow("day") << u"2025-03-09"_s << QString() << QString() << u"todos"_s << QStringList{u"M5"_s, u"M4"_s};
    // Both end days count in full: M3 at midnight on the 3rd and the two on the 9th are in, while
    // M2, one millisecond before the 3rd, is out.
    QTest::newRow("seven days inclusive")
        << QString() << u"2025-03-03"_s << u"2025-03-09"_s << QString() << QStringList{u"M5"_s, u"M4"_s, u"M3"_s};
    // M1 lies outside the range and still comes back, because a prefix makes the store ignore the
    // two dates.
    QTest::newRow("prefix wins over range")
        << u"2025-02"_s << u"2025-03-03"_s << u"2025-03-09"_s << QString() << QStringList{u"M1"_s};
    // Half a range does not become an open one: with no end date the start is dropped too, and the
    // seven rows return.
    QTest::newRow("range with one end is ignored")
        << QString() << u"2025-03-03"_s << QString() << QString()
        << QStringList{u"M7"_s, u"M6"_s, u"M5"_s, u"M4"_s, u"M3"_s, u"M2"_s, u"M1"_s};
    // As a LIKE pattern the underscore would match the days 02, 03 and 09. Taken literally it
    // matches no date.
    QTest::newRow("wildcards in the prefix are literal")
        << u"2025-03-0_"_s << QString() << QString() << QString() << QStringList{};
    // A percent sign as a pattern would match the whole table, so the empty result proves that it
    // is escaped or compared as plain text.
    QTest::newRow("a percent prefix is literal") << u"%"_s << QString() << QString() << QString() << QStringList{};
    // " Salida " must find the rows stored as "salida"; in March these are M2, M4 and M6.
    QTest::newRow("type trimmed and lower-cased")
        << u"2025-03"_s << QString() << QString() << u" Salida "_s << QStringList{u"M6"_s, u"M4"_s, u"M2"_s};
}

void TestCajaMovimientos::movementFilters()
{
    QFETCH(QString, prefijo);
    QFETCH(QString, inicio);
    QFETCH(QString, fin);
    QFETCH(QString, tipo);
    QFETCH(QStringList, esperados);
    // The dates sit on the edges the filters have to respect: the last millisecond before a range,
    // its first instant, and the months on both sides of March.
    const QList<std::pair<QString, QString>> fechas{
        {u"2025-02-28T18:00:00.000"_s, u"entrada"_s}, {u"2025-03-02T23:59:59.999"_s, u"salida"_s},
        {u"2025-03-03T00:00:00.000"_s, u"entrada"_s}, {u"2025-03-09T09:00:00.000"_s, u"salida"_s},
        {u"2025-03-09T09:00:00.000"_s, u"entrada"_s}, // same time: the later row first
        {u"2025-03-10T08:00:00.000"_s, u"salida"_s},  {u"2025-04-01T08:00:00.000"_s, u"entrada"_s},
    };
    int n = 0;
    for (const auto &[fecha, t] : fechas) {
        // Numbers the folios from M1 in the order of insertion, which is also the order of the
        // ids. That is why M5, inserted after M4 with the same time, comes first in the results.
        helper().caja().insertMovimientoCaja(Row{{u"tipo"_s, t},
                                          {u"concepto_nombre"_s, u"Otro"_s},
                                          {u"monto"_s, 1.0},
                                          {u"fecha"_s, fecha},
                                          {u"folio"_s, u"M%1"_s.arg(++n)}});
    }
    QCOMPARE(folios(helper().caja().getMovimientosCaja(prefijo, inicio, fin, tipo)), esperados);
}

void TestCajaMovimientos::seededConceptsInCatalogueOrder()
{
    // Entries come before withdrawals, and within each type the names run alphabetically, so this
    // order has nothing to do with that of the ids checked below.
    QCOMPARE(
        nombres(helper().caja().getAllConceptosCaja(u"todos"_s)),
        (QStringList{u"Aportación de Capital / Dueño"_s, u"Cambio / Monralla"_s, u"Cobro de Deuda / Préstamo"_s,
                     u"Fondo Inicial de Caja (Apertura)"_s, u"Otro Ingreso"_s, u"Alimentos y Viáticos"_s,
                     u"Compra de Refacción Urgente"_s, u"Mantenimiento de Local / Taller"_s, u"Otro Gasto"_s,
                     u"Pago a Proveedor"_s, u"Retiro de Efectivo / Depósito"_s, u"Servicios (Luz, Agua, Internet)"_s}));
    QCOMPARE(helper().caja().getAllConceptosCaja().size(), 12);
    // Seeded in this order, so their ids run the same way, with one shared time stamp.
    const Rows porId = db().rawQuery(u"SELECT nombre, tipo, created_at FROM caja_conceptos ORDER BY id"_s);
    QStringList sembrados;
    // Joins type and name into one text, so a concept seeded under the wrong type fails the
    // comparison as well as one out of place.
    for (const Row &row : porId)
        sembrados << rowText(row, u"tipo"_s) + u": "_s + rowText(row, u"nombre"_s);
    QCOMPARE(sembrados,
             (QStringList{u"salida: Pago a Proveedor"_s, u"salida: Servicios (Luz, Agua, Internet)"_s,
                          u"salida: Alimentos y Viáticos"_s, u"salida: Compra de Refacción Urgente"_s,
                          u"salida: Retiro de Efectivo / Depósito"_s, u"salida: Mantenimiento de Local / Taller"_s,
                          u"salida: Otro Gasto"_s, u"entrada: Fondo Inicial de Caja (Apertura)"_s,
                          u"entrada: Aportación de Capital / Dueño"_s, u"entrada: Cobro de Deuda / Préstamo"_s,
                          u"entrada: Cambio / Monralla"_s, u"entrada: Otro Ingreso"_s}));
    // One distinct value over the twelve rows shows that the clock was read once for the whole
    // seeding.
    QCOMPARE(db().scalar(u"SELECT COUNT(DISTINCT created_at) FROM caja_conceptos"_s).toInt(), 1);
    // The trailing space and the capital are removed before the lookup, so the five entry concepts
    // are found.
    QCOMPARE(nombres(helper().caja().getConceptosCaja(u"Entrada "_s)),
             (QStringList{u"Aportación de Capital / Dueño"_s, u"Cambio / Monralla"_s, u"Cobro de Deuda / Préstamo"_s,
                          u"Fondo Inicial de Caja (Apertura)"_s, u"Otro Ingreso"_s}));
}

void TestCajaMovimientos::conceptAddRenameToggle()
{
    // The spaces around both values and the capitals of the type must not be stored: the type is
    // later matched in lower case, and the name is what the lists show.
    const qint64 id = helper().caja().insertConceptoCaja(u"  Comisión bancaria "_s, u" SALIDA"_s);
    const Row nuevo = db().rawQuery(u"SELECT * FROM caja_conceptos WHERE id = ?"_s, {id}).value(0);
    QCOMPARE(rowText(nuevo, u"nombre"_s), u"Comisión bancaria"_s);
    QCOMPARE(rowText(nuevo, u"tipo"_s), u"salida"_s);
    QCOMPARE(rowInt(nuevo, u"is_activo"_s), 1);
    QCOMPARE(rowText(nuevo, u"created_at"_s), u"2025-03-09T10:30:00.000"_s);
    QVERIFY(nombres(helper().caja().getConceptosCaja(u"Salida "_s)).contains(u"Comisión bancaria"_s));

    // Switched off under a new name: it leaves the capture list and sinks to the end of the catalogue.
    QCOMPARE(helper().caja().updateConceptoCaja(id, 0, u" Comisiones "_s), 1);
    QVERIFY(!nombres(helper().caja().getConceptosCaja(u"salida"_s)).contains(u"Comisiones"_s));
    // By name alone "Comisiones" would come second, between "Alimentos" and "Compra". It is last
    // because inactive concepts sort after the active ones.
    QCOMPARE(nombres(helper().caja().getAllConceptosCaja(u"salida"_s)).constLast(), u"Comisiones"_s);
    // The same call switches it back on. The result is the number of rows changed, 1 for a concept
    // that exists.
    QCOMPARE(helper().caja().updateConceptoCaja(id, 1, u"Comisiones"_s), 1);
    QVERIFY(nombres(helper().caja().getConceptosCaja(u"salida"_s)).contains(u"Comisiones"_s));
}

void TestCajaMovimientos::deleteRefusesAMovementOfAClosedCut()
{
    // Inserts a movement and then stamps the cut by SQL, so each case differs in corte_id alone.
    // No row is added to cortes_caja: the refusal depends on the stamp, not on finding the cut.
    const auto nuevo = [this](const QVariant &corte) {
        const qint64 id = helper().caja().insertMovimientoCaja(
            Row{{u"tipo"_s, u"salida"_s}, {u"concepto_nombre"_s, u"Otro Gasto"_s}, {u"monto"_s, 5.0}});
        db().execute(u"UPDATE caja_movimientos SET corte_id = ? WHERE id = ?"_s, {corte, id});
        return id;
    };
    const qint64 abierto = nuevo(QVariant());
    // Zero counts as no cut, just like null, so this movement can be deleted. A check for "not
    // null" alone would refuse it.
    const qint64 enCero = nuevo(0);
    const qint64 cerrado = nuevo(3);
    QCOMPARE(helper().caja().deleteMovimientoCaja(abierto), 1);
    QCOMPARE(helper().caja().deleteMovimientoCaja(enCero), 1);
    // Already deleted above, so the second attempt reports a missing row instead of returning 0.
    QVERIFY_THROWS_EXCEPTION(NoEncontrado, helper().caja().deleteMovimientoCaja(abierto));
    // A different exception type from the one above: the row exists, but its cut has already
    // counted it, and deleting it would change a closed total.
    QVERIFY_THROWS_EXCEPTION(RechazoCaja, helper().caja().deleteMovimientoCaja(cerrado));
    QCOMPARE(db().scalar(u"SELECT COUNT(*) FROM caja_movimientos WHERE id = ?"_s, {cerrado}).toInt(), 1);
}

// The operation travels as text and is turned into a call in the test itself; the message checks
// that each method names its own kind of record.
void TestCajaMovimientos::writesOnAMissingRowAreNotFound_data()
{
    QTest::addColumn<QString>("operacion");
    QTest::addColumn<QString>("mensaje");
    QTest::newRow("delete a movement") << u"deleteMovimientoCaja"_s << u"Movimiento no encontrado"_s;
    QTest::newRow("update a concept") << u"updateConceptoCaja"_s << u"Concepto no encontrado"_s;
}

void TestCajaMovimientos::writesOnAMissingRowAreNotFound()
{
    QFETCH(QString, operacion);
    QFETCH(QString, mensaje);
    // A short picture of both tables in one text: the number of movements, then each concept's
    // name with its active flag. Comparing it before and after shows a write that hit some other
    // row.
    const auto contar = [this] {
        return db()
            .scalar(u"SELECT (SELECT COUNT(*) FROM caja_movimientos) || '/' || "
                    "(SELECT group_concat(nombre || is_activo) FROM caja_conceptos)"_s)
            .toString();
    };
    // Gives the delete a row it could wrongly remove; with an empty table the count would be 0
    // before and after whatever happened.
    helper().caja().insertMovimientoCaja(
        Row{{u"tipo"_s, u"salida"_s}, {u"concepto_nombre"_s, u"Otro Gasto"_s}, {u"monto"_s, 5.0}});
    const QString antes = contar();
    // Written as a try block because the message is compared too, not just the type. An exception
    // of another type is not caught here and fails the test.
    try {
        // The id 999 is far above the one movement and twelve concepts that exist at this point,
        // so both calls aim at no row.
        if (operacion == u"deleteMovimientoCaja"_s)
            helper().caja().deleteMovimientoCaja(999);
        else
            helper().caja().updateConceptoCaja(999, 1, u"X"_s);
        // Reached when the call returns normally. QFAIL marks the test as failed and leaves the
        // function, so the comparison at the end is not run.
        QFAIL("a write on no row reported success");
    } catch (const NoEncontrado &error) {
        QCOMPARE(error.message(), mensaje);
    }
    QCOMPARE(contar(), antes);
}

void TestCajaMovimientos::amountStoredInCents()
{
    // Has a third decimal so that the rounding shows: 250.126 must be stored as 250.13, not cut
    // off to 250.12.
    const qint64 id = helper().caja().insertMovimientoCaja(
        Row{{u"tipo"_s, u"entrada"_s}, {u"concepto_nombre"_s, u"Otro Ingreso"_s}, {u"monto"_s, 250.126}});
    const double monto = db().scalar(u"SELECT monto FROM caja_movimientos WHERE id = ?"_s, {id}).toDouble();
    // Compared as text with 17 significant digits, which is enough to tell any two doubles apart.
    // QCOMPARE on the doubles themselves allows a small tolerance and would accept a value that is
    // merely close to 250.13.
    QCOMPARE(QString::number(monto, 'g', 17), QString::number(250.13, 'g', 17));
}

// Runs with a QCoreApplication and no display, which is enough because the tests here touch the
// store and no widgets.
QTEST_GUILESS_MAIN(TestCajaMovimientos)
#include "test_caja_movimientos.moc"
